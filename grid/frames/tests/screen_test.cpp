// A framed grid on a form, shown as a user opens it, with the layout storage bound by a login:
// what the user changes with the mouse and the menus is there again when the form is opened
// again, and what an administrator denied stays denied.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <boost/json.hpp>

#include "common/hash.h"
#include "core/db/dataset.h"
#include "grid/control/global_procs.h"
#include "grid/control/grid_colors.h"
#include "grid/control/grid_startup.h"
#include "grid/control/session/grid_session.h"
#include "grid/control/widget/grid_widget.h"
#include "grid/dynamic/dynamic_startup.h"
#include "grid/dynamic/tree_struct.h"
#include "grid/frames/dialogs/template_dialogs.h"
#include "grid/frames/parent_frame.h"
#include "grid/frames/views/pivot_form.h"
#include "grid/frames/views/tests/views_fixture.h"
#include "grid/save/privileges.h"
#include "grid/save/save_engine.h"
#include "grid/save/save_parts.h"
#include "grid/save/save_session.h"
#include "grid/save/templates.h"
#include "grid/save/work_modes.h"
#include "session/base/tests/session_fixture.h"
#include "testsupport/qt_app.h"

namespace quenda::test {
namespace {

// The colour of a pixel as the grid names colours (red in the low byte).
TColor PixelColor(const QImage& Image, int X, int Y) {
  const QRgb p = Image.pixel(X, Y);
  return static_cast<TColor>((qBlue(p) << 16) | (qGreen(p) << 8) | qRed(p));
}

bool HasPixel(const QImage& Image, TColor Color) {
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x)
      if (PixelColor(Image, x, y) == Color) return true;
  return false;
}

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
    Rows(rows, 6);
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
  static void Rows(TClientDataSet& Rows, int Count) {
    Rows.CreateDataSet({{"name", TFieldType::String}, {"price", TFieldType::Float}, {"cost", TFieldType::Float}});
    for (int i = 0; i < Count; ++i) Rows.AppendRecord({Variant(i % 2 ? "pen" : "ink"), Variant(1.5 * i), Variant(1.0 * i)});
  }
  TMGParentFrame* Frame() const { return dynamic_cast<TMGParentFrame*>(grid.ParentFrame); }
  // The pivot page shown with a table of prices by name.
  TMG_PivotForm& ShowPivot() {
    Frame()->ShowPivotPage();
    Settle();
    TMG_PivotForm& pivot = *Frame()->PivotForm();
    pivot.cboCols->setCurrentIndex(pivot.cboCols->findData(QString("name")));
    for (QListWidget* list : {pivot.cboRows, pivot.cboValues})
      for (int i = 0; i < list->count(); ++i)
        if (QString name = list->item(i)->data(Qt::UserRole).toString(); name == "name" || name == "price")
          list->item(i)->setCheckState(Qt::Checked);
    Settle();
    return pivot;
  }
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

TEST(FramedGridScreen, APivotPageSaysPleaseWaitWhileTheDataGridRefills) {
  testing_qt::TestApp<QApplication>();
  RegisterGridDynamicData();
  RegisterGridFrames();
  TItemsWindow w;
  TMG_PivotForm& pivot = w.ShowPivot();
  ASSERT_NE(pivot.LastLayout, plNone);
  TMarluxGridWidget& view = *pivot.grdPivotView;
  EXPECT_FALSE(HasPixel(view.RenderToImage(), clRed));
  TClientDataSet again;
  TItemsWindow::Rows(again, 9);
  int seen = 0;
  w.grid.OnFillDataTableProgress = [&](TMarluxStringGrid&, TDataSet*, int, int) {
    if (!pivot.grdPivot().ShowPleaseWaitOverlay() || !HasPixel(view.RenderToImage(), clRed)) return;
    ++seen;
  };
  w.grid.FillFromDataTable(again);
  EXPECT_GT(seen, 0);
  EXPECT_FALSE(pivot.grdPivot().ShowPleaseWaitOverlay());
  EXPECT_FALSE(HasPixel(view.RenderToImage(), clRed));
  EXPECT_EQ(pivot.grdPivot().Overlay().Text(), "");
}

// Rows a filter hides take no room on screen, not even their grid line: the next shown row
// starts right after the line of the one above it, and a click there lands on it.
TEST(FramedGridScreen, RowsAFilterHidesTakeNoLine) {
  testing_qt::TestApp<QApplication>();
  RegisterGridDynamicData();
  RegisterGridFrames();
  TItemsWindow w;
  TMGParentFrame& frame = *w.Frame();
  frame.mnuFilterAll->trigger();
  QTest::keyClicks(frame.edtSearchText, "pen");
  Settle();
  TMarluxStringGrid& g = w.grid;
  std::vector<int> shown;
  for (int r = g.FirstDataRow(); r <= g.LastDataRow(); ++r)
    if (g.GetRowHeights(r) > 0) shown.push_back(r);
  ASSERT_EQ(shown, (std::vector<int>{2, 4, 6}));  // the first data row is hidden too
  const int name = g.GetColIndex("name");
  EXPECT_EQ(g.CellRect(name, shown[0]).Top, g.CellRect(name, 0).Bottom + g.GridLineWidth);
  for (size_t i = 1; i < shown.size(); ++i) {
    const TRect above = g.CellRect(name, shown[i - 1]), rect = g.CellRect(name, shown[i]);
    EXPECT_EQ(rect.Top, above.Bottom + g.GridLineWidth) << shown[i];
    QTest::mouseClick(w.widget->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint((rect.Left + rect.Right) / 2, rect.Top));
    EXPECT_EQ(g.Row(), shown[i]);
  }
}

TEST(FramedGridScreen, TheViewObjectNamesThePageAndCarriesWhatItsViewKeeps) {
  testing_qt::TestApp<QApplication>();
  RegisterGridDynamicData();
  RegisterGridFrames();
  TItemsWindow w;
  TMGParentFrame& frame = *w.Frame();
  struct Case {
    void (TMGParentFrame::*show)();
    TGridViewType type;
    const char *identifier, *part;
  };
  for (const Case& c : {Case{&TMGParentFrame::ShowPivotPage, gvtPivot, "gvtPivot", "Pivot"},
                        Case{&TMGParentFrame::ShowGroupingPage, gvtGroup, "gvtGroup", "Group"},
                        Case{&TMGParentFrame::ShowChartsPage, gvtChart, "gvtChart", "Chart1"},
                        Case{&TMGParentFrame::ShowDataPage, gvtDetails, "gvtDetails", "Columns"}}) {
    (frame.*c.show)();
    Settle();
    const boost::json::object view = TMarluxGridSaveEngine::Of(w.grid).ViewJSON();
    EXPECT_EQ(view.at("ViewType").as_string(), c.identifier);
    ASSERT_TRUE(view.contains(c.part)) << c.identifier;
    // the part is the view's own: not empty once the view is shown
    const boost::json::value& part = view.at(c.part);
    EXPECT_TRUE(part.is_array() ? !part.as_array().empty() : !part.as_object().empty()) << c.identifier;
    frame.ShowDataPage();
    TMarluxGridSaveEngine::Of(w.grid).SetViewJSON(view);
    EXPECT_EQ(w.grid.ViewType(), c.type) << c.identifier;
  }
}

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
    auto* templates = w.Frame()->findChild<QToolButton*>("FFrameTemplates");
    templates->click();
    ASSERT_EQ(host.kept.size(), 1u);
    EXPECT_TRUE(templates->toolTip().startsWith("Monthly"));
    TfrmGridInputStr::Runner() = [](TfrmGridInputStr& d) {
      d.edtText->setText("wide");
      d.btnSave->click();
      return d.result();
    };
    // A new work mode starts from the layout on screen; the mode left keeps what it stored.
    w.DragEdge("price", 20);
    w.PickFromButton("FWorkModeFrameTemplates", "mnuAddWorkMode");
    EXPECT_EQ(WorkModeIndex(w.grid), 1);
    EXPECT_EQ(w.Frame()->findChild<QToolButton*>("FWorkModeFrameTemplates")->toolTip(), "wide");
    EXPECT_NEAR(w.Width("price"), first + 20, 1);
    w.DragEdge("price", 40);
    second = w.Width("price");
    EXPECT_NEAR(second, first + 60, 2);
    // The administrator denies the cost column to everybody, as the rights dialog stores it.
    TMGUsersSubPrivilagesList cols(&w.grid, "ColsPrivilagesList", TMGUsersSubPrivilagesList::ltDefualt);
    cols.CreatePrivilage("cost", "Cost")->Status = ussDecline;
    cols.SaveList(nullptr);
    // and the name column to this user alone
    TMGUsersSubPrivilagesList mine(&w.grid, "ColsPrivilagesList", TMGUsersSubPrivilagesList::ltUser);
    mine.CreatePrivilage("name", "Name")->Status = ussDecline;
    mine.SaveList(CurrentGridUser());
  }
  TItemsWindow w(&host);
  EXPECT_TRUE(w.grid.ColByName("name")->Hidden());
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


