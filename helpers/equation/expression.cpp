/*
 * Turns formula text into a number in stages. The tokenizer cuts the text into tokens that carry
 * their position, ExpressionParser builds them into a flat node list inside an Expression, and
 * Eval walks that list from its root. Nodes refer to their operands by index, so an operand is
 * added before the node that uses it. Compiling only collects names; their values are asked for at
 * evaluation, so one compiled Expression can be evaluated again with other values.
 */
#include "helpers/equation/expression.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <initializer_list>

namespace quenda {

namespace {

// Any byte from 0x80 up counts as a letter, so a UTF-8 name passes whole without being decoded.
// The parameter is unsigned because isalpha is undefined for negative values.
bool NameStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool NamePart(unsigned char c) { return NameStart(c) || std::isdigit(c); }

// Takes digits and dots greedily and leaves the judging to the caller: "1..2" comes back as one
// piece and is then refused as a number.
size_t NumberEnd(std::string_view t, size_t i) {
  while (i < t.size() && (std::isdigit(static_cast<unsigned char>(t[i])) || t[i] == '.')) ++i;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    size_t j = i + 1;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    // The exponent belongs to the number only when a digit follows. "1e3" is taken whole, while
    // "2em" ends after the 2 and leaves "em" to become a name.
    if (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j]))) {
      while (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j]))) ++j;
      return j;
    }
  }
  return i;
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

constexpr int kMaxDepth = 200;  // deeper nesting is refused rather than risking the stack

}  // namespace

std::vector<ExprToken> TokenizeExpression(std::string_view t) {
  std::vector<ExprToken> out;
  // The loop header does not advance i; each branch must move it or throw.
  for (size_t i = 0; i < t.size();) {
    unsigned char c = static_cast<unsigned char>(t[i]);
    if (std::isspace(c)) {
      ++i;
    } else if (std::isdigit(c) || (c == '.' && i + 1 < t.size() && std::isdigit(static_cast<unsigned char>(t[i + 1])))) {
      size_t end = NumberEnd(t, i);
      double v = 0;
      auto [ptr, ec] = std::from_chars(t.data() + i, t.data() + end, v);
      // Both checks are needed: ec catches a value out of range such as "1e999", ptr a piece read
      // only in part, such as "1.5.2", where reading stops after 1.5.
      if (ec != std::errc() || ptr != t.data() + end) throw ExpressionError("Malformed number", i);
      out.push_back({ExprToken::Number, v, std::string(t.substr(i, end - i)), i});
      i = end;
    } else if (NameStart(c)) {
      size_t end = i;
      while (end < t.size() && NamePart(static_cast<unsigned char>(t[end]))) ++end;
      out.push_back({ExprToken::Name, 0, std::string(t.substr(i, end - i)), i});
      i = end;
    } else if (c == '(' || c == ')' || c == ',') {
      out.push_back({c == '(' ? ExprToken::LParen : c == ')' ? ExprToken::RParen : ExprToken::Comma, 0, std::string(1, c), i});
      ++i;
    } else if (std::string_view("+-*/=<>").find(static_cast<char>(c)) != std::string_view::npos) {
      std::string op(1, static_cast<char>(c));
      // Joins "<=", "<>" and ">=" into one token. "=<" stays two tokens, which the parser refuses
      // as a missing operand.
      if (i + 1 < t.size() && ((c == '<' && (t[i + 1] == '=' || t[i + 1] == '>')) || (c == '>' && t[i + 1] == '='))) op += t[i + 1];
      out.push_back({ExprToken::Operator, 0, op, i});
      i += op.size();
    } else {
      throw ExpressionError(std::string("Unexpected character '") + static_cast<char>(c) + "'", i);
    }
  }
  return out;
}

// Recursive descent over the tokens into the node list of an Expression.
class ExpressionParser {
 public:
  // The Expression is held by reference and filled in place. `end` is the position reported when
  // the tokens run out.
  ExpressionParser(Expression& e, std::vector<ExprToken> tokens, size_t end) : e_(e), t_(std::move(tokens)), end_(end) {}

