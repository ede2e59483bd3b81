#include "core/dump/confined_script.h"

#include <algorithm>
#include <deque>
#include <future>
#include <string>
#include <utility>
#include <vector>

#include "core/db/script.h"
#include "core/files/zlib_parallel.h"

namespace quenda {

// Named rather than anonymous: TConfinedScript befriends the statement check.
namespace confined_script {

struct Refused {
  std::string why;
};

[[noreturn]] void Refuse(std::string why) { throw Refused{std::move(why)}; }

constexpr auto npos = std::string_view::npos;

bool IsSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(unsigned char c) { return IsDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }
bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsWordStart(unsigned char c) { return IsLetter(c) || c == '_' || c == '$'; }
bool IsWordChar(unsigned char c) { return IsWordStart(c) || IsDigit(c); }

char LowerChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = LowerChar(c);
  return out;
}

bool SameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerChar(x) == LowerChar(y); });
}

bool OneOf(std::string_view lower, std::initializer_list<std::string_view> words) {
  return std::find(words.begin(), words.end(), lower) != words.end();
}

enum class Kind { kEnd, kWord, kQuoted, kString, kNumber, kVar, kPunct };

struct Token {
  Kind kind = Kind::kEnd;
  std::string_view text;  // kQuoted: between the backquotes; kString: with its quotes; kVar: with its @
};

bool IsWord(const Token& t, std::string_view lower) { return t.kind == Kind::kWord && SameWord(t.text, lower); }
bool IsPunct(const Token& t, std::string_view p) { return t.kind == Kind::kPunct && t.text == p; }

// The name a word or a backquoted identifier stands for.
std::string NameOf(const Token& t) {
  if (t.kind != Kind::kQuoted) return std::string(t.text);
  std::string name;
  for (std::size_t i = 0; i < t.text.size(); ++i) {
    name += t.text[i];
    if (t.text[i] == '`') ++i;  // a doubled backquote
  }
  return name;
}

// The text of a string literal without escapes or doubled quotes; refused when it has any, as
// none of the values checked here needs them.
std::string PlainString(const Token& t) {
  std::string_view inner = t.text.substr(1, t.text.size() - 2);
  if (inner.find('\\') != npos || inner.find(t.text.front()) != npos) Refuse("a setting given with escapes");
  return std::string(inner);
}

// Reads one statement the way the server does, under the settings the check keeps readable:
// without ANSI_QUOTES "..." is a string, backslashes escape, and the character set puts no
// quote or backslash inside a multi-byte character. What it cannot read with certainty it
// refuses. Every qualified name goes past the database check as it is read.
class Lexer {
 public:
  Lexer(std::string_view text, std::string_view database) : s_(text), database_(database) {}

  // Inside a trigger, NEW and OLD qualify the row's columns.
  void AllowNewOld() { new_old_ = true; }

  std::size_t Offset(const Token& t) const { return static_cast<std::size_t>(t.text.data() - s_.data()); }

  // The rows of a dump as it writes them, read straight from the bytes: numbers, texts, NULL
  // and hexadecimal values between commas; `from` is the "(" of the first row. Gives the
  // position after the last row, or npos for rows with anything else (which the tokens read).
  std::size_t PlainRows(std::size_t from) const {
    if (exec_end_ != npos) return npos;
    std::size_t i = from;
    for (;;) {
      if (At(i) != '(') return npos;
      for (++i;;) {
        i = PlainValue(SkipRowBlanks(i));
        if (i == npos) return npos;
        i = SkipRowBlanks(i);
        if (At(i) == ')') break;
        if (At(i) != ',') return npos;
        ++i;
      }
      i = SkipRowBlanks(i + 1);
      if (At(i) != ',') return i;
      i = SkipRowBlanks(i + 1);
    }
  }

  // Reading goes on after the rows PlainRows read.
  void ResumeAfterRows(std::size_t at) {
    pos_ = at;
    prev_ = {Kind::kPunct, ")"};
    prev_follows_dot_ = false;
  }

