// Reports 31, 32, 33 and 293: the final-account statements (trading, profit and loss, balance
// sheet, operating account). One builder serves the four kinds; each statement takes the result
// of the statement below it in the chain (operating -> trading -> profit and loss -> balance
// sheet) as one row, computed by running the builder for the lower kind first.
#include <boost/json.hpp>

#include <algorithm>

#include "common/numbers.h"
#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "core/types/account_exception.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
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
#include "reports/stock/stock_valuation_report.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/forms/form_helpers.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace detail_final_acc {

// Holder for the stock valuation callback that SetFinalAccStockValuation fills. Being a
// function-local static, it is constructed at first use, whichever caller comes first. Until it is
// filled, Stock() throws instead of treating the stock as zero.
TStockGroupValuation& Valuation() {
  static TStockGroupValuation valuation;
  return valuation;
}

std::string Num(double v) { return SqlFloatStr(v); }
std::string Int(int v) { return std::to_string(v); }

// Record types of the statement rows.
enum : int {
  // The numbers double as sort order and as literals in the SQL text. Types 1 to 5 belong to side
  // 0, 6 to 10 to side 1, then come the result and the totals row. Strings such as "RecType in (3,
  // 2)", "RecType in (4,9)" and "`=11" repeat them, so renumbering means changing those as well.
  kSection = 0, kAccount0 = 1, kOperatingOpening = 2, kTradingOpening = 3, kLowerOperating = 4, kTotal0 = 5,
  kAccount1 = 6, kOperatingClosing = 7, kTradingClosing = 8, kLowerOther = 9, kTotal1 = 10, kResult = 11,
  kTotalsRow = 12
};

using StockValue = TFinalAccStock;

// A row of the lower statement's result.
struct LowerRow {
  // The balance with its original sign, debit positive, as the lower statement computed it and
  // before any sign change for display.
  double Bal = 0;
  // One value per entry of Periods::Samples in the same order; SyntheticRows and TotalsOnly index
  // it by the position of the month.
  std::vector<double> Months;
  int Dir = 1;
  // Group ids kept as text so that an empty string can mean "no group". SyntheticRows then writes
  // null for it, which keeps such a row apart from a group with id 0.
  std::string CC, CCName, Br, BrName;
};

// Accounts of the statements in the chain. LookUpChain replaces the defaults, and an OperatingId
// of 0 means that no operating statement is run below the trading account.
struct Chain {
  int PlId = 1;
  std::string PlName = "01";
  int TradingId = 2;
  std::string TradingCode = "02", TradingName = "02";
  int OperatingId = 3;
  std::string OperatingCode = "03", OperatingName = "03";
};

// The statement rows' month columns.
struct Periods {
  // Ordered from the newest month to the oldest, so the month before entry i is entry i + 1. The
  // opening stock calculations depend on this.
  TAccAgeDtSampleArr Samples;
  // Builds a column list with a prefix and suffix per month. For two months, List(",") gives
  // ",f0,f1" and List(",", "c2") gives ",f0c2,f1c2"; without months the result is empty, so it can
  // be appended unconditionally.
  std::string List(const std::string& before, const std::string& after = "") const {
    std::string s;
    for (const auto& p : Samples) s += before + p.FldName + after;
    return s;
  }
};

// True for a balance sheet with at least one closing stock that has both an account and a non-zero
// value. FirstTemp, AccountConditions and PostClosingStock share this test, because the account
// row that one of them fills has to be kept by the others.
bool ClosingCondition(const TFinalAccArgs& a) {
  return a.Kind == "00" && ((a.OperatingClosingAcc && a.OperatingClosing.Total != 0) ||
                            (a.TradingClosingAcc && a.TradingClosing.Total != 0));
}

[[noreturn]] void MissingAccounts() {
  throw EAccountException::CreateErrCode(TermText(2880) + " " + TermText(2476), 1160);
}

// Builds and runs one statement. Run() fixes the order: arguments, account chain, stock values,
// lower statement, then the script that fills tbl_TEMP1 and turns it into the chosen layout. The
// steps hand data on through session temporary tables, so a step cannot be moved without checking
// which table it reads.
class Builder {
 public:
  Builder(TQuery& qry, Tu_session& session, TFinalAccArgs a)
      : qry_(qry), session_(session), acc_(AccFunctions(session)), a_(std::move(a)),
        d_(acc_.GetRoundPRiceExtraDigits()) {}

  void Run(TReportOpen open);

 private:
  void Prepare();
  void LookUpChain();
  void StockValues();
  StockValue Stock(int priceKind, const std::string& code, TDateTime date, bool months);
  void LowerResult();
  void AccountConditions(SqlLines& sql, const std::string& t) const;
  std::string ChainFinalAccounts() const;
  void ChainMoves(SqlLines& sql) const;
  void FirstTemp(SqlLines& sql) const;
  void PostClosingStock(SqlLines& sql) const;
  void TotalsOnly(SqlLines& sql) const;
  void TreeRows(SqlLines& sql) const;
  void SecondTemp(SqlLines& sql) const;
  void SyntheticRows(SqlLines& sql, int& recNo) const;
  void MonthlyOpening(SqlLines& sql) const;
  void LevelColumns(SqlLines& sql) const;
  void Layout(SqlLines& sql, bool create, const std::string& source, int group) const;
  void Style0(SqlLines& sql, const std::string& s, std::string& select) const;
  void Style1(SqlLines& sql, const std::string& s, std::string& select) const;
  void Style2(SqlLines& sql, const std::string& s, std::string& select) const;
  void SideVariables(SqlLines& sql, const std::string& s) const;
  void Grouped(TReportScript& script);
  std::string GroupCols(const std::string& cc, const std::string& ccName, const std::string& br,
                        const std::string& brName) const;
  std::string StockGroupCols(const TFinalAccStockGroup& g) const;
  std::pair<std::string, std::string> Captions() const;
  // Side-1 rows except the side-1 total are shown with the opposite sign.
  static std::string Cond() { return "((RecDir=1) or ((RecDir=2) and (AccBal)<0)) and (RecType!=10)"; }

  TQuery& qry_;
  Tu_session& session_;
  TBc_AccFunctions& acc_;
  // An own copy, since Prepare and StockValues change it. LowerResult copies it again for the
  // statement below, which thereby inherits the rate, the dates and the computed stock values.
  TFinalAccArgs a_;
  std::string d_;
  Periods periods_;
  Chain chain_;
  int styleTreeLevel_ = 1;  // TreeLevel before the sectioned layout raises it
  // Account lists in parentheses, ready to follow "in". They are filled for the balance sheet and
  // are "(0)" when the account is not chosen.
  std::string assetSons_, liabilitySons_, shortAssetSons_, shortLiabilitySons_;
  // Levels of the four section accounts inside the final account's tree: long-term assets,
  // short-term assets, short-term liabilities and long-term liabilities. They are looked up for
  // the sectioned style only.
  int la_ = 1, ca_ = 1, cl_ = 1, ll_ = 1;
  std::string operatingFathers_, tradingFathers_;
  std::vector<LowerRow> lower_;
  std::string lowerName_;
  double lowerResult_ = 0;
  // Names of tables made while the statement is laid out group by group. Run() registers them for
  // dropping after the result has been read.
  std::vector<std::string> drops_;
  // The final accounts of the whole chain, whose journal is summed per account once: the top
  // statement names them and the statements below inherit them.
  std::string chainFinals_;
};

// A fixed name on the session's connection, shared by all statements of one chain. The top
// statement must therefore remove a leftover table before the chain starts.
constexpr const char* kChainMoves = "tbl_FinalAccMoves";

// Normalises the arguments before anything is read from the database. It must come first, since
// the later steps rely on TreeLevel, the rate, the month list and the section lists being settled.
void Builder::Prepare() {
  if (!a_.ShowTree) a_.TreeLevel = 1;
  if (a_.BrLevel < 1) a_.BrLevel = 1;
  // A rate of 0 stands for "not given" and is looked up for the end date, or for now without one.
  // The lower statements receive the rate found here.
  if (a_.Rate == 0) a_.Rate = acc_.GetCurEqual(a_.CurId, a_.To.Value() != 0 ? a_.To : Now());
  if (a_.ByMonth) {
    periods_.Samples = BuildFinalAccPeriods(a_.MonthCount, a_.To.Value() != 0 ? a_.To : Now());
    // A single month would only repeat the total column, so month mode is switched off below two
    // months. The month list is thus either empty or holds at least two entries, and
    // MonthlyOpening needs that to have something to assign.
    if (periods_.Samples.size() < 2) {
      a_.ByMonth = false;
      periods_.Samples.clear();
    }
  }
  styleTreeLevel_ = a_.TreeLevel;
  if (a_.Kind == "00") {
    // An account not chosen matches no row.
    const auto sons = [&](int id) {
      const std::string list = id ? acc_.Get_Accsons(id, false, true) : "";
      return "(" + (list.empty() ? std::string("0") : list) + ")";
    };
    assetSons_ = sons(a_.AssetAcc);
    liabilitySons_ = sons(a_.LiabilityAcc);
    shortAssetSons_ = sons(a_.ShortAssetAcc);
    shortLiabilitySons_ = sons(a_.ShortLiabilityAcc);
    if (a_.Style == 2) {
      la_ = acc_.GetSunLevelForSpecificFinalAcc(a_.AssetAcc, a_.FinalAcc);
      ca_ = acc_.GetSunLevelForSpecificFinalAcc(a_.ShortAssetAcc, a_.FinalAcc);
      cl_ = acc_.GetSunLevelForSpecificFinalAcc(a_.ShortLiabilityAcc, a_.FinalAcc);
      ll_ = acc_.GetSunLevelForSpecificFinalAcc(a_.LiabilityAcc, a_.FinalAcc);
      // The tree has to reach down to each section's account. With a chosen level of 1 and section
      // levels 2, 3, 3 and 2 the statement is built to level 3. The minimum of 2 makes
      // LevelColumns create Sub1, into which Style2 writes two of its headings.
      a_.TreeLevel = std::max({a_.TreeLevel, la_, ca_, cl_, ll_, 2});
    }
  }
  // Collects ids as a bare list such as "12,5", without parentheses, because AccountConditions
  // appends it to a list that it has already opened.
  const auto fathers = [&](int id) {
    std::string s;
    if (id)
      for (int f : acc_.Get_AccFathers(id, true)) s += (s.empty() ? "" : ",") + Int(f);
    return s;
  };
  operatingFathers_ = fathers(a_.OperatingClosingAcc);
  tradingFathers_ = fathers(a_.TradingClosingAcc);
}

// Walks down the chart by parent account: the balance sheet's child is the profit and loss
// account, its child the trading account, and its child the operating account. The walk starts at
// the account of the requested statement.
void Builder::LookUpChain() {
  Tconnection& conn = session_.Connection();
  const std::string name = LangExpr(session_, "Acc_Name", "Acc_ename");
  struct Account {
    std::string code;
    int id;
    std::string name;
  };
  // One read per account of the chain; with no row, or a null value, the value falls back to
  // its default (`def` for the texts, `defId` for the id).
  const auto account = [&](const std::string& where, const char* def, int defId) {
    TQuery q(&conn);
    q.SQL().Add("select acc_code, acc_id, " + name + " from acc_account where " + where);
    q.Open();
    const bool found = !q.IsEmpty() && q.FieldCount() == 3;
    if (found) q.First();
    const auto field = [&](int i, const std::string& d) {
      if (!found) return d;
      const Variant v = q.Fields(i).Value();
      return v.IsNull() ? d : v.ToString();
    };
    return Account{field(0, def), StrToIntSafe(field(1, std::to_string(defId)), defId), field(2, def)};
  };
  // For a profit and loss statement this stays the chosen account, whose child is the trading
  // account. For a balance sheet it is moved one step down first.
  int current = a_.FinalAcc;
  if (a_.Kind == "00") {
    const Account pl = account("Acc_FatherAcc=" + Int(current), "01", 1);
    chain_.PlId = pl.id;
    chain_.PlName = pl.name;
    current = chain_.PlId;
  }
  if (a_.Kind == "00" || a_.Kind == "01" || a_.Kind == "02") {
    // A trading statement is itself the trading account, so it is read by its own id; for the two
    // statements above it the account is found as a child.
    const Account trading = account((a_.Kind == "02" ? "Acc_Id=" : "Acc_FatherAcc=") + Int(current), "02", 2);
    chain_.TradingCode = trading.code;
    chain_.TradingId = trading.id;
    chain_.TradingName = trading.name;
    // A chart without an operating account has no statement below the trading account: a default
    // id would make some other account's statement (the trading account's own, say) count twice.
    const Account operating = account("Acc_FatherAcc=" + Int(chain_.TradingId), "03", 0);
    chain_.OperatingCode = operating.code;
    chain_.OperatingId = operating.id;
    chain_.OperatingName = operating.name;
  } else {
    const Account operating = account("Acc_id=" + Int(a_.FinalAcc), "03", 0);
    chain_.OperatingCode = operating.code;
    chain_.OperatingName = operating.name;
    // The operating statement is the bottom of the chain. With the id at 0 nothing below it is
    // run, and StockValues has to recognise this statement by its kind instead of by the id.
    chain_.OperatingId = 0;
  }
}

