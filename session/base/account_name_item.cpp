/*
 * Turns a display name text into a SQL expression with a one-pass recursive descent parser. The
 * free functions give each text to a fresh parser, whose Item runs Expr, Alias and End in turn
 * over one shared read position. Expr hands over to Literal, Column or Function, and Function
 * calls Expr again for its arguments. The output is put together from the constant tables and
 * requoted literals, and a failure at any step refuses the whole text.
 */
#include "session/base/account_name_item.h"

#include <cctype>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "session/base/options.h"

namespace quenda {
namespace {

// Beyond these a text is no display name; the depth also bounds the parser's recursion.
constexpr size_t kMaxText = 2000;
// The outermost expression has depth 0 and a call's arguments one more, so 16 nested calls around
// a column pass and a 17th is refused.
constexpr int kMaxDepth = 16;
// The built name is cut to this many characters: past 512 the server types the column TEXT
// (so does a voucher line's note on its own), which the readers' MEMORY staging tables refuse.
constexpr int kMaxWidth = 512;

struct NameColumn {
  const char* table;
  const char* name;
  bool line;  // of the voucher line, which not every reader joins
};
constexpr NameColumn kColumns[] = {{"acc_account", "Acc_Code", false},
                                   {"acc_account", "Acc_Name", false},
                                   {"acc_account", "Acc_ename", false},
                                   {"acc_moneymoves", "MM_Note", true},
                                   {"acc_moneymoves", "mm_r_id", true}};

struct NameFunction {
  const char* name;
  size_t min_args, max_args;
};
constexpr NameFunction kFunctions[] = {{"CONCAT", 1, 64}, {"CONCAT_WS", 2, 64}, {"IFNULL", 2, 2}};

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

class AccountNameParser {
 public:
  AccountNameParser(std::string_view text, AccountNameTables tables) : t_(text), tables_(tables) {}

  std::optional<std::string> Item(std::string* error) {
    std::string out;
    if (t_.size() <= kMaxText && Expr(out, 0) && Alias() && End())
      return "LEFT(" + out + "," + std::to_string(kMaxWidth) + ")";
    // When the length check alone refuses the text, fail_ is still npos. The clamp keeps substr
    // from throwing, and the error comes out empty.
    if (error) *error = std::string(t_.substr(std::min(fail_, t_.size()), 40));
    return std::nullopt;
  }

