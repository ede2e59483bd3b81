#include <algorithm>
#include <cctype>
#include <filesystem>

#include "common/platform/files.h"

namespace quenda {

namespace fs = std::filesystem;

namespace {

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

struct Filter {
  std::string ext, contains;  // upper case
  bool Matches(const fs::path& p) const {
    std::string name = Upper(p.filename().string());
    if (!ext.empty() && Upper(p.extension().string()) != ext) return false;
    return contains.empty() || name.find(contains) != std::string::npos;
  }
};

void List(const fs::path& folder, std::vector<std::string>& list, const Filter& filter, bool recursive) {
  std::error_code ec;
  std::vector<fs::directory_entry> entries;
  for (const auto& e : fs::directory_iterator(folder, ec)) entries.push_back(e);
  std::sort(entries.begin(), entries.end());
  for (const auto& e : entries) {
    if (recursive && e.is_directory(ec)) List(e.path(), list, filter, recursive);
    else if (filter.Matches(e.path())) list.push_back(e.path().string());
  }
}

}  // namespace

void ListFiles(const std::string& folder, std::vector<std::string>& list, std::string_view ext, bool recursive,
               std::string_view contains) {
  Filter filter{Upper(ext), Upper(contains)};
  if (!filter.ext.empty() && filter.ext.front() != '.') filter.ext.insert(0, ".");
  std::string root = folder;
  if (!root.empty() && root.back() != '/') root += '/';
  List(root, list, filter, recursive);
}

}  // namespace quenda
