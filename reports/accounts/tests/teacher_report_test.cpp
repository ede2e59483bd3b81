// The account ledger on a small fixture of vouchers, run through the report object.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <map>
#include <string>
#include <vector>

#include "core/db/db_error.h"
#include "core/json/json_control.h"
#include "core/json/json_helper.h"
#include "core/json/json_keys.h"
#include "core/types/term_text.h"
#include "reports/accounts/account_reports.h"
#include "reports/accounts/daily_report.h"
#include "reports/accounts/rebalance_report.h"
#include "reports/accounts/teacher_report.h"
#include "reports/framework/report.h"
#include "reports/framework/report_env.h"
#include "reports/accounts/tests/account_documents.h"
#include "reports/accounts/tests/account_report_suite.h"

namespace quenda {
namespace {

namespace bj = boost::json;

// Account 1 (domain "1") with sub-account 2 ("1.2"); 3 is the counter side. Currency 2 (USD)
// at 3.75. Posted general vouchers of branch 0, numbered as saved:
//   voucher  date        lines
//   1        2026-01-05  acc 1  +100      / acc 3 -100
//   2        2026-01-20  acc 2   +50      / acc 3  -50
//   3        2026-02-03  acc 1   -30 "a"  / acc 3  +30
//   4        2026-02-10  acc 2   +20 rent / acc 3  -20
//   5        2026-02-12  acc 1   +10 USD  / acc 3  -37.5
//   6        2026-02-15  acc 1   -10      / acc 3  +10
//   7        2026-03-01  acc 1  +999      / acc 3 -999   (after the range)
const char* kVouchers = R"(
delete from acc_account; delete from currency;
insert into currency (Cur_id,Cur_Name,Cur_Code,Cur_Equal,IsBasic) values (1,'Riyal','SAR',1,'Y'),(2,'Dollar','USD',3.75,'N');
insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,acc_domain,per_level,acc_uuid) values
 (1,'1','Cash',0,'1',0,uuid()),(2,'12','Bank',1,'1.2',0,uuid()),(3,'3','Revenue',0,'3',0,uuid());
delete from custom_fields;
alter table acc_account add cf_zone varchar(20) not null default '';
insert into custom_fields (CustomFields_ID,CustomFields_Name,CustomFields_EName,CustomFields_FieldName,CustomFields_CardID,
 CustomFields_Type,CustomFields_ShowInRep) values (1,'Zone','Zone','cf_zone',15,1,'Y');
update acc_account set cf_zone='North' where Acc_Id=2;
alter table acc_bonds add cf_project varchar(20) not null default '';
alter table acc_moneymoves add cf_lot varchar(20) not null default '';
insert into custom_fields (CustomFields_ID,CustomFields_Name,CustomFields_EName,CustomFields_FieldName,CustomFields_CardID,
 CustomFields_Type,CustomFields_ShowInRep) values (2,'Project','Project','cf_project',3,1,'Y'),
 (3,'Lot','Lot','cf_lot',6,1,'Y');
)";

void SaveVouchers(Tu_session& s) {
  const auto voucher = [&](int month, int day, test::Posting line, double counter) {
    test::SaveVoucher(s, TDateTime::FromDate(2026, month, day), {line, {3, counter}});
  };
  voucher(1, 5, {1, 100}, -100);
  voucher(1, 20, {2, 50}, -50);
  voucher(2, 3, {1, -30, 0, "a"}, 30);
  voucher(2, 10, {2, 20, 0, "rent"}, -20);
  voucher(2, 12, {.acc = 1, .val = 10, .cur = 2, .rate = 3.75}, -37.5);
  voucher(2, 15, {1, -10}, 10);
  voucher(3, 1, {1, 999}, -999);
}

using test::Controls;

class TeacherReport : public test::AccountReportSuite {
 protected:
  static void SetUpTestSuite() {
    StartAccountSuite(kVouchers);
    test::RegisterDocumentSaves();
    SaveVouchers(*test::ReportSession(db_));
  }

  // The ledger of account 1 for February, with the given controls on top.
  std::unique_ptr<TBC_Report> Ledger(const Controls& extra = {}) {
    return Report(25, {{"Frame_Acc1", 1}, {"Frm_Currency", 1}, {"frm_period", 9}}, extra);
  }
};

