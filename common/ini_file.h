// IniFile: a settings file with Windows INI semantics. Section and key names compare without
// regard to case, the first of repeated keys wins, values are trimmed and lose one pair of
// enclosing double quotes, lines starting with ';' or '#' are comments. Writing keeps every
// other line (comments and order included) and saves the file whole, through a temporary file,
// with permissions 0600.
#pragma once

#include <string>
#include <vector>

namespace quenda {

class IniFile {
 public:
  // Reads the file when it exists; a missing file is an empty one.
  explicit IniFile(std::string path);

  const std::string& path() const { return path_; }
  std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
  int ReadInteger(const std::string& section, const std::string& key, int def) const;
  // "1" or "true" is true, "0" or "false" false, anything else the default.
  bool ReadBool(const std::string& section, const std::string& key, bool def) const;
  bool ValueExists(const std::string& section, const std::string& key) const;

  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, int value);
  void WriteBool(const std::string& section, const std::string& key, bool value);
  void DeleteKey(const std::string& section, const std::string& key);
  // Saves the lines; throws std::runtime_error when the file cannot be written.
  void UpdateFile() const;

 private:
  struct Place {
    int section_line = -1;  // -1: no such section
    int key_line = -1;      // -1: no such key
    int end = 0;            // the line after the section's last key
  };
  Place Find(const std::string& section, const std::string& key) const;

  std::string path_;
  std::vector<std::string> lines_;
};

}  // namespace quenda
