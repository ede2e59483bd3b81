/*
 * Reads typed values out of a parameter form and turns id selections into lists for SQL
 * conditions. The readers go through the form's lookup by control name and then convert the
 * variant found, while the id readers build on the text readers and ParseIdList. Nothing is
 * cached, so each call sees the form's current state.
 */
#include "reports/framework/report_params.h"

#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/json/json_helper.h"
#include "helpers/dates/periods.h"
#include "stock/forms/form_helpers.h"
#include "helpers/functions/sql_pieces.h"
#include "masterdata/custom_fields/custom_field_conditions.h"
#include "session/base/option_views.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda {

TJsonControl* TReportParams::Control(const std::string& name) const { return form_.GetControl(name); }

int TReportParams::Int(const std::string& name, int def) const {
  // The default is given twice: once for a missing control, once as the fallback of the
  // conversion. The result is then narrowed to int.
  return static_cast<int>(form_.GetControlValue(name, def).ToInt64(def));
}

double TReportParams::Float(const std::string& name, double def) const {
  return form_.GetControlValue(name, def).ToFloat(def);
}

bool TReportParams::Bool(const std::string& name, bool def) const {
  Variant v = form_.GetControlValue(name, def);
  if (v.kind() == Variant::Kind::Bool) return v.AsBool();
  // Values of other kinds count as true when their number is not 0, so 2 reads as true.
  return v.ToInt64(def ? 1 : 0) != 0;
}

std::string TReportParams::Text(const std::string& name, const std::string& def) const {
  return form_.GetControlValue(name, def).ToString(def);
}

std::string TReportParams::StrVal(const std::string& name) const {
  TJsonControl* c = Control(name);
  return c ? c->GetStrVal() : std::string();
}

TDateTime TReportParams::Date(const std::string& name, TDateTime def) const {
  Variant v = form_.GetControlValue(name, def);
  if (v.kind() == Variant::Kind::DateTime) return v.AsDateTime();
  // A value that is not a date is taken as the date's number, which is how 0 comes through as the
  // zero date.
  return TDateTime(v.ToFloat(def.Value()));
}

TDateTime TReportParams::FromDate(const std::string& name) const {
  return Date(name, session_.Options().AccFileStartDate);
}

TDateTime TReportParams::ToDate(const std::string& name) const { return Date(name, Now()); }

IntArray TReportParams::Ids(const std::string& name) const { return ParseIdList(Text(name)); }

std::string TReportParams::IdList(const std::string& name) const {
  IntArray ids = Ids(name);
  // An empty selection gives "" and not "()", which MySQL rejects after "in"; callers must leave
  // the condition out in that case.
  return ids.empty() ? std::string() : IdListInParens(ids);
}

IntArray TReportParams::SelectedIds(const std::string& single, const std::string& multi) const {
  return ParseIdList(GetSelectedIdsText(Control(single), Control(multi), false));
}

std::string TReportParams::SelectedIdList(const std::string& single, const std::string& multi) const {
  IntArray ids = SelectedIds(single, multi);
  return ids.empty() ? std::string() : IdListInParens(ids);
}

std::string TReportParams::CustomFieldConditions(const std::string& category) const {
  return GetCustomFieldsConditionsByCategory(session_, form_, category);
}

// The lambda looks up the range of an accounting period for PeriodtoDate and opens its own query
// on the session's connection each time it is called.
void SessionPeriodToDates(Tu_session& session, int period, TDateTime& from, TDateTime& to) {
  Tconnection* conn = &session.Connection();
  TDC_date dates(DateOptionsOf(session.Options()), [conn](int acper_id, TDateTime& s, TDateTime& e) {
    TQuery q(conn);
    q.SQL().Add("select acper_sdate,acper_esdate from acc_periods where acper_id=" + std::to_string(acper_id));
    q.Open();
    // With no such period it reports false and leaves both dates untouched.
    if (q.Eof()) return false;
    s = q.Fields(0).AsDateTime();
    e = q.Fields(1).AsDateTime();
    return true;
  });
  TBC_date::PeriodtoDate(dates, period, from, to);
}

}  // namespace quenda
