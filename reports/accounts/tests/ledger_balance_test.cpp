// The ledger balance helper over vouchers, bills and notes saved through their objects.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bills/model/other_accounts.h"
#include "bills/rules/bc_bill.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/accounts/tests/ledger_accounts.h"
#include "helpers/functions/sql_pieces.h"
#include "reports/accounts/tests/account_documents.h"
#include "reports/accounts/tests/account_report_suite.h"
#include "vouchers/bc_bond.h"
#include "vouchers/money_moves.h"
#include "vouchers/multi_paper.h"
#include "vouchers/paper_note.h"

namespace quenda {
namespace {

// Saves small sets of vouchers, bills and cheques through their own objects, then checks that the
// ledger balance helper returns sums worked out by hand from those documents. The documents are
// saved once per suite and shared by its tests, while the filters and the helper belong to one
// test. A balance test takes the base parameters, changes the few it is about and compares the
// result with the sum. The expected figures rest on the exact lines, dates and ids saved in the
// setup, so a changed document means working the sums out again.
TDateTime LedgerDay(int m, int d) { return TDateTime::FromDate(2026, m, d); }

// On the accounts of ledger_accounts.h, vouchers as saved, numbered 1 to 5:
//
// voucher branch posted level origin type user  lines: account cc value (date when not the voucher's)
//  1        1      Y      0     0     1    7    2 1 100 "a", 5 1 -100, 2 3 -30 (01-20), 11 0 999
//  2        2      Y      0     0     2    8    4 2 100 $, 5 2 -100 $   (02-10, at 3.75)
//  3        3      N      0     0     1    7    3 3 50     (03-01)
//  4        1      Y      0    56     1    7    2 0 7      (01-25)
//  5        1      Y      2     0     1    7    3 0 20     (01-06)
//
// The line of voucher 2 on account 4 alone is audited.
void SaveLedgerVouchers(Tu_session& s) {
  // Builds the callback that fills in a voucher's header while it is being saved. The inner lambda
  // captures by value because it runs after this call has returned, when the parameters are gone.
  const auto header = [](int br, int level, int origin, int user) {
    return [=](TBC_Bond& b) {
      b.bond_brid = br;
      b.per_level = level;
      b.Bn_Orgin2 = origin;
      b.Bn_UserId = user;
    };
  };
  const auto v1 = header(1, 0, 0, 7);
  // A braced list is evaluated from left to right, so the vouchers are saved in the order written
  // and can be numbered 1 to 5. Moving an entry changes the numbers that the audit update and the
  // tests use.
  const std::vector<int> ids{
      test::SaveVoucher(s, LedgerDay(1, 5), {{.acc = 2, .val = 100, .note = "a", .cc = 1}, {.acc = 5, .val = -100, .cc = 1},
                                       {.acc = 2, .val = -30, .cc = 3}, {.acc = 11, .val = 999}},
                        true, 1, 0, "",
                        [&](TBC_Bond& b) {
                          v1(b);
                          // Items count from 0, so this is the -30 line. Its date now differs from
                          // the voucher's 5 January, which shows whether a date filter reads the
                          // line or the voucher: "from the 6th" must count -30 but not the 100
                          // beside it.
                          b.Acc_moneymovesList->GetItem(2)->Setmm_date(LedgerDay(1, 20));
                        }),
      test::SaveVoucher(s, LedgerDay(2, 10),
                        {{.acc = 4, .val = 100, .cur = 2, .rate = 3.75, .cc = 2},
                         {.acc = 5, .val = -100, .cur = 2, .rate = 3.75, .cc = 2}},
                        true, 2, 0, "", header(2, 0, 0, 8)),
      test::SaveVoucher(s, LedgerDay(3, 1), {{.acc = 3, .val = 50, .cc = 3}}, false, 1, 0, "", header(3, 0, 0, 7)),
      test::SaveVoucher(s, LedgerDay(1, 25), {{.acc = 2, .val = 7}}, true, 1, 0, "", header(1, 0, 56, 7)),
      test::SaveVoucher(s, LedgerDay(1, 6), {{.acc = 3, .val = 20}}, true, 1, 0, "", header(1, 2, 0, 7)),
  };
  // The statement below and the "without voucher 1" case name vouchers by number, so other numbers
  // would make them act on the wrong ones. Throwing here stops the setup before any sum is
  // compared.
  if (ids != std::vector<int>{1, 2, 3, 4, 5}) throw std::runtime_error("vouchers not numbered 1 to 5");
  // Stands for the suite's auditing, which marks lines outside this system.
  s.Connection().execute_script("update acc_moneymoves set mm_audit=1 where MM_Bn_Id=2 and MM_Acc_Id=4");
}

// Fixture for the voucher tests. GoogleTest makes a new object for each test, so filters_ and acc_
// start fresh, but the database stays for the whole suite: a test that adds rows to a stored table
// has to remove them again.
class LedgerBalance : public test::AccountReportSuite {
 protected:
  static void SetUpTestSuite() {
    StartAccountSuite(test::kLedgerAccounts);
    test::RegisterDocumentSaves();
    SaveLedgerVouchers(*test::ReportSession(db_));
  }
  void SetUp() override {
    ReportSuite::SetUp();
    // Below the level 2 of voucher 5, so a balance that checks permissions loses that voucher's
    // 20: 472 becomes 452. The other cases leave CheckPermissions alone and still count it.
    filters_.UserLevel = 1;
  }

