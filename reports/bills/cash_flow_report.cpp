// Report 361: the flow of money through chosen accounts per period: opening balance, receipts and
// payments by counter-account with their totals, net flow and closing balance.
#include <boost/json.hpp>

#include "common/sql_text.h"
#include "core/db/sql_lines.h"
#include "core/types/account_exception.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/dates/periods.h"
#include "reports/accounts/account_pieces.h"
#include "reports/bills/bill_reports.h"
#include "reports/bills/bill_reports_p.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "session/base/option_views.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/forms/form_helpers.h"

namespace quenda {

namespace detail_cash_flow {

constexpr const char* kAccountsOption = "MutilIncomeAccs";

// The column header and the query both get their periods here, so column i and "sub" i mean the
// same dates. Unit 0 is days, 2 is years and each other value is months.
TPeriodsArr CashFlowPeriods(Tu_session& session, const TCashFlowArgs& a) {
  TPeriodsArr periods;
  const auto type = a.PeriodUnit == 0 ? RDTDaily : a.PeriodUnit == 2 ? RDTYearly : RDTMonthly;
  GetPeriod(DateOptionsOf(session.Options()), a.From, a.To, periods, type, a.PeriodLength, false);
  CheckPeriodColumns(periods.size());
  return periods;
}

// Joins numbered names: count 3 with prefix "sub" and joiner "+" gives "sub0+sub1+sub2". A count
// of 0 gives empty text.
std::string SubList(size_t count, const std::string& prefix, const std::string& joiner) {
  std::string out;
  for (size_t i = 0; i < count; ++i) out += (i ? joiner : "") + prefix + std::to_string(i);
  return out;
}

// Appends the report's statements to the shared SQL text; nothing runs until the caller runs the
// script. tbl_TEMP1 collects the finished rows, told apart by RecType, and tbl_TEMP2 holds the
// rows of one Lines call. The constructor arguments other than the session are kept by reference
// and must outlive the object.
class CashFlowScript {
 public:
  CashFlowScript(Tu_session& session, SqlLines& sql, const TCashFlowArgs& a, const TPeriodsArr& periods,
                 const std::string& accTable)
      : session_(session), acc_(AccFunctions(session)), sql_(sql), a_(a), periods_(periods), accTable_(accTable),
        digits_(acc_.GetRoundPRiceExtraDigits()) {
    const double rate = acc_.GetCurEqual(a.CurId, Now());
    // The expression names the alias Currency_Bulletin, so it only works in a select that joins
    // the bulletin under that alias, as Lines does.
    value_ = TDc_AccFunctions::CorrectMMValForCurrency(a.CurId, rate, "MM_Val", true, "Currency_Bulletin", true);
  }