  Token Next() {
    SkipBlanksAndComments();
    const std::size_t start = pos_;
    if (pos_ >= s_.size()) return Emit(Kind::kEnd, start);
    const unsigned char c = s_[pos_];
    if (c == '\'' || c == '"') {
      pos_ = EndOfQuote(pos_);
      return Emit(Kind::kString, start);
    }
    if (c == '`') {
      pos_ = EndOfQuote(pos_);
      return Emit(Kind::kQuoted, start + 1, pos_ - 1);
    }
    if (c == '@') return Variable();
    if (IsDigit(c) || (c == '.' && IsDigit(At(pos_ + 1)) && !AfterName())) return NumberOrWord();
    if (IsWordStart(c)) {
      while (IsWordChar(At(pos_))) ++pos_;
      return Word(start);
    }
    if (c >= 0x80 || c < 0x20 || c == 0x7f) Refuse("a byte outside quotes that the server may read otherwise");
    if (c == ':' && At(pos_ + 1) == '=') {
      pos_ += 2;
      return Emit(Kind::kPunct, start);
    }
    if (c == '.') CheckQualifier();
    ++pos_;
    return Emit(Kind::kPunct, start);
  }

 private:
  unsigned char At(std::size_t i) const { return i < s_.size() ? static_cast<unsigned char>(s_[i]) : 0; }

  bool AfterName() const { return prev_.kind == Kind::kWord || prev_.kind == Kind::kQuoted; }

  Token Emit(Kind kind, std::size_t start, std::size_t end = npos) {
    if (end == npos) end = pos_;
    if (exec_end_ != npos && pos_ > exec_end_) Refuse("a quote that runs past the end of an executable comment");
    prev_follows_dot_ = IsPunct(prev_, ".");
    prev_ = {kind, s_.substr(start, end - start)};
    return prev_;
  }

  // The head of a qualified name is the database it names.
  void CheckQualifier() const {
    if (!AfterName() || prev_follows_dot_) return;
    const std::string name = NameOf(prev_);
    if (SameWord(name, database_)) return;
    if (new_old_ && (SameWord(name, "new") || SameWord(name, "old"))) return;
    Refuse("names the database `" + name + "`");
  }

  void SkipBlanksAndComments() {
    for (;;) {
      while (IsSpace(At(pos_))) ++pos_;
      if (exec_end_ != npos && pos_ >= exec_end_) {
        pos_ = exec_end_ + 2;
        exec_end_ = npos;
        continue;
      }
      const unsigned char c = At(pos_);
      if (c == '#' || (c == '-' && At(pos_ + 1) == '-' && DashComment(pos_ + 2))) {
        if (exec_end_ != npos) Refuse("a comment inside an executable comment");
        const std::size_t eol = s_.find('\n', pos_);
        pos_ = eol == npos ? s_.size() : eol + 1;
      } else if (c == '/' && At(pos_ + 1) == '*') {
        BlockComment();
      } else {
        return;
      }
    }
  }

  // "--" starts a comment when a blank or a control character follows (or nothing); after a
  // byte above ASCII the servers' character tables may differ.
  bool DashComment(std::size_t i) const {
    const unsigned char c = At(i);
    if (c >= 0x80) Refuse("\"--\" before a byte the server may read otherwise");
    return c <= 0x20 || c == 0x7f;
  }

  // "/* */" ends at the first "*/". "/*!" (optionally with a five-digit version and a blank)
  // holds code the server runs when its version is high enough, read as code here. Only the
  // forms both servers run are taken: a server that skips one ends it at a later "*/" when a
  // "/*" stands inside (quoted or not), so what this check read as text would run there.
  void BlockComment() {
    if (exec_end_ != npos) Refuse("a comment inside an executable comment");
    const unsigned char kind = At(pos_ + 2);
    if (kind == '+') Refuse("an optimiser hint");
    if ((kind == 'M' || kind == 'm') && At(pos_ + 3) == '!') Refuse("an executable comment of one server only");
    const std::size_t close = s_.find("*/", pos_ + 2);
    if (close == npos) Refuse("an unclosed comment");
    if (kind != '!') {
      pos_ = close + 2;
      return;
    }
    std::size_t i = pos_ + 3, digits = 0;
    while (IsDigit(At(i + digits))) ++digits;
    if (digits != 0 && (digits != 5 || !IsSpace(At(i + 5)) || i + 5 > close))
      Refuse("an executable comment whose version is in doubt");
    // Both servers run versions below 5.7; from there on one of them may skip the text.
    if (digits == 5 && s_.substr(i, 5) >= "50700") Refuse("an executable comment that one of the servers may skip");
    if (s_.substr(i, close - i).find("/*") != npos) Refuse("a comment inside an executable comment");
    exec_end_ = close;
    pos_ = i + digits;
  }

