// TReportFill: the usual fill of a report unit. It holds the column header built on the
// caller's thread, the column sums the totals need and how each total is computed from them;
// called with the opened query it writes "columns", "datafields", the rows ("DATA", only when
// the run asks for them) and "totals" into the result. It reads no session object, so a
// threaded run fills on its worker.
#pragma once

#include <boost/json/object.hpp>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/json/json_helper.h"
#include "core/json/rep_totals.h"
#include "core/types/float_type.h"
#include "reports/framework/report_env.h"
#include "reports/framework/report_unit.h"

namespace quenda {

// The sum of a field over the rows (0 when the fill had no such sum).
double SumOf(const TRepTotals& sums, const std::string& field);

// The totals some units read from a second query: the dispatcher's, or one of the run's own
// when the entry got none. Every total made here keeps the query alive, so a fill on a worker
// after the entry returned still reads it.
class TSecondQueryTotals {
 public:
  explicit TSecondQueryTotals(const TReportRun& run);
  TQuery* Query() const { return query_; }
  // A total that reads `field` of the second query's row (0 while it has none).
  std::function<double(const TRepTotals& sums)> Value(const char* field) const;

 private:
  std::shared_ptr<TQuery> own_;
  TQuery* query_;
};

class SqlLines;

// The after-execute step of a unit whose totals query reads the run's work tables: it opens
// `totals` (when there is one) with what `build` writes, on the connection of the run's query,
// runs `cleanup()` there, hands over to `next`, and puts the totals query back on its own
// connection afterwards, also when `next` fails (a worker's connection goes away with the run).
TAfterExecutePro TotalsOnRunConnection(TQuery* totals, std::function<void(SqlLines& sql)> build,
                                       std::function<std::string()> cleanup, TAfterExecutePro next);

class TReportFill {
 public:
  using TTotalValue = std::function<double(const TRepTotals& sums)>;

  // The header is built by the unit's column-header routine before the run starts.
  TReportFill(const TReportRun& run, boost::json::object header);

  // A column total of the rows; calcType as TRepTotal's (0 sum, 2 count, 3 average, 4 maximum,
  // 5 minimum).
  TReportFill& Sum(const std::string& field, int calcType = 0);
  // A total entry {"controlname", "controlcaption", "val"}; the value formatted by its kind.
  TReportFill& Total(const std::string& name, int captionTerm, TTotalValue value, Floattype kind = ftNormal);
  TReportFill& Total(const std::string& name, const std::string& caption, TTotalValue value,
                     Floattype kind = ftNormal);
  // The writer's own hooks: a row-style procedure, a totals list kept by a totals procedure (or
  // summed row by row without one) and added to "totals", a general procedure per row (a unit
  // that writes "SECDATA" does it there; it gets the form, which the caller keeps alive).
  TReportFill& Style(TStyleJsonPro style);
  TReportFill& RowTotals(TRepTotals totals, TTotalJsonPro pro = nullptr);
  TReportFill& General(TGeneralJsonPro pro, TJsonHelper* form);
  // Declares the columns from the result set itself (its header is then not used).
  TReportFill& ColumnsFromQuery(TColJsonPro col = nullptr, int collevel = 100);

  void operator()(TQuery& qry, boost::json::object& res) const;

  const boost::json::object& Header() const { return header_; }

 private:
  friend TReportOpen OpenWithFill(const TReportRun& run, TReportFill fill);

  struct TotalSpec {
    std::string name, caption;
    TTotalValue value;
    Floattype kind;
  };
  boost::json::object header_;
  TReportEnv env_;
  bool fill_data_;
  TRepTotals sums_;
  TStyleJsonPro style_;
  TRepTotals row_totals_;
  TTotalJsonPro total_pro_;
  bool has_row_totals_ = false;
  TGeneralJsonPro general_;
  TJsonHelper* form_ = nullptr;
  bool by_query_ = false;
  TColJsonPro col_pro_;
  int collevel_ = 100;
  std::vector<TotalSpec> totals_;
};

// The usual fill with the unit's column header, built here on the caller's thread when the run
// writes JSON.
TReportFill HeaderFill(const TReportRun& run, TPlainHeaderPro header);

// The run's own after-execute procedure with `fill` as the entry's fill callback.
TReportOpen OpenWithFill(const TReportRun& run, TFillPro fill);
// The same with the usual fill as the last step on the rows, so that a run answering text may
// have them streamed (a unit that looks at the rows afterwards wraps the fill instead).
TReportOpen OpenWithFill(const TReportRun& run, TReportFill fill);

}  // namespace quenda
