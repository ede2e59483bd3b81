// The item card: its rules in their order, saving with its side rows in one transaction,
// loading, copying, JSON, the editing form, the restaurant limit, and the item list with its
// paging and display order.
#include <boost/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "common/picture.h"
#include "core/db/query.h"
#include "core/types/term_text.h"
#include "masterdata/items/material.h"
#include "masterdata/items/material_list.h"
#include "masterdata/tests/custom_fields_fixture.h"
#include "session/base/user.h"

namespace quenda::test {
namespace {

// Drives the item card and the item list against a database. SetUp empties the item tables and
// fixes the translated texts, Fill or Save then builds a valid card, and a test breaks or changes
// one thing at a time. Results are read back with plain SQL or through a second card, so that
// values held in memory cannot pass for stored ones. Rules are compared by error code, where 0
// stands for no error. Options and the user are set on the shared session, so a test that needs an
// option on for one part only switches it off again itself.
class MaterialTest : public CustomFieldsDbTest {
 protected:
  // The base SetUp comes first, because the lines after it already use the session and run SQL.
  void SetUp() override {
    CustomFieldsDbTest::SetUp();
    // Terms come out as T and their number, so a message can be compared as "T3272 (box)" whatever
    // the language texts say.
    SetTermTranslator([](int term) { return "T" + std::to_string(term); });
    // Several tests count whole tables or take the highest id, so rows left by an earlier test
    // would falsify them.
    Exec("delete from material; delete from units; delete from material_class_relations; delete from bill_detail; "
         "delete from process_details; delete from Res_MatsLimit; delete from pos_bill_detail");
    session->Options().IsClosedFile = false;
    session->user().UserID = 1;
  }
  // The translator is set through a free function and not on the session, so it would outlive this
  // fixture unless it is emptied here.
  void TearDown() override { SetTermTranslator({}); }

