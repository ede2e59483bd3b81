/*
 * Implements the integer, text and float array helpers on a few shared templates: Add holds the
 * one test for uniqueness, AddArray repeats it per element, and Join builds the separated texts.
 * Comma text is read into integers and written back from them, which keeps foreign text out of an
 * id list meant for SQL.
 */
#include "core/types/arrays.h"

#include <algorithm>
#include <unordered_set>

#include "common/comma_text.h"
#include "common/numbers.h"
#include "common/sql_text.h"

namespace quenda {

namespace {

template <class T, class V>
bool Add(V&& value, std::vector<T>& array, bool unique) {
  if (unique && std::find(array.begin(), array.end(), value) != array.end()) return false;
  array.emplace_back(std::forward<V>(value));
  return true;
}

// Each element is compared with dest as it grows, so with unique a value repeated inside source
// also enters once. source and dest must be different vectors, since the loop reads one while
// changing the other.
template <class T>
void AddArray(const std::vector<T>& source, std::vector<T>& dest, bool clear, bool unique) {
  if (clear) dest.clear();
  for (const auto& v : source) Add(v, dest, unique);
}

template <class Range, class Format>
std::string Join(const Range& array, std::string_view separator, Format format) {
  std::string out;
  for (size_t i = 0; i < array.size(); ++i) {
    if (i) out += separator;
    out += format(array[i]);
  }
  return out;
}

std::string IntsJoin(std::span<const int32_t> values, std::string_view separator) {
  return Join(values, separator, [](int32_t v) { return std::to_string(v); });
}

}  // namespace

bool IntArrayAdd(int32_t value, IntArray& array, bool unique) { return Add(value, array, unique); }

void IntArrayAddArray(const IntArray& source, IntArray& dest, bool clear, bool unique) {
  AddArray(source, dest, clear, unique);
}

// One predicate serves both modes: for {4, 7, 4} and value 4, match leaves {7} and no match leaves
// {4, 4}. The answer is true even when nothing was deleted.
bool IntArrayRemove(int32_t value, IntArray& array, bool match) {
  std::erase_if(array, [&](int32_t v) { return (v == value) == match; });
  return true;
}

bool IntArrayContains(int32_t value, const IntArray& array) { return IntArrayIndexOf(value, array) >= 0; }

int IntArrayIndexOf(int32_t value, const IntArray& array) {
  auto it = std::find(array.begin(), array.end(), value);
  return it == array.end() ? -1 : static_cast<int>(it - array.begin());
}

void IntArrayDistinct(IntArray& array) {
  std::unordered_set<int32_t> seen;
  // The second member of the insert result is false for a value already seen, so repeats go
  // without sorting the array.
  std::erase_if(array, [&](int32_t v) { return !seen.insert(v).second; });
}

bool IntArraySame(const IntArray& a, const IntArray& b) { return a == b; }

std::string IntArrayJoin(const IntArray& array, std::string_view separator) {
  return IntsJoin(array, separator);
}

std::string IntsToCommaText(std::span<const int32_t> values) { return IntsJoin(values, ","); }

std::string IntsToCommaText(std::initializer_list<int32_t> values) {
  return IntsToCommaText(std::span<const int32_t>(values.begin(), values.size()));
}

void CommaTextToIntArray(std::string_view text, IntArray& array) {
  array.clear();
  for (const auto& item : CommaTextItems(text)) array.push_back(StrToIntSafe(item, 0));
}

// "3,x" becomes "3,0": an item that is no integer turns into 0 and its text is gone. none is
// returned as given, so the caller must pass text that fits the SQL.
std::string IdListText(std::string_view comma_text, std::string_view none) {
  IntArray ids;
  CommaTextToIntArray(comma_text, ids);
  return ids.empty() ? std::string(none) : IntsToCommaText(ids);
}

bool StrArrayAdd(std::string_view value, StrArray& array, bool unique) {
  return Add(std::string(value), array, unique);
}

void StrArrayAddArray(const StrArray& source, StrArray& dest, bool clear, bool unique) {
  AddArray(source, dest, clear, unique);
}

bool StrArrayContains(const StrArray& array, std::string_view value) { return StrArrayIndexOf(value, array) >= 0; }

int StrArrayIndexOf(std::string_view value, const StrArray& array, bool partial) {
  for (size_t i = 0; i < array.size(); ++i)
    if (partial ? array[i].find(value) != std::string::npos : array[i] == value) return static_cast<int>(i);
  return -1;
}

std::string StrArrayJoin(const StrArray& array, std::string_view separator, bool quoted) {
  return Join(array, separator, [&](const std::string& s) { return quoted ? SqlQuotedStr(s) : s; });
}

// Uniqueness means exact equality: 0.1 + 0.2 is not taken for 0.3.
bool FloatArrayAdd(double value, FloatArray& array, bool unique) { return Add(value, array, unique); }

}  // namespace quenda
