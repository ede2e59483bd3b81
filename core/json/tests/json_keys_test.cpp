/*
 * Checks how json::ToInt and json::ToFloat turn loosely typed JSON into numbers, falling back to
 * the caller's default, and how that fallback affects level filtering in TJsonHelper.
 */
#include "core/json/json_keys.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include "core/json/json_helper.h"

namespace quenda {
namespace {

namespace bj = boost::json;

// Numbers past the int64 limits give 7 instead of being clamped, in text as well; 2^63 is one too
// many. Fractions are cut towards zero: -2.9 gives -2.
TEST(JsonKeys, ToIntGivesTheDefaultForWhatNoInt64Holds) {
  struct Case {
    const char* json;
    int64_t out;
  } cases[] = {{"-1e20", 7},
               {"2.6e21", 7},
               {"18446744073709551615", 7},
               {"9223372036854775808", 7},
               {R"("-1e20")", 7},
               {R"("nan")", 7},
               {R"("inf")", 7},
               {"9223372036854775807", INT64_MAX},
               {"-9223372036854775808", INT64_MIN},
               {"-2.9", -2},
               {R"(" 12.7 ")", 12},
               {"true", 1}};
  for (const auto& c : cases) {
    const bj::value v = bj::parse(c.json);
    EXPECT_EQ(json::ToInt(&v, 7), c.out) << c.json;
  }
  const bj::value text_inf = "inf";
  EXPECT_EQ(json::ToFloat(&text_inf, 7), 7);
}

// Both levels fall back to 0 and pass the limit 0; clamping "1e300" to the largest integer would
// drop high.
TEST(JsonKeys, FormLevelsBeyondTheIntegerRangeCountAsLevelZero) {
  TJsonHelper form;
  form.parse(R"({"cat":[{"controls":[{"ControlName":"low","ControlLevel":-1e20},
                                     {"ControlName":"high","ControlLevel":"1e300"}]}]})",
             true, 0);
  EXPECT_NE(form.GetControl("low"), nullptr);
  EXPECT_NE(form.GetControl("high"), nullptr);
}

}  // namespace
}  // namespace quenda
