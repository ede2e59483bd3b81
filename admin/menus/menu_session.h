// Hooks the command tree into the session: the session's `Menu` part and the plug-in menus.
#pragma once

namespace quenda {

// Makes every new session own an empty TBC_MenuItems as its Menu, emptied at every login. Call
// once at program start.
void RegisterMenuSessionPart();

}  // namespace quenda