// Values the stock of one final account on a date and, if asked, at the end of each month, split
// by cost centre and branch. The totals are summed from the groups at the end, so they agree with
// the group rows.
StockValue Builder::Stock(int priceKind, const std::string& code, TDateTime date, bool months) {
  if (!Valuation()) throw EAccountException("the stock valuation report is not available", kReportNotAvailable);
  TBc_Functions& fn = Functions(session_);
  StockValue v{.Total = 0, .Months = {}, .Rows = true, .Groups = {}};
  const size_t n = months ? periods_.Samples.size() : 0;
  // Column -1 is the date itself, 0.. the period ends.
  const auto add = [&](TDateTime day, int column) {
    const TStockValueRequest r{.PriceKind = priceKind, .FinalAccCode = code, .Date = day, .CurId = a_.CurId,
                               .Rate = a_.Rate, .CostCentre = a_.CostCentre, .Branch = a_.Branch,
                               .IgnorSellRes = a_.IgnorSellRes, .IgnorBuyRes = a_.IgnorBuyRes,
                               .IgnorSellResBills = a_.IgnorSellResBills, .HideNegative = a_.IgnoreNegativeItems,
                               .ByBranch = a_.ByBranch, .ByCostCentre = a_.ByCostCentre};
    for (const TStockGroupTotal& row : Valuation()(session_, r)) {
      auto g = std::find_if(v.Groups.begin(), v.Groups.end(), [&](const TFinalAccStockGroup& x) {
        return x.CostCentre == row.CostCentre && x.Branch == row.Branch;
      });
      // A group seen for the first time starts with 0 in the total and in all months. One that had
      // stock only in an earlier month therefore still has a month vector of full length.
      if (g == v.Groups.end())
        g = v.Groups.insert(v.Groups.end(), {.CostCentre = row.CostCentre, .Branch = row.Branch,
                                             .CostCentreName = row.CostCentreName, .BranchName = row.BranchName,
                                             .Total = 0, .Months = std::vector<double>(n)});
      // Each row is rounded before it is added, so the totals are sums of rounded amounts. Several
      // rows of the same group accumulate.
      const double value = fn.RoundVal(row.Value, ftNormal);
      (column < 0 ? g->Total : g->Months[static_cast<size_t>(column)]) += value;
    }
  };
  // The date itself has to be valued before the months, because the loop below copies this total
  // into a month that ends after the date.
  add(date, -1);
  // The statement's own month reaches only to its last day, as its moves do: its stock is the
  // stock on that day.
  for (size_t i = 0; i < n; ++i) {
    // With an end date in the middle of March, the March sample ends on the 31st and takes the
    // total already found, while the February sample ends earlier and gets a valuation of its own.
    if (periods_.Samples[i].toDate.Value() > date.Value()) {
      for (TFinalAccStockGroup& g : v.Groups) g.Months[i] = g.Total;
      continue;
    }
    add(periods_.Samples[i].toDate, static_cast<int>(i));
  }
  v.Months.assign(n, 0);
  for (const TFinalAccStockGroup& g : v.Groups) {
    v.Total += g.Total;
    for (size_t i = 0; i < n; ++i) v.Months[i] += g.Months[i];
  }
  return v;
}

// Replaces typed stock values with computed ones where the arguments ask for it. It has to run
// before LowerResult, so that the statement below receives finished values.
void Builder::StockValues() {
  const TDateTime last = a_.To.Value() != 0 ? a_.To : Now();
  // The opening stock is what was there at the close of the day before the period begins: a period
  // starting on the 1st is opened with the stock of the last day of the previous month.
  const TDateTime dayBefore = a_.From.DateOnly().AddDays(-1);
  // A sub-statement takes its caller's values; months keep the caller's rows.
  // Without an operating account there are no operating stores to count.
  const bool operating = a_.Kind == "03" || chain_.OperatingId != 0;
  if (a_.AddOpeningStock) {
    if (operating) a_.OperatingOpening = Stock(a_.OpeningPriceKind, chain_.OperatingCode, dayBefore, false);
    if (a_.Kind != "03") a_.TradingOpening = Stock(a_.OpeningPriceKind, chain_.TradingCode, dayBefore, false);
  }
  if (a_.ComputeOperatingClosing && operating)
    a_.OperatingClosing = Stock(a_.OperatingPriceKind, chain_.OperatingCode, last, a_.ByMonth);
  if (a_.ComputeTradingClosing)
    a_.TradingClosing = a_.Kind == "03" ? StockValue{} : Stock(a_.TradingPriceKind, chain_.TradingCode, last, a_.ByMonth);
  // The flags are cleared because LowerResult copies these arguments. The statements below then
  // use the values found here and do not repeat the valuation.
  a_.AddOpeningStock = a_.ComputeOperatingClosing = a_.ComputeTradingClosing = false;
  // On a balance sheet a stock value needs an account to be posted to. Without one the sheet would
  // lack the stock that the profit and loss has already counted, so the run stops here.
  if (a_.Kind == "00" && ((a_.OperatingClosing.Total != 0 && !a_.OperatingClosingAcc) ||
                          (a_.TradingClosing.Total != 0 && !a_.TradingClosingAcc)))
    MissingAccounts();
}

// Runs the same builder one kind lower, which does the same in turn: 00 runs 01, 01 runs 02, and
// 02 runs 03 if there is an operating account. An empty kind ends the recursion.
void Builder::LowerResult() {
  int lowerId = 0;
  std::string kind;
  if (a_.Kind == "00") lowerId = chain_.PlId, kind = "01", lowerName_ = chain_.PlName;
  if (a_.Kind == "01") lowerId = chain_.TradingId, kind = "02", lowerName_ = chain_.TradingName;
  if (a_.Kind == "02" && chain_.OperatingId) lowerId = chain_.OperatingId, kind = "03", lowerName_ = chain_.OperatingName;
  if (kind.empty()) return;
  // The copy keeps currency, dates, months, grouping and stock values. What is reset concerns
  // display: a flat style 0 without tree, so that the result can be read from known columns.
  TFinalAccArgs s = a_;
  s.FinalAcc = lowerId;
  s.Kind = kind;
  s.Style = 0;
  s.ShowTree = false;
  s.KeepZero = false;
  // Without grouping one row of totals is enough. With grouping the lower statement must be laid
  // out per group, and its result rows are then picked out below.
  s.TotalsOnly = !a_.ByBranch && !a_.ByCostCentre;
  s.SubStatement = true;
  auto q = session_.Connection().CreateQuery();
  Builder lower(*q, session_, s);
  lower.chainFinals_ = chainFinals_;
  // Run with an empty open option, because the rows are read right here. The query comes from the
  // session's own connection, where the temporary tables of the chain live.
  lower.Run({});
  const bool grouped = !s.TotalsOnly;
  for (q->First(); !q->Eof(); q->Next()) {
    // A grouped lower statement also returns its accounts and side totals. The result row of each
    // group alone is carried upwards; adding the others would count the same amounts again.
    if (grouped && q->FieldByName("RecType").AsInteger() != kResult) continue;
    // Reads the unflipped "orginal" columns, which Style0 adds for a sub-statement and TotalsOnly
    // returns directly. The displayed AccBal may have its sign reversed and would be wrong to
    // carry on.
    LowerRow r{.Bal = q->FieldByName("orginalAccBal").AsFloat(), .Months = {}, .Dir = q->FieldByName("RecDir").AsInteger(),
               .CC = {}, .CCName = {}, .Br = {}, .BrName = {}};
    for (const auto& p : periods_.Samples) r.Months.push_back(q->FieldByName("orginal" + p.FldName).AsFloat());
    if (a_.ByCostCentre) {
      // A row of no group (a stock row) stays without one.
      if (!q->FieldByName("MM_CC").IsNull()) r.CC = Int(q->FieldByName("MM_CC").AsInteger());
      r.CCName = q->FieldByName("CC_Name").AsString();
    }
    if (a_.ByBranch) {
      if (!q->FieldByName("bond_brid").IsNull()) r.Br = Int(q->FieldByName("bond_brid").AsInteger());
      r.BrName = q->FieldByName("br_name").AsString();
    }
    lowerResult_ += r.Bal;
    lower_.push_back(std::move(r));
  }
}

// The table name is a parameter because the same filter is applied twice: to acc_account when the
// balances are gathered and to the levels table when they are rolled up. If the two differed, a
// balance could be gathered and then lose its row.
void Builder::AccountConditions(SqlLines& sql, const std::string& t) const {
  sql.Add(" AND (" + t + ".Acc_FinalAcc in " + acc_.Get_FinallAccSonsList(a_.FinalAcc) + " ) ");
  sql.Add(" and (" + t + ".Acc_Type <> 1) AND (" + t + ".Acc_Type <> 10) And (" + t + ".Acc_Type <> 11) ");
  acc_.AddGeneralAccCondtions(&sql, false, true, "acc_brid", t);
  std::string extra;
  if (ClosingCondition(a_)) {
    // Starting the list with -1 lets the father lists follow with a plain comma. With fathers
    // "12,5" for the operating stock account the text becomes "acc_id in (-1,12,5)".
    extra = t + ".acc_id in (-1";
    if (!operatingFathers_.empty()) extra += "," + operatingFathers_;
    if (!tradingFathers_.empty()) extra += "," + tradingFathers_;
    extra += ")";
  }
  AddNonZeroBalanceConditionToSql(sql, extra, t);
}

// The accounts' final accounts of this statement and of those below it, as an id list.
std::string Builder::ChainFinalAccounts() const {
  std::vector<int> ids{a_.FinalAcc};
  if (a_.Kind == "00") ids.push_back(chain_.PlId);
  if (a_.Kind == "00" || a_.Kind == "01") ids.push_back(chain_.TradingId);
  if (a_.Kind != "03" && chain_.OperatingId) ids.push_back(chain_.OperatingId);
  std::string finals;
  for (int id : ids) {
    const std::string list = acc_.Get_FinallAccSonsList(id);
    // Each list arrives with its own parentheses, which are cut off so that the lists can be
    // merged: "(4,7)" and "(9)" become "(4,7,9)". A list of two characters or fewer holds no id
    // and is skipped.
    if (list.size() > 2) finals += (finals.empty() ? "" : ",") + list.substr(1, list.size() - 2);
  }
  return "(" + (finals.empty() ? std::string("0") : finals) + ")";
}

