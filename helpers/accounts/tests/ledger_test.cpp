// The ledger balance and the account helpers on a small fixture of vouchers.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/sql_pieces.h"
#include "helpers/functions/tests/company_db.h"

namespace quenda {
namespace {

using F = TDc_AccFunctions;

// Accounts: 1 (domain "1") with 2 ("1.2") and 3 ("1.3"), 3 with 4 ("1.3.4"); 5 and 11 apart
// ("11" starts like "1" but is no sub-account). Cost centres 1 > 2, and 3. Branches 1 > 2, and
// 3. Currency 2 at 3.75, with a dated rate of 3.5 for January. Line 3 alone is audited.
//
// line voucher branch posted level origin type  account cc  value cur rate  date
//  1      1      1      Y      0     0     1      2     1    100   1   1    01-05
//  2      1      1      Y      0     0     1      5     1   -100   1   1    01-05
//  3      2      2      Y      0     0     2      4     2    100   2   3.75 02-10 (in dollars)
//  4      2      2      Y      0     0     2      5     2   -100   2   3.75 02-10
//  5      3      3      N      0     0     1      3     3     50   1   1    03-01
//  6      1      1      Y      0     0     1      2     3    -30   1   1    01-20
//  7      4      1      Y      0    56     1      2     0      7   1   1    01-25
//  8      5      1      Y      2     0     1      3     0     20   1   1    01-06
//  9      1      1      Y      0     0     1     11     0    999   1   1    01-05
const char* kLedgerFixture = R"(
delete from acc_account; delete from acc_costcenter; delete from comp_branchs; delete from currency;
delete from currency_bulletin; delete from acc_bonds; delete from acc_moneymoves; delete from acc_sons;
insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,acc_domain,per_level,acc_uuid) values
 (1,'1','Assets',0,'1',0,uuid()),(2,'12','Cash',1,'1.2',0,uuid()),(3,'13','Banks',1,'1.3',0,uuid()),(4,'134','Bank A',3,'1.3.4',2,uuid()),
 (5,'5','Revenue',0,'5',0,uuid()),(11,'11','Other',0,'11',0,uuid());
insert into acc_costcenter (CC_Id,CC_Name,cc_Fatherid) values (1,'Main',0),(2,'Sub',1),(3,'Other',0);
insert into comp_branchs (br_id,br_fatherid) values (1,0),(2,1),(3,0);
insert into currency (Cur_id,Cur_Name,Cur_Code,Cur_Equal,IsBasic) values (1,'Riyal','SAR',1,'Y'),(2,'Dollar','USD',3.75,'N');
insert into currency_bulletin (cb_curid,cb_Sdate,cb_Edate,cb_CurEqaul) values (2,'2026-01-01','2026-01-31',3.5);
insert into acc_bonds (Bn_Id,bn_brid,bn_isposted,per_level,Bn_Orgin2,Bond_Type_ID,Bn_UserId,bn_uuid) values
 (1,1,'Y',0,0,1,7,uuid()),(2,2,'Y',0,0,2,8,uuid()),(3,3,'N',0,0,1,7,uuid()),(4,1,'Y',0,56,1,7,uuid()),(5,1,'Y',2,0,1,7,uuid());
insert into acc_moneymoves (MM_Id,MM_Bn_Id,MM_Acc_Id,MM_CC,MM_Val,cur_id,cur_equal,mm_Date,MM_Note) values
 (1,1,2,1,100,1,1,'2026-01-05','a'),(2,1,5,1,-100,1,1,'2026-01-05',''),(3,2,4,2,100,2,3.75,'2026-02-10',''),
 (4,2,5,2,-100,2,3.75,'2026-02-10',''),(5,3,3,3,50,1,1,'2026-03-01',''),(6,1,2,3,-30,1,1,'2026-01-20',''),
 (7,4,2,0,7,1,1,'2026-01-25',''),(8,5,3,0,20,1,1,'2026-01-06',''),(9,1,11,0,999,1,1,'2026-01-05','');
update acc_moneymoves set mm_audit=1 where MM_Id=3;
)";

class Ledger : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    db_ = new std::string(test::CreateCompanyDb());
    test::RawSql(*db_).Exec(kLedgerFixture);
  }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }
  void SetUp() override { filters_.UserLevel = 1; }

  // Account 1 with its sub-tree in the basic currency, posted vouchers only.
  static TeacherBookParams Base() {
    TeacherBookParams p;
    p.Acc_ID = 1;
    p.Pr_Id = 1;
    p.Pr_equal = 1;
    return p;
  }
  double Bal(const TeacherBookParams& p) { return acc_.Teacher_BookF(p); }

  static std::string* db_;
  std::unique_ptr<Tconnection> conn_ = test::ConnectTo(*db_);
  SessionFilters filters_;
  TBc_AccFunctions acc_{conn_.get(), filters_};
};
std::string* Ledger::db_ = nullptr;

