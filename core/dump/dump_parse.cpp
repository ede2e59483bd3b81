#include "core/dump/dump_parse.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <initializer_list>
#include <optional>
#include <utility>

#include "core/dump/dump_text.h"

namespace quenda {

// Named rather than anonymous: the parser befriends the reader.
namespace dump_parse {

constexpr auto npos = std::string_view::npos;

struct Refused {
  std::string why;
};

[[noreturn]] void Refuse(std::string why) { throw Refused{std::move(why)}; }

// A dump saves a handful of settings under names of its own, and switches between a few
// character sets and time zones; a file that holds more of either is no dump.
constexpr std::size_t kMostSaved = 256;
// How often, in statements, a parse looks at the clock.
constexpr std::size_t kClockEvery = 256;

bool IsBlank(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(unsigned char c) { return IsDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }
bool IsLetter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
bool IsWordChar(unsigned char c) { return IsLetter(c) || IsDigit(c) || c == '_'; }
char LowerChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = LowerChar(c);
  return out;
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerChar(x) == LowerChar(y); });
}

bool OneOf(std::string_view lower, std::initializer_list<std::string_view> words) {
  return std::find(words.begin(), words.end(), lower) != words.end();
}

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return IsDigit(static_cast<unsigned char>(c)); });
}

// Bytes that end the plain run of a text literal: quotes, the backslash, and the bytes the text
// literal writer escapes.
constexpr std::array<bool, 256> kTextStops = [] {
  std::array<bool, 256> stops{};
  for (unsigned char c : {'\'', '"', '\\', '\n', '\r', '\x1a', '\0'}) stops[c] = true;
  return stops;
}();

// The letters of the escapes the text literal writer gives.
constexpr std::array<bool, 256> kWriterEscapes = [] {
  std::array<bool, 256> letters{};
  for (unsigned char c : {'0', 'n', 'r', '\\', '\'', '"', 'Z'}) letters[c] = true;
  return letters;
}();

// What a backslash escape stands for, as the server reads it ("\%" and "\_" keep the backslash).
void AppendUnescaped(std::string& out, char c) {
  switch (c) {
    case '0': out += '\0'; break;
    case 'n': out += '\n'; break;
    case 'r': out += '\r'; break;
    case 't': out += '\t'; break;
    case 'b': out += '\b'; break;
    case 'Z': out += '\x1a'; break;
    case '%':
    case '_': out += '\\'; out += c; break;
    default: out += c;
  }
}

enum class TypeClass { kInteger, kDecimal, kFloat, kDate, kYear, kTime, kChar, kBinary, kText, kBlob, kValues, kJson };

struct TypeName {
  std::string_view word, written;
  TypeClass kind;
};

constexpr TypeName kTypes[] = {
    {"bit", "bit", TypeClass::kInteger},         {"tinyint", "tinyint", TypeClass::kInteger},
    {"smallint", "smallint", TypeClass::kInteger}, {"mediumint", "mediumint", TypeClass::kInteger},
    {"int", "int", TypeClass::kInteger},         {"integer", "int", TypeClass::kInteger},
    {"bigint", "bigint", TypeClass::kInteger},   {"decimal", "decimal", TypeClass::kDecimal},
    {"dec", "decimal", TypeClass::kDecimal},     {"numeric", "decimal", TypeClass::kDecimal},
    {"fixed", "decimal", TypeClass::kDecimal},   {"float", "float", TypeClass::kFloat},
    {"double", "double", TypeClass::kFloat},     {"date", "date", TypeClass::kDate},
    {"year", "year", TypeClass::kYear},          {"time", "time", TypeClass::kTime},
    {"datetime", "datetime", TypeClass::kTime},  {"timestamp", "timestamp", TypeClass::kTime},
    {"char", "char", TypeClass::kChar},          {"varchar", "varchar", TypeClass::kChar},
    {"binary", "binary", TypeClass::kBinary},    {"varbinary", "varbinary", TypeClass::kBinary},
    {"tinytext", "tinytext", TypeClass::kText},  {"text", "text", TypeClass::kText},
    {"mediumtext", "mediumtext", TypeClass::kText}, {"longtext", "longtext", TypeClass::kText},
    {"tinyblob", "tinyblob", TypeClass::kBlob},  {"blob", "blob", TypeClass::kBlob},
    {"mediumblob", "mediumblob", TypeClass::kBlob}, {"longblob", "longblob", TypeClass::kBlob},
    {"enum", "enum", TypeClass::kValues},        {"set", "set", TypeClass::kValues},
    {"json", "json", TypeClass::kJson},
};

bool Numeric(TypeClass k) { return k == TypeClass::kInteger || k == TypeClass::kDecimal || k == TypeClass::kFloat; }
bool Textual(TypeClass k) { return k == TypeClass::kChar || k == TypeClass::kText || k == TypeClass::kValues; }

// The character sets of the texts of a dump that the program's own literals are right for: none
// has a multi-byte character that holds a quote or a backslash.
bool SafeCharset(std::string_view lower) {
  return OneOf(lower, {"utf8", "utf8mb3", "utf8mb4", "latin1", "cp1256", "ascii", "binary"});
}

// The session settings a dump sets, saves and puts back.
bool DumpSetting(std::string_view lower) {
  return OneOf(lower, {"sql_mode", "time_zone", "unique_checks", "foreign_key_checks", "sql_notes", "autocommit",
                       "character_set_client", "character_set_connection", "character_set_results",
                       "collation_connection", "sql_quote_show_create", "check_constraint_checks", "sql_warnings",
                       "innodb_strict_mode"});
}

// "+hh:mm" or "-hh:mm".
bool ZoneOffset(std::string_view z) {
  const std::size_t colon = z.find(':');
  return z.size() >= 5 && (z[0] == '+' || z[0] == '-') && colon != npos && colon >= 2 && colon <= 3 &&
         AllDigits(z.substr(1, colon - 1)) && z.size() == colon + 3 && AllDigits(z.substr(colon + 1));
}

// The other spelling of a name of utf8mb3 or of one of its collations, or empty.
std::string OtherSpelling(const std::string& name) {
  if (name == "utf8") return "utf8mb3";
  if (name == "utf8mb3") return "utf8";
  if (name.starts_with("utf8_")) return "utf8mb3" + name.substr(4);
  if (name.starts_with("utf8mb3_")) return "utf8" + name.substr(7);
  return {};
}

