// Report 359: the income statement of a period: sales, cost of sales, gross result, other income
// and expenses and net result, each section broken down by the chosen account's sub-accounts.
#include <boost/json.hpp>

#include "common/numbers.h"
#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/sql_lines.h"
#include "core/types/account_exception.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/accounts/ledger_params.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/bill_sql.h"
#include "helpers/functions/sql_pieces.h"
#include "reports/accounts/account_pieces.h"
#include "reports/bills/bill_reports.h"
#include "reports/bills/bill_reports_p.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/forms/form_helpers.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace detail_income_list {

// A function-local static, so the slot exists as soon as anyone asks for it, even during static
// initialisation elsewhere. It stays empty until SetIncomeStockValuation fills it, and StockValue
// tests for that before calling.
TStockValuation& Valuation() {
  static TStockValuation valuation;
  return valuation;
}

// The remembered account of each section: option and control.
constexpr std::pair<const char*, const char*> kAccountOptions[] = {
    {"IncomlstSell", "frm_SellAcc"},          {"IncomlstBuy", "Frm_BuyAcc"},
    {"IncomlstFper", "frm_FirstPeriodAcc"},   {"Incomlstcostexps", "frm_costexps"},
    {"Incomlstotherinc", "frm_otherIncome"}, {"Incomlstoexps", "frm_otherexpence"}};

// True when no bill type uses continuous inventory. It decides whether the stock controls are
// visible, whether a first-period source is required, and which caption the purchases section
// gets.
bool IsPeriodicInventory(Tu_session& session) { return !StorFunctions(session).CheckIfTThereIsBillTypeUseConInv(); }

// The number of breakdown columns, Sub0 up to Sub(n-1). The column header and the run both take it
// from here, so the columns shown match those of tbl_TEMP1. With the check off it is 1 whatever
// Edit_Level holds, and a level of 0 also becomes 1.
int TreeLevel(const TReportParams& p) {
  const int n = p.Bool("ch_enabletreelevel") ? p.Int("Edit_Level", 1) : 1;
  return n == 0 ? 1 : n;
}

[[noreturn]] void Missing(int code, int term) {
  throw EAccountException::CreateErrCode(TermText(2880) + " " + TermText(2881) + " " + TermText(term), code);
}

// Appends the statement's SQL to a script the caller owns. Sections share tbl_TEMP1 and the
// session variable @bal, so the order of the calls is the order in which values become available.
// RecType tells the computed and header lines apart, while detail lines carry 0.
class IncomeScript {
 public:
  IncomeScript(Tu_session& session, SqlLines& sql, const TIncomeListArgs& a, double rate)
      : session_(session), acc_(AccFunctions(session)), sql_(sql), a_(a), rate_(rate),
        d_(acc_.GetRoundPRiceExtraDigits()) {}

  // Without a column the line goes in with no amount, to be filled by a later update on its
  // RecType. That is why a header must be inserted before AccountLines or the cost-of-sales update
  // runs for the same kind.
  void Line(int kind, int accId, const std::string& caption, const std::string& column = "", double value = 0) {
    sql_.Add("insert into tbl_TEMP1 (RecType,acc_id,acc_name" + (column.empty() ? "" : "," + column) + ") values (" +
             std::to_string(kind) + "," + std::to_string(accId) + "," + SqlQuotedStr(caption) +
             (column.empty() ? "" : "," + SqlFloatStr(value)) + ");");
  }

