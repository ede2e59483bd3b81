// TDumpParser: reads a stream of a backup as the dump our writers write, as data: nothing of it
// is ever sent to a server as it stands. A restore of outside input parses every stream with it
// first and then sends statements of its own built from what it read (dump_build.h).
//
// The grammar, statements ended by the delimiter (";" at the start of each stream, changed by
// DELIMITER lines), keywords in any case, names in backquotes (any byte but NUL) or plain
// ([A-Za-z0-9_], not all digits), blanks and comments anywhere between words, and executable
// comments of a version below 5.7 (or none) read as the code they hold:
// - CREATE TABLE [IF NOT EXISTS] of columns of the types of a fixed list with their sizes,
//   values, UNSIGNED, ZEROFILL, character set and collation, NULL or NOT NULL, a DEFAULT that is
//   a literal, NULL or CURRENT_TIMESTAMP, ON UPDATE CURRENT_TIMESTAMP, AUTO_INCREMENT, a COMMENT
//   and the JSON check a server writes (json_valid of the column itself); keys (PRIMARY, UNIQUE,
//   KEY, FULLTEXT) of columns with prefix lengths and their algorithm, comment and block size;
//   foreign keys to tables of the same database; table options ENGINE InnoDB, MyISAM or MEMORY,
//   AUTO_INCREMENT, character set and collation, ROW_FORMAT, COMMENT and the number options of a
//   table's storage (AVG_ROW_LENGTH and the like). Nothing that runs code (an expression, a
//   function, a generated column, a check), and no directory, partition, connection or other
//   engine.
// - DROP TABLE [IF EXISTS]; INSERT [IGNORE] or REPLACE [INTO] a table [(columns)] VALUES rows of
//   literals: texts in quotes with the backslash escapes of the client library, numbers, NULL,
//   hexadecimal and bit values, _binary texts.
// - What is read and not run: the writer's session statements (SET NAMES or CHARACTER SET, SET of
//   the session settings a dump sets, saves in user variables and puts back, USE and CREATE
//   DATABASE of the own database, ALTER TABLE ... DISABLE or ENABLE KEYS, LOCK and UNLOCK TABLES,
//   START TRANSACTION, BEGIN, COMMIT) and triggers (CREATE [DEFINER = ...] TRIGGER up to the
//   delimiter, DROP TRIGGER), which a restore leaves out. Of the session statements, the
//   character set of the texts and the time zone of TIMESTAMP values are kept (TDumpSession):
//   the restore applies them itself.
// Anything else is refused with the number of the statement (from 1 in each stream, statements
// of blanks and comments not counted) and the reason, which names the table of a definition.
//
// What callers may rely on: Parse hands every statement to run, in order, once it has read it
// whole and before it reads the next; a stream that does not pass hands those before the refused
// one and answers false. A stream read in windows hands the same statements as read whole. The
// state of the session statements carries from one stream to the next. Texts and names are
// taken as bytes in whatever character set the stream is in. Two parsers that read the same
// streams in the same order hand the same statements.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace quenda {

// A literal of a definition: what it stands for.
struct TDumpLiteral {
  enum class Kind { kNull, kText, kBinaryText, kNumber, kHex, kBits };
  Kind kind = Kind::kNull;
  // kText and kBinaryText: the bytes; kNumber: sign, digits, point and exponent as read; kHex and
  // kBits: the digits
  std::string text;
  bool operator==(const TDumpLiteral&) const = default;
};

struct TDumpColumn {
  std::string name;
  std::string type;                 // as the type list writes it (lower case)
  std::vector<std::string> sizes;   // length, or precision and scale: digits
  std::vector<std::string> values;  // of an enum or set
  bool is_unsigned = false;
  bool zerofill = false;
  std::string charset, collation;  // lower case; empty when not given
  enum class Null { kUnsaid, kNull, kNotNull } null = Null::kUnsaid;
  enum class Default { kNone, kLiteral, kCurrentTimestamp } default_kind = Default::kNone;
  TDumpLiteral default_value;       // kLiteral
  std::string default_precision;    // kCurrentTimestamp: the digits of its precision, if given
  bool on_update = false;           // ON UPDATE CURRENT_TIMESTAMP
  std::string on_update_precision;
  bool auto_increment = false;
  std::optional<std::string> comment;
  bool json_check = false;
};

struct TDumpKeyPart {
  std::string column;
  std::string length;  // digits of a prefix length, or empty
  bool descending = false;
};

struct TDumpKey {
  enum class Kind { kPrimary, kUnique, kIndex, kFulltext };
  Kind kind = Kind::kIndex;
  std::string name;
  std::vector<TDumpKeyPart> parts;
  std::string algorithm;  // "BTREE", "HASH" or empty
  std::optional<std::string> comment;
  std::string block_size;  // digits or empty
};