// One pass over the journal for the statement and every statement below it: each sums its own
// accounts out of this table, so the profit carried in costs no second pass. The deepest
// statement runs first and makes it; the others find it made.
void Builder::ChainMoves(SqlLines& sql) const {
  // Each move is converted and rounded before it is summed, so a balance equals the sum of its
  // rounded moves. The same expression is used for the total and for the months.
  const std::string conv = "round(" +
                           TDc_AccFunctions::CorrectMMValForCurrency(a_.CurId, a_.Rate, "MM_Val", true,
                                                                     "currency_bulletin", true) +
                           "," + d_ + ")";
  const std::string keys = std::string(a_.ByCostCentre ? ",MM_CC" : "") + (a_.ByBranch ? ",bond_brid" : "");
  // If the table exists, the statement leaves it as it is, which is how the upper statements reuse
  // what the lowest one filled. The key on Acc_ID serves the join in FirstTemp.
  sql.Add("CREATE Temporary TABLE IF NOT EXISTS " + std::string(kChainMoves) + " (key (Acc_ID))  ENGINE = MEMORY  AS (");
  sql.Add("select");
  sql.Add(" SUM(" + conv + ")  AS AccBal");
  for (const auto& p : periods_.Samples)
    sql.Add(" ,SUM(if((acc_moneymoves.mm_Date >=" + SqlDateStr(p.fromDate) + ") and (acc_moneymoves.mm_Date<=" +
            SqlDateStr(p.toDate) + ")," + conv + ",0 ) )  AS " + p.FldName);
  sql.Add(",acc_moneymoves.mm_acc_id as Acc_ID" + keys);
  sql.Add("FROM acc_moneymoves");
  sql.Add(" inner JOIN acc_bonds ON (acc_moneymoves.MM_Bn_Id = acc_bonds.Bn_Id)");
  TDc_AccFunctions::AddCurrBulletinjoin(&sql, "acc_moneymoves.mm_Date", Int(a_.CurId), "Currency_Bulletin");
  // This text extends the ON condition of the bulletin join written just before it, so nothing may
  // be added between the two lines. With this rate type no bulletin row matches.
  if (a_.RateType == 1) sql.Add("and false");
  sql.Add(" inner JOIN acc_account ON (acc_account.acc_id = acc_moneymoves.mm_acc_id)");
  // All the chain's final accounts are included, not just those of the statement that happens to
  // create the table, since the statements above will read it too.
  sql.Add(" where acc_account.Acc_FinalAcc in " + chainFinals_);
  const std::string level = Int(session_.user().per_level);
  sql.Add("and   acc_moneymoves.per_level<= " + level);
  sql.Add("And Acc_Bonds.per_level<= " + level);
  if (a_.From.Value() != 0) sql.Add("AND acc_moneymoves.mm_Date >= " + SqlDateStr(a_.From));
  if (a_.To.Value() != 0) sql.Add("AND acc_moneymoves.mm_Date <= " + SqlDateStr(a_.To));
  if (a_.CostCentre) sql.Add("AND MM_CC in " + acc_.Get_CCsons(a_.CostCentre));
  TDc_AccFunctions::AddPostedBnCondition(&sql);
  AddBranchConditions(session_, sql, "bond_brid", a_.Branch);
  sql.Add("group by acc_moneymoves.mm_acc_id" + keys);
  sql.Add(");");
}

// Takes this statement's accounts out of the chain's sums into tbl_TEMP1, one row per account and
// group. With closing stock to post the join is an outer one, because a stock account may have no
// moves and still needs a row.
void Builder::FirstTemp(SqlLines& sql) const {
  const bool closing = ClosingCondition(a_);
  AddMemoryTableHead(sql, "tbl_TEMP1");
  sql.Add("select");
  sql.Add(" ifnull(SUM(moves.AccBal),0)  AS AccBal");
  for (const auto& p : periods_.Samples) sql.Add(" ,ifnull(SUM(moves." + p.FldName + "),0)  AS " + p.FldName);
  sql.Add(",acc_account.Acc_code");
  sql.Add(",acc_account.Acc_ID");
  sql.Add(",acc_account.acc_domain");
  if (a_.ByCostCentre) sql.Add(",MM_CC");
  if (a_.ByBranch) sql.Add(",bond_brid");
  sql.Add("FROM ");
  sql.Add("  acc_account");
  sql.Add(" INNER JOIN acc_account acc_account1 ON (acc_account.Acc_FinalAcc = acc_account1.Acc_Id) ");
  sql.Add(std::string(closing ? " left outer " : " inner ") + " JOIN " + kChainMoves +
          " moves ON (acc_account.acc_id = moves.Acc_ID)");
  sql.Add(" where acc_account.acc_id>0");
  // The closing-stock accounts stay even without moves.
  if (closing)
    sql.Add(" and ((acc_account.acc_id in (" + Int(a_.OperatingClosingAcc) + "," + Int(a_.TradingClosingAcc) +
            ") And isnull(moves.Acc_ID)) or (moves.Acc_ID is not null))");
  AccountConditions(sql, "acc_account");
  // Without the group by the query sums over all accounts and returns exactly one row, even when
  // nothing matches; ifnull then turns the missing sum into 0.
  if (!a_.TotalsOnly) {
    sql.Add("group by acc_account.Acc_ID");
    if (a_.ByCostCentre) sql.Add(",MM_CC");
    if (a_.ByBranch) sql.Add(",bond_brid");
  }
  sql.Add(");");
}

// The closing stock of the two kinds of stores into their balance-sheet accounts; a typed value
// counts as well, so that the sheet shows the stock that its profit and loss took off.
void Builder::PostClosingStock(SqlLines& sql) const {
  if (!ClosingCondition(a_)) return;
  for (const auto& [acc, v] : {std::pair{a_.OperatingClosingAcc, &a_.OperatingClosing},
                               std::pair{a_.TradingClosingAcc, &a_.TradingClosing}}) {
    if (!acc || v->Total == 0) continue;
    const bool grouped = a_.ByCostCentre || a_.ByBranch;
    if (!grouped) {
      // Relies on FirstTemp having kept the account's row even if it had no moves. With totals
      // only there is a single row for all accounts, so no account condition is written.
      sql.Add("update tbl_TEMP1 set AccBal=AccBal+" + Num(v->Total) +
              (a_.TotalsOnly ? "" : " where acc_id=" + Int(acc)) + ";");
      continue;
    }
    // A grouped profit and loss leaves a typed value out, so the sheet does too. Each stock group
    // gets a row of its own, which the tree adds to the account's row of that group; an update
    // would lose the groups in which the account has no moves.
    if (!v->Rows) continue;
    std::string cols = "AccBal" + periods_.List(",") + ",Acc_code,Acc_ID,acc_domain";
    if (a_.ByCostCentre) cols += ",MM_CC";
    if (a_.ByBranch) cols += ",bond_brid";
    // For a stock of 500 in branch 3 this inserts a row with the account's id and code, balance
    // 500 and branch 3. The month columns get 0, just as the ungrouped update above leaves them
    // untouched.
    for (const TFinalAccStockGroup& g : v->Groups) {
      std::string values = Num(g.Total);
      for (size_t i = 0; i < periods_.Samples.size(); ++i) values += ",0";
      values += ",Acc_code,Acc_ID,acc_domain";
      if (a_.ByCostCentre) values += "," + Int(g.CostCentre);
      if (a_.ByBranch) values += "," + Int(g.Branch);
      sql.Add("insert into tbl_TEMP1 (" + cols + ") select " + values + " from acc_account where acc_id=" + Int(acc) + ";");
    }
  }
}

// The short form of a lower statement: a single row with its result under the names that
// LowerResult reads. Opening stock is added and closing stock deducted, so balances of 300, an
// opening of 100, a closing of 150 and a lower result of 50 give 300+100-150+50 = 300.
void Builder::TotalsOnly(SqlLines& sql) const {
  std::string s = "SELECT SUM(round(AccBal ," + d_ + ")) ";
  const bool op = a_.Kind == "03", tr = a_.Kind == "02";
  if (op && a_.OperatingOpening.Total > 0) s += "+" + Num(a_.OperatingOpening.Total);
  if (tr && a_.TradingOpening.Total > 0) s += "+" + Num(a_.TradingOpening.Total);
  if (op && a_.OperatingClosing.Total > 0) s += "-" + Num(a_.OperatingClosing.Total);
  if (tr && a_.TradingClosing.Total > 0) s += "-" + Num(a_.TradingClosing.Total);
  s += "+" + Num(lowerResult_) + " AS orginalAccBal";
  sql.Add(s);
  const size_t n = periods_.Samples.size();
  for (size_t i = 0; i < n; ++i) {
    const std::string& f = periods_.Samples[i].FldName;
    std::string m = ",SUM(round(" + f + " ," + d_ + ")) ";
    const StockValue* closing = op ? &a_.OperatingClosing : tr ? &a_.TradingClosing : nullptr;
    // The samples run from newest to oldest, so the closing of month i + 1 is the opening of month
    // i. The oldest month has no predecessor in the list and gets no opening from here.
    if (closing && closing->Rows && i + 1 < n) m += "+" + Num(closing->Months[i + 1]);
    if (closing && closing->Rows && closing->Total > 0) m += "-" + Num(closing->Months[i]);
    for (const auto& r : lower_) m += "+" + Num(r.Months[i]);
    sql.Add(m + " AS orginal" + f);
  }
  // The side on which the statement above places this result: 0 for the operating account and 1
  // for the others. SyntheticRows chooses the record type from it.
  sql.Add("," + Int(op ? 0 : 1) + " as RecDir");
  sql.Add("FROM ");
  sql.Add("  tbl_TEMP1");
}

// Rolls the balances up the account tree. The join with the ancestors repeats each account's row
// for the accounts above it, and grouping by ancestor gives each of them the sum of what lies
// below.
void Builder::TreeRows(SqlLines& sql) const {
  // The helper writes a levels table into the script and returns its name. It is dropped at the
  // end of this method, once the rows have been taken from it.
  const std::string t = TDc_AccFunctions::GetAccAccountTblWithFinalAccLevel(sql);
  AddMemoryTableHead(sql, "tbl_TEMP3");
  sql.Add("SELECT SUM(round(AccBal ," + d_ + ")) AS AccBal");
  for (const auto& p : periods_.Samples) sql.Add(" ,SUM(round(" + p.FldName + " ," + d_ + "))" + p.FldName);
  sql.Add("," + t + ".Acc_ID," + t + ".Acc_Code," + t + ".Acc_Sons," +
          LangName(session_, t + ".Acc_Name", t + ".Acc_ename", "acnc"));
  const std::string level = TDc_AccFunctions::GetAccountLevel(t);
  sql.Add(", " + level + " as AccLevel");
  sql.Add("," + t + ".FinalAccLevel");
  if (a_.ByCostCentre) {
    sql.Add(",MM_CC");
    sql.Add("  ," + LangName(session_, "acc_costcenter.CC_Name", "acc_costcenter.CC_eName", "CC_Name"));
    sql.Add("  ,acc_costcenter.cc_code");
  }
  if (a_.ByBranch) {
    sql.Add(",bond_brid");
    sql.Add(",ifnull(" + LangExpr(session_, "br_name", "br_latinname") + "," + SqlQuotedStr(TermText(2929)) +
            ") as br_name");
  }
  sql.Add("FROM ");
  sql.Add("  tbl_TEMP1");
  // The levels table has no index on the domain: reach it by the ancestor's id.
  AddAncestorsJoin(sql, "tbl_TEMP1", "accAnc");
  sql.Add("  inner join " + t + " on " + t + ".Acc_Id=accAnc.Acc_Id");
  if (a_.ByCostCentre) sql.Add("left outer join acc_costcenter on (acc_costcenter.cc_id=tbl_TEMP1.mm_cc)");
  if (a_.ByBranch) sql.Add("left outer join  comp_branchs on (tbl_TEMP1.bond_brid=comp_branchs.br_id)");
  sql.Add(" where ");
  sql.Add("  (" + t + ".acc_id >0) ");
  AccountConditions(sql, t);
  if (a_.TreeLevel > 0) sql.Add("and (" + t + ".FinalAccLevel<=" + Int(a_.TreeLevel) + ")  ");
  // Without the tree view the intermediate accounts are hidden. What remains are accounts without
  // children, accounts of level 1 and, when a level is set, the accounts exactly on that level.
  if (!a_.ShowTree)
    sql.Add("and ((" + t + ".Acc_Sons=0) or (" + level + "=1) or ((" + Int(a_.TreeLevel) + ">0) and (" +
            Int(a_.TreeLevel) + "=" + t + ".FinalAccLevel)))");
  sql.Add("group by " + t + ".Acc_ID");
  if (a_.ByCostCentre) sql.Add(",MM_CC");
  if (a_.ByBranch) sql.Add(",bond_brid");
  // The test is made on the rounded balance: with two digits a remainder of 0.004 counts as zero
  // and its row is dropped. The option to keep zero rows skips the condition altogether.
  if (!a_.KeepZero) sql.Add("having round(AccBal," + Int(Functions(session_).GetRoundPriceDigits()) + ")!=0");
  sql.Add("order by acc_code");
  // The id after the code keeps the order fixed where codes repeat.
  if (a_.ByCostCentre) sql.Add(",cc_code,MM_CC");
  if (a_.ByBranch) sql.Add(",bond_brid");
  sql.Add(")  ;");
  sql.Add("drop temporary table IF  EXISTS  " + t + ";");
}

