/*
 * Carries a device report from its parameter form to its filled result, with the SQL itself left
 * to the caller. The readers turn form controls into plain values, and the caller builds its
 * script from them. RunDeviceReport then either executes that script into a result table or opens
 * the query and hands it to a callback. FillThen makes that callback, which reaches FillReport
 * through the report's own fill function.
 */
#include <boost/json.hpp>

#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_control.h"
#include "core/json/json_helper.h"
#include "core/json/query_dataset.h"
#include "core/json/rep_json_env.h"
#include "core/types/term_text.h"
#include "helpers/functions/sql_pieces.h"
#include "masterdata/reports/device_reports_p.h"

namespace quenda::device_reports {

// The default serves twice: for the missing control and for the conversion to a number.
int ParamInt(TJsonHelper& json, const std::string& name, int def) {
  return static_cast<int>(json.GetControlValue(name, Variant(def)).ToInt64(def));
}

TDateTime ParamDate(TJsonHelper& json, const std::string& name, TDateTime def) {
  // A null default tells a missing control from a stored 0, which is returned as a zero date and
  // not replaced by def.
  const Variant v = json.GetControlValue(name, Variant());
  return v.IsNull() ? def : TDateTime(v.ToFloat(0));
}

bool ItemChecked(TJsonHelper& json, const std::string& name, int value) {
  const TJsonControl* c = json.GetControl(name);
  // A control that is not on the form counts as unchecked.
  return c != nullptr && c->IsItemChecked(value);
}

void VisibleColumn(boost::json::object& dest, int term, const char* field, int type, int level, const char* width,
                   int minwidth, const char* filtertype, bool shown) {
  TJsonHelper::AddColumn(dest, TermText(term), field, type, "center", "center", shown, minwidth, level, width, true,
                         filtertype);
}

void OpenResultTable(SqlLines& sql, const std::string& table) {
  // The name is joined into the SQL without quotes, so it is checked before a line is added.
  CheckSqlName(table);
  sql.Add("drop table   IF  EXISTS  " + table + "  ;");
  // The default engine: the rows carry text columns, which MEMORY tables cannot hold.
  sql.Add("CREATE Temporary TABLE  IF NOT EXISTS " + table + "  AS (");
}

void RunDeviceReport(TQuery& Qry, const std::string& AddResultsToTempTable, bool JustFillSql, bool AUseThreadSearch,
                     const std::string& ReportGuid, const TReportEndPro& AOnEndPro,
                     const std::function<void(TQuery&)>& AfterExecute) {
  // This path calls neither callback, so cleanup has to be part of the script.
  if (!AddResultsToTempTable.empty()) {
    if (!JustFillSql) Qry.Execute();
    return;
  }
  // The wrappers copy the callbacks, which may be empty, so that they outlive this call when the
  // search is threaded.
  Qry.Open(
      AUseThreadSearch, ReportGuid,
      [AfterExecute](TQuery& q, const std::string&) {
        if (AfterExecute) AfterExecute(q);
      },
      [AOnEndPro](const std::string& guid) {
        if (AOnEndPro) AOnEndPro(guid);
      },
      ReportGuid, AUseThreadSearch);
}

void FillReport(Tu_session& session, TQuery& qry, boost::json::object& dest, bool AFillData, TJsonHelper& json,
                void (*header)(Tu_session&, boost::json::object&, TJsonHelper&)) {
  // The header comes first and is written even without AFillData.
  header(session, dest, json);
  TQueryRepDataSet rows(qry);
  TJsonHelper::QryRepToJsonByCol(TRepJsonEnv(), rows, dest, nullptr, false, nullptr, nullptr, nullptr, false, nullptr,
                                 nullptr, AFillData);
}

std::function<void(TQuery&)> FillThen(Tu_session& session, TJsonHelper& json, bool AFillData,
                                      boost::json::object* res, const TReportAfterExecutePro& AAfterExecutePro,
                                      void (*fill)(Tu_session&, TQuery&, boost::json::object&, bool, TJsonHelper&)) {
  // Session, json and *res are not copied and must outlive the search.
  return [&session, &json, AFillData, res, AAfterExecutePro, fill](TQuery& q) {
    if (res) fill(session, q, *res, AFillData, json);
    if (AAfterExecutePro) AAfterExecutePro();
  };
}

}  // namespace quenda::device_reports
