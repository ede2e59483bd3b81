#include "grid/frames/dialogs/template_dialogs.h"

#include <QAction>
#include <algorithm>
#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "grid/control/global_procs.h"
#include "grid/control/grid_colors.h"
#include "grid/control/forms/term_text.h"
#include "grid/frames/dialogs/dialog_utils.h"
#include "grid/frames/dialogs/privileges_dialog.h"
#include "grid/save/templates.h"
#include "grid/save/work_modes.h"

namespace quenda {

QIcon TemplateColorIcon(int ColorID, bool Edited) {
  static const QColor colors[] = {QColor(120, 144, 156), QColor(66, 133, 244), QColor(52, 168, 83),
                                  QColor(234, 67, 53),   QColor(251, 188, 5),  QColor(156, 39, 176),
                                  QColor(0, 150, 136),   QColor(121, 85, 72),  QColor(233, 30, 99),
                                  QColor(255, 112, 67)};
  QPixmap pix(16, 16);
  pix.fill(Qt::transparent);
  QPainter p(&pix);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(colors[static_cast<size_t>(std::clamp(ColorID, 0, 9))]);
  p.setPen(Qt::NoPen);
  p.drawEllipse(2, 2, 12, 12);
  if (Edited) {
    p.setBrush(Qt::white);
    p.drawEllipse(6, 6, 4, 4);
  }
  return QIcon(pix);
}

QIcon TemplateMenuIcon(int ImageIndex) {
  if (ImageIndex < 20) return TemplateColorIcon(ImageIndex);
  QPixmap pix = TemplateColorIcon(ImageIndex - 20).pixmap(16, 16);
  QPainter p(&pix);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(1, 1, 14, 14));
  return QIcon(pix);
}

namespace detail_template_dialogs {

QString TplText(const std::string& s) { return QString::fromStdString(s); }


QWidget* TplLabelled(QWidget* Parent, const QString& Caption, QWidget* Field) {
  auto* box = new QWidget(Parent);
  auto* lay = new QVBoxLayout(box);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->addWidget(new QLabel(Caption, box));
  lay->addWidget(Field);
  return box;
}

QTableWidgetItem* TplBox(bool Checked, bool Editable) {
  auto* item = new QTableWidgetItem;
  item->setFlags(Editable ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable : Qt::ItemIsEnabled);
  item->setCheckState(Checked ? Qt::Checked : Qt::Unchecked);
  return item;
}

// A read-only name cell with its second text as tooltip and the row's colour.
QTableWidgetItem* TplNameCell(const TMGUserRow& Row) {
  auto* item = new QTableWidgetItem(TplText(Row.Name));
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  item->setToolTip(TplText(Row.SecondText));
  if (const QColor color = UserRowColor(Row); color.isValid()) item->setBackground(color);
  return item;
}

// A row of buttons; a null entry is the stretch between them.
void TplButtonRow(QVBoxLayout* Form, std::initializer_list<QWidget*> Buttons) {
  auto* row = new QHBoxLayout;
  for (QWidget* b : Buttons) b ? row->addWidget(b) : row->addStretch();
  Form->addLayout(row);
}

// Centres the form vertically on its screen.
void TplCentre(QWidget& Form) {
  if (const QScreen* screen = Form.screen())
    Form.move(Form.x(), screen->availableGeometry().top() + (screen->availableGeometry().height() - Form.height()) / 2);
}

}  // namespace detail_template_dialogs

using namespace detail_template_dialogs;

// ---- the template dialog ------------------------------------------------------------------------

std::function<int(TfrmDialogsNewEditTemplate&)>& TfrmDialogsNewEditTemplate::Runner() {
  static std::function<int(TfrmDialogsNewEditTemplate&)> run = [](TfrmDialogsNewEditTemplate& d) { return d.exec(); };
  return run;
}

bool TfrmDialogsNewEditTemplate::NewEditTemplate(TTemplateDialogArgs& Args) {
  TfrmDialogsNewEditTemplate form(Args);
  if (Runner()(form) != QDialog::Accepted) return false;
  Args = form.Result();
  return true;
}

