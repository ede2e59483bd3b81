#include "grid/control/text_order.h"

#include <cctype>
#include <memory>
#include <vector>

#include <unicode/coll.h>
#include <unicode/unistr.h>

namespace quenda {
namespace {

// Scripts in their usual order, at secondary strength, so that case alone makes no difference.
const icu::Collator* TextCollator() {
  static const std::unique_ptr<icu::Collator> collator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(icu::Locale("ar"), status));
    if (U_FAILURE(status)) return std::unique_ptr<icu::Collator>();
    const int32_t none = UCOL_REORDER_CODE_NONE;
    c->setReorderCodes(&none, 1, status);
    c->setStrength(icu::Collator::SECONDARY);
    if (U_FAILURE(status)) return std::unique_ptr<icu::Collator>();
    return c;
  }();
  return collator.get();
}

}  // namespace

// The collator's sort key, or the text in lower case where no collator could be made.
std::string TextSortKey(std::string_view text) {
  if (const icu::Collator* c = TextCollator()) {
    const icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), text.size()));
    // the key ends in a zero byte, which the text leaves out
    uint8_t small[128];
    int32_t size = c->getSortKey(u, small, static_cast<int32_t>(sizeof small));
    if (size > 0 && size <= static_cast<int32_t>(sizeof small))
      return std::string(reinterpret_cast<const char*>(small), static_cast<size_t>(size - 1));
    if (size > 0) {
      std::vector<uint8_t> large(static_cast<size_t>(size));
      size = c->getSortKey(u, large.data(), size);
      if (size > 0) return std::string(reinterpret_cast<const char*>(large.data()), static_cast<size_t>(size - 1));
    }
  }
  std::string key(text);
  for (char& ch : key) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return key;
}

}  // namespace quenda
