// The state of a print job in the local spooler (CUPS), found by the job's document name, in the
// vocabulary of TPrintJobStatus that the cloud side reads.
#pragma once

#include <optional>
#include <string>

namespace quenda {

enum class TPrintJobStatus {
  pjsOk,
  pjsInProgress,
  pjsInQue,
  pjsDenied,
  pjsUnknownError,
  pjsOutOfpaper,
  pjsOutOfCartidge,
  pjsPrinterOffLine,
  pjsCheckPrinter
};

// "pjsOk", "pjsInProgress", ...
const char* PrintJobStatusName(TPrintJobStatus status);

// Maps an IPP job state (3 pending ... 9 completed) and the printer's state reasons (a comma
// list) to a status. Reasons of paper, toner and connection speak only for a job that waits or
// prints.
TPrintJobStatus StatusOfJob(int ipp_job_state, const std::string& printer_state_reasons);

// The status of the newest job named `document` on `printer` (every printer when empty), or
// nothing when the spooler has no such job.
std::optional<TPrintJobStatus> FindPrintJobStatus(const std::string& document, const std::string& printer);

}  // namespace quenda
