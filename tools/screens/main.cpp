// grid_screens: pictures of the grid as a user sees it. On a demonstration company made through
// the item card (fifty items, Arabic and Latin names, margins below zero), a session in Arabic
// and one in English each fill a framed grid from a query and write, at 1024 x 768:
//   grid-<lang>.png     the frame, filtered and sorted, with its totals strip
//   pivot-<lang>.png    the pivot page
//   chart-<lang>.png    the charts page with a pie
//   columns-<lang>.png  the frame with the column chooser open
//   rowmenu-<lang>.png, titlemenu-<lang>.png, filter-<lang>.png
//                       the row menu of a right click on a cell, the menu of a right click on a
//                       title and the filter popup of a title's funnel, each open
// Usage: grid_screens OUTPUT_FOLDER (the test servers' environment set, see scripts/screens).
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "core/db/connection.h"
#include "core/db/dataset.h"
#include "core/lang/languages.h"
#include "grid/control/grid_startup.h"
#include "grid/control/session/grid_session.h"
#include "grid/control/widget/grid_widget.h"
#include "grid/dynamic/dynamic_startup.h"
#include "grid/frames/columns/column_snap.h"
#include "grid/frames/parent_frame.h"
#include "grid/frames/views/chart_frame.h"
#include "grid/frames/views/chart_parent.h"
#include "grid/frames/views/pivot_form.h"
#include "maintenance/upgrade/testing/template_db.h"
#include "masterdata/items/material.h"
#include "session/base/ini_option.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "startup/business_startup.h"
#include "testsupport/scratch_db.h"
#include "testsupport/services.h"

namespace quenda {
namespace {

struct DemoItem {
  const char* name;
  const char* unit;
  const char* note;
};

// Names of both scripts, some long enough to be cut; units and notes give the pivot and the
// pie their groups.
const DemoItem kItems[] = {
    {"قلم حبر أزرق", "حبة", "محلي"},
    {"Stapler, heavy duty with 1000 staples", "box", "Imported"},
    {"دفتر مدرسي ستون ورقة مسطر", "حبة", "محلي"},
    {"Printer paper A4", "box", "Imported"},
    {"ممحاة", "حبة", "مستورد"},
    {"Ruler 30 cm", "piece", "Local"},
    {"ألوان خشبية اثنا عشر لونا في علبة كرتونية", "علبة", "مستورد"},
    {"Glue stick", "piece", "Local"},
    {"مقص صغير", "حبة", "محلي"},
    {"Highlighter set", "box", "Imported"},
};

void SaveItems(Tu_session& Session) {
  Session.Options().IsClosedFile = false;
  Session.user().UserID = 1;
  for (int i = 0; i < 50; ++i) {
    const DemoItem& d = kItems[i % 10];
    TDC_material m(Session);
    m.SetClassExternalEvents([](const std::string&, bool) { return true; });  // yes, cost above price
    m.Clear(false);
    char code[16];
    std::snprintf(code, sizeof code, "M%03d", i + 1);
    m.Material_code = code;
    m.Material_aname = std::string(d.name) + " " + std::to_string(i / 10 + 1);
    m.Material_Class_ID = 1;
    m.Material_Class_List = {1};
    m.Cur_Id = 1;
    m.Material_Note = d.note;
    m.Material_Max = 5 + (i * 37) % 400;
    const double sell = 1.25 + (i * 773 % 9000) / 7.0;
    // Boxes and tins sell below cost: their margins are negative.
    const bool loss = std::string(d.unit) == "box" || std::string(d.unit) == "علبة";
    const double buy = loss ? sell * 1.3 : sell * 0.7;
    m.Funits.AddItem(0, d.unit, 1, sell, buy, 0, 0, 0, 0, 0, "", "", 0);
    if (!m.SaveData(MyInsert, true, false, "")) throw std::runtime_error(std::string("item not saved: ") + code);
  }
}

constexpr const char* kItemsSql =
    "select m.Material_code as Code, m.Material_aname as Name, u.Ut_Name as Unit, m.Material_Note as Origin,\n"
    "  u.Ut_Sell_Price as Price, round(u.Ut_Sell_Price - u.Ut_BuyPrice, 3) as Margin,\n"
    "  cast(m.Material_Max as signed) as Qty,\n"
    "  date_add(date '2026-01-05', interval m.Material_id * 5 day) as Reorder, m.Material_id as RowID\n"
    "from material m join units u on u.Ut_Mat_ID = m.Material_id\n"
    "order by m.Material_id";

struct Language {
  int id;
  const char* code;
  const char* titles[8];  // Code, Name, Unit, Origin, Price, Margin, Qty, Reorder
  const char* sum;
};

const Language kLanguages[] = {
    {0, "ar", {"الرمز", "الاسم", "الوحدة", "المنشأ", "السعر", "الربح", "الكمية", "تاريخ الطلب"}, "المجموع"},
    {1, "en", {"Code", "Name", "Unit", "Origin", "Price", "Margin", "Qty", "Reorder"}, "Sum"},
};

void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

void Save(const QImage& Image, const QString& Folder, const QString& Name) {
  const QString path = QDir(Folder).filePath(Name);
  if (!Image.save(path)) throw std::runtime_error("cannot write " + path.toStdString());
  std::printf("%s\n", path.toStdString().c_str());
}

// The form with every visible popup window drawn over it where it stands.
QImage Shot(QWidget& Form) {
  QImage image = Form.grab().toImage();
  QPainter p(&image);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != &Form && w->isVisible() && (dynamic_cast<TMarluxPopupForm*>(w) || qobject_cast<QMenu*>(w)))
      w->render(&p, w->pos() - Form.pos());
  return image;
}

void SendMouse(QWidget* Target, QEvent::Type Type, QPoint At, Qt::MouseButton Button, Qt::MouseButtons Buttons) {
  QMouseEvent e(Type, QPointF(At), Target->mapToGlobal(QPointF(At)), Button, Buttons, Qt::NoModifier);
  QApplication::sendEvent(Target, &e);
}

void HidePopups() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (dynamic_cast<TMarluxPopupForm*>(w) || qobject_cast<QMenu*>(w)) w->hide();
  Settle();
}

