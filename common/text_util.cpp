#include "common/text_util.h"

#include <cctype>

#include "common/utf8.h"

namespace quenda {

namespace {
bool IsLatinLetter(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char32_t LowerAscii(char32_t c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }
}  // namespace

std::string_view TrimView(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string AddCommaItem(std::string_view list, std::string_view item) {
  std::string out(list);
  if (item.empty()) return out;
  if (!out.empty()) out += ',';
  out += item;
  return out;
}

void AddIfNotEmpty(std::string_view text, TStrings& lines) {
  if (!text.empty()) lines.emplace_back(text);
}

void AddMsgLine(std::string_view line, std::string& text) {
  if (!text.empty()) text += "\n\r ";
  text += line;
}

void AddMsgLineW(std::string& text, std::string_view line) { AddMsgLine(line, text); }

std::string CharAtStr(std::string_view text, std::ptrdiff_t index) {
  return index < 1 ? std::string() : Utf8Copy(text, index, 1);
}

size_t CountChar(std::string_view text, char32_t c) {
  size_t n = 0;
  for (size_t at = 0; at < text.size();) n += Utf8Next(text, at) == c;
  return n;
}

std::string RepeatStr(std::string_view text, int count) {
  std::string out;
  for (int i = 0; i <= count; ++i) out += text;
  return out;
}

std::string StripOuterChars(std::string_view text) {
  size_t n = Utf8Length(text);
  return n < 2 ? std::string() : Utf8Copy(text, 2, static_cast<std::ptrdiff_t>(n) - 2);
}

std::string RemoveInvalidFileNameChars(std::string_view text) {
  std::string out;
  for (char c : text)
    if (std::string_view("><\"?*:/\\|").find(c) == std::string_view::npos) out += c;
  return out;
}

std::string ReplaceStandaloneLetter(std::string_view text, std::string_view code, std::string_view replacement) {
  size_t at = 0;
  if (code.empty()) return std::string(text);
  char32_t wanted = LowerAscii(Utf8Next(code, at));
  std::u32string chars;
  for (at = 0; at < text.size();) chars += Utf8Next(text, at);
  std::string out;
  for (size_t i = 0; i < chars.size(); ++i) {
    bool letter_before = i > 0 && IsLatinLetter(chars[i - 1]);
    bool letter_after = i + 1 < chars.size() && IsLatinLetter(chars[i + 1]);
    if (LowerAscii(chars[i]) == wanted && !letter_before && !letter_after) {
      out += ' ';
      out += replacement;
      out += ' ';
    } else {
      out += Utf8Encode(chars[i]);
    }
  }
  return out;
}

std::string Utf8AsAnsiStr(std::string_view text) { return std::string(text); }

std::string ColorToHtmlHex(uint32_t color) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "#";
  for (int shift : {0, 8, 16}) {  // red, green, blue
    unsigned byte = (color >> shift) & 0xFF;
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
  }
  return out;
}

std::string StringsItemDef(const TStrings& list, std::ptrdiff_t index, std::string_view def) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return std::string(def);
  return list[static_cast<size_t>(index)];
}

std::string HtmlEscaped(std::string_view text) {
  std::string r;
  r.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': r += "&amp;"; break;
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      case '"': r += "&quot;"; break;
      default: r += c;
    }
  }
  return r;
}

std::string QuotedHead(std::string_view text, size_t max_chars) {
  size_t end = 0;
  for (size_t n = 0; n < max_chars && end < text.size(); ++n) Utf8Next(text, end);
  return "'" + std::string(text.substr(0, end)) + (end < text.size() ? "'..." : "'");
}

}  // namespace quenda