template <class Known>
std::string ServerSpelling(const Known& known, const std::string& name) {
  if (known.count(name)) return name;
  std::string other = OtherSpelling(name);
  return !other.empty() && known.count(other) ? other : std::string();
}

// One stream, or a window of one, read by recursive descent straight from its bytes. In a
// window that more of the stream follows, a statement whose reading looked at the window's end
// (or past it) is read again from its start in the next window: what it hands and what it
// changes of the parser wait until it has been read whole.
class Reader {
 public:
  Reader(TDumpParser& parser, std::string_view stream, bool more, const std::function<void(TDumpStatement&&)>& each)
      : p_(parser), s_(stream), n_(stream.size()), more_(more), each_(each), delim_(parser.delim_),
        number_(parser.number_) {}

  // `used`: how much of the window was read; the rest starts a statement that goes on after it.
  bool Run(std::size_t& used) {
    bool done = false;
    try {
      done = Statements(used);
    } catch (const Refused& r) {
      if (!(more_ && edge_)) return Refusal(r);
      try {
        done = Rewind(used);
      } catch (const Refused& again) {
        return Refusal(again);
      }
    }
    p_.delim_ = delim_;
    p_.number_ = number_;
    return done;
  }

 private:
  bool Statements(std::size_t& used) {
    if (s_.find('\0') != npos) Refuse("a NUL byte in the stream");
    if (p_.stream_start_) {
      if (more_ && n_ < 3) return true;  // the byte-order mark may not be whole yet
      if (s_.starts_with("\xEF\xBB\xBF")) pos_ = 3;
      p_.stream_start_ = false;
    }
    for (;;) {
      start_ = {pos_, number_, exec_end_, delim_};
      edge_ = false;
      Skip();
      if (pos_ >= n_) {
        if (more_) return Rewind(used);
        used = n_;
        return true;
      }
      if (exec_end_ == npos && DelimiterLine()) {
      } else if (AtDelimiter()) {  // a statement of nothing
        EndOfStatement();
      } else {
        ++number_;
        if ((number_ == 1 || number_ % kClockEvery == 0) && p_.PastDeadline())
          Refuse("the restore ran past its time bound");
        if (!Statement()) EndOfStatement();
      }
      if (more_ && edge_) return Rewind(used);
      if (pos_ - start_.pos > p_.most_statement_) Refuse(TooLong());
      Commit();
    }
  }

  // Back to the start of the statement that goes on past the window, which must not already be
  // longer than a statement may be.
  bool Rewind(std::size_t& used) {
    pos_ = start_.pos;
    number_ = start_.number;
    exec_end_ = start_.exec_end;
    delim_ = start_.delim;
    pending_.reset();
    set_.clear();
    if (n_ - pos_ > p_.most_statement_) {
      ++number_;
      Refuse(TooLong());
    }
    used = pos_;
    return true;
  }

  std::string TooLong() const {
    return "longer than a statement of a dump may be (" + std::to_string(p_.most_statement_) + " bytes)";
  }

  bool Refusal(const Refused& r) {
    p_.refusal_ = number_ ? "statement " + std::to_string(number_) + ": " + r.why : r.why;
    return false;
  }

  unsigned char At(std::size_t i) const {
    if (i < n_) return static_cast<unsigned char>(s_[i]);
    edge_ = true;
    return 0;
  }
  // Whether `i` is at the window's end.
  bool AtEnd(std::size_t i) const { return i >= n_ && (edge_ = true); }
  template <class What>
  std::size_t Find(const What& what, std::size_t from) const {
    const std::size_t at = s_.find(what, from);
    if (at == npos) edge_ = true;
    return at;
  }
  bool DelimiterAt(std::size_t i) const {
    if (i + delim_.size() > n_) edge_ = true;
    return s_.compare(i, delim_.size(), delim_) == 0;
  }
  bool AtDelimiter() const { return DelimiterAt(pos_); }

  // Blanks, comments and the marks of executable comments, whose code is read as code.
  void Skip() {
    for (;;) {
      while (IsBlank(At(pos_))) ++pos_;
      if (exec_end_ != npos && pos_ >= exec_end_) {
        pos_ = exec_end_ + 2;
        exec_end_ = npos;
        continue;
      }
      const unsigned char c = At(pos_);
      if (c == '#' || (c == '-' && At(pos_ + 1) == '-' && DashComment(pos_ + 2))) {
        if (exec_end_ != npos) Refuse("a comment inside an executable comment");
        const std::size_t eol = Find('\n', pos_);
        pos_ = eol == npos ? n_ : eol + 1;
      } else if (c == '/' && At(pos_ + 1) == '*') {
        BlockComment();
      } else {
        return;
      }
    }
  }

  // "--" starts a comment when a blank or a control character follows, or nothing.
  bool DashComment(std::size_t i) const {
    const unsigned char c = At(i);
    if (c >= 0x80) Refuse("\"--\" before a byte the servers may read otherwise");
    return AtEnd(i) || c <= 0x20 || c == 0x7f;
  }

  // "/*!" with no version or one below 5.7 (which both servers run) holds code; "/*" and "*/" may
  // not stand inside it, and no quote may run past its end.
  void BlockComment() {
    if (exec_end_ != npos) Refuse("a comment inside an executable comment");
    const unsigned char kind = At(pos_ + 2);
    if (kind == '+') Refuse("an optimiser hint");
    if ((kind == 'M' || kind == 'm') && At(pos_ + 3) == '!') Refuse("an executable comment of one server only");
    const std::size_t close = Find("*/", pos_ + 2);
    if (close == npos) Refuse("an unclosed comment");
    if (kind != '!') {
      pos_ = close + 2;
      return;
    }
    const std::size_t at = pos_ + 3;
    std::size_t digits = 0;
    while (IsDigit(At(at + digits))) ++digits;
    if (digits != 0 && (digits != 5 || at + 5 >= close || !IsBlank(At(at + 5))))
      Refuse("an executable comment whose version is in doubt");
    if (digits == 5 && s_.substr(at, 5) >= "50700") Refuse("an executable comment that one of the servers may skip");
    if (s_.substr(at, close - at).find("/*") != npos) Refuse("a comment inside an executable comment");
    exec_end_ = close;
    pos_ = at + digits;
  }

