#include <cerrno>
#include <string>
#include <system_error>

#include "common/platform/services.h"

namespace quenda {

std::string GetServiceStatusName(std::string_view, std::string_view) { return "service not exist!"; }

std::string GetServiceBinaryPath(std::string_view service_name) {
  throw std::system_error(ENOENT, std::system_category(), "service " + std::string(service_name));
}

}  // namespace quenda
