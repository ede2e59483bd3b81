// TConfinedScript: the check a restore makes on its scripts before it runs any of them, so that
// a file from outside can write its own database and nothing else. The statements are taken as
// ForEachSqlStatement cuts them, which is how the restore sends them, one per query (the server
// refuses a query that carries a second statement), and each is read the way the server reads
// it: quotes, comments, executable comments, backquoted names with dots.
//
// What callers may rely on:
// - A statement is admitted only when it is of a kind a dump writes, in its plain forms: SET of
//   session and user variables, USE and CREATE DATABASE of the own database, CREATE, ALTER and
//   DROP TABLE, INSERT or REPLACE of literal rows, CREATE and DROP TRIGGER, LOCK and UNLOCK
//   TABLES, transaction statements. Everything else (views, routines, events, accounts, grants,
//   reads, dynamic SQL, files, other engines' connections) is refused, as is any text that
//   cannot be read with certainty (an unclosed quote, a raw NUL, a bare non-ASCII byte, an
//   optimiser hint, an executable comment whose end or version is in doubt).
// - Every qualified name must start with the own database (compared without letter case);
//   inside a trigger NEW and OLD are the only other qualifiers. So no statement, trigger body
//   included, names another database or switches to one.
// - The settings that change how the server reads the following statements stay readable:
//   sql_mode never gets ANSI_QUOTES, NO_BACKSLASH_ESCAPES or a mode that implies them, and the
//   client character set stays one whose multi-byte characters hold no quote or backslash; a
//   user variable may put either back only when it saved that very setting and nothing could
//   have changed it since.
// - The check carries that state from one script to the next, in the order they run.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace quenda {

namespace confined_script {
class StatementCheck;
}

class TConfinedScript {
 public:
  explicit TConfinedScript(std::string database);

  // True when every statement of `script` may run; false when one may not (Refusal says the
  // first and why). After a refusal the state is of no further use.
  bool Admit(std::string_view script);
  const std::string& Refusal() const { return refusal_; }

 private:
  friend class confined_script::StatementCheck;

  std::string database_;
  std::map<std::string, std::string> saved_;  // user variable -> the setting it saved
  bool triggers_ = false;                     // a trigger exists: rows may run code of it
  std::string refusal_;
};

}  // namespace quenda
