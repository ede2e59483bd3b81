/*
 * Stores the grid as parallel arrays, one entry per column (objects, texts, cell lists, widths)
 * and one per row (objects, heights), which each structural change must resize or reorder
 * together. Texts live in plain string lists, and a cell object is made when a write or read needs
 * more than the text. Writes try a short path without a cell object and fall back to a long one
 * that converts the value and raises events. BeginUpdate and EndUpdate bracket bulk work:
 * repainting, renumbering and row reports stay quiet inside, and the outermost EndUpdate catches
 * up. Group header and footer rows are real rows, taken out when an update begins and put back by
 * renumbering.
 */
#include "grid/control/string_grid.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>

#include "common/text_util.h"
#include "grid/control/col_values_worker.h"
#include "grid/control/data_link.h"
#include "grid/control/exper_obj.h"
#include "grid/control/grid_extension.h"
#include "grid/control/filters.h"
#include "grid/control/global_procs.h"
#include "grid/control/grid_clipboard.h"
#include "grid/control/grid_colors.h"
#include "grid/control/grid_rects.h"
#include "grid/control/grid_exception.h"
#include "grid/control/grid_startup.h"
#include "grid/control/mysql_data.h"

namespace quenda {

// Fixed-size blocks for the plain cell class: a large grid makes one cell per written cell,
// and a general-purpose allocation each would cost more than the rest of a write. Under the
// address sanitizer every cell is allocated on its own so that misuse is still caught.
class TGridCellPool {
 public:
  // Rounds the block size up to the strictest fundamental alignment, so that blocks laid end to
  // end in a chunk are all aligned. With an alignment of 16, a 50-byte object gets (50 + 15) / 16
  // * 16 = 64 bytes.
  explicit TGridCellPool(size_t Size)
      : block_((Size + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t)) {}
  // Freed blocks are reused first, the newest first; after that blocks are cut from the last chunk
  // in order. The caller gets raw memory and must construct the object in it.
  void* Allocate() {
#if defined(__SANITIZE_ADDRESS__)
    return ::operator new(block_);
#else
    if (free_) {
      void* p = free_;
      // A free block holds the address of the next free block in its first bytes, so the free list
      // needs no memory of its own.
      free_ = *static_cast<void**>(p);
      return p;
    }
    // A new chunk is made when the last one is used up. The bytes are left uninitialised, since
    // the caller constructs the object over them.
    if (used_ == kChunkCells) {
      chunks_.push_back(std::make_unique_for_overwrite<std::byte[]>(block_ * kChunkCells));
      used_ = 0;
    }
    return chunks_.back().get() + block_ * used_++;
#endif
  }
  void Free(void* p) {
#if defined(__SANITIZE_ADDRESS__)
    ::operator delete(p);
#else
    *static_cast<void**>(p) = free_;
    // The block goes on the free list and its chunk stays allocated until the pool itself goes.
    // The object must already have been destroyed, because its first bytes now hold the link.
    free_ = p;
#endif
  }

