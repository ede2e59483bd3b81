// Voucher conditions: their exact text, the lines they keep on the server, and the voucher-type
// and payment-relation lookups.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "core/db/connection.h"
#include "core/db/sql_lines.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/tests/company_db.h"

namespace quenda {
namespace {

using F = TDc_AccFunctions;

TEST(VoucherSql, ExactText) {
  // Given no line list, the helpers just return their text. It is compared to the character
  // because callers paste it into larger statements, so line breaks and leading blanks count. For
  // a bulletin table given with an alias, as in "currency_bulletin cb", the alias is the prefix;
  // without a table the field stands alone.
  struct Case {
    std::string got, want;
  } cases[] = {
      {F::AddUnPostedBnCondition(nullptr), " and (acc_bonds.bn_isposted='N')"},
      {F::AddUnPostedBnCondition(nullptr, "b"), " and (b.bn_isposted='N')"},
      {F::AddBillListFilter("BillList_TEMP", nullptr),
       " inner join BillList_TEMP on (Bn_Orgin2=65 and Bn_OrginId=BillList_TEMP.billid )"},
      {F::AddBillListFilter("", nullptr), ""},
      {F::FilterBondForSpecialBillAcss(nullptr, 0), ""},
      {F::FilterBondForSpecialBillAcss(nullptr, 1),
       "and Bn_Orgin2=65\nand (\n   MM_BD_ID=-50\n  or MM_BD_ID=-1\n     )"},
      {F::FilterBondForSpecialBillAcss(nullptr, 2), "and Bn_Orgin2=65\nand MM_BD_ID=-1"},
      {F::FilterBondForSpecialBillAcss(nullptr, 3), "and Bn_Orgin2=65\nand MM_BD_ID=-50"},
      {F::FilterBondForSpecialBillAcss(nullptr, 4), "and Bn_Orgin2=65"},
      {F::CorrectFieldCurEqual("acc_moneymoves.cur_equal", false, "currency_bulletin1"), "acc_moneymoves.cur_equal"},
      {F::CorrectFieldCurEqual("acc_moneymoves.cur_equal", true, "currency_bulletin1"),
       "ifnull(currency_bulletin1.cb_CurEqaul,acc_moneymoves.cur_equal)"},
      {F::CorrectFieldCurEqual("r", true, "currency_bulletin cb"), "ifnull(cb.cb_CurEqaul,r)"},
      {F::CorrectFieldCurEqual("r", true), "ifnull(cb_CurEqaul,r)"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);

  // Given a list, the same text is appended after what is already there, and the empty bill list
  // adds no line at all.
  SqlLines sql{"x"};
  F::FilterBondForSpecialBillAcss(&sql, 2);
  F::AddBillListFilter("", &sql);
  EXPECT_EQ(sql.Text(), "x\nand Bn_Orgin2=65\nand MM_BD_ID=-1");
  // A name that carries more than a table name throws, because it would otherwise become part of
  // the join.
  EXPECT_THROW(F::AddBillListFilter("t on (1=1) join x", nullptr), std::invalid_argument);
}

// Voucher 1 (posted) comes from bill 7, voucher 2 (unposted) from bill 8, voucher 3 (posted) is
// no bill voucher; the lines carry the detail codes -1, -50 and a bill line's id. Currency 2 has
// a bulletin rate of 4 from 2026-01-01. Voucher types: 1 and 4 general, 2 opening, 3 neither.
// Vouchers 1 and 2 are related by hand, 3 and 4 automatically.
constexpr char kVoucherConditionsFixture[] = R"(
insert into acc_bonds (Bn_Id,Bn_Orgin2,Bn_OrginId,bn_isposted,bn_uuid) values (1,65,7,'Y',uuid()),
 (2,65,8,'N',uuid()),(3,0,0,'Y',uuid());
insert into acc_moneymoves (MM_Id,MM_Bn_Id,MM_BD_ID,MM_Acc_Id,MM_Val,cur_id,cur_equal,mm_Date) values
 (1,1,-1,1,10,2,3,'2026-02-01'),(2,1,-50,1,5,2,3,'2025-12-01'),(3,1,9,1,1,1,1,'2026-02-01'),
 (4,2,-1,1,7,1,1,'2026-02-01'),(5,3,-1,1,2,1,1,'2026-02-01');
insert into currency_bulletin (cb_curid,cb_CurEqaul,cb_Sdate) values (2,4,'2026-01-01');
delete from bond_type;
insert into bond_type (bn_typeid,bn_name,bn_Ename,WorkAsGeneralBn,Bntype_WorkAsBeginningBn) values
 (1,'qayd','journal','Y','N'),(2,'iftitah','opening','N','Y'),(3,'qabd','receipt','N','N'),(4,'aam','general','Y','N');
insert into bond_relations (br_fbn_id,br_sbn_id,br_value,br_autorec) values (1,2,5,'N'),(3,4,5,'Y');
)";

// Runs the conditions against real rows, so that a text that looks right but keeps the wrong lines
// is noticed.
class VoucherRows : public test::CompanyRowsTest<kVoucherConditionsFixture> {
 protected:
  // This override replaces the base SetUp, so that one has to be called by hand. It comes first,
  // and acc_ is then built on the connection and filters of the test.
  void SetUp() override {
    CompanyRowsTest::SetUp();
    acc_ = std::make_unique<TBc_AccFunctions>(conn_.get(), filters_);
  }
  // The ids of the lines the conditions keep, as the ledger reports join and filter them.
  std::string Lines(const std::string& join, const std::string& where) {
    // The conditions start with "and", so "bn_id>0" gives them something to follow. Without ifnull
    // an empty result would be null instead of empty text.
    return conn_
        ->RunSelect("select ifnull(group_concat(MM_Id order by MM_Id),'') from Acc_Bonds inner join acc_moneymoves "
                    "on (MM_Bn_ID = Bn_ID)\n" + join + "\nwhere bn_id>0\n" + where)
        .ToString();
  }
  std::unique_ptr<TBc_AccFunctions> acc_;
};

TEST_F(VoucherRows, ConditionsKeepTheirLines) {
  EXPECT_EQ(Lines("", F::AddPostedBnCondition(nullptr)), "1,2,3,5");
  EXPECT_EQ(Lines("", F::AddUnPostedBnCondition(nullptr)), "4");
  for (const auto& [kind, lines] : {std::pair{0, "1,2,3,4,5"}, {1, "1,2,4"}, {2, "1,4"}, {3, "2"}, {4, "1,2,3,4"}})
    EXPECT_EQ(Lines("", F::FilterBondForSpecialBillAcss(nullptr, kind)), lines) << kind;

  conn_->RunCommand("create temporary table BillList_TEMP (billid int primary key) engine=memory;"
                    "insert into BillList_TEMP values (8),(9)");
  EXPECT_EQ(Lines(F::AddBillListFilter("BillList_TEMP", nullptr), ""), "4");
}

TEST_F(VoucherRows, RateFallsBackWhereNoBulletinMatches) {
  SqlLines join;
  // The alias given to the join must be the one named in the rate expression below, or the field
  // is unknown to the statement.
  F::AddCurrBulletinjoin(&join, "acc_moneymoves.mm_Date", "acc_moneymoves.cur_id", "currency_bulletin currency_bulletin1");
  const std::string rates =
      conn_->RunSelect("select group_concat(" + F::CorrectFieldCurEqual("acc_moneymoves.cur_equal", true,
                                                                          "currency_bulletin1") +
                       " order by MM_Id) from acc_moneymoves " + join.Text() + " where MM_Bn_Id=1")
          .ToString();
  EXPECT_EQ(rates, "4,3,1");
}

TEST_F(VoucherRows, VoucherTypeLists) {
  EXPECT_EQ(acc_->GetBeginningBondtypesList(), "2");
  // The list starts with an old entry to show that the call replaces the contents instead of
  // adding to them.
  std::vector<std::pair<std::string, int>> types{{"stale", 9}};
  acc_->GetGeneratBondtype(types);
  // The types come in the order of their ids, and a closing entry with id 0 follows them.
  EXPECT_EQ(types, (std::vector<std::pair<std::string, int>>{{"qayd", 1}, {"aam", 4}, {"[term 99]", 0}}));

  // Language 1 switches the names to bn_Ename.
  filters_.LanguageId = 1;
  filters_.BranchId = 3;
  filters_.BranchBonds = {4};  // the session branch allows only type 4
  acc_->GetGeneratBondtype(types);
  EXPECT_EQ(types, (std::vector<std::pair<std::string, int>>{{"general", 4}, {"[term 99]", 0}}));

  conn_->RunCommand("update bond_type set Bntype_WorkAsBeginningBn='N'");
  // The branch limit to type 4 is still set, yet type 1 is listed: this lookup does not follow the
  // branch.
  EXPECT_EQ(acc_->GetBeginningBondtypesList(), "1,4");  // no opening type: the general ones
  conn_->RunCommand("update bond_type set WorkAsGeneralBn='N'");
  EXPECT_EQ(acc_->GetBeginningBondtypesList(), "");
}

TEST_F(VoucherRows, OnlyHandMadeRelationsCount) {
  // Vouchers 1 and 2 are the two sides of one relation, and it counts for either of them.
  EXPECT_TRUE(acc_->CheckIfThereIsPaymentOverBn(1));
  EXPECT_TRUE(acc_->CheckIfThereIsPaymentOverBn(2));
  // Voucher 3 does have a relation, but an automatic one; voucher 5 has none.
  EXPECT_FALSE(acc_->CheckIfThereIsPaymentOverBn(3));
  EXPECT_FALSE(acc_->CheckIfThereIsPaymentOverBn(5));
}

}  // namespace
}  // namespace quenda
