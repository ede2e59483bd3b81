/*
 * Grid drawing calls are turned into QPainter calls on one image, with the painter opened in the
 * constructor and ended in the destructor. Pen, brush, font and clip stay set on the painter
 * between calls, so the methods set the pen or brush they need before drawing. SetFont has to come
 * before text is measured or drawn, since DrawText also takes its colour from the stored font. A
 * separate function installs the reader that turns picture files into the 32-bit pixels DrawBitmap
 * expects.
 */
#include "grid/control/paint/qimage_canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPolygon>

#include "grid/control/grid_bitmap.h"
#include "grid/control/grid_colors.h"

namespace quenda {

namespace {

QColor ToQColor(TColor c) {
  TColor rgb = ColorToRGB(c);
  return QColor(ColorRed(rgb), ColorGreen(rgb), ColorBlue(rgb));
}

QPolygon ToPolygon(const std::vector<TPoint>& points) {
  QPolygon p;
  for (const TPoint& pt : points) p << QPoint(pt.X, pt.Y);
  return p;
}

// QRect takes a position and a size here, not two corners.
QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

// How texts are laid out, for drawing and measuring alike.
int LayoutFlags(bool word_wrap) {
  return Qt::AlignTop | Qt::TextExpandTabs | Qt::AlignAbsolute | (word_wrap ? Qt::TextWordWrap : 0);
}

}  // namespace

// A QFont carries no colour, which is why the canvas keeps the grid font beside it.
QFont GridQFont(const TGridFont& font) {
  QFont f(QString::fromStdString(font.Name));
  f.setPointSize(font.Size);
  f.setBold(font.Bold);
  f.setItalic(font.Italic);
  f.setUnderline(font.Underline);
  return f;
}

// Without a wrap width the result is the font's line height, whatever the text holds. When
// wrapping, the box is 1048576 high, so its height does not limit the measured text.
int GridTextHeight(const TGridFont& font, const std::string& text, int wrap_width) {
  const QFontMetrics metrics(GridQFont(font));
  if (wrap_width <= 0) return metrics.height();
  return metrics.boundingRect(QRect(0, 0, wrap_width, 1 << 20), LayoutFlags(true), QString::fromStdString(text)).height();
}

TQImageCanvas::TQImageCanvas(QImage& image) : painter_(std::make_unique<QPainter>(&image)) {}

// Defined here because the header just declares QPainter, and destroying the owning pointer needs
// the full type.
TQImageCanvas::~TQImageCanvas() { painter_->end(); }

void TQImageCanvas::FillRect(const TRect& r, TColor color) { painter_->fillRect(ToQRect(r), ToQColor(color)); }

void TQImageCanvas::FillRectAlpha(const TRect& r, TColor color, int opacity) {
  QColor c = ToQColor(color);
  c.setAlpha(opacity);
  painter_->fillRect(ToQRect(r), c);
}

void TQImageCanvas::Line(TPoint from, TPoint to, TColor color, int width) {
  // A flat cap stops the line at its end points; Qt's default square cap would lengthen a thick
  // line by half its width at both ends.
  painter_->setPen(QPen(ToQColor(color), width, Qt::SolidLine, Qt::FlatCap));
  painter_->drawLine(from.X, from.Y, to.X, to.Y);
}

void TQImageCanvas::FillPolygon(const std::vector<TPoint>& points, TColor color) {
  // The pen has the fill colour too, so the border pixels belong to the shape. The brush is reset
  // afterwards, or it would stay set for later drawing.
  painter_->setPen(ToQColor(color));
  painter_->setBrush(ToQColor(color));
  painter_->drawPolygon(ToPolygon(points));
  painter_->setBrush(Qt::NoBrush);
}

void TQImageCanvas::Polyline(const std::vector<TPoint>& points, TColor color, int width) {
  painter_->setPen(QPen(ToQColor(color), width));
  painter_->drawPolyline(ToPolygon(points));
}

void TQImageCanvas::SetFont(const TGridFont& font) {
  font_ = font;
  painter_->setFont(GridQFont(font));
}

int TQImageCanvas::TextWidth(const std::string& text) {
  return painter_->fontMetrics().horizontalAdvance(QString::fromStdString(text));
}

std::string TQImageCanvas::ElidedText(const std::string& text, int width) {
  // A negative width, as from a cell narrower than its margins, is treated as 0.
  return painter_->fontMetrics().elidedText(QString::fromStdString(text), Qt::ElideRight, std::max(0, width)).toStdString();
}

int TQImageCanvas::DrawText(const std::string& text, const TRect& box, TAlignment align, bool word_wrap,
                            bool measure_only, bool right_to_left) {
  // The side is decided here (a right-to-left text's left is the box's right): absolute, so that
  // the painter's direction does not mirror it a second time.
  int flags = LayoutFlags(word_wrap);
  TAlignment a = align;
  if (right_to_left && a != taCenter) a = a == taLeftJustify ? taRightJustify : taLeftJustify;
  flags |= a == taCenter ? Qt::AlignHCenter : (a == taRightJustify ? Qt::AlignRight : Qt::AlignLeft);
  QString s = QString::fromStdString(text);
  // The bounds are computed for measuring and drawing alike, so both return the same height for
  // the same font and box, wrapped lines included.
  QRect bounds = painter_->fontMetrics().boundingRect(ToQRect(box), flags, s);
  if (!measure_only) {
    // the side is kept; only the run's direction turns for a number
    const bool rtl_run = right_to_left && !TextReadsAsNumber(text);
    // Set on each draw, so the direction of an earlier text does not carry over. In a
    // right-to-left run the minus of a number such as -5 could appear on the other side.
    painter_->setLayoutDirection(rtl_run ? Qt::RightToLeft : Qt::LeftToRight);
    painter_->setPen(ToQColor(font_.Color));
    painter_->drawText(ToQRect(box), flags, s);
  }
  return bounds.height();
}

void TQImageCanvas::DrawBitmap(const TRect& dest, const TGridBitmap& bitmap) {
  if (bitmap.Empty()) return;
  // This image wraps the bitmap's pixels without copying them, so they must stay unchanged until
  // drawImage returns. A row is Width * 4 bytes, four per pixel, and the picture is scaled to fill
  // dest.
  QImage image(reinterpret_cast<const uchar*>(bitmap.Pixels.data()), bitmap.Width, bitmap.Height,
               bitmap.Width * 4, QImage::Format_ARGB32);
  painter_->setRenderHint(QPainter::SmoothPixmapTransform);
  painter_->drawImage(ToQRect(dest), image);
}

// Half a pixel is added because a pen is centred on its path: for a rectangle from 0 to 10 and a
// pen of 1, the path runs from 0.5 to 9.5 and colours pixels 0 to 9.
void TQImageCanvas::RoundRect(const TRect& r, int rx, int ry, TColor pen, int pen_width, TColor brush) {
  painter_->setPen(QPen(ToQColor(pen), pen_width));
  painter_->setBrush(ToQColor(brush));
  // The outline on the rectangle's outer pixels, as a plain rectangle's.
  painter_->drawRoundedRect(QRectF(r.Left + 0.5, r.Top + 0.5, r.Width() - 1, r.Height() - 1), rx, ry);
  painter_->setBrush(Qt::NoBrush);
}

// Replaces the previous clip rather than intersecting with it, so nested clips must be combined by
// the caller.
void TQImageCanvas::SetClipRect(const TRect& r) { painter_->setClipRect(ToQRect(r)); }

void TQImageCanvas::RemoveClip() { painter_->setClipping(false); }

void RegisterQtPictureReader() {
  GridPictureReader() = [](const std::string& file, TGridBitmap& bitmap) {
    QImageReader reader(QString::fromStdString(file));
    // Must be set before reading, so that an orientation stored in the file is applied; width and
    // height are taken afterwards, as a quarter turn swaps them.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    // A failed read returns before the bitmap is touched, so its old content stays.
    if (image.isNull()) return false;
    image = image.convertToFormat(QImage::Format_ARGB32);
    bitmap.Width = image.width();
    bitmap.Height = image.height();
    bitmap.Pixels.resize(static_cast<size_t>(bitmap.Width) * bitmap.Height);
    for (int y = 0; y < bitmap.Height; ++y) {
      const auto* line = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
      // Rows are packed without gaps: in a picture 100 wide, row 3 starts at pixel 300.
      std::copy(line, line + bitmap.Width, bitmap.Pixels.begin() + static_cast<ptrdiff_t>(y) * bitmap.Width);
    }
    return true;
  };
}

}  // namespace quenda
