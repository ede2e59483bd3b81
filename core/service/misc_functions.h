// TMiscfunctionsClient: the server service's management of the server machine. Its requests go
// to the service over the MQTT broker named by the settings, as the miscellaneous-functions
// account: one JSON message {"method":"TMiscfunctions.<name>"} on the topic "quenda/service/misc",
// which the service on that host acts on. The service answers nothing, so a request counts as
// sent once the broker has taken it; an unreachable broker raises std::runtime_error.
// UpdateDependencies (the Windows-service dependencies) has no counterpart here and always raises.
#pragma once

#include <string>

#include "core/service/service_settings.h"

namespace quenda {

inline constexpr char kMiscServiceTopic[] = "quenda/service/misc";

class TMiscfunctionsClient {
 public:
  TMiscfunctionsClient() = default;
  explicit TMiscfunctionsClient(TServerServiceSettings settings) : settings_(std::move(settings)) {}

  void UpdateDependencies(const std::string& AserviceName, const std::string& ADependecies,
                          const std::string& Amachine);
  // Makes sure the kitchen print server runs on the service's machine.
  void CheckAndRunKitPrinter();

 private:
  void Send(const std::string& method);
  TServerServiceSettings settings_;
};

}  // namespace quenda
