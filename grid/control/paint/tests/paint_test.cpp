#include <gtest/gtest.h>

#include <QImage>

#include "grid/control/paint/qimage_canvas.h"

namespace quenda {
namespace {

TEST(GridPaint, Placeholder) {
  QImage img(10, 10, QImage::Format_RGB32);
  TQImageCanvas c(img);
}

}  // namespace
}  // namespace quenda
