// TGridCanvas: what the grid's painting code draws with. The model computes where and in which
// colours things go and draws through this interface; the paint library implements it on a
// QPainter over a QImage, so that the model itself needs no GUI library.
#pragma once

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "grid/control/grid_types.h"

namespace quenda {

struct TGridBitmap;

// A text of digits with signs, separators, brackets or a percent sign: one number, read left to
// right whatever the direction, so that a minus stays before its digits.
inline bool TextReadsAsNumber(std::string_view text) {
  bool digit = false;
  for (char c : text) {
    if (c >= '0' && c <= '9')
      digit = true;
    else if (!std::strchr(" .,-+()%", c))
      return false;
  }
  return digit;
}

class TGridCanvas {
 public:
  virtual ~TGridCanvas() = default;
  virtual void FillRect(const TRect& r, TColor color) = 0;
  // Fills with the colour at opacity 0 (clear) to 255 (solid).
  virtual void FillRectAlpha(const TRect& r, TColor color, int opacity) = 0;
  virtual void Line(TPoint from, TPoint to, TColor color, int width) = 0;
  virtual void FillPolygon(const std::vector<TPoint>& points, TColor color) = 0;
  virtual void Polyline(const std::vector<TPoint>& points, TColor color, int width) = 0;
  virtual void SetFont(const TGridFont& font) = 0;
  virtual int TextWidth(const std::string& text) = 0;
  // Lays the text out in the box (word-wrapped when asked), aligned horizontally, and draws it
  // in the font's colour unless only measuring; answers the height the text takes. A text that
  // reads as a number is one left-to-right run even in a right-to-left box.
  virtual int DrawText(const std::string& text, const TRect& box, TAlignment align, bool word_wrap, bool measure_only,
                       bool right_to_left) = 0;
  // The text shortened at its end with an ellipsis so that it takes at most the width.
  virtual std::string ElidedText(const std::string& text, int width) { return text; }
  // Draws the picture stretched into the rectangle.
  virtual void DrawBitmap(const TRect& dest, const TGridBitmap& bitmap) = 0;
};

}  // namespace quenda
