/*
 * A grid built with no arguments starts with five columns.
 */
#include <gtest/gtest.h>

#include "grid/control/string_grid.h"

namespace quenda {
namespace {

TEST(GridCell, Placeholder) {
  TMarluxStringGrid g;
  EXPECT_EQ(g.ColCount(), 5);
}

}  // namespace
}  // namespace quenda
