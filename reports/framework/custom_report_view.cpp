// User-defined reports of the view kind: an existing report run with saved parameter values
// and shown as details, a chart, a grouping or a pivot. Group and pivot views run the base
// report into a MEMORY table first and select from it; only names that are data fields of the
// base report's columns enter that SQL.
//
// Pivot totals use WITH ROLLUP over grouping keys that are never NULL on ordinary rows, so that a
// rolled-up row is told apart by its NULL keys on both server families (one of them has no
// GROUPING()).
#include <boost/json.hpp>
#include <cctype>
#include <map>
#include <set>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "core/json/json_keys.h"
#include "core/types/term_text.h"
#include "reports/framework/custom_report.h"
#include "reports/framework/custom_report_p.h"
#include "reports/framework/report.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_script.h"
#include "session/base/session.h"

namespace quenda {

namespace bj = boost::json;

namespace {

enum GroupShow { gstNone, gstFirst, gstMax, gstMin, gstSum, gstAvg, gstConcat, gstCount, gstLast };
enum GroupType { gtNone, gtText, gtDaily, gtWeekly, gtMonthly, gtYearly, gtNumeric, gtCustom };
enum GroupFieldType { gftNone, gftGroupField, gftDataField };
enum DateGrouping { dgtYearly, dgtMonthly, dgtDaily };

constexpr int kShowTerms[] = {0, 6757, 6741, 8532, 1130, 8530, 8529, 8529, 9097};

bj::object ParseObject(const std::string& text) {
  boost::system::error_code ec;
  bj::value v = bj::parse(text, ec);
  return !ec && v.is_object() ? v.get_object() : bj::object();
}
const bj::object& Member(const bj::object& o, const char* key) {
  static const bj::object empty;
  const bj::value* v = json::FindKey(o, key);
  return v && v->is_object() ? v->get_object() : empty;
}
bool IsTrue(const bj::object& o, const char* key) { return json::GetStr(o, key) == "True"; }

std::vector<std::string> SplitNames(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!part.empty()) out.push_back(part);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

// A name that may stand in SQL as a column of the source table.
bool ColumnName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

// The base report's column and data field of a data-field name.
const bj::object* FindBy(const bj::object& header, const char* list, const char* key, const std::string& name) {
  const bj::value* arr = json::FindKey(header, list);
  if (!arr || !arr->is_array()) return nullptr;
  for (const auto& v : arr->get_array())
    if (v.is_object() && json::GetStr(v.get_object(), key) == name) return &v.get_object();
  return nullptr;
}
const bj::object* BaseColumn(const bj::object& header, const std::string& name) {
  return ColumnName(name) ? FindBy(header, "columns", "datafield", name) : nullptr;
}

void ReadViewType(TBC_Report& report, const bj::object& view) {
  report.ChartOptions.clear();
  const bj::object& grid = Member(view, "Grid");
  const std::string type = json::GetStr(grid, "ViewType");
  report.ViewType = type == "gvtGroup" ? 1 : type == "gvtPivot" ? 2 : type == "gvtChart" ? 3 : 0;
  if (report.ViewType == 3) report.ChartOptions = bj::serialize(Member(grid, "Chart1"));
}

std::unique_ptr<TBC_Report> CreateBaseReport(Tu_session& session, TBC_Report& report) {
  int repid = 0, sub = 0;
  GetStoredCustomReportBase(session, report.SubId, repid, sub);
  auto base = std::make_unique<TBC_Report>(session, repid, true, 100, 100, sub);
  base->LoadTemplate(repid, sub, report.JsonFilledControls(false, repid, sub, false), false);
  return base;
}

std::string SourceTableName(int rep_id) { return "CustRep497_" + std::to_string(rep_id) + "_temp"; }

std::vector<std::string> GetDistinctValues(Tconnection* conn, const std::string& table, const std::string& field) {
  std::vector<std::string> out;
  if (table.empty() || !conn || !ColumnName(field)) return out;
  TQuery q(conn);
  q.SQL().Add("select distinct(" + field + ")");
  q.SQL().Add("from " + table);
  q.SQL().Add("order by  " + field);
  q.Open();
  for (q.First(); !q.Eof(); q.Next()) out.push_back(q.Fields(0).AsString());
  return out;
}

struct GroupingEntry {
  std::string field;
  int shows;  // bits of GroupShow
  int type;
  int fieldType;
  std::vector<int> Members() const {
    std::vector<int> m;
    for (int i = 0; i <= gstLast; ++i)
      if (shows & (1 << i)) m.push_back(i);
    return m;
  }
};

std::vector<GroupingEntry> GroupingEntries(const bj::object& view) {
  std::vector<GroupingEntry> out;
  const bj::value* list = json::FindKey(Member(Member(view, "Grid"), "Group"), "GroupingFields");
  if (!list || !list->is_array()) return out;
  for (const auto& v : list->get_array()) {
    if (!v.is_object()) continue;
    const bj::object& o = v.get_object();
    GroupingEntry e{json::GetStr(o, "FieldName"), static_cast<int>(json::GetInt(o, "GroupShowTypes")),
                    static_cast<int>(json::GetInt(o, "GroupType")), static_cast<int>(json::GetInt(o, "GroupFieldType"))};
    if (e.fieldType != gftNone) out.push_back(std::move(e));
  }
  return out;
}

void GroupHeader(bj::object& header, const bj::object& base, const bj::object& view) {
  header["columns"] = bj::array();
  header["datafields"] = bj::array();
  for (const GroupingEntry& e : GroupingEntries(view)) {
    const bj::object* col = FindBy(base, "columns", "datafield", e.field);
    const bj::object* df = FindBy(base, "datafields", "name", e.field);
    const std::vector<int> members = e.Members();
    if (col) {
      bj::object shown = *col;
      json::PutKey(shown, "HIDDEN", false);
      if (members.empty()) json::EnsureArray(header, "columns").push_back(shown);
      for (int i : members) {
        bj::object c = shown;
        json::PutKey(c, "datafield", bj::string(e.field + std::to_string(i)));
        const std::string suffix = i == gstNone ? "" : " - " + TermText(kShowTerms[i]);
        json::PutKey(c, "text", bj::string(json::GetStr(*col, "text") + suffix));
        json::EnsureArray(header, "columns").push_back(std::move(c));
      }
    }
    if (df) {
      if (members.empty()) json::EnsureArray(header, "datafields").push_back(*df);
      for (int i : members) {
        bj::object d = *df;
        json::PutKey(d, "name", bj::string(e.field + std::to_string(i)));
        json::EnsureArray(header, "datafields").push_back(std::move(d));
      }
    }
  }
}

struct PivotSpec {
  std::string x;
  std::vector<std::string> rows, values;
  bool colTotals, rowTotals, subTotals, dateTotals;
  int dateGrouping;
};

PivotSpec ReadPivot(const bj::object& view, const bj::object& base) {
  const bj::object& p = Member(Member(view, "Grid"), "Pivot");
  PivotSpec s;
  s.x = json::GetStr(p, "XAxies");
  for (const std::string& n : SplitNames(json::GetStr(p, "YAxies")))
    if (BaseColumn(base, n)) s.rows.push_back(n);
  for (const std::string& n : SplitNames(json::GetStr(p, "MultiValue")))
    if (BaseColumn(base, n)) s.values.push_back(n);
  if (!BaseColumn(base, s.x)) s.x.clear();
  s.colTotals = IsTrue(p, "ShowColTotals");
  s.rowTotals = IsTrue(p, "ShowRowTotals");
  s.subTotals = IsTrue(p, "ShowSubGroupingTotals");
  s.dateTotals = IsTrue(p, "ShowDatesTotals");
  s.dateGrouping = static_cast<int>(json::GetInt(p, "DateGroupingType"));
  return s;
}

void PivotHeader(bj::object& header, const bj::object& base, const bj::object& view, const std::string& source,
                 Tconnection* conn) {
  const PivotSpec s = ReadPivot(view, base);
  header["columns"] = bj::array();
  header["datafields"] = bj::array();
  TJsonHelper::AddRefColumn(header, "GroupingRow");
  for (const std::string& r : s.rows) {
    if (const bj::object* col = FindBy(base, "columns", "datafield", r)) {
      bj::object c = *col;
      json::PutKey(c, "HIDDEN", false);
      json::PutKey(c, "pinned", true);
      json::EnsureArray(header, "columns").push_back(std::move(c));
    }
    if (const bj::object* df = FindBy(base, "datafields", "name", r)) json::EnsureArray(header, "datafields").push_back(*df);
  }
  if (s.values.size() > 1)
    TJsonHelper::AddColumn(header, TermText(4383), "sumcap", 1, "right", "right", true, 0, 100, "0", true, "textbox");
  const bj::object* xcol = FindBy(base, "columns", "datafield", s.x);
  const bj::object* xdf = FindBy(base, "datafields", "name", s.x);
  const std::vector<std::string> distinct = GetDistinctValues(conn, source, s.x);
  for (size_t p = 0; p < distinct.size(); ++p) {
    const std::string name = s.x + std::to_string(p);
    if (xcol) {
      bj::object c = *xcol;
      json::PutKey(c, "HIDDEN", false);
      json::PutKey(c, "text", bj::string(distinct[p].empty() ? TermText(7937) : distinct[p]));
      json::PutKey(c, "type", "float");
      json::PutKey(c, "datafield", bj::string(name));
      json::EnsureArray(header, "columns").push_back(std::move(c));
    }
    if (xdf) {
      bj::object d = *xdf;
      json::PutKey(d, "name", bj::string(name));
      json::PutKey(d, "itype", 3);
      json::EnsureArray(header, "datafields").push_back(std::move(d));
    }
  }
  if (!source.empty() && s.colTotals)
    TJsonHelper::AddColumn(header, TermText(3037), "RowTotal", 3, "right", "right", true, 0, 100, "0", true,
                           "textbox");
}

void GroupSql(SqlLines& sql, const bj::object& base, const bj::object& view, const std::string& source) {
  sql.Add("select");
  std::vector<std::string> groupBy;
  bool first = true;
  auto item = [&](const std::string& expr, const std::string& alias) {
    sql.Add(std::string(first ? "" : ",") + expr + " as " + alias);
    first = false;
  };
  for (const GroupingEntry& e : GroupingEntries(view)) {
    const bj::object* col = BaseColumn(base, e.field);
    if (!col || !json::GetBool(*col, "canshow", true)) continue;
    const std::string& F = e.field;
    if (e.fieldType == gftGroupField) {
      std::string expr = F;
      if (e.type == gtWeekly) expr = "DATE_ADD(" + F + ", INTERVAL(-WEEKDAY(" + F + ")) DAY)";
      if (e.type == gtMonthly) expr = "DATE_SUB(" + F + ", INTERVAL DAYOFMONTH(" + F + ") - 1 DAY) ";
      if (e.type == gtYearly) expr = "DATE_SUB(" + F + ", INTERVAL DAYOFYEAR(" + F + ") - 1 DAY) ";
      groupBy.push_back(expr);
      item(expr, F);
      continue;
    }
    const std::vector<int> members = e.Members();
    if (members.empty()) item(F, F);
    static const std::map<int, const char*> aggregates = {{gstMax, "max("},   {gstMin, "min("},
                                                          {gstSum, "sum("},   {gstAvg, "avg("},
                                                          {gstConcat, "group_concat("}, {gstCount, "count("}};
    for (int i : members) {
      auto it = aggregates.find(i);
      item(it == aggregates.end() ? F : it->second + F + ")", F + std::to_string(i));
    }
  }
  sql.Add("from " + source);
  if (!groupBy.empty()) {
    std::string list;
    for (const std::string& g : groupBy) list += (list.empty() ? "" : ",") + g;
    sql.Add("group by " + list);
  }
}

// The pivot statement; answers the statement to run after it.
std::string PivotSql(SqlLines& sql, const TReportScript& script, const bj::object& base, const bj::object& view,
                     const std::string& source, Tconnection* conn) {
  const PivotSpec s = ReadPivot(view, base);
  std::vector<std::string> G;
  if (s.values.size() > 1) G.push_back("sumcap");
  for (const std::string& r : s.rows) G.push_back(r);
  AddMemoryTableHead(sql, "PivotTemp");
  std::string C = "case sumcol";
  for (size_t j = 1; j <= s.values.size(); ++j) {
    const std::string n = std::to_string(j), &v = s.values[j - 1];
    std::string part = (j > 1 ? "union  " : "") + std::string("select ") + n + " as sumcol";
    if (const bj::object* col = BaseColumn(base, v)) part += "," + SqlQuotedStr(json::GetStr(*col, "text"), true) + " as sumcap";
    sql.Add(part);
    AddMsgLine("when " + n + " then " + v, C);
  }
  AddMsgLine("end", C);
  sql.Add(")  ;");
  script.ResultHead();

  const bool rollup = s.rowTotals || s.subTotals;
  std::vector<std::string> exprs;
  for (const std::string& g : G) {
    std::string e = g;
    const bj::object* df = FindBy(base, "datafields", "name", g);
    if (s.dateTotals && df && json::GetInt(*df, "itype") == 4) {
      if (s.dateGrouping == dgtYearly) e = "DATE_SUB(" + g + ", INTERVAL DAYOFYEAR(" + g + ") - 1 DAY) ";
      if (s.dateGrouping == dgtMonthly) e = "DATE_SUB(" + g + ", INTERVAL DAYOFMONTH(" + g + ") - 1 DAY) ";
    }
    exprs.push_back(e);
  }
  // The sums: the row total, then one column per distinct value of the column field.
  std::vector<std::pair<std::string, std::string>> sums;
  if (s.colTotals) sums.emplace_back("sum(" + C + ")", "RowTotal");
  const std::vector<std::string> distinct = GetDistinctValues(conn, source, s.x);
  for (size_t p = 0; p < distinct.size(); ++p) {
    const std::string v = SqlQuotedStr(distinct[p], true);
    sums.emplace_back("sum(if((" + s.x + "=" + v + ")" + (distinct[p].empty() ? " or isnull(" + s.x + ")" : "") +
                          " ," + C + ",0))",
                      s.x + std::to_string(p));
  }
  auto joined = [](const std::vector<std::string>& list, const char* sep) {
    std::string out;
    for (size_t i = 0; i < list.size(); ++i) out += (i ? sep : "") + list[i];
    return out;
  };
  if (!rollup || G.empty()) {
    sql.Add("select ");
    for (size_t i = 0; i < G.size(); ++i) sql.Add((i ? "," : "") + exprs[i] + " as " + G[i]);
    for (const auto& [expr, alias] : sums) sql.Add("," + expr + " as " + SqlQuotedStr(alias, true));
    sql.Add("from " + source + "," + "PivotTemp");
    if (!exprs.empty()) sql.Add("group by " + joined(exprs, ","));
    return "drop temporary table   IF  EXISTS  PivotTemp  ;";
  }
  // With totals the grouping keys are rolled up inside; outside, a NULL key marks a total row.
  std::vector<std::string> keys, all;
  for (size_t i = 0; i < G.size(); ++i) {
    keys.push_back("PivotKey" + std::to_string(i + 1));
    all.push_back(keys.back() + " is null");
  }
  sql.Add("select ");
  for (size_t i = 0; i < G.size(); ++i)
    sql.Add((i ? "," : "") + std::string("if(") + keys[i] + " is null,null,PivotGrp" + std::to_string(i + 1) + ") as " +
            G[i]);
  for (const auto& sum : sums) sql.Add("," + sum.second);
  sql.Add(" ,if(" + joined(all, " and ") + ",2,if(" + joined(all, " or ") + ",1,0)) as GroupingRow ");
  std::string inner = "from (select " + joined(keys, ",");
  for (size_t i = 0; i < G.size(); ++i) inner += ",PivotGrp" + std::to_string(i + 1);
  sql.Add(inner);
  for (const auto& [expr, alias] : sums) sql.Add("," + expr + " as " + alias);
  std::string rows = "from (select " + source + ".*,PivotTemp.*";
  for (size_t i = 0; i < G.size(); ++i)
    rows += "," + exprs[i] + " as PivotGrp" + std::to_string(i + 1) + ",ifnull(concat('v'," + exprs[i] + "),'n') as " +
            keys[i];
  sql.Add(rows + " from " + source + ",PivotTemp) PivotRows");
  sql.Add("group by " + joined(keys, ","));
  sql.Add(" with rollup) PivotSums");
  if (s.rowTotals != s.subTotals) sql.Add(std::string("having GroupingRow in (") + (s.rowTotals ? "0,2" : "0,1") + ")");
  return "drop temporary table   IF  EXISTS  PivotTemp  ;";
}

void ApplyCustomReportView(Tu_session& session, const std::string& viewText, bj::object& res, TBC_Report& report) {
  const bj::object view = ParseObject(viewText);
  const bj::value* visible = json::FindKey(view, "VisibleCols");
  if (visible && visible->is_array() && !visible->get_array().empty()) {
    bj::array& cols = json::EnsureArray(res, "columns");
    for (auto& c : cols)
      if (c.is_object()) json::PutKey(c.get_object(), "canshow", false);
    for (const auto& n : visible->get_array()) {
      const std::string name = json::ToText(&n);
      for (auto& c : cols) {
        if (!c.is_object() || json::GetStr(c.get_object(), "datafield") != name) continue;
        json::PutKey(c.get_object(), "canshow", true);
        json::PutKey(c.get_object(), "HIDDEN", false);
        break;
      }
    }
  }
  if (!report.UseAlias() || report.ViewType != 3 || report.ChartOptions.empty()) return;
  TBC_Report names(session, report.ReportId(), true, 100, 100, report.SubId);
  names.SetUseAlias(false);
  names.get_column_header();
  TAliasDictionary aliases;
  const bj::value* cols = json::FindKey(names.ColHeader, "columns");
  if (cols && cols->is_array())
    for (const auto& c : cols->get_array())
      if (c.is_object()) TJsonHelper::GetFieldAlias(c.get_object(), aliases);
  auto alias = [&](const std::string& n) {
    auto it = aliases.find(n);
    return it == aliases.end() ? std::string() : it->second;
  };
  bj::object chart = ParseObject(report.ChartOptions);
  for (const char* k : {"XAxies", "YAxies", "SingleValue"})
    if (json::FindKey(chart, k)) json::PutKey(chart, k, bj::string(alias(json::GetStr(chart, k))));
  if (json::FindKey(chart, "MultiValue")) {
    std::string multi;
    const std::vector<std::string> parts = SplitNames(json::GetStr(chart, "MultiValue"));
    for (size_t i = 0; i < parts.size(); ++i) multi += (i ? "," : "") + alias(parts[i]);
    json::PutKey(chart, "MultiValue", bj::string(multi));
  }
  report.ChartOptions = bj::serialize(chart);
}

// What a details or chart run changes on the report object.
struct SavedIdentity {
  int id, sub, view;
  std::string chart;
  explicit SavedIdentity(const TBC_Report& r) : id(r.ReportId()), sub(r.SubId), view(r.ViewType), chart(r.ChartOptions) {}
  // The sub id before the id, whose setter takes the caption of the menu item of both.
  void RestoreTo(TBC_Report& r) const {
    r.SubId = sub;
    r.SetReportId(id);
    r.ViewType = view;
    r.ChartOptions = chart;
  }
};

}  // namespace

void GetViewHeader(Tu_session& session, bj::object& header, TBC_Report& report, const std::string& sourceTable,
                   Tconnection* sourceConnection) {
  auto base = CreateBaseReport(session, report);
  base->get_column_header();
  const bj::object view = ParseObject(GetCustomReportParams(session, report.SubId));
  ReadViewType(report, view);
  if (report.ViewType == 1) {
    GroupHeader(header, base->ColHeader, view);
  } else if (report.ViewType == 2) {
    PivotHeader(header, base->ColHeader, view, sourceTable, sourceConnection);
  } else {
    for (const char* k : {"columns", "datafields"})
      if (const bj::value* v = json::FindKey(base->ColHeader, k)) json::PutKey(header, k, *v);
    ApplyCustomReportView(session, bj::serialize(view), header, report);
  }
}

void GetViewForm(Tu_session& session, TJsonHelper& form, TBC_Report& report) {
  auto base = CreateBaseReport(session, report);
  const std::string viewText = GetCustomReportParams(session, report.SubId);
  base->LoadTemplate(base->ReportId(), base->SubId, viewText, false);
  form.FromString(base->json.AsString(true));
  const bj::object view = ParseObject(viewText);
  const bj::value* names = json::FindKey(view, "VisibleControls");
  if (!names || !names->is_array() || names->get_array().empty()) return;
  form.parse("", false, 100);
  ForEachControl(form, [](TJsonControl& c) { json::PutKey(c.Node(), "ControlSpecialVisibility", false); });
  for (const auto& n : names->get_array())
    if (TJsonControl* c = form.GetControl(json::ToText(&n))) json::PutKey(c->Node(), "ControlSpecialVisibility", true);
  const std::string text = form.AsString(true);
  form.clear(true);
  form.FromString(text);
}

void RunView(TReportRun& run, const TCustomRunRecordPtr& rec, int baseId, int baseSub) {
  TBC_Report& report = *run.Report;
  rec->ViewText = GetCustomReportParams(run.Session, rec->RepId);
  const bj::object view = ParseObject(rec->ViewText);
  ReadViewType(report, view);
  if (report.ViewType == 1 || report.ViewType == 2) {
    auto base = CreateBaseReport(run.Session, report);
    rec->SourceTable = SourceTableName(rec->RepId);
    base->AddResultsToTempTable = rec->SourceTable;
    base->DoSearch(run.Qry, run.res, run.Qry2, run.Qry3, nullptr, nullptr, false, false);
    base->get_column_header();
    const bj::object& baseHeader = base->ColHeader;
    Tconnection* conn = run.Qry.Connection();
    bj::object header;
    if (run.res) GetViewHeader(run.Session, header, report, rec->SourceTable, conn);
    auto fill = std::make_shared<TReportFill>(run, std::move(header));
    TReportOpen open = run.Open;
    open.RunThreaded = false;
    open.AAfterExecutePro = CustomRecordAfter(rec, fill);
    TReportScript script(run.Qry, std::move(open));
    std::string after;
    if (report.ViewType == 1) {
      script.ResultHead();
      GroupSql(script.SQL(), baseHeader, view, rec->SourceTable);
    } else {
      after = PivotSql(script.SQL(), script, baseHeader, view, rec->SourceTable, conn);
    }
    script.ResultTail();
    if (!after.empty()) script.AddCleanup(after);
    script.Run();
    return;
  }
  // Details and charts: the report object runs as the base report, then becomes itself again.
  const SavedIdentity saved(report);
  TAfterExecutePro restore = [rec, saved](TQuery& q, const std::string& text) {
    TBC_Report& r = *rec->Report;
    saved.RestoreTo(r);
    if (rec->Res) ApplyCustomReportView(*rec->Session, rec->ViewText, *rec->Res, r);
    if (rec->After) rec->After(q, text);
  };
  report.SubId = baseSub;
  report.SetReportId(baseId);
  TReportRunStatePtr state = run.Open.State;
  try {
    report.DoSearch(run.Qry, run.res, run.Qry2, run.Qry3, std::move(restore), run.Open.AOnEndPro,
                    run.Open.RunThreaded, rec->FillData, [state](int code, const std::string& msg) {
                      if (state) state->Error(code, msg);
                    });
  } catch (...) {
    saved.RestoreTo(report);  // the base run failed and will not call back
    throw;
  }
}

}  // namespace quenda