// The grid on a form of its own, framed, with three rows; the frame's templates button.
QToolButton* ShowTemplatesButton(QWidget& form, TMarluxStringGrid& grid) {
  form.setObjectName("TfrmItems");
  new QVBoxLayout(&form);
  form.layout()->addWidget(new TMarluxGridWidget(grid, &form));
  TClientDataSet rows;
  TItemsWindow::Rows(rows, 3);
  grid.InitAndFillDataTable(rows, true, false, false, false);
  form.show();
  Settle();
  auto* frame = dynamic_cast<TMGParentFrame*>(grid.ParentFrame);
  return frame ? frame->findChild<QToolButton*>("FFrameTemplates") : nullptr;
}

// The templates button with a template in use: its face is the template's colour and its width
// follows the name; a click loads the template again and the arrow opens the menu.
TEST_F(GridScreenTest, TheTemplatesButtonReloadsOnAClickAndOpensItsMenuByTheArrow) {
  std::vector<TOnTemplatesEventType> events;
  TestOwner owner;
  TMarluxStringGrid grid(&owner, "grdItems");
  TMGTemplateList& list = TMarluxGridSaveParts::Of(grid).TemplateList();
  list.SetOnTemplatesEvent([&](TOnTemplatesEventType Type, TMarluxStringGrid*, TMGTemplateList& List, TMGTemplate*,
                               std::string&) {
    events.push_back(Type);
    if (Type == tetLoadTemplateList) List.AddTemplate(1, "Monthly", true, "", R"({"ColorID":3})");
  });
  QWidget form;
  QToolButton* button = ShowTemplatesButton(form, grid);
  ASSERT_NE(button, nullptr);
  TMGTemplate* monthly = list.SelectedTemplate();
  ASSERT_NE(monthly, nullptr);
  EXPECT_EQ(button->property("ImageIndex").toInt(), 3);
  EXPECT_EQ(button->width(), std::min(button->fontMetrics().horizontalAdvance("Monthly") + 48, 180) + 10);

  const auto loads = [&] { return std::count(events.begin(), events.end(), tetLoadTemplate); };
  const auto before = loads();
  button->click();
  Settle();
  EXPECT_EQ(loads(), before + 1);

  ASSERT_NE(button->menu(), nullptr);
  bool picked = false;
  QString current;  // the menu's default entry: the template in use
  QTimer::singleShot(0, [&] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
      if (auto* item = menu->findChild<QAction*>("mnuSetDefualt")) {
        if (menu->defaultAction()) current = menu->defaultAction()->text();
        picked = true;
        item->trigger();
      }
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  });
  button->showMenu();  // what a press on the arrow does
  Settle();
  EXPECT_TRUE(picked);
  EXPECT_TRUE(current.startsWith("Monthly (")) << current.toStdString();
  EXPECT_FALSE(monthly->DefualtTemplate());
  EXPECT_EQ(events.back(), tetSetDefualt);
}


