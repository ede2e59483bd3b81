// A framed grid on a form, shown as a user opens it, with the layout storage bound by a login:
// what the user changes with the mouse and the menus is there again when the form is opened
// again, and what an administrator denied stays denied.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/hash.h"
#include "core/db/dataset.h"
#include "grid/control/global_procs.h"
#include "grid/control/grid_startup.h"
#include "grid/control/session/grid_session.h"
#include "grid/control/widget/grid_widget.h"
#include "grid/dynamic/dynamic_startup.h"
#include "grid/frames/dialogs/template_dialogs.h"
#include "grid/frames/parent_frame.h"
#include "grid/save/privileges.h"
#include "grid/save/save_engine.h"
#include "grid/save/save_parts.h"
#include "grid/save/save_session.h"
#include "grid/save/templates.h"
#include "session/base/tests/session_fixture.h"
#include "testsupport/qt_app.h"

namespace quenda::test {
namespace {

void Settle() {
  for (int i = 0; i < 4; ++i) {
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();
  }
}

class TestOwner : public TGridOwner {};

// The host application's keeping of templates: it keeps what the grid raises and gives it back
// when the grid asks for its list.
struct THostTemplates {
  std::vector<std::pair<std::string, std::string>> kept;  // name, options
  void Bind(TMarluxStringGrid& Grid) {
    TMGTemplateList& list = TMarluxGridSaveParts::Of(Grid).TemplateList();
    list.Visible = true;
    list.SetOnTemplatesEvent([this](TOnTemplatesEventType Type, TMarluxStringGrid*, TMGTemplateList& List,
                                    TMGTemplate* T, std::string& Options) {
      if (Type == tetLoadTemplateList)
        for (size_t i = 0; i < kept.size(); ++i) List.AddTemplate(int(i) + 1, kept[i].first, true, "", kept[i].second);
      if (Type == tetNewTemplate && T) kept.emplace_back(T->Name(), Options);
    });
  }
};

// The items window: a framed grid on a form of its own class, filled from a query's rows.
struct TItemsWindow {
  TestOwner owner;
  TMarluxStringGrid grid{&owner, "grdItems"};
  std::unique_ptr<QWidget> form;  // goes first: the grid saves itself after its form is gone
  TMarluxGridWidget* widget = nullptr;

  explicit TItemsWindow(THostTemplates* Host = nullptr) {
    grid.Options.Include(goEditing);
    if (Host) Host->Bind(grid);
    TClientDataSet rows;
    rows.CreateDataSet({{"name", TFieldType::String}, {"price", TFieldType::Float}, {"cost", TFieldType::Float}});
    for (int i = 0; i < 6; ++i) rows.AppendRecord({Variant(i % 2 ? "pen" : "ink"), Variant(1.5 * i), Variant(1.0 * i)});
    form = std::make_unique<QWidget>();
    form->setObjectName("TfrmItems");
    new QVBoxLayout(form.get());
    widget = new TMarluxGridWidget(grid, form.get());
    form->layout()->addWidget(widget);
    form->resize(800, 500);
    grid.InitAndFillDataTable(rows, true, false, false, false);
    form->show();
    Settle();
  }
  TMGParentFrame* Frame() const { return dynamic_cast<TMGParentFrame*>(grid.ParentFrame); }
  int Width(const char* Col) const { return grid.ColByName(Col)->Width(); }
  // Drags the closing edge of a column's title by Dx pixels.
  void DragEdge(const char* Col, int Dx) {
    const TRect r = grid.CellRect(grid.GetColIndex(Col), 0);
    const QPoint from(grid.RightToLeft ? r.Left + 1 : r.Right - 1, r.Top + r.Height() / 2);  // inside the title
    const QPoint to = from + QPoint(grid.RightToLeft ? -Dx : Dx, 0);
    QWidget* vp = widget->viewport();
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, to, vp->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, to);
  }
  // Opens the menu of a tool button of the frame and picks an item by name.
  void PickFromButton(const char* Button, const char* Item) {
    auto* btn = Frame()->findChild<QToolButton*>(Button);
    ASSERT_NE(btn, nullptr) << Button;
    btn->click();
    Settle();
    QAction* action = nullptr;
    for (QMenu* m : btn->findChildren<QMenu*>())
      if (m->isVisible()) action = m->findChild<QAction*>(Item);
    ASSERT_NE(action, nullptr) << Item;
    action->trigger();
    Settle();
  }
};

class GridScreenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterGridDynamicData();
    RegisterGridFrames();
    // the login steps the program's start-up registers
    RegisterGridSessionPart();
    RegisterGridSaveSessionPart();
    company_ = new std::string(CompanySchemaDatabase("gridscreen"));
    master_ = new std::string(MasterSchemaDatabase("gridscreen_m"));
    RawSql(*company_).Exec(
        "insert into user_permissions (User_Permissions_ID,Name,User_Name,Password,Permision,Is_Active) values "
        "(2,'Sara','sara','" + Md5HexUpper("pw2") + "','1111','Y')");
  }
  static void TearDownTestSuite() {
    delete company_;
    delete master_;
  }
  void SetUp() override {
    testing_qt::TestApp<QApplication>();
    saved_options_ = GridProgramOptions();
    saved_settings_ = GridSettings();
    RawSql(*company_).Exec("delete from TMarluxStringGrid_Options");
    session_ = NewSession(*company_, *master_);
    session_->ConnectToAccountM();
    ASSERT_TRUE(session_->OpenCompanyConnection());
    ASSERT_TRUE(session_->authenticate("sara", "pw2", 0));
  }
  void TearDown() override {
    TfrmGridInputStr::Runner() = [](TfrmGridInputStr& d) { return d.exec(); };
    TfrmDialogsNewEditTemplate::Runner() = [](TfrmDialogsNewEditTemplate& d) { return d.exec(); };
    session_.reset();
    UnbindGridStorage();
    GridUserList().Clear();
    SetGridUserListLoader(nullptr);
    GridProgramOptions() = saved_options_;
    GridSettings() = saved_settings_;
  }
  static inline std::string* company_ = nullptr;
  static inline std::string* master_ = nullptr;
  std::unique_ptr<Tu_session> session_;
  TMG_ProgramOptions saved_options_;
  TGridProgramSettings saved_settings_;
};

