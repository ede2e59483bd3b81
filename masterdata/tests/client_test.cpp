// The client card: defaults, its rules, saving with the ledger account and client accounts in
// one transaction, the account and kind changes that follow, JSON and the access code, and the
// client business object with its figures.
#include <boost/json.hpp>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core/db/query.h"
#include "core/types/term_text.h"
#include "masterdata/accounts/acc_chart.h"
#include "masterdata/clients/client.h"
#include "masterdata/tests/helpers_fixture.h"
#include "session/base/user.h"

namespace quenda::test {
namespace {

// Every test starts with no clients, bills or money moves and with exactly two ledger accounts,
// 100 for customers and 200 for suppliers. That is why the tests can count whole tables.
class ClientTest : public HelpersDbTest {
 protected:
  void SetUp() override {
    HelpersDbTest::SetUp();
    Exec("delete from client; delete from client_accs; delete from acc_account; delete from acc_moneymoves; "
         "delete from acc_bonds; delete from bill; delete from bill_type; delete from a_options "
         "where OP_Var='DEF_clientsAcc'");
    Exec("insert into acc_account (Acc_Id, Acc_Code, Acc_Name, cur_id, acc_uuid) values "
         "(100,'1','Customers',1,uuid()), (200,'2','Suppliers',1,uuid())");
    // The test of the supplier right switches to user 7 and loads a set of rights for it; the
    // others save as user 1.
    session->user().UserID = 1;
    // New accounts are created under these two: a customer's under 100, a supplier's under 200.
    session->Options().ClientAcc = 100;
    session->Options().SupAcc = 200;
  }
  // A new customer with the name, saved with its checks.
  int SaveClient(const std::string& name, const std::string& mobile = "") {
    TDC_Client c(*session);
    c.Client_Name = name;
    c.Client_Mobile = mobile;
    // A fatal ASSERT cannot be used in a function that returns a value, so a failed save is
    // reported here and the test goes on.
    EXPECT_TRUE(c.SaveData(true));
    return c.Client_ID;
  }
  std::string Row(const std::string& sql) { return Text(sql); }
};

TEST_F(ClientTest, ANewCustomerGetsItsOwnAccountAndClientAccountInOneSave) {
  TDC_Client c(*session);
  EXPECT_TRUE(c.AutoGenerateClientAccount);
  EXPECT_EQ(c.pr_type, -1);
  EXPECT_EQ(c.Cur_Id, 1);
  EXPECT_TRUE(c.client_deliveryaddress.empty());
  c.Client_Name = "Ali";
  c.Client_TEL = "123";
  ASSERT_TRUE(c.SaveData(true));
  const std::string id = std::to_string(c.Client_ID);
  // The currency list was not set by the test; the save filled it from Cur_Id.
  EXPECT_EQ(c.client_curlist, (IntArray{1}));
  // The new ledger account takes the client's name, stands under ClientAcc and points back to the
  // client through acc_r_id.
  EXPECT_EQ(Row("select concat(Acc_Name,'/',Acc_FatherAcc,'/',Acc_Type,'/',acc_r_id) from acc_account where Acc_Id=" +
                std::to_string(c.Client_Acc_ID)),
            "Ali/100/2/" + id);
  // N and T1421 mark a customer's link; for a supplier they are Y and T3291, as the test of the
  // changed kind shows.
  EXPECT_EQ(Row("select concat(acc_id,'/',IsSuplier,'/',client_acc_type) from client_accs where client_id=" + id),
            std::to_string(c.Client_Acc_ID) + "/N/T1421");
  // Fields the card does not edit are written as fixed values.
  EXPECT_EQ(Row("select concat(Client_Job,'|',Client_Num_Child,'|',Is_Active,'|',Create_Date=curdate()) from client "
                "where Client_ID=" + id),
            "|0|Y|1");

  TBC_Client loaded(*session, c.Client_ID, true);
  EXPECT_EQ(loaded.Client_Name, "Ali");
  // FatherAccId was never set on the card; it comes back as the parent of the client's own
  // account.
  EXPECT_EQ(loaded.FatherAccId, 100);
  ASSERT_EQ(loaded.Manipulate_List->Count(), 1);  // a second load replaces the list
  // An unknown id makes the constructor throw, so no empty business object comes into being.
  EXPECT_EQ(ErrCodeOf([&] { TBC_Client missing(*session, c.Client_ID + 100); }), 1200);
}

TEST_F(ClientTest, CheckDataRefusesWithTheRulesCodes) {
  SaveClient("Ali", "0999");
  // Each case spoils one thing in a card that is otherwise valid under the name Bob, so the code
  // can come only from that rule. The 0 in the last row is read as 1501 by the loop.
  const struct {
    const char* what;
    std::function<void(TDC_Client&)> set;
    int code;
  } cases[] = {
      {"no name", [](TDC_Client& c) { c.Client_Name = " "; }, 1500},
      {"same name", [](TDC_Client& c) { c.Client_Name = "Ali"; }, 1500},
      {"same mobile", [](TDC_Client& c) { c.Client_Mobile = "0999"; }, 1506},
      {"discount 100.01", [](TDC_Client& c) { c.Client_DisAcc_Acc = 100.01; }, 1502},
      {"payment above 100%", [](TDC_Client& c) { c.therepaytype = true, c.payval = 150; }, 1503},
      {"no currency", [](TDC_Client& c) { c.Cur_Id = 0; }, 1504},
      {"no parent account", [](TDC_Client& c) { c.IsSuplier = true, c.FatherAccId = 0; }, 0},
  };
  session->Options().SupAcc = 0;  // the last case: a supplier has no parent account
  for (const auto& k : cases) {
    TDC_Client c(*session);
    c.Client_Name = "Bob";
    k.set(c);
    EXPECT_EQ(ErrCodeOf([&] { c.CheckData(); }), k.code == 0 ? 1501 : k.code) << k.what;
  }
  // The accepting side of two limits: a discount of exactly 100 passes where 100.01 did not, and
  // 150 is refused only while the payment is a percentage.
  TDC_Client passes(*session);
  passes.Client_Name = "Bob";
  passes.Client_DisAcc_Acc = 100;
  passes.therepaytype = true;
  passes.payval = 150;
  passes.paytype = 1;  // not a percentage
  EXPECT_TRUE(passes.CheckData());

  session->Options().AllowRepeatClientName = true;  // then only a namesake's mobile counts
  TDC_Client other(*session);
  other.Client_Name = "Bob";
  other.Client_Mobile = "0999";
  EXPECT_TRUE(other.CheckData());
  // Mobile 0999 belongs to Ali. Bob may share it under this option, a second Ali may not.
  other.Client_Name = "Ali";
  EXPECT_EQ(ErrCodeOf([&] { other.CheckData(); }), 1506);
}

TEST_F(ClientTest, TheSupplierRightIsNeededToAddASupplierNotToEditOne) {
  TDC_Client s(*session);
  s.Client_Name = "Maker";
  s.IsSuplier = true;
  ASSERT_TRUE(s.SaveData(true));
  EXPECT_EQ(Row("select Acc_FatherAcc from acc_account where Acc_Id=" + std::to_string(s.Client_Acc_ID)), "200");
  // Both records are saved before the right is taken away, so the refusals below concern only the
  // later saves.
  const int customer = SaveClient("Buyer");
  std::string bits(1100, '1');
  // Rights are numbered from 1 and the string is indexed from 0, so right 1025 is the character at
  // 1024. All the others stay granted, so no other right can cause the refusal.
  bits[1025 - 1] = '0';
  session->user().UserID = 7;
  session->user().UserPermissions.Load_Permission(bits);

  TDC_Client again(*session, s.Client_ID);
  again.Client_Notes = "changed";
  EXPECT_TRUE(again.SaveData(true));
  EXPECT_EQ(Row("select Client_Notes from client where Client_ID=" + std::to_string(s.Client_ID)), "changed");
  TDC_Client added(*session);
  added.Client_Name = "Other maker";
  added.IsSuplier = true;
  EXPECT_EQ(ErrCodeOf([&] { added.SaveData(true); }), 1403);
  // Turning a customer into a supplier counts as adding one, so it needs the same right, and the
  // stored row must stay at N.
  TDC_Client turned(*session, customer);
  turned.IsSuplier = true;
  EXPECT_EQ(ErrCodeOf([&] { turned.SaveData(true); }), 1403);
  EXPECT_EQ(Row("select IsSuplier from client where Client_ID=" + std::to_string(customer)), "N");
}

TEST_F(ClientTest, CustomersShareOneAccountUnderTheOptionAndTheFirstOneNamesIt) {
  // The options have to be set before the card is constructed, because its defaults are taken from
  // them: no account of its own, and the shared one if it is already named.
  session->Options().UseSameAccForClients = true;
  session->Options().AllClientsAcc = 0;
  TDC_Client first(*session);
  EXPECT_FALSE(first.AutoGenerateClientAccount);
  EXPECT_EQ(first.Client_Acc_ID, 0);
  first.Client_Name = "First";
  first.Client_Acc_ID = 100;  // the account the user chose
  ASSERT_TRUE(first.SaveData(true));
  // The save names the shared account in two places, the session's option and the a_options row
  // that other stations read.
  EXPECT_EQ(session->Options().AllClientsAcc, 100);
  EXPECT_EQ(Row("select count(*) from a_options where OP_Var='DEF_clientsAcc'"), "1");
  EXPECT_EQ(Row("select OP_Value from a_options where OP_Var='DEF_clientsAcc'"), "100");

  TDC_Client second(*session);
  EXPECT_EQ(second.Client_Acc_ID, 100);  // a new customer takes the shared account
  second.Client_Name = "Second";
  ASSERT_TRUE(second.SaveData(true));
  EXPECT_EQ(Row("select count(*) from a_options where OP_Var='DEF_clientsAcc'"), "1");  // written once
  session->Options().UseSameAccForClients = false;

  // The next login of any station reads the shared account back.
  auto station = NewStation();
  station->Options().LoadCompanyOptions(false);
  EXPECT_EQ(station->Options().AllClientsAcc, 100);
  // The load brought back only the account that the save had stored; the test sets the switch
  // itself on the new station.
  station->Options().UseSameAccForClients = true;
  TDC_Client third(*station);
  EXPECT_EQ(third.Client_Acc_ID, 100);
}

TEST_F(ClientTest, AStationThatLoggedInBeforeTheSharedAccountWasNamedKeepsIt) {
  Exec("insert into acc_account (Acc_Id, Acc_Code, Acc_Name, Acc_FatherAcc, cur_id, acc_uuid) values "
       "(300,'13','Other',100,1,uuid())");
  auto early = NewStation();  // logged in while no shared account was named
  // Both sessions believe that no shared account exists. When the first one saves, the value 0
  // held by `early` is out of date.
  for (Tu_session* s : {session.get(), early.get()}) {
    s->Options().UseSameAccForClients = true;
    s->Options().AllClientsAcc = 0;
    s->Options().ClientAcc = 100;
  }
  TDC_Client first(*session);
  first.Client_Name = "First";
  first.Client_Acc_ID = 100;
  ASSERT_TRUE(first.SaveData(true));

  TDC_Client second(*early);
  second.Client_Name = "Second";
  second.Client_Acc_ID = 300;  // its user picks another account
  ASSERT_TRUE(second.SaveData(true));
  // The save on `early` has to look at the stored option and not at its own 0: the account stays
  // 100, not 300, and the session takes over the stored value.
  EXPECT_EQ(Row("select OP_Value from a_options where OP_Var='DEF_clientsAcc'"), "100");
  EXPECT_EQ(early->Options().AllClientsAcc, 100);
  session->Options().UseSameAccForClients = false;
}

TEST_F(ClientTest, MovingToAnotherAccountWithMoneyMovesNeedsAYes) {
  const int id = SaveClient("Ali");
  TDC_Client c(*session, id);
  const int old_account = c.Client_Acc_ID;
  // A money move on the old account is what makes the change of account a question to the user.
  Exec("insert into acc_moneymoves (MM_Acc_Id, cur_id, MM_Val) values (" + std::to_string(old_account) + ",1,5)");
  Exec("insert into acc_account (Acc_Id, Acc_Code, Acc_Name, Acc_FatherAcc, cur_id, acc_uuid) values "
       "(300,'13','Other',100,1,uuid())");
  c.Client_Acc_ID = 300;
  ASSERT_TRUE(c.SaveData(true));  // no handler: the client accounts stay
  EXPECT_EQ(Row("select Client_Acc_ID from client where Client_ID=" + std::to_string(id)), "300");
  // Without a handler the question counts as refused: the client moves to 300, its link stays on
  // the old account, and the save still succeeds.
  EXPECT_EQ(Row("select acc_id from client_accs where client_id=" + std::to_string(id)), std::to_string(old_account));

  TDC_Client agreed(*session, id);
  agreed.Client_Acc_ID = 300;
  // The handler receives the text of the question and its result is the answer; this one agrees to
  // T3292 alone.
  agreed.SetClassExternalEvents([](const std::string& msg, bool) { return msg == "T3292"; });
  // Loaded with the new account already: no change to follow. Go back and forth once more.
  agreed.Client_Acc_ID = old_account;
  ASSERT_TRUE(agreed.SaveData(true));
  EXPECT_EQ(Row("select acc_id from client_accs where client_id=" + std::to_string(id)), std::to_string(old_account));
}

TEST_F(ClientTest, ACustomerBecomingASupplierMovesItsClientAccounts) {
  const int id = SaveClient("Ali");
  TDC_Client c(*session, id);
  c.IsSuplier = true;
  c.SetClassExternalEvents([](const std::string&, bool) { return true; });
  ASSERT_TRUE(c.SaveData(true));
  // The link changes in both columns, from N/T1421 to Y/T3291.
  EXPECT_EQ(Row("select concat(IsSuplier,'/',client_acc_type) from client_accs where client_id=" + std::to_string(id)),
            "Y/T3291");
  // The ledger account is not replaced: the same Acc_Id moves from parent 100 to parent 200.
  EXPECT_EQ(Row("select concat(Acc_FatherAcc,'/',Acc_direct) from acc_account where Acc_Id=" +
                std::to_string(c.Client_Acc_ID)),
            "200/1");
}

TEST_F(ClientTest, AFailureInTheMiddleOfTheSaveLeavesNoClientNoAccountAndNoOption) {
  // The trigger makes the insert of the client account fail, a step that comes after the ledger
  // account is created. Its body contains semicolons, so the delimiter is changed around it.
  Exec("DELIMITER $$\ncreate trigger client_accs_fail before insert on client_accs for each row "
       "begin signal sqlstate '45000' set message_text = 'no link'; end $$\nDELIMITER ;");
  session->Options().UseSameAccForClients = true;
  session->Options().AllClientsAcc = 0;
  TDC_Client c(*session);
  c.Client_Name = "Ali";
  c.Client_Acc_ID = 100;
  EXPECT_ANY_THROW(c.SaveData(true));
  // With the option off, the second card generates its own ledger account, so the rollback is
  // tried on both ways of getting an account.
  session->Options().UseSameAccForClients = false;
  TDC_Client own(*session);
  own.Client_Name = "Bob";
  EXPECT_ANY_THROW(own.SaveData(true));
  // SetUp clears rows, not triggers, so it has to be dropped here or every later save of a client
  // would fail.
  Exec("drop trigger client_accs_fail");
  EXPECT_EQ(Row("select count(*) from client"), "0");
  // The two left are the parents inserted by SetUp.
  EXPECT_EQ(Row("select count(*) from acc_account"), "2");  // the new ledger account went too
  EXPECT_EQ(Row("select count(*) from a_options where OP_Var='DEF_clientsAcc'"), "0");
  // The option in memory has to go back as well as the row, or the next new customer would take a
  // shared account that was never stored.
  EXPECT_EQ(session->Options().AllClientsAcc, 0);
  // The ids stay 0, so the card is still a new one and can be saved again.
  EXPECT_EQ(own.Client_ID, 0);
  EXPECT_EQ(own.Client_Acc_ID, 0);
}

// Two workstations creating customers under one parent at once: every account gets a code of
// its own (the codes have no unique key, so only the drawing can keep them apart).
TEST_F(ClientTest, CustomersCreatedAtOnceOnTwoStationsGetDistinctAccountCodes) {
  constexpr int kStations = 2, kEach = 12;
  std::vector<std::unique_ptr<Tu_session>> stations;
  for (int t = 0; t < kStations; ++t) {
    // Each thread gets a session and a connection of its own. They are opened before any thread
    // starts, so a failed ASSERT can leave the test with no thread left to join.
    stations.push_back(NewSuiteSession());
    ASSERT_TRUE(stations.back()->OpenCompanyConnection());
    stations.back()->user().UserID = 1;
  }
  std::atomic<int> ready{0}, failed{0};
  std::string first_error;
  std::vector<std::thread> threads;
  for (int t = 0; t < kStations; ++t)
    threads.emplace_back([&, t] {
      Tu_session& s = *stations[t];
      // Each thread waits until the other has arrived too, so that the saves overlap instead of
      // running one after the other.
      ++ready;
      while (ready < kStations) std::this_thread::yield();
      for (int i = 0; i < kEach; ++i) {
        // An exception that left the thread function would end the whole program, so it is counted
        // here instead.
        try {
          TDC_Client c(s);
          c.Client_Name = "Station" + std::to_string(t) + " client " + std::to_string(i);
          // SetUp set ClientAcc only on the fixture's session, so the parent is given on the card.
          c.FatherAccId = 100;
          if (!c.SaveData(true)) ++failed;
        } catch (const std::exception& e) {
          // The atomic increment gives 1 to one thread only, so first_error has a single writer
          // and needs no lock. It is read after the joins.
          if (++failed == 1) first_error = e.what();
        }
      }
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(failed, 0) << first_error;
  // 2 stations with 12 clients each make 24 accounts.
  EXPECT_EQ(Int("select count(*) from acc_account where Acc_FatherAcc=100"), kStations * kEach);
  // With no repeated code group_concat has nothing to join, and the result arrives as an empty
  // text. A failure shows the repeated codes.
  EXPECT_EQ(Row("select group_concat(Acc_Code) from (select Acc_Code from acc_account group by Acc_Code "
                "having count(*)>1) d"),
            "");
}

TEST_F(ClientTest, JsonCarriesTheCardButNeverTheAccessCode) {
  TDC_Client c(*session);
  c.Client_Name = "Ali";
  c.client_accesscode = "s3cret";
  boost::json::object json;
  c.AsQuendaJson(json);
  EXPECT_EQ(json.at("Client_Name").as_string(), "Ali");
  EXPECT_EQ(json.at("Cur_Id").at("id").as_int64(), 1);
  // Both ways of writing the card are searched, for the value and for the name of the field.
  const std::string all = boost::json::serialize(json) + boost::json::serialize(c.ToJson());
  EXPECT_EQ(all.find("s3cret"), std::string::npos);
  EXPECT_EQ(all.find("accesscode"), std::string::npos);

  TDC_Client back(*session);
  back.Cur_Id = 1;
  back.Client_Notes = "kept";
  // Only the keys present are taken, so Client_Notes keeps its value. The delivery address arrives
  // as a text that holds JSON and becomes an object on the card.
  back.FromQuendaJson(boost::json::parse(R"({"Cur_Id":3,"client_deliveryaddress":"{\"items\":[]}"})").as_object());
  EXPECT_EQ(back.Cur_Id, 1);  // the currency list takes it; the next save sets it
  EXPECT_EQ(back.client_curlist, (IntArray{3}));
  EXPECT_EQ(back.Client_Notes, "kept");
  EXPECT_TRUE(back.client_deliveryaddress.contains("items"));
}

TEST_F(ClientTest, LookupsByEmailAccessCodeAndClientAccount) {
  const int id = SaveClient("Ali");
  const int other = SaveClient("Bob");
  Exec("update client set Client_email='a@x', client_accesscode='k1' where Client_ID=" + std::to_string(id));
  EXPECT_EQ(TDC_Client::GetClientIdByEmail(*session, "a@x"), id);
  EXPECT_EQ(TDC_Client::GetClientIdByEmail(*session, ""), 0);
  EXPECT_EQ(TDC_Client::GetClientIdByAccessCode(*session, "k1"), id);
  EXPECT_EQ(TDC_Client::GetClientIdByAccessCode(*session, ""), 0);  // Bob has no code: it never matches
  EXPECT_EQ(TDC_Client::GetClientIdByAccessCode(*session, " "), 0);
  TDC_Client::RemoteAcccesDisactive(*session, id);
  EXPECT_EQ(TDC_Client::GetClientIdByAccessCode(*session, "k1"), 0);
  // A client account is known by Client_accId, which is not the client's id; both lookups below
  // start from it.
  const int link = static_cast<int>(Int("select Client_accId from client_accs where client_id=" + std::to_string(other)));
  EXPECT_EQ(TDC_Client::GetClientIdByManipulateId(*session, link), other);
  TDC_Client byLink(*session);
  EXPECT_TRUE(byLink.LoadClientByManipulateId(link));
  EXPECT_EQ(byLink.Client_Name, "Bob");
}

TEST_F(ClientTest, DeleteRefusesAClientWithBillsAndRemovesAFreeOne) {
  const int id = SaveClient("Ali");
  TDC_Client c(*session, id);
  Exec("insert into bill (Bill_ID, bill_uuid, Client_ID) values (1,uuid()," + std::to_string(id) + ")");
  // The refused delete leaves the card loaded, so the same card succeeds once the bill is gone.
  EXPECT_EQ(ErrCodeOf([&] { c.Delete(); }), 1430);
  Exec("delete from bill");
  EXPECT_TRUE(c.Delete());
  EXPECT_EQ(c.Client_ID, 0);
  EXPECT_EQ(Row("select count(*) from client"), "0");
  // The client's links go with it.
  EXPECT_EQ(Row("select count(*) from client_accs"), "0");
}

TEST_F(ClientTest, DaysAsText) {
  // A month counts 30 days and a year 360, and a larger unit is used only once it is exceeded: 30
  // stays in days and 360 is 12 months. 395 is 360 + 30 + 5, one year, one month and five days.
  // T3361 is the term that joins two parts, with the day count written directly after it.
  const struct {
    int days;
    std::string text;
  } cases[] = {{30, "30 T4012"},
               {31, "1 T4241 T33611 T4012"},
               {360, "12 T4241 "},
               {361, "1 T4240 T33611 T4012"},
               {395, "1 T4240 T3361 1 T4241 T33615 T4012"}};
  for (const auto& c : cases) EXPECT_EQ(TBC_Client::DaysToText(c.days), c.text) << c.days;
}

TEST_F(ClientTest, SalesFiguresOfTheClientAndItsShare) {
  const int id = SaveClient("Ali");
  const int other = SaveClient("Bob");
  // Type 1 is the sale and type 2 the return, marked by WorkasResturn.
  Exec("insert into bill_type (BType_ID, BType_iO, WorkasResturn, BType_Has_Bond, per_level) values (1,-1,'N',1,0), "
       "(2,1,'Y',1,0)");
  // Dates are counted back from the database's current date, so the intervals checked below do not
  // depend on the day the test runs.
  const auto bill = [&](int no, int client, int type, double total, int days_ago) {
    Exec("insert into bill (Bill_ID, bill_uuid, Client_ID, Bill_Type_ID, total, cur_id, Cur_Equal, Movement_Date, "
         "per_level) values (" + std::to_string(no) + ",uuid()" + "," + std::to_string(client) + "," + std::to_string(type) + "," +
         std::to_string(total) + ",1,1,adddate(curdate(),-" + std::to_string(days_ago) + "),0)");
  };
  bill(1, id, 1, 50, 40);
  bill(2, id, 1, 30, 70);
  bill(3, id, 2, 20, 40);  // a return counts against the sales
  TBC_Client c(*session, id);
  // 50 + 30 - 20 = 60.
  EXPECT_DOUBLE_EQ(c.TotalSales(8, -1), 60);  // period 8: the file's start up to today
  EXPECT_DOUBLE_EQ(c.SizeOfClientForTheOthers(-1, 8), 100);
  bill(4, other, 1, 60, 10);
  // Bob's bill of 60 makes 120 in all, of which Ali's 60 are 50 percent.
  EXPECT_DOUBLE_EQ(c.SizeOfClientForTheOthers(-1, 8), 50);
  // Ali's latest bills are 40 days old; Bob's, 10 days old, must not count.
  EXPECT_EQ(c.LastBillInterval(), TBC_Client::DaysToText(40));

  TQuery chart(&db());
  c.TotalSalesChart(0, chart, -1);
  int months = 0;
  for (; !chart.Eof(); chart.Next()) ++months;
  // Bills 40 and 70 days old can fall in one calendar month or in two, depending on the day of the
  // run, so the expected number is asked of the database.
  EXPECT_EQ(months, Int("select count(distinct concat(year(Movement_Date),month(Movement_Date))) from bill "
                        "where Client_ID=" + std::to_string(id)));

  session->Options().AccFileStartDate = Today().AddDays(-100);
  session->Options().LastYearFile = "";
  EXPECT_EQ(c.LastYearTotalSales(8, -1), 0);  // a young file without last year's database
  session->Options().AccFileStartDate = Today().AddDays(-1000);
  bill(5, id, 1, 25, 400);
  // Only the bill from 400 days ago counts here; those from 40 and 70 days ago belong to the
  // current year.
  EXPECT_EQ(c.LastYearTotalSales(8, -1), 25);  // an old file keeps last year's bills itself

  EXPECT_EQ(c.CustomerFrom(), TBC_Client::DaysToText(400));  // the first bill, no payment, no order
  TQuery best(&db());
  c.BestItems(5, 8, best);
  EXPECT_TRUE(best.Eof());  // the bills have no lines
  // The bills were inserted without money moves, and the balance stays 0 whatever their totals
  // are.
  EXPECT_DOUBLE_EQ(c.GetClientBalance(-1), 0);
}

TEST_F(ClientTest, PaymentsComeOnAverageEveryFifteenDays) {
  const int id = SaveClient("Ali");
  TBC_Client c(*session, id);
  EXPECT_EQ(c.PaymentsAvgPeriod(), "");  // no payments: 0 days, no text
  // The number of days also serves as the id of the bond, which ties each money move to its own
  // bond.
  for (int days : {40, 30, 10}) {
    Exec("insert into acc_bonds (Bn_Id, bn_uuid, Bn_Type, per_level, bn_isposted) values (" +
         std::to_string(days) + ",uuid(),0,0,'Y')");
    Exec("insert into acc_moneymoves (MM_Acc_Id, MM_Bn_Id, cur_id, MM_Val, mm_Date, per_level) values (" +
         std::to_string(c.Client_Acc_ID) + "," + std::to_string(days) + ",1,-5,adddate(curdate(),-" +
         std::to_string(days) + "),0)");
  }
  // Payments 40, 30 and 10 days ago leave gaps of 10 and 20 days, 15 on average. The sum is
  // divided by the two gaps, not by the three payments, and the 10 days since the last one do not
  // count.
  EXPECT_EQ(c.PaymentsAvgPeriod(), TBC_Client::DaysToText(15));
}

}  // namespace
}  // namespace quenda::test
