// Sections that run or name reports: the saved-reports tile, the due maturities and any report
// as a section.
#include <cmath>
#include <stdexcept>

#include "common/numbers.h"
#include "common/sql_text.h"
#include "core/db/query.h"
#include "core/json/json_control.h"
#include "core/json/json_helper.h"
#include "core/json/json_keys.h"
#include "core/types/account_exception.h"
#include "core/types/term_text.h"
#include "helpers/functions/functions.h"
#include "reports/dashboard/widgets/widgets_p.h"
#include "reports/framework/report.h"
#include "reports/framework/report_sql.h"
#include "reports/framework/rtd.h"
#include "session/base/session.h"

namespace quenda {

namespace bj = boost::json;

// ---- saved-reports tile ---------------------------------------------------------------------------

void TDC_CompSnapShot_RTD::SetParams(const bj::object& p) {
  // Emptied before PList fills it, so that a second call cannot leave ids of the earlier
  // parameters in the tile.
  id_list.clear();
  rtdtypeid = PInt(p, "rtdtypeid");
  PList(p, "ids", id_list);
}

// Chosen definitions come first, in their saved order, then the unchosen ones of rtdtypeid. With
// ids "2" and "77" and no definition 77, the result is 2 as selected, nothing for 77, then for
// instance 1 as not selected. Each chosen id costs a load of its own, so both editor forms below
// read the database.
std::vector<TDC_CompSnapShot_RTD::Entry> TDC_CompSnapShot_RTD::Entries() {
  std::vector<Entry> out;
  for (const std::string& e : id_list) {
    TBC_RTD rtd(S());
    try {
      // A text that is no number is looked up as id 0 rather than stopping the whole list.
      rtd.LoadRTD(StrToIntSafe(e, 0));
    } catch (const EAccountException&) {
      continue;  // a definition deleted since it was chosen
    }
    out.push_back({StrToIntSafe(e, 0), e, true, rtd.RTD_Name});
  }
  tbc_rtdlist list(S());
  list.getrtdlist(rtdtypeid);
  for (const auto& rtd : list.items) {
    const std::string id = std::to_string(rtd->RTD_ID);
    bool chosen = false;
    // The saved ids are texts, so the listed id is turned into text for the comparison; a
    // definition already given above is not offered twice.
    for (const std::string& e : id_list) chosen = chosen || e == id;
    if (!chosen) out.push_back({rtd->RTD_ID, id, false, rtd->RTD_Name});
  }
  return out;
}

std::string TDC_CompSnapShot_RTD::GetMyParam() {
  bj::array ids;
  for (const Entry& e : Entries()) {
    bj::object o;
    // The id keeps two forms: a chosen one goes out as the saved text ("2"), an offered one as a
    // number (1). Whoever reads this must accept both.
    if (e.selected)
      o["id"] = e.idText;
    else
      o["id"] = e.id;
    o["isselected"] = e.selected ? 1 : 0;
    o["name"] = e.name;
    ids.push_back(std::move(o));
  }
  return bj::serialize(bj::object{{"rtdtypeid", rtdtypeid}, {"ids", std::move(ids)}});
}

// The script runs in order, so the array is created before its elements are assigned. Here each id
// is written as a number, chosen or not, unlike in GetMyParam.
std::string TDC_CompSnapShot_RTD::get_params_as_JSstring() {
  std::string out = TDC_section::get_params_as_JSstring() + "sec_data.id_list=[];" + JsNum("rtdtypeid", rtdtypeid);
  int i = 0;
  for (const Entry& e : Entries()) {
    // The index advances once per entry, and the finished prefix is then used for all fields of
    // that entry.
    const std::string at = "sec_data.id_list[" + std::to_string(i++) + "]";
    out += at + "={};" + at + ".id=" + std::to_string(e.id) + ";" + at + ".isselected=" + (e.selected ? "1" : "0") +
           ";" + at + ".name=" + JsStringLiteral(e.name) + ";";
  }
  return out;
}

// Built from the saved ids alone, without Entries(): it needs no query, and a definition deleted
// in the meantime is still named here although the editor forms drop it.
std::string TDC_CompSnapShot_RTD::AsJson() {
  bj::array ids;
  for (const std::string& e : id_list) ids.push_back(bj::object{{"value", e}});
  return bj::serialize(bj::object{{"rtdids", std::move(ids)}});
}

// ---- due maturities ---------------------------------------------------------------------------------

namespace {
// Report id handed to TBC_Report in Do_new_Report; AsJson depends on the field names of this
// report's query.
constexpr int kPaymentConditionsReport = 524;
}

// The keys differ from the member names; GetMyParam writes the same two keys back, so its text can
// be read here again.
void TDC_CompSnapShot_Maturities::SetParams(const bj::object& p) {
  during = PInt(p, "duration");
  operationid = PInt(p, "mattype");
}

std::string TDC_CompSnapShot_Maturities::GetMyParam() {
  return bj::serialize(bj::object{{"duration", during}, {"mattype", operationid}});
}

std::string TDC_CompSnapShot_Maturities::get_params_as_JSstring() {
  return TDC_section::get_params_as_JSstring() + JsNum("duration", during) + JsNum("mattype", operationid);
}

// Runs the report as its search form would: load the parameters, fill the controls, then search
// into Tq. AsJson reads the rows from there, so this has to run first for the section to show any.
void TDC_CompSnapShot_Maturities::Do_new_Report() {
  TBC_Report report(S(), kPaymentConditionsReport, true, 100, 100, 0);
  report.get_param_search(false, false, false);
  // The dates count once their check boxes are ticked; 0 leaves a side open.
  for (const auto& [name, value] : {std::pair<const char*, TDateTime>{"DTP_From", TDateTime(0)},
                                    {"DTP_To", TDateTime(0)},
                                    {"DTP_MatFrom", TDateTime(0)},
                                    {"DTP_MatTo", Now().AddDays(during)}}) {
    // Only the end of the maturity range gets a real date. With during = 10 a payment due in three
    // days is found, with during = 1 it is not; as the start stays open, payments already overdue
    // count too.
    report.json.SetControlValue(name, value);
    if (TJsonControl* c = report.json.GetControl(name)) c->SetBoolVal(true);
  }
  report.json.SetControlValue("Cb_PayType", operationid);
  // The query is reused between runs, so the old result and its text are removed before the report
  // writes its own.
  Tq->close();
  Tq->SQL().Clear();
  // No result object is passed, in contrast to TDC_CustomReport::DoReport: this section builds its
  // own JSON from the query.
  report.DoSearch(*Tq, nullptr, nullptr, nullptr, nullptr, nullptr, false, true);
}

// Each column declared here needs a value under the same name in the rows below, or it stays
// blank. Adding a column therefore means changing both places.
std::string TDC_CompSnapShot_Maturities::AsJson() {
  Tu_session& s = S();
  bj::object res;
  TJsonHelper::AddRefColumn(res, "mm_bn_id");
  AddRowStyleColumn(res);
  AddWidgetColumn(res, 134, "Client_Name", 1, "15%", true);
  AddWidgetColumn(res, 190, "del_Name", 1, "15%", true);
  AddWidgetColumn(res, 7547, "pc_MaturityDate", 4, "10%", true);
  AddWidgetColumn(res, 2633, "pc_DayCount", 2, "10%", true);
  AddWidgetColumn(res, 367, "remainval_Formatted", 1, "15%", true);
  AddWidgetColumn(res, 2591, "maturitiesoperation", 1, "10%", false);
  double sum = 0;
  ForEachRow(*Tq, [&] {
    const int id = Tq->FieldByName("mm_bn_id").AsInteger();
    // The raw number is read for the sum, while the row gets its formatted text. Summing the
    // unrounded values keeps the rounding of single rows out of the total.
    const double remain = Tq->FieldByName("remainval").AsFloat();
    sum += remain;
    bj::object& row = TJsonHelper::AddData(res);
    row["mm_bn_id"] = id;
    row["Client_Name"] = Tq->FieldByName("Client_Name").AsString();
    row["del_Name"] = Tq->FieldByName("del_Name").AsString();
    row["pc_MaturityDate"] = DateText(s, Tq->FieldByName("pc_MaturityDate").AsDateTime());
    row["pc_DayCount"] = Tq->FieldByName("pc_DayCount").AsInteger();
    row["remainval_Formatted"] = FloatText(s, remain);
    // The operation column carries the row's mm_bn_id as text, so that the cell itself knows which
    // record it belongs to.
    row["maturitiesoperation"] = std::to_string(id);
  });
  // Added after the loop whatever the number of rows, so an empty list still shows a total of 0.
  TJsonHelper::AddTotal(res, "total", TermText(3037), Thousands(s, sum));
  return bj::serialize(res);
}

// ---- any report as a section ------------------------------------------------------------------------

TDC_CustomReport::TDC_CustomReport(Tu_session& s)
    : TDC_section(s), FReport(std::make_unique<TBC_Report>(s, 0, true, 100, 100, 0)) {
  user_snap_type = 0;  // set by the definition
}

// Defined here because deleting through std::unique_ptr needs the complete TBC_Report, which
// report.h supplies to this file.
TDC_CustomReport::~TDC_CustomReport() = default;

// Takes the saved definition apart: the kind of section, the report with its template, and the
// controls a user may edit. DoReport and AsJson rely on the FReport and FReportJson left here, so
// this comes before both.
void TDC_CustomReport::SetUser_func_params(const std::string& value) {
  Fuser_func_params = value;
  FReportJson = ParseParams(value);
  const int type = PInt(FReportJson, "reporttype");
  // Report type 0 is a table and 1 a chart; type 2, the totals, keeps the user_snap_type set by
  // the constructor. AsJson branches on the same number.
  if (type == 0) user_snap_type = 1;
  if (type == 1) {
    user_snap_type = 2;
    std::string chart;
    if (const bj::value* c = json::FindKey(FReportJson, "chart"); c && c->is_object())
      chart = json::GetStr(c->as_object(), "ChartType");
    if (chart == "ctPie" || chart == "ctDount") user_snap_chart_type = "pie";
    if (chart == "ctColumns") user_snap_chart_type = "column";
    if (chart == "ctLines") user_snap_chart_type = "bar";
  }
  const int repid = PInt(FReportJson, "reportid"), sub = PInt(FReportJson, "reportsubid");
  FReport->SetReportId(repid);
  FReport->SubId = sub;
  const bj::value* saved = json::FindKey(FReportJson, "report");
  // A definition without a "report" object loads the template with an empty text in place of saved
  // settings.
  FReport->LoadTemplate(repid, sub, saved && saved->is_object() ? bj::serialize(*saved) : "", false);
  FReport->json.AsString(true);
  bj::array edited;
  if (const bj::value* names = json::FindKey(FReportJson, "editedcontrols"); names && names->is_array())
    for (const bj::value& n : names->as_array()) {
      // Parsing with an error code does not throw: a control whose text cannot be parsed becomes
      // null, so the array keeps one element for each name, in the same order.
      boost::system::error_code ec;
      bj::value control = bj::parse(FReport->json.GetControlAsJsonString(ElemText(n), true), ec);
      edited.push_back(ec ? bj::value() : std::move(control));
    }
  // From here on FReportJson holds whole controls where the definition held names, and an empty
  // array if there were none. The text as it was saved remains in Fuser_func_params.
  json::PutKey(FReportJson, "editedcontrols", std::move(edited));
  FEditedfuncparams = bj::serialize(FReportJson);
}

// Puts the user's edits into the report's controls and runs it. FReport lives as long as the
// section, so a control missing from the edits keeps the value it got from the template or from an
// earlier run.
void TDC_CustomReport::DoReport() {
  const bj::object edits = ParseParams(editedcontrols);
  // Starts from an empty object so that no columns, rows or totals of an earlier run mix with the
  // new ones.
  FReportRes = bj::object();
  if (const bj::value* controls = json::FindKey(edits, "controls"); controls && controls->is_array())
    for (const bj::value& v : controls->as_array()) {
      if (!v.is_object()) continue;
      const bj::object& c = v.as_object();
      // A type that is no number, such as "x", raises here and ends the run before the search;
      // edits earlier in the list have been applied by then.
      const int kind = StrictInt(json::GetStr(c, "type"));
      const std::string name = json::GetStr(c, "name"), val = json::GetStr(c, "val");
      // Kind 1 sets a value together with its extra text and passes over a name the report does
      // not have. Kind 2 sets the value alone, and other numbers change nothing.
      if (kind == 1) {
        if (TJsonControl* control = FReport->json.GetControl(name)) {
          control->Setvalue(Variant(val));
          control->SetStrVal(json::GetStr(c, "extraval"));
        }
      } else if (kind == 2) {
        FReport->json.SetControlValue(name, Variant(val));
      }
    }
  // Fills both Tq and FReportRes: tables, totals and column charts are built from the result
  // object, while pies and lines may read the query rows instead.
  FReport->DoSearch(*Tq, &FReportRes, Tq2.get(), nullptr, nullptr, nullptr, false, true);
}

std::string TDC_CustomReport::getcaption() { return user_snap_caption + " - " + FReport->ReportName(); }

namespace detail_custom_report {

// Null stands for both a missing key and a value of another kind, so callers need one check. The
// pointer leads into the given object and is valid only while that object is unchanged.
const bj::array* ArrayOf(const bj::object& o, const char* key) {
  const bj::value* v = json::FindKey(o, key);
  return v && v->is_array() ? &v->as_array() : nullptr;
}

// The "text" of the result column with this data field; "" when there is none.
std::string GetResultColumnCaption(const bj::object& res, const std::string& field) {
  if (const bj::array* cols = ArrayOf(res, "columns"))
    for (const bj::value& c : *cols)
      if (c.is_object() && json::GetStr(c.as_object(), "datafield") == field) return json::GetStr(c.as_object(), "text");
  return "";
}

// One pair of a chart cell: the value summed for one day.
struct TTtoalVal {
  long double val;
  double day;
};
using TChartCell = std::vector<TTtoalVal>;

// Groups the rows for pies and lines. categories[i] and cells[i] belong together and have to grow
// together; both keep the order in which the categories first appear.
struct TChartCells {
  std::vector<std::string> categories;
  std::vector<std::vector<TChartCell>> cells;  // per category, per value field