  // A valid new item of class 3 with one unit.
  void Fill(TDC_material& m, const std::string& code, const std::string& name = "") {
    // Clearing first lets a test fill a card that was already used, as the copy test does after
    // Clear(true).
    m.Clear(false);
    m.Material_code = code;
    // The default name is derived from the code, so items with different codes do not run into the
    // repeated name rule 4208.
    m.Material_aname = name.empty() ? "item " + code : name;
    // The main class has to be in the class list, otherwise saving replaces it with the first
    // class of the list.
    m.Material_Class_ID = 3;
    m.Material_Class_List = {3};
    m.Cur_Id = 1;
    // After the name come the factor, the selling price and the buying price: here 1, 10 and 5.
    // The buying price stays below the selling price, so CheckData has nothing to ask.
    m.Funits.AddItem(0, "piece", 1, 10, 5, 0, 0, 0, 0, 0, "", "", 0);
  }
  int Save(const std::string& code, const std::string& name = "", const std::string& barcode = "") {
    TDC_material m(*session);
    Fill(m, code, name);
    m.Material_BarCode = barcode;
    // The failure is only recorded here, so a caller goes on with whatever id the card then holds.
    EXPECT_TRUE(m.SaveData(MyInsert, true, false, ""));
    return m.Material_id;
  }
  int Int(const std::string& sql) { return static_cast<int>(db().RunSelect(sql, Variant(0)).ToInt64()); }
  // Written with SQL and not through a bill, this row is enough to make an item and one of its
  // units count as used. Rules 4206, 4213 and 4214 and the refusal to delete, 1421, depend on such
  // rows.
  void BillLine(int item, int unit) {
    Exec("insert into bill_detail (Bill_ID, Process_Material_ID, Unit_ID, Amount, Store_From_ID) values (1," +
         std::to_string(item) + "," + std::to_string(unit) + ",1,1)");
  }
};

TEST_F(MaterialTest, CheckDataRaisesTheFirstBrokenRuleInItsOrder) {
  // This stored item is the rival that makes the code, the name and the barcode of the new card
  // repetitions.
  Save("DUP", "Same name", "555");
  // Without this option a repeated barcode is not reported, and the steps 4209 and 4212 would not
  // come up.
  session->Options().PrevBarcodeRep = true;
  TDC_material m(*session);
  m.Clear(false);
  // A minimum of 5 over a maximum of 1 breaks rule 4205 until the maximum becomes 10.
  m.Material_Min = 5;
  m.Material_Max = 1;
  m.Material_code = "DUP";
  m.Material_aname = "Same name";
  m.Material_BarCode = "555";
  const auto code = [&] { return ErrCodeOf([&] { m.CheckData(MyInsert); }); };
  // Each step mends the rule that failed; the next broken one comes up.
  const std::vector<std::pair<int, std::function<void()>>> steps = {
      {4201, [&] { m.Funits.AddItem(0, "piece", 2, 10, 20, 0, 0, 0, 0, 0, "555", "", 0); }},
      {4204, [&] { m.Material_Class_ID = 3; }},
      {4205, [&] { m.Material_Max = 10; }},
      {4215, [&] { m.Cur_Id = 1; }},
      {4207, [&] { m.Material_code = "NEW"; }},
      {4208, [&] { m.Material_aname = "Other name"; }},
      {4209, [&] { m.Material_BarCode = "777"; }},
      {4210, [&] { m.SetClassExternalEvents([](const std::string&, bool) { return true; }); }},
      {4211, [&] { m.Funits[0].Ut_Equal = 1; }},
      {4212, [&] { m.Funits[0].ut_barcode = "888"; }},
  };
  // The first mend also plants later faults: its only unit has factor 2 (4211), a buying price of
  // 20 over a selling price of 10 (4210) and the taken barcode 555 (4212). The code is read before
  // the mend runs, so a rule moved to another place in CheckData shows up as a wrong code at its
  // step.
  for (const auto& [expected, mend] : steps) {
    EXPECT_EQ(code(), expected);
    mend();
  }
  // The box breaks two rules at once, factor 0 and the barcode 888 of the first unit. The factor
  // is judged first, so 4212 appears only after the factor becomes 12.
  m.Funits.AddItem(0, "box", 0, 0, 0, 0, 0, 0, 0, 0, "888", "", 0);
  // Caught by hand, because the message is compared as well as the code. ADD_FAILURE covers the
  // case that nothing is raised.
  try {
    m.CheckData(MyInsert);
    ADD_FAILURE() << "a named unit of factor 0 passed";
  } catch (const EAccountException& e) {
    EXPECT_EQ(e.ErrCode(), 4211);
    EXPECT_EQ(std::string(e.what()), "T3272 (box)");
  }
  m.Funits[1].Ut_Equal = 12;
  EXPECT_EQ(code(), 4212);  // two units of one item with one barcode
  // An empty barcode is no repetition, and with it the card finally keeps all the rules.
  m.Funits[1].ut_barcode = "";
  EXPECT_TRUE(m.CheckData(MyInsert));

  TDC_material blank(*session);  // the first rules need nothing stored
  blank.Clear(false);
  // The unit gets the card past rule 4201, so the missing code (4202) and then the missing name
  // (4203) become visible.
  blank.Funits.AddItem(0, "piece", 1, 0, 0, 0, 0, 0, 0, 0, "", "", 0);
  EXPECT_EQ(ErrCodeOf([&] { blank.CheckData(MyInsert); }), 4202);
  blank.Material_code = "C";
  EXPECT_EQ(ErrCodeOf([&] { blank.CheckData(MyInsert); }), 4203);
}

// The writer trims codes, names and barcodes: blanks around them must neither slip a repetition past
// the checks nor make one of texts stored empty.
TEST_F(MaterialTest, RepetitionsAreJudgedOnTheTrimmedTexts) {
  Save("DUP", "Same name");
  // Each row repeats just one text of the stored item, so the expected code tells which comparison
  // saw through the blanks.
  for (const auto& [code, name, expected] : {std::tuple{" DUP ", "Other", 4207}, {"NEW", "  Same name", 4208}}) {
    TDC_material m(*session);
    Fill(m, code, name);
    EXPECT_EQ(ErrCodeOf([&] { m.SaveData(MyInsert, true, false, ""); }), expected) << code << "|" << name;
  }
  // Both refused cards must leave the table with the first item alone.
  EXPECT_EQ(Int("select count(*) from material"), 1);

  session->Options().PrevBarcodeRep = true;
  // Here the repetition lies between two units of one item. "555" and " 555 " are equal once
  // trimmed and give 4212, while two blank texts become empty and may repeat, so that card saves
  // and gives 0.
  for (const auto& [first, second, expected] : {std::tuple{"555", " 555 ", 4212}, {"  ", "  ", 0}}) {
    TDC_material m(*session);
    // The item code is built from both barcodes, which keeps the codes of the two rounds apart.
    Fill(m, std::string("U") + first + "|" + second);
    m.Funits[0].ut_barcode = first;
    m.Funits.AddItem(0, "box", 12, 0, 0, 0, 0, 0, 0, 0, second, "", 0);
    EXPECT_EQ(ErrCodeOf([&] { m.SaveData(MyInsert, true, false, ""); }), expected) << first << "|" << second;
  }
}

TEST_F(MaterialTest, ABuyingPriceAboveASellingPriceNeedsAYesAndAZeroSellingPriceNeverAsks) {
  TDC_material m(*session);
  Fill(m, "A");
  // Buying at 20 against the selling price of 10 from Fill triggers the question.
  m.Funits[0].Ut_BuyPrice = 20;
  EXPECT_EQ(ErrCodeOf([&] { m.CheckData(MyInsert); }), 4210);  // no callback: no
  int asked = 0;
  // The callback answers no, which must end in the same error as having no callback. It also
  // checks the text, two terms joined by a blank, and the flag handed over with it.
  m.SetClassExternalEvents([&](const std::string& msg, bool focus) {
    ++asked;
    EXPECT_EQ(msg, "T4836 T3097");
    EXPECT_TRUE(focus);
    return false;
  });
  EXPECT_EQ(ErrCodeOf([&] { m.CheckData(MyInsert); }), 4210);
  // With a selling price of 0 the comparison is skipped, although 20 is still above it. The
  // callback would refuse again, so success and a count that stays at 1 show that it was not
  // asked.
  m.Funits[0].Ut_Sell_Price = 0;
  EXPECT_TRUE(m.CheckData(MyInsert));
  EXPECT_EQ(asked, 1);
}

TEST_F(MaterialTest, BarcodesOfOtherItemsAndTheirUnitsCountOnlyWithTheOption) {
  Save("A", "", "111");
  // The unit gets a barcode of its own, different from that of the item, so the cases can tell
  // which of the two was matched.
  Exec("update units set ut_barcode='222'");
  // With several barcodes allowed the text is split at blanks and one hit is enough: "333 222" is
  // used because of 222, while "333 444" has no hit. A blank text is not a barcode and counts as
  // unused.
  const struct {
    bool multi;
    std::string text;
    bool used;
  } cases[] = {{false, "111", true}, {false, "222", true}, {false, "  ", false}, {false, "333", false},
               {true, "333 222", true}, {true, "333 444", false}};
  // 111 is stored, yet the answer is no as long as the option is off.
  EXPECT_FALSE(TDC_material::ChecKReaptedBarcode(*session, "111", 0));  // without PrevBarcodeRep
  session->Options().PrevBarcodeRep = true;
  for (const auto& c : cases) {
    session->Options().PosEnableMultiItemBarcode = c.multi;
    EXPECT_EQ(TDC_material::ChecKReaptedBarcode(*session, c.text, 0), c.used) << c.text;
  }
  session->Options().PosEnableMultiItemBarcode = false;
  // The last argument names the item being edited, and its own barcode must not count against it.
  // With 0, as above, no item is left out.
  EXPECT_FALSE(TDC_material::ChecKReaptedBarcode(*session, "111", Int("select max(Material_id) from material")));
}

TEST_F(MaterialTest, SaveCorrectsClassAndFactorAndWritesTheSideRows) {
  TDC_material m(*session);
  Fill(m, "A");
  m.Material_Class_ID = 9;  // not among its classes
  // The order matters: 7 comes first and so replaces the wrong main class 9, and class_index has
  // to keep 7 before 3.
  m.Material_Class_List = {7, 3};
  // A factor of 0 in the first unit is corrected to 1 by the save and not refused. The box in the
  // test of the rules, a second unit with factor 0, raises 4211 instead.
  m.Funits[0].Ut_Equal = 0;
  m.Funits.AddItem(0, "box", 12, 100, 50, 0, 0, 0, 0, 2, "B1", "", 0);
  m.Process_details.AddItem(500, 1, 0, 2);
  m.Process_details.AddItem(501, 1, 0, 0);  // no quantity: dropped
  m.Process_details.AddItem(502, 0, 0, 3);  // no unit: dropped
  m.is_pr = true;
  ASSERT_TRUE(m.SaveData(MyInsert, true, false, ""));
  const std::string id = std::to_string(m.Material_id);
  EXPECT_EQ(m.Material_Class_ID, 7);
  EXPECT_EQ(Text("select group_concat(class_id order by class_index) from material_class_relations "
                 "where material_id=" + id), "7,3");
  EXPECT_EQ(Text("select group_concat(concat(ut_name,'=',Ut_Equal,'/',ut_def) order by UT_order) from units "
                 "where Ut_Mat_ID=" + id), "piece=1/1,box=12/2");
  EXPECT_EQ(Text("select group_concat(Material_Id) from process_details where Process_ID=" + id), "500");
  EXPECT_EQ(Text("select mat_index from material where Material_id=" + id), "-1");  // not yet placed

  // A fresh card is used, so everything compared below has passed through the database.
  TDC_material loaded(*session);
  ASSERT_TRUE(loaded.Load(m.Material_id));
  EXPECT_EQ(loaded.Material_code, "A");
  EXPECT_EQ(loaded.Material_Class_List, (IntArray{7, 3}));
  EXPECT_TRUE(loaded.is_pr);
  ASSERT_EQ(loaded.Funits.Count(), 2);
  EXPECT_EQ(loaded.Funits[1].Ut_Sell_Price, 100);
  ASSERT_EQ(loaded.Process_details.Count(), 1);
  // Neither id 0 nor an unknown id raises an error, Load just returns false.
  EXPECT_FALSE(loaded.Load(0));
  EXPECT_FALSE(loaded.Load(m.Material_id + 1000));
  // Loaded once more, so the edit below starts from the stored item and not from whatever the two
  // unsuccessful loads left in the card.
  ASSERT_TRUE(loaded.Load(m.Material_id));

  // Switching the composite flag reaches the bill lines of the item.
  BillLine(m.Material_id, loaded.Funits[0].Ut_Id);
  // The flag is repeated on the bill lines as Is_Process, so saving the card has to update lines
  // that exist already. The component row stays stored even though the item is no longer
  // composite.
  loaded.is_pr = false;
  ASSERT_TRUE(loaded.SaveData(Myedit, true, false, ""));
  EXPECT_EQ(Text("select Is_Process from bill_detail where Process_Material_ID=" + id), "N");
  EXPECT_EQ(Text("select count(*) from process_details where Process_ID=" + id), "1");
}

// A user without the buying-price right loads the item with that price hidden (0); saving the
// item after another change keeps the stored price, and a price the user may see still changes.
TEST_F(MaterialTest, APriceTheUserMayNotSeeSurvivesTheirSaveOfTheItem) {
  const int id = Save("A");
  // Rights are counted from 1 and the string from 0, so right 435 lies at offset 434. All the
  // others stay granted, which leaves the buying price as the only thing hidden.
  std::string bits(700, '1');
  bits[435 - 1] = '0';
  session->user().UserID = 7;
  session->user().UserPermissions.Load_Permission(bits);
  TDC_material m(*session);
  ASSERT_TRUE(m.Load(id));
  ASSERT_EQ(m.Funits[0].Ut_BuyPrice, 0);
  m.Material_aname = "renamed";
  m.Funits[0].Ut_Sell_Price = 12;
  ASSERT_TRUE(m.SaveData(Myedit, true, false, ""));
  // The selling price follows the card from 10 to 12. The buying price stays 5, although the card
  // being saved holds 0 for it, so the hidden 0 is not taken for an entry by the user.
  EXPECT_EQ(Text("select concat(Ut_Sell_Price,'/',Ut_BuyPrice) from units where Ut_Mat_ID=" + std::to_string(id)),
            "12/5");
}

TEST_F(MaterialTest, EditingRefusesChangesThatBillLinesContradict) {
  TDC_material m(*session);
  Fill(m, "A");
  m.Funits.AddItem(0, "box", 12, 100, 50, 0, 0, 0, 0, 0, "", "", 0);
  m.Material_expired_Date = true;
  ASSERT_TRUE(m.SaveData(MyInsert, true, false, ""));
  // The line uses the box and not the first unit, so the rules on units below concern index 1.
  BillLine(m.Material_id, m.Funits[1].Ut_Id);

  // Expiry dates cannot be switched off once the item has bill lines.
  m.Material_expired_Date = false;
  EXPECT_EQ(ErrCodeOf([&] { m.CheckData(Myedit); }), 4206);
  m.Material_expired_Date = true;

  // Changing the factor from 12 to 24 would change what the amounts in existing lines mean, hence
  // 4213.
  m.Funits[1].Ut_Equal = 24;
  EXPECT_EQ(ErrCodeOf([&] { m.CheckData(Myedit); }), 4213);
  m.Funits[1].Ut_Equal = 12.0000001;  // the same after rounding
  EXPECT_TRUE(m.CheckData(Myedit));
  m.Funits[1].Ut_Equal = 24;
  // This option lifts the factor rule: the same change to 24 now passes.
  session->Options().ReleaseUnitsRate = true;
  EXPECT_TRUE(m.CheckData(Myedit));
  session->Options().ReleaseUnitsRate = false;
  // The factor goes back to its stored value, so the removed unit is the only fault left for the
  // next check.
  m.Funits[1].Ut_Equal = 12;

  // Only the card loses the unit. CheckData has to find the missing one among the stored units,
  // and it takes the name box for the message from there.
  m.Funits.Delete(1);
  try {
    m.CheckData(Myedit);
    ADD_FAILURE() << "a unit used by bill lines was removed";
  } catch (const EAccountException& e) {
    EXPECT_EQ(e.ErrCode(), 4214);
    EXPECT_EQ(std::string(e.what()), "T4398 (box)");
  }
}

TEST_F(MaterialTest, AFailingThirdUnitLeavesNoTraceOfTheItem) {
  // Units are numbered from 1 in UT_order, so the trigger refuses the carton and lets piece and
  // box through. The trigger body contains semicolons, hence the changed DELIMITER around it.
  Exec("DELIMITER $$\ncreate trigger units_fail before insert on units for each row "
       "begin if new.UT_order = 3 then signal sqlstate '45000' set message_text = 'third unit'; end if; end $$\n"
       "DELIMITER ;");
  TDC_material m(*session);
  Fill(m, "A");
  m.Funits.AddItem(0, "box", 12, 100, 50, 0, 0, 0, 0, 0, "", "", 0);
  m.Funits.AddItem(0, "carton", 48, 400, 200, 0, 0, 0, 0, 0, "", "", 0);
  EXPECT_ANY_THROW(m.SaveData(MyInsert, true, false, ""));
  // EXPECT_ANY_THROW does not end the test, so the trigger is dropped even if nothing was thrown,
  // and it cannot disturb the second save.
  Exec("drop trigger units_fail");
  EXPECT_EQ(Text("select count(*) from material"), "0");
  EXPECT_EQ(Text("select count(*) from units"), "0");
  EXPECT_EQ(Text("select count(*) from material_class_relations"), "0");
  // Ids given during the failed save would point to rows that were rolled back, so the card and
  // its units must be back at 0 before the same card is saved again.
  EXPECT_EQ(m.Material_id, 0);
  EXPECT_EQ(m.Funits[0].Ut_Id, 0);
  ASSERT_TRUE(m.SaveData(MyInsert, true, false, ""));  // the card saves once the fault is gone
  EXPECT_EQ(Text("select count(*) from units"), "3");
}

TEST_F(MaterialTest, DeleteRemovesAFreeItemAndRefusesOneInUse) {
  TDC_material m(*session);
  Fill(m, "A");
  ASSERT_TRUE(m.SaveData(MyInsert, true, false, ""));
  BillLine(m.Material_id, m.Funits[0].Ut_Id);
  // The bill line blocks the deletion, and the refusal must come before anything is removed. The
  // callback is empty here and a refused delete has to cope with that.
  EXPECT_EQ(ErrCodeOf([&] { m.Delete(TProcControl{}); }), 1421);
  EXPECT_EQ(Text("select count(*) from material"), "1");
  Exec("delete from bill_detail");
  bool recycled = false;
  // A successful delete runs the callback, resets the id of the card to 0 and takes the units
  // along with the item.
  EXPECT_TRUE(m.Delete([&] { recycled = true; }));
  EXPECT_TRUE(recycled);
  EXPECT_EQ(m.Material_id, 0);
  EXPECT_EQ(Text("select count(*) from material"), "0");
  EXPECT_EQ(Text("select count(*) from units"), "0");
}

TEST_F(MaterialTest, APictureKeptInTheRowIsStoredAtMost300PixelsWide) {
  std::ifstream in(std::string(WRITERS_TEST_DATA) + "/wide_640x40.jpg", std::ios::binary);
  const std::string wide{std::istreambuf_iterator<char>(in), {}};
  // A test picture that cannot be read ends the test here, as an empty text would mean removing
  // the picture.
  ASSERT_FALSE(wide.empty());
  // With this option the picture goes into the item row itself, where the width limit applies: 640
  // pixels become 300.
  session->Options().SAveMPicInDB = true;
  TDC_material m(*session);
  Fill(m, "P");
  m.SetPicture(wide);
  ASSERT_TRUE(m.SaveData(MyInsert, true, false, ""));
  TPicture saved;
  ASSERT_TRUE(saved.LoadJpeg(*m.Material_Pic));  // the card holds what was stored
  EXPECT_EQ(saved.Width(), 300);
  TDC_material loaded(*session);
  ASSERT_TRUE(loaded.Load(m.Material_id, -1, false, false, nullptr, false, true, false));
  EXPECT_EQ(loaded.Material_Pic, m.Material_Pic);
  // A picture the user removes stays removed.
  TDC_material edited(*session);
  ASSERT_TRUE(edited.Load(m.Material_id, -1, true, true, nullptr, false, true, false));
  // An empty text removes the picture. It must reach the row as null, which the select below
  // checks.
  edited.SetPicture("");
  ASSERT_TRUE(edited.SaveData(Myedit, true, false, ""));
  EXPECT_EQ(Int("select isnull(Material_Pic) from material where Material_id=" + std::to_string(m.Material_id)), 1);
  TDC_material again(*session);
  ASSERT_TRUE(again.Load(m.Material_id, -1, false, false, nullptr, false, true, false));
  // The card tells a picture that was loaded and found missing, present but empty, from one that
  // has no value at all.
  EXPECT_TRUE(again.Material_Pic && again.Material_Pic->empty());
  EXPECT_FALSE(again.material_haspic);
}

TEST_F(MaterialTest, ClearWithDefaultsKeepsTheClassAndCopiesGetNewIdentities) {
  TDC_material m(*session);
  m.Material_Class_ID = 3;
  m.Material_Class_List = {3};
  // With this option on, Clear(true) also provides a code. It is switched off again before the
  // rest of the test, which brings its own code.
  session->Options().AutoEnCodeItems = true;
  m.Clear(true);
  EXPECT_EQ(m.Material_Class_ID, 3);
  EXPECT_EQ(m.Cur_Id, 1);
  EXPECT_FALSE(m.material_uuid.empty());
  EXPECT_FALSE(m.Material_code.empty());
  session->Options().AutoEnCodeItems = false;

  Fill(m, "A");
  ASSERT_TRUE(m.SaveData(MyInsert, true, false, ""));
  TDC_material copy(*session);
  // Assgin copies the identities too, so the copy still stands for the same stored item and the
  // same units.
  copy.Assgin(m);
  EXPECT_EQ(copy.Material_id, m.Material_id);
  EXPECT_EQ(copy.Funits[0].Ut_Id, m.Funits[0].Ut_Id);
  // InitForRepeat turns the copy into a new item: the ids go to 0, and both the card and its units
  // get new uuids, so none is shared with the original.
  copy.InitForRepeat();
  EXPECT_EQ(copy.Material_id, 0);
  EXPECT_EQ(copy.Funits[0].Ut_Id, 0);
  EXPECT_NE(copy.material_uuid, m.material_uuid);
  EXPECT_NE(copy.Funits[0].ut_uuid, m.Funits[0].ut_uuid);
}

TEST_F(MaterialTest, JsonCarriesTheCardAndAReaderChangesOnlyWhatIsPresent) {
  TDC_material m(*session);
  Fill(m, "A", "Apple");
  m.Material_Class_List = {3, 4};
  // The number holds the colour with its bytes reversed against the text: 11, the first pair of
  // "#112233", is the lowest byte.
  m.mat_color = 0x00332211;
  m.mat_color_HEX = "#112233";
  m.is_pr = true;
  boost::json::object json;
  m.AsQuendaJson(json);
  EXPECT_EQ(json.at("Material_aname").as_string(), "Apple");
  EXPECT_EQ(json.at("is_pr").as_int64(), 1);
  // Classes are written as objects with an id, not as bare numbers, and this is why the list does
  // not survive the way back below.
  EXPECT_EQ(json.at("Material_Class_ID").at("id").as_int64(), 3);
  EXPECT_EQ(json.at("Material_Class_List").as_array().size(), 2u);
  ASSERT_EQ(json.at("Funits").as_array().size(), 1u);
  EXPECT_EQ(json.at("Funits").as_array()[0].at("Ut_Name").as_string(), "piece");

  TDC_material back(*session);
  // The old note shows the difference between a key that is present but empty, which overwrites
  // it, and a missing key, which leaves it alone.
  back.Material_Note = "kept";
  back.FromQuendaJson(json);
  EXPECT_EQ(back.Material_aname, "Apple");
  EXPECT_EQ(back.Material_Note, "");  // present in the JSON (empty)
  EXPECT_EQ(back.Material_Class_List, (IntArray{0, 0}));  // objects, not plain ids
  EXPECT_EQ(back.Funits.Count(), 1);
  EXPECT_EQ(back.mat_color, 0x00332211);

  TDC_material partial(*session);
  partial.Material_Note = "kept";
  // The reader takes plain ids as numbers or as numeric text, so 5 and "6" both arrive. The note
  // has no key here and stays as it was.
  partial.FromQuendaJson(boost::json::parse(R"({"Material_Class_List":[5,"6"],"Cur_Id":2})").as_object());
  EXPECT_EQ(partial.Material_Note, "kept");
  EXPECT_EQ(partial.Material_Class_List, (IntArray{5, 6}));
  EXPECT_EQ(partial.Cur_Id, 2);
  EXPECT_TRUE(m.ToJson().contains("Material_code"));
}

TEST_F(MaterialTest, TheEditingFormHoldsTheCardsControlsWithoutValues) {
  const boost::json::value form = boost::json::parse(TDC_material::GetControls(*session));
  // Parsing first proves that the form is valid JSON, and writing it out again makes the search
  // independent of its spacing. The names are searched with their quotes, so a longer name cannot
  // match by accident.
  const std::string text = boost::json::serialize(form);
  for (const char* name : {"\"Material_aname\"", "\"Material_Class_List\"", "\"Funits\"", "\"Ut_Def\"",
                           "\"material_forcepercent\"", "\"usevatgrp\"", "\"T7937\""})
    EXPECT_NE(text.find(name), std::string::npos) << name;
}

TEST_F(MaterialTest, TheRestaurantLimitIsWhatPointOfSaleLinesLeaveOfIt) {
  TDC_material m(*session);
  Fill(m, "A");
  ASSERT_TRUE(m.SaveData(MyInsert, true, false, ""));
  // Without a limit row the item is simply unlimited.
  m.LoadMatResturantLimit();
  EXPECT_FALSE(m.Material_Resturant_HaveLimit);
  // The limit allows 10 and counts from bill 5 on.
  Exec("insert into Res_MatsLimit (rml_matid, rml_permitamt, rml_frmbillid) values (" +
       std::to_string(m.Material_id) + ",10,5)");
  const std::string table = session->StorFunctions()->GetPOsBillDettblName(true);
  for (int bill : {4, 6, 7})  // the sale of bill 4 lies before the limit's start
    Exec("insert into " + table + " (Bill_ID, Process_Material_ID, Amount, Mat_Gift, Store_From_ID) values (" +
         std::to_string(bill) + "," + std::to_string(m.Material_id) + ",3,0,1)");
  // Bills 6 and 7 take 3 each, so 10 - 3 - 3 leaves 4. Counting bill 4 as well would leave 1.
  m.LoadMatResturantLimit();
  EXPECT_TRUE(m.Material_Resturant_HaveLimit);
  EXPECT_EQ(m.Material_Resturant_RemainAmount, 4);
  // With 7 as the fourth argument only one of the two sales is counted, 10 - 3 = 7. With 0 both
  // count, and 5 - 6 would be -1 if the result were not held at 0.
  EXPECT_EQ(TDC_material::GetMatResturantLimitRemainAmount(*session, m.Material_id, 5, 7, 10), 7);
  EXPECT_EQ(TDC_material::GetMatResturantLimitRemainAmount(*session, m.Material_id, 5, 0, 5), 0);  // not below 0
}

// ---- the item list ---------------------------------------------------------------------------

TEST_F(MaterialTest, TheCardAndTheListShowAttachmentsWhenAsked) {
  const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) / "material_attachments";
  // A run that stopped at an ASSERT does not reach the cleanup at the end, so remains are removed
  // here first.
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
  session->Options().AttachmentsFolder = (root / "store").string();
  Exec("delete from attachments");
  const int id = Save("A1");
  Save("A2");
  // The stream is a temporary and closes at the end of this statement, so the content is on disk
  // before SaveData needs the file.
  std::ofstream(root / "manual.pdf") << "data";
  TDC_Attachments file(*session);
  // Origin 1 together with the item id ties the attachment to this item.
  file.AttFileOrigin = 1, file.AttFileOrginID = id, file.AttFileName = "manual";
  file.AttFullPath = (root / "manual.pdf").string();
  ASSERT_TRUE(file.SaveData());

