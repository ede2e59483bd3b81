/*
 * Looks a job up in CUPS by its title and turns its state into a TPrintJobStatus.
 * FindPrintJobStatus picks the newest match and, if that job is not finished, fetches the
 * printer's state reasons; StatusOfJob then lets a known reason override the plain waiting,
 * printing or stopped status.
 */
#include "agent/app/print_job_status.h"

#include <cups/cups.h>

namespace quenda {

const char* PrintJobStatusName(TPrintJobStatus status) {
  // Indexed by the enum's value, so the names must stay in the order of TPrintJobStatus; a new
  // status needs its name at the same place.
  static const char* const kNames[] = {"pjsOk",           "pjsInProgress",  "pjsInQue",
                                       "pjsDenied",       "pjsUnknownError", "pjsOutOfpaper",
                                       "pjsOutOfCartidge", "pjsPrinterOffLine", "pjsCheckPrinter"};
  return kNames[static_cast<int>(status)];
}

namespace {

bool Has(const std::string& reasons, const char* what) { return reasons.find(what) != std::string::npos; }

// Substring search also catches keywords with a suffix, such as "media-empty-warning" or
// "offline-report". The first match wins: missing paper is reported ahead of toner, and toner
// ahead of a lost connection.
std::optional<TPrintJobStatus> StatusOfReasons(const std::string& reasons) {
  if (Has(reasons, "media-empty") || Has(reasons, "media-needed")) return TPrintJobStatus::pjsOutOfpaper;
  if (Has(reasons, "marker-supply-empty") || Has(reasons, "toner-empty")) return TPrintJobStatus::pjsOutOfCartidge;
  if (Has(reasons, "offline") || Has(reasons, "connecting-to-device")) return TPrintJobStatus::pjsPrinterOffLine;
  return std::nullopt;
}

std::string PrinterStateReasons(const char* printer) {
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer, nullptr);
  if (!dest) return "";
  const char* reasons = cupsGetOption("printer-state-reasons", dest->num_options, dest->options);
  // The option text belongs to dest, so it is copied before cupsFreeDests releases it.
  std::string text = reasons ? reasons : "";
  cupsFreeDests(1, dest);
  return text;
}

}  // namespace

TPrintJobStatus StatusOfJob(int state, const std::string& reasons) {
  switch (state) {
    case IPP_JSTATE_COMPLETED:
      return TPrintJobStatus::pjsOk;
    case IPP_JSTATE_CANCELED:
      return TPrintJobStatus::pjsDenied;
    case IPP_JSTATE_ABORTED:
      return TPrintJobStatus::pjsUnknownError;
    case IPP_JSTATE_PENDING:
    case IPP_JSTATE_HELD:
      return StatusOfReasons(reasons).value_or(TPrintJobStatus::pjsInQue);
    case IPP_JSTATE_PROCESSING:
      return StatusOfReasons(reasons).value_or(TPrintJobStatus::pjsInProgress);
    case IPP_JSTATE_STOPPED:
      return StatusOfReasons(reasons).value_or(TPrintJobStatus::pjsCheckPrinter);
    default:
      return TPrintJobStatus::pjsUnknownError;
  }
}

std::optional<TPrintJobStatus> FindPrintJobStatus(const std::string& document, const std::string& printer) {
  cups_job_t* jobs = nullptr;
  // Asks for jobs of all users, finished ones included, so a job that has already printed is still
  // found. On an error the count is not positive and the loop finds nothing.
  int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, printer.empty() ? nullptr : printer.c_str(), 0, CUPS_WHICHJOBS_ALL);
  const cups_job_t* newest = nullptr;
  for (int i = 0; i < n; ++i)
    if (jobs[i].title && document == jobs[i].title && (!newest || jobs[i].id > newest->id)) newest = &jobs[i];
  std::optional<TPrintJobStatus> status;
  if (newest) {
    // Pending, held, processing and stopped (3 to 6) lie below canceled (7); for finished jobs the
    // printer is not asked.
    bool waiting = newest->state < IPP_JSTATE_CANCELED;
    status = StatusOfJob(newest->state, waiting ? PrinterStateReasons(newest->dest) : "");
  }
  // newest points into this array, so the status is worked out before the array is freed.
  cupsFreeJobs(n, jobs);
  return status;
}

}  // namespace quenda
