// The catalogue of dashboard sections: each function id's name and parameter form, and the
// groups of sections a user can add.
#include <boost/json.hpp>
#include <vector>

#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "reports/dashboard/dashboard.h"
#include "reports/dashboard/section_kinds_p.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_list.h"
#include "reports/framework/report_sql.h"
#include "session/base/session.h"

namespace quenda {

namespace bj = boost::json;

namespace {

// The position in the array is the function id, so rows must not be removed or reordered; a new id
// goes at the end. Row 4, for example, is a pie chart that needs menu item 25 and is named by term
// 4786.
const TSectionKind kKinds[] = {
    {2, "", 0, 0},         {2, "", 0, 0},         {2, "", 0, 0},          {1, "", 0, 0},          // 0-3
    {2, "pie", 25, 4786},  {2, "pie", 25, 4787},  {2, "column", 25, 4788}, {2, "column", 25, 4789},  // 4-7
    {2, "column", 25, 4790}, {2, "bar", 187, 2718}, {2, "bar", 187, 2720}, {1, "", 25, 4793},      // 8-11
    {1, "", 187, 1618},    {1, "", 187, 4795},    {2, "bar", 13, 2391},   {2, "bar", 206, 4796},    // 12-15
    {2, "bar", 25, 4797},  {0, "", 488, 0},       {2, "", 509, 8116},     {2, "", 509, 8122},       // 16-19
    {2, "", 509, 8117},    {2, "", 509, 8118},    {2, "", 509, 8119},     {2, "", 509, 8120},       // 20-23
    {2, "", 509, 8121},    {1, "", 710, 1884},    {1, "", 16, 3179},      {1, "", 2, 8304},         // 24-27
    {2, "", 428, 1672},    {1, "", 488, 4798},    {3, "", 0, 0},          {2, "pie", 187, 1679},    // 28-31
    {1, "", 524, 1967},    {0, "", 0, 0},                                                            // 32-33
};

// One control of a section's form: a lookup (name, search tag, caption, multi-select, mandatory)
// or one of the shared kinds.
enum class C { Period, Currency, CurrencyId, Lookup, Count, Duration, GroupByDate, Status, MatType, From, To,
               DaysCount, DaysCountInt };
// The defaults let kinds with a fixed name and caption be written as just {C::Period}. The braces
// elsewhere fill the fields by position, so their order matters.
struct Ctl {
  C kind;
  const char* name = "";
  int tag = 0, caption = 0;
  bool multi = false, mandatory = false;
};

// The two flags are easy to swap: the first allows several values, the second makes the field
// required.
Ctl L(const char* name, int tag, int caption, bool multi = false, bool mandatory = false) {
  return {C::Lookup, name, tag, caption, multi, mandatory};
}
const Ctl kMats = L("mats", 11, 502, true), kClasses = L("classes", 14, 1704, true),
          kSalesmen = L("salesmen", 37, 553, true), kSalesmenGrp = L("salesmengrp", 120, 1706, true),
          kCustGroups = L("custgroups", 33, 20, true);
const Ctl kPeriod{C::Period}, kCurrency{C::Currency}, kGroupByDate{C::GroupByDate}, kCount{C::Count};

// The order in each list is the order of the fields on the form. Ids without parameters, such as
// 13, and ids outside the catalogue both give an empty list.
std::vector<Ctl> ControlsOf(int id) {
  switch (id) {
    case 4: return {kPeriod, kCurrency, L("ids", 2, 2848, true)};
    case 5: return {kPeriod, kCurrency, L("ids", 2, 282, true)};
    // Both lookups end in true, true: each takes several accounts and neither may be left empty.
    case 6: return {kCurrency, L("outids", 2, 282, true, true), L("inids", 2, 2848, true, true)};
    case 7: return {kCurrency, L("ids", 2, 2848, true)};
    case 8: return {kCurrency, L("ids", 2, 282, true)};
    case 9: case 10: case 14: return {kPeriod, kCount};
    case 11: return {L("ids", 23, 280, true, true)};
    case 12: return {L("clients", 9, 132, true, true), kCurrency};
    case 15: return {kPeriod, L("ccs", 1, 4589, true, true)};
    case 16: return {kPeriod, kCurrency, L("ids", 78, 2849, true)};
    case 18: case 19: return {kMats, kClasses, kSalesmen, kSalesmenGrp, kPeriod, kGroupByDate};
    case 20: return {kMats, kClasses, kSalesmen, kSalesmenGrp, kCustGroups, kPeriod, kGroupByDate};
    case 21: return {kMats, kClasses, kSalesmen, kPeriod, kGroupByDate};
    case 22: return {kMats, kClasses, kSalesmenGrp, kPeriod, kGroupByDate};
    case 23: return {kClasses, kSalesmen, kSalesmenGrp, kCustGroups, kPeriod, kGroupByDate};
    case 24: return {kMats, kClasses, kSalesmen, kSalesmenGrp, kCustGroups, kPeriod, kGroupByDate};
    case 25:
      return {{C::Status}, {C::From}, {C::To}, {C::DaysCount}, L("store", 78, 185), L("branch", 78, 61),
              L("mats", 78, 502, true), L("classes", 78, 53, true)};
    // DaysCountInt produces the same parameter name, "dayscount", as the DaysCount of id 25, but
    // as a whole number and with another caption.
    case 26: return {L("store", 78, 185), L("classes", 78, 1704), {C::DaysCountInt}};
    case 27: return {L("groups", 33, 20), L("salesman", 37, 190), kPeriod};
    case 28: return {{C::CurrencyId}};
    // Duration takes its name, caption and mandatory flag from the entry, so it is required here
    // and optional for id 32.
    case 29: return {L("accid", 23, 1338), L("ids", 91, 1289, true), {C::Duration, "duration", 0, 2934, false, true}};
    case 31: return {kPeriod, L("ids", 9, 132, true, true)};
    case 32: return {{C::MatType}, {C::Duration, "duration", 0, 2934}};
    default: return {};
  }
}

void AddControl(TReportForm& f, const Ctl& c) {
  Tu_session& s = f.Session();
  // There is no default label, so a kind added to C without a case here would put nothing on the
  // form.
  switch (c.kind) {
    case C::Period:
      f.Period("periodid", 5);
      break;
    case C::Currency:
    case C::CurrencyId: {
      TBc_AccFunctions& acc = AccFunctions(s);
      const int basic = acc.GetBasicCurrencyId();
      // The two currency kinds differ only in the parameter name, "cur" or "curid", which must
      // match what the widget reads. Both start with the basic currency, given as id and as code.
      f.Frame({.name = c.kind == C::Currency ? "cur" : "curid", .caption = 135, .level = 5, .mandatory = true,
               .tag = 21, .defaultId = basic, .defaultText = acc.GetCurrencyCode(basic)});
      break;
    }
    case C::Lookup:
      // Unlike the currency field, a lookup starts without a default, so a mandatory one has to be
      // filled in by the user.
      f.Frame({.name = c.name, .caption = c.caption, .level = 5, .mandatory = c.mandatory, .tag = c.tag,
               .multi = c.multi});
      break;
    case C::Count: f.Int({.name = "count", .caption = 278, .def = 0}); break;
    case C::Duration: f.Int({.name = c.name, .caption = c.caption, .mandatory = c.mandatory, .def = 0}); break;
    case C::DaysCountInt: f.Int({.name = "dayscount", .caption = 5408, .def = 0}); break;
    case C::GroupByDate:
      // The caption joins two terms with a space, so it is passed as finished text and not as a
      // term id.
      f.Check({.name = "groupbydate", .captionText = TermText(6752) + " " + TermText(24), .def = false});
      break;
    case C::Status:
      f.Combo({.name = "statustype", .caption = 2291,
               .items = TermItems({{2089, 0}, {2088, 1}, {2087, 2}, {2090, 3}, {82, 4}, {2091, 5}}, 0)});
      break;
    case C::MatType: f.Combo({.name = "mattype", .caption = 251, .items = TermItems({{29, 1}, {28, 2}}, 1)}); break;
    case C::From: f.Float({.name = "fromval", .caption = 226, .def = 0}); break;
    case C::To: f.Float({.name = "toval", .caption = 227, .def = 0}); break;
    case C::DaysCount: f.Float({.name = "dayscount", .caption = 907, .def = 0}); break;
  }
}

// Parses the description back into a value so that it nests as an object in the catalogue and not
// as quoted text. Text that cannot be parsed becomes an empty object, which keeps the rest of the
// list usable.
bj::value Description(Tu_session& session, int id) {
  boost::system::error_code ec;
  bj::value v = bj::parse(TDC_section::SectionConfDescription(session, id), ec);
  return ec ? bj::value(bj::object()) : v;
}

}  // namespace

// The bounds check makes any int acceptable, including a function id read from a stored row: -1
// and 34 both give null, as the table covers 0 to 33.
const TSectionKind* SectionKind(int func_id) {
  return func_id >= 0 && func_id < static_cast<int>(std::size(kKinds)) ? &kKinds[func_id] : nullptr;
}

std::string TDC_section::SectionConfDescription(Tu_session& Session, int functionid) {
  bj::object out{{"funcid", functionid}};
  TJsonHelper form;
  TReportForm f(Session, form);
  // The category has to be opened before the controls, which are placed inside it; a section
  // without controls still has this one, empty.
  f.Category("general", 133);
  const std::vector<Ctl> controls = ControlsOf(functionid);
  const TSectionKind* kind = SectionKind(functionid);
  // Id 13 takes no parameters but is a section a user can add, so it is let through by number to
  // get its name. Id 30 has neither controls nor a name term, and its description has no "name"
  // member.
  if ((!controls.empty() || functionid == 13) && kind && kind->name) out["name"] = TermText(kind->name);
  for (const Ctl& c : controls) AddControl(f, c);
  // The form is produced as text and parsed again so that "controls" is nested JSON.
  out["controls"] = bj::parse(form.AsString(true));
  return bj::serialize(out);
}

std::string TDC_db::get_available_sections() {
  // Items keep the order of the id list, so the lists below also set the order in which sections
  // are offered.
  auto group = [&](int term, std::initializer_list<int> ids) {
    bj::array items;
    for (int id : ids) items.push_back(Description(FSession, id));
    return bj::object{{"groupname", TermText(term)}, {"items", std::move(items)}};
  };
  bj::array groups;
  groups.push_back(group(523, {6, 4, 5, 8, 7, 16, 9, 31, 10, 14, 15, 28}));
  groups.push_back(group(1423, {11, 12, 13, 25, 26, 27, 29, 32}));
  // Id 24 splits sales by branch, so it is offered only when branches are shown.
  bj::object sales = ShowBranches(FSession) ? group(2392, {18, 19, 20, 21, 22, 23, 24})
                                            : group(2392, {18, 19, 20, 21, 22, 23});
  groups.push_back(std::move(sales));
  TBC_Reports reports(FSession, 100, 100);
  // Fills Reportlist, which the loop below reads, so it has to come first.
  reports.GetList(TResultType::RTTotal);
  bj::array rtd;
  for (const auto& r : reports.Reportlist)
    rtd.push_back(bj::object{{"funcid", 30}, {"reportid", r->ReportId()}, {"name", r->ReportName()}});
  groups.push_back(bj::object{{"groupname", "RTD"}, {"items", std::move(rtd)}});
  return bj::serialize(groups);
}

}  // namespace quenda
