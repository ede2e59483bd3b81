// The grid's keyboard and mouse handling, spreadsheet style: Enter moves on and wraps, Down on
// the last row may append one, Ctrl jumps to ends and to equal or different values, Delete and
// Insert remove and add rows, Space toggles check boxes and row selection, the mouse drives the
// cell and row selection and the fill handle, the wheel moves rows or zooms. The widget hands
// its events over as virtual-key codes and client coordinates.
#include "grid/control/grid_cell.h"
#include "grid/control/grid_startup.h"
#include "grid/control/merge_cells.h"
#include "grid/control/string_grid.h"

namespace quenda {

namespace detail_grid_input {

// Scans towards the fixed columns from the one before the current. A result of -1 needs no check
// by KeyDown, since ApplyKeyTarget reads it as "keep the column".
int PriorNavigableCol(const TMarluxStringGrid& g) {
  for (int c = g.Col() - 1; c >= g.FixedCols(); --c)
    if (c != g.GroupNumCol && g.IsColNavigable(c)) return c;
  return -1;
}

// A grid without a view counts as having no open editor, so the key handling also works for a grid
// that is not shown.
bool EditorOpen(const TMarluxStringGrid& g) { return g.View && g.View->EditorMode(); }

}  // namespace detail_grid_input

// ---- current cell ----------------------------------------------------------------------------------

bool TMarluxStringGrid::SelectCell(int ACol, int ARow) {
  // A false result does not mean that nothing moved: the branches below may already have focused
  // another cell through a nested FocusCell. Callers must then leave col_ and row_ alone, as
  // FocusCell does.
  if (IsInitlizing()) return false;
  ForwardMoveMode = true;
  if (ACol < fixed_cols_) {
    int first = GetFirstVisibleCol(fixed_cols_, -1);
    if (first >= 0) FocusCell(first, ARow);
    return false;
  }
  if (TMarluxGridCell* target = CellAt(ACol, ARow)) target->SetIsCurrUserChanged(false);
  // FocusCell stores the new position only after this method returns true, so the cell committed
  // here is still the one being left.
  CommitCurrentCell();
  // With goRowSelect a column that cannot be navigated is accepted too. The handler is asked only
  // about cells that passed this test, so it can refuse a cell but not admit a refused one.
  bool allowed = IsRowVisible(ARow) && (IsColNavigable(ACol) || Options.Contains(goRowSelect));
  if (allowed && OnSelectCell) OnSelectCell(*this, ACol, ARow, allowed);
  egrid_->DoSelectCell(ACol, ARow);
  if (!allowed) {
    // A child row that cannot be entered sends the focus to the next visible row counted from its
    // parent. With a parent at row 5 and its hidden children at 6 to 8, aiming at 7 searches on
    // from 5. The test against ARow keeps the refused cell from being asked for again.
    TMarluxGridRow* row = GetRowObject(ARow);
    if (IsColNavigable(ACol) && row && row->ParentRow()) {
      int next = GetNextVisibleRow(row->ParentRow()->Row(), -1);
      if (next >= 0 && next != ARow) FocusCell(ACol, next);
    }
    return false;
  }
  UpdateCellEditable(ACol, ARow);
  // Program-wide listeners (tool windows that follow the user's cell) hear of shown grids only.
  if (View) NotifyClassSelectEvents(ACol, ARow);
  Invalidate();
  return true;
}

bool TMarluxStringGrid::FocusCell(int ACol, int ARow) {
  // Focusing the current cell counts as success and raises no events.
  if (ACol == col_ && ARow == row_) return true;
  if (!SelectCell(ACol, ARow)) return false;
  int old_col = col_, old_row = row_;
  col_ = ACol;
  row_ = ARow;
  // The new position is stored before these calls, so handlers see the new cell as current and get
  // the old one as arguments.
  DoAfterSelectRow(ARow, false);
  DoAfterSelectCol(ACol, false);
  if (OnAfterSelectCell) OnAfterSelectCell(*this, old_col, old_row);
  InvalidateRow(old_row);
  InvalidateCell(old_col, old_row);
  if (View) View->ScrollToCurrent();
  return true;
}

void TMarluxStringGrid::ApplyKeyTarget(int TargetCol, int TargetRow) {
  // A target of -1 keeps that coordinate. From column 3, the targets (-1, 7) focus column 3 of row
  // 7, while (-1, -1) names the current cell and FocusCell returns at once.
  int row = TargetRow >= 0 ? TargetRow : row_;
  int col = TargetCol >= 0 && TargetCol != col_ ? TargetCol : col_;
  FocusCell(col, row);
}

int TMarluxStringGrid::PageRow(bool Down) const {
  // Steps from visible row to visible row, so hidden rows do not count towards the page. When the
  // rows run out it returns the last one reached, which is row_ itself if there was no step to
  // take.
  int row = row_;
  for (int n = std::max(1, VisibleRowCount()); n > 0; --n) {
    int next = Down ? GetNextVisibleRow(row, -1) : GetPrivVisibleRow(row, -1);
    if (next < 0) break;
    row = next;
  }
  return row;
}

bool TMarluxStringGrid::AppendRowByKey(int& TargetCol) {
  // The test for an empty row keeps repeated presses of Down from piling up blank rows at the end.
  if (ReadOnly() || !KeyEvents.AddOnKeyDown || IsRowEmpty(row_, true)) return false;
  int added = AddRow();
  TMarluxGridCol* def = GetColObject(KeyEvents.DefualtCol);
  TargetCol = def && def->IsDataCol() && IsColNavigable(KeyEvents.DefualtCol) ? KeyEvents.DefualtCol : col_;
  // Makes the next KeyPress drop its character, except Enter, which has a branch of its own there.
  HandleKeyReturn = true;
  // Marked before the focus moves, so that code run by the selection events already finds the flag
  // set.
  if (TMarluxGridRow* row = GetRowObject(added)) row->AddedByKeyDown = true;
  FocusCell(TargetCol, added);
  return true;
}

// ---- keys -------------------------------------------------------------------------------------------

void TMarluxStringGrid::KeyDown(uint16_t& Key, TShiftState Shift) {
  using namespace detail_grid_input;
  // A handler that sets Key to 0 ends the handling here, before any key state or selection
  // changes.
  if (OnKeyDown) OnKeyDown(*this, Key, Shift);
  if (Key == 0) return;
  ForwardMoveMode = true;
  CtrlPressed = (Shift & ssCtrl) != 0;
  ShiftPressed = (Shift & ssShift) != 0;
  // The selection must start at the cell held before the move; ExtendKeySelection further down
  // then stretches it to the cell reached.
  if (ShiftPressed) selection_->StartKeySelection(col_, row_);
  else EndStaleKeySelection();
  bool editor = EditorOpen(*this);
  switch (Key) {
    case VK_BACK:
    case VK_RETURN:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_ADD:
    case VK_SUBTRACT: {
      int target_row = -1, target_col = -1;
      bool appended = false;
      HandleKeyReturn = false;
      // In a right-to-left grid the arrows swap, so "right" here means towards higher column
      // numbers, whichever key that is.
      uint16_t right = RightToLeft ? VK_LEFT : VK_RIGHT, left = RightToLeft ? VK_RIGHT : VK_LEFT;
      if (CtrlPressed) {
        if (Key == VK_DOWN) {
          // Falls back to the last data row when no row holds anything.
          int last = GetLastNonEmptyRow(false);
          target_row = last >= 0 ? last : LastDataRow();
        } else if (Key == VK_UP) {
          target_row = FirstVisableRow();
        } else if (Key == VK_BACK || Key == VK_RETURN) {
          // Only the row of the cell found is used, so the column stays. When the flag below is
          // set, KeyPress drops one character, and the shortcut is not also typed as text.
          target_row = SeekDiffrentCellValue(true, Key == VK_RETURN).Y;
          HandleWMChar = true;
        } else if (Key == VK_ADD || Key == VK_SUBTRACT) {
          target_row = SeekSameCellValue(true, Key == VK_ADD).Y;
          HandleWMChar = true;
        }
      } else if (Key == VK_DOWN || Key == VK_UP) {
        int from = row_;
        // Starts from the edge of a merged block, or the move could end inside the same block. In
        // a block over rows 4 to 6, Down from row 4 searches on from 6 and not from 4.
        if (TMarluxMergeCells* m = GetCellMergeObj(col_, row_)) from = Key == VK_DOWN ? m->Cells().Bottom : m->Cells().Top;
        target_row = Key == VK_DOWN ? GetNextVisibleRow(from, -1) : GetPrivVisibleRow(from, -1);
        if (Key == VK_DOWN && target_row < 0) appended = AppendRowByKey(target_col);
      }
      // With the editor open, a plain Left or Right leaves target_col at -1, and the current cell
      // stays.
      if (!editor && !CtrlPressed) {
        // The row NextEnterCol may report for a wrap is dropped, so the arrow keys never change
        // the row.
        int unused = -1;
        if (Key == right) target_col = NextEnterCol(unused, false);
        if (Key == left) target_col = PriorNavigableCol(*this);
      }
      if (CtrlPressed && (Key == right || Key == left))
        target_col = Key == right ? GetLastVisibleCol(0) : GetFirstVisibleCol(fixed_cols_, -1);
      if (Key == VK_HOME || Key == VK_END) {
        target_col = Key == VK_HOME ? GetFirstVisibleCol(fixed_cols_, -1) : GetLastVisibleCol(0);
        // Ctrl+End in a grid without any filled row gets -1 here and so moves along the current
        // row only.
        if (CtrlPressed) target_row = Key == VK_HOME ? FirstDataRow() : GetLastNonEmptyRow(false);
      }
      // AppendRowByKey has already focused the new row; applying the targets again is needed only
      // when it added none.
      if (!appended) ApplyKeyTarget(target_col, target_row);
      bool enter = Key == VK_RETURN;
      // Enter keeps its code because KeyPress does its work. The other keys are used up, which
      // also skips the Ctrl shortcuts below.
      if (!enter) Key = 0;
      // Shift stretches the selection, a plain key drops it, and Ctrl or Alt without Shift leaves
      // it as it was.
      if (ShiftPressed)
        selection_->ExtendKeySelection(col_, row_);
      else if (!CtrlPressed && !(Shift & ssAlt))
        selection_->Clear();
      if (appended && View) View->SetEditorMode(true);
      break;
    }
    case VK_PRIOR:
    case VK_NEXT: {
      // The rows shown and the current row both move a page, as far as the rows go.
      const int page = std::max(1, VisibleRowCount());
      // The inner max keeps the upper bound from falling below the lower one, which std::clamp
      // requires. With one fixed row, a page of 10 and TopRow 5, Page Up gives -5, which is raised
      // to 1.
      TopRow = std::clamp(TopRow + (Key == VK_NEXT ? page : -page), fixed_rows_, std::max(fixed_rows_, MaxTopRow()));
      FocusCell(col_, PageRow(Key == VK_NEXT));
      Key = 0;
      if (!ShiftPressed) selection_->Clear();
      Invalidate();
      break;
    }
    case VK_F2: ForwardMoveMode = false; break;
    default: break;
  }
  if (CtrlPressed && Key != 0 && Key != VK_CONTROL) {
    // Letters arrive as virtual-key codes, which equal the capitals, so 'V' matches without Shift.
    switch (Key) {
      case 'V': DoPasteShortCut(); break;
      case 'C': CopySelected(); break;
      case 'X': CutSelected(); break;
      case 'A':
        if (AllowMultiSelect) selection_->SelectAllGrid();
        break;
      case VK_SPACE:
        if (AllowMultiSelect) {
          // Without this flag KeyPress could toggle the same row again under SelectRowOnCtrl and
          // so undo the change.
          HandleWMChar = true;
          ToggleSelectRow(row_);
          InvalidateRow(row_);
        }
        break;
      default: break;
    }
  }
}

void TMarluxStringGrid::KeyPress(char32_t& Key) {
  using namespace detail_grid_input;
  // The character of a shortcut the key-down handled already (Ctrl+Space toggled the row there).
  if (HandleWMChar) {
    HandleWMChar = false;
    Key = 0;
    return;
  }
  // Reached for Ctrl+Space when AllowMultiSelect is off, since KeyDown then toggled nothing and
  // set no flag.
  if (KeyEvents.SelectRowOnCtrl && CtrlPressed && Key == U' ') {
    ToggleSelectRow(row_);
    Key = 0;
    if (View) View->HideEditor();
    return;
  }
  if (Key == U'\r') {
    // Committed first, so that the Enter handler finds the typed text in the cell.
    CommitCurrentCell();
    // The handler can change this default: keDoNextRow moves down a row, and any other value
    // leaves the cell where it is. The default itself moves only if NextColOnKeyEnter is set.
    TGridKeyEnterDoEvent event = keDoNextCol;
    uint16_t key = VK_RETURN;
    if (OnKeyEnterPressed) OnKeyEnterPressed(*this, col_, row_, key, event);
    if (KeyEvents.NextColOnKeyEnter && event == keDoNextCol) {
      int before = col_, next_row = -1;
      int last_visible = GetLastVisibleCol(0);
      int next = NextEnterCol(next_row, true);
      if (next_row >= 0) {
        // Wraps to the next row only when the row's wrap cell already holds text.
        FocusCell(next, row_);
        // The test reads the wrap cell because the line above has just focused it. With next 2 and
        // next_row 5 from row 4, the focus goes to column 2 of row 4, and on to row 5 only if that
        // cell has text.
        if (!GetCells(col_, row_).empty()) FocusCell(col_, next_row);
      } else {
        if (next >= 0) FocusCell(next, row_);
        // Enter in the grid's last visible cell acts as a plain Down, which may append a row. That
        // path opens the editor on the new row, hence the HideEditor after it.
        if (before == last_visible && row_ == LastDataRow()) {
          uint16_t down = VK_DOWN;
          KeyDown(down, 0);
          if (View) View->HideEditor();
        }
      }
    } else if (event == keDoNextRow) {
      NextRow(true);
    }
    Key = 0;
  } else if (HandleKeyReturn) {
    Key = 0;
  }
  // Cleared last, because the simulated Down above may have set it and the next character typed
  // would be lost.
  HandleKeyReturn = false;
}

void TMarluxStringGrid::KeyUp(uint16_t& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(*this, Key, Shift);
  if (Key == 0) return;
  if (Key == VK_SHIFT) selection_->EndKeySelection(row_);
  // Delete, Insert and Space act on release, and only with the editor closed, so that keys used
  // while editing text do not change rows or toggle cells.
  if (!detail_grid_input::EditorOpen(*this) && !ReadOnly()) {
    TMarluxGridCol* col = CurrColObj();
    if (Key == VK_DELETE) {
      // Selected cells are emptied only while no whole rows are selected; otherwise Delete removes
      // rows, if the option allows it.
      if (selection_->Count() > 0 && selected_rows_.Count() == 0)
        selection_->ClearData();
      else if (KeyEvents.DeleteOnKeyDelete)
        DelSelectedRow();
    } else if (Key == VK_INSERT) {
      if (KeyEvents.InsertOnKeyInsert) DoInsertRows(row_, irmKeyInsert, 1);
    } else if (Key == VK_SPACE && col && !col->ReadOnly) {
      // The cell is fetched only for the two types that toggle; for others the pointer is null and
      // Space does nothing here.
      if (TMarluxGridCell* cell = col->DataType() == dtBoolean || col->DataType() == dtMultiState
                                      ? GetCellObj(col_, row_)
                                      : nullptr) {
        if (col->DataType() == dtBoolean)
          cell->ToggleBoolean(true);
        else
          cell->ToggleMultiState(true);
      }
    }
  }
  egrid_->DoKeyUP(Key, Shift);
}

// ---- mouse ------------------------------------------------------------------------------------------

namespace detail_grid_input {

TGridCoord CellUnder(const TMarluxStringGrid& g, int X, int Y) {
  // A hit on column 0 is reported as the row-number column if there is one, so the comparisons
  // with row_num_col_ in the mouse handlers hold there as well. Misses keep their negative
  // coordinates.
  TGridCoord c = g.MouseCoord(X, Y);
  if (c.X == 0 && g.RowNumCol() >= 0) c.X = g.RowNumCol();
  return c;
}

bool IsDataCell(const TMarluxStringGrid& g, TGridCoord c) {
  return c.X >= g.FixedCols() && c.Y >= g.FixedRows() && c.X != g.RowNumCol();
}

int VisibleColumns(const TMarluxStringGrid& g) {
  int n = 0;
  // Columns of zero width do not count; each comparison adds 1 or 0.
  for (int c = g.FixedCols(); c < g.ColCount(); ++c) n += g.GetColWidths(c) > 0;
  return n;
}

}  // namespace detail_grid_input

void TMarluxStringGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  using namespace detail_grid_input;
  TGridCoord c = CellUnder(*this, X, Y);
  MouseDownCol = c.X;
  MouseDownRow = c.Y;
  bool handle = false;
  // A press on the fill handle belongs to the current cell, whichever cell lies under the mouse,
  // so the pressed position and c are replaced by it. The handle flag then keeps the sizing, focus
  // and header steps below from running.
  if (serializer_ && !SerializerRectDown && serializer_->IsContainCursor(X, Y)) {
    SerializerRectDown = handle = true;
    serializer_->SetStart(col_, row_);
    MouseDownCol = col_;
    MouseDownRow = row_;
    c = {col_, row_};
  }
  bool shift = (Shift & ssShift) != 0, ctrl = (Shift & ssCtrl) != 0;
  if (!shift) EndStaleKeySelection();
  // Must come before the focus and selection steps: a press on a column border only starts sizing,
  // and MouseUp ends it by looking at SizingCol.
  if (!handle && Button == mbLeft && StartColSizing(X, Y)) return;
  // Shift leaves the current cell in place as the anchor that MouseUp selects from. A right press
  // leaves it too while several cells are selected, so that they can stay selected.
  if (!shift && (Button != mbRight || selection_->Count() <= 1) && !handle && IsDataCell(*this, c))
    FocusCell(c.X, c.Y);
  if (c.X < 0 || c.Y < 0) return;
  mouse_down_state_ = mdsNormal;
  if (fixed_rows_ > 0 && c.Y == fixed_rows_ - 1 && !handle) col_header_.HeaderMouseDown(c.X, c.Y, Button);
  if (CanMultiSelect() && selected_rows_.Count() == 0) {
    mouse_down_state_ = mdsSelecting;
    // Ctrl keeps the earlier selection, and so does a right press inside it, so a menu can act on
    // the selected cells.
    if (!ctrl && !(Button == mbRight && selection_->IsContainCell(c.X, c.Y))) selection_->Clear();
    if (IsDataCell(*this, c) && VisibleColumns(*this) > 1 && !(Button == mbRight && selection_->Count() > 1)) {
      selection_->StartMouseSelection(c.X, c.Y);
      egrid_->SetSelectAutoScroll(sasNone, nullptr);
    } else if (c.X == row_num_col_ && c.Y >= fixed_rows_ && !shift) {
      FocusCell(col_, c.Y);
      selection_->StartRowSelection(c.Y);
    }
  } else if (thumb_scroll_ && Button == mbLeft) {
    mouse_down_state_ = mdsRowMoving;
    // Both starting values are kept so that MouseMove can work out the top row from the whole
    // distance dragged, without rounding errors adding up.
    drag_scroll_y_ = Y;
    drag_scroll_top_ = TopRow;
  }
  if (Button == mbRight) {
    // Catches the right press outside a selection of several cells: the focus step above was
    // skipped because Count was over 1, and Clear has since emptied the selection.
    if (selection_->Count() <= 1 && IsDataCell(*this, c)) FocusCell(c.X, c.Y);
    if (fixed_rows_ > 0 && c.Y == fixed_rows_ - 1 && c.X != row_num_col_ && c.X != GroupNumCol && header_popup_)
      header_popup_->DoColPopup(GetColObject(c.X));
  }
  ReleaseCellHint();
}

void TMarluxStringGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  using namespace detail_grid_input;
  egrid_->SetSelectAutoScroll(sasNone, nullptr);
  SerializerRectDown = false;
  ForwardMoveMode = false;
  if (SizingCol >= 0) {  // the end of sizing a column is no click
    SizingCol = -1;
    ColGroupSizing = false;
    RefitAfterResize();
    mouse_down_state_ = mdsNormal;
    return;
  }
  TGridCoord c = CellUnder(*this, X, Y);
  // Ctrl flips the row under the mouse between selected and unselected, leaving the other rows to
  // SelectRow's second argument.
  if (KeyEvents.SelectRowOnCtrl && (Shift & ssCtrl) && c.Y >= fixed_rows_) {
    TMarluxGridRow* row = GetRowObject(c.Y);
    if (row && row->Selected())
      UnSelectRow(c.Y);
    else if (row)
      SelectRow(c.Y, false);
  }
  if (fixed_rows_ > 0 && c.Y == fixed_rows_ - 1) col_header_.HeaderMouseUp(c.X, c.Y);
  if (c.X >= 0 && c.X == GroupNumCol && MouseDownRow >= fixed_rows_)
    if (TMarluxGridRow* row = GetRowObject(MouseDownRow)) row->ToggleChilds();
  if (mouse_down_state_ == mdsSelecting && c.X >= 0 && c.Y >= fixed_rows_) {
    if (IsDataCell(*this, c) && VisibleColumns(*this) > 1)
      selection_->EndMouseSelection(c.X, c.Y);
    else if (c.X == row_num_col_)
      selection_->EndRowSelection(c.Y);
  }
  if ((Shift & ssShift) && c.Y >= fixed_rows_) {
    if (IsDataCell(*this, c)) {
      // MouseDown did not move the focus under Shift, so col_ and row_ still hold the anchor. They
      // stay unchanged here, and a second Shift+click measures from the same cell.
      selection_->StartMouseSelection(col_, row_);
      selection_->ExtendMouseSelection(c.X, c.Y);
      selection_->EndMouseSelection(c.X, c.Y);
    } else if (c.X == row_num_col_) {
      // Min and max let the range run either way: from current row 8 to a release on row 5 it
      // selects 5 to 8. The focus moves only after the loop, since the loop reads row_.
      for (int r = std::min(row_, c.Y); r <= std::max(row_, c.Y); ++r) SelectRow(r, false);
      FocusCell(col_, c.Y);
    }
  }
  // A click needs press and release on the same cell and no drag-scrolling in between.
  if (c.X >= 0 && c.Y >= 0 && c.X == MouseDownCol && c.Y == MouseDownRow && mouse_down_state_ != mdsRowMoving) {
    if (OnClickCell) OnClickCell(*this, Button, c.X, c.Y);
    if (Button == mbLeft && c.X == row_num_col_ && c.Y < fixed_rows_) RowNumTitleClicked();
    if (Button == mbLeft && c.Y == fixed_rows_ - 1) col_header_.HeaderClick(c.X);
    TMarluxGridCell* cell = GetCellObj(c.X, c.Y);
    egrid_->DoClickCell(Button, cell);
    TMarluxGridCol* col = GetColObject(c.X);
    if (Button == mbLeft && cell && col && c.Y >= fixed_rows_ && !col->ReadOnly && !ReadOnly()) {
      if (col->DataType() == dtBoolean) cell->ToggleBoolean(true);
      if (col->DataType() == dtMultiState) cell->ToggleMultiState(true);
    }
    if (Button == mbLeft && IsShowByTree && c.Y >= fixed_rows_ && GridTreeHooks().ClickTreeIcon)
      GridTreeHooks().ClickTreeIcon(*this, c.X, c.Y, X, Y);
  }
  mouse_down_state_ = mdsNormal;
}