// Returns an empty text for an ungrouped statement. The group columns appear in the order cost
// centre, then branch, which must match the column list in SecondTemp because the rows are joined
// by a union.
std::string Builder::GroupCols(const std::string& cc, const std::string& ccName, const std::string& br,
                               const std::string& brName) const {
  std::string s;
  if (a_.ByCostCentre) s += "," + cc + " as MM_CC," + ccName + " as CC_Name";
  if (a_.ByBranch) s += "," + br + " as bond_brid," + brName + " as br_name";
  return s;
}

std::string Builder::StockGroupCols(const TFinalAccStockGroup& g) const {
  return GroupCols(Int(g.CostCentre), SqlQuotedStr(g.CostCentreName), Int(g.Branch), SqlQuotedStr(g.BranchName));
}

// Adds the rows that come from no account: opening stock, closing stock and the lower statement's
// result. One SQL line is added per row, and SecondTemp depends on that when it renumbers them.
void Builder::SyntheticRows(SqlLines& sql, int& recNo) const {
  // One row per stock group of the value.
  const auto stockRows = [&](const StockValue& v, bool opening, int accId, int term, int accLevel, int dir, int type) {
    if (!v.Rows) return;
    for (const TFinalAccStockGroup& g : v.Groups) {
      // Opening stock enters with its own sign on side 0, closing stock with the opposite sign on
      // side 1. A closing stock of 150 becomes -150 and so acts like a credit balance.
      std::string s = "union SELECT (round(" + Num(opening ? g.Total : -g.Total) + " ," + d_ + ")) AS AccBal";
      // The months of an opening row start at 0 and are filled by MonthlyOpening, which derives
      // them from the closing stock of the month before.
      for (size_t i = 0; i < periods_.Samples.size(); ++i)
        s += opening ? " ,0 as  " + periods_.Samples[i].FldName
                     : " ,(round(" + Num(-g.Months[i]) + " ," + d_ + "))  " + periods_.Samples[i].FldName;
      s += "," + Int(accId) + " as Acc_ID,'' as Acc_Code,0 as Acc_Sons," + SqlQuotedStr(TermText(term)) + ", " +
           Int(accLevel) + " as AccLevel, 1 as FinalAccLevel" + StockGroupCols(g) + "," + Int(dir) + " as RecDir," +
           Int(++recNo) + " as RecNo," + Int(type) + " as RecType";
      // The rows are joined by a plain union, which removes duplicates. The running record number
      // makes each row distinct, so two groups with equal stock are both kept.
      sql.Add(s);
    }
  };
  const bool op = a_.Kind == "03", tr = a_.Kind == "02";
  if (op && a_.OperatingOpening.Total > 0)
    stockRows(a_.OperatingOpening, true, chain_.OperatingId, 1443, 1, 0, kOperatingOpening);
  if (tr && a_.TradingOpening.Total > 0) stockRows(a_.TradingOpening, true, chain_.TradingId, 1443, 1, 0, kTradingOpening);
  if (op && a_.OperatingClosing.Total > 0)
    stockRows(a_.OperatingClosing, false, chain_.OperatingId, 1391, 0, 1, kOperatingClosing);
  if (tr && a_.TradingClosing.Total > 0) stockRows(a_.TradingClosing, false, chain_.TradingId, 1391, 1, 1, kTradingClosing);
  // The lower result keeps the side that its own statement reported: side 0 becomes record type 4
  // and the other side type 9. Style2 later finds the row by these two types.
  for (const auto& r : lower_) {
    std::string s = "union SELECT (round(" + Num(r.Bal) + " ," + d_ + ")) AS AccBal";
    for (size_t i = 0; i < periods_.Samples.size(); ++i)
      s += ", (round(" + Num(r.Months[i]) + " ," + d_ + ")) AS " + periods_.Samples[i].FldName;
    s += ",0 as Acc_ID,'' as Acc_Code,0 as Acc_Sons," + SqlQuotedStr(lowerName_) +
         ", 1 as AccLevel, 1 as FinalAccLevel" +
         GroupCols(r.CC.empty() ? "null" : r.CC, SqlQuotedStr(r.CCName), r.Br.empty() ? "null" : r.Br,
                   SqlQuotedStr(r.BrName)) +
         "," + Int(r.Dir) + " as RecDir," + Int(++recNo) + " as RecNo," +
         Int(r.Dir == 0 ? kLowerOperating : kLowerOther) + " as RecType";
    sql.Add(s);
  }
}

// Numbers the account rows, assigns each to a side and appends the synthetic rows. The result
// replaces tbl_TEMP1, so from here on that table holds statement rows and no longer raw balances.
void Builder::SecondTemp(SqlLines& sql) const {
  // Sides and record numbers follow the order of the accounts; window functions keep that
  // order explicit instead of relying on how the server walks the rows.
  const std::string order =
      "acc_code" + std::string(a_.ByCostCentre ? ",cc_code,MM_CC" : "") + (a_.ByBranch ? ",bond_brid" : "");
  sql.Add("set @RecNo:=(select count(*) from tbl_TEMP3);");
  AddMemoryTableHead(sql, "tbl_TEMP1_next");
  sql.Add("select * from (");
  std::string cols = "AccBal" + periods_.List(",") + ",Acc_ID,Acc_Code,Acc_Sons,acnc,AccLevel,FinalAccLevel";
  if (a_.ByCostCentre) cols += ",MM_CC,CC_Name";
  if (a_.ByBranch) cols += ",bond_brid,br_name";
  // On the balance sheet the side follows from the account's place and not from its balance:
  // accounts in the long-term or short-term asset lists go to side 0, the rest to side 1.
  if (a_.Kind == "00") {
    sql.Add("select " + cols + ",if((acc_id in " + assetSons_ + ") or (acc_id in " + shortAssetSons_ +
            "),0,1) as RecDir,RecNo");
    sql.Add(",if((acc_id in " + assetSons_ + ") or (acc_id in " + shortAssetSons_ + "),1,6) as RecType");
    sql.Add("from (select tbl_TEMP3.*,row_number() over (order by " + order + ") as RecNo from tbl_TEMP3) as t3");
  } else {
    // A level-1 account goes to side 0 when it is a debit or the first row, else to side 1;
    // deeper accounts follow the level-1 account above them.
    sql.Add("select " + cols + ",ifnull(max(L1Dir) over (partition by L1Group),0) as RecDir,RecNo");
    sql.Add(",if(ifnull(max(L1Dir) over (partition by L1Group),0)=0,1,6) as RecType");
    // The running count of level-1 rows gives an account and its descendants the same group.
    // Levels 1, 2, 2, 1 get groups 1, 1, 1, 2; if the fourth row has a balance of -200, group 2
    // goes to side 1. L1Dir is null on deeper rows, so max() picks up the level-1 row's value.
    sql.Add("from (select t2.*,sum(FinalAccLevel=1) over (order by RecNo) as L1Group");
    sql.Add(",if(FinalAccLevel=1,if((RecNo=1) or (AccBal>0),0,1),null) as L1Dir");
    sql.Add("from (select tbl_TEMP3.*,row_number() over (order by " + order + ") as RecNo from tbl_TEMP3) as t2) as t3");
  }
  int recNo = 0;
  SqlLines rows;
  SyntheticRows(rows, recNo);
  // Synthetic rows number on after the accounts: @RecNo holds their count.
  for (size_t i = 0; i < rows.Count(); ++i) {
    std::string line = rows[i];
    // Finds the number in front of " as RecNo," and puts "@RecNo+" before it: with 12 accounts, "3
    // as RecNo" becomes "@RecNo+3 as RecNo" and yields 15. The text written by SyntheticRows has
    // to keep this form.
    const size_t at = line.find(" as RecNo,");
    const size_t start = line.rfind(',', at - 1);
    sql.Add(line.substr(0, start + 1) + "@RecNo+" + line.substr(start + 1));
  }
  sql.Add(") as AllAccs");
  sql.Add(");");
  // From a count of accounts the variable now changes to the highest number in use, from which
  // MonthlyOpening goes on numbering.
  sql.Add("set @RecNo:=(select max(RecNo) from tbl_TEMP1_next);");
  sql.Add("drop temporary table IF  EXISTS  tbl_TEMP1  ;");
  AddMemoryTableHead(sql, "tbl_TEMP1");
  sql.Add("select * from tbl_TEMP1_next);");
  sql.Add("drop temporary table IF  EXISTS  tbl_TEMP1_next  ;");
}

// Completes the opening stock per month from the closing stock. It applies to trading and
// operating statements that have a positive closing value with rows of its own.
void Builder::MonthlyOpening(SqlLines& sql) const {
  if (periods_.Samples.empty()) return;
  // Per stock group of the closing value: the opening of a month is the closing of the month
  // before, written into the group's opening row or into a new one.
  const auto one = [&](const StockValue& closing, const StockValue& opening, int accId, int type) {
    for (const TFinalAccStockGroup& g : closing.Groups) {
      // A group has an opening row if the opening value has an entry for the same cost centre and
      // branch, compared only as far as the statement is grouped by them. That row is updated;
      // otherwise a new one is inserted.
      const bool exists = opening.Total > 0 && std::any_of(opening.Groups.begin(), opening.Groups.end(),
                                                           [&](const TFinalAccStockGroup& o) {
                                                             return (!a_.ByCostCentre || o.CostCentre == g.CostCentre) &&
                                                                    (!a_.ByBranch || o.Branch == g.Branch);
                                                           });
      std::string s = exists ? "update tbl_TEMP1 set " : "insert tbl_TEMP1 set  ";
      // Closings of 90, 70 and 50 for f0, f1 and f2 give openings of 70 for f0 and 50 for f1. The
      // oldest month is left out, having no earlier closing in the list.
      for (size_t i = 0; i + 1 < periods_.Samples.size(); ++i)
        s += (i ? "," : "") + periods_.Samples[i].FldName + "=" + Num(g.Months[i + 1]);
      if (exists) {
        s += " where RecType=" + Int(type);
        if (a_.ByCostCentre) s += " and MM_CC=" + Int(g.CostCentre);
        if (a_.ByBranch) s += " and bond_brid=" + Int(g.Branch);
      } else {
        // The inserted row has a total of 0, because the period as a whole had no opening stock
        // for this group. Its record type is what lets SideVariables count its months despite the
        // zero.
        s += ",AccBal=0,AccLevel=1,FinalAccLevel=1 ,Acc_ID=" + Int(accId) +
             " ,Acc_Code='',Acc_Sons=0,acnc=" + SqlQuotedStr(TermText(1443));
        if (a_.ByCostCentre) s += ",MM_CC=" + Int(g.CostCentre) + ",CC_Name=" + SqlQuotedStr(g.CostCentreName);
        if (a_.ByBranch) s += ",bond_brid=" + Int(g.Branch) + ",br_name=" + SqlQuotedStr(g.BranchName);
        s += ",RecDir=0,RecNo=@RecNo+1,RecType=" + Int(type);
      }
      sql.Add(s + ";");
      // Advances after an update as well, which leaves a gap in the numbers. That does no harm,
      // since the numbers need to be distinct and ascending but not consecutive.
      sql.Add("set @RecNo:=@RecNo+1;");
    }
  };
  if (a_.Kind == "03" && a_.OperatingClosing.Total > 0 && a_.OperatingClosing.Rows)
    one(a_.OperatingClosing, a_.OperatingOpening, chain_.OperatingId, kOperatingOpening);
  if (a_.Kind == "02" && a_.TradingClosing.Total > 0 && a_.TradingClosing.Rows)
    one(a_.TradingClosing, a_.TradingOpening, chain_.TradingId, kTradingOpening);
}

