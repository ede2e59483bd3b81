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
  // A rectangle with corners rounded by the radii, filled with `brush` and outlined in `pen`.
  virtual void RoundRect(const TRect& r, int rx, int ry, TColor pen, int pen_width, TColor brush) = 0;
  // What is drawn from now on stays inside the rectangle, until the clip is removed.
  virtual void SetClipRect(const TRect& r) = 0;
  virtual void RemoveClip() = 0;
};

// Clips the canvas to a rectangle while it lives.
class TGridCanvasClip {
 public:
  TGridCanvasClip(TGridCanvas& Canvas, const TRect& R) : canvas_(Canvas) { canvas_.SetClipRect(R); }
  ~TGridCanvasClip() { canvas_.RemoveClip(); }
  TGridCanvasClip(const TGridCanvasClip&) = delete;
  TGridCanvasClip& operator=(const TGridCanvasClip&) = delete;

 private:
  TGridCanvas& canvas_;
};

}  // namespace quenda