TEST_F(GridScreenTest, AFramedGridFindsItsFormAndBuildsItsStoredParts) {
  THostTemplates host;
  TItemsWindow w(&host);
  ASSERT_NE(w.grid.ParentForm, nullptr);
  EXPECT_EQ(w.grid.ParentForm->Name, "TfrmItems");
  ASSERT_NE(w.Frame(), nullptr);
  EXPECT_TRUE(TMarluxGridSaveEngine::Of(w.grid).CanStore());
  auto* templates = w.Frame()->findChild<QToolButton*>("FFrameTemplates");
  ASSERT_NE(templates, nullptr);
  EXPECT_TRUE(templates->isVisible());
  auto* modes = w.Frame()->findChild<QToolButton*>("FWorkModeFrameTemplates");
  ASSERT_NE(modes, nullptr);
  EXPECT_TRUE(modes->isVisible());
  // the fill's distinct values are known for the column chooser and the filters
  w.grid.WaitForGridThread();
  EXPECT_EQ(w.grid.ColByName("name")->ValuesList().Count(), 2);

  // A grid that is a window of its own has no form to keep its layout by.
  TestOwner owner;
  TMarluxStringGrid alone(&owner, "grdAlone");
  TMarluxGridWidget widget(alone);
  widget.show();
  Settle();
  EXPECT_EQ(alone.ParentForm, nullptr);
}

TEST_F(GridScreenTest, TheLayoutTemplateWorkModeAndRightsComeBackWhenTheFormOpensAgain) {
  int first = 0, second = 0;
  THostTemplates host;
  {
    TItemsWindow w(&host);
    const int before = w.Width("price");
    w.DragEdge("price", 60);
    first = w.Width("price");
    EXPECT_NEAR(first, before + 60, 1);
  }
  {
    TItemsWindow w(&host);
    EXPECT_EQ(w.Width("price"), first);
    // no template yet: the button saves the layout as a new one
    TfrmDialogsNewEditTemplate::Runner() = [](TfrmDialogsNewEditTemplate& d) {
      d.edtName->setText("Monthly");
      d.btnOk->click();
      return d.result();
    };
    w.Frame()->findChild<QToolButton*>("FFrameTemplates")->click();
    ASSERT_EQ(host.kept.size(), 1u);
    TfrmGridInputStr::Runner() = [](TfrmGridInputStr& d) {
      d.edtText->setText("wide");
      d.btnSave->click();
      return d.result();
    };
    w.PickFromButton("FWorkModeFrameTemplates", "mnuAddWorkMode");
    EXPECT_EQ(WorkModeIndex(w.grid), 1);
    w.DragEdge("price", 40);
    second = w.Width("price");
    EXPECT_NEAR(second, first + 40, 1);
    // The administrator denies the cost column to everybody, as the rights dialog stores it.
    TMGUsersSubPrivilagesList cols(&w.grid, "ColsPrivilagesList", TMGUsersSubPrivilagesList::ltDefualt);
    cols.CreatePrivilage("cost", "Cost")->Status = ussDecline;
    cols.SaveList(nullptr);
  }
  TItemsWindow w(&host);
  EXPECT_EQ(WorkModeIndex(w.grid), 1);
  TMGTemplate* shown = TMarluxGridSaveParts::Of(w.grid).TemplateList().SelectedTemplate();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->Name(), "Monthly");
  EXPECT_TRUE(w.Frame()->findChild<QToolButton*>("FFrameTemplates")->toolTip().startsWith("Monthly"));
  EXPECT_EQ(w.Width("price"), second);
  EXPECT_TRUE(w.grid.ColByName("cost")->Hidden());
  w.PickFromButton("FWorkModeFrameTemplates", "mnuSetWorkMode1");
  EXPECT_EQ(WorkModeIndex(w.grid), 0);
  EXPECT_EQ(w.Width("price"), first);
}

}  // namespace
}  // namespace quenda::test
