// The split of an outgoing quantity over the stock batches of an item (store, expiry date,
// serial), oldest batches first: the batches that still hold stock are summed from the bill
// lines, and a requested quantity is taken from them part by part, with a shortage part (store
// -1) for what no batch covers.
#pragma once

#include <string>
#include <vector>

#include "agent/common/datetime.h"
#include "core/types/arrays.h"

namespace quenda {

class Tu_session;

// One batch or one part of a split.
struct Mat_Amt {
  int Storage_ID = 0;  // -1: the shortage part
  std::string Storage_Name, Storage_Code;
  int Material_ID = 0;
  double Material_Amount = 0;  // base units
  TDateTime Expire_Date;
  bool Mat_Exp = false;   // the batches were made by expiry date
  double Mat_Price = 0;   // latest sell price per base unit (option SetSnPriceFromBuyBills)
  double MatBuyPrice = 0;  // latest purchase price per base unit (same option)
  std::string m_Sn;
};
using TMatDividArr = std::vector<Mat_Amt>;

// Ascending by expiry day, then by serial read as a number.
void SortMy_int_Array(TMatDividArr& batches);

// The batches of an item that hold stock (by expiry date with Expire, else by store).
TMatDividArr Material_Amount_In_Part(Tu_session& session, int Mat_ID, bool Expire, TDateTime UpDate, int brid,
                                     int SpecialStorId, const IntArray& ExceptBills, bool HasSn, const std::string& Sn,
                                     int ReservationStorId);

struct TAmountDividerArgs {
  int Mat_ID = 0;
  int Store_ID = 0;  // 0: any store
  double Amount = 0;
  bool Expire = false, HasSn = false;
  TDateTime Update;
  double UtEqual = 1;
  TMatDividArr MAtAr;  // parts already given to earlier lines of the document
  bool AmDiv = false;  // add a shortage part for what is missing
  int brid = 0, SpecialStorId = 0;
  IntArray ExceptBills;
  std::string CurMatSn;
  TDateTime CurMatExp;
  bool CheckIfamountAvilable = false;  // a batch of the line's store and date that holds enough is the answer
  bool JustSn = false;                 // only batches of CurMatSn
};
TMatDividArr Amount_Divider(Tu_session& session, const TAmountDividerArgs& a);

}  // namespace quenda