int TMarluxStringGrid::SizableColAt(int X, int Y, int* GroupRow) const {
  // Set to -1 first, so the caller can tell a single column's border from a group's on every path.
  if (GroupRow) *GroupRow = -1;
  TGridCoord c = MouseCoord(X, Y);
  if (c.X < 0) c = MouseCoord(RightToLeft ? X + 1 : X - 1, Y);  // on the grid line itself
  if (!Options.Contains(goColSizing) || c.Y < 0 || c.Y >= fixed_rows_) return -1;
  // Within three pixels of a column's closing edge (its left one in a right-to-left grid).
  for (int col : {c.X, c.X - 1}) {
    if (col < 0 || col >= ColCount()) continue;
    TRect r = CellRect(col, c.Y);
    if (r.Width() <= 0 || std::abs(X - (RightToLeft ? r.Left : r.Right)) > 3) continue;
    TMarluxGridCol* obj = GetColObject(col);
    if (!obj || !obj->Visible() || obj->Hidden()) return -1;
    // Under a group's merged title only the border at its end may be dragged, and it sizes the group.
    for (const auto& group : col_groups_) {
      if (!group->IsInGroupCell(col, c.Y)) continue;
      if (!group->IsGroupRightEdge(col, c.Y)) return -1;
      if (GroupRow) *GroupRow = c.Y;
    }
    return col;
  }
  return -1;
}

