#include "common/comma_text.h"

#include <algorithm>

#include "common/numbers.h"

namespace quenda {

namespace {

bool IsBlank(char c) { return c != '\0' && static_cast<unsigned char>(c) <= ' '; }

// A double-quoted item starting at text[at]; leaves `at` after the closing quote.
std::string ReadQuoted(std::string_view text, size_t& at) {
  std::string item;
  for (++at; at < text.size(); ++at) {
    if (text[at] != '"') {
      item += text[at];
    } else if (at + 1 < text.size() && text[at + 1] == '"') {
      item += '"';
      ++at;
    } else {
      ++at;
      break;
    }
  }
  return item;
}

template <class T>
void AppendParts(std::string_view text, std::string_view delimiter, std::vector<T>& array, bool clear, bool unique,
                 T (*convert)(const std::string&)) {
  if (clear) array.clear();
  TStrings parts;
  SplitByDelimiter(parts, text, delimiter);
  for (const auto& part : parts) {
    T value = convert(part);
    if (!unique || std::find(array.begin(), array.end(), value) == array.end()) array.push_back(std::move(value));
  }
}

}  // namespace

std::vector<std::string> CommaTextItems(std::string_view text) {
  std::vector<std::string> items;
  size_t at = 0;
  auto skip_blanks = [&] {
    while (at < text.size() && IsBlank(text[at])) ++at;
  };
  skip_blanks();
  while (at < text.size()) {
    if (text[at] == '"') {
      items.push_back(ReadQuoted(text, at));
    } else {
      size_t start = at;
      while (at < text.size() && !IsBlank(text[at]) && text[at] != ',') ++at;
      items.emplace_back(text.substr(start, at - start));
    }
    skip_blanks();
    if (at < text.size() && text[at] == ',') {
      if (at + 1 == text.size()) items.emplace_back();
      ++at;
      skip_blanks();
    }
  }
  return items;
}

void TStringList::Add(std::string text, intptr_t object) {
  strings_.push_back(std::move(text));
  objects_.push_back(object);
}

void TStringList::Clear() {
  strings_.clear();
  objects_.clear();
}

int TStringList::IndexOf(std::string_view text) const {
  for (size_t i = 0; i < strings_.size(); ++i)
    if (SameText(strings_[i], text)) return static_cast<int>(i);
  return -1;
}

void TStringList::SetCommaText(std::string_view text) {
  Clear();
  for (auto& item : CommaTextItems(text)) Add(std::move(item));
}

std::string GetCommaTextItem(std::string_view text, std::ptrdiff_t index) {
  auto items = CommaTextItems(text);
  return StringsItemDef(items, index, "");
}

bool InCommaText(std::string_view list, std::string_view value) {
  auto items = CommaTextItems(list);
  return std::find(items.begin(), items.end(), value) != items.end();
}

bool InCommaTextCI(std::string_view list, std::string_view value) {
  auto items = CommaTextItems(list);
  return std::any_of(items.begin(), items.end(), [&](const std::string& s) { return SameText(s, value); });
}

int IndexOfStringsObject(const TStringList& list, intptr_t object) {
  for (size_t i = 0; i < list.Count(); ++i)
    if (list.Objects(i) == object) return static_cast<int>(i);
  return -1;
}

void SplitByDelimiter(TStrings& list, std::string_view text, std::string_view delimiter) {
  list.clear();
  if (TrimView(text).empty()) return;
  if (delimiter.empty()) {
    list.emplace_back(text);
    return;
  }
  size_t start = 0;
  for (;;) {
    size_t end = text.find(delimiter, start);
    list.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + delimiter.size();
  }
}

std::string GetDelimitedItem(std::string_view text, std::string_view delimiter, std::ptrdiff_t index) {
  TStrings parts;
  SplitByDelimiter(parts, text, delimiter);
  return StringsItemDef(parts, index, "");
}

void SplitToIntArray(std::string_view text, std::string_view delimiter, std::vector<int32_t>& array, bool clear,
                     bool unique) {
  AppendParts<int32_t>(text, delimiter, array, clear, unique, [](const std::string& s) { return StrToIntSafe(s, 0); });
}

void SplitToStrArray(std::string_view text, std::string_view delimiter, std::vector<std::string>& array, bool clear,
                     bool unique) {
  AppendParts<std::string>(text, delimiter, array, clear, unique, [](const std::string& s) { return s; });
}

}  // namespace quenda
