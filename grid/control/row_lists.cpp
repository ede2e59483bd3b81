/*
 * Implements duplicate-free row lists, a forward walk over a grid's data rows, and per-column cell
 * storage that is allocated late. A row list is either in insertion order with linear searches or
 * ordered by pointer with binary searches, and that mode decides how adding, finding and removing
 * work. The cell storage keeps its slots, written marks and untouched boundary in step through
 * every resize, insert and permutation, and it destroys cells through the grid, which must
 * therefore outlive it.
 */
#include "grid/control/row_lists.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "grid/control/string_grid.h"

namespace quenda {

TMarluxGridRowList TMarluxGridRowList::CreatePointerComparer() {
  TMarluxGridRowList list;
  list.comparer_ = cmpPointer;
  // Set while the list is still empty, so every later Add keeps the order the binary searches rely
  // on.
  list.sorted_ = true;
  return list;
}

int TMarluxGridRowList::Add(TMarluxGridRow* RowObj) {
  if (sorted_) {
    // std::less gives a total order over unrelated pointers, which the built-in comparison does
    // not promise. IsExists and Remove must use the same order.
    auto it = std::lower_bound(list_.begin(), list_.end(), RowObj, std::less<TMarluxGridRow*>());
    if (it == list_.end() || *it != RowObj) list_.insert(it, RowObj);
    return -1;
  }
  if (IsExists(RowObj)) return -1;
  list_.push_back(RowObj);
  return Count() - 1;
}

bool TMarluxGridRowList::IsExists(const TMarluxGridRow* RowObj) const {
  if (sorted_) {
    auto it = std::lower_bound(list_.begin(), list_.end(), RowObj, std::less<const TMarluxGridRow*>());
    return it != list_.end() && *it == RowObj;
  }
  return std::find(list_.begin(), list_.end(), RowObj) != list_.end();
}

bool TMarluxGridRowList::Remove(const TMarluxGridRow* RowObj) {
  auto it = sorted_ ? std::lower_bound(list_.begin(), list_.end(), RowObj, std::less<const TMarluxGridRow*>())
                    : std::find(list_.begin(), list_.end(), RowObj);
  // A binary search can stop at a neighbour of a missing row, so the element is compared before it
  // is erased.
  if (it == list_.end() || *it != RowObj) return false;
  list_.erase(it);
  return true;
}

void TMarluxGridRowList::Assign(const TMarluxGridRowList& Source) {
  // Clearing first would empty the source as well if a list were assigned to itself.
  if (&Source == this) return;
  list_.clear();
  // Goes through Add so that the target keeps its own ordering mode, whatever the source uses.
  for (TMarluxGridRow* r : Source.list_) Add(r);
}

std::string TMarluxGridRowList::IDs() const {
  std::string out;
  for (const TMarluxGridRow* r : list_) {
    if (!out.empty()) out += ',';
    out += std::to_string(r->ID);
  }
  return out;
}

std::vector<int> TMarluxGridRowList::IDsArray() const {
  std::vector<int> ids;
  for (const TMarluxGridRow* r : list_) ids.push_back(r->ID);
  return ids;
}

void TMarluxGridRowList::Sort() {
  // Ordering a pointer-sorted list by row index would break its binary searches.
  if (sorted_) return;
  std::stable_sort(list_.begin(), list_.end(), [](TMarluxGridRow* a, TMarluxGridRow* b) { return a->Row() < b->Row(); });
}

TMarluxGridRowSimpleEnumerator::TMarluxGridRowSimpleEnumerator(TMarluxStringGrid* AGrid)
    : index_(AGrid->FirstDataRow() - 1), grid_(AGrid) {}

bool TMarluxGridRowSimpleEnumerator::MoveNext() {
  if (index_ >= grid_->LastDataRow()) return false;
  ++index_;
  return true;
}

TMarluxGridRow* TMarluxGridRowSimpleEnumerator::Current() const { return grid_->GetRowObject(index_); }

TGridRowIterator::TGridRowIterator(TMarluxStringGrid* grid, bool end) : e_(grid), done_(end) {
  // Steps onto the first row at once; a grid without data rows is then done immediately and
  // compares equal to the end iterator.
  if (!end) done_ = !e_.MoveNext();
}

TMarluxGridCellsList::~TMarluxGridCellsList() { DelAndFreeAll(); }

// Replaces the pointer without destroying a cell that was there before, and throws for a row
// outside the list.
void TMarluxGridCellsList::SetItem(int Index, TMarluxGridCell* Cell) {
  if (Index < 0 || Index >= Count()) throw std::out_of_range("grid cell slot");
  if (slots_.empty()) {
    // Missing slots already read as null, so storing null does not allocate them.
    if (!Cell) return;
    slots_.resize(written_.size(), nullptr);
  }
  slots_[static_cast<size_t>(Index)] = Cell;
  if (Cell) Touch(Index);
}

void TMarluxGridCellsList::DelAndFreeItem(int Index) {
  if (Index < 0 || Index >= Count()) return;
  if (!slots_.empty()) {
    grid_->DestroyCell(slots_[static_cast<size_t>(Index)]);
    slots_.erase(slots_.begin() + Index);
  }
  // The untouched boundary may stay where it is: after the shift every slot from there on is still
  // empty, and a boundary that is too high only costs a slot read.
  written_.erase(written_.begin() + Index);
}

void TMarluxGridCellsList::DelAndFreeAll() { ResizeEmpty(0); }

void TMarluxGridCellsList::ResizeEmpty(size_t Size) {
  for (size_t i = slots_.size(); i > Size; --i) {
    grid_->DestroyCell(slots_[i - 1]);
    slots_[i - 1] = nullptr;
  }
  if (!slots_.empty()) slots_.resize(Size);
  written_.resize(Size);
  untouched_from_ = std::min(untouched_from_, static_cast<int>(Size));
}

void TMarluxGridCellsList::ResetItem(int Index) {
  if (Index < 0 || Index >= Count()) return;
  if (!slots_.empty()) {
    grid_->DestroyCell(slots_[static_cast<size_t>(Index)]);
    slots_[static_cast<size_t>(Index)] = nullptr;
  }
  written_[static_cast<size_t>(Index)] = false;
}

// With Val 5 the list ends with 6 slots. A list that already has 6 is first cut to 5 and then
// grown again, so whatever the last slot held is gone.
void TMarluxGridCellsList::ResizeTo(int Val) {
  Val = std::max(0, Val);
  if (Count() > Val) ResizeEmpty(static_cast<size_t>(Val));
  if (!slots_.empty()) slots_.resize(static_cast<size_t>(Val) + 1, nullptr);
  written_.resize(static_cast<size_t>(Val) + 1, false);
}

void TMarluxGridCellsList::ResizeToRowsCount() { ResizeTo(grid_->RowCount()); }

void TMarluxGridCellsList::InsertEmpty(int Index) {
  if (!slots_.empty()) slots_.insert(slots_.begin() + Index, nullptr);
  written_.insert(written_.begin() + Index, false);
  // An empty slot put in before the boundary pushes touched slots up by one; at or past the
  // boundary it changes nothing.
  if (Index < untouched_from_) ++untouched_from_;
}

// With order {2, 0, 1} old slot 2 moves to place 0. The indexes refer to the old positions, so
// results go into a copy, and order must not be longer than the list.
void TMarluxGridCellsList::Permute(const std::vector<int>& order) {
  if (!slots_.empty()) {
    std::vector<TMarluxGridCell*> slots(slots_);
    for (size_t i = 0; i < order.size(); ++i) slots[i] = slots_[static_cast<size_t>(order[i])];
    slots_ = std::move(slots);
  }
  std::vector<bool> written(written_);
  for (size_t i = 0; i < order.size(); ++i) written[i] = written_[static_cast<size_t>(order[i])];
  written_ = std::move(written);
  // A touched slot may have landed anywhere within the order, so the boundary moves at least to
  // its end.
  untouched_from_ = std::max(untouched_from_, static_cast<int>(order.size()));
}

}  // namespace quenda
