// A report suite for the account report units: runs a report through the report object with
// its form's defaults and the test's controls, and reads columns and totals of the result.
#pragma once

#include <boost/json.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/json/json_keys.h"
#include "reports/accounts/account_reports.h"
#include "reports/framework/report.h"
#include "reports/framework/report_env.h"
#include "reports/framework/tests/report_fixture.h"
#include "session/base/options.h"

namespace quenda::test {

using Controls = std::map<std::string, Variant>;

// User 3, a clerk of privacy level 1 who holds every right.
inline constexpr int kClerk = 3;
inline constexpr const char* kClerkUser =
    "insert into user_permissions (User_Permissions_ID,Name,User_Name,per_level,Permision) "
    "values (3,'clerk','clerk',1,repeat('1',1024));";

// A row of a case table: the controls set on top of a report's defaults and the values a result
// column should hold.
struct ColumnCase {
  const char* name;
  Controls controls;
  const char* field;
  std::vector<double> want;
};

class AccountReportSuite : public ReportSuite {
 protected:
  static void StartAccountSuite(const std::string& rows) {
    RegisterAccountReports();
    StartSuite(rows);
  }

  // Report `id` for February 2026 with its form's defaults, `values` and `extra` on top.
  std::unique_ptr<TBC_Report> Report(int id, Controls values, const Controls& extra = {}) {
    auto report = std::make_unique<TBC_Report>(*session_, id);
    report->get_param_search(false, true, false);
    values.emplace("DFrom", TDateTime::FromDate(2026, 2, 1));
    values.emplace("DTo", TDateTime::FromDate(2026, 2, 28));
    for (const auto& [k, v] : extra) values[k] = v;
    for (const auto& [k, v] : values) report->json.SetControlValue(k, v);
    return report;
  }
  boost::json::object Run(TBC_Report& report) {
    boost::json::object res;
    auto q = session_->Connection().CreateQuery();
    report.DoSearch(*q, &res, nullptr, nullptr, nullptr, nullptr, false, true);
    return res;
  }
  static std::vector<double> Column(const boost::json::object& res, const char* field) {
    std::vector<double> out;
    for (const auto& row : res.at("DATA").as_array())
      out.push_back(json::ToFloat(json::FindKey(row.as_object(), field)));
    return out;
  }
  static std::vector<std::string> Texts(const boost::json::object& res, const char* field) {
    std::vector<std::string> out;
    for (const auto& row : res.at("DATA").as_array()) out.push_back(json::GetStr(row.as_object(), field));
    return out;
  }
  static std::string Total(const boost::json::object& res, const char* name) {
    for (const auto& t : res.at("totals").as_array())
      if (json::GetStr(t.as_object(), "controlname") == name) return json::GetStr(t.as_object(), "val");
    return "missing";
  }
  std::string Money(double v) { return TReportEnv(*session_, {}).Format(v, ftNormal); }
  // Turns a company option (its stored key) on or off as an installation does: saved on the
  // company, then read by the session of a new login. The suite's tests share the company, so a
  // test that turns one on turns it off again.
  void SetCompanyOption(const std::string& key, bool on) {
    session_->Options().SaveOption(key, on ? "1" : "0");
    session_ = LoggedInSession(db_);
  }
  // The rest of the test runs as user `user`, logged in on the suite's company.
  void LogInAs(int user) { session_ = LoggedInSession(db_, user); }
};

}  // namespace quenda::test
