// The account card's refusals that hang on journal lines, with the lines made by saving vouchers:
// a currency in use cannot be dropped from the account, nor an account with lines deleted until
// its vouchers are gone; a deleted client's account with lines stays as an ordinary account, and
// the branches learn of it.
#include <string>

#include "masterdata/accounts/acc_chart.h"
#include "masterdata/clients/client.h"
#include "session/base/options.h"
#include "stock/writers/cascade_deletes.h"
#include "vouchers/bc_bond.h"
#include "vouchers/tests/vouchers_fixture.h"

namespace quenda::test {
namespace {

class AccChartJournalTest : public VouchersDbTest {
 protected:
  void TearDown() override {
    session->Options().lockClientOtherCur = false;
    VouchersDbTest::TearDown();
  }
};

TEST_F(AccChartJournalTest, DroppingACurrencyUsedByJournalLinesIsRefusedUnderTheLock) {
  TBC_acc_chart acc(*session);
  acc.Acc_Name = "Till";
  acc.Acc_Code = "1";
  acc.acc_curlist = {1, 2};
  const int id = acc.insert(false, true, false, false, false, "");
  ASSERT_GT(id, 0);
  auto dollars = Voucher({{id, 5}, {10, -18.75}});  // 5 dollars at 3.75 against the cash
  dollars->Acc_moneymovesList->GetItem(0)->SetCur_Id(2);
  dollars->Acc_moneymovesList->GetItem(0)->SetCur_Equal(3.75);
  ASSERT_GT(Save(*dollars), 0);
  session->Options().lockClientOtherCur = true;
  acc.acc_curlist = {1};
  EXPECT_EQ(ErrCodeOf([&] { acc.update(false, true, false, false, false, ""); }), 430);
  EXPECT_EQ(Text("select acc_curlist from acc_account where Acc_Id=" + std::to_string(id)), "1,2");
  session->Options().lockClientOtherCur = false;
  acc.update(false, true, false, false, false, "");
  EXPECT_EQ(Text("select acc_curlist from acc_account where Acc_Id=" + std::to_string(id)), "1");
}

TEST_F(AccChartJournalTest, AnAccountWithJournalLinesIsDeletedOnlyOnceItsVoucherIsGone) {
  TBC_acc_chart acc(*session);
  acc.Acc_Name = "Petty cash";
  acc.Acc_Code = "2";
  const int id = acc.insert(false, true, false, false, false, "");
  ASSERT_GT(id, 0);
  auto b = Voucher({{id, 5}, {10, -5}});
  ASSERT_GT(Save(*b), 0);
  EXPECT_EQ(ErrCodeOf([&] { acc.Delete(false, ""); }), 401);
  EXPECT_EQ(Int("select count(*) from acc_account where Acc_Id=" + std::to_string(id)), 1);
  EXPECT_TRUE(b->DelBond(false, false, true, "getnewuuid"));
  EXPECT_TRUE(acc.Delete(false, ""));
  EXPECT_EQ(Int("select count(*) from acc_account where Acc_Id=" + std::to_string(id)), 0);
}

TEST_F(AccChartJournalTest, ADeletedClientsAccountWithLinesBecomesOrdinaryThroughTheChart) {
  RegisterAccountChart();  // as the program's start-up does
  session->Options().ClientAcc = 10;
  TDC_Client client(*session);
  client.Client_Name = "Dana";
  ASSERT_TRUE(client.SaveData(true));
  const std::string acc = std::to_string(client.Client_Acc_ID);
  const std::string client_acc =
      Text("select Client_accId from client_accs where Client_ID=" + std::to_string(client.Client_ID));
  auto b = Voucher({{10, -7}});
  AddLine(*b, client.Client_Acc_ID, 7, std::stoi(client_acc));
  ASSERT_GT(Save(*b), 0);
  EXPECT_EQ(Text("select concat(Acc_Type,'/',acc_r_id) from acc_account where Acc_Id=" + acc), "2/" +
                std::to_string(client.Client_ID));
  // The company synchronises with its branches.
  TDC_Options::SaveOption_account(db(), "ptp_enabled", "1", "a_options");
  TDC_Options::SaveOption_account(db(), "ptp_syncid", "2", "a_options");
  Exec("delete from transactions_log");

  const int fresh_id = client.Client_ID;
  // The card asks no one and keeps a client with journal lines; a host that asks its user and
  // hears yes deletes it, its moves staying on the account it kept.
  EXPECT_FALSE(client.Delete());
  EXPECT_EQ(Int("select count(*) from client where Client_ID=" + std::to_string(fresh_id)), 1);
  EXPECT_EQ(Int("select count(*) from transactions_log"), 0);
  std::string asked;
  const bool deleted = DeleteClient(*session, fresh_id, "getnewuuid", [&](const std::string& text, bool) {
    asked = text;
    return true;
  });
  TDC_Options::SaveOption_account(db(), "ptp_enabled", "0", "a_options");
  TDC_Options::SaveOption_account(db(), "ptp_syncid", "0", "a_options");
  EXPECT_EQ(asked, TermText(4752));
  ASSERT_TRUE(deleted);
  EXPECT_EQ(Int("select count(*) from client where Client_ID=" + std::to_string(fresh_id)), 0);
  EXPECT_EQ(Int("select count(*) from acc_moneymoves where Client_accid=" + client_acc), 0);
  EXPECT_EQ(Int("select count(*) from acc_moneymoves where MM_Acc_Id=" + acc), 1);
  EXPECT_EQ(Text("select concat(Acc_Type,'/',acc_r_id) from acc_account where Acc_Id=" + acc), "0/0");
  EXPECT_EQ(Int("select count(*) from transactions_log where tran_orgin=6 and tran_type=2 and tran_id=" + acc), 1);
  // The delete took the client's account out of the voucher's lines: a copy loaded since deletes it.
  EXPECT_EQ(ErrCodeOf([&] { b->DelBond(false, false, true, "getnewuuid"); }), 1403);
  TBC_Bond fresh(*session, true);
  ASSERT_TRUE(fresh.LoadBond(b->Bn_Id));
  EXPECT_TRUE(fresh.DelBond(false, false, true, "getnewuuid"));
  TBC_acc_chart kept(*session);
  ASSERT_TRUE(kept.SetAccInfo(std::stoi(acc)));
  EXPECT_TRUE(kept.Delete(false, ""));
}

// An existing account chosen for a new client becomes the client's account, and the branches
// learn of it as they learn of the client.
TEST_F(AccChartJournalTest, AnAccountChosenForANewClientIsJournalled) {
  TBC_acc_chart acc(*session);
  session->Options().ClientAcc = 10;
  acc.Acc_Name = "Old supplier";
  acc.Acc_Code = "3";
  const int id = acc.insert(false, true, false, false, false, "");
  ASSERT_GT(id, 0);
  TDC_Options::SaveOption_account(db(), "ptp_enabled", "1", "a_options");
  TDC_Options::SaveOption_account(db(), "ptp_syncid", "2", "a_options");
  Exec("delete from transactions_log");
  TDC_Client client(*session);
  client.Client_Name = "Omar";
  client.Client_Acc_ID = id;
  client.AutoGenerateClientAccount = false;
  const bool saved = client.SaveData(true);
  TDC_Options::SaveOption_account(db(), "ptp_enabled", "0", "a_options");
  TDC_Options::SaveOption_account(db(), "ptp_syncid", "0", "a_options");
  ASSERT_TRUE(saved);
  const std::string acc_id = std::to_string(id);
  EXPECT_EQ(Text("select concat(Acc_Type,'/',acc_r_id) from acc_account where Acc_Id=" + acc_id),
            "2/" + std::to_string(client.Client_ID));
  EXPECT_EQ(Int("select count(*) from transactions_log where tran_orgin=6 and tran_type=2 and tran_id=" + acc_id), 1);
}

// The privacy level is offered to the sub-accounts only where there are some.
TEST_F(AccChartJournalTest, ANewPrivacyLevelIsOfferedToSubAccountsOnlyWhereThereAreSome) {
  struct Case {
    int account;
    bool asked;
  } cases[] = {{80, true}, {81, false}, {10, false}};
  for (const Case& c : cases) {
    TBC_acc_chart acc(*session);
    ASSERT_TRUE(acc.SetAccInfo(c.account));
    bool asked = false;
    acc.SetClassExternalEvents([&](const std::string& msg, bool) {
      asked |= msg.find("8735") != std::string::npos;
      return false;
    });
    acc.per_level = acc.per_level + 1;
    acc.update(false, false, false, false, false, "");
    EXPECT_EQ(asked, c.asked) << c.account;
    acc.per_level = acc.per_level - 1;
    acc.update(false, false, false, false, false, "");
  }
}

}  // namespace
}  // namespace quenda::test