struct TDumpForeignKey {
  std::string name;
  std::vector<std::string> columns;
  std::string table;
  std::vector<std::string> references;
  std::string on_delete, on_update;  // "CASCADE", "SET NULL", "RESTRICT", "NO ACTION", "SET DEFAULT" or empty
};

// CONSTRAINT [name] CHECK (json_valid(column)) beside the columns.
struct TDumpJsonCheck {
  std::string name, column;
};

struct TDumpTableOptions {
  std::string engine;  // "InnoDB", "MyISAM", "MEMORY" or empty
  std::string auto_increment;
  std::string charset, collation;
  std::string row_format;  // upper case
  std::optional<std::string> comment;
  std::vector<std::pair<std::string, std::string>> numbers;  // (option in upper case, value)
};

struct TDumpTable {
  std::string name;
  bool if_not_exists = false;
  std::vector<TDumpColumn> columns;
  std::vector<std::variant<TDumpKey, TDumpForeignKey, TDumpJsonCheck>> constraints;  // in the file's order
  TDumpTableOptions options;
  // Whether its rows may go in on several connections at once: a primary key orders them
  // whatever order they come in, and without other unique keys concurrent inserts take no locks
  // that could deadlock.
  bool Spreadable() const;
};

struct TDumpDrop {
  std::vector<std::string> tables;
  bool if_exists = false;
};

// The rows of one INSERT or REPLACE.
struct TDumpRows {
  std::string table;
  std::vector<std::string> columns;  // empty: none named
  bool replace = false;
  bool ignore = false;
  std::size_t rows = 0;
  // "(...),(...)" as the builder writes them; valid while the stream is.
  std::string_view Values() const { return written.empty() ? taken : std::string_view(written); }
  std::string_view taken;  // the stream's own text, where all of it is already in that form
  std::string written;     // else the rows as written anew
};

// The session of the texts that follow: their character set and the time zone of their TIMESTAMP
// values; empty: the connection's own.
struct TDumpSession {
  std::string charset;
  std::string time_zone;
  bool operator==(const TDumpSession&) const = default;
};

struct TDumpStatement {
  std::size_t number = 0;   // in its stream, from 1
  std::size_t session = 0;  // into TDumpParser::Sessions()
  std::variant<TDumpTable, TDumpDrop, TDumpRows> what;
};

// The character sets and collations a server knows (collation -> its character set), lower
// case, as the server lists them. Empty: names pass by their form.
struct TDumpCharsets {
  std::set<std::string> charsets;
  std::map<std::string, std::string> collations;
  bool Empty() const { return charsets.empty() && collations.empty(); }
  // The server's own name for what `name` names, or empty when it knows none. Names are compared
  // by what they are: utf8mb3 and its collations are one whichever spelling the file and the
  // server use ("utf8" or "utf8mb3", "utf8_general_ci" or "utf8mb3_general_ci").
  std::string Charset(const std::string& name) const;
  std::string Collation(const std::string& name) const;
};

namespace dump_parse {
class Reader;
}

class TDumpParser {
 public:
  // `database`: the database the dump is restored into, the only one it may name.
  explicit TDumpParser(std::string database, TDumpCharsets known = {});

  bool Parse(std::string_view stream, const std::function<void(TDumpStatement&&)>& each = {});
  // A stream read in windows, so that no more of it than its longest statement need be held:
  // BeginStream, then ParseWindow with each window in turn, which reads the window's whole
  // statements as Parse does and answers in `used` how many of its bytes they take; the next
  // window starts with the rest. `last`: the window ends the stream.
  void BeginStream();
  bool ParseWindow(std::string_view window, bool last, std::size_t& used,
                   const std::function<void(TDumpStatement&&)>& each = {});
  // A statement longer than `bytes` (with the blanks and comments before it) is refused.
  void SetMostStatementBytes(std::size_t bytes) { most_statement_ = bytes; }
  std::size_t MostStatementBytes() const { return most_statement_; }
  // Why the last Parse answered false: "statement N: ...".
  const std::string& Refusal() const { return refusal_; }
  // A parse still running at `deadline` is refused (the restore ran past its time).
  void SetDeadline(std::optional<std::chrono::steady_clock::time_point> deadline) { deadline_ = deadline; }
  bool PastDeadline() const { return deadline_ && std::chrono::steady_clock::now() > *deadline_; }
  // The sessions statements refer to; the first is the connection's own.
  const std::vector<TDumpSession>& Sessions() const { return sessions_; }

 private:
  friend class dump_parse::Reader;

  std::string database_;
  TDumpCharsets known_;
  std::vector<TDumpSession> sessions_;
  std::size_t session_ = 0;  // of the statements read next
  std::map<std::string, std::string> saved_;  // user variable -> the setting it saved
  std::optional<std::chrono::steady_clock::time_point> deadline_;
  std::size_t most_statement_ = SIZE_MAX;
  // of the stream being read
  std::string delim_ = ";";
  std::size_t number_ = 0;
  bool stream_start_ = true;
  std::string refusal_;
};

}  // namespace quenda
