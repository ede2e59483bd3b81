// Procedures that plug-in libraries may ask of the host (TDC_Plugin::AccGetDataVar). A plain
// name is compared exactly, with case; its parameters are asked one by one through the
// library's callback. A JSON text {"procedurename": ..., members...} chooses a JSON procedure,
// whose parameters are the members. Libraries above the session (stock, bills, currencies)
// register their procedures here at program start.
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

}  // namespace quenda
