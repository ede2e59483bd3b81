// The accounts' stored balances follow the journal through every write of a voucher: save, edit,
// posting and unposting, delete; under sessions saving at once; under a connection killed at any
// statement of a save; and the company-wide rebuild gives zeroed figures back.
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/db/my_connection.h"
#include "masterdata/accounts/acc_chart.h"
#include "vouchers/bc_bond.h"
#include "vouchers/tests/balance_check.h"
#include "vouchers/tests/vouchers_fixture.h"

namespace quenda::test {
namespace {

class BalancesTest : public VouchersDbTest {
 protected:
  std::string Drift() { return BalanceDrift(db()); }
  std::string Stored(int acc) { return StoredBalance(db(), acc); }
  static std::unique_ptr<TBC_Bond> VoucherOf(Tu_session& s, std::initializer_list<std::pair<int, double>> lines) {
    auto b = std::make_unique<TBC_Bond>(s, true);
    b->SetBond_Type_ID(0);
    b->Bn_Date = TDateTime::FromDate(2025, 3, 10);
    for (const auto& [acc, val] : lines) AddLine(*b, acc, val);
    return b;
  }
  static void Edit(Tu_session& s, int id, std::initializer_list<std::pair<int, double>> lines,
                   TBnPostType post = BEA_Default) {
    TBC_Bond edit(s, true);
    ASSERT_TRUE(edit.LoadBond(id));
    edit.Acc_moneymovesList->Clear();
    for (const auto& [acc, val] : lines) AddLine(edit, acc, val);
    edit.SaveData(Myedit, true, false, true, "getnewuuid", false, false, false, post, true);
  }
  std::vector<std::unique_ptr<Tu_session>> Stations(int count) {
    std::vector<std::unique_ptr<Tu_session>> out;
    for (int i = 0; i < count; ++i) {
      out.push_back(NewSuiteSession());
      EXPECT_TRUE(out.back()->OpenCompanyConnection());
      out.back()->user().UserID = 1;
    }
    return out;
  }
};

TEST_F(BalancesTest, EveryWriteOfAVoucherKeepsTheFiguresEqualToTheJournal) {
  // 81 lies below 80 (acc_domain "80.81"): the parent carries its sums.
  const int cash = Save(*Voucher({{10, 100}, {30, -100}}));
  EXPECT_EQ(Stored(10), "100 0 100");
  EXPECT_EQ(Stored(30), "0 -100 -100");
  const int son = Save(*Voucher({{81, 40}, {10, -15}, {10, -25}}));
  EXPECT_EQ(Stored(80), "40 0 40");
  EXPECT_EQ(Stored(10), "100 -40 60");
  EXPECT_EQ(Drift(), "");

  const int draft = Save(*Voucher({{20, 7}, {30, -7}}), BEA_NotPosted);
  EXPECT_EQ(Stored(20), "0 0 0") << "unposted lines do not count";
  TBC_Bond post(*session, true);
  ASSERT_TRUE(post.LoadBond(draft));
  ASSERT_TRUE(post.SetBnPosted());
  EXPECT_EQ(Stored(20), "7 0 7");

  struct Step {
    const char* what;
    std::function<void()> run;
  };
  const Step steps[] = {
      {"edit to other accounts and values", [&] { Edit(*session, cash, {{10, 60}, {20, -60}}); }},
      {"edit the parent's son", [&] { Edit(*session, son, {{82, 5}, {10, -5}}); }},
      {"unpost by an edit", [&] { Edit(*session, draft, {{20, 9}, {30, -9}}, BEA_NotPosted); }},
      {"post by an edit", [&] { Edit(*session, draft, {{20, 11}, {30, -11}}, BEA_Posted); }},
      {"delete", [&] { EXPECT_TRUE(DeleteBondById(*session, cash, false, true, true, "getnewuuid", true)); }},
      {"delete the other", [&] { EXPECT_TRUE(DeleteBondById(*session, son, false, true, true, "getnewuuid", true)); }},
  };
  for (const Step& step : steps) {
    step.run();
    EXPECT_EQ(Drift(), "") << step.what;
  }
  EXPECT_EQ(Stored(10), "0 0 0");
  EXPECT_EQ(Stored(80), "0 0 0");
  EXPECT_EQ(Stored(20), "11 0 11");
}

TEST_F(BalancesTest, TheRebuildGivesZeroedFiguresBack) {
  Save(*Voucher({{10, 250}, {30, -200}, {40, -50}}));
  Save(*Voucher({{81, 30}, {10, -30}}));
  Save(*Voucher({{20, 5}, {10, -5}}), BEA_NotPosted);
  // A line in dollars counts at its rate: 10 dollars at 3.75.
  auto dollars = Voucher({{25, 10}, {30, -37.5}});
  dollars->Acc_moneymovesList->GetItem(0)->SetCur_Id(2);
  dollars->Acc_moneymovesList->GetItem(0)->SetCur_Equal(3.75);
  Save(*dollars);
  EXPECT_EQ(Stored(25), "37.5 0 37.5");
  const std::string before = Text("select group_concat(concat(Acc_Id,':',acc_madeanBal,'/',acc_daenBal,'/',"
                                  "Acc_Balance) order by Acc_Id) from acc_account");
  Exec("update acc_account set acc_madeanBal=0, acc_daenBal=0, Acc_Balance=0");
  EXPECT_NE(Drift(), "");
  Exec("call acc_RecalcBalances()");
  EXPECT_EQ(Drift(), "");
  EXPECT_EQ(Text("select group_concat(concat(Acc_Id,':',acc_madeanBal,'/',acc_daenBal,'/',Acc_Balance) "
                 "order by Acc_Id) from acc_account"),
            before);
  EXPECT_EQ(Stored(10), "250 -30 220");  // the unposted voucher does not count
}

TEST_F(BalancesTest, AnAccountMovedUnderAnotherParentTakesItsFiguresAlong) {
  Save(*Voucher({{81, 40}, {30, -40}}));
  EXPECT_EQ(Stored(80), "40 0 40");
  TBC_acc_chart card(*session);
  ASSERT_TRUE(card.SetAccInfo(81));
  card.Acc_FatherAcc = 70;  // from under 80 (by its path) to under the expenses, which never moved
  ASSERT_EQ(card.update(false, false, false, false, false, ""), 81);
  EXPECT_EQ(Stored(80), "0 0 0");
  EXPECT_EQ(Stored(70), "40 0 40");
  EXPECT_EQ(Drift(), "");
  // the chart as the other tests know it
  Exec("update acc_account set Acc_FatherAcc=0, acc_domain=concat('80.',Acc_Id) where Acc_Id in (81,82);"
       "update acc_account set Acc_Sons=0 where Acc_Id=70; call acc_RecalcBalances()");
}

TEST_F(BalancesTest, SessionsPostingToOneCashAccountAtOnceLoseNoUpdate) {
  constexpr int kSessions = 8, kEach = 50;
  auto stations = Stations(kSessions);
  std::vector<std::string> errors(kSessions);
  {
    std::vector<std::jthread> workers;
    for (int i = 0; i < kSessions; ++i)
      workers.emplace_back([&, i] {
        Tu_session& s = *stations[static_cast<size_t>(i)];
        try {
          for (int n = 0; n < kEach; ++n) {
            TBC_Bond b(s, true);
            b.SetBond_Type_ID(0);
            // Half the sessions write the cash line last, so that saves touch the accounts
            // and their parents in crossing orders.
            const double v = 1 + n;
            if (i % 2 == 0) AddLine(b, 10, v);
            AddLine(b, 81, -v / 2);
            AddLine(b, i % 3 == 0 ? 30 : 82, -v / 2);
            if (i % 2 != 0) AddLine(b, 10, v);
            Save(b);
            if (n % 10 == 9) Edit(s, b.Bn_Id, {{10, v + 1}, {30, -v - 1}});
            if (n == 24) DeleteBondById(s, b.Bn_Id, false, true, true, "getnewuuid", true);
          }
        } catch (const std::exception& e) {
          errors[static_cast<size_t>(i)] = e.what();
        }
      });
  }
  for (const std::string& e : errors) EXPECT_EQ(e, "");
  EXPECT_EQ(Drift(), "");
  // 8 sessions x (1 + ... + 50, plus 1 for each of the 5 edited vouchers, less the deleted 25)
  EXPECT_EQ(Stored(10), "10040 0 10040");
}

TEST_F(BalancesTest, AConnectionKilledAtAnyStatementOfASaveLeavesTheFiguresEqual) {
  Save(*Voucher({{10, 100}, {30, -100}}));
  const int edited = Save(*Voucher({{81, 20}, {10, -20}}));
  // How many statements one save sends, so that each kill falls on one of them.
  int statements = 0;
  {
    auto station = Stations(1);
    station[0]->Connection().get_my_connection()->SetOnStatement([&](std::string_view) { ++statements; });
    Save(*VoucherOf(*station[0], {{10, 5}, {82, -5}}));
    station[0]->Connection().get_my_connection()->SetOnStatement(nullptr);
  }
  ASSERT_GT(statements, 3);
  Tconnection killer(session->Connection().Settings());
  std::mt19937 random(20261218);
  std::uniform_int_distribution<int> at(1, statements);
  int failed = 0;
  for (int round = 0; round < 100; ++round) {
    // A workstation of its own each round: a killed connection is not used again.
    auto station = Stations(1);
    TMyConnection& link = *station[0]->Connection().get_my_connection();
    const unsigned long target = link.ServerThreadId();
    const int kill_at = at(random);
    int seen = 0;
    link.SetOnStatement([&](std::string_view) {
      if (++seen == kill_at) killer.RunCommand("KILL " + std::to_string(target));
    });
    try {
      if (round % 2 == 0)
        Save(*VoucherOf(*station[0], {{10, 1 + round}, {82, -1 - round}}));
      else
        Edit(*station[0], edited, {{81, 20 + round}, {10, -20 - round}});
    } catch (const std::exception&) {
      ++failed;
    }
    link.SetOnStatement(nullptr);
    ASSERT_EQ(Drift(), "") << "round " << round << ", killed at statement " << kill_at;
  }
  EXPECT_GT(failed, 50);  // the kills did land inside saves
}

}  // namespace
}  // namespace quenda::test
