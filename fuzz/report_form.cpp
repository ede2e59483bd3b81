// Report parameter-form requests as the dashboard and saved reports send them: a report id, a
// sub id and control values, laid over that report's form and read back. It needs the test
// database server (QUENDA_DB_*): the forms are built from a company database of their own.
#include <algorithm>
#include <boost/json.hpp>
#include <climits>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "common/variant.h"
#include "core/db/connection_settings.h"
#include "core/json/json_keys.h"
#include "core/types/account_exception.h"
#include "fuzz/fuzz_target.h"
#include "maintenance/upgrade/testing/template_db.h"
#include "reports/framework/report.h"
#include "reports/framework/report_dispatch.h"
#include "reports/framework/report_form.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "startup/business_startup.h"
#include "testsupport/scratch_db.h"
#include "testsupport/services.h"

namespace quenda::fuzz::detail_report_form {

namespace bj = boost::json;

// One session of the administrator for the whole run.
Tu_session& Session() {
  static const std::unique_ptr<Tu_session> session = [] {
    StartBusinessLayer();
    const test::DbServer& db = test::RequireDb();
    SetAdministratorAccount({db.user, db.password});
    SessionSettings s;
    s.server.emplace();
    s.server->host = db.host;
    s.server->port = db.port;
    s.server->user = db.user;
    s.server->password = db.password;
    s.company_database = s.master_database = test::CompanyDatabase("fuzz");
    std::atexit(test::DropScratchDatabases);  // after the session has closed its connections
    s.settings_folder = ScratchDir() + "/";
    auto made = std::make_unique<Tu_session>(s);
    if (!made->OpenCompanyConnection()) throw std::runtime_error("report_form: the company database cannot be opened");
    made->user().SetUserInfo(1);
    return made;
  }();
  return *session;
}

int IntOf(const bj::object& o, const char* key) {
  return static_cast<int>(std::clamp<int64_t>(json::GetInt(o, key), INT_MIN, INT_MAX));
}

// The request of a report's form with `values` set, as the dashboard keeps it.
std::string Request(int repid, int sub, const std::vector<std::pair<const char*, Variant>>& values) {
  TBC_Report report(Session(), repid, true, 100, 100, sub);
  report.get_param_search(false, true, false);
  for (const auto& [name, value] : values) report.json.SetControlValue(name, value);
  bj::object request{{"reportid", repid}, {"reportsubid", sub}};
  request["report"] = bj::parse(report.JsonFilledControls(false));
  return bj::serialize(request);
}

}  // namespace quenda::fuzz::detail_report_form

#ifdef QUENDA_LIBFUZZER
// The company database is made before the first input, outside the time limit of an input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  quenda::fuzz::detail_report_form::Session();
  return 0;
}
#endif

QUENDA_FUZZ_TARGET(report_form) {
  namespace bj = boost::json;
  using quenda::fuzz::detail_report_form::IntOf;
  boost::system::error_code ec;
  const bj::value request = bj::parse(quenda::fuzz::Text(data, size), ec);
  if (ec || !request.is_object()) return 0;
  const bj::object& o = request.as_object();
  const int repid = IntOf(o, "reportid"), sub = IntOf(o, "reportsubid");
  const bj::value* values = o.if_contains("report");
  quenda::TBC_Report report(quenda::fuzz::detail_report_form::Session(), repid, true, 100, 100, sub);
  try {
    report.LoadTemplate(repid, sub, values ? bj::serialize(*values) : "", false);
    report.json.AsString(true);
    report.JsonFilledControls(false);
  } catch (const std::invalid_argument&) {
    return 0;  // the values are no form
  } catch (const quenda::EAccountException&) {
    return 0;  // refused, as for a sub id that names no custom form
  }
  return 0;
}

QUENDA_FUZZ_SEEDS(report_form) {
  using quenda::Variant;
  using quenda::fuzz::detail_report_form::Request;
  using quenda::fuzz::detail_report_form::Session;
  quenda::fuzz::Seeds seeds;
  // Every report's controls with their default values. A user-defined report (497) has a form
  // only once a definition is saved, and a fresh company has none.
  for (const quenda::TReportRow& row : quenda::ReportRows()) {
    if (row.Id == 497) continue;
    const int sub = row.Id == 893 ? 1 : 0;
    quenda::TBC_Report report(Session(), row.Id, true, 100, 100, sub);
    report.get_param_search(false, true, false);
    boost::json::array controls;
    quenda::ForEachControl(report.json, [&](quenda::TJsonControl& c) {
      controls.push_back(boost::json::parse(report.json.GetControlAsJsonString(c.Controlname(), false)));
    });
    const boost::json::object form{{"cat", boost::json::array{boost::json::object{{"controls", std::move(controls)}}}}};
    const boost::json::object request{{"reportid", row.Id}, {"reportsubid", sub}, {"report", form}};
    seeds.emplace_back("form-" + std::to_string(row.Id), boost::json::serialize(request));
  }
  const quenda::fuzz::Seeds changed = {{"mat-bal", Request(13, 0, {{"Cb_GiftMat", Variant(int64_t{2})}})},
          {"sales", Request(509, 0, {{"Cb_GiftMat", Variant(int64_t{1})}})},
          {"statement", Request(63, 0, {})},
          {"custom-forms", Request(893, 1, {})},
          {"unknown-report", R"({"reportid":99999,"reportsubid":0,"report":{"cat":[]}})"},
          {"unknown-custom-form", R"({"reportid":893,"reportsubid":99999,"report":{"cat":[]}})"}};
  seeds.insert(seeds.end(), changed.begin(), changed.end());
  return seeds;
}
