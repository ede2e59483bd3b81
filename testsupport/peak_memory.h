// The peak of the process's resident memory, for tests and benchmarks that bound what an
// operation holds: reset the peak just before it, read it after.
#pragma once

#include <malloc.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace quenda::test {

// What the allocator may hold of memory freed meanwhile, besides what an operation holds: under
// AddressSanitizer freed blocks wait in its quarantine (256 MB as it comes) before reuse.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr std::uint64_t kFreedHeldBytes = std::uint64_t{256} << 20;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr std::uint64_t kFreedHeldBytes = std::uint64_t{256} << 20;
#else
inline constexpr std::uint64_t kFreedHeldBytes = 0;
#endif
#else
inline constexpr std::uint64_t kFreedHeldBytes = 0;
#endif

// The process's resident bytes at their peak since the peak was last reset (VmHWM).
inline std::uint64_t PeakBytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmHWM:")) return std::stoull(line.substr(6)) * 1024;
  return 0;
}

// Resets the peak to what the process holds now, and answers that; memory freed before is given
// back first, so that the operation cannot take it unseen.
inline std::uint64_t ResetPeak() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
  return PeakBytes();
}

}  // namespace quenda::test