TEST_F(Ledger, BalanceUnderEachFilterEqualsTheHandSum) {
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
      {"cost centre with sub-centre", [](TeacherBookParams& p) { p.CC = 1; }, 100 + 375},
      {"leaf cost centre", [](TeacherBookParams& p) { p.CC = 3; }, -30},
      {"branch with sub-branches", [](TeacherBookParams& p) { p.BrId = 1, p.GetSubBranshers = true; }, 472},
      {"branch alone", [](TeacherBookParams& p) { p.BrId = 1; }, 100 - 30 + 7 + 20},
      {"other branch", [](TeacherBookParams& p) { p.BrId = 2; }, 375},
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
    EXPECT_NEAR(Bal(p), c.want, 1e-9) << c.name << "\n" << acc_.Teacher_BookSql(p);
  }
}

TEST_F(Ledger, DatedRatesConvertEachLineAtItsDay) {
  filters_.UseCurrencyBulletin = true;
  TeacherBookParams p = Base();
  p.Pr_Id = 2;
  p.Pr_equal = 3.75;
  // January lines at 3.5, the February dollar line as it is.
  EXPECT_NEAR(Bal(p), (100 - 30 + 20) / 3.5 + 100, 1e-9);
  EXPECT_DOUBLE_EQ(acc_.GetCurEqual(2, TDateTime::FromDate(2026, 1, 15)), 3.5);
  EXPECT_DOUBLE_EQ(acc_.GetCurEqual(2, TDateTime::FromDate(2026, 2, 15)), 3.75);
  filters_.UseCurrencyBulletin = false;
  EXPECT_DOUBLE_EQ(acc_.GetCurEqual(2, TDateTime::FromDate(2026, 1, 15)), 3.75);
}

TEST_F(Ledger, OutsideTextsStayValues) {
  TeacherBookParams p = Base();
  p.bn_list = ParseIdList("3,x,5");
  EXPECT_NE(acc_.Teacher_BookSql(p).find("Bond_Type_ID in (3,5)"), std::string::npos);
  p = Base();
  p.BnDetCustomFieldsCondition = {{"MM_Note", "a' or '1'='1"}};
  EXPECT_NEAR(Bal(p), 0, 1e-9);
  p.BnDetCustomFieldsCondition = {{"MM_Note", "a"}};
  EXPECT_NEAR(Bal(p), 100, 1e-9);
  p.BnDetCustomFieldsCondition = {{"MM_Note=MM_Note or 1", "a"}};
  EXPECT_THROW(Bal(p), std::invalid_argument);
}

TEST_F(Ledger, RunsOnTheCallersQuery) {
  std::unique_ptr<TQuery> q = conn_->CreateQuery();
  TeacherBookParams p = Base();
  p.AQry = q.get();
  EXPECT_NEAR(Bal(p), 472, 1e-9);
  EXPECT_NEAR(Bal(p), 472, 1e-9);  // a second run reuses it
}

// Account 20 alone, beside the fixture above: bill vouchers 6 (bill 70) and 7 (bill 71) whose
// lines post to the client (0), other accounts (-50) and cost-changing accounts (-1); note
// vouchers 8 and 9 of the collected note 80 (reached by the line) and the uncollected note 81
// (reached by the voucher's origin); voucher 10 with a line of its own uncollected note 70 (whose
// id is also bill 70's: the bill's lines must not be taken for that note's) and a line without
// a note.
//
// line voucher origin  bill/note  detail  value
//  10     6      65      70          0     500
//  11     6      65      70        -50      40
//  12     6      65      70         -1      60
//  13     7      65      71          0       5
//  14     8      57      80         80    -200   note collected (nothing remains)
//  15     9      57      81          0    -150   note open, 150 remain
//  16    10       0       -         70     -70   note 70 of voucher 10, 70 remain
//  17    10       0       -          0     -25
const char* kBillsAndNotes = R"(
delete from paper_note;
insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,acc_domain,per_level,acc_uuid) values
 (20,'20','Client',0,'20',0,uuid());
insert into acc_bonds (Bn_Id,bn_brid,bn_isposted,per_level,Bn_Orgin2,Bn_OrginId,Bond_Type_ID,bn_uuid) values
 (6,1,'Y',0,65,70,1,uuid()),(7,1,'Y',0,65,71,1,uuid()),(8,1,'Y',0,57,80,1,uuid()),(9,1,'Y',0,57,81,1,uuid()),
 (10,1,'Y',0,0,0,1,uuid());
