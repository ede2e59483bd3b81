#include "core/types/term_text.h"

#include <memory>
#include <mutex>

namespace quenda {

namespace {
std::mutex g_mutex;
std::shared_ptr<const TermTranslator> g_translator;
}  // namespace

void SetTermTranslator(TermTranslator translator) {
  auto next = translator ? std::make_shared<const TermTranslator>(std::move(translator)) : nullptr;
  std::lock_guard lock(g_mutex);
  g_translator = std::move(next);
}

std::string TermText(int term_id) {
  std::shared_ptr<const TermTranslator> translator;
  {
    std::lock_guard lock(g_mutex);
    translator = g_translator;
  }
  std::string text = translator ? (*translator)(term_id) : std::string();
  return text.empty() ? "[term " + std::to_string(term_id) + "]" : text;
}

}  // namespace quenda
