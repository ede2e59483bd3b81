#include "reports/framework/report_script.h"

#include <exception>

#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/db_error.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/types/account_exception.h"

namespace quenda {

namespace {

std::string RunFailureText(const TReportRunState& state) {
  return "report " + std::to_string(state.RepId()) + ": its query ended without rows";
}

}  // namespace

// "temporary": a read-only replica refuses a plain drop of a table that is not there, and a
// plain drop would take a base table of the same name when no work table exists.
void AddMemoryTableHead(SqlLines& sql, const std::string& name) {
  sql.Add("drop temporary table   IF  EXISTS  " + name + "  ;");
  sql.Add("CREATE Temporary TABLE  IF NOT EXISTS " + name + "  ENGINE = MEMORY  AS (");
}

void AddWorkTableHead(SqlLines& sql, const std::string& name, const std::string& key) {
  sql.Add("drop temporary table   IF  EXISTS  " + name + "  ;");
  sql.Add("CREATE Temporary TABLE  IF NOT EXISTS " + name + (key.empty() ? "" : " (PRIMARY KEY (" + key + "))") +
          "   AS (");
}

TReportScript::TReportScript(TQuery& qry, TReportOpen open, bool keepText) : qry_(qry), open_(std::move(open)) {
  if (qry_.Active()) qry_.close();
  if (!keepText) qry_.SQL().Clear();
}

SqlLines& TReportScript::SQL() const { return qry_.SQL(); }

void TReportScript::Add(std::string line) const { qry_.SQL().Add(std::move(line)); }

void TReportScript::MemoryTable(const std::string& name) {
  AddMemoryTableHead(qry_.SQL(), name);
  DropAfter(name);
}

// The result table takes the server's own engine for temporary tables: a report's rows may hold
// texts, which a MEMORY table refuses.
void TReportScript::ResultHead() const {
  if (!ToResultTable()) return;
  const std::string& name = open_.AddResultsToTempTable;
  Add("drop temporary table   IF  EXISTS  " + name + "  ;");
  Add("CREATE Temporary TABLE  IF NOT EXISTS " + name + "  AS (");
}

void TReportScript::ResultTail() const {
  if (ToResultTable()) Add(");");
}

void TReportScript::AddCleanup(const std::string& statement) { AddMsgLine(statement, after_); }

std::string TReportScript::CopyTable(const std::string& table, const std::string& copy) {
  SqlLines& sql = qry_.SQL();
  sql.Add("drop temporary table   IF  EXISTS  " + copy + "  ;");
  sql.Add("CREATE Temporary TABLE " + copy + " LIKE " + table + ";");
  sql.Add("insert into " + copy + " select * from " + table + ";");
  DropAfter(copy);
  return copy;
}

void TReportScript::DropAfter(const std::string& name) { AddCleanup("drop temporary table   IF  EXISTS  " + name + ";"); }

void TReportScript::Run() {
  if (ToResultTable()) {
    if (!after_.empty()) Add(after_);
    if (!open_.JustFillSql) qry_.Execute();
    return;
  }
  TReportRunStatePtr state = open_.State;
  const bool threaded = open_.RunThreaded;
  TQuery::AfterOpenProc proc = [cleanup = after_, next = open_.AAfterExecutePro, state, threaded](
                                   TQuery& q, const std::string& text) {
    if (state) state->Delivered = true;
    if (!cleanup.empty() && q.Connection()) q.Connection()->RunCommand(cleanup);
    if (!threaded) {
      if (next) next(q, text);
      return;
    }
    // On a worker nobody could catch what the fill raises: it becomes the run's error.
    try {
      if (next) next(q, text);
    } catch (const EAccountException& e) {
      if (state) state->Error(e.ErrCode(), e.Message());
    } catch (const std::exception& e) {
      if (state) state->Error(kReportFailed, e.what());
    }
  };
  TQuery::EndProc end = open_.AOnEndPro;
  if (threaded && state) {
    end = [state, user = open_.AOnEndPro](const std::string& text) {
      if (!state->Delivered && !state->Superseded()) state->Error(kReportFailed, RunFailureText(*state));
      if (user) user(text);
    };
    state->MarkAsync();
  }
  qry_.Open(threaded, open_.ReportGuid, std::move(proc), std::move(end), "", false);
}

}  // namespace quenda