 private:
  // Keeps the earliest place reported, since a caller may move pos_ back and fail again. It
  // returns false so that callers can return its result directly.
  bool Fail() {
    fail_ = std::min(fail_, pos_);
    return false;
  }
  bool End() {
    Skip();
    return pos_ == t_.size() || Fail();
  }
  void Skip() {
    while (pos_ < t_.size() && std::isspace(static_cast<unsigned char>(t_[pos_]))) ++pos_;
  }
  // A mismatch consumes only blanks and records no failure, so callers can use it to test for
  // optional characters.
  bool Next(char c) {
    Skip();
    if (pos_ < t_.size() && t_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  // A name, plain or in backquotes; `quoted` tells which.
  bool Word(std::string& word, bool& quoted) {
    Skip();
    quoted = pos_ < t_.size() && t_[pos_] == '`';
    if (quoted) {
      const size_t end = t_.find('`', pos_ + 1);
      if (end == std::string_view::npos || end == pos_ + 1) return Fail();
      word = std::string(t_.substr(pos_ + 1, end - pos_ - 1));
      for (char c : word)
        if (!IsWordChar(c)) return Fail();
      pos_ = end + 1;
      return true;
    }
    const size_t start = pos_;
    while (pos_ < t_.size() && IsWordChar(t_[pos_])) ++pos_;
    if (pos_ == start) return Fail();
    word = std::string(t_.substr(start, pos_ - start));
    return true;
  }
  bool Literal(std::string& out) {
    const size_t start = pos_;
    const char quote = t_[pos_++];
    std::string value;
    while (pos_ < t_.size()) {
      const char c = t_[pos_++];
      if (c == quote) {
        if (pos_ < t_.size() && t_[pos_] == quote) {
          value += quote;
          ++pos_;
          continue;
        }
        out = SqlQuotedStr(value);
        return true;
      }
      // A backslash is accepted only before another backslash or a quote. Any other pair, such as
      // \n, is refused with the error starting at the backslash.
      if (c == '\\') {
        const bool escape = pos_ < t_.size() && (t_[pos_] == '\\' || t_[pos_] == '\'' || t_[pos_] == '"');
        if (!escape) {
          --pos_;
          return Fail();
        }
        value += t_[pos_++];
        continue;
      }
      value += c;
    }
    pos_ = start;
    return Fail();
  }
  bool Column(const std::string& table, const std::string& name, std::string& out) {
    for (const NameColumn& c : kColumns) {
      // An empty table matches both tables, which stays unambiguous only while the column names in
      // kColumns differ.
      if ((!table.empty() && !SameText(table, c.table)) || !SameText(name, c.name)) continue;
      // For Account, CONCAT(Acc_Code, MM_Note) keeps its two arguments but the second becomes '',
      // so the statement never names a table it does not join.
      out = c.line && tables_ == AccountNameTables::Account
                ? "''"
                : "`" + std::string(c.table) + "`.`" + std::string(c.name) + "`";
      return true;
    }
    return Fail();
  }
  bool Function(const std::string& name, size_t start, std::string& out, int depth) {
    const NameFunction* f = nullptr;
    for (const NameFunction& candidate : kFunctions)
      if (SameText(name, candidate.name)) f = &candidate;
    if (!f) {
      pos_ = start;
      return Fail();
    }
    out = std::string(f->name) + "(";
    size_t args = 0;
    do {
      std::string arg;
      if (!Expr(arg, depth + 1)) return false;
      out += (args++ ? "," : "") + arg;
    } while (Next(','));
    if (!Next(')')) return Fail();
    // CONCAT_WS(',') has one argument where two are needed, so it is refused, with the error
    // starting at the function's name.
    if (args < f->min_args || args > f->max_args) {
      pos_ = start;
      return Fail();
    }
    out += ")";
    return true;
  }
  bool Expr(std::string& out, int depth) {
    Skip();
    if (depth > kMaxDepth || pos_ >= t_.size()) return Fail();
    if (t_[pos_] == '\'' || t_[pos_] == '"') return Literal(out);
    const size_t start = pos_;
    std::string first;
    bool quoted = false;
    if (!Word(first, quoted)) return false;
    // A backquoted name is never taken as a function. Blanks before the bracket are allowed
    // because Next skips them.
    if (!quoted && Next('(')) return Function(first, start, out, depth);
    if (Next('.')) {
      std::string second;
      if (!Word(second, quoted)) return false;
      if (Column(first, second, out)) return true;
    } else if (Column("", first, out)) {
      return true;
    }
    // In CONCAT(Acc_Code, Foo) Column fails behind Foo. Going back to the name and failing again
    // makes the error read "Foo)".
    pos_ = start;
    return Fail();
  }
  // Nothing, "acnc" or "as acnc".
  bool Alias() {
    Skip();
    if (pos_ == t_.size()) return true;
    std::string word;
    bool quoted = false;
    const size_t start = pos_;
    if (!Word(word, quoted)) return false;
    if (!quoted && SameText(word, "as") && !Word(word, quoted)) return false;
    // The alias is checked but not put in the output, so ShowingAccNameItem can append its own
    // without doubling it.
    if (SameText(word, "acnc")) return true;
    pos_ = start;
    return Fail();
  }

  // Only a view, so the caller's text must outlive the parser.
  std::string_view t_;
  AccountNameTables tables_;
  size_t pos_ = 0;
  size_t fail_ = std::string_view::npos;
};

}  // namespace

std::optional<std::string> AccountNameExpression(std::string_view text, AccountNameTables tables,
                                                 std::string* error) {
  return AccountNameParser(text, tables).Item(error);
}

std::optional<std::string> ShowingAccNameExpression(const TDC_Options& options, AccountNameTables tables) {
  const std::string_view text = TrimView(options.showingAccName);
  if (text.empty()) return std::nullopt;
  return AccountNameExpression(text, tables);
}

std::string ShowingAccNameItem(const TDC_Options& options, AccountNameTables tables, std::string_view fallback_item) {
  if (auto expression = ShowingAccNameExpression(options, tables)) return *expression + " as acnc";
  return std::string(fallback_item);
}

}  // namespace quenda
