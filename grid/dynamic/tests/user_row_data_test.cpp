// User row data: its JSON and escaping, and values typed into a user-input column kept per
// record in a user-rows table and shown again by the next grid filled with those records.
#include <gtest/gtest.h>

#include "agent/common/sql_text.h"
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

// The user-rows table of the grid class, as the layout storage keeps it.
class SqlUserRowsStore : public TGridUserRowsStore {
 public:
  explicit SqlUserRowsStore(Tconnection& db) : db_(db) {
    db_.execute_script(
        "CREATE TABLE if not exists TMarluxStringGrid_UserRows (ID INT(11) UNSIGNED NOT NULL AUTO_INCREMENT, "
        "AppID INT(11) NOT NULL DEFAULT 0, Path VARCHAR(150), SubWindowID INT(11), Ref1 INT(11) NOT NULL DEFAULT 0, "
        "Ref2 INT(11) NOT NULL DEFAULT 0, RefsPath VARCHAR(200), Data LONGTEXT, PRIMARY KEY (ID)) ENGINE=InnoDB;"
        "delete from TMarluxStringGrid_UserRows;");
  }
  std::string Where(TMarluxStringGrid& g) { return " where AppID = 0 and SubWindowID = 0 and Path = " + SqlQuotedStr("." + g.Name()); }
  void GetUserRowDataParameters(TMarluxStringGrid& g, int& Min, int& Max) override {
    TQuery q(&db_);
    q.SQL().SetText("select ifnull(min(Ref1), -1), ifnull(max(Ref1), -1) from TMarluxStringGrid_UserRows" + Where(g));
    q.Open();
    Min = q.Fields(0).AsInteger();
    Max = q.Fields(1).AsInteger();
  }
  void SaveUserRowData(TMarluxStringGrid& g, int StorageID, int Ref1, int Ref2, const std::string& Data) override {
    std::string set = " set AppID = 0, SubWindowID = 0, Path = " + SqlQuotedStr("." + g.Name()) +
                      ", Ref1 = " + std::to_string(Ref1) + ", Ref2 = " + std::to_string(Ref2) + ", Data = " + SqlQuotedStr(Data);
    db_.execute_script(StorageID ? "update TMarluxStringGrid_UserRows" + set + " where ID = " + std::to_string(StorageID)
                                 : "insert into TMarluxStringGrid_UserRows" + set);
  }
  void DeleteUserRowData(TMarluxStringGrid& g, int StorageID) override {
    db_.execute_script("delete from TMarluxStringGrid_UserRows where ID = " + std::to_string(StorageID));
  }
  std::string UserRowDataCreateMemTable(TMarluxStringGrid& g, const std::string& Join, const std::string& Col1,
                                        const std::string& Col2) override {
    return "select ID as DBID, __RowNum as RowID, Data from TMarluxStringGrid_UserRows inner join " + Join + " on " +
           Join + "." + Col1 + " = Ref1 and " + Join + "." + Col2 + " = Ref2" + Where(g);
  }
  std::vector<std::string> Stored() {
    TQuery q(&db_);
    q.SQL().SetText("select concat(Ref1, ':', Data) from TMarluxStringGrid_UserRows order by Ref1");
    q.Open();
    std::vector<std::string> out;
    for (q.First(); !q.Eof(); q.Next()) out.push_back(q.Fields(0).AsString());
    return out;
  }

 private:
  Tconnection& db_;
};

class UserRowDataTest : public DynamicGridTest {
 protected:
  void SetUp() override {
    DynamicGridTest::SetUp();
    store_ = std::make_unique<SqlUserRowsStore>(DB());
    GridUserRowsStore() = store_.get();
    GridClassSaveOptions().Connection = &DB();
  }
  void TearDown() override {
    GridUserRowsStore() = nullptr;
    GridClassSaveOptions().Connection = nullptr;
    DynamicGridTest::TearDown();
  }
  // A grid in a host frame with a user-input column, filled with the three bills.
  std::unique_ptr<TMarluxStringGrid> NoteGrid() {
    auto g = std::make_unique<TMarluxStringGrid>(nullptr, "Notes");
    g->MyConnection = &DB();
    g->HasParentFrame = true;
    g->Options.Include(goEditing);
    g->SetFixedCols(0);
    g->SetColCount(0);
    g->AddCol("bill_tid", "Number", dtInteger, true, false, "");
    note_ = TMarluxGridUserInputCol::AddToGrid(*g, "note", "Note", "a,\"b c|d\"", dtString, "");
    TQuery q(&DB());
    q.SQL().SetText("select Bill_ID as RowID, bill_tid from bill order by Bill_ID");
    q.Open();
    g->FillFromDataTable(q);
    return g;
  }
  std::string Type(TMarluxStringGrid& g, int row, std::string text) {
    g.ChangeCell(note_->ColIndex(), row, true, text);
    return g.GetCells(note_->ColIndex(), row);
  }
  std::unique_ptr<SqlUserRowsStore> store_;
  TMarluxGridUserInputCol* note_ = nullptr;
};

TEST_F(UserRowDataTest, TypedValuesComeBackWithTheSameRecordsAndClearedOnesAreRemoved) {
  {
    auto g = NoteGrid();
    Type(*g, 1, "  c:\\temp|x  ");
    Type(*g, 3, "third");
    g->SetColCount(0);  // the columns go first: what was typed is still written under their names
  }  // the rows go: their typed values are written
  EXPECT_EQ(store_->Stored(), (std::vector<std::string>{R"(1:{"ColsList":[{"UserData":"c:|temp\\|x","ColName":"note"}]})",
                                                        R"(3:{"ColsList":[{"UserData":"third","ColName":"note"}]})"}));
  {
    auto g = NoteGrid();
    EXPECT_EQ(ColumnTexts(*g, note_->ColIndex()), "c:\\temp|x||third");
    EXPECT_NE(RowUserData(*g->GetRowObject(1)).Storage_ID, 0);
    Type(*g, 1, "changed");
    Type(*g, 3, "");
  }
  EXPECT_EQ(store_->Stored(), (std::vector<std::string>{R"(1:{"ColsList":[{"UserData":"changed","ColName":"note"}]})"}));
  {
    auto g = NoteGrid();  // nothing typed: nothing written
  }
  EXPECT_EQ(store_->Stored().size(), 1u);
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

}  // namespace
}  // namespace quenda::test