  TDC_material card(*session);
  ASSERT_TRUE(card.Load(id, -1, false, false, nullptr, false, false, false));
  EXPECT_EQ(card.Attachments.Count(), 0);
  // Only the sixth argument differs from the load before, so it alone decides whether attachments
  // are read.
  ASSERT_TRUE(card.Load(id, -1, false, false, nullptr, true, false, false));
  ASSERT_EQ(card.Attachments.Count(), 1);
  EXPECT_EQ(card.Attachments[0].AttFileName, "manual");
  card.Clear(false);
  EXPECT_EQ(card.Attachments.Count(), 0);

  TDC_material_List list(*session);
  list.LoadMatList(0, -1, false, "", nullptr, true, 0, false);
  ASSERT_EQ(list.Count(), 2);
  // The list order is not taken for granted, so the position is looked up. It must not be
  // negative, because 1 - at below has to give the other of the two items.
  const int at = list.GetMaterialIndexById(id);
  ASSERT_GE(at, 0);
  EXPECT_EQ(list.GetItem(at).Attachments.Count(), 1);
  EXPECT_EQ(list.GetItem(1 - at).Attachments.Count(), 0);
  Exec("delete from attachments");
  std::filesystem::remove_all(root);
}

TEST_F(MaterialTest, ListPagesAskForFiveHundredRowsFromTheirStart) {
  TQuery q(&db());
  // Page 3 at 500 rows a page starts at (3 - 1) * 500 = 1000. The x in the id list is dropped and
  // not passed on.
  TDC_material_List::InitMatQry(*session, q, 0, "4,x,5", nullptr, 0, 0, 3, "", false);
  const std::string sql = q.SQL().Text();
  EXPECT_EQ(q.SQL()[q.SQL().Count() - 1], " limit 1000,500");
  // This MySQL option lets the full number of rows be asked for after a limited select.
  EXPECT_NE(sql.find("SQL_CALC_FOUND_ROWS"), std::string::npos);
  EXPECT_NE(sql.find("in (4,5)"), std::string::npos);  // only integers of the id list

  for (int i = 0; i < 3; ++i) Save("P" + std::to_string(i));
  TDC_material_List list(*session);
  list.LoadMatList(0, -1, false, "", nullptr, false, 1, false);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.FPagecount, 1);
}

