#include "maintenance/schema/sql_script.h"

#include <cctype>

namespace quenda {

namespace {

constexpr std::string_view kBlanks = " \t\r\n\f\v";

std::string_view Trim(std::string_view s) {
  size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

// Walks the script once, keeping track of quotes and comments.
class Splitter {
 public:
  explicit Splitter(std::string_view script) : s_(script) {}

  std::vector<std::string> Run() {
    while (pos_ < s_.size()) {
      if (AtLineStart() && TakeDelimiterLine()) continue;
      char c = s_[pos_];
      if (c == '\'' || c == '"' || c == '`') {
        TakeQuoted(c);
      } else if (AtLineComment()) {
        SkipToLineEnd();
      } else if (s_.compare(pos_, 2, "/*") == 0) {
        SkipBlockComment();
      } else if (s_.compare(pos_, delimiter_.size(), delimiter_) == 0) {
        Flush();
        pos_ += delimiter_.size();
      } else {
        current_ += c;
        ++pos_;
      }
    }
    Flush();
    return std::move(out_);
  }

 private:
  bool AtLineStart() const {
    size_t i = pos_;
    while (i > 0 && (s_[i - 1] == ' ' || s_[i - 1] == '\t')) --i;
    return i == 0 || s_[i - 1] == '\n';
  }

  // "-- " needs the blank after it, as in the server's own syntax; "#" needs nothing.
  bool AtLineComment() const {
    if (s_[pos_] == '#') return true;
    return s_.compare(pos_, 2, "--") == 0 &&
           (pos_ + 2 == s_.size() || std::isspace(static_cast<unsigned char>(s_[pos_ + 2])));
  }

  bool TakeDelimiterLine() {
    size_t end = s_.find('\n', pos_);
    std::string_view line = Trim(s_.substr(pos_, end == std::string_view::npos ? end : end - pos_));
    if (!StartsWithNoCase(line, "delimiter") || line.size() <= 9 ||
        !std::isspace(static_cast<unsigned char>(line[9])))
      return false;
    Flush();
    delimiter_ = std::string(Trim(line.substr(9)));
    pos_ = end == std::string_view::npos ? s_.size() : end + 1;
    return true;
  }

  void TakeQuoted(char quote) {
    current_ += s_[pos_++];
    while (pos_ < s_.size()) {
      char c = s_[pos_++];
      current_ += c;
      if (c == '\\' && quote != '`' && pos_ < s_.size()) {
        current_ += s_[pos_++];
      } else if (c == quote) {
        if (pos_ < s_.size() && s_[pos_] == quote) {
          current_ += s_[pos_++];  // doubled quote stays inside
        } else {
          return;
        }
      }
    }
  }

  void SkipToLineEnd() {
    size_t end = s_.find('\n', pos_);
    pos_ = end == std::string_view::npos ? s_.size() : end;
  }

  void SkipBlockComment() {
    size_t end = s_.find("*/", pos_ + 2);
    pos_ = end == std::string_view::npos ? s_.size() : end + 2;
    current_ += ' ';
  }

  void Flush() {
    std::string_view t = Trim(current_);
    if (!t.empty()) out_.emplace_back(t);
    current_.clear();
  }

  std::string_view s_;
  size_t pos_ = 0;
  std::string delimiter_ = ";";
  std::string current_;
  std::vector<std::string> out_;
};

}  // namespace

std::vector<std::string> SplitSqlScript(std::string_view script) { return Splitter(script).Run(); }

}  // namespace quenda
