// TQuery: an SQL text, run on a Tconnection, whose result is read through the TDataSet cursor.
//
// The SQL is kept as lines (SQL()); builders add clauses line by line. Named parameters
// (":name" outside quotes and comments) take their values from ParamByName and are escaped
// by the client library when the query opens, so a value can never change the statement.
// Open runs the text as a script (several statements allowed) and keeps the rows of the last
// statement that returned any; the rows stay in the client library's buffer and are typed only
// when a field is read. Open and Execute raise EDatabaseError.
//
// Paging: when LimitFrom or LimitCount is above 0, every Open first makes the last line
// "/**/limit <from>,<count>" (replacing an earlier such line), unless the trimmed text ends
// with ";" or the last line already holds "LIMIT".
//
// The threaded Open runs the statement on a named TSQLThread (sql_thread.h) with a connection
// of its own; see there for what a newer thread of the same name does to an older one.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/db/dataset.h"
#include "core/db/sql_lines.h"

namespace quenda {

class Tconnection;
class StoredResult;

// A named parameter's value; null until set.
class TParam {
 public:
  explicit TParam(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  const Variant& Value() const { return value_; }
  void SetValue(const Variant& v) { value_ = v; }
  TParam& operator=(const Variant& v) { value_ = v; return *this; }
  void SetAsString(const std::string& v) { value_ = v; }
  void SetAsInteger(int64_t v) { value_ = v; }
  void SetAsFloat(double v) { value_ = v; }
  void SetAsDateTime(TDateTime v) { value_ = v; }
  void SetAsBoolean(bool v) { value_ = v; }
  void Clear() { value_ = Variant(); }

 private:
  std::string name_;
  Variant value_;
};

class TQuery : public TDataSet {
 public:
  using AfterOpenProc = std::function<void(TQuery& query, const std::string& param)>;
  using EndProc = std::function<void(const std::string& param)>;

  explicit TQuery(Tconnection* connection = nullptr);
  ~TQuery() override;

  Tconnection* Connection() const { return connection_; }
  void SetConnection(Tconnection* connection);

  SqlLines& SQL() { return sql_; }
  const SqlLines& SQL() const { return sql_; }
  // The parameter `name` of the current SQL text; raises EDatabaseError when the text has none.
  TParam& ParamByName(const std::string& name);

  // Opens at once on the caller's thread.
  void Open();
  // Not threaded: opens, calls AProc(this, AParamString) when set, and AEndProc(AParamString)
  // in every case, also when Open raised (the error then propagates). Threaded: hands a copy
  // of the SQL to a TSQLThread named ThreadName and returns; AProc gets the thread's own query.
  // With IsSynced the callbacks run through the main-thread queue, else on the worker. When
  // this query is destroyed before they run, they do not run.
  void Open(bool RunThreaded, const std::string& ThreadName, AfterOpenProc AProc, EndProc AEndProc,
            const std::string& AParamString, bool IsSynced);
  // Refuses (std::logic_error) for a query held by the connection's query cache.
  void close();
  // Runs the whole text as a script without a result set.
  void Execute();
  bool Active() const override;

  int LimitFrom() const { return limit_from_; }
  int LimitCount() const { return limit_count_; }
  void SetLimitFrom(int v) { limit_from_ = v; }
  void SetLimitCount(int v) { limit_count_ = v; }

  // Clause builders; each adds one line to the SQL text.
  void AddWhereToSql(const std::string& ACondition);
  void AddGroupByToSql(const std::string& AField);  // decides by the text
  void AddGroupByToSql(const std::string& AField, bool& ISAdded);
  void AddOrderByToSql(const std::string& AField, bool& ISAdded);
  void AddHavingCondition(const std::string& HavingStatment, const std::string& Condition);
  void StartOrConditions(const std::string& TextBefore);
  void AddOrConditions(const std::string& Condition, const std::string& Joiner);
  void AddOrConditions(const std::string& Condition, const std::string& Joiner, bool& ISAdded);
  void EndOrConditions();

  // Clears the filter and opens; with tryToMatch, a non-empty MatchString and more than one
  // row, keeps only rows where one of MatchingFields equals MatchString, unless that leaves
  // other than exactly one row (then the filter is removed again).
  void ExecuteAndTryMatch(const std::vector<std::string>& MatchingFields, bool tryToMatch,
                          const std::string& MatchString);

  // The statement text as it is sent: paging applied, parameters replaced.
  std::string PreparedText();

 protected:
  size_t StoredRowCount() const override;
  bool CellIsNull(size_t row, int col) const override;
  Variant CellValue(size_t row, int col) const override;
  std::string_view CellView(size_t row, int col) const override;
  int64_t CellInt(size_t row, int col) const override;
  double CellFloat(size_t row, int col) const override;
  TDateTime CellDateTime(size_t row, int col) const override;

 private:
  friend class Tconnection;
  friend class TSQLThread;

  void ApplyLimit();
  // Runs `text` as it is (no parameters, no paging) and keeps its last result.
  void OpenSql(const std::string& text);
  void TakeResult(std::unique_ptr<StoredResult> result);

  Tconnection* connection_;
  SqlLines sql_;
  std::map<std::string, TParam> params_;  // by lower-case name
  std::unique_ptr<StoredResult> result_;
  int limit_from_ = 0, limit_count_ = 0;
  bool active_ = false;
  bool cached_ = false;              // held by the connection's query cache
  size_t or_group_line_ = SIZE_MAX;  // line of the open OR group
  bool or_group_added_ = false;
  std::shared_ptr<std::atomic<bool>> alive_;  // cleared when the query is destroyed
};

}  // namespace quenda