// The three popups a user opens with the mouse, as the grid's events open them.
void ShootPopups(TMarluxStringGrid& Grid, TMarluxGridWidget& Widget, QWidget& Form, const Language& Lang,
                 const QString& Folder) {
  QWidget* vp = Widget.viewport();
  auto middle = [](const TRect& r) { return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); };
  const QPoint cell = middle(Grid.CellRect(Grid.GetColIndex("Name"), Grid.FirstVisableRow() + 2));
  SendMouse(vp, QEvent::MouseMove, cell, Qt::NoButton, Qt::NoButton);
  SendMouse(vp, QEvent::MouseButtonPress, cell, Qt::RightButton, Qt::RightButton);
  QContextMenuEvent menu(QContextMenuEvent::Mouse, cell, vp->mapToGlobal(cell));
  QApplication::sendEvent(vp, &menu);
  SendMouse(vp, QEvent::MouseButtonRelease, cell, Qt::RightButton, Qt::NoButton);
  Settle();
  Save(Shot(Form), Folder, QString("rowmenu-%1.png").arg(Lang.code));
  HidePopups();

  const TRect title = Grid.CellRect(Grid.GetColIndex("Price"), Grid.FixedRows() - 1);
  SendMouse(vp, QEvent::MouseMove, middle(title), Qt::NoButton, Qt::NoButton);
  SendMouse(vp, QEvent::MouseButtonPress, middle(title), Qt::RightButton, Qt::RightButton);
  SendMouse(vp, QEvent::MouseButtonRelease, middle(title), Qt::RightButton, Qt::NoButton);
  Settle();
  Save(Shot(Form), Folder, QString("titlemenu-%1.png").arg(Lang.code));
  HidePopups();

  // The funnel stands at the title's closing side: its right edge, or its left one right to left.
  const QPoint funnel(Grid.RightToLeft ? title.Left + 7 : title.Right - 7, (title.Top + title.Bottom) / 2);
  SendMouse(vp, QEvent::MouseMove, funnel, Qt::NoButton, Qt::NoButton);
  SendMouse(vp, QEvent::MouseButtonPress, funnel, Qt::LeftButton, Qt::LeftButton);
  SendMouse(vp, QEvent::MouseButtonRelease, funnel, Qt::LeftButton, Qt::NoButton);
  Settle();
  Save(Shot(Form), Folder, QString("filter-%1.png").arg(Lang.code));
  HidePopups();
}

void Pick(QComboBox* Box, const char* Name) { Box->setCurrentIndex(Box->findData(QString(Name))); }

void Tick(QListWidget* List, const char* Name) {
  for (int i = 0; i < List->count(); ++i)
    if (List->item(i)->data(Qt::UserRole).toString() == Name) List->item(i)->setCheckState(Qt::Checked);
}

