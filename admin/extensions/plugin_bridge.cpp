/*
 * Carries calls between the host and a library over the C interface, turning values into JSON text
 * and back and stopping C++ exceptions before they reach the library's frames. GetDataVar takes a
 * library's request to AccGetDataVar, while CallerValue lets a library read the parameters of the
 * host's current caller, which LentValues lends for its own lifetime. Answers are kept in strings
 * of the bridge, so a returned pointer holds until the next answer of the same kind overwrites it.
 */
#include "admin/extensions/plugin_bridge_p.h"

#include <boost/json.hpp>

#include "common/utf8.h"
#include "core/types/account_exception.h"
#include "core/types/term_text.h"
#include "admin/extensions/plugin_json_p.h"
#include "admin/extensions/plugin_requests.h"

namespace quenda {

namespace bj = boost::json;

namespace {

// A message of a failed request stays short, whatever the error carried.
constexpr std::ptrdiff_t kMessageChars = 200;
// The host could not answer and cannot say why.
constexpr int kUnknownFailureTerm = 10562;
// When even the error answer cannot be built (no memory).
constexpr char kLastResort[] = R"({"result":3,"value":null,"message":""})";

std::string FailureText(const std::exception_ptr& error) {
  try {
    // Throwing the stored error again is the only way to get its type back and with it the right
    // text.
    std::rethrow_exception(error);
  } catch (const EAccountException& e) {
    return e.Message();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return TermText(kUnknownFailureTerm);
}

// {"result": crUnknown, "value": null, "message": ...} for the error being handled.
std::string FailureAnswer(const std::exception_ptr& error) {
  const std::string message = Utf8Copy(FailureText(error), 1, kMessageChars);
  return bj::serialize(bj::object{{"result", static_cast<int>(crUnknown)}, {"value", nullptr}, {"message", message}});
}

}  // namespace

TDC_Plugin::Bridge::Bridge(TDC_Plugin& owner) {
  host.context = &owner;
  host.GetDataVar = &Bridge::GetDataVar;
}

TDC_Plugin::Bridge::LentValues::LentValues(Bridge& bridge, const TOnGetValue& values) : bridge_(bridge) {
  // Only the address is kept, so the caller's function must outlive this object.
  bridge_.caller_values = &values;
  bridge_.caller_error = nullptr;
  bridge_.host.get_value = &Bridge::CallerValue;
  // This context is the bridge, whereas GetDataVar's context is the plug-in host that owns it;
  // each callback casts to its own type.
  bridge_.host.value_context = &bridge_;
}

TDC_Plugin::Bridge::LentValues::~LentValues() {
  bridge_.caller_values = nullptr;
  // The stored error goes too, so whoever lent the values has to read it before this object ends.
  bridge_.caller_error = nullptr;
  bridge_.host.get_value = nullptr;
  bridge_.host.value_context = nullptr;
}

const char* TDC_Plugin::Bridge::GetDataVar(void* context, const char* procedure_name, QuendaGetValue get_value,
                                           void* value_context) noexcept {
  auto& self = *static_cast<TDC_Plugin*>(context);
  std::string& answer = self.bridge_->answer;
  try {
    TOnGetValue params = [&](const std::string& name, TValueType type, const Variant& def) {
      if (!get_value) return def;
      const std::string d = bj::serialize(plugin_json::FromVariant(def));
      const char* v = get_value(value_context, name.c_str(), type, d.c_str());
      // The library's text is valid only until its next call, so it is parsed at once; NULL means
      // that the default stands.
      return v ? plugin_json::ToVariant(plugin_json::Parse(v), type) : def;
    };
    const std::string name = procedure_name ? procedure_name : "";
    Variant result;
    const TCallResult r = self.AccGetDataVar(name, params, result);
    // A list arrives as JSON text inside a variant. Parsing it sends ["a","b"] as a real array;
    // otherwise the library would get one quoted string.
    const bool list = IsPluginListProcedure(name) && result.kind() == Variant::Kind::Text;
    const bj::value value = list ? plugin_json::Parse(result.ToString()) : plugin_json::FromVariant(result);
    answer = bj::serialize(bj::object{{"result", static_cast<int>(r)}, {"value", value}});
  } catch (...) {
    // Building the failure answer allocates memory and can fail as well; the constant text needs
    // none. An exception leaving this noexcept function would end the process.
    try {
      answer = FailureAnswer(std::current_exception());
    } catch (...) {
      return kLastResort;
    }
  }
  return answer.c_str();
}

const char* TDC_Plugin::Bridge::CallerValue(void* context, const char* name, int type,
                                            const char* default_json) noexcept {
  auto& b = *static_cast<Bridge*>(context);
  try {
    const auto value_type = static_cast<TValueType>(type);
    const Variant def = plugin_json::ToVariant(plugin_json::Parse(default_json ? default_json : ""), value_type);
    const Variant v = b.caller_values && *b.caller_values ? (*b.caller_values)(name ? name : "", value_type, def) : def;
    b.value_answer = bj::serialize(plugin_json::FromVariant(v));
    return b.value_answer.c_str();
  } catch (...) {
    // The library gets its own default; the caller learns of the failure after the call.
    if (!b.caller_error) b.caller_error = std::current_exception();
    return default_json;
  }
}

}  // namespace quenda
