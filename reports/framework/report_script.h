// TReportScript: the SQL script of one report run and the way it runs. A builder writes its
// statements line by line (work tables, the final SELECT), names the work tables to drop after
// the run, and calls Run, which does what the run mode asks:
// - result-table mode (AddResultsToTempTable set): the final SELECT sits inside the result
//   table's drop-and-create head and ");"; the clean-up statements become the script's last
//   line; the script executes at once on the query's connection, or, with JustFillSql, stays in
//   the query unexecuted. No procedure is called.
// - otherwise the query opens (on a named worker thread when asked, the report GUID naming
//   it): on delivery the clean-up runs on the connection that made the work tables (failures
//   ignored), then the builder's after-execute procedure; AOnEndPro runs last.
// The last statement must be the final SELECT without a trailing ";", so that the query layer
// can page it ("/**/limit F,C").
#pragma once

#include <string>

#include "reports/framework/report_unit.h"

namespace quenda {

class SqlLines;

// "drop temporary table   IF  EXISTS  <name>  ;" and "CREATE Temporary TABLE  IF NOT EXISTS <name>  ENGINE
// = MEMORY  AS (": the head of a MEMORY table filled by the SELECT that follows.
void AddMemoryTableHead(SqlLines& sql, const std::string& name);

// "drop temporary table   IF  EXISTS  <name>  ;" and "CREATE Temporary TABLE  IF NOT EXISTS <name>   AS (", with
// "(PRIMARY KEY (<key>))" before "AS" when a key is given: a work table on the server's own engine
// for temporary tables, which stores texts at their length where a MEMORY table keeps every row at
// its widest, and builds its key as the rows go in.
void AddWorkTableHead(SqlLines& sql, const std::string& name, const std::string& key = "");

class TReportScript {
 public:
  // Closes the query and clears its SQL text, unless keepText (a builder that adds its
  // statements after a caller's, as a sub-query writing into a result table).
  TReportScript(TQuery& qry, TReportOpen open, bool keepText = false);

  TQuery& Query() const { return qry_; }
  SqlLines& SQL() const;
  void Add(std::string line) const;
  const TReportOpen& Open() const { return open_; }

  // A work table: its head here, its drop after the run.
  void MemoryTable(const std::string& name);
  // A work table `copy` with the keys and rows of `table`, dropped after the run; its name.
  // MySQL opens a TEMPORARY table once per statement: a statement that reads one table in two
  // places reads a copy in the second.
  std::string CopyTable(const std::string& table, const std::string& copy);
  // Result-table mode: the head of the result table before the final SELECT ("drop temporary table   IF
  // EXISTS  <name>  ;" and "CREATE Temporary TABLE  IF NOT EXISTS <name>  AS ("), and ");" after it.
  bool ToResultTable() const { return !open_.AddResultsToTempTable.empty(); }
  void ResultHead() const;
  void ResultTail() const;
  // A clean-up statement, one per line; DropAfter adds "drop temporary table   IF  EXISTS  <name>;".
  void AddCleanup(const std::string& statement);
  void DropAfter(const std::string& name);
  const std::string& AfterExcCommand() const { return after_; }

  void Run();

 private:
  TQuery& qry_;
  TReportOpen open_;
  std::string after_;
};

}  // namespace quenda