  // The section's value into its header line and one detail line per sub-account down to the
  // depth, each in the breakdown column of its level.
  void AccountLines(int account, int kind, const std::string& column, bool reverse) {
    const int n = a_.Level;
    // A section whose own value stands in Total has its details start at Sub0. One whose value
    // stands in sub0 has them shifted one column further, so header and details do not share a
    // column. The comparison is case-sensitive, so callers must pass "Total" exactly.
    const int c = column == "Total" ? 0 : 1;
    const int own = acc_.GetSonLevelFOrAccount(account);
    // The deepest account level to list. With n = 3 and own = 2 this gives 4, lowered to 3 below.
    // With n = 1 and own = 2 it goes from 2 to 1, and to 0 for a section held in sub0.
    int depth = n + own - 1;
    if (depth > 1) --depth;
    if (n == 1) depth -= c;
    const std::string domain = TDc_AccFunctions::GetAccDomainTblForAccList(sql_, {account});
    const std::string level = std::to_string(session_.user().per_level);
    const std::string value =
        TDc_AccFunctions::CorrectMMValForCurrency(a_.CurId, rate_, "MM_Val", true, "Currency_Bulletin", true);

    // First step: one balance per account of the chosen account's domain, each movement converted
    // and rounded before it is summed. Both the header value and the details are built from this
    // table, so every filter on movements belongs here.
    AddMemoryTableHead(sql_, "tbl_TEMPAccBal1");
    sql_.Add("select acc_account.Acc_ID, acc_account.acc_domain");
    // Only the sales section asks for the reversed sign. Other sections keep the ledger's sign,
    // and the formulas in GetIncomeListReport count on that.
    sql_.Add(",sum(round(" + value + "," + d_ + "))" + (reverse ? "*-1" : "") + " as AllBal");
    sql_.Add("from acc_moneymoves");
    sql_.Add("  inner join acc_bonds on (acc_moneymoves.MM_Bn_Id = acc_bonds.Bn_Id)");
    TDc_AccFunctions::AddCurrBulletinjoin(&sql_, "acc_moneymoves.mm_Date", std::to_string(a_.CurId), "Currency_Bulletin");
    // Extends the condition of the bulletin join added just above, so that no bulletin row matches
    // for rate type 1. It has to stay directly after that call, or it would attach to another
    // join.
    if (a_.RateType == 1) sql_.Add("and false");
    sql_.Add("  inner join acc_account on (acc_moneymoves.MM_Acc_Id = acc_account.Acc_Id)");
    sql_.Add("  inner join currency on (acc_account.cur_id = currency.cur_id)");
    sql_.Add("  inner join " + domain + " on (" +
             TDc_AccFunctions::GetAccDomainCondition(domain + ".acc_domain", false, false, "acc_account") + ")");
    // Also gives the where clause its first term, so each optional filter below can begin with
    // "and".
    sql_.Add("where mm_bn_id>0");
    // Movements and bonds above the user's own level are left out, so two users can get different
    // totals for the same period.
    sql_.Add("and acc_moneymoves.per_level<= " + level + " and acc_bonds.per_level<= " + level);
    // A date of 0 leaves that side of the period open.
    if (a_.From.Value() > 0) sql_.Add("and mm_Date >= " + SqlDateStr(a_.From));
    if (a_.To.Value() > 0) sql_.Add("and mm_Date <= " + SqlDateStr(a_.To));
    if (a_.CostCentre) sql_.Add("AND MM_CC in " + acc_.Get_CCsons(a_.CostCentre));
    TDc_AccFunctions::AddPostedBnCondition(&sql_);
    AddBranchConditions(session_, sql_, "bond_brid", a_.Branch);
    acc_.AddGeneralAccCondtions(&sql_, false, true, "acc_brid", "acc_account");
    AddNonZeroBalanceConditionToSql(sql_, "", "acc_account");
    sql_.Add("group by acc_account.Acc_ID order by acc_account.acc_code);");

    // The header takes the sum of all account balances, not of the listed details, so it includes
    // accounts deeper than the depth limit. A section without movements gets 0 instead of null.
    sql_.Add("update tbl_TEMP1 set " + column + "=Ifnull(round((select sum(Ifnull(AllBal,0)) from  tbl_TEMPAccBal1 )," +
             d_ + "),0) where RecType=" + std::to_string(kind) + ";");

    // Second step: the balances are added up into each ancestor inside the same domain. Accounts
    // below the depth limit get no line of their own, but their amounts still count in the
    // ancestors that are listed.
    AddMemoryTableHead(sql_, "tbl_TEMPAccBal2");
    sql_.Add("select acc1.Acc_ID, acc1.Acc_Code, acc1.Acc_Sons");
    sql_.Add("," + LangName(session_, "acc1.acc_name", "acc1.acc_ename", "acnc"));
    sql_.Add(",acc1.Acc_FatherAcc," + TDc_AccFunctions::GetAccountLevel("acc1") + " as AccLevel");
    sql_.Add(",sum(AllBal) as AllBal");
    sql_.Add("from tbl_TEMPAccBal1");
    AddAncestorsJoin(sql_, "tbl_TEMPAccBal1", "acc1");
    sql_.Add("  inner join " + domain + " on (" +
             TDc_AccFunctions::GetAccDomainCondition(domain + ".acc_domain", false, false, "acc1") + ")");
    sql_.Add("where acc1.acc_type not in (1,10,11)");
    acc_.AddGeneralAccCondtions(&sql_, false, true, "acc_brid", "acc1");
    AddNonZeroBalanceConditionToSql(sql_, "", "acc1");
    sql_.Add("group by acc1.Acc_ID having AccLevel<=" + std::to_string(depth));
    sql_.Add("order by acc1.acc_code);");

    // The insert names no columns, so this select must keep the order in which GetIncomeListReport
    // creates tbl_TEMP1: RecType, id, code, name, Total, then sub0 onwards. RecType 0 and Total 0
    // keep the details out of every SumOf and header update.
    sql_.Add("insert into tbl_TEMP1 ");
    std::string cols = "select 0,Acc_ID,Acc_Code,acnc,0";
    // Puts the balance in one column by level and 0 in the others. With own = 2, an account of
    // level 2 falls in sub0 when c is 0 (2 - 2 = 0) and in sub1 when c is 1 (2 - 1 = 1).
    for (int i = 0; i < n; ++i)
      cols += ",if((AccLevel-" + std::to_string(own - c) + ")=" + std::to_string(i) + ",AllBal,0) ";
    sql_.Add(cols + "from tbl_TEMPAccBal2;");
    // The next section creates the balance tables again under the same names, so they must be gone
    // by then.
    for (const char* t : {"tbl_TEMPAccBal1", "tbl_TEMPAccBal2", domain.c_str()})
      sql_.Add(std::string("drop temporary table IF  EXISTS  ") + t + "  ;");
  }