  // After a quoted token: it must end inside the executable comment it started in.
  void Inside() const {
    if (exec_end_ != npos && pos_ > exec_end_) Refuse("a quote that runs past the end of an executable comment");
  }

  // "DELIMITER x" at the start of a statement: the delimiter of the statements after it.
  bool DelimiterLine() {
    if (n_ - pos_ < 10) {
      edge_ = true;
      return false;
    }
    if (!SameName(s_.substr(pos_, 9), "delimiter") || !IsBlank(At(pos_ + 9))) return false;
    std::size_t eol = Find('\n', pos_);
    if (eol == npos) eol = n_;
    std::string_view arg = s_.substr(pos_ + 9, eol - pos_ - 9);
    while (!arg.empty() && IsBlank(static_cast<unsigned char>(arg.front()))) arg.remove_prefix(1);
    while (!arg.empty() && IsBlank(static_cast<unsigned char>(arg.back()))) arg.remove_suffix(1);
    if (!OneOf(arg, {";", ";;", "$$", "//", "$", "|"})) Refuse("a delimiter a dump does not write");
    delim_ = std::string(arg);
    pos_ = eol;
    return true;
  }

  void EndOfStatement() {
    Skip();
    if (AtEnd(pos_)) return;
    if (!AtDelimiter()) Refuse("more after the end of the statement");
    if (exec_end_ != npos) Refuse("a delimiter inside an executable comment");
    pos_ += delim_.size();
  }

  // --- words, names, texts, numbers

  std::string_view PeekWord() {
    Skip();
    std::size_t end = pos_;
    while (IsWordChar(At(end))) ++end;
    return s_.substr(pos_, end - pos_);
  }

  bool TakeWord(std::string_view lower) {
    const std::string_view w = PeekWord();
    if (!SameName(w, lower)) return false;
    pos_ += w.size();
    return true;
  }

  void ExpectWord(std::string_view lower) {
    if (!TakeWord(lower)) Refuse("a form a dump does not write (no " + std::string(lower) + ")");
  }

  // A keyword, lower case; empty when none stands here.
  std::string Keyword() {
    const std::string_view w = PeekWord();
    if (w.empty() || IsDigit(static_cast<unsigned char>(w.front()))) return {};
    pos_ += w.size();
    return Lower(w);
  }

  bool Take(char c) {
    Skip();
    if (At(pos_) != static_cast<unsigned char>(c)) return false;
    ++pos_;
    return true;
  }

  void Expect(char c) {
    if (!Take(c)) Refuse(std::string("a form a dump does not write (no \"") + c + "\")");
  }

  bool Peek(char c) {
    Skip();
    return At(pos_) == static_cast<unsigned char>(c);
  }

  // A name in backquotes (a doubled backquote stands for one) or a plain word.
  std::string Name() {
    Skip();
    if (At(pos_) == '`') {
      std::string name;
      for (std::size_t i = pos_ + 1;;) {
        const std::size_t close = Find('`', i);
        if (close == npos) Refuse("an unclosed quote");
        name.append(s_, i, close - i);
        if (At(close + 1) == '`') {
          name += '`';
          i = close + 2;
          continue;
        }
        pos_ = close + 1;
        break;
      }
      Inside();
      if (name.empty()) Refuse("an empty name");
      return name;
    }
    const std::string_view w = PeekWord();
    if (w.empty() || AllDigits(w)) Refuse("a name expected");
    pos_ += w.size();
    return std::string(w);
  }

  // A table's name, qualified by the own database or not.
  std::string TableName() {
    std::string name = Name();
    if (!Take('.')) return name;
    if (!SameName(name, p_.database_)) Refuse("names the database `" + name + "`");
    return Name();
  }

  void OwnDatabase(const std::string& name) {
    if (!SameName(name, p_.database_)) Refuse("switches to or creates the database `" + name + "`");
  }

  std::vector<std::string> Names() {
    std::vector<std::string> names;
    Expect('(');
    do names.push_back(Name());
    while (Take(','));
    Expect(')');
    return names;
  }

  std::string Digits() {
    const std::string_view w = PeekWord();
    if (!AllDigits(w)) Refuse("a number expected");
    pos_ += w.size();
    return std::string(w);
  }

  // The end of the text literal that opens at `open`; `plain` tells whether it is in the form
  // the text literal writer gives (single quotes, no escape but the writer's, no byte it escapes
  // as it stands).
  std::size_t ScanText(std::size_t open, bool& plain) const {
    const char q = s_[open];
    plain = q == '\'';
    const char* p = s_.data();
    for (std::size_t i = open + 1;;) {
      while (i < n_ && !kTextStops[static_cast<unsigned char>(p[i])]) ++i;
      if (AtEnd(i)) Refuse("an unclosed quote");
      if (p[i] == '\\') {
        if (AtEnd(i + 1)) Refuse("an unclosed quote");
        plain = plain && kWriterEscapes[static_cast<unsigned char>(p[i + 1])];
        i += 2;
      } else if (p[i] == q) {
        if (At(i + 1) != static_cast<unsigned char>(q)) return i + 1;
        plain = false;  // a doubled quote
        i += 2;
      } else {
        plain = false;  // the other quote, or a byte the writer escapes, as it stands
        ++i;
      }
    }
  }

  // The bytes of the text literal [open, end).
  std::string Unquoted(std::size_t open, std::size_t end) const {
    const char q = s_[open];
    std::string out;
    out.reserve(end - open);
    for (std::size_t i = open + 1; i + 1 < end;) {
      const char c = s_[i];
      if (c == '\\') {
        AppendUnescaped(out, s_[i + 1]);
        i += 2;
      } else {
        out += c;
        i += c == q ? 2 : 1;  // a doubled quote stands for one
      }
    }
    return out;
  }

  // A text literal of a definition: its bytes.
  std::string Text() {
    Skip();
    if (At(pos_) != '\'' && At(pos_) != '"') Refuse("a text expected");
    bool plain = false;
    const std::size_t open = pos_;
    pos_ = ScanText(open, plain);
    Inside();
    return Unquoted(open, pos_);
  }

