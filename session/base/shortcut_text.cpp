/*
 * Turns a shortcut text into its code in two stages: TextToShortCut strips the modifiers from the
 * left, collecting their flags, and KeyOf turns what remains into a virtual key. The first unknown
 * part makes the whole result 0. For "Ctrl+PgDn" the loop sets 0x4000, KeyOf gives 0x22 and the
 * result is 0x4022.
 */
#include "session/base/shortcut_text.h"

#include <strings.h>

#include <string>

namespace quenda {
namespace {

constexpr TShortCut kShift = 0x2000, kCtrl = 0x4000, kAlt = 0x8000;

// The sizes are compared first because string_view data need not end in a null, and strncasecmp
// alone would accept a mere prefix.
bool Same(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// The virtual key of one key name, or 0.
TShortCut KeyOf(std::string_view key) {
  struct Named {
    std::string_view name;
    TShortCut code;
  };
  static constexpr Named kNamed[] = {{"BkSp", 0x08}, {"Tab", 0x09},  {"Enter", 0x0D}, {"Esc", 0x1B},
                                     {"Space", 0x20}, {"PgUp", 0x21}, {"PgDn", 0x22},  {"End", 0x23},
                                     {"Home", 0x24}, {"Left", 0x25}, {"Up", 0x26},     {"Right", 0x27},
                                     {"Down", 0x28}, {"Ins", 0x2D},  {"Del", 0x2E}};
  for (const Named& n : kNamed)
    if (Same(key, n.name)) return n.code;
  // Letters and digits use their upper-case ASCII code as virtual key, so "a" and "A" both give
  // 0x41.
  if (key.size() == 1) {
    const char c = key[0];
    if (c >= '0' && c <= '9') return static_cast<TShortCut>(c);
    if (c >= 'a' && c <= 'z') return static_cast<TShortCut>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') return static_cast<TShortCut>(c);
    return 0;
  }
  // A lone "F" has already returned as the letter. "F12" gives n = 12 and 0x70 + 11 = 0x7B; "F0"
  // and "F25" fall through to 0.
  if ((key[0] == 'F' || key[0] == 'f') && key.size() <= 3) {
    int n = 0;
    for (char c : key.substr(1)) {
      if (c < '0' || c > '9') return 0;
      n = n * 10 + (c - '0');
    }
    if (n >= 1 && n <= 24) return static_cast<TShortCut>(0x70 + n - 1);
  }
  return 0;
}

}  // namespace

TShortCut TextToShortCut(std::string_view text) {
  TShortCut flags = 0;
  for (;;) {
    const auto plus = text.find('+');
    // A trailing "+" is the plus key's own name, not a separator.
    if (plus == std::string_view::npos || plus + 1 == text.size()) break;
    const std::string_view mod = text.substr(0, plus);
    if (Same(mod, "Shift")) flags |= kShift;
    else if (Same(mod, "Ctrl")) flags |= kCtrl;
    else if (Same(mod, "Alt")) flags |= kAlt;
    else return 0;
    text.remove_prefix(plus + 1);
  }
  const TShortCut key = KeyOf(text);
  // Flags without a key are dropped, so a modifier alone never makes a shortcut.
  return key == 0 ? 0 : static_cast<TShortCut>(key | flags);
}

}  // namespace quenda
