/*
 * Turns a report job into a file, a preview window or a print, and draws bar codes as PNG.
 * DoReportPages picks one route per job, with an export ahead of a preview and a preview ahead of
 * printing. The preview's buttons come back to the same print and export functions, so both routes
 * follow the same rules. Printing falls back to the text job of DoReportJob where pages cannot be
 * used.
 */
#include "reportlib/pages/report_output.h"

#include <zint.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cctype>
#include <fstream>

#include "reportlib/cups_printing.h"
#include "reportlib/pages/report_pages.h"
#include "reportlib/pages/report_preview.h"

namespace quenda {

namespace {

std::string Extension(const std::string& path) {
  const size_t dot = path.rfind('.');
  const size_t slash = path.find_last_of('/');
  // A dot before the last slash belongs to a folder: "/tmp/a.b/report" has no extension, while
  // "/tmp/Out.PDF" gives "pdf".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = path.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  // Checked before opening, because opening truncates: empty output must not wipe an existing
  // file.
  if (bytes.empty()) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // The flush brings out write errors, such as a full disk, while they can still be returned. A
  // failed open ends here as false too.
  return static_cast<bool>(out.flush());
}

std::string DocumentName(const QuendaReportJob& job) {
  if (job.print_job_guid && *job.print_job_guid) return job.print_job_guid;
  return job.rep_name && *job.rep_name ? job.rep_name : "Quenda report";
}

// The pages as PDF on the job's printer (the default one when none is named): 1 copy, or 0.
int PrintPages(const TReportPages& pages, const QuendaReportJob& job) {
  try {
    PrintDocumentJob(job.printer_name ? job.printer_name : "", DocumentName(job), pages.Pdf(), "application/pdf");
    return 1;
  } catch (const EPrintError&) {
    // Only a print failure becomes 0 here; other exceptions pass on to the caller.
    return 0;
  }
}

// Needs exactly 13 digits. Weights alternate 1 and 3 over the first twelve: 123456789012 sums to
// 92, so the check digit is 10 - 2 = 8. The outer % 10 turns 10 into 0 when the sum is a multiple
// of ten.
bool ValidEan13(const std::string& digits) {
  int sum = 0;
  for (size_t i = 0; i < 12; ++i) sum += (digits[i] - '0') * (i % 2 ? 3 : 1);
  return (10 - sum % 10) % 10 == digits[12] - '0';
}

QImage Encode(int symbology, const std::string& text) {
  zint_symbol* symbol = ZBarcode_Create();
  if (!symbol) return {};
  symbol->symbology = symbology;
  symbol->input_mode = UNICODE_MODE;
  symbol->scale = symbology == BARCODE_QRCODE ? 4 : 2;
  symbol->whitespace_width = symbology == BARCODE_QRCODE ? 0 : 10;
  QImage image;
  const int error = ZBarcode_Encode_and_Buffer(symbol, reinterpret_cast<const unsigned char*>(text.data()),
                                               static_cast<int>(text.size()), 0);
  // Codes below ZINT_ERROR are warnings, which still leave a usable bitmap.
  if (error < ZINT_ERROR && symbol->bitmap) {
    // The image borrows the symbol's pixels without copying, so the symbol must live until they
    // are drawn. The row length is given because the rows are packed, while QImage would otherwise
    // expect them padded to four bytes.
    const QImage bitmap(symbol->bitmap, symbol->bitmap_width, symbol->bitmap_height, symbol->bitmap_width * 3,
                        QImage::Format_RGB888);
    // A quiet zone all round, which readers need to find the code.
    const int quiet = symbology == BARCODE_QRCODE ? 32 : 16;
    // A bitmap 100 pixels wide becomes 132 for a linear code and 164 for a QR code.
    image = QImage(bitmap.width() + 2 * quiet, bitmap.height() + 2 * quiet, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.drawImage(quiet, quiet, bitmap);
  }
  ZBarcode_Delete(symbol);
  return image;
}

}  // namespace

// The file extension alone picks the format. PDF depends on `allow_pdf` and the others on
// `allow_others`; an unknown or missing extension gives false.
bool ExportReport(const TReportDocument& doc, const std::string& path, bool allow_pdf, bool allow_others) {
  const std::string ext = Extension(path);
  if (ext == "pdf") return allow_pdf && WriteFile(path, TReportPages(doc).Pdf());
  if (!allow_others) return false;
  if (ext == "xlsx") return WriteReportXlsx(doc, path);
  // The leading bytes are the UTF-8 byte order mark, by which spreadsheet programs recognise the
  // encoding.
  if (ext == "csv") return WriteFile(path, "\xEF\xBB\xBF" + ReportCsv(doc));
  if (ext == "html" || ext == "htm") return WriteFile(path, ReportHtml(doc));
  return false;
}

int DoReportPages(const QuendaReportJob& job, const TReportHost& host, const TReportHeading& heading) {
  if (job.design_mode) return 0;
  const std::string target = job.export_to_file ? job.export_to_file : "";
  if (!target.empty()) {
    if (!EnsureReportGui()) return 0;
    return ExportReport(BuildReportDocument(job, heading), target, job.allow_export_pdf != 0,
                        job.allow_export_others != 0)
               ? 1
               : 0;
  }
  const std::string printer = job.printer_name ? job.printer_name : "";
  if (job.preview_report) {
    // A preview needs a full QApplication that already runs in the host; a missing or windowless
    // one ends the job with 0.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 0;  // no windows in this host
    const TReportPages pages(BuildReportDocument(job, heading));
    const bool pdf = job.allow_export_pdf != 0, others = job.allow_export_others != 0;
    // Both callbacks hold references to locals, which is sound because exec() blocks until the
    // window closes.
    TReportPreview preview(
        pages, [&] { return PrintPages(pages, job); },
        [&](const std::string& file) { return ExportReport(pages.Document(), file, pdf, others); });
    preview.exec();
    return preview.Printed();
  }
  if (!job.print_report) return 0;
  // LAN print servers take report streams of text.
  if (printer.find('@') != std::string::npos || job.only_print_server_printers) return DoReportJob(job, host);
  // Without a GUI the pages cannot be laid out, so the report goes out as a text job instead of
  // failing.
  if (!EnsureReportGui()) return DoReportJob(job, host);
  return PrintPages(TReportPages(BuildReportDocument(job, heading)), job);
}

std::string DrawBarCodePng(const std::string& text, bool two_dimensional) {
  if (text.empty() || !EnsureReportGui()) return {};
  const bool digits = std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
  // With 12 digits the encoder adds the check digit itself; with 13 the last one must be right.
  // "1234567890128" becomes an EAN, while "1234567890123" falls back to Code 128, which takes it
  // as plain text.
  const bool ean = !two_dimensional && digits && (text.size() == 12 || (text.size() == 13 && ValidEan13(text)));
  QImage image = Encode(two_dimensional ? BARCODE_QRCODE : ean ? BARCODE_EANX : BARCODE_CODE128, text);
  if (image.isNull()) return {};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace quenda
