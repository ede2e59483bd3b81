// SqlLines: the SQL text of a query, kept line by line. Builders add one fragment per line and
// some fragments rely on the line breaks between them, so Text() joins the lines with "\n".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quenda {

class SqlLines {
 public:
  SqlLines() = default;
  SqlLines(std::initializer_list<std::string> lines) : lines_(lines) {}

  void Add(std::string line) { lines_.push_back(std::move(line)); }
  void Clear() { lines_.clear(); }
  void Delete(size_t index) { lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(index)); }
  void Insert(size_t index, std::string line) {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index), std::move(line));
  }
  size_t Count() const { return lines_.size(); }
  bool empty() const { return lines_.empty(); }
  std::string& operator[](size_t i) { return lines_[i]; }
  const std::string& operator[](size_t i) const { return lines_[i]; }
  const std::vector<std::string>& Lines() const { return lines_; }

  // The lines joined with "\n" (no trailing break).
  std::string Text() const;
  // Replaces the lines by the lines of `text` (split at "\n", a "\r" before it dropped).
  void SetText(std::string_view text);

 private:
  std::vector<std::string> lines_;
};

}  // namespace quenda
