#include "grid/frames/dialogs/share_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "grid/control/global_procs.h"
#include "grid/control/string_grid.h"

namespace quenda {

namespace detail_share_dialog {
TfrmMgSharing* current = nullptr;
QString Term(int Id) { return QString::fromStdString(TMGGlobalProcs::TranslateLang(Id, "")); }
}  // namespace detail_share_dialog

std::function<void(TfrmMgSharing&)>& TfrmMgSharing::Runner() {
  static std::function<void(TfrmMgSharing&)> runner = [](TfrmMgSharing& Dialog) { Dialog.exec(); };
  return runner;
}

TfrmMgSharing* TfrmMgSharing::Current() { return detail_share_dialog::current; }

void TfrmMgSharing::DoCustomShare(TMarluxStringGrid* AGrid, TGridShareFormat AShareFormat, TGetFile ACustomGetFile) {
  if (!AGrid) return;
  TfrmMgSharing dialog(*AGrid, AShareFormat, std::move(ACustomGetFile));
  detail_share_dialog::current = &dialog;
  Runner()(dialog);
}

TfrmMgSharing::TfrmMgSharing(TMarluxStringGrid& Grid, TGridShareFormat Format, TGetFile GetFile, QWidget* Parent)
    : QDialog(Parent), share_(GridShareOf(Grid)), format_(Format), get_file_(std::move(GetFile)) {
  using detail_share_dialog::Term;
  setLayoutDirection(Grid.RightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  setWindowTitle(Term(9369));
  auto* layout = new QVBoxLayout(this);
  lblTitle = new QLabel(Term(Format == gsfPDF ? 9371 : 9370), this);
  layout->addWidget(lblTitle);
  pnlMain = new QWidget(this);
  auto* form = new QFormLayout(pnlMain);
  auto row = [&](QLabel*& Label, int Term_, QLineEdit*& Edit) {
    Label = new QLabel(Term(Term_), pnlMain);
    Edit = new QLineEdit(pnlMain);
    form->addRow(Label, Edit);
  };
  row(lblShareTo, 9372, edtContact);
  row(lblMobile, 240, edtMobile);
  row(lblEMail, 3020, edtEmail);
  row(lblNote, 70, edtNote);
  row(lblPassword, 1257, edtPassword);
  edtPassword->setEchoMode(QLineEdit::Password);
  lblExpairy = new QLabel(Term(569), pnlMain);
  edtExpirDays = new QSpinBox(pnlMain);
  edtExpirDays->setRange(1, 60);
  edtExpirDays->setValue(3);
  edtExpirDays->setGroupSeparatorShown(true);
  lblDay = new QLabel(Term(570), pnlMain);
  auto* days = new QHBoxLayout;
  days->addWidget(edtExpirDays);
  days->addWidget(lblDay);
  form->addRow(lblExpairy, days);
  layout->addWidget(pnlMain);
  auto* buttons = new QHBoxLayout;
  btnByWhatsup = new QPushButton(Term(9373), this);
  btnByTelegram = new QPushButton(Term(9374), this);
  btnByEMail = new QPushButton(Term(9375), this);
  btnLink = new QPushButton(Term(9376), this);
  btnClose = new QPushButton(Term(30), this);
  const std::pair<QPushButton*, TGridShareBy> ways[] = {
      {btnByWhatsup, gsbWhatsapp}, {btnByTelegram, gsbTelegram}, {btnByEMail, gsbEMail}, {btnLink, gsbLink}};
  for (auto [button, way] : ways) {
    buttons->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, w = way] { ShareBy(w); });
  }
  buttons->addWidget(btnClose);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  layout->addLayout(buttons);

  const TGridShareContact& contact = share_.CurrContact();
  edtNote->setText(QString::fromStdString(contact.Note));
  edtMobile->setText(QString::fromStdString(contact.Mobile));
  edtEmail->setText(QString::fromStdString(contact.EMail));
  edtContact->setText(QString::fromStdString(contact.Name));
}

TfrmMgSharing::~TfrmMgSharing() {
  if (detail_share_dialog::current == this) detail_share_dialog::current = nullptr;
}

void TfrmMgSharing::ShareBy(TGridShareBy Way) {
  lblTitle->setText(detail_share_dialog::Term(4293));
  pnlMain->setEnabled(false);
  TGridShareContact& contact = share_.CurrContact();
  contact.Note = edtNote->text().toStdString();
  contact.Mobile = edtMobile->text().toStdString();
  contact.EMail = edtEmail->text().toStdString();
  contact.Name = edtContact->text().toStdString();
  try {
    const std::string file = get_file_ ? get_file_() : std::string();
    share_.DoShareLink(Way, format_, edtExpirDays->value(), edtPassword->text().toStdString(), file);
  } catch (const std::exception& e) {
    // Shown, not passed on: an exception must not cross Qt's button and event code.
    TMGGlobalProcs::message_disp(TMsgDlgType::mtError, 1, true, e.what());
  }
  pnlMain->setEnabled(true);
  accept();
}

}  // namespace quenda
