// The parameters of a saved definition: its single result, its declared saved-report
// parameters, and the compact list the web front end edits.
#include <boost/json.hpp>
#include <cmath>
#include <functional>

#include "core/json/json_helper.h"
#include "core/json/json_keys.h"
#include "core/types/account_exception.h"
#include "helpers/dates/date_text.h"
#include "helpers/numbers/number_text.h"
#include "reports/framework/report.h"
#include "reports/framework/rtd.h"
#include "session/base/option_views.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda {

namespace bj = boost::json;

namespace {

// A lookup whose further chosen entries live in a multi-select companion.
struct Companion {
  // Report 10 has two rows here, so a row is found by this id together with the frame name, never
  // by one of them alone.
  int repid;
  const char* frame;
  const char* multi;
};
// The same frame can have different companions: F_Material goes with F_MultiSelect1 in report 13
// but with F_MultiSelMat in reports 10 and 509.
constexpr Companion kCompanions[] = {{13, "F_Material", "F_MultiSelect1"},
                                     {10, "F_Material", "F_MultiSelMat"},
                                     {10, "F_Class", "F_MultiSelCalsses"},
                                     {25, "Frame_Acc1", "F_MultiSelect1"},
                                     {509, "F_Material", "F_MultiSelMat"}};

// The first row matching both report and frame decides, and nullptr means the lookup stands alone.
// WriteControl and ConvertFromJSParams both ask here, so the lists one joins are the lists the
// other splits.
TJsonControl* CompanionOf(TJsonHelper& form, int repid, const TJsonControl& frame) {
  for (const Companion& c : kCompanions)
    if (c.repid == repid && json::SameText(frame.Controlname(), c.frame)) return form.GetControl(c.multi);
  return nullptr;
}

// The option is kept as text. 100 is passed both as the default of the option and as the fallback
// of the number conversion.
int UserControlsLevel(Tu_session& session) {
  return static_cast<int>(Variant(session.Options().ReadUserOption(4050, "100")).ToInt64(100));
}

// The caller owns the report. Each caller goes on to LoadTemplate or get_param_search before it
// uses the report's form, declaration or result.
std::unique_ptr<TBC_Report> ReportFor(Tu_session& session, int repid, int controlsLevel) {
  return std::make_unique<TBC_Report>(session, repid, true, controlsLevel, 100, 0);
}

// The pointer leads into the given form, so the form must outlive it. A form that is no object, or
// whose "cat" is missing or no array, gives nullptr.
const bj::array* Cats(const bj::value& form) {
  const bj::value* cats = form.is_object() ? json::FindKey(form.get_object(), "cat") : nullptr;
  return cats && cats->is_array() ? &cats->get_array() : nullptr;
}

// Unlike Cats this gives write access: a change made through the pointer changes the parsed form
// itself, which is how the setter below edits it.
bj::array* ControlsOf(bj::value& cat) {
  bj::value* controls = cat.is_object() ? json::FindKey(cat.get_object(), "controls") : nullptr;
  return controls && controls->is_array() ? &controls->get_array() : nullptr;
}

// True also proves that the control is an object, so callers may use get_object on it without
// another check.
bool NameIs(const bj::value& control, const std::string& name) {
  return control.is_object() && json::SameText(json::GetStr(control.get_object(), "controlname"), name);
}

std::string KeyText(const bj::object& control, const std::string& key) {
  const bj::value* v = json::FindKey(control, key);
  if (!v) return "";
  if (v->is_double()) {
    const double d = v->get_double();
    // The bound keeps the cast within int64_t and within the range where a double holds whole
    // numbers exactly. NaN fails the first test and infinity the second.
    if (d == std::floor(d) && std::fabs(d) < 1e15) return std::to_string(static_cast<int64_t>(d));
  }
  return json::ToText(v);
}

// Calls fn(item name, fname, value key) for every declared saved-report parameter.
void ForEachDeclared(const std::string& declaration,
                     const std::function<void(const std::string&, const std::string&, const std::string&)>& fn) {
  // With an error code the parse does not throw on bad text, so an unreadable declaration simply
  // means that fn is not called.
  boost::system::error_code ec;
  bj::value decl = bj::parse(declaration, ec);
  if (ec || !decl.is_object()) return;
  const bj::value* items = json::FindKey(decl.get_object(), "items");
  if (!items || !items->is_array()) return;
  for (const auto& item : items->get_array())
    if (item.is_object())
      fn(json::GetStr(item.get_object(), "name"), json::GetStr(item.get_object(), "fname"),
         json::GetStr(item.get_object(), "value"));
}

// Appends to out in form order. A group has no entry of its own: its members are written by
// recursion at the same level, and a hidden group takes its members with it.
void WriteControl(TJsonHelper& form, int repid, const DateOptions& dates, TJsonControl& c, bj::array& out) {
  if (!c.Visible()) return;
  if (c.ControlType() == ctGroup) {
    for (int i = 0; i < c.SubControlCount(); ++i) WriteControl(form, repid, dates, *c.GetSub(i), out);
    return;
  }
  // ConvertFromJSParams finds the control by this name and chooses how to read the value by this
  // type, so both must go out for every entry.
  bj::object entry{{"type", c.ControlType()}, {"name", c.Controlname()}};
  std::string val, extraval;
  switch (c.ControlType()) {
    case ctFrame: {
      // The companion's entries come first and the lookup's own entry last. Companion ids "5,7"
      // with texts "A,B" and an own id 3 with text "C" give val "5,7,3" and extraval "A,B,C".
      TJsonControl* multi = c.WebMultiSelect() ? CompanionOf(form, repid, c) : nullptr;
      if (multi && !multi->ControlExtraStr1().empty()) {
        extraval = multi->ControlExtraStr1() + ",";
        val = multi->Getvalue().ToString() + ",";
      }
      // An id of 0 means nothing is chosen in the lookup, so it must not add a "0" to the list.
      if (c.Getvalue().ToInt64() != 0) {
        val += c.Getvalue().ToString() + ",";
        extraval += c.GetStrVal() + ",";
      }
      // Each part was added with a comma behind it, so one trailing comma is cut from both lists.
      if (!val.empty()) {
        val.pop_back();
        if (!extraval.empty()) extraval.pop_back();
      }
      break;
    }
    case ctDate:
    case ctTime: {
      const Variant v = c.Getvalue();
      // A value not held as a DateTime is taken as a day number, the fraction being the time of
      // day.
      const TDateTime d = v.kind() == Variant::Kind::DateTime ? v.AsDateTime() : TDateTime(v.ToFloat());
      // In the session's format, the one the list is read back with, so that a Hijri session's
      // dates come back as they went out.
      val = c.ControlType() == ctDate ? Date2Str(dates, d) : Time2Str(dates, d);
      entry["enabled"] = c.GetBoolVal();
      break;
    }
    default:
      val = c.Getvalue().ToString();
  }
  entry["val"] = val;
  entry["extraval"] = extraval;
  out.push_back(std::move(entry));
}

}  // namespace

