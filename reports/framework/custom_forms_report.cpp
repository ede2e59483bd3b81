// Report 893: the records of one custom form (its sub id) with the form's name column and custom
// fields, optionally with the records of its first sub-form. Table and column names come from
// the form's stored definition and are checked as plain names before they reach SQL.
#include "reports/framework/custom_forms_report.h"

#include <boost/json.hpp>
#include <memory>

#include "core/db/sql_lines.h"
#include "core/types/account_exception.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "stock/forms/form_helpers.h"
#include "helpers/functions/sql_pieces.h"
#include "masterdata/custom_fields/custom_field.h"
#include "masterdata/custom_fields/custom_field_conditions.h"
#include "masterdata/custom_fields/custom_field_report_forms.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "masterdata/custom_forms/custom_form.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"

namespace quenda {

namespace bj = boost::json;

namespace {

// Keeps the sub-form's columns apart from the parent's in one result. The same prefix goes into
// the sub-form's load, its select aliases and its header names, so all three must keep using this
// constant or the sub-form's columns lose their data.
constexpr const char* kDetailPrefix = "det_";

// Throws when the form does not exist, so the result is never null. Table, key and name column are
// checked here once, and the code below then joins them into SQL as they stand. A form may have no
// name column; an empty name skips its check.
std::unique_ptr<TDc_CustomForm> LoadForm(Tu_session& session, int id, const std::string& alias = "") {
  auto form = std::make_unique<TDc_CustomForm>(session, true, 0);
  if (!form->Load(id, alias)) throw EAccountException("custom form " + std::to_string(id) + " not found", 0);
  CheckSqlName(form->fm_tbname);
  CheckSqlName(form->field_id());
  if (!form->field_name().empty()) CheckSqlName(form->field_name());
  return form;
}

// Null when the form has no sub-form, which callers test before using the result. Only one level
// is followed: a sub-form of the sub-form is not loaded.
std::unique_ptr<TDc_CustomForm> LoadSubForm(Tu_session& session, const TDc_CustomForm& form) {
  return form.SubFromId() ? LoadForm(session, form.SubFromId(), kDetailPrefix) : nullptr;
}

// The prefix must be the one AddSelectItems gets for the same form, because header and select have
// to agree on the name column. Custom fields take no prefix here; theirs is already in their
// captions from the load.
void AddFormColumns(bj::object& header, const TDc_CustomForm& f, const std::string& prefix) {
  if (!f.field_name().empty())
    TJsonHelper::AddColumn(header, f.Display_Name(), prefix + f.field_name(), 1, "center", "center", 0, 5, ftNormal);
  const TCustomFields& fields = f.CustomFields();
  for (int i = 0; i < fields.Count(); ++i) {
    const TCustomField& c = fields[i];
    // AddColumn returns the new column's index, which is used below to find the column again. A
    // card field shows the text column QueryCardFieldCaption as type 1 and keeps its id in
    // QueryFieldCaption for the lookup.
    const int at = TJsonHelper::AddColumn(header, c.FieldCap,
                                          c.IsCardField() ? c.QueryCardFieldCaption : c.QueryFieldCaption,
                                          c.IsCardField() ? 1 : c.GetReportFieldType(), "center", "center", true, 0,
                                          100, "0", true, "textbox", "", "style_func", false, "", false, "", ftNormal);
    // The search data of this report's columns is an object (the grid reads it in either form).
    if (c.IsCardField())
      header.at("columns").as_array().at(static_cast<size_t>(at)).as_object()["AdditionalData"] = bj::object{
          {"isSearchField", true}, {"idFieldName", c.QueryFieldCaption}, {"SearchTag", c.CustomFields_SearchTag}};
  }
}

void AddFormControls(TReportForm& f, const TDc_CustomForm& form, bool isSub) {
  const std::string& T = form.fm_tbname;
  const std::string key = T + "." + form.field_id();
  // A form whose table has no search of its own reads -1 here: it offers no record lookup.
  if (form.SearchId() > 0) {
    // The sub-form gets a single-record frame, the main form a multi-select one in a category of
    // its own. Both filter on the qualified key, for example "orders.id" for table "orders" and
    // key "id".
    if (isSub) {
      AddSearchFrame(f.Json(), f.Session(), "F_" + T, form.Display_Name(), 165, form.SearchId(), "", -1, "", true,
                     true, 5, key);
    } else {
      f.Category("TabIds" + T, 133);
      AddSearchFrameMultiSelect(f.Json(), f.Session(), "F_MultiSelect" + T, form.Display_Name(), 165, {},
                                form.SearchId(), true, "", 5, key);
    }
  }
  // Stands outside the search test, so a form without a record lookup still offers filters on its
  // custom fields.
  f.Category("Tab" + T, form.Display_Name());
  AddCustomFieldFilterPanels(f.Session(), form.fm_id, f.Json(), T);
}

// Each item begins with a comma, so the caller must have written a first column already. With both
// name columns LangName builds the item, with only the first it is selected directly, and with
// none only custom fields follow. The second name is checked here because LoadForm does not check
// it.
void AddSelectItems(Tu_session& session, SqlLines& sql, const TDc_CustomForm& f, const std::string& prefix) {
  const std::string& T = f.fm_tbname;
  if (!f.field_name().empty() && !f.field_ename().empty())
    sql.Add("," + LangName(session, T + "." + f.field_name(), T + "." + CheckSqlName(f.field_ename()),
                           prefix + f.field_name()));
  else if (!f.field_name().empty())
    sql.Add("," + T + "." + f.field_name() + " as " + prefix + f.field_name());
  // A detail form's custom fields carry their prefix from its load: the header names them so.
  f.CustomFields().AddFieldsToQuery(sql, true, T, false, "", true, false, false, session);
}

}  // namespace

void GetCustomFormsReportParamSearch(Tu_session& session, TJsonHelper& json, int formId) {
  TReportForm f(session, json);
  auto form = LoadForm(session, formId);
  AddFormControls(f, *form, false);
  if (auto sub = LoadSubForm(session, *form)) {
    // The default must stay true here and in the two places that read the setting, so that a
    // request without it behaves as the form shows.
    f.Check({.name = "CH_ShowDetails", .caption = 6956, .def = true});
    AddFormControls(f, *sub, true);
  }
}

void GetCustomFormsReportColumnHeader(Tu_session& session, bj::object& header, TJsonHelper& json, int formId) {
  auto form = LoadForm(session, formId);
  // The name joins table and key just as the select's alias does: table "orders" with key "id"
  // gives "ordersid" in both.
  TJsonHelper::AddColumn(header, TermText(537), form->fm_tbname + form->field_id(), 2, "center", "center", 0, 5,
                         ftNormal);
  AddFormColumns(header, *form, "");
  if (auto sub = LoadSubForm(session, *form); sub && TReportParams(session, json).Bool("CH_ShowDetails", true))
    AddFormColumns(header, *sub, kDetailPrefix);
}

// Builds one SELECT from the parent form, its optional sub-form and the request's custom field
// conditions. The header is built only when the run has a result to fill, and is then moved into
// the fill step.
void DoCustomFormsReport(TReportRun& run) {
  Tu_session& session = run.Session;
  const int formId = run.SubId;
  const std::string conditions = GetCustomFieldsConditions(session, run.Json);
  const bool details = TReportParams(session, run.Json).Bool("CH_ShowDetails", true);
  auto form = LoadForm(session, formId);
  auto sub = LoadSubForm(session, *form);
  bj::object header;
  if (run.res) GetCustomFormsReportColumnHeader(session, header, run.Json, formId);
  TReportScript script(run.Qry, OpenWithFill(run, TReportFill(run, std::move(header))));
  SqlLines& sql = script.SQL();
  const std::string& T = form->fm_tbname;
  const std::string& K = form->field_id();
  script.ResultHead();
  sql.Add("SELECT " + T + "." + K + " as " + T + K);
  AddSelectItems(session, sql, *form, "");
  if (sub && details) AddSelectItems(session, sql, *sub, kDetailPrefix);
  sql.Add(" FROM  " + T);
  if (sub) {
    const std::string& ST = sub->fm_tbname;
    // The inner join stays even with details off, so a parent without sub-records does not appear.
    // A parent with three sub-records gives three rows with details, and one row after the group
    // by below without them.
    sql.Add("inner join " + ST + " on " + ST + "." + sub->field_OriginId() + "=" + T + "." + K);
    if (details && !sub->CustomFields().QueryJoins().empty()) sql.Add(sub->CustomFields().QueryJoins());
  }
  if (!form->CustomFields().QueryJoins().empty()) sql.Add(form->CustomFields().QueryJoins());
  // Guarantees a where clause for the conditions appended after it, and leaves out the record with
  // key 0.
  sql.Add("where " + T + "." + K + "!=0");
  if (!conditions.empty()) sql.Add(conditions);
  form->AddGeneralCondtions(&sql);
  if (sub) sub->AddGeneralCondtions(&sql);
  // Without details no sub-form column is selected, so the repeated parent rows collapse into one
  // per key.
  if (sub && !details) sql.Add("group by " + T + "." + K);
  sql.Add("order by " + T + "." + K);
  // Continues the order by list just written, hence the leading comma, and must follow it
  // directly. Sub-records keep their own order within each parent.
  if (sub && details) sql.Add("," + sub->fm_tbname + "." + sub->field_index());
  script.ResultTail();
  script.Run();
}

}  // namespace quenda
