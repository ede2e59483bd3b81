/*
 * Holds an ini file as its list of text lines and edits single lines, so comments, blank lines and
 * lines it cannot parse survive a rewrite. Reading and writing both rest on Find, which scans the
 * lines on each call and returns positions, not values; a position is good only until lines_
 * changes. Edits stay in memory until UpdateFile replaces the file.
 */
#include "common/ini_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <strings.h>

namespace quenda {

namespace {

std::string TrimIni(const std::string& s) {
  auto b = s.find_first_not_of(" \t\r");
  // Text of blanks alone has no first character to keep, and substr would throw on npos.
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

bool SameName(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// The section name of a "[name]" line, or nothing.
bool SectionOf(const std::string& line, std::string& name) {
  auto t = TrimIni(line);
  // The length check stops a lone "[" or "]" early; "[]" passes as a section with an empty name.
  if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
  name = TrimIni(t.substr(1, t.size() - 2));
  return true;
}

bool KeyOf(const std::string& line, std::string& key, std::string& value) {
  auto t = TrimIni(line);
  if (t.empty() || t[0] == ';' || t[0] == '#') return false;
  // Only the first equals sign splits, so "url = a=b" gives the key "url" and the value "a=b".
  auto eq = t.find('=');
  if (eq == std::string::npos) return false;
  key = TrimIni(t.substr(0, eq));
  value = TrimIni(t.substr(eq + 1));
  // One pair of quotes is taken off after trimming, which lets a quoted value keep blanks at its
  // ends. A single quote character is not a pair and stays.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  return true;
}

}  // namespace

// A file that cannot be opened gives an empty list: reads then return their defaults, and
// UpdateFile can create the file.
IniFile::IniFile(std::string path) : path_(std::move(path)) {
  std::ifstream in(path_);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines_.push_back(line);
  }
}

IniFile::Place IniFile::Find(const std::string& section, const std::string& key) const {
  Place p;
  std::string name, k, v;
  bool inside = false;
  for (int i = 0; i < static_cast<int>(lines_.size()); ++i) {
    if (SectionOf(lines_[i], name)) {
      if (inside) break;  // the wanted section ended
      inside = SameName(name, section) && p.section_line < 0;
      if (inside) {
        p.section_line = i;
        p.end = i + 1;
      }
      continue;
    }
    if (!inside) continue;
    if (KeyOf(lines_[i], k, v)) {
      p.end = i + 1;
      // When a key is repeated, the first one counts, while end still moves past the later ones.
      if (p.key_line < 0 && SameName(k, key)) p.key_line = i;
    }
  }
  return p;
}

std::string IniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const {
  auto p = Find(section, key);
  std::string k, v;
  if (p.key_line < 0 || !KeyOf(lines_[p.key_line], k, v)) return def;
  return v;
}

int IniFile::ReadInteger(const std::string& section, const std::string& key, int def) const {
  auto text = ReadString(section, key, "");
  try {
    size_t used = 0;
    // Base 0 lets the prefix decide: "0x1F" is 31 and "010" is 8. Text left over, as in "12px",
    // gives the default, and so does empty or too large a number, where stoi throws.
    int v = std::stoi(text, &used, 0);
    return used == text.size() ? v : def;
  } catch (const std::exception&) {
    return def;
  }
}

bool IniFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
  auto text = ReadString(section, key, "");
  if (text == "1" || SameName(text, "true")) return true;
  if (text == "0" || SameName(text, "false")) return false;
  return def;
}

bool IniFile::ValueExists(const std::string& section, const std::string& key) const {
  return Find(section, key).key_line >= 0;
}

void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  auto p = Find(section, key);
  std::string line = key + "=" + value;
  if (p.key_line >= 0) {
    // The whole line is replaced in place, so the key takes the caller's spelling.
    lines_[p.key_line] = line;
  } else if (p.section_line >= 0) {
    lines_.insert(lines_.begin() + p.end, line);
  } else {
    // Sets a new section off with a blank line, unless the file is empty or already ends with one.
    if (!lines_.empty() && !TrimIni(lines_.back()).empty()) lines_.push_back("");
    lines_.push_back("[" + section + "]");
    lines_.push_back(line);
  }
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void IniFile::DeleteKey(const std::string& section, const std::string& key) {
  auto p = Find(section, key);
  if (p.key_line >= 0) lines_.erase(lines_.begin() + p.key_line);
}

// Writes a temporary file beside the target and renames it over the old one, so a reader finds
// either the old content or the new, not half of it.
void IniFile::UpdateFile() const {
  std::string tmp = path_ + ".tmp";
  int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("Cannot write " + path_);
  std::string text;
  for (const auto& l : lines_) text += l + "\n";
  bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // The data must reach the disk before the rename. A short write has already cleared ok, and
  // fsync standing first does not bring it back.
  ok = fsync(fd) == 0 && ok;
  close(fd);
  if (!ok || std::rename(tmp.c_str(), path_.c_str()) != 0) {
    // On failure the temporary file goes, and the existing file keeps its old content.
    std::remove(tmp.c_str());
    throw std::runtime_error("Cannot write " + path_);
  }
}

}  // namespace quenda