// A definition with id 0 is refused before a report is built. Otherwise the saved parameters are
// loaded into the form first, because DoSearchOneResult is given none of its own.
std::string TBC_RTD::ExecuteRtd() {
  if (RTD_ID == 0) throw EAccountException::CreateTerm(6388, 1291);
  auto report = ReportFor(Session(), RTD_Type, 100);
  report->LoadTemplate(RTD_Type, 0, RTD_Params, false);
  return report->DoSearchOneResult();
}

// Each declared parameter takes its value from the first control of that name, looking at a
// control before its SubControls. A property Store whose IntVal is 5 gives
// [{'prop':'Store','value':'5'}]; a name that is not in the form gives no entry.
std::string TBC_RTD::RTD_Extraxted_properties() {
  auto report = ReportFor(Session(), RTD_Type, 100);
  report->LoadTemplate(RTD_Type, 0, RTD_Params, false);
  const DateOptions dates = DateOptionsOf(Session().Options());
  boost::system::error_code ec;
  const bj::value form = bj::parse(RTD_Params, ec);
  std::string text = "[";
  ForEachDeclared(report->GetExtractedRtdParams(),
                  [&](const std::string& name, const std::string& fname, const std::string& key) {
                    // Text that failed to parse leaves no categories to search, so the result is
                    // then "[]".
                    const bj::array* cats = ec ? nullptr : Cats(form);
                    if (!cats) return;
                    for (const auto& cat : *cats) {
                      const bj::value* controls = cat.is_object() ? json::FindKey(cat.get_object(), "controls") : nullptr;
                      if (!controls || !controls->is_array()) continue;
                      for (const auto& c : controls->get_array()) {
                        std::string value;
                        bool found = NameIs(c, name);
                        if (found) value = KeyText(c.get_object(), key);
                        const bj::value* subs = c.is_object() ? json::FindKey(c.get_object(), "SubControls") : nullptr;
                        if (!found && subs && subs->is_array()) {
                          for (const auto& s : subs->get_array()) {
                            if (!NameIs(s, name)) continue;
                            found = true;
                            // DateVal is a day number in the form. It is shown with the session's
                            // date options, the same ones the setter uses to read a date.
                            value = key == "DateVal"
                                        ? Date2Str(dates, TDateTime(json::GetFloat(s.get_object(), "DateVal")))
                                        : KeyText(s.get_object(), key);
                            break;
                          }
                        }
                        if (found) {
                          text += "{'prop':'" + fname + "','value':'" + value + "'},";
                          // This leaves the callback, not the method, so a parameter gives at most
                          // one entry and the next declared one still gets its turn.
                          return;
                        }
                      }
                    }
                  });
  // A size above 1 means at least one entry was added, so the character removed is its comma and
  // not the opening bracket.
  if (text.size() > 1) text.pop_back();
  return text + "]";
}