void Builder::LevelColumns(SqlLines& sql) const {
  // The account rows are already in tbl_TEMP1, and the name has to be free again because Style1
  // and Style2 create a tbl_TEMP3 of their own.
  sql.Add("drop temporary table IF  EXISTS  tbl_TEMP3;");
  for (int i = 1; i < a_.TreeLevel; ++i) {
    sql.Add("alter table tbl_TEMP1 add column Sub" + Int(i) + " Double default null;");
    // Moves the balance of deeper accounts out of AccBal. With tree level 3 and branch level 2,
    // level 2 goes to Sub1 and level 3 to Sub2; with branch level 1 both go to Sub1. MySQL carries
    // out the assignments from left to right, so the balance is copied before it is set to null.
    sql.Add("update tbl_TEMP1 Set Sub" + Int(std::min(i, a_.BrLevel)) + "=AccBal,AccBal=null where FinalAccLevel=" +
            Int(i + 1) + "  ;");
  }
}

// The first caption is for a positive result, a debit, and the second for the other cases. The
// balance sheet has no result row and gets no captions.
std::pair<std::string, std::string> Builder::Captions() const {
  if (a_.Kind == "01") return {TermText(3454), TermText(2806)};
  if (a_.Kind == "02") return {TermText(3487), TermText(2804)};
  if (a_.Kind == "03") return {TermText(3325), TermText(3325)};
  return {};
}

void Builder::SideVariables(SqlLines& sql, const std::string& s) const {
  // Only level-1 accounts and synthetic rows still have a value in AccBal, because LevelColumns
  // has moved the deeper ones away. The sum therefore does not count an account together with its
  // children.
  sql.Add("set @accmbal:=Ifnull(round((select sum(Ifnull(accbal,0)) from " + s + " where RecDir=0)," + d_ + "),0);");
  sql.Add("set @accdbal:=Ifnull(round((select sum(Ifnull(accbal,0)) from " + s + " where RecDir=1)," + d_ + "),0);");
  // The month columns are not moved by LevelColumns, so the condition on AccBal keeps deeper
  // accounts out: their null balance fails the test. Types 2 and 3 are let in explicitly, as an
  // opening row may have a zero total and still have months.
  for (const char* side : {"m", "d"})
    for (const auto& p : periods_.Samples)
      sql.Add(std::string("set @") + side + "bal" + p.FldName + ":=Ifnull(round((select sum(Ifnull(" + p.FldName +
              ",0)) from " + s + " where RecDir=" + (side[0] == 'm' ? "0" : "1") +
              " and ((accbal!=0) or (RecType in (3, 2))) )," + d_ + "),0);");
}

// A value expression of the side variables, once for the whole range and once per month.
std::string MonthValues(const Periods& periods, const std::string& expr) {
  std::string s;
  for (const auto& p : periods.Samples) {
    // For month f0, "round((@accmbal+@accdbal),2)" becomes "round((@mbalf0+@dbalf0),2)", which are
    // the names that SideVariables assigns. The result starts with a comma for each month, so it
    // can follow the main value directly.
    std::string e = expr;
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"@accmbal", "@mbal" + p.FldName},
                                   std::pair<std::string, std::string>{"@accdbal", "@dbal" + p.FldName}})
      for (size_t at = e.find(from); at != std::string::npos; at = e.find(from, at + to.size()))
        e.replace(at, from.size(), to);
    s += "," + e;
  }
  return s;
}

// The flat layout: all rows below each other, ordered by record type, so that each side is
// followed by its total (5 and 10) and the result (11) comes last. The totals are inserted from
// variables read beforehand and do not count themselves.
void Builder::Style0(SqlLines& sql, const std::string& s, std::string& select) const {
  const std::string cols = "(AccBal,Acc_ID,AccLevel,FinalAccLevel,RecDir,RecType,acnc" + periods_.List(",") + ")";
  sql.Add("insert into " + s + " " + cols + " values (@accmbal,0,1,1,0,5," + SqlQuotedStr(TermText(104)) +
          periods_.List(",@mbal") + ") ;");
  sql.Add("insert into " + s + " " + cols + " values (@accdbal,0,1,1,1,10," + SqlQuotedStr(TermText(103)) +
          periods_.List(",@dbal") + ") ;");
  if (a_.Kind != "00") {
    const auto [debit, credit] = Captions();
    const std::string value = "round((@accmbal+@accdbal)," + d_ + ")";
    // The result is the sum of both sides, since side 1 is held with negative sign: 500 and -300
    // leave 200, captioned as a debit. The operating result is placed on side 0 and the others on
    // side 1.
    sql.Add("insert into " + s + " " + cols + " values (" + value + ",0,1,1,+if((" + SqlQuotedStr(a_.Kind) +
            "='03'),0,1),11,if((@accmbal+@accdbal)>0," + SqlQuotedStr(debit) + "," + SqlQuotedStr(credit) + ")" +
            MonthValues(periods_, value) + ") ;");
  }
  const std::string cond = Cond();
  std::string q = "select acc_id,RecType,acnc,acc_code";
  // For a sub-statement the untouched values are returned as well, under "orginal" names.
  // LowerResult needs them because the sign change below is meant for reading and not for further
  // calculation.
  if (a_.SubStatement) {
    q += ",RecDir,AccBal as orginalAccBal";
    for (int e = 1; e < a_.TreeLevel; ++e) q += ", Sub" + Int(e) + " as orginalSub" + Int(e);
    for (const auto& p : periods_.Samples) q += "," + p.FldName + " as orginal" + p.FldName;
  }
  q += ",if(" + cond + " ,AccBal*-1,AccBal ) as AccBal";
  for (int e = 1; e < a_.TreeLevel; ++e)
    q += ",if(" + cond + ",Sub" + Int(e) + "*-1,Sub" + Int(e) + " ) as Sub" + Int(e);
  for (const auto& p : periods_.Samples) q += ",if(" + cond + "," + p.FldName + "*-1," + p.FldName + " ) as " + p.FldName;
  q += ",Acc_Sons,AccLevel,FinalAccLevel";
  if (a_.ByCostCentre) q += ",MM_CC,CC_Name";
  if (a_.ByBranch) q += ",bond_brid,br_name";
  select = q + " From " + s + " order by RecType,acc_code";
}

// The two-sided layout: side 0 on the left and side 1 on the right in the same row, the right-hand
// columns being marked with a 2, a "c2" or, for the level columns, "SubB". The signs are changed
// before pairing, while the totals still come from the variables set by SideVariables.
void Builder::Style1(SqlLines& sql, const std::string& s, std::string& select) const {
  const std::string cond = Cond();
  std::string groupCols, groupCols2;
  if (a_.ByCostCentre) groupCols += ",MM_CC,CC_Name", groupCols2 += ",MM_CC as MM_CC2,CC_Name as CC_Name2";
  if (a_.ByBranch) groupCols += ",bond_brid,br_name", groupCols2 += ",bond_brid as bond_brid2,br_name as br_name2";
  std::string amounts = ",if(" + cond + ",AccBal*-1,AccBal ) as AccBal";
  for (int e = 1; e < a_.TreeLevel; ++e)
    amounts += ",if(" + cond + ",Sub" + Int(e) + "*-1,Sub" + Int(e) + " ) as Sub" + Int(e);
  for (const auto& p : periods_.Samples)
    amounts += ",if(" + cond + "," + p.FldName + "*-1," + p.FldName + " ) as " + p.FldName;
  AddMemoryTableHead(sql, "tbl_TEMP3");
  // Each side numbers its rows 1, 2, 3, ... in the statement's order.
  sql.Add("select Acc_Id,row_number() over (partition by RecDir order by RecNo) as RecordId,RecDir,RecType,Acnc,"
          "Acc_code,Acc_Sons,AccLevel,FinalAccLevel" + groupCols + amounts + " from " + s + " );");
  std::string right = "select Acc_Id as Acc_Id2,RecordId as RecordId2,RecDir as RecDir2,RecType as RecType2,"
                      "Acnc as Acnc2,Acc_code as Acc_code2,Acc_Sons  as Acc_Sons2,AccLevel as AccLevel2,"
                      "FinalAccLevel  as FinalAccLevel2" + groupCols2 + ",AccBal as AccBal2";
  for (int e = 1; e < a_.TreeLevel; ++e) right += ",Sub" + Int(e) + " as  SubB" + Int(e);
  for (const auto& p : periods_.Samples) right += "," + p.FldName + " as " + p.FldName + "c2";
  AddMemoryTableHead(sql, "tbl_TEMP2");
  sql.Add(right + " from tbl_TEMP3);");
  // The second half of the union reads copies: MySQL opens a temporary table once per statement.
  AddMemoryTableHead(sql, "tbl_TEMP4");
  sql.Add("Select *  from tbl_TEMP3);");
  AddMemoryTableHead(sql, "tbl_TEMP5");
  sql.Add("Select *  from tbl_TEMP2);");
  sql.Add("drop temporary table IF  EXISTS  " + s + ";");
  AddMemoryTableHead(sql, s);
  sql.Add("select * from (");
  // Rows are paired by their number within the side. With 3 rows on the left and 5 on the right,
  // the left join gives 3 pairs and the right join 5; the union merges the 3 common ones, and the
  // last 2 rows have an empty left side.
  sql.Add("select * from tbl_TEMP3 left join tbl_TEMP2 on (tbl_TEMP3.RecordId=tbl_TEMP2.RecordId2) and "
          "tbl_TEMP3.RecDir=0 and tbl_TEMP2.RecDir2=1 where RecDir=0");
  sql.Add("union");
  sql.Add("select * from tbl_TEMP4 Right join tbl_TEMP5 on (tbl_TEMP4.RecordId=tbl_TEMP5.RecordId2) and "
          "tbl_TEMP4.RecDir=0 and tbl_TEMP5.RecDir2=1 where RecDir2=1");
  sql.Add(") as xx);");
  for (const char* t : {"tbl_TEMP2", "tbl_TEMP3", "tbl_TEMP4", "tbl_TEMP5"})
    sql.Add(std::string("drop temporary table IF  EXISTS  ") + t + ";");
  // The source table has been rebuilt with both halves by now, so the rows added below have to
  // name the columns of both sides.
  const std::string cols = "(AccBal,AccBal2,RecDir,RecDir2,RecType,RecType2,acnc,acnc2" + periods_.List(",") +
                           periods_.List(",", "c2") + ")";
  if (a_.Kind != "00") {
    // The result goes to the short side.
    const auto [debit, credit] = Captions();
    // Sides of 300 and -500 add up to -200, so 200 is shown on the left and the right half of the
    // row stays null. With a positive sum it is the other way round.
    const std::string left = "if((@accmbal+@accdbal<=0) ,round((@accmbal+@accdbal)*-1," + d_ + "),null)";
    const std::string rightV = "if((@accmbal+@accdbal>0) ,round((@accmbal+@accdbal)," + d_ + "),null)";
    sql.Add("insert into " + s + " " + cols + " values (" + left + "," + rightV +
            ",if((@accmbal+@accdbal<=0),0,null),if((@accmbal+@accdbal>0) ,1,null)"
            ",if((@accmbal+@accdbal<=0),11,null),if((@accmbal+@accdbal>0) ,11,null)"
            ",if((@accmbal+@accdbal<=0)," + SqlQuotedStr(credit) + ",null),if((@accmbal+@accdbal>0) ," +
            SqlQuotedStr(debit) + ",null)" + MonthValues(periods_, left) + MonthValues(periods_, rightV) + ") ;");
  }
  // Both sides show the larger side's total.
  const std::string t1 = "if((@accmbal+@accdbal>0) ,abs(@accmbal),@accdbal*-1)";
  // Continues the example of 300 and -500: both totals show 500, which on the left is 300 plus the
  // result of 200. With a positive sum the total of side 0 is used for both.
  const std::string t2 = "if((@accmbal+@accdbal>0) ,@accmbal,@accdbal*-1)";
  const std::string total = SqlQuotedStr(TermText(123));
  sql.Add("insert into " + s + " " + cols + " values (" + t1 + "," + t2 + ",0,1,12,12," + total + "," + total +
          MonthValues(periods_, t1) + MonthValues(periods_, t2) + ") ;");
  select = "select * from " + s;
}

