// TReportDocument: what a report job shows, read once from the bridge's JSON (caption, the
// company's print title and web text, the print's variables, each grid and table with its
// columns and rows). The page layout, the preview and every export work from it, so that a
// PDF, a spreadsheet and a preview of one job always hold the same figures.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "reportlib/report_exports.h"

namespace quenda {

struct TReportTable {
  std::string caption;
  std::vector<std::string> titles;
  std::vector<std::vector<std::string>> rows;  // each as wide as titles
  std::vector<bool> numeric;                   // a column whose every filled cell is a number
  bool is_grid = false;                        // from a grid (titled columns), else a table of rows
};

struct TReportDocument {
  std::string title;        // the report's caption
  std::string print_title;  // the company's heading (InitReport)
  std::string print_web;
  std::vector<std::pair<std::string, std::string>> variables;  // caption, value
  std::vector<TReportTable> tables;
  bool right_to_left = false;   // the session reads right to left, or the report has Arabic captions
  bool arabic_session = false;  // the session's own language: the preview's buttons speak it
};

// The company heading handed to InitReport.
struct TReportHeading {
  std::string print_title;
  std::string print_web;
};

// Grids keep their AllowCols (all when empty) without their ExcpetCols, as printing always did.
TReportDocument BuildReportDocument(const QuendaReportJob& job, const TReportHeading& heading);

// The number a report cell shows ("1,234.50", "-7", "(12)" is text), when it is one.
bool ParseReportNumber(const std::string& text, double& value);

// The exports that need no painting. Each writes the whole document; false when the file
// cannot be written.
std::string ReportCsv(const TReportDocument& doc);   // UTF-8, RFC 4180 quoting, tables apart by a blank line
std::string ReportHtml(const TReportDocument& doc);  // one page, dir="rtl" for right to left
bool WriteReportXlsx(const TReportDocument& doc, const std::string& path);  // numbers stay numbers

}  // namespace quenda
