// TMiscfunctionsClient: the server service's management of the server machine (service
// dependencies, starting the kitchen print server). Those are Windows-service operations with
// no counterpart in this system's service layer, so every call raises std::runtime_error:
// callers treat them as failed, never as done.
#pragma once

#include <string>

namespace quenda {

class TMiscfunctionsClient {
 public:
  void UpdateDependencies(const std::string& AserviceName, const std::string& ADependecies,
                          const std::string& Amachine);
  void CheckAndRunKitPrinter();
};

}  // namespace quenda
