/*
 * Turns the query's lines of SQL into a finished statement, runs it and reads typed values out of
 * the raw cells it returns. Open passes through ApplyLimit, PreparedText, OpenSql and TakeResult
 * in that order, so paging is part of the text before parameter values go in as literals. The
 * threaded Open takes the same first two steps on the caller's thread and hands the finished text
 * to a TSQLThread. The clause builders only edit the line list, while the Cell methods read the
 * stored result that TakeResult put in place.
 */
#include "core/db/query.h"

#include <mysql.h>

#include <cmath>
#include <stdexcept>

#include "common/sql_text.h"
#include "core/db/cell_parse_p.h"
#include "core/db/connection.h"
#include "core/db/my_connection.h"
#include "core/db/script.h"
#include "core/db/sql_scan_p.h"
#include "core/db/sql_thread.h"
#include "core/db/stored_result_p.h"

namespace quenda {

namespace {

// Calls the parameter callback for each ":name" in the code of `sql` with its position,
// length (colon included) and name.
template <typename F>
void ForEachParam(std::string_view sql, F&& f) {
  for (size_t i = 0; i < sql.size();) {
    // An unchanged position means that no quoted text or comment starts here; otherwise the scan
    // jumps past it, so a colon inside '12:30' is not seen.
    size_t j = sqlscan::SkipQuotedOrComment(sql, i);
    if (j != i) {
      i = j;
      continue;
    }
    // The name must start with a letter or underscore, and the colon must not follow another colon
    // or an identifier character. So "=:id" yields "id", while "a:b", "::b" and ":1" yield
    // nothing.
    bool start = sql[i] == ':' && i + 1 < sql.size() &&
                 (std::isalpha(static_cast<unsigned char>(sql[i + 1])) || sql[i + 1] == '_') &&
                 (i == 0 || (sql[i - 1] != ':' && !sqlscan::IsIdentChar(sql[i - 1])));
    if (!start) {
      ++i;
      continue;
    }
    size_t k = i + 1;
    while (k < sql.size() && sqlscan::IsIdentChar(sql[k])) ++k;
    f(i, k - i, sql.substr(i + 1, k - i - 1));
    i = k;
  }
}

// Only text is escaped, and the quotes are added here around the escaped value. Escaping connects
// a closed connection, so building a statement can already raise a connect error.
std::string Literal(const Variant& v, TMyConnection& conn) {
  switch (v.kind()) {
    case Variant::Kind::Null: return "NULL";
    case Variant::Kind::Bool: return v.AsBool() ? "1" : "0";
    case Variant::Kind::Int: return std::to_string(v.AsInt64());
    case Variant::Kind::Float: return FloatToStr(v.AsFloat());
    case Variant::Kind::DateTime: return SqlDateTimeStr(v.AsDateTime());
    case Variant::Kind::Text: {
      std::string out(1, '\'');
      out += conn.Escape(v.AsString());
      out += '\'';
      return out;
    }
  }
  return "NULL";
}

// `what` must be given in lower case, because only the line is lowered.
bool Contains(const std::string& line, std::string_view what) {
  return sqlscan::Lower(line).find(what) != std::string::npos;
}

std::string TrimRight(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  return s;
}

}  // namespace

TQuery::TQuery(Tconnection* connection)
    : connection_(connection), alive_(std::make_shared<std::atomic<bool>>(true)) {}

// The flag is shared with requests handed to threads, so it can still be read after the query is
// gone.
TQuery::~TQuery() { *alive_ = false; }

void TQuery::SetConnection(Tconnection* connection) { connection_ = connection; }

TParam& TQuery::ParamByName(const std::string& name) {
  std::string key = sqlscan::Lower(name);
  bool found = false;
  std::string text = sql_.Text();
  ForEachParam(text, [&](size_t, size_t, std::string_view n) { found = found || sqlscan::Lower(n) == key; });
  if (!found) throw EDatabaseError(0, "Parameter '" + name + "' not found");
  // The map key is the lower-case name, so ":Id" and ":ID" share one value. Map entries do not
  // move, so the returned reference survives the adding of other parameters.
  return params_.try_emplace(key, name).first->second;
}

// Replaces the parameters in a single pass over the original text. A value that itself contains
// ":name" is therefore copied as it is and never replaced again. A parameter without a value
// becomes NULL. A connection must be set when the text has parameters.
std::string TQuery::PreparedText() {
  std::string text = sql_.Text();
  if (text.find(':') == std::string::npos) return text;
  std::string out;
  size_t copied = 0;
  ForEachParam(text, [&](size_t pos, size_t len, std::string_view n) {
    auto it = params_.find(sqlscan::Lower(n));
    out.append(text, copied, pos - copied);
    out += Literal(it == params_.end() ? Variant() : it->second.Value(), *connection_->get_my_connection());
    copied = pos + len;
  });
  out.append(text, copied);
  return out;
}

void TQuery::ApplyLimit() {
  if ((limit_from_ <= 0 && limit_count_ <= 0) || sql_.empty()) return;
  std::string text = TrimRight(sql_.Text());
  if (!text.empty() && text.back() == ';') return;
  if (Contains(sql_[sql_.Count() - 1], "/**/limit")) sql_.Delete(sql_.Count() - 1);
  if (!sql_.empty() && Contains(sql_[sql_.Count() - 1], "limit")) return;
  sql_.Add("/**/limit " + std::to_string(limit_from_) + "," + std::to_string(limit_count_));
}

void TQuery::Open() {
  if (!connection_) throw EDatabaseError(0, "The query has no connection");
  ApplyLimit();
  OpenSql(PreparedText());
}

void TQuery::OpenSql(const std::string& text) {
  if (!connection_) throw EDatabaseError(0, "The query has no connection");
  // Closing comes before running, so a failing statement leaves the query closed instead of
  // showing the earlier rows.
  close();
  TMyConnection& conn = *connection_->get_my_connection();
  std::unique_ptr<StoredResult> kept;
  if (MYSQL_RES* res = conn.ExecuteBatchForResult(SplitSqlScript(text))) kept = std::make_unique<StoredResult>(res);
  TakeResult(std::move(kept));
}

// A null result, from a script that returned no columns, still makes the query active, with no
// fields and no rows.
void TQuery::TakeResult(std::unique_ptr<StoredResult> result) {
  result_ = std::move(result);
  active_ = true;
  SetFieldDefs(result_ ? result_->Fields() : std::vector<TFieldDef>{});
  ResetCursor();
}

void TQuery::Open(bool RunThreaded, const std::string& ThreadName, AfterOpenProc AProc, EndProc AEndProc,
                  const std::string& AParamString, bool IsSynced) {
  // PreparedText does not add paging, so the threaded path needs it here. On the direct path Open
  // repeats the step and merely replaces the same line.
  ApplyLimit();
  if (!RunThreaded) {
    struct EndGuard {
      EndProc& end;
      const std::string& param;
      ~EndGuard() {
        if (end) end(param);
      }
    } guard{AEndProc, AParamString};
    Open();
    if (AProc) AProc(*this, AParamString);
    return;
  }
  if (!connection_) throw EDatabaseError(0, "The query has no connection");
  TSQLThread::Request r;
  r.settings = connection_->Settings();
  r.after_connect = connection_->AfterConnectCommand();
  r.name = ThreadName;
  r.sql = PreparedText();
  r.proc = std::move(AProc);
  r.end_proc = std::move(AEndProc);
  r.param = AParamString;
  r.synced = IsSynced;
  r.owner_alive = alive_;
  TSQLThread::Start(std::move(r));
}

void TQuery::close() {
  // OpenSql calls this too, so a cached query cannot be reopened either.
  if (cached_) throw std::logic_error("you can not close object, create new one instead");
  result_.reset();
  active_ = false;
  ClearRows();
}

// Adds no paging and leaves the rows of an earlier Open in place.
void TQuery::Execute() {
  if (!connection_) throw EDatabaseError(0, "The query has no connection");
  TSqlScript(*connection_->get_my_connection()).Execute(PreparedText());
}

bool TQuery::Active() const { return active_; }

void TQuery::AddWhereToSql(const std::string& ACondition) {
  bool has = sqlscan::FindWord(sql_.Text(), "where") != std::string_view::npos;
  sql_.Add((has ? "and " : "where ") + ACondition);
}

void TQuery::AddGroupByToSql(const std::string& AField) {
  bool added = sqlscan::FindWord(sql_.Text(), "group by") != std::string_view::npos;
  AddGroupByToSql(AField, added);
}

// The caller's flag alone decides between "group by" and a comma; the text is not searched.
void TQuery::AddGroupByToSql(const std::string& AField, bool& ISAdded) {
  sql_.Add((ISAdded ? ", " : "group by ") + AField);
  ISAdded = true;
}

void TQuery::AddOrderByToSql(const std::string& AField, bool& ISAdded) {
  sql_.Add((ISAdded ? ", " : "order by ") + AField);
  ISAdded = true;
}

// `Condition` is the joining word: with "and", a second call adds " and sum(q)<9" after "having
// sum(q)>0".
void TQuery::AddHavingCondition(const std::string& HavingStatment, const std::string& Condition) {
  bool has = sqlscan::FindWord(sql_.Text(), "having") != std::string_view::npos;
  sql_.Add(has ? " " + Condition + " " + HavingStatment : "having " + HavingStatment);
}

void TQuery::StartOrConditions(const std::string& TextBefore) {
  sql_.Add(TextBefore + " (");
  // EndOrConditions deletes by this index, so lines above it must not be added or removed while
  // the group is open, and groups cannot nest.
  or_group_line_ = sql_.Count() - 1;
  or_group_added_ = false;
}

void TQuery::AddOrConditions(const std::string& Condition, const std::string& Joiner) {
  AddOrConditions(Condition, Joiner, or_group_added_);
}

void TQuery::AddOrConditions(const std::string& Condition, const std::string& Joiner, bool& ISAdded) {
  sql_.Add((ISAdded ? Joiner + " " : std::string()) + "(" + Condition + ")");
  ISAdded = true;
  // Set apart from the caller's flag, because EndOrConditions looks only at this one.
  or_group_added_ = true;
}

void TQuery::EndOrConditions() {
  if (or_group_added_) sql_.Add(")");
  else if (or_group_line_ < sql_.Count()) sql_.Delete(or_group_line_);
  or_group_line_ = SIZE_MAX;
  or_group_added_ = false;
}

void TQuery::ExecuteAndTryMatch(const std::vector<std::string>& MatchingFields, bool tryToMatch,
                                const std::string& MatchString) {
  // The old filter goes before opening, so that the count below covers all rows.
  SetFiltered(false);
  SetFilter("");
  Open();
  if (!tryToMatch || MatchString.empty() || RecordCount() <= 1 || MatchingFields.empty()) return;
  std::string filter;
  for (const std::string& f : MatchingFields) {
    if (!filter.empty()) filter += " or ";
    filter += "(" + f + "=" + SqlQuotedStr(MatchString) + ")";
  }
  SetFilter(filter);
  SetFiltered(true);
  if (RecordCount() != 1) {
    SetFiltered(false);
    SetFilter("");
  }
}

// Without a result there are no rows, which keeps the Cell methods, which use the result
// unchecked, from being asked for one.
size_t TQuery::StoredRowCount() const { return result_ ? result_->RowCount() : 0; }

bool TQuery::CellIsNull(size_t row, int col) const { return result_->IsNull(row, col); }

std::string_view TQuery::CellView(size_t row, int col) const { return result_->Cell(row, col); }

int64_t TQuery::CellInt(size_t row, int col) const {
  std::string_view s;
  if (!result_->View(row, col, s)) return 0;
  switch (result_->Type(col)) {
    case TFieldType::Integer: {
      if (result_->Bit(col)) return cellparse::Bits(s);
      int64_t v;
      if (cellparse::Int(s, v)) return v;
      uint64_t u;
      // Unsigned values above the int64_t range wrap: 18446744073709551615 reads as -1. CellValue
      // returns such a number as a float instead.
      if (cellparse::UInt(s, u)) return static_cast<int64_t>(u);
      break;
    }
    case TFieldType::Float: {
      double d;
      // Rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
      if (cellparse::Float(s, d)) return std::llround(d);
      break;
    }
    default: break;
  }
  return CellValue(row, col).AsInt64();
}

double TQuery::CellFloat(size_t row, int col) const {
  std::string_view s;
  if (!result_->View(row, col, s)) return 0.0;
  TFieldType t = result_->Type(col);
  double d;
  // Bit columns hold raw bytes, not digits, so they go through CellValue and CellInt.
  if ((t == TFieldType::Float || t == TFieldType::Integer) && !result_->Bit(col) && cellparse::Float(s, d)) return d;
  return CellValue(row, col).AsFloat();
}

TDateTime TQuery::CellDateTime(size_t row, int col) const {
  std::string_view s;
  if (!result_->View(row, col, s)) return TDateTime();
  TDateTime t;
  switch (result_->Type(col)) {
    case TFieldType::Date:
    case TFieldType::DateTime:
      if (cellparse::DateTime(s, t)) return t;
      // Handing unreadable text to CellValue would come straight back here, as it reads these
      // types through this method.
      return TDateTime();
    case TFieldType::Time:
      if (cellparse::Time(s, t)) return t;
      return TDateTime();
    default:
      return CellValue(row, col).AsDateTime();
  }
}

Variant TQuery::CellValue(size_t row, int col) const {
  if (result_->IsNull(row, col)) return Variant();
  std::string_view s = result_->Cell(row, col);
  switch (result_->Type(col)) {
    case TFieldType::Integer: {
      int64_t v;
      if (!result_->Bit(col) && !cellparse::Int(s, v)) return Variant(CellFloat(row, col));
      return Variant(CellInt(row, col));
    }
    case TFieldType::Float: {
      double d;
      // Text that does not parse as a number is kept as text.
      return cellparse::Float(s, d) ? Variant(d) : Variant(s);
    }
    case TFieldType::Date:
    case TFieldType::DateTime:
    case TFieldType::Time:
      return Variant(CellDateTime(row, col));
    default:
      return Variant(s);
  }
}

}  // namespace quenda
