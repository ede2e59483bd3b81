/*
 * Tests the import of clipboard text into a grid, first through its logic and then through the
 * wizard form. In the logic, DoSplit cuts the lines into fields, BuildLinks assigns each field a
 * target column or -1, and Paste writes the linked fields; this order matters, as each step uses
 * the result of the one before. The form tests put a fake clipboard in place and call
 * PasteFromClipboard on a grid. A replaced Runner then acts on the form as a user would and
 * returns whether it was confirmed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <map>

#include "grid/control/forms/tests/english_session.h"
#include "grid/control/grid_startup.h"
#include "grid/frames/dialogs/paste_wizard.h"
#include "grid/frames/dialogs/tests/dialogs_fixture.h"

namespace quenda {
namespace {

using test::ColumnTexts;
using test::MakeDialogGrid;
using Fields = std::vector<std::string>;

// A clipboard held in memory. Tests set its formats, text and open state directly, and count the
// clears to see whether an import used up the content.
struct FakeClipboard : TGridImportClipboard {
  std::optional<std::string> FormatText(const std::string& Format) override {
    auto it = formats.find(Format);
    // A format that is absent gives nullopt, which differs from a format present with empty text.
    return it == formats.end() ? std::nullopt : std::optional(it->second);
  }
  std::optional<std::string> Text() override { return text; }
  bool CanOpen() override { return open; }
  void Clear() override {
    formats.clear();
    text = std::nullopt;
    ++cleared;
  }
  std::map<std::string, std::string> formats;
  std::optional<std::string> text;
  bool open = true;
  int cleared = 0;
};

TEST(PasteWizard, LineParser) {
  // Repeated tabs or blanks count as one delimiter, while each comma starts a field, so "a,,b" has
  // an empty one in the middle. Blanks before a field are dropped but those inside or after it
  // stay. A doubled quote inside quotes stands for one, delimiter 0 leaves the line whole, and an
  // empty line has no fields.
  struct Case {
    std::string line;
    char delimiter;
    Fields fields;
  } cases[] = {
      {"a,,b", ',', {"a", "", "b"}},
      {"a\t\tb", '\t', {"a", "b"}},
      {"\"x,y\",z", ',', {"x,y", "z"}},
      {"\"say \"\"hi\"\"\";2", ';', {"say \"hi\"", "2"}},
      {"  lead, in  ner ,", ',', {"lead", "in  ner ", ""}},
      {"a b  c", ' ', {"a", "b", "c"}},
      {"no delimiter, here", 0, {"no delimiter, here"}},
      {"", ',', {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseImportLine(c.line, c.delimiter), c.fields) << c.line;
}

TEST(PasteWizard, ReadsSpreadsheetOrPlainText) {
  FakeClipboard clip;
  // The explicit length keeps the null characters that part the link's pieces; without it the
  // string would end after "Excel". The file path is the second piece.
  clip.formats["ObjectLink"] = std::string("Excel\0C:\\books\\stock.xlsx\0Sheet1!R1C1:R2C2\0", 41);
  clip.formats["CSV"] = "a,b\r\nc,d\r\n";
  clip.text = "a\tb\r\nc\td";
  // With a spreadsheet link present the CSV text is taken ahead of the plain text, and its last
  // line break is kept.
  std::optional<TClipboardData> excel = ReadImportClipboard(clip);
  ASSERT_TRUE(excel);
  EXPECT_EQ(excel->Source, csExcel);
  EXPECT_EQ(excel->FilePath, "C:\\books\\stock.xlsx");
  EXPECT_EQ(excel->TextData, "a,b\r\nc,d\r\n");
  clip.formats.clear();
  // Without the spreadsheet formats the plain text is used, with blanks and line breaks cut from
  // its end.
  clip.text = "plain text  \r\n";
  EXPECT_EQ(ReadImportClipboard(clip)->TextData, "plain text");
  EXPECT_EQ(ReadImportClipboard(clip)->Source, csOther);
  clip.open = false;
  EXPECT_FALSE(ReadImportClipboard(clip));
}

TEST(PasteWizard, SplitLinkAndPasteByPosition) {
  auto g = MakeDialogGrid({{"A"}, {"B"}, {"C"}}, {{"", "", ""}, {"", "", ""}});
  // Links start at the current column: fields 1 and 2 go to columns 2 and 3, and field 3 would
  // need column 4, which the grid lacks.
  g->SetCol(2);
  TGridTextImport imp(*g, {csExcel, "", "1,2,3\r\n4,5\r\n"});
  EXPECT_EQ(imp.Lines, (Fields{"1,2,3", "4,5"}));
  imp.DoSplit();
  // Each split row starts with its own number, counted from 0, so three fields make four columns.
  // Links has no entry for that number: Links[0] belongs to Split[row][1].
  EXPECT_EQ(imp.SplitColCount, 4);
  EXPECT_EQ(imp.Split[1], (Fields{"1", "4", "5"}));
  imp.BuildLinks();
  EXPECT_EQ(imp.Links, (std::vector<int>{2, 3, -1}));  // from the current column, where one exists
  EXPECT_FALSE(imp.NoData);
  // Returns the number of rows written and leaves the grid on the last of them. The "3" is
  // dropped, as its field has no link.
  EXPECT_EQ(imp.Paste(), 2);
  EXPECT_EQ(ColumnTexts(*g, 2), (Fields{"1", "4"}));
  EXPECT_EQ(ColumnTexts(*g, 3), (Fields{"2", "5"}));
  EXPECT_EQ(g->Row(), 2);

  // StartFrom counts lines from 1, so 2 skips the first of the two lines.
  imp.StartFrom = 2;
  imp.DoSplit();
  EXPECT_EQ(imp.Split.size(), 1u);
  imp.StartFrom = 9;  // beyond the last line: from the first
  imp.DoSplit();
  EXPECT_EQ(imp.Split.size(), 2u);
  // The new empty line goes between the two, and its split row holds nothing but its number.
  imp.InsertLine(1);
  imp.DoSplit();
  EXPECT_EQ(imp.Split[1], (Fields{"1"}));
  // Removes the row from Split only; Lines keeps the empty line, as the next deletion shows.
  imp.DeleteEmptySplitRows();
  EXPECT_EQ(imp.Split.size(), 2u);
  imp.DeleteLine(0);
  EXPECT_EQ(imp.Lines, (Fields{"", "4,5"}));
  // Text that gives the same lines as before reports no change; other text replaces them.
  EXPECT_FALSE(imp.RefreshFromClipboard("\r\n4,5"));
  EXPECT_TRUE(imp.RefreshFromClipboard("7"));
  EXPECT_EQ(imp.Lines, (Fields{"7"}));
}

TEST(PasteWizard, HeaderLinksByTitleAndRefusedCells) {
  auto g = MakeDialogGrid({{"name", dtString, "Name"}, {"qty", dtInteger, "Qty"}}, {{"", ""}});
  TGridTextImport imp(*g, {csOther, "", "Qty;Colour;Name\n3;red;pen\n5;blue;ink"});
  // The delimiter and the header flag must be set before DoSplit and BuildLinks, which work from
  // them.
  imp.Delimiter = idSemicolon;
  imp.HeaderFirstRow = true;
  imp.DoSplit();
  imp.BuildLinks();
  // With a header the links follow the titles and not the position: "Qty" is column 2, "Name" is
  // column 1, and "Colour" matches none. The header line is left out of ChainRows.
  EXPECT_EQ(imp.Links, (std::vector<int>{2, -1, 1}));
  EXPECT_EQ(imp.LinkTitles[0], "Qty");
  EXPECT_EQ(imp.ChainRows.size(), 2u);
  g->ClipboardOptions.AllowAddRowOnPaste = true;
  // The grid's handler can refuse a value or change it: "ink" is refused, so its cell stays empty,
  // and "3" and "5" become "30" and "50".
  g->OnPasteCell = [](TMarluxGridSelectionList&, int ACol, int, const std::string&, std::string& Value, bool& Allow,
                      bool&) {
    if (Value == "ink") Allow = false;
    if (ACol == 2) Value += "0";
  };
  EXPECT_EQ(imp.Paste(), 2);  // a row is added for the second line
  EXPECT_EQ(ColumnTexts(*g, 1), (Fields{"pen", ""}));
  EXPECT_EQ(ColumnTexts(*g, 2), (Fields{"30", "50"}));
}

TEST(PasteWizard, StopsAtTheLastRowWithoutAddingAndAppendsBelowData) {
  auto g = MakeDialogGrid({{"A"}}, {{"x"}, {"y"}, {""}});
  // The paste starts on the last row, and adding rows is not allowed, so only the first of four
  // lines finds a place.
  g->SetRow(3);
  TGridTextImport imp(*g, {csOther, "", "1\n2\n3\n4"});
  imp.DoSplit();
  imp.BuildLinks();
  EXPECT_EQ(imp.Paste(), 1);
  EXPECT_EQ(ColumnTexts(*g, 1), (Fields{"x", "y", "1"}));
  EXPECT_EQ(g->Row(), 3);  // the last row written, though it is the grid's last row

  auto h = MakeDialogGrid({{"A"}}, {{"x"}, {""}, {""}});
  h->KeyEvents.AddOnKeyDown = true;
  h->ClipboardOptions.AllowAddRowOnPaste = true;
  TGridTextImport add(*h, {csOther, "", "1\n2\n3"});
  // Starts below the last filled row instead of at the current one. Rows 2 and 3 are empty and
  // take "1" and "2"; "3" needs a new row.
  add.AddRows = true;
  add.DoSplit();
  add.BuildLinks();
  EXPECT_EQ(add.Paste(), 3);
  EXPECT_EQ(ColumnTexts(*h, 1), (Fields{"x", "1", "2", "3"}));
}

TEST(PasteWizard, FinishSearchesDelimiterThenHeader) {
  auto g = MakeDialogGrid({{"a", dtString, "First"}, {"b", dtString, "Second"}}, {{"", ""}});
  g->SetCol(1);
  TGridTextImport imp(*g, {csOther, "", "Second\tFirst\nx\ty"});
  imp.Delimiter = idOther;  // no delimiter chosen: one field per line
  imp.DoSplit();
  imp.BuildLinks();
  // Puts the import in the state of having no linked field, which makes Finish search for a
  // delimiter and a header by itself.
  imp.Links.assign(1, -1);
  imp.NoData = true;
  // Tab splits the first line into "Second" and "First", which are titles of columns 2 and 1, so
  // that line is taken as the header.
  EXPECT_TRUE(imp.Finish());
  EXPECT_EQ(imp.Delimiter, idTab);
  EXPECT_TRUE(imp.HeaderFirstRow);
  EXPECT_EQ(imp.Links, (std::vector<int>{2, 1}));

  TGridTextImport none(*g, {csOther, "", "p q\nr s"});
  none.DoSplit();
  none.BuildLinks();
  none.Links.assign(none.Links.size(), -1);
  none.NoData = true;
  EXPECT_TRUE(none.Finish());  // blank splits, no title matches: positional links again
  EXPECT_EQ(none.Delimiter, idSpace);
  EXPECT_FALSE(none.HeaderFirstRow);
}

// Routes grid pastes through the wizard with the fake clipboard. All of this is global state, so
// TearDown must undo it before clip is destroyed.
class PasteWizardShow : public ::testing::Test {
 protected:
  void SetUp() override {
    test::DialogsApp();
    SetGridImportClipboard(&clip);
    InstallGridTextImport();
  }
  void TearDown() override {
    SetGridImportClipboard(nullptr);
    GridAdvancePasteHook() = nullptr;
    // Puts modal running back; a test's own runner refers to local variables that are gone once
    // the test ends.
    Tfrm_GridTextImport::Runner() = [](Tfrm_GridTextImport& F) { return F.exec() == QDialog::Accepted; };
  }
  FakeClipboard clip;
};

TEST_F(PasteWizardShow, SingleFieldPastesAtOnceAndErrorsShowMessages) {
  auto g = MakeDialogGrid({{"A"}, {"B"}}, {{"", ""}, {"", ""}});
  g->SetCol(2);
  int shown = 0;
  // Counts each opening of the form; the comma expression then returns true.
  Tfrm_GridTextImport::Runner() = [&](Tfrm_GridTextImport&) { return ++shown, true; };
  clip.text = "single line";
  g->PasteFromClipboard(true);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(g->GetCells(2, 1), "single line");

  // Records messages from here on: blank text is reported as an empty clipboard, and one that
  // cannot be opened has a message of its own.
  test::MessageRecorder messages;
  clip.text = "   ";
  g->PasteFromClipboard(true);
  clip.open = false;
  g->PasteFromClipboard(true);
  EXPECT_EQ(messages.texts, (Fields{"الحافظة فارغة", "لا يمكن فتح الحافظة, حاول مرة آخرى"}));
}

TEST_F(PasteWizardShow, SpreadsheetTextOpensOnTheLinkPage) {
  auto g = MakeDialogGrid({{"A"}, {"B"}}, {{"", ""}});
  g->ClipboardOptions.AllowAddRowOnPaste = true;  // but no adding on key input: no add-rows box
  clip.formats["ObjectLink"] = std::string("Excel\0/books/a.xlsx\0R1C1\0", 25);
  clip.formats["CSV"] = "1,2\n3,4";
  bool checked = false;
  Tfrm_GridTextImport::Runner() = [&](Tfrm_GridTextImport& F) {
    // Spreadsheet text comes with a known delimiter, so the form opens directly on the page that
    // links fields to columns.
    EXPECT_EQ(F.Pages->currentIndex(), 2);
    EXPECT_EQ(F.lblChainFile->text().toStdString(), "اسم الملف : /books/a.xlsx");
    EXPECT_TRUE(F.rbComma->isChecked());
    // The row number takes the first column, followed by the two fields.
    EXPECT_EQ(F.grdChain->columnCount(), 3);
    EXPECT_FALSE(F.chkAddRows->isVisibleTo(&F));
    // The link menu offers "none" and the target's columns; choosing one links the field.
    F.OpenLinkMenu(1);
    EXPECT_EQ(F.mnuVisibleCol->actions().size(), 3);
    F.mnuVisibleCol->actions()[0]->trigger();
    EXPECT_EQ(F.Import().Links[1], -1);
    // Confirms the form without a modal loop, so the runner reads the outcome from result().
    F.FinishClick();
    checked = true;
    return F.result() == QDialog::Accepted;
  };
  g->PasteFromClipboard(true);
  EXPECT_TRUE(checked);
  EXPECT_EQ(ColumnTexts(*g, 1), (Fields{"1", "3"}));
  // The second field was unlinked, so "2" and "4" are not written, though the second row was added
  // for "3".
  EXPECT_EQ(ColumnTexts(*g, 2), (Fields{"", ""}));
  // The clipboard is cleared once after a confirmed import.
  EXPECT_EQ(clip.cleared, 1);
}

// In an English session the wizard's pages, buttons, line menu and messages show no Arabic and
// read left to right as the grid does.
TEST_F(PasteWizardShow, ShowsOnlyEnglishInAnEnglishSession) {
  test::EnglishTerms session;
  auto g = MakeDialogGrid({{"A"}, {"B"}}, {{"", ""}});
  clip.formats["ObjectLink"] = std::string("Excel\0/books/a.xlsx\0R1C1\0", 25);
  clip.formats["CSV"] = "1,2\n3,4";
  // Expectations inside a runner count only if it runs; the flag proves that the form was opened.
  bool shown = false;
  Tfrm_GridTextImport::Runner() = [&](Tfrm_GridTextImport& F) {
    EXPECT_EQ(test::ArabicTextsShown(F), Fields{});
    EXPECT_EQ(F.lblChainFile->text().toStdString(), "File name: /books/a.xlsx");
    // A button without a caption would pass the search for Arabic text, so each must also have
    // one.
    for (QPushButton* b : F.findChildren<QPushButton*>())
      EXPECT_FALSE(b->text().isEmpty()) << b->objectName().toStdString();
    EXPECT_EQ(F.layoutDirection(), Qt::LeftToRight);  // as its grid reads
    shown = true;
    return false;
  };
  g->PasteFromClipboard(true);
  EXPECT_TRUE(shown);
  test::MessageRecorder messages;
  // The spreadsheet formats must go first, or they would be read ahead of the blank text.
  clip.formats.clear();
  clip.text = "   ";
  g->PasteFromClipboard(true);
  EXPECT_EQ(messages.texts, Fields{"The clipboard is empty"});
}

// The field columns take their texts' width between 50 and 300 pixels, so that a long field is
// not cut at a fixed width; the work grids select one cell at a time.
TEST_F(PasteWizardShow, TheWorkGridsFitTheirColumnsToTheFields) {
  auto g = MakeDialogGrid({{"A"}, {"B"}}, {{"", ""}});
  clip.text = "a," + std::string(120, 'w') + "\nb,c";
  bool shown = false;
  Tfrm_GridTextImport::Runner() = [&](Tfrm_GridTextImport& F) {
    for (QTableWidget* grid : {F.grdDelemterGrid, F.grdChain}) {
      // Column 0 holds the row number, so column 1 is the first field: "a" and "b" are raised to
      // 50, and the 120 letters of the second are held at 300.
      EXPECT_EQ(grid->columnWidth(1), 50);
      EXPECT_EQ(grid->columnWidth(2), 300);
    }
    EXPECT_EQ(F.grdOrginData->columnWidth(0), 60);
    for (QTableWidget* grid : {F.grdOrginData, F.grdDelemterGrid, F.grdChain})
      EXPECT_EQ(grid->selectionMode(), QAbstractItemView::SingleSelection);
    shown = true;
    return false;
  };
  g->PasteFromClipboard(true);
  EXPECT_TRUE(shown);
}

TEST_F(PasteWizardShow, FinishWithoutLinksKeepsTheWizardOpen) {
  auto g = MakeDialogGrid({{"A"}}, {{""}});
  clip.text = "a,b\nc,d";
  test::MessageRecorder messages;
  Tfrm_GridTextImport::Runner() = [&](Tfrm_GridTextImport& F) {
    F.OpenLinkMenu(0);
    F.mnuVisibleCol->actions()[0]->trigger();  // unlink the only linked field
    F.FinishClick();
    // The form was not accepted; the one message tells the user why, and neither the grid nor the
    // clipboard changes.
    EXPECT_EQ(F.result(), 0);
    EXPECT_EQ(messages.texts.size(), 1u);
    return false;
  };
  g->PasteFromClipboard(true);
  EXPECT_EQ(g->GetCells(1, 1), "");
  EXPECT_EQ(clip.cleared, 0);
}

// A click on a field's title drops the link menu under it with that field's link ticked; choosing
// a column there links the field to it.
TEST_F(PasteWizardShow, AClickOnAFieldTitleDropsItsLinkMenu) {
  auto g = MakeDialogGrid({{"A"}, {"B"}}, {{"", ""}});
  clip.text = "1,2\n3,4";
  Tfrm_GridTextImport::Runner() = [&](Tfrm_GridTextImport& F) {
    // The form must be visible for the header to have its real geometry and for the click to open
    // a popup.
    F.show();
    F.Pages->setCurrentIndex(2);
    QHeaderView* header = F.grdChain->horizontalHeader();
    // The centre of section 2, which is the second field, as section 0 holds the row numbers.
    const QPoint second(header->sectionViewportPosition(2) + header->sectionSize(2) / 2, header->height() / 2);
    std::vector<int> ticked;
    QPoint menu_at;
    // Queued before the click, because an open menu may hold the click call until it closes; the
    // timer then fires while the menu is up.
    QTimer::singleShot(0, [&] {
      if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        menu_at = menu->geometry().topLeft();
        for (QAction* a : menu->actions())
          if (a->isChecked()) ticked.push_back(a->data().toInt());
        QAction* none = menu->actions().value(0);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(none).center());
      }
    });
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, second);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ticked.empty(); }, 1000));
    // Positional links give the first field the current column and the second field the next one.
    EXPECT_EQ(ticked, (std::vector<int>{F.Import().Target().Col() + 1}));
    // It drops under the title from the title's left corner.
    EXPECT_EQ(menu_at, header->mapToGlobal(QPoint(header->sectionViewportPosition(2), header->height())));
    EXPECT_TRUE(QTest::qWaitFor([&] { return F.Import().Links[1] == -1; }, 1000));
    EXPECT_EQ(F.Import().Links[1], -1);
    F.FinishClick();
    return F.result() == QDialog::Accepted;
  };
  g->PasteFromClipboard(true);
  // Had the link remained, this cell would hold "2".
  EXPECT_EQ(ColumnTexts(*g, 2), (Fields{""}));
}

}  // namespace
}  // namespace quenda
