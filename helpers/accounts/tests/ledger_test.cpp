// The account helpers and the ledger statement on a small fixture of master data.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/accounts/tests/ledger_accounts.h"
#include "helpers/functions/sql_pieces.h"
#include "helpers/functions/tests/company_db.h"

namespace quenda {
namespace {

using F = TDc_AccFunctions;

// One company database serves the whole suite, while each test gets its own connection and its own
// acc_. The helpers read filters_ at each call, so a test changes the session by assigning to
// filters_ after acc_ exists. Rows written by one test stay for the next, so a test that alters
// the shared accounts, cost centres or currencies has to put them back.
class Ledger : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    db_ = new std::string(test::CreateCompanyDb());
    // The script empties its tables before filling them, so the ids the tests name are the only
    // ones there, whatever the new database came with.
    test::RawSql(*db_).Exec(test::kLedgerAccounts);
  }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }
  // Level 1 lies below the per_level 2 of account 4, so that account is hidden until a test raises
  // the level.
  void SetUp() override { filters_.UserLevel = 1; }

  static TeacherBookParams Base() { return test::LedgerBase(); }

  static std::string* db_;
  // conn_ and filters_ must stay declared before acc_: members are initialised in declaration
  // order, and acc_ is built from both.
  std::unique_ptr<Tconnection> conn_ = test::ConnectTo(*db_);
  SessionFilters filters_;
  TBc_AccFunctions acc_{conn_.get(), filters_};
};
std::string* Ledger::db_ = nullptr;

TEST_F(Ledger, BillListNameMustBePlain) {
  // The table name goes into the statement as an identifier, where it cannot be quoted like a
  // value, so it has to be plain. A leading blank or ready-made backquotes are refused too.
  for (const char* name : {"BillList_TEMP where 1=1 --", "BillList_TEMP'", "BillList TEMP", " BillList_TEMP",
                           "`BillList_TEMP`"}) {
    TeacherBookParams p = Base();
    p.BillFilterTbName = name;
    EXPECT_THROW(acc_.Teacher_BookSql(p), std::invalid_argument) << name;
  }
}

TEST_F(Ledger, AccountTree) {
  EXPECT_EQ(acc_.Get_Accsons(1, true, false), "(2,3)");  // account 4 is above the user's level
  // The same acc_ now sees level 3, which admits account 4 with its per_level of 2.
  filters_.UserLevel = 3;
  EXPECT_EQ(acc_.Get_Accsons(1, true, false), "(2,3,4)");
  // With these flags the list comes without brackets and starts with the account itself, where the
  // calls above leave account 1 out.
  EXPECT_EQ(acc_.Get_Accsons(1, false, true), "1,2,3,4");
  // An account without sub-accounts yields itself, so the bracketed list still has an entry to
  // match.
  EXPECT_EQ(acc_.Get_Accsons(4, true, false), "(4)");
  // Account 0 gives empty text rather than empty brackets.
  EXPECT_EQ(acc_.Get_Accsons(0, true, false), "");
  // The fathers run from the nearest upwards and stop at father 0; the flag decides whether
  // account 4 itself comes first.
  EXPECT_EQ(acc_.Get_AccFathers(4, true), (IntArray{4, 3, 1}));
  EXPECT_EQ(acc_.Get_AccFathers(4, false), (IntArray{3, 1}));
  EXPECT_EQ(acc_.GetSonLevelFOrAccount(4), 3);
  int own = 0;
  // The path to account 4 is 1, 3, 4, so level 2 on it is account 3, and own receives the level of
  // account 4 itself, which is 3.
  EXPECT_EQ(acc_.GetSpecificLevelOFAccSon(4, 2, own), 3);
  EXPECT_EQ(own, 3);
  EXPECT_EQ(acc_.Get_CCsons(1), "(1,2)");
  EXPECT_EQ(acc_.Get_CCsons(0), "");
  // The starting ids come first and their sons after them: 1 and 3, then 2, found under 1.
  EXPECT_EQ(acc_.GetSeriesList({1, 3}, "br_id", "br_fatherid", "comp_branchs"), "1,3,2");
  EXPECT_EQ(acc_.GetAccName(3, true), "Banks");
  EXPECT_EQ(acc_.GetAccName(3, false), "13 - Banks");
  EXPECT_EQ(acc_.GetAccName(0, false), "");
  EXPECT_EQ(acc_.GetCurrencyCode(2), "USD");
  EXPECT_EQ(acc_.Getccname(2), "Sub");
  EXPECT_TRUE(acc_.GetCurrencyIsBasic(1));
  EXPECT_FALSE(acc_.GetCurrencyIsBasic(2));
  std::unique_ptr<TQuery> q = conn_->CreateQuery();
  acc_.GetCurrencyInfo(*q, 2, TDateTime());
  EXPECT_EQ(q->FieldByName("Cur_Code").AsString(), "USD");
  EXPECT_DOUBLE_EQ(q->FieldByName("Cur_Equal").AsFloat(), 3.75);
}

