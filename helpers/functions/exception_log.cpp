/*
 * Passes each reported exception to one process-wide sink, or to standard error when none is set;
 * a mutex guards the stored sink.
 */
#include "helpers/functions/exception_log.h"

#include <iostream>
#include <mutex>

namespace quenda {
namespace {

std::mutex& SinkMutex() {
  static std::mutex m;
  return m;
}

TExceptionLogSink& Sink() {
  static TExceptionLogSink sink;
  return sink;
}

}  // namespace

void SetExceptionLogSink(TExceptionLogSink sink) {
  std::lock_guard lock(SinkMutex());
  Sink() = std::move(sink);
}

void WriteExceptionLog(const TExceptionLogEntry& entry) {
  TExceptionLogSink sink;
  {
    // Only the copy is made under the lock. The sink runs after its release, so it may log or
    // replace the sink itself without deadlock, but several threads can be inside it at once.
    std::lock_guard lock(SinkMutex());
    sink = Sink();
  }
  if (sink) {
    sink(entry);
    return;
  }
  std::clog << "exception (type " << entry.ExceptionType << (entry.Critical ? ", critical" : "") << "): " << entry.Text
            << std::endl;
}

}  // namespace quenda