  std::size_t SkipRowBlanks(std::size_t i) const {
    while (i < s_.size() && (s_[i] == ' ' || s_[i] == '\r' || s_[i] == '\n' || s_[i] == '\t')) ++i;
    return i;
  }

  // One value of PlainRows, ended by a blank, "," or ")"; npos for any other form.
  std::size_t PlainValue(std::size_t i) const {
    const unsigned char c = At(i);
    if (c == '\'' || c == '"') {
      for (;;) {  // adjacent texts join
        i = EndOfQuote(i);
        const std::size_t next = SkipRowBlanks(i);
        if (At(next) != '\'' && At(next) != '"') return i;
        i = next;
      }
    }
    std::size_t j = i;
    if (s_.compare(i, 4, "NULL") == 0 || s_.compare(i, 4, "null") == 0) {
      j = i + 4;
    } else if (c == '0' && At(i + 1) == 'x' && IsHexDigit(At(i + 2))) {
      for (j = i + 2; IsHexDigit(At(j));) ++j;
    } else {
      while (At(j) == '-' || At(j) == '+') ++j;
      const std::size_t digits = j;
      while (IsDigit(At(j))) ++j;
      bool any = j > digits;
      if (At(j) == '.')
        for (++j; IsDigit(At(j)); ++j) any = true;
      if (!any) return npos;
      if ((At(j) | 0x20) == 'e') {
        const std::size_t e = Exponent(j);
        if (e == j) return npos;
        j = e;
      }
    }
    const unsigned char end = At(j);
    return end == ',' || end == ')' || end == ' ' || end == '\r' || end == '\n' || end == '\t' ? j : npos;
  }

  std::size_t EndOfQuote(std::size_t open) const {
    const char q = s_[open];
    std::size_t close = open;  // the next quote character, found anew once passed
    for (std::size_t i = open + 1;;) {
      if (close < i && (close = s_.find(q, i)) == npos) Refuse("an unclosed quote");
      // backquotes know no escapes; elsewhere a backslash takes the byte after it
      const std::size_t escape = q == '`' ? npos : s_.substr(0, close).find('\\', i);
      if (escape != npos) {
        i = escape + 2;
      } else if (At(close + 1) == static_cast<unsigned char>(q)) {
        i = close + 2;  // a doubled quote
      } else {
        return close + 1;
      }
    }
  }

  Token Variable() {
    const std::size_t start = pos_;
    std::size_t i = pos_ + 1;
    const bool system = At(i) == '@';
    if (system) ++i;
    const unsigned char c = At(i);
    if (!system && (c == '\'' || c == '"' || c == '`')) {
      pos_ = EndOfQuote(i);
      return Emit(Kind::kVar, start);
    }
    const std::size_t name = i;
    while (IsWordChar(At(i)) || At(i) == '.') ++i;
    if (i == name) {
      if (system) Refuse("a system variable without a name");
      ++pos_;
      return Emit(Kind::kPunct, start);
    }
    pos_ = i;
    return Emit(Kind::kVar, start);
  }

  std::size_t Exponent(std::size_t i) const {
    if ((At(i) | 0x20) != 'e') return i;
    if (IsDigit(At(i + 1))) i += 1;
    else if ((At(i + 1) == '+' || At(i + 1) == '-') && IsDigit(At(i + 2))) i += 2;
    else return i;
    while (IsDigit(At(i))) ++i;
    return i;
  }

  // Digits start a number unless more word characters follow (an identifier may start with
  // digits); after a dot they are the next part of a qualified name.
  Token NumberOrWord() {
    const std::size_t start = pos_;
    std::size_t i = pos_;
    if (s_[i] == '.') {
      ++i;
      while (IsDigit(At(i))) ++i;
      pos_ = Exponent(i);
      return Emit(Kind::kNumber, start);
    }
    std::size_t run = i;
    while (IsWordChar(At(run))) ++run;
    const std::string_view word = s_.substr(i, run - i);
    if (IsPunct(prev_, ".")) {
      pos_ = run;
      return Word(start);
    }
    auto all = [&](std::size_t from, auto pred) {
      return from < word.size() && std::all_of(word.begin() + static_cast<std::ptrdiff_t>(from), word.end(), pred);
    };
    std::size_t digits = 0;
    while (digits < word.size() && IsDigit(word[digits])) ++digits;
    const bool hex = word.size() > 2 && word[0] == '0' && word[1] == 'x' && all(2, IsHexDigit);
    const bool bits = word.size() > 2 && word[0] == '0' && word[1] == 'b' && all(2, [](char c) { return c == '0' || c == '1'; });
    if (hex || bits) {
      pos_ = run;
      return Emit(Kind::kNumber, start);
    }
    if (digits == word.size()) {
      i = run;
      if (At(i) == '.') {
        ++i;
        while (IsDigit(At(i))) ++i;
      }
      pos_ = Exponent(i);
      return Emit(Kind::kNumber, start);
    }
    if ((word[digits] | 0x20) == 'e') {
      const std::size_t after = Exponent(i + digits);
      if (after >= run) {
        pos_ = after;
        return Emit(Kind::kNumber, start);
      }
    }
    pos_ = run;
    return Word(start);
  }

