// The parts of the update protocol around BeginUpdate/EndUpdate: structure changes, the
// bookmark that keeps the user's place across a refill, the "please wait" counter and the
// program-wide lookups of grids tied to a background query.
#include "common/text_util.h"
#include "grid/control/global_procs.h"
#include "grid/control/grid_startup.h"
#include "grid/control/string_grid.h"

namespace quenda {

// Only raises the counter, so nested calls add up. The editor is hidden on each call, and a grid
// without a View skips that part.
void TMarluxStringGrid::StartInitlize() {
  ++initialize_counter_;
  if (View) View->HideEditor();
}

// With AutoProcessCount 3, two calls only count and the third pumps messages. Zero or less turns
// this off without touching the count.
void TMarluxStringGrid::StepProcess() {
  if (AutoProcessCount <= 0 || ++curr_process_ < AutoProcessCount) return;
  // Reset before pumping, so a handler that gets back here starts a new count.
  curr_process_ = 0;
  if (View) View->ProcessMessages();
}

// Without a current row object it returns early and an earlier bookmark stays as it was.
void TMarluxStringGrid::SetBookmark(bool ByRowObj) {
  TMarluxGridRow* row = GetRowObject(row_);
  if (!row) return;
  bookmark_row_obj_ = nullptr;
  bookmark_left_col_ = LeftCol;
  bookmark_top_row_ = TopRow;
  bookmark_col_ = col_;
  bookmark_row_ = row_;
  bookmark_id_ = row->ID;
  if (ByRowObj) bookmark_row_obj_ = row;
}

void TMarluxStringGrid::RestoreBookmark() {
  if (!HasBookmark()) return;
  if (bookmark_col_ < ColCount()) {
    col_ = bookmark_col_;
    if (bookmark_left_col_ >= fixed_cols_) LeftCol = bookmark_left_col_;
  }
  // The candidates are tried from weakest to strongest: the saved row number, then the row
  // object's present position, then the row with the saved ID, which wins if found. The object
  // pointer is only compared, not dereferenced.
  if (bookmark_row_obj_) {
    for (int r = FirstDataRow(); r <= LastDataRow(); ++r)
      if (rows_[static_cast<size_t>(r)].get() == bookmark_row_obj_) bookmark_row_ = r;
  }
  if (bookmark_id_ != 0)
    if (int r = GetRowByID(bookmark_id_); r >= 0) bookmark_row_ = r;
  // If row 12 was saved and the last data row is now 8, row 8 becomes current. The zeroed top row
  // then means "leave TopRow alone" below.
  if (bookmark_row_ > LastDataRow()) {
    bookmark_row_ = LastDataRow();
    bookmark_top_row_ = 0;
  }
  if (bookmark_row_ < RowCount()) {
    row_ = bookmark_row_;
    if (bookmark_top_row_ != 0) TopRow = bookmark_top_row_;
  }
  // A bookmark serves one restore; the next refill needs a new SetBookmark.
  bookmark_col_ = bookmark_row_ = -1;
  bookmark_id_ = 0;
  bookmark_row_obj_ = nullptr;
  if (View) View->ScrollToCurrent();
}

// Calls nest: true, true, false leaves the counter at 1 and the text showing. A surplus false
// stops at 0, so it cannot swallow a later true. The frame's view grid keeps its own counter and
// gets the same calls.
void TMarluxStringGrid::SetShowPleaseWaitOverlay(bool Value) {
  please_wait_counter_ = std::max(0, please_wait_counter_ + (Value ? 1 : -1));
  if (please_wait_counter_ == 0) {
    overlay_.SetText("");
  } else {
    overlay_.TextFont.Color = clRed;
    overlay_.TextFont.Size = 12;
    overlay_.SetText(TMGGlobalProcs::TranslateLang(5611, "Please wait..."));
  }
  Invalidate();
  // The page the user looks at (a pivot or a grouping of this grid) says it too.
  if (TGridHostFrame* frame = MGParentFrame())
    if (TMarluxStringGrid* view = frame->ViewGrid(); view && view != this) view->SetShowPleaseWaitOverlay(Value);
}

// Keeps the program-wide list in step with the name: a grid is added when it gets a name and
// removed when the name becomes empty. Changing one name to another must not add it twice, hence
// the Contains test.
void TMarluxStringGrid::SetConnectedThread(const std::string& Value) {
  if (Value == connected_thread_) return;
  connected_thread_ = Value;
  TMarluxStringGridList& list = GridsWithConnectedThread();
  if (Value.empty())
    list.Remove(this);
  else if (!list.Contains(this))
    list.Add(this);
}

namespace detail_grid_update {

// Letter case is ignored and the first match in list order wins; null when no grid carries the
// name.
TMarluxStringGrid* GridOfThread(const std::string& ThreadName) {
  TMarluxStringGridList& list = GridsWithConnectedThread();
  for (int i = 0; i < list.Count(); ++i)
    if (SameText(list[i]->ConnectedThread(), ThreadName)) return list[i];
  return nullptr;
}

}  // namespace detail_grid_update

void TMarluxStringGrid::BeginUpdateByThreadName(const std::string& ThreadName) {
  if (TMarluxStringGrid* g = detail_grid_update::GridOfThread(ThreadName)) g->BeginUpdate(false);
}

// The grid is looked up afresh here, so its thread name must not change between the begin and end
// calls, or the update stays open.
void TMarluxStringGrid::EndUpdateByThreadName(const std::string& ThreadName) {
  if (TMarluxStringGrid* g = detail_grid_update::GridOfThread(ThreadName)) g->EndUpdate(true);
}

bool TMarluxStringGrid::IsUpdateingByParentForm(const TGridForm* AForm) {
  TMarluxStringGridList& list = GridsWithConnectedThread();
  for (int i = 0; i < list.Count(); ++i)
    if (AForm && list[i]->ParentForm && list[i]->ParentForm->SameForm(*AForm))
      return list[i]->IsUpdateing() || list[i]->OverlayParentForm();
  return false;
}

// Without a parent frame the value is not even stored. The equality test keeps the wait caption
// calls in strict turn, one start for each cancel.
void TMarluxStringGrid::SetOverlayParentForm(bool Value) {
  if (!HasParentFrame || Value == overlay_parent_form_) return;
  overlay_parent_form_ = Value;
  if (Value)
    egrid_->DoFormWaitCaption();
  else
    egrid_->DoCancelWaitCaption();
  if (View) View->UpdateOverlayParentForm(Value);
  // A background query dims the form: the frame offers to cancel it.
  if (TGridHostFrame* f = Value ? MGParentFrame() : nullptr) f->InitCancelProgressBtn();
}

}  // namespace quenda
