// Requested item lines (an item, a quantity and what the requester fixes of the line) and the
// step that turns them into bill lines. The JSON reader and the reservation bills hand their
// requests to the item lookup that a host registers; without one, each request becomes a line
// of the item in the requested (else its first) unit with the values given, and the item's
// default price where none is given.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "agent/common/datetime.h"

namespace quenda {

class TBC_bill;

struct TBillMat {
  int Material_ID = 0;
  double Mat_WantedAmt = 0;
  double Price = -1;  // -1: the item's default price
  std::string Acc_Notes;
  bool HasVatPer = false;
  double mat_vatper = 0;
  double MatDiscount = 0, MatAdd = 0, bd_insurper = 0;
  int Unit_id = 0;  // 0: the item's first unit
  std::string M_Sn;
  double Material_giftAmount = 0;
  int Stor_Id = 0, ToStor_Id = 0, bd_ccid = 0, bd_delvstor = 0;
  int ColorId = 0, SizeId = 0, SourceId = 0, PercentId = 0;
  int bd_pofferid = 0;
  double bd_pofferValue = 0, bd_pofferPercent = 0, bd_pofferGift = 0;
  TDateTime Expire_Date;
  std::string RefId;
  double m_length = 0, m_width = 0, m_height = 0, m_count = 0;
  int Mat_serviceId = 0, CalcUt_Id = 0;
  std::string Mat_col[6];
  double Statistics_Amount = -1;  // -1: not given
  std::map<std::string, std::string> CustomFields;  // line custom field name -> value
};
using TBillMatList = std::vector<TBillMat>;

// Turns the requests into lines of the bill; FillItemsDefaluts: lines take the item defaults
// for values the request leaves open.
using TBillItemLookup = std::function<void(TBC_bill& bill, const TBillMatList& requests, bool FillItemsDefaluts)>;
void SetBillItemLookup(TBillItemLookup lookup);
void LoadFromBillMatList(TBC_bill& bill, const TBillMatList& requests, bool FillItemsDefaluts);

}  // namespace quenda