  Token Word(std::size_t start) { return Emit(Kind::kWord, start); }

  std::string_view s_;
  std::string_view database_;
  std::size_t pos_ = 0;
  std::size_t exec_end_ = npos;  // the "*/" of the executable comment being read
  bool new_old_ = false;
  Token prev_;
  bool prev_follows_dot_ = false;
};

// A word or a plain string literal as lower-case text (a character set, a collation).
std::string LowerValue(const Token& t) { return Lower(t.kind == Kind::kString ? PlainString(t) : std::string(t.text)); }

// The character sets in which no multi-byte character holds a byte of a quote or a backslash.
bool SafeCharset(std::string_view lower) {
  return OneOf(lower, {"utf8", "utf8mb3", "utf8mb4", "latin1", "cp1256", "ascii", "binary"});
}

bool SafeCollation(const std::string& lower) {
  if (lower == "binary") return true;
  const std::size_t cut = lower.find('_');
  return cut != std::string::npos && SafeCharset(std::string_view(lower).substr(0, cut));
}

// sql_mode values that leave quotes and backslashes as the check reads them.
bool SafeModes(const std::string& modes) {
  static constexpr std::string_view kModes[] = {
      "real_as_float", "pipes_as_concat", "ignore_space", "ignore_bad_table_options", "only_full_group_by",
      "no_unsigned_subtraction", "no_dir_in_create", "no_key_options", "no_table_options", "no_field_options",
      "no_auto_value_on_zero", "strict_trans_tables", "strict_all_tables", "no_zero_in_date", "no_zero_date",
      "allow_invalid_dates", "error_for_division_by_zero", "traditional", "no_auto_create_user",
      "high_not_precedence", "no_engine_substitution", "pad_char_to_full_length", "empty_string_is_null",
      "simultaneous_assignment", "time_round_fractional", "time_truncate_fractional"};
  std::size_t from = 0;
  for (;;) {
    std::size_t comma = modes.find(',', from);
    std::string mode = Lower(modes.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
    mode.erase(0, mode.find_first_not_of(' '));
    mode.erase(mode.find_last_not_of(' ') + 1);
    if (!mode.empty() && std::find(std::begin(kModes), std::end(kModes), mode) == std::end(kModes)) return false;
    if (comma == std::string::npos) return true;
    from = comma + 1;
  }
}

// The session settings a dump sets and puts back; none of them reaches beyond the session.
bool DumpSetting(std::string_view lower) {
  return OneOf(lower, {"sql_mode", "time_zone", "unique_checks", "foreign_key_checks", "sql_notes", "autocommit",
                       "character_set_client", "character_set_connection", "character_set_results",
                       "collation_connection", "sql_quote_show_create", "check_constraint_checks", "sql_warnings",
                       "innodb_strict_mode"});
}

// The engines of the tables a dump of a company holds: anything else keeps its rows elsewhere
// (files of another format, other servers, other tables).
bool DumpEngine(std::string_view lower) { return OneOf(lower, {"innodb", "myisam"}); }

// Words of a table definition that may stand before "(": column types, keys, and the time
// functions a TIMESTAMP default names. Any other function would run whenever a row is written,
// with the rights of whoever writes it (a default, a generated column, a check).
bool DefinitionCall(std::string_view lower) {
  return OneOf(lower, {"bit",          "tinyint",    "smallint",   "mediumint",  "int",       "integer",
                       "bigint",       "decimal",    "dec",        "numeric",    "fixed",     "float",
                       "double",       "real",       "precision",  "char",       "varchar",   "character",
                       "varying",      "nchar",      "nvarchar",   "binary",     "varbinary", "datetime",
                       "timestamp",    "time",       "year",       "enum",       "set",       "tinytext",
                       "text",         "mediumtext", "longtext",   "tinyblob",   "blob",      "mediumblob",
                       "longblob",     "key",        "index",      "unique",     "fulltext",  "spatial",
                       "current_timestamp", "now",   "localtime",  "localtimestamp"});
}

// Words that, wherever they stand, read or write outside the database or run text as SQL.
void RefuseEscapes(const Token& t) {
  if (t.kind == Kind::kVar && t.text.starts_with("@@")) {
    // "@@global.x", and "@@global . x" with blanks, which the server reads the same
    const std::string name = Lower(t.text.substr(2));
    const std::string scope = name.substr(0, name.find('.'));
    if (OneOf(scope, {"global", "persist", "persist_only"})) Refuse("a setting of the whole server");
  }
  if (t.kind != Kind::kWord) return;
  const std::string w = Lower(t.text);
  if (OneOf(w, {"global", "persist", "persist_only"})) Refuse("a setting of the whole server");
  if (OneOf(w, {"prepare", "execute", "deallocate"})) Refuse("SQL built at run time");
  if (OneOf(w, {"load_file", "outfile", "dumpfile", "infile"})) Refuse("a file of the server");
}

// A user variable's name as the server keys it (without letter case).
std::string UserVariable(const Token& t) {
  std::string_view name = t.text.substr(1);
  if (!name.empty() && (name.front() == '\'' || name.front() == '"' || name.front() == '`'))
    name = name.substr(1, name.size() - 2);
  return Lower(name);
}

// A system variable's name, session scope implied; empty for one of another scope.
std::string SystemVariable(const Token& t) {
  std::string name = Lower(t.text.substr(2));
  for (std::string_view scope : {"session.", "local."})
    if (name.starts_with(scope)) return name.substr(scope.size());
  return name.find('.') == std::string::npos ? name : std::string();
}

enum class StatementKind { kRun, kTrigger };

// One statement against the state the statements before it left.
class StatementCheck {
 public:
  StatementCheck(TConfinedScript& owner, std::string_view text)
      : owner_(owner), lexer_(text, owner.database_), next_(lexer_.Next()) {}

  StatementKind Check() {
    if (next_.kind == Kind::kEnd) return StatementKind::kRun;
    if (next_.kind != Kind::kWord) Refuse("a statement that starts with \"" + std::string(next_.text) + "\"");
    const std::string verb = Lower(Take().text);
    if (verb == "set") {
      Set();
    } else if (verb == "use") {
      OwnDatabase(Take());
      End();
    } else if (verb == "insert" || verb == "replace") {
      Rows(verb == "insert");
    } else if (verb == "create") {
      return Create();
    } else if (verb == "drop") {
      TakeWord("temporary");
      if (TakeWord("trigger")) {
        Walk();
        return StatementKind::kTrigger;
      }
      if (!TakeAnyWord({"table", "tables", "view", "procedure", "function"}))
        Refuse("drops something other than a table, a view, a trigger or a routine");
      Walk();
    } else if (verb == "alter") {
      AlterKeys();
    } else if (verb == "lock" || verb == "unlock") {
      if (!TakeAnyWord({"table", "tables"})) Refuse("a lock other than of tables");
      Walk();
    } else if (verb == "start") {
      ExpectWord("transaction");
      Walk();
    } else if (verb == "begin") {
      // only the transaction's start: BEGIN NOT ATOMIC would hold a block of any statements
      TakeWord("work");
      End();
    } else if (verb == "commit" || verb == "rollback") {
      Walk();
    } else {
      Refuse("a statement a dump does not write (" + verb + ")");
    }
    return StatementKind::kRun;
  }

 private:
  Token Take() { return std::exchange(next_, lexer_.Next()); }
  bool TakeWord(std::string_view w) { return IsWord(next_, w) && (Take(), true); }
  bool TakeAnyWord(std::initializer_list<std::string_view> words) {
    for (std::string_view w : words)
      if (TakeWord(w)) return true;
    return false;
  }
  bool TakePunct(std::string_view p) { return IsPunct(next_, p) && (Take(), true); }
  void ExpectWord(std::string_view w) {
    if (!TakeWord(w)) Refuse("a form a dump does not write (no " + std::string(w) + ")");
  }
  void ExpectPunct(std::string_view p) {
    if (!TakePunct(p)) Refuse("a form a dump does not write (no \"" + std::string(p) + "\")");
  }
  void End() {
    if (next_.kind != Kind::kEnd) Refuse("more after the end of the statement");
  }

  void OwnDatabase(const Token& t) {
    if ((t.kind != Kind::kWord && t.kind != Kind::kQuoted) || !SameWord(NameOf(t), owner_.database_))
      Refuse("switches to or creates the database `" + std::string(t.text) + "`");
  }

  Token Name() {
    Token t = Take();
    if (t.kind != Kind::kWord && t.kind != Kind::kQuoted) Refuse("a name expected");
    return t;
  }
  // A table's name, qualified or not (the lexer checks the qualifier).
  void TableName() {
    Name();
    if (TakePunct(".")) Name();
  }

  // The rest of a statement whose names the lexer checks.
  void Walk() {
    while (next_.kind != Kind::kEnd) RefuseEscapes(Take());
  }

  // The only change of a table that dumps of older writers carry, around a table's rows.
  void AlterKeys() {
    TakeAnyWord({"online", "offline"});
    TakeWord("ignore");
    ExpectWord("table");
    TableName();
    if (!TakeAnyWord({"disable", "enable"})) Refuse("a change of a table a dump does not write");
    ExpectWord("keys");
    End();
  }

  // The rest of a table definition: columns, keys and options of the kinds a dump writes; no
  // query, no expression a row would run, no files, connections or other engines.
  void TableWalk() {
    while (next_.kind != Kind::kEnd) {
      const Token t = Take();
      RefuseEscapes(t);
      if (t.kind != Kind::kWord) continue;
      const std::string w = Lower(t.text);
      if (w == "select") Refuse("a table filled by a query");
      if (OneOf(w, {"connection", "directory", "tablespace", "union"})) Refuse("a table stored outside the database");
      if (w == "partition") Refuse("a partitioned table");
      if (w == "check") {
        JsonCheck();
        continue;
      }
      if (IsPunct(next_, "(") && !DefinitionCall(w)) Refuse("a table definition that runs " + w + "(...)");
      if (w == "references") {
        TableName();
      } else if (w == "engine" || w == "type") {
        TakePunct("=");
        const Token engine = Take();
        if ((engine.kind != Kind::kWord && engine.kind != Kind::kQuoted) || !DumpEngine(Lower(NameOf(engine))))
          Refuse("the table engine " + std::string(engine.text));
      }
    }
  }

  // The one check a dump writes: MariaDB's of a JSON column, "CHECK (json_valid(`column`))".
  void JsonCheck() {
    ExpectPunct("(");
    if (!TakeWord("json_valid")) Refuse("a table definition that runs a check");
    ExpectPunct("(");
    Name();
    ExpectPunct(")");
    ExpectPunct(")");
  }

  StatementKind Create() {
    if (TakeWord("or")) ExpectWord("replace");
    // A trigger names the account it runs as; it is left out whatever account that is.
    if (TakeWord("definer")) Definer();
    if (TakeWord("temporary")) Refuse("a temporary table");
    if (!TakeWord("table")) return CreateOther();
    if (TakeWord("if")) {
      ExpectWord("not");
      ExpectWord("exists");
    }
    TableName();
    TableWalk();
    return StatementKind::kRun;
  }

  // "= account" as servers report it: CURRENT_USER, a name with or without its host.
  void Definer() {
    ExpectPunct("=");
    if (TakeWord("current_user")) {
      if (TakePunct("(")) ExpectPunct(")");
      return;
    }
    const Token user = Take();
    if (user.kind != Kind::kWord && user.kind != Kind::kQuoted && user.kind != Kind::kString)
      Refuse("a form a dump does not write (DEFINER)");
    if (next_.kind == Kind::kVar && !next_.text.starts_with("@@")) Take();  // "@host"
  }

  StatementKind CreateOther() {
    if (TakeAnyWord({"database", "schema"})) {
      if (TakeWord("if")) {
        ExpectWord("not");
        ExpectWord("exists");
      }
      OwnDatabase(Take());
      Walk();
      return StatementKind::kRun;
    }
    if (!TakeWord("trigger")) Refuse("creates something other than a table or a trigger");
    // NEW and OLD qualify columns in the body only, after FOR EACH ROW
    while (next_.kind != Kind::kEnd && !IsWord(next_, "row")) RefuseEscapes(Take());
    Take();
    lexer_.AllowNewOld();
    TriggerBody();
    return StatementKind::kTrigger;
  }

  // A trigger of a file is never created, yet its body is read as if it were: no statement in
  // it may end sessions or the server.
  void TriggerBody() {
    bool after_dot = false;
    while (next_.kind != Kind::kEnd) {
      const Token t = Take();
      RefuseEscapes(t);
      if (t.kind == Kind::kWord && !after_dot && OneOf(Lower(t.text), {"kill", "shutdown", "restart"}))
        Refuse("a trigger that ends sessions or the server");
      after_dot = IsPunct(t, ".");
    }
  }

  // INSERT or REPLACE of rows of literal values.
  void Rows(bool insert) {
    while (TakeAnyWord({"low_priority", "delayed", "high_priority"})) {
    }
    if (insert) TakeWord("ignore");
    TakeWord("into");
    TableName();
    if (TakePunct("(")) {
      do Name();
      while (TakePunct(","));
      ExpectPunct(")");
    }
    if (!TakeAnyWord({"values", "value"})) Refuse("rows that are not literal values");
    if (const std::size_t end = IsPunct(next_, "(") ? lexer_.PlainRows(lexer_.Offset(next_)) : npos; end != npos) {
      lexer_.ResumeAfterRows(end);
      next_ = lexer_.Next();
    } else {
      SlowRows();
    }
    End();
  }

  void SlowRows() {
    do {
      ExpectPunct("(");
      if (!TakePunct(")")) {
        do Literal();
        while (TakePunct(","));
        ExpectPunct(")");
      }
    } while (TakePunct(","));
  }

  void Literal() {
    while (IsPunct(next_, "-") || IsPunct(next_, "+")) Take();
    const Token t = Take();
    if (t.kind == Kind::kNumber) return;
    if (t.kind == Kind::kWord) {
      for (std::string_view w : {"null", "true", "false", "default"})
        if (SameWord(t.text, w)) return;
      // a character-set introducer or a prefix of hexadecimal, bit or national text
      const bool introducer = t.text.front() == '_';
      if (!introducer && !SameWord(t.text, "n") && !SameWord(t.text, "x") && !SameWord(t.text, "b"))
        Refuse("a value that is not a literal");
      if (next_.kind != Kind::kString && !(introducer && next_.kind == Kind::kNumber))
        Refuse("a value that is not a literal");
      Take();
    } else if (t.kind != Kind::kString) {
      Refuse("a value that is not a literal");
    }
    while (next_.kind == Kind::kString) Take();  // adjacent texts join
  }

  struct Assignment {
    std::string target;  // a setting, or "@" + a user variable
    Token value;
  };

  // The server reads every value of one SET before it assigns any: each value is read here
  // against the variables as the statements before left them, and the state after is kept only
  // when every assignment passes.
  void Set() {
    std::vector<Assignment> list;
    do list.push_back(SetItem());
    while (TakePunct(","));
    End();
    const std::map<std::string, std::string>& before = owner_.saved_;
    std::map<std::string, std::string> after = before;
    // The setting a value holds for certain: a user variable that saved it.
    auto saved_setting = [&before](const Token& v) {
      if (v.kind != Kind::kVar || v.text.starts_with("@@")) return std::string();
      auto it = before.find(UserVariable(v));
      return it == before.end() ? std::string() : it->second;
    };
    for (const Assignment& a : list) {
      const Token& v = a.value;
      if (a.target.front() == '@') {
        const std::string held =
            v.kind == Kind::kVar && v.text.starts_with("@@") ? SystemVariable(v) : saved_setting(v);
        if (held.empty()) after.erase(a.target.substr(1));
        else after[a.target.substr(1)] = held;
      } else if (a.target == "sql_mode") {
        if (!(v.kind == Kind::kString && SafeModes(PlainString(v))) && saved_setting(v) != "sql_mode")
          Refuse("an sql_mode that would change how the statements after it read");
      } else if (a.target == "character_set_client") {
        const bool named = v.kind == Kind::kWord || v.kind == Kind::kString;
        if (!(named && SafeCharset(LowerValue(v))) && saved_setting(v) != "character_set_client")
          Refuse("a client character set that would change how the statements after it read");
      }
    }
    owner_.saved_ = std::move(after);
  }

  // A character set as NAMES or CHARACTER SET give it.
  void Charset() {
    const Token t = Take();
    if ((t.kind != Kind::kWord && t.kind != Kind::kString) || !SafeCharset(LowerValue(t)))
      Refuse("a client character set that would change how the statements after it read");
  }

  Assignment SetItem() {
    TakeAnyWord({"session", "local"});
    if (TakeWord("names")) {
      Charset();
      if (TakeWord("collate")) {
        const Token c = Take();
        if ((c.kind != Kind::kWord && c.kind != Kind::kString) || !SafeCollation(LowerValue(c)))
          Refuse("a collation of another character set");
      }
      return {"names", {}};
    }
    if (TakeWord("charset") || (TakeWord("character") && (ExpectWord("set"), true))) {
      Charset();
      return {"names", {}};
    }
    const Token t = Take();
    RefuseEscapes(t);
    Assignment a;
    if (t.kind == Kind::kWord) {
      a.target = Lower(t.text);
    } else if (t.kind == Kind::kVar && t.text.starts_with("@@")) {
      a.target = SystemVariable(t);
    } else if (t.kind == Kind::kVar) {
      a.target = "@" + UserVariable(t);
    } else {
      Refuse("a SET form a dump does not write");
    }
    if (a.target.front() != '@' && !DumpSetting(a.target))
      Refuse("sets " + (a.target.empty() ? std::string(t.text) : a.target));
    if (!TakePunct("=") && !TakePunct(":=")) Refuse("a SET form a dump does not write");
    while (IsPunct(next_, "-") || IsPunct(next_, "+")) Take();
    a.value = Take();
    if (a.value.kind == Kind::kEnd || a.value.kind == Kind::kPunct || a.value.kind == Kind::kQuoted)
      Refuse("a SET value that is not a literal or a variable");
    if (a.value.kind == Kind::kString && next_.kind == Kind::kString) Refuse("a SET value in pieces");
    RefuseEscapes(a.value);
    return a;
  }

  TConfinedScript& owner_;
  Lexer lexer_;
  Token next_;
};

// Why `text` may not run after the statements `owner` has seen (empty when it may), and what
// it is.
std::string Check(TConfinedScript& owner, std::string_view text, StatementKind& kind) {
  try {
    kind = StatementCheck(owner, text).Check();
    return {};
  } catch (const Refused& r) {
    return r.why;
  }
}

// A statement of rows: it reads nothing of the state the statements before it left.
bool RowsStatement(std::string_view text) {
  for (std::string_view verb : {"insert", "replace"})
    if (text.size() > verb.size() && SameWord(text.substr(0, verb.size()), verb) && IsSpace(text[verb.size()]))
      return true;
  return false;
}

}  // namespace confined_script

