// Procedures that plug-in libraries may ask of the host (TDC_Plugin::AccGetDataVar). A plain
// name is compared exactly, with case; its parameters are asked one by one through the
// library's callback. A JSON text {"procedurename": ..., members...} chooses a JSON procedure,
// whose parameters are the members. Libraries above the session (stock, bills, currencies)
// register their procedures here at program start. A malformed JSON text is refused (1460); the
// plug-in host answers a library's refused request with an error result and the message.
#pragma once

#include <functional>
#include <string>

#include "admin/extensions/plugin.h"

namespace quenda {

// Answers crOk with the result written, or another TCallResult; errors reach the library.
using TPluginProcedure = std::function<TCallResult(Tu_session& session, const TOnGetValue& GetParametersProc,
                                                   Variant& ResultVar)>;

void RegisterPluginProcedure(const std::string& name, TPluginProcedure procedure);
void RegisterPluginJsonProcedure(const std::string& name, TPluginProcedure procedure);
// A procedure whose value is a list writes it as a JSON array text; a library receives the
// array itself as the value of its request.
void RegisterPluginListProcedure(const std::string& name, TPluginProcedure procedure);
bool IsPluginListProcedure(const std::string& name);

// Refuses a request whose parameter `name` holds an unusable value: EAccountException 1461
// with the term's text, the name and only the head of the value.
[[noreturn]] void RefusePluginValue(int term_id, const std::string& name, const Variant& value);
// The date parameter `name` (asked with `def`); null gives `def`, a value that is no date is
// refused.
TDateTime PluginDateParam(const TOnGetValue& GetParametersProc, const std::string& name, TDateTime def);

}  // namespace quenda
