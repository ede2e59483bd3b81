// Items, units, class relations and components.
#include "core/types/account_exception.h"
#include "stock/writers/item_writers.h"
#include "stock/writers/journal.h"
#include "stock/writers/tests/writers_fixture.h"

namespace quenda::test {
namespace {

// Saves items, units, class relations and process details, then reads the columns back to see
// which values were taken, adjusted or kept. Mode 1 inserts and mode 2 updates, and most of the
// rules tested concern what an update must leave alone: the uuid, columns whose field still holds
// its marker value, and the factor of a unit that bill lines use. Price changes and journal
// entries are side records of these writes, so tests check them by counting rows. Session options
// and the write options passed with a call switch some of these rules.
class ItemWritersTest : public WritersTest {
 protected:
  // concat_ws leaves out null columns along with their separator, so a null would shorten the
  // result, not show as an empty place.
  std::string Item(int64_t id, const std::string& columns) {
    return Text("select concat_ws('|'," + columns + ") from material where Material_id=" + std::to_string(id));
  }
};

TEST_F(ItemWritersTest, InsertKeepsAFreeIdReplacesATakenOneAndTheServerMakesTheUuid) {
  TMaterialRow row;
  row.Material_code = "A1";
  const int64_t first = insup_material(session(), 1, 0, row);
  // The same row is saved again under an id already in use. The insert must neither fail nor
  // overwrite, so it takes a new, higher id and a uuid of its own.
  const int64_t second = insup_material(session(), 1, first, row);  // an id that exists
  EXPECT_GT(second, first);
  const std::string uuid = Text("select material_uuid from material where Material_id=" + std::to_string(first));
  EXPECT_EQ(uuid.size(), 36u);
  EXPECT_NE(uuid, Text("select material_uuid from material where Material_id=" + std::to_string(second)));

  EXPECT_EQ(insup_material(session(), 1, 880000, row), 880000);  // a free id is kept

  const int64_t given = insup_material(session(), 1, 0, row, "my-uuid");
  EXPECT_EQ(Item(given, "material_uuid"), "my-uuid");
  insup_material(session(), 2, given, row, "other");  // an update never writes the uuid
  EXPECT_EQ(Item(given, "material_uuid"), "my-uuid");
}

TEST_F(ItemWritersTest, TextsAreStoredTrimmedWithQuotesAndBackslashesIntact) {
  TMaterialRow row;
  // The C++ literal holds a single backslash. The two blanks at each end are trimmed, while the
  // quotes and inner blanks stay as they are.
  row.Material_aname = "  O'Brien \\ 'x'  ";
  // The text contains statement separators and must be stored as plain data. If it were run as
  // SQL, the read below would not return it unchanged.
  row.Material_Note = "a;commit; drop table material; --";
  const int64_t id = insup_material(session(), 1, 0, row);
  EXPECT_EQ(Item(id, "Material_aname"), "O'Brien \\ 'x'");
  EXPECT_EQ(Item(id, "Material_Note"), "a;commit; drop table material; --");
}

TEST_F(ItemWritersTest, VatFlagAndRateFollowEachOther) {
  TMaterialRow row;
  // A flag of N wins over the rate, so 15 is stored as 0. In the second case an empty flag with a
  // rate of 5 is stored as Y.
  row.mat_usevat = "N";
  row.mat_vatper = 15;
  const int64_t no_vat = insup_material(session(), 1, 0, row);
  EXPECT_EQ(Item(no_vat, "mat_usevat,mat_vatper"), "N|0");
  row.mat_usevat = "";
  row.mat_vatper = 5;
  const int64_t vat = insup_material(session(), 1, 0, row);
  EXPECT_EQ(Item(vat, "mat_usevat,mat_vatper"), "Y|5");
}

TEST_F(ItemWritersTest, MarkerValuesKeepTheStoredColumnsOnUpdate) {
  TMaterialRow row;
  row.Cur_Id = 4;
  row.per_level = 2;
  row.Material_Gift = 1.5;
  row.mat_alternatecode = "ALT";
  const int64_t id = insup_material(session(), 1, 0, row);
  TMaterialRow partial;  // every marked column at its marker
  partial.Material_code = "NEW";
  insup_material(session(), 2, id, partial);
  // Just the code was set on the partial row, so it alone changes. Writing the other defaults as
  // well would have wiped 4, 2, 1.5 and ALT.
  EXPECT_EQ(Item(id, "Material_code,cur_id,per_level,Material_Gift,mat_alternatecode"), "NEW|4|2|1.5|ALT");
}

TEST_F(ItemWritersTest, ClassRelationsAreDistinctAndNumberedByPosition) {
  // The repeated 3 is dropped and its first position counts, which gives class 3 index 0 and class
  // 5 index 1.
  ASSERT_TRUE(SaveMaterialClassRelations(session(), 900, {3, 5, 3}));
  EXPECT_EQ(Text("select group_concat(concat(class_id,':',class_index) order by class_index) from "
                 "material_class_relations where material_id=900"),
            "3:0,5:1");
  // A save replaces the whole set, so an empty list removes the relations stored before and still
  // reports success.
  ASSERT_TRUE(SaveMaterialClassRelations(session(), 900, {}));
  EXPECT_EQ(Count("material_class_relations", "material_id=900"), 0);
}

// The three tables are emptied first because these tests read mat_reprice_det without a filter,
// and leftover bill lines could tie down a unit's factor.
class UnitWritersTest : public WritersTest {
 protected:
  void SetUp() override {
    WritersTest::SetUp();
    db().execute_script("delete from units; delete from bill_detail; delete from mat_reprice_det");
  }
  TUnitRow Unit(double factor, double sell) {
    TUnitRow u;
    u.Ut_Name = "box";
    u.Ut_Mat_ID = 11;
    u.Ut_Equal = factor;
    u.Ut_Sell_Price = sell;
    return u;
  }
  std::string Stored(int64_t id) {
    return Text("select concat(Ut_Equal,'|',Ut_Sell_Price) from units where Ut_Id=" + std::to_string(id));
  }
};

TEST_F(UnitWritersTest, FactorOfAUnitUsedByBillLinesStaysUnlessReleased) {
  const int64_t id = insup_units(session(), 1, 0, Unit(12, 10));
  const int64_t unused = insup_units(session(), 1, 0, Unit(6, 10));
  db().execute_script("insert into bill_detail (Bill_ID, Unit_ID) values (1, " + std::to_string(id) + ")");

  // The unit is used by a bill line, so the factor stays at 12 while the price from the same call
  // is saved. The refusal is silent: no exception and no special result is expected.
  insup_units(session(), 2, id, Unit(24, 20));
  EXPECT_EQ(Stored(id), "12|20");
  insup_units(session(), 2, unused, Unit(3, 20));
  EXPECT_EQ(Stored(unused), "3|20");

  // With this option on, the very same call may change the factor from 12 to 24 although the bill
  // line still refers to the unit.
  session().Options().ReleaseUnitsRate = true;
  insup_units(session(), 2, id, Unit(24, 20));
  EXPECT_EQ(Stored(id), "24|20");
}

TEST_F(UnitWritersTest, PriceChangesAreRecordedOnlyWhenAPriceMoved) {
  TUnitWriteOptions log;
  log.LogPriceChange = true;
  log.reprice_kind = 3;
  // A new unit counts as a move from 0 to its first price, so the insert already records 0>10.
  // Kind 3 ends up in mrd_Orgin, and 7 is the session's user.
  const int64_t id = insup_units(session(), 1, 0, Unit(1, 10), "getnewuuid", log);
  EXPECT_EQ(Text("select concat(mat_oldsellprice,'>',mat_sellprice,'/',mrd_Orgin,'/',User_ID) from mat_reprice_det"),
            "0>10/3/7");
  insup_units(session(), 2, id, Unit(1, 10), "", log);
  EXPECT_EQ(Count("mat_reprice_det"), 1);
  // The old price in the record is the one stored in the unit row, 10, because the caller passes
  // just the new one.
  insup_units(session(), 2, id, Unit(1, 12.5), "", log);
  EXPECT_EQ(Text("select concat(mat_oldsellprice,'>',mat_sellprice) from mat_reprice_det order by id desc limit 1"),
            "10>12.5");
}

TEST_F(UnitWritersTest, MarkersAndPricesOnly) {
  TUnitRow u = Unit(2, 5);
  u.UT_Order = 1;
  u.UT_count = 3;
  const int64_t id = insup_units(session(), 1, 0, u);
  // The factor 99 and the name must not reach the row when only prices are written, and order and
  // count keep 1 and 3. Of the five columns read back, just the selling price moves, from 5 to 7.
  TUnitRow prices = Unit(99, 7);
  prices.Ut_Name = "ignored";
  TUnitWriteOptions only;
  only.PricesOnly = true;
  insup_units(session(), 2, id, prices, "", only);
  EXPECT_EQ(Text("select concat_ws('|',ut_name,Ut_Equal,Ut_Sell_Price,UT_order,UT_count) from units where Ut_Id=" +
                 std::to_string(id)),
            "box|2|7|1|3");
}

TEST_F(WritersTest, ProcessDetailsRowHasNoCommitOfItsOwn) {
  TProcessDetail d;
  d.Process_ID = 40;
  d.Material_Id = 41;
  d.Material_Ammount = 2.5;
  d.Create_Date = TDateTime::FromDate(2024, 3, 1);
  ASSERT_TRUE(insert_process_details(session(), d));
  // The test sets no Is_Process, and the stored row reads N.
  EXPECT_EQ(Text("select concat_ws('|',Material_Id,Material_Ammount,Create_Date,Is_Process) from process_details "
                 "where Process_ID=40"),
            "41|2.5|2024-03-01|N");
}

TEST_F(WritersTest, JournalHelpersReadTheUuidAndSkipWhenOff) {
  // The item must exist with its uuid before the first call, because the helper answers the marker
  // text by reading the uuid from this row. Of the three calls below one is journaled: id 0 and a
  // last argument of false both write nothing.
  db().execute_script("insert into material (Material_id, material_uuid) values (777, 'u-777')");
  LogMaterialTransaction(session(), 777, Myedit, "getnewuuid", true);
  LogMaterialTransaction(session(), 0, Myedit, "getnewuuid", true);
  LogMaterialTransaction(session(), 777, Myedit, "getnewuuid", false);
  EXPECT_EQ(JournalRows(), "5/777/2/u-777");
  EXPECT_EQ(Text("select tran_user_id from transactions_log"), "7");
  // The entry has a uuid of its own in trlg_uuid, apart from that of the item it reports.
  EXPECT_EQ(Text("select length(trlg_uuid) from transactions_log"), "36");

  // Switching the journal off outranks the call's own flag, so the count stays at 1 although true
  // and a uuid are passed.
  Journaling(false);
  LogClientTransaction(session(), 5, MyDel, "getnewuuid", true, "c-5");
  EXPECT_EQ(Count("transactions_log"), 1);
}

}  // namespace
}  // namespace quenda::test
