#include "core/db/filter_p.h"

#include <cctype>
#include <vector>

#include "core/db/dataset.h"
#include "core/db/db_error.h"
#include "core/db/sql_scan_p.h"

namespace quenda {

struct FilterExpr::Node {
  enum class Op { Or, And, Not, Cmp, IsNull, Like, Field, Literal } op;
  std::string cmp;  // "=", "<>", "<", ">", "<=", ">="
  bool negate = false;
  int field = -1;
  Variant literal;
  std::unique_ptr<Node> left, right;
};

namespace {

using Node = FilterExpr::Node;
using Op = Node::Op;

[[noreturn]] void Fail(std::string_view text, const std::string& why) {
  throw EDatabaseError(0, "Filter expression \"" + std::string(text) + "\": " + why);
}

class Parser {
 public:
  Parser(const TDataSet& ds, std::string_view text) : ds_(ds), s_(text) {}

  std::unique_ptr<Node> Parse() {
    auto n = ParseOr();
    Skip();
    if (i_ != s_.size()) Fail(s_, "unexpected text at " + std::to_string(i_ + 1));
    return n;
  }

 private:
  void Skip() {
    while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
  }
  // Consumes the keyword when it comes next as a whole word.
  bool Keyword(std::string_view kw) {
    Skip();
    if (s_.size() - i_ < kw.size()) return false;
    if (sqlscan::Lower(s_.substr(i_, kw.size())) != kw) return false;
    if (i_ + kw.size() < s_.size() && sqlscan::IsIdentChar(s_[i_ + kw.size()])) return false;
    i_ += kw.size();
    return true;
  }
  bool Symbol(std::string_view sym) {
    Skip();
    if (s_.compare(i_, sym.size(), sym) != 0) return false;
    i_ += sym.size();
    return true;
  }
  static std::unique_ptr<Node> Make(Op op, std::unique_ptr<Node> l = nullptr, std::unique_ptr<Node> r = nullptr) {
    auto n = std::make_unique<Node>();
    n->op = op;
    n->left = std::move(l);
    n->right = std::move(r);
    return n;
  }
  std::unique_ptr<Node> ParseOr() {
    auto n = ParseAnd();
    while (Keyword("or")) n = Make(Op::Or, std::move(n), ParseAnd());
    return n;
  }
  std::unique_ptr<Node> ParseAnd() {
    auto n = ParseNot();
    while (Keyword("and")) n = Make(Op::And, std::move(n), ParseNot());
    return n;
  }
  std::unique_ptr<Node> ParseNot() {
    if (Keyword("not")) return Make(Op::Not, ParseNot());
    return ParsePrimary();
  }
  std::unique_ptr<Node> ParsePrimary() {
    if (Symbol("(")) {
      auto n = ParseOr();
      if (!Symbol(")")) Fail(s_, "missing )");
      return n;
    }
    auto left = ParseOperand();
    if (Keyword("is")) {
      auto n = Make(Op::IsNull, std::move(left));
      n->negate = Keyword("not");
      if (!Keyword("null")) Fail(s_, "expected NULL after IS");
      return n;
    }
    bool negate = Keyword("not");
    if (Keyword("like")) {
      auto n = Make(Op::Like, std::move(left), ParseOperand());
      n->negate = negate;
      return n;
    }
    if (negate) Fail(s_, "expected LIKE after NOT");
    for (std::string_view op : {"<>", "<=", ">=", "!=", "=", "<", ">"}) {
      if (Symbol(op)) {
        auto n = Make(Op::Cmp, std::move(left), ParseOperand());
        n->cmp = op == "!=" ? "<>" : std::string(op);
        return n;
      }
    }
    Fail(s_, "expected a comparison at " + std::to_string(i_ + 1));
  }
  std::unique_ptr<Node> ParseOperand() {
    Skip();
    if (i_ >= s_.size()) Fail(s_, "unexpected end");
    char c = s_[i_];
    if (c == '\'' || c == '"') return Literal(Variant(ReadQuoted(c)));
    if (c == '[') {
      size_t end = s_.find(']', i_);
      if (end == std::string_view::npos) Fail(s_, "missing ]");
      std::string name(s_.substr(i_ + 1, end - i_ - 1));
      i_ = end + 1;
      return Field(name);
    }
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.') return Number();
    if (Keyword("null")) return Literal(Variant());
    size_t start = i_;
    while (i_ < s_.size() && sqlscan::IsIdentChar(s_[i_])) ++i_;
    if (start == i_) Fail(s_, "unexpected character at " + std::to_string(i_ + 1));
    return Field(std::string(s_.substr(start, i_ - start)));
  }
  std::string ReadQuoted(char q) {
    std::string out;
    for (++i_; i_ < s_.size(); ++i_) {
      char c = s_[i_];
      if (c == '\\' && i_ + 1 < s_.size()) {
        out += s_[++i_];
      } else if (c == q) {
        if (i_ + 1 < s_.size() && s_[i_ + 1] == q) {
          out += q;
          ++i_;
        } else {
          ++i_;
          return out;
        }
      } else {
        out += c;
      }
    }
    Fail(s_, "unterminated text");
  }
  std::unique_ptr<Node> Number() {
    size_t start = i_++;
    while (i_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[i_])) || s_[i_] == '.' || s_[i_] == 'e' ||
                              s_[i_] == 'E'))
      ++i_;
    std::string text(s_.substr(start, i_ - start));
    Variant v(text);
    if (text.find_first_of(".eE") == std::string::npos) return Literal(Variant(v.ToInt64()));
    return Literal(Variant(v.ToFloat()));
  }
  std::unique_ptr<Node> Literal(Variant v) {
    auto n = Make(Op::Literal);
    n->literal = std::move(v);
    return n;
  }
  std::unique_ptr<Node> Field(const std::string& name) {
    int idx = ds_.FindField(name);
    if (idx < 0) Fail(s_, "field '" + name + "' not found");
    auto n = Make(Op::Field);
    n->field = idx;
    return n;
  }

  const TDataSet& ds_;
  std::string_view s_;
  size_t i_ = 0;
};

