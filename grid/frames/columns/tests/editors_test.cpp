/*
 * Tests the drop-down cell editors: the column search editor with its text rules, and the date and
 * time pickers. The text rules are static functions run over tables of cases. The editor tests
 * first make sure the Qt application exists, as no widget can be created without it, then hand the
 * editor a cell with SetCell and load it with DoUpdateContents before acting on it. Results are
 * mostly read back from the grid's cell.
 */
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeEdit>

#include "common/datetime.h"
#include "grid/control/grid_cell.h"
#include "grid/frames/columns/col_search_editor.h"
#include "grid/frames/columns/picker_editors.h"
#include "grid/frames/columns/tests/columns_fixture.h"

namespace quenda {
namespace {

TEST(ColSearchText, SearchWordAndInsertion) {
  struct Case {
    const char* text;
    bool at_end;
    const char* word;
    const char* value;   // after inserting "X"
    const char* column;  // after inserting the column titled "Price"
  };
  // With the caret at the end, the entry replaces the word being typed and a blank follows: "{Qty}
  // * pr" becomes "{Qty} * X ". If that word is the whole text, a value gets a leading blank and a
  // column does not. A closing brace ends a word, so "{Qty}" has none and the entry is appended.
  const Case cases[] = {
      {"{Qty} * pr", true, "pr", "{Qty} * X ", "{Qty} * {Price} "},
      {"pr", true, "pr", " X ", "{Price} "},
      {"{Qty} * ", true, "", "{Qty} * X ", "{Qty} * {Price} "},
      {"{Qty}", true, "", "{Qty} X ", "{Qty} {Price} "},
      // The caret inside the text: the entry goes after the whole text.
      {"{Qty} * pr", false, "", "{Qty} * pr X ", "{Qty} * pr {Price} "},
  };
  auto g = test::MakeGrid({{"Price", dtFloat}}, {{"1"}});
  for (const Case& c : cases) {
    EXPECT_EQ(TColSearchText::SearchWord(c.text, c.at_end), c.word) << c.text;
    EXPECT_EQ(TColSearchText::InsertValue(c.text, c.at_end, "X"), c.value) << c.text;
    EXPECT_EQ(TColSearchText::InsertColumn(c.text, c.at_end, g->ColByName("Price")), c.column) << c.text;
  }
}

// The typed word filters a list as a grid's quick filter does: any of a row's texts, ignoring
// case; a number word only the texts that are that number.
TEST(ColSearchText, TheWordFiltersARowByAnyOfItsTexts) {
  struct Case {
    std::vector<std::string> texts;
    const char* word;
    bool shown;
  };
  // A number is compared by value: 12 does not pass for 2 although it contains the digit, and 2.5
  // passes for 2.50. An empty word lets the row through.
  const Case cases[] = {
      {{"Price", "7"}, "pr", true},  {{"Kind", "Gold"}, "GO", true}, {{"Kind", "Gold"}, "x", false},
      {{"12"}, "2", false},          {{"Qty", "2"}, "2", true},       {{"2.5"}, "2.50", true},
      {{"Kind", "Gold"}, "", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TColSearchText::QuickFilterPasses(c.texts, c.word), c.shown) << c.texts[0] << " / " << c.word;
}

TEST(ColSearchEditor, ListsTheLookUpGridAndFiltersByTheTypedWord) {
  test::ColumnsApp();
  auto look_up = test::MakeGrid({{"Kind"}, {"Price", dtFloat}}, {{"Gold", "5"}, {"Silver", "7"}, {"Gold", "9"}});
  // The look-up grid's current row supplies the CurrVal texts: row 2 is Silver, hence the price 7
  // below.
  look_up->SetRow(2);
  auto edited = test::MakeGrid({{"Cond"}}, {{"{Kind} = go"}});
  TMG_InplaceEditor_ColSearch editor;
  // The look-up source is set only in this callback, so the lists below fill only if the editor
  // has the grid run it.
  edited->OnUpdateCustomEditor = [&](TMarluxStringGrid&, void* Editor, TMarluxGridCell*) {
    auto* e = static_cast<TMG_InplaceEditor_ColSearch*>(Editor);
    e->LookUpGrid = look_up.get();
    e->LookUpCol = look_up->ColByName("Kind");
    e->SetShowCellStyleTab(false);
  };
  editor.SetCell(edited->GetCellObj(1, 1));
  editor.DoUpdateContents();
  EXPECT_EQ(editor.Values(), (std::vector<std::string>{"Gold", "Silver"}));
  ASSERT_EQ(editor.ColRows().size(), 2u);
  EXPECT_EQ(editor.ColRows()[1].Title, "Price");
  EXPECT_EQ(editor.ColRows()[1].CurrVal, "7");
  EXPECT_FALSE(editor.PagesMain->isTabVisible(3));

  // The cell already holds the typed character, so the word comes out as "go" and not "goo".
  editor.EditorChange('o', true);
  EXPECT_EQ(editor.QuickFilterText(), "go");
  EXPECT_EQ(editor.VisibleRows(), std::vector<int>{0});
  // Only Enter typed as a character inserts; Down stays on the last row shown.
  int key = Qt::Key_Down;
  editor.EditorKeyDown(key, Qt::NoModifier, false);
  // A handled key is set to 0 through the reference, so key must be given a value again before the
  // next call.
  EXPECT_EQ(key, 0);
  key = Qt::Key_Return;
  editor.EditorKeyDown(key, Qt::NoModifier, false);
  EXPECT_EQ(edited->GetCells(1, 1), "{Kind} = go");
  // The call before left key as it was, so the same Enter now goes in as a character. It inserts
  // Gold, the only row shown, in place of "go".
  editor.EditorKeyDown(key, Qt::NoModifier, true);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(edited->GetCells(1, 1), "{Kind} = Gold ");

  // On the columns page the title goes in braces.
  editor.PagesMain->setCurrentWidget(editor.tabCols);
  // The text now ends in a blank, so there is no word to filter by and both columns are listed.
  editor.EditorChange(' ', true);
  EXPECT_EQ(editor.VisibleRows().size(), 2u);
  editor.SetCurrentRow(1);
  editor.InsertCurrentRow();
  EXPECT_EQ(edited->GetCells(1, 1), "{Kind} = Gold {Price} ");
}

TEST(ColSearchEditor, EmptyLookUpColumnAndStylePage) {
  test::ColumnsApp();
  // MakeGrid keeps one blank data row even when no rows are given, which is where the single empty
  // value comes from.
  auto look_up = test::MakeGrid({{"Kind"}}, {});
  auto edited = test::MakeGrid({{"Result"}}, {{"x"}});
  TMG_InplaceEditor_ColSearch editor;
  editor.SetCell(edited->GetCellObj(1, 1));
  editor.LookUpGrid = look_up.get();
  editor.LookUpCol = look_up->ColByName("Kind");
  editor.DoUpdateContents();
  EXPECT_EQ(editor.Values(), std::vector<std::string>{""});
  EXPECT_EQ(editor.grdColValues->rowCount(), 1);

  TMarluxGridCell* cell = edited->GetCellObj(1, 1);
  editor.SetCellColor(0x00FF00);
  EXPECT_EQ(cell->Color(), 0x00FF00u);
  // clNone is not stored as a colour; it puts the cell back to clDefault.
  editor.SetCellColor(clNone);
  EXPECT_EQ(cell->Color(), clDefault);
  editor.SetCellFontSize(fsLargest);
  EXPECT_EQ(cell->FontSize(), fsLargest);
  editor.ChooseIcon(pngSTARFILLED);
  EXPECT_EQ(cell->IconStatus(), isLeft);
  EXPECT_EQ(cell->IconType(), pngSTARFILLED);
  // Choosing no icon must also switch the icon status off, which the choice before had set to the
  // left side.
  editor.ChooseIcon(pngNone);
  EXPECT_EQ(cell->IconStatus(), isNone);
}

TEST(PickerEditors, DateShowsTodayForAnEmptyCellAndWritesEachClick) {
  test::ColumnsApp();
  // A fixed clock makes today predictable. It is global, so the test resets it at the end.
  SetClock([] { return TDateTime::FromDateTime(2025, 6, 14, 9, 30, 0); });
  auto g = test::MakeGrid({{"Day", dtDate}}, {{""}});
  TMG_DatePickerEditor editor;
  editor.SetCell(g->GetCellObj(1, 1));
  editor.DoUpdateContents();
  EXPECT_EQ(editor.calCalender->selectedDate(), QDate(2025, 6, 14));
  EXPECT_EQ(g->GetCells(1, 1), "");
  // setSelectedDate does not emit clicked, so the handler is called directly in place of a user's
  // click.
  editor.calCalender->setSelectedDate(QDate(2025, 6, 20));
  editor.calCalenderClick();
  EXPECT_EQ(g->GetDateCell(1, 1), TDateTime::FromDate(2025, 6, 20));
  // The Changing and Changed calls around the write must leave no update open.
  EXPECT_FALSE(g->IsUpdateing());
  SetClock(nullptr);
}

TEST(PickerEditors, TimeWritesEachChangeWithoutAGridUpdate) {
  test::ColumnsApp();
  auto g = test::MakeGrid({{"At", dtTime}}, {{"08:15:00"}});
  TMG_TimePickerEditor editor;
  editor.SetCell(g->GetCellObj(1, 1));
  int updates = 0;
  // Attached before the load, so it counts updates from loading as well as from the change.
  g->OnStartUpdate = [&](TMarluxStringGrid&) { ++updates; };
  editor.DoUpdateContents();
  EXPECT_EQ(editor.TimePicker->time(), QTime(8, 15, 0));
  // This takes the real signal path: setTime emits timeChanged, and as loading is over the handler
  // writes the cell.
  editor.TimePicker->setTime(QTime(17, 45, 30));
  TimeParts t = g->GetCellObj(1, 1)->AsTime().Time();
  EXPECT_EQ(t.hour, 17);
  EXPECT_EQ(t.minute, 45);
  EXPECT_EQ(updates, 0);
}

}  // namespace
}  // namespace quenda
