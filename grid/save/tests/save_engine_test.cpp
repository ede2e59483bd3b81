// The layout save engine over the class storage: what a stored layout keeps of columns, user
// columns, aggregates, change flags and zoom, and how it comes back; work mode -1; save elements
// and the elements document.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <thread>

#include "grid/control/aggregates.h"
#include "grid/control/calc_cols.h"
#include "grid/control/change_flags.h"
#include "grid/save/tests/save_fixture.h"

namespace quenda::test {
namespace {

namespace json = boost::json;

// The helpers build one small grid and read stored documents back from the table, past the storage
// and its cache.
class SaveEngineTest : public StorageTest {
 protected:
  // price (float), qty (integer), note (text) after the row-number column.
  static void Build(TMarluxStringGrid& g) {
    // The products of price and qty are 6 in row 1 and 20 in row 2, and qty adds up to 7; later
    // tests rely on these numbers.
    g.SetColCount(0);
    g.AddRowNumCell();
    g.AddCol("price", "Price", 120, dtFloat, false, false);
    g.AddCol("qty", "Qty", 80, dtInteger, false, false);
    g.AddCol("note", "Note", 180, dtString, false, false);
    g.SetRowCount(3);
    g.SetCellsA("price", 1, "2");
    g.SetCellsA("qty", 1, "3");
    g.SetCellsA("price", 2, "5");
    g.SetCellsA("qty", 2, "4");
  }
  // Parsing an empty text throws, so a key that was not stored ends the test here rather than
  // giving an empty object.
  json::object Stored(const std::string& key, int ViewMode = 0) {
    std::string text = Scalar("select KeyValue from TMarluxStringGrid_Options where KeyName='" + key +
                              "' and ViewModeID=" + std::to_string(ViewMode));
    return json::parse(text).as_object();
  }
  // The result refers into the given object, which therefore has to outlive it.
  static const json::object& ColumnNamed(const json::object& apperance, const std::string& name) {
    for (const json::value& c : apperance.at("Colums").as_array())
      if (c.as_object().at("Name").as_string() == name) return c.as_object();
    // A missing column ends the test instead of returning a reference to nothing.
    throw std::runtime_error("no column " + name);
  }
};

TEST_F(SaveEngineTest, WidthsAreStoredAtZoomOneAndComeBackAtTheGridsZoom) {
  {
    TFormGrid a;
    Build(*a);
    // The width set below is the one shown at this zoom, so 150 is stored as 150 / 1.5 = 100.
    a->Zoom = 1.5;
    a->ColByName("price")->SetWidth(150);
    a->MoveColumn(a->GetColIndex("note"), 1);
    TMarluxGridSaveEngine::Of(*a).SaveGrid();
  }
  const json::object apperance = Stored("GridApperance");
  EXPECT_EQ(ColumnNamed(apperance, "price").at("Width").as_int64(), 100);
  EXPECT_EQ(apperance.at("Properties").at("ZoomFactor").as_double(), 1.5);

  FreeGridStorages();  // a new storage reads the table again
  TFormGrid b;
  // The columns have to exist before the layout is loaded, since it is applied to them by name.
  Build(*b);
  TMarluxGridSaveEngine::Of(*b).LoadGrid();
  EXPECT_DOUBLE_EQ(b->Zoom, 1.5);
  EXPECT_EQ(b->ColByName("price")->Width(), 150);
  // The stored width is rounded: 80 / 1.5 gives 53, and 53 * 1.5 = 79.5 is shown as 80 again.
  EXPECT_EQ(b->ColByName("qty")->Width(), 80);  // 53 stored, shown at 1.5
  EXPECT_EQ(b->GetColIndex("note"), 1);
}

TEST_F(SaveEngineTest, WorkModeMinusOneSavesNothingAndFiresNothing) {
  TFormGrid a;
  Build(*a);
  TMarluxGridSaveEngine& engine = TMarluxGridSaveEngine::Of(*a);
  // The counter tells a save that was skipped from one that ran: the event has to stay silent in
  // mode -1 as well.
  int fired = 0;
  engine.OnSaveGrid = [&](TMarluxStringGrid&) { ++fired; };
  SetWorkModeIndex(*a, -1);
  engine.SaveGrid();
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(Scalar("select count(*) from TMarluxStringGrid_Options"), "0");
  // The same engine saves again once the mode is valid, and the index of the mode becomes the
  // ViewModeID of the row.
  SetWorkModeIndex(*a, 2);
  engine.SaveGrid();
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(Scalar("select group_concat(distinct ViewModeID) from TMarluxStringGrid_Options where "
                   "KeyName='GridApperance'"),
            "2");
}

TEST_F(SaveEngineTest, UserColumnsKeepTheirQuotesAndUnknownClassesAreSkipped) {
  TFormGrid a;
  Build(*a);
  TMarluxGridExpressionCol* total = a->AddExperCol("total", "Total", "\"price\" * \"qty\"");
  // CreatedBy decides which columns UserColumnsArray returns; the three built columns lack this
  // mark, so the array holds just the two added here.
  total->CreatedBy = TMarluxGridCol::cbPrivateUser;
  total->CreatedUser = 2;
  const std::string quoted = "\"price\" > 3";
  TMarluxGridBooleanExperCol* flag =
      a->AddBoolExperCol("flag", "Flag", quoted, pngCheckedCheckbox, pngUncheckedCheckbox, false);
  flag->CreatedBy = TMarluxGridCol::cbPrivateUser;
  TMarluxGridSaveEngine& engine = TMarluxGridSaveEngine::Of(*a);
  const json::array cols = engine.UserColumnsArray(TMarluxGridCol::cbPrivateUser);
  ASSERT_EQ(cols.size(), 2u);
  EXPECT_EQ(cols[0].at("Class").as_string(), "TMarluxGridExpressionCol");
  EXPECT_EQ(cols[1].at("Class").as_string(), "TMarluxGridBooleanExperCol");
  // Double quotes around column names are stored as backquotes, and they come back as double
  // quotes when the column is created again, as the check on flag_b shows.
  EXPECT_EQ(cols[0].at("Exper").as_string(), "`price` * `qty`");
  EXPECT_EQ(cols[1].at("Exper").as_string(), "`price` > 3");

  json::array stored = cols;
  // The entry has a class that the engine cannot create; it must be passed over without an error
  // and without leaving a column.
  stored.push_back(json::object{{"Name", "odd"}, {"Class", "TNoSuchCol"}, {"CreatedBy", 1}});
  TFormGrid b;
  Build(*b);
  TMarluxGridSaveEngine::Of(*b).ApplyUserColumns(stored, TMarluxGridCol::cbPrivateUser);
  // The casts prove that the stored class name led to the right type, not just to a column with
  // the right name.
  auto* total_b = dynamic_cast<TMarluxGridExpressionCol*>(b->ColByName("total"));
  auto* flag_b = dynamic_cast<TMarluxGridBooleanExperCol*>(b->ColByName("flag"));
  ASSERT_NE(total_b, nullptr);
  ASSERT_NE(flag_b, nullptr);
  EXPECT_EQ(flag_b->Exper(), quoted);
  EXPECT_EQ(total_b->CreatedUser, 2);
  EXPECT_EQ(b->ColByName("odd"), nullptr);
  // The values of the created columns are computed here; row 2 gives 5 * 4 = 20.
  b->RefreshAllUserCols();
  EXPECT_EQ(b->GetFloatCellA("total", 2), 20);
}

TEST_F(SaveEngineTest, AnExistingMultiCaseColumnIsLeftAsItIs) {
  TFormGrid a;
  Build(*a);
  TMarluxGridMultiCaseCol* cases = a->AddMultiCaseCol("grade", "Grade", "");
  // The column already in the grid comes from the design, while the stored entry of the same name
  // would be applied as a private one.
  cases->CreatedBy = TMarluxGridCol::cbDesginCol;
  json::array stored{json::object{{"Name", "grade"},
                                  {"Class", "TMarluxGridMultiCaseCol"},
                                  {"CreatedBy", 1},
                                  {"ColJSON", "{`ResultType`:`dtString`}"}}};
  TMarluxGridSaveEngine::Of(*a).ApplyUserColumns(stored, TMarluxGridCol::cbPrivateUser);
  // If the entry had been applied, the origin of the column would have changed.
  EXPECT_EQ(a->ColByName("grade")->CreatedBy, TMarluxGridCol::cbDesginCol);
}

TEST_F(SaveEngineTest, HiddenColumnsAggregatesAndChangeFlags) {
  TFormGrid a;
  Build(*a);
  TMarluxGridSaveEngine& engine = TMarluxGridSaveEngine::Of(*a);
  // Stored hidden, no longer hidden: the original width is remembered, visible when stored so.
  json::array cols{json::object{{"Name", "qty"},
                                {"Width", -1},
                                {"FWidth", 0},
                                {"Index", 2},
                                {"Visible", "Y"},
                                {"Hidden", "Y"},
                                {"OrginalWidth", 95}}};
  engine.ApplyColumns(cols);
  // The width -1 belongs to the hidden state, so the 95 of OrginalWidth is the one to remember.
  EXPECT_EQ(a->ColByName("qty")->RememberedWidth(), 95);
  EXPECT_TRUE(a->ColByName("qty")->Visible());

  a->AddAggregate("sum", "Sum", a->ColByName("price"), atSum);
  // The stored list replaces the present one, so an empty array removes the aggregate added above.
  engine.ApplyAggregates(json::array{});
  EXPECT_EQ(a->Aggergates().Count(), 0);
  // The second entry names a column that the grid lacks and is dropped; the first adds up qty, 3 +
  // 4 = 7.
  engine.ApplyAggregates(json::array{json::object{{"Name", "s"}, {"ColName", "qty"}, {"AggregateType", atSum}},
                                     json::object{{"Name", "gone"}, {"ColName", "nothing"}}});
  ASSERT_EQ(a->Aggergates().Count(), 1);
  EXPECT_EQ(a->Aggergates()[0]->Value(), 7);

  // A flag loses the columns that the grid lacks. "none" has no column left and is not created,
  // while "some" keeps "price" together with its footer type.
  engine.ApplyChangeFlags(json::array{
      json::object{{"Name", "none"}, {"ColCount", 1}, {"Col_0", "missing"}},
      json::object{{"Name", "some"},
                   {"ColCount", 2},
                   {"Col_0", "missing"},
                   {"Col_1", "price"},
                   {"GroupingFooterTypeList", json::array{json::object{{"price", gctMax}}}}}});
  TMarluxGridChangeFlagList& flags = *a->ChangeFlagList();
  EXPECT_EQ(flags.GetByName("none"), nullptr);
  ASSERT_NE(flags.GetByName("some"), nullptr);
  EXPECT_EQ(flags.GetByName("some")->CheckCols, std::vector<std::string>{"price"});
  EXPECT_EQ(flags.GetByName("some")->GetColCalcType(a->ColByName("price")), gctMax);
  // and back out as the stored form
  const json::object out = engine.ApperanceObject();
  const json::array& stored_flags = out.at("ChangeFlagList").as_array();
  ASSERT_EQ(stored_flags.size(), 1u);
  // The columns are numbered afresh on the way out: "price" was read as Col_1 and is written as
  // Col_0.
  EXPECT_EQ(stored_flags[0].at("Col_0").as_string(), "price");
}

// A save element with one member of each declared kind, used to follow the values through the
// elements document.
class TPivotElement : public TMarluxGridSaveElement {
 public:
  // Each call ties a name in the document to a member, so a save takes the value the member has at
  // that time and a load writes into it. The initial values below are already set when this body
  // runs.
  explicit TPivotElement(TMarluxStringGrid* g) : TMarluxGridSaveElement(g, "Pivot") {
    DeclareInt("Rows", rows);
    DeclareBool("ShowTotals", totals);
    DeclareText("Title", title);
    // The position in the list is the number kept in the member, so the texts have to stay in the
    // order of the enumeration; gvtGroup has to be 2.
    DeclareEnum("ViewType", view, {"gvtDetails", "gvtPivot", "gvtGroup", "gvtChart"});
  }
  int rows = 0;
  bool totals = false;
  std::string title;
  int view = 0;
};

TEST_F(SaveEngineTest, SaveElementsTravelInTheElementsDocument) {
  {
    TFormGrid a;
    Build(*a);
    TPivotElement pivot(a.grid.get());
    pivot.rows = 4;
    pivot.totals = true;
    // The quotes have to survive being put into JSON and then into SQL.
    pivot.title = "by \"store\"";
    pivot.view = gvtGroup;
    // Asking for a name that no element has declared creates an entry, so the document holds two.
    TMarluxGridSaveEngine::Of(*a).GetElement("Unknown");
    TMarluxGridSaveEngine::Of(*a).SaveGrid();
  }
  const json::object doc = Stored("Elements");
  const json::array& entries = doc.at("ElementArr").as_array();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].at("Element_Name").as_string(), "Unknown");
  // Enumerations are stored by name and booleans as the text "True", not as a number or a JSON
  // boolean.
  EXPECT_EQ(entries[1].at("Element_Data").at("ViewType").as_string(), "gvtGroup");
  EXPECT_EQ(entries[1].at("Element_Data").at("ShowTotals").as_string(), "True");

