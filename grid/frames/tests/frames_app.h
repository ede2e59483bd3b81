// The Qt application of the frame tests, with the grid frames registered as the program does and
// terms shown as their ids ("T" and the number), so that texts can be checked by term.
#pragma once

#include <QApplication>

#include "grid/control/global_procs.h"
#include "grid/control/grid_startup.h"
#include "grid/control/string_grid.h"
#include "grid/dynamic/dynamic_startup.h"
#include "grid/frames/parent_frame.h"
#include "testsupport/qt_app.h"

namespace quenda::test {

class TestOwner : public TGridOwner {};

inline QApplication& FramesApp() {
  static bool registered = [] {
    RegisterGridDynamicData();
    RegisterGridFrames();
    GridProgramOptions().TranslateByTag = [](int Tag) { return "T" + std::to_string(Tag); };
    GridSettings().GridAdvanceOptionsMask.Include(gaoZoom);
    return true;
  }();
  (void)registered;
  return testing_qt::TestApp<QApplication>();
}

}  // namespace quenda::test
