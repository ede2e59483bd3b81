// The built-in icons as the grid's model draws them: their resource names (base + "_" + size)
// and the source of their pixels, which the icon library registers (unset: no icon is drawn).
#pragma once

#include <functional>
#include <string>

#include "grid/control/grid_bitmap.h"
#include "grid/control/grid_types.h"

namespace quenda {

inline constexpr int kPngSizes[4] = {16, 24, 32, 64};

// The resource base name of an icon kind ("" for pngNone).
std::string PngIconBaseName(TMarluxPNGIcon Icon);
// The resource name at a size in pixels ("Advance_16").
std::string PngResourceName(TMarluxPNGIcon Icon, int SizePixels);

// The pixels of an icon at a size in pixels; null for pngNone or without a source. The same
// object is returned for the same icon and size.
using TGridIconSource = std::function<const TGridBitmap*(TMarluxPNGIcon Icon, int SizePixels)>;
TGridIconSource& GridIconSource();
const TGridBitmap* GridIcon(TMarluxPNGIcon Icon, int SizePixels);

}  // namespace quenda
