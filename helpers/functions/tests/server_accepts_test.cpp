// Every builder's SQL, embedded as its callers embed it, runs on a company database; and the
// look-ups that read the database.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "core/db/connection.h"
#include "core/db/sql_lines.h"
#include "core/types/account_exception.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/mat_spec_sql.h"
#include "helpers/functions/tests/company_db.h"

namespace quenda {
namespace {

// Runs the helper's SQL builders and database look-ups against a real company schema, under a user
// and branch with many restrictions set. LimitedFilters supplies those restrictions, so that the
// builders have conditions to write, and CompanyDb hands them with a connection to the function
// object under test. The builder tests place each text in a statement and mostly ask only that the
// server accepts it, while the others compare values. The database lives for the whole suite, so
// tests that depend on exact rows first clear their table; changes to the filters end with the
// test that makes them.
SessionFilters LimitedFilters() {
  SessionFilters f;
  f.BranchId = 2;
  f.BranchSeries = {2, 5};
  f.BranchBills = {1, 3};
  f.BranchOrders = {4};
  f.BranchPaperNotes = {8};
  f.BranchItems = {11};
  f.BranchClasses = {21};
  f.StoresOfBranch = [](int) { return IntArray{30}; };
  f.UserLevel = 1;
  f.UserAccs = {100};
  f.UserCCs = {6};
  f.UserClasses = {22};
  f.UserStores = {31};
  f.UserBranchCards = {2};
  f.UserBills = IntArray{3};
  f.UserBonds = IntArray{};
  f.UserOrders = IntArray{4};
  f.UserPaperNotes = IntArray{9};
  f.UserPos = IntArray{40};
  f.CurPos = 40;
  f.Cur_PosDel = 7;
  f.PointExpiration = 30;
  f.Cur_Use_PosProperty = true;
  f.PosPayTypes = {1};
  f.PosStores = {30};
  return f;
}

// The order of the last three members matters: fn_ is built from conn_ and filters_, and members
// are initialised in the order of their declaration. A new fixture object is made for each test,
// but db_ is shared, so SetUpTestSuite must have run before conn_ can connect.
class CompanyDb : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { db_ = new std::string(test::CreateCompanyDb()); }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }
  static std::string* db_;
  std::unique_ptr<Tconnection> conn_ = test::ConnectTo(*db_);
  SessionFilters filters_ = LimitedFilters();
  TBc_Functions fn_{conn_.get(), filters_};
};
std::string* CompanyDb::db_ = nullptr;

// One builder with the statement that surrounds it. The name appears only in the failure message,
// to tell which entry the server refused.
struct Embedded {
  const char* name;
  std::function<std::string(const TDc_Functions&)> sql;
};

