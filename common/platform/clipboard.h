// The program-wide clipboard. Texts are kept per format name (the grid's own formats beside
// "text/plain"); the programs bind it to the desktop clipboard through a backend, and without
// one it keeps the formats inside the process, which is what off-screen work and tests need.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace quenda {

class ClipboardBackend {
 public:
  virtual ~ClipboardBackend() = default;
  virtual bool HasFormat(const std::string& format) = 0;
  virtual std::string Text(const std::string& format) = 0;  // empty when absent
  virtual void SetText(const std::string& format, const std::string& text) = 0;
  virtual void Clear() = 0;
};

class TMarluxClipboard {
 public:
  static constexpr const char* kPlainText = "text/plain";

  void SetBackend(std::unique_ptr<ClipboardBackend> backend);  // null restores the in-process one
  // The content of the named format as text, empty when absent.
  std::string AsText(const std::string& format);
  // The text of format1 when present, else of format2, else the plain text.
  std::string AsTextPriorty(const std::string& format1, const std::string& format2);
  void SetAsText(const std::string& format, const std::string& text);
  void Clear();

 private:
  ClipboardBackend& Backend();
  std::mutex mutex_;
  std::unique_ptr<ClipboardBackend> backend_;
};

// The program-wide instance, made on first use.
TMarluxClipboard& MarluxClipboard();

}  // namespace quenda