  FreeGridStorages();
  TFormGrid b;
  Build(*b);
  // The element has to exist before the grid is loaded, because its members receive the values.
  TPivotElement pivot(b.grid.get());
  TMarluxGridSaveEngine::Of(*b).LoadGrid();
  EXPECT_EQ(pivot.rows, 4);
  EXPECT_TRUE(pivot.totals);
  EXPECT_EQ(pivot.title, "by \"store\"");
  EXPECT_EQ(pivot.view, gvtGroup);
}

// A layout is stored whole: its appearance does not stay when its elements are refused, and the
// next save stores both.
TEST_F(SaveEngineTest, ALayoutWhoseElementsAreRefusedStoresNothing) {
  TFormGrid a;
  Build(*a);
  TPivotElement pivot(a.grid.get());
  // The trigger refuses the elements only, so the appearance by itself could have been stored.
  RawSql(Company()).Exec("create trigger elements_fail before insert on TMarluxStringGrid_Options for each row "
                         "begin if new.KeyName = 'Elements' then "
                         "signal sqlstate '45000' set message_text = 'no elements'; end if; end");
  TMarluxGridSaveEngine& engine = TMarluxGridSaveEngine::Of(*a);
  EXPECT_ANY_THROW(engine.SaveGrid());
  RawSql(Company()).Exec("drop trigger elements_fail");
  EXPECT_EQ(Scalar("select count(*) from TMarluxStringGrid_Options"), "0");
  // Nothing in the grid has changed since the refused save. As unchanged texts are not written,
  // the storage must not have kept the refused ones as already stored.
  engine.SaveGrid();
  EXPECT_EQ(Scalar("select group_concat(KeyName order by KeyName) from TMarluxStringGrid_Options where "
                   "KeyName in ('Elements','GridApperance')"),
            "Elements,GridApperance");
}

