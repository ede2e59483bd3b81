// A list of texts with an integer attached to each (0 meaning "no object"), as pick lists and
// multi-state texts keep them, and the pick-list value routines: a value 0 is stored as the
// marker -1234567890 so that it differs from a missing value.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace quenda {

inline constexpr intptr_t kPickListZeroMarker = -1234567890;

class TGridStrings {
 public:
  struct Item {
    std::string Text;
    intptr_t Object = 0;
  };

  TGridStrings() = default;
  TGridStrings(std::initializer_list<std::string> texts) {
    for (const auto& t : texts) Add(t);
  }
  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }
  const std::string& Strings(int i) const { return items_.at(static_cast<size_t>(i)).Text; }
  void SetStrings(int i, std::string text) { items_.at(static_cast<size_t>(i)).Text = std::move(text); }
  intptr_t Objects(int i) const { return items_.at(static_cast<size_t>(i)).Object; }
  void SetObjects(int i, intptr_t object) { items_.at(static_cast<size_t>(i)).Object = object; }
  int Add(std::string text, intptr_t object = 0);
  void Delete(int i) { items_.erase(items_.begin() + i); }
  void Clear() { items_.clear(); }
  // Case-insensitive (ASCII), -1 when absent.
  int IndexOf(std::string_view text) const;
  // Items joined by ","; an item with a blank, comma or double quote comes in double quotes.
  std::string CommaText() const;
  void SetCommaText(std::string_view text);
  const std::vector<Item>& Items() const { return items_; }

 private:
  std::vector<Item> items_;
};

// Adds Text with Value as its object (0 stored as the marker).
int AddValueObject(TGridStrings& Strings, const std::string& Text, intptr_t Value);
// The item holding that value (0 searched as the marker), -1 when none.
int IndexOfValueObject(const TGridStrings& Strings, intptr_t Value);
// The value of the item with that text; 0 when absent or when the marker is stored.
intptr_t ValueObjectOfText(const TGridStrings& Strings, const std::string& Text);
// Calls Fn with each text between an Open and the next Close, from left to right, until Fn
// answers false or no pair is left.
void ForEachEnclosed(std::string_view Text, char Open, char Close, const std::function<bool(std::string_view)>& Fn);

// The value an object slot stands for (the marker reads as 0).
inline intptr_t ValueOfObject(intptr_t object) { return object == kPickListZeroMarker ? 0 : object; }

}  // namespace quenda
