// StartBusinessLayer: the start-up of the business layer. A session builds the objects that
// higher libraries own (company, branch, helpers, stock service, users' edit locks, plug-ins,
// webhooks, menus; the voucher side of the stock writers) and runs their login steps and upgrades only once those libraries have
// registered them; this registers all of them, in the order of the subsystems. Programs call it
// once at start, before they create a session; calling it again does nothing.
#pragma once

namespace quenda {

void StartBusinessLayer();

}  // namespace quenda