// The templates menu as it opens: each template shows its colour (a default one ringed) and
// the colour entries, blank captions all, show the colours they give.
TEST_F(GridScreenTest, TheTemplatesMenuShowsEachTemplatesColourAndTheColoursOnOffer) {
  TestOwner owner;
  TMarluxStringGrid grid(&owner, "grdItems");
  TMGTemplateList& list = TMarluxGridSaveParts::Of(grid).TemplateList();
  list.SetOnTemplatesEvent([&](TOnTemplatesEventType Type, TMarluxStringGrid*, TMGTemplateList& List, TMGTemplate*,
                               std::string&) {
    if (Type != tetLoadTemplateList) return;
    List.AddTemplate(1, "Monthly", true, "", R"({"ColorID":3})");
    List.AddTemplate(2, "Weekly", false, "", R"({"ColorID":5})");
  });
  QWidget form;
  QToolButton* button = ShowTemplatesButton(form, grid);
  ASSERT_NE(button, nullptr);
  const auto image = [](const QIcon& Icon) { return Icon.isNull() ? QImage() : Icon.pixmap(16, 16).toImage(); };
  std::map<QString, QImage> templates;
  std::vector<QImage> colours;
  QTimer::singleShot(0, [&] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      for (QAction* a : menu->actions())
        if (a->text().startsWith("Monthly") || a->text().startsWith("Weekly")) templates[a->text().left(6)] = image(a->icon());
      if (QAction* sub = menu->findChild<QAction*>("mnuSelectColor"); sub && sub->menu())
        for (QAction* a : sub->menu()->actions()) colours.push_back(image(a->icon()));
    }
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  });
  button->showMenu();
  Settle();
  ASSERT_EQ(templates.size(), 2u);
  EXPECT_EQ(templates["Monthl"], image(TemplateMenuIcon(3 + 20)));
  EXPECT_NE(templates["Monthl"], image(TemplateColorIcon(3)));
  EXPECT_EQ(templates["Weekly"], image(TemplateColorIcon(5)));
  ASSERT_EQ(colours.size(), 6u);
  for (size_t k = 0; k < colours.size(); ++k) EXPECT_EQ(colours[k], image(TemplateColorIcon(kTemplateMenuColors[k]))) << k;
}