  // The expression may read @bal itself, as it is evaluated before the assignment; a result of
  // null becomes 0.
  void SetBal(const std::string& expr) { sql_.Add("set @bal=ifnull(round(" + expr + "," + d_ + "),0);"); }
  std::string SumOf(const char* column, const char* kinds) const {
    return std::string("(select sum(") + column + ") from tbl_TEMP1 where RecType in (" + kinds + "))";
  }
  // A computed line holding @bal: `profit` above 0, else `loss`.
  void ResultLine(int kind, const std::string& profit, const std::string& loss) {
    // Reads @bal as it stands at this point of the script, so it must follow the SetBal that
    // computes it. A result of exactly 0 takes the loss caption.
    sql_.Add("insert into tbl_TEMP1 (RecType,acc_id,acc_name,Total) values (" + std::to_string(kind) +
             ",0,if(@bal>0," + SqlQuotedStr(profit) + "," + SqlQuotedStr(loss) + "),@bal);");
  }
  const std::string& Digits() const { return d_; }

 private:
  Tu_session& session_;
  TBc_AccFunctions& acc_;
  SqlLines& sql_;
  const TIncomeListArgs& a_;
  double rate_;
  // Rounding digits as SQL text. The constructor reads them through acc_, which therefore has to
  // stay declared before this field.
  std::string d_;
};

// Calls the registered valuation at once, while the amounts are being gathered and before any
// script text exists. Without a registered valuation it throws, but only when a stock value is to
// be computed from items.
double StockValue(Tu_session& session, const TIncomeListArgs& a, double rate, int priceKind, const std::string& code,
                  TDateTime date) {
  if (!Valuation()) throw EAccountException("the stock valuation report is not available", kReportNotAvailable);
  const TStockValueRequest r{.PriceKind = priceKind, .FinalAccCode = code, .Date = date, .CurId = a.CurId,
                             .Rate = rate, .CostCentre = a.CostCentre, .Branch = a.Branch,
                             .IgnorSellRes = a.IgnorSellRes, .IgnorBuyRes = a.IgnorBuyRes,
                             .IgnorSellResBills = a.IgnorSellResBills, .HideNegative = a.IgnoreNegativeItems};
  return Functions(session).RoundVal(Valuation()(session, r), ftNormal);
}

}  // namespace detail_income_list

void SetIncomeStockValuation(TStockValuation valuation) { detail_income_list::Valuation() = std::move(valuation); }

