// Private helpers of the command tree shared by its source files.
#pragma once

namespace quenda {

class Tu_session;
class TDC_Menu;

// A new empty entry for `session` under `parent` (not added to any level). Every entry is made
// here, so the tree can hand entries out as TBC_Menu.
TDC_Menu* NewMenuEntry(Tu_session* session, TDC_Menu* parent);

}  // namespace quenda
