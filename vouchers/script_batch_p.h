// Statements gathered into scripts of a bounded size: whenever the script holds more than
// `limit` lines it is handed to the runner and emptied; Flush hands over the rest.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace quenda {

class TScriptBatch {
 public:
  using Runner = std::function<void(const std::vector<std::string>& lines)>;
  TScriptBatch(size_t limit, Runner runner) : limit_(limit), runner_(std::move(runner)) {}
  void Add(std::string line) {
    lines_.push_back(std::move(line));
    if (lines_.size() > limit_) Flush();
  }
  void Flush() {
    if (lines_.empty()) return;
    runner_(lines_);
    lines_.clear();
  }

 private:
  size_t limit_;
  Runner runner_;
  std::vector<std::string> lines_;
};

}  // namespace quenda