insert into acc_moneymoves (MM_Id,MM_Bn_Id,MM_Acc_Id,MM_BD_ID,MM_Val,cur_id,cur_equal,mm_Date) values
 (10,6,20,0,500,1,1,'2026-04-01'),(11,6,20,-50,40,1,1,'2026-04-01'),(12,6,20,-1,60,1,1,'2026-04-01'),
 (13,7,20,0,5,1,1,'2026-04-02'),(14,8,20,80,-200,1,1,'2026-04-03'),(15,9,20,0,-150,1,1,'2026-04-04'),
 (16,10,20,70,-70,1,1,'2026-04-05'),(17,10,20,0,-25,1,1,'2026-04-05');
insert into paper_note (pn_id,pn_type,pn_orgin,pn_orginid,pn_value,pn_remainVal) values
 (80,1,1,1,200,0),(81,1,1,1,150,150),(70,1,4,10,70,70);
)";

class LedgerBillsAndNotes : public Ledger {
 protected:
  static void SetUpTestSuite() {
    Ledger::SetUpTestSuite();
    test::RawSql(*db_).Exec(kBillsAndNotes);
  }
  static TeacherBookParams Client() {
    TeacherBookParams p = Base();
    p.Acc_ID = 20;
    return p;
  }
  // The bills a caller lists in its work table of bill ids.
  void ListBills(const std::string& ids) {
    conn_->RunCommand("drop temporary table if exists BillList_TEMP");
    conn_->RunCommand("create temporary table BillList_TEMP (billid int primary key) engine=memory");
    if (!ids.empty()) conn_->RunCommand("insert into BillList_TEMP values " + ids);
  }
};

TEST_F(LedgerBillsAndNotes, BalanceUnderEachFilterEqualsTheHandSum) {
  struct Case {
    const char* name;
    const char* bills;  // the listed bills, nullptr for no list
    void (*set)(TeacherBookParams&);
    double want;
  } cases[] = {
      {"every line", nullptr, [](TeacherBookParams&) {}, 500 + 40 + 60 + 5 - 200 - 150 - 70 - 25},
      // The open notes 81 and 70 do not count as paid yet.
      {"collected notes only", nullptr, [](TeacherBookParams& p) { p.JustGetCollectedPn = true; },
       500 + 40 + 60 + 5 - 200 - 25},
      {"other and cost-changing accounts", nullptr, [](TeacherBookParams& p) { p.BillAccsType = 1; }, 40 + 60},
      {"cost-changing accounts", nullptr, [](TeacherBookParams& p) { p.BillAccsType = 2; }, 60},
      {"other accounts", nullptr, [](TeacherBookParams& p) { p.BillAccsType = 3; }, 40},
      {"any bill-voucher line", nullptr, [](TeacherBookParams& p) { p.BillAccsType = 4; }, 500 + 40 + 60 + 5},
      {"listed bill", "(70)", [](TeacherBookParams& p) { p.BillFilterTbName = "BillList_TEMP"; }, 500 + 40 + 60},
      {"listed bills", "(70),(71)", [](TeacherBookParams& p) { p.BillFilterTbName = "billlist_temp"; },
       500 + 40 + 60 + 5},
      {"empty bill list", "", [](TeacherBookParams& p) { p.BillFilterTbName = "BillList_TEMP"; }, 0},
      {"listed bill and account kind", "(71)",
       [](TeacherBookParams& p) { p.BillFilterTbName = "BillList_TEMP", p.BillAccsType = 1; }, 0},
  };
  for (const Case& c : cases) {
    if (c.bills) ListBills(c.bills);
    TeacherBookParams p = Client();
    c.set(p);
    EXPECT_NEAR(Bal(p), c.want, 1e-9) << c.name << "\n" << acc_.Teacher_BookSql(p);
  }
}

TEST_F(LedgerBillsAndNotes, BillListNameMustBePlain) {
  ListBills("(70)");
  for (const char* name : {"BillList_TEMP where 1=1 --", "BillList_TEMP'", "BillList TEMP", " BillList_TEMP",
                           "`BillList_TEMP`"}) {
    TeacherBookParams p = Client();
    p.BillFilterTbName = name;
    EXPECT_THROW(acc_.Teacher_BookSql(p), std::invalid_argument) << name;
  }
}