// The work-modes button as the user clicks it and its menu's entries: its face and hint follow
// each switch, and a published layout that forbids switching locks it.
TEST_F(GridScreenTest, TheWorkModesButtonFollowsEachSwitchAndAPublishedLockDisablesIt) {
  // What the button shows: its sheet's picture, or its number where no icon set has the picture.
  auto face = [](QToolButton* Button) {
    if (Button->icon().isNull()) return Button->text();
    const QImage image = Button->icon().pixmap(20).toImage();
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()).toBase64());
  };
  auto choose = [](QToolButton* Button, const char* Item) {
    QTest::mouseClick(Button, Qt::LeftButton);
    Settle();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* action = menu->findChild<QAction*>(Item);
    ASSERT_NE(action, nullptr) << Item;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    Settle();
  };
  TfrmGridInputStr::Runner() = [](TfrmGridInputStr& d) {
    d.edtText->setText("wide");
    d.btnSave->click();
    return d.result();
  };
  {
    TItemsWindow w;
    auto* modes = w.Frame()->findChild<QToolButton*>("FWorkModeFrameTemplates");
    ASSERT_NE(modes, nullptr);
    const QString first = face(modes);
    const QString first_hint = modes->toolTip();
    choose(modes, "mnuAddWorkMode");
    EXPECT_EQ(WorkModeIndex(w.grid), 1);
    EXPECT_EQ(modes->toolTip(), "wide");
    EXPECT_NE(face(modes), first);
    choose(modes, "mnuSetWorkMode1");
    EXPECT_EQ(WorkModeIndex(w.grid), 0);
    EXPECT_EQ(modes->toolTip(), first_hint);
    EXPECT_EQ(face(modes), first);
    EXPECT_TRUE(modes->isEnabled());

    // The installation publishes the administrator's layout to everybody and forbids switching.
    TMGSharedWorkModeList& shared = TMarluxGridSaveParts::Of(w.grid).PublicWorkModeTemplateList();
    TMGSharedWorkModeTemplate* counter = shared.AddTemplate(1, "Counter", true, "", "");
    counter->OwnerUser = 1;
    counter->SharedWithAllUsers = true;
    counter->GridToTemplate();
    shared.PublishedTemplateGUID = counter->GUID();
    shared.PublishedTemplateVersion = 1;
    shared.PublishedTemplatePermitEdit = true;
    shared.SaveList();
  }
  TItemsWindow w;
  auto* modes = w.Frame()->findChild<QToolButton*>("FWorkModeFrameTemplates");
  EXPECT_FALSE(modes->isEnabled());
  QTest::mouseClick(modes, Qt::LeftButton);
  Settle();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// The pivot's choices as a user makes them: the frame's pivot button, the column field picked
