// The one Qt application object of a test program that uses Qt (paint, widgets, QTest input).
// Made on first use and destroyed when the tests have run, before the program's static objects
// go: a static QApplication outlives what Qt tears down at exit and crashes the program there.
#pragma once

#include <gtest/gtest.h>

#include <QGuiApplication>

namespace quenda::testing_qt {

template <class App = QGuiApplication>
App& TestApp() {
  static App* app = [] {
    static int argc = 1;
    static char name[] = "quenda_tests";
    static char* argv[] = {name, nullptr};
    auto* made = new App(argc, argv);
    struct Closer : ::testing::Environment {
      explicit Closer(App* a) : a_(a) {}
      void TearDown() override { delete a_; }
      App* a_;
    };
    ::testing::AddGlobalTestEnvironment(new Closer(made));
    return made;
  }();
  return *app;
}

}  // namespace quenda::testing_qt
