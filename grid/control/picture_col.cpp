/*
 * Turns a cell's text into a picture and paints it in place of the text. DrawCellContent leads: it
 * drops a picture read for another text, has LoadPicture fetch a new one if the cell has none, and
 * draws it at the place FitPictureRect works out. LoadPicture accepts a name only if
 * PictureFileInFolder finds it, and LoadBitmap then reads, narrows and mirrors it. The cell keeps
 * both the picture and the text it was read for, which spares later paints the file access.
 */
#include "grid/control/picture_col.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "grid/control/grid_bitmap.h"
#include "grid/control/grid_canvas.h"
#include "grid/control/grid_startup.h"
#include "grid/control/string_grid.h"

namespace quenda {

namespace detail_picture_col {
// The text a cell's picture was read for.
constexpr const char* kPictureFile = "PictureFile";
}  // namespace detail_picture_col

// One reader shared by the whole program, returned by reference so that a host can assign it.
// LoadBitmap checks whether it has been set.
TGridPictureReader& GridPictureReader() {
  static TGridPictureReader reader;
  return reader;
}

TMarluxGridColSideProcsClass DefaultPictureSideProcsClass() {
  return [](TMarluxGridCol* Col) { return std::make_unique<TMarluxGridColSideProcs_PIC>(Col); };
}

// Picks the nearest source pixel at or before the scaled position, without blending: going from 4
// to 2 columns takes columns 0 and 2, from 2 to 4 takes 0, 0, 1, 1. The products are 64-bit so
// that large sizes do not overflow. An empty source or a size of 0 or less gives an empty bitmap.
TGridBitmap StretchBitmap(const TGridBitmap& Source, int Width, int Height) {
  TGridBitmap out;
  if (Source.Empty() || Width <= 0 || Height <= 0) return out;
  out.Width = Width;
  out.Height = Height;
  out.Pixels.resize(static_cast<size_t>(Width) * Height);
  for (int y = 0; y < Height; ++y) {
    int sy = static_cast<int>(static_cast<int64_t>(y) * Source.Height / Height);
    for (int x = 0; x < Width; ++x)
      out.Pixels[static_cast<size_t>(y) * Width + x] =
          Source.At(static_cast<int>(static_cast<int64_t>(x) * Source.Width / Width), sy);
  }
  return out;
}

// Flip turns the picture upside down, Reverse swaps left and right: at width 3, column 0 goes to
// column 2. The copy just provides the size, as the loops overwrite its pixels.
TGridBitmap FlipBitmap(bool Flip, bool Reverse, const TGridBitmap& Source) {
  TGridBitmap out = Source;
  for (int y = 0; y < Source.Height; ++y)
    for (int x = 0; x < Source.Width; ++x)
      out.Pixels[static_cast<size_t>(Flip ? Source.Height - 1 - y : y) * Source.Width +
                 (Reverse ? Source.Width - 1 - x : x)] = Source.At(x, y);
  return out;
}

TRect FitPictureRect(const TRect& CellRect, int PicWidth, int PicHeight, bool Stretch, bool Proportional, bool Center) {
  int w = PicWidth, h = PicHeight, W = CellRect.Width(), H = CellRect.Height();
  int width = W, height = H;
  // The picture keeps its own size when stretching is off and it either fits or need not keep its
  // proportions. A proportional picture too large for the cell goes on to be shrunk.
  if (!Stretch && (!Proportional || (W >= w && H >= h))) {
    width = w;
    height = h;
  } else if (Proportional && w > 0 && h > 0) {
    double ratio = static_cast<double>(w) / h;
    // The longer side is fitted first and corrected if the other one then overflows. A 200 x 100
    // picture in a 60 x 40 cell becomes 60 x 30; in a 100 x 40 cell the height would be 50, so it
    // becomes 80 x 40.
    if (h < w) {
      width = W;
      height = static_cast<int>(W / ratio);
      if (height > H) {
        height = H;
        width = static_cast<int>(ratio * H);
      }
    } else {
      height = H;
      width = static_cast<int>(ratio * H);
      if (width > W) {
        width = W;
        height = static_cast<int>(W / ratio);
      }
    }
  }
  TRect r{CellRect.Left, CellRect.Top, CellRect.Left + width, CellRect.Top + height};
  if (Center) {
    // The offsets turn negative for a picture larger than the cell: 100 wide in 60 gives -20, so
    // it overhangs equally on both sides.
    int dx = (W - width) / 2, dy = (H - height) / 2;
    r = {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
  }
  return r;
}

std::optional<std::string> PictureFileInFolder(const std::string& Text) {
  namespace fs = std::filesystem;
  const std::string& folder = GridSettings().GridPicturesFolder;
  if (folder.empty() || Text.empty()) return std::nullopt;
  std::string text = Text;
  // Lets names written with backslashes split into folders on other platforms too.
  std::replace(text.begin(), text.end(), '\\', '/');
  std::error_code ec;
  fs::path base = fs::weakly_canonical(fs::path(folder), ec);
  if (ec) return std::nullopt;
  fs::path file(text);
  if (file.is_relative()) file = base / file;
  // Links and ".." parts are resolved first: the file itself must lie inside the folder.
  file = fs::weakly_canonical(file, ec);
  if (ec) return std::nullopt;
  // Compares whole path parts, not characters: for the folder /pics, /pics2/a.png differs at the
  // second name although the string starts alike. The folder's parts must be used up and at least
  // one must follow, so the folder itself is refused.
  auto [in_base, in_file] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
  if (in_base != base.end() || in_file == file.end() || !fs::is_regular_file(file, ec)) return std::nullopt;
  return file.string();
}

void TMarluxGridColSideProcs_PIC::DrawCellContent(TGridCanvas& Canvas, const TRect& Rect, bool& Handled, int ARow) {
  // Returning with this still false leaves the drawing of the text to the caller.
  Handled = false;
  TMarluxGridCell* cell = Col().GetCellObject(ARow);
  if (!cell) return;
  std::string text = cell->AsString();
  // A picture read for another text is stale, whoever wrote the new one.
  if (cell->Picture() && cell->GetCollectionValue(detail_picture_col::kPictureFile, "").AsString() != text)
    cell->FreePicture();
  if (!cell->Picture() && LoadPicture(ARow, text)) Handled = true;
  TGridBitmap* picture = cell->Picture();
  if (!picture || picture->Empty()) return;
  Handled = true;
  TMarluxStringGrid& g = Grid();
  if (Col().ChangeColHeightByColWidth) {
    // The height that shows the picture at full column width, but at least the default: 200 x 100
    // in an 80-pixel column needs 40.
    int needed =
        std::max(g.DefaultRowHeight,
                 static_cast<int>(std::lround(static_cast<double>(picture->Height) * Col().Width() / picture->Width)));
    if (g.GetRowHeights(ARow) != needed) {
      g.SetRowHeights(ARow, needed);
      cell->Repaint();
      // Rect still has the old height, so drawing waits for the requested repaint, which finds the
      // height right.
      return;
    }
  }
  Canvas.DrawBitmap(FitPictureRect(Rect, picture->Width, picture->Height, true, true, true), *picture);
}

void TMarluxGridColSideProcs_PIC::CellValueChanged(int ARow, const std::string& OldText, const std::string& NewText) {
  if (TMarluxGridCell* cell = Col().GetCellObject(ARow)) cell->FreePicture();
  TMarluxGridColSideProcs::CellValueChanged(ARow, OldText, NewText);
}

bool TMarluxGridColSideProcs_PIC::LoadPicture(int ARow, const std::string& FileName) {
  std::optional<std::string> file = PictureFileInFolder(FileName);
  TMarluxGridCell* cell = Col().GetCellObject(ARow);
  if (!file || !cell) return false;
  LoadBitmap(*cell, *file);
  // Stores the cell's text, not the resolved path, because DrawCellContent compares it with the
  // text. Any other value would make the picture look stale and the file be read at the next paint
  // again.
  cell->SetCollectionValue(detail_picture_col::kPictureFile, "", FileName);
  return true;
}

void TMarluxGridColSideProcs_PIC::LoadBitmap(TMarluxGridCell& Cell, const std::string& File) {
  TGridBitmap& target = Cell.PictureForWrite();
  TGridBitmap read;
  const TGridPictureReader& reader = GridPictureReader();
  if (!reader || !reader(File, read) || read.Empty()) return;
  int max_width = Col().MaxPicWidth;
  // Scales down only, and a limit of 0 means none: 400 x 300 with a limit of 100 becomes 100 x 75.
  if (max_width > 0 && read.Width > max_width)
    read = StretchBitmap(read, max_width,
                         static_cast<int>(std::lround(static_cast<double>(max_width) * read.Height / read.Width)));
  if (Grid().RightToLeft) read = FlipBitmap(false, true, read);
  target = std::move(read);
  Cell.Repaint();
}

}  // namespace quenda