TfrmDialogsNewEditTemplate::TfrmDialogsNewEditTemplate(const TTemplateDialogArgs& Args, QWidget* Parent)
    : QDialog(Parent), logic_(std::make_unique<TMGNewEditTemplateDialog>(Args)) {
  setWindowTitle(TplText(logic_->Header()));
  auto* lay = new QVBoxLayout(this);
  lblHeader = new QLabel(TplText(logic_->Header()), this);
  lblHeader->setObjectName("pnlHeader");
  lay->addWidget(lblHeader);

  edtName = new QLineEdit(TplText(Args.Name), this);
  edtNote = new QLineEdit(TplText(Args.Note), this);
  btnTemplate = new QToolButton(this);
  btnTemplate->setPopupMode(QToolButton::InstantPopup);
  mnuTemplates = new QMenu(btnTemplate);
  for (int k = 0; k < 6; ++k) {
    const int color = kTemplateMenuColors[k];
    QAction* item = mnuTemplates->addAction(TemplateColorIcon(color), " ");
    item->setObjectName(QString("N%1").arg(k + 1));
    connect(item, &QAction::triggered, this, [this, color] { SetColorID(color); });
  }
  btnTemplate->setMenu(mnuTemplates);
  auto* name_row = new QHBoxLayout;
  name_row->addWidget(TplLabelled(this, GridTerm(2858, "اسم القالب"), edtName), 1);
  name_row->addWidget(btnTemplate);
  lay->addLayout(name_row);
  lay->addWidget(TplLabelled(this, GridTerm(9833, "ملاحظة"), edtNote));
  chkDefualt = new QCheckBox(GridTerm(9834, "قالب إفتراضي"), this);
  chkDefualt->setChecked(Args.DefTemplate);
  lay->addWidget(chkDefualt);

  Pages = new QStackedWidget(this);
  tabUsers = new QWidget(Pages);
  auto* users = new QVBoxLayout(tabUsers);
  users->addWidget(new QLabel(GridTerm(9835, "المستخدمين"), tabUsers));
  edtUsersSearch = new QLineEdit(tabUsers);
  edtUsersSearch->setPlaceholderText(GridTerm(9836, "بحث عن مستخدم"));
  edtUsersSearch->setToolTip(edtUsersSearch->placeholderText());
  users->addWidget(edtUsersSearch);
  grdUsers = new QTableWidget(0, 3, tabUsers);
  grdUsers->setHorizontalHeaderLabels(
      {GridTerm(60, "User"), GridTerm(5550, "ColAccesssUser"), GridTerm(6444, "ColFullAccesssUser")});
  grdUsers->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  for (int c : {1, 2}) {
    grdUsers->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Fixed);
    grdUsers->setColumnWidth(c, 50);
  }
  grdUsers->verticalHeader()->hide();
  users->addWidget(grdUsers);
  RzBitBtn1 = new QPushButton(GridTerm(9837, "تحديد قالب عام"), tabUsers);
  users->addWidget(RzBitBtn1);
  tabCustomizeUsers = new QWidget(Pages);
  auto* everyone = new QVBoxLayout(tabCustomizeUsers);
  btnCustomizeUsers = new QPushButton(GridTerm(9838, "تخصيص المستخدمين"), tabCustomizeUsers);
  btnCustomizeUsers->setVisible(logic_->CustomizeUsersVisible);
  everyone->addWidget(btnCustomizeUsers);
  everyone->addStretch();
  Pages->addWidget(tabUsers);
  Pages->addWidget(tabCustomizeUsers);
  lay->addWidget(Pages, 1);

  btnOk = new QPushButton(GridTerm(9839, "موافق"), this);
  btnCancel = new QPushButton(GridTerm(7507, "إلغاء"), this);
  TplButtonRow(lay, {nullptr, btnOk, btnCancel});

  const std::vector<TMGNewEditTemplateDialog::TUserRow>& rows = logic_->UserRows();
  grdUsers->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < grdUsers->rowCount(); ++r) {
    const TMGNewEditTemplateDialog::TUserRow& row = rows[static_cast<size_t>(r)];
    grdUsers->setItem(r, 0, TplNameCell({row.Name, row.SecondText, row.ID, 0}));
    grdUsers->setItem(r, 1, TplBox(row.Access || !row.Editable, row.Editable));
    grdUsers->setItem(r, 2, TplBox(row.FullAccess || !row.Editable, row.Editable));
  }
  connect(grdUsers, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (item->column() == 0) return;
    TMGNewEditTemplateDialog::TUserRow& row = logic_->UserRows().at(static_cast<size_t>(item->row()));
    if (!row.Editable) return;
    (item->column() == 1 ? row.Access : row.FullAccess) = item->checkState() == Qt::Checked;
  });
  SetColorID(Args.ColorID);
  btnTemplate->setIcon(TemplateColorIcon(color_));

  connect(edtName, &QLineEdit::returnPressed, this, &QDialog::accept);
  connect(edtNote, &QLineEdit::returnPressed, this, &QDialog::accept);
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnCustomizeUsers, &QPushButton::clicked, this, [this] { ShowUsersPage(true); });
  connect(RzBitBtn1, &QPushButton::clicked, this, [this] { ShowUsersPage(false); });
  connect(edtUsersSearch, &QLineEdit::textChanged, this, [this] { FilterUsers(); });
  ShowUsersPage(logic_->UsersPageShown);
}