void Shoot(Tu_session& Session, const Language& Lang, const QString& Folder) {
  TClientDataSet items;
  Session.Connection().execute_query(kItemsSql, items);
  TMarluxStringGrid grid(nullptr, "grdItems");
  grid.ParentFrameClass = "TMGParentFrame";
  if (TMarluxGridSaveOptions* so = grid.SaveOptions()) so->AutoSave = so->AutoLoad = false;
  QWidget form;
  form.setWindowTitle(Lang.id == 0 ? QStringLiteral("الأصناف") : QStringLiteral("Items"));
  form.setLayoutDirection(grid.RightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  new QVBoxLayout(&form);
  auto* widget = new TMarluxGridWidget(grid, &form);
  form.layout()->addWidget(widget);
  form.resize(1024, 768);
  form.show();
  Settle();
  grid.InitAndFillDataTable(items, true, true, false, false);
  const char* names[] = {"Code", "Name", "Unit", "Origin", "Price", "Margin", "Qty", "Reorder"};
  for (int i = 0; i < 8; ++i) grid.ColByName(names[i])->SetTitle(Lang.titles[i]);
  grid.ColByName("Price")->FloatType = ftCurrency;
  grid.ColByName("Margin")->FloatType = ftCurrency;
  widget->InitGridFrame();
  Settle();
  auto* frame = dynamic_cast<TMGParentFrame*>(grid.ParentFrame);
  if (!frame) throw std::runtime_error("the grid got no frame");
  for (const char* name : {"Price", "Margin", "Qty"})
    grid.AddAggregate(std::string("sum") + name, Lang.sum, grid.ColByName(name), atSum);
  grid.CalcAllAggregates();
  // A filter by a cell's value (the items in pieces left out) and a sort by price, highest first.
  grid.AddQuickFilter(grid.GetColIndex("Unit"), grid.FirstDataRow(), eoNotEqual);
  TMarluxGridCol* price = grid.ColByName("Price");
  price->SortMode = smDescending;
  grid.SetSortedCol(price);
  grid.FocusCell(grid.GetColIndex("Name"), grid.FirstVisableRow() + 2);
  widget->setFocus();
  Settle();
  Save(Shot(form), Folder, QString("grid-%1.png").arg(Lang.code));
  ShootPopups(grid, *widget, form, Lang, Folder);

  frame->btnSnapColumns->click();
  Settle();
  Save(Shot(form), Folder, QString("columns-%1.png").arg(Lang.code));
  for (QWidget* w : QApplication::topLevelWidgets())
    if (dynamic_cast<TMarluxPopupForm*>(w)) w->hide();

  frame->ShowPivotPage();
  Settle();
  if (TMG_PivotForm* pivot = frame->PivotForm()) {
    Pick(pivot->cboCols, "Origin");
    Tick(pivot->cboRows, "Unit");
    Tick(pivot->cboValues, "Price");
    Tick(pivot->cboValues, "Margin");
  }
  Settle();
  Save(Shot(form), Folder, QString("pivot-%1.png").arg(Lang.code));

  frame->ShowChartsPage();
  Settle();
  if (TMG_ChartParentForm* charts = frame->ChartForm(); charts && charts->ChartFrame(1)) {
    TMG_ChartFrame& pie = *charts->ChartFrame(1);
    pie.SetChartType(TMG_ChartFrame::ctPie);
    Pick(pie.cboXAxies, "Unit");
    Pick(pie.cboSingleValues, "Margin");
  }
  Settle();
  Save(Shot(form), Folder, QString("chart-%1.png").arg(Lang.code));
  frame->ShowDataPage();
  delete frame;
}

// A session in a language; its master database's upgrade reads the packaged files in Files.
std::unique_ptr<Tu_session> LanguageSession(const std::string& Company, const std::string& Master,
                                            const std::string& Files, int LangId) {
  SessionSettings settings;
  settings.server = ConnectionSettings::FromEnvironment();
  settings.company_database = Company;
  settings.master_database = Master;
  settings.settings_folder = Files;  // the chosen language stays out of the computer's settings file
  settings.AppDir = Files;
  auto session = std::make_unique<Tu_session>(settings);
  session->Setlang_id(LangId);
  session->ConnectToAccountM();
  if (!session->OpenCompanyConnection()) throw std::runtime_error("cannot open the company database");
  session->user().SetUserInfo(1);
  return session;
}

}  // namespace
}  // namespace quenda

int main(int argc, char** argv) {
  using namespace quenda;
  if (argc < 2) {
    std::fprintf(stderr, "usage: grid_screens OUTPUT_FOLDER\n");
    return 2;
  }
  QApplication app(argc, argv);
  const QString folder = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(folder);
  int rc = 0;
  try {
    StartBusinessLayer();
    RegisterGridDynamicData();
    RegisterGridFrames();
    const std::string company = test::CompanyDatabase("screens");
    const std::string master = test::MasterDatabase("screens_m");
    QTemporaryDir files;
    const std::string files_dir = files.path().toStdString() + "/";
    test::WritePackagedFiles(files_dir);
    SaveItems(*LanguageSession(company, master, files_dir, 0));
    for (const Language& lang : kLanguages) {
      auto session = LanguageSession(company, master, files_dir, lang.id);
      // the master's own language list, whose ids its term texts carry; renumbering it would
      // show one language's texts in the other
      if (!session->Languages() || session->Languages()->lang_Code != lang.code)
        throw std::runtime_error(std::string("no session in ") + lang.code);
      BindGridToSession(*session);
      Shoot(*session, lang, folder);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "grid_screens: %s\n", e.what());
    rc = 1;
  }
  test::DropScratchDatabases();
  return rc;
}