TEST_F(TeacherReport, OpeningLineThenRunningBalanceAndTotals) {
  auto report = Ledger();
  bj::object res = Run(*report);
  const bj::array& rows = res.at("DATA").as_array();
  ASSERT_EQ(rows.size(), 5u);
  const bj::object& opening = rows[0].as_object();
  EXPECT_EQ(json::GetStr(opening, "MM_Note"), TermText(1689));
  EXPECT_EQ(json::GetStr(opening, "mm_Date"), "");
  // 100 + 50 before February, then -30, +20, +10 USD at 3.75, -10.
  EXPECT_EQ(Column(res, "bal"), (std::vector<double>{150, 120, 140, 177.5, 167.5}));
  EXPECT_EQ(Column(res, "madean"), (std::vector<double>{150, 0, 20, 37.5, 0}));
  EXPECT_EQ(Column(res, "daen"), (std::vector<double>{0, 30, 0, 0, 10}));
  EXPECT_EQ(Total(res, "madean"), Money(207.5));
  EXPECT_EQ(Total(res, "daen"), Money(40));
  EXPECT_EQ(Total(res, "total"), Money(167.5));
  EXPECT_EQ(bj::serialize(res.at("reportinfo")), R"({"viewtype":0})");
}

TEST_F(TeacherReport, OptionsShapeRowsAndBalances) {
  const test::ColumnCase cases[] = {
      {"by account: one opening line each, balance running on", {{"cb_order", 1}}, "bal",
       {100, 70, 107.5, 97.5, 147.5, 167.5}},
      {"by account: accounts in order", {{"cb_order", 1}}, "MM_Acc_Id", {0, 1, 1, 1, 0, 2}},
      {"newest first keeps ascending balances", {{"cb_order", 2}}, "bal", {167.5, 177.5, 140, 120, 150}},
      {"no opening line", {{"Ch_showPastBal", false}}, "bal", {-30, -10, 27.5, 17.5}},
      {"report currency lines only", {{"ch_ShowSpecificCur", true}}, "bal", {150, 120, 140, 130}},
      {"credit lines only", {{"Ch_showPastBal", false}, {"Rb_movementkind", 1}}, "bal", {-30, -40}},
      {"note text", {{"Ch_showPastBal", false}, {"ENote", "ren"}}, "bal", {20}},
      {"note text excluded", {{"Ch_showPastBal", false}, {"ENote", "ren"}, {"cb_notestate", 1}}, "bal",
       {-30, 7.5, -2.5}},
      {"value bounds on the converted value", {{"Ch_showPastBal", false}, {"edt_frmVal", 20}}, "bal", {-30, -10, 27.5}},
      // Own-currency balances restart when the currency changes: riyal lines, then the dollar line.
      {"grouped by currency", {{"Ch_GroupbyCur", true}}, "balcur", {150, 120, 140, 130, 10}},
      {"grouped by currency: report balance", {{"Ch_GroupbyCur", true}}, "bal", {150, 120, 140, 130, 167.5}},
  };
  for (const test::ColumnCase& c : cases) {
    auto report = Ledger(c.controls);
    EXPECT_EQ(Column(Run(*report), c.field), c.want) << c.name;
  }
}

// The account custom fields of the ledger and of the trial balance are named with the "Acc"
// prefix, so that a caller or a saved template naming them so sets the filter: the ledger of
// Cash keeps only its sub-account Bank, of the North zone.
TEST_F(TeacherReport, AccountCustomFieldFiltersAreNamedWithTheirPrefix) {
  for (int id : {kTeacherReportId, kReBalanceReportId}) {
    auto form = Report(id, {});
    std::vector<TJsonControl*> fields;
    form->json.GetCustomFieldControls(fields, form->json.CategorieByName("PageCustomFieldsAccount"));
    ASSERT_EQ(fields.size(), 1u) << id;
    EXPECT_EQ(fields[0]->RealControlName().rfind("Acc", 0), 0u) << fields[0]->RealControlName();
  }
  auto probe = Ledger();
  std::vector<TJsonControl*> fields;
  probe->json.GetCustomFieldControls(fields, probe->json.CategorieByName("PageCustomFieldsAccount"));
  ASSERT_EQ(fields.size(), 1u);
  const std::string name = fields[0]->RealControlName();
  auto report = Ledger({{name, "North"}});
  EXPECT_EQ(Column(Run(*report), "bal"), (std::vector<double>{50, 70}));
}