TfrmDialogsNewEditTemplate::~TfrmDialogsNewEditTemplate() = default;

void TfrmDialogsNewEditTemplate::SetColorID(int Value) {
  color_ = Value;
  btnTemplate->setIcon(TemplateColorIcon(Value));
}

void TfrmDialogsNewEditTemplate::ShowUsersPage(bool Users) {
  logic_->UsersPageShown = Users;
  Pages->setCurrentWidget(Users ? tabUsers : tabCustomizeUsers);
  resize(500, Users ? 500 : 250);
  TplCentre(*this);
}

void TfrmDialogsNewEditTemplate::FilterUsers() {
  const QString text = edtUsersSearch->text().trimmed();
  for (int r = 0; r < grdUsers->rowCount(); ++r)
    grdUsers->setRowHidden(r, !text.isEmpty() && !grdUsers->item(r, 0)->text().contains(text, Qt::CaseInsensitive));
}

TTemplateDialogArgs TfrmDialogsNewEditTemplate::Result() const {
  logic_->Values.Name = edtName->text().toStdString();
  logic_->Values.Note = edtNote->text().toStdString();
  logic_->Values.DefTemplate = chkDefualt->isChecked();
  logic_->Values.ColorID = color_;
  return logic_->Result();
}

// ---- the input dialog ---------------------------------------------------------------------------

std::function<int(TfrmGridInputStr&)>& TfrmGridInputStr::Runner() {
  static std::function<int(TfrmGridInputStr&)> run = [](TfrmGridInputStr& d) { return d.exec(); };
  return run;
}

bool TfrmGridInputStr::GridInputStr(const std::string& Title, const std::string& TextHint, std::string& ResText) {
  TfrmGridInputStr form(Title, TextHint, ResText);
  const bool ok = Runner()(form) == QDialog::Accepted;
  ResText = ok ? form.edtText->text().toStdString() : std::string();
  return ok;
}

