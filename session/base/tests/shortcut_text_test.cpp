/*
 * Checks shortcut parsing against a table: lower-case modifiers work too, each adds its bit to the
 * key's code (Ctrl+PgDn is 0x4000 | 0x22), and text that names no key gives 0.
 */
#include <gtest/gtest.h>

#include "session/base/shortcut_text.h"

namespace quenda {
namespace {

TEST(ShortCutText, KeysAndModifiers) {
  const struct {
    const char* text;
    TShortCut code;
  } cases[] = {
      {"F7", 0x76},
      {"F12", 0x7B},
      {"PgUp", 0x21},
      {"Ctrl+PgDn", 0x4000 | 0x22},
      {"Alt+F2", 0x8000 | 0x71},
      {"ctrl+shift+r", 0x4000 | 0x2000 | 'R'},
      {"Ctrl+O", 0x4000 | 'O'},
      {"Shift+5", 0x2000 | '5'},
      {"", 0},
      {"F25", 0},
      {"Ctrl+", 0},
      {"Hyper+A", 0},
      {"Ctrl+Nothing", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(TextToShortCut(c.text), c.code) << c.text;
}

}  // namespace
}  // namespace quenda
