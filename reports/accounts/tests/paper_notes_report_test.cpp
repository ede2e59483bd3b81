// The paper notes search on a few notes: its filters, its detail and grouped rows and the
// totals it reads from the note list, on the caller's thread and on a worker.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <chrono>
#include <future>
#include <string>
#include <utility>
#include <vector>

#include "core/db/connection.h"
#include "core/db/sql_thread.h"
#include "core/json/json_control.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "reports/accounts/tests/account_documents.h"
#include "reports/accounts/tests/account_report_suite.h"

namespace quenda {
namespace detail_paper_notes_test {

namespace bj = boost::json;
using test::Controls;

// Accounts 3 Bank, 5 Clients with 6 Ali (client 1) and 7 Omar (client 2), 8 notes received, 9
// notes paid. Currency 2 (USD) at 3.75, which Omar's account also takes. Bank 1 "First". The
// company's shipped operation types make way for the test's own.
// The notes carry a text field "cf_ref", left empty.
const char* kNotes = R"(
delete from acc_account; delete from currency; delete from client; delete from client_accs; delete from banks;
delete from paper_operationType; alter table paper_operationType auto_increment=1;
insert into currency (Cur_id,Cur_Name,Cur_Code,Cur_Equal,IsBasic) values (1,'Riyal','SAR',1,'Y'),(2,'Dollar','USD',3.75,'N');
insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,acc_domain,Acc_Sons,Acc_Type,Cur_id,per_level,acc_uuid) values
 (3,'12','Bank',0,'3',0,0,1,0,uuid()),(5,'2','Clients',0,'5',2,0,1,0,uuid()),
 (6,'21','Ali',5,'5.6',0,2,1,0,uuid()),(7,'22','Omar',5,'5.7',0,2,1,0,uuid()),
 (8,'13','Notes received',0,'8',0,0,1,0,uuid()),(9,'23','Notes paid',0,'9',0,0,1,0,uuid());
update acc_account set acc_curlist='"2"' where Acc_Id=7;
insert into client (Client_ID,Client_Name,Client_Acc_ID,Cur_Id,per_level,client_uuid) values
 (1,'Ali',6,1,0,uuid()),(2,'Omar',7,1,0,uuid());
insert into client_accs (Client_accId,acc_id,client_acc_type,client_id,client_accs_uuid) values
 (1,6,'Main',1,uuid()),(2,7,'Main',2,uuid());
insert into banks (bank_id,bank_name,bank_ename) values (1,'First','First');
insert ignore into user_permissions (User_Permissions_ID,Name) values (1,'Admin');
delete from custom_fields;
alter table paper_note add cf_ref varchar(20) not null default '';
insert into custom_fields (CustomFields_ID,CustomFields_Name,CustomFields_EName,CustomFields_FieldName,CustomFields_CardID,
 CustomFields_Type,CustomFields_ShowInRep) values (1,'Reference','Reference','cf_ref',14,1,'Y');
)";

// Operation types 1 Collected (into Bank) and 2 Endorsed (to Omar); note types 1 Cheque and 2
// Promissory. Notes, numbered in the order saved:
//   id number dir  value remain cur  maturity    release     state  drawer
//   1  "12"   in    100   100    SAR  2026-02-10  2026-01-15  0      Sami Ali (bank 1)
//   2  "13"   in     50     0    SAR  2026-02-20  2026-01-20  1      (collected: 30 on 02-05 and
//                                                                     20 on 02-21 into Bank)
//   3  "120"  out    20    20    USD  2026-02-15  2026-01-25  0      (Omar's account)
//   4  "14"   in      9     9    SAR  2026-02-11  2026-01-26  0      type 2, a promissory note
void SaveDocuments(Tu_session& s) {
  const int collected = test::NoteOperation(s, "Collected", 3);
  const int endorsed = test::NoteOperation(s, "Endorsed", 7);
  const int cheque = test::NoteType(s, "Cheque", 8, std::to_string(collected) + "," + std::to_string(endorsed), 9);
  const int promissory = test::NoteType(s, "Promissory", 8, std::to_string(collected), 9);
  const auto day = [](int month, int d) { return TDateTime::FromDate(2026, month, d); };
  const std::vector<int> ids = test::SaveNotes(
      s, {{"12", cheque, 6, 1, 1, 100, day(1, 15), 0, day(2, 10), 0, 1, 1, "Sami Ali", 1},
          {"13", cheque, 6, 1, 1, 50, day(1, 20), 0, day(2, 20)},
          {"120", cheque, 7, 2, 2, 20, day(1, 25), 0, day(2, 15), 1, 2, 3.75},
          {"14", promissory, 6, 1, 1, 9, day(1, 26), 0, day(2, 11)}});
  test::CollectNote(s, ids[1], collected, 30, day(2, 5));
  test::CollectNote(s, ids[1], collected, 20, day(2, 21));
}

class PaperNotesReport : public test::AccountReportSuite {
 protected:
  static void SetUpTestSuite() {
    StartAccountSuite(kNotes);
    test::RegisterDocumentSaves();
    SaveDocuments(*test::ReportSession(db_));
  }
  static void TearDownTestSuite() { TSQLThread::WaitForAll(); }

