// The pieces every widget shares.
#include <cctype>
#include <cmath>
#include <stdexcept>

#include "common/numbers.h"
#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "core/json/json_keys.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/dates/periods.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/sql_pieces.h"
#include "helpers/numbers/number_text.h"
#include "reports/dashboard/widgets/widgets_p.h"
#include "reports/framework/report_env.h"
#include "reports/framework/report_sql.h"
#include "session/base/option_views.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace bj = boost::json;

// Shared steps that take a widget from its saved parameters to its SQL, its editor script and its
// JSON. ParseParams yields an object that PInt and PList read; list entries stay text until
// StrictInt, or the more lenient AccountSet, converts them for SQL or script. The SQL helpers
// append to the caller's SqlLines or return fragments, so the order of calls decides where each
// piece lands in the statement. Nothing is stored here between calls: settings, user level and
// connection come from the session passed in.
inline namespace widgets {

// Malformed text and a top level that is not an object both give an empty object, so callers need
// no error path.
bj::object ParseParams(const std::string& text) {
  boost::system::error_code ec;
  bj::value v = bj::parse(text, ec);
  return !ec && v.is_object() ? v.as_object() : bj::object();
}

int PInt(const bj::object& o, const char* key) { return static_cast<int>(json::GetInt(o, key)); }

std::string ElemText(const bj::value& v) {
  // Strings are copied directly because serialize would wrap them in quotes.
  if (v.is_string()) return std::string(v.as_string());
  if (v.is_int64()) return std::to_string(v.as_int64());
  if (v.is_uint64()) return std::to_string(v.as_uint64());
  if (v.is_double()) {
    const double d = v.as_double();
    // A whole double loses its fraction, so 5.0 becomes "5" and StrictInt accepts it. The 1e15
    // bound keeps the cast within long long; larger or fractional values go to the serializer.
    return d == std::floor(d) && std::fabs(d) < 1e15 ? std::to_string(static_cast<long long>(d)) : bj::serialize(v);
  }
  return v.is_null() ? "" : bj::serialize(v);
}

// Appends without clearing, so a caller that reads parameters twice must empty the list first. A
// missing key or a value that is not an array leaves the list as it was.
void PList(const bj::object& o, const char* key, TStrings& list, bool skipZero) {
  const bj::value* v = json::FindKey(o, key);
  if (!v || !v->is_array()) return;
  for (const bj::value& e : v->as_array()) {
    std::string text = ElemText(e);
    // The test is on the text, so 0, 0.0 and "0" are dropped while a null element stays as an
    // empty entry.
    if (skipZero && text == "0") continue;
    list.push_back(std::move(text));
  }
}

int StrictInt(const std::string& text) {
  size_t used = 0;
  int value = 0;
  try {
    value = std::stoi(text, &used);
  } catch (const std::exception&) {
    // Text without a number and a number too large for int both end here, so callers see one
    // exception type.
    used = 0;
  }
  // stoi stops quietly at the first foreign character, so the rest is checked: "12 " passes, "12x"
  // is refused.
  if (used == 0 || text.find_first_not_of(' ', used) != std::string::npos)
    throw std::invalid_argument(QuotedHead(text) + " is not a valid integer value");
  return value;
}

// Each number is written anew from its int, so only digits, minus signs and commas reach the SQL.
// An empty list gives "", which the caller must handle before building an in (...) clause.
std::string IntList(const TStrings& list) {
  std::string out;
  for (const std::string& e : list) out += (out.empty() ? "" : ",") + std::to_string(StrictInt(e));
  return out;
}

TStrings CommaParts(const std::string& text) {
  TStrings parts;
  size_t at = 0;
  // The test is <= so that a trailing comma still yields its empty part: "a," gives "a" and "",
  // and an empty text gives one empty part.
  while (at <= text.size()) {
    size_t comma = text.find(',', at);
    if (comma == std::string::npos) comma = text.size();
    parts.push_back(text.substr(at, comma - at));
    at = comma + 1;
  }
  return parts;
}

std::string Trimmed(const std::string& text) {
  const size_t b = text.find_first_not_of(" \t\r\n");
  // substr would throw on npos, so blank text leaves early.
  if (b == std::string::npos) return "";
  return text.substr(b, text.find_last_not_of(" \t\r\n") - b + 1);
}

// A dot is refused too, so a database and its table must be quoted separately.
std::string SafeIdent(const std::string& name) {
  if (name.empty()) return "";
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return "";
  return "`" + name + "`";
}

std::string SqlColumnName(const std::string& caption) {
  std::string out = "`";
  // A backtick inside the caption is doubled so it cannot end the quoted name: a`b becomes `a``b`.
  for (char c : caption) out += c == '`' ? std::string("``") : std::string(1, c);
  return out + "`";
}

std::string CompanyOption(Tu_session& s, const char* name) { return Trimmed(s.Options().GetOption(name, "")); }

std::string JsNum(const std::string& name, long long value) {
  return "sec_data." + name + "=" + std::to_string(value) + ";";
}
std::string JsFloat(const std::string& name, double value) {
  return "sec_data." + name + "=" + SqlFloatStr(value) + ";";
}
std::string JsStr(const std::string& name, const std::string& text) {
  return "sec_data." + name + "=" + JsStringLiteral(text) + ";";
}

// Indexes start at 0 even without the header, in which case the script must already have created
// the array. With no namer, {"7"} under x gives sec_data.x=[];sec_data.x[0]={};sec_data.x[0].id=7;
std::string JsList(const std::string& name, const TStrings& list, const TNamer& namer, bool header) {
  std::string out = header ? "sec_data." + name + "=[];" : "";
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string at = "sec_data." + name + "[" + std::to_string(i) + "]";
    const int id = StrictInt(list[i]);
    out += at + "={};" + at + ".id=" + std::to_string(id) + ";";
    if (namer) out += at + ".name=" + JsStringLiteral(namer(id)) + ";";
  }
  return out;
}

