#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "agent/app/gui/login_window.h"

namespace quenda {
namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "agent_tests";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

TEST(LoginWindow, SendsNothingUntilTheFieldsAreRight) {
  App();
  TLoginWindow window;
  std::vector<QString> logins;
  std::vector<bool> autorun;
  QObject::connect(&window, &TLoginWindow::loginRequested,
                   [&](const QString&, const QString&, const QString& code) { logins.push_back(code); });
  QObject::connect(&window, &TLoginWindow::runOnStartUpChanged, [&](bool on) { autorun.push_back(on); });
  window.username()->setText("ali");
  window.password()->setText("pw");
  window.printcode()->setText("bad/code");
  window.loginButton()->click();
  EXPECT_TRUE(logins.empty());
  EXPECT_TRUE(window.Message().startsWith("The print code is not valid"));

  window.printcode()->setText("Shop-1");
  window.loginButton()->click();
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0], "Shop-1");

  window.SetFields("omar", "C2", true);  // showing the stored state is no change of it
  EXPECT_TRUE(autorun.empty());
  window.runOnStartUp()->click();
  ASSERT_EQ(autorun.size(), 1u);
  EXPECT_FALSE(autorun[0]);
}

}  // namespace
}  // namespace quenda
