// Registers the session parts of this library (the branch-synchronisation object, the
// plug-in host and the webhooks) so that every new session owns them, has every login load the
// company's webhooks and send the host-application object's data requests to the plug-in
// host, and lets the user editor see the privileges of loaded plug-in applications.
#pragma once

namespace quenda {

void RegisterExtensionSessionParts();

}  // namespace quenda
