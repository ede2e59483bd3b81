// What the report library does with a job beyond text: export it to a file by the file's
// extension, preview it, print its pages through the spooler, and draw barcodes.
#pragma once

#include <string>

#include "reportlib/report_document.h"
#include "reportlib/report_job.h"

namespace quenda {

// Writes the document by the path's extension: .pdf, .xlsx, .csv, .html (or .htm). A PDF needs
// allow_pdf and every other kind allow_others; a refused or unknown kind writes nothing.
bool ExportReport(const TReportDocument& doc, const std::string& path, bool allow_pdf, bool allow_others);

// DoReport: an export when the job names a file, else the preview window, else the printed
// pages (a printer named "<printer>@<server>" gets the text stream of its LAN print server, as
// before). The number of copies printed or files written; 0 for none.
int DoReportPages(const QuendaReportJob& job, const TReportHost& host, const TReportHeading& heading);

// The text as a PNG picture of its barcode: QR when two-dimensional, else EAN-13 for 12 or 13
// digits with a valid check digit and Code 128 for any other text. Empty when it cannot be drawn.
std::string DrawBarCodePng(const std::string& text, bool two_dimensional);

}  // namespace quenda