  // The end of the number, hexadecimal or bit value at `i` as a row value or a default writes
  // it, or npos.
  std::size_t NumberEnd(std::size_t i) const {
    std::size_t j = i;
    if (At(i) == '0' && (At(i + 1) == 'x' || At(i + 1) == 'b')) {
      const bool hex = At(i + 1) == 'x';
      for (j = i + 2; hex ? IsHexDigit(At(j)) : (At(j) == '0' || At(j) == '1');) ++j;
      if (j == i + 2) return npos;
    } else {
      if (At(j) == '-' || At(j) == '+') ++j;
      const std::size_t digits = j;
      while (IsDigit(At(j))) ++j;
      bool any = j > digits;
      if (At(j) == '.')
        for (++j; IsDigit(At(j)); ++j) any = true;
      if (!any) return npos;
      if ((At(j) | 0x20) == 'e') {
        std::size_t e = j + 1;
        if (At(e) == '-' || At(e) == '+') ++e;
        if (!IsDigit(At(e))) return npos;
        while (IsDigit(At(e))) ++e;
        j = e;
      }
    }
    return IsWordChar(At(j)) || At(j) == '.' ? npos : j;
  }

  // X'hex' or B'bits' at `i` (the letter): the end, or npos.
  std::size_t QuotedDigitsEnd(std::size_t i) const {
    const bool hex = (At(i) | 0x20) == 'x';
    if (At(i + 1) != '\'') return npos;
    std::size_t j = i + 2;
    while (hex ? IsHexDigit(At(j)) : (At(j) == '0' || At(j) == '1')) ++j;
    if (At(j) != '\'' || (hex && (j - i - 2) % 2 != 0)) return npos;
    return j + 1;
  }

  TDumpLiteral Literal() {
    Skip();
    const unsigned char c = At(pos_);
    if (c == '\'' || c == '"') return {TDumpLiteral::Kind::kText, Text()};
    if (const std::size_t end = NumberEnd(pos_); end != npos) {
      std::string_view text = s_.substr(pos_, end - pos_);
      pos_ = end;
      if (text.starts_with("0x")) return {TDumpLiteral::Kind::kHex, std::string(text.substr(2))};
      if (text.starts_with("0b")) return {TDumpLiteral::Kind::kBits, std::string(text.substr(2))};
      return {TDumpLiteral::Kind::kNumber, std::string(text)};
    }
    if ((c | 0x20) == 'x' || (c | 0x20) == 'b') {
      if (const std::size_t end = QuotedDigitsEnd(pos_); end != npos) {
        const bool hex = (c | 0x20) == 'x';
        std::string digits(s_.substr(pos_ + 2, end - pos_ - 3));
        pos_ = end;
        return {hex ? TDumpLiteral::Kind::kHex : TDumpLiteral::Kind::kBits, std::move(digits)};
      }
    }
    if (TakeWord("null")) return {};
    if (TakeWord("_binary")) return {TDumpLiteral::Kind::kBinaryText, Text()};
    Refuse("a value that is not a literal");
  }

  // --- statements

  // False unless the statement read its delimiter itself.
  bool Statement() {
    const std::string verb = Keyword();
    if (verb == "set") {
      Set();
    } else if (verb == "use") {
      OwnDatabase(Name());
    } else if (verb == "create") {
      return Create();
    } else if (verb == "drop") {
      Drop();
    } else if (verb == "alter") {
      ExpectWord("table");
      TableName();
      if (!TakeWord("disable") && !TakeWord("enable")) Refuse("a change of a table a dump does not write");
      ExpectWord("keys");
    } else if (verb == "lock") {
      Lock();
    } else if (verb == "unlock") {
      if (!TakeWord("tables") && !TakeWord("table")) Refuse("an unlock other than of tables");
    } else if (verb == "start") {
      ExpectWord("transaction");
    } else if (verb == "begin" || verb == "commit") {
      TakeWord("work");
    } else if (verb == "insert" || verb == "replace") {
      Rows(verb == "replace");
    } else if (verb.empty()) {
      Refuse("a statement that starts otherwise than with a word");
    } else {
      Refuse("a statement a dump does not write (" + verb + ")");
    }
    return false;
  }

  // Handed once the statement has been read whole.
  void Emit(std::variant<TDumpTable, TDumpDrop, TDumpRows> what) {
    if (each_) pending_.emplace(TDumpStatement{number_, p_.session_, std::move(what)});
  }

  void Commit() {
    if (!set_.empty()) CommitSet();
    if (pending_) {
      each_(std::move(*pending_));
      pending_.reset();
    }
  }

  void Lock() {
    if (!TakeWord("tables") && !TakeWord("table")) Refuse("a lock other than of tables");
    do {
      TableName();
      if (TakeWord("read")) {
        TakeWord("local");
      } else {
        TakeWord("low_priority");
        ExpectWord("write");
      }
    } while (Take(','));
  }

  void Drop() {
    if (TakeWord("table") || TakeWord("tables")) {
      TDumpDrop drop;
      if (TakeWord("if")) {
        ExpectWord("exists");
        drop.if_exists = true;
      }
      do drop.tables.push_back(TableName());
      while (Take(','));
      Emit(std::move(drop));
    } else if (TakeWord("trigger")) {  // the file's triggers are left out
      if (TakeWord("if")) ExpectWord("exists");
      TableName();
    } else {
      Refuse("drops something other than a table or a trigger");
    }
  }

  bool Create() {
    if (TakeWord("table")) {
      Table();
      return false;
    }
    if (TakeWord("database") || TakeWord("schema")) {
      if (TakeWord("if")) {
        ExpectWord("not");
        ExpectWord("exists");
      }
      OwnDatabase(Name());
      std::string ignored;
      while (Peek(',') || !PeekWord().empty()) {
        Take(',');
        if (!CharsetOption(ignored, ignored)) Refuse("a database option a dump does not write");
      }
      return false;
    }
    if (TakeWord("temporary")) Refuse("a temporary table");
    if (TakeWord("definer")) {
      Expect('=');
      Account();
    }
    if (!TakeWord("trigger")) Refuse("creates something other than a table or a trigger");
    SkipToDelimiter();
    return true;
  }

