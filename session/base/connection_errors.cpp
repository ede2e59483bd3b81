#include "session/base/connection_errors.h"

#include <atomic>

#include "core/db/connection.h"
#include "core/db/my_connection.h"

namespace quenda {
namespace {

std::atomic<TConnectionErrorReporter> g_connection_error_reporter{nullptr};
// A report that itself runs into a database error (a host that reads the database while it
// shows the message) is not reported again.
thread_local bool t_reporting_connection_error = false;

void ConnectionError(Tu_session& session, const EDatabaseError& error) {
  const TConnectionErrorReporter report = g_connection_error_reporter.load();
  if (report == nullptr || t_reporting_connection_error) return;
  t_reporting_connection_error = true;
  try {
    report(session, error.what());
  } catch (...) {
    // The caller gets the database error, not the failure of its report.
  }
  t_reporting_connection_error = false;
}

}  // namespace

void SetConnectionErrorReporter(TConnectionErrorReporter reporter) { g_connection_error_reporter = reporter; }

void WatchConnectionErrors(Tu_session& session, Tconnection& connection) {
  connection.get_my_connection()->SetOnError([&session](const EDatabaseError& e) { ConnectionError(session, e); });
}

}  // namespace quenda