// The sectioned balance sheet: long-term assets, short-term assets, short-term liabilities,
// working capital, total, long-term liabilities with the lower result, total. The rows are
// collected in tbl_TEMP3 and no sort is added afterwards, so the order of the inserts is the order
// of the sheet.
void Builder::Style2(SqlLines& sql, const std::string& s, std::string& select) const {
  // Sets a variable for the whole period and one per month, named by appending the month's field.
  // For "@accLongAssetbal" and f0 this is "@accLongAssetbalf0", the name that heading() later
  // expects.
  const auto var = [&](const std::string& v, const std::string& column, const std::vector<std::string>& conds) {
    std::string where;
    for (const auto& c : conds) where += " " + c;
    sql.Add("set " + v + ":=Ifnull(round((select sum(Ifnull(" + column + ",0)) from " + s + " " + where + ")," + d_ +
            "),0);");
    for (const auto& p : periods_.Samples)
      sql.Add("set " + v + p.FldName + ":=Ifnull(round((select sum(Ifnull(" + p.FldName + ",0)) from " + s + " " +
              where + ")," + d_ + "),0);");
  };
  // Combines variables set earlier. For the months the field name is inserted after each variable
  // listed here, turning "@accShortAssetbal+@accShortLiabilitiesbal" into
  // "@accShortAssetbalf0+@accShortLiabilitiesbalf0". A variable used in a new expression has to be
  // added to the list.
  const auto sum = [&](const std::string& v, const std::string& expr) {
    sql.Add("set " + v + ":=Ifnull(round((select sum(Ifnull(" + expr + ",0)))," + d_ + "),0);");
    for (const auto& p : periods_.Samples) {
      std::string e = expr;
      for (const std::string name : {"@accShortAssetbal", "@accShortLiabilitiesbal", "@accShortWorkingbal",
                                     "@accLongAssetbal"}) {
        const size_t at = e.find(name);
        if (at != std::string::npos) e.insert(at + name.size(), p.FldName);
      }
      sql.Add("set " + v + p.FldName + ":=Ifnull(round((select sum(Ifnull(" + e + ",0)))," + d_ + "),0);");
    }
  };
  // Writes a caption row of record type 0 with its amount in the named column. The variable and
  // its month versions must have been set before the call.
  const auto heading = [&](const std::string& column, const std::string& caption, const std::string& v, int dir) {
    sql.Add("insert into tbl_TEMP3 (RecType,Acnc," + column + ",RecDir" + periods_.List(",") + ") values (0," +
            SqlQuotedStr(caption) + ",(" + v + ")," + Int(dir) + periods_.List("," + v) + ") ;");
  };
  // Copies a section's accounts from the given level down to the level that the user chose, not
  // the raised TreeLevel. The extra null fills SubTotal, which is the last column of tbl_TEMP3.
  const auto accounts = [&](int from, const std::string& in, const std::string& notIn) {
    sql.Add("insert into tbl_TEMP3 select *,null from " + s + " where FinalAccLevel<=" + Int(styleTreeLevel_) +
            " and  FinalAccLevel>=" + Int(from) + " and  (acc_id in " + in + ")" +
            (notIn.empty() ? "" : " and  (not(acc_id in " + notIn + "))") + ";");
  };
  // A section of level 1 keeps its balance in AccBal, not in a level column.
  const auto levelColumn = [](int level) { return level <= 1 ? std::string("AccBal") : "Sub" + Int(level - 1); };
  // Long-term assets are taken one level below their account. The short-term assets may lie under
  // the same account, so they are excluded here and shown as a section of their own.
  var("@accLongAssetbal", levelColumn(la_ + 1),
      {"where FinalAccLevel=" + Int(la_ + 1), "and  (acc_id in " + assetSons_ + ")",
       "and  (not(acc_id in " + shortAssetSons_ + "))"});
  AddMemoryTableHead(sql, "tbl_TEMP3");
  // No statement row has the id -1, so this creates an empty table with the columns of the source.
  // That is what allows "select *,null" to be inserted after the SubTotal column is added.
  sql.Add("select * from " + s + " where Acc_Id=-1);");
  sql.Add("alter table tbl_TEMP3 add column SubTotal Double default null;");
  heading("AccBal", TermText(3490), "@accLongAssetbal", 0);
  accounts(la_ + 1, assetSons_, shortAssetSons_);
  var("@accShortAssetbal", levelColumn(ca_),
      {"where FinalAccLevel=" + Int(ca_), "and  (acc_id in " + shortAssetSons_ + ")"});
  heading("Sub1", TermText(2480), "@accShortAssetbal", 0);
  accounts(ca_ + 1, shortAssetSons_, "");
  var("@accShortLiabilitiesbal", levelColumn(cl_),
      {"where FinalAccLevel<=" + Int(cl_), "and  (acc_id in " + shortLiabilitySons_ + ")"});
  heading("Sub1", TermText(2478), "@accShortLiabilitiesbal", 1);
  accounts(cl_ + 1, shortLiabilitySons_, "");
  // Liabilities are held as negative balances, so working capital is a sum: short-term assets of
  // 800 and liabilities of -300 give 500.
  sum("@accShortWorkingbal", "@accShortAssetbal+@accShortLiabilitiesbal");
  heading("AccBal", TermText(3492), "@accShortWorkingbal", 0);
  // Overwrites the side total set by SideVariables with total assets less short-term liabilities,
  // which is the total that this layout shows.
  sum("@accmbal", "@accShortWorkingbal+@accLongAssetbal");
  heading("SubTotal", TermText(2781) + " " + TermText(3493), "@accmbal", 0);
  var("@accLongLiabilitiesbal", levelColumn(ll_ + 1),
      {"where FinalAccLevel=" + Int(ll_ + 1), "and  (acc_id in " + liabilitySons_ + ")",
       "and  (not(acc_id in " + shortLiabilitySons_ + "))"});
  heading("AccBal", TermText(3494), "@accLongLiabilitiesbal", 1);
  accounts(ll_ + 1, liabilitySons_, shortLiabilitySons_);
  // Brings in the result of the profit and loss statement, recognised by its record type, so that
  // it stands with the long-term liabilities and is part of the total below.
  sql.Add("insert into tbl_TEMP3 select *,null from " + s + " where RecType in (4,9);");
  // A sheet without a profit-and-loss row still totals its long-term liabilities.
  sql.Add("set @accdbal:=Ifnull(round(@accLongLiabilitiesbal+ifnull((select sum(Ifnull(AccBal,0)) from " + s +
          " where RecType in (4,9)),0)," + d_ + "),0);");
  for (const auto& p : periods_.Samples)
    sql.Add("set @accdbal" + p.FldName + ":=Ifnull(round(@accLongLiabilitiesbal" + p.FldName +
            "+ifnull((select sum(Ifnull(" + p.FldName + ",0)) from " + s + " where RecType in (4,9)),0)," + d_ +
            "),0);");
  heading("SubTotal", TermText(2781) + " " + TermText(3494), "@accdbal", 1);
  // Picks the columns for the final table in a fixed order, leaving out the record number. The
  // source table is then replaced under its old name, so Layout reads all styles in the same way.
  std::string cols = "Select Acc_Id,RecType,RecDir,Acnc,Acc_code,SubTotal,AccBal,Acc_Sons,AccLevel,FinalAccLevel";
  if (a_.ByCostCentre) cols += ",MM_CC,CC_Name";
  if (a_.ByBranch) cols += ",bond_brid,br_name";
  for (int e = 1; e < a_.TreeLevel; ++e) cols += ",Sub" + Int(e);
  cols += periods_.List(",");
  sql.Add("drop temporary table IF  EXISTS  " + s + ";");
  AddMemoryTableHead(sql, s);
  sql.Add(cols + " from tbl_TEMP3);");
  sql.Add("drop temporary table IF  EXISTS  tbl_TEMP3;");
  select = "select * from " + s;
}

// Lays out one source table in the chosen style and stores it in tbl_finaldata. The side variables
// come first because the flat and the two-sided style write their totals from them.
void Builder::Layout(SqlLines& sql, bool create, const std::string& source, int group) const {
  SideVariables(sql, source);
  std::string select;
  if (a_.Style == 0) Style0(sql, source, select);
  if (a_.Style == 1) Style1(sql, source, select);
  if (a_.Style == 2) Style2(sql, source, select);
  if (select.empty()) return;
  // A grouped statement gets the group number as its first column; -1 means ungrouped and adds
  // none.
  if (group >= 0) select = "select " + Int(group) + " as  groupindex,y.* from (" + select + " ) as y";
  // The first group creates the result table and thereby fixes its columns. Later groups are
  // inserted by position, so all groups must be laid out in the same style.
  if (create) {
    AddMemoryTableHead(sql, "tbl_finaldata");
    sql.Add(select + ");");
  } else {
    sql.Add("insert into  tbl_finaldata " + select + ";");
  }
}

// Grouped statements are laid out group by group: the rows so far run now, each group gets its
// own table and layout, and all groups land in one result table with their group index.
void Builder::Grouped(TReportScript& script) {
  SqlLines& sql = script.SQL();
  AddMemoryTableHead(sql, "tbl_alldata");
  sql.Add("select * from tbl_TEMP1);");
  // The script collected so far has to run now, because the list of groups is read from its tables
  // by a second query. The text is then cleared so that it does not run again with the rest.
  qry_.Execute();
  sql.Clear();
  auto groups = session_.Connection().CreateQuery();
  // The group's first row (lowest record number) names it. "group by true" would group by the
  // first column, the balance. The subquery reads the copy's source: MySQL cannot open one
  // temporary table twice in a statement.
  std::string keys = std::string(a_.ByCostCentre ? ",MM_CC" : "") + (a_.ByBranch ? ",bond_brid" : "");
  // Removes the leading comma: ",MM_CC,bond_brid" becomes "MM_CC,bond_brid". The method is called
  // with at least one grouping, so the text is not empty.
  keys.erase(0, 1);
  groups->SQL().Add("select * from tbl_alldata where RecNo in (select min(RecNo) from tbl_TEMP1 group by " + keys +
                    ") order by RecNo");
  groups->Open();
  bool first = true;
  for (groups->First(); !groups->Eof(); groups->Next()) {
    // The group's lowest record number identifies it. It is unique across groups and serves both
    // as suffix of the group's table and as group index in the result.
    const int n = groups->FieldByName("RecNo").AsInteger();
    const std::string table = "tbl_TEMP_" + Int(n);
    drops_.push_back(table);
    AddMemoryTableHead(sql, table);
    std::string where = "select * from tbl_alldata where true";
    // Totals and result rows are inserted by the layouts without a cost centre or branch, so these
    // are written afterwards for the whole group. The assignment of groupindex to itself changes
    // nothing and lets the others be appended with a comma.
    std::string update = "update tbl_finaldata set groupindex=groupindex";
    const auto key = [&](const char* field) {
      // Rows without a group form one of their own. They must be sought with "is null", since a
      // comparison with null by "=" matches nothing.
      const bool null = groups->FieldByName(field).IsNull();
      return null ? std::string(" is null") : "=" + Int(groups->FieldByName(field).AsInteger());
    };
    if (a_.ByCostCentre) {
      where += "  and MM_CC" + key("MM_CC");
      const std::string cc = groups->FieldByName("MM_CC").IsNull() ? "null" : Int(groups->FieldByName("MM_CC").AsInteger());
      const std::string name = SqlQuotedStr(groups->FieldByName("CC_Name").AsString());
      update += "  ,MM_CC=" + cc + "  ,cc_name=" + name;
      if (a_.Style == 1) update += "  ,MM_CC2=" + cc + "  ,cc_name2=" + name;
    }
    if (a_.ByBranch) {
      where += "  and bond_brid" + key("bond_brid");
      const std::string br =
          groups->FieldByName("bond_brid").IsNull() ? "null" : Int(groups->FieldByName("bond_brid").AsInteger());
      const std::string name = SqlQuotedStr(groups->FieldByName("br_name").AsString());
      update += "  ,bond_brid=" + br + "  ,br_name=" + name;
      if (a_.Style == 1) update += "  ,bond_brid2=" + br + "  ,br_name2=" + name;
    }
    sql.Add(where + ");");
    Layout(sql, first, table, n);
    sql.Add(update + " where groupindex=" + Int(n) + ";");
    first = false;
  }
  drops_.push_back("tbl_alldata");
}