void GetIncomeListReportParamSearch(Tu_session& session, TJsonHelper& json) {
  using namespace detail_income_list;
  const bool periodic = IsPeriodicInventory(session);
  TReportForm f(session, json);
  f.Category("TabSheet1", 133);
  f.Group("GroupBox1", 24, 4);
  f.Date({.name = "DFrom", .caption = 25, .def = session.Options().AccFileStartDate});
  f.Date({.name = "DTo", .caption = 26, .def = Now()});
  f.EndGroup();
  CurrencyFrame(f, 1);
  f.Frame({.name = "frm_cc", .caption = 1327, .level = 100, .tag = 163});
  f.BranchFrame({.name = "frm_bransh", .caption = 61, .level = 100});
  f.Group("GroupBox2", 0, 4);
  f.Combo({.name = "Cb_RateType", .caption = 8158, .level = 1, .items = TermItems({{8160, 0}, {8159, 1}}, 0),
           .selected = ""});
  f.Group("GroupBox3", 0, 6);
  f.Check({.name = "ch_enabletreelevel", .caption = 1446, .level = 1, .def = true});
  // The form opens with two levels, whereas TreeLevel falls back to 1 when a request does not
  // carry this field.
  f.Int({.name = "Edit_Level", .level = 1, .def = 2});
  f.EndGroup();
  f.EndGroup();
  f.Category("PageSotckOpts", 510);
  for (const auto& [name, term] : {std::pair{"ch_ignorNegMat", 1835}, std::pair{"ch_IgnorBuyRes", 511},
                                   std::pair{"ch_IgnorSellRes", 513}, std::pair{"Ch_IgnorSellResBills", 512}})
    f.Check({.name = name, .caption = term, .visible = periodic, .def = false});
  const auto prices = [&] { return FillPriceTypeComboItems(13, session, "", false, false, false, false, true, 3); };
  f.Category("TabSheet2", 1443);
  f.Check({.name = "ch_firstperiodmat", .caption = 1445, .visible = periodic, .def = false});
  f.Combo({.name = "Frm_PrFirstPeriod", .caption = 1444, .visible = periodic, .items = prices(), .selected = ""});
  const struct {
    const char *category, *price, *check, *value;
    int caption;
  } closing[] = {{"TabSheet3", "Frm_PrType1", "Ch_lastper", "ed_lastperval", 1442},
                 {"TabSheet4", "Frm_PrType2", "Ch_lastperEmp", "ed_lastpervalEmp", 1447}};
  for (const auto& c : closing) {
    f.Category(c.category, c.caption);
    f.Combo({.name = c.price, .caption = 393, .level = 1, .visible = periodic, .items = prices(), .selected = ""});
    f.Group("GroupBox4", 0, 6, periodic);
    f.Check({.name = c.check, .caption = 1378, .def = !periodic});
    f.Float({.name = c.value, .def = 0.0});
    f.EndGroup();
  }
  f.Category("TabSheet5", 280);
  const struct {
    const char* option;
    const char* name;
    int caption;
    bool visible;
  } accounts[] = {{"IncomlstFper", "frm_FirstPeriodAcc", 1443, periodic},
                  {"IncomlstBuy", "Frm_BuyAcc", periodic ? 2688 : 8374, true},
                  {"Incomlstcostexps", "frm_costexps", 2687, true},
                  {"IncomlstSell", "frm_SellAcc", 2686, true},
                  {"Incomlstotherinc", "frm_otherIncome", 2685, true},
                  {"Incomlstoexps", "frm_otherexpence", 2684, true}};
  for (const auto& acc : accounts) {
    // The account saved by the last run. A missing or non-numeric option counts as none, and the
    // frame then gets -1 and an empty name.
    const int id = StrToIntSafe(session.Options().GetOption(acc.option, "0"), 0);
    const std::string name =
        id ? session.Connection().RunSelect("select acc_name from acc_account where acc_id=" + std::to_string(id), Variant(""))
                 .ToString()
           : "";
    f.Frame({.name = acc.name, .caption = acc.caption, .level = 1, .visible = acc.visible, .tag = 23,
             .defaultId = id ? id : -1, .defaultText = name});
  }
}

void GetIncomeListReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json) {
  const int n = detail_income_list::TreeLevel(TReportParams(session, json));
  AddRefColumns(dest, {"Acc_Id", "RecType"});
  AddReportColumn(dest, {"acc_name", 1338, 1, true, 5});
  // Sub0 is added after the loop so that it stands next to Total: for n = 3 the order is Sub1,
  // Sub2, Sub0, Total.
  for (int i = 1; i < n; ++i) {
    const std::string field = "Sub" + std::to_string(i);
    AddReportColumn(dest, {field.c_str(), 3489, 3, true, 5});
  }
  AddReportColumn(dest, {"Sub0", 3485, 3, true, 5});
  AddReportColumn(dest, {"Total", 123, 3, true, 5});
}

