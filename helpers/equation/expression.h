// Expression: the one arithmetic evaluator of the program. Calculation-unit equations and the
// grid's calculated columns compile their formulas with it.
//
// Syntax: numbers ("12", "0.5", "1e3"), names (letters, digits, "_" and any non-ASCII
// letter, not starting with a digit), + - * / with the usual precedence, unary minus,
// parentheses, the comparisons = <> < <= > >= (1 when true, else 0) and the function
// IF(x, y, z), which gives y when x equals 1 and z otherwise. Function names ignore case.
// Malformed input, an unknown name and division by zero raise ExpressionError with the
// position (0-based, in bytes) where the problem lies; nothing else is thrown.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quenda {

class ExpressionError : public std::runtime_error {
 public:
  ExpressionError(const std::string& message, size_t position)
      : std::runtime_error(message + " at position " + std::to_string(position)), position_(position) {}
  size_t position() const { return position_; }

 private:
  size_t position_;
};

struct ExprToken {
  enum Kind { Number, Name, Operator, LParen, RParen, Comma };
  Kind kind;
  double number = 0;
  std::string text;  // the name or the operator
  size_t position = 0;
};

// Splits a text into tokens; raises ExpressionError on a character that starts no token.
std::vector<ExprToken> TokenizeExpression(std::string_view text);

class Expression {
 public:
  using Lookup = std::function<std::optional<double>(const std::string& name)>;

  static Expression Compile(std::string_view text);
  static Expression Compile(std::vector<ExprToken> tokens);

  double Evaluate(const Lookup& names = nullptr) const;
  // The names the expression reads, in order of first appearance.
  const std::vector<std::string>& Names() const { return names_; }

  struct Node;

 private:
  std::vector<Node> nodes_;
  int root_ = -1;
  std::vector<std::string> names_;
  friend class ExpressionParser;
};

struct Expression::Node {
  enum Op { Num, Var, Neg, Add, Sub, Mul, Div, Eq, Ne, Lt, Le, Gt, Ge, If };
  Op op = Num;
  double value = 0;
  std::string name;
  int a = -1, b = -1, c = -1;
  size_t position = 0;
};

}  // namespace quenda
