// The grid's colour system: colour roles with their defaults, theme colour codes resolved
// through Material Design palettes, softened replacements of the plain colours, the contrast
// rule for text and the shades of TGridColor. The visual style is a program-wide setting: a
// GUI host describes its active style there; without one ("no active style") the plain rules
// apply.
#pragma once

#include <string>

#include "grid/control/grid_types.h"

namespace quenda {

// #RRGGBB as a grid colour (red in the low byte).
constexpr TColor RGBColor(uint32_t rrggbb) {
  return static_cast<TColor>(((rrggbb >> 16) & 0xFF) | (rrggbb & 0xFF00) | ((rrggbb & 0xFF) << 16));
}
constexpr int ColorRed(TColor c) { return c & 0xFF; }
constexpr int ColorGreen(TColor c) { return (c >> 8) & 0xFF; }
constexpr int ColorBlue(TColor c) { return (c >> 16) & 0xFF; }

struct TGridVisualStyle {
  bool Active = false;
  std::string Name;
  TColor NormalButton = RGBColor(0xE1E1E1), HotButton = RGBColor(0xE5F1FB);
  TColor NormalButtonText = clBlack, HotButtonText = clBlack, NormalEditText = clBlack;
  TColor DisabledButton = RGBColor(0xCCCCCC), DisabledButtonText = RGBColor(0x838383);
};
TGridVisualStyle& GridVisualStyle();

// The RGB value of a system colour (negative values) or the colour itself.
TColor ColorToRGB(TColor color);
bool IsLightColor(TColor color);
bool IsDarkStyle();

TColor MaterialColor900(int hue, TColor def);
TColor MaterialColor700(int hue, TColor def);
TColor MaterialColor500(int hue, TColor def);
TColor MaterialColor100(int hue, TColor def);
TColor MaterialColor50(int hue, TColor def);
TColor MaterialColorA100(int hue, TColor def);
TColor MaterialColorA200(int hue, TColor def);
TColor MaterialColorA400(int hue, TColor def);

TColor ResolveThemeColor(TColor color);
TColor ThemeFontColor(TColor FontColor, TColor Background, TColor RawBackground);
TColor ResolveGridColor(int role, TColor color);
TColor ResolveGridFontColor(int role, TColor color);
TColor GridColorToRGB(TGridColor Color, bool Dark);
// A colour as painted under the active style, and a text colour readable on a background.
inline TColor StyleColor(TColor color) { return ResolveThemeColor(color); }
inline TColor ContrastFontColor(TColor FontColor, TColor BrushColor, TColor CellColor) {
  return ThemeFontColor(FontColor, BrushColor, CellColor);
}
// Each of red, green and blue multiplied by percent / 100, rounded.
TColor DarkenColor(TColor color, int percent);

}  // namespace quenda
