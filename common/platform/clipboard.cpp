#include "common/platform/clipboard.h"

namespace quenda {

namespace {

class ProcessClipboard : public ClipboardBackend {
 public:
  bool HasFormat(const std::string& format) override { return formats_.count(format) > 0; }
  std::string Text(const std::string& format) override {
    auto it = formats_.find(format);
    return it == formats_.end() ? std::string() : it->second;
  }
  void SetText(const std::string& format, const std::string& text) override { formats_[format] = text; }
  void Clear() override { formats_.clear(); }

 private:
  std::map<std::string, std::string> formats_;
};

}  // namespace

ClipboardBackend& TMarluxClipboard::Backend() {
  if (!backend_) backend_ = std::make_unique<ProcessClipboard>();
  return *backend_;
}

void TMarluxClipboard::SetBackend(std::unique_ptr<ClipboardBackend> backend) {
  std::lock_guard lock(mutex_);
  backend_ = std::move(backend);
}

std::string TMarluxClipboard::AsText(const std::string& format) {
  std::lock_guard lock(mutex_);
  return Backend().Text(format);
}

std::string TMarluxClipboard::AsTextPriorty(const std::string& format1, const std::string& format2) {
  std::lock_guard lock(mutex_);
  for (const auto& f : {format1, format2})
    if (Backend().HasFormat(f)) return Backend().Text(f);
  return Backend().Text(kPlainText);
}

void TMarluxClipboard::SetAsText(const std::string& format, const std::string& text) {
  std::lock_guard lock(mutex_);
  Backend().SetText(format, text);
}

void TMarluxClipboard::Clear() {
  std::lock_guard lock(mutex_);
  Backend().Clear();
}

TMarluxClipboard& MarluxClipboard() {
  static TMarluxClipboard clipboard;
  return clipboard;
}

}  // namespace quenda
