// Exact texts of the SQL fragments, and the fragments run inside statements on the server.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "core/db/connection.h"
#include "core/db/transaction.h"
#include "core/db/sql_lines.h"
#include "helpers/equation/marlux_equation.h"
#include "session/base/user.h"
#include "stock/service/stor_functions.h"
#include "stock/service/tests/stock_fixture.h"

namespace quenda::test {
namespace {

// Compares the SQL pieces that StorFunctions builds with their exact text, then runs many of them
// on the server, since a piece can match its text and still fail inside a statement. SetUp fixes
// the user's level and id because both are written into the conditions as literals, and Count
// wraps a condition in a complete select. Options set through Opt() switch the form of a piece, so
// the order of option changes and calls within a test matters. Tests that fill tables delete the
// old rows first. The numbering test at the end uses a second session to make two saves overlap.
class StockFragmentsTest : public StockDbTest {
 protected:
  // The base SetUp comes first because the two lines after it write to the session's user.
  void SetUp() override {
    StockDbTest::SetUp();
    session->user().per_level = 3;
    session->user().UserID = 7;
  }
  // Rows the statement `select count(*) from <from> where 1=1 <condition>` counts.
  int Count(const std::string& from, const std::string& condition) {
    // The fixed 1=1 lets a condition that starts with "and" be appended as it is, and an empty
    // condition count every row. Conditions returned without a leading "and" get one from the
    // caller.
    return static_cast<int>(
        session->Connection().RunSelect("select count(*) from " + from + " where 1=1 " + condition, 0).ToInt64());
  }
};

TEST_F(StockFragmentsTest, BillGeneralConditionTexts) {
  EXPECT_EQ(Stor().AddBillGeneralConDtions(nullptr, false, "bill", false), " bill.per_level<= 3 ");
  // The second argument puts "And" in front; the last one also admits level 1000, and the brackets
  // keep that "or" from loosening the conditions around it.
  EXPECT_EQ(Stor().AddBillGeneralConDtions(nullptr, true, "bill", true),
            " And (bill.per_level<= 3  or bill.per_level=1000)");
  Opt().User_HideOtherUsersBills = true;
  SqlLines sql;
  EXPECT_EQ(Stor().AddBillGeneralConDtions(&sql, false, "pos_bill", false),
            " pos_bill.per_level<= 3 \r\n and pos_bill.User_ID=7");
  // The piece is added to the list as one entry although its text holds a line break.
  ASSERT_EQ(sql.Count(), 1u);
}

TEST_F(StockFragmentsTest, TotalAndCostColumns) {
  EXPECT_EQ(Stor().CorrectBilltotalPrivilage(true, true, true, false, "bill"), "bill.total-Bill_VAtVal  as total");
  EXPECT_EQ(Stor().CorrectBilltotalPrivilage(false, false, false, true, "b"),
            "if( (bill_type.per_level<=3 ),b.total-bill_insval,0 )");
  EXPECT_EQ(Stor().GetcostbuypriceField("bt", "bd"), "bd.costbuyprice");
  // Both options are set before the field is asked for again, and the plain column becomes a
  // choice. A purchase line (BType_iO 1, WorkasResturn N) of a type without continuous inventory
  // still takes costbuyprice; a sale line (-1, N) takes continuousinv_price. WorkasResturn and
  // BType_iO carry no table alias, so they must be unambiguous in the statement around them.
  Opt().BillcostPrIndex = 12;
  Opt().UseContinousInvCost = true;
  const std::string field = Stor().GetcostbuypriceField("bt", "bd");
  EXPECT_EQ(field,
            "if(bt.BType_continuousinv='Y',bd.continuousinv_price,if(not  (((WorkasResturn='N') and (BType_iO=1)) or  "
            "((WorkasResturn='Y') and (BType_iO=-1))) ,bd.continuousinv_price,bd.costbuyprice) ) ");
  // Refuses privilege 448 and grants the others. The cost column then becomes the constant 0 but
  // keeps its alias, so the select has the same columns. The check stays in place for the calls
  // below.
  Stor().SetPrivilegeCheck([](int p) { return p != 448; });
  EXPECT_EQ(Stor().CorrectCostbuyPricePrivilage(true, false, true), "0  as costprice");
  EXPECT_EQ(Stor().CorrectCostbuyPricePrivilage(false, false, false),
            "if( (bill_type.per_level<=3 )," + Stor().GetcostbuypriceField("bill_type", "bill_detail") + ",0 )");
  // The server accepts every form inside a statement over the bill tables.
  const std::string from = "bill inner join bill_type on BType_ID=Bill_Type_ID inner join bill_detail on "
                           "bill_detail.Bill_ID=bill.Bill_ID";
  // Only the server's acceptance counts here; the values are not looked at.
  for (const std::string& col : {Stor().CorrectBilltotalPrivilage(true, false, true, true, "bill"),
                                  Stor().CorrectCostbuyPricePrivilage(true, false, false),
                                  Stor().CorrectCostbuyPricePrivilage(true, true, false)})
    EXPECT_NO_THROW(session->Connection().RunSelect("select " + col + " from " + from));
}

TEST_F(StockFragmentsTest, CurrencyConversion) {
  // The value is multiplied by the bill's own rate and divided by the target's. The divisor is the
  // bill's rate if the currencies are equal, else the rate kept in cb_CurEqaul, else the current
  // one. Empty column names fall back to those of the bill table.
  EXPECT_EQ(TDc_StorFunctions::CorrectBillValForCurrency("c.cur_id", "c.Cur_Equal", "total", "", "", "cb"),
            "(total*bill.Cur_Equal / if(bill.Cur_Id=c.cur_id,bill.Cur_Equal,ifnull(cb.cb_CurEqaul,c.Cur_Equal)))");
  EXPECT_EQ(TDc_StorFunctions::CorrectBillValForCurrency(2, 1.5, "v", "b.cid", "b.ce", ""),
            "(v*b.ce / if(b.cid=2,b.ce,ifnull(cb_CurEqaul,1.5)))");
  EXPECT_EQ(TDc_StorFunctions::CorrectOrderValForCurrency(3, 0.25, "x"),
            "(x*cust_or.cur_equal / if(cust_or.cur_id=3,cust_or.cur_equal,ifnull(cb_CurEqaul,0.25)))");
  // Bill 1 is in another currency: 10 * 4 / 2 = 20. Bill 2 is already in currency 2, so its own
  // rate cancels out: 10 * 2 / 2 = 10.
  Exec("delete from bill; insert into bill (Bill_ID, total, cur_id, Cur_Equal, bill_uuid) values "
       "(1, 10, 1, 4, uuid()), (2, 10, 2, 2, uuid())");
  // The formula names cb_CurEqaul, so the derived table below supplies it as null, which makes
  // ifnull fall through to the rate 2.
  const std::string v = TDc_StorFunctions::CorrectBillValForCurrency(2, 2, "total", "bill.cur_id", "bill.Cur_Equal", "");
  EXPECT_EQ(session->Connection()
                .RunSelect("select group_concat(" + v + " order by Bill_ID) from (select *, null as cb_CurEqaul from bill) "
                           "as bill")
                .ToString(),
            "20,10");
}

TEST_F(StockFragmentsTest, PriceColumnsAndLimits) {
  // Kinds 4 and 12 have no column of their own and give an empty text. The branch flag puts the
  // branch's price first and falls back to the unit's price when it is null.
  const std::vector<std::tuple<int, bool, std::string, std::string>> cases{
      {0, false, "", "units.Ut_BuyPrice"},
      {1, true, "", "ifnull(brp_sellprice,units.Ut_Sell_Price)"},
      {18, false, "u", "u.Ut_Dis_Price"},
      {4, true, "", ""},
      {12, false, "", ""}};
  // Both functions must agree: a kind is standard exactly when it has a price column, so a new
  // kind has to be added to both.
  for (const auto& [kind, branch, table, expected] : cases) {
    EXPECT_EQ(TDc_StorFunctions::GetPriceFieldByIndex(kind, branch, table), expected) << kind;
    EXPECT_EQ(TDc_StorFunctions::CheckIfStandardPr(kind), !expected.empty()) << kind;
  }
  SqlLines sql;
  Stor().addMatLimitTb(sql, "material.Material_id", true, 5, "s");
  EXPECT_TRUE(sql.empty());  // limits off
  Opt().UseStorLimit = true;
  // Without a fixed store the limit is joined on the given store column; with the flag set and
  // store 0 it is joined on the limits kept under store -1.
  Stor().addMatLimitTb(sql, "material.Material_id", false, 0, "storage.Storage_ID");
  Stor().addMatLimitTb(sql, "material.Material_id", true, 0, "");
  EXPECT_EQ(sql.Text(),
            "  left outer JOIN mat_limits ON ((mat_limits.ml_matid= material.Material_id) and  "
            "(storage.Storage_ID=mat_limits.ml_strid) )\n"
            "  left outer JOIN mat_limits ON ((mat_limits.ml_matid= material.Material_id) and  "
            "(mat_limits.ml_strid=-1) )");
  // A fixed store adds two joins: the limits at index 1, then storage at index 2. The storage join
  // refers to mat_limits, so it has to come second.
  SqlLines one{"select count(*) from material"};
  Stor().addMatLimitTb(one, "material.Material_id", true, 5, "");
  EXPECT_EQ(one[2], "  left outer JOIN storage ON (mat_limits.ml_strid= storage.Storage_ID)  ");
  EXPECT_NO_THROW(session->Connection().RunSelect(one.Text()));
}

TEST_F(StockFragmentsTest, ItemGroups) {
  Exec("delete from mat_group_det; insert into mat_group_det (mg_ID, mat_ID) values (1, 10), (1, 11), (2, 12)");
  EXPECT_EQ(Stor().GetItemGruopItems(IntArray{1, 2}), "10,11,12");
  // A group without items gives -1 and not an empty text, because "in ()" is a syntax error while
  // "in (-1)" simply finds nothing.
  EXPECT_EQ(Stor().GetItemGruopItems(IntArray{9}), "-1");
  EXPECT_EQ(Stor().GetItemGruopItems(0), "");
  EXPECT_EQ(Stor().AddMatGroupCondition(nullptr, 2, "m.id", "not in"), " and m.id not in (12)");
  // Group 0 and an empty list mean no filter, unlike a group that exists only by number and has no
  // items, which must match nothing.
  EXPECT_EQ(Stor().AddMatGroupCondition(nullptr, 0, "m.id", "in"), "");
  EXPECT_EQ(Stor().AddMatGroupCondition(nullptr, IntArray{}, "m.id", "in"), "");
  Exec("delete from material; insert into material (Material_id) values (10), (12), (13)");
  EXPECT_EQ(Count("material", Stor().AddMatGroupCondition(nullptr, 9, "Material_id", "in")), 0);
  // Group 1 holds items 10 and 11, but only 10 is in the material table.
  EXPECT_EQ(Count("material", Stor().AddMatGroupCondition(nullptr, 1, "Material_id", "in")), 1);
}

TEST_F(StockFragmentsTest, SectionsAndSpecificationConditions) {
  EXPECT_EQ(Stor().addmatbalancecond({"", "", ""}), "and  (mat_col is null)");
  // The tilde separates the sections inside mat_col, so it is dropped from a value: a~b is stored
  // as ab. Two tildes before it mark the third section.
  EXPECT_EQ(Stor().addmatbalancecond({"", "", "a~b"}), " and mat_col='~~ab~~~'");
  SqlLines sql;
  // The empty second section adds no condition, so three values give two lines.
  Stor().addmatcolcondition(sql, {"x", "", "z"}, "bd", false, true);
  ASSERT_EQ(sql.Count(), 2u);
  EXPECT_EQ(sql[0], "and  ifnull(SUBSTRING_INDEX(bd.mat_col ,'~', 1),'') = 'x' ");
  // The inner call keeps the first three sections and the outer one takes the last of them:
  // x~~z~~~ becomes x~~z and then z.
  EXPECT_EQ(sql[1], "and ifnull(SUBSTRING_INDEX(SUBSTRING_INDEX(bd.mat_col  ,'~', 3) ,'~',-1),'') ='z'");
  EXPECT_EQ(TDc_StorFunctions::Get_Sql_MatSecAmt(2, "0"),
            "ifnull(SUBSTRING_INDEX(SUBSTRING_INDEX(mat_col  ,'~', 2) ,'~',-1),0)");
  Exec("delete from bill_detail; insert into bill_detail (Bill_Detail_ID, mat_col) values "
       "(1,'x~~z~~~'),(2,'x~~y~~~'),(3,null)");
  EXPECT_EQ(Count("bill_detail bd", sql[0] + "\n" + sql[1]), 1);

  SqlLines spec;
  Stor().AddMatSpecificationConditionSql(spec, 0, 5, 0, 0, "c", "s", "o", "p");
  EXPECT_TRUE(spec.empty());  // specifications off
  Opt().EnabelMultiItemSpecification = true;
  Stor().AddMatSpecificationConditionSql(spec, 0, 5, 0, 0, "c", "s", "o", "p");
  // A zero passed for o or p still becomes a condition, whereas the zero passed for c adds none
  // here.
  EXPECT_EQ(spec.Text(), "and s = 5\nand o = 0\nand p = 0");

  SqlLines cols{"select 1"};
  TDc_StorFunctions::Get_SQl_MAtAddCol(cols, true, true, false, true, "");
  EXPECT_EQ(cols[1], ",'' as Mat_Col1");
  SqlLines sums{"select Storage.Storage_ID"};
  TDc_StorFunctions::Get_SQl_MAtAddCol(sums, true, true, false, false, "");
  sums.Add("from Storage, Bill_detail group by Storage.Storage_ID");
  // The select and from lines are the test's own, so the piece contributes 24 lines.
  EXPECT_EQ(sums.Count(), 26u);
  EXPECT_NO_THROW(session->Connection().RunSelect(sums.Text()));
}

TEST_F(StockFragmentsTest, SpecificationConditionsByKind) {
  Opt().EnabelMultiItemSpecification = true;
  // Only colours are switched on; sizes stay off, which is why the size below is compared as text.
  Opt().ThereISColor = true;
  // Kinds whose ids are in use filter by id on bill lines, the others by text on the item.
  EXPECT_EQ(Stor().GetMatSepcCondtion(false, 0, "Material_Color", "bd_colorid", " red ", "bd", 3, true), "");
  // The same colour gives no condition without bill lines, as in the call above, because its id is
  // a column of the bill line. With bill lines the id 3 decides and the text plays no part.
  EXPECT_EQ(Stor().GetMatSepcCondtion(true, 0, "Material_Color", "bd_colorid", "", "bd", 3, true),
            "and  bd.bd_colorid = 3");
  EXPECT_EQ(Stor().GetMatSepcCondtion(false, 1, "Material_Size", "bd_sizeid", " L ", "bd", 0, true),
            "and  trim(Material_Size) = 'L'");
  // The table's content chooses the form. Number 40 is on an item, so the item's column is
  // compared; 41 is on none, so the condition turns to the items found in bill lines.
  Exec("delete from material; insert into material (Material_id, Material_SupId) values (1, 40)");
  EXPECT_EQ(Stor().GetMatSepcCondtion(false, 8, "Material_SupId", "", "", "", 40, true),
            "and  trim(Material_SupId) = 40");
  const std::string history = Stor().GetMatSepcCondtion(false, 8, "Material_SupId", "", "", "", 41, true);
  // A result of 0 from rfind with position 0 means that the text starts with this prefix.
  EXPECT_EQ(history.rfind("AND  (material_id IN (SELECT process_material_id FROM bill_detail", 0), 0u);
  EXPECT_NO_THROW(Count("material", history));
}

TEST_F(StockFragmentsTest, BarcodeColumnsAndConditions) {
  EXPECT_EQ(Stor().GetBarcodeField("ut_barcode", "", true, false), "ut_barcode as ut_barcode");
  EXPECT_EQ(Stor().GetMatBarcodeField("bc", false, true),
            ",if(ut_barcode='',Material_BarCode,ut_barcode) ");
  EXPECT_EQ(Stor().GetMatBarocdeCondition(" AB1 ", false, "Material_BarCode"),
            "lower(Material_BarCode) = lower('AB1' )");
  Exec("delete from material; insert into material (Material_id, Material_BarCode) values (1,'111 222'),(2,'2223')");
  // From here one column may hold several barcodes separated by spaces, as '111 222' does for item
  // 1.
  Opt().PosEnableMultiItemBarcode = true;
  // 222 is found as the second barcode of item 1, while 2223 on item 2 must not match.
  EXPECT_EQ(Count("material", Stor().GetMatBarocdeCondition("222", false, "Material_BarCode").insert(0, " and ")), 1);
  EXPECT_EQ(Count("material", Stor().GetMatBarocdeCondition("22", false, "Material_BarCode").insert(0, " and ")), 0);
  // As a display column only the first barcode of the list is returned.
  EXPECT_EQ(session->Connection()
                .RunSelect("select " + Stor().GetBarcodeField("Material_BarCode", "b", true, false) +
                           " from material where Material_id=1")
                .ToString(),
            "111");
  // A quote in the search text stays inside the literal.
  EXPECT_NO_THROW(Count("material", " and " + Stor().GetMatBarocdeCondition("x' or '1'='1", false, "Material_BarCode")));
  EXPECT_EQ(Count("material", " and " + Stor().GetMatBarocdeCondition("x' or '1'='1", false, "Material_BarCode")), 0);
}

TEST_F(StockFragmentsTest, BuyAndSellConditions) {
  // Types 1 and 2 bring goods in as a purchase and a sales return; 3 and 4 are a sale and a
  // purchase return. Type 5 is an exchange whose BType_inbillid names type 6, so 6 looks like a
  // purchase but belongs to the exchange.
  Exec("delete from bill_type; insert into bill_type (BType_ID, BType_iO, WorkasResturn, BType_exchange, BType_inbillid, "
       "BType_Has_Bond) values (1,1,'N','N',0,1),(2,-1,'Y','N',0,0),(3,-1,'N','N',0,1),(4,1,'Y','N',0,1),"
       "(5,-1,'N','Y',6,1),(6,1,'N','N',0,1)");
  const std::string buy = Stor().AddBuyBillTypesConditions(nullptr, false, true);
  EXPECT_EQ(buy,
            "and ( ((BType_iO=-1) and (WorkasResturn='Y'))\n\r  or ((BType_iO=1) and (WorkasResturn='N')) ) \n\r "
            "and  !(BType_ID in(6) ) ");
  EXPECT_EQ(session->Connection().RunSelect("select group_concat(BType_ID order by BType_ID) from bill_type where 1=1 " + buy)
                .ToString(),
            "1,2");
  // The first flag leaves out the leading "and", so the statement below adds it. Type 5 has the
  // direction of a sale and is left out as an exchange.
  const std::string sell = Stor().AddSellBillTypesConditions(nullptr, true, false);
  EXPECT_EQ(sell.rfind(" ( ((BType_iO=1)", 0), 0u);
  EXPECT_EQ(session->Connection()
                .RunSelect("select group_concat(BType_ID order by BType_ID) from bill_type where 1=1 and " + sell)
                .ToString(),
            "3,4");
  // Without exchange types the excluded list holds 0 in place of ids, which keeps the "in" list
  // from being empty.
  Exec("update bill_type set BType_exchange='N'");
  EXPECT_NE(Stor().AddBuyBillTypesConditions(nullptr, false, false).find("!(BType_ID in(0) )"), std::string::npos);
}

TEST_F(StockFragmentsTest, PointOfSaleNumberStatements) {
  EXPECT_EQ(Stor().GetNewPOsBillTIdSql(4, 0, "@t"),
            " select  @t:=ifnull(max(bill_tid),0)+1 from pos_bill where bill_type_id=4 and per_level!=1000");
  EXPECT_EQ(Stor().GetNewPOsBillRIdSql(4, 0, ""),
            " select  ifnull((cast(R_ID as UNSIGNED)),0)+1 from pos_bill where bill_type_id=4 and bill_id> (select  "
            "ifnull(max(end_billid),0) from tb_close)  order by bill_id desc limit 1");
  // The variable name goes into the statement unquoted, so a text that is more than a name is
  // refused with an exception.
  EXPECT_THROW(Stor().GetNewPOsBillTIdSql(4, 0, "@t;drop table x"), std::invalid_argument);
  // For type 4 the highest bill_tid is 9, but that bill has level 1000 and is passed over, so the
  // next number is 5 + 1 = 6. The receipt number does count it: the latest bill by id has R_ID 8,
  // which gives 9. With tb_close empty, the last closed bill is taken as 0.
  Exec("delete from pos_bill; delete from tb_close; insert into pos_bill (Bill_ID, bill_tid, Bill_Type_ID, per_level, "
       "R_ID) values (1,5,4,0,7),(2,9,4,1000,8),(3,2,3,0,1)");
  EXPECT_EQ(Stor().GetNewPOsBillTId(4, 0), 6);
  // A type without bills has no maximum, and ifnull makes its first number 1.
  EXPECT_EQ(Stor().GetNewPOsBillTId(9, 0), 1);
  EXPECT_EQ(Scalar(Stor().GetNewPOsBillRIdSql(4, 0, "")), "9");
}

}  // namespace
}  // namespace quenda::test

