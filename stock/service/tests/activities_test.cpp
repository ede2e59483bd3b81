#include <gtest/gtest.h>

#include "stock/service/activities.h"

namespace quenda {
namespace {

TEST(ActivitiesTest, LookupAnswersTheEarliestOfRepeatedIds) {
  TActivities list;
  list.AddItem(4, "first");
  list.AddItem(4, "second");
  list.AddItem(5, "other");
  ASSERT_NE(list.GetActivityByWindowsId(4), nullptr);
  EXPECT_EQ(list.GetActivityByWindowsId(4)->Windows_name, "first");
  EXPECT_EQ(list.GetActivityByWindowsId(6), nullptr);
  list.Clear();
  EXPECT_EQ(list.GetActivityByWindowsId(5), nullptr);
  EXPECT_EQ(TActivities::Global().Count(), 0u);
}

}  // namespace
}  // namespace quenda
