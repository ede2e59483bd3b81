// The dynamic arrays of the business layer and their helpers. Id lists travel as IntArray and
// become SQL only through IntArrayJoin or IntsToCommaText, so they are always plain integers.
// "unique" arguments skip a value that is already present (texts compared exactly).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quenda {

using IntArray = std::vector<int32_t>;
using StrArray = std::vector<std::string>;
using FloatArray = std::vector<double>;
using BoolArray = std::vector<bool>;

// Appends the value unless `unique` and present; true when it was added.
bool IntArrayAdd(int32_t value, IntArray& array, bool unique);
// Appends every element of `source` through IntArrayAdd; `clear` empties `dest` first.
void IntArrayAddArray(const IntArray& source, IntArray& dest, bool clear, bool unique);
// Deletes every element equal to the value (`match`) or every element different from it.
bool IntArrayRemove(int32_t value, IntArray& array, bool match);
bool IntArrayContains(int32_t value, const IntArray& array);
int IntArrayIndexOf(int32_t value, const IntArray& array);  // -1 when absent
// Removes repeated values, keeping the first of each in place.
void IntArrayDistinct(IntArray& array);
// Same length and the same values in the same order.
bool IntArraySame(const IntArray& a, const IntArray& b);
// The decimal values joined by the separator, no trailing separator.
std::string IntArrayJoin(const IntArray& array, std::string_view separator);
// The values joined by "," ("1,2,3"); empty for none.
std::string IntsToCommaText(std::span<const int32_t> values);
std::string IntsToCommaText(std::initializer_list<int32_t> values);
// Clears the array and fills it with the items of the comma text as integers (0 for an item
// that is no integer); duplicates stay.
void CommaTextToIntArray(std::string_view text, IntArray& array);
// A comma text read from a database (a GROUP_CONCAT of ids) as it may enter SQL: its items as
// integers through CommaTextToIntArray, joined by ","; `none` when it holds no item.
std::string IdListText(std::string_view comma_text, std::string_view none);

bool StrArrayAdd(std::string_view value, StrArray& array, bool unique);
void StrArrayAddArray(const StrArray& source, StrArray& dest, bool clear, bool unique);
bool StrArrayContains(const StrArray& array, std::string_view value);
// The first element equal to the text, or with `partial` the first that contains it; -1 when none.
int StrArrayIndexOf(std::string_view value, const StrArray& array, bool partial = false);
// The texts joined by the separator, each as an SQL string literal when `quoted`.
std::string StrArrayJoin(const StrArray& array, std::string_view separator, bool quoted);

bool FloatArrayAdd(double value, FloatArray& array, bool unique);

}  // namespace quenda
