// Where the dump writer puts its SQL text. StatementEnd marks the points where the text may
// be cut into pieces (after a whole top-level statement and its CR LF).
#pragma once

#include <string>
#include <string_view>

namespace quenda {

class TDumpSink {
 public:
  virtual ~TDumpSink() = default;
  virtual void Write(std::string_view text) = 0;
  virtual void StatementEnd() {}
};

// Collects the whole dump in a string.
class TStringDumpSink : public TDumpSink {
 public:
  explicit TStringDumpSink(std::string& out) : out_(out) {}
  void Write(std::string_view text) override { out_.append(text); }

 private:
  std::string& out_;
};

}  // namespace quenda