namespace quenda::test {
namespace {

class StockNumbersTest : public StockDbTest {};

TEST_F(StockNumbersTest, ConcurrentSavesGetDistinctPointOfSaleNumbers) {
  Exec("delete from pos_bill; insert into pos_bill (Bill_ID, bill_tid, Bill_Type_ID) values (1,5,4)");
  // The second save needs a connection of its own, since two transactions cannot overlap on one.
  auto other = NewSuiteSession();
  other->OpenCompanyConnection();
  // The number is read and used inside one transaction. A second save has to wait for the commit
  // before it reads; otherwise both would see 5 as the highest and take 6.
  auto save = [](Tu_session& s, std::atomic<int>& number) {
    TTransactionScope tx(s.Connection());
    number = s.StorFunctions()->GetNewPOsBillTId(4, 0);
    // Holds the transaction open between reading and inserting, so the other thread asks for its
    // number in the meantime.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    s.Connection().RunCommand("insert into pos_bill (bill_tid, Bill_Type_ID) values (" + std::to_string(number) + ",4)");
    tx.Commit();
  };
  std::atomic<int> a{0}, b{0};
  std::thread first([&] { save(*session, a); });
  // The delay is shorter than the pause inside save, so the second thread normally starts while
  // the first still holds its number.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::thread second([&] { save(*other, b); });
  first.join();
  second.join();
  // Either may reach the number first on a loaded machine; they must not share it.
  EXPECT_EQ(std::minmax({a.load(), b.load()}), std::make_pair(6, 7));
}

}  // namespace
// A custom field enters a line's equation as the line reads it back: a number with a thousands
// separator counts, a text that is no plain number counts as 0.
TEST_F(StockFragmentsTest, CustomFieldsEnterTheEquationAsTheLineReadsThem) {
  // The words nan and inf are accepted by common number parsers, but one such value would spread
  // through the whole equation, so they count as 0.
  struct Case {
    const char* value;
    double want;
  } const cases[] = {{"1,500", 1500}, {"2.5", 2.5}, {"nan", 0}, {"inf", 0}, {"", 0}, {"x1", 0}};
  for (const Case& c : cases) {
    std::vector<TMarluxEquationElement> elements;
    session->StorFunctions()->GetCalcEquationElements(elements, {}, {}, {{"cf_len", "Length", c.value}}, {});
    // Searched by name because the list also holds the line's built-in elements, whose count
    // depends on the options.
    const auto it = std::find_if(elements.begin(), elements.end(),
                                 [](const TMarluxEquationElement& e) { return e.ElementName == "cf_len"; });
    // Has to stop the test on failure, since the next line dereferences the iterator.
    ASSERT_NE(it, elements.end());
    EXPECT_DOUBLE_EQ(it->ElementValue, c.want) << c.value;
  }
}

}  // namespace quenda::test
