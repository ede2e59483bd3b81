/*
 * Keeps the name tables that the registration macros fill during static initialization, and a
 * scratch folder for readers that need a real file. The folder is made at the first ScratchDir
 * call and removed at normal exit, so an abort leaves it behind. ScratchFile goes through
 * WriteFile, which truncates, so reusing a name replaces the earlier content.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "fuzz/fuzz_registry.h"
#include "fuzz/fuzz_target.h"

namespace quenda::fuzz {

namespace fs = std::filesystem;

namespace {

struct ScratchFolder {
  std::string path;
  ScratchFolder() {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp replaces the six X characters in place, which is
    // why it gets the string's own buffer.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/quenda-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder in " + pattern);
    path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

}  // namespace

// The map is built on the first call, so registrations from other files work in whatever order
// their statics are initialized.
std::map<std::string, Entry>& Entries() {
  static std::map<std::string, Entry> entries;
  return entries;
}

std::map<std::string, SeedMaker>& SeedMakers() {
  static std::map<std::string, SeedMaker> makers;
  return makers;
}

// A repeated name keeps its first entry and returns false.
bool RegisterEntry(const char* name, Entry entry) { return Entries().emplace(name, entry).second; }
bool RegisterSeeds(const char* name, SeedMaker seeds) { return SeedMakers().emplace(name, seeds).second; }

const std::string& ScratchDir() {
  static const ScratchFolder folder;
  return folder.path;
}

std::string ScratchFile(const std::string& name, std::string_view data) {
  const std::string path = ScratchDir() + "/" + name;
  WriteFile(path, data);
  return path;
}

void WriteFile(const std::string& path, std::string_view data) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace quenda::fuzz
