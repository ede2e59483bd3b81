// insup_bill_detail: writes one bill line row (bill_detail) and, before it, posts the line's
// stock movement and fixes its cost (PostBillLineStock).
//
// What callers may rely on:
// - The statement carries no commit: it commits with the bill's save, inside its transaction.
// - The line object, when given, gets the new row id, the line cost (costBuyprice) and, for a
//   bill costed by the actual average (price index 16), its continuous-inventory price.
// - Section texts are joined with "~" (each stripped of its own "~") when any is set, else the
//   column is null; a line with only a gift quantity writes cost price 0.
// - With Gather and a new row, the row's values "( ... )" are added to its rows instead of
//   being written, and the line keeps id 0 (answer 0): the caller writes the rows together
//   after BillDetailInsertHead() and reads their ids. The updates of existing balance rows
//   are gathered there too (BalanceUpdateStatements); only a caller whose lines do not read
//   each other's balances may gather them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "stock/posting/balance_writer.h"

namespace quenda {

class Tu_session;

// What the line writer reads of, and writes back to, the line object of the bill model.
class TBillLineObject {
 public:
  virtual ~TBillLineObject() = default;
  virtual bool IsProcess() const = 0;
  virtual double CostBuyPrice() const = 0;
  virtual void SetCostBuyPrice(double v) = 0;
  virtual void SetBillDetailId(int64_t id) = 0;
  virtual double ContinuousInvPrice() const = 0;
  virtual void SetContinuousInvPrice(double v) = 0;
  virtual int ItemCurId() const = 0;  // the currency of the item's prices
  virtual int BillOrigin() const = 0;
  virtual bool MustCalcContinuousInvPrice() const = 0;
  virtual int ContinuousInvPriceId() const = 0;
};

// Line rows and balance updates gathered to be written together.
struct TGatheredLines {
  std::vector<std::string> rows;
  bool with_balances = false;  // also gather balance updates
  TBalanceUpdates balances;
};

// One value per column of bill_detail, plus what the posting needs.
struct TBillDetailValues {
  bool IsNewBill = true;
  int64_t id = 0;  // 0: a new automatic id
  int64_t Bill_ID = 0;
  int Process_Material_ID = 0;
  double Price = 0;
  int User_ID = 0;
  std::string Is_Active = "Y";
  TDateTime Create_Date;
  std::string Acc_Notes;
  std::string Is_Process = "N";
  int Process_Id = 0;
  double Amount = 0, Mat_Gift = 0, Statistics_Amount = 0;
  int Store_From_ID = 0, Store_To_ID = 0;
  TDateTime Expire_Date, Bill_CreateTime, Bill_DelivTime;
  int Unit_ID = 0, CalcUt_id = 0;
  double ut_equal = 1;
  std::string m_sn;
  double m_length = 0, m_width = 0, m_height = 0, m_count = 0;
  int Matserv_id = 0;
  double MatDiscount = 0, MatDiscount2 = 0, bd_dicountper = 0, bd_dicountper2 = 0, MatAdd = 0;
  double costprice = 0;
  int per_level = 0;
  std::string Mat_col[6];
  std::string RefId, bd_Ref_uuid;
  int bd_colorid = 0, bd_sizeid = 0, bd_Sourceid = 0, bd_percentid = 0;
  double bd_vatper = 0, bd_vatval = 0, bd_insurper = 0, bd_insurval = 0, bd_buynewval = 0,
         continuousinv_price = 0, bd_sellprice = 0;
  int bd_ccid = 0;     // the line's own cost centre (0 = none)
  int cost_centre = 0;  // the bill's
  int bd_delvstor = 0, bd_delvtostor = 0;
  int bill_cur_id = -1;      // -1: read from the bill row
  double bill_cur_equal = -1;  // -1: read from the bill row
  int bill_brid = 0;
  TDateTime Movement_Date;
  int BType_iO = 0;
  bool WorkasResturn = false, effect_avg = false;
  int Bill_Orgin = 0;  // taken from the line object's bill when one is given
  TGatheredLines* Gather = nullptr;
};

int64_t insup_bill_detail(Tu_session& session, const TBillDetailValues& v, TBillLineObject* line);
// "INSERT INTO bill_detail(<columns>) VALUES ", to which gathered rows go.
std::string BillDetailInsertHead();

}  // namespace quenda