// with the arrow keys, the row field (name) and the value field (price) ticked with the space
// bar.
TMG_PivotForm& ChoosePivotByHand(TItemsWindow& W) {
  QTest::mouseClick(W.Frame()->btnPivot, Qt::LeftButton);
  Settle();
  TMG_PivotForm& pivot = *W.Frame()->PivotForm();
  pivot.cboCols->setFocus();
  for (int i = 0; i <= pivot.cboCols->count() && pivot.cboCols->currentData() != "name"; ++i)
    QTest::keyClick(pivot.cboCols, Qt::Key_Down);
  for (QListWidget* list : {pivot.cboRows, pivot.cboValues})
    for (int i = 0; i < list->count(); ++i)
      if (QString name = list->item(i)->data(Qt::UserRole).toString(); name == "name" || name == "price") {
        list->scrollToItem(list->item(i));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(i)).center());
        QTest::keyClick(list->viewport(), Qt::Key_Space);
      }
  Settle();
  return pivot;
}

std::vector<std::string> Ticked(const QListWidget& List) {
  std::vector<std::string> out;
  for (int i = 0; i < List.count(); ++i)
    if (List.item(i)->checkState() == Qt::Checked) out.push_back(List.item(i)->data(Qt::UserRole).toString().toStdString());
  return out;
}

TEST_F(GridScreenTest, AFormClosedOnThePivotPageOpensThereWithItsPivot) {
  boost::json::object view;
  {
    TItemsWindow w;
    TMG_PivotForm& pivot = ChoosePivotByHand(w);
    ASSERT_EQ(pivot.FXAxisColName, "name");
    ASSERT_EQ(Ticked(*pivot.cboRows), std::vector<std::string>{"name"});
    ASSERT_EQ(Ticked(*pivot.cboValues), std::vector<std::string>{"price"});
    ASSERT_NE(pivot.LastLayout, plNone);
    view = TMarluxGridSaveEngine::Of(w.grid).ViewJSON();
  }
  EXPECT_EQ(view.at("ViewType").as_string(), "gvtPivot");
  EXPECT_EQ(view.at("Pivot").as_object().at("XAxies").as_string(), "name");

  TItemsWindow w;
  TMG_PivotForm* pivot = w.Frame()->PivotForm();
  ASSERT_NE(pivot, nullptr);
  EXPECT_EQ(w.Frame()->PagesMain->currentWidget(), w.Frame()->tabPivotTable);
  EXPECT_TRUE(w.Frame()->actPivot->isChecked());
  EXPECT_TRUE(pivot->isVisible());
  EXPECT_EQ(pivot->cboCols->currentData(), "name");
  EXPECT_EQ(Ticked(*pivot->cboRows), std::vector<std::string>{"name"});
  EXPECT_EQ(Ticked(*pivot->cboValues), std::vector<std::string>{"price"});
  EXPECT_NE(pivot->LastLayout, plNone);
  EXPECT_EQ(TMarluxGridSaveEngine::Of(w.grid).ViewJSON(), view);

  // The details view carries its shown columns; applying a view object opens its page.
  QTest::mouseClick(w.Frame()->btnDataGrid, Qt::LeftButton);
  w.grid.ColByName("cost")->SetHidden(true);
  boost::json::object details = TMarluxGridSaveEngine::Of(w.grid).ViewJSON();
  EXPECT_EQ(details.at("ViewType").as_string(), "gvtDetails");
  for (const auto& col : details.at("Columns").as_array()) EXPECT_NE(col.as_object().at("Name").as_string(), "cost");
  TMarluxGridSaveEngine::Of(w.grid).SetViewJSON(view);
  EXPECT_EQ(w.grid.ViewType(), gvtPivot);
  TestOwner owner;
  TMarluxStringGrid bare(&owner, "grdBare");
  EXPECT_THROW(TMarluxGridSaveEngine::Of(bare).SetViewJSON(view), std::logic_error);
}

