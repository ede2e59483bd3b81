// The exact text of the condition builders for given filters and arguments.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/db/connection.h"
#include "core/db/sql_lines.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/mat_spec_sql.h"
#include "helpers/functions/sql_pieces.h"

namespace quenda {
namespace {

// A session of branch 2 (series 2,5), user level 1, limited everywhere.
SessionFilters Limited() {
  // Branch and user lists mostly hold different ids, so the expected text shows which list a line
  // came from: class 21 belongs to the branch, 22 and 23 to the user.
  SessionFilters f;
  f.BranchId = 2;
  f.BranchSeries = {2, 5};
  f.BranchBills = {1, 3};
  f.BranchRefBills = {7};
  // Empty on purpose: for the branch's document types an empty list means that none is allowed,
  // and the "Bn" case expects it as "bond_type.bn_typeid =-1".
  f.BranchBonds = {};
  f.BranchOrders = {4};
  f.BranchPaperNotes = {8, 9};
  f.BranchPos = {};
  f.BranchItems = {11};
  f.BranchClasses = {21};
  // Only branch 2 has stores. "StorOfABranchWithoutStores" asks for branch 9, gets an empty list
  // and expects "in (-1)", a condition that still limits instead of vanishing.
  f.StoresOfBranch = [](int b) { return b == 2 ? IntArray{30, 31} : IntArray{}; };
  f.UserLevel = 1;
  f.UserAccs = {100, 101};
  f.UserCCs = {6};
  f.UserClasses = {22, 23};
  f.UserStores = {31};
  f.UserBranchCards = {2};
  f.UserBills = IntArray{3};
  f.UserBonds = IntArray{12};
  // An empty list, not std::nullopt: this user has limits and no order type is allowed, so
  // "OrderNoneForUser" expects "=-1". Left unset, the user would add no line at all.
  f.UserOrders = IntArray{};
  f.UserPaperNotes = IntArray{9};
  f.UserPos = IntArray{40};
  // The same id as in UserPos, so the "Pos" case shows both the user's "in(40)" and this
  // computer's "=40".
  f.CurPos = 40;
  f.Cur_PosDel = 77;
  f.PointExpiration = 30;
  // Must be on for PosPayTypes and PosStores to reach the text, as "pt_id in (1,2)" and
  // "Storage_ID in (30)".
  f.Cur_Use_PosProperty = true;
  f.PosPayTypes = {1, 2};
  f.PosStores = {30};
  return f;
}

// The expectations are bare pointers, so the text behind them must outlive the tests. Literals do,
// and so do the constants at namespace scope below; c_str() of a temporary string would dangle.
struct Case {
  const char* name;
  std::function<std::string(const TDc_Functions&)> build;
  const char* limited;  // with Limited()
  const char* open;     // with a session without branch and limits (level 0)
};

// Part of the expected text to the last character. A piece that starts with its own space
// therefore shows two after the "\r", as in "\n\r  and pt_isactive = 'Y' ".
const std::string kBr = "\n\r ";  // the joint of the parts of one condition

class ConditionText : public ::testing::TestWithParam<Case> {};

// Builds each case twice without a connection, so the text can come from filters and arguments
// alone. The run with default filters catches a builder that writes a limit for an empty or unset
// list.
TEST_P(ConditionText, GivesTheExactSql) {
  const SessionFilters limited = Limited(), open;
  SqlLines lines;
  const Case& c = GetParam();
  EXPECT_EQ(c.build(TDc_Functions(nullptr, limited)), c.limited);
  EXPECT_EQ(c.build(TDc_Functions(nullptr, open)), c.open);
}

std::string J(std::initializer_list<std::string> parts) {
  std::string s;
  // The joint goes in only once some text is there, so J({"a", "b"}) gives "a\n\r b" with none at
  // either end.
  for (const std::string& p : parts) s += (s.empty() ? "" : kBr) + p;
  return s;
}

// The order is branch, level, user's accounts, frozen flag. Rows of branch 0 pass beside 2 and 5,
// and accounts of Acc_Type 1 pass beside the user's own. With open filters only the level and
// frozen parts remain, as the "Acc" case expects.
const std::string kAccLimited =
    J({"and ((acc_account.acc_brid in (2,5)) or (acc_account.acc_brid=0))", "AND acc_account.per_level <= 1",
       "and  (acc_account.Acc_Id in (100,101) or (acc_account.Acc_Type=1)) ", "AND Acc_IsFreez = 'N'"});
// Class 21 and classes 22, 23 cannot both match one row. That does not matter here, because the
// text is compared and never run; it shows that branch and user limits are separate conditions
// that both apply.
const std::string kMatLimited =
    J({"and  material.Material_id in (11) ", "and  material.Material_Class_ID in (21) ",
       "and  material.per_level<= 1 ", "and  material.Material_Class_ID in (22,23) ",
       "and material.mat_isfrez='N'"});
// Three store lists follow each other: the point of sale's (30), the branch's (30,31) and the
// user's (31), with the level before the last.
const std::string kStorLimited = J({" AND storage.Storage_ID in (30)", " AND storage.Storage_ID in (30,31)",
                                    "and  storage.per_level<= 1 ", "and  storage.Storage_ID in (31) "});
// Branch types first, then the user's. Unlike the card conditions there is no space between "in"
// and the bracket, and the comparison is exact.
const std::string kBillLimited = J({"and  bill_type.BType_ID in(1,3)", "and  bill_type.BType_ID in(3)"});
// For bonds {1,2} and bills {-100}: the bill half carries no bn_extref1 list, so -100 stands for
// bills of any type, while the bond half is limited to types 1 and 2. The outer brackets keep the
// "Or" from reaching into the conditions around it.
const std::string kResourceAnyBill =
    J({"And (", "((acc_bonds.Bn_Orgin2=65)    )", "  Or   ",
       "((acc_bonds.Bn_Type=1)  and (acc_bonds.Bn_Orgin2!=65)  And (acc_bonds.Bond_Type_ID in (1,2) )   )", "     )"});
// With bonds std::nullopt and bills {4} only the bill half is written, without an "Or"; the alias
// "b" replaces acc_bonds throughout.
const std::string kResourceBills = J({"And", "((b.Bn_Orgin2=65)   And (b.bn_extref1 in (4) )  )"});
// Here the bond list is empty and the bill list is std::nullopt, and neither kind is wanted. The
// result is two exclusions, not an empty condition, which would let both kinds through.
const std::string kResourceNeither = J({"And (acc_bonds.Bn_Orgin2<>65) ", "And (acc_bonds.Bn_Type<>1) "});
// Picks the third unit, or the last one where there are fewer than three. With UT_count 2, the row
// of UT_order 2 matches the second half, since 2=2 and 2<3; with UT_count 4, only UT_order 3
// matches.
const std::string kUnit3 = J({" (((units.UT_order=3)", " and (units.UT_count>=3))", "or ((units.UT_order=units.UT_count)",
                              " and (units.UT_count<3)))"});

// Each row gives a name, a builder call, then the text for Limited() and for open filters. An
// empty last text means the builder adds nothing without limits; two equal texts mean that the
// result does not depend on these two filter sets. The names become part of the test names, so
// they must be unique and made of letters and digits. Most calls pass nullptr as the line list,
// which leaves only the answered text to check.
INSTANTIATE_TEST_SUITE_P(
    Builders, ConditionText,
    ::testing::Values(
        Case{"Acc", [](auto& f) { return f.AddGeneralAccCondtions(nullptr, true); }, kAccLimited.c_str(),
             "AND acc_account.per_level <= 0\n\r AND Acc_IsFreez = 'N'"},
        Case{"AccOtherTableNoLevel",
             [](auto& f) { return f.AddGeneralAccCondtions(nullptr, false, false, "br", "a"); },
             "and ((a.br in (2,5)) or (a.br=0))", ""},
        Case{"Branch", [](auto& f) { return f.AddGeneralBranchCondtions(nullptr, true); },
             "and  comp_branchs.br_id in (2,5) \n\r AND comp_branchs.per_level <= 1\n\r and  comp_branchs.br_id in (2) ",
             "AND comp_branchs.per_level <= 0"},
        Case{"CC", [](auto& f) { return f.AddGeneralCCCondtions(nullptr); },
             "and  acc_costcenter.per_level<= 1 \n\r and  acc_costcenter.CC_Id in (6) ",
             "and  acc_costcenter.per_level<= 0 "},
        Case{"Class", [](auto& f) { return f.AddGeneralClassCondtions(nullptr, "m.cls"); },
             "and  m.cls in (21) \n\r and  material_class.per_level<= 1 \n\r and  m.cls in (22,23) ",
             "and  material_class.per_level<= 0 "},
        Case{"Client", [](auto& f) { return f.AddGeneralCLientCondtions(nullptr); },
             "and ((client.client_brid in (2,5)) or (client.client_brid=0))\n\r AND client.per_level <= 1\n\r "
             "and  (client.Client_Acc_ID in (100,101) ) ",
             "AND client.per_level <= 0"},
        Case{"Currency", [](auto& f) { return f.AddGeneralCurrencyCondtions(nullptr); },
             "and  currency.per_level<= 1 ", "and  currency.per_level<= 0 "},
        Case{"Delegate", [](auto& f) { return f.AddGeneralDelegateCondtions(nullptr); },
             "and ((delegate.del_brid in (2,5)) or (delegate.del_brid=0))\n\r and (delegate.Del_ID=77 )", ""},
        Case{"Driver", [](auto& f) { return f.AddGeneralDriverCondtions(nullptr); },
             "and ((driver.driver_brid in (2,5)) or (driver.driver_brid=0))", ""},
        Case{"Mat", [](auto& f) { return f.AddGeneralMatCondtions(nullptr, true); }, kMatLimited.c_str(),
             "and  material.per_level<= 0 \n\r and material.mat_isfrez='N'"},
        Case{"MatOtherField", [](auto& f) { return f.AddGeneralMatCondtions(nullptr, false, "bill_detail.mat_id"); },
             "and  bill_detail.mat_id in (11) \n\r and  material.per_level<= 1 ", "and  material.per_level<= 0 "},
        Case{"PayType", [](auto& f) { return f.AddGeneralPayTypeCondtions(nullptr, true); },
             " and pt_id in (1,2)\n\r  and pt_isactive = 'Y' ", " and pt_isactive = 'Y' "},
        Case{"Stor", [](auto& f) { return f.AddGeneralStorCondtions(nullptr); }, kStorLimited.c_str(),
             "and  storage.per_level<= 0 "},
        Case{"StorOfABranchWithoutStores", [](auto& f) { return f.AddGeneralStorCondtions(nullptr, "s", "id", false, 9); },
             " AND s.id in (30)\n\r  AND s.id in (-1)", ""},
        Case{"User", [](auto& f) { return f.AddGeneralUserCondtions(nullptr); },
             "and ((user_brid in (2,5)) or (user_brid=0))", ""},
        Case{"ClientPoints", [](auto& f) { return f.AddGeneralClientPointsCondtions(nullptr); },
             " and (client_points.cp_date>=DATE_ADD(curdate(), INTERVAL -30 DAY) )", ""},
        Case{"BillDetails", [](auto& f) { return f.AddGeneralBillDetailsCondtions(nullptr); },
             "and ((bill_detail.Store_From_ID in (31)) or (bill_detail.Store_To_ID in (31)) or "
             "(bill_detail.bd_delvstor in (31)) or (bill_detail.bd_delvtostor in (31)) or "
             "((bill_detail.Store_From_ID=0) and (bill_detail.Store_To_ID=0)))",
             ""},
        Case{"Bill", [](auto& f) { return f.AddBranshBill(nullptr); }, kBillLimited.c_str(), ""},
        Case{"RefBillNoUser", [](auto& f) { return f.AddBranshBill(nullptr, "", false, true); },
             "and  bill_type.BType_ID in(7)", ""},
        Case{"Bn", [](auto& f) { return f.AddBranshBn(nullptr); },
             "and  bond_type.bn_typeid =-1\n\r and  bond_type.bn_typeid in(12)", ""},
        Case{"OrderNoneForUser", [](auto& f) { return f.AddBranshOrder(nullptr); },
             "and  or_type.Ortype_Id in(4)\n\r and  or_type.Ortype_Id =-1", ""},
        Case{"Pn", [](auto& f) { return f.AddBranshPn(nullptr, "pn.pnt_id"); },
             "and  pn.pnt_id in(8,9)\n\r and  pn.pnt_id in(9)", ""},
        Case{"Pos", [](auto& f) { return f.AddBranshPos(nullptr, true); },
             "and  pos.id =-1\n\r and  pos.id in(40)\n\r  and pos.id=40", ""},
        Case{"ResourceAnyBill",
             [](auto& f) { return f.AddAccResourceFilter(IntArray{1, 2}, IntArray{-100}, nullptr); },
             kResourceAnyBill.c_str(), kResourceAnyBill.c_str()},
        Case{"ResourceBillsAlone",
             [](auto& f) { return f.AddAccResourceFilter(std::nullopt, IntArray{4}, nullptr, "b"); },
             kResourceBills.c_str(), kResourceBills.c_str()},
        Case{"ResourceNeither",
             [](auto& f) { return f.AddAccResourceFilter(IntArray{}, std::nullopt, nullptr); },
             kResourceNeither.c_str(), kResourceNeither.c_str()},
        Case{"UnitFirst", [](auto&) { return TDc_Functions::Get_SQl_SpecialUnitOrder(nullptr, 1, "u", true); },
             "and\n\r u.UT_order=1", "and\n\r u.UT_order=1"},
        Case{"UnitSell", [](auto&) { return TDc_Functions::Get_SQl_SpecialUnitOrder(nullptr, 55000); },
             "   (units.Ut_Def IN (2,3)) ", "   (units.Ut_Def IN (2,3)) "},
        Case{"UnitNth", [](auto&) { return TDc_Functions::Get_SQl_SpecialUnitOrder(nullptr, 3); }, kUnit3.c_str(),
             kUnit3.c_str()},
        Case{"PriceHidden", [](auto& f) { return f.AddPricetoSql(1, "mat_sell", true, true); },
             "0.00  as mat_sell", "0.00  as mat_sell"},
        Case{"PriceKindWithoutPrivilege", [](auto& f) { return f.AddPricetoSql(5, "p5", true, true, "x"); },
             "p5 as x", "p5 as x"},
        Case{"UnitValueGuarded",
             [](auto&) { return TDc_Functions::GetBillItemUnitValueExpr("E", 2, false, true, "", "units"); },
             "if( (bill_type.per_level<=2 ),(((E) / (if(((Bill_detail.Amount+Bill_detail.Mat_Gift)=0),1,"
             "(Bill_detail.Amount+Bill_detail.Mat_Gift))/ units.Ut_Equal) )) ,0 )",
             "if( (bill_type.per_level<=2 ),(((E) / (if(((Bill_detail.Amount+Bill_detail.Mat_Gift)=0),1,"
             "(Bill_detail.Amount+Bill_detail.Mat_Gift))/ units.Ut_Equal) )) ,0 )"},
        Case{"UnitValueFree",
             [](auto&) { return TDc_Functions::GetBillItemUnitValueExpr("E", 2, true, false, "d"); },
             "(((E) / (if(d.Amount=0,1,d.Amount)/ Ut_Equal) )) ", "(((E) / (if(d.Amount=0,1,d.Amount)/ Ut_Equal) )) "},
        Case{"Origin", [](auto& f) { return f.GetBnOrginName(nullptr, true, "o", "it's", true, "b"); },
             ",(CASE b.Bn_Orgin2 WHEN 65 THEN (select BType_Name from bill_type where bill_type.BType_ID=b.bn_extref1)"
             " WHEN 57 THEN paper_notetype.pnt_name ELSE (CASE b.Bond_Type_ID WHEN 0 THEN 'it''s' WHEN -10 THEN "
             "'[term 1926]' ELSE (select bn_name from bond_type where bond_type.bn_typeid=b.Bond_Type_ID) END) END) as o",
             ",(CASE b.Bn_Orgin2 WHEN 65 THEN (select BType_Name from bill_type where bill_type.BType_ID=b.bn_extref1)"
             " WHEN 57 THEN paper_notetype.pnt_name ELSE (CASE b.Bond_Type_ID WHEN 0 THEN 'it''s' WHEN -10 THEN "
             "'[term 1926]' ELSE (select bn_name from bond_type where bond_type.bn_typeid=b.Bond_Type_ID) END) END) as o"},
        Case{"BondNote", [](auto&) { return TDc_Functions::GetBondNoteSQl(true); },
             "left(if((acc_bonds.Bn_Orgin2=65) and (ifnull(acc_moneymoves.MM_Note,'')=''),substring_index("
             "substring_index(acc_bonds.Bn_Note,'(',-1),')',1),acc_moneymoves.MM_Note),512)",
             "left(if((acc_bonds.Bn_Orgin2=65) and (ifnull(acc_moneymoves.MM_Note,'')=''),substring_index("
             "substring_index(acc_bonds.Bn_Note,'(',-1),')',1),acc_moneymoves.MM_Note),512)"},
        Case{"RowTotalGuarded",
             [](auto&) { return TDc_Functions::GetBillItemUnitValueExpr("E", 0, false, false, "", "", true); },
             "if( (bill_type.per_level<=0 ),(((E)  )) ,0 )", "if( (bill_type.per_level<=0 ),(((E)  )) ,0 )"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConditionLines, AddOneLineToTheListAndAnswerIt) {
  const SessionFilters f = Limited();
  SqlLines sql{"select 1"};
  const std::string text = TDc_Functions(nullptr, f).AddGeneralMatCondtions(&sql, true);
  // The list began with one line, and the five-part condition adds just one more, because its
  // parts are joined inside the text and not added one by one.
  ASSERT_EQ(sql.Count(), 2u);
  EXPECT_EQ(sql[1], text);
  // An empty condition adds no line.
  TDc_Functions(nullptr, f).AddGeneralDriverCondtions(&sql);
  // The call above had branch and representative-free driver limits and brought the count to 3;
  // this one has none and must leave it there.
  SessionFilters open;
  TDc_Functions(nullptr, open).AddGeneralDriverCondtions(&sql);
  EXPECT_EQ(sql.Count(), 3u);
}

TEST(PayTypeList, LinesByArguments) {
  SessionFilters f = Limited();
  // Limited() leaves this at 0, which means no such payment type, and then there would be nothing
  // to exclude.
  f.ClientPointpaytype = 9;
  const TDc_Functions fn(nullptr, f);
  SqlLines sql;
  fn.BuildPayTypeListSql(sql, true, 4, false);
  // Reads back the arguments in order: true gives "pt_type=1", 4 gives "pt_id=4", and the final
  // false leaves out the client points' type 9. The list "in (1,2)" comes from the point of sale.
  EXPECT_EQ(sql.Lines(), (std::vector<std::string>{"select * from paytype ", "where pt_id>0", "and pt_type=1",
                                                   " and pt_id in (1,2)", "and pt_id=4", "and pt_id!=9",
                                                   "order by pt_id"}));
  // The builder appends, so the lines of the first call must go before the second.
  sql.Clear();
  const SessionFilters open;
  TDc_Functions(nullptr, open).BuildPayTypeListSql(sql, false, 0, true);
  // With open filters, no type id and the flags reversed, the three fixed lines are what remains.
  EXPECT_EQ(sql.Lines(), (std::vector<std::string>{"select * from paytype ", "where pt_id>0", "order by pt_id"}));
}

TEST(PricePrivilege, ShowsThePriceToAUserWhoHasItsPrivilege) {
  SessionFilters f;
  // Grants one privilege, which covers price kind 1 but not kind 0 below.
  f.HasPrivilege = [](int p) { return p == 436; };
  const TDc_Functions fn(nullptr, f);
  // The same call as "PriceHidden" in the table above, where HasPrivilege is unset and the price
  // comes out as 0.00.
  EXPECT_EQ(fn.AddPricetoSql(1, "mat_sell", true, true), "mat_sell as mat_sell");
  // The third argument decides whether the "as" name is added, the fourth whether the privilege
  // counts. With the fourth false, the next call gives the plain field although the user lacks the
  // privilege.
  EXPECT_EQ(fn.AddPricetoSql(0, "mat_buy", false, true), "0.00 ");
  EXPECT_EQ(fn.AddPricetoSql(0, "mat_buy", false, false), "mat_buy");
}

TEST(MatSections, OneLinePerFilledSectionWithQuotedValues) {
  SqlLines sql;
  // The position in the list is the section number, so the first, third and sixth values give
  // three lines. A later section takes two cuts: for the third, 'a~b~c~d' becomes 'a~b~c' and then
  // 'c'. The value is trimmed and its quote doubled.
  AddMatColConditionsToSql(sql, false, {" red ", "", "L", "", "", "o'k"}, false, false, "bd");
  EXPECT_EQ(sql.Lines(), (std::vector<std::string>{
                             "and  SUBSTRING_INDEX(bd.mat_col ,'~', 1) = 'red' ",
                             "and SUBSTRING_INDEX(SUBSTRING_INDEX(bd.mat_col  ,'~', 3) ,'~',-1) ='L'",
                             "and SUBSTRING_INDEX(SUBSTRING_INDEX(bd.mat_col  ,'~', 6) ,'~',-1) ='o''k'"}));
  sql.Clear();
  // The last flag makes the value a column, so it appears without quotes; the one before it wraps
  // the section in ifnull, so that a null mat_col compares as empty text.
  AddMatColConditionsToSql(sql, false, {"", "t.c2", "", "", "", ""}, true, true, "bd");
  EXPECT_EQ(sql.Lines(), (std::vector<std::string>{
                             "and  ifnull(SUBSTRING_INDEX(SUBSTRING_INDEX(bd.mat_col  ,'~', 2) ,'~',-1),'') = t.c2 "}));
  // A value taken as a column must be a plain name.
  EXPECT_THROW(AddMatColConditionsToSql(sql, false, {"1) or (1=1", "", "", "", "", ""}, false, true, "bd"),
               std::invalid_argument);
  sql.Clear();
  // With the second argument true nothing is added, even for a filled section.
  AddMatColConditionsToSql(sql, true, {"red", "", "", "", "", ""}, false, false, "bd");
  EXPECT_TRUE(sql.empty());
}

TEST(MatSpec, GroupFieldsAndIdConditions) {
  SqlLines sql;
  // The output order is fixed as colour, size, source, percent and differs from the order of the
  // arguments, where "p" comes before "s" and "z".
  AddMatSpecGroupFieldsToSql(true, sql, "c", true, "p", "s", "z");
  EXPECT_EQ(sql.Lines(), (std::vector<std::string>{",c", ",z", ",s", ",p"}));
  sql.Clear();
  AddMatSpecIdConditionsToSql(true, sql, 0, "pf", "sf", "zf", "cf", 0, 4, 0);
  // Colour and size are skipped while nothing was added; after source, percent 0 still counts.
  EXPECT_EQ(sql.Lines(), (std::vector<std::string>{"and sf = 4", "and pf = 0"}));
  sql.Clear();
  // The leading false switches both helpers off, even with ids that are not 0.
  AddMatSpecIdConditionsToSql(false, sql, 1, "pf", "sf", "zf", "cf", 1, 1, 1);
  AddMatSpecGroupFieldsToSql(false, sql, "c", true, "p", "s", "z");
  EXPECT_TRUE(sql.empty());
}

TEST(MatSpec, JoinsAndSelectColumnsByKind) {
  SqlLines sql;
  // The last argument selects the joins: 1 gives the size alone, while -1 gives all four, colour
  // first and percent last.
  AddMatSpecJoinsToSql(true, sql, "d.c", "d.z", "d.s", "d.p", 1);
  EXPECT_EQ(sql.Lines(), (std::vector<std::string>{" Left  Join mat_specdef matsize On (d.z  = matsize.msd_id ) "}));
  sql.Clear();
  AddMatSpecJoinsToSql(true, sql, "d.c", "d.z", "d.s", "d.p", -1);
  EXPECT_EQ(sql.Count(), 4u);
  EXPECT_EQ(sql[0], " Left  Join mat_specdef matcolor On (d.c  = matcolor.msd_id ) ");
  EXPECT_EQ(sql[3], " Left  Join mat_specdef matPercent On (d.p  = matPercent.msd_id ) ");
  sql.Clear();
  AddMatSpecJoinsToSql(false, sql, "d.c", "d.z", "d.s", "d.p", -1);
  EXPECT_TRUE(sql.empty());
  AddMatSpecSelectFieldsToSql(true, 0, sql, 2);
  // Switched off, the helper still writes its two columns, as constants. A query keeps the same
  // column names either way, and the constants need none of the joins that are left out above.
  AddMatSpecSelectFieldsToSql(false, 0, sql, 3);
  EXPECT_EQ(sql.Lines(), (std::vector<std::string>{",ifnull(matSource.msd_name,'') as MSource,ifnull(matSource.msd_id,0) as MSourceid",
                                                   ",'' as MPercent,0 as MPercentid"}));
}

TEST(IdLists, OnlyIntegersReachSql) {
  EXPECT_EQ(IdListInParens(ParseIdList("3,x,5")), "(3,5)");
  // The leading 1 is not rescued from its item, because text follows it; only the separate 7 is an
  // integer from end to end.
  EXPECT_EQ(IdListInParens(ParseIdList("1); drop table t; --,7")), "(7)");
  EXPECT_EQ(IdListInParens(ParseIdList(" -2 , 4 ")), "(-2,4)");
  EXPECT_EQ(ParseIdList(""), IntArray{});
}

TEST(Operations, ComparisonSigns) {
  // Tests both ends of the range: 0 and 5 give signs, while 6 and -1, one step outside, give empty
  // text instead of raising.
  EXPECT_EQ(TBc_Functions::GetOPeration(0), "=");
  EXPECT_EQ(TBc_Functions::GetOPeration(5), "<=");
  EXPECT_EQ(TBc_Functions::GetOPeration(6), "");
  EXPECT_EQ(TBc_Functions::GetOPeration(-1), "");
}

}  // namespace
}  // namespace quenda
