// TReportPages: a report document laid out on A4 pages: the company heading, the report's
// title and variables on the first page, each table ruled with its header row repeated on every
// page it runs onto, numbers aligned on their digits with the sign before them, page numbers at
// the foot, and the whole mirrored for a right-to-left document. The layout is made once, in
// points, so that the PDF, the printed pages and the preview always break at the same rows.
#pragma once

#include <memory>
#include <string>

#include "reportlib/report_document.h"

class QImage;
class QPainter;

namespace quenda {

struct TReportPagesLayout;

class TReportPages {
 public:
  explicit TReportPages(TReportDocument doc);
  ~TReportPages();
  TReportPages(const TReportPages&) = delete;
  TReportPages& operator=(const TReportPages&) = delete;

  int PageCount() const;
  bool Landscape() const;
  const TReportDocument& Document() const;

  // Paints one page (0-based) on a painter whose device has `dots_per_point` device pixels a point.
  void Paint(QPainter& painter, int page, double dots_per_point) const;
  QImage PageImage(int page, int dpi) const;
  // The whole document as PDF bytes; empty when it cannot be made.
  std::string Pdf() const;

 private:
  std::unique_ptr<TReportPagesLayout> layout_;
};

// Qt needs an application object to measure and paint text; a host without one (the business
// layer's server side, the tests) gets an offscreen one. False when a non-GUI application
// object stands in the way.
bool EnsureReportGui();

}  // namespace quenda
