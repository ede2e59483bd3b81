/*
 * Checks the grid's value widgets: a number edit that filters typed keys, a text edit that turns
 * its reading direction to suit its text, and a frame that answers for the controls inside it.
 * Typed keys go through key events, while setText puts a starting text in place without them, and
 * the text edit treats the two differently from other edits. One test changes the program-wide
 * options and puts the saved copy back at its end.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include "grid/control/forms/tests/forms_app.h"
#include "grid/control/forms/value_edits.h"
#include "grid/control/global_procs.h"

namespace quenda {
namespace {

TEST(NumEdit, ShowsZeroOrBlankAndFiltersKeys) {
  test::FormsApp();
  TMarluxNumEdit edit;
  EXPECT_EQ(edit.text().toStdString(), "0");
  edit.SetValue(12.5);
  EXPECT_EQ(edit.text().toStdString(), "12.5");
  // From here zero is shown as an empty text, and an empty text still reads as 0.
  edit.AllowBlank = true;
  edit.SetValue(0);
  EXPECT_EQ(edit.text().toStdString(), "");
  EXPECT_EQ(edit.Value(), 0);

  struct Case {
    const char* text;
    int select_from, select_len;  // -1: caret at the end, nothing selected
    char key;
    bool integers_only, accepted;
  };
  // Each key is judged by the text it would leave with the selection replaced: a sign over a fully
  // selected "12" leaves "-", and a separator over ".5" in "1.5" leaves "1.".
  const Case cases[] = {
      {"12", -1, 0, '-', true, false},  // a sign after digits
      {"12", 0, 2, '-', true, true},    // over the whole text
      {"", -1, 0, '-', true, true},
      {"-12", 0, 0, '5', true, false},  // before the sign
      {"1.5", -1, 0, '.', false, false},
      {"1.5", 1, 2, '.', false, true},  // the selection holds the separator
      {"12", -1, 0, 'a', false, false},
      {"12", -1, 0, '.', true, false},
  };
  for (const Case& c : cases) {
    // A fresh edit for each case, so no selection or option carries over.
    TMarluxNumEdit e;
    e.IntegersOnly = c.integers_only;
    e.setText(c.text);
    if (c.select_from >= 0) {
      e.setCursorPosition(c.select_from);
      if (c.select_len > 0) e.setSelection(c.select_from, c.select_len);
    }
    EXPECT_EQ(e.IsValidChar(QChar(c.key)), c.accepted) << c.text << " " << c.key;
  }
}

TEST(NumEdit, TypedTextBecomesTheValue) {
  test::FormsApp();
  TMarluxNumEdit edit;
  edit.setText("");
  // The "x" is refused, the first "." is taken and the second refused, which leaves "42.51".
  QTest::keyClicks(&edit, "4x2.5.1");
  EXPECT_EQ(edit.text().toStdString(), "42.51");
  EXPECT_DOUBLE_EQ(edit.Value(), 42.51);
}

TEST(NumEdit, TakesTheProgramsDecimalSeparator) {
  test::FormsApp();
  TMG_ProgramOptions& options = GridProgramOptions();
  // A full copy, since options is a reference to the shared object and three of its members change
  // below.
  const TMG_ProgramOptions saved = options;
  options.GridFormatSettings.DecimalSeparator = ',';
  options.GridFormatSettings.ThousandSeparator = '.';
  // std::stod expects a point, so the comma is turned into one first; an empty text gives the
  // default instead of an exception.
  options.StrToFloat = [](const std::string& s, double def) {
    std::string t = s;
    std::replace(t.begin(), t.end(), ',', '.');
    return t.empty() ? def : std::stod(t);
  };
  TMarluxNumEdit edit;
  edit.setText("");
  // "." is now the thousand separator and is refused, the first "," is taken and the second
  // refused: "12,5".
  QTest::keyClicks(&edit, "12.,5,");
  EXPECT_EQ(edit.text().toStdString(), "12,5");
  EXPECT_DOUBLE_EQ(edit.Value(), 12.5);
  edit.setText("7");
  edit.setCursorPosition(1);
  QTest::keyClick(&edit, Qt::Key_Period, Qt::KeypadModifier);  // the pad's decimal key
  EXPECT_EQ(edit.text().toStdString(), "7,");
  options = saved;
}

TEST(MarluxEdit, LatinTextReadsLeftToRightInARightToLeftForm) {
  test::FormsApp();
  QWidget form;
  form.setLayoutDirection(Qt::RightToLeft);
  auto* edit = new TMarluxEdit(&form);
  form.show();
  QTest::keyClicks(edit, "Invoice 12");
  EXPECT_EQ(edit->layoutDirection(), Qt::LeftToRight);
  EXPECT_TRUE(edit->alignment() & Qt::AlignRight);
  // All ten characters stand before the caret: turning the direction while typing has not moved
  // it.
  EXPECT_EQ(edit->cursorPosition(), 10);
  edit->setText("فاتورة");
  EXPECT_EQ(edit->layoutDirection(), Qt::RightToLeft);
  // Qt mirrors left and right in a right-to-left widget, so AlignLeft here puts the text on the
  // same right-hand side as AlignRight did for the Latin text.
  EXPECT_TRUE(edit->alignment() & Qt::AlignLeft);
}

// The switch runs only on a shown edit of a form, after a typed key or a text the program sets.
TEST(MarluxEdit, DirectionSwitchConditions) {
  test::FormsApp();
  QWidget form;
  form.setLayoutDirection(Qt::RightToLeft);
  auto* edit = new TMarluxEdit(&form);
  edit->setAlignment(Qt::AlignCenter);
  edit->setText("Invoice");  // not shown yet
  EXPECT_EQ(edit->layoutDirection(), Qt::RightToLeft);
  form.show();
  edit->selectAll();
  // The text changes, but neither showing the form nor this insert turns the direction.
  edit->insert("Order");  // an edit with no key held
  EXPECT_EQ(edit->layoutDirection(), Qt::RightToLeft);
  // While updates are off the text does become "Bill" without being followed, which is why setting
  // "Bill" again later is no change and only "Bills" turns the edit.
  edit->setUpdatesEnabled(false);
  edit->setText("Bill");
  EXPECT_EQ(edit->layoutDirection(), Qt::RightToLeft);
  edit->setUpdatesEnabled(true);
  edit->setText("Bill");  // the same text: no change to follow
  EXPECT_EQ(edit->layoutDirection(), Qt::RightToLeft);
  edit->setText("Bills");
  EXPECT_EQ(edit->layoutDirection(), Qt::LeftToRight);
  EXPECT_EQ(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);  // centred stays centred
  TMarluxEdit alone;
  alone.show();
  alone.setLayoutDirection(Qt::RightToLeft);
  alone.setText("Invoice");  // no form around it
  EXPECT_EQ(alone.layoutDirection(), Qt::RightToLeft);
}

TEST(MarluxFrame, CaptionValueAndTriggers) {
  test::FormsApp();
  TMarluxFrame frame;
  EXPECT_EQ(frame.Caption(), "");
  auto* label = new QLabel("Amount", &frame);
  // The caption comes from this child label: it was empty before the label was there and reads
  // "Amount" now.
  label->setObjectName("lbl_caption");
  auto* edit = new QLineEdit("7", &frame);
  edit->setObjectName("edt");
  EXPECT_EQ(frame.Caption(), "Amount");
  EXPECT_GE(frame.CaptionWidth(), 5);
  // The frame does not read the edit by itself: Value() gets the text "7" from this handler and
  // returns it as a number.
  frame.OnGetSqlValue = [&](TMarluxFrame&, std::string& v) { v = edit->text().toStdString(); };
  EXPECT_EQ(frame.Value(), 7);
  int fired = 0;
  frame.AddChangeTrigger(&fired, [&](TMarluxFrame&) { ++fired; });
  // Added under the same key, the address of fired, so Changed() runs one trigger and not two.
  frame.AddChangeTrigger(&fired, [&](TMarluxFrame&) { ++fired; });
  frame.Changed();
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(frame.IsChanged());
  // A value set by the program clears the changed mark that Changed() left.
  frame.SetSQLValue("3");
  EXPECT_FALSE(frame.IsChanged());
  frame.Clear();
  EXPECT_EQ(edit->text().toStdString(), "");
}

}  // namespace
}  // namespace quenda
