// Registers the session parts of this library (the branch-synchronisation object, the
// plug-in host and the webhooks) so that every new session owns them, has every login load the
// company's webhooks and send the host-application object's data requests to the plug-in
// host, lets the user editor see the privileges of loaded plug-in applications, and has the
// general helpers' refresh requests reach the other running instances over a callback channel.
#pragma once

namespace quenda {

void RegisterExtensionSessionParts();

}  // namespace quenda