TEST_F(CompanyDb, EveryBuilderRunsInsideItsStatement) {
  // The conditions begin with "and", so "where 1=1" gives them something to follow and keeps the
  // statement valid when a builder returns nothing.
  auto where = [](const char* from, std::string cond) { return std::string("select count(*) from ") + from + " where 1=1\n" + cond; };
  // Where a builder's text lacks the leading "and", as in unitbuy and input, the entry adds it.
  // The user entry selects from a one-row derived table that has just the column its condition
  // needs. Row counts are not checked.
  const Embedded cases[] = {
      {"acc", [&](auto& f) { return where("acc_account", f.AddGeneralAccCondtions(nullptr, true)); }},
      {"branch", [&](auto& f) { return where("comp_branchs", f.AddGeneralBranchCondtions(nullptr, true)); }},
      {"cc", [&](auto& f) { return where("acc_costcenter", f.AddGeneralCCCondtions(nullptr)); }},
      {"class", [&](auto& f) { return where("material_class", f.AddGeneralClassCondtions(nullptr)); }},
      {"client", [&](auto& f) { return where("client", f.AddGeneralCLientCondtions(nullptr)); }},
      {"currency", [&](auto& f) { return where("currency", f.AddGeneralCurrencyCondtions(nullptr)); }},
      {"delegate", [&](auto& f) { return where("delegate", f.AddGeneralDelegateCondtions(nullptr)); }},
      {"driver", [&](auto& f) { return where("driver", f.AddGeneralDriverCondtions(nullptr)); }},
      {"mat", [&](auto& f) { return where("material", f.AddGeneralMatCondtions(nullptr, true)); }},
      {"paytype", [&](auto& f) { return where("paytype", f.AddGeneralPayTypeCondtions(nullptr, true)); }},
      {"stor", [&](auto& f) { return where("storage", f.AddGeneralStorCondtions(nullptr)); }},
      {"user", [&](auto& f) { return where("(select 0 as user_brid) u", f.AddGeneralUserCondtions(nullptr)); }},
      {"points", [&](auto& f) { return where("client_points", f.AddGeneralClientPointsCondtions(nullptr)); }},
      {"billdet", [&](auto& f) { return where("bill_detail", f.AddGeneralBillDetailsCondtions(nullptr)); }},
      {"bill", [&](auto& f) { return where("bill_type", f.AddBranshBill(nullptr)); }},
      {"bn", [&](auto& f) { return where("bond_type", f.AddBranshBn(nullptr)); }},
      {"order", [&](auto& f) { return where("or_type", f.AddBranshOrder(nullptr)); }},
      {"pn", [&](auto& f) { return where("paper_notetype", f.AddBranshPn(nullptr, "paper_notetype.pnt_id")); }},
      {"pos", [&](auto& f) { return where("pos", f.AddBranshPos(nullptr, true)); }},
      {"resource",
       [&](auto& f) { return where("acc_bonds", f.AddAccResourceFilter(IntArray{1}, IntArray{2, 3}, nullptr)); }},
      {"unit1", [&](auto&) { return where("units", TDc_Functions::Get_SQl_SpecialUnitOrder(nullptr, 1, "units", true)); }},
      {"unitbuy", [&](auto&) { return where("units", "and " + TDc_Functions::Get_SQl_SpecialUnitOrder(nullptr, 50000)); }},
      {"unitn", [&](auto&) { return where("units", TDc_Functions::Get_SQl_SpecialUnitOrder(nullptr, 3, "units", true)); }},
      {"price", [&](auto& f) { return "select " + f.AddPricetoSql(1, "Ut_Sell_Price", true, true, "p") + " from units"; }},
      {"input", [&](auto&) { return where("bill_type", "and" + TDc_Functions::GetInputBillTypesCondition()); }},
      {"unitvalue",
       [&](auto&) {
         // bill_type is joined without a condition, which pairs every line with every type. That
         // would be wrong for a sum, but here it only has to make the type's columns available to
         // the expression.
         return "select " + TDc_Functions::GetBillItemUnitValueExpr("Bill_detail.Price*Bill_detail.Amount", 1, false, true, "", "units") +
                " from bill_detail inner join units on units.Ut_Id=Bill_detail.Unit_ID, bill_type";
       }},
      {"origin",
       [&](auto& f) { return "select acc_bonds.Bn_Id" + f.GetBnOrginName(nullptr, true, "orgname", "", true) +
                             " from acc_bonds left join paper_notetype on paper_notetype.pnt_id=acc_bonds.bn_extref1"; }},
      {"paytypes",
       [&](auto& f) {
         // This builder writes a whole statement into a list instead of returning a piece, so the
         // lines are joined here and run as they are.
         SqlLines sql;
         f.BuildPayTypeListSql(sql, true, 2, false);
         return sql.Text();
       }},
      {"note",
       [&](auto&) { return "select " + TDc_Functions::GetBondNoteSQl(true) +
                           " from acc_moneymoves inner join acc_bonds on acc_bonds.Bn_Id=acc_moneymoves.MM_Bn_Id"; }},
  };
  for (const Embedded& c : cases) {
    const std::string sql = c.sql(fn_);
    EXPECT_NO_THROW(conn_->RunSelect(sql)) << c.name << ":\n" << sql;
  }
}

// One bill type of each kind, numbered so that the id alone would give the worst order: 1 sale
// return, 2 purchase return off the average, 3 sale, 4 transfer, 5 purchase off the average,
// 6 purchase return on the average, 7 purchase on the average.
TEST_F(CompanyDb, CostDirectionRanksTheBillTypesOfOneDay) {
  // The derived table is named bill_type so that the expression resolves both with the table
  // prefix and without it.
  const std::string kinds =
      "(select 1 as id, 1 as BType_iO, 'Y' as WorkasResturn, 'N' as effect_avg union all select 2,-1,'Y','N' "
      "union all select 3,-1,'N','N' union all select 4,0,'N','N' union all select 5,1,'N','N' "
      "union all select 6,-1,'Y','Y' union all select 7,1,'N','Y') bill_type";
  const struct {
    bool prefix, ascending, omitLast;
    const char* order;
  } cases[] = {
      {false, false, false, "7,6,5,4,3,1,2"},
      {true, false, false, "7,6,5,4,3,1,2"},
      // Without the sales key a sale ranks with the lines of no kind, by id.
      {false, false, true, "7,6,5,4,1,2,3"},
      {true, true, false, "1,2,3,4,5,6,7"},
  };
  for (const auto& c : cases) {
    // The id comes last, to settle equal ranks. Types 1 and 2 have no rank of their own, so they
    // appear as 1,2 in both directions, and the ascending order is therefore not the exact mirror
    // of the descending one.
    const std::string sql = "select group_concat(id order by " +
                            TDc_Functions::GetBillTypeCostDirectionExpr(c.prefix, c.ascending, c.omitLast) +
                            ",id) from " + kinds;
    EXPECT_EQ(conn_->RunSelect(sql).ToString(), c.order) << sql;
  }
  // The rank as one text sorts the same way.
  EXPECT_EQ(conn_->RunSelect("select group_concat(id order by " + TDc_Functions::GetBillTypeCostDirectionRank(false) +
                             ",id) from " + kinds)
                .ToString(),
            "7,6,5,4,3,1,2");
}

