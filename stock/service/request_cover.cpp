// The bill position from which the stock covers a requested quantity.
#include <string>

#include "common/numbers.h"
#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "session/base/options.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace {

bool Uncovered(double request, double amount) { return RoundToDigit(request, -2, 2) > RoundToDigit(amount, -2, 2); }

}  // namespace

void TDc_StorFunctions::CorrectBillIdForRequestAMt(int mat_id, const StockKey& key, int StorId, double& CurAmt,
                                                   double RequestAmt, int& Bill_ID, TDateTime& Movement_Date,
                                                   int IgnorBillid, double& ReservedAmt) const {
  const TBC_Options& o = Options();
  while (Uncovered(RequestAmt, CurAmt)) {
    const std::string date = SqlDateStr(Movement_Date);
    auto q = Connection().CreateQuery();
    SqlLines& sql = q->SQL();
    sql = SqlLines{"select bill.Bill_ID,Movement_Date,Bill_Detail_ID",
                   "from Bill_detail",
                   "INNER JOIN Bill ON (Bill_detail.Bill_ID = Bill.Bill_ID)",
                   "INNER JOIN bill_type ON (Bill.Bill_Type_ID = bill_type.BType_ID)",
                   "where",
                   " bill_detail.process_id=0",
                   "And",
                   "(process_material_id = " + std::to_string(mat_id) + ") AND",
                   "BType_iO=1 ",
                   "And ((bill.bill_id > " + std::to_string(Bill_ID) + ")  " + "     or (Bill.Movement_Date > " +
                       date + "))",
                   "And (Bill.Movement_Date >= " + date + ")"};
    addmatcolcondition(sql, key.mat_sec, "bill_detail", false, false);
    if (StorId != 0) {
      sql.Add("  and    ((Bill_detail.Store_From_ID = " + std::to_string(StorId) + ") OR");
      sql.Add("     (Bill_detail.Store_TO_ID = " + std::to_string(StorId) + "))");
    }
    if (o.SepeateCostBySn) sql.Add("and Bill_detail.m_sn=" + SqlQuotedStr(key.mat_sn));
    if (o.SepeatecostByCC)
      sql.Add("and if(Bill_detail.bd_ccid=0,bill.cc_id,Bill_detail.bd_ccid)=" + std::to_string(key.mat_cc));
    if (o.SepeatecostByBr && key.brid != 0) sql.Add("and bill.bill_brid=" + std::to_string(key.brid));
    if (o.SepeatecostBySpecifications)
      AddMatSpecificationConditionSql(sql, key.mat_colorid, key.mat_sizeid, key.mat_sourceid, key.mat_percentid,
                                      "bd_colorid", "bd_sizeid", "bd_Sourceid", "bd_percentid");
    sql.Add("order by Movement_Date ,Bill_ID ,Bill_Detail_ID limit 1");
    q->Open();
    if (q->IsEmpty()) return;
    Bill_ID = q->FieldByName("Bill_ID").AsInteger();
    Movement_Date = q->FieldByName("Movement_Date").AsDateTime();
    const double missing = RoundToDigit(RequestAmt, -3, 2) - RoundToDigit(CurAmt, -3, 2);
    CurAmt = GetMatAmtBeforCurBill(mat_id, 0, Bill_ID + 1, StorId, Movement_Date, key, IgnorBillid, 0);
    if (!Uncovered(RequestAmt, CurAmt)) {
      Bill_ID += 1;
      ReservedAmt = missing;
      return;
    }
  }
}

}  // namespace quenda
