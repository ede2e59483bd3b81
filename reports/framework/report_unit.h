// The report-unit frame: the contract between the report dispatcher (TBC_Report) and the report
// units. A unit answers one report id (or a family of ids) with four routines: the entry, which
// reads the parameter form, writes the report's SQL into the dispatcher's query and runs it; the
// column header; the parameter form; and, for reports that can be saved, the saved-parameter
// list. Units register their routines by report id at start-up (units live in libraries above
// this one); the dispatcher reaches them only through the registry.
//
// What units and callers may rely on:
// - The entry gets one TReportRun holding the standard arguments; the dispatcher has already
//   applied the variants of the report's row (second and third query, one-result flag, kind
//   code, sub id, never threaded, no result table).
// - A run ends in one of three ways: its rows are delivered (the after-execute procedure runs
//   with the opened query), it fails (the error procedure runs, on the caller's thread for a
//   refusal, on the worker for a threaded failure), or it is superseded by a newer run of the same
//   report object. Apart from result-table mode, AOnEndPro runs once in every case.
// - Threaded runs deliver on the worker thread; everything a delivery needs of the session
//   (the column header, the number and date settings) is taken on the caller's thread first.
#pragma once

#include <boost/json/fwd.hpp>
#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace quenda {

class TBC_Report;
class TJsonHelper;
class TQuery;
class Tu_session;

using TAfterExecutePro = std::function<void(TQuery& qry, const std::string& text)>;
using TOnEndPro = std::function<void(const std::string& text)>;
using TReportErrorPro = std::function<void(int code, const std::string& message)>;

// Codes of the error procedure.
inline constexpr int kReportRefused = 1403;       // the user lacks the report's privilege (term 3966)
inline constexpr int kReportNotAvailable = 1404;  // no unit answers the report id
inline constexpr int kReportFailed = 1405;        // the run ended without rows (its statement failed)

// How the result writer formats one run: its own rounding and alias switches, never the
// session's, so that two reports of one session do not change each other's output.
struct TReportOutput {
  bool RoundResults = true;
  bool UseAlias = false;
  std::string* RowsText = nullptr;  // where a run that answers text streams its rows
};

// What one run shares between the caller's thread and a worker: the caller's error procedure,
// whether the rows went to a worker, whether they were delivered, and whether a newer run of
// the same report object took over.
class TReportRunState {
 public:
  // `latest` numbers the runs of one report object: a run takes the next number, a run that a
  // unit makes inside another (`nested`) keeps the outer one's. `async` is shared by an outer
  // run and its nested runs, so that the outer knows when any of them went to a worker.
  TReportRunState(int repid, TReportErrorPro onError, std::shared_ptr<std::atomic<int>> latest = nullptr,
                  std::shared_ptr<std::atomic<bool>> async = nullptr, bool nested = false);

  int RepId() const { return repid_; }
  // Calls the error procedure once; later calls do nothing.
  void Error(int code, const std::string& message);
  bool Superseded() const { return latest_ && latest_->load() != number_; }
  void MarkAsync() { async_->store(true); }
  bool IsAsync() const { return async_->load(); }

  std::atomic<bool> Delivered{false};  // the rows reached the unit's callbacks

 private:
  int repid_;
  TReportErrorPro on_error_;
  std::atomic<bool> reported_{false};
  std::shared_ptr<std::atomic<int>> latest_;
  int number_ = 0;
  std::shared_ptr<std::atomic<bool>> async_;
};
using TReportRunStatePtr = std::shared_ptr<TReportRunState>;

// The six arguments that close every SQL builder's list: how the script runs and who is told.
// AAfterExecutePro is the procedure the builder calls once the rows are there (inside a unit:
// the entry's fill callback).
struct TReportOpen {
  TAfterExecutePro AAfterExecutePro;
  TOnEndPro AOnEndPro;
  bool RunThreaded = false;
  std::string ReportGuid;
  std::string AddResultsToTempTable;
  bool JustFillSql = false;
  TReportRunStatePtr State;  // may be null for builders called outside a run
};

// The arguments of an entry routine.
struct TReportRun {
  TReportRun(TQuery& qry, Tu_session& session, TJsonHelper& json) : Qry(qry), Session(session), Json(json) {}

  TQuery& Qry;
  TQuery* Qry2 = nullptr;
  TQuery* Qry3 = nullptr;
  Tu_session& Session;
  TJsonHelper& Json;
  boost::json::object* res = nullptr;  // null: run, but write no JSON
  bool OneResult = false;
  bool AFillData = true;
  TReportOutput Output;
  TReportOpen Open;  // AAfterExecutePro here is the dispatcher's procedure
  int SubId = 0;
  std::string Kind;
  TBC_Report* Report = nullptr;
};

// What the column-header and parameter-form routines get besides the session and the form.
struct TReportCall {
  bool OneValueControls = false;
  std::string Kind;
  int SubId = 0;
  TBC_Report* Report = nullptr;
};

struct TReportUnit {
  std::function<void(TReportRun& run)> Do;
  std::function<void(Tu_session& session, boost::json::object& header, TJsonHelper& form, const TReportCall& call)>
      ColumnHeader;
  std::function<void(Tu_session& session, TJsonHelper& form, const TReportCall& call)> ParamSearch;
  std::function<std::string()> RtdParams;  // empty for reports that cannot be saved
};

// Registers (or replaces) the routines of a report id. Call at start-up, before reports run.
void RegisterReportUnit(int repid, TReportUnit unit);
// The plain routines most units have: a column header and a form that need only the session
// and the form.
using TPlainHeaderPro = void (*)(Tu_session& session, boost::json::object& header, TJsonHelper& form);
using TPlainFormPro = void (*)(Tu_session& session, TJsonHelper& form);
void RegisterReportUnit(int repid, void (*run)(TReportRun& run), TPlainHeaderPro header, TPlainFormPro form);
// The routines of a report id; null when no unit registered them.
const TReportUnit* FindReportUnit(int repid);

// A step of a run that must happen on the caller's thread (it uses the caller's connection or
// session). Not threaded: runs at once. Threaded (called on the worker): posted to the
// main-thread queue, and the worker waits until it has run there; what the step raises is
// raised again on the worker. The caller keeps its main loop turning while a threaded run is
// in progress. A threaded run needs an installed main-thread queue (std::logic_error without).
// While the step has not started, `abandoned` (when given) is asked every 50 ms: true drops the
// step and raises std::runtime_error on the worker (a newer run took over).
void RunOnCallerThread(bool threaded, std::function<void()> step, std::function<bool()> abandoned = {});
// Whether a threaded run can hand steps to the caller's thread (a main-thread queue is there).
bool CallerThreadReachable();

// The entry's fill callback: fills `res` through `fill` when the run has a result object,
// then calls the dispatcher's procedure.
using TFillPro = std::function<void(TQuery& qry, boost::json::object& res)>;
TAfterExecutePro EntryCallback(const TReportRun& run, TFillPro fill);

}  // namespace quenda
