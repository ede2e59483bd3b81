#include "common/code_page.h"

#include <unicode/ucnv.h>

#include <stdexcept>

namespace quenda {
namespace {

std::string Convert(const char* to, const char* from, const std::string& text, const std::string& codepage) {
  std::string out(text.size() * 2 + 4, '\0');
  for (;;) {
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = ucnv_convert(to, from, out.data(), static_cast<int32_t>(out.size()), text.data(),
                                   static_cast<int32_t>(text.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      out.resize(static_cast<size_t>(n) + 1);  // the length it needs
      continue;
    }
    if (U_FAILURE(status)) throw std::invalid_argument("Cannot convert text of the code page " + codepage);
    out.resize(static_cast<size_t>(n));
    return out;
  }
}

template <class Conversion>
std::string OrAsIs(Conversion convert, const std::string& text, const std::string& codepage) {
  try {
    return convert(text, codepage);
  } catch (const std::invalid_argument&) {
    return text;
  }
}

}  // namespace

std::string AnsiToUtf8(const std::string& bytes, const std::string& codepage) {
  return Convert("UTF-8", codepage.c_str(), bytes, codepage);
}

std::string Utf8ToAnsi(const std::string& text, const std::string& codepage) {
  return Convert(codepage.c_str(), "UTF-8", text, codepage);
}

std::string AnsiToUtf8OrAsIs(const std::string& bytes, const std::string& codepage) {
  return OrAsIs(AnsiToUtf8, bytes, codepage);
}

std::string Utf8ToAnsiOrAsIs(const std::string& text, const std::string& codepage) {
  return OrAsIs(Utf8ToAnsi, text, codepage);
}

}  // namespace quenda