bool TMarluxStringGrid::StartColSizing(int X, int Y) {
  int group_row = -1;
  // Written even when no border is hit, so -1 also replaces any leftover column.
  SizingCol = SizableColAt(X, Y, &group_row);
  ColGroupSizing = SizingCol >= 0 && group_row >= 0;
  ColGroupSizingRow = std::max(0, group_row);
  return SizingCol >= 0;
}

void TMarluxStringGrid::MouseMove(TShiftState Shift, int X, int Y) {
  using namespace detail_grid_input;
  if (SizingCol >= 0) {
    const TRect r = CellRect(SizingCol, 0);
    // Measured from the column's opposite edge, not from the last mouse position: with Left at 100
    // and X at 180 the width is 80. Widths of 1 or less are ignored, so a drag cannot close the
    // column.
    int width = RightToLeft ? r.Right - X : X - r.Left;
    if (width > 1) {
      // A group's outer border spreads the change over the group's columns by their widths.
      TMarluxMergeCells* title = ColGroupSizing ? GetCellMergeObj(SizingCol, ColGroupSizingRow) : nullptr;
      if (title)
        title->ScaleWidth(width - GetColWidths(SizingCol));
      else
        SetColWidths(SizingCol, width);
      ColWidthsChanged();
    }
    return;
  }
  if (mouse_down_state_ == mdsRowMoving && (Shift & ssLeft)) {
    // Drag-scrolling: the rows follow the mouse.
    int rows = (drag_scroll_y_ - Y) / std::max(1, DefaultRowHeight);
    int top = std::clamp(drag_scroll_top_ + rows, fixed_rows_, std::max(fixed_rows_, RowCount() - 1));
    if (top != TopRow) {
      TopRow = top;
      Invalidate();
    }
  }
  TGridCoord c = CellUnder(*this, X, Y);
  if (mouse_down_state_ != mdsRowMoving) {
    if (fixed_rows_ > 0 && c.Y == fixed_rows_ - 1)
      col_header_.HeaderMouseMove(c.X, c.Y, {X, Y});
    else
      col_header_.HeaderMouseLeave();
  }
  // The hover work runs only when the mouse enters another cell, not on each pixel moved. Storing
  // the new cell before the handlers run keeps MouseOverCol and MouseOverRow current for them.
  if (mouse_down_state_ != mdsRowMoving && (c.X != MouseOverCol || c.Y != MouseOverRow)) {
    int last_col = MouseOverCol, last_row = MouseOverRow;
    MouseOverCol = c.X;
    MouseOverRow = c.Y;
    TMarluxGridCell* cell = c.X >= 0 && c.Y >= 0 ? GetCellObj(c.X, c.Y) : nullptr;
    // Kept in a field because moves within the same cell skip this block but still set the cursor
    // at the end.
    hover_cursor_ = cell ? cell->Cursor() : crDefault;
    if (!cell) {
      if (HotHoverSelection) Invalidate();
    } else {
      if (OnMouseOverCell) OnMouseOverCell(*this, c.X, c.Y, last_col, last_row);
      if (mouse_down_state_ == mdsSelecting && (Shift & ssLeft)) {
        if (IsDataCell(*this, c))
          selection_->ExtendMouseSelection(c.X, c.Y);
        else if (c.X == row_num_col_ && c.Y >= fixed_rows_)
          selection_->ExtendRowSelection(c.Y);
      } else if (HotHoverSelection) {
        Invalidate();
      }
      ReleaseCellHint();
      TMarluxGridCol* col = GetColObject(c.X);
      if (IsDataCell(*this, c) && col && !col->WrapText && IsTextCut(c.X, c.Y) && !SerializerRectDown)
        ShowHintOverCell(c.X, c.Y, cell->DisplayValue());
      egrid_->MouseOverCell(cell);
      // The original value opens over a change triangle only where the grid shows the triangles.
      if (ShowChangeFlag) egrid_->MouseOverCellFlag(cell);
      InvalidateCell(last_col, last_row);
      InvalidateCell(c.X, c.Y);
    }
    // A selection dragged past the last row shown scrolls on to the rows below, one dragged
    // onto the titles back to the rows above.
    const bool dragging = mouse_down_state_ == mdsSelecting && (Shift & ssLeft);
    // Without a known ClientHeight, a position outside the cells with a positive Y counts as
    // below.
    const bool below = (ClientHeight > 0 && Y >= ClientHeight) || (c.Y < 0 && Y > 0);
    if (dragging && below)
      egrid_->SetSelectAutoScroll(sasDown, nullptr);
    else if (dragging && c.Y >= 0 && c.Y < fixed_rows_)
      egrid_->SetSelectAutoScroll(sasUp, nullptr);
    else if (c.Y >= fixed_rows_)
      egrid_->SetSelectAutoScroll(sasNone, nullptr);
  }
  egrid_->MouseMove(Shift, X, Y);
  // The fill handle's cross while it is dragged or under the mouse, else the hovered cell's own.
  int cursor = SerializerRectDown ? crSerializer : hover_cursor_;
  if (serializer_ && !SerializerRectDown) cursor = serializer_->GetCursor(X, Y, cursor);
  if (View) View->SetCursor(cursor);
  // Comes after the general cursor so that it overrides it, and is skipped while a button is held.
  if (View && !SerializerRectDown && !(Shift & (ssLeft | ssRight)) && SizableColAt(X, Y) >= 0)
    View->SetCursor(crHSplit);  // a title's border that may be dragged
}