// The voucher and voucher-line custom fields of the ledger and of the daily journal are named
// with the "Bond" and "BondDetails" prefixes, so that a caller or a saved template naming them
// so sets the filter: no voucher or line of the ledger is of project or lot P1.
TEST_F(TeacherReport, VoucherCustomFieldFiltersAreNamedWithTheirPrefixes) {
  const std::pair<const char*, const char*> pages[] = {{"PageCustomFieldsSearch", "Bond"},
                                                       {"PageCustomFieldsSearchBnDet", "BondDetails"}};
  for (int id : {kTeacherReportId, kDailyReportId})
    for (const auto& [page, prefix] : pages) {
      auto form = Report(id, {});
      std::vector<TJsonControl*> fields;
      form->json.GetCustomFieldControls(fields, form->json.CategorieByName(page));
      ASSERT_EQ(fields.size(), 1u) << id << " " << page;
      EXPECT_EQ(fields[0]->RealControlName().rfind(prefix, 0), 0u) << id << " " << fields[0]->RealControlName();
    }
  auto bare = Ledger({{"Ch_showPastBal", false}});
  EXPECT_EQ(Column(Run(*bare), "bal"), (std::vector<double>{-30, -10, 27.5, 17.5}));
  for (const auto& [page, prefix] : pages) {
    auto probe = Ledger();
    std::vector<TJsonControl*> fields;
    probe->json.GetCustomFieldControls(fields, probe->json.CategorieByName(page));
    ASSERT_EQ(fields.size(), 1u);
    auto report = Ledger({{"Ch_showPastBal", false}, {fields[0]->RealControlName(), "P1"}});
    EXPECT_EQ(Column(Run(*report), "bal"), std::vector<double>{}) << page;
  }
}

TEST_F(TeacherReport, SingleResultIsTheNetMovementOfTheRange) {
  auto report = Ledger();
  // -30 + 20 + 37.5 - 10, no opening balance.
  EXPECT_EQ(report->DoSearchOneResult(), Money(17.5));
}

TEST_F(TeacherReport, ResultTableScriptOnly) {
  auto report = Ledger();
  report->AddResultsToTempTable = "ledger_rows";
  report->JustFillSql = true;
  auto q = session_->Connection().CreateQuery();
  bool called = false;
  bj::object res;
  report->DoSearch(*q, &res, nullptr, nullptr, [&](TQuery&, const std::string&) { called = true; }, nullptr, false,
                   true);
  const std::string text = q->SQL().Text();
  const std::string tail = "drop temporary table IF  EXISTS  tbl1_TEMP;";
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  EXPECT_FALSE(called);
  EXPECT_FALSE(res.contains("DATA"));
  EXPECT_THROW(q->Connection()->RunSelect("select count(*) from ledger_rows"), EDatabaseError);
}

TEST_F(TeacherReport, ResultTableNewestFirst) {
  auto report = Ledger({{"cb_order", 2}});
  report->AddResultsToTempTable = "ledger_rows";
  auto q = session_->Connection().CreateQuery();
  report->DoSearch(*q, nullptr, nullptr, nullptr, nullptr, nullptr, false, true);
  const auto& lines = q->SQL().Lines();
  size_t head = 0;
  while (head < lines.size() && lines[head].find("NOT EXISTS ledger_rows") == std::string::npos) ++head;
  ASSERT_LT(head, lines.size());
  EXPECT_EQ(std::count(lines.begin() + static_cast<std::ptrdiff_t>(head), lines.end(), std::string(");")), 1);
  Tconnection& conn = *q->Connection();
  TQuery rows(&conn);
  rows.SQL().Add("select bal from ledger_rows");
  rows.Open();
  std::vector<double> stored;
  for (rows.First(); !rows.Eof(); rows.Next()) stored.push_back(rows.Fields(0).AsFloat());
  EXPECT_EQ(stored, (std::vector<double>{167.5, 177.5, 140, 120, 150}));
  EXPECT_THROW(conn.RunSelect("select count(*) from tbl1_TEMP"), EDatabaseError);
}

TEST_F(TeacherReport, SavedParametersList) {
  TBC_Report report(*session_, 25);
  EXPECT_EQ(report.GetExtractedRtdParams(),
            R"({"items":[{"name":"Frame_Acc1","fname":"Acc","value":"IntVal"},)"
            R"({"name":"frm_cc","fname":"CostCenter","value":"IntVal"},)"
            R"({"name":"DFrom","fname":"From","value":"DateVal"},)"
            R"({"name":"DTo","fname":"To","value":"DateVal"},)"
            R"({"name":"frm_period","fname":"period","value":"IntVal"}]})");
}

