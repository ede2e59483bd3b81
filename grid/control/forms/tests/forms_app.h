// The one QApplication of the forms tests.
#pragma once

#include <QApplication>

#include "testsupport/qt_app.h"

namespace quenda::test {

inline QApplication& FormsApp() { return testing_qt::TestApp<QApplication>(); }

}  // namespace quenda::test
