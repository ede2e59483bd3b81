// Writes the installation's packaged files into the folder given as its argument (the build
// runs it; see maintenance/schema/packaged_files.h).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "maintenance/schema/packaged_files.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: quenda_package_files FOLDER\n");
    return 2;
  }
  try {
    std::string dir = argv[1];
    std::filesystem::create_directories(dir);
    if (dir.back() != '/') dir += '/';
    quenda::WritePackagedFiles(dir);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quenda_package_files: %s\n", e.what());
    return 1;
  }
  return 0;
}
