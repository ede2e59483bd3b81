// The stock and cost of an item before a bill, as one script.
#include "stock/pricing/mat_cost_before_bill_sql.h"

#include <stdexcept>
#include <string>

#include "common/variant.h"
#include "core/db/sql_lines.h"
#include "helpers/accounts/acc_functions.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/pricing/stor_pricing.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace {

constexpr const char* kDropTemp = "drop temporary table   IF  EXISTS  Matbal_TEMP  ;";

// The key of the stock reader, with only the parts the cost options separate.
TDc_StorFunctions::StockKey CostKey(const TBC_Options& o, const TStockKey& key) {
  TDc_StorFunctions::StockKey k;
  k.mat_colorid = key.colorid;
  k.mat_sizeid = key.sizeid;
  k.mat_sourceid = key.sourceid;
  k.mat_percentid = key.percentid;
  k.mat_sec = key.mat_sec;
  k.mat_sn = key.mat_sn;
  k.mat_cc = key.ccid;
  k.brid = o.SepeatecostByBr ? key.brid : 0;
  return k;
}

}  // namespace

void BuildMatCostBeforeBillSql(Tu_session& session, SqlLines& sql, int MatId, int BillId, TDateTime BillDate,
                               const TStockKey& key, int StorId, int MatCurId, double MatCurEqual,
                               bool ExceptBillItems, int uptoBillId, int uptobilldetailid) {
  const TBC_Options& o = session.Options();
  if (!session.StorFunctions()) throw std::logic_error("the session has no stock service");
  const TDc_StorFunctions& stor = *session.StorFunctions();
  const TDc_StorPricing pricing(session);

  sql.Add(kDropTemp);
  sql.Add("CREATE Temporary TABLE  IF NOT EXISTS Matbal_TEMP  ENGINE = MEMORY  AS (");
  sql.Add("SELECT");
  // Named apart from the line columns, which the last-cost column uses unqualified.
  sql.Add("Bill_detail.Bill_Detail_ID as mb_detailid");
  sql.Add(",(Case Storage.Storage_ID");
  TDc_StorFunctions::AddSignedMoveCaseSql(sql, 0);
  sql.Add("end) as mat_amount");
  const int upto_line = uptoBillId != 0 ? uptobilldetailid : 0;
  stor.AddMovesBeforeBillSql(sql, MatId, BillId, o.SeperateMatCostForStor ? StorId : 0, BillDate, CostKey(o, key),
                             ExceptBillItems ? BillId : 0, uptoBillId, upto_line);
  sql.Add(");");

  // A temporary table may appear only once per statement, hence the total goes through a variable.
  sql.Add("set @matbal_total:=(select ifnull(round(sum(mat_amount),3),0) from Matbal_TEMP);");
  sql.Add("select @matbal_total as totalamount");
  const std::string cur = std::to_string(MatCurId);
  pricing.GetLastCostSql(&sql, cur, FloatToStr(MatCurEqual), "lastVal", true);
  sql.Add("from bill_detail");
  sql.Add("inner join Matbal_TEMP on (Matbal_TEMP.mb_detailid=bill_detail.Bill_Detail_ID)");
  sql.Add("inner join bill on (bill.bill_id=bill_detail.bill_id)");
  sql.Add("inner join bill_type on (bill_type.BType_ID=bill.Bill_Type_ID)");
  sql.Add("INNER join units units1 on ((Bill_detail.Unit_ID = units1.Ut_Id) )");
  TDc_AccFunctions::AddCurrBulletinjoin(&sql, "bill.Movement_Date", cur);
  sql.Add("where " + pricing.PurchaseLineCondition() + ";");
  sql.Add(kDropTemp);
}

}  // namespace quenda