bj::object IdName(int id, const std::string& name) { return {{"id", id}, {"name", name}}; }

bj::array IdNameList(const TStrings& list, const TNamer& namer) {
  bj::array out;
  for (const std::string& e : list) {
    bj::object o{{"id", e}};
    // Entries are converted only for the namer, so a non-integer entry throws here but passes
    // through as text when there is no namer.
    if (namer) o["name"] = namer(StrictInt(e));
    out.push_back(std::move(o));
  }
  return out;
}

std::string AccountSet(Tu_session& s, const TStrings& entries, bool withSons) {
  std::string set;
  for (const std::string& e : entries) {
    const int id = StrToIntSafe(e, 0);
    if (id == 0) continue;
    const std::string part = withSons ? AccFunctions(s).Get_Accsons(id, false, false) : std::to_string(id);
    // Skipping empty parts avoids stray commas. Overlapping entries are not merged, so an id may
    // appear twice, which does not matter inside an in (...) list.
    if (!part.empty()) set += (set.empty() ? "" : ",") + part;
  }
  return set;
}

std::string MoveValue() {
  return TDc_AccFunctions::CorrectMMValForCurrency("1", "1", "MM_Val", true, "currency_bulletin", true,
                                                   "acc_moneymoves.cur_equal", "acc_moneymoves.cur_id");
}

void BulletinJoin(SqlLines& sql, const std::string& dateField) {
  TDc_AccFunctions::AddCurrBulletinjoin(&sql, dateField, "1", "Currency_Bulletin");
}

std::string BillValue(Tu_session& s, bool lessInsurance) {
  return TDc_StorFunctions::CorrectBillValForCurrency(
      "1", "1", StorFunctions(s).CorrectBilltotalPrivilage(false, false, false, lessInsurance, "bill"), "bill.Cur_Id",
      "bill.Cur_Equal", "currency_bulletin");
}

int PriceDigits(Tu_session& s) { return Functions(s).GetRoundPriceDigits(); }

std::string NameCol(Tu_session& s, const std::string& ar, const std::string& lat, const std::string& alias,
                    bool comma) {
  return (comma ? "," : "") + LangName(s, ar, lat, alias);
}

void PeriodDates(Tu_session& s, int periodId, TDateTime& from, TDateTime& to) {
  Tconnection* conn = &s.Connection();
  // The date helper receives this lookup as a callback for reading a stored period's bounds; false
  // reports that no such row exists and leaves b and e untouched.
  TDC_date dates(DateOptionsOf(s.Options()), [conn](int acper_id, TDateTime& b, TDateTime& e) {
    TQuery q(conn);
    q.SQL().Add("select acper_sdate,acper_esdate from acc_periods where acper_id=" + std::to_string(acper_id));
    q.Open();
    if (q.Eof()) return false;
    b = q.Fields(0).AsDateTime();
    e = q.Fields(1).AsDateTime();
    return true;
  });
  dates.getdateval(periodId, from, to);
}

bool YoungFile(Tu_session& s) {
  return TruncValue(Today().DateOnly().Value() - s.Options().AccFileStartDate.DateOnly().Value()) < 401;
}

// A young file's window may reach into last year: on 10 March 2024 a file started on 1 June 2023
// is 283 days old, so the window opens on 1 June 2023. An older file would start at 1 January
// 2024.
TDateTime YearWindowStart(Tu_session& s) {
  if (YoungFile(s)) return s.Options().AccFileStartDate;
  return TDateTime::FromDate(Today().Date().year, 1, 1);
}

std::string Level(Tu_session& s) { return std::to_string(s.user().per_level); }