TEST_F(Ledger, SupervisedRepresentativesAndCurrencyLists) {
  conn_->execute_script(
      "delete from delegate; delete from supervisor_dels;"
      "insert into delegate (Del_ID,Del_IsSupervisor) values (1,'Y'),(2,'Y'),(3,'N'),(4,'N'),(5,'N');"
      "insert into supervisor_dels (Sup_Id,Del_Id) values (1,2),(1,3),(2,4),(3,5);"
      "update acc_account set acc_curlist='2,x,3' where Acc_Id=2");
  // 5 is under 3, who supervises nobody.
  EXPECT_EQ(acc_.GetSupDelsList(1), "1,2,3,4");
  // Representative 3 is no supervisor, so the list holds only his own id and not 5.
  EXPECT_EQ(acc_.GetSupDelsList(3), "3");
  // The list starts with 3 to show that the currencies are merged in: from '2,x,3' the text x is
  // skipped, 3 is already there and only 2 is added. The unknown account 99 changes nothing.
  IntArray list{3};
  acc_.GetAccCurList(2, list);
  acc_.GetAccCurList(99, list);
  EXPECT_EQ(list, (IntArray{3, 2}));
  // The row in client_accs makes account 2 a client's account, which is what puts the currency
  // check into force. Currency 1 then passes as the account's own, 3 passes through acc_curlist,
  // and 4 is in neither.
  conn_->execute_script("delete from client_accs; insert into client_accs (acc_id,client_id) values (2,1);"
                        "update acc_account set cur_id=1 where Acc_Id=2");
  EXPECT_TRUE(acc_.CheckClientCurrencyValidation(2, 1));
  EXPECT_TRUE(acc_.CheckClientCurrencyValidation(2, 3));
  EXPECT_FALSE(acc_.CheckClientCurrencyValidation(2, 4));
  EXPECT_TRUE(acc_.CheckClientCurrencyValidation(3, 4));  // no client's account
  // Account 2 is shared by the suite, so its currency fields go back to empty.
  conn_->execute_script("delete from client_accs; update acc_account set cur_id=0, acc_curlist='' where Acc_Id=2");
}

TEST_F(Ledger, NamesInTheSessionLanguageAndBranches) {
  conn_->execute_script(
      "delete from client; delete from delegate;"
      "insert into client (Client_ID,Client_Name,Client_EName,client_uuid) values (1,'zaid','Zaid',uuid()),(2,'omar','',uuid());"
      "insert into delegate (Del_ID,del_Name,del_EName) values (1,'sami','Sami');"
      "update acc_costcenter set CC_eName='Sub centre' where CC_Id=2;"
      "update acc_account set acc_brid=3, Acc_ename='Revenue (en)' where Acc_Id=5");
  struct Case {
    int language;
    const char *client, *unnamed, *rep, *centre, *account;
  } cases[] = {{0, "zaid", "omar", "sami", "Sub", "5 - Revenue"},
               {1, "Zaid", "omar", "Sami", "Sub centre", "5 - Revenue (en)"}};  // an empty Latin name falls back
  for (const Case& c : cases) {
    filters_.LanguageId = c.language;
    SCOPED_TRACE(c.language);
    EXPECT_EQ(acc_.GetClientName(1), c.client);
    EXPECT_EQ(acc_.GetClientName(2), c.unnamed);
    EXPECT_EQ(acc_.GetDelName(1), c.rep);
    EXPECT_EQ(acc_.Getccname(2), c.centre);
    EXPECT_EQ(acc_.GetAccName(5, false), c.account);
  }
  // A session on branch 1 (with its son 2) names accounts of its branches and of none.
  filters_.LanguageId = 0;
  // Account 5 now belongs to branch 3, outside the series 1 and 2, so its name comes back empty.
  filters_.BranchId = 1;
  filters_.BranchSeries = {1, 2};
  EXPECT_EQ(acc_.GetAccName(5, true), "");
  EXPECT_EQ(acc_.GetAccName(3, true), "Banks");
  conn_->execute_script(
      "delete from client; delete from delegate; update acc_costcenter set CC_eName='' where CC_Id=2;"
      "update acc_account set acc_brid=0, Acc_ename='' where Acc_Id=5");
}