// Runs the whole statement. The lower statement is finished before this one's script begins,
// because both use tbl_TEMP1 on the same connection and its result is written into this script as
// numbers.
void Builder::Run(TReportOpen open) {
  Prepare();
  if (!a_.FinalAcc) throw EAccountException::CreateErrCode(TermText(2901), 1160);
  if (a_.Kind == "00" && a_.Style == 2 &&
      (!a_.AssetAcc || !a_.LiabilityAcc || !a_.ShortAssetAcc || !a_.ShortLiabilityAcc))
    MissingAccounts();
  LookUpChain();
  StockValues();
  // The top statement starts the chain's sums afresh and drops them once read.
  const bool owner = chainFinals_.empty();
  const std::string dropMoves = "drop temporary table IF  EXISTS  " + std::string(kChainMoves) + "  ;";
  if (owner) {
    chainFinals_ = ChainFinalAccounts();
    // A table left behind by an earlier run would be taken over by "if not exists", and the
    // statement would show that run's sums. It is therefore dropped before the chain starts.
    session_.Connection().RunCommand(dropMoves);
  }
  try {
    LowerResult();
  } catch (...) {
    // If a lower statement fails, the shared table may already have been created. The top
    // statement removes it and passes the error on.
    if (owner) session_.Connection().RunCommand(dropMoves);
    throw;
  }

  TReportScript script(qry_, std::move(open));
  SqlLines& sql = script.SQL();
  ChainMoves(sql);
  FirstTemp(sql);
  // Within the script this follows FirstTemp, the last reader of the table. A lower statement must
  // not drop it, as those above have still to read it.
  if (owner) sql.Add(dropMoves);
  PostClosingStock(sql);
  if (a_.TotalsOnly) {
    script.ResultHead();
    TotalsOnly(sql);
    script.ResultTail();
  } else {
    TreeRows(sql);
    SecondTemp(sql);
    MonthlyOpening(sql);
    LevelColumns(sql);
    if (a_.ByCostCentre || a_.ByBranch) {
      Grouped(script);
    } else {
      Layout(sql, true, "tbl_TEMP1", -1);
    }
    script.ResultHead();
    sql.Add("select * from tbl_finaldata");
    script.ResultTail();
  }
  script.DropAfter("tbl_TEMP1");
  script.DropAfter("tbl_finaldata");
  // Added after layout, when the list of group tables is complete. These tables are needed until
  // the result has been read, so they are handed to the script and not dropped in its text.
  for (const auto& t : drops_) script.DropAfter(t);
  script.Run();
}

// Tree level and branch level of the form: the branch level follows the tree level unless set.
std::pair<int, int> Levels(const TReportParams& p) {
  // The number fields count only when their box is ticked. With the tree at 3 and no branch level
  // set the pair is 3 and 3; with neither box ticked it is 1 and 1.
  const int tree = p.Bool("ch_enabletreelevel") ? p.Int("Edit_Level", 1) : 1;
  const int br = p.Bool("ch_enableBrlevel") ? p.Int("Edit_BrLevel", 1) : tree;
  return {tree, br};
}

// An item of a multi-select combo; a form without the combo reads as nothing selected.
bool Selected(const TReportParams& p, const std::string& name, int item) {
  for (int i : p.Ids(name))
    if (i == item) return true;
  return false;
}

// The remembered accounts: option, control, option table.
const struct {
  // The table is used in both directions: the form reads its defaults through it and a run saves
  // the chosen accounts through it, which keeps the option names and option tables the same on
  // both sides.
  const char *option, *control, *table;
} kAccountOptions[] = {{"BalanceAsset", "Frm_asset", "a_options"},
                       {"shortBalanceAsset", "frm_shortasset", "a_options"},
                       {"Balancerequir", "frm_Liabilities", "a_options"},
                       {"shortBalancerequir", "frm_shortLiabilities", "a_options"},
                       {"lastperEmpAccId", "frm_lastperEmpAcc", "branch_a_options"},
                       {"lastpermotAccID", "frm_lastpermotAcc", "branch_a_options"}};

// Turns the kind into the tag of the account search box: "00" gives 141 and "03" gives 144. Text
// that is not a number counts as 0.
int SearchTag(const std::string& kind) { return 141 + StrToIntSafe(kind, 0); }

}  // namespace detail_final_acc

// Has to be called before a statement with computed stock is run. It replaces any valuation set
// earlier, for all sessions of the process.
void SetFinalAccStockValuation(TStockGroupValuation valuation) { detail_final_acc::Valuation() = std::move(valuation); }

// Returns whole calendar months, the newest first. For an end date in mid-March and a count of 3
// these are March as f0, February as f1 and January as f2. The current month runs to its last day
// even if the end date is earlier; a count of 0 or less gives an empty list.
TAccAgeDtSampleArr BuildFinalAccPeriods(int count, TDateTime toDate) {
  TAccAgeDtSampleArr periods;
  for (int i = 0; i < count; ++i) {
    const DateParts d = toDate.AddMonths(-i).Date();
    const TDateTime first = TDateTime::FromDate(d.year, d.month, 1);
    // Going one month on from the 1st and one day back gives the month's last day without knowing
    // its length, leap years included.
    const TDateTime last = first.AddMonths(1).AddDays(-1);
    TAccAgeDtSample s;
    s.ColCaption = FormatDateTime("mmm-yy", last);
    s.fromDate = first;
    s.toDate = last;
    s.FldName = "f" + std::to_string(i);
    periods.push_back(std::move(s));
  }
  return periods;
}

std::string FinalAccSumCondition(const std::string& fieldName) {
  boost::json::object o;
  // 11 is the record type of the result row, so the condition selects that row and leaves out
  // accounts and side totals, which are already contained in it.
  o["SumCondtion"] = "`" + fieldName + "`=11";
  return boost::json::serialize(o);
}

// One form serves the four statements. The kind decides the default account, the styles offered,
// whether the trading stock is asked for, and whether the balance-sheet accounts are visible.
void GetFinalAccReportParamSearch(Tu_session& session, TJsonHelper& json, const std::string& kind) {
  using namespace detail_final_acc;
  TBc_AccFunctions& acc = AccFunctions(session);
  const bool conInv = StorFunctions(session).CheckIfTThereIsBillTypeUseConInv();
  const bool useRes = session.Options().UseResSotck;
  const bool sheet = kind == "00";
  TBC_Options& options = session.Options();
  int finalAcc = 0;
  const TBC_branch* branch = session.Branch();
  if (branch && branch->br_id != 0) {
    const int fields[] = {branch->br_balancid, branch->br_wingsid, branch->br_mot, branch->br_emp};
    // The array follows the order of the kinds 00 to 03, so the kind's number is the index. The
    // clamp keeps an unexpected kind within the four entries.
    finalAcc = fields[std::clamp(StrToIntSafe(kind, 0), 0, 3)];
  } else {
    // Without a branch the default is the account whose code equals the kind, such as "02" for the
    // trading account. If there is none the id is 0 and the box starts empty.
    finalAcc = StrToIntSafe(
        session.Connection().RunSelect("select acc_id from acc_account where acc_code=" + SqlQuotedStr(kind), Variant(0))
            .ToString(),
        0);
  }
  const auto accName = [&](int id) { return id ? acc.GetAccName(id, true) : std::string(); };
  TReportForm f(session, json);
  f.Category("TabSheet1", 133);
  f.Frame({.name = "frm_finalacc", .caption = 1338, .level = 100, .tag = SearchTag(kind), .defaultId = finalAcc,
           .defaultText = accName(finalAcc)});
  f.Group("GroupBox1", 24, 4);
  f.Date({.name = "DT_Frm", .caption = 25, .level = 10, .def = session.Options().AccFileStartDate});
  f.Date({.name = "Dt_To", .caption = 26, .level = 10, .def = Now()});
  f.EndGroup();
  CurrencyFrame(f, 5);
  f.Frame({.name = "Frm_cc", .caption = 1327, .level = 100, .tag = 163});
  f.BranchFrame({.name = "frm_bransh", .caption = 61, .level = 5});
  f.Group("GroupBox2", 0, 4);
  f.Combo({.name = "Cb_RateType", .caption = 8158, .level = 20, .items = TermItems({{8160, 0}, {8159, 1}}, 0),
           .selected = ""});
  // The last style used is offered again, with 1 as fallback. It is applied to the balance sheet
  // alone, as the other statements start with style 1 and have no sectioned style.
  const int style = StrToIntSafe(options.GetOption("balancesheetShowindex", "1"), 1);
  f.Combo({.name = "Cb_BalanceStyle", .caption = 1448, .level = 1,
           .items = sheet ? TermItems({{3481, 0}, {3482, 1}, {3483, 2}}, style) : TermItems({{3481, 0}, {3484, 1}}, 1),
           .selected = ""});
  f.EndGroup();
  f.Group("pnl_Grouping", 0, 4);
  // Item 0 is the cost centre and item 1 the branch. ReadArgs and the column header test these
  // same numbers.
  TControlItems groupBy = ShowBranches(session) ? TermItems({{43, 0}, {61, 1}}) : TermItems({{43, 0}});
  f.MultiCombo({.name = "ch_GroupBy", .caption = 195, .level = 100, .items = std::move(groupBy), .selected = "",
                .style = 1});
  f.Group("GroupBox_Periods", 0, 6);
  f.Check({.name = "ch_groupbyperiod", .captionText = TermText(8525) + " /" + TermText(3303), .level = 1,
           .def = false});
  f.Int({.name = "Edit_Periodscount", .level = 1, .def = 6});
  f.EndGroup();
  f.EndGroup();
  f.Group("ch_OptionsPnl", 0, 1);
  // Item 3 switches on the tree view and item 4 keeps accounts with a zero balance; ReadArgs looks
  // for these two values.
  f.MultiCombo({.name = "ch_Options", .caption = 630, .level = 100, .items = TermItems({{2223, 3}, {1331, 4}}, 3),
                .selected = "", .style = 1});
  f.EndGroup();
  f.Group("GroupBox3", 0, 6);
  f.Check({.name = "ch_enabletreelevel", .caption = 1365, .level = 1, .def = false});
  f.Int({.name = "Edit_Level", .level = 1, .def = 1});
  f.EndGroup();
  f.Group("GroupBrLevel", 0, 6);
  f.Check({.name = "ch_enableBrlevel", .caption = 1446, .level = 1, .def = false});
  f.Int({.name = "Edit_BrLevel", .level = 1, .def = 1});
  f.EndGroup();
  f.Category("PageSotckOpts", 510);
  f.Check({.name = "ch_ignorNegMat", .caption = 1835, .level = 100, .def = false});
  f.Check({.name = "ch_IgnorBuyRes", .caption = 511, .level = 100, .visible = useRes, .def = false});
  f.Check({.name = "ch_IgnorSellRes", .caption = 513, .level = 100, .visible = useRes, .def = false});
  f.Check({.name = "Ch_IgnorSellResBills", .caption = 512, .level = 100, .visible = useRes, .def = false});
  const auto prices = [&] { return FillPriceTypeComboItems(13, session, "", false, false, false, false, true, 3); };
  f.Category("TabSheet2", 1443);
  f.Check({.name = "ch_firstperiodmat", .caption = 1445, .level = 1, .visible = !conInv, .def = false});
  f.Combo({.name = "Frm_PrFirstPeriod", .caption = 1444, .level = 1, .visible = !conInv, .items = prices(),
           .selected = ""});
  // An operating statement has no trading stock, so these controls are hidden for it. They are
  // hidden for all kinds when a bill type uses continuous inventory.
  const bool trading = !conInv && kind != "03";
  f.Category("TabSheet3", 1442);
  f.Combo({.name = "Frm_PrType1", .caption = 393, .level = 1, .visible = trading, .items = prices(), .selected = ""});
  f.Group("GroupBox4", 0, 6, trading);
  // A tick means that the value typed beside it is used. ReadArgs inverts it into the request to
  // compute the stock.
  f.Check({.name = "Ch_lastper", .caption = 1378, .level = 1, .def = conInv});
  f.Float({.name = "ed_lastperval", .level = 1, .def = 0.0});
  f.EndGroup();
  f.Category("TabSheet4", 1447);
  f.Combo({.name = "Frm_PrType2", .caption = 393, .level = 1, .visible = !conInv, .items = prices(), .selected = ""});
  f.Group("GroupBox4", 0, 6, !conInv);
  f.Check({.name = "Ch_lastperEmp", .caption = 1378, .level = 1, .def = conInv});
  f.Float({.name = "ed_lastpervalEmp", .level = 1, .def = 0.0});
  f.EndGroup();
  f.Category("TabSheet5", 2476);
  const std::pair<const char*, int> accounts[] = {{"Frm_asset", 2477},         {"frm_lastperEmpAcc", 2481},
                                                  {"frm_lastpermotAcc", 1391}, {"frm_Liabilities", 2479},
                                                  {"frm_shortasset", 2480},    {"frm_shortLiabilities", 2478}};
  for (const auto& [name, caption] : accounts) {
    // The result is used without a check, so each control named in the list above must also appear
    // in kAccountOptions with exactly the same spelling.
    const auto* o = std::find_if(std::begin(kAccountOptions), std::end(kAccountOptions),
                                 [key = name](const auto& x) { return std::string(x.control) == key; });
    const int id = StrToIntSafe(options.GetOption(o->option, "0", o->table), 0);
    f.Frame({.name = name, .caption = caption, .level = 1, .visible = sheet, .tag = 23, .defaultId = id,
             .defaultText = accName(id)});
  }
}