void TMarluxStringGrid::DoMouseLeave() {
  ReleaseCellHint();
  int col = MouseOverCol, row = MouseOverRow;
  // The old cell was copied first so that it can still be repainted. With -1 stored, returning to
  // that same cell counts as entering it.
  MouseOverCol = MouseOverRow = -1;
  hover_cursor_ = crDefault;
  InvalidateCell(col, row);
  egrid_->DoMouseLeave();
  col_header_.HeaderMouseLeave();
  if (View) View->SetCursor(crDefault);
  if (HotHoverSelection) Invalidate();
}

bool TMarluxStringGrid::MouseWheel(bool Down, TShiftState Shift) {
  if (Shift & ssCtrl) {
    SetZoom(Zoom + (Down ? -0.05 : 0.05));
    return true;
  }
  // With hover selection the wheel continues from the row under the mouse. With row 3 current and
  // the mouse over 12, a turn down focuses 12 and then 13 if that is the next visible row.
  // MouseOverRow is then set to 13, or the next turn would jump back to 12.
  if (HotHoverSelection && MouseOverRow >= fixed_rows_ && MouseOverRow != row_) FocusCell(col_, MouseOverRow);
  int next = Down ? GetNextVisibleRow(row_, -1) : GetPrivVisibleRow(row_, -1);
  if (next >= 0) {
    FocusCell(col_, next);
    if (HotHoverSelection) MouseOverRow = next;
  }
  return true;
}

