// A report library that prints nothing: PrintFromStream notes when it was called for the
// command whose number is the stream's text, so that the benchmark can time the road to it.
#include <chrono>
#include <cstdlib>
#include <string>

#include "reportlib/report_exports.h"

namespace {
constexpr int kMax = 100000;
long long g_times[kMax];
int g_calls = 0;
}  // namespace

extern "C" __attribute__((visibility("default"))) int PrintFromStream(const char* stream, size_t length,
                                                                      QuendaReportError*) {
  int index = std::atoi(std::string(stream, length).c_str());
  if (index >= 0 && index < kMax)
    g_times[index] = std::chrono::steady_clock::now().time_since_epoch().count();
  ++g_calls;
  return 0;
}

extern "C" __attribute__((visibility("default"))) const long long* NullReportTimes(int* calls) {
  *calls = g_calls;
  return g_times;
}