// RTD_Params is replaced only at the very end. Text that does not parse throws, and a value that
// is no array returns early; both leave the saved parameters as they were.
void TBC_RTD::SetRTD_Extraxted_properties(const std::string& Value) {
  auto report = ReportFor(Session(), RTD_Type, 100);
  report->LoadTemplate(RTD_Type, 0, RTD_Params, false);
  const std::string declaration = report->GetExtractedRtdParams();
  const DateOptions dates = DateOptionsOf(Session().Options());
  bj::value form = bj::parse(RTD_Params);
  const bj::value values = bj::parse(Value);
  if (!values.is_array() || !form.is_object()) return;
  for (const auto& element : values.get_array()) {
    if (!element.is_object()) continue;
    const std::string prop = json::GetStr(element.get_object(), "prop");
    const std::string given = json::GetStr(element.get_object(), "value");
    std::string name, key;
    // The scan does not stop at a match, so the last of several declarations with the same fname
    // decides.
    ForEachDeclared(declaration, [&](const std::string& n, const std::string& f, const std::string& k) {
      if (f == prop) name = n, key = k;
    });
    // An unknown property leaves name empty and is skipped, as is a parameter kept under any key
    // other than IntVal or DateVal.
    if (name.empty() || (key != "IntVal" && key != "DateVal")) continue;
    auto write = [&](bj::value& control) {
      // A date is stored as its day number, not as text, because the getter reads DateVal back as
      // a float.
      bj::value v = key == "IntVal" ? bj::value(Variant(given).ToInt64(0))
                                     : bj::value(Str2Date(dates, given, TDateTime()).Value());
      json::PutKey(control.get_object(), key, std::move(v));
    };
    bj::value* cats = json::FindKey(form.get_object(), "cat");
    if (!cats || !cats->is_array()) continue;
    for (auto& cat : cats->get_array()) {
      bj::array* controls = ControlsOf(cat);
      if (!controls) continue;
      bool done = false;
      for (auto& c : *controls) {
        if (NameIs(c, name)) write(c);
        bj::value* subs = c.is_object() ? json::FindKey(c.get_object(), "SubControls") : nullptr;
        if (!subs || !subs->is_array()) continue;
        for (auto& s : subs->get_array()) {
          if (!NameIs(s, name)) continue;
          write(s);
          done = true;
          break;
        }
        if (done) break;
      }
    }
  }
  RTD_Params = bj::serialize(form);
}

// Loads the parameters into the report's form and then walks that form, so the list follows the
// order of the form, not of the given text.
std::string TBC_RTD::ConvertToJSParams(Tu_session& session, int repid, const std::string& params) {
  auto report = ReportFor(session, repid, UserControlsLevel(session));
  report->LoadTemplate(repid, 0, params, false);
  TJsonHelper& form = report->json;
  const DateOptions dates = DateOptionsOf(session.Options());
  bj::array controls;
  for (int i = 0; i < form.GetCatCount(); ++i) {
    TControlsCat* cat = form.GetCat(i);
    const int count = cat->GetControlCount();
    // A category made up only of multi-select frames is passed over, as are empty and hidden ones.
    // The choices of a known companion already travel in the entry of its lookup.
    if (count == 0 || cat->ControlCountByType(ctFrameMultiSelect) == count || !cat->Visible()) continue;
    for (int j = 0; j < count; ++j) WriteControl(form, repid, dates, *cat->GetControl(j), controls);
  }
  return bj::serialize(bj::object{{"controls", std::move(controls)}});
}

