// Units of measure of an item: default marks, the list's save and load, what users without
// price privileges see, and the default unit of each direction.
#include <boost/json.hpp>

#include <tuple>
#include <vector>

#include "core/db/query.h"
#include "masterdata/tests/custom_fields_fixture.h"
#include "masterdata/units/mat_units.h"
#include "stock/service/stor_functions.h"
#include "session/base/user.h"

namespace quenda::test {
namespace {

// Plays the owning item card. Each answer is a plain member, so a test can switch the price check
// off or set item and currency between two reads.
struct TOwner : TUnitOwner {
  bool check = true;
  int item = 0, currency = 0;
  bool CheckPricePrivilege() const override { return check; }
  int MaterialId() const override { return item; }
  int CurrencyId() const override { return currency; }
};

class UnitsTest : public CustomFieldsDbTest {
 protected:
  static void SetUpTestSuite() {
    CustomFieldsDbTest::SetUpTestSuite();
    RegisterStorFunctionsSessionPart();  // prices read the stock service
  }
  // Several statements below spell this id as 901 in their SQL text, so both have to change
  // together.
  static constexpr int kItem = 901;
  void SetUp() override {
    CustomFieldsDbTest::SetUp();
    // Rows left by another test would change the counts and the lists of deleted units, which
    // cover every stored unit of the item.
    Exec("delete from units where Ut_Mat_ID=" + std::to_string(kItem));
  }
  void Add(TDC_mat_units& l, const std::string& name, double factor, int def, double buy = 0) {
    // Id 0 marks the unit as new for Save. The selling price is fixed at 10, which the privilege
    // test relies on, and the empty uuid is filled in by Save.
    l.AddItem(0, name, factor, 10, buy, 0, 0, 0, 0, def, "", "", 0);
  }
  std::vector<int> Marks(const TDC_mat_units& l) {
    std::vector<int> m;
    for (int i = 0; i < l.Count(); ++i) m.push_back(l[i].Ut_Def);
    return m;
  }
  std::string Column(const std::string& sql) { return Text(sql); }
  TOwner owner;
};

TEST_F(UnitsTest, CorrectUtDefLeavesOneDefaultPerDirection) {
  // Each pair holds the marks before and after. In {1,0,0} no unit serves incoming documents, so
  // the last unmarked one takes 2. In {0,0,2} the last unmarked unit is the second, which takes 1.
  // In {2,3,3} the first 3 covers both directions, so all other marks are cleared. A lone {1} has
  // no partner for the other direction and becomes 3.
  const std::vector<std::pair<std::vector<int>, std::vector<int>>> cases = {
      {{1, 1, 0, 2, 2}, {1, 0, 0, 2, 0}}, {{0, 0, 0}, {3, 0, 0}}, {{2, 3, 3}, {0, 3, 0}},
      {{1, 0, 0}, {1, 0, 2}},             {{0, 0, 2}, {0, 1, 2}}, {{1}, {3}},
      {{2, 1}, {2, 1}},
  };
  for (const auto& [in, out] : cases) {
    TDC_mat_units l(*session, &owner);
    for (int m : in) Add(l, "u", 1, m);
    l.CorrectUtDef();
    EXPECT_EQ(Marks(l), out) << testing::PrintToString(in);
  }
}

TEST_F(UnitsTest, BlankNamesAreDroppedAndTheBaseUnitHasFactorOne) {
  TDC_mat_units l(*session, &owner);
  // The blank unit comes first but is not stored, so the list is still empty when piece arrives
  // and piece is the one whose factor 0 becomes 1.
  Add(l, "  ", 5, 0);
  Add(l, "piece", 0, 0);
  Add(l, "box", 0, 0);
  ASSERT_EQ(l.Count(), 2);
  EXPECT_EQ(l[0].Ut_Equal, 1);
  EXPECT_EQ(l[1].Ut_Equal, 0);  // only the first unit is corrected

  // A name blanked after adding stays in the list until CorrectUtDef, which drops the unit before
  // it looks at the marks; the one left over then takes mark 3.
  l[1].Ut_Name = " ";
  l.CorrectUtDef();
  ASSERT_EQ(l.Count(), 1);
  EXPECT_EQ(l[0].Ut_Def, 3);
}

TEST_F(UnitsTest, SaveWritesInOrderAndLoadReadsBack) {
  TDC_mat_units l(*session, &owner);
  Add(l, "piece", 1, 3, 4.5);
  Add(l, "box", 12, 0);
  // This text asks for a new uuid just as an empty one does, so the two units cover both forms.
  l[1].ut_uuid = "getnewuuid";
  ASSERT_TRUE(l.Save(MyInsert, kItem));
  ASSERT_GT(l[0].Ut_Id, 0);
  // Ids must rise in list order, because Load sorts by id and takes the first row as the base
  // unit.
  ASSERT_GT(l[1].Ut_Id, l[0].Ut_Id);
  EXPECT_NE(l[1].ut_uuid, "getnewuuid");
  EXPECT_FALSE(l[0].ut_uuid.empty());

  // A second list, so that the values compared below come from the table and not from memory.
  TDC_mat_units back(*session, &owner);
  back.Load(kItem);
  ASSERT_EQ(back.Count(), 2);
  EXPECT_EQ(back[1].Ut_Name, "box");
  EXPECT_EQ(back[1].Ut_Equal, 12);
  EXPECT_EQ(back[1].UT_order, 2);
  EXPECT_EQ(back[1].UT_count, 2);
  EXPECT_EQ(back[0].Ut_BuyPrice, 4.5);
  EXPECT_EQ(back[1].ut_uuid, l[1].ut_uuid);

  // Editing an existing unit updates its row instead of adding one.
  back[1].Ut_Sell_Price = 99;
  // The loaded unit carries its id, and a positive id makes Save update; the count of 2 shows that
  // no row was added.
  ASSERT_TRUE(back.Save(Myedit, kItem));
  EXPECT_EQ(Column("select count(*) from units where Ut_Mat_ID=901"), "2");
  EXPECT_EQ(Column("select Ut_Sell_Price from units where Ut_Id=" + std::to_string(back[1].Ut_Id)), "99");
}

TEST_F(UnitsTest, EditRemovesDroppedUnitsButNeverTheFirst) {
  TDC_mat_units l(*session, &owner);
  Add(l, "piece", 1, 3);
  Add(l, "box", 12, 0);
  Add(l, "carton", 48, 0);
  ASSERT_TRUE(l.Save(MyInsert, kItem));
  const int first = l[0].Ut_Id, box = l[1].Ut_Id;

  // Removes box from memory only. Its row stays stored until the Save in edit mode.
  l.Delete(1);
  EXPECT_EQ(l.GetDeletedUnits(kItem), IntArray{box});
  ASSERT_TRUE(l.Save(Myedit, kItem));
  EXPECT_EQ(Column("select group_concat(Ut_Id order by Ut_Id) from units where Ut_Mat_ID=901"),
            std::to_string(first) + "," + std::to_string(l[1].Ut_Id));

  // The first stored unit is now missing from the list, so Save tries to delete it. The refusal
  // comes before any unit is written, and the row is still there afterwards.
  l.Delete(0);
  EXPECT_EQ(ErrCodeOf([&] { l.Save(Myedit, kItem); }), 1428);
  EXPECT_EQ(Column("select count(*) from units where Ut_Id=" + std::to_string(first)), "1");

  TDC_mat_units empty(*session, &owner);
  // Two rows are left at this point, piece and carton.
  EXPECT_EQ(empty.GetDeletedUnits(kItem).size(), 2u);  // no ids kept: every stored unit
}

TEST_F(UnitsTest, PricesWithoutPrivilegeReadAsZeroExceptThroughTheList) {
  TDC_mat_units l(*session, &owner);
  Add(l, "piece", 1, 3, 7);
  ASSERT_TRUE(l.Save(MyInsert, kItem));
  const int id = l[0].Ut_Id;

  // Privilege n is the character at index n - 1. Only 435, the buying price, is withheld.
  std::string bits(700, '1');
  bits[435 - 1] = '0';
  session->user().UserID = 7;
  session->user().UserPermissions.Load_Permission(bits);

  TDC_mat_unit unit(*session, &owner);
  unit.getunit_byid(id);
  EXPECT_EQ(unit.Ut_BuyPrice, 0);
  EXPECT_EQ(unit.Ut_Sell_Price, 10);  // 436 held

  owner.check = false;  // the item card may switch the check off
  unit.getunit_byid(id);
  EXPECT_EQ(unit.Ut_BuyPrice, 7);

  owner.check = true;
  TDC_mat_units list(*session, &owner);
  list.Load(kItem);
  // Load copies the stored price without asking CheckPrice, so 7 comes back although the check is
  // on again.
  EXPECT_EQ(list[0].Ut_BuyPrice, 7);
}

TEST_F(UnitsTest, DefaultUnitOfEachDirection) {
  TDC_mat_units l(*session, &owner);
  Add(l, "piece", 1, 2);
  Add(l, "box", 12, 1);
  ASSERT_TRUE(l.Save(MyInsert, kItem));
  // Type 3 looks for mark 1 alone, so it finds box just as type 1 does; piece with mark 2 answers
  // only type 2.
  for (auto [type, name] : {std::tuple{1, "box"}, {2, "piece"}, {3, "box"}}) {
    TDC_mat_unit u(*session, &owner);
    u.getdefaultunit_bymaterial(kItem, type);
    EXPECT_EQ(u.Ut_Name, name) << type;
  }
  TDC_mat_unit none(*session, &owner);
  none.getdefaultunit_bymaterial(kItem + 1, 1);
  // No row matches, so the object stays as its constructor left it.
  EXPECT_EQ(none.Ut_Id, 0);
  EXPECT_ANY_THROW(none.getdefaultunit_bymaterial(kItem, 4));

  // The query starts without a connection because getallunit_bymaterial sets the one it is given.
  TQuery q(nullptr);
  TDC_mat_unit::getallunit_bymaterial(kItem, db(), q);
  ASSERT_EQ(q.RecordCount(), 2u);
  TDC_mat_unit from_row(*session, &owner);
  // The id 0 has no effect, since the values come from the query's current row, the lowest id.
  from_row.getunit_byid(0, &q);
  EXPECT_EQ(from_row.Ut_Name, "piece");
  EXPECT_EQ(from_row.UT_order, 1);
}

// Two purchases (3 on 1 Jan, 5 on 2 Jan) and two sales (8 costing 7, then 6 costing 6.5) in the base
// unit; the item's currency is at rate 1. The properties ask for cost prices.
TEST_F(UnitsTest, PricePropertiesTakeTheirKindFromTheBillLines) {
  Exec("REPLACE INTO currency (Cur_id, Cur_Name, Cur_Equal) VALUES (1,'base',1);"
       "REPLACE INTO bill_type (BType_ID, BType_iO, WorkasResturn, effectlastpr, effect_avg) VALUES"
       " (1,1,'N','Y','Y'),(2,-1,'N','Y','Y');"
       "DELETE FROM bill WHERE Bill_ID BETWEEN 9101 AND 9104; DELETE FROM bill_detail WHERE Process_Material_ID=901;"
       "INSERT INTO bill (Bill_ID, Bill_Type_ID, Movement_Date, cur_id, Cur_Equal, bill_brid, bill_uuid) VALUES"
       " (9101,1,'2026-01-01',1,1,0,'u1'),(9102,1,'2026-01-02',1,1,0,'u2'),"
       " (9103,2,'2026-01-03',1,1,0,'u3'),(9104,2,'2026-01-04',1,1,0,'u4');");
  TDC_mat_units l(*session, &owner);
  Add(l, "piece", 1, 3);
  ASSERT_TRUE(l.Save(MyInsert, kItem));
  // The bill lines refer to the unit by its stored id, so the list has to be saved before they can
  // be written.
  const std::string unit = std::to_string(l[0].Ut_Id);
  Exec("INSERT INTO bill_detail (Bill_ID, Process_Material_ID, Store_To_ID, Store_From_ID, Unit_ID, Amount, Price,"
       " costprice, costbuyprice) VALUES (9101,901,10,0," + unit + ",1,3,3,3),(9102,901,10,0," + unit + ",1,5,5,5),"
       " (9103,901,0,10," + unit + ",1,8,7,7),(9104,901,0,10," + unit + ",1,6,6.5,6.5)");
  // The price properties take item and currency from the owner, not from the unit, so both must be
  // set before the first one is read.
  owner.item = kItem;
  owner.currency = 1;
  session->user().UserID = 1;
  const TDC_mat_unit& u = l[0];
  EXPECT_DOUBLE_EQ(u.PSLBPrice(), 5);
  // The latest sale has price 6 and cost 6.5, so 6.5 shows that the cost was taken. In the same
  // way the highest sale below gives 7 and not its price 8.
  EXPECT_DOUBLE_EQ(u.PSLSPrice(), 6.5);  // sales at their cost
  EXPECT_DOUBLE_EQ(u.PSMinBuyPrice(), 3);
  EXPECT_DOUBLE_EQ(u.PSMaxSellPrice(), 7);
}

TEST_F(UnitsTest, CopiesAndJson) {
  TDC_mat_units l(*session, &owner);
  Add(l, "piece", 1, 3);
  l[0].Ut_Id = 5;
  l[0].UT_count = 4;
  l[0].UT_order = 9;
  TDC_mat_unit copy(*session, &owner);
  // Differs from the source's 9, so that an order copied by mistake would show.
  copy.UT_order = 2;
  copy.Assgin(l[0]);
  EXPECT_EQ(copy.Ut_Id, 5);
  EXPECT_EQ(copy.UT_count, 4);
  EXPECT_EQ(copy.UT_order, 2);  // order stays

  const boost::json::object j = copy.ToJson();
  EXPECT_EQ(j.at("Ut_Name").as_string(), "piece");
  EXPECT_FALSE(j.contains("UT_count"));

  l.InitForRepeat();
  EXPECT_EQ(l[0].Ut_Id, 0);
  // The unit was never saved and had no uuid; 36 characters is the length of a uuid in text form
  // with its hyphens.
  EXPECT_EQ(l[0].ut_uuid.size(), 36u);
}

}  // namespace
}  // namespace quenda::test
