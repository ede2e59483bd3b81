// A temporary folder for one test, removed at the end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace quenda::test {

class TempFolder {
 public:
  TempFolder() {
    char tmpl[] = "/tmp/quenda-agent-XXXXXX";
    path_ = std::string(mkdtemp(tmpl)) + "/";
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace quenda::test
