// TGridBitmap: the pixels of a picture as a picture cell keeps them (width x height, rows top
// to bottom, each pixel 0xAARRGGBB), with the few operations the picture column needs. Files
// are read by a reader the painting library registers (GridPictureReader), so that the grid's
// model reads any picture format the program's graphics library reads without linking it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quenda {

struct TGridBitmap {
  int Width = 0, Height = 0;
  std::vector<uint32_t> Pixels;
  bool Empty() const { return Width <= 0 || Height <= 0; }
  uint32_t At(int x, int y) const { return Pixels[static_cast<size_t>(y) * Width + x]; }
};

// Reads a picture file into pixels; false when the file cannot be read as a picture.
using TGridPictureReader = std::function<bool(const std::string& FileName, TGridBitmap& Bitmap)>;
// Unset until the painting library registers one: no picture can be read then.
TGridPictureReader& GridPictureReader();

// The picture drawn into width x height (nearest pixel).
TGridBitmap StretchBitmap(const TGridBitmap& Source, int Width, int Height);
// Flip: upside down; Reverse: mirrored left to right.
TGridBitmap FlipBitmap(bool Flip, bool Reverse, const TGridBitmap& Source);

}  // namespace quenda