  // Appends the rows of one kind: 1 is the opening balance, 3 the receipts and 4 the payments.
  // They are built in tbl_TEMP2, rolled up if a level is set, then copied to tbl_TEMP1.
  void Lines(int kind) {
    const bool opening = kind == 1;
    const std::string none = SqlQuotedStr(TermText(3526));
    AddMemoryTableHead(sql_, "tbl_TEMP2");
    sql_.Add("select ");
    if (opening) {
      // The opening select has sums and no "group by", so it yields exactly one row.
      sql_.Add(SqlQuotedStr(TermText(1305)) + " as RAccName, 0 as MM_RAcc_Id, '' as acc_code");
    } else {
      sql_.Add("ifnull(" + LangExpr(session_, "acc_account1.acc_name", "acc_account1.acc_ename") + "," + none +
               ") as RAccName");
      sql_.Add(",acc_moneymoves.MM_RAcc_Id, ifnull(acc_account1.acc_code,'') as acc_code, acc_account1.acc_domain");
    }
    for (size_t i = 0; i < periods_.size(); ++i) {
      const TPeriods& p = periods_[i];
      // Each period has its own opening, made of all movement before its first day. With 100
      // before January and a net 20 in January, January opens at 100 and February at 120.
      const std::string when = opening ? "mm_Date < " + SqlDateStr(p.FrmDate)
                                       : "mm_Date >= " + SqlDateStr(p.FrmDate) + " and mm_Date <= " + SqlDateStr(p.ToDate);
      // Every journal line is rounded to 2 places before it is summed; lines outside the period
      // count as 0, so one pass fills all periods.
      sql_.Add(",   Sum(round((if( " + when + "," + value_ + ",0)  ) ,2)) as sub" + std::to_string(i));
    }
    sql_.Add("from ");
    sql_.Add("  Acc_Bonds inner join acc_moneymoves on (MM_Bn_ID = Bn_ID)");
    sql_.Add("  inner join acc_account on (acc_moneymoves.MM_Acc_Id = acc_account.Acc_Id)");
    // The chosen accounts reach the query only through this join on the account domains.
    sql_.Add("  inner join " + accTable_ + " on (" +
             TDc_AccFunctions::GetAccDomainCondition(accTable_ + ".acc_domain", false, false, "acc_account") + ")");
    if (!opening) {
      // A left join keeps lines whose counter-account is not found; they appear under the text of
      // term 3526.
      sql_.Add("  left outer join acc_account acc_account1 ON (acc_moneymoves.MM_RAcc_Id = acc_account1.Acc_Id)");
      acc_.AddGeneralAccCondtions(&sql_, false, true, "acc_brid", "acc_account1");
    }
    TDc_AccFunctions::AddCurrBulletinjoin(&sql_, "acc_moneymoves.mm_Date", std::to_string(a_.CurId), "Currency_Bulletin");
    sql_.Add("where mm_Date <= " + SqlDateStr(a_.To));
    // The opening has no lower date bound because it needs the whole movement before each period.
    if (!opening) sql_.Add("and mm_Date >= " + SqlDateStr(a_.From));
    const std::string level = std::to_string(session_.user().per_level);
    sql_.Add("And acc_moneymoves.per_level<= " + level);
    sql_.Add("And Acc_Bonds.per_level<= " + level);
    if (a_.CostCentre) sql_.Add("AND MM_CC in " + acc_.Get_CCsons(a_.CostCentre));
    acc_.AddGeneralAccCondtions(&sql_, false, true, "acc_brid", "acc_account");
    TDc_AccFunctions::AddPostedBnCondition(&sql_);
    TDc_AccFunctions::CorrectCurrency(a_.CurId, &sql_);
    AddBranchConditions(session_, sql_, "bond_brid", 0);
    // The chosen branch narrows the branch conditions added just before; it does not replace them.
    if (a_.Branch) sql_.Add("And bond_brid = " + std::to_string(a_.Branch));
    // The sign of the amount parts receipts from payments. The opening takes both signs, so it is
    // a net balance.
    if (kind == 3) sql_.Add(" and MM_Val>0");
    if (kind == 4) sql_.Add(" and MM_Val<0");
    if (!opening) {
      // With the sign already filtered, (MM_Val>0) has one value per call, so the rows are in
      // effect grouped by the counter-account's name.
      sql_.Add("group by RAccName,(MM_Val>0)");
      // isnull() is 0 for rows with a code and 1 for those without, which puts the latter last.
      sql_.Add("ORDER BY  isnull(acc_account1.acc_code),acc_account1.acc_code");
    }
    sql_.Add(");");
    // The opening row has no counter-account, so there is nothing to roll up.
    if (!opening && a_.Level > 0) RollUp(kind);
    sql_.Add("insert into tbl_TEMP1 ");
    // The insert names no columns, so this order must stay that of tbl_TEMP1: type, id, code,
    // name, periods, total. The 0 is a placeholder until TotalFromPeriods.
    sql_.Add("Select " + std::to_string(kind) + ",MM_RAcc_Id,acc_code,RAccName," + SubList(periods_.size(), "sub", ",") +
             ",0 as Total from tbl_TEMP2;");
    sql_.Add("drop temporary table IF  EXISTS  tbl_TEMP2  ;");
  }

  // Each counter-account under its ancestor at the level, or as itself when it is a leaf above it.
  void RollUp(int kind) {
    const std::string n = std::to_string(a_.Level);
    AddMemoryTableHead(sql_, "tbl_TEMPFatherAcc");
    sql_.Add("select " + std::to_string(kind) + " as RecKind, MM_RAcc_Id, tbl_TEMP2.acc_code");
    sql_.Add(",ifnull(" + LangExpr(session_, "acc1.acc_name", "acc1.acc_ename") + "," + SqlQuotedStr(TermText(3526)) +
             ") as RAccName");
    for (size_t i = 0; i < periods_.size(); ++i) sql_.Add(",sum(sub" + std::to_string(i) + ") as sub" + std::to_string(i));
    sql_.Add("," + TDc_AccFunctions::GetAccountLevel("acc1") + " as AccLevel, ifnull(acc1.acc_sons,0) as acc_sons");
    // Each row is matched to the accounts whose domain covers its own, so it is summed under
    // several candidates until "having" picks among them.
    sql_.Add("from tbl_TEMP2 left outer join acc_account acc1 on (" +
             TDc_AccFunctions::GetAccDomainCondition("acc1.acc_domain", false, false, "tbl_TEMP2") + ")");
    sql_.Add("group by acc1.acc_id");
    // At level 2, an account on level 4 is counted under its level 2 ancestor, and a level 1
    // account without sons stands for itself. A level 1 account with sons is dropped, since its
    // amounts already show one level down.
    sql_.Add("having (AccLevel=" + n + ") or (AccLevel<" + n + " and acc_sons=0));");
    // The result takes over the name tbl_TEMP2, so the insert in Lines is the same with or without
    // a roll-up.
    AddMemoryTableHead(sql_, "tbl_TEMP2");
    sql_.Add("select * from tbl_TEMPFatherAcc );");
    sql_.Add("drop temporary table IF  EXISTS  tbl_TEMPFatherAcc  ;");
  }

