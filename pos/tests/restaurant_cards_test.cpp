/*
 * Checks the cards of halls and their tables: names and codes, positions, ad hoc tables, deletion,
 * and the JSON form of a hall. Tests save through the cards or the hall object and then read the
 * section, tb and activity log tables by SQL, often comparing the object's own fields too. Where a
 * change has to be whole or absent, a failure is forced midway, by a trigger or by a duplicate
 * code, and the same operation is then repeated to show that it works once the cause is gone.
 * Triggers act on the whole database, so they are dropped before the checks that follow them.
 */
#include <boost/json.hpp>
#include <gtest/gtest.h>

#include "common/sql_text.h"
#include "pos/rest_tables.h"
#include "pos/tests/pos_fixture.h"

namespace quenda::test {
namespace {

using RestaurantCardsTest = PosDbTest;

TEST_F(RestaurantCardsTest, HallNamesLoseTheirHyphensAndStayUnique) {
  TDC_HallCard h(*session);
  h.Sec_Name = prefix + "-garden-side";
  ASSERT_TRUE(h.SaveData(MyInsert, true, false, "getnewuuid"));
  // Saving cleans the name in the object as well as in the row, each hyphen becoming a space.
  EXPECT_EQ(h.Sec_Name, prefix + " garden side");
  EXPECT_EQ(Text("select Sec_Name from section where Sec_ID=" + std::to_string(h.Sec_ID)), prefix + " garden side");

  TDC_HallCard again(*session);
  // Typed in its cleaned form, the name collides with the hall above, so uniqueness holds for the
  // stored name and not for what was typed.
  again.Sec_Name = prefix + " garden side";
  EXPECT_EQ(ErrCodeOf([&] { again.SaveData(MyInsert, true, false, ""); }), 16402);
  again.Sec_Name = " ";
  EXPECT_EQ(ErrCodeOf([&] { again.SaveData(MyInsert, true, false, ""); }), 16401);
  // Neither refused save gave the card an id.
  EXPECT_EQ(again.Sec_ID, 0);

  TDC_HallCard loaded(*session);
  ASSERT_TRUE(loaded.Load(h.Sec_ID));
  EXPECT_TRUE(loaded.Is_active);
}

TEST_F(RestaurantCardsTest, TableCodesAreUniqueAmongTheActiveTablesOfAHall) {
  // A second hall, in which the code T1 is still free.
  const int other_hall = MakeHall(prefix + "b");
  MakeTable("T1");
  MakeTable("OLD", 0, false);
  struct Case {
    const char* code;
    int hall;  // 0: the test's hall, -1: none
    int expected;
  };
  // An empty code, a missing hall and a code in use each have their own error. T1 passes in the
  // other hall, and OLD passes because the table that has it is inactive.
  for (const Case& c : {Case{"", 0, 16410}, Case{"T9", -1, 16411}, Case{"T1", 0, 16412}, Case{"T1", 1, 0},
                        Case{"OLD", 0, 0}}) {
    TDC_TableCard t(*session);
    t.TB_Code = c.code;
    // Hall 0 in a case means the test's hall, while 0 on the card means none, so -1 is translated
    // to 0 here.
    t.TB_SecID = c.hall == 0 ? hall : c.hall == -1 ? 0 : other_hall;
    EXPECT_EQ(ErrCodeOf([&] { t.SaveData(MyInsert, true, false, ""); }), c.expected) << c.code << " " << c.hall;
    // The card has an id exactly when the save went through.
    EXPECT_EQ(t.Tb_ID != 0, c.expected == 0) << c.code;
  }
}

TEST_F(RestaurantCardsTest, AdHocTablesReuseAnInactiveTableAndAreLogged) {
  const int old = MakeTable("X1", 0, false);
  ClearLog();
  // The inactive table is taken back into use under its old id; no second row is made for the
  // code.
  EXPECT_EQ(TBC_hall::AddTable(*session, hall, 7, "X1", 3), old);
  EXPECT_EQ(Text("select tb_IsActive from tb where TB_ID=" + std::to_string(old)), "Y");
  // X1 is active since the call above, so the same request is now a duplicate.
  EXPECT_EQ(ErrCodeOf([&] { TBC_hall::AddTable(*session, hall, 7, "X1", 3); }), 1471);
  const int fresh = TBC_hall::AddTable(*session, hall, 7, "X2", 0);
  EXPECT_EQ(Count("select Tb_Temp from tb where TB_ID=" + std::to_string(fresh)), 1);
  // An empty code is answered with 0 and not with an error.
  EXPECT_EQ(TBC_hall::AddTable(*session, hall, 7, "", 0), 0);
  // Two rows for five calls: the reactivation and the new table. The duplicate and the empty code
  // leave none.
  EXPECT_EQ(LogRows(10, "rml_garsonid=7 and rml_billstat=1"), 2);
}

TEST_F(RestaurantCardsTest, AHallWithAnyTableIsNotDeleted) {
  // Inactive on purpose: a table out of use blocks the deletion of its hall as well.
  MakeTable("D1", 0, false);
  TDC_HallCard h(*session);
  ASSERT_TRUE(h.Load(hall));
  EXPECT_EQ(ErrCodeOf([&] { h.Delete(true, false, "", {}); }), 16403);
  const int empty = MakeHall(prefix + "e");
  ASSERT_TRUE(h.Load(empty));
  EXPECT_TRUE(h.Delete(true, false, "", {}));
  EXPECT_EQ(Count("select count(*) from section where Sec_ID=" + std::to_string(empty)), 0);
}

// A table that carried bills only goes out of use, in both bill families: deleting it would leave
// its bills pointing at no table.
TEST_F(RestaurantCardsTest, DeletingATableThatCarriedBillsDeactivatesIt) {
  // One round with automatic posting off and one with it on, since the setting decides where a
  // closed bill is kept.
  for (const bool post : {false, true}) {
    SCOPED_TRACE(post);
    session->Options().AutoPostPosBills = post;
    const int table = MakeTable(post ? "R2" : "R1");
    auto pos = SavedTableBill(table, {{1, 1, 10}});
    bool deleted = false;
    ASSERT_TRUE(pos->TableClose(deleted, 0, 0, 0, "", true));
    TDC_TableCard card(*session);
    ASSERT_TRUE(card.Load(table));
    // Reports success although the row stays; the table is only marked inactive, and the log gets
    // its row.
    EXPECT_TRUE(card.Delete(true, true, "getnewuuid", {}));
    EXPECT_EQ(Text("select tb_ISActive from tb where tb_id=" + std::to_string(table)), "N");
    EXPECT_EQ(LogRows(11, "rml_tbid=" + std::to_string(table)), 1);
  }
  session->Options().AutoPostPosBills = false;
}

// A table added, reactivated or deleted is written with its activity row or not at all.
TEST_F(RestaurantCardsTest, ATableChangeWhoseActivityRowIsRefusedWritesNothing) {
  const int old = MakeTable("A1", 0, false);
  const int kept = MakeTable("A2");
  // Makes the insert of an activity row fail with an SQL error, whichever operation attempts it.
  Exec("DELIMITER $$\ncreate trigger activity_fail before insert on res_activitylog for each row "
       "begin signal sqlstate '45000' set message_text = 'no log'; end $$\nDELIMITER ;");
  auto pos = Controller();
  // A1 exists but is inactive, so this fails while reactivating; A3 is unknown and fails while
  // being inserted. Both ways must undo the change to the table.
  EXPECT_ANY_THROW(pos->TableAdd("A1", hall, 7));
  EXPECT_ANY_THROW(pos->TableAdd("A3", hall, 7));
  TDC_TableCard card(*session);
  ASSERT_TRUE(card.Load(kept));
  EXPECT_ANY_THROW(card.Delete(true, false, "", {}));
  Exec("drop trigger activity_fail");
  EXPECT_EQ(Text("select tb_IsActive from tb where TB_ID=" + std::to_string(old)), "N");
  EXPECT_EQ(Count("select count(*) from tb where TB_Code='A3'"), 0);
  EXPECT_EQ(Count("select count(*) from tb where TB_ID=" + std::to_string(kept)), 1);

  // The same calls pass without the trigger, so it was the refused log row that stopped them, and
  // the failures left the connection usable.
  EXPECT_EQ(pos->TableAdd("A1", hall, 7), old);
  ASSERT_TRUE(card.Load(kept));
  EXPECT_TRUE(card.Delete(true, false, "", {}));
  EXPECT_EQ(Count("select count(*) from tb where TB_ID=" + std::to_string(kept)), 0);
}

// Positions given to a hall's tables on loading are stored together or not at all; the hall is
// loaded all the same.
TEST_F(RestaurantCardsTest, PositionsOfAHallAreStoredAllOrNone) {
  std::vector<int> ids;
  for (const char* code : {"Q1", "Q2"}) {
    const int id = MakeTable(code);
    // An index of -1 means that the table has no position yet; loading the hall assigns one.
    Exec("update tb set tb_index=-1 where TB_ID=" + std::to_string(id));
    ids.push_back(id);
  }
  // Fails for Q2 alone. The update of Q1 can succeed by itself, so storing the positions one by
  // one would leave Q1 with a position and Q2 without.
  Exec("DELIMITER $$\ncreate trigger index_fail before update on tb for each row "
       "begin if new.TB_Code = 'Q2' then signal sqlstate '45000' set message_text = 'index'; end if; end $$\n"
       "DELIMITER ;");
  TBC_hall h(*session);
  ASSERT_TRUE(h.Load(hall));
  // The failed store must not surface as an error here: both tables are still loaded.
  h.LoadTables();
  Exec("drop trigger index_fail");
  EXPECT_EQ(h.Count(), 2);
  EXPECT_EQ(Count("select count(*) from tb where tb_index=-1 and TB_SecID=" + std::to_string(hall)), 2);
  // The same object loads again, now without the trigger, and both positions are stored.
  h.LoadTables();
  EXPECT_EQ(Count("select count(*) from tb where tb_index=-1 and TB_SecID=" + std::to_string(hall)), 0);
}

TEST_F(RestaurantCardsTest, DisablingAndEnablingATable) {
  TDC_Table t(*session);
  ASSERT_TRUE(t.Load(MakeTable("E1")));
  EXPECT_TRUE(t.DisableTable());
  EXPECT_EQ(Count("select tb_status from tb where TB_ID=" + std::to_string(t.Tb_ID)), 2);
  EXPECT_EQ(t.Check_TBStat(), 2);
  EXPECT_TRUE(t.EnableTable());
  EXPECT_EQ(Count("select tb_status from tb where TB_ID=" + std::to_string(t.Tb_ID)), 0);
  // Set on the object alone, while the row still has 0. The refusal shows that disabling goes by
  // the loaded status.
  t.TB_Status = 1;
  EXPECT_EQ(ErrCodeOf([&] { t.DisableTable(); }), 16413);
}

TEST_F(RestaurantCardsTest, LoadingAHallMakesPositionsIncreasingAndStoresNewOnes) {
  std::vector<int> ids;
  // Two tables share position 0, one has 1 and the last has none. Each is pushed past the one
  // before it: 0, 0, 1, -1 become 0, 1, 2, 3.
  for (int index : {0, 0, 1, -1}) {
    TDC_TableCard t(*session);
    t.TB_Code = "P" + std::to_string(ids.size());
    t.TB_SecID = hall;
    t.tb_index = index;
    t.SaveData(MyInsert, true, false, "");
    ids.push_back(t.Tb_ID);
  }
  TBC_hall h(*session);
  ASSERT_TRUE(h.Load(hall));
  h.LoadTables();
  ASSERT_EQ(h.Count(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(h.GetItem(i).tb_index, i);
    // Cells are numbered from 1, positions from 0.
    EXPECT_EQ(h.GetItem(i).Sg_CellId, i + 1);
    EXPECT_EQ(h.GetItem(i).ParentHall, &h);
  }
  EXPECT_EQ(h.MaxTableIndex, 3);
  // The table that came without a position has its new one stored too, not just held in memory.
  EXPECT_EQ(Count("select tb_index from tb where TB_ID=" + std::to_string(ids[3])), 3);
  EXPECT_EQ(h.TableByCode("P2")->Tb_ID, ids[2]);
  EXPECT_EQ(h.TableByID(-5), nullptr);
}

TEST_F(RestaurantCardsTest, AHallTravelsAsJsonWithItsTables) {
  const int stored = MakeTable("J1");
  TBC_hall h(*session);
  h.Sec_Name = prefix + "json";
  // The first table is named by id and is loaded from the database, the second has no id and is
  // new. Keys that are left out, such as the code of the first, keep their loaded values.
  const std::string json = R"({"Sec_Name":")" + prefix + R"(json","havetax":0,"tablelist":[{"Tb_ID":)" +
                           std::to_string(stored) + R"(,"TB_Notes":"window"},{"TB_Code":"J2","TB_CHNum":4}]})";
  h.FromQuendaJson(boost::json::parse(json).as_object());
  ASSERT_EQ(h.Count(), 2);
  EXPECT_EQ(h.GetItem(0).TB_Code, "J1");  // loaded, then only the given keys change
  EXPECT_EQ(h.GetItem(0).TB_Notes, "window");
  EXPECT_FALSE(h.havetax);
  // Saving the hall also saves its tables under the new hall's id, so J1, made in the test's hall,
  // moves over and is counted below.
  ASSERT_TRUE(h.SaveData(MyInsert, true, false, "getnewuuid"));
  EXPECT_EQ(Count("select count(*) from tb where TB_SecID=" + std::to_string(h.Sec_ID)), 2);
  EXPECT_EQ(Count("select TB_ChNum from tb where TB_Code='J2' and TB_SecID=" + std::to_string(h.Sec_ID)), 4);

  boost::json::object out;
  h.AsQuendaJson(out);
  ASSERT_EQ(out.at("tablelist").as_array().size(), 2u);
  // A table's hall is written as an object with an id, not as a bare number.
  EXPECT_EQ(out.at("tablelist").as_array()[0].as_object().at("TB_SecID").as_object().at("id").as_int64(), h.Sec_ID);
  EXPECT_EQ(out.at("havetax").as_int64(), 0);
}

// A hall saved with its tables is written whole or not at all.
TEST_F(RestaurantCardsTest, AHallWhoseTableIsRefusedWritesNothing) {
  TBC_hall h(*session);
  h.Sec_Name = prefix + "whole";
  const std::string code = prefix + "W1";
  // Both tables get the same code, so the second collides with the first, after the hall and the
  // first table were written.
  for (int i = 0; i < 2; ++i) {
    auto t = std::make_unique<TBC_Table>(*session);
    t->TB_Code = code;
    h.Add(std::move(t));
  }
  EXPECT_EQ(ErrCodeOf([&] { h.SaveData(MyInsert, true, false, "getnewuuid"); }), 16412);
  EXPECT_EQ(Count("select count(*) from section where Sec_Name=" + SqlQuotedStr(prefix + "whole")), 0);
  EXPECT_EQ(Count("select count(*) from tb where TB_Code=" + SqlQuotedStr(code)), 0);
  // The ids in memory are taken back with the rows. An id left behind would point at a row that
  // does not exist when the hall is saved again.
  EXPECT_EQ(h.Sec_ID, 0);
  EXPECT_EQ(h.GetItem(0).Tb_ID, 0);

  // Only the clashing code changes; the same hall object is then saved as new, with both its
  // tables.
  h.GetItem(1).TB_Code = prefix + "W2";
  ASSERT_TRUE(h.SaveData(MyInsert, true, false, "getnewuuid"));
  EXPECT_EQ(Count("select count(*) from tb where TB_SecID=" + std::to_string(h.Sec_ID)), 2);
}

}  // namespace
}  // namespace quenda::test