TEST_F(CompanyDb, ItemSectionAndSpecificationLinesRun) {
  SqlLines sql{"select count(*) from bill_detail where 1=1"};
  // The quote in "c'" shows that section values are escaped; spliced in as it stands, it would end
  // the string early and the statement would fail.
  AddMatColConditionsToSql(sql, false, {"a", "b", "c'", "d", "e", "f"}, true, false, "bill_detail");
  AddMatSpecIdConditionsToSql(true, sql, 1, "mat_percentid", "mat_sourceid", "mat_sizeid", "mat_colorid", 2, 3, 4);
  EXPECT_NO_THROW(conn_->RunSelect(sql.Text())) << sql.Text();
  SqlLines spec{"select bill_detail.Bill_Detail_ID"};
  AddMatSpecSelectFieldsToSql(true, 0, spec, -1);
  AddMatSpecSelectFieldsToSql(false, 0, spec, -1);
  // The lines are joined in the order they are added, so the select fields must be complete before
  // "from", and the joins that supply their tables come after it.
  spec.Add("from bill_detail");
  AddMatSpecJoinsToSql(true, spec, "bill_detail.mat_colorid", "bill_detail.mat_sizeid", "bill_detail.mat_sourceid",
                       "bill_detail.mat_percentid", -1);
  EXPECT_NO_THROW(conn_->RunSelect(spec.Text())) << spec.Text();
  SqlLines group{"select mat_colorid"};
  // The statement groups by mat_colorid alone, so the added fields for percent, source and size
  // must take a form that the server accepts beside that grouping.
  AddMatSpecGroupFieldsToSql(true, group, "mat_colorid", true, "mat_percentid", "mat_sourceid", "mat_sizeid");
  group.Add("from bill_detail group by mat_colorid");
  EXPECT_NO_THROW(conn_->RunSelect(group.Text())) << group.Text();
}

TEST_F(CompanyDb, AccountConditionsKeepWhatTheBranchAndUserMaySee) {
  // 100 passes through the user's list, in the user's own branch 2 and at level 1. 101 is not in
  // that list but passes by its type 1 and by branch 5, which belongs to the branch series {2, 5}.
  // Each of the other rows breaks one rule.
  conn_->execute_script(
      "delete from acc_account;"
      "insert into acc_account (Acc_Id,acc_brid,per_level,Acc_Type,Acc_IsFreez,acc_uuid) values"
      " (100,2,1,0,'N',uuid()),(101,5,0,1,'N',uuid()),(102,0,0,0,'N',uuid()),(103,3,0,1,'N',uuid()),"
      " (104,2,2,1,'N',uuid()),(105,2,0,1,'Y',uuid())");
  const std::string ids = conn_->RunSelect("select group_concat(Acc_Id order by Acc_Id) from acc_account where 1=1 " +
                                           fn_.AddGeneralAccCondtions(nullptr, true)).AsString();
  // 102 is of branch 0 but not of the user's list nor of type 1; 103 other branch; 104 level; 105 frozen.
  EXPECT_EQ(ids, "100,101");
}

TEST_F(CompanyDb, TreeLookups) {
  conn_->execute_script(
      "delete from acc_costcenter;"
      "insert into acc_costcenter (CC_Id,cc_Fatherid) values (1,0),(2,1),(3,2),(4,1),(5,0)");
  // The branch is collected level by level: first 1, then its children 2 and 4, then 3 below 2. A
  // depth-first walk would give 1,2,3,4.
  EXPECT_EQ(fn_.GetBranch(1, "acc_costcenter", "CC_Id", "cc_Fatherid"), "1,2,4,3");
  EXPECT_TRUE(fn_.IsInBranch(3, 1, "CC_Id", "cc_Fatherid", "acc_costcenter"));
  EXPECT_FALSE(fn_.IsInBranch(5, 1, "CC_Id", "cc_Fatherid", "acc_costcenter"));
  int own = 0;
  // The path of 3 is 1, 2, 3, so its ancestor at level 2 is 2, and own receives the record's own
  // level, 3.
  EXPECT_EQ(fn_.GetSpecificLevelOFSon("CC_Id", "cc_Fatherid", "acc_costcenter", 3, 2, own), 2);
  EXPECT_EQ(own, 3);
  EXPECT_EQ(fn_.GetSpecificLevelOFSon("CC_Id", "cc_Fatherid", "acc_costcenter", 3, 1, own), 1);
  // Record 2 is at level 2, so there is nothing at level 5 on its path and it comes back itself.
  EXPECT_EQ(fn_.GetSpecificLevelOFSon("CC_Id", "cc_Fatherid", "acc_costcenter", 2, 5, own), 2);
  // The table name becomes part of the SQL, so a name with a semicolon has to be refused with an
  // exception rather than sent.
  EXPECT_THROW(fn_.GetBranch(1, "acc_costcenter;drop", "CC_Id", "cc_Fatherid"), std::invalid_argument);
}

