/*
 * Runs formulas from text to result and compares values, collected names and the positions carried
 * by errors.
 */
#include "helpers/equation/expression.h"

#include <gtest/gtest.h>

#include <map>

namespace quenda {
namespace {

double Eval(const std::string& text, const std::map<std::string, double>& vars = {}) {
  // A name missing from the map answers nullopt, which the evaluator turns into an error.
  return Expression::Compile(text).Evaluate([&](const std::string& n) -> std::optional<double> {
    auto it = vars.find(n);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  });
}

TEST(Expression, EvaluatesArithmeticComparisonsAndIf) {
  std::map<std::string, double> v{{"Price", 2.5}, {"Qty", 4}, {"m_length", 3}, {"طول", 2}, {"_PRE_x", 1}};
  struct Case { const char* text; double want; };
  const Case cases[] = {
      {"1 + 2 * 3", 7},       {"(1 + 2) * 3", 9},     {"10 / 4 - 1", 1.5},    {"2 - 3 - 4", -5},
      {"-2 * -3", 6},         {"+-+2", -2},           {"1.5e2 + .5", 150.5},  {"Price * Qty", 10},
      {"طول * m_length", 6},  {"_PRE_x + 1", 2},      {"3 > 2", 1},           {"3 <= 2", 0},
      {"2 <> 2", 0},          {"2 = 2", 1},           {"IF(1, 5, 6)", 5},     {"if(2, 5, 6)", 6},
      {"IF(Qty > 3, Price, 0) * 2", 5},               {"IF(0, 1 / 0, 7)", 7},  // the branch not taken is not evaluated
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(Eval(c.text, v), c.want) << c.text;
  // Names are known after compiling alone, and the second "a" adds no entry.
  EXPECT_EQ(Expression::Compile("a + b * a").Names(), (std::vector<std::string>{"a", "b"}));
}

TEST(Expression, MalformedInputRaisesWithThePosition) {
  struct Case { const char* text; size_t position; };
  // Input that stops too early is reported at its length, as "1 +" at 3; other cases point at the
  // offending token, as the second number of "1 2" at 2.
  const Case cases[] = {
      {"", 0}, {"1 +", 3}, {"(1 + 2", 6}, {"1 + 2)", 5}, {"1 2", 2}, {"* 3", 0}, {"3 $ 4", 2},
      {"1..2", 0}, {"SUM(1)", 0}, {"IF(1, 2)", 7}, {"x +", 3}, {"()", 1},
  };
  for (const Case& c : cases) {
    try {
      // x has a value, so "x +" can fail only on its syntax.
      Eval(c.text, {{"x", 1}});
      ADD_FAILURE() << "no error for [" << c.text << "]";
    } catch (const ExpressionError& e) {
      EXPECT_EQ(e.position(), c.position) << c.text << ": " << e.what();
    }
  }
  EXPECT_THROW(Eval("1 / (2 - 2)"), ExpressionError);
  EXPECT_THROW(Eval("unknown * 2"), ExpressionError);
  // The depth limit stops this long before the missing ")" could be noticed.
  EXPECT_THROW(Eval(std::string(100000, '(') + "1"), ExpressionError);  // no stack overflow
  EXPECT_THROW(Expression().Evaluate(), ExpressionError);
}

}  // namespace
}  // namespace quenda
