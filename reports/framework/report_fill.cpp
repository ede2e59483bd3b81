/*
 * Builds the procedure that writes an opened query into a report's result: columns, rows, then
 * totals. A unit starts from a TReportFill, often through HeaderFill, chains its settings, and
 * passes it to OpenWithFill, which hangs it on the run's after-execute step. The settings only
 * collect data; the work happens in operator() once the query is open.
 */
#include "reports/framework/report_fill.h"

#include <boost/json.hpp>

#include "core/json/json_helper.h"
#include "core/json/json_keys.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/json/query_dataset.h"
#include "core/types/term_text.h"
#include "session/base/session.h"

namespace quenda {

// The first sum with the field's name counts; a field never declared with Sum gives 0.
double SumOf(const TRepTotals& sums, const std::string& field) {
  for (const TRepTotal& t : sums)
    if (json::SameText(t.fieldname, field)) return t.res;
  return 0;
}

TSecondQueryTotals::TSecondQueryTotals(const TReportRun& run) : query_(run.Qry2) {
  if (query_) return;
  own_ = run.Session.Connection().CreateQuery();
  query_ = own_.get();
}

// The function keeps a share of the own query, so it may outlive this object. It ignores the sums
// and reads the query's current row, or 0 when that is closed or at its end.
std::function<double(const TRepTotals&)> TSecondQueryTotals::Value(const char* field) const {
  return [own = own_, q = query_, field](const TRepTotals&) {
    return q->Active() && !q->Eof() ? q->FieldByName(field).AsFloat() : 0.0;
  };
}

TAfterExecutePro TotalsOnRunConnection(TQuery* totals, std::function<void(SqlLines&)> build,
                                       std::function<std::string()> cleanup, TAfterExecutePro next) {
  // Order matters: totals are opened on the run's connection before the cleanup command runs
  // there, and next runs last, while that connection is still set. Restore puts the old connection
  // back even when a step throws.
  return [totals, build = std::move(build), cleanup = std::move(cleanup), next = std::move(next)](
             TQuery& q, const std::string& text) {
    struct Restore {
      TQuery* q;
      Tconnection* c;
      ~Restore() {
        if (q) q->SetConnection(c);
      }
    } restore{totals, totals ? totals->Connection() : nullptr};
    if (totals) {
      if (totals->Active()) totals->close();
      totals->SetConnection(q.Connection());
      totals->SQL().Clear();
      build(totals->SQL());
      totals->Open();
    }
    if (q.Connection()) q.Connection()->RunCommand(cleanup());
    if (next) next(q, text);
  };
}

TReportFill::TReportFill(const TReportRun& run, boost::json::object header)
    : header_(std::move(header)), env_(run.Session, run.Output), fill_data_(run.AFillData) {}

TReportFill& TReportFill::Sum(const std::string& field, int calcType) {
  TRepTotal t;
  t.fieldname = field;
  t.CalcType = calcType;
  sums_.push_back(std::move(t));
  return *this;
}

TReportFill& TReportFill::Total(const std::string& name, int captionTerm, TTotalValue value, Floattype kind) {
  return Total(name, TermText(captionTerm), std::move(value), kind);
}

TReportFill& TReportFill::Total(const std::string& name, const std::string& caption, TTotalValue value,
                                Floattype kind) {
  totals_.push_back({name, caption, std::move(value), kind});
  return *this;
}

TReportFill& TReportFill::Style(TStyleJsonPro style) {
  style_ = std::move(style);
  return *this;
}

TReportFill& TReportFill::RowTotals(TRepTotals totals, TTotalJsonPro pro) {
  row_totals_ = std::move(totals);
  total_pro_ = std::move(pro);
  has_row_totals_ = true;
  return *this;
}

// The form is kept as a bare pointer and must live until the fill has run.
TReportFill& TReportFill::General(TGeneralJsonPro pro, TJsonHelper* form) {
  general_ = std::move(pro);
  form_ = form;
  return *this;
}

TReportFill& TReportFill::ColumnsFromQuery(TColJsonPro col, int collevel) {
  by_query_ = true;
  col_pro_ = std::move(col);
  collevel_ = collevel;
  return *this;
}

void TReportFill::operator()(TQuery& qry, boost::json::object& res) const {
  TQueryRepDataSet rows(qry);
  // Working copies let the fill run again without adding to earlier sums.
  TRepTotals sums = sums_, totals = row_totals_;
  TRepTotals* list = has_row_totals_ ? &totals : nullptr;
  if (by_query_) {
    TJsonHelper::QryRepToJsonByQry(env_, rows, res, style_, col_pro_, total_pro_, list, has_row_totals_, general_,
                                   form_, fill_data_, collevel_);
  } else {
    // The column writer gets no header argument, so the columns must be in res first.
    for (const auto& [key, value] : header_) json::PutKey(res, key, value);
    TJsonHelper::QryRepToJsonByCol(env_, rows, res, &sums, false, style_, total_pro_, list, has_row_totals_, general_,
                                   form_, fill_data_);
  }
  json::EnsureArray(res, "totals");
  for (const TotalSpec& t : totals_) TJsonHelper::AddTotal(res, t.name, t.caption, env_.Format(t.value(sums), t.kind));
}

TReportFill HeaderFill(const TReportRun& run, TPlainHeaderPro header) {
  boost::json::object columns;
  // Without a result object the header procedure is not called and the columns stay empty.
  if (run.res) header(run.Session, columns, run.Json);
  return TReportFill(run, std::move(columns));
}

TReportOpen OpenWithFill(const TReportRun& run, TFillPro fill) {
  TReportOpen open = run.Open;
  open.AAfterExecutePro = EntryCallback(run, std::move(fill));
  return open;
}

TReportOpen OpenWithFill(const TReportRun& run, TReportFill fill) {
  // The row target must be set before the fill is moved into a TFillPro, which hides env_.
  fill.env_.StreamRowsTo(run.Output.RowsText);
  return OpenWithFill(run, TFillPro(std::move(fill)));
}

}  // namespace quenda
