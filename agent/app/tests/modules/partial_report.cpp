// A report library that offers PrintFromStream only; it refuses the text "fail".
#include <cstdio>
#include <cstring>

#include "reportlib/report_exports.h"

extern "C" __attribute__((visibility("default"))) int PrintFromStream(const char* stream, size_t length,
                                                                      QuendaReportError* error) {
  if (length == 4 && std::memcmp(stream, "fail", 4) == 0) {
    std::snprintf(error->kind, sizeof error->kind, "ETestError");
    std::snprintf(error->message, sizeof error->message, "refused on purpose");
    return 1;
  }
  return 0;
}