void AccConditions(Tu_session& s, SqlLines& sql) {
  AccFunctions(s).AddGeneralAccCondtions(&sql, false, true, "acc_brid", "acc_account");
}
void PostedCondition(SqlLines& sql) { TDc_AccFunctions::AddPostedBnCondition(&sql); }
void MovePrivacy(Tu_session& s, SqlLines& sql) { sql.Add("And acc_moneymoves.per_level<= " + Level(s)); }
// Both bounds are inclusive, and each line opens with And, so a condition must already stand
// before them.
void MoveDates(SqlLines& sql, TDateTime from, TDateTime to) {
  sql.Add("And acc_moneymoves.mm_Date >= " + SqlDateStr(from));
  sql.Add("And acc_moneymoves.mm_Date <= " + SqlDateStr(to));
}
void BranchCondition(Tu_session& s, SqlLines& sql, const std::string& field) {
  AddBranchConditions(s, sql, field, 0, "and");
}

// db is joined as given, so it must arrive already fit for SQL, for instance through SafeIdent.
int FinalAccount(Tu_session& s, const std::string& db) {
  return static_cast<int>(
      s.Connection()
          .RunSelect("select acc_id from " + (db.empty() ? "" : db + ".") + "acc_account where acc_code='01'", 0)
          .ToInt64(0));
}

// The listed accounts widen the leaf accounts rather than filter them. The outer parentheses keep
// that "or" from loosening the conditions around it, and the caller supplies any And in front.
void ExpenseCondition(SqlLines& sql, const std::string& set, int finalAcc, const std::string& table) {
  sql.Add(" (  ");
  if (!set.empty()) sql.Add(" ( acc_id in (" + set + ") ) or  ");
  const std::string t = table;
  sql.Add(" ( (" + t + ".Acc_Type <> 1) AND (" + t + ".Acc_Type <> 10) And (" + t + ".Acc_Type <> 11) And (" + t +
          ".Acc_Sons = 0) AND (" + t + ".Acc_FinalAcc = " + std::to_string(finalAcc) + ") )");
  sql.Add(" )  ");
}

void MonthColumns(SqlLines& sql) {
  // Subtracting day minus one moves each date to the first of its month: 15 March less 14 days is
  // 1 March, so a month's rows share one value. The leading comma needs a column before it.
  sql.Add(",DATE_SUB(mm_date,INTERVAL (day(mm_date)-1) DAY  ) as mdate");
  sql.Add(",left(monthname(DATE_SUB(mm_date,INTERVAL (day(mm_date)-1) DAY  )),3) as mdate2");
}

void AddRowStyleColumn(bj::object& res) {
  // The column is added as not shown and with zero width; it only carries the row's style value
  // along with the data.
  TJsonHelper::AddColumn(res, "rowstyle", "rowstyle", 1, "center", "center", false, 0, 100, "0", false, "", "",
                         "style_func");
}

void AddWidgetColumn(bj::object& res, int caption, const char* field, int type, const char* width, bool filterable,
                     bool canshow, int minwidth) {
  TJsonHelper::AddColumn(res, TermText(caption), field, type, "center", "center", canshow, minwidth, 5, width,
                         filterable, "textbox", "", "style_func");
}

std::string Thousands(Tu_session& s, double v) { return TReportEnv(s, {}).Format(v, ftNormal); }
std::string FloatText(Tu_session& s, double v) { return FloatToStr(NumberOptionsOf(s.Options()), ftNormal, v); }
double RoundNormal(Tu_session& s, double v) { return Functions(s).RoundVal(v, ftNormal); }
std::string DateText(Tu_session& s, TDateTime d) { return TReportEnv(s, {}).DateToStr(d); }

// f reads the query's current row and must not move or close the query, since the loop advances
// it.
void ForEachRow(TQuery& q, const std::function<void()>& f) {
  if (!q.Active()) return;
  for (q.First(); !q.Eof(); q.Next()) f();
}

// Fields before firstSeries are left out of the series: with four fields and firstSeries 2, fields
// 2 and 3 are drawn. Series take their names from the field names, so SQL aliases show up in the
// JSON, and the query must supply mdate as the category.
std::string ColumnsChartJson(TDC_section& sec, int firstSeries) {
  bj::array series;
  if (sec.Tq->Active())
    for (int i = firstSeries; i < sec.Tq->FieldCount(); ++i) series.push_back(bj::string(sec.Tq->Fields(i).FieldName()));
  bj::object o{{"data", sec.TQTojson()}, {"Type", "columns"}, {"catfiels", "mdate"}, {"seriesfields", std::move(series)}};
  return bj::serialize(o);
}

}  // namespace widgets

void TDC_Widget::SetUser_func_params(const std::string& value) {
  // The raw text is kept before SetParams runs, so it is already replaced if SetParams throws.
  // Unreadable text still reaches SetParams, as an empty object.
  Fuser_func_params = value;
  SetParams(widgets::ParseParams(value));
}

}  // namespace quenda
