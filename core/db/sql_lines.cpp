#include "core/db/sql_lines.h"

namespace quenda {

std::string SqlLines::Text() const {
  std::string out;
  size_t size = 0;
  for (const auto& l : lines_) size += l.size() + 1;
  out.reserve(size);
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (i) out += '\n';
    out += lines_[i];
  }
  return out;
}

void SqlLines::SetText(std::string_view text) {
  lines_.clear();
  if (text.empty()) return;
  size_t start = 0;
  for (;;) {
    size_t nl = text.find('\n', start);
    std::string_view line = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines_.emplace_back(line);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
}

}  // namespace quenda
