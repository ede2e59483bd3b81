// Views over a base report of the tests' own: the base report's unit, and a suite that stores
// a view's row as a host stores it and runs it as report 497.
#pragma once

#include <boost/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/db/query.h"
#include "core/json/json_keys.h"
#include "reports/framework/report.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_unit.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_script.h"
#include "reports/framework/tests/report_fixture.h"

namespace quenda::test {

namespace bj = boost::json;

inline constexpr int kBaseId = 292;  // the tests' base report for views

// The base report's rows: two grouping columns, a column field with an empty value, two values.
inline void ViewBaseDo(TReportRun& run) {
  bj::object header;
  AddReportColumns(header, {{"g1", 1, 1}, {"g2", 2, 1}, {"x", 3, 1}, {"v1", 4, 3}, {"v2", 5, 3}});
  TReportScript script(run.Qry, OpenWithFill(run, TReportFill(run, std::move(header))));
  script.ResultHead();
  script.Add("select * from (select 'A' as g1,'p' as g2,'m' as x,1 as v1,10 as v2 union all select 'A','q','n',2,20 "
             "union all select 'B','p','m',3,30 union all select 'B','q','',4,40) base");
  script.ResultTail();
  script.Run();
}
inline void ViewBaseHeader(Tu_session&, bj::object& header, TJsonHelper&, const TReportCall&) {
  AddReportColumns(header, {{"g1", 1, 1}, {"g2", 2, 1}, {"x", 3, 1}, {"v1", 4, 3}, {"v2", 5, 3}});
}

// Its form: a number on its own and one inside a group.
inline void ViewBaseForm(Tu_session& s, TJsonHelper& json, const TReportCall&) {
  TReportForm f(s, json);
  f.Category("TabSheet1", 133);
  f.Int({.name = "a", .caption = 1, .def = 0});
  f.Group("GroupBox1", 24, 4);
  f.Int({.name = "b", .caption = 2, .def = 0});
  f.EndGroup();
}

class CustomReportSuite : public ReportSuite {
 protected:
  static void RegisterViewBaseReport() {
    RegisterReportUnit(kBaseId, {ViewBaseDo, ViewBaseHeader, ViewBaseForm, nullptr});
  }
  void Store(int id, int base, const std::string& params, int baseSub = 0) {
    session_->Connection().RunCommand("delete from cust_reports where rep_id=" + std::to_string(id));
    TQuery q(&session_->Connection());
    q.SQL().Add("insert into cust_reports (rep_id,rep_repid,rep_subrepid,auto_params) values (:id,:base,:sub,:p)");
    q.ParamByName("id") = id;
    q.ParamByName("base") = base;
    q.ParamByName("sub") = baseSub;
    q.ParamByName("p") = params;
    q.Execute();
  }
  bj::object Run(int id, std::string* sql = nullptr) {
    TBC_Report report(*session_, 497, true, 100, 100, id);
    report.get_param_search(false, true, false);
    bj::object res;
    auto q = session_->Connection().CreateQuery();
    report.DoSearch(*q, &res, q.get(), q.get(), nullptr, nullptr, false, true);
    if (sql) *sql = q->SQL().Text();
    return res;
  }
  static std::vector<std::string> Col(const bj::object& res, const std::string& field) {
    std::vector<std::string> out;
    for (const auto& row : res.at("DATA").as_array()) {
      const bj::value* v = json::FindKey(row.as_object(), field);
      std::ostringstream text;
      if (!v) text << "?";
      else if (v->is_string()) text << v->get_string().c_str();
      else if (v->is_double()) text << v->get_double();
      else text << bj::serialize(*v);
      out.push_back(text.str());
    }
    return out;
  }
  static std::vector<std::string> Datafields(const bj::object& header) {
    std::vector<std::string> out;
    for (const auto& c : header.at("columns").as_array()) out.push_back(json::GetStr(c.as_object(), "datafield"));
    return out;
  }
};

}  // namespace quenda::test
