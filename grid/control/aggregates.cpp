/*
 * Keeps a column's running figures and its sorted list of distinct texts. A calculation is
 * bracketed by BeginCalc and EndCalc, which fire the grid's event, while Accumulate gathers a sum
 * or extreme and a count that Value turns into the answer; Reset is a separate call, as BeginCalc
 * clears nothing. The distinct values sit in a vector ordered by SortKey, and single additions,
 * removals and searches rely on that order for a binary search. Build fills the vector with one
 * sort instead.
 */
#include "grid/control/aggregates.h"

#include <algorithm>
#include <thread>

#include "common/utf8.h"
#include "grid/control/global_procs.h"
#include "grid/control/string_grid.h"
#include "grid/control/text_order.h"

namespace quenda {

// ---- aggregate -----------------------------------------------------------------------------------

void TMarluxGridAggregate::BeginCalc() {
  // Calls may be nested: only the outermost BeginCalc and its matching EndCalc fire the event. An
  // EndCalc without a BeginCalc does nothing.
  if (calcing_++ == 0) col_->Grid().FireAggregateEvent(false, col_, this);
}

void TMarluxGridAggregate::EndCalc() {
  if (calcing_ > 0 && --calcing_ == 0) col_->Grid().FireAggregateEvent(true, col_, this);
}

// Zeros do not count either, so for atAvg the values 4, 0 and 2 give sum 6, count 2 and average 3.
void TMarluxGridAggregate::Accumulate(int ARow, double X) {
  if (X == 0) return;
  ++count_;
  double before = value_;
  switch (AggregateType) {
    case atCount:
    case atSum:
    case atAvg: value_ += X; break;
    // The first value taken in starts the extremes, so negative values are found too.
    case atMin:
      if (count_ == 1 || X < value_) value_ = X;
      break;
    case atMax:
      if (count_ == 1 || X > value_) value_ = X;
      break;
    default: break;
  }
  // The row is noted for a first value or a new extreme only, so on a tie the earlier row stays.
  if ((AggregateType == atMin || AggregateType == atMax) && (value_ != before || count_ == 1)) min_max_row_ = ARow;
}

double TMarluxGridAggregate::Value() const {
  switch (AggregateType) {
    case atCount: return count_;
    case atSum:
    case atMin:
    case atMax: return value_;
    case atAvg: return count_ > 0 ? value_ / count_ : 0;
    default: return 0;
  }
}

TMarluxGridAggregateList::~TMarluxGridAggregateList() { list_.clear(); }

TMarluxGridAggregate* TMarluxGridAggregateList::Add(std::unique_ptr<TMarluxGridAggregate> Aggregate) {
  list_.push_back(std::move(Aggregate));
  return list_.back().get();
}

// Frees the aggregate but leaves the column's own list as it is, unlike Clear.
bool TMarluxGridAggregateList::Delete(TMarluxGridAggregate* Aggregate) {
  auto it = std::find_if(list_.begin(), list_.end(), [&](const auto& a) { return a.get() == Aggregate; });
  if (it == list_.end()) return false;
  list_.erase(it);
  return true;
}

bool TMarluxGridAggregateList::Contains(const TMarluxGridAggregate* Aggregate) const {
  return std::any_of(list_.begin(), list_.end(), [&](const auto& a) { return a.get() == Aggregate; });
}

void TMarluxGridAggregateList::Clear() {
  list_.clear();
  // While the grid is being destroyed, neither its columns nor its listeners are touched.
  // Otherwise the event comes last, when the columns' lists no longer point to freed aggregates.
  if (grid_->IsDestroying()) return;
  for (int c = 0; c < grid_->ColCount(); ++c)
    if (TMarluxGridCol* col = grid_->GetColObject(c)) col->Aggergates().clear();
  grid_->FireAggregateEvent(false, nullptr, nullptr);
}

// ---- distinct values --------------------------------------------------------------------------------

TMarluxGridStringVal::TMarluxGridStringVal() : RowsList(TMarluxGridRowList::CreatePointerComparer()) {}

void TMarluxGridStringVal::Reset() {
  TextWidth = TextLength = Count = 0;
  RowsList.Clear();
}

void TMarluxGridStringVal::AddRow(TMarluxGridRow* RowObj) {
  ++Count;
  RowsList.Add(RowObj);
}

void TMarluxGridStringVal::RemoveRow(TMarluxGridRow* RowObj) {
  --Count;
  RowsList.Remove(RowObj);
}

// Adding and removing must both pass through here, or removing 1.50 would search for a key that
// was stored as 1.5.
std::string TMarluxGridColValues::Normalize(const std::string& Text) const {
  if (!col_) return Text;  // built off the main thread from texts normalised there
  TColDataType t = col_->DataType();
  if (t != dtInteger && t != dtFloat) return Text;
  return TMGGlobalProcs::FloatToStr(ftNormal, TMGGlobalProcs::StrToFloat(Text, 0));
}

// Needs list_ sorted by SortKey without duplicates. With keys a and c, searching b gives index 1
// and found false, the place to insert it.
int TMarluxGridColValues::LowerBound(const std::string& Key, bool& found) const {
  auto it = std::lower_bound(list_.begin(), list_.end(), Key,
                             [](const auto& v, const std::string& k) { return v->SortKey < k; });
  found = it != list_.end() && (*it)->SortKey == Key;
  return static_cast<int>(it - list_.begin());
}

// Reads the grid through col_, so a list without a column must not be measured. Without a View the
// sizes stay 0.
void TMarluxGridColValues::Measure(TMarluxGridStringVal& v) const {
  TMarluxStringGrid& grid = col_->Grid();
  if (!grid.View) return;
  TGridFont bold = grid.Font;
  bold.Bold = true;
  v.TextWidth = grid.View->TextWidth(bold, v.Value);
  v.TextLength = static_cast<int>(Utf8Length(v.Value));
}

int TMarluxGridColValues::Add(const std::string& S) {
  std::string key = TextSortKey(S);
  bool found = false;
  int i = LowerBound(key, found);
  // The first spelling is kept: Abc followed by ABC stays one value shown as Abc.
  if (found) return i;
  auto v = std::make_unique<TMarluxGridStringVal>();
  v->Value = S;
  v->SortKey = std::move(key);
  Measure(*v);
  list_.insert(list_.begin() + i, std::move(v));
  return i;
}

void TMarluxGridColValues::AddRowValue(const std::string& Text, TMarluxGridRow* RowObj) {
  if (Text.empty()) return;
  list_[static_cast<size_t>(Add(Normalize(Text)))]->AddRow(RowObj);
}

void TMarluxGridColValues::RemoveRowValue(const std::string& Text, TMarluxGridRow* RowObj) {
  if (Text.empty()) return;
  bool found = false;
  int i = LowerBound(TextSortKey(Normalize(Text)), found);
  if (!found) return;
  TMarluxGridStringVal& v = *list_[static_cast<size_t>(i)];
  v.RemoveRow(RowObj);
  // The value goes with its last row, which shifts the indexes of the values behind it.
  if (v.Count <= 0) list_.erase(list_.begin() + i);
}

void TMarluxGridColValues::ChangeRowValue(const std::string& OldText, const std::string& NewText,
                                          TMarluxGridRow* RowObj) {
  if (OldText == NewText) return;
  RemoveRowValue(OldText, RowObj);
  AddRowValue(NewText, RowObj);
}

TMarluxGridStringVal* TMarluxGridColValues::FindValue(const std::string& Val) const {
  if (Val.empty()) return nullptr;
  bool found = false;
  int i = LowerBound(TextSortKey(Val), found);
  return found ? list_[static_cast<size_t>(i)].get() : nullptr;
}

void TMarluxGridColValues::Build(std::vector<std::pair<std::string, TMarluxGridRow*>> rows, bool measure) {
  list_.clear();
  std::erase_if(rows, [](const auto& r) { return r.first.empty(); });
  struct Keyed {
    std::string key;
    size_t index;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    rows[i].first = Normalize(rows[i].first);
    keyed.push_back({TextSortKey(rows[i].first), i});
  }
  // Equal keys keep their given order, so the first row's spelling becomes the value: b, A, a
  // gives A with two rows, then b.
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
  for (size_t i = 0; i < keyed.size();) {
    auto v = std::make_unique<TMarluxGridStringVal>();
    v->Value = rows[keyed[i].index].first;
    v->SortKey = keyed[i].key;
    if (measure) Measure(*v);
    size_t j = i;
    // The entry at i always matches its own key, so j moves on by at least one and the outer loop
    // ends.
    for (; j < keyed.size() && keyed[j].key == v->SortKey; ++j) v->AddRow(rows[keyed[j].index].second);
    list_.push_back(std::move(v));
    i = j;
  }
  cursor_ = 0;
}

std::string TMarluxGridColValues::GetNextVal() {
  if (cursor_ >= Count()) {
    eof_ = true;
    return {};
  }
  return list_[static_cast<size_t>(cursor_++)]->Value;
}

std::string TMarluxGridColValues::GetLoopVal() {
  if (list_.empty()) return {};
  if (cursor_ >= Count()) cursor_ = 0;
  return list_[static_cast<size_t>(cursor_++)]->Value;
}

std::string TMarluxGridColValues::GetCurrVal() const {
  if (list_.empty()) return {};
  // cursor_ already points at the next value, hence the minus 1. Before any read this gives the
  // first value, and after the list has shrunk the last.
  int i = std::clamp(cursor_ - 1, 0, Count() - 1);
  return list_[static_cast<size_t>(i)]->Value;
}

}  // namespace quenda
