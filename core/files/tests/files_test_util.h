// A private temporary folder per test program, removed at exit.
#pragma once

#include <filesystem>
#include <string>

#include <unistd.h>

namespace quenda::test {

inline std::string TempPath(const std::string& name) {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("files_tests." + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    static struct Cleanup {
      std::filesystem::path p;
      ~Cleanup() { std::filesystem::remove_all(p); }
    } cleanup{d};
    return d;
  }();
  return (dir / name).string();
}

}  // namespace quenda::test
