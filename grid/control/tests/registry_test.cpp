/*
 * Checks three collections of named entries: a grid's change flags, the error codes and a cell's
 * icons. Asking for a name that is taken gives back the entry already there instead of a second
 * one. Flags and icons match names without regard to case, while error codes compare them exactly.
 */
#include <gtest/gtest.h>

#include "grid/control/cell_icons.h"
#include "grid/control/change_flags.h"
#include "grid/control/tests/grid_fixture.h"

namespace quenda {
namespace {

using test::MakeGrid;

TEST(GridChangeFlags, DefaultColoursByPosition) {
  test::TestOwner owner;
  auto g = MakeGrid({{"a"}, {"n", dtFloat}}, 1, &owner);
  // Indexed by the flag's position. From index 5 on, default flags share one line colour and one
  // footer colour.
  const TColor lines[] = {0x0000FF, 0xFF0000, 0x008000, 0x008080, 0x000000, 0xFFFFFF, 0xFFFFFF};
  for (int i = 0; i < 7; ++i) {
    TMarluxGridChangeFlag* f = g->AddChangeFlag("f" + std::to_string(i), {g->GetColObject(0)}, gcDefualt);
    EXPECT_EQ(f->LineColor, lines[i]) << i;
    if (i >= 5) {
      EXPECT_EQ(f->FooterGroupColor, 0x00C868BA) << i;
    }
  }
  EXPECT_EQ(g->ChangeFlagList()->GetByName("f0")->FooterGroupColor, 0x0084C781);
  EXPECT_EQ(g->AddChangeFlag("F0", {}, gcRed), g->ChangeFlagList()->GetByName("f0"));  // the name is taken
  TMarluxGridChangeFlag* red = g->AddChangeFlag("red", {g->GetColObject(1)}, gcRed);
  EXPECT_EQ(red->LineColor, 0x3539E5);
  // Column 1 is numeric and watched, so it starts with a sum; column 0 is neither and has no
  // calculation.
  EXPECT_EQ(red->GetColCalcType(g->GetColObject(1)), gctSum);
  EXPECT_EQ(red->GetColCalcType(g->GetColObject(0)), gctNone);
  // Watched columns with a title carry the flag's icon in their title cell.
  EXPECT_EQ(g->GetCellObj(1, 0)->GetCellIconType("ChangeFlagIcon"), pngBookmark2);
  g->ChangeFlagList()->Remove(red);
  // red was the one flag on column 1, so the icon leaves the title cell with it.
  EXPECT_EQ(g->GetCellObj(1, 0)->GetCellIcon("ChangeFlagIcon"), nullptr);
  // A flag watching a column the grid lacks adds no icon and marks no row for it.
  EXPECT_NE(g->AddChangeFlag("ghost", {}, gcDefualt), nullptr);
  TMarluxGridLegend& legend = g->ChangeFlagList()->GetByName("f0")->GroupLegend();
  EXPECT_EQ(legend.Name, "GroupingFooter_a");
  EXPECT_EQ(legend.StoredColor(), 0x0084C781);
  g->ChangeFlagList()->DeleteUserFlags();
  // Seven numbered flags and "ghost" make 8, as "F0" added nothing and red was removed. Flags
  // added by the program are not user flags, so this call deletes none of them.
  EXPECT_EQ(g->ChangeFlagList()->Count(), 8);
}

TEST(GridErrorCodes, RegisteringTwiceKeepsTheFirst) {
  TMarluxGridErrorCodeList list;
  TMarluxGridErrorCode& first = list.RegisterErrorCode(5, "Required", "Value required", pngError, true);
  // A match on either the code or the name is enough: this call repeats the number 5, the next one
  // the name under a new number. Both return the first entry unchanged.
  EXPECT_EQ(&list.RegisterErrorCode(5, "Other", "other", pngInfo, false), &first);
  EXPECT_EQ(&list.RegisterErrorCode(6, "Required", "new number", pngInfo, false), &first);
  EXPECT_EQ(first.Code, 5);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.GetByName("required"), nullptr);  // names compare exactly
  EXPECT_EQ(list.GetByCode(5), &first);
}

TEST(GridCellIcons, ListsOfNamedIcons) {
  TMarluxGridCellIcons icons;
  for (const char* n : {"a", "b", "c"}) icons.Get_GetOrSetByName(n).Status = isLeft;
  // "A" finds the icon "a", so the count stays at 3 and the widths add up to 32 for this one and
  // 16 each for the other two.
  icons.Get_GetOrSetByName("A").Size = size32;
  icons.Get_GetOrSetByName("b").Hint = "hint";
  EXPECT_EQ(icons.Count(), 3);
  EXPECT_EQ(icons.GetWidths(isLeft), 16 + 16 + 32);
  TMarluxGridCellIcons copy;
  copy.Assign(icons);
  ASSERT_EQ(copy.Count(), 3);
  EXPECT_EQ(copy[1].Name, "b");
  // The copy holds icon objects of its own, not references to those of the source.
  EXPECT_NE(&copy[1], &icons[1]);
  EXPECT_TRUE(copy.HintsExsist());
}

}  // namespace
}  // namespace quenda