  // Cheques of every state and direction, maturities of the whole year, as the form groups them
  // (one row per note).
  std::unique_ptr<TBC_Report> Notes(const Controls& extra = {}) {
    return Report(488, {{"frm_period", 9}, {"Frm_bn", "1"}, {"cb_pnstat", "0,1,2"}, {"cb_pntype", -1},
                        {"DT_Fm", TDateTime::FromDate(2026, 1, 1)},
                        {"DT_Tm", TDateTime::FromDate(2026, 12, 31)}},
                  extra);
  }
};

TEST_F(PaperNotesReport, DetailRowsAndTotals) {
  auto report = Notes();
  bj::object res = Run(*report);
  EXPECT_EQ(Texts(res, "pn_number"), (std::vector<std::string>{"12", "13", "120"}));
  EXPECT_EQ(Column(res, "pn_value"), (std::vector<double>{100, 50, 20}));  // each in its own currency
  // The collected note has no days left; the note without operations has no last operation.
  EXPECT_EQ(Column(res, "pn_RestDayCount")[1], 0);
  const bj::array& rows = res.at("DATA").as_array();
  EXPECT_TRUE(json::GetStr(rows[0].as_object(), "LastOperationDate").empty());
  EXPECT_NE(json::GetStr(rows[1].as_object(), "LastOperationDate").find("21"), std::string::npos);
  EXPECT_EQ(Total(res, "TotalRec"), Money(150));
  EXPECT_EQ(Total(res, "TotalColRec"), Money(50));
  EXPECT_EQ(Total(res, "TotalUnColRec"), Money(100));
  EXPECT_EQ(Total(res, "TotalPay"), Money(75));  // 20 dollars at 3.75
  EXPECT_EQ(Total(res, "TotalUnColPay"), Money(75));
  EXPECT_EQ(Total(res, "Total"), Money(75));
  // The single result is the net, whatever the grouping.
  auto one = Notes({{"ch_GroupBy", "4"}});
  EXPECT_EQ(one->DoSearchOneResult(), Money(75));
}

TEST_F(PaperNotesReport, Filters) {
  const test::ColumnCase cases[] = {
      {"one number matches exactly", {{"E_R_Id", "12"}}, "pn_id", {1}},
      {"a list of quoted numbers", {{"E_R_Id", "\"12\", \"120\""}}, "pn_id", {1, 3}},
      {"a number is data", {{"E_R_Id", "12' or '1'='1"}}, "pn_id", {}},
      {"number range from 13", {{"edt_fromid", 13}}, "pn_id", {2, 3}},
      {"paid notes", {{"cb_pntype", 1}}, "pn_id", {3}},
      {"one state", {{"cb_pnstat", "1"}}, "pn_id", {2}},
      {"no state chosen", {{"cb_pnstat", ""}}, "pn_id", {}},
      {"note types", {{"Frm_bn", "1,2"}}, "pn_id", {1, 2, 3, 4}},
      {"no note type chosen", {{"Frm_bn", ""}}, "pn_id", {}},
      {"operation on an account", {{"cb_OpType", 1}, {"frm_OPAcc", 3}}, "pn_id", {2}},
      {"operation without account", {{"cb_OpType", 2}}, "pn_id", {1, 2, 3}},
      {"operation not posted there", {{"cb_OpType", 2}, {"frm_OPAcc", 3}}, "pn_id", {}},
      {"an account stands for its sub-accounts", {{"frm_acc", 5}}, "pn_id", {1, 2, 3}},
      {"client", {{"frm_client", 2}}, "pn_id", {3}},
      {"value bounds on the note's amount", {{"edt_frmVal", 30}, {"edt_toval", 60}}, "pn_id", {2}},
      {"bank", {{"frm_bank", 1}}, "pn_id", {1}},
      {"maturity range", {{"DT_Fm", TDateTime::FromDate(2026, 2, 12)}}, "pn_id", {2, 3}},
  };
  for (const test::ColumnCase& c : cases) {
    auto report = Notes(c.controls);
    EXPECT_EQ(Column(Run(*report), c.field), c.want) << c.name;
  }
  // The drawer lookup's text: its words in their order, anything between them.
  for (const auto& [text, want] : {std::pair<const char*, std::vector<double>>{"Sa Al", {1}}, {"Al Sa", {}}}) {
    auto report = Notes();
    report->json.GetControl("edt_Drawer")->SetStrVal(text);
    EXPECT_EQ(Column(Run(*report), "pn_id"), want) << text;
  }
}

