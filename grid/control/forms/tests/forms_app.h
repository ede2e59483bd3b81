// The one QApplication of the forms tests.
#pragma once

#include <QApplication>

namespace quenda::test {

inline QApplication& FormsApp() {
  static int argc = 1;
  static char name[] = "grid_forms_tests";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

}  // namespace quenda::test
