#include "helpers/equation/marlux_equation.h"

#include <gtest/gtest.h>

namespace quenda {
namespace {

TMarluxEquationElements LineElements() {
  TMarluxEquationElements e;
  for (auto [name, value] : {std::pair{"Amount", 1.0}, {"m_length", 2.0}, {"m_width", 3.0}, {"m_height", 0.0},
                             {"m_count", 0.0}, {"price", 10.0}, {"X1", 0.0}})
    e.push_back({name, name, value, 0, 0});
  return e;
}

double Value(const TMarluxEquationElements& e, const std::string& name) {
  for (const auto& x : e)
    if (x.ElementName == name) return x.ElementValue;
  ADD_FAILURE() << name;
  return 0;
}

TEST(TMarluxEquation, TheUpgradedDimensionEquationComputesTheAmount) {
  // Length with factor 2, times the width: as the calculation-unit upgrade stores it.
  const std::string stored =
      "1^0^0^0^Y^N^Amount@5^0^0^0^Y^N^=@0^2^0^0^Y^N^@2^0^0^0^Y^N^*@1^0^0^0^Y^N^m_length"
      "@2^0^0^0^Y^N^*@1^0^0^0^Y^N^m_width";
  auto elements = LineElements();
  TMarluxEquation::CalcEquation([&](int id) { return id == 7 ? stored : ""; }, elements, 7);
  EXPECT_EQ(Value(elements, "Amount"), 12);
  EXPECT_EQ(elements[0].LeftSideCount, 1);
  EXPECT_EQ(elements[1].RightSideCount, 1);
  EXPECT_EQ(Value(elements, "m_length"), 2);  // only the target changes

  // A unit with no dimension flags: the right side is empty and nothing changes.
  elements = LineElements();
  TMarluxEquation::FromString("1^0^0^0^Y^N^Amount@5^0^0^0^Y^N^=").Calc(elements);
  EXPECT_EQ(Value(elements, "Amount"), 1);
  TMarluxEquation::FromString("").Calc(elements);
  EXPECT_EQ(Value(elements, "Amount"), 1);
}

TEST(TMarluxEquation, AssignmentsChainAndVariablesShapeTheirValues) {
  auto elements = LineElements();
  // X1 = (m_length + m_width) ; Amount = X1 * 2.4 rounded up to a multiple of 5 ; price = |m_height - 4|
  const std::string stored =
      "1^0^0^0^N^N^X1@5^0^0^0^N^N^=@2^0^0^0^N^N^(@1^0^0^0^N^N^m_length@2^0^0^0^N^N^+@1^0^0^0^N^N^m_width"
      "@2^0^0^0^N^N^)@1^0^0^5^Y^N^Amount@5^0^0^0^N^N^=@1^0^0^0^N^N^X1@2^0^0^0^N^N^*@0^2.4^0^0^N^N^"
      "@1^0^0^0^N^Y^price@5^0^0^0^N^N^=@1^0^0^0^N^N^m_height@2^0^0^0^N^N^-@0^4^0^0^N^N^";
  TMarluxEquation::FromString(stored).Calc(elements);
  EXPECT_EQ(Value(elements, "X1"), 5);
  EXPECT_EQ(Value(elements, "Amount"), 15);  // 12 rounded up to a multiple of 5
  EXPECT_EQ(Value(elements, "price"), 4);

  struct Case { const char* flags; double want; };  // RoundUp, RoundNearest on 12 with a step of 5
  for (Case c : {Case{"N^N^Amount^N", 10}, {"Y^N^Amount^N", 15}, {"N^N^Amount^Y", 10}, {"Y^N^Amount^Y", 10}}) {
    elements = LineElements();
    TMarluxEquation::FromString(std::string("1^0^0^5^") + c.flags + "@5^0^0^0^N^N^=@0^12^0^0^N^N^").Calc(elements);
    EXPECT_EQ(Value(elements, "Amount"), c.want) << c.flags;
  }
  elements = LineElements();  // 13 to the nearest 5
  TMarluxEquation::FromString("1^0^0^5^N^N^Amount^Y@5^0^0^0^N^N^=@0^13^0^0^N^N^").Calc(elements);
  EXPECT_EQ(Value(elements, "Amount"), 15);
  elements = LineElements();  // a missing element reads as its default; 0.1 steps without binary noise
  TMarluxEquation::FromString("1^0^0^0.1^Y^N^Amount@5^0^0^0^N^N^=@1^0^0.3^0^N^N^absent@2^0^0^0^N^N^*@0^1^0^0^N^N^")
      .Calc(elements);
  EXPECT_DOUBLE_EQ(Value(elements, "Amount"), 0.3);
}

TEST(TMarluxEquation, QuotedFieldsAndOperatorTexts) {
  TMarluxEquationVariable v = TMarluxEquation::StringToExperVar("1^0^0^0^N^N^!a^b!!c@d!^Y^ignored");
  EXPECT_EQ(v.VarName, "a^b!c@d");
  EXPECT_TRUE(v.RoundNearest);
  auto elements = LineElements();
  elements.push_back({"a^b!c@d", "", 7, 0, 0});
  TMarluxEquation::FromString("1^0^0^0^N^N^Amount@5^0^0^0^N^N^=@1^0^0^0^N^N^!a^b!!c@d!@2^0^0^0^N^N^- 1").Calc(elements);
  EXPECT_EQ(Value(elements, "Amount"), 6);
}

TEST(TMarluxEquation, MalformedEquationsRaiseAClearError) {
  const char* bad[] = {
      "1^0^0^0^N^N",                                                  // six fields
      "7^0^0^0^N^N^Amount@5^0^0^0^N^N^=@0^1^0^0^N^N^",                 // unknown type
      "0^1^0^0^N^N^@5^0^0^0^N^N^=",                                    // no element first
      "1^0^0^0^N^N^nothing@5^0^0^0^N^N^=@0^1^0^0^N^N^",                // unknown target
      "1^0^0^0^N^N^Amount@5^0^0^0^N^N^=@0^1^0^0^N^N^@2^0^0^0^N^N^*",   // missing operand
      "1^0^0^0^N^N^Amount@5^0^0^0^N^N^=@0^1^0^0^N^N^@0^2^0^0^N^N^",    // two values in a row
      "1^0^0^0^N^N^Amount@5^0^0^0^N^N^=@0^1^0^0^N^N^@2^0^0^0^N^N^/@0^0^0^0^N^N^",  // division by zero
      "1^0^0^0^N^N^Amount@5^0^0^0^N^N^=@5^0^0^0^N^N^=",                // misplaced "="
      "1^0^0^0^N^N^Amount@5^0^0^0^N^N^=@2^0^0^0^N^N^$",                // not an operator
      "1^0^0^0^N^N^!Amount",                                           // unterminated quote
  };
  for (const char* text : bad) {
    auto elements = LineElements();
    EXPECT_THROW(TMarluxEquation::FromString(text).Calc(elements), ExpressionError) << text;
  }
  try {
    auto elements = LineElements();
    TMarluxEquation::FromString("1^0^0^0^N^N^nothing@5^0^0^0^N^N^=@0^1^0^0^N^N^").Calc(elements);
  } catch (const ExpressionError& e) {
    EXPECT_NE(std::string(e.what()).find("Unknown element 'nothing'"), std::string::npos);
  }
}

}  // namespace
}  // namespace quenda