  // The account a trigger names: CURRENT_USER or a name with or without its host.
  void Account() {
    if (TakeWord("current_user")) {
      if (Take('(')) Expect(')');
      return;
    }
    auto part = [this] {
      Skip();
      if (At(pos_) == '\'' || At(pos_) == '"') {
        Text();
      } else {
        Name();
      }
    };
    part();
    if (At(pos_) == '@') {
      ++pos_;
      part();
    }
  }

  // A trigger is never created: its text runs to the next delimiter outside quotes and comments,
  // the code of executable comments included.
  void SkipToDelimiter() {
    std::size_t i = pos_;
    while (!AtEnd(i) && !DelimiterAt(i)) {
      const unsigned char c = At(i);
      if (c == '\'' || c == '"') {
        bool plain = false;
        i = ScanText(i, plain);
      } else if (c == '`') {
        const std::size_t close = Find('`', i + 1);
        if (close == npos) Refuse("an unclosed quote");
        i = close + 1;  // a doubled backquote reads as two names, which ends in the same place
      } else if (c == '#' || (c == '-' && At(i + 1) == '-' && DashComment(i + 2))) {
        const std::size_t eol = Find('\n', i);
        i = eol == npos ? n_ : eol + 1;
      } else if (c == '/' && At(i + 1) == '*' && At(i + 2) != '!') {
        const std::size_t close = Find("*/", i + 2);
        if (close == npos) Refuse("an unclosed comment");
        i = close + 2;
      } else {
        ++i;
      }
    }
    pos_ = std::min(n_, i + delim_.size());
    exec_end_ = npos;
  }

  // --- SET

  struct Value {
    enum class Kind { kText, kWord, kNumber, kSaved, kSetting } kind;
    std::string text;  // kSaved: the user variable; kSetting: the setting
  };
  struct Assignment {
    std::string target;  // a setting, "names", or "@" and a user variable
    Value value;
  };

  // "@name", "@'name'" and the like, lower case.
  std::string UserVariable() {
    ++pos_;
    Skip();
    const unsigned char c = At(pos_);
    if (c == '\'' || c == '"') return Lower(Text());
    return Lower(Name());
  }

  // "@@name", "@@session.name" or "@@local.name" at pos_.
  std::string SystemVariable() {
    pos_ += 2;
    std::string name = Lower(Name());
    if (OneOf(name, {"global", "persist", "persist_only"})) Refuse("a setting of the whole server");
    if (OneOf(name, {"session", "local"})) {
      Expect('.');
      name = Lower(Name());
    }
    return name;
  }

