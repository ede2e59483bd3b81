#include "core/service/misc_functions.h"

#include <stdexcept>

namespace quenda {

namespace {

[[noreturn]] void Unavailable(const std::string& method) {
  throw std::runtime_error("the server service cannot run \"TMiscfunctions." + method + "\" on this system");
}

}  // namespace

void TMiscfunctionsClient::UpdateDependencies(const std::string&, const std::string&, const std::string&) {
  Unavailable("UpdateDependencies");
}

void TMiscfunctionsClient::CheckAndRunKitPrinter() { Unavailable("CheckAndRunKitPrinter"); }

}  // namespace quenda