void TMarluxStringGrid::DblClick() {
  // The control's own double click comes first, wherever it lands; the cell's follows.
  if (OnDblClick) OnDblClick(*this);
  if (MouseDownCol < 0 || MouseDownRow < 0) return;
  if (!(CanMultiSelect() && MouseDownCol == row_num_col_)) {
    // The row menu's default action is a fallback for when neither double-click handler is set.
    if (OnDblClickCell)
      OnDblClickCell(*this, mbLeft, MouseDownCol, MouseDownRow);
    else if (!OnDblClick && row_popup_ && col_ >= fixed_cols_)
      row_popup_->ExecuteDefault(CurrRowObj());
  }
  // A release that follows matches no pressed cell, so MouseUp reports no further click for it.
  MouseDownCol = MouseDownRow = -1;
}

bool TMarluxStringGrid::DoContextPopup(int X, int Y) {
  using namespace detail_grid_input;
  TGridCoord c = CellUnder(*this, X, Y);
  if (AutoPopup && row_popup_ && c.X >= fixed_cols_ && c.Y >= fixed_rows_ && c.X < ColCount() && c.Y < RowCount())
    row_popup_->DoRowPopup(GetRowObject(c.Y));
  ReleaseCellHint();
  // The pressed position is checked against the current counts before use. A press on a fixed
  // column or row keeps the current coordinate instead: with one fixed column, a press at column 0
  // of row 7 focuses col_ in row 7. Several selected cells are left alone.
  if (MouseDownCol >= 0 && MouseDownRow >= 0 && MouseDownCol < ColCount() && MouseDownRow < RowCount() &&
      selection_->Count() <= 1)
    FocusCell(MouseDownCol >= fixed_cols_ ? MouseDownCol : col_, MouseDownRow >= fixed_rows_ ? MouseDownRow : row_);
  return c.Y >= 0 && c.Y < fixed_rows_;
}

