// Runs of the bill list and bill lines reports in tests: the form's defaults overlaid by the
// given controls (a date ticks its control's check box), unthreaded or on a worker.
#pragma once

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <chrono>
#include <future>
#include <map>
#include <string>

#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/json/json_control.h"
#include "reports/framework/report.h"
#include "session/base/session.h"

namespace quenda::test {

inline void SetBillReportControls(TBC_Report& report, const std::map<std::string, Variant>& controls) {
  report.get_param_search(false, true, false);
  for (const auto& [k, v] : controls) {
    report.json.SetControlValue(k, v);
    if (v.kind() == Variant::Kind::DateTime) report.json.GetControl(k)->SetBoolVal(true);
  }
}

// `on`: the connection the report reads from, the company connection when null.
inline boost::json::object RunBillReport(Tu_session& session, int repid, const std::map<std::string, Variant>& controls,
                                         bool threaded, bool withSecondQuery, Tconnection* on = nullptr) {
  TBC_Report report(session, repid);
  SetBillReportControls(report, controls);
  boost::json::object res;
  Tconnection& c = on ? *on : session.Connection();
  auto q = c.CreateQuery();
  auto second = c.CreateQuery();
  std::promise<void> ended;
  std::future<void> done = ended.get_future();
  report.DoSearch(*q, &res, withSecondQuery ? second.get() : nullptr, nullptr, nullptr,
                  [&](const std::string&) { ended.set_value(); }, threaded, true);
  EXPECT_EQ(done.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  return res;
}

// The same run answered as text, with the second query.
inline std::string RunBillReportText(Tu_session& session, int repid, const std::map<std::string, Variant>& controls) {
  TBC_Report report(session, repid);
  SetBillReportControls(report, controls);
  auto q = session.Connection().CreateQuery();
  auto second = session.Connection().CreateQuery();
  return report.DoSearchJson(*q, second.get(), nullptr, true);
}

// The text of the total of that name; "-" when there is none.
inline std::string TotalText(const boost::json::object& res, const std::string& name) {
  for (const boost::json::value& t : res.at("totals").as_array())
    if (t.as_object().at("controlname").as_string() == name) return std::string(t.as_object().at("val").as_string());
  return "-";
}

}  // namespace quenda::test
