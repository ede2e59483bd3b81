// The exception log beyond the screen: where reported exceptions are kept for later reading.
// Hosts set a sink at start (a log file, the server's log); without one an entry goes to the
// standard error stream as one line. The sink is process-wide and is called on the thread
// that reports.
#pragma once

#include <functional>
#include <string>

namespace quenda {

struct TExceptionLogEntry {
  std::string Text;
  int ExceptionType = 0;
  bool Critical = false;
  int HostProgramId = 0;
};

// The exception type that is logged whatever the settings say.
inline constexpr int kLoggedExceptionType = 3;

using TExceptionLogSink = std::function<void(const TExceptionLogEntry&)>;

// Replaces the sink; an empty one restores the standard error stream.
void SetExceptionLogSink(TExceptionLogSink sink);
void WriteExceptionLog(const TExceptionLogEntry& entry);

}  // namespace quenda
