/*
 * Implements the text-and-integer list, its comma-text form, and the pick-list lookups that
 * translate 0 to and from its marker. Comma text carries the texts alone, so attached integers do
 * not survive a round trip.
 */
#include "grid/control/grid_strings.h"

#include "common/comma_text.h"
#include "common/text_util.h"

namespace quenda {

int TGridStrings::Add(std::string text, intptr_t object) {
  items_.push_back({std::move(text), object});
  return Count() - 1;
}

int TGridStrings::IndexOf(std::string_view text) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (SameText(items_[i].Text, text)) return static_cast<int>(i);
  return -1;
}

std::string TGridStrings::CommaText() const {
  std::string out;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (i) out += ',';
    const std::string& t = items_[i].Text;
    bool quote = t.empty() ? false : t.find_first_of(" ,\"") != std::string::npos;
    if (!quote) {
      out += t;
      continue;
    }
    // Inner quotes are doubled: the item a "b" is written as "a ""b""".
    out += '"';
    for (char c : t) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  return out;
}

// The old items are destroyed before text is read, so it must not view one of them.
void TGridStrings::SetCommaText(std::string_view text) {
  items_.clear();
  for (auto& t : CommaTextItems(text)) Add(std::move(t));
}

int AddValueObject(TGridStrings& Strings, const std::string& Text, intptr_t Value) {
  return Strings.Add(Text, Value == 0 ? kPickListZeroMarker : Value);
}

// Searching for 0 does not find items added with a plain Add, whose object is a raw 0 and not the
// marker.
int IndexOfValueObject(const TGridStrings& Strings, intptr_t Value) {
  intptr_t wanted = Value == 0 ? kPickListZeroMarker : Value;
  for (int i = 0; i < Strings.Count(); ++i)
    if (Strings.Objects(i) == wanted) return i;
  return -1;
}

// Compares case exactly, unlike IndexOf; the first of several equal texts decides.
intptr_t ValueObjectOfText(const TGridStrings& Strings, const std::string& Text) {
  for (int i = 0; i < Strings.Count(); ++i)
    if (Strings.Strings(i) == Text) return ValueOfObject(Strings.Objects(i));
  return 0;
}

// Pairs do not nest: with [ and ], "a[b[c]d]" yields just "b[c". Fn receives views into Text,
// valid only as long as its characters.
void ForEachEnclosed(std::string_view Text, char Open, char Close, const std::function<bool(std::string_view)>& Fn) {
  for (size_t at = 0;;) {
    size_t a = Text.find(Open, at);
    if (a == std::string_view::npos) return;
    size_t b = Text.find(Close, a + 1);
    if (b == std::string_view::npos || !Fn(Text.substr(a + 1, b - a - 1))) return;
    at = b + 1;
  }
}

}  // namespace quenda
