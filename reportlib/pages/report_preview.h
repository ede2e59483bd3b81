// TReportPreview: the preview window of a report job: its pages as the printer will get them,
// with a print and an export button.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

namespace quenda {

class TReportPages;

class TReportPreview : public QDialog {
 public:
  // `print` prints the pages and answers the copies printed; `export_to` writes a file.
  TReportPreview(const TReportPages& pages, std::function<int()> print,
                 std::function<bool(const std::string&)> export_to, QWidget* parent = nullptr);

  int PagesShown() const { return pages_shown_; }
  int Printed() const { return printed_; }

 private:
  int pages_shown_ = 0;
  int printed_ = 0;
};

}  // namespace quenda
