// The prints that the business layer's report bridge hands our report library (DoReport). This
// library prints text: the job becomes one text document (caption, the print's variables, each
// grid as a header line and tab-separated rows, each table) printed through CUPS, or, for a
// printer named "<printer>@<server>", sent as a report stream to that LAN print server through
// the bridge's callback. It has no preview, designer or templates: a design or preview job
// prints nothing.
#pragma once

#include <string>

#include "reportlib/report_exports.h"

namespace quenda {

// The bridge's callbacks that InitReport handed over.
struct TReportHost {
  QuendaPrintToServerFunc print_to_server = nullptr;
  QuendaGetServerPrintersFunc get_server_printers = nullptr;
  void* host = nullptr;
};

// The job's text: the columns a grid prints are its AllowCols (all when empty) without its
// ExcpetCols.
std::string RenderReportJob(const QuendaReportJob& job);

// Prints the job; the number of copies printed (0 when nothing was printed or printing failed).
int DoReportJob(const QuendaReportJob& job, const TReportHost& host);

}  // namespace quenda
