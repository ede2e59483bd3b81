// A session on a fresh company database for report tests: the helper parts a report unit calls
// are registered, the administrator is logged in, and a test may add a user without rights.
#pragma once

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "testsupport/err_code.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/json/json_helper.h"
#include "helpers/accounts/acc_session.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/session_binding.h"
#include "helpers/functions/tests/company_db.h"
#include "reports/framework/report.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "admin/menus/menu_session.h"
#include "stock/service/stor_functions.h"

namespace quenda::test {

// User 2 holds no report privilege.
inline constexpr const char* kNoRightsUser =
    "insert into user_permissions (User_Permissions_ID,Name,User_Name,per_level,Permision) "
    "values (2,'clerk','clerk',3,repeat('0',1024));";

inline void RegisterReportSessionParts() {
  RegisterBranchSessionPart();
  RegisterFunctionsSessionPart();
  RegisterAccFunctionsSessionPart();
  RegisterStorFunctionsSessionPart();
  RegisterMenuSessionPart();
}

// A session on `db` with user `user_id` loaded.
inline std::unique_ptr<Tu_session> ReportSession(const std::string& db, int user_id = 1) {
  SessionSettings settings;
  settings.server = TestSettings();
  settings.company_database = db;
  settings.master_database = db;
  auto session = std::make_unique<Tu_session>(settings);
  EXPECT_TRUE(session->OpenCompanyConnection());
  session->user().SetUserInfo(user_id);
  return session;
}

// The same with the company's options loaded, as every workstation that logs in has them: options
// a test sets are saved on the company (TDC_Options::SaveOption), never on one session.
inline std::unique_ptr<Tu_session> LoggedInSession(const std::string& db, int user_id = 1) {
  auto session = ReportSession(db, user_id);
  session->Options().LoadCompanyOptions(false);
  return session;
}

// The text of the first column of the first row, "" when there is none.
inline std::string FirstValue(Tconnection& conn, const std::string& sql) {
  return conn.RunSelect(sql, Variant("")).ToString();
}

// A suite whose tests share one company database holding the suite's rows, with a session of
// the administrator on it for each test.
class ReportSuite : public ::testing::Test {
 protected:
  // Registers the session parts and makes the suite's database.
  static void StartSuite(const std::string& rows) {
    RegisterReportSessionParts();
    db_ = CreateCompanyDbWith(rows);
  }
  void SetUp() override { session_ = ReportSession(db_); }

  static inline std::string db_;
  std::unique_ptr<Tu_session> session_;
};

// Runs report `repid` unthreaded with its form's defaults overlaid by `controls`; a date that is
// set is also ticked, as the user ticks a date box to enter it.
inline boost::json::object RunReport(Tu_session& session, int repid, const std::map<std::string, Variant>& controls) {
  TBC_Report report(session, repid);
  report.get_param_search(false, true, false);
  for (const auto& [k, v] : controls) {
    report.json.SetControlValue(k, v);
    TJsonControl* c = report.json.GetControl(k);
    if (c != nullptr && v.kind() == Variant::Kind::DateTime) c->SetBoolVal(true);
  }
  boost::json::object res;
  auto q = session.Connection().CreateQuery();
  report.DoSearch(*q, &res, nullptr, nullptr, nullptr, nullptr, false, true);
  return res;
}

// The same run answered as text.
inline std::string RunReportText(Tu_session& session, int repid, const std::map<std::string, Variant>& controls) {
  TBC_Report report(session, repid);
  report.get_param_search(false, true, false);
  for (const auto& [k, v] : controls) report.json.SetControlValue(k, v);
  auto q = session.Connection().CreateQuery();
  return report.DoSearchJson(*q, nullptr, nullptr, true);
}

// The names of the custom-field value controls on the page `category` of report `repid`'s form,
// as a caller or a saved template names them.
inline std::vector<std::string> CustomFieldControlNames(Tu_session& session, int repid, const std::string& category) {
  TBC_Report report(session, repid);
  report.get_param_search(false, true, false);
  std::vector<TJsonControl*> controls;
  report.json.GetCustomFieldControls(controls, report.json.CategorieByName(category));
  std::vector<std::string> names;
  for (const TJsonControl* c : controls) names.push_back(c->RealControlName());
  return names;
}

// Whether report `repid`'s form, as it opens, holds a control named `name`.
inline bool FormHasControl(Tu_session& session, int repid, const std::string& name) {
  TBC_Report report(session, repid);
  report.get_param_search(false, true, false);
  return report.json.GetControl(name) != nullptr;
}

// Notes of 2,101 characters in two-byte letters: past the form's 255 characters (an unchecked
// save does not hold a bill to them) and past any fixed width a report might cut them to.
inline std::string LongNotes() {
  std::string notes = "-";
  for (int i = 0; i < 300; ++i) notes += " \u0645\u0644\u0627\u062d\u0638\u0629";
  return notes;
}

// A number as the shortest text ("7.5", "-12").
inline std::string ShortNumber(double v) {
  std::string s = std::to_string(v);
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  return s;
}

// The rows of a result as "field=value" texts of the given fields ("-" for a missing field).
inline std::vector<std::string> RowTexts(const boost::json::object& res, const std::vector<const char*>& fields) {
  std::vector<std::string> rows;
  const boost::json::value* data = res.if_contains("DATA");
  if (!data) return rows;
  for (const boost::json::value& row : data->as_array()) {
    std::string text;
    for (const char* f : fields) {
      const boost::json::value* v = row.as_object().if_contains(f);
      const std::string shown = v == nullptr       ? "-"
                                : v->is_string()   ? std::string(v->as_string())
                                : v->is_double()   ? ShortNumber(v->as_double())
                                                   : boost::json::serialize(*v);
      text += std::string(text.empty() ? "" : " ") + f + "=" + shown;
    }
    rows.push_back(text);
  }
  return rows;
}

// Member `key` of the result's column `datafield` ("missing" when there is no such column).
inline std::string ColumnMember(const boost::json::object& res, const std::string& datafield, const char* key) {
  for (const boost::json::value& c : res.at("columns").as_array()) {
    const boost::json::object& o = c.as_object();
    const boost::json::value* f = o.if_contains("datafield");
    if (!f || !f->is_string() || f->as_string() != datafield) continue;
    const boost::json::value* v = o.if_contains(key);
    return !v ? "-" : v->is_string() ? std::string(v->as_string()) : boost::json::serialize(*v);
  }
  return "missing";
}

}  // namespace quenda::test