void TMarluxStringGrid::DoEnter() {
  UpdateCellEditable(col_, row_);
  if (OnEnter) OnEnter(this);
}

// A Shift selection whose key release went elsewhere (another window, the editor) ends at the
// next plain key or click, or when the grid loses the focus.
void TMarluxStringGrid::EndStaleKeySelection() {
  if (selection_ && selection_->KeySelecting()) selection_->EndKeySelection(row_);
}

void TMarluxStringGrid::DoExit() {
  EndStaleKeySelection();
  ReleaseCellHint();
  CommitCurrentCell();
  egrid_->DoExit();
  // Last, so that the host's handler reads the text just typed into the cell.
  if (OnExit) OnExit(this);
}

// ---- editor style -----------------------------------------------------------------------------------

TMarluxEditStyle TMarluxStringGrid::GetInplaceEditStyle(int ACol, int ARow) {
  TMarluxGridCol* col = GetColObject(ACol);
  TMarluxGridRow* row = GetRowObject(ARow);
  if (ReadOnly() || !col || !row) return esSimple;
  bool read_only = col->ReadOnly || row->ReadOnly;
  // The order decides: a custom editor wins over the column's type, but only if column and row are
  // writable. Pick lists and multiple selections keep their style even when read-only.
  if (!col->CustomEditorClass.empty() && !read_only) return esCustomEditor;
  if (col->DataType() == dtPickList) return esPickList;
  if (col->DataType() == dtMultiSelection) return esMultiSelect;
  TColDataType t = col->DataType();
  if (OnAdvanceInputClick && (t == dtString || t == dtInteger || t == dtFloat) && !read_only &&
      CheckAdvanceOptions(gaoAdvanceInputMode))
    return esEllipsis;
  return esSimple;
}

void TMarluxStringGrid::ShowAdvanceInputDialog(int ACol, int ARow) {
  if (!CheckAdvanceOptions(gaoAdvanceInputMode) || !OnAdvanceInputClick) return;
  bool handled = false;
  OnAdvanceInputClick(*this, GetColObject(ACol), GetRowObject(ARow), handled);
}

}  // namespace quenda