  static TeacherBookParams Base() { return test::LedgerBase(); }
  double Bal(const TeacherBookParams& p) { return acc().Teacher_BookF(p); }
  Tconnection& conn() { return session_->Connection(); }
  // Builds the helper on first use, so a test can set filters_ beforehand, and then keeps it for
  // the rest of the test. The dated rates test also changes filters_ afterwards and expects the
  // same helper to follow.
  TBc_AccFunctions& acc() {
    if (!acc_) acc_ = std::make_unique<TBc_AccFunctions>(&conn(), filters_);
    return *acc_;
  }

  // Declared before acc_, so it is destroyed after the helper that was built from it.
  SessionFilters filters_;
  std::unique_ptr<TBc_AccFunctions> acc_;
};

TEST_F(LedgerBalance, BalanceUnderEachFilterEqualsTheHandSum) {
  // One change to the base parameters and the balance it must give. The sums show which lines
  // count: the account list {3, 5} gives 375 + 20 - 100 - 375 = -80, where 375 is on account 4,
  // reached through account 3. In dollars the riyal lines make 90 / 3.75 = 24 and the dollar line
  // adds 100, so 124; the 7 of voucher 4 adds nothing.
  struct Case {
    const char* name;
    void (*set)(TeacherBookParams&);
    double want;
  } cases[] = {
      // 100 + 100*3.75 - 30 + 7 + 20: account 11 and the unposted voucher stay out.
      {"sub-tree", [](TeacherBookParams&) {}, 472},
      {"inner node", [](TeacherBookParams& p) { p.Acc_ID = 3; }, 375 + 20},
      {"posted and unposted", [](TeacherBookParams& p) { p.Acc_ID = 3, p.GetUnPostedBn = true; }, 375 + 20 + 50},
      {"unposted only", [](TeacherBookParams& p) { p.Acc_ID = 3, p.GetPostedBn = false, p.GetUnPostedBn = true; }, 50},
      {"January",
       [](TeacherBookParams& p) { p.DFrom = TDateTime::FromDate(2026, 1, 1), p.DTo = TDateTime::FromDate(2026, 1, 31); },
       100 - 30 + 7 + 20},
      {"from the 6th", [](TeacherBookParams& p) { p.DFrom = TDateTime::FromDate(2026, 1, 6); }, -30 + 7 + 20 + 375},
      {"branch with sub-branches", [](TeacherBookParams& p) { p.BrId = 1, p.GetSubBranshers = true; }, 472},
      {"branch alone", [](TeacherBookParams& p) { p.BrId = 1; }, 100 - 30 + 7 + 20},
      {"other branch", [](TeacherBookParams& p) { p.BrId = 2; }, 375},
      {"cost centre with sub-centre", [](TeacherBookParams& p) { p.CC = 1; }, 100 + 375},
      {"leaf cost centre", [](TeacherBookParams& p) { p.CC = 3; }, -30},
      {"debit side", [](TeacherBookParams& p) { p.AccMovementType = 1; }, 100 + 375 + 7 + 20},
      {"credit side", [](TeacherBookParams& p) { p.AccMovementType = 2; }, -30},
      {"without voucher 1", [](TeacherBookParams& p) { p.withoutbondid = 1; }, 375 + 7 + 20},
      {"audited lines", [](TeacherBookParams& p) { p.AuditBnStat = 1; }, 375},
      {"unaudited lines", [](TeacherBookParams& p) { p.AuditBnStat = 0; }, 472 - 375},
      {"arguments without a known meaning",
       [](TeacherBookParams& p) { p.Bid = 1, p.fact = 3, p.GrpByBransh = true, p.GrpByFinallAccList = {1}; }, 472},
      {"privacy level", [](TeacherBookParams& p) { p.CheckPermissions = true; }, 472 - 20},
      {"user", [](TeacherBookParams& p) { p.UserId = 8; }, 375},
      {"voucher types", [](TeacherBookParams& p) { p.bn_list = IntArray{2}; }, 375},
      {"line currency", [](TeacherBookParams& p) { p.GetSpecificCur = true, p.Pr_Id = 2, p.Pr_equal = 3.75; }, 100},
      // Dollars at 3.75: riyal lines divided, the dollar line as it is, the difference voucher 0.
      {"into dollars", [](TeacherBookParams& p) { p.Pr_Id = 2, p.Pr_equal = 3.75; }, (100 - 30 + 20) / 3.75 + 100},
      {"rate 0 takes the currency's rate", [](TeacherBookParams& p) { p.Pr_Id = 2, p.Pr_equal = 0; },
       (100 - 30 + 20) / 3.75 + 100},
      {"account list", [](TeacherBookParams& p) { p.Acc_ID = 0, p.AccList = {3, 5}; }, 375 + 20 - 100 - 375},
      {"nothing matches", [](TeacherBookParams& p) { p.DFrom = TDateTime::FromDate(2027, 1, 1); }, 0},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that no filter carries over into the next one.
    TeacherBookParams p = Base();
    c.set(p);
    // The streamed text is evaluated only when the check fails, so the SQL is built a second time
    // just for a failing case.
    EXPECT_NEAR(Bal(p), c.want, 1e-9) << c.name << "\n" << acc().Teacher_BookSql(p);
  }
}

// The ledger report over the year, posted and unposted lines: the audit filter, the audit mark of
// each line, and the audited and unaudited totals.
TEST_F(LedgerBalance, LedgerReportSplitsAuditedLines) {
  // Runs a new report for one audit choice: -1 lists both kinds of line, 1 the audited ones and 0
  // the unaudited ones.
  const auto ledger = [&](int audit) {
    auto report = Report(25, {{"Frame_Acc1", 1}, {"Frm_Currency", 1}, {"frm_period", 9}},
                         {{"DFrom", LedgerDay(1, 1)}, {"DTo", LedgerDay(12, 31)}, {"cb_audit_ledger", audit},
                          {"GetAuditedBalance", true}});
    return Run(*report);
  };
  const boost::json::object all = ledger(-1);
  const std::string yes = TermText(3901), no = TermText(2424);
  // Rows come by line date, not by voucher: 100 (01-05), 20 (01-06), -30 (01-20), 7 (01-25), 375
  // (02-10), 50 (03-01). The audited dollar line is therefore the fifth.
  EXPECT_EQ(Texts(all, "mm_audit"), (std::vector<std::string>{no, no, no, no, yes, no}));
  EXPECT_EQ(Total(all, "audit"), Money(375));
  EXPECT_EQ(Total(all, "notaudit"), Money(100 + 20 - 30 + 7 + 50));
  EXPECT_EQ(Column(ledger(1), "bal"), (std::vector<double>{375}));
  // The running balance is made from the listed rows alone. Without the audited 375 it goes 100,
  // 120, 90, 97 and then 97 + 50 = 147.
  EXPECT_EQ(Column(ledger(0), "bal"), (std::vector<double>{100, 120, 90, 97, 147}));
}

TEST_F(LedgerBalance, DatedRatesConvertEachLineAtItsDay) {
  // Set before the first balance. With it on, the dated rate wins over the 3.75 passed in
  // Pr_equal: the January lines give 90 / 3.5, about 25.71, instead of 24.
  filters_.UseCurrencyBulletin = true;
  TeacherBookParams p = Base();
  p.Pr_Id = 2;
  p.Pr_equal = 3.75;
  // January lines at 3.5, the February dollar line as it is.
  EXPECT_NEAR(Bal(p), (100 - 30 + 20) / 3.5 + 100, 1e-9);
  EXPECT_DOUBLE_EQ(acc().GetCurEqual(2, TDateTime::FromDate(2026, 1, 15)), 3.5);
  EXPECT_DOUBLE_EQ(acc().GetCurEqual(2, TDateTime::FromDate(2026, 2, 15)), 3.75);
  // The basic currency is the unit of every rate, whatever a dated row says of it; no currency
  // (0) converts nothing.
  conn().execute_script("insert into currency_bulletin (cb_curid,cb_Sdate,cb_Edate,cb_CurEqaul) values "
                        "(1,'2026-01-01','2026-01-31',2)");
  for (int id : {1, 0, -1}) EXPECT_DOUBLE_EQ(acc().GetCurEqual(id, TDateTime::FromDate(2026, 1, 15)), 1) << id;
  // Later tests of the suite use the same database, so the extra row must go. The checks above are
  // EXPECT, not ASSERT, so a failed one still reaches this line.
  conn().execute_script("delete from currency_bulletin where cb_curid=1");
  // The helper already exists here, so this also checks that it reads the switch at the time of
  // the call: the same January day now gives 3.75 instead of 3.5.
  filters_.UseCurrencyBulletin = false;
  EXPECT_DOUBLE_EQ(acc().GetCurEqual(2, TDateTime::FromDate(2026, 1, 15)), 3.75);
}

TEST_F(LedgerBalance, OutsideTextsStayValues) {
  TeacherBookParams p = Base();
  // The entry that is not a number is dropped and the others keep their order, so only 3 and 5
  // reach the SQL.
  p.bn_list = ParseIdList("3,x,5");
  EXPECT_NE(acc().Teacher_BookSql(p).find("Bond_Type_ID in (3,5)"), std::string::npos);
  p = Base();
  // The quotes must stay part of the compared text. No line has this note, so the balance is 0; if
  // the text ended the literal early, its "or" would let other lines in.
  p.BnDetCustomFieldsCondition = {{"MM_Note", "a' or '1'='1"}};
  EXPECT_NEAR(Bal(p), 0, 1e-9);
  p.BnDetCustomFieldsCondition = {{"MM_Note", "a"}};
  EXPECT_NEAR(Bal(p), 100, 1e-9);
  // The first member of the pair is a column name, which cannot be passed as a quoted value. A
  // name that carries an expression is refused with an exception before any balance is returned.
  p.BnDetCustomFieldsCondition = {{"MM_Note=MM_Note or 1", "a"}};
  EXPECT_THROW(Bal(p), std::invalid_argument);
}

TEST_F(LedgerBalance, RunsOnTheCallersQuery) {
  std::unique_ptr<TQuery> q = conn().CreateQuery();
  TeacherBookParams p = Base();
  // The parameters hold a plain pointer and q stays the owner, so q must live until the last
  // balance has run.
  p.AQry = q.get();
  EXPECT_NEAR(Bal(p), 472, 1e-9);
  EXPECT_NEAR(Bal(p), 472, 1e-9);  // a second run reuses it
}

TEST_F(LedgerBalance, NewestLinePerAccount) {
  // Returns the newest line of each account as one text, for all lines (0) or for credit lines
  // only (2). The helper only appends its statements to sql and returns the table's name; they run
  // together with the select below, which reads that table.
  auto run = [&](int kind) {
    SqlLines sql;
    EXPECT_EQ(acc().GetLastAccMoveTbl(sql, kind, 0, TDateTime(), TDateTime(), 1, 1, 0, 0, true, false, false,
                                      "last_tmp", false),
              "last_tmp");
    // The order inside group_concat makes the text comparable, and the cast to double drops
    // trailing decimal zeros, so 375 is not printed with them.
    sql.Add("select group_concat(concat(MM_Acc_Id,':',mDate,':',cast(mm_Val as double)) order by MM_Acc_Id) from last_tmp;");
    return conn().RunSelect(sql.Text()).ToString();
  };
  // Values are in the basic currency (100 dollars are 375), and the unposted 50 of voucher 3
  // counts as the newest line on account 3.
  EXPECT_EQ(run(0), "2:2026-01-25:7,3:2026-03-01:50,4:2026-02-10:375,5:2026-02-10:-375,11:2026-01-05:999");
  // Accounts 3, 4 and 11 have no credit line and so have no row. Account 2 goes back to its -30 of
  // 20 January.
  EXPECT_EQ(run(2), "2:2026-01-20:-30,5:2026-02-10:-375");
}

// Account 20, a client's account beside the accounts above, with client 1 on it (client account
// 1) and item 1 to sell from store 1.
const char* kClientAccount = R"(
insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,acc_domain,Acc_Type,Cur_id,per_level,acc_uuid) values
 (20,'20','Client',0,'20',2,1,0,uuid());
insert into client (Client_ID,Client_Name,Client_Acc_ID,Cur_Id,per_level,client_uuid) values (1,'Client',20,1,0,uuid());
insert into client_accs (Client_accId,acc_id,client_acc_type,client_id,client_accs_uuid) values (1,20,'Main',1,uuid());
insert into material (Material_id,Material_aname,Material_ename,Material_code,Material_Class_ID,cur_id,per_level,mat_isfrez,
 material_uuid) values (1,'Pen','Pen','P1',1,1,0,'N',uuid());
insert into units (Ut_Id,ut_name,Ut_Mat_ID,Ut_Equal,Ut_Sell_Price,ut_barcode,ut_uuid) values (1,'pc',1,1,100,'',uuid());
)";

