// The stock and cost of an item before a bill, as one script.
#include "stock/pricing/mat_cost_before_bill_sql.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/numbers.h"
#include "common/comma_text.h"
#include "common/variant.h"
#include "core/db/sql_lines.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/functions.h"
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
  k.brid = 0;  // BuildMatCostBeforeBillSql keys the branch itself, the main branch (0) included
  return k;
}

}  // namespace

void BuildMatCostBeforeBillSql(Tu_session& session, SqlLines& sql, int MatId, int BillId, TDateTime BillDate,
                               const TStockKey& key, int StorId, int MatCurId, double MatCurEqual,
                               bool ExceptBillItems, int uptoBillId, int uptobilldetailid, bool BeforeTheDay) {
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
  // The bill's own day counts as the costs are walked: ranked by cost under FixCostDurSameDay.
  using Day = TDc_StorFunctions::DayLines;
  const Day day = BeforeTheDay ? Day::None : o.FixCostDurSameDay ? Day::ByCostRank : Day::ById;
  stor.AddMovesBeforeBillSql(sql, MatId, BillId, o.SeperateMatCostForStor ? StorId : 0, BillDate, CostKey(o, key),
                             ExceptBillItems ? BillId : 0, uptoBillId, upto_line, day);
  if (o.SepeatecostByBr) sql.Add("and bill.bill_brid=" + std::to_string(key.brid));
  sql.Add(");");

  // A temporary table may appear only once per statement, hence the total goes through a variable.
  sql.Add("set @matbal_total:=(select ifnull(round(sum(mat_amount),3),0) from Matbal_TEMP);");
  const std::string cur = std::to_string(MatCurId);
  const auto linesOfTheTable = [&] {
    sql.Add("from bill_detail");
    sql.Add("inner join Matbal_TEMP on (Matbal_TEMP.mb_detailid=bill_detail.Bill_Detail_ID)");
    sql.Add("inner join bill on (bill.bill_id=bill_detail.bill_id)");
    sql.Add("inner join bill_type on (bill_type.BType_ID=bill.Bill_Type_ID)");
    sql.Add("INNER join units units1 on ((Bill_detail.Unit_ID = units1.Ut_Id) )");
    TDc_AccFunctions::AddCurrBulletinjoin(&sql, "bill.Movement_Date", cur);
  };
  const bool moves = StoreMovesFold(session, StorId);
  if (moves) {
    // The latest purchase line of the store and every line after it, as the costs are walked.
    const TBc_Functions& fn = *session.Functions();
    const std::string walked =
        "concat(date_format(bill.Movement_Date,'%Y%m%d')," +
        (o.FixCostDurSameDay ? TDc_Functions::GetBillTypeCostDirectionRank(true) + "," : std::string()) +
        "lpad(bill.bill_id,11,'0'),lpad(bill_detail.Bill_Detail_ID,11,'0'))";
    const std::string purchase = pricing.PurchaseLineCondition();
    sql.Add("set @mb_anchor:=(select " + walked);
    linesOfTheTable();
    sql.Add("where " + purchase + " order by 1 desc limit 1);");
    const std::string cost = "round(" +
                             TDc_StorFunctions::CorrectBillValForCurrency(MatCurId, MatCurEqual,
                                                                          "bill_detail.costbuyprice", "bill.Cur_Id",
                                                                          "bill.Cur_Equal", "currency_bulletin") +
                             " / units1.Ut_Equal," + fn.GetRoundPRiceExtraDigits() + ")";
    sql.Add("set @mb_moves:=(select group_concat(concat(cast(Matbal_TEMP.mat_amount as decimal(40,10)),':'," + cost +
            ",':',if(" + purchase + ",1,if(bill_detail.Store_From_ID<>0 and bill_detail.Store_TO_ID=" +
            std::to_string(StorId) + ",2,0))) order by " + walked + " separator ';')");
    linesOfTheTable();
    sql.Add("where (@mb_anchor is null) or (" + walked + ">=@mb_anchor));");
  }
  sql.Add("select @matbal_total as totalamount");
  pricing.GetLastCostSql(&sql, cur, FloatToStr(MatCurEqual), "lastVal", true);
  sql.Add(",count(bill_detail.Bill_Detail_ID) as costlines");
  if (moves) sql.Add(",@mb_moves as movesin");
  linesOfTheTable();
  sql.Add("where " + pricing.PurchaseLineCondition() + ";");
  sql.Add(kDropTemp);
}

bool StoreMovesFold(Tu_session& session, int StorId) { return session.Options().SeperateMatCostForStor && StorId != 0; }

double FoldStoreMoves(Tu_session& session, const std::string& movesin, double totalamount) {
  const TBc_Functions& fn = *session.Functions();
  struct Move {
    double qty, cost;
    int kind;
  };
  std::vector<Move> lines;
  double after = 0;
  std::vector<std::string> parts;
  SplitToStrArray(movesin, ";", parts, true, false);
  for (const std::string& part : parts) {
    std::vector<std::string> f;
    SplitToStrArray(part, ":", f, true, false);
    if (f.size() != 3) continue;
    lines.push_back({std::strtod(f[0].c_str(), nullptr), std::strtod(f[1].c_str(), nullptr), StrToIntSafe(f[2], 0)});
    after += lines.back().qty;
  }
  // The walk's rules: a purchase line carries the average after it; a move into the store joins
  // the average at the cost it left the sender at, or sets it when the store holds nothing.
  double Q = fn.RoundVal(totalamount - after, true), C = 0;
  for (const Move& m : lines) {
    const double N = fn.RoundVal(Q + m.qty, true);
    if (m.kind == 1) C = m.cost;
    else if (m.kind == 2) C = Q < 0 || N == 0 ? m.cost : (Q * C + m.qty * m.cost) / N;
    Q = N;
  }
  return C;
}

}  // namespace quenda
