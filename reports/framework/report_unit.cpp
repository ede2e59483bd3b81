#include "reports/framework/report_unit.h"

#include <map>
#include <mutex>

namespace quenda {

namespace {

struct UnitRegistry {
  std::mutex mutex;
  std::map<int, TReportUnit> units;
};

UnitRegistry& Units() {
  static UnitRegistry registry;
  return registry;
}

}  // namespace

TReportRunState::TReportRunState(int repid, TReportErrorPro onError, std::shared_ptr<std::atomic<int>> latest,
                                 std::shared_ptr<std::atomic<bool>> async, bool nested)
    : repid_(repid), on_error_(std::move(onError)), latest_(std::move(latest)), async_(std::move(async)) {
  if (latest_) number_ = nested ? latest_->load() : ++*latest_;
  if (!async_) async_ = std::make_shared<std::atomic<bool>>(false);
}

void TReportRunState::Error(int code, const std::string& message) {
  if (reported_.exchange(true)) return;
  if (on_error_) on_error_(code, message);
}

void RegisterReportUnit(int repid, TReportUnit unit) {
  UnitRegistry& r = Units();
  std::lock_guard lock(r.mutex);
  r.units[repid] = std::move(unit);
}

const TReportUnit* FindReportUnit(int repid) {
  UnitRegistry& r = Units();
  std::lock_guard lock(r.mutex);
  auto it = r.units.find(repid);
  // Entries are never erased, so the pointer stays valid after the lock is released.
  return it == r.units.end() ? nullptr : &it->second;
}

void RegisterReportUnit(int repid, void (*run)(TReportRun& run), TPlainHeaderPro header, TPlainFormPro form) {
  TReportUnit unit;
  unit.Do = run;
  unit.ColumnHeader = [header](Tu_session& s, boost::json::object& columns, TJsonHelper& json, const TReportCall&) {
    header(s, columns, json);
  };
  unit.ParamSearch = [form](Tu_session& s, TJsonHelper& json, const TReportCall&) { form(s, json); };
  RegisterReportUnit(repid, std::move(unit));
}

TAfterExecutePro EntryCallback(const TReportRun& run, TFillPro fill) {
  return [res = run.res, fill = std::move(fill), next = run.Open.AAfterExecutePro](TQuery& qry,
                                                                                    const std::string& text) {
    if (res && fill) fill(qry, *res);
    if (next) next(qry, text);
  };
}

}  // namespace quenda