// Account 20's lines from bills and notes, saved in this order (cheques are received into
// account 2 and collected into account 3):
//   bill A (credit sale)     500 the client's line, 40 an extra account, 60 an extra account that
//                            changes cost (both against account 5)
//   voucher V                -70 its own cheque, left open; -25 a line without a note. The
//                            cheque's id is bill A's: bill A's lines must not be taken for it
//   cheque C                 -200, then collected whole
//   cheque O                 -150, left open
//   bill B (credit sale)     5
class LedgerBillsAndNotes : public LedgerBalance {
 protected:
  // Hides the base fixture's setup, so vouchers 1 to 5 are not saved in this suite. The account
  // script comes first in the joined text, and the client's rows are added after it.
  static void SetUpTestSuite() {
    StartSuite(std::string(test::kLedgerAccounts) + test::kStoreAndClass + kClientAccount);
    test::RegisterDocumentSaves();
    SaveDocuments(*test::ReportSession(db_));
  }
  // The order of saving matters: bill A and the voucher's cheque must be the first of their kinds
  // to end up with the same id, so the other cheques and bill B come after them.
  static void SaveDocuments(Tu_session& s) {
    const TDateTime day = TDateTime::FromDate(2026, 4, 1);
    const int sale = test::SaveBillType(s, "Sale", -1, 2, 5);
    bill_a_ = test::SaveCreditBill(s, sale, day, 1, 1, {{1, 1, 500}}, {}, [](TBC_bill& b) {
      // Two extra accounts that differ in value and in the cost flag, so each BillAccsType gives
      // its own sum: 40 without the flag, 60 with it, 100 for both.
      for (const auto& [value, cost] : {std::pair{40.0, false}, {60.0, true}}) {
        TDC_OtherAccounts& e = b.OtherAccountsList().Add(false, nullptr);
        e.SetAccId(20);
        e.SetRAccid(5);
        e.SetMadean(value);
        e.SetChangeCost(cost);
      }
    });
    // Filled in by NoteTypeWithCollection with the operation that later collects cheque C.
    int collect = 0;
    const int cheque = test::NoteTypeWithCollection(s, "Cheque", 2, 3, collect);
    test::SaveVoucher(s, day, {{.acc = 20, .val = -25, .ca = 1}, {.acc = 3, .val = 25}}, true, 0, 0, "",
                      [&](TBC_Bond& v) {
                        v.MutiPaper->SetPaperTypeId(cheque);
                        // The cheque is added to the voucher beside its lines, so its 70 is not in
                        // the list above. On account 20 the voucher gives -25 from its line and
                        // -70 from the cheque.
                        TBC_PaperNote& n = *v.MutiPaper->CreatePaperNote();
                        n.pn_number = "V-1";
                        n.pn_value = 70;
                        n.pn_fto_accid = 20;
                        n.pn_ClientId = 1;
                        n.pn_Client_accid = 1;
                        n.pn_releasedate = day;
                        n.pn_MaturityDate = day.AddDays(30);
                      });
    const int own_note = static_cast<int>(
        s.Connection().RunSelect("select max(pn_id) from paper_note where pn_orgin=4", Variant(0)).ToInt64());
    // Without equal ids the tests would pass even if lines were matched by id alone. With them,
    // such a match would take bill A for an open cheque, and "collected notes only" would lose 600
    // and give -220 instead of 380.
    if (own_note != bill_a_) throw std::runtime_error("the voucher's cheque does not share bill A's id");
    const std::vector<int> cheques = test::SaveNotes(
        s, {{"C-1", cheque, 20, 1, 1, 200, day}, {"O-1", cheque, 20, 1, 1, 150, day}});
    // Collecting the full 200 makes C the only collected cheque, so the collected filter keeps
    // -200 and leaves out the -150 of O and the -70 of the voucher.
    test::CollectNote(s, cheques[0], collect, 200, day.AddDays(1));
    bill_b_ = test::SaveCreditBill(s, sale, day, 1, 1, {{1, 1, 5}});
  }
  static TeacherBookParams Client() {
    TeacherBookParams p = Base();
    p.Acc_ID = 20;
    return p;
  }
  // The bills a caller lists in its work table of bill ids.
  void ListBills(const std::vector<int>& bills) {
    // The cases run on one connection, where a temporary table outlives the case that made it.
    // Dropping it first keeps the ids of an earlier case out of this list.
    conn().RunCommand("drop temporary table if exists BillList_TEMP");
    // The table exists only on this connection, which is also the one the balance helper was
    // given. The primary key makes a repeated bill id fail on insert.
    conn().RunCommand("create temporary table BillList_TEMP (billid int primary key) engine=memory");
    for (int id : bills) conn().RunCommand("insert into BillList_TEMP values (" + std::to_string(id) + ")");
  }

