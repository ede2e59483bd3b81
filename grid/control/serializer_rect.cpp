// The fill handle: drawn at the corner of the selection frame, dragged down or up a column, and
// on release fills the rows with the series of the start cell's text.
#include "grid/control/grid_canvas.h"
#include "grid/control/selection.h"
#include "grid/control/serial_gen.h"
#include "grid/control/string_grid.h"

namespace quenda {

TMGSerializerRect::TMGSerializerRect(TMarluxStringGrid* Owner) : TMarluxGridObject(Owner, false) {}

TMGSerializerRect::~TMGSerializerRect() = default;

void TMGSerializerRect::DoDraw(TGridCanvas& Canvas, const TRect& GreenRect) {
  TMarluxStringGrid& g = Grid();
  if (!g.Options.Contains(goEditing)) return;
  // The handle sits on the frame's closing corner: bottom left in a right-to-left grid.
  const int x = g.RightToLeft ? GreenRect.Left : GreenRect.Right;
  local_rect_ = {x - 3, GreenRect.Bottom - 3, x + 3, GreenRect.Bottom + 3};
  Canvas.FillRect(local_rect_, 0x008000);
  Canvas.Polyline({{local_rect_.Left, local_rect_.Top},
                   {local_rect_.Right, local_rect_.Top},
                   {local_rect_.Right, local_rect_.Bottom},
                   {local_rect_.Left, local_rect_.Bottom},
                   {local_rect_.Left, local_rect_.Top}},
                  clWhite, 1);
  mouse_rect_ = local_rect_;  // drawn where the mouse finds it
  Visible = true;
}

void TMGSerializerRect::Hide() {
  Visible = false;
  mouse_rect_ = {};
  local_rect_ = {};
  start_ = {-1, -1};
}

bool TMGSerializerRect::IsContainCursor(int X, int Y) const {
  return Visible && mouse_rect_.Width() > 0 && mouse_rect_.Height() > 0 && X >= mouse_rect_.Left &&
         X <= mouse_rect_.Right && Y >= mouse_rect_.Top && Y <= mouse_rect_.Bottom;
}

int TMGSerializerRect::GetCursor(int X, int Y, int Present) const {
  return IsContainCursor(X, Y) ? crSerializer : Present;
}

void TMGSerializerRect::SetStart(int ACol, int ARow) {
  start_ = last_ = {ACol, ARow};
  preview_ = std::make_unique<TMarluxSerialGen>();
  preview_->AddString(Grid().GetDisplayCell(ACol, ARow));
}

void TMGSerializerRect::SetCurrCell(int ACol, int ARow) {
  curr_ = {ACol, ARow};
  if (!preview_) return;
  std::string text = preview_->GetNextStr(0, ARow - last_.Y);
  Grid().ShowHintBisideCell(ACol, ARow, text);
  last_ = curr_;
}

void TMGSerializerRect::SetStopCell(int ACol, int ARow) {
  if (start_.Y <= 0) return;
  stop_ = {ACol, ARow};
  TMarluxStringGrid& g = Grid();
  TMarluxSerialGen gen;
  gen.AddString(g.GetCells(start_.X, start_.Y));
  int step = stop_.Y >= start_.Y ? 1 : -1;
  g.BeginUpdate(true);
  try {
    for (int r = start_.Y; r != stop_.Y; r += step) g.SetCells(start_.X, r + step, gen.GetNextStr(0, step));
  } catch (...) {
    g.EndUpdate(false);
    throw;
  }
  g.EndUpdate(false);
  g.FocusCell(start_.X, stop_.Y);  // as a move there: the cell left committed, the host told
  Hide();
  g.HideHints();
}

}  // namespace quenda
