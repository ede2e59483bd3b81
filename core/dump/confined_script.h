// TConfinedScript: the check a restore makes on its scripts before it runs any of them: the
// first, plain refusal of what a dump never writes. It is not what keeps a file inside its
// company (the account the restore runs as is), but it refuses early and clearly. The
// statements are taken as ForEachSqlStatement cuts them, which is how the restore sends them,
// one per query (the server refuses a query that carries a second statement), and each is read
// the way the server reads it: quotes, comments, executable comments, backquoted names with dots.
//
// What callers may rely on:
// - A statement is admitted only when it is of a kind a dump writes, in its plain forms: SET of
//   session and user variables, USE and CREATE DATABASE of the own database, CREATE and DROP
//   TABLE, ALTER TABLE ... DISABLE or ENABLE KEYS, INSERT or REPLACE of literal rows, CREATE and
//   DROP TRIGGER, LOCK and UNLOCK TABLES, transaction statements. Everything else (views,
//   routines, events, accounts, grants, reads, dynamic SQL, files, temporary tables, other
//   engines' tables) is refused, as is a table definition with a function other than a TIMESTAMP
//   default (an expression default, a generated column, a check), a partition, or any text that
//   cannot be read with certainty (an unclosed quote, a raw NUL, a bare non-ASCII byte, an
//   optimiser hint, an executable comment that one of the servers may skip or that holds "/*").
// - Every qualified name must start with the own database (compared without letter case);
//   inside a trigger NEW and OLD are the only other qualifiers.
// - The settings that change how the server reads the following statements stay readable:
//   sql_mode never gets ANSI_QUOTES, NO_BACKSLASH_ESCAPES or a mode that implies them, and the
//   client character set stays one whose multi-byte characters hold no quote or backslash; a
//   user variable may put either back only when it saved that very setting. One SET reads all
//   its values before it assigns any, as the server does.
// - Statements that define or drop a trigger are checked and named in LeftOut: a restore does
//   not run them (the program makes its own triggers), so no row of the file runs code of it.
// - The check carries that state from one script to the next, in the order they run.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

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
  // The statements of the last admitted script that a restore leaves out, by number from 1 in
  // the order ForEachSqlStatement hands them, ascending.
  const std::vector<std::size_t>& LeftOut() const { return left_out_; }

 private:
  friend class confined_script::StatementCheck;

  std::string database_;
  std::map<std::string, std::string> saved_;  // user variable -> the setting it saved
  std::vector<std::size_t> left_out_;
  std::string refusal_;
};

}  // namespace quenda
