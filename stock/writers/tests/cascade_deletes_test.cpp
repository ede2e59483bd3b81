// Deletes of items, units, specification values and restaurant tables.
#include "core/types/account_exception.h"
#include "stock/service/mat_spec.h"
#include "stock/writers/cascade_deletes.h"
#include "stock/writers/tests/writers_fixture.h"

namespace quenda::test {
namespace {


class CascadeDeleteTest : public WritersTest {
 protected:
  void SetUp() override {
    WritersTest::SetUp();
    db().execute_script(
        "delete from process_details; delete from bill_detail; delete from pos_bill_detail; delete from clientdiscount;"
        "delete from delegateper; delete from industry_details; delete from units; delete from mat_specdef;"
        "delete from tb; delete from pos_bill; delete from pos_add_tb; delete from Res_ActivityLog");
  }
  // An item with a row in each table that belongs only to it.
  void Item(int64_t id) {
    const std::string n = N(id);
    db().execute_script(
        "insert into material (Material_id, material_uuid) values (" + n + ", 'uuid-" + n + "');"
        "insert into units (Ut_Mat_ID, UT_order) values (" + n + ", 1), (" + n + ", 2);"
        "insert into material_additional (mat_addmatid) values (" + n + ");"
        "insert into branch_matprice (brp_matid) values (" + n + ");"
        "insert into mat_balancing (mat_id) values (" + n + ");"
        "insert into material_class_relations values (" + n + ", 3, 0);"
        "insert into mat_limits (ml_matid) values (" + n + ");"
        "insert into mat_service (Mat_id) values (" + n + ");"
        "insert into mat_account (mat_id, recordtype) values (" + n + ", 0);"
        "insert into process_details (Process_ID, Material_Id) values (" + n + ", 1)");
  }
  int64_t ItemRows(int64_t id) {
    const std::string n = N(id);
    return Count("material", "Material_id=" + n) + Count("units", "Ut_Mat_ID=" + n) +
           Count("material_additional", "mat_addmatid=" + n) + Count("branch_matprice", "brp_matid=" + n) +
           Count("mat_balancing", "mat_id=" + n) + Count("material_class_relations", "material_id=" + n) +
           Count("mat_limits", "ml_matid=" + n) + Count("mat_service", "Mat_id=" + n) +
           Count("mat_account", "mat_id=" + n) + Count("process_details", "Process_ID=" + n);
  }
};

TEST_F(CascadeDeleteTest, ItemGoesWithItsOwnRowsAndIsJournaledWithItsUuid) {
  Item(50);
  ASSERT_EQ(ItemRows(50), 11);
  int before = 0;
  EXPECT_EQ(DeleteMaterial(session(), 50, "getnewuuid", [&] { before = static_cast<int>(ItemRows(50)); }), 1);
  EXPECT_EQ(before, 11);
  EXPECT_EQ(ItemRows(50), 0);
  EXPECT_EQ(JournalRows(), "5/50/3/uuid-50");
}

TEST_F(CascadeDeleteTest, ItemTakesItsAttachmentsOrStaysWhenOneCannotGo) {
  RecordingAttachmentStore store;
  Item(55);
  store.refuse = true;
  EXPECT_EQ(ErrCodeOf([&] { DeleteMaterial(session(), 55); }), 11001);
  EXPECT_EQ(ItemRows(55), 11);
  EXPECT_EQ(Count("transactions_log"), 0);
  store.refuse = false;
  EXPECT_EQ(DeleteMaterial(session(), 55), 1);
  EXPECT_EQ(ItemRows(55), 0);
  EXPECT_EQ(store.asked, "1/55;1/55;");
}

TEST_F(CascadeDeleteTest, AnItemWhoseRowIsRefusedHalfWayKeepsEveryRow) {
  RecordingAttachmentStore store;
  Item(56);
  db().execute_script("DELIMITER $$\ncreate trigger units_keep before delete on units for each row "
                      "begin signal sqlstate '45000' set message_text = 'kept'; end $$\nDELIMITER ;");
  EXPECT_ANY_THROW(DeleteMaterial(session(), 56));
  db().execute_script("drop trigger units_keep");
  EXPECT_EQ(ItemRows(56), 11);
  EXPECT_EQ(Count("transactions_log"), 0);
}

TEST_F(CascadeDeleteTest, ItemInUseIsRefusedBeforeAnythingIsDeleted) {
  const struct {
    const char* use;
    int code;
  } cases[] = {
      {"insert into process_details (Process_ID, Material_Id) values (1, 60)", 1420},
      {"insert into bill_detail (Bill_ID, Process_Material_ID) values (1, 60)", 1421},
      {"insert into pos_bill_detail (Bill_ID, Process_Material_ID) values (1, 60)", 1421},
      {"insert into clientdiscount (MatType, matid) values (1, 60)", 1422},
      {"insert into delegateper (MatType, matid) values (1, 60)", 1423},
      {"insert into industry_details (ITEM_ID) values (60)", 1424},
  };
  for (const auto& c : cases) {
    SetUp();
    Item(60);
    db().execute_script(c.use);
    bool notified = false;
    EXPECT_EQ(ErrCodeOf([&] { DeleteMaterial(session(), 60, "getnewuuid", [&] { notified = true; }); }), c.code)
        << c.use;
    EXPECT_FALSE(notified);
    EXPECT_EQ(Count("material", "Material_id=60"), 1) << c.use;
    EXPECT_EQ(Count("transactions_log"), 0);
    db().execute_script("delete from material where Material_id=60; delete from units; delete from mat_limits");
  }
}

TEST_F(CascadeDeleteTest, FirstUnitAndUsedUnitsStay) {
  db().execute_script("insert into units (Ut_Id, Ut_Mat_ID, UT_order) values (71, 70, 1), (72, 70, 2), (73, 70, 3);"
                      "insert into bill_detail (Bill_ID, Unit_ID) values (1, 73)");
  EXPECT_EQ(ErrCodeOf([&] { DeleteUnit(session(), 71); }), 1428);
  EXPECT_EQ(ErrCodeOf([&] { DeleteUnit(session(), 73); }), 1428);
  EXPECT_EQ(DeleteUnit(session(), 72), 1);
  EXPECT_EQ(Text("select group_concat(Ut_Id order by Ut_Id) from units"), "71,73");
}

TEST_F(CascadeDeleteTest, SpecificationValueCarriedByBillLinesIsRefused) {
  db().execute_script("insert into mat_specdef (msd_id, msd_sectionid, msd_uuid) values (81, 1, 's-81'), "
                      "(82, 1, 's-82'), (83, 6, 's-83');"
                      "insert into bill_detail (Bill_ID, bd_sizeid, bd_colorid) values (5, 82, 83)");
  EXPECT_FALSE(DeleteItemSpec(session(), 80, true));
  EXPECT_EQ(ErrCodeOf([&] { DeleteItemSpec(session(), 82, true); }), 1900);
  EXPECT_TRUE(DeleteItemSpec(session(), 81, true));
  EXPECT_TRUE(DeleteItemSpec(session(), 83, false));  // a kind that bill lines do not carry
  EXPECT_EQ(Text("select group_concat(msd_id) from mat_specdef"), "82");
  EXPECT_EQ(JournalRows(), "10/81/3/s-81");
}

// A specification and its journal line go together.
TEST_F(CascadeDeleteTest, ASpecificationWhoseJournalLineIsRefusedStays) {
  db().execute_script("insert into mat_specdef (msd_id, msd_sectionid, msd_uuid) values (84, 1, 's-84')");
  db().execute_script("DELIMITER $$\ncreate trigger journal_fail before insert on transactions_log for each row "
                      "begin signal sqlstate '45000' set message_text = 'no journal'; end $$\nDELIMITER ;");
  TDc_MatSpec spec(session());
  spec.Load(84);
  EXPECT_ANY_THROW(spec.Delete());
  db().execute_script("drop trigger journal_fail");
  EXPECT_EQ(Count("mat_specdef", "msd_id=84"), 1);
  EXPECT_EQ(spec.msd_id, 84);
  EXPECT_TRUE(spec.Delete());
  EXPECT_EQ(Count("mat_specdef", "msd_id=84"), 0);
  EXPECT_EQ(JournalRows(), "10/84/3/s-84");
}

TEST_F(CascadeDeleteTest, RestaurantTables) {
  session().user().UserID = 7;
  db().execute_script(
      "insert into tb (TB_ID, tb_ISActive, tb_status) values (1, 'N', 0), (2, 'Y', 0), (3, 'Y', 0), (4, 'Y', 1), "
      "(5, 'Y', 0);"
      "insert into pos_bill (Bill_ID, TB_ID) values (20, 2), (30, 5);"
      "insert into pos_add_tb (Bill_id, tb_Closedt) values (20, '2024-01-01 10:00:00'), (30, null)");
  EXPECT_TRUE(DeleteRestaurantTable(session(), 1, 4, 7));  // already inactive: left alone
  EXPECT_TRUE(DeleteRestaurantTable(session(), 2, 4, 7));  // closed bills: deactivated
  EXPECT_TRUE(DeleteRestaurantTable(session(), 3, 4, 9));  // no bills: deleted
  EXPECT_EQ(ErrCodeOf([&] { DeleteRestaurantTable(session(), 4, 4, 7); }), 1472);
  EXPECT_EQ(ErrCodeOf([&] { DeleteRestaurantTable(session(), 5, 4, 7); }), 1473);
  EXPECT_EQ(Text("select group_concat(concat(TB_ID,tb_ISActive) order by TB_ID) from tb"), "1N,2N,4Y,5Y");
  EXPECT_EQ(Text("select group_concat(concat(rml_recordtype,':',rml_tbid,':',rml_userid,':',rml_garsonid,':',"
                 "rml_adminid) order by ral_id) from Res_ActivityLog"),
            "11:2:7:4:0,11:3:7:4:9");
}

}  // namespace
}  // namespace quenda::test