TEST_F(Ledger, AccountTree) {
  EXPECT_EQ(acc_.Get_Accsons(1, true, false), "(2,3)");  // account 4 is above the user's level
  filters_.UserLevel = 3;
  EXPECT_EQ(acc_.Get_Accsons(1, true, false), "(2,3,4)");
  EXPECT_EQ(acc_.Get_Accsons(1, false, true), "1,2,3,4");
  EXPECT_EQ(acc_.Get_Accsons(4, true, false), "(4)");
  EXPECT_EQ(acc_.Get_Accsons(0, true, false), "");
  EXPECT_EQ(acc_.Get_AccFathers(4, true), (IntArray{4, 3, 1}));
  EXPECT_EQ(acc_.Get_AccFathers(4, false), (IntArray{3, 1}));
  EXPECT_EQ(acc_.GetSonLevelFOrAccount(4), 3);
  int own = 0;
  EXPECT_EQ(acc_.GetSpecificLevelOFAccSon(4, 2, own), 3);
  EXPECT_EQ(own, 3);
  EXPECT_EQ(acc_.Get_CCsons(1), "(1,2)");
  EXPECT_EQ(acc_.Get_CCsons(0), "");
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
  EXPECT_EQ(acc_.GetSupDelsList(3), "3");
  IntArray list{3};
  acc_.GetAccCurList(2, list);
  acc_.GetAccCurList(99, list);
  EXPECT_EQ(list, (IntArray{3, 2}));
  conn_->execute_script("delete from client_accs; insert into client_accs (acc_id,client_id) values (2,1);"
                        "update acc_account set cur_id=1 where Acc_Id=2");
  EXPECT_TRUE(acc_.CheckClientCurrencyValidation(2, 1));
  EXPECT_TRUE(acc_.CheckClientCurrencyValidation(2, 3));
  EXPECT_FALSE(acc_.CheckClientCurrencyValidation(2, 4));
  EXPECT_TRUE(acc_.CheckClientCurrencyValidation(3, 4));  // no client's account
  conn_->execute_script("delete from client_accs; update acc_account set cur_id=0, acc_curlist='' where Acc_Id=2");
}

TEST_F(Ledger, FinalAccountsBelowAFinalAccount) {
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
    SqlLines sql;
    EXPECT_EQ(F::GetAccDomainTblForAccList(sql, list), "AccList_TEMP");
    sql.Add("select group_concat(acc_id order by acc_id) from AccList_TEMP;");
    EXPECT_EQ(conn_->RunSelect(sql.Text()).ToString(), want);
    conn_->RunCommand("drop temporary table if exists AccList_TEMP");
  }
  SqlLines none;
  EXPECT_EQ(F::GetAccDomainTblForAccList(none, {}), "");
  EXPECT_TRUE(none.empty());
}

TEST_F(Ledger, EveryAccountPieceRunsInsideItsStatement) {
  const std::string from =
      " from acc_moneymoves inner join acc_bonds on acc_bonds.Bn_Id=acc_moneymoves.MM_Bn_Id"
      " inner join acc_account on acc_account.Acc_Id=acc_moneymoves.MM_Acc_Id ";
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
  for (const std::string& sql : statements) EXPECT_NO_THROW(conn_->RunSelect(sql)) << sql;
}

TEST_F(Ledger, PaperNoteTypesOfTheBranchAndUser) {
  conn_->execute_script("delete from paper_notetype; insert into paper_notetype (pnt_id,pnt_name) values"
                        " (-1,'none'),(8,'a'),(9,'b'),(10,'c')");
  std::unique_ptr<TQuery> q = conn_->CreateQuery();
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
  EXPECT_EQ(ids({}), "b");
}

TEST_F(Ledger, NewestLinePerAccount) {
  auto run = [&](int kind) {
    SqlLines sql;
    EXPECT_EQ(acc_.GetLastAccMoveTbl(sql, kind, 0, TDateTime(), TDateTime(), 1, 1, 0, 0, true, false, false, "last_tmp",
                                     false),
              "last_tmp");
    sql.Add("select group_concat(concat(MM_Acc_Id,':',mDate,':',cast(mm_Val as double)) order by MM_Acc_Id) from last_tmp;");
    return conn_->RunSelect(sql.Text()).ToString();
  };
  EXPECT_EQ(run(0), "2:2026-01-25:7,3:2026-03-01:50,4:2026-02-10:375,5:2026-02-10:-375,11:2026-01-05:999");
  EXPECT_EQ(run(2), "2:2026-01-20:-30,5:2026-02-10:-375");
  SqlLines sql;
  acc_.GetLastAccMoveTbl(sql, 5, 3, TDateTime::FromDate(2026, 1, 1), TDateTime(), 1, 1, 4, 1, false, true, true, "t",
                         true);
  const std::vector<std::string> tail(sql.Lines().end() - 10, sql.Lines().end());
  EXPECT_EQ(tail, (std::vector<std::string>{"where", "  acc_moneymoves.MM_Acc_Id!=0", "and  acc_moneymoves.MM_Acc_Id=3",
                                            "and  acc_moneymoves.MM_Date>='2026-01-01'",
                                            "and  acc_moneymoves.Client_accid=4", "and  acc_moneymoves.MM_CC  in (1,2)",
                                            "and acc_moneymoves.MM_Val>0", "and acc_bonds.Bn_Orgin2=65",
                                            "group by acc_moneymoves.Client_accid,Client_id,acc_moneymoves.Cur_Id",
                                            ");"}));
  EXPECT_NO_THROW(conn_->execute_script(sql));
}

}  // namespace
}  // namespace quenda
