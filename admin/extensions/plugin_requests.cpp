// Host data requests of the plug-in libraries (AccGetDataVar): values only the host can give,
// asked by procedure name. The procedures here need only the session; libraries higher up
// (stock prices and balances, bills, currencies, custom fields) add theirs with
// RegisterPluginProcedure.
#include "admin/extensions/plugin_requests.h"

#include <boost/json.hpp>
#include <map>
#include <set>
#include <stdexcept>

#include "common/numbers.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/types/account_exception.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/branch/branch.h"
#include "session/base/sql_names.h"
#include "helpers/functions/functions.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "admin/extensions/ptp_launcher.h"
#include "admin/users/editing_list.h"
#include "admin/extensions/plugin_json_p.h"

namespace quenda {

namespace bj = boost::json;

namespace {

// Being local to the function, the map is built on first use, so other libraries can register
// during static initialization in any order. It holds two kinds of keys: plain names, and names in
// braces for procedures reached by a JSON request.
std::map<std::string, TPluginProcedure>& Procedures() {
  static std::map<std::string, TPluginProcedure> map;
  return map;
}

std::set<std::string>& ListProcedures() {
  static std::set<std::string> names;
  return names;
}

// Field names that reach SQL: plain, optionally table-qualified, identifiers only.
bool PlainField(const std::string& name) {
  // "bill.br_id" is checked as "bill" and "br_id". Only the first dot splits, so in "a.b.c" the
  // second check gets "b.c".
  const size_t dot = name.find('.');
  if (dot == std::string::npos) return IsPlainName(name);
  return IsPlainName(std::string_view(name).substr(0, dot)) && IsPlainName(std::string_view(name).substr(dot + 1));
}

// Lets a library give a switch either as a JSON boolean or as a number, where anything but 0 is
// on.
bool Flag(const Variant& v) { return v.kind() == Variant::Kind::Bool ? v.AsBool() : v.ToInt64() != 0; }

// The column names of the currency conversions, asked after their own first parameters.
struct CurrencyFields {
  std::string equal, cur, val;
  bool bulletin = true;
  bool plain = false;
};

// An empty name is accepted, so plain means that each name given is a proper field. The names end
// up in SQL text, and callers must test plain before they use them.
CurrencyFields ReadCurrencyFields(const TOnGetValue& get) {
  CurrencyFields f;
  f.equal = get("curequalfield", vtString, "").ToString();
  f.bulletin = Flag(get("checkcurrencybulletin", vtboolean, true));
  f.cur = get("curfield", vtString, "").ToString();
  f.val = get("valfield", vtString, "").ToString();
  f.plain = (f.equal.empty() || PlainField(f.equal)) && (f.cur.empty() || PlainField(f.cur)) &&
            (f.val.empty() || PlainField(f.val));
  return f;
}

constexpr int kPluginRecordTypes = 99000000;
constexpr int kBadRequestCode = 1460;
constexpr int kBadValueCode = 1461;
constexpr int kNotJsonObjectTerm = 10561;
constexpr int kNotDateTerm = 10563;

// The members of a JSON request; anything but one well-formed object is refused.
bj::object RequestObject(const std::string& text) {
  boost::system::error_code ec;
  bj::value v = bj::parse(text, ec);
  if (ec || !v.is_object()) throw EAccountException::CreateTerm(kNotJsonObjectTerm, kBadRequestCode);
  // as_object returns a reference into the local value; the move hands its members to the caller
  // without copying them.
  return std::move(v.as_object());
}

// Serves as the default wherever a library leaves out "brid"; without a branch object it is 0.
int BranchId(Tu_session& s) { return s.Branch() ? s.Branch()->br_id : 0; }

// Stores the result and reports success in one expression. A procedure that returns without it
// leaves the caller's ResultVar as it was.
TCallResult Value(Variant& out, Variant v) {
  out = std::move(v);
  return crOk;
}

// Runs once, at the first AccGetDataVar. The assignments replace entries of the same name
// registered before that; a later registration replaces the built-in one. Names are compared
// exactly, including case, as in "getbillStatus".
void RegisterBuiltIns() {
  auto& p = Procedures();
  p["checkifbranchislocked"] = [](Tu_session& s, const TOnGetValue& get, Variant& r) {
    const int brid = static_cast<int>(get("brid", vtInteger, BranchId(s)).ToInt64());
    return Value(r, s.Branch() && s.Branch()->CheckIfbranchIsLocked(brid));
  };
  p["getcurrentbranch"] = [](Tu_session& s, const TOnGetValue&, Variant& r) { return Value(r, BranchId(s)); };
  p["getcurrentlang"] = [](Tu_session& s, const TOnGetValue&, Variant& r) { return Value(r, s.lang_id()); };
  p["getcurrentloginname"] = [](Tu_session& s, const TOnGetValue&, Variant& r) {
    return Value(r, s.user().Login_Name);
  };
  p["isclosedfile"] = [](Tu_session& s, const TOnGetValue&, Variant& r) { return Value(r, s.Options().IsClosedFile); };
  p["useadvancedgrid"] = [](Tu_session&, const TOnGetValue&, Variant& r) { return Value(r, true); };
  for (const auto& [name, type] : {std::pair{"getinsuraceclasslist", "2"}, std::pair{"getinsuracematlist", "1"}}) {
    const std::string sql =
        std::string("select group_concat(distinct(`insurance_class_det`.`mat_id`)) from insurance_class_det "
                    "where mat_type=") + type;
    // The query text is captured by value because the procedure outlives this loop.
    p[name] = [sql](Tu_session& s, const TOnGetValue&, Variant& r) {
      return Value(r, s.Connection().RunSelect(sql, "").ToString());
    };
  }
  p["getbillStatus"] = [](Tu_session& s, const TOnGetValue& get, Variant& r) {
    const int64_t id = get("bill_id", vtInteger, 0).ToInt64();
    // The id has passed through ToInt64, so only a number can enter the query, whatever the
    // library sent.
    return Value(r, s.Connection().RunSelect("select bill_status from bill where bill_id=" + std::to_string(id), 0));
  };
  p["getdefaultcashaccforbranch"] = [](Tu_session& s, const TOnGetValue& get, Variant& r) {
    const int def = static_cast<int>(get("defcashacc", vtInteger, 0).ToInt64());
    const int brid = static_cast<int>(get("brid", vtInteger, BranchId(s)).ToInt64());
    return Value(r, s.Branch() ? s.Branch()->GetDefaultCashAccForBranch(brid, def) : def);
  };
  p["addbranchconditiontosql"] = [](Tu_session& s, const TOnGetValue& get, Variant& r) {
    const std::string field = get("fieldname", vtString, "").ToString();
    // The field name becomes part of the SQL condition, so it is checked before the branch object
    // sees it. Without a branch object the answer is also crNoPermison, not an empty condition.
    if (!PlainField(field) || !s.Branch()) return crNoPermison;
    return Value(r, s.Branch()->addbranchConditionToSql(field, nullptr, "", "and"));
  };
  p["addbranchsonstosql"] = [](Tu_session& s, const TOnGetValue& get, Variant& r) {
    const std::string field = get("fieldname", vtString, "").ToString();
    const int brid = static_cast<int>(get("brid", vtInteger, BranchId(s)).ToInt64());
    if (!PlainField(field) || !s.Branch()) return crNoPermison;
    return Value(r, s.Branch()->addbranchSonsoSql(brid, field, nullptr, nullptr, "and"));
  };
  p["showbranch"] = [](Tu_session& s, const TOnGetValue&, Variant& r) {
    return Value(r, s.Branch() && s.Branch()->ShowBranch());
  };
  p["showexceptions"] = [](Tu_session& s, const TOnGetValue&, Variant& r) { return Value(r, s.ShowExceptions ? 1 : 0); };
  p["gettaxfilename"] = [](Tu_session& s, const TOnGetValue&, Variant& r) { return Value(r, s.SessionCountryId()); };
  // A missing "isenabled" counts as false and so switches the option off. No value is returned,
  // only crOk.
  p["settaxenabled"] = [](Tu_session& s, const TOnGetValue& get, Variant&) {
    const bool on = Flag(get("isenabled", vtboolean, false));
    s.Options().SaveOption("TaxModuleEnabled", on ? "1" : "0", "branch_a_options");
    return crOk;
  };
  p["getcurequal"] = [](Tu_session& s, const TOnGetValue& get, Variant& r) {
    // The date is read before the check for AccFunctions, so an unusable date raises an exception
    // even in a session that could not convert currencies anyway.
    const TDateTime date = PluginDateParam(get, "date", Now());
    const int id = static_cast<int>(get("id", vtInteger, 0).ToInt64());
    if (!s.AccFunctions()) return crUnknown;
    return Value(r, s.AccFunctions()->GetCurEqual(id, date));
  };
  p["correctfieldcurrency"] = [](Tu_session&, const TOnGetValue& get, Variant& r) {
    const int cur = static_cast<int>(get("curid", vtInteger, 1).ToInt64());
    const double equal = get("curequalid", vtFloat, 1.0).ToFloat(1);
    const CurrencyFields f = ReadCurrencyFields(get);
    if (!f.plain) return crNoPermison;
    return Value(r, TDc_AccFunctions::CorrectFieldCurrency(f.val, f.cur, f.equal, cur, equal, f.bulletin, ""));
  };
  // Here "curid" and "curequalid" name columns, unlike in "correctfieldcurrency", where they are
  // numbers. They therefore have to pass PlainField as well.
  p["correctfieldcurrency2"] = [](Tu_session&, const TOnGetValue& get, Variant& r) {
    const std::string cur = get("curid", vtString, "currency.Cur_id").ToString();
    const std::string equal = get("curequalid", vtString, "currency.Cur_Equal").ToString();
    const CurrencyFields f = ReadCurrencyFields(get);
    if (!f.plain || !PlainField(cur) || !PlainField(equal)) return crNoPermison;
    return Value(r, TDc_AccFunctions::CorrectFieldCurrency(f.val, f.cur, f.equal, cur, equal, f.bulletin, ""));
  };
  // A refusal comes as an exception, not as a result code. Either check is skipped if the session
  // lacks the object for it.
  p["checkinsupcards"] = [](Tu_session& s, const TOnGetValue&, Variant&) {
    if (s.Functions()) s.Functions()->CheckInUpCard(0);
    if (s.Ptp() && !s.Ptp()->AllowPcToAddCard(0)) throw EAccountException::CreateTerm(4808, 1408);
    return crOk;
  };
  // Libraries lock records of their own kinds, kept apart from the host's above 99000000.
  p["addtoeditlist"] = [](Tu_session& s, const TOnGetValue& get, Variant&) {
    const int waiter = static_cast<int>(get("waiterid", vtInteger, 0).ToInt64());
    const int64_t object = get("objectid", vtInteger, 0).ToInt64();
    const std::string record = get("recordid", vtString, "").ToString();
    const int type = static_cast<int>(get("recordtype", vtInteger, 0).ToInt64());
    // Record type 5 of a library is stored as 99000005.
    if (s.EditingList()) s.EditingList()->Add(kPluginRecordTypes + type, record, nullptr, waiter, object);
    return crOk;
  };
  p["deletefromeditlist"] = [](Tu_session& s, const TOnGetValue& get, Variant&) {
    const std::string record = get("recordid", vtString, "").ToString();
    const int type = static_cast<int>(get("recordtype", vtInteger, 0).ToInt64());
    // The offset must be the same as in "addtoeditlist", or the entry would not be found. Waiter
    // and object play no part in the removal.
    if (s.EditingList()) s.EditingList()->Delete(kPluginRecordTypes + type, record);
    return crOk;
  };
  p["displayversion"] = [](Tu_session& s, const TOnGetValue&, Variant& r) {
    return Value(r, s.Functions() ? s.Functions()->DisplayVersion() : std::string());
  };
  p["getoptions"] = [](Tu_session& s, const TOnGetValue&, Variant& r) {
    return Value(r, std::string(bj::serialize(s.Options().AsJson())));
  };
  p["syncserver"] = [](Tu_session& s, const TOnGetValue&, Variant& r) {
    return Value(r, s.Ptp() && s.Ptp()->ExportServerInfo);
  };
}

// Text that is not a JSON object raises an exception, while an object without a textual
// "procedurename" gives crUnknown. The two names handled here come before the registered ones, so
// a JSON procedure registered as "getoption" or "pluginhavesync" is not reached.
TCallResult JsonProcedure(Tu_session& s, const std::string& text, Variant& r) {
  const bj::object o = RequestObject(text);
  const bj::value* name = o.if_contains("procedurename");
  if (!name || !name->is_string()) return crUnknown;
  if (*name == "getoption") {
    // The option's value as text; an unknown name gives an empty text.
    const bj::value* option = o.if_contains("optionname");
    const bj::object options = s.Options().AsJson();
    const bj::value* v = option && option->is_string() ? options.if_contains(option->as_string()) : nullptr;
    if (!v) return Value(r, std::string());
    // Text is returned without quotes; other kinds are written as JSON, so 5 gives "5" and true
    // gives "true".
    return Value(r, v->is_string() ? std::string(v->as_string()) : std::string(bj::serialize(*v)));
  }
  if (*name == "pluginhavesync") {
    const int id = o.contains("pluginid") ? plugin_json::AsInt(o.at("pluginid")) : 0;
    // Without Ptp the reference binds to an empty temporary array, whose life it extends to the
    // end of the block. The search then finds nothing and the answer is false.
    const auto& arr = s.Ptp() ? s.Ptp()->SyncPluginArr : IntArray{};
    return Value(r, std::find(arr.begin(), arr.end(), id) != arr.end());
  }
  // The braces keep the two kinds apart: {"procedurename": "x"} finds only the key "{x}", never a
  // plain procedure x.
  if (const auto it = Procedures().find("{" + std::string(name->as_string()) + "}"); it != Procedures().end())
    return it->second(s, [&o](const std::string& key, TValueType type, const Variant& def) {
      // The default applies only to a missing member; an explicit null arrives as a null Variant.
      // The callback refers to the local request object, so a procedure must not keep it beyond
      // the call.
      return o.contains(key) ? plugin_json::ToVariant(o.at(key), type) : def;
    }, r);
  return crUnknown;
}

}  // namespace

void RegisterPluginProcedure(const std::string& name, TPluginProcedure procedure) {
  Procedures()[name] = std::move(procedure);
}

void RegisterPluginJsonProcedure(const std::string& name, TPluginProcedure procedure) {
  Procedures()["{" + name + "}"] = std::move(procedure);
}

// The procedure is callable like any plain one; the extra entry only lets IsPluginListProcedure
// tell it apart.
void RegisterPluginListProcedure(const std::string& name, TPluginProcedure procedure) {
  RegisterPluginProcedure(name, std::move(procedure));
  ListProcedures().insert(name);
}

bool IsPluginListProcedure(const std::string& name) { return ListProcedures().contains(name); }

// Leaves only by exception. PluginDateParam relies on this, having no return after the call.
void RefusePluginValue(int term_id, const std::string& name, const Variant& value) {
  throw EAccountException::CreateErrCode(TermText(term_id) + " " + name + ": " + QuotedHead(value.AsString()),
                                         kBadValueCode);
}

// Null gives the default, but a value that cannot be read as a date is refused with its name and
// text instead of being replaced silently. Only invalid_argument is turned into that refusal;
// other exceptions pass through.
TDateTime PluginDateParam(const TOnGetValue& GetParametersProc, const std::string& name, TDateTime def) {
  const Variant v = GetParametersProc(name, vtDate, def);
  if (v.IsNull()) return def;
  try {
    return v.AsDateTime();
  } catch (const std::invalid_argument&) {
    RefusePluginValue(kNotDateTerm, name, v);
  }
}

TCallResult TDC_Plugin::AccGetDataVar(const std::string& ProcedureName, const TOnGetValue& GetParametersProc,
                                      Variant& ResultVar) {
  // The initializer of a static local runs once, even with several threads arriving together, so
  // the built-ins are in the map before the first lookup.
  static const bool registered = (RegisterBuiltIns(), true);
  (void)registered;
  // Text starting with a brace skips this lookup; otherwise the bare text "{x}" would match the
  // key of a JSON procedure.
  if (ProcedureName.empty() || ProcedureName.front() != '{') {
    const auto it = Procedures().find(ProcedureName);
    if (it != Procedures().end()) {
      // Without a callback each parameter takes its default, so the procedures can ask without
      // testing for an empty function.
      TOnGetValue ask = GetParametersProc ? GetParametersProc
                                          : TOnGetValue([](const std::string&, TValueType, const Variant& d) { return d; });
      return it->second(FSession, ask, ResultVar);
    }
  }
  // The brace may stand anywhere, so a JSON request with leading blanks still gets through. An
  // unregistered name without a brace is simply unknown.
  if (ProcedureName.find('{') == std::string::npos) return crUnknown;
  return JsonProcedure(FSession, ProcedureName, ResultVar);
}

}  // namespace quenda
