/*
 * Pins down the array helpers with small literal arrays: uniqueness, search, removal, joining and
 * the reading of comma text. The expected arrays state order as well as content, so a change that
 * reorders results fails here.
 */
#include "core/types/arrays.h"

#include <gtest/gtest.h>

namespace quenda {
namespace {

TEST(IntArray, AddRespectsUniqueAndReportsIt) {
  IntArray a;
  EXPECT_TRUE(IntArrayAdd(3, a, true));
  EXPECT_FALSE(IntArrayAdd(3, a, true));
  EXPECT_TRUE(IntArrayAdd(3, a, false));
  EXPECT_EQ(a, (IntArray{3, 3}));
  // 3 is skipped because it is present; the pair already in the array stays, since unique only
  // looks at the value being added.
  IntArrayAddArray({1, 3, 4}, a, false, true);
  EXPECT_EQ(a, (IntArray{3, 3, 1, 4}));
  IntArrayAddArray({5, 5}, a, true, false);
  EXPECT_EQ(a, (IntArray{5, 5}));
}

TEST(IntArray, SearchRemoveAndDistinct) {
  IntArray a{4, 7, 4, 9, 7};
  EXPECT_EQ(IntArrayIndexOf(7, a), 1);
  EXPECT_EQ(IntArrayIndexOf(8, a), -1);
  EXPECT_TRUE(IntArrayContains(9, a));
  EXPECT_FALSE(IntArrayContains(0, {}));
  IntArray d = a;
  IntArrayDistinct(d);
  EXPECT_EQ(d, (IntArray{4, 7, 9}));
  IntArray r = a;
  EXPECT_TRUE(IntArrayRemove(4, r, true));
  EXPECT_EQ(r, (IntArray{7, 9, 7}));
  r = a;
  IntArrayRemove(4, r, false);  // keeps only the matching value
  EXPECT_EQ(r, (IntArray{4, 4}));
  EXPECT_TRUE(IntArraySame({1, 2}, {1, 2}));
  EXPECT_FALSE(IntArraySame({1, 2}, {2, 1}));
  EXPECT_FALSE(IntArraySame({1}, {1, 1}));
}

TEST(IntArray, JoinsAndReadsCommaText) {
  EXPECT_EQ(IntArrayJoin({1, -2, 30}, ","), "1,-2,30");
  EXPECT_EQ(IntArrayJoin({1, 2}, " or id="), "1 or id=2");
  EXPECT_EQ(IntArrayJoin({}, ","), "");
  EXPECT_EQ(IntsToCommaText({1, 2, 3}), "1,2,3");
  EXPECT_EQ(IntsToCommaText({}), "");
  // Starts filled and is reused by each case, so a missing clear would show as leftover values.
  IntArray ids{99};
  struct Case {
    std::string text;
    IntArray out;
  } cases[] = {
      {"3,x,5", {3, 0, 5}},
      {"3, 3 ,7", {3, 3, 7}},
      {"1;DROP TABLE t", {0, 0, 0}},  // items end at blanks; none of them is a number
      {"", {}},
  };
  for (const auto& c : cases) {
    CommaTextToIntArray(c.text, ids);
    EXPECT_EQ(ids, c.out) << c.text;
  }
}

TEST(StrArray, AddSearchAndJoin) {
  StrArray s;
  EXPECT_TRUE(StrArrayAdd("Cash", s, true));
  EXPECT_TRUE(StrArrayAdd("cash", s, true));  // the comparison keeps case
  EXPECT_FALSE(StrArrayAdd("Cash", s, true));
  EXPECT_TRUE(StrArrayContains(s, "cash"));
  // No element equals "as"; only the partial search finds it, first inside "Cash".
  EXPECT_EQ(StrArrayIndexOf("as", s), -1);
  EXPECT_EQ(StrArrayIndexOf("as", s, true), 0);
  StrArrayAddArray({"o'k", "Cash"}, s, false, true);
  EXPECT_EQ(s, (StrArray{"Cash", "cash", "o'k"}));
  EXPECT_EQ(StrArrayJoin(s, ",", false), "Cash,cash,o'k");
  // The quote and the backslash are each doubled: the second SQL literal holds two backslashes
  // once C++ has read its four.
  EXPECT_EQ(StrArrayJoin({"o'k", "a\\b"}, ",", true), "'o''k','a\\\\b'");
  StrArrayAddArray({"x"}, s, true, false);
  EXPECT_EQ(s, StrArray{"x"});
}

TEST(FloatArray, AddRespectsUnique) {
  FloatArray f;
  EXPECT_TRUE(FloatArrayAdd(1.5, f, true));
  EXPECT_FALSE(FloatArrayAdd(1.5, f, true));
  EXPECT_TRUE(FloatArrayAdd(1.5, f, false));
  EXPECT_EQ(f.size(), 2u);
}

}  // namespace
}  // namespace quenda
