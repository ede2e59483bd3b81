/*
 * Turns the colour numbers used by the grid into displayable colours and picks font colours that
 * stay readable on them. A colour may be a plain RGB value, a negative system colour, or a
 * negative theme code that stands for a hue and shade in the palette table. ResolveGridColor and
 * ResolveGridFontColor supply the colour of a grid role, and ResolveThemeColor then turns theme
 * codes into palette colours. ThemeFontColor does the same for text and checks its contrast. They
 * share the one GridVisualStyle object and read it at each call, so a changed style takes effect
 * on the next call.
 */
#include "grid/control/grid_colors.h"

#include <cmath>

namespace quenda {

namespace {

// Material Design shades by hue index 2..20: 900, 700, 500, 100, 50, A100, A200, A400.
struct HueShades {
  // The rows of kHues are filled by position, so the order of these fields must match the order of
  // the values there.
  uint32_t s900, s700, s500, s100, s50, a100, a200, a400;
};
// The row position is the hue number minus 2, so a row inserted or moved changes the colour of the
// hues after it. The last three hues have no accent shades in the Material palette and repeat
// their 900 shade.
constexpr HueShades kHues[19] = {
    {0xB71C1C, 0xD32F2F, 0xF44336, 0xFFCDD2, 0xFFEBEE, 0xFF8A80, 0xFF5252, 0xFF1744},  // red
    {0x880E4F, 0xC2185B, 0xE91E63, 0xF8BBD0, 0xFCE4EC, 0xFF80AB, 0xFF4081, 0xF50057},  // pink
    {0x4A148C, 0x7B1FA2, 0x9C27B0, 0xE1BEE7, 0xF3E5F5, 0xEA80FC, 0xE040FB, 0xD500F9},  // purple
    {0x311B92, 0x512DA8, 0x673AB7, 0xD1C4E9, 0xEDE7F6, 0xB388FF, 0x7C4DFF, 0x651FFF},  // deep purple
    {0x1A237E, 0x303F9F, 0x3F51B5, 0xC5CAE9, 0x1A237E, 0x8C9EFF, 0x536DFE, 0x3D5AFE},  // indigo (50 is 900)
    {0x0D47A1, 0x1976D2, 0x2196F3, 0xBBDEFB, 0xE3F2FD, 0x82B1FF, 0x448AFF, 0x2979FF},  // blue
    {0x01579B, 0x0288D1, 0x03A9F4, 0xB3E5FC, 0xE1F5FE, 0x80D8FF, 0x40C4FF, 0x00B0FF},  // light blue
    {0x006064, 0x0097A7, 0x00BCD4, 0xB2EBF2, 0xE0F7FA, 0x84FFFF, 0x18FFFF, 0x006064},  // cyan (A400 is 900)
    {0x004D40, 0x00796B, 0x009688, 0xB2DFDB, 0xE0F2F1, 0xA7FFEB, 0x64FFDA, 0x1DE9B6},  // teal
    {0x1B5E20, 0x388E3C, 0x4CAF50, 0xC8E6C9, 0xE8F5E9, 0xB9F6CA, 0x69F0AE, 0x00E676},  // green
    {0x33691E, 0x689F38, 0x8BC34A, 0xDCEDC8, 0xF1F8E9, 0xCCFF90, 0xB2FF59, 0x76FF03},  // light green
    {0x827717, 0xAFB42B, 0xCDDC39, 0xF0F4C3, 0xF9FBE7, 0xF4FF81, 0xEEFF41, 0xC6FF00},  // lime
    {0xF57F17, 0xFBC02D, 0xFFEB3B, 0xFFF9C4, 0xFFFDE7, 0xFFFF8D, 0xFFFF00, 0xFFEA00},  // yellow
    {0xFF6F00, 0xFFA000, 0xFFC107, 0xFFECB3, 0xFFF8E1, 0xFFE57F, 0xFFD740, 0xFFC400},  // amber
    {0xE65100, 0xF57C00, 0xFF9800, 0xFFE0B2, 0xFFF3E0, 0xFFD180, 0xFFAB40, 0xFF9100},  // orange
    {0xBF360C, 0xE64A19, 0xFF5722, 0xFFCCBC, 0xFBE9E7, 0xFF9E80, 0xFF6E40, 0xFF3D00},  // deep orange
    {0x3E2723, 0x5D4037, 0x795548, 0xD7CCC8, 0xEFEBE9, 0x3E2723, 0x3E2723, 0x3E2723},  // brown
    {0x212121, 0x616161, 0x9E9E9E, 0xF5F5F5, 0xFAFAFA, 0x212121, 0x212121, 0x212121},  // grey
    {0x263238, 0x455A64, 0x607D8B, 0xCFD8DC, 0xECEFF1, 0x263238, 0x263238, 0x263238},  // blue grey
};

constexpr int kPrimaryHue = 20, kSecondaryHue = 8, kAccentHue = 2, kSecondAccentHue = 8;

// The template argument selects which shade field is read, so one body serves all eight
// MaterialColor functions. For example, hue 8 with s500 reads kHues[6] and gives 0x03A9F4.
template <uint32_t HueShades::*Shade>
TColor Material(int hue, TColor def) {
  // Dropping the higher bits also makes a negative hue non-negative, so after the checks below the
  // index stays within 0..18.
  hue &= 0x7F;
  if (hue == 0) return clBlack;
  if (hue == 1) return clWhite;
  if (hue > 20) return def;
  return RGBColor(kHues[hue - 2].*Shade);
}

// The shade pointer takes the plain MaterialColor functions, which share this signature.
struct ThemeEntry {
  TColor code;
  TColor (*shade)(int, TColor);
  int hue;
};

TColor StyleDisabledButton() { return GridVisualStyle().DisabledButton; }

// This list has to match the codes of kThemes plus -14034. A code added only there would resolve
// as a background but not count as a theme code in ThemeFontColor.
bool IsThemeCode(TColor c) {
  switch (c) {
    case -11001: case -11002: case -11003: case -11004: case -12001: case -12002: case -12003: case -12004:
    case -13001: case -13002: case -13003: case -13011: case -13022: case -13033: case -14034: case -20001:
    case -20002: return true;
    default: return false;
  }
}

// The softened replacement of a plain colour, or clNone when the colour has none.
TColor SoftColor(TColor c) {
  switch (c) {
    case clMaroon: return RGBColor(0x6D4C41);
    case clRed: return RGBColor(0xF4511E);
    case clGreen: return RGBColor(0x66BB6A);
    case clOlive: return RGBColor(0xFFA000);
    case clBlue: return RGBColor(0x1E88E5);
    case clYellow: return RGBColor(0x9575CD);
    default: return clNone;
  }
}

}  // namespace

TGridVisualStyle& GridVisualStyle() {
  static TGridVisualStyle style;
  return style;
}

// Negative values are told apart by their low byte alone. Theme codes are not recognised here:
// -11003 ends in 0x05 and would come back as white, so ResolveThemeColor has to come first.
TColor ColorToRGB(TColor color) {
  if (color >= 0) return color;
  switch (color & 0xFF) {
    case 5: return clWhite;                      // window
    case 8: return clBlack;                      // window text
    case 15: return RGBColor(0xF0F0F0);          // button face
    case 28: return RGBColor(0xD7E4F2);          // inactive caption gradient
    default: return RGBColor(0x808080);
  }
}

bool IsLightColor(TColor color) {
  TColor c = color < 0 ? ColorToRGB(color) : color;
  // The sum runs from 0 to 765. Mid grey 0x808080 gives 384 and counts as light, while pure red or
  // pure blue gives 255 and counts as dark.
  return ColorRed(c) + ColorGreen(c) + ColorBlue(c) >= 320;
}

bool IsDarkStyle() {
  // The name test is case-sensitive, and an inactive style is not dark whatever its name.
  const auto& s = GridVisualStyle();
  return s.Active && s.Name.find("Dark") != std::string::npos;
}

TColor MaterialColor900(int hue, TColor def) { return Material<&HueShades::s900>(hue, def); }
TColor MaterialColor700(int hue, TColor def) { return Material<&HueShades::s700>(hue, def); }
TColor MaterialColor500(int hue, TColor def) { return Material<&HueShades::s500>(hue, def); }
TColor MaterialColor100(int hue, TColor def) { return Material<&HueShades::s100>(hue, def); }
TColor MaterialColor50(int hue, TColor def) { return Material<&HueShades::s50>(hue, def); }
TColor MaterialColorA100(int hue, TColor def) { return Material<&HueShades::a100>(hue, def); }
TColor MaterialColorA200(int hue, TColor def) { return Material<&HueShades::a200>(hue, def); }
TColor MaterialColorA400(int hue, TColor def) { return Material<&HueShades::a400>(hue, def); }

TColor ResolveThemeColor(TColor color) {
  static const ThemeEntry kThemes[] = {
      {-11001, MaterialColor900, kPrimaryHue},       {-11002, MaterialColor50, kPrimaryHue},
      {-11003, MaterialColor500, kPrimaryHue},       {-11004, MaterialColor700, kPrimaryHue},
      {-12001, MaterialColor900, kSecondaryHue},     {-12002, MaterialColor50, kSecondaryHue},
      {-12003, MaterialColor500, kSecondaryHue},     {-12004, MaterialColor700, kSecondaryHue},
      {-13001, MaterialColorA100, kAccentHue},       {-13002, MaterialColorA200, kAccentHue},
      {-13003, MaterialColorA400, kAccentHue},       {-13011, MaterialColorA100, kSecondAccentHue},
      {-13022, MaterialColorA200, kSecondAccentHue}, {-13033, MaterialColorA400, kSecondAccentHue},
      {-20001, MaterialColor50, kPrimaryHue},        {-20002, MaterialColor100, kPrimaryHue},
  };
  for (const auto& t : kThemes)
    if (t.code == color) return t.shade(t.hue, color);
  // The disabled button colour comes from the current style, not from a hue, so it can't be an
  // entry of the static table.
  if (color == -14034) return StyleDisabledButton();
  TColor soft = SoftColor(color);
  return soft == clNone ? color : soft;
}

TColor ThemeFontColor(TColor FontColor, TColor Background, TColor RawBackground) {
  // FontColor itself is changed, not just the candidate, because the later comparisons of the two
  // mean "no replacement was made".
  if (FontColor == RawBackground) FontColor = clDefault;
  TColor candidate = FontColor;
  if (IsThemeCode(FontColor) && FontColor != -12004 && FontColor != -14034 && FontColor != -20001 &&
      FontColor != -20002)
    candidate = clWhite;
  else if (FontColor == -12004)
    candidate = ResolveGridFontColor(4, clDefault);
  else if (FontColor == clBlue)
    candidate = IsDarkStyle() ? RGBColor(0x42A5F5) : RGBColor(0x1E88E5);
  else if (SoftColor(FontColor) != clNone)
    candidate = SoftColor(FontColor);
  const auto& style = GridVisualStyle();
  if (candidate == FontColor && (RawBackground == style.DisabledButton || Background == style.DisabledButton))
    candidate = style.DisabledButtonText;
  // A replacement other than white is final and skips the contrast check.
  if (candidate != FontColor && candidate != clWhite) return candidate;
  bool cand_light = IsLightColor(candidate), back_light = IsLightColor(Background);
  if (IsDarkStyle()) {
    if (cand_light && back_light) return clBlack;
    // In a dark style only pure black is flipped on a dark background; other dark font colours are
    // kept. In a light style any dark on dark becomes white.
    if (!cand_light && !back_light && candidate == clBlack) return clWhite;
    return candidate;
  }
  if (!cand_light && !back_light) return clWhite;
  if (cand_light && back_light) return clBlack;
  return candidate;
}

// The result may still be a theme code or system colour. With an active style, role 0 and
// clDefault give -20001, which ResolveThemeColor turns into 0xECEFF1.
TColor ResolveGridColor(int role, TColor color) {
  const auto& style = GridVisualStyle();
  // The button face counts as unset only while a style is active; otherwise it is returned
  // unchanged.
  bool plain = color == clDefault || color == clBtnFace;
  if (style.Active && plain) {
    switch (role) {
      case 0: return -20001;
      case 1: return -20002;
      case 2: return style.NormalButton;
      case 3: return color == clDefault ? RGBColor(0x42A5F5) : color;
      case 4: return style.HotButton;
      default: break;
    }
  }
  switch (role) {
    case 0: return color == clDefault ? clWindow : color;
    case 1: return color == clDefault ? clGradientInactiveCaption : color;
    case 2: return color;
    case 3: return color == clDefault ? RGBColor(0x42A5F5) : color;
    case 4: return color == clDefault ? RGBColor(0xDADADA) : color;
    default: return 0;
  }
}

TColor ResolveGridFontColor(int role, TColor color) {
  const auto& style = GridVisualStyle();
  bool plain = color == clDefault || color == clBtnFace;
  if (style.Active && plain) {
    switch (role) {
      case 0: case 1: return style.NormalEditText;
      case 2: return style.NormalButtonText;
      case 3: return color == clDefault ? RGBColor(0xC0C0C0) : color;
      case 4: return style.HotButtonText;
      default: break;
    }
  }
  if (role < 0 || role > 4) return 0;
  return color == clDefault ? clBlack : color;
}

TColor GridColorToRGB(TGridColor Color, bool Dark) {
  // Bit 7 and above are ignored, so a value with 0x80 added gives the same colour.
  switch (static_cast<int>(Color) & 0x7F) {
    case gcBlue: return RGBColor(Dark ? 0x1E88E5 : 0x90CAF9);
    case gcRed: return RGBColor(Dark ? 0xE53935 : 0xEF9A9A);
    case gcGreen: return RGBColor(Dark ? 0x43A047 : 0xA5D6A7);
    case gcYellow: return RGBColor(Dark ? 0xFDD835 : 0xFFF59D);
    case gcOrange: return RGBColor(Dark ? 0xFB8C00 : 0xFFCC80);
    case gcLightBlue: return RGBColor(Dark ? 0x00ACC1 : 0x81D4FA);
    case gcLightGreen: return RGBColor(0x7CB342);
    default: return RGBColor(Dark ? 0x9E9E9E : 0xE0E0E0);
  }
}

// The percentage is the share of brightness kept, not removed: 80 turns a part of 255 into 204,
// and 100 changes nothing. Keep it within 0..100, since at 120 the 306 would be masked to 50.
TColor DarkenColor(TColor color, int percent) {
  TColor c = ColorToRGB(color);
  auto part = [&](int v) { return static_cast<int>(std::lround(v * percent / 100.0)) & 0xFF; };
  return part(ColorRed(c)) | (part(ColorGreen(c)) << 8) | (part(ColorBlue(c)) << 16);
}

}  // namespace quenda