// Starts from the report's own form and lays the list over it, so a control the list does not name
// keeps the value the form gave it.
std::string TBC_RTD::ConvertFromJSParams(Tu_session& session, int repid, const std::string& params) {
  auto report = ReportFor(session, repid, UserControlsLevel(session));
  report->get_param_search(false, true, false);
  TJsonHelper& form = report->json;
  const DateOptions dates = DateOptionsOf(session.Options());
  const NumberOptions numbers = NumberOptionsOf(session.Options());
  const bj::value list = bj::parse(params);
  const bj::value* controls = list.is_object() ? json::FindKey(list.get_object(), "controls") : nullptr;
  // A parsed list without a controls array gives the form back unchanged, whereas text that is not
  // JSON has already thrown above.
  if (!controls || !controls->is_array()) return form.AsString(true);
  for (const auto& v : controls->get_array()) {
    if (!v.is_object()) continue;
    const bj::object& e = v.get_object();
    const bj::value* type = json::FindKey(e, "type");
    // An entry without a usable type ends the whole conversion, even if its name is unknown,
    // whereas an entry that is no object or names no control is merely skipped.
    if (!type || !(type->is_number() || type->is_string())) throw std::invalid_argument("a control without a type");
    const int kind = static_cast<int>(Variant(json::ToText(type)).AsInt64());
    const std::string val = json::GetStr(e, "val"), extra = json::GetStr(e, "extraval");
    TJsonControl* c = form.GetControl(json::GetStr(e, "name"));
    if (!c) continue;
    switch (kind) {
      case ctFrame: {
        TJsonControl* multi = c->WebMultiSelect() ? CompanionOf(form, repid, *c) : nullptr;
        if (multi) {
          // With a companion, an empty val leaves both controls untouched. Without one, the lookup
          // is set from the empty text.
          if (val.empty()) break;
          const size_t comma = val.find(','), xcomma = extra.find(',');
          // The first id goes to the lookup and the rest to the companion: "5,7,3" gives 5 and
          // "7,3". Without a comma, substr takes the whole text and the companion is not written.
          c->Setvalue(Variant(val.substr(0, comma)).ToInt64(0));
          c->SetStrVal(extra.substr(0, xcomma));
          if (comma != std::string::npos) {
            multi->Setvalue(val.substr(comma + 1));
            multi->SetControlExtraStr1(xcomma == std::string::npos ? "" : extra.substr(xcomma + 1));
          }
        } else {
          c->Setvalue(Variant(val).ToInt64(0));
          c->SetStrVal(extra);
        }
        break;
      }
      case ctEditFloat: c->Setvalue(MyFloat(numbers, val, 0)); break;
      case ctEditInteger: c->Setvalue(Variant(val).ToInt64(0)); break;
      case ctDate: {
        const int y = static_cast<int>(json::GetInt(e, "Vyear")), m = static_cast<int>(json::GetInt(e, "Vmonth")),
                  d = static_cast<int>(json::GetInt(e, "Vday"));
        TDateTime date = TDateTime::IsValidDate(y, m, d) ? TDateTime::FromDate(y, m, d) : TDateTime();
        // The separate year, month and day come first. The text val is read only when they form no
        // valid date or give day 0, and a val of "0" means no date.
        if (date.Value() == 0) date = val == "0" ? TDateTime() : Str2Date(dates, val, TDateTime());
        c->Setvalue(date);
        c->SetBoolVal(json::GetStr(e, "enabled") == "true");
        break;
      }
      case ctTime: {
        // 30 December 1899 is day 0 of TDateTime, so the value holds only the time of day:
        // 12:00:00 is 0.5.
        const TDateTime t = val == "0" ? TDateTime()
                                       : TDateTime::FromDateTime(1899, 12, 30, static_cast<int>(json::GetInt(e, "valh")),
                                                                 static_cast<int>(json::GetInt(e, "valm")),
                                                                 static_cast<int>(json::GetInt(e, "vals")));
        c->Setvalue(t);
        c->SetBoolVal(json::GetStr(e, "enabled") == "true");
        break;
      }
      default:
        c->Setvalue(val);
    }
  }
  return form.AsString(true);
}

}  // namespace quenda