// A grid on screen shown as a tree by two columns: group rows at levels 0 and 1, items at 2.
class TreePaintTest : public ::testing::TestWithParam<bool> {
 protected:
  static void SetUpTestSuite() { RegisterGridDynamicData(); }
  void SetUp() override {
    testing_qt::TestApp<QApplication>();
    grid_.RightToLeft = GetParam();
    grid_.SetFixedCols(0);
    grid_.SetColCount(0);
    grid_.AddCol("title", "Title", 160, dtString, false, false);
    grid_.AddCol("k1", "k1", 60, dtString, false, false);
    grid_.AddCol("k2", "k2", 60, dtString, false, false);
    const char* rows[][3] = {{"pen", "A", "x"}, {"ink", "A", "y"}, {"cup", "B", "x"}};
    grid_.SetRowCount(4);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) grid_.SetCells(c, r + 1, rows[r][c]);
    TMG_DynamicTreeStruc::DoTreeByCols(grid_, {grid_.ColByName("k1"), grid_.ColByName("k2")}, false);
    TMG_DynamicTreeStruc::CloseTreeStrctRow(RowTitled("B"));
    widget_ = std::make_unique<TMarluxGridWidget>(grid_);
    widget_->resize(400, 400);
    widget_->show();
    image_ = widget_->RenderToImage();
  }
  TMarluxGridRow* RowTitled(const std::string& Title) {
    for (int r = grid_.FirstDataRow(); r <= grid_.LastDataRow(); ++r)
      if (grid_.GetCells(0, r) == Title) return grid_.GetRowObject(r);
    return nullptr;
  }
  // The x of a pixel Offset pixels into a cell from where it is read from.
  int X(const TRect& Cell, int Offset) const { return GetParam() ? Cell.Right - 1 - Offset : Cell.Left + Offset; }
  TRect CellOf(const std::string& Title) { return grid_.CellRect(0, RowTitled(Title)->Row()); }
  int MidY(const TRect& Cell) const { return Cell.Top + Cell.Height() / 2; }
  // The pixels of the icon's square beside a group row's indent.
  std::vector<TColor> IconPixels(const std::string& Title) {
    const TRect cell = CellOf(Title);
    const int level = RowTreeStruct(*RowTitled(Title)).TreeLevel;
    std::vector<TColor> out;
    for (int dx = 0; dx < 16; ++dx)
      for (int dy = -8; dy < 8; ++dy) out.push_back(PixelColor(image_, X(cell, level * 16 + 3 + dx), MidY(cell) + dy));
    return out;
  }

  TMarluxStringGrid grid_;
  std::unique_ptr<TMarluxGridWidget> widget_;
  QImage image_;
};

TEST_P(TreePaintTest, LevelsAreIndentedWithTheirBarsAndGroupsShowWhetherTheyAreOpen) {
  ASSERT_TRUE(grid_.IsShowByTree);
  // an item at level 2: one bar per level above it, 15 pixels wide, 16 apart
  const TRect pen = CellOf("pen");
  for (int n = 0; n < 2; ++n) {
    EXPECT_EQ(PixelColor(image_, X(pen, n * 16 + 7), MidY(pen)), TreeLevelColor(n)) << n;
    EXPECT_NE(PixelColor(image_, X(pen, n * 16 + 15), MidY(pen)), TreeLevelColor(n)) << n;
  }
  EXPECT_NE(PixelColor(image_, X(pen, 32 + 7), MidY(pen)), TreeLevelColor(1));
  // its text starts after the indent
  const TColor back = PixelColor(image_, X(pen, 33), pen.Top + 1);
  for (int dx = 32; dx < 34; ++dx)
    for (int y = pen.Top + 1; y < pen.Bottom - 1; ++y) ASSERT_EQ(PixelColor(image_, X(pen, dx), y), back) << dx;
  bool text = false;
  for (int dx = 34; dx < pen.Width() && !text; ++dx)
    for (int y = pen.Top + 1; y < pen.Bottom - 1 && !text; ++y) text = PixelColor(image_, X(pen, dx), y) != back;
  EXPECT_TRUE(text);
  // a group row: its icon in the indent, open or closed, and its text after the icon
  const std::vector<TColor> open = IconPixels("A"), closed = IconPixels("B");
  for (const char* group : {"A", "x"}) {  // levels 0 and 1
    const std::vector<TColor> icon = IconPixels(group);
    const TColor group_back = PixelColor(image_, X(CellOf(group), 1), CellOf(group).Top + 1);
    EXPECT_TRUE(std::any_of(icon.begin(), icon.end(), [&](TColor c) { return c != group_back; })) << group;
  }
  EXPECT_NE(open, closed);
  const TRect a = CellOf("A");
  const TRect icon = RowTreeStruct(*RowTitled("A")).FIconRect;
  EXPECT_EQ(icon.Width(), 25);
  EXPECT_EQ(GetParam() ? icon.Right : icon.Left, GetParam() ? a.Right : a.Left);
}