TEST_F(CompanyDb, UuidsAndGuids) {
  const std::string local = fn_.GetNewUuid(false), server = fn_.GetNewUuid(true);
  // 36 characters are 32 hex digits and 4 hyphens, so the form with surrounding braces, which has
  // 38, would fail here.
  EXPECT_EQ(local.size(), 36u);
  EXPECT_EQ(local.find_first_of("{}"), std::string::npos);
  EXPECT_NE(local, fn_.GetNewUuid(false));
  EXPECT_EQ(server.size(), 36u);
  conn_->execute_script("delete from comp_branchs; insert into comp_branchs (br_id,br_name) values (9,'g-9')");
  EXPECT_EQ(fn_.GetGuidByid("comp_branchs", "br_name", 9, "br_id"), "g-9");
  // An id without a row gives an empty text, not an exception, so callers have to test for it.
  EXPECT_EQ(fn_.GetGuidByid("comp_branchs", "br_name", 10, "br_id"), "");
  // The start value is not 0, so that the 0 expected below shows the call really overwrote it.
  int64_t id = 55;
  fn_.GetIdForMultiBranches(id, true, "br_id", "comp_branchs", true);
  EXPECT_EQ(id, 0);  // no synchronisation configured
}

TEST_F(CompanyDb, ChecksRaiseTheirCodes) {
  EXPECT_FALSE(fn_.CheckReadOnlymod(true));
  // fn_ already exists, so this also shows that it reads the filters at each call. A closed file
  // raises only when the caller passes true; with false the call just returns.
  filters_.IsClosedFile = true;
  EXPECT_FALSE(fn_.CheckReadOnlymod(false));
  try {
    fn_.CheckReadOnlymod(true);
    ADD_FAILURE();
  } catch (const EAccountException& e) {
    EXPECT_EQ(e.ErrCode(), 1402);
  }
  // The file is still closed here, yet cards may be added: this check does not look at that flag.
  // With no AllowPcToAddCard set, every table used here is allowed.
  EXPECT_TRUE(fn_.CheckInUpCard(3));
  filters_.AllowPcToAddCard = [](int table) { return table != 3; };
  EXPECT_TRUE(fn_.CheckInUpCard(4));
  // Returns the code that was raised, or 0 when nothing was, so a check that fails to raise shows
  // up as a wrong number.
  auto code = [&](int table) {
    try {
      fn_.CheckInUpCard(table);
    } catch (const EAccountException& e) {
      return e.ErrCode();
    }
    return 0;
  };
  EXPECT_EQ(code(3), 1408);
  // Table 4 passes the rule set above, so code 1407 can come only from the read-only company.
  filters_.ReadOnlyCompany = true;
  EXPECT_EQ(code(4), 1407);
}

TEST_F(CompanyDb, VatAndComparisonRoundWithThePriceDigits) {
  filters_.Numbers.COUNT_AFTER_COMMA_PRICE = 2;
  EXPECT_DOUBLE_EQ(fn_.GetVatForItem(false, 15, 100), 15);
  // When the price includes the tax, the tax is price * 15 / 115: 115 gives 15, and 100 gives
  // 13.043..., rounded to 13.04 by the two price digits.
  EXPECT_DOUBLE_EQ(fn_.GetVatForItem(true, 15, 115), 15);
  EXPECT_DOUBLE_EQ(fn_.GetVatForItem(true, 15, 100), 13.04);
  EXPECT_EQ(fn_.GetRoundPriceDigits(), 2);
  EXPECT_EQ(fn_.GetRoundPRiceExtraDigits(), "11");
  // The half goes up; rounding to the even digit would give 2.34.
  EXPECT_DOUBLE_EQ(fn_.RoundVal(2.345, ftNormal), 2.35);
  // Both values are rounded before they are compared: 1.004 and 1.001 become 1.00 and are equal,
  // but 1.005 becomes 1.01. As a double 1.005 lies slightly below the half, so rounding the bare
  // binary value would make the second pair equal too.
  EXPECT_TRUE(fn_.CompareVal(1.004, 1.001, false));
  EXPECT_FALSE(fn_.CompareVal(1.005, 1.001, false));
}

}  // namespace
}  // namespace quenda