  // Adds a row with only a type and a text. It serves as a heading, or as the row that PeriodSums
  // fills afterwards.
  void Caption(int kind, int term) {
    sql_.Add("insert into tbl_TEMP1 (RecType,acc_name) values (" + std::to_string(kind) + "," +
             SqlQuotedStr(TermText(term)) + ");");
  }

  // Writes into the rows of one kind the per-period sum of other kinds. The source rows and the
  // target row must already be in tbl_TEMP1.
  void PeriodSums(int kind, const std::string& kinds) {
    for (size_t i = 0; i < periods_.size(); ++i) {
      const std::string sub = "sub" + std::to_string(i);
      // The sum goes through @bal because MySQL does not let an update read its own target table
      // in a subquery. Each set must be followed by its update, as the next period overwrites the
      // variable. No source rows give 0.
      sql_.Add("set @bal=(select ifnull(round(sum(" + sub + ")," + digits_ + "),0) from tbl_TEMP1 where RecType in (" +
               kinds + "));");
      sql_.Add("update tbl_TEMP1 set " + sub + "=@bal where rectype=" + std::to_string(kind) + ";");
    }
  }

  // Meant for flows, which add up across periods. Balances do not: openings of 100 and 120 do not
  // make 220, so the caller leaves out kinds 1, 6 and 10.
  void TotalFromPeriods(const std::string& kinds) {
    sql_.Add("update tbl_TEMP1 set total=round(" + SubList(periods_.size(), "sub", "+") + "," + digits_ +
             ") where RecType in (" + kinds + ");");
  }

  // Shows payments and their sum as positive amounts. It must follow the sums of kinds 8 and 9,
  // which need the negative sign: 500 and -200 net to 300, and only then does -200 become 200. A
  // second call would turn them back.
  void TurnPayments() {
    sql_.Add("update tbl_TEMP1 set total=total*-1");
    for (size_t i = 0; i < periods_.size(); ++i) sql_.Add(", sub" + std::to_string(i) + "=-1*sub" + std::to_string(i));
    sql_.Add(" where RecType in (4,8);");
  }

 private:
  Tu_session& session_;
  TBc_AccFunctions& acc_;
  SqlLines& sql_;
  const TCashFlowArgs& a_;
  const TPeriodsArr& periods_;
  const std::string& accTable_;
  // Initialised through acc_, so it must stay declared after it.
  std::string digits_;
  std::string value_;
};

}  // namespace detail_cash_flow

TCashFlowArgs ReadCashFlowArgs(const TReportParams& p) {
  const bool tree = p.Bool("Ch_TreeLeve");
  // Without the tree check box the level is 0, which Lines reads as no roll-up.
  return {.Accounts = p.Ids("MutilIncomeAccs"),
          .From = p.FromDate("DT_Frm"),
          .To = p.ToDate("DT_To"),
          .PeriodUnit = p.Int("cboEvery", 1),
          .PeriodLength = p.Int("edtEvery", 0),
          .CurId = p.Int("Frm_Currency", 1),
          .CostCentre = p.Int("Frm_cc"),
          .Branch = p.Int("frm_bransh"),
          .Level = tree ? p.Int("Edit_Level", 1) : 0};
}

void GetCashFlowReportParamSearch(Tu_session& session, TJsonHelper& json) {
  TReportForm f(session, json);
  f.Category("TabSheet1", 133);
  f.Group("GroupBox1", 24, 4);
  f.Date({.name = "DT_Frm", .caption = 25, .def = session.Options().AccFileStartDate});
  f.Date({.name = "Dt_To", .caption = 26, .def = Now()});
  f.Group("GroupBox4", 0, 5);
  f.Int({.name = "edtEvery", .caption = 2186, .def = 1});
  f.Combo({.name = "cboEvery", .items = FillPeriodUnitComboItems(session), .selected = "1"});
  f.EndGroup();
  f.EndGroup();
  CurrencyFrame(f, 1);
  f.Frame({.name = "Frm_cc", .caption = 1327, .level = 100, .tag = 163});
  f.BranchFrame({.name = "frm_bransh", .caption = 61, .level = 100});
  f.Group("RzGroupBox1", 0, 6);
  f.Check({.name = "Ch_TreeLeve", .caption = 1446, .def = false});
  f.Int({.name = "Edit_Level", .def = 1});
  f.EndGroup();
  f.Category("TabSheet2", 1570);
  // The preselected accounts are those DoCashFlowReport stored under the same option at the last
  // run.
  f.MultiFrame({.name = detail_cash_flow::kAccountsOption, .caption = 1338, .level = 1, .tag = 2,
                .def = session.Options().GetOption(detail_cash_flow::kAccountsOption, "")});
}

void GetCashFlowReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json) {
  const TPeriodsArr periods = detail_cash_flow::CashFlowPeriods(session, ReadCashFlowArgs(TReportParams(session, json)));
  AddRefColumns(dest, {"Acc_Id", "RecType"});
  AddReportColumn(dest, {"acc_name", 1338, 1, true, 5});
  for (size_t i = 0; i < periods.size(); ++i) {
    // The string must live until the column is added, because datafield points into it. The
    // visible caption is the period's own text.
    const std::string field = "Sub" + std::to_string(i);
    AddReportColumn(dest, {.datafield = field.c_str(), .caption = 0, .type = 3, .level = 5, .dynamic = true},
                    periods[i].Cap);
  }
  AddReportColumn(dest, {"Total", 123, 3, true, 5});
}

