// User row data: its JSON and escaping, and values typed into a user-input column kept per
// record in a user-rows table and shown again by the next grid filled with those records.
#include <gtest/gtest.h>

#include "grid/save/class_storage.h"
#include "grid/save/save_engine.h"
#include "grid/save/save_parts.h"
#include "grid/dynamic/tests/dynamic_fixture.h"
#include "grid/dynamic/user_row_data.h"

namespace quenda::test {
namespace {

TEST(UserRowDataText, BackslashAndBarBothSurvive) {
  const std::pair<const char*, const char*> cases[] = {
      {"a\\b", "a|b"}, {"a|b", "a\\|b"}, {"\\|", "|\\|"}, {"|\\", "\\||"}, {"||\\\\", "\\|\\|||"}, {"plain", "plain"}};
  for (const auto& [text, stored] : cases) {
    EXPECT_EQ(EscapeUserText(text, '\\'), stored) << text;
    EXPECT_EQ(UnescapeUserText(stored, '\\'), text) << stored;
  }
  // Stored texts that only ever held backslashes read as before.
  EXPECT_EQ(UnescapeUserText("c:|temp", '\\'), "c:\\temp");
}

// Grids on a form with the layout storage on the session's company database: user row data
// goes to the grid class's user-rows table, scoped as the save engine scopes the grid.
class UserRowDataTest : public DynamicGridTest {
 protected:
  static void SetUpTestSuite() {
    DynamicGridTest::SetUpTestSuite();
    RegisterGridSaveParts();
  }
  void SetUp() override {
    DynamicGridTest::SetUp();
    FreeGridStorages();
    ClearClassSaveOptions();
    TmsClassSaveOptions& o = GridClassSaveOptions();
    o.DBConnection = &DB();
    o.AppID = 3;
    o.UserID = 2;
    DB().execute_script("delete from " + GridUserRowsStorage().TableName());
  }
  void TearDown() override {
    FreeGridStorages();
    ClearClassSaveOptions();
    DynamicGridTest::TearDown();
  }
  // A grid in a host frame with a user-input column, filled with the three bills.
  std::unique_ptr<TMarluxStringGrid> NoteGrid(const std::string& Name = "Notes") {
    auto g = std::make_unique<TMarluxStringGrid>(&owner_, Name);
    g->ParentForm = &form_;
    g->MyConnection = &DB();
    g->HasParentFrame = true;
    g->Options.Include(goEditing);
    g->SetFixedCols(0);
    g->SetColCount(0);
    g->AddCol("bill_tid", "Number", dtInteger, true, false, "");
    note_ = TMarluxGridUserInputCol::AddToGrid(*g, "note", "Note", "a,\"b c|d\"", dtString, "");
    FillBills(*g);
    return g;
  }
  void FillBills(TMarluxStringGrid& g) {
    TQuery q(&DB());
    q.SQL().SetText("select Bill_ID as RowID, bill_tid from bill order by Bill_ID");
    q.Open();
    g.FillFromDataTable(q);
  }
  std::string Type(TMarluxStringGrid& g, int row, std::string text) {
    g.ChangeCell(note_->ColIndex(), row, true, text);
    return g.GetCells(note_->ColIndex(), row);
  }
  std::vector<std::string> Stored() {
    TQuery q(&DB());
    q.SQL().SetText("select concat(Ref1, ':', Data) from " + GridUserRowsStorage().TableName() + " order by Ref1");
    q.Open();
    std::vector<std::string> out;
    for (q.First(); !q.Eof(); q.Next()) out.push_back(q.Fields(0).AsString());
    return out;
  }
  TGridOwner owner_;
  TGridForm form_{"TfrmBills"};
  TMarluxGridUserInputCol* note_ = nullptr;
};

TEST_F(UserRowDataTest, TypedValuesComeBackWithTheSameRecordsAndClearedOnesAreRemoved) {
  {
    auto g = NoteGrid();
    Type(*g, 1, "  c:\\temp|x  ");
    Type(*g, 3, "third");
    g->SetColCount(0);  // the columns go first: what was typed is still written under their names
  }  // the rows go: their typed values are written
  EXPECT_EQ(Stored(), (std::vector<std::string>{R"(1:{"ColsList":[{"UserData":"c:|temp\\|x","ColName":"note"}]})",
                                                        R"(3:{"ColsList":[{"UserData":"third","ColName":"note"}]})"}));
  {
    auto g = NoteGrid();
    EXPECT_EQ(ColumnTexts(*g, note_->ColIndex()), "c:\\temp|x||third");
    EXPECT_NE(RowUserData(*g->GetRowObject(1)).Storage_ID, 0);
    Type(*g, 1, "changed");
    Type(*g, 3, "");
  }
  EXPECT_EQ(Stored(), (std::vector<std::string>{R"(1:{"ColsList":[{"UserData":"changed","ColName":"note"}]})"}));
  {
    auto g = NoteGrid();  // nothing typed: nothing written
  }
  EXPECT_EQ(Stored().size(), 1u);
}

TEST_F(UserRowDataTest, AFillThatFailedLeavesNothingBehindForTheNextFill) {
  auto b = NoteGrid("Notes");  // nothing stored yet when it is first filled
  const int note = note_->ColIndex();
  b->OnFillRow = [](TMarluxStringGrid&, TMarluxGridRow* row) {
    if (row->Row() == 2) throw std::runtime_error("a row the program cannot take");
  };
  EXPECT_THROW(FillBills(*b), std::runtime_error);
  b->OnFillRow = nullptr;
  {
    auto a = NoteGrid("Notes");
    Type(*a, 1, "kept");
  }  // stored for the three bills' grid
  FillBills(*b);  // reads the stored rows afresh
  EXPECT_EQ(b->GetCells(note, 1), "kept");
}

TEST_F(UserRowDataTest, RowJsonKeepsWhatItCarriesAndTheColumnKeepsItsPickList) {
  auto g = NoteGrid();
  TMGUserRowData& data = RowUserData(*g->GetRowObject(2));
  EXPECT_EQ(data.GetAsJSON(), "");
  data.SetAsJSON(R"({"BackColor":0,"UserNote":"n","BookMarkID":4,"ColsList":[{"ColName":"NOTE","UserData":"v\\|1"},{"ColName":"gone","UserData":"x"}]})");
  EXPECT_EQ(data.FBackColor, clNone);  // black reads back as no colour
  EXPECT_EQ(g->GetCells(note_->ColIndex(), 2), "v|1");
  EXPECT_EQ(data.GetAsJSON(), R"({"UserNote":"n","BookMarkID":4,"ColsList":[{"UserData":"v\\|1","ColName":"note"}]})");

  EXPECT_EQ(note_->AsJSON(), R"({"DataType":"dtString","PickListStrs":"a,|b c\\|d|"})");
  auto* copy = TMarluxGridUserInputCol::AddToGrid(*g, "note2", "Note 2", "", dtInteger, note_->AsJSON());
  EXPECT_EQ(copy->DataType(), dtString);
  EXPECT_EQ(copy->PickList().CommaText(), note_->PickList().CommaText());
}

TEST_F(UserRowDataTest, AUserNumberColumnTakesNegativeNumbers) {
  auto g = NoteGrid();
  auto* diff = TMarluxGridUserInputCol::AddToGrid(*g, "diff", "Difference", "", dtInteger, "");
  std::string typed = "-12";
  g->ChangeCell(diff->ColIndex(), 1, true, typed);
  EXPECT_EQ(g->GetCells(diff->ColIndex(), 1), "-12");
}

TEST_F(UserRowDataTest, TheLayoutKeepsDynamicAndUserInputColumnsAsTheirJson) {
  {
    auto g = NoteGrid();
    auto* dyn = TMG_DynamicDataProcs::AddDynamicColFromJson(*g, "ExperCol_0000000A", "Client");
    dyn->SetAsJSON(R"({"RefName":"Acc_client","TablesList":"client","FieldName":"v_name","FieldDomain":"client.v_name","FieldsKeysList":""})");
    TMarluxGridSaveEngine::Of(*g).SaveGrid();
  }
  TMarluxStringGrid g(&owner_, "Notes");
  g.ParentForm = &form_;
  g.SetColCount(0);
  g.AddCol("bill_tid", "Number", dtInteger, true, false, "");
  TMarluxGridSaveEngine::Of(g).LoadGrid();
  auto* dyn = dynamic_cast<TMarluxGridDynamicDataCol*>(g.ColByName("ExperCol_0000000A"));
  ASSERT_NE(dyn, nullptr);
  EXPECT_EQ(dyn->FieldDomain, "client.v_name");
  auto* note = dynamic_cast<TMarluxGridUserInputCol*>(g.ColByName("note"));
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->PickList().CommaText(), "a,\"b c|d\"");
}

}  // namespace
}  // namespace quenda::test