void DoIncomeListReport(TReportRun& run) {
  using namespace detail_income_list;
  const TReportParams p(run.Session, run.Json);
  // Saved before the arguments are checked, so the choices are remembered even when the run is
  // then refused for a missing account.
  for (const auto& [option, control] : kAccountOptions)
    run.Session.Options().SaveOption(option, std::to_string(p.Int(control)));
  const TIncomeListArgs a{
      .From = p.FromDate("DFrom"),
      .To = p.ToDate("DTo"),
      .SellAcc = p.Int("frm_SellAcc"),
      .BuyAcc = p.Int("Frm_BuyAcc"),
      .CostExpsAcc = p.Int("frm_costexps"),
      .OtherIncomeAcc = p.Int("frm_otherIncome"),
      .OtherExpAcc = p.Int("frm_otherexpence"),
      .FirstPeriodAcc = p.Int("frm_FirstPeriodAcc"),
      .CurId = p.Int("Frm_Currency", 1),
      .CostCentre = p.Int("frm_cc"),
      .Branch = p.Int("frm_bransh"),
      .Level = TreeLevel(p),
      .FirstPeriodFromItems = p.Bool("ch_firstperiodmat"),
      .FirstPeriodPriceKind = p.Int("Frm_PrFirstPeriod", 13),
      .ClosingFromItems = p.Bool("Ch_lastper"),
      .ClosingValue = p.Float("ed_lastperval"),
      .ClosingPriceKind = p.Int("Frm_PrType1", 13),
      .SecondClosingFromItems = p.Bool("Ch_lastperEmp"),
      .SecondClosingValue = p.Float("ed_lastpervalEmp"),
      .SecondClosingPriceKind = p.Int("Frm_PrType2", 13),
      .IgnorSellRes = p.Bool("ch_IgnorSellRes"),
      .IgnorBuyRes = p.Bool("ch_IgnorBuyRes"),
      .IgnorSellResBills = p.Bool("Ch_IgnorSellResBills"),
      .IgnoreNegativeItems = p.Bool("ch_ignorNegMat", true),
      .RateType = p.Int("Cb_RateType"),
  };
  GetIncomeListReport(run.Qry, run.Session, a, OpenWithFill(run, HeaderFill(run, &GetIncomeListReportColumnHeader)));
}