  std::string CharsetName() {
    Skip();
    std::string name = At(pos_) == '\'' || At(pos_) == '"' ? Text() : Name();
    name = Lower(name);
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return IsWordChar(c); }))
      Refuse("a character set or collation named otherwise than by a plain name");
    return name;
  }

  // A character set or collation in the server's own spelling.
  std::string Charset() {
    std::string name = CharsetName();
    if (p_.known_.Empty()) return name;
    std::string known = p_.known_.Charset(name);
    if (known.empty()) Refuse("the character set " + name + ", which the server does not know");
    return known;
  }

  std::string Collation() {
    std::string name = CharsetName();
    if (p_.known_.Empty()) return name;
    std::string known = p_.known_.Collation(name);
    if (known.empty()) Refuse("the collation " + name + ", which the server does not know");
    return known;
  }

  // [DEFAULT] CHARACTER SET, CHARSET or COLLATE [=] name.
  bool CharsetOption(std::string& charset, std::string& collation) {
    TakeWord("default");
    if (TakeWord("charset") || (TakeWord("character") && (ExpectWord("set"), true))) {
      Take('=');
      charset = Charset();
      return true;
    }
    if (TakeWord("collate")) {
      Take('=');
      collation = Collation();
      return true;
    }
    return false;
  }

  Assignment SetItem() {
    if (TakeWord("names")) {
      const std::string charset = CharsetName();
      if (TakeWord("collate")) CharsetName();
      return {"names", {Value::Kind::kWord, charset}};
    }
    if (TakeWord("charset") || (TakeWord("character") && (ExpectWord("set"), true)))
      return {"names", {Value::Kind::kWord, CharsetName()}};
    if (!TakeWord("session")) TakeWord("local");
    Skip();
    Assignment a;
    if (At(pos_) == '@' && At(pos_ + 1) == '@') {
      a.target = SystemVariable();
    } else if (At(pos_) == '@') {
      a.target = "@" + UserVariable();
    } else {
      a.target = Lower(Name());
      if (OneOf(a.target, {"global", "persist", "persist_only"})) Refuse("a setting of the whole server");
    }
    if (a.target.front() != '@' && !DumpSetting(a.target)) Refuse("sets " + a.target);
    if (!Take('=') && !(Take(':') && (Expect('='), true))) Refuse("a SET form a dump does not write");
    Skip();
    const unsigned char c = At(pos_);
    if (a.target.front() == '@') {
      // a dump saves settings in user variables, nothing else
      if (c != '@' || At(pos_ + 1) != '@') Refuse("a user variable set to a value a dump does not write");
      a.value = {Value::Kind::kSetting, SystemVariable()};
      if (!DumpSetting(a.value.text)) Refuse("saves " + a.value.text);
    } else if (c == '@' && At(pos_ + 1) != '@') {
      a.value = {Value::Kind::kSaved, UserVariable()};
    } else if (c == '\'' || c == '"') {
      a.value = {Value::Kind::kText, Text()};
    } else if (const std::size_t end = NumberEnd(pos_); end != npos) {
      a.value = {Value::Kind::kNumber, std::string(s_.substr(pos_, end - pos_))};
      pos_ = end;
    } else if (std::string w = Keyword(); !w.empty()) {
      a.value = {Value::Kind::kWord, std::move(w)};
    } else {
      Refuse("a SET value that is not a literal or a saved setting");
    }
    return a;
  }

  // One SET reads all its values before it assigns any, as the server does.
  void Set() {
    std::vector<Assignment> list;
    do list.push_back(SetItem());
    while (Take(','));
    // The saved settings are read as they were before this SET and changed after it, in place:
    // a copy of them per statement would make a file of many saves take its square.
    const std::map<std::string, std::string>& saved = p_.saved_;
    TDumpSession session = p_.sessions_[p_.session_];
    // true when `v` puts back what a variable saved of `setting`
    auto put_back = [&saved](const Value& v, std::string_view setting) {
      if (v.kind != Value::Kind::kSaved) return false;
      const auto it = saved.find(v.text);
      if (it == saved.end() || it->second != setting)
        Refuse("a setting put back from a variable that did not save it");
      return true;
    };
    for (const Assignment& a : list) {
      const Value& v = a.value;
      if (a.target.front() == '@') continue;
      if (a.target == "names" || a.target == "character_set_client") {
        if (put_back(v, "character_set_client")) {
          session.charset.clear();
        } else if ((v.kind == Value::Kind::kWord || v.kind == Value::Kind::kText) && SafeCharset(Lower(v.text))) {
          session.charset = Lower(v.text);
        } else {
          Refuse("a client character set a dump does not write");
        }
      } else if (a.target == "time_zone") {
        if (put_back(v, "time_zone")) {
          session.time_zone.clear();
        } else if (v.kind == Value::Kind::kText && ZoneOffset(v.text)) {
          session.time_zone = v.text;
        } else {
          Refuse("a time zone a dump does not write");
        }
      } else {
        put_back(v, a.target);  // the restore's own session holds the settings it needs
      }
    }
    set_ = std::move(list);
    set_session_ = std::move(session);
  }

  // What a SET read changes of the parser, once the SET has been read whole.
  void CommitSet() {
    for (const Assignment& a : set_) {
      if (a.target.front() != '@') continue;
      const bool fresh = p_.saved_.insert_or_assign(a.target.substr(1), a.value.text).second;
      if (fresh && p_.saved_.size() > kMostSaved) Refuse("more saved settings than a dump writes");
    }
    set_.clear();
    if (set_session_ == p_.sessions_[p_.session_]) return;
    const auto known = std::find(p_.sessions_.begin(), p_.sessions_.end(), set_session_);
    p_.session_ = static_cast<std::size_t>(known - p_.sessions_.begin());
    if (known == p_.sessions_.end()) {
      if (p_.sessions_.size() >= kMostSaved) Refuse("more sessions of texts than a dump writes");
      p_.sessions_.push_back(std::move(set_session_));
    }
  }

  // --- CREATE TABLE

  void Table() {
    TDumpTable t;
    if (TakeWord("if")) {
      ExpectWord("not");
      ExpectWord("exists");
      t.if_not_exists = true;
    }
    t.name = TableName();
    // what is refused is named with its table, for the backup that must not write it
    try {
      if (!Take('(')) Refuse("a table defined otherwise than by its columns");
      do Definition(t);
      while (Take(','));
      Expect(')');
      TableOptions(t.options);
    } catch (Refused& r) {
      r.why = "the table `" + t.name + "`: " + r.why;
      throw;
    }
    Emit(std::move(t));
  }

  void Definition(TDumpTable& t) {
    Skip();
    if (At(pos_) == '`') return t.columns.push_back(Column(Name()));
    const std::string w = Lower(PeekWord());
    std::string name;
    if (w == "constraint") {
      pos_ += w.size();
      Skip();
      if (At(pos_) == '`' || !OneOf(Lower(PeekWord()), {"primary", "unique", "foreign", "check"})) name = Name();
      const std::string kind = Keyword();
      if (kind == "primary" || kind == "unique") return t.constraints.push_back(Key(kind, name));
      if (kind == "foreign") return t.constraints.push_back(ForeignKey(name));
      if (kind == "check") return t.constraints.push_back(TDumpJsonCheck{name, JsonCheck()});
      Refuse("a constraint a dump does not write");
    }
    if (OneOf(w, {"primary", "unique", "key", "index", "fulltext"})) {
      pos_ += w.size();
      return t.constraints.push_back(Key(w, {}));
    }
    if (w == "foreign") {
      pos_ += w.size();
      return t.constraints.push_back(ForeignKey({}));
    }
    if (w == "check") {
      pos_ += w.size();
      return t.constraints.push_back(TDumpJsonCheck{{}, JsonCheck()});
    }
    if (OneOf(w, {"spatial", "period", "like"})) Refuse("a table definition a dump does not write (" + w + ")");
    t.columns.push_back(Column(Name()));
  }

  // "(json_valid(column))": the column.
  std::string JsonCheck() {
    Expect('(');
    if (!TakeWord("json_valid")) Refuse("a CHECK constraint, whose expression a restore does not run");
    Expect('(');
    std::string column = Name();
    Expect(')');
    Expect(')');
    return column;
  }

  // A key after its first word (`word`: primary, unique, key, index or fulltext).
  TDumpKey Key(const std::string& word, std::string constraint) {
    TDumpKey key;
    key.name = std::move(constraint);
    if (word == "primary") {
      ExpectWord("key");
      key.kind = TDumpKey::Kind::kPrimary;
    } else {
      key.kind = word == "unique" ? TDumpKey::Kind::kUnique
                 : word == "fulltext" ? TDumpKey::Kind::kFulltext
                                      : TDumpKey::Kind::kIndex;
      if ((word == "unique" || word == "fulltext") && !TakeWord("key")) TakeWord("index");
      Skip();
      if (!Peek('(') && !SameName(PeekWord(), "using")) key.name = Name();
    }
    KeyOption(key);
    Expect('(');
    do {
      TDumpKeyPart part;
      part.column = Name();
      if (Take('(')) {
        part.length = Digits();
        Expect(')');
      }
      if (TakeWord("desc")) part.descending = true;
      else TakeWord("asc");
      key.parts.push_back(std::move(part));
    } while (Take(','));
    Expect(')');
    while (KeyOption(key)) {
    }
    return key;
  }

  bool KeyOption(TDumpKey& key) {
    if (TakeWord("using")) {
      if (TakeWord("btree")) key.algorithm = "BTREE";
      else if (TakeWord("hash")) key.algorithm = "HASH";
      else Refuse("a key algorithm a dump does not write");
    } else if (TakeWord("comment")) {
      key.comment = Text();
    } else if (TakeWord("key_block_size")) {
      Take('=');
      key.block_size = Digits();
    } else {
      return false;
    }
    return true;
  }

  TDumpForeignKey ForeignKey(std::string constraint) {
    TDumpForeignKey fk;
    fk.name = std::move(constraint);
    ExpectWord("key");
    if (!Peek('(')) Name();  // the name of its index
    fk.columns = Names();
    ExpectWord("references");
    fk.table = TableName();
    fk.references = Names();
    while (TakeWord("on")) {
      std::string& action = TakeWord("delete") ? fk.on_delete : (ExpectWord("update"), fk.on_update);
      if (TakeWord("cascade")) {
        action = "CASCADE";
      } else if (TakeWord("restrict")) {
        action = "RESTRICT";
      } else if (TakeWord("no")) {
        ExpectWord("action");
        action = "NO ACTION";
      } else if (TakeWord("set")) {
        const bool null = TakeWord("null");
        if (!null) ExpectWord("default");
        action = null ? "SET NULL" : "SET DEFAULT";
      } else {
        Refuse("a foreign key action a dump does not write");
      }
    }
    return fk;
  }

  // CURRENT_TIMESTAMP or a synonym, its first word taken: the digits of its precision.
  std::string CurrentTimestamp(const std::string& word) {
    std::string precision;
    if (Take('(')) {
      if (!Peek(')')) precision = Digits();
      Expect(')');
    } else if (word == "now") {
      Refuse("a default that is not a literal");
    }
    return precision;
  }

  static bool TimestampWord(std::string_view lower) {
    return OneOf(lower, {"current_timestamp", "now", "localtime", "localtimestamp"});
  }

  TDumpColumn Column(std::string name) {
    TDumpColumn c;
    c.name = std::move(name);
    const std::string word = Keyword();
    const auto type =
        std::find_if(std::begin(kTypes), std::end(kTypes), [&](const TypeName& t) { return t.word == word; });
    if (type == std::end(kTypes)) Refuse("a column type a dump does not write (" + word + ")");
    c.type = std::string(type->written);
    const TypeClass kind = type->kind;
    if (word == "double") TakeWord("precision");
    if (kind == TypeClass::kValues) {
      Expect('(');
      do c.values.push_back(Text());
      while (Take(','));
      Expect(')');
    } else if (kind != TypeClass::kDate && kind != TypeClass::kJson && Take('(')) {
      c.sizes.push_back(Digits());
      if ((kind == TypeClass::kDecimal || kind == TypeClass::kFloat) && Take(',')) c.sizes.push_back(Digits());
      Expect(')');
    }
    for (;;) {
      Skip();
      if (At(pos_) == ',' || At(pos_) == ')') return c;
      const std::string w = Keyword();
      if (Numeric(kind) && (w == "unsigned" || w == "signed" || w == "zerofill")) {
        if (w == "unsigned") c.is_unsigned = true;
        if (w == "zerofill") c.zerofill = true;
      } else if (Textual(kind) && (w == "character" || w == "charset")) {
        if (w == "character") ExpectWord("set");
        c.charset = Charset();
      } else if (Textual(kind) && w == "collate") {
        c.collation = Collation();
      } else if (w == "not") {
        ExpectWord("null");
        c.null = TDumpColumn::Null::kNotNull;
      } else if (w == "null") {
        c.null = TDumpColumn::Null::kNull;
      } else if (w == "default") {
        const std::string value = Lower(PeekWord());
        if (TimestampWord(value)) {
          pos_ += value.size();
          c.default_kind = TDumpColumn::Default::kCurrentTimestamp;
          c.default_precision = CurrentTimestamp(value);
        } else {
          c.default_kind = TDumpColumn::Default::kLiteral;
          c.default_value = Literal();
        }
      } else if (w == "on") {
        ExpectWord("update");
        const std::string value = Keyword();
        if (!TimestampWord(value)) Refuse("a column that runs an expression on update");
        c.on_update = true;
        c.on_update_precision = CurrentTimestamp(value);
      } else if (w == "auto_increment") {
        c.auto_increment = true;
      } else if (w == "comment") {
        c.comment = Text();
      } else if (w == "check") {
        if (!SameName(JsonCheck(), c.name)) Refuse("a check of another column");
        c.json_check = true;
      } else if (w == "generated" || w == "as") {
        Refuse("the generated column `" + c.name + "`, whose expression a restore does not run");
      } else {
        Refuse(w.empty() ? std::string("a column definition a dump does not write")
                         : "a column attribute a dump does not write (" + w + ")");
      }
    }
  }

  void TableOptions(TDumpTableOptions& o) {
    for (;;) {
      Skip();
      if (AtEnd(pos_) || AtDelimiter()) return;
      if (Take(',')) continue;
      if (CharsetOption(o.charset, o.collation)) continue;
      const std::string w = Keyword();
      if (w == "engine" || w == "type") {
        Take('=');
        const std::string engine = Lower(Name());
        // MEMORY keeps no files either: only its rows, which the dump holds
        if (!OneOf(engine, {"innodb", "myisam", "memory"})) Refuse("the table engine " + engine);
        o.engine = engine == "innodb" ? "InnoDB" : engine == "myisam" ? "MyISAM" : "MEMORY";
      } else if (w == "auto_increment") {
        Take('=');
        o.auto_increment = Digits();
      } else if (w == "row_format") {
        Take('=');
        const std::string format = Lower(Name());
        if (!OneOf(format, {"default", "dynamic", "fixed", "compressed", "redundant", "compact"}))
          Refuse("the row format " + format);
        o.row_format = format;
        for (char& ch : o.row_format) ch = static_cast<char>(ch - 'a' + 'A');
      } else if (w == "comment") {
        Take('=');
        o.comment = Text();
      } else if (OneOf(w, {"avg_row_length", "max_rows", "min_rows", "key_block_size", "stats_sample_pages",
                           "pack_keys", "stats_persistent", "stats_auto_recalc", "checksum", "delay_key_write"})) {
        Take('=');
        std::string value = OneOf(w, {"pack_keys", "stats_persistent", "stats_auto_recalc"}) && TakeWord("default")
                                ? "DEFAULT"
                                : Digits();
        std::string option = w;
        for (char& ch : option) ch = ch == '_' ? ch : static_cast<char>(ch - 'a' + 'A');
        o.numbers.emplace_back(std::move(option), std::move(value));
      } else if (OneOf(w, {"data", "index", "connection", "union", "tablespace"})) {
        Refuse("a table stored outside the database");
      } else if (w == "partition") {
        Refuse("a partitioned table");
      } else {
        Refuse("a table option a dump does not write (" + w + ")");
      }
    }
  }

  // --- rows

  void Rows(bool replace) {
    TDumpRows rows;
    rows.replace = replace;
    if (!replace) rows.ignore = TakeWord("ignore");
    TakeWord("into");
    rows.table = TableName();
    if (Peek('(')) rows.columns = Names();
    if (!TakeWord("values") && !TakeWord("value")) Refuse("rows that are not literal values");
    Skip();
    Values(rows);
    Emit(std::move(rows));
  }

  // The rows, written as the builder writes them: what is in that form already is taken from
  // the stream as it stands; blanks and comments between values are left out, and values in
  // another form are written anew.
  void Values(TDumpRows& rows) {
    const std::size_t start = pos_;
    std::size_t from = start;  // the start of the part taken as it stands
    bool written = false;
    auto cut = [&](std::size_t at) {
      // the most the rows can take, and room for the statement's head: they never grow by copies
      if (!written) rows.written.reserve(n_ - start + 256);
      rows.written.append(s_, from, at - from);
      written = true;
    };
    auto blanks = [&] {
      const std::size_t at = pos_;
      Skip();
      if (pos_ == at) return;
      cut(at);
      from = pos_;
    };
    std::size_t end = start;
    for (;;) {
      if (At(pos_) != '(') Refuse("rows that are not literal values");
      ++pos_;
      for (;;) {
        blanks();
        const std::size_t at = pos_;
        if (std::string value; !RowValue(value)) {
          cut(at);
          rows.written += value;
          from = pos_;
        }
        Inside();
        blanks();
        if (At(pos_) == ',') {
          ++pos_;
        } else if (At(pos_) == ')') {
          ++pos_;
          break;
        } else {
          Refuse("a value that is not a literal");
        }
      }
      ++rows.rows;
      end = pos_;
      Skip();
      if (At(pos_) != ',') break;
      if (pos_ != end) {
        cut(end);
        from = pos_;
      }
      ++pos_;
      blanks();
    }
    if (!written) {
      rows.taken = s_.substr(start, end - start);
    } else {
      rows.written.append(s_, from, end - from);
    }
  }

  // One value of a row. True when it stands as the builder writes it; else false with the value
  // as it writes it in `out`.
  bool RowValue(std::string& out) {
    const unsigned char c = At(pos_);
    if (c == '\'' || c == '"') {
      const std::size_t open = pos_;
      bool plain = false;
      pos_ = ScanText(open, plain);
      std::size_t next = pos_;
      while (IsBlank(At(next))) ++next;
      if (plain && At(next) != '\'' && At(next) != '"') return true;
      std::string bytes = Unquoted(open, pos_);
      while (At(next) == '\'' || At(next) == '"') {  // adjacent texts join
        const std::size_t part = next;
        pos_ = ScanText(part, plain);
        bytes += Unquoted(part, pos_);
        for (next = pos_; IsBlank(At(next));) ++next;
      }
      AppendQuotedText(out, bytes);
      return false;
    }
    if (const std::size_t end = NumberEnd(pos_); end != npos) {
      pos_ = end;
      return true;
    }
    if (((c | 0x20) == 'x' || (c | 0x20) == 'b') && At(pos_ + 1) == '\'') {
      const std::size_t end = QuotedDigitsEnd(pos_);
      if (end == npos) Refuse("a value that is not a literal");
      pos_ = end;
      return true;
    }
    const std::string_view w = PeekWord();
    if (SameName(w, "null")) {
      pos_ += w.size();
      if (w == "NULL") return true;
      out = "NULL";
      return false;
    }
    if (SameName(w, "_binary")) {
      pos_ += w.size();
      Skip();
      out = "_binary";
      if (const std::size_t end = NumberEnd(pos_); end != npos && s_.compare(pos_, 2, "0x") == 0) {
        out += ' ';  // else the server reads one word, a name
        out.append(s_, pos_, end - pos_);
        pos_ = end;
      } else {
        AppendQuotedText(out, Text());
      }
      return false;
    }
    Refuse("a value that is not a literal");
  }

  TDumpParser& p_;
  const std::string_view s_;
  const std::size_t n_;
  const bool more_;  // more of the stream follows the window
  const std::function<void(TDumpStatement&&)>& each_;
  std::size_t pos_ = 0;
  std::size_t exec_end_ = npos;  // the "*/" of the executable comment being read
  std::string delim_;
  std::size_t number_;
  // where the statement being read started
  struct Start {
    std::size_t pos, number, exec_end;
    std::string delim;
  } start_;
  mutable bool edge_ = false;  // its reading looked at the window's end
  std::optional<TDumpStatement> pending_;
  std::vector<Assignment> set_;
  TDumpSession set_session_;
};

}  // namespace dump_parse