TEST_F(SaveEngineTest, WithoutAConnectionReadsAreEmptyAndWritesRaise) {
  TFormGrid a;
  Build(*a);
  GridClassSaveOptions().DBConnection = nullptr;
  TMarluxGridSaveEngine& engine = TMarluxGridSaveEngine::Of(*a);
  // Without a connection a read behaves as if nothing were stored, whichever scope it asks for;
  // only the write below reports the missing connection.
  EXPECT_EQ(engine.GetValue("x"), "");
  EXPECT_EQ(engine.GetGeneralVal("x"), "");
  try {
    engine.SetValue("x", "1");
    ADD_FAILURE();
  } catch (const EMarluxStorage& e) {
    EXPECT_STREQ(e.what(), "Marlux Stoarge :DB Connection is nil");
  }
}

TEST_F(SaveEngineTest, ValuesOfTheGeneralAndUserScopesIgnoreTheWorkMode) {
  TFormGrid a;
  Build(*a);
  TMarluxGridSaveEngine& engine = TMarluxGridSaveEngine::Of(*a);
  // All three values are written in mode 3 and read in mode 1, so only the one that depends on the
  // mode may disappear.
  SetWorkModeIndex(*a, 3);
  engine.SetGeneralVal("g", "general");
  engine.SetUserValue("u", "mine");
  engine.SetValue("v", "mode 3");
  SetWorkModeIndex(*a, 1);
  // The engine stays usable after the storages are freed, and its next reads have to come from the
  // table.
  FreeGridStorages();
  EXPECT_EQ(engine.GetGeneralVal("g"), "general");
  EXPECT_EQ(engine.GetUserValue("u"), "mine");
  EXPECT_EQ(engine.GetValue("v"), "");
  // With another user the general value is still found, while the value of user 2 is not.
  GridClassSaveOptions().UserID = 8;
  FreeGridStorages();
  EXPECT_EQ(engine.GetGeneralVal("g"), "general");
  EXPECT_EQ(engine.GetUserValue("u"), "");
}

}  // namespace
}  // namespace quenda::test

