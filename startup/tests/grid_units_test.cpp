// The grid units' start-up and shutdown as the program's start-up runs them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "grid/control/grid_clipboard.h"
#include "grid/control/grid_startup.h"
#include "grid/control/string_grid.h"
#include "startup/business_startup.h"

namespace quenda {
namespace {

// Exit codes of the program below.
enum { kFreedAtEnd = 0, kNotStarted = 2, kHostsChangeLost = 3, kNotFreed = 4 };

// A program that starts the business layer: the grid units' start-up puts back a default changed
// before it, a default the host changes after it stands (a second start changes nothing), and
// when the program ends the grid units free what all grids share.
[[noreturn]] void Program() {
  GridClipboardExists();  // what the check at the end reads is made before it is registered
  GridAfterSelectCellListeners();
  std::atexit([] {
    const bool freed = !GridClipboardExists() && GridAfterSelectCellListeners().empty();
    std::_Exit(freed ? kFreedAtEnd : kNotFreed);
  });
  GridSettings().GridSortEnabled = false;
  GridAfterSelectCellListeners().push_back([](TMarluxStringGrid&, int, int) {});
  StartBusinessLayer();
  if (!GridSettings().GridSortEnabled || !GridAfterSelectCellListeners().empty()) std::_Exit(kNotStarted);
  GridSettings().GridAdvanceOptionsMask.Include(gaoCutToClipboard);
  StartBusinessLayer();
  TMarluxStringGrid grid;
  grid.AdvanceOptions.Include(gaoCutToClipboard);
  if (!grid.CheckAdvanceOptions(gaoCutToClipboard)) std::_Exit(kHostsChangeLost);
  GridClipboard();
  GridAfterSelectCellListeners().push_back([](TMarluxStringGrid&, int, int) {});
  std::exit(0);
}

TEST(GridUnitsAtStartUp, TheProgramsStartUpSetsTheGridDefaultsAndItsEndFreesWhatGridsShare) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a program of its own, started afresh
  EXPECT_EXIT(Program(), ::testing::ExitedWithCode(kFreedAtEnd), "");
}

}  // namespace
}  // namespace quenda
