#include "grid/control/forms/message_dialog.h"

#include <QApplication>
#include <QMessageBox>

#include "grid/control/global_procs.h"

namespace quenda {

namespace {

QMessageBox::Icon IconOf(TMsgDlgType Type) {
  switch (Type) {
    case TMsgDlgType::mtWarning: return QMessageBox::Warning;
    case TMsgDlgType::mtError: return QMessageBox::Critical;
    case TMsgDlgType::mtInformation: return QMessageBox::Information;
    case TMsgDlgType::mtConfirmation: return QMessageBox::Question;
    default: return QMessageBox::NoIcon;
  }
}

int AskInBox(TMsgDlgType Type, int ButtonCount, const std::string& Text) {
  QMessageBox::StandardButtons buttons = QMessageBox::Yes;
  if (ButtonCount >= 2) buttons |= QMessageBox::No;
  if (ButtonCount >= 3) buttons |= QMessageBox::Cancel;
  QMessageBox box(IconOf(Type), QApplication::applicationDisplayName(), QString::fromStdString(Text), buttons,
                  QApplication::activeWindow());
  box.setObjectName("GridMessageDialog");
  box.setDefaultButton(QMessageBox::Yes);
  switch (box.exec()) {
    case QMessageBox::Yes: return mrYes;
    case QMessageBox::No: return mrNo;
    default: return mrCancel;
  }
}

}  // namespace

void InstallQtGridMessageDialog() {
  if (!GridMessageDialog()) SetGridMessageDialog(&AskInBox);
}

}  // namespace quenda