TEST_F(Ledger, CurrencyRateOfADayOrOfTheCurrency) {
  // The new rows span yesterday to tomorrow, so the test holds on whichever day it runs. The row
  // for currency 1 is there to show that it is ignored.
  conn_->execute_script(
      "insert into currency_bulletin (cb_curid,cb_Sdate,cb_Edate,cb_CurEqaul) values"
      " (2,date_sub(curdate(),interval 1 day),date_add(curdate(),interval 1 day),3.6),"
      " (1,date_sub(curdate(),interval 1 day),date_add(curdate(),interval 1 day),2)");
  filters_.UseCurrencyBulletin = true;
  EXPECT_DOUBLE_EQ(acc_.GetCurrencyEqual(2, TDateTime::FromDate(2026, 1, 15)), 3.5);
  EXPECT_DOUBLE_EQ(acc_.GetCurrencyEqual(2, Today()), 3.6);
  EXPECT_DOUBLE_EQ(acc_.GetCurrencyEqual(2, TDateTime()), 3.75);  // no date: the currency's own rate
  // Currency 1 is the basic one and stays at 1 although a bulletin rate of 2 covers today. The
  // unknown currency 99 also gets the neutral factor 1.
  EXPECT_DOUBLE_EQ(acc_.GetCurrencyEqual(1, Today()), 1);
  EXPECT_DOUBLE_EQ(acc_.GetCurrencyEqual(99, Today()), 1);
  // Only the rows added here go; the January rate of 3.5 belongs to the fixture.
  conn_->execute_script("delete from currency_bulletin where cb_CurEqaul in (3.6,2)");
}

TEST_F(Ledger, FinalAccountsBelowAFinalAccount) {
  // The links form a chain: 61 names 60 as its final account and 62 names 61, so 62 is found only
  // by following the links further than one step.
  conn_->execute_script(
      "insert into acc_account (Acc_Id,Acc_Type,Acc_FinalAcc,Acc_FatherAcc,acc_uuid) values"
      " (60,1,0,0,uuid()),(61,1,60,0,uuid()),(62,1,61,0,uuid()),(63,0,60,0,uuid()),(64,1,60,60,uuid())");
  // 63 is no final account; 64 has its final account as father.
  EXPECT_EQ(acc_.Get_FinallAccSonsList(60), "(60,61,62)");
  EXPECT_EQ(acc_.Get_FinallAccSonsList(0), "()");
  conn_->execute_script("delete from acc_account where Acc_Id between 60 and 64");
}

TEST_F(Ledger, AccountDomainTableKeepsTheTopMostDomains) {
  // 4 sits two levels below 1; 11 only starts with the text of 1.
  for (const auto& [list, want] : {std::pair{IntArray{1, 3}, std::string("1")}, {IntArray{3, 5}, "3,5"},
                                   {IntArray{1, 4}, "1"}, {IntArray{4, 5}, "4,5"}, {IntArray{1, 11}, "1,11"}}) {
    // A domain is dropped when a listed one is its prefix up to a dot: "1.3.4" falls under "1."
    // and goes, while "11" does not start with "1." and stays.
    SqlLines sql;
    EXPECT_EQ(F::GetAccDomainTblForAccList(sql, list), "AccList_TEMP");
    // The helper only writes the statements that build the table, so the select is added to the
    // same script to read it back.
    sql.Add("select group_concat(acc_id order by acc_id) from AccList_TEMP;");
    EXPECT_EQ(conn_->RunSelect(sql.Text()).ToString(), want);
    // A temporary table lives as long as its connection, and the next case creates one of the same
    // name.
    conn_->RunCommand("drop temporary table if exists AccList_TEMP");
  }
  SqlLines none;
  // An empty list gives no table name and writes no SQL.
  EXPECT_EQ(F::GetAccDomainTblForAccList(none, {}), "");
  EXPECT_TRUE(none.empty());
}

