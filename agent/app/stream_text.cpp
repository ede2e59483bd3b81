/*
 * Converts in a single ICU call into a buffer sized beforehand, then cuts the buffer to the length
 * ICU reports.
 */
#include "agent/app/stream_text.h"

#include <unicode/ucnv.h>

#include <stdexcept>

namespace quenda {

std::string AnsiToUtf8(const std::string& bytes, const std::string& codepage) {
  UErrorCode status = U_ZERO_ERROR;
  // A character of a single-byte code page takes at most three bytes in UTF-8, and one more holds
  // the terminator: 4 bytes in reserve 13.
  std::string out(bytes.size() * 3 + 1, '\0');
  int32_t n = ucnv_convert("UTF-8", codepage.c_str(), out.data(), static_cast<int32_t>(out.size()), bytes.data(),
                           static_cast<int32_t>(bytes.size()), &status);
  if (U_FAILURE(status)) throw std::invalid_argument("Cannot read text in the code page " + codepage);
  out.resize(n);
  return out;
}

}  // namespace quenda
