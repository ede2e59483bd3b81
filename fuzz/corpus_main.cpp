// The corpus tool of the fuzz targets, built without libFuzzer:
//   fuzz_corpus replay DIR   feeds every file of DIR/<target>/ once through that target's entry
//                            (the regression run of the tests: a fixed fault stays fixed)
//   fuzz_corpus seed DIR     writes the seeds of every target into DIR/<target>/
// Every target must have a non-empty corpus folder and every folder a target.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/fuzz_registry.h"

namespace quenda::fuzz {
namespace {

namespace fs = std::filesystem;

int Replay(const fs::path& root) {
  int failures = 0;
  for (const auto& e : fs::directory_iterator(root)) {
    if (e.is_directory() && !Entries().count(e.path().filename().string())) {
      std::fprintf(stderr, "%s: no fuzz target of that name\n", e.path().c_str());
      ++failures;
    }
  }
  for (const auto& [name, entry] : Entries()) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(root / name, ec))
      if (e.is_regular_file()) files.push_back(e.path());
    if (files.empty()) {
      std::fprintf(stderr, "%s: no corpus in %s\n", name.c_str(), (root / name).c_str());
      ++failures;
      continue;
    }
    std::sort(files.begin(), files.end());
    const auto start = std::chrono::steady_clock::now();
    for (const fs::path& file : files) {
      const std::string input = ReadFile(file.string());
      entry(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    std::printf("%-18s %4zu inputs %6lld ms\n", name.c_str(), files.size(), static_cast<long long>(ms.count()));
  }
  return failures == 0 ? 0 : 1;
}

int Seed(const fs::path& root) {
  for (const auto& [name, make] : SeedMakers()) {
    const Seeds seeds = make();
    for (const auto& [file, content] : seeds) WriteFile((root / name / file).string(), content);
    std::printf("%-18s %4zu seeds\n", name.c_str(), seeds.size());
  }
  return 0;
}

}  // namespace
}  // namespace quenda::fuzz

int main(int argc, char** argv) {
  const std::string command = argc == 3 ? argv[1] : "";
  if (command == "replay") return quenda::fuzz::Replay(argv[2]);
  if (command == "seed") return quenda::fuzz::Seed(argv[2]);
  std::fprintf(stderr, "usage: %s replay|seed CORPUS_DIR\n", argv[0]);
  return 2;
}