// Describes the columns without running the statement, so it has to reach the same conclusions
// about levels, months and grouping from the same form values as Prepare and the layouts do.
void GetFinalAccReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json) {
  using namespace detail_final_acc;
  const TReportParams p(session, json);
  const int style = p.Int("Cb_BalanceStyle", 1);
  auto [tree, br] = Levels(p);
  const bool byBranch = Selected(p, "ch_GroupBy", 1), byCC = Selected(p, "ch_GroupBy", 0);
  TAccAgeDtSampleArr periods;
  if (p.Bool("ch_groupbyperiod")) periods = BuildFinalAccPeriods(p.Int("Edit_Periodscount"), p.Date("DT_To", Now()));
  // As the statement: a single month is the whole range, with no month columns of its own.
  if (periods.size() < 2) periods.clear();
  // With tree level 3 and branch level 1, LevelColumns puts all deeper balances into Sub1. Raising
  // the level to 2 makes the loop below add that one column; otherwise those amounts would not be
  // visible.
  if (tree > br && br == 1) br = 2;
  AddRefColumns(dest, {"Acc_Id", "RecType", "RecDir", "Acc_Sons", "Acc_Sons2", "AccLevel", "AccLevel2"});
  if (style == 1) AddRefColumns(dest, {"Acc_Id2", "RecType2", "RecDir2"});
  const auto amount = [&](const std::string& field, const std::string& caption, bool right, bool dynamic) {
    // The sum condition names the record type of the column's own half. In the two-sided layout
    // the two halves of a row can have different types, so each needs its own field.
    TJsonHelper::AddColumn(dest, caption, field, 3, "center", "center", true, 0, 5, "0", true, "textbox", "",
                           "style_func", false, "", dynamic, FinalAccSumCondition(right ? "RecType2" : "RecType"),
                           ftNormal);
  };
  const auto text = [&](const std::string& field, int term, int level, bool shown, bool checked) {
    if (!shown) return;
    TJsonHelper::AddColumn(dest, TermText(term), field, 1, "center", "center", true, 0, level, "0", true,
                           checked ? "checkedlist" : "textbox", "", "style_func", false, "", false, "", ftNormal);
  };
  // A copy of the binding: clang before 16 cannot capture a structured binding.
  const auto side = [&, br = br](bool right) {
    const std::string r = right ? "2" : "";
    amount("AccBal" + r, TermText(3485), right, false);
    for (int i = 1; i < br; ++i) amount((right ? "SubB" : "Sub") + std::to_string(i), TermText(3486), right, false);
    // The list runs from newest to oldest, so walking it backwards shows the months from left to
    // right in calendar order.
    for (auto it = periods.rbegin(); it != periods.rend(); ++it)
      amount(it->FldName + (right ? "c2" : ""), it->ColCaption, right, true);
    text("Acc_Code" + r, 243, 100, true, false);
    text("Acnc" + r, 1338, 5, true, false);
    text("br_name" + r, 61, 5, byBranch, true);
    text("cc_name" + r, 43, 5, byCC, true);
  };
  if (style == 0 || style == 1) side(false);
  if (style == 1) side(true);
  if (style == 2) {
    text("Acc_Code", 243, 100, true, false);
    text("Acnc", 1338, 5, true, false);
    text("br_name", 61, 5, byBranch, true);
    text("cc_name", 43, 5, byCC, true);
    // Unlike the other styles this loop includes br itself, so Sub1 is present even at level 1.
    // The headings for short-term assets and liabilities are written into that column.
    for (int i = 1; i <= br; ++i) amount("Sub" + std::to_string(i), TermText(3486), false, false);
    amount("AccBal", TermText(3485), false, false);
    amount("SubTotal", TermText(123), false, false);
    for (auto it = periods.rbegin(); it != periods.rend(); ++it) amount(it->FldName, it->ColCaption, false, true);
  }
}

namespace detail_final_acc {

TFinalAccArgs ReadArgs(const TReportParams& p, const std::string& kind) {
  const auto [tree, br] = Levels(p);
  TFinalAccArgs a;
  a.FinalAcc = p.Int("frm_finalacc");
  a.From = p.Date("DT_Frm", p.Session().Options().AccFileStartDate);
  a.To = p.Date("DT_To", Now());
  a.Kind = kind;
  a.AssetAcc = p.Int("Frm_asset");
  a.LiabilityAcc = p.Int("frm_Liabilities");
  a.ShortAssetAcc = p.Int("frm_shortasset");
  a.ShortLiabilityAcc = p.Int("frm_shortLiabilities");
  a.CurId = p.Int("Frm_Currency");
  a.CostCentre = p.Int("frm_cc");
  a.Branch = p.Int("frm_bransh");
  a.Style = p.Int("Cb_BalanceStyle", 1);
  a.AddOpeningStock = p.Bool("ch_firstperiodmat");
  a.OpeningPriceKind = p.Int("Frm_PrFirstPeriod", 13);
  // A missing box reads as ticked, so without an explicit answer the stock is not computed and the
  // typed value applies.
  a.ComputeTradingClosing = !p.Bool("Ch_lastper", true);
  a.TradingClosingAcc = p.Int("frm_lastpermotAcc");
  a.TradingPriceKind = p.Int("Frm_PrType1", 13);
  // Read in any case; if the closing stock is to be computed, StockValues overwrites this total
  // with the result.
  a.TradingClosing.Total = p.Float("ed_lastperval");
  a.ComputeOperatingClosing = !p.Bool("Ch_lastperEmp", true);
  a.OperatingClosingAcc = p.Int("frm_lastperEmpAcc");
  a.OperatingPriceKind = p.Int("Frm_PrType2", 13);
  a.OperatingClosing.Total = p.Float("ed_lastpervalEmp");
  a.IgnorSellRes = p.Bool("ch_IgnorSellRes");
  a.IgnorBuyRes = p.Bool("ch_IgnorBuyRes");
  a.IgnorSellResBills = p.Bool("Ch_IgnorSellResBills");
  a.IgnoreNegativeItems = p.Bool("ch_ignorNegMat");
  a.ShowTree = Selected(p, "ch_Options", 3);
  a.TreeLevel = tree;
  a.BrLevel = br;
  a.KeepZero = Selected(p, "ch_Options", 4);
  a.RateType = p.Int("Cb_RateType");
  a.ByBranch = Selected(p, "ch_GroupBy", 1);
  a.ByCostCentre = Selected(p, "ch_GroupBy", 0);
  a.ByMonth = p.Bool("ch_groupbyperiod");
  a.MonthCount = p.Int("Edit_Periodscount");
  return a;
}

}  // namespace detail_final_acc

void DoFinalAccReport(TReportRun& run, const std::string& kind) {
  using namespace detail_final_acc;
  const TReportParams p(run.Session, run.Json);
  TBC_Options& options = run.Session.Options();
  if (kind == "00") options.SaveOption("balancesheetShowindex", std::to_string(p.Int("Cb_BalanceStyle", 1)));
  // Saved before the report runs, so the choice is remembered for the next time the form opens,
  // even if the statement itself then stops with an error.
  for (const auto& o : kAccountOptions) options.SaveOption(o.option, std::to_string(p.Int(o.control)), o.table);
  TReportOpen open = OpenWithFill(run, HeaderFill(run, &GetFinalAccReportColumnHeader));
  // The lower statement and the groups leave their tables on the session connection: the
  // statement must run there too.
  open.RunThreaded = false;
  GetFinalAccReport(run.Qry, run.Session, ReadArgs(p, kind), std::move(open));
}

void GetFinalAccReport(TQuery& qry, Tu_session& session, const TFinalAccArgs& a, TReportOpen open) {
  // The builder lives just for this call and works on its own copy of the arguments, so the
  // caller's values are unchanged by the adjustments made in Prepare and StockValues.
  detail_final_acc::Builder(qry, session, a).Run(std::move(open));
}

// Connects each report number with its kind. The column header function takes no kind, because the
// columns follow from the style and options that the form sends.
void RegisterFinalAccReports() {
  for (const auto& [repid, kind] : {std::pair{kBalanceSheetReportId, "00"}, std::pair{kProfitLossReportId, "01"},
                                    std::pair{kTradingAccReportId, "02"}, std::pair{kOperatingAccReportId, "03"}}) {
    // A string of its own for each pass, captured by value, so that each registered function keeps
    // its kind after the loop has ended.
    const std::string k = kind;
    RegisterReportUnit(repid, TReportUnit{
                                  .Do = [k](TReportRun& run) { DoFinalAccReport(run, k); },
                                  .ColumnHeader = [](Tu_session& s, boost::json::object& h, TJsonHelper& f,
                                                     const TReportCall&) { GetFinalAccReportColumnHeader(s, h, f); },
                                  .ParamSearch = [k](Tu_session& s, TJsonHelper& f,
                                                     const TReportCall&) { GetFinalAccReportParamSearch(s, f, k); },
                                  .RtdParams = {},
                              });
  }
}

}  // namespace quenda