  // Static because the suite's setup fills them before any test object exists. They are set only
  // at run time, so the case table must be built inside the test body.
  static inline int bill_a_ = 0, bill_b_ = 0;
};

TEST_F(LedgerBillsAndNotes, BalanceUnderEachFilterEqualsTheHandSum) {
  struct Case {
    const char* name;
    std::vector<int> bills;  // the listed bills, when `listed`
    // Tells an empty list from no list. The "empty bill list" case still creates the table, with
    // no rows, and must give 0 rather than the 160 of the unfiltered account.
    bool listed;
    void (*set)(TeacherBookParams&);
    double want;
  } cases[] = {
      {"every line", {}, false, [](TeacherBookParams&) {}, 500 + 40 + 60 + 5 - 200 - 150 - 70 - 25},
      // The open cheques O and V's own do not count as paid yet.
      {"collected notes only", {}, false, [](TeacherBookParams& p) { p.JustGetCollectedPn = true; },
       500 + 40 + 60 + 5 - 200 - 25},
      {"other and cost-changing accounts", {}, false, [](TeacherBookParams& p) { p.BillAccsType = 1; }, 40 + 60},
      {"cost-changing accounts", {}, false, [](TeacherBookParams& p) { p.BillAccsType = 2; }, 60},
      {"other accounts", {}, false, [](TeacherBookParams& p) { p.BillAccsType = 3; }, 40},
      {"any bill-voucher line", {}, false, [](TeacherBookParams& p) { p.BillAccsType = 4; }, 500 + 40 + 60 + 5},
      {"listed bill", {bill_a_}, true, [](TeacherBookParams& p) { p.BillFilterTbName = "BillList_TEMP"; },
       500 + 40 + 60},
      {"listed bills", {bill_a_, bill_b_}, true, [](TeacherBookParams& p) { p.BillFilterTbName = "billlist_temp"; },
       500 + 40 + 60 + 5},
      {"empty bill list", {}, true, [](TeacherBookParams& p) { p.BillFilterTbName = "BillList_TEMP"; }, 0},
      {"listed bill and account kind", {bill_b_}, true,
       [](TeacherBookParams& p) { p.BillFilterTbName = "BillList_TEMP", p.BillAccsType = 1; }, 0},
  };
  for (const Case& c : cases) {
    // The table must be there before the balance reads it by name. One case passes that name in
    // lower case and must find the same bills.
    if (c.listed) ListBills(c.bills);
    TeacherBookParams p = Client();
    c.set(p);
    EXPECT_NEAR(Bal(p), c.want, 1e-9) << c.name << "\n" << acc().Teacher_BookSql(p);
  }
}

}  // namespace
}  // namespace quenda
