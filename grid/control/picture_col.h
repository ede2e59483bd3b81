// Picture columns: a dtPic column shows in each cell the picture stored in the file its text
// names. The picture is read at the cell's first paint (through GridPictureReader), kept in the
// cell, and read again after the text changes. Paths come from data, so a cell's text is read
// only as a file inside the configured pictures folder (GridSettings().GridPicturesFolder; a
// relative text is taken from that folder); without a folder no picture is read and the cell
// shows its text.
#pragma once

#include <optional>
#include <string>

#include "grid/control/grid_object.h"

namespace quenda {

struct TGridBitmap;

class TMarluxGridColSideProcs_PIC : public TMarluxGridColSideProcs {
 public:
  using TMarluxGridColSideProcs::TMarluxGridColSideProcs;
  void DrawCellContent(TGridCanvas& Canvas, const TRect& Rect, bool& Handled, int ARow) override;
  void CellValueChanged(int ARow, const std::string& OldText, const std::string& NewText) override;
  // Reads the picture of the row's cell from that file; false when the file is not there.
  bool LoadPicture(int ARow, const std::string& FileName);
  // Reads the cell's picture (scaled to the column's MaxPicWidth, mirrored in a right-to-left
  // grid); a file that cannot be read leaves the cell an empty picture.
  void LoadBitmap(TMarluxGridCell& Cell, const std::string& File);
};

// Where a picture of w x h goes in a cell rectangle: stretched (up or down) or at its size,
// keeping its proportions, centred.
TRect FitPictureRect(const TRect& CellRect, int PicWidth, int PicHeight, bool Stretch, bool Proportional, bool Center);

// The file a cell's text names inside the pictures folder; none when it lies outside the
// folder, does not exist or no folder is set.
std::optional<std::string> PictureFileInFolder(const std::string& Text);

}  // namespace quenda