TfrmGridInputStr::TfrmGridInputStr(const std::string& Title, const std::string& TextHint, const std::string& Text,
                                   QWidget* Parent)
    : QDialog(Parent) {
  setWindowTitle(TplText(Title));
  auto* lay = new QVBoxLayout(this);
  pnlHeader = new QLabel(TplText(Title), this);
  pnlHeader->setObjectName("pnlHeader");
  edtText = new QLineEdit(TplText(Text), this);
  edtText->setPlaceholderText(TplText(TextHint));
  btnSave = new QPushButton(GridTerm(9925, "إدخال"), this);
  btnCancel = new QPushButton(GridTerm(7507, "إلغاء"), this);
  lay->addWidget(pnlHeader);
  lay->addWidget(edtText);
  TplButtonRow(lay, {nullptr, btnSave, btnCancel});
  connect(edtText, &QLineEdit::returnPressed, this, &QDialog::accept);
  connect(btnSave, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmGridInputStr::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  edtText->setFocus();
  edtText->selectAll();
}

// ---- the sharing dialog -------------------------------------------------------------------------

std::function<int(TfrmDialogsNewEditWorkModes&)>& TfrmDialogsNewEditWorkModes::Runner() {
  static std::function<int(TfrmDialogsNewEditWorkModes&)> run = [](TfrmDialogsNewEditWorkModes& d) {
    return d.exec();
  };
  return run;
}

bool TfrmDialogsNewEditWorkModes::NewEditTemplate(TMGShareWorkModeDialog& Logic) {
  TfrmDialogsNewEditWorkModes form(Logic);
  return Runner()(form) == QDialog::Accepted;
}

TfrmDialogsNewEditWorkModes::TfrmDialogsNewEditWorkModes(TMGShareWorkModeDialog& Logic, QWidget* Parent)
    : QDialog(Parent), logic_(Logic) {
  setWindowTitle(TplText(TMGShareWorkModeDialog::Header()));
  auto* lay = new QVBoxLayout(this);
  lblHeader = new QLabel(windowTitle(), this);
  lblHeader->setObjectName("pnlHeader");
  lay->addWidget(lblHeader);
  cboTemplate = new QLineEdit(TplText(Logic.Name), this);
  lay->addWidget(TplLabelled(this, GridTerm(9916, "اسم النموذج"), cboTemplate));
  grdUsers = new QTableWidget(0, 1, this);
  grdUsers->setHorizontalHeaderLabels({GridTerm(60, "User")});
  grdUsers->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  grdUsers->verticalHeader()->hide();
  grdUsers->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdUsers->setSelectionMode(QAbstractItemView::SingleSelection);
  lay->addWidget(TplLabelled(this, GridTerm(9372, "مشاركة مع"), grdUsers), 1);
  btnAddUser = new QPushButton(GridTerm(1418, "إضافة"), this);
  btnDeleteUser = new QPushButton(GridTerm(1505, "حذف"), this);
  TplButtonRow(lay, {btnAddUser, btnDeleteUser, nullptr});
  pnlAdvanceOptions = new QWidget(this);
  auto* advance = new QVBoxLayout(pnlAdvanceOptions);
  chkPublishTemplate = new QCheckBox(GridTerm(9927, "قالب إفتراضي لكل المستخدمين"), pnlAdvanceOptions);
  chkPermitUsersWokModes = new QCheckBox(GridTerm(9928, "عدم السماح للمستخدمين بتحديد نموذج آخر"), pnlAdvanceOptions);
  advance->addWidget(chkPublishTemplate);
  advance->addWidget(chkPermitUsersWokModes);
  chkPermitUsersWokModes->hide();
  pnlAdvanceOptions->setVisible(Logic.AdvanceOptionsVisible);
  lay->addWidget(pnlAdvanceOptions);
  btnSave = new QPushButton(GridTerm(9926, "مشاركة"), this);
  btnCancel = new QPushButton(GridTerm(7507, "إلغاء"), this);
  btnCancelSharing = new QPushButton(GridTerm(9929, "الغاء المشاركة"), this);
  btnCancelSharing->hide();
  TplButtonRow(lay, {btnCancelSharing, nullptr, btnSave, btnCancel});

  chkPublishTemplate->setChecked(Logic.PublishTemplate);
  chkPermitUsersWokModes->setChecked(Logic.PermitUsersWokModes);
  chkPermitUsersWokModes->setEnabled(Logic.PublishTemplate);
  const auto name_changed = [this] { btnSave->setEnabled(!DialogTrim(cboTemplate->text().toStdString()).empty()); };
  name_changed();
  FillUsers();
  connect(cboTemplate, &QLineEdit::textChanged, this, name_changed);
  connect(cboTemplate, &QLineEdit::returnPressed, this, [this] {
    if (btnSave->isEnabled()) btnSave->click();
  });
  connect(chkPublishTemplate, &QCheckBox::toggled, chkPermitUsersWokModes, &QWidget::setEnabled);
  connect(btnAddUser, &QPushButton::clicked, this, [this] { AddUser(); });
  connect(btnDeleteUser, &QPushButton::clicked, this, [this] { DeleteUser(); });
  connect(btnSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmDialogsNewEditWorkModes::FillUsers() {
  const std::vector<TMGUserRow>& rows = logic_.Rows();
  grdUsers->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < grdUsers->rowCount(); ++r) grdUsers->setItem(r, 0, TplNameCell(rows[static_cast<size_t>(r)]));
}

void TfrmDialogsNewEditWorkModes::AddUser() {
  TfrmSelectUsers picker(true, this);
  if (TfrmSelectUsers::Runner()(picker) != QDialog::Accepted || !picker.Chosen()) return;
  logic_.AddChosen(picker.ChosenID(), picker.ChosenIsGroup());
  FillUsers();
}

void TfrmDialogsNewEditWorkModes::DeleteUser() {
  logic_.DeleteRow(grdUsers->currentRow());
  FillUsers();
}

void TfrmDialogsNewEditWorkModes::Save() {
  logic_.Name = cboTemplate->text().toStdString();
  if (!logic_.ShareEnabled()) return;
  logic_.PublishTemplate = chkPublishTemplate->isChecked();
  logic_.PermitUsersWokModes = chkPermitUsersWokModes->isChecked();
  accept();
}

void RegisterTemplateDialogs() {
  NewEditTemplateDialogHook() = &TfrmDialogsNewEditTemplate::NewEditTemplate;
  GridInputStrHook() = &TfrmGridInputStr::GridInputStr;
  ShareWorkModeDialogHook() = &TfrmDialogsNewEditWorkModes::NewEditTemplate;
}

}  // namespace quenda
