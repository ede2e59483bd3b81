#include "core/types/term_text.h"

#include <memory>
#include <mutex>
#include <utility>

namespace quenda {

namespace {
std::mutex g_mutex;
std::shared_ptr<const TermTranslator> g_translator;
uint64_t g_token = 0;  // of the installed translator; every installation draws a new one
uint64_t g_tokens = 0;
}  // namespace

// A translator may own what it reads (a session's languages): the one replaced goes only after
// the lock is released, since its owner may remove its own translator as it goes.
void SetTermTranslator(TermTranslator translator) {
  auto next = translator ? std::make_shared<const TermTranslator>(std::move(translator)) : nullptr;
  std::shared_ptr<const TermTranslator> old;
  std::lock_guard lock(g_mutex);
  old = std::exchange(g_translator, std::move(next));
  g_token = ++g_tokens;
}

uint64_t InstallTermTranslator(TermTranslator translator, bool OnlyIfNone) {
  auto next = std::make_shared<const TermTranslator>(std::move(translator));
  std::shared_ptr<const TermTranslator> old;
  std::lock_guard lock(g_mutex);
  if (OnlyIfNone && g_translator) return 0;
  old = std::exchange(g_translator, std::move(next));
  return g_token = ++g_tokens;
}

void RemoveTermTranslator(uint64_t token) {
  std::shared_ptr<const TermTranslator> old;
  std::lock_guard lock(g_mutex);
  if (token == 0 || token != g_token) return;
  old = std::exchange(g_translator, nullptr);
  g_token = ++g_tokens;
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
