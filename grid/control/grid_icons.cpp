/*
 * Turns an icon kind into its resource name and finds its bitmap through one replaceable source, a
 * function-local static that callers set through the reference they get back.
 */
#include "grid/control/grid_icons.h"

#include "grid/control/grid_enum_names.h"

namespace quenda {

std::string PngIconBaseName(TMarluxPNGIcon Icon) {
  switch (Icon) {
    case pngNone: return {};
    case pngBookmark2: return "BookmarkRibbon";
    case pngDelete2: return "Delete_2";
    case pngSTARFILLED: return "star-filled";
    case pngUNPIN2: return "unpin-2";
    default: break;
  }
  // Relies on the ten circled digits being consecutive enumerators: the one seven places after
  // pngCIRCLED0 gives "circled-7".
  if (Icon >= pngCIRCLED0 && Icon <= pngCIRCLED9) return "circled-" + std::to_string(Icon - pngCIRCLED0);
  return GridEnumName(Icon).substr(3);  // without "png"
}

std::string PngResourceName(TMarluxPNGIcon Icon, int SizePixels) {
  std::string base = PngIconBaseName(Icon);
  return base.empty() ? base : base + "_" + std::to_string(SizePixels);
}

TGridIconSource& GridIconSource() {
  static TGridIconSource source;
  return source;
}

const TGridBitmap* GridIcon(TMarluxPNGIcon Icon, int SizePixels) {
  const TGridIconSource& source = GridIconSource();
  return Icon != pngNone && source ? source(Icon, SizePixels) : nullptr;
}

}  // namespace quenda
