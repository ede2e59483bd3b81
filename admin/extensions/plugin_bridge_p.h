// The host interface that the plug-in host hands to its libraries (plugin_abi.h), bound to
// one host: the libraries' data requests reach AccGetDataVar, and during DllGetDataVar the
// caller's parameter callback is reachable.
#pragma once

#include <boost/json.hpp>
#include <string>

#include "admin/extensions/plugin.h"
#include "admin/extensions/plugin_abi.h"
#include "admin/extensions/plugin_json_p.h"

namespace quenda {

namespace bj = boost::json;

// The host interface handed to the libraries, bound to one host.
struct TDC_Plugin::Bridge {
  QuendaHost host{};
  std::string answer;         // the last answer to a library
  const TOnGetValue* caller_values = nullptr;  // during DllGetDataVar
  std::string value_answer;

  explicit Bridge(TDC_Plugin& owner) {
    host.context = &owner;
    host.GetDataVar = &Bridge::GetDataVar;
  }

  static const char* GetDataVar(void* context, const char* procedure_name, QuendaGetValue get_value,
                                void* value_context) {
    auto& self = *static_cast<TDC_Plugin*>(context);
    TOnGetValue params = [&](const std::string& name, TValueType type, const Variant& def) {
      if (!get_value) return def;
      const std::string d = bj::serialize(plugin_json::FromVariant(def));
      const char* v = get_value(value_context, name.c_str(), type, d.c_str());
      return v ? plugin_json::ToVariant(plugin_json::Parse(v), type) : def;
    };
    Variant result;
    const TCallResult r = self.AccGetDataVar(procedure_name ? procedure_name : "", params, result);
    bj::object o{{"result", static_cast<int>(r)}, {"value", plugin_json::FromVariant(result)}};
    self.bridge_->answer = bj::serialize(o);
    return self.bridge_->answer.c_str();
  }

  static const char* CallerValue(void* context, const char* name, int type, const char* default_json) {
    auto& b = *static_cast<Bridge*>(context);
    const Variant def = plugin_json::ToVariant(plugin_json::Parse(default_json ? default_json : ""),
                                               static_cast<TValueType>(type));
    const Variant v = b.caller_values && *b.caller_values
                          ? (*b.caller_values)(name ? name : "", static_cast<TValueType>(type), def)
                          : def;
    b.value_answer = bj::serialize(plugin_json::FromVariant(v));
    return b.value_answer.c_str();
  }
};


}  // namespace quenda
