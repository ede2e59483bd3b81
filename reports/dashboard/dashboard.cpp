/*
 * Turns rows of user_dashboard into widget objects and writes changes back. A function id links
 * the parts: a mutex-guarded registry maps it to a factory, and the SectionKind table gives its
 * type, chart, menu id and name term. Load_Reports follows the whole path: select the user's rows,
 * drop those whose menu item is absent, build a widget through create_sec_by_func_id, then fill it
 * with CopyRow. Factories must therefore be registered before any load. Templates come from the
 * session's second connection, MConnection, and pass the same menu rule plus a few conditions of
 * their own.
 */
#include "reports/dashboard/dashboard.h"

#include <boost/json.hpp>
#include <map>
#include <mutex>
#include <stdexcept>

#include "common/sql_text.h"
#include "common/utf8.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/json/json_helper.h"
#include "core/json/json_keys.h"
#include "core/json/quenda_rtti.h"
#include "core/types/account_exception.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "reports/dashboard/section_kinds_p.h"
#include "reports/framework/report.h"
#include "reports/framework/report_env.h"
#include "reports/framework/report_sql.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "admin/menus/menu.h"

namespace quenda {

namespace bj = boost::json;

namespace {

// The map's key order is what gives RegisteredSectionIds its ascending result. Hold the mutex for
// every access to factories.
struct SectionRegistry {
  std::mutex mutex;
  std::map<int, TDC_section::TSectionFactory> factories;
};
// Built on the first call, so a widget may register from a static initialiser in another source
// file, whatever order those run in.
SectionRegistry& Sections() {
  static SectionRegistry r;
  return r;
}

// Gives 0 when the text is not valid JSON or is not an object, so malformed stored parameters end
// up as report or menu id 0 instead of raising an error.
int ParamInt(const std::string& params, const char* key) {
  boost::system::error_code ec;
  bj::value v = bj::parse(params, ec);
  return !ec && v.is_object() ? static_cast<int>(json::GetInt(v.get_object(), key)) : 0;
}

// Compact JSON with every character above 127 as \u escapes (surrogate pairs above U+FFFF).
std::string AsciiJson(const std::string& json) {
  std::string out;
  char buf[16];  // room for any unsigned, though a unit is at most four digits
  for (size_t at = 0; at < json.size();) {
    if (static_cast<unsigned char>(json[at]) < 128) {
      out += json[at++];
      continue;
    }
    // Utf8Next has to move at past the character it reads, as nothing else in this branch advances
    // the loop.
    char32_t c = Utf8Next(json, at);
    auto unit = [&](unsigned u) {
      std::snprintf(buf, sizeof buf, "\\u%04x", u);
      out += buf;
    };
    if (c > 0xFFFF) {
      c -= 0x10000;
      unit(0xD800 + static_cast<unsigned>(c >> 10));
      unit(0xDC00 + static_cast<unsigned>(c & 0x3FF));
    } else {
      unit(static_cast<unsigned>(c));
    }
  }
  return out;
}

std::string UserId(Tu_session& s) { return std::to_string(s.user().UserID); }

// Fills everything the row stores; the type and chart type are not columns here and stay as
// create_sec_by_func_id set them. Without withData, user_snap_data keeps its old value.
void CopyRow(TDC_section& sec, const TQuery& q, bool withData) {
  sec.user_snap_id = static_cast<int>(q.FieldByName("user_snap_id").AsInteger());
  sec.user_snap_funcid = static_cast<int>(q.FieldByName("user_snap_funcid").AsInteger());
  sec.user_snap_Order = static_cast<int>(q.FieldByName("user_snap_Order").AsInteger());
  if (withData) sec.user_snap_data = q.FieldByName("user_snap_data").AsString();
  // Goes through the virtual setter so that a widget can parse its parameters. An override may
  // read the id, function id and order, which are already set, but not the caption, group,
  // visibility or source, which follow.
  sec.set_user_func_params(q.FieldByName("user_func_params").AsString());
  sec.user_snap_caption = q.FieldByName("user_snap_caption").AsString();
  sec.user_snap_group = q.FieldByName("user_snap_group").AsString();
  sec.user_snap_isvisible = q.FieldByName("user_snap_isvisible").AsString();
  sec.user_snap_source = q.FieldByName("user_snap_source").AsString();
}

// Being noreturn, it lets the string-returning methods below call it without a return statement of
// their own.
[[noreturn]] void NotImplemented(const char* what) {
  throw std::logic_error(std::string("the bare dashboard section has no ") + what);
}

}  // namespace

// Works in one pass over the input, so a backslash it adds is not escaped again: a"b becomes
// "a\"b". Other bytes are copied as they are, which keeps UTF-8 text intact.
std::string JsStringLiteral(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out + "\"";
}

// A second registration for the same id replaces the first. One for id 3 would have no effect on
// creation, which handles that id before looking in the registry.
void RegisterSectionClass(int func_id, TDC_section::TSectionFactory factory) {
  SectionRegistry& r = Sections();
  std::lock_guard lock(r.mutex);
  r.factories[func_id] = std::move(factory);
}

std::vector<int> RegisteredSectionIds() {
  SectionRegistry& r = Sections();
  std::lock_guard lock(r.mutex);
  std::vector<int> ids;
  for (const auto& entry : r.factories) ids.push_back(entry.first);
  return ids;
}

// Holds a reference to the session and two separate queries on its connection, so the session must
// outlive the section.
TDC_section::TDC_section(Tu_session& Session)
    : Tq(Session.Connection().CreateQuery()), Tq2(Session.Connection().CreateQuery()), FSession(Session) {}

// Defined here and not in the header, where TQuery is only declared: destroying the unique_ptr
// members needs the complete type.
TDC_section::~TDC_section() = default;

// Kept, not refused: the framework writes every loaded section's parameters, and a section
// without any (the instalment and order lists, the bare section) would stop the whole dashboard
// from loading.
void TDC_section::SetUser_func_params(const std::string& value) { Fuser_func_params = value; }
std::string TDC_section::GetMyParam() { NotImplemented("parameters"); }
void TDC_section::DoReport() { NotImplemented("query"); }
void TDC_section::Do_new_Report() { NotImplemented("query"); }
std::string TDC_section::AsJson() { NotImplemented("JSON"); }

// The numeric ids are written as strings too, so a script reads sec_id as "7" and not 7. Order and
// parameters are not passed on.
std::string TDC_section::get_params_as_JSstring() {
  return "sec_data={};sec_data.sec_id=" + JsStringLiteral(std::to_string(user_snap_id)) +
         ";sec_data.sec_caption=" + JsStringLiteral(user_snap_caption) +
         ";sec_data.sec_group=" + JsStringLiteral(user_snap_group) +
         ";sec_data.sec_func_id=" + JsStringLiteral(std::to_string(user_snap_funcid)) +
         ";sec_data.sec_isactive=" + JsStringLiteral(user_snap_isvisible) + ";";
}

// Ids 30 and 33 each stand for many reports, so their name comes from the report named in the
// parameters; their catalogue rows hold no name term. Other ids use the catalogue's term, or an
// empty text if there is none.
std::string TDC_section::get_sec_name() {
  if (user_snap_funcid == 30) {
    TBC_Report report(FSession, ParamInt(Fuser_func_params, "rtdtypeid"));
    report.LimitFrom = report.LimitCount = 100;
    return report.ReportName() + " - RTD";
  }
  if (user_snap_funcid == 33)
    return TBC_Report(FSession, ParamInt(Fuser_func_params, "reportid")).ReportName() + " - " + TermText(2561);
  const TSectionKind* kind = SectionKind(user_snap_funcid);
  return kind && kind->name ? TermText(kind->name) : "";
}

// Writes the fields as they stand, so load the section first or blanks overwrite the stored
// values. The data and source columns are left alone. The user id in the where clause keeps a row
// of another user unchanged.
void TDC_section::update() {
  TQuery q(&FSession.Connection());
  SqlLines& sql = q.SQL();
  sql.Add("update user_dashboard set ");
  sql.Add("user_snap_funcid=" + std::to_string(user_snap_funcid) + ",");
  sql.Add("user_snap_Order=" + std::to_string(user_snap_Order) + ",");
  sql.Add("user_id=" + UserId(FSession) + ",");
  sql.Add("user_snap_isvisible=" + SqlQuotedStr(user_snap_isvisible) + ",");
  sql.Add("user_func_params=" + SqlQuotedStr(Fuser_func_params) + ",");
  sql.Add("user_snap_caption=" + SqlQuotedStr(user_snap_caption) + ",");
  // The last assignment has no comma because the where clause follows; a column added after it
  // needs one here.
  sql.Add("user_snap_group=" + SqlQuotedStr(user_snap_group));
  sql.Add(" where user_snap_id=" + std::to_string(user_snap_id) + " and user_id=" + UserId(FSession));
  q.Execute();
}

// Rows come out as a JSON array, while a failure gives an object, so a reader can tell an empty
// result from an error.
std::string TDC_section::TQTojson() {
  try {
    return AsciiJson(bj::serialize(TQuendaRtti(&FSession).serialize(static_cast<TDataSet&>(*Tq))));
  } catch (const std::exception&) {
    return "{}";
  }
}

// The rows are stored under "data" as JSON text inside the outer JSON, so a reader has to parse
// that member a second time.
std::string TDC_section::ToPie_BarChartJson(const std::string& ANamefiels, const std::string& AValuefield,
                                            const std::string& charttype) {
  bj::object o{{"data", TQTojson()}, {"Name", ANamefiels}, {"Type", charttype}, {"Value", AValuefield}};
  double sum = 0;
  // First() rewinds, so the sum does not depend on where serialising left the cursor. With a
  // closed query or no rows the total is 0 and is still written.
  if (Tq->Active())
    for (Tq->First(); !Tq->Eof(); Tq->Next()) sum += Tq->FieldByName(AValuefield).AsFloat();
  TJsonHelper::AddTotal(o, "total", TermText(3037), TReportEnv(FSession, {}).Format(sum, ftNormal));
  return bj::serialize(o);
}

// Returns null for an id without a registered factory, and callers have to test for it.
std::unique_ptr<TDC_section> TDC_section::create_sec_by_func_id(Tu_session& usession, int func_id) {
  if (func_id == 3) {
    auto bare = std::make_unique<TDC_section>(usession);
    bare->user_snap_type = 1;
    return bare;
  }
  TSectionFactory factory;
  {
    SectionRegistry& r = Sections();
    std::lock_guard lock(r.mutex);
    auto it = r.factories.find(func_id);
    if (it == r.factories.end()) return nullptr;
    // Copied so that the factory runs after the lock is released; the mutex is not recursive, and
    // a factory that touched the registry would otherwise block itself.
    factory = it->second;
  }
  std::unique_ptr<TDC_section> section = factory(usession, func_id);
  if (const TSectionKind* kind = SectionKind(func_id); section && kind) {
    // Type 0 in the table means the widget's own choice stands; the chart type is overwritten in
    // either case.
    if (kind->type) section->user_snap_type = kind->type;
    section->user_snap_chart_type = kind->chart;
  }
  return section;
}

// A missing row, or one of another user, raises error 13001; a row whose function id has no widget
// gives null instead. The stored data column is not copied.
std::unique_ptr<TDC_section> TDC_section::Create_andload_Report_byid(Tu_session& Session, int sec_id) {
  TQuery q(&Session.Connection());
  q.SQL().Add("select * from user_dashboard where user_id=" + UserId(Session) + " and user_snap_id= " +
              std::to_string(sec_id));
  q.Open();
  if (q.Eof()) throw EAccountException::CreateTerm(3214, 13001);
  auto section = create_sec_by_func_id(Session, static_cast<int>(q.FieldByName("user_snap_funcid").AsInteger()));
  if (section) CopyRow(*section, q, false);
  return section;
}

// Most ids need the fixed menu item of their table row, such as item 25 for id 4. Ids 33 and 30
// need the item of their own report: for id 30, {"rtdtypeid":13} looks up item 13. Without a menu
// nothing is available.
bool TDC_section::CheckAvailabilityByMenu(TBC_MenuItems* menu, int func_id, const std::string& AParams) {
  if (!menu) return false;
  const TSectionKind* kind = SectionKind(func_id);
  int menuId = kind ? kind->menu : 0;
  if (func_id == 33) menuId = ParamInt(AParams, "reportid");
  if (func_id == 30) menuId = ParamInt(AParams, "rtdtypeid");
  return menu->ItemById(menuId) != nullptr;
}

void TDC_section::deletesec(int secid, Tconnection& conn) {
  conn.RunCommand("delete from user_dashboard where user_snap_id= " + std::to_string(secid));
}

// Only this row changes, so a move that shifts other sections needs a call for each of them.
void TDC_section::changeorder(int secid, int new_order, Tconnection& conn) {
  conn.RunCommand("update  user_dashboard set user_snap_Order = " + std::to_string(new_order) +
                  " where user_snap_id= " + std::to_string(secid));
}

void TDC_section::changegroup(int secid, const std::string& new_group, Tconnection& conn) {
  conn.RunCommand("update  user_dashboard set user_snap_group = " + SqlQuotedStr(new_group) +
                  " where user_snap_id= " + std::to_string(secid));
}

// Auserid 0 means the session's user, and order 0 means after that user's last section. Returns
// the new row's id.
int TDC_db::add_section(int sec_type, const std::string& title, const std::string& params, const std::string& visible,
                        int order, const std::string& group, int Auserid, const std::string& Aguide) {
  Tconnection& c = FSession.Connection();
  const std::string user = Auserid ? std::to_string(Auserid) : UserId(FSession);
  if (order == 0)
    order = static_cast<int>(
        c.RunSelect("select max(user_snap_Order)+1 from user_dashboard where user_id=" + user, 1).ToInt64(1));
  TQuery q(&c);
  SqlLines& sql = q.SQL();
  sql.Add("insert into user_dashboard set ");
  sql.Add("user_snap_funcid=" + std::to_string(sec_type) + ",");
  sql.Add("user_snap_Order=" + std::to_string(order) + ",");
  sql.Add("user_id=" + user + ",");
  sql.Add("user_snap_isvisible=" + SqlQuotedStr(visible) + ",");
  sql.Add("user_func_params=" + SqlQuotedStr(params) + ",");
  sql.Add("user_snap_caption=" + SqlQuotedStr(title) + ",");
  sql.Add("user_snap_group=" + SqlQuotedStr(group) + ",");
  sql.Add("user_snap_source=" + SqlQuotedStr(Aguide));
  // Sent together with the insert because last_insert_id() belongs to the connection; Open is used
  // below since there is a result to read.
  sql.Add(";select last_insert_id()");
  q.Open();
  return q.Eof() ? 0 : static_cast<int>(q.Fields(0).AsInteger());
}

// Clear destroys the sections of the previous load, so pointers taken from them earlier become
// invalid.
void TDC_db::Load_Reports(bool loadhidden, TBC_MenuItems* MenuToCheckSectionAvailability, int Afunctionid) {
  Clear();
  TQuery q(&FSession.Connection());
  q.SQL().Add("select * from user_dashboard where user_id=" + UserId(FSession) +
              (loadhidden ? " " : " and user_snap_isvisible='Y' "));
  if (Afunctionid != 0) q.SQL().Add(" and user_snap_funcid=" + std::to_string(Afunctionid));
  q.SQL().Add("order by user_snap_Order");
  q.Open();
  TBC_MenuItems* menu = MenuToCheckSectionAvailability ? MenuToCheckSectionAvailability : FSession.Menu();
  for (q.First(); !q.Eof(); q.Next()) {
    const int func = static_cast<int>(q.FieldByName("user_snap_funcid").AsInteger());
    // Checked on the row's own parameters before a widget is built, so unavailable sections cost
    // no construction.
    if (!TDC_section::CheckAvailabilityByMenu(menu, func, q.FieldByName("user_func_params").AsString())) continue;
    std::unique_ptr<TDC_section> section = TDC_section::create_sec_by_func_id(FSession, func);
    if (!section) continue;
    CopyRow(*section, q, true);
    Fsections.push_back(std::move(section));
  }
}

// Reads the table and not the loaded sections, so groups whose sections are all hidden or
// unavailable are listed too.
std::string TDC_db::getsectiongoups() {
  TQuery q(&FSession.Connection());
  q.SQL().Add("select distinct(user_snap_group) as gr from user_dashboard where user_id=" + UserId(FSession));
  q.Open();
  bj::array groups;
  for (q.First(); !q.Eof(); q.Next()) groups.push_back(bj::string(q.Fields(0).AsString()));
  return bj::serialize(groups);
}

Ttemplateitem TDC_db::getTemplate(int ATempid) {
  TQuery q(&FSession.MConnection());
  q.SQL().Add("select * from user_dashboard_templates where template_id=" + std::to_string(ATempid));
  q.Open();
  Ttemplateitem t;
  // An unknown id gives an item with template_id 0, not an error.
  if (q.Eof()) return t;
  t.template_id = static_cast<int>(q.FieldByName("template_id").AsInteger());
  t.template_group_id = static_cast<int>(q.FieldByName("template_group_id").AsInteger());
  t.template_group_name_id = static_cast<int>(q.FieldByName("template_group_name_id").AsInteger());
  t.template_name_id = static_cast<int>(q.FieldByName("template_name_id").AsInteger());
  t.template_funcid = static_cast<int>(q.FieldByName("template_funcid").AsInteger());
  t.template_data = q.FieldByName("template_data").AsString();
  t.template_params = q.FieldByName("template_params").AsString();
  t.template_featuretocheck = static_cast<int>(q.FieldByName("template_featuretocheck").AsInteger());
  t.template_guide = q.FieldByName("template_guide").AsString();
  return t;
}

void TDC_db::LoadTemplateList(TBC_MenuItems* MenuToCheckSectionAvailability) {
  Templatelist.clear();
  TQuery q(&FSession.MConnection());
  q.SQL().Add("select template_id from user_dashboard_templates");
  q.Open();
  TBC_MenuItems* menu = MenuToCheckSectionAvailability ? MenuToCheckSectionAvailability : FSession.Menu();
  TBc_AccFunctions& acc = AccFunctions(FSession);
  for (q.First(); !q.Eof(); q.Next()) {
    Ttemplateitem t = getTemplate(static_cast<int>(q.Fields(0).AsInteger()));
    if (!TDC_section::CheckAvailabilityByMenu(menu, t.template_funcid, t.template_params)) continue;
    // Feature 0 means no further condition; any other value must also be an item of the menu.
    if (t.template_featuretocheck != 0 && (!menu || !menu->ItemById(t.template_featuretocheck))) continue;
    // These guides are offered only when the company has at least one account of the kind they
    // list.
    if (t.template_guide == "11cashaccs" && acc.GetCashAccList().empty()) continue;
    if (t.template_guide == "11sales" && acc.GetSalesAccList().empty()) continue;
    if (t.template_guide == "11banks" && acc.GetBanksAccList().empty()) continue;
    if ((t.template_guide == "24" || t.template_guide == "31") && !ShowBranches(FSession)) continue;
    Templatelist.push_back(std::move(t));
  }
}

}  // namespace quenda