void GetIncomeListReport(TQuery& qry, Tu_session& session, const TIncomeListArgs& args, TReportOpen open) {
  using namespace detail_income_list;
  // Works on a copy so that a direct caller's level of 0 can be raised to 1 like the form's; the
  // script object keeps a reference to this copy.
  TIncomeListArgs a = args;
  if (a.Level == 0) a.Level = 1;
  const bool periodic = IsPeriodicInventory(session);
  if (!a.SellAcc) Missing(1250, 2686);
  if (!a.BuyAcc) Missing(1251, 2688);
  // Only periodic inventory needs a first-period source, and valuing the items replaces the
  // account.
  if (periodic && !a.FirstPeriodAcc && !a.FirstPeriodFromItems) Missing(1252, 1443);
  if (!a.OtherExpAcc) Missing(1253, 2684);
  if (!a.CurId) throw EAccountException::CreateErrCode(TermText(2880) + " " + TermText(135), 1254);

  TBc_AccFunctions& acc = AccFunctions(session);
  // A rate given by the caller wins; otherwise it is the currency's rate on the closing date, or
  // today's when no closing date is set.
  const double rate = a.Rate != 0 ? a.Rate : acc.GetCurEqual(a.CurId, a.To.Value() != 0 ? a.To : Now());
  const int finalAcc = session.Branch() ? session.Branch()->GetFinallAccForBranch(a.Branch, 0) : 0;
  Tconnection& conn = session.Connection();
  const int subAcc =
      StrToIntSafe(conn.RunSelect("select acc_id from acc_account where Acc_FatherAcc=" + std::to_string(finalAcc),
                                  Variant("03"))
                       .ToString(),
                   0);
  const auto codeOf = [&](int id) {
    return conn.RunSelect("select acc_code from acc_account where acc_id=" + std::to_string(id), Variant("")).ToString();
  };
  const double second = a.SecondClosingFromItems
                            ? StockValue(session, a, rate, a.SecondClosingPriceKind, codeOf(subAcc), a.To)
                            : a.SecondClosingValue;
  double first = 0;
  if (a.FirstPeriodFromItems) {
    // Opening stock is the stock at the end of the day before the period: a period from 1 March is
    // valued on the last day of February.
    first = StockValue(session, a, rate, a.FirstPeriodPriceKind, "", a.From.DateOnly().AddDays(-1));
  } else if (a.FirstPeriodAcc) {
    TeacherBookParams t;
    t.Acc_ID = a.FirstPeriodAcc;
    t.CC = a.CostCentre;
    t.DFrom = a.From;
    t.DTo = a.To;
    t.Pr_Id = a.CurId;
    t.Pr_equal = rate;
    t.BrId = a.Branch;
    t.GetSubBranshers = true;
    t.AddBranchConditions = true;
    t.CheckPermissions = true;
    first = Functions(session).RoundVal(acc.Teacher_BookF(t), ftNormal);
  }
  const double closing =
      a.ClosingFromItems ? StockValue(session, a, rate, a.ClosingPriceKind, codeOf(finalAcc), a.To) : a.ClosingValue;

  TReportScript script(qry, std::move(open));
  SqlLines& sql = script.SQL();
  script.MemoryTable("tbl_TEMP1");
  // Account 0 is selected only to borrow the column types. The column order matters, because
  // AccountLines inserts by position.
  std::string cols = "select acc_id as RecType,acc_id,acc_code,acc_name,Acc_Balance as Total";
  for (int i = 0; i < a.Level; ++i) cols += ",Acc_Balance as sub" + std::to_string(i);
  sql.Add(cols + " from acc_account where acc_id=0);");

  IncomeScript s(session, sql, a, rate);
  // The final select has no order by, so the lines are inserted here in the order the report
  // should show them. Each section needs its Line before its AccountLines.
  s.Line(1, a.SellAcc, TermText(4422));
  s.AccountLines(a.SellAcc, 1, "Total", true);
  // Inserted without an amount to hold its place above its parts; the total follows once those
  // parts are known.
  s.Line(2, 0, TermText(4423));
  if (first != 0) s.Line(3, a.FirstPeriodFromItems ? 0 : a.FirstPeriodAcc, TermText(1443), "sub0", first);
  s.Line(4, a.BuyAcc, TermText(periodic ? 4424 : 8374));
  s.AccountLines(a.BuyAcc, 4, "sub0", false);
  if (a.CostExpsAcc) {
    s.Line(5, a.CostExpsAcc, TermText(2687));
    s.AccountLines(a.CostExpsAcc, 5, "sub0", false);
  }
  if (second != 0) s.Line(6, subAcc, TermText(2481), "sub0", second);
  if (closing != 0) s.Line(7, finalAcc, TermText(1391), "sub0", closing);
  // Cost of sales = first-period stock + purchases + cost expenses - closing stocks.
  s.SetBal(SqlFloatStr(first) + "-" + SqlFloatStr(closing) + "-" + SqlFloatStr(second));
  // Kinds 3, 6 and 7 are left out because their amounts are already in @bal. With first 100,
  // closing 30 and second 20, @bal starts at 50; purchases of 400 and expenses of 25 bring it to
  // 475.
  s.SetBal("@bal+ifnull(" + s.SumOf("sub0", "5,4") + ",0)");
  sql.Add("update tbl_TEMP1 set total=round(@bal," + s.Digits() + ") where RecType=2;");
  // Gross result: sales of 1000 less the cost of 475 gives 525.
  s.SetBal(s.SumOf("if(RecType=2,-total,total)", "1,2"));
  s.ResultLine(8, TermText(1461), TermText(2781) + " " + TermText(3324));
  if (a.OtherIncomeAcc) {
    s.Line(9, a.OtherIncomeAcc, TermText(2685));
    s.AccountLines(a.OtherIncomeAcc, 9, "sub0", false);
  }
  s.Line(10, a.OtherExpAcc, TermText(4426));
  s.AccountLines(a.OtherExpAcc, 10, "sub0", false);
  // Both kinds keep the ledger's sign, so their sum is subtracted from the gross result below.
  // With a gross result of 525, income of -100 and expenses of 60, @bal is -40 and the net result
  // 565.
  s.SetBal(s.SumOf("sub0", "9,10"));
  s.SetBal(s.SumOf("total", "8") + "-@bal");
  s.ResultLine(11, TermText(2806), TermText(3454));

  script.ResultHead();
  sql.Add("select * from tbl_TEMP1");
  script.ResultTail();
  script.Run();
}

}  // namespace quenda
