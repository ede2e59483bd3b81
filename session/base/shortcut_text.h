// Key codes of shortcut texts such as "Ctrl+PgDn": the virtual key in the low byte with the
// modifier flags Shift 0x2000, Ctrl 0x4000 and Alt 0x8000, as stored layouts and menus expect.
#pragma once

#include <cstdint>
#include <string_view>

namespace quenda {

using TShortCut = uint16_t;

// Modifiers ("Shift+", "Ctrl+", "Alt+", any order and letter case) then one key: a letter, a
// digit, F1..F24 or a named key ("PgUp", "PgDn", "End", "Home", "Left", "Up", "Right", "Down",
// "Ins", "Del", "Esc", "Enter", "Space", "Tab", "BkSp"). Anything else, an empty text
// included, gives 0 (no shortcut).
TShortCut TextToShortCut(std::string_view text);

}  // namespace quenda
