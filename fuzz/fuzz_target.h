// One fuzz target: an entry function that feeds a reader of outside bytes, and the seeds of its
// corpus made by the project's own writers.
//
//   QUENDA_FUZZ_TARGET(name) { ... return 0; }   // data, size: the input
//   QUENDA_FUZZ_SEEDS(name) { return {{"file", bytes}, ...}; }
//
// An entry catches only the errors its reader documents; anything else escaping it, a crash or
// a sanitizer report is a finding. Built with QUENDA_LIBFUZZER the entry is the program's
// LLVMFuzzerTestOneInput; otherwise the entry and the seeds are registered by name for the
// corpus tool, which replays every corpus file once and writes the seeds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quenda::fuzz {

using Entry = int (*)(const std::uint8_t* data, std::size_t size);
using Seeds = std::vector<std::pair<std::string, std::string>>;  // file name, content
using SeedMaker = Seeds (*)();

bool RegisterEntry(const char* name, Entry entry);
bool RegisterSeeds(const char* name, SeedMaker seeds);

// The input as text.
inline std::string Text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// A folder of this process for readers that take file names; removed when the process ends.
const std::string& ScratchDir();
// Writes the input to `name` (a relative path) in the scratch folder and returns its path.
std::string ScratchFile(const std::string& name, std::string_view data);
void WriteFile(const std::string& path, std::string_view data);
// The whole content of a file (for seeds that writers put on disk).
std::string ReadFile(const std::string& path);

}  // namespace quenda::fuzz

#ifdef QUENDA_LIBFUZZER
#define QUENDA_FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
#define QUENDA_FUZZ_SEEDS(name) [[maybe_unused]] static quenda::fuzz::Seeds QuendaFuzzSeeds_##name()
#else
#define QUENDA_FUZZ_TARGET(name)                                                                      \
  static int QuendaFuzzEntry_##name(const std::uint8_t* data, std::size_t size);                     \
  [[maybe_unused]] static const bool quenda_fuzz_entry_##name =                                       \
      quenda::fuzz::RegisterEntry(#name, QuendaFuzzEntry_##name);                                     \
  static int QuendaFuzzEntry_##name(const std::uint8_t* data, std::size_t size)
#define QUENDA_FUZZ_SEEDS(name)                                                                       \
  static quenda::fuzz::Seeds QuendaFuzzSeeds_##name();                                                \
  [[maybe_unused]] static const bool quenda_fuzz_seeds_##name =                                       \
      quenda::fuzz::RegisterSeeds(#name, QuendaFuzzSeeds_##name);                                     \
  static quenda::fuzz::Seeds QuendaFuzzSeeds_##name()
#endif