  // Adds one value to the pair of its category, field and day. Ali with 100 and then 50 on one day
  // gives a single pair of 150; a further day gives a second pair. Without byCategory the first
  // category takes every row. field must be below fieldCount, and fieldCount must be the same on
  // each call.
  void Add(const std::string& category, bool byCategory, size_t field, size_t fieldCount, long double v, double day) {
    size_t at = categories.size();
    for (size_t i = 0; i < categories.size(); ++i)
      if (!byCategory || categories[i] == category) {
        at = i;
        break;
      }
    if (at == categories.size()) {
      categories.push_back(category);
      cells.emplace_back(fieldCount);
    }
    TChartCell& cell = cells[at][field];
    // Comparing doubles for equality works because the collectors cut the days to whole numbers
    // first. New pairs go to the end, so they follow the order of the rows, not of the dates.
    for (TTtoalVal& p : cell)
      if (p.day == day) {
        p.val += v;
        return;
      }
    cell.push_back({v, day});
  }
};

std::vector<std::string> SplitFields(const std::string& text) {
  std::vector<std::string> out;
  // Empty parts are dropped, so "a,,b" gives two fields and an empty text gives none.
  for (const std::string& f : CommaParts(text))
    if (!f.empty()) out.push_back(f);
  return out;
}

// The cells from the report's query rows (a missing field raises).
void CollectChartFromDataset(TQuery& q, const std::string& cat, const std::vector<std::string>& fields,
                             const std::string& dayField, TChartCells& cells) {
  if (!q.Active()) return;
  // Starts again from the first row, wherever an earlier reader left the query.
  for (q.First(); !q.Eof(); q.Next()) {
    const std::string category = cat.empty() ? "" : q.FieldByName(cat).AsString();
    for (size_t i = 0; i < fields.size(); ++i) {
      const long double v = q.FieldByName(fields[i]).AsFloat();
      // Cuts off the time of day, so that 45000.25 and 45000.75 fall on the same day and are
      // summed. Without a day field everything belongs to day 0.
      const double day = dayField.empty() ? 0 : std::trunc(q.FieldByName(dayField).AsDateTime().Value());
      cells.Add(category, !cat.empty(), i, fields.size(), v, day);
    }
  }
}

double NumberOf(const bj::value* v) {
  if (!v) return 0;
  if (v->is_number()) return v->to_number<double>();
  if (v->is_string()) {
    try {
      // std::stod takes the number at the start of the text: "12.5x" gives 12.5. A text with no
      // number there, or one out of range, throws and counts as 0.
      return std::stod(std::string(v->as_string()));
    } catch (const std::exception&) {
      return 0;
    }
  }
  return 0;
}

// The cells from the result rows: values taken as whole numbers.
void CollectChartFromResult(const bj::object& res, const std::string& cat, const std::vector<std::string>& fields,
                            const std::string& dayField, TChartCells& cells) {
  const bj::array* rows = ArrayOf(res, "DATA");
  if (!rows) return;
  for (const bj::value& r : *rows) {
    if (!r.is_object()) continue;
    const bj::object& row = r.as_object();
    const std::string category = cat.empty() ? "" : ElemText(json::FindKey(row, cat) ? *json::FindKey(row, cat) : bj::value());
    for (size_t i = 0; i < fields.size(); ++i) {
      // Rounded row by row before summing, halves away from zero: 1.5 and 1.5 add up to 4 here,
      // but to 3 when they are read from the query.
      const long double v = std::llround(NumberOf(json::FindKey(row, fields[i])));
      const double day = dayField.empty() ? 0 : std::trunc(NumberOf(json::FindKey(row, dayField)));
      cells.Add(category, !cat.empty(), i, fields.size(), v, day);
    }
  }
}

}  // namespace detail_custom_report

// Turns the last result into the JSON of the chosen chart. Column charts pass the result rows on
// as they are; pies and lines are first summed into cells. A missing chart definition leaves the
// type empty and so returns "".
std::string TDC_CustomReport::ChartJson() {
  using namespace detail_custom_report;
  const bj::value* c = json::FindKey(FReportJson, "chart");
  const bj::object chart = c && c->is_object() ? c->as_object() : bj::object();
  const std::string type = json::GetStr(chart, "ChartType"), cat = json::GetStr(chart, "XAxies");
  if (type == "ctColumns") {
    const std::vector<std::string> fields = SplitFields(json::GetStr(chart, "MultiValue"));
    bj::array series, titles;
    for (const std::string& f : fields) {
      series.push_back(bj::string(f));
      const std::string caption = GetResultColumnCaption(FReportRes, f);
      // A field that is not among the result columns is titled with its own name.
      titles.push_back(bj::string(caption.empty() ? f : caption));
    }
    const bj::value* data = json::FindKey(FReportRes, "DATA");
    bj::object o;
    o["data"] = data ? *data : bj::array();
    o["Type"] = "columns";
    o["catfiels"] = cat;
    o["seriesfields"] = std::move(series);
    o["seriesfieldstitle"] = std::move(titles);
    o["datatypeid"] = 5;
    return bj::serialize(o);
  }
  const bool pie = type == "ctPie" || type == "ctDount", lines = type == "ctLines" || type == "ctArea";
  if (!pie && !lines) return "";
  // A pie has exactly one field, even if its name is empty, which is why fields[0] and cells[i][0]
  // can be used below without a check. The list for lines may be empty.
  const std::vector<std::string> fields =
      pie ? std::vector<std::string>{json::GetStr(chart, "SingleValue")} : SplitFields(json::GetStr(chart, "MultiValue"));
  // A pie gets no day field, so each of its cells holds one pair, for day 0.
  const std::string dayField = lines ? json::GetStr(chart, "YAxies") : "";
  TChartCells cells;
  // The query is used when it holds all the data; otherwise the rows already placed in FReportRes
  // are the source.
  if (FReport->HaveQryAllData())
    CollectChartFromDataset(*Tq, cat, fields, dayField, cells);
  else
    CollectChartFromResult(FReportRes, cat, fields, dayField, cells);
  bj::array data;
  if (pie) {
    for (size_t i = 0; i < cells.categories.size(); ++i) {
      long double sum = 0;
      for (const TTtoalVal& p : cells.cells[i][0]) sum += p.val;
      // A slice cannot be negative, so a category that sums to -30 is shown as 0.
      const double shown = RoundNormal(FSession, sum < 0 ? 0.0 : static_cast<double>(sum));
      bj::object point;
      point[cat] = cells.categories[i];
      point[fields[0]] = FloatText(FSession, shown);
      data.push_back(std::move(point));
    }
    return bj::serialize(bj::object{
        {"DATA", std::move(data)}, {"Name", cat}, {"Value", fields[0]}, {"datatypeid", type == "ctPie" ? 3 : 6}});
  }
  // One line per field, also when no row was found; its list of pairs is then empty.
  for (size_t f = 0; f < fields.size(); ++f) {
    bj::array pairs;
    // Without a category field all rows share cells[0]. That element exists only once a row has
    // been added, hence the check.
    if (!cells.categories.empty())
      for (const TTtoalVal& p : cells.cells[0][f])
        pairs.push_back(bj::array{bj::string(SqlDateStr(TDateTime(p.day), false)), static_cast<double>(p.val)});
    data.push_back(bj::object{{"name", GetResultColumnCaption(FReportRes, fields[f])}, {"DATA", std::move(pairs)}});
  }
  return bj::serialize(bj::object{{"DATA", std::move(data)}, {"datatypeid", type == "ctLines" ? 7 : 4}});
}

// Expects DoReport to have filled FReportRes and shapes it by the report type of the definition;
// an unknown type gives "".
std::string TDC_CustomReport::AsJson() {
  using namespace detail_custom_report;
  switch (PInt(FReportJson, "reporttype")) {
    case 0: {
      const bj::array* wanted = ArrayOf(FReportJson, "columns");
      // Columns the definition does not list are marked as hidden, not removed, so the rows still
      // fit them. If only Client_Name is listed with "40%", it gets that width and the others get
      // canshow false; with no list at all, every column is hidden.
      if (bj::value* cols = json::FindKey(FReportRes, "columns"); cols && cols->is_array())
        for (bj::value& col : cols->as_array()) {
          if (!col.is_object()) continue;
          const std::string field = json::GetStr(col.as_object(), "datafield");
          const bj::object* found = nullptr;
          if (wanted)
            for (const bj::value& w : *wanted)
              if (w.is_object() && json::GetStr(w.as_object(), "datafield") == field) {
                found = &w.as_object();
                break;
              }
          if (found) {
            const bj::value* width = json::FindKey(*found, "width");
            // The report's own width is replaced in any case; a listed column without a width gets
            // an empty one.
            json::PutKey(col.as_object(), "width", bj::string(width ? ElemText(*width) : std::string()));
          } else {
            json::PutKey(col.as_object(), "canshow", false);
          }
        }
      json::PutKey(FReportRes, "datatypeid", 1);
      return bj::serialize(FReportRes);
    }
    case 2: {
      bj::array ids;
      const bj::array* wanted = ArrayOf(FReportJson, "totals");
      // The totals keep the report's order, not that of the definition. A listed name the report
      // does not have is left out, so the list can be empty.
      if (const bj::array* totals = ArrayOf(FReportRes, "totals"))
        for (const bj::value& t : *totals) {
          if (!t.is_object()) continue;
          const std::string name = json::GetStr(t.as_object(), "controlname");
          bool listed = false;
          if (wanted)
            for (const bj::value& w : *wanted)
              listed = listed || (w.is_object() && json::GetStr(w.as_object(), "controlname") == name);
          if (!listed) continue;
          const bj::value* val = json::FindKey(t.as_object(), "val");
          ids.push_back(bj::object{{"value", val ? *val : bj::value()},
                                   {"name", json::GetStr(t.as_object(), "controlcaption")}});
        }
      return bj::serialize(bj::object{{"rtdids", std::move(ids)}, {"datatypeid", 2}});
    }
    case 1:
      // Reading a field the query does not have raises; the section then gives an empty text
      // instead of passing the error on.
      try {
        return ChartJson();
      } catch (const std::exception&) {
        return "";
      }
    default: return "";
  }
}

}  // namespace quenda