  void Run() {
    if (t_.empty()) throw ExpressionError("Empty expression", end_);
    e_.root_ = Comparison(0);
    // A complete expression must use up the tokens: "1 2" parses the 1 and fails here at position
    // 2.
    if (i_ < t_.size()) throw ExpressionError("Unexpected '" + t_[i_].text + "'", t_[i_].position);
  }

 private:
  using Node = Expression::Node;

  bool IsOp(const char* op) const { return i_ < t_.size() && t_[i_].kind == ExprToken::Operator && t_[i_].text == op; }
  bool Is(ExprToken::Kind k) const { return i_ < t_.size() && t_[i_].kind == k; }
  size_t Pos() const { return i_ < t_.size() ? t_[i_].position : end_; }

  // Returns an index because a pointer would dangle once the vector grows.
  int Add(Node n) {
    e_.nodes_.push_back(std::move(n));
    return static_cast<int>(e_.nodes_.size()) - 1;
  }
  int Binary(Node::Op op, int a, int b, size_t pos) { return Add({op, 0, "", a, b, -1, pos}); }

  // Accepts at most one comparison per level, so "1 < 2 < 3" leaves the second "<" over and is
  // refused; "(1 < 2) < 3" is fine.
  int Comparison(int depth) {
    int left = Additive(depth);
    static const std::pair<const char*, Node::Op> ops[] = {{"=", Node::Eq}, {"<>", Node::Ne}, {"<", Node::Lt},
                                                            {"<=", Node::Le}, {">", Node::Gt}, {">=", Node::Ge}};
    for (auto [text, op] : ops) {
      if (!IsOp(text)) continue;
      size_t pos = Pos();
      ++i_;
      return Binary(op, left, Additive(depth), pos);
    }
    return left;
  }

  using OpList = std::initializer_list<std::pair<const char*, Node::Op>>;

  // One level of left-associative operators over the operands of the next level.
  int LeftAssociative(int depth, OpList ops, int (ExpressionParser::*operand)(int)) {
    int left = (this->*operand)(depth);
    for (;;) {
      auto it = std::find_if(ops.begin(), ops.end(), [&](const auto& o) { return IsOp(o.first); });
      if (it == ops.end()) return left;
      // Taken before the operand is parsed, which moves i_, so a later division by zero points at
      // its "/".
      size_t pos = Pos();
      ++i_;
      // Folding the result back into left groups from the left: "2 - 3 - 4" becomes (2 - 3) - 4 =
      // -5.
      left = Binary(it->second, left, (this->*operand)(depth), pos);
    }
  }

  // Precedence comes from the layering: operands here are whole terms, so "1 + 2 * 3" has its
  // product built before the sum and gives 7.
  int Additive(int depth) { return LeftAssociative(depth, {{"+", Node::Add}, {"-", Node::Sub}}, &ExpressionParser::Term); }
  int Term(int depth) { return LeftAssociative(depth, {{"*", Node::Mul}, {"/", Node::Div}}, &ExpressionParser::Unary); }

  int Unary(int depth) {
    // Nested signs, parentheses and IF arguments all come back through here with depth + 1, so
    // this one check bounds the parser's recursion.
    if (depth > kMaxDepth) throw ExpressionError("Expression nested too deeply", Pos());
    if (IsOp("+")) {
      ++i_;
      return Unary(depth + 1);
    }
    if (IsOp("-")) {
      size_t pos = Pos();
      ++i_;
      return Add({Node::Neg, 0, "", Unary(depth + 1), -1, -1, pos});
    }
    return Primary(depth);
  }

  int Primary(int depth) {
    if (i_ >= t_.size()) throw ExpressionError("Missing operand", end_);
    const ExprToken& tok = t_[i_];
    switch (tok.kind) {
      case ExprToken::Number:
        ++i_;
        return Add({Node::Num, tok.number, "", -1, -1, -1, tok.position});
      case ExprToken::Name:
        ++i_;
        // Calls branch off before the name is recorded, so IF does not appear in Names().
        if (Is(ExprToken::LParen)) return Call(tok, depth);
        if (std::find(e_.names_.begin(), e_.names_.end(), tok.text) == e_.names_.end()) e_.names_.push_back(tok.text);
        return Add({Node::Var, 0, tok.text, -1, -1, -1, tok.position});
      case ExprToken::LParen: {
        ++i_;
        // Starts again at the lowest precedence, so a comparison may stand in parentheses: "(1 <
        // 2) * 3" gives 3. No node is added for the parentheses themselves.
        int inner = Comparison(depth + 1);
        Expect(ExprToken::RParen, "')'");
        return inner;
      }
      default: throw ExpressionError("Missing operand before '" + tok.text + "'", tok.position);
    }
  }