// A click on a group's icon, as painted, folds the group, and a second one opens it again; a
// click on the group's text leaves it as it is.
TEST_P(TreePaintTest, AClickOnAGroupsIconFoldsAndOpensIt) {
  TMarluxGridRow* a = RowTitled("A");
  ASSERT_NE(a, nullptr);
  TMarluxGridTreeStructRowSubObject& tree = RowTreeStruct(*a);
  const TRect icon = tree.FIconRect;
  QWidget* vp = widget_->viewport();
  const auto click = [&](QPoint at) {
    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, at);
    widget_->RenderToImage();
  };
  const QPoint on_icon(icon.Left + icon.Width() / 2, icon.Top + icon.Height() / 2);
  ASSERT_TRUE(tree.UserOpenStatus);
  click(on_icon);
  EXPECT_FALSE(tree.UserOpenStatus);
  EXPECT_LT(grid_.GetRowHeights(RowTitled("pen")->Row()), 0) << "the group's items are hidden";
  EXPECT_EQ(CellOf("B").Top, CellOf("A").Bottom + grid_.GridLineWidth) << "and take no line";
  click(on_icon);
  EXPECT_TRUE(tree.UserOpenStatus);
  const TRect cell = CellOf("A");
  click(QPoint(X(cell, 120), MidY(cell)));
  EXPECT_TRUE(tree.UserOpenStatus);
}

INSTANTIATE_TEST_SUITE_P(Directions, TreePaintTest, ::testing::Values(false, true),
                         [](const auto& Info) { return Info.param ? "RightToLeft" : "LeftToRight"; });

// What a cell shows: its background, whether some text pixel is near a colour, and how tall its
// text stands.
struct TCellLook {
  TColor Back = clNone;
  bool HasColor = false;
  int InkHeight = 0;
};

TCellLook LookOf(const QImage& Image, const TRect& Cell, TColor Text) {
  TCellLook look;
  look.Back = PixelColor(Image, Cell.Left + 2, Cell.Top + 2);
  int top = Cell.Bottom, bottom = Cell.Top;
  auto near = [](TColor a, TColor b) {
    for (int shift : {0, 8, 16})
      if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 40) return false;
    return true;
  };
  for (int y = Cell.Top + 1; y < Cell.Bottom - 1; ++y)
    for (int x = Cell.Left + 1; x < Cell.Right - 1; ++x) {
      const TColor c = PixelColor(Image, x, y);
      if (c == look.Back) continue;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
      look.HasColor = look.HasColor || near(c, Text);
    }
  look.InkHeight = std::max(0, bottom - top + 1);
  return look;
}