TEST_F(TeacherReport, FormHidesSplittingControlsForASingleValue) {
  TBC_Report report(*session_, 25);
  report.get_param_search(true, true, true);
  for (const char* hidden : {"Ch_GroupbyCur", "Ch_ShowAllCur", "cb_order"})
    EXPECT_EQ(report.json.GetControl(hidden), nullptr) << hidden;
  EXPECT_NE(report.json.GetControl("Frame_Acc1"), nullptr);
  EXPECT_EQ(report.json.GetControlValue("frm_period").ToInt64(), 9);
}

// The daily journal: the ledger's builder over every account, always in date order.
TEST_F(TeacherReport, JournalListsEveryAccountWithOneRunningBalance) {
  const test::ColumnCase cases[] = {
      // Without an account both sides of each voucher come in: the balance of the whole
      // journal opens at 0 and returns to 0 after each voucher.
      {"all accounts, opening line", {{"Ch_showPastBal", true}}, "bal", {0, -30, 0, 20, 0, 37.5, 0, -10, 0}},
      {"all accounts: lines in voucher order", {{"Ch_showPastBal", true}}, "MM_Acc_Id", {0, 1, 3, 2, 3, 1, 3, 1, 3}},
      {"one account with its sub-tree", {{"frm_acc", 1}}, "bal", {-30, -10, 27.5, 17.5}},
      {"origin number range inclusive", {{"frm_acc", 1}, {"edt_FrmBnTid", 4}, {"edt_TobnTid", 5}},
       "bal", {20, 57.5}},
      // The journal ignores the ledger's order combo.
      {"always in date order", {{"frm_acc", 1}, {"cb_order", 2}}, "bal", {-30, -10, 27.5, 17.5}},
  };
  for (const test::ColumnCase& c : cases) {
    auto report = Report(26, {{"Frm_Currency", 1}}, c.controls);
    EXPECT_EQ(Column(Run(*report), c.field), c.want) << c.name;
  }
}

TEST_F(TeacherReport, JournalRunCarriesLedgerColumnsAndTotals) {
  auto report = Report(26, {{"Frm_Currency", 1}, {"frm_acc", 1}, {"GetAuditedBalance", true}});
  bj::object res = Run(*report);
  EXPECT_EQ(Total(res, "madean"), Money(57.5));
  EXPECT_EQ(Total(res, "daen"), Money(40));
  EXPECT_EQ(Total(res, "total"), Money(17.5));
  // no audited sums are selected, so no audit totals either
  EXPECT_EQ(Total(res, "audit"), "missing");
  auto fields = [](const bj::object& header) {
    std::vector<std::string> out;
    for (const auto& f : header.at("datafields").as_array()) out.push_back(json::GetStr(f.as_object(), "name"));
    return out;
  };
  const std::vector<std::string> rowFields = fields(res);
  report->get_column_header();
  const std::vector<std::string> journal = fields(report->ColHeader);
  EXPECT_LT(journal.size(), rowFields.size());
  for (const std::string& f : journal)
    EXPECT_NE(std::find(rowFields.begin(), rowFields.end(), f), rowFields.end()) << f;
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "totalmadean"), 0);
}

TEST_F(TeacherReport, JournalWithoutControlsCoversTodayAfterTheOpeningLine) {
  // The form as it opens, on period 0 (today) with the opening line.
  TBC_Report report(*session_, 26);
  report.get_param_search(false, true, false);
  report.json.SetControlValue("frm_period", Variant(0));
  report.json.SetControlValue("Ch_showPastBal", Variant(true));
  bj::object res = Run(report);
  // Today has no lines; the opening line sums everything before it.
  ASSERT_EQ(Column(res, "bal"), std::vector<double>{0});
  EXPECT_EQ(json::GetStr(res.at("DATA").as_array()[0].as_object(), "MM_Note"), TermText(1689));
  // Without any control no type list is given, and no manual voucher counts.
  TBC_Report bare(*session_, 26);
  EXPECT_EQ(Column(Run(bare), "bal"), std::vector<double>{});
}

}  // namespace
}  // namespace quenda
