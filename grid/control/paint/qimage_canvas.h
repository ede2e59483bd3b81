// TQImageCanvas: the grid's canvas on a QPainter over a QImage. The grid widget paints through
// it, and tests render the grid's header, merges and flag lines into an image to check them.
// The picture reader of the grid's picture columns lives here too, on Qt's image readers.
// The image must outlive the canvas; painting ends when the canvas is destroyed.
#pragma once

#include <memory>
#include <string>

#include "grid/control/grid_canvas.h"

class QFont;
class QImage;
class QPainter;

namespace quenda {

class TQImageCanvas : public TGridCanvas {
 public:
  explicit TQImageCanvas(QImage& image);
  ~TQImageCanvas() override;

  void FillRect(const TRect& r, TColor color) override;
  void FillRectAlpha(const TRect& r, TColor color, int opacity) override;
  void Line(TPoint from, TPoint to, TColor color, int width) override;
  void FillPolygon(const std::vector<TPoint>& points, TColor color) override;
  void Polyline(const std::vector<TPoint>& points, TColor color, int width) override;
  void SetFont(const TGridFont& font) override;
  int TextWidth(const std::string& text) override;
  std::string ElidedText(const std::string& text, int width) override;
  int DrawText(const std::string& text, const TRect& box, TAlignment align, bool word_wrap, bool measure_only,
               bool right_to_left) override;
  void DrawBitmap(const TRect& dest, const TGridBitmap& bitmap) override;
  void RoundRect(const TRect& r, int rx, int ry, TColor pen, int pen_width, TColor brush) override;
  void SetClipRect(const TRect& r) override;
  void RemoveClip() override;

 private:
  std::unique_ptr<QPainter> painter_;
  TGridFont font_;
};

// The Qt font of a grid font.
QFont GridQFont(const TGridFont& font);
// The height a text takes in the font as the canvas lays it out: one line, or word-wrapped within
// wrap_width when that is above 0.
int GridTextHeight(const TGridFont& font, const std::string& text, int wrap_width);

// Makes picture cells read their files with Qt's image readers (every format Qt reads). Call
// once before the first grid paints; the widget does so when it is made.
void RegisterQtPictureReader();

}  // namespace quenda