namespace quenda::test {
namespace {

TEST_F(SaveEngineTest, AWholeGridSnapshotKeepsTextsRowsAndParametersThroughAFile) {
  const std::string file = ::testing::TempDir() + "grid_snapshot.dm8";
  TFormGrid a;
  Build(*a);
  // Quotes, a comma and a backslash are characters that a text format may use itself; the next
  // text adds letters outside ASCII.
  a->SetCellsA("note", 1, R"(a "quoted", back\slash)");
  a->SetCellsA("note", 2, "سطر, ثانٍ");
  a->GetRowObject(2)->ID = 42;
  TMarluxGridRow& kept = *a->GetRowObject(1);  // the row's own settings travel with it
  kept.SetName("first");
  kept.RowType = grtGroupHeader;
  kept.SetShowPermisson(false);
  kept.SetNoPermissonStr("--");
  kept.SetSortWeight(7);
  kept.OrginalRow = 5;
  // Row 2 is hidden and row 1 is not, so the checks cover both states.
  a->GetRowObject(2)->Hide();
  a->AddionalData.WriteData("source", "report 7");
  a->ColByName("qty")->SetWidth(66);
  const std::vector<std::string> params{"kind=bills", "version=2"};
  TMarluxGridSaveEngine::SaveGridToFile(*a, file, &params);

  TFormGrid b;
  Build(*b);
  // The target has one row less than the snapshot, so loading has to set the number of rows too.
  b->SetRowCount(2);
  std::vector<std::string> read;
  // The parameters come back through the last argument in the order in which they were given.
  TMarluxGridSaveEngine::LoadGridFromFile(*b, file, &read);
  EXPECT_EQ(read, params);
  EXPECT_EQ(b->RowCount(), 3);
  EXPECT_EQ(b->GetCellsA("note", 1), R"(a "quoted", back\slash)");
  EXPECT_EQ(b->GetCellsA("note", 2), "سطر, ثانٍ");
  EXPECT_EQ(b->GetRowObject(2)->ID, 42);
  const TMarluxGridRow& got = *b->GetRowObject(1);
  EXPECT_EQ(got.Name(), "first");
  EXPECT_EQ(got.RowType, grtGroupHeader);
  EXPECT_FALSE(got.ShowPermisson());
  EXPECT_EQ(got.NoPermissonStr(), "--");
  EXPECT_EQ(got.SortWeight(), 7);
  EXPECT_EQ(got.OrginalRow, 5);
  EXPECT_TRUE(got.Visible());
  EXPECT_FALSE(b->GetRowObject(2)->Visible());
  EXPECT_EQ(b->AddionalData.ReadData("source", ""), "report 7");
  EXPECT_EQ(b->ColByName("qty")->Width(), 66);

  // A null list is accepted when the parameters are not wanted; the text checked next comes from
  // the load before.
  TMarluxGridSaveEngine::LoadGridFromFile(*b, file + ".missing", nullptr);  // nothing happens
  EXPECT_EQ(b->GetCellsA("note", 1), R"(a "quoted", back\slash)");
}

}  // namespace
}  // namespace quenda::test

