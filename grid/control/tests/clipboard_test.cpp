/*
 * Copies, cuts and pastes grid cells through a clipboard held in memory and checks both what is
 * offered and what arrives. A copy hands the platform JSON in the grid's own format plus a list of
 * kinds that are rendered only when asked for; a paste takes that JSON or plain text. The tests
 * select cells with a simulated mouse drag and compare whole columns afterwards. The platform
 * pointer, the option mask and the render hook are shared by the whole process, so a test that
 * changes one puts it back before it ends.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "grid/control/grid_clipboard.h"
#include "grid/control/grid_startup.h"
#include "grid/control/tests/grid_fixture.h"

namespace quenda {
namespace {

using test::Fill;
using test::MakeGrid;

// The system clipboard of one process, held in memory: what a GUI host's clipboard keeps.
class MemoryClipboard : public TGridClipboardPlatform {
 public:
  // Registers the object for its own lifetime. The destructor sets the pointer back to null, so
  // that later grid code does not call into a destroyed clipboard.
  MemoryClipboard() { SetGridClipboardPlatform(this); }
  ~MemoryClipboard() override { SetGridClipboardPlatform(nullptr); }
  // A new offer drops any earlier text, because Text() prefers stored text and would otherwise
  // hide the new copy.
  void Offer(const std::string& OwnFormatJson, const std::vector<TGridClipboardKind>& Delayed) override {
    own = OwnFormatJson;
    delayed = Delayed;
    text.reset();
  }
  std::optional<std::string> OwnFormat() override { return own; }
  // Stored text wins. Otherwise the grid is asked to render, but only if ckText was among the
  // offered kinds. The result is not kept, so each call renders again.
  std::optional<std::string> Text() override {
    if (text) return text;
    if (std::find(delayed.begin(), delayed.end(), ckText) == delayed.end()) return std::nullopt;
    return GridClipboard().RenderFormat(ckText);
  }
  // Acts like a copy made in another program: the own format and the delayed kinds go first, so a
  // paste finds only this text.
  void SetText(const std::string& Text) override {
    Clear();
    text = Text;
  }
  void Clear() override {
    own.reset();
    text.reset();
    delayed.clear();
  }
  std::optional<std::string> own, text;
  std::vector<TGridClipboardKind> delayed;
};

// Drags from one corner to the other, both included. Tests that select twice in one grid call
// Clear() on the selection list in between.
void SelectCells(TMarluxStringGrid& g, int col1, int row1, int col2, int row2) {
  TMarluxGridSelectionList& s = g.SelectionList();
  s.StartMouseSelection(col1, row1);
  s.ExtendMouseSelection(col2, row2);
  s.EndMouseSelection(col2, row2);
}

// Covers data rows only, so element 0 is row 1 in these grids, where row 0 is the header.
std::vector<std::string> ClipColumn(const TMarluxStringGrid& g, int col) {
  std::vector<std::string> r;
  for (int row = g.FirstDataRow(); row <= g.LastDataRow(); ++row) r.push_back(g.GetCells(col, row));
  return r;
}

// Switches the cut option on for one scope. The destructor takes it out whatever its state was
// before, even when a test returns early.
struct CutAllowed {
  CutAllowed() { GridSettings().GridAdvanceOptionsMask.Include(gaoCutToClipboard); }
  ~CutAllowed() { GridSettings().GridAdvanceOptionsMask.Exclude(gaoCutToClipboard); }
};

TEST(GridClipboardCopy, TheOwnFormatTextAndHtmlForms) {
  MemoryClipboard clip;
  auto g = MakeGrid({{"code"}, {"name"}, {"empty"}, {"note"}}, 3);
  g->GetColObject(1)->SetTitle("Name <x>");
  Fill(*g, {{"1", "tea", "", "a"}, {"2", " ", "", "b"}, {"3", "milk", "", "c"}});
  // The row's ID must travel with the copied row; it is looked up below as element 1 of "Data",
  // since row 2 is the second line copied.
  g->GetRowObject(2)->ID = 42;
  SelectCells(*g, 1, 1, 2, 3);
  g->CopySelected();

  boost::json::object doc = boost::json::parse(*clip.own).as_object();
  for (const char* key : {"GridProp", "Fields", "Data", "IsCut"}) EXPECT_TRUE(doc.contains(key)) << key;
  EXPECT_EQ(doc["GridProp"].as_object()["GridName"].as_string(), "TestGrid");
  EXPECT_FALSE(doc["IsCut"].as_bool());
  // The empty column carries no data, so only "name" is a field.
  ASSERT_EQ(doc["Fields"].as_array().size(), 1u);
  EXPECT_EQ(doc["Fields"].as_array()[0].as_object()["ColName"].as_string(), "name");
  const boost::json::array& rows = doc["Data"].as_array();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].as_object().at("ID").as_int64(), 42);
  EXPECT_EQ(rows[2].as_object().at("Data").as_array()[0].as_string(), "milk");

  // The single blank in row 2 comes out as an empty line, and nothing follows the last line.
  EXPECT_EQ(clip.Text(), "tea\r\n\r\nmilk");
  // With true as its first argument the text gains a line of column titles in front. That line
  // starts with a tab; the data lines do not.
  g->SelectionList().CopyToClipboard(true, false);
  EXPECT_EQ(clip.Text(), "\tName <x>\r\ntea\r\n\r\nmilk");

  // The offsets of the HTML document point at its first byte and just past its last.
  std::string html = *GridClipboard().RenderFormat(ckHTML);
  // Reads a header entry of the form key, colon, ten digits, carriage return. A fixed digit count
  // keeps the header's length independent of the offsets written into it.
  auto offset = [&](const std::string& key) {
    size_t at = html.find(key + ":");
    std::string digits = html.substr(at + key.size() + 1, 10);
    EXPECT_EQ(html[at + key.size() + 11], '\r');
    return std::stoul(digits);
  };
  size_t start = offset("StartFragment"), end = offset("EndFragment");
  EXPECT_EQ(html.substr(start, 14), "<HTML dir=rtl>");
  EXPECT_EQ(html.substr(end - 7, 7), "</html>");
  EXPECT_EQ(html.substr(end), "\r\n");
  // Titles are escaped in HTML, while the text form above keeps "Name <x>" as it is.
  EXPECT_NE(html.find("Name &lt;x&gt;"), std::string::npos);
  EXPECT_NE(html.find(">tea</font>"), std::string::npos);
}

TEST(GridClipboardCopy, LargeCopiesLeaveOutHtmlAndPicture) {
  MemoryClipboard clip;
  GridSettings().GridAdvanceOptionsMask.Include(gaoPasteAsBitmap);
  auto g = MakeGrid({{"a"}, {"b"}}, 5000);
  for (int r = 1; r <= 5000; ++r) g->SetCells(0, r, "x");
  struct Case {
    int rows, cols;
    std::vector<TGridClipboardKind> kinds;
  };
  // The cases sit on both sides of each limit. With one column the picture is offered at 20 rows
  // and dropped at 21; with two columns HTML is offered at 4999 rows and dropped at 5000.
  for (const Case& c : {Case{20, 1, {ckText, ckHTML, ckBitmap}}, Case{21, 1, {ckText, ckHTML}},
                        Case{4999, 2, {ckText, ckHTML}}, Case{5000, 2, {ckText}}}) {
    g->SelectionList().Clear();
    // Columns count from 0 and data rows from 1, so the last column is the count less one while
    // the last row is the count itself.
    SelectCells(*g, 0, 1, c.cols - 1, c.rows);
    g->CopySelected();
    EXPECT_EQ(clip.delayed, c.kinds) << c.rows << "x" << c.cols;
  }
  GridSettings().GridAdvanceOptionsMask.Exclude(gaoPasteAsBitmap);
  // A kind the program-wide hook refuses renders nothing; the own format is still there.
  GridAllowRenderFormat() = [](TMarluxStringGrid&, const TMarluxGridSelectionList&, int Kind, bool& Allow) {
    Allow = Kind != ckText;
  };
  EXPECT_EQ(GridClipboard().RenderFormat(ckText), std::nullopt);
  // The own format was handed over as finished JSON at copy time, so the hook, which acts on
  // rendering, cannot take it away.
  EXPECT_TRUE(clip.own.has_value());
  // The hook is program-wide; left in place it would refuse text in later tests too.
  GridAllowRenderFormat() = nullptr;
}

TEST(GridClipboardPaste, ColumnsMatchByNameThenCaptionAndRowsStopAtTheEnd) {
  MemoryClipboard clip;
  auto src = MakeGrid({{"code"}, {"qty"}, {"other"}}, 3);
  Fill(*src, {{"a", "1", "x"}, {"b", "2", "y"}, {"c", "3", "z"}});
  SelectCells(*src, 0, 1, 2, 3);
  src->CopySelected();

  // "QTY" takes the values of "qty", so case does not matter in the match. The current row decides
  // where the first line lands.
  auto dst = MakeGrid({{"QTY"}, {"nothing"}, {"c2"}}, 2);
  dst->GetColObject(2)->SetTitle("code");  // matched by its caption
  dst->SetCol(0);
  dst->SetRow(1);
  dst->PasteClipboard();
  EXPECT_EQ(ClipColumn(*dst, 0), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(ClipColumn(*dst, 1), (std::vector<std::string>{"", ""}));  // "other" matches nothing
  EXPECT_EQ(ClipColumn(*dst, 2), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(dst->RowCount(), 3);  // the third line is dropped

  dst->ClipboardOptions.AllowAddRowOnPaste = true;
  // Starting at row 2, the lines a, b and c go to rows 2, 3 and 4. Row 1 keeps its "a", and two
  // rows are added to the two already there.
  dst->SetRow(2);
  dst->PasteClipboard();
  EXPECT_EQ(ClipColumn(*dst, 2), (std::vector<std::string>{"a", "a", "b", "c"}));
  EXPECT_EQ(dst->RowCount(), 5);  // rows are added only as lines need them

  dst->SetReadOnly(true);  // a locked grid takes nothing
  dst->SetRow(1);
  dst->PasteClipboard();
  EXPECT_EQ(dst->GetCells(2, 1), "a");
}

TEST(GridClipboardPaste, ACutMovesOnceAndAFailedPasteLeavesTheSource) {
  MemoryClipboard clip;
  CutAllowed cut;
  auto src = MakeGrid({{"code"}, {"qty"}}, 2);
  Fill(*src, {{"a", "1"}, {"b", "2"}});
  SelectCells(*src, 0, 1, 1, 2);
  src->CutSelected();
  EXPECT_EQ(ClipColumn(*src, 1), (std::vector<std::string>{"1", "2"}));  // nothing moves before the paste

  // No field of the cut has a column here, so nothing is written. The source keeps its cells and
  // the cut stays on the clipboard, which the next paste relies on.
  auto unrelated = MakeGrid({{"price"}, {"note"}}, 2);
  unrelated->SetCol(0);
  unrelated->SetRow(1);
  unrelated->PasteClipboard();
  EXPECT_EQ(ClipColumn(*unrelated, 0), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(ClipColumn(*src, 1), (std::vector<std::string>{"1", "2"}));

  // Only "qty" finds a column, yet that is enough for the paste to count. The source then loses
  // all the cells that were cut, "code" included.
  auto dst = MakeGrid({{"name"}, {"qty"}}, 2);
  dst->SetCol(0);
  dst->SetRow(1);
  dst->PasteClipboard();
  EXPECT_EQ(ClipColumn(*dst, 1), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(ClipColumn(*dst, 0), (std::vector<std::string>{"", ""}));  // "code" matches nothing
  EXPECT_EQ(ClipColumn(*src, 1), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(ClipColumn(*src, 0), (std::vector<std::string>{"", ""}));
  EXPECT_FALSE(clip.own.has_value());  // pasted once

  // One column is text: it goes in at the current cell, whatever the column's name.
  Fill(*src, {{"a", "1"}, {"b", "2"}});
  src->SelectionList().Clear();
  SelectCells(*src, 1, 1, 1, 2);
  src->CutSelected();
  unrelated->PasteClipboard();
  EXPECT_EQ(ClipColumn(*unrelated, 0), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(ClipColumn(*src, 1), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(ClipColumn(*src, 0), (std::vector<std::string>{"a", "b"}));

  // Within one grid onto an overlapping place: the moved values stay where they were pasted.
  Fill(*src, {{"a", "1"}, {"b", "2"}});
  src->SetRowCount(4);
  src->SelectionList().Clear();
  SelectCells(*src, 0, 1, 1, 2);
  // Rows 1 and 2 move to rows 2 and 3, so row 2 is both source and target. Emptying the source
  // must spare it: only row 1 ends up blank.
  src->CutSelected();
  src->SetCol(0);
  src->SetRow(2);
  src->PasteClipboard();
  EXPECT_EQ(ClipColumn(*src, 0), (std::vector<std::string>{"", "a", "b"}));
  EXPECT_EQ(ClipColumn(*src, 1), (std::vector<std::string>{"", "1", "2"}));
}

TEST(GridClipboardPaste, TextLinesTabsQuotesAndTheSelection) {
  // A line break inside quotes belongs to the field, a doubled quote stands for one, an empty line
  // gives one empty field, and a last line without a line break still counts.
  EXPECT_EQ(SplitPasteText("a\tb\r\n\"x\ny\"\t\"say \"\"hi\"\"\"\n\nend"),
            (std::vector<std::vector<std::string>>{{"a", "b"}, {"x\ny", "say \"hi\""}, {""}, {"end"}}));

  MemoryClipboard clip;
  auto g = MakeGrid({{"a"}, {"b"}, {"c"}}, 3);
  g->SetColWidths(1, -1);  // a hidden column is stepped over
  // Blanks around " 1 " are trimmed. With column 1 hidden, the second value goes to column 2, and
  // the third has no column left and is dropped.
  clip.SetText(" 1 \t2\t3\r\n4\t5\n\n");
  g->SetCol(0);
  g->SetRow(2);
  g->PasteClipboard();
  EXPECT_EQ(ClipColumn(*g, 0), (std::vector<std::string>{"", "1", "4"}));
  EXPECT_EQ(ClipColumn(*g, 2), (std::vector<std::string>{"", "2", "5"}));

  SelectCells(*g, 0, 1, 0, 3);  // with cells selected, the text fills them
  // A single value is repeated into each of the three selected cells.
  clip.SetText("s");
  g->PasteClipboard();
  EXPECT_EQ(ClipColumn(*g, 0), (std::vector<std::string>{"s", "s", "s"}));
}

TEST(GridClipboardPaste, RowsOfAnotherGridKeepTheirOrderAboveTheCurrentRow) {
  auto src = MakeGrid({{"a"}}, 3);
  Fill(*src, {{"x"}, {"y"}, {"z"}});
  src->SelectRow(1, true);
  src->SelectRow(3, true);
  auto dst = MakeGrid({{"a"}}, 2);
  Fill(*dst, {{"1"}, {"2"}});
  dst->SetRow(2);
  dst->OnBeforePasteOtherFromGrid = [](TMarluxStringGrid&, TMarluxGridRow* Row, bool& Allow) { Allow = Row->Row() != 2; };
  // Works from the source grid directly, so no clipboard is registered here. Inserting x and z at
  // one fixed place would give z before x; the expected order is 1, x, z, 2.
  dst->DoOtherGridPaste(*src);
  EXPECT_EQ(ClipColumn(*dst, 0), (std::vector<std::string>{"1", "x", "z", "2"}));
}

}  // namespace
}  // namespace quenda