void DoCashFlowReport(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  const TCashFlowArgs a = ReadCashFlowArgs(p);
  // Stored before the arguments are checked, so the choice is kept even if the report then refuses
  // to run.
  run.Session.Options().SaveOption(detail_cash_flow::kAccountsOption, IntsToCommaText(a.Accounts));
  GetCashFlowReport(run.Qry, run.Session, a, OpenWithFill(run, HeaderFill(run, &GetCashFlowReportColumnHeader)));
}

// Row kinds are added in display order, as the final select has no "order by"; hence 7, 4 and 8
// follow 6. With an opening of 100, receipts of 500 and payments of -200, kind 6 is 600, kind 9 is
// 300 and kind 10 is 400.
void GetCashFlowReport(TQuery& qry, Tu_session& session, const TCashFlowArgs& a, TReportOpen open) {
  using namespace detail_cash_flow;
  if (a.CurId == 0) throw EAccountException::CreateErrCode(TermText(2880) + " " + TermText(135), 1255);
  if (a.Accounts.empty())
    throw EAccountException::CreateErrCode(TermText(2880) + " " + TermText(2881) + " " + TermText(1570), 1256);
  const TPeriodsArr periods = CashFlowPeriods(session, a);
  TReportScript script(qry, std::move(open));
  SqlLines& sql = script.SQL();
  // Must come before the first Lines call, which joins this table; it is dropped only after the
  // last one.
  const std::string accTable = TDc_AccFunctions::GetAccDomainTblForAccList(sql, a.Accounts);
  script.MemoryTable("tbl_TEMP1");
  // This select sets the column order and types of tbl_TEMP1: the period columns and the total
  // take the type of Acc_Balance.
  sql.Add("select acc_id as RecType,acc_id,acc_code,acc_name," + SubList(periods.size(), "Acc_Balance as sub", ",") +
          ",Acc_Balance as Total from acc_account where acc_id=0);");
  CashFlowScript s(session, sql, a, periods, accTable);
  s.Lines(1);
  s.Caption(2, 3527);
  s.Lines(3);
  s.Caption(5, 3528);
  s.PeriodSums(5, "3");
  s.Caption(6, 82);
  // Opening plus receipts: what was available before payments.
  s.PeriodSums(6, "5,1");
  s.Caption(7, 3529);
  s.Lines(4);
  s.Caption(8, 3530);
  s.PeriodSums(8, "4");
  s.Caption(9, 3531);
  s.PeriodSums(9, "3,4");
  s.Caption(10, 82);
  // Net flow plus opening gives the closing balance, so kind 9 must be filled first.
  s.PeriodSums(10, "9,1");
  s.TotalFromPeriods("3,4,5,8,9");
  s.TurnPayments();
  sql.Add("drop temporary table IF  EXISTS  " + accTable + "  ;");
  script.ResultHead();
  sql.Add("select * from tbl_TEMP1");
  script.ResultTail();
  script.Run();
}

}  // namespace quenda
