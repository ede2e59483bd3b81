// Comma texts and delimited texts. A comma text is read the way a string list reads one:
// items end at a comma or a blank, an item in double quotes may hold both (a doubled quote
// inside stands for one), and a comma at the very end adds an empty item. A delimited text
// is split at every occurrence of the delimiter, empty parts kept.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/text_util.h"

namespace quenda {

// A list of texts with an attached value per entry (an id, a kind), as combo lists keep them.
class TStringList {
 public:
  void Add(std::string text, intptr_t object = 0);
  void Clear();
  size_t Count() const { return strings_.size(); }
  const std::string& Strings(size_t i) const { return strings_.at(i); }
  intptr_t Objects(size_t i) const { return objects_.at(i); }
  int IndexOf(std::string_view text) const;  // case-insensitive, -1 when absent
  // Replaces the entries by the items of a comma text; attached values become 0.
  void SetCommaText(std::string_view text);

 private:
  std::vector<std::string> strings_;
  std::vector<intptr_t> objects_;
};

// The items of a comma text.
std::vector<std::string> CommaTextItems(std::string_view text);
// Item `index` (0 = first) of a comma text, empty when absent.
std::string GetCommaTextItem(std::string_view text, std::ptrdiff_t index);
// True when the value equals one item of the comma text, with or without regard to case.
bool InCommaText(std::string_view list, std::string_view value);
bool InCommaTextCI(std::string_view list, std::string_view value);
// Index of the first entry whose attached value is `object`, -1 when none.
int IndexOfStringsObject(const TStringList& list, intptr_t object);

// Clears the list and fills it with the parts of the text split at the delimiter; a trailing
// part is kept, empty parts too; nothing when the trimmed text is empty.
void SplitByDelimiter(TStrings& list, std::string_view text, std::string_view delimiter);
// Part `index` (0 = first) as SplitByDelimiter gives it, empty when there is no such part.
std::string GetDelimitedItem(std::string_view text, std::string_view delimiter, std::ptrdiff_t index);
// Appends the parts to the array (integers read by StrToIntSafe with default 0); `clear`
// empties it first, `unique` skips values already present; a blank text adds nothing.
void SplitToIntArray(std::string_view text, std::string_view delimiter, std::vector<int32_t>& array, bool clear,
                     bool unique);
void SplitToStrArray(std::string_view text, std::string_view delimiter, std::vector<std::string>& array, bool clear,
                     bool unique);

}  // namespace quenda