// The release range binds only once its boxes are ticked; the number edits take lists.
TEST_F(PaperNotesReport, ReleaseRangeAndNumberListsOfTheForm) {
  auto report = Notes({{"dt_fp", TDateTime::FromDate(2026, 1, 18)}, {"dt_tp", TDateTime::FromDate(2026, 1, 22)}});
  EXPECT_EQ(Column(Run(*report), "pn_id"), (std::vector<double>{1, 2, 3}));
  for (const char* name : {"dt_fp", "dt_tp"}) report->json.GetControl(name)->SetBoolVal(true);
  EXPECT_EQ(Column(Run(*report), "pn_id"), (std::vector<double>{2}));

  auto form = Notes();
  TJsonControl* from = form->json.GetControl("dt_fp");
  TJsonControl* to = form->json.GetControl("dt_tp");
  EXPECT_FALSE(from->GetBoolVal());
  EXPECT_FALSE(to->GetBoolVal());
  from->SetBoolVal(true);
  to->SetBoolVal(true);
  EXPECT_EQ(from->Getvalue().AsDateTime(), session_->Options().AccFileStartDate.DateOnly());
  EXPECT_EQ(to->Getvalue().AsDateTime(), Now().DateOnly());
  for (const char* name : {"E_R_Id", "edt_InNo"})
    EXPECT_EQ(form->json.GetControl(name)->Node().at("WithMultiSelectBtn"), bj::value(true)) << name;
}

// The form's note-field filters bound the list.
TEST_F(PaperNotesReport, NoteFieldFilter) {
  for (const auto& [op, want] : {std::pair<int, std::vector<double>>{0, {}}, {1, {1, 2, 3}}}) {
    auto report = Notes();
    std::vector<TJsonControl*> fields;
    report->json.GetCustomFieldControls(fields, report->json.CategorieByName("TabCustomFieldsPaperNote"));
    ASSERT_EQ(fields.size(), 1u);
    fields[0]->SetStrVal("R1");
    report->json.GetControl(fields[0]->RealControlName() + "combo")->Setvalue(op);  // 0 "=", 1 "!="
    EXPECT_EQ(Column(Run(*report), "pn_id"), want) << op;
  }
}

// A saved report or a caller names the note-field filters by the card's prefix, "PaperNote".
TEST_F(PaperNotesReport, NoteFieldFiltersAreNamedByTheCardPrefix) {
  for (const auto& [op, want] : {std::pair<int, std::vector<double>>{0, {}}, {1, {1, 2, 3}}}) {
    // 0 "=", 1 "!="
    auto report = Notes({{"PaperNotepaper_notecf_ref", "R1"}, {"PaperNotepaper_notecf_refcombo", op}});
    ASSERT_NE(report->json.GetControl("PaperNotepaper_notecf_ref"), nullptr);
    EXPECT_EQ(Column(Run(*report), "pn_id"), want) << op;
  }
}

TEST_F(PaperNotesReport, GroupedRowsAreInTheReportCurrency) {
  const test::ColumnCase cases[] = {
      // received add, paid subtract: 100 + 50 - 75 and 100 + 0 - 75
      {"no key: one signed row", {{"ch_GroupBy", ""}}, "pn_value", {75}},
      {"no key: remaining", {{"ch_GroupBy", ""}}, "pn_remainVal", {25}},
      {"by direction: unsigned", {{"ch_GroupBy", "4"}}, "pn_value", {150, 75}},
      {"by client", {{"ch_GroupBy", "6"}}, "pn_remainVal", {100, -75}},
      {"detail wins over keys", {{"ch_GroupBy", "1,4"}}, "pn_value", {100, 50, 20}},
      {"dollars as report currency", {{"ch_GroupBy", "4"}, {"Frm_Currency", 2}}, "pn_value", {40, 20}},
  };
  for (const test::ColumnCase& c : cases) {
    auto report = Notes(c.controls);
    EXPECT_EQ(Column(Run(*report), c.field), c.want) << c.name;
  }
}

TEST_F(PaperNotesReport, IntoAResultTableWithoutItsWorkTables) {
  auto report = Notes({{"cb_OpType", 1}, {"frm_OPAcc", 3}});
  report->AddResultsToTempTable = "note_rows";
  auto q = session_->Connection().CreateQuery();
  report->DoSearch(*q, nullptr, nullptr, nullptr, nullptr, nullptr, false, true);
  EXPECT_EQ(test::FirstValue(*q->Connection(), "select group_concat(pn_id) from note_rows"), "2");
  for (const char* table : {"pnlist_TEMP", "Pn_TEMP"})
    EXPECT_ANY_THROW(q->Connection()->RunSelect(std::string("select count(*) from ") + table)) << table;
}

TEST_F(PaperNotesReport, TotalsOnAWorkerThread) {
  auto report = Notes();
  bj::object res;
  std::promise<void> ended;
  std::future<void> done = ended.get_future();
  auto q = session_->Connection().CreateQuery();
  auto total = session_->Connection().CreateQuery();
  report->DoSearch(*q, &res, total.get(), nullptr, nullptr, [&](const std::string&) { ended.set_value(); }, true,
                   true);
  ASSERT_EQ(done.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  EXPECT_EQ(Column(res, "pn_id"), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(Total(res, "Total"), Money(75));
  // The totals query is back on the caller's connection.
  EXPECT_EQ(total->Connection(), &session_->Connection());
}

}  // namespace detail_paper_notes_test
}  // namespace quenda