bool LikeMatch(std::string_view s, std::string_view p) {
  if (p.empty()) return s.empty();
  if (p[0] == '%') {
    for (size_t k = 0; k <= s.size(); ++k)
      if (LikeMatch(s.substr(k), p.substr(1))) return true;
    return false;
  }
  if (s.empty()) return false;
  bool same = p[0] == '_' || std::tolower(static_cast<unsigned char>(p[0])) == std::tolower(static_cast<unsigned char>(s[0]));
  return same && LikeMatch(s.substr(1), p.substr(1));
}

// -1, 0 or 1; numbers compare as numbers, dates as dates, everything else as text.
int Compare(const Variant& a, const Variant& b) {
  using K = Variant::Kind;
  auto cmp = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
  if (a.kind() == K::DateTime || b.kind() == K::DateTime) {
    try {
      return cmp(a.AsDateTime(), b.AsDateTime());
    } catch (const std::exception&) {
    }
  }
  if (a.IsNumber() || b.IsNumber() || a.kind() == K::Bool || b.kind() == K::Bool) {
    try {
      return cmp(a.AsFloat(), b.AsFloat());
    } catch (const std::exception&) {
    }
  }
  return cmp(a.AsString(), b.AsString());
}

}  // namespace

FilterExpr::FilterExpr(const TDataSet& data_set, std::string_view text)
    : data_set_(data_set), root_(Parser(data_set, text).Parse()) {}

FilterExpr::~FilterExpr() = default;

bool FilterExpr::Matches(size_t row) const {
  struct Walker {
    const TDataSet& ds;
    size_t row;
    Variant Value(const Node& n) const {
      if (n.op == Op::Literal) return n.literal;
      if (n.op == Op::Field) return ds.CellIsNull(row, n.field) ? Variant() : ds.CellValue(row, n.field);
      return Variant(Eval(n));
    }
    bool Eval(const Node& n) const {
      switch (n.op) {
        case Op::Or: return Eval(*n.left) || Eval(*n.right);
        case Op::And: return Eval(*n.left) && Eval(*n.right);
        case Op::Not: return !Eval(*n.left);
        case Op::IsNull: return Value(*n.left).IsNull() != n.negate;
        case Op::Like: {
          Variant a = Value(*n.left), b = Value(*n.right);
          if (a.IsNull() || b.IsNull()) return false;
          return LikeMatch(a.AsString(), b.AsString()) != n.negate;
        }
        case Op::Cmp: {
          Variant a = Value(*n.left), b = Value(*n.right);
          if (a.IsNull() || b.IsNull()) return false;
          int c = Compare(a, b);
          if (n.cmp == "=") return c == 0;
          if (n.cmp == "<>") return c != 0;
          if (n.cmp == "<") return c < 0;
          if (n.cmp == ">") return c > 0;
          if (n.cmp == "<=") return c <= 0;
          return c >= 0;
        }
        default: return Value(n).AsBool();
      }
    }
  };
  return Walker{data_set_, row}.Eval(*root_);
}

}  // namespace quenda
