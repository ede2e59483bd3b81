/*
 * Pins down the small helpers around the grid: typed JSON reads and writes, string lists with
 * values, popup menus, and cell rectangles and coordinates. Each check feeds one helper directly
 * and needs no grid. The edge cases are the point: missing keys, wrong types, duplicates and reset
 * values.
 */
#include "grid/control/json_values.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "grid/control/grid_rects.h"
#include "grid/control/grid_strings.h"
#include "grid/control/popups.h"

namespace quenda {
namespace {

TEST(GridHelpers, TypedJsonReadsWithDefaults) {
  boost::json::object o = boost::json::parse(
                              R"({"f": false, "F": "False", "t": "false", "n": 12.7, "s": "41", "x": "abc",
                                  "o": {"a": 1}})")
                              .as_object();
  EXPECT_FALSE(JsonValueBool(o, "f", true));
  EXPECT_TRUE(JsonValueBool(o, "F", false));  // only the exact text "false" is false
  EXPECT_FALSE(JsonValueBool(o, "t", true));
  EXPECT_TRUE(JsonValueBool(o, "missing", true));
  // A fractional number is cut, not rounded: 12.7 gives 12. Text holding digits converts too,
  // while "abc" falls back to the default.
  EXPECT_EQ(JsonValueInt(o, "n", -1), 12);
  EXPECT_EQ(JsonValueInt(o, "s", -1), 41);
  EXPECT_EQ(JsonValueInt(o, "x", -1), -1);
  EXPECT_DOUBLE_EQ(JsonValueFloat(o, "n", 0), 12.7);
  EXPECT_EQ(JsonValueStr(o, "s", "d"), "41");
  // An object read as a string comes back as its compact JSON text, not as the default.
  EXPECT_EQ(JsonValueStr(o, "o", "d"), R"({"a":1})");
  EXPECT_EQ(JsonValueStr(o, "missing", "d"), "d");
  boost::json::object made;
  made.insert(JsonBoolPair("b", true));
  made.insert(JsonIntPair("i", 3));
  made.insert(JsonStrPair("s", "v"));
  made.insert(JsonFloatPair("f", 0.5));
  EXPECT_EQ(boost::json::serialize(made), R"({"b":true,"i":3,"s":"v","f":5E-1})");
}

TEST(GridHelpers, ListsMenusAndRectangles) {
  TGridStrings list;
  AddValueObject(list, "zero", 0);
  EXPECT_EQ(ValueObjectOfText(list, "zero"), 0);  // the marker reads as no value
  EXPECT_EQ(IndexOfValueObject(list, 0), 0);
  EXPECT_EQ(StringsAddUnique(list, "one"), 1);
  // Uniqueness ignores case, and -1 says that nothing was added.
  EXPECT_EQ(StringsAddUnique(list, "ONE"), -1);

  TGridPopupMenu menu;
  // A separator is dropped while the menu is empty, so a menu can't begin with one.
  PopupMenuAddSeparator(menu);
  EXPECT_TRUE(menu.Items.empty());
  menu.Add("Copy");
  PopupMenuAddSeparator(menu);
  EXPECT_TRUE(menu.Items.back()->IsSeparator());

  TGridRect reset;
  GridRectReset(reset);
  // A reset rectangle still counts one cell, so emptiness has to be asked with GridRectIsEmpty and
  // not with the count.
  EXPECT_EQ(GridRectCellCount(reset), 1);
  EXPECT_TRUE(GridRectIsEmpty(reset));
  // The corners are reversed, columns 3 to 1 and rows 5 to 2, yet cell (2,4) counts as inside.
  EXPECT_TRUE(GridRectContains({3, 5, 1, 2}, 2, 4));
  TGridCoord c;
  GridCoordReset(c);
  // After a reset the first minimum is taken as it is. The maximum then works per axis: column 7
  // beats 3, row 12 beats 9.
  GridCoordMin(c, 7, 9);
  EXPECT_EQ(c, (TGridCoord{7, 9}));
  GridCoordMax(c, 3, 12);
  EXPECT_EQ(c, (TGridCoord{7, 12}));
}

}  // namespace
}  // namespace quenda
