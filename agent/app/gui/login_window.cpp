/*
 * Builds the login dialog, wires its buttons and check box to signals, and lets its owner push
 * state back in through setters. A click on log in runs CheckLoginFields over the three texts: a
 * complaint goes to the message label and nothing is emitted, otherwise the label says a login is
 * under way and loginRequested carries the values out. Log-out clicks and check box changes are
 * passed on as signals, so the owner decides what they do and reports the outcome with SetLoggedIn
 * and ShowMessage.
 */
#include "agent/app/gui/login_window.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "agent/app/login_check.h"

namespace quenda {

TLoginWindow::TLoginWindow(QWidget* parent)
    : QDialog(parent),
      username_(new QLineEdit),
      password_(new QLineEdit),
      printcode_(new QLineEdit),
      run_on_start_up_(new QCheckBox(tr("Run on start up"))),
      login_(new QPushButton(tr("Log in"))),
      logout_(new QPushButton(tr("Log out"))),
      message_(new QLabel) {
  setWindowTitle(tr("Quenda Cloud Print"));
  setMinimumWidth(380);
  password_->setEchoMode(QLineEdit::Password);
  message_->setWordWrap(true);
  auto* form = new QFormLayout;
  form->addRow(tr("User name"), username_);
  form->addRow(tr("Password"), password_);
  form->addRow(tr("Print code"), printcode_);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(run_on_start_up_);
  buttons->addStretch();
  buttons->addWidget(logout_);
  buttons->addWidget(login_);
  // A layout made with the dialog as parent installs itself there, and the widgets created above
  // without a parent become the dialog's children, which Qt deletes with it.
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(message_);
  layout->addLayout(buttons);
  login_->setDefault(true);
  connect(login_, &QPushButton::clicked, this, &TLoginWindow::OnLogin);
  connect(logout_, &QPushButton::clicked, this, &TLoginWindow::logoutRequested);
  connect(run_on_start_up_, &QCheckBox::toggled, this, &TLoginWindow::runOnStartUpChanged);
  SetLoggedIn(false);
}

void TLoginWindow::SetFields(const QString& username, const QString& printcode, bool run_on_start_up) {
  username_->setText(username);
  printcode_->setText(printcode);
  // setChecked emits toggled when the value changes. Without the blocker, loading a stored setting
  // would come back as runOnStartUpChanged, as if the user had clicked.
  QSignalBlocker quiet(run_on_start_up_);
  run_on_start_up_->setChecked(run_on_start_up);
}

void TLoginWindow::SetLoggedIn(bool logged_in) {
  login_->setEnabled(!logged_in);
  logout_->setEnabled(logged_in);
}

void TLoginWindow::ShowMessage(const QString& text) {
  message_->setText(text);
  adjustSize();  // room for a message of several lines
}
QString TLoginWindow::Message() const { return message_->text(); }

void TLoginWindow::OnLogin() {
  auto wrong = CheckLoginFields(username_->text().toStdString(), password_->text().toStdString(),
                                printcode_->text().toStdString());
  if (!wrong.empty()) return ShowMessage(QString::fromStdString(wrong));
  ShowMessage(tr("Logging in..."));
  emit loginRequested(username_->text(), password_->text(), printcode_->text());
}

}  // namespace quenda