TEST(GridLegendPaint, AColumnLegendItsConditionsFontSizeAndFocusedColourArePainted) {
  testing_qt::TestApp<QApplication>();
  TMarluxStringGrid grid;
  grid.SetFixedCols(0);
  grid.SetColCount(0);
  grid.AddCol("name", "Name", 100, dtString, false, false);
  grid.AddCol("qty", "Qty", 100, dtInteger, false, false);
  grid.SetRowCount(4);
  const char* rows[][2] = {{"HH", "5"}, {"HH", "50"}, {"HH", "500"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 2; ++c) grid.SetCells(c, r + 1, rows[r][c]);
  constexpr TColor kBack = 0xE0FFE0, kFont = 0x703010, kFocused = 0x30A0F0, kHighBack = 0x2020C0, kHighFont = 0xF0F0FF;
  TMarluxGridLegend& legend = grid.AddLegend("Stock", "", kBack, kFont, false, 14, "");
  legend.SetFoucsedColor(kFocused);
  legend.Condations().New("high", "", eoGreater, Variant(100), kHighBack, kHighFont, gbTrue);
  grid.ColByName("qty")->SetLegend(&legend);
  grid.SetCol(0);
  grid.SetRow(2);
  TMarluxGridWidget widget(grid);
  widget.resize(300, 200);
  widget.show();
  const QImage image = widget.RenderToImage();
  struct Case {
    int row;
    TColor back, font;
  };
  for (const Case& c : {Case{1, kBack, kFont}, Case{2, DarkenColor(kFocused, 85), kFont}, Case{3, kHighBack, kHighFont}}) {
    const TCellLook look = LookOf(image, grid.CellRect(1, c.row), c.font);
    EXPECT_EQ(look.Back, ResolveThemeColor(c.back)) << c.row;
    EXPECT_TRUE(look.HasColor) << c.row;
    // the legend's size: taller than the same row's unstyled text
    EXPECT_GT(look.InkHeight, LookOf(image, grid.CellRect(0, c.row), clBlack).InkHeight + 3) << c.row;
  }
}

TEST(GridLegendPaint, ThePivotPaintsItsTotalStyles) {
  testing_qt::TestApp<QApplication>();
  views_test::UseCalendarDates();
  TMarluxStringGrid data;
  views_test::FillGrid(data, {{"day", "Day", dtDate}, {"kind", "Kind", dtString}, {"amount", "Amount", dtFloat}},
                       {{"29/12/2022", "a", "1"}, {"30/12/2022", "b", "2"}, {"02/01/2023", "a", "8"}});
  TMG_PivotForm form;
  form.SetDataGrid(&data);
  form.Prepare();
  form.resize(900, 700);
  form.show();
  form.cboCols->setCurrentIndex(form.cboCols->findData(QString("kind")));
  form.cboDateGrouping->setCurrentIndex(dgtDaily);
  for (QCheckBox* box : {form.chkColTotal, form.chkRowTotals, form.chkShowDateSubTotal}) box->setChecked(true);
  for (QListWidget* list : {form.cboRows, form.cboValues})
    for (int i = 0; i < list->count(); ++i)
      if (QString name = list->item(i)->data(Qt::UserRole).toString(); name == "day" || name == "amount")
        list->item(i)->setCheckState(Qt::Checked);
  ASSERT_EQ(form.LastLayout, plDatesDown);
  TMarluxStringGrid& pivot = form.grdPivot();
  pivot.SetRow(pivot.FixedRows());  // the current row is tinted: look at the others
  Settle();
  // The background a cell shows with its row scrolled to the top.
  auto back = [&](int Col, int Row) {
    pivot.TopRow = Row;
    const QImage image = form.grdPivotView->RenderToImage();
    return LookOf(image, pivot.CellRect(Col, Row), clBlack).Back;
  };
  auto legend_back = [&](const char* Name) { return ResolveThemeColor(pivot.Legends().LegendByName(Name)->Color()); };
  for (const char* style : {"GrandTotal", "YearTotal", "MonthTotal"}) {
    int row = -1;
    for (int r = pivot.FixedRows() + 1; r <= pivot.LastDataRow() && row < 0; ++r)
      if (pivot.GetRowObject(r)->Legend() && pivot.GetRowObject(r)->Legend()->Name == style) row = r;
    ASSERT_GE(row, 0) << style;
    EXPECT_EQ(back(1, row), legend_back(style)) << style;
  }
  // the grand-total column of a date row, by its column legend
  int date_row = pivot.FixedRows() + 1;
  while (pivot.GetRowObject(date_row)->Legend()) ++date_row;
  EXPECT_EQ(back(pivot.ColCount() - 1, date_row), legend_back("GrandTotal"));
  EXPECT_NE(back(1, date_row), legend_back("GrandTotal"));
}

}  // namespace
}  // namespace quenda::test
