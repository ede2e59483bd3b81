// The size a benchmark runs at. scripts/bench runs every benchmark at its own size; the test
// suite runs each once at a small size (QUENDA_BENCH_SMALL=1), so that a benchmark that no
// longer runs fails the suite and not the next timing.
#pragma once

#include <cstdlib>
#include <string_view>

namespace quenda::test {

inline bool SmallBenchmark() {
  const char* v = std::getenv("QUENDA_BENCH_SMALL");
  return v != nullptr && *v != '\0' && std::string_view(v) != "0";
}

// `full` at the benchmark's own size, `small` in the test suite.
template <class T>
T BenchSize(T full, T small) {
  return SmallBenchmark() ? small : full;
}

}  // namespace quenda::test
