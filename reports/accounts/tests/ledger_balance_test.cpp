// The ledger balance helper over vouchers saved through the voucher object.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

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

namespace quenda {
namespace {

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
  const auto header = [](int br, int level, int origin, int user) {
    return [=](TBC_Bond& b) {
      b.bond_brid = br;
      b.per_level = level;
      b.Bn_Orgin2 = origin;
      b.Bn_UserId = user;
    };
  };
  const auto v1 = header(1, 0, 0, 7);
  const std::vector<int> ids{
      test::SaveVoucher(s, LedgerDay(1, 5), {{.acc = 2, .val = 100, .note = "a", .cc = 1}, {.acc = 5, .val = -100, .cc = 1},
                                       {.acc = 2, .val = -30, .cc = 3}, {.acc = 11, .val = 999}},
                        true, 1, 0, "",
                        [&](TBC_Bond& b) {
                          v1(b);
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
  if (ids != std::vector<int>{1, 2, 3, 4, 5}) throw std::runtime_error("vouchers not numbered 1 to 5");
  // Stands for the suite's auditing, which marks lines outside this system.
  s.Connection().execute_script("update acc_moneymoves set mm_audit=1 where MM_Bn_Id=2 and MM_Acc_Id=4");
}

class LedgerBalance : public test::AccountReportSuite {
 protected:
  static void SetUpTestSuite() {
    StartAccountSuite(test::kLedgerAccounts);
    test::RegisterDocumentSaves();
    SaveLedgerVouchers(*test::ReportSession(db_));
  }
  void SetUp() override {
    ReportSuite::SetUp();
    filters_.UserLevel = 1;
  }

  static TeacherBookParams Base() { return test::LedgerBase(); }
  double Bal(const TeacherBookParams& p) { return acc().Teacher_BookF(p); }
  Tconnection& conn() { return session_->Connection(); }
  TBc_AccFunctions& acc() {
    if (!acc_) acc_ = std::make_unique<TBc_AccFunctions>(&conn(), filters_);
    return *acc_;
  }

  SessionFilters filters_;
  std::unique_ptr<TBc_AccFunctions> acc_;
};

TEST_F(LedgerBalance, BalanceUnderEachFilterEqualsTheHandSum) {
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
    TeacherBookParams p = Base();
    c.set(p);
    EXPECT_NEAR(Bal(p), c.want, 1e-9) << c.name << "\n" << acc().Teacher_BookSql(p);
  }
}

// The ledger report over the year, posted and unposted lines: the audit filter, the audit mark of
// each line, and the audited and unaudited totals.
TEST_F(LedgerBalance, LedgerReportSplitsAuditedLines) {
  const auto ledger = [&](int audit) {
    auto report = Report(25, {{"Frame_Acc1", 1}, {"Frm_Currency", 1}, {"frm_period", 9}},
                         {{"DFrom", LedgerDay(1, 1)}, {"DTo", LedgerDay(12, 31)}, {"cb_audit_ledger", audit},
                          {"GetAuditedBalance", true}});
    return Run(*report);
  };
  const boost::json::object all = ledger(-1);
  const std::string yes = TermText(3901), no = TermText(2424);
  EXPECT_EQ(Texts(all, "mm_audit"), (std::vector<std::string>{no, no, no, no, yes, no}));
  EXPECT_EQ(Total(all, "audit"), Money(375));
  EXPECT_EQ(Total(all, "notaudit"), Money(100 + 20 - 30 + 7 + 50));
  EXPECT_EQ(Column(ledger(1), "bal"), (std::vector<double>{375}));
  EXPECT_EQ(Column(ledger(0), "bal"), (std::vector<double>{100, 120, 90, 97, 147}));
}

TEST_F(LedgerBalance, DatedRatesConvertEachLineAtItsDay) {
  filters_.UseCurrencyBulletin = true;
  TeacherBookParams p = Base();
  p.Pr_Id = 2;
  p.Pr_equal = 3.75;
  // January lines at 3.5, the February dollar line as it is.
  EXPECT_NEAR(Bal(p), (100 - 30 + 20) / 3.5 + 100, 1e-9);
  EXPECT_DOUBLE_EQ(acc().GetCurEqual(2, TDateTime::FromDate(2026, 1, 15)), 3.5);
  EXPECT_DOUBLE_EQ(acc().GetCurEqual(2, TDateTime::FromDate(2026, 2, 15)), 3.75);
  filters_.UseCurrencyBulletin = false;
  EXPECT_DOUBLE_EQ(acc().GetCurEqual(2, TDateTime::FromDate(2026, 1, 15)), 3.75);
}

TEST_F(LedgerBalance, OutsideTextsStayValues) {
  TeacherBookParams p = Base();
  p.bn_list = ParseIdList("3,x,5");
  EXPECT_NE(acc().Teacher_BookSql(p).find("Bond_Type_ID in (3,5)"), std::string::npos);
  p = Base();
  p.BnDetCustomFieldsCondition = {{"MM_Note", "a' or '1'='1"}};
  EXPECT_NEAR(Bal(p), 0, 1e-9);
  p.BnDetCustomFieldsCondition = {{"MM_Note", "a"}};
  EXPECT_NEAR(Bal(p), 100, 1e-9);
  p.BnDetCustomFieldsCondition = {{"MM_Note=MM_Note or 1", "a"}};
  EXPECT_THROW(Bal(p), std::invalid_argument);
}

TEST_F(LedgerBalance, RunsOnTheCallersQuery) {
  std::unique_ptr<TQuery> q = conn().CreateQuery();
  TeacherBookParams p = Base();
  p.AQry = q.get();
  EXPECT_NEAR(Bal(p), 472, 1e-9);
  EXPECT_NEAR(Bal(p), 472, 1e-9);  // a second run reuses it
}

TEST_F(LedgerBalance, NewestLinePerAccount) {
  auto run = [&](int kind) {
    SqlLines sql;
    EXPECT_EQ(acc().GetLastAccMoveTbl(sql, kind, 0, TDateTime(), TDateTime(), 1, 1, 0, 0, true, false, false,
                                      "last_tmp", false),
              "last_tmp");
    sql.Add("select group_concat(concat(MM_Acc_Id,':',mDate,':',cast(mm_Val as double)) order by MM_Acc_Id) from last_tmp;");
    return conn().RunSelect(sql.Text()).ToString();
  };
  EXPECT_EQ(run(0), "2:2026-01-25:7,3:2026-03-01:50,4:2026-02-10:375,5:2026-02-10:-375,11:2026-01-05:999");
  EXPECT_EQ(run(2), "2:2026-01-20:-30,5:2026-02-10:-375");
}

}  // namespace
}  // namespace quenda
