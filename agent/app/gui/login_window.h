// TLoginWindow: user name, password, print code, "Run on start up", log in and log out. The
// fields are checked here, before the login is asked for; the window holds no logic beyond.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quenda {

class TLoginWindow : public QDialog {
  Q_OBJECT

 public:
  explicit TLoginWindow(QWidget* parent = nullptr);

  void SetFields(const QString& username, const QString& printcode, bool run_on_start_up);
  void SetLoggedIn(bool logged_in);
  void ShowMessage(const QString& text);
  QString Message() const;

  QLineEdit* username() const { return username_; }
  QLineEdit* password() const { return password_; }
  QLineEdit* printcode() const { return printcode_; }
  QCheckBox* runOnStartUp() const { return run_on_start_up_; }
  QPushButton* loginButton() const { return login_; }
  QPushButton* logoutButton() const { return logout_; }

 signals:
  void loginRequested(const QString& username, const QString& password, const QString& printcode);
  void logoutRequested();
  void runOnStartUpChanged(bool on);

 private:
  void OnLogin();

  QLineEdit* username_;
  QLineEdit* password_;
  QLineEdit* printcode_;
  QCheckBox* run_on_start_up_;
  QPushButton* login_;
  QPushButton* logout_;
  QLabel* message_;
};

}  // namespace quenda
