#include "common/utf8.h"

namespace quenda {

namespace {

// Length of the sequence that starts with byte b, 1 for a stray continuation or invalid lead.
size_t SequenceLength(unsigned char b) {
  if (b < 0xC2) return 1;
  if (b < 0xE0) return 2;
  if (b < 0xF0) return 3;
  if (b < 0xF5) return 4;
  return 1;
}

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

char32_t Utf8Next(std::string_view text, size_t& at) {
  auto lead = static_cast<unsigned char>(text[at]);
  size_t len = SequenceLength(lead);
  if (len == 1 || at + len > text.size()) {
    ++at;
    return lead;
  }
  char32_t cp = lead & (0x7F >> len);
  for (size_t i = 1; i < len; ++i) {
    auto b = static_cast<unsigned char>(text[at + i]);
    if (!IsContinuation(b)) {
      ++at;
      return lead;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  at += len;
  return cp;
}

size_t Utf8Length(std::string_view text) {
  size_t n = 0;
  for (size_t at = 0; at < text.size(); ++n) Utf8Next(text, at);
  return n;
}

std::string Utf8Copy(std::string_view text, std::ptrdiff_t pos, std::ptrdiff_t count) {
  if (pos < 1) pos = 1;
  if (count <= 0) return {};
  size_t at = 0;
  for (std::ptrdiff_t i = 1; i < pos && at < text.size(); ++i) Utf8Next(text, at);
  size_t start = at;
  for (std::ptrdiff_t i = 0; i < count && at < text.size(); ++i) Utf8Next(text, at);
  return std::string(text.substr(start, at - start));
}

std::string Utf8Encode(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    char32_t cp = Utf8Next(text, at);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

}  // namespace quenda