 private:
  size_t block_;
  static constexpr size_t kChunkCells = 4096;
  std::vector<std::unique_ptr<std::byte[]>> chunks_;
  // Starts as if a chunk were full, so the first Allocate makes one and chunks_.back() is not
  // called on an empty list.
  size_t used_ = kChunkCells;
  void* free_ = nullptr;
};

namespace {

// RawText returns a reference, so it needs a string that outlives the call for positions that hold
// no text.
const std::string& EmptyText() {
  static const std::string empty;
  return empty;
}

}  // namespace

// One handler for the whole program, returned by reference so that the host can assign it.
// ChangeCellWithCell passes it what an OnUserChangeCell handler throws; while it is empty such an
// exception is dropped and the write goes on.
std::function<void(const std::exception&)>& GridExceptionHandler() {
  static std::function<void(const std::exception&)> handler;
  return handler;
}

// ---- construction ----------------------------------------------------------------------------

TMarluxStringGrid::TMarluxStringGrid(TGridOwner* AOwner, std::string AName)
    : owner_(AOwner), name_(std::move(AName)), pool_(std::make_unique<TGridCellPool>(sizeof(TMarluxGridCell))),
      row_pool_(std::make_unique<TGridCellPool>(sizeof(TMarluxGridRow))) {
  const TGridProgramSettings& s = GridSettings();
  FrameSpecifications = s.GridFrameSpecificationsMask;
  ShowChangeFlag = s.GridDefaultShowChangeFlag;
  RightToLeft = s.GridRightToLeft;
  DefualtColClass = s.GridDefaultColClass;
  DefualtRowClass = s.GridDefaultRowClass;
  DefualtCellClass = s.GridDefaultCellClass;
  SecoundTextFont.Color = clGray;
  SecoundTextFont.Size = 7;
  mysql_data_ = std::make_unique<TMarluxGridMySQLData>(this);
  header_popup_ = std::make_unique<TMarluxHeaderPopup>(this);
  if (s.GridRowPopupEnabled) row_popup_ = std::make_unique<TMarluxRowPopup>(this);
  // A grid without an owner has no change flag list, so AddChangeFlag returns null for it and
  // ReNumberRows skips the flags. The creation hooks are not run for it either.
  if (AOwner) {
    save_options_ = std::make_unique<TMarluxGridSaveOptions>();
    ParentFrameClass = s.GridDefaultParentFrameClass;
    change_flags_ = std::make_unique<TMarluxGridChangeFlagList>(this);
    serializer_ = std::make_unique<TMGSerializerRect>(this);
  }
  // The helper object and the selection lists are made before the first rows and columns, because
  // resizing the grid ends in code that looks at the selection.
  egrid_ = std::make_unique<exMarluxStringGrid1>(this);
  selection_ = std::make_unique<TMarluxGridSelectionList>(this, false);
  copy_selection_ = std::make_unique<TMarluxGridSelectionList>(this, false);
  cut_selection_ = std::make_unique<TMarluxGridSelectionList>(this, false);
  SetRowCount(5);
  // This does nothing when the program settings hold the columns, and the grid then starts with
  // five rows and no columns.
  SetColCount(5);
  if (AOwner)
    for (const auto& hook : GridCreatedHooks()) hook(*this);
}

TMarluxStringGrid::~TMarluxStringGrid() {
  // Silences FireAggregateEvent, so that no aggregate handler is called with a grid that is half
  // taken down.
  destroying_ = true;
  if (ParentFrame) ParentFrame->GridDestroyed();
  if (View) View->GridDestroyed();
  View = nullptr;
  col_values_worker_.reset();
  GridsOnTabSheets().Remove(this);
  GridsWithConnectedThread().Remove(this);
  if (GridClipboardExists()) GridClipboard().GridGoing(this);
  if (GridSettings().GridRowsCopySource == this) GridSettings().GridRowsCopySource = nullptr;
  // The list is moved out before its objects are deleted, so the member is already empty while
  // their destructors run.
  std::vector<TMarluxGridObject*> related = std::move(releated_);
  releated_.clear();
  for (TMarluxGridObject* o : related) delete o;
  selection_.reset();
  copy_selection_.reset();
  cut_selection_.reset();
  // The column groups delete their own merges while the merge list still holds them; the list is
  // cleared afterwards.
  for (auto& g : col_groups_) g->DeleteMerges();
  col_groups_.clear();
  merges_.Clear();
  aggregates_.Clear();
  // Cells go first, then rows, then columns. This is done by hand in the destructor body because
  // pooled cells and rows hand their memory back through the grid's pools, which must still exist
  // at that point.
  cells_.clear();
  rows_.clear();
  cols_.clear();
  change_flags_.reset();
  FreeDataLink();
  while (!garbage_cols_.empty()) garbage_cols_.pop_back();
}

void TMarluxStringGrid::SetFoundParentForm(const TGridForm& Form) {
  // The grid keeps its own copy of the form data and points ParentForm at that copy, so the
  // argument need not outlive the call.
  found_parent_form_ = Form;
  ParentForm = &found_parent_form_;
}

std::unique_ptr<TMarluxGridCol> TMarluxStringGrid::MakeColObject(int Index) {
  return DefualtColClass ? DefualtColClass(this, Index) : std::make_unique<TMarluxGridCol>(this, Index);
}

// The event starts from the grid's default row class and may replace it for this one index. An
// empty class after the event gives the plain row.
std::unique_ptr<TMarluxGridRow> TMarluxStringGrid::MakeRowObject(int Index) {
  TMarluxGridRowClass cls = DefualtRowClass;
  if (on_create_row_class_) on_create_row_class_(*this, Index, cls);
  return cls ? cls(this, Index) : std::make_unique<TMarluxGridRow>(this, Index);
}

// Rows come from two sources, and pooled_ tells which one: a pooled row is destroyed in place and
// its block returned, any other row is deleted normally.
void TMarluxStringGrid::TGridRowDeleter::operator()(TMarluxGridRow* Row) const {
  if (!Row) return;
  if (!Row->pooled_) {
    delete Row;
    return;
  }
  // The pool is fetched before the destructor call, because it is reached through the row's own
  // grid_ member.
  TGridCellPool& pool = *Row->grid_->row_pool_;
  Row->~TMarluxGridRow();
  pool.Free(Row);
}

// Fills an existing slot of rows_. Plain rows come from the pool; as soon as a row class or a row
// class event is set, the row comes from MakeRowObject instead. A row already in the slot is
// destroyed by the reset, so the caller must have passed it to ForgetRow first.
void TMarluxStringGrid::CreateRowObject(int Index) {
  TMarluxGridRow* row;
  if (!DefualtRowClass && !on_create_row_class_) {
    void* p = row_pool_->Allocate();
    try {
      row = new (p) TMarluxGridRow(this, Index);
    } catch (...) {
      // A constructor that throws leaves no object behind, so the bare block goes back to the pool
      // without a destructor call.
      row_pool_->Free(p);
      throw;
    }
    // Set after construction, since the deleter picks the way to free the row by this flag.
    row->pooled_ = true;
  } else {
    row = MakeRowObject(Index).release();
  }
  row->SetRowCache(Index);
  rows_[static_cast<size_t>(Index)].reset(row);
  if (OnAfterCreateRow) OnAfterCreateRow(*this, rows_[static_cast<size_t>(Index)].get());
}

// Existing rows are rebuilt at once so that they too get the class the new event chooses. Texts,
// heights and cells stay, but whatever was kept in the old row objects is lost, and pointers to
// them are no longer valid.
void TMarluxStringGrid::SetOnCreateRowClass(TRowClassEvent Value) {
  on_create_row_class_ = std::move(Value);
  // It could point at one of the row objects that are about to be replaced.
  bookmark_row_obj_ = nullptr;
  for (int r = 0; r < RowCount(); ++r) {
    ForgetRow(rows_[static_cast<size_t>(r)].get());
    CreateRowObject(r);
  }
  last_inserted_row_ = RowCount() > 0 ? rows_.back().get() : nullptr;
}

// Returns a cell the caller must give to DestroyCell and not delete directly, because a plain cell
// sits in a pool block. Cells from a custom class come from that class's own allocation and carry
// no pool flag.
TMarluxGridCell* TMarluxStringGrid::NewCell(int ACol, int ARow) {
  if (DefualtCellClass) return DefualtCellClass(this, ACol, ARow);
  void* p = pool_->Allocate();
  auto* cell = new (p) TMarluxGridCell(this, ACol, ARow);
  cell->flags_ |= TMarluxGridCell::kPooled;
  return cell;
}

void TMarluxStringGrid::DestroyCell(TMarluxGridCell* Cell) {
  if (!Cell) return;
  if (Cell->flags_ & TMarluxGridCell::kPooled) {
    Cell->~TMarluxGridCell();
    pool_->Free(Cell);
  } else {
    delete Cell;
  }
}

// ---- structure -------------------------------------------------------------------------------

void TMarluxStringGrid::SetColCount(int Value) {
  if (!GridSettings().GridColCountEnabled) return;  // the program holds every grid's columns
  // A negative count is treated as zero.
  Value = std::max(0, Value);
  StartInitlize();
  if (Value != ColCount()) SetReInitMode(true);
  if (Value == 0) auto_size_cols_to_width_ = false;
  // With no columns left, everything that refers to columns is emptied in one go before the
  // columns are removed.
  if (Value == 0) {
    aggregates_.Clear();
    merges_.Clear();
    expers_cols_.Clear();
    ref_col_count_ = 0;
  }
  if (Value <= 1) last_fixed_col_ = nullptr;
  // The special column indexes are dropped when their column falls off the end; -1 stands for no
  // such column.
  if (row_num_col_ >= Value) row_num_col_ = -1;
  if (GroupNumCol >= Value) GroupNumCol = -1;
  int old = ColCount();
  if (old < Value) {
    for (int i = old; i < Value; ++i) {
      col_widths_.push_back(DefaultColWidth);
      // The new column's texts and cell list get the current row count straight away, so that they
      // match the columns already there. The column object is made last, when its index exists in
      // the other arrays.
      texts_.emplace_back(static_cast<size_t>(RowCount()));
      cells_.push_back(std::make_unique<TMarluxGridCellsList>(this));
      cells_.back()->ResizeTo(RowCount());
      cols_.push_back(MakeColObject(i));
    }
  } else {
    // Columns are removed from the end, and each one is forgotten while it is still in cols_,
    // because ForgetColumn walks that list and reads the column.
    for (int i = old - 1; i >= Value; --i) {
      ForgetColumn(cols_[static_cast<size_t>(i)].get());
      cols_.pop_back();
      cells_.pop_back();
      texts_.pop_back();
      col_widths_.pop_back();
    }
  }
  // At least one column stays scrollable: with two fixed columns and a new count of 2, min(2, 1)
  // leaves one fixed. A count of 0 gives min(2, -1) and is lifted back to 0.
  fixed_cols_ = std::max(0, std::min(fixed_cols_, Value - 1));
  visible_cols_.FillByVisibleCols();
  EndInitlize();
}

// Cuts the links that other objects hold to a column about to be destroyed: sort and visibility
// lists, the expressions of columns, sum conditions and legends that use it, aggregates, group,
// title merge, and the error and filter marks on rows. A new kind of pointer to a column needs a
// line here.
void TMarluxStringGrid::ForgetColumn(TMarluxGridCol* Col) {
  if (last_fixed_col_ == Col) last_fixed_col_ = nullptr;
  sorted_cols_.Remove(Col);
  visible_cols_.Remove(Col);
  expers_cols_.Remove(Col);
  for (const auto& c : cols_) {
    if (c->ExperObj()) c->ExperObj()->VarCols().Remove(Col);
    if (c->sum_condition_) c->sum_condition_->VarCols().Remove(Col);
  }
  for (int i = 0; i < legends_.Count(); ++i)
    if (TMarluxGridExperObj* e = legends_.Get(i).ExperObj()) e->VarCols().Remove(Col);
  // A copy is walked because DeleteAggregate erases from the column's own list.
  std::vector<TMarluxGridAggregate*> aggs = Col->Aggergates();
  for (TMarluxGridAggregate* a : aggs) DeleteAggregate(a);
  if (Col->ColGroup()) Col->SetColGroup(nullptr);
  Col->DeleteTitleMerge();
  for (const auto& row : rows_) {
    row->RemoveErrorCell(Col);
    row->RemoveFilterCol(Col);
  }
}

// Resizes all row arrays together. Rows are cut from or added at the end, and existing rows keep
// their objects and texts.
void TMarluxStringGrid::SetRowCount(int Value) {
  Value = std::max(0, Value);
  // Outside an update the current row is pulled back before anything shrinks. Inside an update it
  // may stay past the end for now, and DoAfterSelectRow deals with that once the update is over.
  if (row_ >= Value && Value < RowCount() && Value > 0 && !IsUpdateing()) row_ = Value - 1;
  StartInitlize();
  int old = RowCount();
  if (old > Value) {
    // Every row is forgotten while its texts and cells are still there, since ForgetRow reads the
    // texts to take them out of the column value lists.
    for (int i = old - 1; i >= Value; --i) ForgetRow(rows_[static_cast<size_t>(i)].get());
    rows_.resize(static_cast<size_t>(Value));
    row_heights_.resize(static_cast<size_t>(Value));
    for (auto& t : texts_) t.resize(static_cast<size_t>(Value));
  }
  // The cell lists follow after the old rows have gone and before new row objects are made, so
  // OnAfterCreateRow finds slots for its row.
  for (auto& list : cells_) list->ResizeTo(Value);
  if (old < Value) {
    rows_.resize(static_cast<size_t>(Value));
    row_heights_.resize(static_cast<size_t>(Value), NarrowRowHeight(DefaultRowHeight));
    for (auto& t : texts_) t.resize(static_cast<size_t>(Value));
    // Only the new rows get objects: a single row kept so far is a real row and keeps its own.
    for (int i = old; i < Value; ++i) CreateRowObject(i);
  }
  // One row stays free of the fixed ones, as for columns: three fixed rows and a new count of 3
  // leave two.
  fixed_rows_ = std::max(0, std::min(fixed_rows_, Value - 1));
  EndInitlize();
  last_inserted_row_ = Value > 0 ? rows_.back().get() : nullptr;
  DoAfterSelectRow(row_, true);
}

// The current row is reported again although it has not moved, so that listeners can take the new
// read-only state into account.
void TMarluxStringGrid::SetReadOnly(bool Value) {
  if (Value == FReadOnly) return;
  FReadOnly = Value;
  DoAfterSelectRow(row_, true);
}

// Zero is accepted even for a grid without rows; any other value must leave at least one data row.
// With 5 rows, 4 passes and 5 raises. A current row inside the new fixed area moves to the first
// row below it.
void TMarluxStringGrid::SetFixedRows(int Value) {
  if (Value < 0 || (Value > 0 && Value >= RowCount()))
    EStringGrid::RaiseExp("Fixed row count must be less than row count");
  fixed_rows_ = Value;
  if (row_ < Value) row_ = std::min(Value, RowCount() - 1);
}

void TMarluxStringGrid::SetFixedCols(int Value) {
  if (Value < 0 || (Value > 0 && Value >= ColCount()))
    EStringGrid::RaiseExp("Fixed column count must be less than column count");
  fixed_cols_ = Value;
  if (col_ < Value) col_ = std::min(Value, ColCount() - 1);
}

void TMarluxStringGrid::SetRowNumCol(int Value) {
  if (Value == row_num_col_) return;
  row_num_col_ = Value;
  ReNumberRows(1);
}

// Returns null outside the range. The object's cached index is corrected on the way, so a column
// fetched here knows its present position.
TMarluxGridCol* TMarluxStringGrid::GetColObject(int Index) const {
  if (Index < 0 || Index >= ColCount()) return nullptr;
  TMarluxGridCol* c = cols_[static_cast<size_t>(Index)].get();
  if (c) c->col_ = Index;
  return c;
}

// Refreshes the row's cached index like GetColObject does. The first access also records the row's
// original position, which later moves leave alone because it is no longer -1.
TMarluxGridRow* TMarluxStringGrid::GetRowObject(int Index) const {
  if (Index < 0 || Index >= RowCount()) return nullptr;
  TMarluxGridRow* r = rows_[static_cast<size_t>(Index)].get();
  if (r) {
    r->SetRowCache(Index);
    if (r->OrginalRow == -1) r->OrginalRow = Index;
  }
  return r;
}

// Goes through the column, which may make the cell object. Code that just wants to know whether
// one exists uses CellAt.
TMarluxGridCell* TMarluxStringGrid::GetCellObj(int ACol, int ARow) const {
  TMarluxGridCol* col = GetColObject(ACol);
  return col ? col->GetCellObject(ARow) : nullptr;
}

TMarluxGridCell* TMarluxStringGrid::GetCellObjA(const std::string& ColName, int ARow) const {
  TMarluxGridCol* col = ColByName(ColName);
  return col ? col->GetCellObject(ARow) : nullptr;
}

TMarluxGridCol* TMarluxStringGrid::ColByName(const std::string& ColName) const {
  int i = GetColIndex(ColName);
  return i < 0 ? nullptr : GetColObject(i);
}

TMarluxGridCol* TMarluxStringGrid::ColByTitle(const std::string& ColTitle) const {
  for (int i = 0; i < ColCount(); ++i)
    if (cols_[static_cast<size_t>(i)] && SameText(cols_[static_cast<size_t>(i)]->Title(), ColTitle))
      return GetColObject(i);
  return nullptr;
}

// An empty name finds nothing, so columns that were given no name cannot be hit by accident. The
// first match wins when names repeat.
int TMarluxStringGrid::GetColIndex(const std::string& ColName) const {
  if (ColName.empty()) return -1;
  for (int i = 0; i < ColCount(); ++i)
    if (cols_[static_cast<size_t>(i)] && SameText(cols_[static_cast<size_t>(i)]->Name(), ColName)) return i;
  return -1;
}

int TMarluxStringGrid::GetColWidths(int Index) const {
  return Index >= 0 && Index < ColCount() ? col_widths_[static_cast<size_t>(Index)] : -1;
}

// A width of -1 marks a hidden column. Widths are capped, so 2500 is stored as 2000, and the first
// positive width is kept in OrginalWidth.
void TMarluxStringGrid::SetColWidths(int Index, int Value) {
  if (Index < 0 || Index >= ColCount()) return;
  Value = std::min(Value, 2000);
  col_widths_[static_cast<size_t>(Index)] = Value;
  if (TMarluxGridCol* c = cols_[static_cast<size_t>(Index)].get(); c && Value > 0 && c->OrginalWidth <= 0)
    c->OrginalWidth = Value;
  visible_cols_.FillByVisibleCols();
  Invalidate();
}

int TMarluxStringGrid::GetRowHeights(int Index) const {
  return Index >= 0 && Index < RowCount() ? row_heights_[static_cast<size_t>(Index)] : -1;
}

void TMarluxStringGrid::SetRowHeights(int Index, int Value) {
  if (Index < 0 || Index >= RowCount()) return;
  row_heights_[static_cast<size_t>(Index)] = NarrowRowHeight(Value);
  // A row hidden while the user works on it hands the current row to its neighbour.
  if (Value == -1 && Index == row_ && !applying_filter_ && !IsUpdateing()) {
    // The -1 default matters: with 0, GetNextVisibleRow would return the hidden row itself when
    // nothing follows. The search goes down first, then up, and if no row is visible the current
    // row stays.
    int next = GetNextVisibleRow(Index, -1);
    if (next < 0) next = GetPrivVisibleRow(Index, -1);
    if (next >= 0) row_ = next;
  }
  InvalidateRow(Index);
}

TMarluxGridCol* TMarluxStringGrid::AddCol() {
  StartInitlize();
  SetColCount(ColCount() + 1);
  // SetFixedCols refuses a count equal to the column count, so a fixed column added last cannot be
  // counted yet. The next AddCol does it: after a number column at index 0, adding a second column
  // makes the count 2 and fixes 1.
  if (last_fixed_col_) SetFixedCols(last_fixed_col_->ColIndex() + 1);
  EndInitlize();
  return GetColObject(ColCount() - 1);
}

TMarluxGridCol* TMarluxStringGrid::AddCol(const std::string& ColName) {
  TMarluxGridCol* c = AddCol();
  c->SetName(ColName);
  return c;
}

TMarluxGridCol* TMarluxStringGrid::AddCol(const std::string& ColName, const std::string& ColTitle, int ColWidth) {
  return AddCol(ColName, ColTitle, ColWidth == -1 ? -1 : ColWidth, dtDefualt, false, false);
}

// A width of -1 adds the column hidden in the grid, while its own width_ still gets the default
// for the data type. Any other width goes through SetWidth.
TMarluxGridCol* TMarluxStringGrid::AddCol(const std::string& ColName, const std::string& ColTitle, int ColWidth,
                                          TColDataType DataType, bool IsReadOnly, bool IsHidden) {
  TMarluxGridCol* c = AddCol(ColName);
  c->SetTitle(ColTitle);
  if (ColWidth == -1) {
    c->width_ = quenda::DefaultColWidth(DataType, ColName);
    SetColWidths(c->ColIndex(), -1);
  } else {
    c->SetWidth(ColWidth);
  }
  c->SetDataType(DataType);
  c->ReadOnly = IsReadOnly;
  c->SetHidden(IsHidden);
  // Taken after SetHidden, so it records the visibility the column was created with.
  c->OrginalVisible = c->Visible();
  return c;
}

TMarluxGridCol* TMarluxStringGrid::AddCol(const std::string& ColName, const std::string& ColTitle,
                                          TColDataType DataType, bool IsReadOnly, bool IsHidden,
                                          const std::string& GroupTitle) {
  // Here the default width is passed as a real width, so the column is not hidden by it as it
  // would be with -1.
  TMarluxGridCol* c =
      AddCol(ColName, ColTitle, quenda::DefaultColWidth(DataType, ColName), DataType, IsReadOnly, IsHidden);
  if (!GroupTitle.empty()) c->SetColGroupTitle(GroupTitle);
  return c;
}

// The column stays where AddCol puts it, at the end, so it should be added before the data
// columns. It becomes the last fixed column, and the fixed count follows with the next AddCol.
TMarluxGridCol* TMarluxStringGrid::AddRowNumCell() {
  TMarluxGridCol* c = AddCol();
  c->SetName("RowNum#");
  c->SetTitle("#");
  c->SetWidth(RowNumWidth);
  c->AllowSort = false;
  SetRowNumCol(c->ColIndex());
  last_fixed_col_ = c;
  return c;
}

// Adds a column with a width of -1 and no title, placed behind the fixed columns so that it shifts
// no data column into the fixed area. ref_col_count_ is reset when the column count is set to 0.
TMarluxGridCol* TMarluxStringGrid::AddRefCol(const std::string& ColName) {
  TMarluxGridCol* c = AddCol(ColName);
  c->SetTitle("");
  c->SetWidth(-1);
  c->IsRefCol = true;
  MakeLastFixedCol(c);
  ++ref_col_count_;
  return c;
}

// With no fixed column so far, the column stays where it is and just becomes the marker.
// MoveColumn limits the target index, so asking for one past the end is harmless.
void TMarluxStringGrid::MakeLastFixedCol(TMarluxGridCol* Col) {
  if (last_fixed_col_) MoveColumn(Col->ColIndex(), last_fixed_col_->ColIndex() + 1);
  last_fixed_col_ = Col;
}

TMarluxGridCol* TMarluxStringGrid::AddGroupCol(const std::string& ColName) {
  TMarluxGridCol* c = AddCol(ColName);
  c->SetWidth(22);
  GroupNumCol = c->ColIndex();
  Refresh();
  return c;
}

// ToIndex is the position the column has after the move, because it is taken out before it is put
// back. Moving index 0 to 2 in A, B, C, D gives B, C, A, D.
void TMarluxStringGrid::MoveColumn(int FromIndex, int ToIndex) {
  if (FromIndex < 0 || FromIndex >= ColCount()) return;
  ToIndex = std::clamp(ToIndex, 0, ColCount() - 1);
  if (FromIndex == ToIndex) return;
  // The first move records every column's starting position, before any index changes; later moves
  // find it set and leave it.
  for (auto& c : cols_)
    if (c->OrginalIndex < 0) c->OrginalIndex = c->ColIndex();
  auto move = [&](auto& v) {
    auto item = std::move(v[static_cast<size_t>(FromIndex)]);
    v.erase(v.begin() + FromIndex);
    v.insert(v.begin() + ToIndex, std::move(item));
  };
  // All four column arrays move in the same way, or texts and widths would end up under another
  // column's object.
  move(cols_);
  move(texts_);
  move(cells_);
  move(col_widths_);
  // Columns and cells carry their own index, so both are rewritten after the move; cells without
  // an object need nothing.
  for (int i = 0; i < ColCount(); ++i) {
    cols_[static_cast<size_t>(i)]->col_ = i;
    for (TMarluxGridCell* cell : cells_[static_cast<size_t>(i)]->Slots())
      if (cell) cell->SetPosition(i, cell->Row());
  }
  // Title merges are tied to column positions, so they are dropped, the groups are worked out for
  // the new order, and then the merges are built again.
  DeleteTitleMerges();
  for (auto& g : col_groups_) g->ReGrouping();
  RebuildTitleMerges();
  visible_cols_.FillByVisibleCols();
  Invalidate();
}

// ---- rows ------------------------------------------------------------------------------------

int TMarluxStringGrid::AddRow() {
  // The row is complete, objects and texts, before its number is written and OnAfterInsertRow is
  // raised.
  SetRowCount(RowCount() + 1);
  int idx = RowCount() - 1;
  if (row_num_col_ >= 0) SetCells(row_num_col_, idx, std::to_string(idx));
  if (OnAfterInsertRow) OnAfterInsertRow(*this, idx, GetRowObject(idx));
  return idx;
}

// Values are laid from column 0, so fixed and number columns take their share; surplus values are
// ignored. OnAfterInsertRow has already fired by then, and its handler sees the row without them.
int TMarluxStringGrid::AddRow(const std::vector<std::string>& RowData) {
  int idx = AddRow();
  for (size_t i = 0; i < RowData.size() && static_cast<int>(i) < ColCount(); ++i)
    if (TMarluxGridCell* cell = GetCellObj(static_cast<int>(i), idx)) cell->SetAsString(RowData[i]);
  return idx;
}

// Inserts Count rows before BeforeRow, where RowCount() means append. Returns false without a
// change when the count is not positive, the position forbids it or the handler refuses. Group
// footer rows raise no insert events, since they are not data of the user.
bool TMarluxStringGrid::DoInsertRows(int BeforeRow, TGridRowInsertMode Mode, int Count) {
  if (Count <= 0) return false;
  BeforeRow = std::clamp(BeforeRow, 0, RowCount());
  bool was_updating = IsUpdateing();
  TMarluxGridRow* parent = nullptr;
  // Next to a child row a key insert is refused, while a single insert makes the new row a child
  // of the same parent.
  if (TMarluxGridRow* before = GetRowObject(BeforeRow); before && before->IsChildRow()) {
    if (Mode == irmKeyInsert) return false;
    if (Mode == irmSingleInsert) parent = before->ParentRow();
  }
  // The handler may hand over a row object of its own. The grid owns it from here, so it is freed
  // when the insert is refused.
  std::unique_ptr<TMarluxGridRow> given;
  if (Mode != irmInsertGroupFooter && OnBeforeInsertRow) {
    bool allow = true;
    TMarluxGridRow* obj = nullptr;
    OnBeforeInsertRow(*this, BeforeRow, obj, Mode, allow);
    given.reset(obj);
    if (!allow) return false;
  }
  StartInitlize();
  auto at = static_cast<size_t>(BeforeRow);
  // Empty slots are opened in every array first. Row objects follow once all arrays agree again,
  // since creating a row raises an event that may read the grid.
  for (int k = 0; k < Count; ++k) {
    rows_.insert(rows_.begin() + BeforeRow, nullptr);
    row_heights_.insert(row_heights_.begin() + BeforeRow, NarrowRowHeight(DefaultRowHeight));
    for (auto& t : texts_) t.insert(t.begin() + BeforeRow, std::string());
    for (auto& list : cells_) list->InsertEmpty(BeforeRow);
  }
  for (int k = 0; k < Count; ++k) {
    CreateRowObject(BeforeRow + k);
    if (Mode == irmInsertGroupFooter) rows_[at + static_cast<size_t>(k)]->RowType = grtGroupFooter;
  }
  // The handler's row replaces the first of the rows just made.
  if (given) {
    given->SetRowCache(BeforeRow);
    rows_[at].reset(given.release());
  }
  // Rows and cells below have moved down by Count and still hold their old index; the parent link
  // and the events need the new one.
  ReindexRows(BeforeRow);
  if (Count == 1 && parent) rows_[at]->SetParentRow(parent);
  // Renumbering walks the whole grid, so several rows at once leave it to the caller, and inside
  // an update EndUpdate does it.
  if (Count == 1 && !was_updating) ReNumberRows(1);
  EndInitlize();
  if (Mode != irmInsertGroupFooter && OnAfterInsertRow) OnAfterInsertRow(*this, BeforeRow, GetRowObject(BeforeRow));
  UpdateCellEditable(col_, row_);
  return true;
}

void TMarluxStringGrid::ForgetRow(TMarluxGridRow* Row) {
  // Whoever shows the row's error codes (the frame's error buttons) hears that they go, while
  // the cells they point at still live.
  Row->ClearAllErrors();
  // Every list that holds row pointers lets go of the row before its object is destroyed. A new
  // list of that kind has to be added here.
  selected_rows_.Remove(Row);
  rows_with_flags_.Remove(Row);
  grouping_rows_.Remove(Row);
  error_rows_.Remove(Row);
  for (auto* sel : {selection_.get(), copy_selection_.get(), cut_selection_.get()})
    if (sel) sel->SelectionRows().Remove(Row);
  if (flag_prev_row_ == Row) flag_prev_row_ = nullptr;
  if (TMarluxGridRow* p = Row->ParentRow()) p->DeleteChild(Row);
  if (TMarluxGridRow* rel = Row->RelatedRow()) rel->DeleteChild(Row);
  Row->ClearChildren();
  // Other rows may name this one as their related row. The variant without renumbering is used
  // because the grid is in the middle of a structural change.
  for (const auto& r : rows_)
    if (r && r.get() != Row && r->RelatedRow() == Row) r->SetRelatedRowNoRenumber(nullptr);
  // The column value lists count texts, so each column gives back the text this row contributed.
  // That requires the row's texts to be in place still and its cached index to be right.
  int idx = Row->Row();
  for (int c = 0; c < ColCount(); ++c) {
    TMarluxGridColValues& v = cols_[static_cast<size_t>(c)]->ValuesList();
    if (v.Count() > 0 && idx >= 0) v.RemoveRowValue(RawText(c, idx), Row);
  }
}

// Removes one row completely. ForgetRow must come first, as it reads the row's texts; reindexing
// comes after all arrays have closed the gap. If no row is left, the current row becomes -1.
void TMarluxStringGrid::RemoveRowAt(int Index) {
  ForgetRow(rows_[static_cast<size_t>(Index)].get());
  rows_.erase(rows_.begin() + Index);
  row_heights_.erase(row_heights_.begin() + Index);
  for (auto& t : texts_) t.erase(t.begin() + Index);
  for (auto& list : cells_) list->DelAndFreeItem(Index);
  ReindexRows(Index);
  if (row_ >= RowCount()) row_ = RowCount() - 1;
}

// Deletes one row with its children. Fixed rows need the fixed mode, and the handler may refuse
// this row or, through IgnoreAll, stop the whole batch. It expects the caller to have opened an
// update.
bool TMarluxStringGrid::DoDeleteRow(int Index, TGridRowDeleteMode Mode, int Count, int Position, bool& IgnoreAll) {
  TMarluxGridRow* row = GetRowObject(Index);
  if (!row || Index > LastDataRow() || (Index < FirstDataRow() && Mode != drmFixedDelete)) return false;
  int id = row->ID;
  bool allow = true;
  IgnoreAll = false;
  if (OnBeforeDeleteRow) OnBeforeDeleteRow(*this, Index, row, Mode, Count, Position, allow, IgnoreAll);
  if (!allow || IgnoreAll) return false;
  // The child is unlinked from both sides, so that the parent does not keep a pointer to it.
  if (row->IsChildRow() && row->ParentRow()) row->ParentRow()->DeleteChild(row), row->DetachFromParent();
  if (row->RowType == grtParent) {
    // The indexes are copied first, because each deletion shortens the parent's child list.
    std::vector<int> children;
    for (TMarluxGridRow* c : row->ChildRows()) children.push_back(c->Row());
    // DeleteRows starts its own count: the rows this call removed before stay counted.
    const int before = deleted_count_;
    DeleteRows(children);
    // With 2 rows counted so far and 3 children, DeleteRows starts at zero and ends at 3, this
    // restores 5, and the parent itself makes 6.
    deleted_count_ += before;
  }
  // Deleting the children may have moved the row, so its index is taken again from the row.
  Index = row->Row();
  ++deleted_count_;
  bool fixed = Index < fixed_rows_;
  // The last data row is emptied instead of removed, so the grid keeps one row to type in. It gets
  // a fresh row object, and its old one is forgotten in the usual way.
  if (DataRowsCount() > 1 || fixed) {
    RemoveRowAt(Index);
    if (fixed && fixed_rows_ > 0) --fixed_rows_;
  } else {
    // The only data row stays as an empty one; the titles keep their cells.
    ForgetRow(row);
    CreateRowObject(Index);
    for (auto& t : texts_) t[static_cast<size_t>(Index)].clear();
    for (auto& list : cells_) list->ResetItem(Index);
  }
  // Rows with a positive ID are remembered, including one that was emptied instead of removed.
  if (id > 0) deleted_ids_.push_back(id);
  UpdateCellEditable(col_, row_);
  return true;
}

// Returns how many rows went, children included, or 0 when the deletion was refused.
// OnAfterDeleteRow runs after the update has closed, when ARow may already name the row that moved
// up.
int TMarluxStringGrid::DeleteRow(int ARow) {
  deleted_count_ = 0;
  bool opened = !IsUpdateing();
  if (opened) BeginUpdate(false);
  bool ignore = false, deleted = false;
  try {
    deleted = DoDeleteRow(ARow, drmSingleDelete, 1, 0, ignore);
  } catch (...) {
    // An update this call opened is closed before the exception goes on; otherwise the counter
    // would stay up and the grid would stop repainting.
    if (opened) EndUpdate(true);
    throw;
  }
  if (opened) EndUpdate(true);
  if (!deleted) return 0;
  if (OnAfterDeleteRow) OnAfterDeleteRow(*this, ARow);
  return deleted_count_;
}

// Works from the highest index down, so a deletion does not shift the rows still to come: 2, 5, 3
// is handled as 5, 3, 2. The indexes should be distinct, because a repeated one would name the row
// that moved up. Returns the number of listed rows deleted; their children are not counted in it.
int TMarluxStringGrid::DeleteRows(std::vector<int> ArrRows) {
  deleted_count_ = 0;
  std::sort(ArrRows.begin(), ArrRows.end());
  bool opened = !IsUpdateing();
  if (opened) BeginUpdate(false);
  int removed = 0, position = 0;
  for (auto it = ArrRows.rbegin(); it != ArrRows.rend(); ++it) {
    bool ignore = false;
    if (DoDeleteRow(*it, drmArrayDelete, static_cast<int>(ArrRows.size()), position++, ignore)) ++removed;
    // The handler asked to stop the batch; rows deleted before that stay deleted.
    if (ignore) break;
  }
  if (opened) EndUpdate(true);
  return removed;
}

int TMarluxStringGrid::DeleteFixedRow(int ARow) {
  bool opened = !IsUpdateing();
  if (opened) BeginUpdate(false);
  bool ignore = false;
  // The fixed mode lets DoDeleteRow take a row above the data rows, and it then lowers the fixed
  // row count too.
  bool deleted = DoDeleteRow(ARow, drmFixedDelete, 1, 0, ignore);
  if (opened) EndUpdate(true);
  return deleted ? 1 : 0;
}

// Brings the cached index in row and cell objects back in line with their slots, from the first
// row that moved to the end.
void TMarluxStringGrid::ReindexRows(int From) {
  for (int i = std::max(0, From); i < RowCount(); ++i) {
    TMarluxGridRow* r = rows_[static_cast<size_t>(i)].get();
    if (r) r->SetRowCache(i);
    for (auto& list : cells_)
      if (TMarluxGridCell* cell = list->Item(i)) cell->SetPosition(cell->Col(), i);
  }
}

bool TMarluxStringGrid::IsRowEmpty(int ARow, bool AllRowEmpty) const {
  TMarluxGridRow* row = GetRowObject(ARow);
  return row && row->IsEmpty(AllRowEmpty);
}

// A grid without any data rows does not count as empty: the result is false there, and true needs
// at least one row with all rows empty.
bool TMarluxStringGrid::IsEmpty(bool AllRowEmpty) const {
  if (DataRowsCount() <= 0) return false;
  for (int r = FirstDataRow(); r <= LastDataRow(); ++r)
    if (!IsRowEmpty(r, AllRowEmpty)) return false;
  return true;
}

TMarluxGridRow* TMarluxStringGrid::GetRowObjByID(int ID) const {
  for (int r = FirstDataRow(); r <= LastDataRow(); ++r)
    if (TMarluxGridRow* row = GetRowObject(r); row && row->ID == ID) return row;
  return nullptr;
}

// ---- cell texts --------------------------------------------------------------------------------

TMarluxGridCell* TMarluxStringGrid::CellAt(int ACol, int ARow) const {
  return ACol >= 0 && ACol < ColCount() ? cells_[static_cast<size_t>(ACol)]->Item(ARow) : nullptr;
}

// A field of the data link comes before the grid's own store. The reference points into the store,
// so copy the text before writing to the same cell or changing the rows.
const std::string& TMarluxStringGrid::RawText(int ACol, int ARow) const {
  if (is_data_link_ && data_link_)
    if (const std::string* field = data_link_->FieldText(ACol, ARow)) return *field;
  if (ACol < 0 || ACol >= ColCount() || ARow < 0) return EmptyText();
  const auto& list = texts_[static_cast<size_t>(ACol)];
  return static_cast<size_t>(ARow) < list.size() ? list[static_cast<size_t>(ARow)] : EmptyText();
}

// The bare write: it raises no events, updates no value lists and ignores positions outside the
// grid.
void TMarluxStringGrid::SetRawText(int ACol, int ARow, std::string Value) {
  if (ACol < 0 || ACol >= ColCount() || ARow < 0) return;
  auto& list = texts_[static_cast<size_t>(ACol)];
  if (static_cast<size_t>(ARow) < list.size()) list[static_cast<size_t>(ARow)] = std::move(Value);
}

// A write the editor did not make itself shows in the open editor of that cell: a typed sum
// committed with Enter reads as its result, a value a handler corrected as corrected.
void TMarluxStringGrid::EditorFollowsStore(int ACol, int ARow) const {
  if (View && ACol == col_ && ARow == row_ && EditorUpdateCount == 0 && View->EditorMode()) View->RefreshEditorText();
}

const std::string& TMarluxStringGrid::GetCells(int ACol, int ARow) const { return RawText(ACol, ARow); }

void TMarluxStringGrid::SetCells(int ACol, int ARow, const std::string& Value) {
  std::string v = Value;
  WriteProgramText(ACol, ARow, v, false);
}

// The short path is tried first; when it returns false it has stored nothing, and the long path
// does the write. Value may be moved away by the short path, so callers should not use it
// afterwards.
void TMarluxStringGrid::WriteProgramText(int ACol, int ARow, std::string& Value, bool Converted) {
  if (!TryStoreWithoutCell(ACol, ARow, false, Value, Converted, false)) ChangeCellWithCell(ACol, ARow, false, Value);
}

std::string TMarluxStringGrid::GetCellsB(const std::string& ColName, int ARow) const {
  int c = GetColIndex(ColName);
  return c < 0 ? std::string() : GetCells(c, ARow);
}

void TMarluxStringGrid::SetCellsA(const std::string& ColName, int ARow, const std::string& Value) {
  int c = GetColIndex(ColName);
  if (c >= 0) SetCells(c, ARow, Value);
}

// Writes past all events and conversions, for texts the grid makes itself. A cell object still
// learns the text it had before.
void TMarluxStringGrid::StoreWrite(int ACol, int ARow, const std::string& Value) {
  if (ACol < 0 || ACol >= ColCount()) return;
  TMarluxGridCellsList& list = *cells_[static_cast<size_t>(ACol)];
  TMarluxGridCell* cell = list.Item(ARow);
  if (!cell && list.Written(ARow)) cell = GetCellObj(ACol, ARow);  // it keeps the text it had as its last value
  if (cell) cell->StoreRawIfLastValIsStored(RawText(ACol, ARow));
  SetRawText(ACol, ARow, Value);
}

void TMarluxStringGrid::DecideEditMode() {
  // The mode is settled at the first write and then kept; a later change of Options does not alter
  // it here.
  if (edit_mode_ != edUnknown) return;
  edit_mode_ = Options.Contains(goEditing) ? edCanEdited : edReadonly;
  UpdateCellEditable(col_, row_);
}

// Inside an update the kind of update decides, and UserInput is ignored; outside one UserInput
// decides.
bool TMarluxStringGrid::CellIsUserChange(bool UserInput) const {
  return (IsUpdateing() && user_updating_) || (UserInput && !IsUpdateing());
}

void TMarluxStringGrid::StoreWithoutCell(TMarluxGridCol& Col, TMarluxGridCellsList& List, int ACol, int ARow,
                                         std::string& Value, bool KeepValue) {
  DecideEditMode();
  // This is a reference into the store that the write below overwrites, so the comparison and the
  // copy of the old text must both come before it.
  const std::string& stored_text = RawText(ACol, ARow);
  bool differs = Value != stored_text;
  // The copies are made just when the column keeps a value list to correct, which spares two
  // strings on most bulk writes.
  bool values = differs && Col.ValuesList().Count() > 0 && !ThreadCalcingColValues;
  std::string old_value = values ? stored_text : std::string();
  // The caller's text moves into the store unless it wants it back.
  std::string new_value = values ? Value : std::string();
  if (KeepValue) SetRawText(ACol, ARow, Value);
  else SetRawText(ACol, ARow, std::move(Value));
  // Marks the slot as written without a cell. The next write to it then takes the long path, where
  // a cell object is available to compare with.
  List.SetWritten(ARow);
  EditorFollowsStore(ACol, ARow);
  if (differs && ARow >= FirstDataRow() && ACol != row_num_col_)
    if (TMarluxGridRow* row = GetRowObject(ARow)) {
      if (values) Col.ValueChanged(ARow, old_value, new_value);
      row->HasInitinalData = true;
      // Expressions that depend on this column are not refreshed row by row while a dataset is
      // being loaded.
      if (!IsFillingFromDataset) Col.RefreshDependants(ARow);
    }
  InvalidateCell(ACol, ARow);
}

// Lists everything that would need a cell object or an event: user input, custom cells, change
// handlers, pick lists, cover values, prefix or suffix texts. A new feature that hooks into cell
// writes must be excluded here, or first writes will pass it by.
bool TMarluxStringGrid::CanWriteWithoutCell(const TMarluxGridCol& Col, bool UserInput) const {
  TColDataType t = Col.DataType();
  return !UserInput && !user_updating_ && !DefualtCellClass && !OnChangeCell && !OnGetCellGetValByType &&
         !(virtual_data_ && disable_control_) && t != dtPickList && t != dtMultiSelection && !Col.HasCoverValues() &&
         Col.SuffixText.empty() && Col.PrefixText.empty();
}

// Returns false without storing anything when the write needs a cell object. On success Value
// holds the converted text if KeepValue is set, and is moved from otherwise.
bool TMarluxStringGrid::TryStoreWithoutCell(int ACol, int ARow, bool UserInput, std::string& Value, bool Converted,
                                            bool KeepValue) {
  TMarluxGridCol* col = GetColObject(ACol);
  if (!col || ARow < 0 || ARow >= RowCount()) return false;
  // A program's first write of a plain text, or of a number, date or time whose conversion needs
  // only the column, keeps no cell object: the converted text is stored and the change state it
  // leaves is remembered until a cell object is made.
  TMarluxGridCellsList& list = *cells_[static_cast<size_t>(ACol)];
  // The text "~" goes the long way because cells use it as their mark for having no last value.
  if (list.Item(ARow) || list.Written(ARow) || !CanWriteWithoutCell(*col, UserInput) || Value == "~") return false;
  TColDataType t = col->DataType();
  // Numbers, dates and times below the fixed rows are converted; titles in fixed rows are stored
  // as given, and so is text the caller has already converted.
  bool typed = !Converted && ARow >= FixedRows() && (t == dtInteger || t == dtFloat || t == dtTime || t == dtDate);
  if (typed) {
    std::optional<std::string> text = TMarluxGridCell::ProgramTypedText(*col, Value);
    if (!text) return false;
    Value = std::move(*text);
  }
  StoreWithoutCell(*col, list, ACol, ARow, Value, KeepValue);
  return true;
}

// Value goes in and comes back: the caller reads from it the text that was finally stored, after
// conversion and after handlers.
void TMarluxStringGrid::ChangeCell(int ACol, int ARow, bool UserInput, std::string& Value) {
  if (!TryStoreWithoutCell(ACol, ARow, UserInput, Value, false, true)) ChangeCellWithCell(ACol, ARow, UserInput, Value);
}

// The full write: converts, raises the change events, stores, and updates value lists, dependants
// and change marks in that order. Handlers may change Value, so whether it differs is worked out
// again after each of them.
void TMarluxStringGrid::ChangeCellWithCell(int ACol, int ARow, bool UserInput, std::string& Value) {
  TMarluxGridCol* col = GetColObject(ACol);
  if (!col || ARow < 0 || ARow >= RowCount()) return;
  TMarluxGridCell* cell = col->GetCellObject(ARow);
  // Writing what the cell already has as its last value is no change and raises nothing.
  if (!cell || cell->LastValEquals(Value)) return;
  // While the editor is open the store already holds what was typed; the cell's last value is
  // what it held before, which the change is measured from.
  const std::string last = View && View->EditorMode() ? cell->LastVal() : std::string("~");
  const std::string old_value = last != "~" ? last : RawText(ACol, ARow);
  cell->TakeLastValAsPrior();
  // The user flag is taken down while handlers run, so writes they make themselves count as the
  // program's. It is put back on every way out through finish.
  bool remembered_user = user_updating_;
  data_change_ = true;
  user_updating_ = false;
  bool stored = false;
  auto finish = [&] {
    user_updating_ = remembered_user;
    data_change_ = false;
    // Looked up again instead of using the earlier pointer, because a handler may have moved or
    // removed the cell. The last value is kept as a mere mark when the store holds the same text.
    if (TMarluxGridCell* c = CellAt(ACol, ARow)) {
      if (stored && RawText(ACol, ARow) == Value) c->SetLastValIsStored();
      else c->SetLastVal(Value);
    }
  };
  auto write_store = [&] {
    // Virtual data with controls disabled is not kept in the store, so finish records the value in
    // the cell itself.
    if (virtual_data_ && disable_control_) return;
    SetRawText(ACol, ARow, Value);
    stored = true;
    EditorFollowsStore(ACol, ARow);
  };
  try {
    DecideEditMode();
    // In a read-only or row-select grid input counts as the program's, unless the column accepts
    // user input on its own.
    if ((edit_mode_ == edReadonly || Options.Contains(goRowSelect)) && !col->IsUserInputColumn()) UserInput = false;
    bool user_change = (remembered_user && IsUpdateing()) || (UserInput && !IsUpdateing());
    if (Value != old_value) Value = cell->GetValueByType(Value, old_value, UserInput || remembered_user);
    bool differs = Value != old_value;
    if (OnChangeCell && !disable_control_ && differs && !IsLoading) {
      OnChangeCell(ACol, ARow, old_value, Value);
      // A handler that puts the old value back cancels the change: old 5, new 7, set back to 5,
      // and neither the user event nor the row's change mark follows.
      differs = Value != old_value;
    }
    if (OnUserChangeCell && !disable_control_ && differs && user_change) {
      // The new text is stored before the user event, so a handler that reads the cell sees it. It
      // is stored once more further down, because the handler may have corrected it.
      write_store();
      cell->SetLastVal(Value);
      try {
        OnUserChangeCell(ACol, ARow, old_value, Value);
      } catch (const std::exception& e) {
        if (GridExceptionHandler()) GridExceptionHandler()(e);
      }
      differs = Value != old_value;
    }
    // Handlers may have moved rows or columns: take the objects again.
    cell = CellAt(ACol, ARow);
    col = GetColObject(ACol);
    TMarluxGridRow* row = GetRowObject(ARow);
    if (!cell || !col) return finish();
    cell->SetIsCurrUserChanged(true);
    write_store();
    // Titles and the row number column have no part in value lists, dependants or the tree.
    if (differs && row && ARow >= FirstDataRow() && ACol != row_num_col_) {
      if (col->ValuesList().Count() > 0 && !ThreadCalcingColValues) col->ValueChanged(ARow, old_value, Value);
      row->HasInitinalData = true;
      if (!IsFillingFromDataset) col->RefreshDependants(ARow);
      if (IsShowByTree && GridTreeHooks().CellChanged) GridTreeHooks().CellChanged(col, ARow, old_value, Value);
    }
    if (!disable_control_ && differs && user_change && row) {
      // Row, grid and column are marked as changed for user changes alone; program writes leave
      // them as they were.
      row->SetChangedNoSideEffects(true);
      changed_ = true;
      col->UserValueChanged(ARow, old_value, Value);
      if (OnAfterUserCellChanged) OnAfterUserCellChanged(ACol, ARow, old_value, Value);
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
  InvalidateCell(ACol, ARow);
}

double TMarluxStringGrid::GetFloatCellDef(int ACol, int ARow, double DefVal) const {
  // A cell object is needed for the handler only; without one the number is read straight from the
  // text, so that reading a large grid makes no cells.
  if (OnGetFloatValue) {
    TMarluxGridCell* cell = GetCellObj(ACol, ARow);
    return cell ? cell->GetAsFloatDef(DefVal) : DefVal;
  }
  return TMGGlobalProcs::StrToFloat(RawText(ACol, ARow), DefVal);
}

double TMarluxStringGrid::GetFloatCell(int ACol, int ARow) const { return GetFloatCellDef(ACol, ARow, 0); }

// Tells whether conversion can be skipped for a number that was just formatted. For ftNormal the
// written kind is ftExtendRound: with crmValue the stored kind is ftNormal, so the text must be
// converted, while with crmNoRound it is kept as it is.
bool TMarluxStringGrid::FloatStoredAsWritten(const TMarluxGridCol& Col) {
  // The column stores numbers of the kind they are written with as they are written (reading a
  // written number and writing it again gives the same text).
  Floattype written = Col.FloatType != ftNormal ? Col.FloatType : ftExtendRound;
  Floattype stored = Col.RoundingMode == crmValue ? Col.FloatType
                                                   : (Col.FloatType == ftCurrency ? ftCurrency : ftExtendRound);
  return Col.RoundingMode == crmNoRound || stored == written;
}

// Converted tells the write whether the text is already in its stored form, which lets the short
// path skip a second conversion.
std::string TMarluxStringGrid::FloatWriteText(const TMarluxGridCol& Col, double Value, bool& Converted) const {
  Converted = FloatStoredAsWritten(Col);
  return TMGGlobalProcs::FloatToStr(Col.FloatType != ftNormal ? Col.FloatType : ftExtendRound, Value);
}

void TMarluxStringGrid::SetFloatCell(int ACol, int ARow, double Value) {
  TMarluxGridCol* col = GetColObject(ACol);
  if (!col) return;
  bool converted = false;
  std::string text = FloatWriteText(*col, Value, converted);
  if (OnSetFloatValue) {
    if (TMarluxGridCell* cell = GetCellObj(ACol, ARow)) OnSetFloatValue(cell, text, text);
    // The text may now be the handler's own, so it has to go through the normal conversion.
    converted = false;
  }
  WriteProgramText(ACol, ARow, text, converted);
}

// The column is asked first; its answer is used if it has one, and otherwise the text is read,
// with 0 for text that is no number.
int TMarluxStringGrid::GetIntegerCell(int ACol, int ARow) const {
  TMarluxGridCol* col = GetColObject(ACol);
  int v = 0;
  if (col && col->GetIntValue(ARow, v)) return v;
  return TMGGlobalProcs::StrToInt(RawText(ACol, ARow), 0);
}

// A date that cannot be read comes back as -1, which tells it apart from day 0.
TDateTime TMarluxStringGrid::GetDateCell(int ACol, int ARow) const {
  if (OnGetDateValue) {
    TMarluxGridCell* cell = GetCellObj(ACol, ARow);
    return cell ? cell->AsDate() : TDateTime(-1);
  }
  return TMGGlobalProcs::StrToDate(RawText(ACol, ARow), TDateTime(-1));
}

bool TMarluxStringGrid::GetBooleanCell(int ACol, int ARow) const {
  TMarluxGridCol* col = GetColObject(ACol);
  // True needs an exact match with the column's true text; any other text, an empty one included,
  // is false.
  return col && RawText(ACol, ARow) == col->BooleanTrueText;
}

std::string TMarluxStringGrid::GetDisplayCell(int ACol, int ARow) const {
  TMarluxGridCell* cell = GetCellObj(ACol, ARow);
  return cell ? cell->DisplayValue() : std::string();
}

// ---- update protocol -------------------------------------------------------------------------

void TMarluxStringGrid::BeginUpdate(bool IsUserUpdate) {
  // Nested calls only count. The outermost call decides whether this is a user update, and an
  // inner call's argument has no effect.
  if (update_counter_ > 0) {
    ++update_counter_;
    return;
  }
  update_counter_ = 1;
  if (View) View->HideEditor();
  if (!IsUserUpdate && selection_) selection_->Clear();
  user_updating_ = IsUserUpdate;
  // The group rows are taken out with the counter already raised, so the resizing is not reported.
  // Inside an update, therefore, code sees data rows without group rows between them.
  RemoveGroupingRows();
  for (const auto& l : update_listeners_)
    if (l.begin) l.begin(*this);
  if (OnStartUpdate) OnStartUpdate(*this);
  egrid_->BeginUpdate();
}

// Must be called once for each BeginUpdate, with or without an exception; a surplus call is
// ignored. Work starts when the counter reaches 0, since renumbering and repainting refuse to run
// before that.
void TMarluxStringGrid::EndUpdate(bool Renumbers) {
  if (update_counter_ <= 0) {
    update_counter_ = 0;
    return;
  }
  if (--update_counter_ > 0) return;
  // Kept in a local because renumbering can open an update of its own, which overwrites the
  // member.
  bool user = user_updating_;
  // After a user update neither numbers nor aggregates are worked out again here.
  if (Renumbers && !user) ReNumberRows(FirstDataRow());
  if (Renumbers && !user) CalcAllAggregates();
  user_updating_ = false;
  if (OnEndUpdate) OnEndUpdate(*this);
  Invalidate();
  DoAfterSelectRow(row_, true);
  SetOverlayParentForm(false);
  KillingThread = false;
  // A close request that came during the update was held back and is carried out now.
  if (ParentFormClosing) {
    ParentFormClosing = false;
    if (View) View->CloseParentForm();
  }
  egrid_->EndUpdate();
  // A copy is walked, so an end handler may register or unregister while the others are still to
  // be called.
  std::vector<UpdateListener> listeners = update_listeners_;
  for (const auto& l : listeners)
    if (l.end) l.end(*this);
}

void TMarluxStringGrid::RegisterUpdateEvents(const void* Key, TOnGridNotifyEvent ABeginUpdateEvent,
                                             TOnGridNotifyEvent AEndUpdateEvent) {
  update_listeners_.push_back({Key, std::move(ABeginUpdateEvent), std::move(AEndUpdateEvent)});
}

void TMarluxStringGrid::UnRegisterUpdateEvents(const void* Key) {
  // Removes the first entry with this key, so a key registered twice must be unregistered twice.
  auto it = std::find_if(update_listeners_.begin(), update_listeners_.end(),
                         [&](const UpdateListener& l) { return l.key == Key; });
  if (it != update_listeners_.end()) update_listeners_.erase(it);
}

// The argument is ignored and all data rows are numbered. Inside an update the call does nothing,
// because EndUpdate calls it again; the same guard stops the nested call that comes from adding
// group rows.
void TMarluxStringGrid::ReNumberRows(int) {
  if (disable_control_ || IsUpdateing() || renumbering_ || ParentFormClosing || KillingThread) return;
  // Cleared on every way out: a host handler that raises while a row is recalculated must not
  // leave the grid unable to number its rows again.
  renumbering_ = true;
  struct Mark {
    bool& on;
    ~Mark() { on = false; }
  } mark{renumbering_};
  rows_with_flags_.Clear();
  // Old group rows go before the data rows are walked, so they are neither numbered nor flagged.
  RemoveGroupingRows();
  if (change_flags_ && change_flags_->Count() > 0) {
    flag_prev_row_ = nullptr;
    for (int r = FirstDataRow(); r <= LastDataRow(); ++r) rows_[static_cast<size_t>(r)]->CalcChangeFlags();
    flag_prev_row_ = nullptr;
  }
  int number = 0, flagged = 0;
  bool const_expressions = false;
  // An expression without variable columns is refreshed by no cell change, so it is calculated
  // here for each row that has data.
  for (TMarluxGridCol* c : expers_cols_)
    if (c->ExperObj() && c->ExperObj()->VarCols().Count() == 0) const_expressions = true;
  for (int r = FirstDataRow(); r <= LastDataRow(); ++r) {
    if (ParentFormClosing || KillingThread) return;  // no group rows for a grid that is going
    TMarluxGridRow* row = rows_[static_cast<size_t>(r)].get();
    if (const_expressions && row->HasInitinalData) RecalcRowConstExpressions(r);
    // Visible top-level rows are numbered from 1, hidden rows and children get 0: visible, hidden,
    // visible gives 1, 0, 2.
    row->VisibleNum = row->Visible() && !row->IsChildRow() ? ++number : 0;
    // Counts the flagged rows above this one, so a flagged row closes its group. With flags on the
    // second and fourth of five rows the numbers are 0, 0, 1, 1, 2. Group rows later sort by the
    // number of their flagged row.
    row->GroupSortID = flagged;
    if (row->HasChangeFlags()) {
      row->GroupingFlagList() = row->ChangeFlagList();
      rows_with_flags_.Add(row);
      ++flagged;
    }
    row->BeforeGroupRowIndex = r;
    row->GridRowChangeStatus = grcsNoChange;
  }
  AddGroupingRows();
}

void TMarluxStringGrid::AddGroupingRows() {
  struct Piece {
    TMarluxGridRow* source;
    TMarluxGridChangeFlag* flag;
    int group_id;
    TGroupRowType type;
  };
  // What to add is collected first, with row pointers and not indexes, because adding and sorting
  // rows changes the indexes.
  std::vector<Piece> pieces;
  for (TMarluxGridRow* row : rows_with_flags_) {
    auto& flags = row->GroupingFlagList();
    // A flagged row gets group rows if at least one checked column of a flag with a header or
    // footer holds more than blanks; this keeps empty rows from producing groups.
    bool counts = false;
    for (TMarluxGridChangeFlag* f : flags) {
      if (!f->ShowGroupFooter && !f->ShowGroupHeader) continue;
      for (const std::string& name : f->CheckCols) {
        int c = GetColIndex(name);
        if (c >= 0 && !TrimView(RawText(c, row->Row())).empty()) counts = true;
      }
    }
    if (!counts) continue;
    int n = static_cast<int>(flags.size());
    for (int i = 0; i < n; ++i) {
      TMarluxGridChangeFlag* f = flags[static_cast<size_t>(i)];
      // The first flag gets the highest group number: with three flags the numbers are 3, 2, 1.
      if (f->ShowGroupFooter) pieces.push_back({row, f, n - i, grtGroupFooter});
      if (f->ShowGroupHeader) pieces.push_back({row, f, n - i, grtGroupHeader});
    }
  }
  if (pieces.empty()) return;
  BeginUpdate(false);
  int first_new = RowCount();
  SetRowCount(RowCount() + static_cast<int>(pieces.size()));
  // The new rows are filled from the last one upwards, so the first piece lands at the bottom; the
  // group sort then moves each to its place.
  int k = RowCount() - 1;
  for (const Piece& p : pieces) {
    TMarluxGridRow* row = rows_[static_cast<size_t>(k--)].get();
    row->RowType = p.type;
    row->ReadOnly = true;
    row->GroupSortID = p.source->GroupSortID;
    row->SetGroupID(p.group_id);
    row->VisibleNum = -1;
    row->IsGroupFooterCalced = false;
    row->SetGroupChangeFlag(p.flag);
    // The row points at a legend inside the flag, so the flag must outlive the row or be forgotten
    // first.
    row->SetLegend(&p.flag->GroupLegend());
    // Written straight to the store, so no change events are raised for a row the grid made
    // itself.
    if (row_num_col_ >= 0) StoreWrite(row_num_col_, row->Row(), "---");
    grouping_rows_.Add(row);
  }
  (void)first_new;
  DoSort(stGroupSort);
  // Renumbering is still marked as running, so this EndUpdate does not renumber again and add the
  // group rows twice.
  EndUpdate(true);
}

// Marks the group rows as discarded, sorts them to the end and cuts that many rows off. It relies
// on stGroupSort putting marked rows last, since SetRowCount drops whatever the last n rows are.
void TMarluxStringGrid::RemoveGroupingRows() {
  if (grouping_rows_.Count() == 0 || removing_group_rows_) return;
  // Sorting and resizing can lead back here; the flag turns such a nested call into nothing.
  removing_group_rows_ = true;
  int n = grouping_rows_.Count();
  for (TMarluxGridRow* row : grouping_rows_) {
    row->GroupSortID = 255;
    row->RowType = grtDiscardRow;
  }
  grouping_rows_.Clear();
  DoSort(stGroupSort);
  SetRowCount(RowCount() - n);
  removing_group_rows_ = false;
}

void TMarluxStringGrid::Invalidate() const {
  // Repainting is skipped during an update, and EndUpdate asks for it once at the end.
  if (View && !IsUpdateing()) View->InvalidateGrid();
}

void TMarluxStringGrid::InvalidateCell(int ACol, int ARow) const {
  if (View && !IsUpdateing()) View->InvalidateCell(ACol, ARow);
}

void TMarluxStringGrid::InvalidateRow(int ARow) const {
  if (View && !IsUpdateing()) View->InvalidateRow(ARow);
}

// ---- visibility and navigation -------------------------------------------------------------

bool TMarluxStringGrid::IsRowVisible(int ARow) const {
  // Hidden means a height of exactly -1. Fixed rows give false here even when they are on screen.
  return ARow >= FirstDataRow() && ARow <= LastDataRow() && GetRowHeights(ARow) != -1;
}

bool TMarluxStringGrid::IsColNavigable(int ACol) const {
  return ACol >= 0 && ACol < ColCount() && GetColWidths(ACol) != -1;
}

int TMarluxStringGrid::GetFirstVisibleCol(int AfterCol, int Def) const {
  // The search includes AfterCol itself, skips the fixed columns and passes over the group column.
  for (int c = std::max(AfterCol, fixed_cols_); c < ColCount(); ++c)
    if (c != GroupNumCol && IsColNavigable(c)) return c;
  return Def;
}

int TMarluxStringGrid::GetLastVisibleCol(int BeforeCol) const {
  // BeforeCol of 0 means from the last column; any other value is itself included in the search.
  int start = BeforeCol == 0 ? ColCount() - 1 : BeforeCol;
  for (int c = start; c >= fixed_cols_; --c)
    if (IsColNavigable(c)) return c;
  return -1;
}

// Looks strictly below FromRow. When nothing is found a default of 0 returns FromRow, so callers
// that must notice a failure pass -1.
int TMarluxStringGrid::GetNextVisibleRow(int FromRow, int defValue) const {
  for (int r = std::max(FromRow + 1, FirstDataRow()); r <= LastDataRow(); ++r)
    if (IsRowVisible(r)) return r;
  return defValue == 0 ? FromRow : defValue;
}

int TMarluxStringGrid::GetPrivVisibleRow(int FromRow, int) const {
  // Looks strictly above FromRow and returns -1 when there is none; the second argument has no
  // effect.
  for (int r = std::min(FromRow - 1, LastDataRow()); r >= FirstDataRow(); --r)
    if (IsRowVisible(r)) return r;
  return -1;
}

int TMarluxStringGrid::FirstVisableRow() const {
  // If every data row is hidden the last one is returned, so the result does not prove that the
  // row is visible.
  for (int r = FirstDataRow(); r <= LastDataRow(); ++r)
    if (IsRowVisible(r)) return r;
  return LastDataRow();
}

int TMarluxStringGrid::LastVisableRow() const {
  for (int r = LastDataRow(); r >= FirstDataRow(); --r)
    if (IsRowVisible(r)) return r;
  return FirstDataRow();
}

// How many columns (rows) from `first` on fit the client size after the fixed ones; all of them
// when the grid has no client size (off screen).
template <typename SizeOf>
static int FittingCount(int count, int fixed, int first, int client, int line, SizeOf size_of) {
  if (client <= 0) return count - first;
  int pos = 0;
  for (int i = 0; i < fixed; ++i) pos += GridLineExtent(size_of(i), line);
  int n = 0;
  for (int i = first; i < count; ++i) {
    // Whole lines are counted, and an exact fit is included. With a client size of 100, one fixed
    // line of 30 and then lines of 40 and 40, the position goes to 70 and 110, so one line fits.
    pos += GridLineExtent(size_of(i), line);
    if (pos > client) break;
    ++n;
  }
  return n;
}

int TMarluxStringGrid::VisibleColCount() const {
  return FittingCount(ColCount(), fixed_cols_, std::max(LeftCol, fixed_cols_), ClientWidth, GridLineWidth,
                      [&](int i) { return GetColWidths(i); });
}

int TMarluxStringGrid::VisibleRowCount() const {
  return FittingCount(RowCount(), fixed_rows_, std::max(TopRow, fixed_rows_), ClientHeight, GridLineWidth,
                      [&](int i) { return GetRowHeights(i); });
}

// Works out each axis the same way: the fixed lines before the cell, then the scrolled lines from
// the first one shown. With one fixed column and LeftCol 3, column 4 starts after columns 0 and 3,
// and column 2 is scrolled away and gives an empty rectangle.
TRect TMarluxStringGrid::CellRect(int ACol, int ARow) const {
  auto span = [&](int index, int fixed, int first_scrolled, auto size_of, int& from, int& to) {
    int pos = 0;
    for (int i = 0; i < fixed && i < index; ++i) pos += GridLineExtent(size_of(i), GridLineWidth);
    if (index >= fixed) {
      if (index < first_scrolled) return false;
      for (int i = std::max(fixed, first_scrolled); i < index; ++i) pos += GridLineExtent(size_of(i), GridLineWidth);
    }
    from = pos;
    // A hidden line has a size of -1, which is taken as zero extent.
    to = pos + std::max(0, size_of(index));
    return true;
  };
  TRect r;
  if (!span(ACol, fixed_cols_, std::max(LeftCol, fixed_cols_), [&](int i) { return GetColWidths(i); }, r.Left,
            r.Right) ||
      !span(ARow, fixed_rows_, std::max(TopRow, fixed_rows_), [&](int i) { return GetRowHeights(i); }, r.Top,
            r.Bottom))
    return TRect{};
  return MirroredRect(r);
}

TRect TMarluxStringGrid::CellRectScreen(int ACol, int ARow) const {
  const TRect r = CellRect(ACol, ARow);
  // One corner is converted and the size kept; without a view the client coordinates are returned
  // unchanged.
  const TPoint at = View ? View->ClientToScreen({r.Left, r.Top}) : TPoint{r.Left, r.Top};
  return {at.X, at.Y, at.X + r.Width(), at.Y + r.Height()};
}

TRect TMarluxStringGrid::MirroredRect(const TRect& R) const {
  if (!RightToLeft || ClientWidth <= 0) return R;
  // The edges swap roles so that Left stays below Right: in a width of 300, 10 to 60 becomes 240
  // to 290. Doing it twice gives the first rectangle back.
  return {ClientWidth - R.Right, R.Top, ClientWidth - R.Left, R.Bottom};
}

TRect TMarluxStringGrid::CellsRect(int FromCol, int FromRow, int ToCol, int ToRow) const {
  TRect a = CellRect(FromCol, FromRow), b = CellRect(ToCol, ToRow);
  // In a mirrored grid the first cell lies on the right, so the outer edges are taken from both
  // cells.
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}

// ---- settings ------------------------------------------------------------------------------------

bool TMarluxStringGrid::CanFilter() const { return AllowFilter && GridSettings().GridFilterEnabled; }
bool TMarluxStringGrid::CanSort() const { return AllowSort && GridSettings().GridSortEnabled; }
bool TMarluxStringGrid::CanMultiSelect() const { return AllowMultiSelect && GridSettings().GridMultiSelectEnabled; }

bool TMarluxStringGrid::CheckAdvanceOptions(TGridAdvanceOption Value, bool OnlyClass) const {
  // The program's mask must allow the option in any case; OnlyClass leaves the grid's own setting
  // out of the question.
  return GridSettings().GridAdvanceOptionsMask.Contains(Value) && (OnlyClass || AdvanceOptions.Contains(Value));
}

bool TMarluxStringGrid::CheckFrameSpecification(TFrameSpecification Value) const {
  return FrameSpecifications.Contains(Value) && GridSettings().GridFrameSpecificationsMask.Contains(Value);
}

// Setting true marks the grid alone, whereas false also clears the marks of all data rows and
// columns. Nothing happens if the grid's flag already has the value.
void TMarluxStringGrid::SetChanged(bool Value) {
  if (Value == changed_) return;
  changed_ = Value;
  if (Value) return;
  for (int r = FirstDataRow(); r <= LastDataRow(); ++r) rows_[static_cast<size_t>(r)]->SetChangedNoSideEffects(false);
  for (auto& c : cols_) c->Changed = false;
}

TGridPopupMenu& TMarluxStringGrid::EnsurePopupMenu() {
  if (!popup_menu_) popup_menu_ = std::make_unique<TGridPopupMenu>();
  return *popup_menu_;
}

Tconnection* TMarluxStringGrid::GetMyConnection() const {
  // The program-wide connection comes before the grid's own.
  return GridSettings().GridConnection ? GridSettings().GridConnection : MyConnection;
}

// ---- filters ----------------------------------------------------------------------------------

Variant TMarluxStringGrid::FilterValueOf(int ACol, int ARow) const {
  // The value has the column's type, so filters compare numbers as numbers: 9 is below 10, which
  // as text it is not. Dates and times are passed as their numeric value.
  TMarluxGridCol* col = GetColObject(ACol);
  switch (col ? col->DataType() : dtDefualt) {
    case dtInteger: return Variant(GetIntegerCell(ACol, ARow));
    case dtFloat: return Variant(GetFloatCell(ACol, ARow));
    case dtDate: return Variant(GetDateCell(ACol, ARow).Value());
    case dtTime: return Variant(GridStrToDateTime(RawText(ACol, ARow), TDateTime(0)).Value());
    default: return Variant(RawText(ACol, ARow));
  }
}

void TMarluxStringGrid::RefreshFilter() {
  // A cell value that cannot be read still closes the progress and the update.
  InUpdate(true, [&] {
    try {
      FilterRows();
    } catch (...) {
      // Reset here as well, because while it is set SetRowHeights does not move the current row
      // away from a hidden one.
      applying_filter_ = false;
      egrid_->CloseGridProgress();
      throw;
    }
  });
}

// Works in two passes: each filtered column marks the rows that pass it, then every row is shown
// or hidden by its number of marks. The flag keeps the current row in place while rows disappear,
// and it is moved once at the end.
void TMarluxStringGrid::FilterRows() {
  applying_filter_ = true;
  filter_applied_ = false;
  int filtered = 0;
  std::string mode;
  for (int r = FirstDataRow(); r <= LastDataRow(); ++r) rows_[static_cast<size_t>(r)]->ClearFilterCols();
  for (int c = fixed_cols_; c < ColCount(); ++c) {
    TMarluxGridCol* col = cols_[static_cast<size_t>(c)].get();
    if (col->FilterList().Empty()) continue;
    mode = quick_filter_text_.empty() ? col->QuickFilterText() : quick_filter_text_;
    ++filtered;
    filter_applied_ = true;
    for (int r = FirstDataRow(); r <= LastDataRow(); ++r)
      if (col->FilterList().IsTrue(FilterValueOf(c, r))) rows_[static_cast<size_t>(r)]->AddFilterCol(col);
  }
  egrid_->InitGridProgress(RowCount() - 1);
  for (int r = FirstDataRow(); r <= LastDataRow(); ++r) {
    TMarluxGridRow* row = rows_[static_cast<size_t>(r)].get();
    row->VisibleNum = -1;
    int passed = row->FilterColsCount();
    // Without a quick filter text a row must pass every filtered column, with one a single column
    // is enough. A row that passes 2 of 3 is hidden in the first case and shown in the second.
    bool shown = filtered == 0 || (TrimView(mode).empty() ? passed == filtered : passed >= 1);
    row->SetVisible(shown);
    egrid_->IncGridProgress();
  }
  applying_filter_ = false;
  if (!IsRowVisible(row_)) {
    int next = GetNextVisibleRow(row_, -1);
    if (next < 0) next = GetPrivVisibleRow(row_, -1);
    if (next >= 0) row_ = next;
  }
  DoAfterSelectRow(row_, false);
  egrid_->CloseGridProgress();
}

// Clears the filters of all columns, quick filters included, and shows the rows again.
void TMarluxStringGrid::CancelFilter() {
  if (ColCount() == 0) return;
  BeginUpdate(false);
  applying_filter_ = true;
  for (auto& c : cols_) c->FilterList().Clear();
  // Every row the filters hid comes back; children of a collapsed parent stay collapsed.
  for (int r = FirstDataRow(); r <= LastDataRow(); ++r) {
    TMarluxGridRow* row = rows_[static_cast<size_t>(r)].get();
    row->ClearFilterCols();
    // A parent with ExpandRows set is treated as collapsed here, so its children are not brought
    // back.
    bool collapsed = row->ParentRow() && row->ParentRow()->ExpandRows;
    if (!collapsed) row->SetVisible(true);
  }
  // A tree's closed groups stay closed too.
  if (IsShowByTree && GridTreeHooks().RefoldClosedGroups) GridTreeHooks().RefoldClosedGroups(*this);
  applying_filter_ = false;
  filter_applied_ = false;
  EndUpdate(true);
}

bool TMarluxStringGrid::IsFilterd() const {
  // Looks at the filters themselves, so it is true as soon as one is added, before any row has
  // been hidden.
  for (const auto& c : cols_)
    if (!c->FilterList().Empty()) return true;
  return false;
}

TMarluxGridFilterObj* TMarluxStringGrid::AddQuickFilter(int ACol, int ARow, TEquationOperation Oper) {
  TMarluxGridCol* col = GetColObject(ACol);
  if (!col) return nullptr;
  // The filter compares with the value the given cell has now; later edits of that cell do not
  // change it.
  TMarluxGridFilterObj* f = col->FilterList().AddValue(FilterValueOf(ACol, ARow), Oper, true);
  f->SetIsQuickFilter(true);
  RefreshFilter();
  return f;
}

void TMarluxStringGrid::SetQuickFilterText(const std::string& Value) {
  if (Value == quick_filter_text_) return;
  quick_filter_text_ = Value;
  for (int c = fixed_cols_; c < ColCount(); ++c) {
    TMarluxGridCol* col = cols_[static_cast<size_t>(c)].get();
    if (col->DataType() == dtString) col->SetNamedQuickFilter("GridQuickFilter", Value);  // typed text columns only
  }
  // A blank text cancels every filter of the grid, not just the quick ones.
  if (!TrimView(Value).empty()) RefreshFilter();
  else CancelFilter();
}

// ---- aggregates ---------------------------------------------------------------------------------

TMarluxGridAggregate* TMarluxStringGrid::AddAggregate(const std::string& Name, const std::string& Title,
                                                      TMarluxGridCol* ACol, TGridAggregateType AggregateType) {
  // The grid's list owns the aggregate and the column keeps a plain pointer, which is why
  // DeleteAggregate must take it out of both.
  TMarluxGridAggregate* a = aggregates_.Add(std::make_unique<TMarluxGridAggregate>(ACol));
  ACol->Aggergates().push_back(a);
  a->Name = Name;
  a->Title = Title;
  a->AggregateType = AggregateType;
  CalcAggregate(*a);
  return a;
}

void TMarluxStringGrid::DeleteAggregate(TMarluxGridAggregate* Aggregate) {
  if (!aggregates_.Contains(Aggregate)) return;
  TMarluxGridCol* col = Aggregate->Col();
  // Unlinked from the column before it is destroyed. The events that follow pass null for the
  // aggregate, as it no longer exists.
  std::erase(col->Aggergates(), Aggregate);
  aggregates_.Delete(Aggregate);
  FireAggregateEvent(false, col, nullptr);
  FireAggregateEvent(true, col, nullptr);
}

static double AggregateInput(const TMarluxStringGrid& g, const TMarluxGridCol& c, int idx, int r) {
  // Dates enter as their day value; text that cannot be read counts as 0, for dates as for
  // numbers.
  if (c.DataType() == dtDate) return TMGGlobalProcs::StrToDate(g.GetCells(idx, r), TDateTime(0)).Value();
  return g.GetFloatCellDef(idx, r, 0);
}

void TMarluxStringGrid::CalcAggregate(TMarluxGridAggregate& Aggregate) {
  TMarluxGridCol* col = Aggregate.Col();
  int idx = col->ColIndex();
  Aggregate.Reset();
  Aggregate.BeginCalc();
  for (int r = FirstDataRow(); r <= LastDataRow(); ++r) Aggregate.Accumulate(r, AggregateInput(*this, *col, idx, r));
  Aggregate.EndCalc();
}

void TMarluxStringGrid::CalcColAggregates(TMarluxGridCol* ACol) {
  // Walks a copy, so the column's list may change while the aggregates are calculated.
  std::vector<TMarluxGridAggregate*> aggs = ACol->Aggergates();
  for (TMarluxGridAggregate* a : aggs) CalcAggregate(*a);
}

// All aggregates are fed in one walk over the rows, with the same steps as CalcAggregate: reset,
// begin, accumulate, end.
void TMarluxStringGrid::CalcAllAggregates() {
  int n = aggregates_.Count();
  if (n == 0) return;
  for (int i = 0; i < n; ++i) {
    aggregates_[i]->Reset();
    aggregates_[i]->BeginCalc();
  }
  for (int r = FirstDataRow(); r <= LastDataRow(); ++r)
    for (int i = 0; i < n; ++i) {
      TMarluxGridAggregate* a = aggregates_[i];
      a->Accumulate(r, AggregateInput(*this, *a->Col(), a->Col()->ColIndex(), r));
    }
  for (int i = 0; i < n; ++i) aggregates_[i]->EndCalc();
}

void TMarluxStringGrid::FireAggregateEvent(bool After, TMarluxGridCol* Col, TMarluxGridAggregate* Aggregate) {
  if (destroying_) return;
  const auto& event = After ? OnAfterAggregateCalc : OnBeforeAggregateCalc;
  if (event) event(*this, Col, Aggregate);
}

// ---- change flags, legends, merges -----------------------------------------------------------------

TMarluxGridChangeFlag* TMarluxStringGrid::AddChangeFlag(const std::string& AName,
                                                        const std::vector<TMarluxGridCol*>& ACols, TGridColor AColor) {
  if (!change_flags_) return nullptr;
  // A name already in use returns the existing flag as it is; the columns and colour passed here
  // are then ignored.
  if (TMarluxGridChangeFlag* existing = change_flags_->GetByName(AName)) return existing;
  auto flag = std::make_unique<TMarluxGridChangeFlag>(this, false, AName);
  for (TMarluxGridCol* c : ACols)
    if (c) flag->CheckCols.push_back(c->Name());
  if (AColor == gcDefualt) {
    // By default the colour follows from how many flags there are already, so that successive
    // flags get successive colour indexes.
    flag->SetColorIndex(change_flags_->Count());
  } else {
    flag->LineColor = GridColorToRGB(AColor, true);
    flag->FooterGroupColor = GridColorToRGB(AColor, false);
  }
  TMarluxGridChangeFlag* added = change_flags_->Add(std::move(flag));
  ReNumberRows(1);
  Invalidate();
  return added;
}

TMarluxGridChangeFlag* TMarluxStringGrid::AddGroupChangeFlag(const std::string& AName,
                                                             const std::vector<TMarluxGridCol*>& ACols,
                                                             TGridColor AColor) {
  if (!change_flags_) return nullptr;
  if (TMarluxGridChangeFlag* existing = change_flags_->GetByName(AName)) return existing;
  // The update holds back the renumbering inside AddChangeFlag until ShowGroupFooter is set;
  // otherwise the first pass would add no footer rows.
  BeginUpdate(false);
  TMarluxGridChangeFlag* flag = AddChangeFlag(AName, ACols, AColor);
  flag->ShowGroupFooter = true;
  EndUpdate(true);
  return flag;
}

void TMarluxStringGrid::ForgetChangeFlag(TMarluxGridChangeFlag* Flag) {
  // Rows hold plain pointers to flags, so this must run before a flag is destroyed.
  for (const auto& r : rows_) r->ForgetFlag(Flag);
}

void TMarluxStringGrid::ResetGroupFooters() {
  for (TMarluxGridRow* row : grouping_rows_) {
    row->ResetGroupFooter();
    row->ResetGroupTitle();
  }
  Invalidate();
}

TMarluxGridLegend& TMarluxStringGrid::AddLegend(const std::string& Name, const std::string& Caption, TColor BackColor,
                                                TColor FontColor, bool IsBold, int FontSize,
                                                const std::string& ExperStr) {
  TMarluxGridLegend& legend = legends_.New(Name, Caption, BackColor, FontColor, IsBold);
  if (!ExperStr.empty()) legend.SetExperStr(ExperStr);
  // A size of 0 keeps the font size the legend already has.
  if (FontSize != 0) legend.Font.Size = FontSize;
  return legend;
}

TMarluxMergeCells* TMarluxStringGrid::MergeCells(int FromCol, int ToCol, int FromRow, int ToRow) {
  // The whole area is checked before anything is made, so a raised error leaves the merges as they
  // were.
  for (int c = FromCol; c <= ToCol; ++c)
    for (int r = FromRow; r <= ToRow; ++r)
      if (merges_.GetByCells(c, r))
        EStringGrid::RaiseExp("Cell(" + std::to_string(c) + "," + std::to_string(r) + ") already merged");
  auto merge = std::make_unique<TMarluxMergeCells>(this);
  // The order differs from the parameters: column and row of the first cell, then column and row
  // of the last.
  merge->SetCells({FromCol, FromRow, ToCol, ToRow});
  TMarluxMergeCells* added = merges_.Add(std::move(merge));
  Invalidate();
  return added;
}

void TMarluxStringGrid::DeleteTitleMerges() {
  for (auto& c : cols_) c->DeleteTitleMerge();
}

void TMarluxStringGrid::RebuildTitleMerges() {
  for (auto& c : cols_) c->RebuildTitleMerge();
}

// ---- row selection and errors -------------------------------------------------------------------

bool TMarluxStringGrid::DoSelectRow(int ARow, TMarluxGridRow* RowObj) {
  // By default empty rows are refused, and so are children of a parent that is already selected.
  // The handler has the last word and may allow them.
  bool allow = RowObj && !RowObj->IsEmpty(true) &&
               !(RowObj->ParentRow() && selected_rows_.IsExists(RowObj->ParentRow()));
  if (OnSelectRow) OnSelectRow(*this, ARow, RowObj, allow);
  return allow;
}

void TMarluxStringGrid::SelectRow(int ARow, bool DoSort) {
  TMarluxGridRow* row = GetRowObject(ARow);
  if (!row || !DoSelectRow(ARow, row)) return;
  row->SetSelectedFlag(true);
  selected_rows_.Add(row);
  egrid_->DoChangeSelectedRows(this, ARow, row, true);
  // Without sorting the list keeps the order in which rows were selected.
  if (DoSort) selected_rows_.Sort();
  if (OnSelectedRowsChanged) OnSelectedRowsChanged(*this);
}

void TMarluxStringGrid::UnSelectRow(int ARow) {
  TMarluxGridRow* row = GetRowObject(ARow);
  if (!row) return;
  bool allow = true;
  if (OnUnSelectRow) OnUnSelectRow(*this, ARow, row, allow);
  if (!allow) return;
  row->SetSelectedFlag(false);
  selected_rows_.Remove(row);
  egrid_->DoChangeSelectedRows(this, ARow, row, false);
  if (OnSelectedRowsChanged) OnSelectedRowsChanged(*this);
  Refresh();
}

// Reports a change of the current row, once per row: the same index again is ignored unless Reset
// is set. During an update it stays silent, and EndUpdate reports with Reset.
void TMarluxStringGrid::DoAfterSelectRow(int Index, bool Reset) {
  if (IsUpdateing() || IsLoading || ParentFormClosing || KillingThread) return;
  // The rows a Shift selection passes are not visited: its end reports where it stopped.
  if (selection_ && selection_->KeySelecting()) return;
  if (Reset) last_selected_row_ = -1;
  // An update that removed rows can leave the current row past the end, so the grid goes to its
  // last row instead.
  if (Index >= RowCount()) {
    LastRow();
    return;
  }
  if (Index < 0 || Index == last_selected_row_) return;
  TMarluxGridRow* row = GetRowObject(Index);
  if (!row) return;
  // The empty row the Down key added goes when the user leaves it; the deletion's end of
  // update reports the current row.
  const int left = last_selected_row_;
  TMarluxGridRow* left_row = left >= 0 && left == LastDataRow() ? GetRowObject(left) : nullptr;
  if (left_row && left_row->AddedByKeyDown && !ReadOnly() && IsRowEmpty(left, true)) {
    DeleteRow(left);
    // The deletion closes an update, which reports the current row by itself. If that was this row
    // there is nothing left to do; if not, the row object is fetched again, because the deletion
    // may have moved rows.
    if (last_selected_row_ == Index || !(row = GetRowObject(Index))) return;
  }
  if (GridSettings().GridAfterSelectRowCallback) GridSettings().GridAfterSelectRowCallback(*this, Index, row);
  if (OnAfterSelectRow) OnAfterSelectRow(*this, Index, row);
  last_selected_row_ = Index;
}

void TMarluxStringGrid::DoAfterSelectCol(int Index, bool Reset) {
  if (IsLoading) return;
  if (Reset) last_selected_col_ = -1;
  if (Index == last_selected_col_) return;
  if (OnAfterSelectCol) OnAfterSelectCol(*this, Index, GetColObject(Index));
  last_selected_col_ = Index;
}

void TMarluxStringGrid::SetSimpleMode() {
  ParentFrameClass.clear();
  AllowFilter = AllowSort = AllowMultiSelect = false;
}

bool TMarluxStringGrid::IsCanSaveUserData() const {
  // The first data row stands for the whole grid: a positive ID there is taken as enough.
  TMarluxGridRow* first = GetRowObject(FirstDataRow());
  return first && first->ID > 0;
}

void TMarluxStringGrid::ClearAllErrors() {
  // Runs backwards and checks the bound each time, because clearing a row's errors may take one or
  // more rows off this list.
  for (int i = error_rows_.Count() - 1; i >= 0; --i)
    if (i < error_rows_.Count()) error_rows_[i]->ClearAllErrors();
}

TMarluxGridErrorCode* TMarluxStringGrid::GetErrorCode(int ACode) const {
  // The grid's own codes come before the program-wide ones, so a grid can redefine a code for
  // itself.
  if (TMarluxGridErrorCode* own = error_codes_.GetByCode(ACode)) return own;
  return GridErrorCodes().GetByCode(ACode);
}

// ---- duplicates ----------------------------------------------------------------------------------

void TMarluxStringGrid::InitTempTableName() {
  // Form name and tag keep grids of the same name apart: grid Lines on form Main with tag 3 gives
  // TempGrid_Main_3_Lines, and without a form TempGrid_Lines.
  std::string name = "TempGrid_";
  if (ParentForm) name += ParentForm->Name + "_" + std::to_string(ParentForm->Tag) + "_";
  mysql_data_->SetTempTable(name + name_);
}

void TMarluxStringGrid::GetDuplicatedRows(std::vector<int> ExcpetCols, std::vector<std::string>* StrsResult) {
  mysql_data_->OnGetDuplcatingRows = OnGetDuplcatingRows;
  // Row numbers differ from row to row, so with that column compared no two rows would count as
  // duplicates.
  if (row_num_col_ >= 0) ExcpetCols.push_back(row_num_col_);
  mysql_data_->GetDuplicateRows(ExcpetCols, StrsResult);
}

// ---- host frame ----------------------------------------------------------------------------------

TGridHostFrame* TMarluxStringGrid::MGParentFrame() const {
  // A frame of another class is treated like no frame at all: the view type is then gvtDetails,
  // ViewGrid returns this grid, and SetViewType and DrawChart do nothing.
  return ParentFrame && ParentFrame->ClassName() == "TMGParentFrame" ? ParentFrame : nullptr;
}

TGridViewType TMarluxStringGrid::ViewType() const {
  TGridHostFrame* f = MGParentFrame();
  return f ? f->ViewType() : gvtDetails;
}

void TMarluxStringGrid::SetViewType(TGridViewType Value) {
  if (TGridHostFrame* f = MGParentFrame()) f->SetViewType(Value);
}

TMarluxStringGrid* TMarluxStringGrid::ViewGrid() {
  TGridHostFrame* f = MGParentFrame();
  return f ? f->ViewGrid() : this;
}

void TMarluxStringGrid::DrawChart(int ChartNo, TGridCanvas& Canvas, const TRect& R, int FontHeight) {
  if (TGridHostFrame* f = MGParentFrame()) f->DrawChart(ChartNo, Canvas, R, FontHeight);
}

}  // namespace quenda