  int Call(const ExprToken& name, int depth) {
    if (Upper(name.text) != "IF") throw ExpressionError("Unknown function '" + name.text + "'", name.position);
    ++i_;  // "("
    int x = Comparison(depth + 1);
    Expect(ExprToken::Comma, "','");
    int y = Comparison(depth + 1);
    Expect(ExprToken::Comma, "','");
    int z = Comparison(depth + 1);
    Expect(ExprToken::RParen, "')'");
    return Add({Node::If, 0, "", x, y, z, name.position});
  }

  void Expect(ExprToken::Kind k, const char* what) {
    // Points at the token found instead, or at the end: "IF(1, 2)" fails at its ")", position 7,
    // and "(1 + 2" at 6.
    if (!Is(k)) throw ExpressionError(std::string("Expected ") + what, Pos());
    ++i_;
  }

  Expression& e_;
  std::vector<ExprToken> t_;
  size_t end_;
  size_t i_ = 0;
};

Expression Expression::Compile(std::string_view text) {
  Expression e;
  ExpressionParser(e, TokenizeExpression(text), text.size()).Run();
  return e;
}

Expression Expression::Compile(std::vector<ExprToken> tokens) {
  Expression e;
  // Running out of tokens is reported just behind the last one: position 3 with a text of one
  // character gives 4.
  size_t end = tokens.empty() ? 0 : tokens.back().position + tokens.back().text.size();
  ExpressionParser(e, std::move(tokens), end).Run();
  return e;
}

namespace {

double Eval(const std::vector<Expression::Node>& nodes, int i, const Expression::Lookup& names) {
  using Node = Expression::Node;
  const Node& n = nodes[static_cast<size_t>(i)];
  auto at = [&](int k) { return Eval(nodes, k, names); };
  switch (n.op) {
    case Node::Num: return n.value;
    case Node::Var: {
      // With no Lookup given, each name counts as unknown.
      std::optional<double> v = names ? names(n.name) : std::nullopt;
      if (!v) throw ExpressionError("Unknown name '" + n.name + "'", n.position);
      return *v;
    }
    case Node::Neg: return -at(n.a);
    case Node::Add: return at(n.a) + at(n.b);
    case Node::Sub: return at(n.a) - at(n.b);
    case Node::Mul: return at(n.a) * at(n.b);
    case Node::Div: {
      // The divisor is evaluated first, so a zero raises before the left side is computed. Only an
      // exact zero is refused.
      double d = at(n.b);
      if (d == 0) throw ExpressionError("Division by zero", n.position);
      return at(n.a) / d;
    }
    // The comparisons are exact on doubles, and the bool becomes 1 or 0: "0.1 + 0.2 = 0.3" gives
    // 0.
    case Node::Eq: return at(n.a) == at(n.b);
    case Node::Ne: return at(n.a) != at(n.b);
    case Node::Lt: return at(n.a) < at(n.b);
    case Node::Le: return at(n.a) <= at(n.b);
    case Node::Gt: return at(n.a) > at(n.b);
    case Node::Ge: return at(n.a) >= at(n.b);
    // Only a condition of exactly 1 selects the second argument; 2 selects the third. Just the
    // selected branch is evaluated, so IF can guard a division.
    case Node::If: return at(n.a) == 1 ? at(n.b) : at(n.c);
  }
  return 0;
}

}  // namespace

double Expression::Evaluate(const Lookup& names) const {
  // root_ stays -1 in an Expression that was never compiled.
  if (root_ < 0) throw ExpressionError("Empty expression", 0);
  return Eval(nodes_, root_, names);
}

}  // namespace quenda
