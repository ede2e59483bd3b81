/*
 * Builds a window with a picture of each page in a scrolling column under a print and an export
 * button. The pages are drawn once, in the constructor, and kept as pixmaps, so the page object is
 * not needed afterwards. The two callbacks are copied into the button handlers and may be empty.
 */
#include "reportlib/pages/report_preview.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "reportlib/pages/report_pages.h"

namespace quenda {

namespace {
constexpr int kScreenDpi = 96;
}

TReportPreview::TReportPreview(const TReportPages& pages, std::function<int()> print,
                               std::function<bool(const std::string&)> export_to, QWidget* parent)
    : QDialog(parent) {
  const bool rtl = pages.Document().right_to_left;
  setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
  setWindowTitle(QString::fromStdString(pages.Document().title));
  auto* layout = new QVBoxLayout(this);
  auto* buttons = new QHBoxLayout;
  // The captions follow the session and the direction follows the document, which can differ.
  const bool arabic = pages.Document().arabic_session;
  auto* print_button = new QPushButton(arabic ? QString::fromUtf8("طباعة") : QString("Print"), this);
  auto* export_button = new QPushButton(arabic ? QString::fromUtf8("تصدير") : QString("Export"), this);
  buttons->addWidget(print_button);
  buttons->addWidget(export_button);
  buttons->addStretch();
  layout->addLayout(buttons);

  auto* area = new QScrollArea(this);
  auto* sheet = new QWidget(area);
  auto* column = new QVBoxLayout(sheet);
  for (int i = 0; i < pages.PageCount(); ++i) {
    auto* page = new QLabel(sheet);
    page->setPixmap(QPixmap::fromImage(pages.PageImage(i, kScreenDpi)));
    page->setFrameShape(QFrame::Box);
    column->addWidget(page, 0, Qt::AlignHCenter);
    ++pages_shown_;
  }
  // The sheet is handed over once its layout is filled; Qt would not show a layout added later.
  area->setWidget(sheet);
  area->setAlignment(Qt::AlignHCenter);
  layout->addWidget(area);
  resize(900, 700);

  // Copies add up over repeated clicks.
  connect(print_button, &QPushButton::clicked, this, [this, print] { printed_ += print ? print() : 0; });
  connect(export_button, &QPushButton::clicked, this, [this, export_to] {
    const QString file = QFileDialog::getSaveFileName(this, QString(), QString(),
                                                      "PDF (*.pdf);;Excel (*.xlsx);;CSV (*.csv);;HTML (*.html)");
    // The name is empty when the user cancels the dialog.
    if (!file.isEmpty() && export_to) export_to(file.toStdString());
  });
}

}  // namespace quenda