TConfinedScript::TConfinedScript(std::string database) : database_(std::move(database)) {}

bool TConfinedScript::Admit(std::string_view script) {
  using confined_script::StatementKind;
  refusal_.clear();
  left_out_.clear();
  if (script.find('\0') != std::string_view::npos) {
    refusal_ = "a NUL byte in the script";
    return false;
  }
  // Large statements of rows, most of a dump, are checked on other threads, each by a check
  // of its own; the rest runs here in order.
  constexpr std::size_t kAsideBytes = 64 * 1024;
  struct Aside {
    std::size_t number;
    std::future<std::string> why;
  };
  std::deque<Aside> aside;
  const std::size_t threads = static_cast<std::size_t>(ZParallelDeflater::DefaultThreads());
  std::size_t refused = 0;  // the first statement refused, by number
  auto refuse = [&](std::size_t number, std::string why) {
    if (why.empty() || (refused != 0 && refused < number)) return;
    refused = number;
    refusal_ = "statement " + std::to_string(number) + ": " + why;
  };
  auto settle = [&] {
    refuse(aside.front().number, aside.front().why.get());
    aside.pop_front();
  };
  std::size_t number = 0;
  ForEachSqlStatement(script, [&](std::string_view text) {
    ++number;
    if (text.size() < kAsideBytes || !confined_script::RowsStatement(text)) {
      StatementKind kind = StatementKind::kRun;
      refuse(number, confined_script::Check(*this, text, kind));
      if (kind == StatementKind::kTrigger) left_out_.push_back(number);
      return refused == 0;
    }
    if (aside.size() >= threads) settle();
    aside.push_back({number, std::async(std::launch::async, [this, text] {
                       TConfinedScript alone(database_);
                       StatementKind kind = StatementKind::kRun;
                       return confined_script::Check(alone, text, kind);
                     })});
    return refused == 0;
  });
  while (!aside.empty()) settle();
  if (refused != 0) left_out_.clear();
  return refused == 0;
}

}  // namespace quenda