std::string TDumpCharsets::Charset(const std::string& name) const {
  return dump_parse::ServerSpelling(charsets, name);
}

std::string TDumpCharsets::Collation(const std::string& name) const {
  return dump_parse::ServerSpelling(collations, name);
}

bool TDumpTable::Spreadable() const {
  bool primary = false;
  for (const auto& c : constraints) {
    const TDumpKey* key = std::get_if<TDumpKey>(&c);
    if (key && key->kind == TDumpKey::Kind::kUnique) return false;
    if (key && key->kind == TDumpKey::Kind::kPrimary) primary = true;
  }
  return primary;
}

TDumpParser::TDumpParser(std::string database, TDumpCharsets known)
    : database_(std::move(database)), known_(std::move(known)), sessions_(1) {}

bool TDumpParser::Parse(std::string_view stream, const std::function<void(TDumpStatement&&)>& each) {
  BeginStream();
  std::size_t used = 0;
  return ParseWindow(stream, true, used, each);
}

void TDumpParser::BeginStream() {
  delim_ = ";";
  number_ = 0;
  stream_start_ = true;
}

bool TDumpParser::ParseWindow(std::string_view window, bool last, std::size_t& used,
                              const std::function<void(TDumpStatement&&)>& each) {
  refusal_.clear();
  used = 0;
  return dump_parse::Reader(*this, window, !last, each).Run(used);
}

}  // namespace quenda
