// Installed system services of this computer (the database server's service, for example).
// This system keeps no service manager of the kind the callers ask about, so every service
// reads as missing: callers skip their service work on that answer.
#pragma once

#include <string>
#include <string_view>

namespace quenda {

// The state name ("SERVICE_RUNNING", ...) of the service, "service not exist!" when its state
// cannot be read. Never throws.
std::string GetServiceStatusName(std::string_view service_name, std::string_view machine);

// The command line of the service; throws std::system_error when it cannot be read.
std::string GetServiceBinaryPath(std::string_view service_name);

}  // namespace quenda