namespace quenda::test {
namespace {

TEST_F(SaveEngineTest, AReportRebuiltWithOtherColumnsKeepsTheLayoutTheUserGaveIt) {
  // Builds a report with the columns code and price, plus those given in extra. The field qty is
  // declared in both reports, so they differ only in the columns shown.
  auto report = [](const std::string& extra) {
    return json::parse(R"({"datafields": [{"name": "code", "itype": 1}, {"name": "price", "itype": 3}, {"name": "qty", "itype": 3}],
                           "columns": [{"text": "Code", "datafield": "code", "canshow": true},
                                       {"text": "Price", "datafield": "price", "canshow": true})" +
                       extra + R"(], "DATA": [{"code": "A1", "price": 2}]})")
        .as_object();
  };
  TFormGrid a;
  // Both reports are kept in variables because the grid is given their addresses.
  const json::object first = report(""), second = report(R"(, {"text": "Qty", "datafield": "qty", "canshow": true})");
  a->InitAndFillSuperO(&first, true, false, false);
  a->ColByName("price")->SetWidth(211);
  a->InitAndFillSuperO(&second, true, false, false);  // new columns: the layout is saved, then applied
  // The test never saves the layout itself, so the width can only survive through the saving and
  // loading that the rebuild does.
  EXPECT_EQ(a->ColByName("price")->Width(), 211);
}

}  // namespace
}  // namespace quenda::test

namespace quenda::test {
namespace {

TEST_F(SaveEngineTest, AGridOfAWorkerThreadKeepsNoLayout) {
  // Written by the worker and read only after the join, so the flag needs no lock.
  bool loaded_refused = false;
  std::thread worker([&] {
    TFormGrid g;
    Build(*g);
    // The exception has to be caught on the worker, since one that leaves the function of a
    // std::thread ends the whole program.
    try {
      TMarluxGridSaveEngine::Of(*g).LoadGrid();
    } catch (const std::logic_error& e) {
      loaded_refused = std::string(e.what()) == "Loading grid is only allowed in Main thread";
    }
  });  // its grid goes on the worker: no automatic save
  // After the join the grid, a local of the worker, has been destroyed as well, so the count below
  // would also show a save made at its end.
  worker.join();
  EXPECT_TRUE(loaded_refused);
  EXPECT_EQ(Scalar("select count(*) from TMarluxStringGrid_Options"), "0");
}

}  // namespace
}  // namespace quenda::test