TEST_F(Ledger, EveryAccountPieceRunsInsideItsStatement) {
  const std::string from =
      " from acc_moneymoves inner join acc_bonds on acc_bonds.Bn_Id=acc_moneymoves.MM_Bn_Id"
      " inner join acc_account on acc_account.Acc_Id=acc_moneymoves.MM_Acc_Id ";
  // A rate expression names the bulletin table, so the statement must also carry the join that
  // brings it in, under the same name. The second statement passes the alias "currency_bulletin
  // cb" to both calls for that reason.
  const std::string statements[] = {
      "select sum(" + F::CorrectMMValForCurrency(2, 3.75, "acc_moneymoves.MM_Val", true, "currency_bulletin", true) + ")" +
          from + F::AddCurrBulletinjoin(nullptr, "acc_moneymoves.mm_Date", "2"),
      "select sum(" +
          F::CorrectMMValForCurrency("acc_bonds.Cur_Id", "acc_bonds.Cur_Equal", "MM_Val", true, "currency_bulletin cb",
                                     true) +
          ")" + from + F::AddCurrBulletinjoin(nullptr, "acc_moneymoves.mm_Date", "acc_bonds.Cur_Id", "currency_bulletin cb"),
      "select " + F::GetAccountLevel() + from + "where 1=1" + F::GetAccDomainCondition("1", true, true) +
          F::CorrectCurrency(2, nullptr) + F::AddPostedBnCondition(nullptr),
      "select " + F::GetCurrBulletinEqual("currency.Cur_Equal") + " from currency " +
          F::AddCurrBulletinjoin(nullptr, TDateTime(), "currency.Cur_id"),
  };
  // Only the server's acceptance of the text is tested; the sums are not compared.
  for (const std::string& sql : statements) EXPECT_NO_THROW(conn_->RunSelect(sql)) << sql;
}

TEST_F(Ledger, PaperNoteTypesOfTheBranchAndUser) {
  conn_->execute_script("delete from paper_notetype; insert into paper_notetype (pnt_id,pnt_name) values"
                        " (-1,'none'),(8,'a'),(9,'b'),(10,'c')");
  std::unique_ptr<TQuery> q = conn_->CreateQuery();
  // The lambda runs the list on the same query and joins the names, so one string shows both the
  // rows and their order.
  auto ids = [&](const IntArray& special) {
    acc_.GePaperNoteList(*q, special);
    std::string out;
    for (; !q->Eof(); q->Next()) out += q->FieldByName("pnt_name").AsString();
    return out;
  };
  EXPECT_EQ(ids({}), "abc");
  EXPECT_EQ(ids({9, 10}), "bc");
  filters_.BranchId = 2;
  filters_.BranchPaperNotes = {8, 9};
  filters_.UserPaperNotes = IntArray{9, 10};
  // The branch allows 8 and 9 and the user 9 and 10, so only type 9, named b, passes both.
  EXPECT_EQ(ids({}), "b");
}

TEST_F(Ledger, NewestLinePerAccountStatement) {
  SqlLines sql;
  acc_.GetLastAccMoveTbl(sql, 5, 3, TDateTime::FromDate(2026, 1, 1), TDateTime(), 1, 1, 4, 1, false, true, true, "t",
                         true);
  // Only the last ten lines, the conditions and the grouping, are compared.
  const std::vector<std::string> tail(sql.Lines().end() - 10, sql.Lines().end());
  // The empty end date leaves no upper limit in the text, and cost centre 1 brings its son along,
  // hence in (1,2).
  EXPECT_EQ(tail, (std::vector<std::string>{"where", "  acc_moneymoves.MM_Acc_Id!=0", "and  acc_moneymoves.MM_Acc_Id=3",
                                            "and  acc_moneymoves.MM_Date>='2026-01-01'",
                                            "and  acc_moneymoves.Client_accid=4", "and  acc_moneymoves.MM_CC  in (1,2)",
                                            "and acc_moneymoves.MM_Val>0", "and acc_bonds.Bn_Orgin2=65",
                                            "group by acc_moneymoves.Client_accid,Client_id,acc_moneymoves.Cur_Id",
                                            ");"}));
  // Running the script shows that the whole statement, including the part not compared above, is
  // accepted by the server.
  EXPECT_NO_THROW(conn_->execute_script(sql));
}

}  // namespace
}  // namespace quenda
