/*
 * Tests the grouping form from its field buttons and menus through to the grouped grid. Each named
 * data column gets a field frame, and the frames share one menu that is rebuilt for the field in
 * use. Choosing an entry changes that field's settings, and the grouped grid then shows the
 * result. Settings are also saved from one form and loaded into another, and the menu texts are
 * compared with the shipped ones in both languages.
 */
#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "grid/control/forms/tests/english_session.h"
#include "grid/frames/views/grouping_form.h"
#include "grid/frames/views/tests/views_fixture.h"
#include "grid/save/save_engine.h"

namespace quenda {
namespace {

class GroupingFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    views_test::ViewsApp();
    views_test::FillGrid(data_, {{"city", "City", dtString}, {"amount", "Amount", dtFloat}, {"pic", "", dtPic}},
                         {{"Cairo", "3", ""}, {"Giza", "1", ""}, {"Cairo", "2", ""}});
  }
  // Chooses the menu entry of a field that sets that group or show type.
  static void Choose(TMG_GroupingForm& Form, int Field, TMarluxGridGroupingType GT, TMarluxGridGroupingShowType ST) {
    Tfram_GroupingField* f = Form.FGroupingFields.at(static_cast<size_t>(Field));
    Form.CreateFieldsMenuItems(f);
    for (QAction* a : Form.mnuGroupingFields->actions())
      if (auto* item = dynamic_cast<TMG_GroupingForm::TGroupFieldMenu*>(a);
          item && item->Entry.GroupType == GT && item->Entry.ShowType == ST)
        return Form.MenuItemClick(item);
    ADD_FAILURE() << "no such entry";
  }
  TMarluxStringGrid data_;
};

TEST_F(GroupingFormTest, FieldMenusBuildAndShowTheGroups) {
  TMG_GroupingForm form;
  // The grid must be set before FillGroupingGrid, which makes the field frames from its columns.
  form.SetDataGrid(&data_);
  form.FillGroupingGrid();
  // one frame per named data column
  ASSERT_EQ(form.FGroupingFields.size(), 3u);
  // With no group field chosen there is nothing to group by, so grouping starts out disabled.
  EXPECT_FALSE(form.FGroupingEnable);

  Choose(form, 0, gtText, gstNone);
  ASSERT_TRUE(form.FGroupingEnable);
  EXPECT_EQ(form.FGroupingFields[0]->ButtonImageIndex, 35);
  TMarluxStringGrid& g = form.grdGrouping();
  TGroupingField& amount = *form.FGroupingFields[1];
  EXPECT_TRUE(amount.ColValSum->Hidden());
  Choose(form, 1, gtNone, gstSum);
  EXPECT_FALSE(amount.ColValSum->Hidden());
  // The first group is Cairo, with 3 + 2 = 5. The row comes from FirstDataRow because the number
  // of header rows is not fixed.
  EXPECT_EQ(g.GetCells(amount.ColValSum->ColIndex(), g.FirstDataRow()), "5");
}

TEST_F(GroupingFormTest, SettingsTravelInTheSavedLayout) {
  boost::json::object saved;
  {
    TMG_GroupingForm form;
    form.SetDataGrid(&data_);
    form.FillGroupingGrid();
    Choose(form, 0, gtText, gstNone);
    Choose(form, 1, gtNone, gstMax);
    saved = form.SaveElement()->AsJSON();
  }
  const boost::json::array& fields = saved.at("GroupingFields").as_array();
  ASSERT_EQ(fields.size(), 3u);
  // The summaries are saved as a bit set, one bit for each show type, so the maximum alone is 1
  // shifted by gstMax.
  EXPECT_EQ(fields[1].at("GroupShowTypes").as_int64(), 1 << gstMax);

  // The first form is already destroyed, so what this one shows can come only from the saved
  // object. Its fields must exist before loading.
  TMG_GroupingForm again;
  again.SetDataGrid(&data_);
  again.FillGroupingGrid();
  again.SaveElement()->SetAsJSON(saved);
  EXPECT_EQ(again.FGroupingFields[0]->GroupFieldType, gftGroupField);
  EXPECT_TRUE(again.FGroupingFields[1]->GroupShowTypes.Contains(gstMax));
  EXPECT_TRUE(again.FSavedGroupingApperanceLoaded);
}

// The field's button drops the menu of that field: the amount's offers its sums, the city's
// does not, and a second field's button does not show the first field's entries.
TEST_F(GroupingFormTest, AFieldButtonDropsThatFieldsMenu) {
  TMG_GroupingForm form;
  form.SetDataGrid(&data_);
  form.resize(600, 400);
  form.show();
  form.FillGroupingGrid();
  auto entries_on_click = [&](int Field) {
    std::vector<int> terms;
    // Queued before the click, so that it runs while the menu is open, reads the entries and
    // closes it. It writes to a local by reference and therefore has to fire before mouseClick
    // returns.
    QTimer::singleShot(0, [&] {
      if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        for (QAction* a : menu->actions())
          if (auto* item = dynamic_cast<TMG_GroupingForm::TGroupFieldMenu*>(a)) terms.push_back(item->Entry.CaptionTerm);
        menu->close();
      }
    });
    QTest::mouseClick(form.FGroupingFields.at(static_cast<size_t>(Field))->btnGrouping, Qt::LeftButton);
    return terms;
  };
  // The number field is opened first on purpose: if the shared menu were not cleared, its entries
  // would turn up in the city's list below. It has eight entries, one for grouping and seven
  // summaries.
  EXPECT_EQ(entries_on_click(1), (std::vector<int>{8528, 6757, 9097, 6743, 6688, 8530, 8531, 8532}));
  EXPECT_EQ(entries_on_click(0), (std::vector<int>{8527, 6757, 9097, 8529, 6743}));
}

// Every entry of a text, a number and a date field's menu reads as a shipped text in both
// languages, the entry that takes a group field back out included.
TEST_F(GroupingFormTest, EveryFieldMenuEntryHasATextInBothLanguages) {
  views_test::FillGrid(data_, {{"city", "City", dtString}, {"amount", "Amount", dtFloat}, {"day", "Day", dtDate}},
                       {{"Cairo", "3", ""}});
  // The form is made anew for each language, after the session is set, so no text from the
  // previous round is carried over.
  for (bool arabic : {true, false}) {
    test::ShippedLanguage session(arabic);
    TMG_GroupingForm form;
    form.SetDataGrid(&data_);
    form.FillGroupingGrid();
    // Makes city a group field, because the entry that takes a field back out is offered only for
    // a field in use.
    Choose(form, 0, gtText, gstNone);
    for (Tfram_GroupingField* f : form.FGroupingFields) {
      form.CreateFieldsMenuItems(f);
      // The cast passes over actions that are not field entries, such as separators, which have no
      // term to look up.
      for (QAction* a : form.mnuGroupingFields->actions())
        if (auto* item = dynamic_cast<TMG_GroupingForm::TGroupFieldMenu*>(a)) {
          const std::string shipped = ShippedTermTexts().Text(item->Entry.CaptionTerm, arabic);
          EXPECT_FALSE(shipped.empty()) << item->Entry.CaptionTerm << (arabic ? " Arabic" : " English");
          EXPECT_EQ(a->text().toStdString(), shipped);
        }
    }
  }
}

}  // namespace
}  // namespace quenda