TEST_F(MaterialTest, ListIndexesIncreaseInLoadOrderAndUnplacedItemsTakeFreePlaces) {
  std::vector<int> ids;
  for (int index : {0, 0, 5, 2, -1}) {
    ids.push_back(Save("I" + std::to_string(ids.size())));
    // The places are set with SQL because a new item is saved with -1. The first two share 0, and
    // the order by id is not the order by place.
    Exec("update material set mat_index=" + std::to_string(index) + " where Material_id=" +
         std::to_string(ids.back()));
  }
  const auto indexes = [](const TDC_material_List& l) {
    std::vector<int> out;
    for (int i = 0; i < l.Count(); ++i) out.push_back(l.GetItem(i).mat_index);
    return out;
  };
  TDC_material_List list(*session);
  TQuery caller(&db());  // the caller's query decides the load order
  caller.SQL().Add("select * from material where mat_index<>-1 order by Material_id");
  caller.Open();
  list.LoadMatList(3, -1, false, "", &caller, false, 0, false);
  // Each place must be higher than the one before it: 0 stays, the second 0 becomes 1, 5 stays,
  // and 2 comes after 5 and so becomes 6.
  EXPECT_EQ(indexes(list), (std::vector<int>{0, 1, 5, 6}));
  EXPECT_EQ(list.MaxMatIndex, 6);
  // AutoUpdateMatIndex is still off here, so the corrected places exist in the list only.
  EXPECT_EQ(Text("select mat_index from material where Material_id=" + std::to_string(ids[1])), "0");  // not stored

  list.AutoUpdateMatIndex = true;
  list.LoadMatList(0, -1, false, "", nullptr, false, 0, false);
  // Without a caller's query the items come by place: 0, 0, 2, 5 turn into 0, 1, 2, 5. The item
  // with -1 then takes 3, the lowest number not in use.
  EXPECT_EQ(indexes(list), (std::vector<int>{0, 1, 2, 5, 3}));  // the unplaced item last, on the first free place
  // Class 0 was loaded: no card belongs to it, so nothing is stored.
  EXPECT_EQ(Text("select mat_index from material where Material_id=" + std::to_string(ids[4])), "-1");

  // The places of a list are stored all together: one refused leaves every other as it was, and
  // the list is loaded all the same.
  Exec("DELIMITER $$\ncreate trigger index_fail before update on material for each row begin if new.Material_id = " +
       std::to_string(ids[4]) + " then signal sqlstate '45000' set message_text = 'index'; end if; end $$\n"
       "DELIMITER ;");
  // Class 3 is loaded now, so the new places would be stored, but the trigger refuses the fifth
  // item. The second item, due to change from 0 to 1, must then keep its 0 too.
  list.LoadMatList(3, -1, false, "", nullptr, false, 0, false);
  Exec("drop trigger index_fail");
  EXPECT_EQ(indexes(list), (std::vector<int>{0, 1, 2, 5, 3}));
  EXPECT_EQ(Text("select group_concat(mat_index order by Material_id) from material"), "0,0,5,2,-1");
  list.LoadMatList(3, -1, false, "", nullptr, false, 0, false);
  // With the trigger gone the same load stores the places. In id order only the second item (0 to
  // 1) and the fifth (-1 to 3) change.
  EXPECT_EQ(Text("select group_concat(mat_index order by Material_id) from material"), "0,1,5,2,3");
}

TEST_F(MaterialTest, DeletedItemsAfterAJournalPositionAreListed) {
  Exec("delete from transactions_log");
  // Only rows with origin 5 and type 3 are deleted items. Position 12 has another type and
  // position 13 another origin, so neither may be listed.
  Exec("insert into transactions_log (trlg_id, tran_id, tran_uuid, tran_orgin, tran_type) values "
       "(10, 7, 'u7', 5, 3), (11, 8, 'u8', 5, 3), (12, 9, 'u9', 5, 1), (13, 4, 'c4', 7, 3)");
  TDC_material_List list(*session);
  // The old entry shows that the result is emptied before it is filled.
  StrArray uuids{"stale"};
  list.LoadDeletedMatList(uuids, 0);
  EXPECT_EQ(uuids, (StrArray{"u7", "u8"}));
  IntArray ids;
  // The position itself is excluded: after 10 only position 11 remains, which belongs to item 8.
  list.LoadDeletedMatListIDS(ids, 10);
  EXPECT_EQ(ids, (IntArray{8}));
  EXPECT_TRUE(list.MaterialsAsJson().empty());
}

}  // namespace
}  // namespace quenda::test
