#include "grid/control/text_order.h"

#include <cctype>
#include <memory>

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
    std::string key(64, '\0');
    int32_t size = c->getSortKey(u, reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
    if (size > static_cast<int32_t>(key.size())) {
      key.resize(static_cast<size_t>(size));
      size = c->getSortKey(u, reinterpret_cast<uint8_t*>(key.data()), size);
    }
    if (size > 0) {
      key.resize(static_cast<size_t>(size - 1));  // without the terminating zero
      return key;
    }
  }
  std::string key(text);
  for (char& ch : key) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return key;
}

}  // namespace quenda
