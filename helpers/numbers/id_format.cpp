#include "helpers/numbers/id_format.h"

#include <charconv>

namespace quenda {

namespace {

std::string ZeroPadded(int64_t v, size_t width) {
  std::string s = std::to_string(v);
  if (s.size() < width) s.insert(0, width - s.size(), '0');
  return s;
}

bool AllDigits(const std::string& s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// The digits read as a number; 0 for none. Digits beyond what 64 bits hold give 0 too.
int64_t ToNumber(const std::string& digits) {
  int64_t v = 0;
  auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  return ec == std::errc() && ptr == digits.data() + digits.size() ? v : 0;
}

}  // namespace

int64_t GetIdForamt(const std::string& Format, int64_t StartId, bool& PerBranch, int Branch,
                    int64_t& FormatedDate, TDateTime Date) {
  if (Format.empty()) return StartId;
  std::string text;
  bool counter = false;
  for (size_t i = 0; i < Format.size();) {
    size_t n = 1;
    while (i + n < Format.size() && Format[i + n] == Format[i]) ++n;
    std::string run = Format.substr(i, n);
    char c = Format[i];
    if (c == '#') {
      FormatedDate = ToNumber(text);
      text += ZeroPadded(StartId, n);
      counter = true;
    } else if (c == 'B' || c == 'b') {
      text += ZeroPadded(Branch, n);
      PerBranch = true;
    } else {
      std::string part = FormatDateTime(run, Date);
      text += AllDigits(part) ? part : "0";
    }
    i += n;
  }
  if (!counter) text += std::to_string(StartId);
  return ToNumber(text);
}

}  // namespace quenda
