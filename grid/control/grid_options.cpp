/*
 * Builds the default group images pixel by pixel and implements the name=value store and the
 * column list. Both containers are plain vectors searched from the front, so they keep insertion
 * order and the first match wins. The store passes through TGridStrings to become comma text and
 * back.
 */
#include "grid/control/grid_options.h"

#include <algorithm>

#include "common/text_util.h"
#include "grid/control/grid_strings.h"
#include "grid/control/string_grid.h"

namespace quenda {

namespace {

// The grid's own expand and collapse signs (a boxed plus and minus) and check marks.
TGridImage MakeSign(bool plus) {
  // Starts fully transparent; pixels are stored row by row, so (4, 2) is at index 2 * 9 + 4 = 22.
  TGridImage img{9, 9, std::vector<uint32_t>(81, 0x00000000)};
  auto put = [&](int x, int y) { img.Pixels[static_cast<size_t>(y * 9 + x)] = 0xFF404040; };
  for (int i = 0; i < 9; ++i) put(i, 0), put(i, 8), put(0, i), put(8, i);
  for (int i = 2; i <= 6; ++i) put(i, 4);
  if (plus)
    for (int i = 2; i <= 6; ++i) put(4, i);
  return img;
}

TGridImage MakeCheck(bool ok) {
  TGridImage img{12, 12, std::vector<uint32_t>(144, 0x00000000)};
  uint32_t color = ok ? 0xFF43A047 : 0xFFE53935;
  auto put = [&](int x, int y) { img.Pixels[static_cast<size_t>(y * 12 + x)] = color; };
  if (ok) {
    // The short stroke runs from (2,6) down to (5,9), the long one from (5,8) up to (10,3).
    for (int i = 0; i < 4; ++i) put(2 + i, 6 + i);
    for (int i = 0; i < 6; ++i) put(5 + i, 9 - i - 1);
  } else {
    for (int i = 2; i < 10; ++i) put(i, i), put(11 - i, i);
  }
  return img;
}

}  // namespace

// ChildImage and LastChildImage stay empty, and PaintGroupCell draws no picture for an empty
// image.
TMarluxGridGroupOptions::TMarluxGridGroupOptions()
    : CloppseImage(MakeSign(false)),
      ExpandImage(MakeSign(true)),
      CheckOkImage(MakeCheck(true)),
      CheckCancelImage(MakeCheck(false)) {}

// ---- additional data ---------------------------------------------------------------------------

std::string TMarluxGridAddionalData::ReadData(const std::string& Name, const std::string& DefValue) const {
  // An entry stored with an empty value, which SetCommaText can create, returns that empty text
  // and not DefValue.
  for (const auto& [n, v] : entries_)
    if (SameText(n, Name)) return v;
  return DefValue;
}

void TMarluxGridAddionalData::WriteData(const std::string& Name, const std::string& Value) {
  if (Value.empty()) {
    DeleteData(Name);
    return;
  }
  for (auto& [n, v] : entries_)
    if (SameText(n, Name)) {
      // Only the value changes; the entry keeps its position and the spelling of its name.
      v = Value;
      return;
    }
  entries_.emplace_back(Name, Value);
}

void TMarluxGridAddionalData::DeleteData(const std::string& Name) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return SameText(e.first, Name); });
  if (it != entries_.end()) entries_.erase(it);
}

std::string TMarluxGridAddionalData::CommaText() const {
  TGridStrings s;
  for (const auto& [n, v] : entries_) s.Add(n + "=" + v);
  return s.CommaText();
}

// Replaces all entries. Each item splits at its first '=', so "a=b=c" becomes name "a" with value
// "b=c", and an item without '=' gets an empty value. Repeated names are kept as separate entries,
// of which ReadData finds the first.
void TMarluxGridAddionalData::SetCommaText(const std::string& text) {
  entries_.clear();
  TGridStrings s;
  s.SetCommaText(text);
  for (int i = 0; i < s.Count(); ++i) {
    const std::string& item = s.Strings(i);
    size_t eq = item.find('=');
    if (eq == std::string::npos) entries_.emplace_back(item, "");
    else entries_.emplace_back(item.substr(0, eq), item.substr(eq + 1));
  }
}

// ---- column list -------------------------------------------------------------------------------

void TMarluxGridColList::Add(TMarluxGridCol* ACol) {
  if (!ACol || IsContain(ACol)) return;
  bool allow = true;
  // The handler runs before the insertion, so the list it sees does not yet hold the column.
  if (OnAddCOL) OnAddCOL(*this, ACol, allow);
  if (allow) list_.push_back(ACol);
}

void TMarluxGridColList::Remove(TMarluxGridCol* ACol) {
  auto it = std::find(list_.begin(), list_.end(), ACol);
  if (it != list_.end()) list_.erase(it);
}

int TMarluxGridColList::IndexOf(const TMarluxGridCol* ACol) const {
  auto it = std::find(list_.begin(), list_.end(), ACol);
  return it == list_.end() ? -1 : static_cast<int>(it - list_.begin());
}

void TMarluxGridColList::FillByVisibleCols() {
  // Clearing comes before the grid check, so a list without a grid ends up empty instead of
  // keeping old columns.
  list_.clear();
  if (!grid_) return;
  for (int c = grid_->GetFirstVisibleCol(0, grid_->ColCount()); c < grid_->ColCount(); ++c)
    if (TMarluxGridCol* col = grid_->GetColObject(c); col && grid_->GetColWidths(c) > 0) list_.push_back(col);
}

}  // namespace quenda
