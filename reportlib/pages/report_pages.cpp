/*
 * Turns a report document into A4 pages and paints them through a Qt painter. The constructor
 * picks one orientation and the column widths, then places the lines in points, and nothing
 * changes that layout afterwards. Paint walks the stored lines of one page and scales them, and
 * both the page images and the PDF go through it. Column widths are measured on a fixed 72-dot
 * device, so where the pages end up has no say in where they break. A Qt GUI application must
 * exist before any text is measured, so one is made here when the process has none.
 */
#include "reportlib/pages/report_pages.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextOption>
#include <algorithm>
#include <numeric>
#include <cstdlib>

namespace quenda {

namespace {

// Sizes in points.
constexpr double kMargin = 36;
constexpr double kRow = 13;          // a table row of body text
constexpr double kFoot = 18;         // the page number strip
constexpr double kRunningTitle = 16; // the title at the top of every page after the first
constexpr double kCellPad = 3;
constexpr int kMeasuredRows = 400;   // column widths follow the longest of these rows

enum class Style { Heading, Title, Body, Bold, Caption, Small };

// Sizes are in points, so Qt scales the glyphs by the device's own resolution while Paint scales
// only the geometry by k. The two agree only when the device reports 72 * k dots an inch.
QFont StyleFont(Style s) {
  QFont f("DejaVu Sans");
  switch (s) {
    case Style::Heading: f.setPointSizeF(12), f.setBold(true); break;
    case Style::Title: f.setPointSizeF(15), f.setBold(true); break;
    case Style::Caption: f.setPointSizeF(9.5), f.setBold(true); break;
    case Style::Bold: f.setPointSizeF(8), f.setBold(true); break;
    case Style::Small: f.setPointSizeF(7); break;
    case Style::Body: f.setPointSizeF(8); break;
  }
  return f;
}

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

// A device of 72 dots an inch: its pixels are points.
const QImage& PointDevice() {
  static const QImage image = [] {
    QImage i(1, 1, QImage::Format_RGB32);
    i.setDotsPerMeterX(static_cast<int>(72 / 0.0254 + 0.5));
    i.setDotsPerMeterY(static_cast<int>(72 / 0.0254 + 0.5));
    return i;
  }();
  return image;
}

double TextWidth(Style s, const std::string& text) {
  return QFontMetricsF(StyleFont(s), &PointDevice()).horizontalAdvance(Q(text));
}

}  // namespace

// One line of a page: what it shows and where, in points from the page's top.
struct TPageLine {
  // The kind decides which fields count: row is an index into the table's rows for Row and into
  // the document's variables for Variable, and -1 elsewhere.
  enum Kind { Heading, Title, Web, Variable, Caption, Header, Row, RunningTitle } kind;
  int table = -1;
  int row = -1;
  double y = 0, height = 0;
};

// FitWidths must run before Paginate, which takes the page height from the orientation chosen
// there.
struct TReportPagesLayout {
  TReportDocument doc;
  bool landscape = false;
  double width = 0, height = 0;
  std::vector<std::vector<double>> widths;  // per table, per column
  std::vector<std::vector<TPageLine>> pages;

  double Usable() const { return width - 2 * kMargin; }

  // Each column gets the width of its longest measured text plus 8 points, and at least 24.
  // Without titles the first row sets the number of columns. Cells are indexed unchecked, so every
  // row needs that many. A longer text after the measured rows is cut with an ellipsis when
  // painted.
  std::vector<double> NaturalWidths(const TReportTable& t) const {
    const size_t n = t.titles.empty() ? (t.rows.empty() ? 0 : t.rows.front().size()) : t.titles.size();
    std::vector<double> w(n, 24);
    for (size_t c = 0; c < n; ++c) {
      if (c < t.titles.size()) w[c] = std::max(w[c], TextWidth(Style::Bold, t.titles[c]) + 2 * kCellPad + 2);
      for (size_t r = 0; r < t.rows.size() && r < kMeasuredRows; ++r)
        w[c] = std::max(w[c], TextWidth(Style::Body, t.rows[r][c]) + 2 * kCellPad + 2);
    }
    return w;
  }

  // One orientation serves the whole document. Portrait leaves 595 - 72 = 523 points, and a table
  // turns all pages to landscape only above 523 * 1.15, about 601. One of 560 points therefore
  // stays portrait and shrinks by 523 / 560, while one of 700 gets the 770 points of landscape.
  void FitWidths() {
    const double portrait = QPageSize(QPageSize::A4).size(QPageSize::Point).width() - 2 * kMargin;
    std::vector<std::vector<double>> natural;
    for (const auto& t : doc.tables) natural.push_back(NaturalWidths(t));
    for (const auto& w : natural)
      if (std::accumulate(w.begin(), w.end(), 0.0) > portrait * 1.15) landscape = true;
    const QSizeF page = QPageSize(QPageSize::A4).size(QPageSize::Point);
    width = landscape ? page.height() : page.width();
    height = landscape ? page.width() : page.height();
    for (auto& w : natural) {
      const double total = std::accumulate(w.begin(), w.end(), 0.0);
      // Wide tables shrink to the page; tables of three or more columns fill it.
      if (total > Usable() || (w.size() > 2 && total > 0))
        for (double& x : w) x *= Usable() / total;
      // A table without columns still adds its empty entry, because Paint looks widths up by the
      // table's index in the document.
      widths.push_back(std::move(w));
    }
  }

  // In portrait the rows must end by 842 - 36 - 18 = 788. A continued page starts its rows at 36 +
  // 16 + 13 = 65 and so holds 55 of them.
  void Paginate() {
    std::vector<TPageLine> page;
    double y = kMargin;
    const double bottom = height - kMargin - kFoot;
    auto add = [&](TPageLine::Kind kind, double h, int table = -1, int row = -1) {
      page.push_back({kind, table, row, y, h});
      y += h;
    };
    auto next_page = [&] {
      pages.push_back(std::move(page));
      // A moved-from vector has no promised content, so it is cleared before the next page is
      // collected in it.
      page.clear();
      y = kMargin;
      add(TPageLine::RunningTitle, kRunningTitle);
    };
    if (!doc.print_title.empty()) add(TPageLine::Heading, 18);
    if (!doc.title.empty()) add(TPageLine::Title, 24);
    if (!doc.print_web.empty()) add(TPageLine::Web, 12);
    for (size_t v = 0; v < doc.variables.size(); ++v) add(TPageLine::Variable, 12, -1, static_cast<int>(v));
    y += 6;
    for (size_t t = 0; t < doc.tables.size(); ++t) {
      const TReportTable& table = doc.tables[t];
      const int ti = static_cast<int>(t);
      // The space for caption, header and one row, up to 16 + 13 + 13 = 42 points, so that a
      // caption is not left alone at the foot of a page.
      const double head = (table.caption.empty() ? 0 : 16) + (table.titles.empty() ? 0 : kRow) + kRow;
      // The second test stops a break on a page that has nothing but its running title, which
      // would leave an empty page behind.
      if (y + head > bottom && y > kMargin + kRunningTitle) next_page();
      if (!table.caption.empty()) add(TPageLine::Caption, 16, ti);
      if (!table.titles.empty()) add(TPageLine::Header, kRow, ti);
      for (size_t r = 0; r < table.rows.size(); ++r) {
        if (y + kRow > bottom) {
          next_page();
          if (!table.titles.empty()) add(TPageLine::Header, kRow, ti);
        }
        add(TPageLine::Row, kRow, ti, static_cast<int>(r));
      }
      y += 8;
    }
    // The last page is stored even when it has no lines, so an empty document still has one page.
    pages.push_back(std::move(page));
  }
};

// The application object comes first, since FitWidths already needs fonts.
TReportPages::TReportPages(TReportDocument doc) : layout_(std::make_unique<TReportPagesLayout>()) {
  EnsureReportGui();
  layout_->doc = std::move(doc);
  layout_->FitWidths();
  layout_->Paginate();
}

// Defined here because the unique_ptr can delete the layout only where TReportPagesLayout is a
// complete type.
TReportPages::~TReportPages() = default;

int TReportPages::PageCount() const { return static_cast<int>(layout_->pages.size()); }
bool TReportPages::Landscape() const { return layout_->landscape; }
const TReportDocument& TReportPages::Document() const { return layout_->doc; }

// An index outside the pages paints nothing, not even the page number.
void TReportPages::Paint(QPainter& p, int page_index, double k) const {
  const TReportPagesLayout& L = *layout_;
  if (page_index < 0 || page_index >= PageCount()) return;
  const TReportDocument& doc = L.doc;
  const bool rtl = doc.right_to_left;
  auto rect = [k](double x, double y, double w, double h) { return QRectF(x * k, y * k, w * k, h * k); };
  auto text = [&](const QRectF& r, Style s, const std::string& t, Qt::Alignment align, bool numeric = false) {
    const QFont f = StyleFont(s);
    p.setFont(f);
    // Without AlignAbsolute Qt would swap left and right for right-to-left text, undoing the sides
    // chosen by the caller.
    QTextOption option(align | Qt::AlignAbsolute | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::NoWrap);
    // Numbers read left to right in every language, so the sign stays before the digits.
    option.setTextDirection(numeric || !rtl ? Qt::LeftToRight : Qt::RightToLeft);
    const QString shown = QFontMetricsF(f, p.device()).elidedText(Q(t), Qt::ElideRight, r.width() - 2 * kCellPad * k);
    p.drawText(r.adjusted(kCellPad * k, 0, -kCellPad * k, 0), shown, option);
  };
  const Qt::Alignment start = rtl ? Qt::AlignRight : Qt::AlignLeft;
  const double x0 = kMargin, usable = L.Usable();
  QPen rule(QColor(110, 110, 110));
  rule.setWidthF(0.5 * k);

  for (const TPageLine& line : L.pages[page_index]) {
    const QRectF full = rect(x0, line.y, usable, line.height);
    switch (line.kind) {
      case TPageLine::Heading: text(full, Style::Heading, doc.print_title, Qt::AlignHCenter); break;
      case TPageLine::Title: text(full, Style::Title, doc.title, Qt::AlignHCenter); break;
      case TPageLine::Web: text(full, Style::Small, doc.print_web, Qt::AlignHCenter); break;
      case TPageLine::RunningTitle: text(full, Style::Small, doc.title, start); break;
      case TPageLine::Variable: {
        const auto& [caption, value] = doc.variables[line.row];
        text(full, Style::Body, caption + ": " + value, start);
        break;
      }
      case TPageLine::Caption: text(full, Style::Caption, doc.tables[line.table].caption, start); break;
      case TPageLine::Header:
      case TPageLine::Row: {
        const TReportTable& t = doc.tables[line.table];
        const std::vector<double>& w = L.widths[line.table];
        const bool header = line.kind == TPageLine::Header;
        // Right to left, x is the right edge of the next cell: in portrait it starts at 36 + 523 =
        // 559, and a first column of 100 points spans 459 to 559.
        double x = rtl ? x0 + usable : x0;
        for (size_t c = 0; c < w.size(); ++c) {
          const double left = rtl ? x - w[c] : x;
          const QRectF cell = rect(left, line.y, w[c], line.height);
          // Filled before the frame is drawn, or the grey would cover the rules.
          if (header) p.fillRect(cell, QColor(230, 230, 230));
          p.setPen(rule);
          p.drawRect(cell);
          p.setPen(Qt::black);
          const bool numeric = !header && c < t.numeric.size() && t.numeric[c];
          const std::string& shown = header ? t.titles[c] : t.rows[line.row][c];
          // Numbers stand at the right in both directions, so that their digits line up.
          text(cell, header ? Style::Bold : Style::Body, shown, numeric ? Qt::AlignRight : start, numeric);
          x = rtl ? left : x + w[c];
        }
        break;
      }
    }
  }
  const std::string number = std::to_string(page_index + 1) + " / " + std::to_string(PageCount());
  p.setPen(Qt::black);
  text(rect(x0, L.height - kMargin - kFoot + 4, usable, kFoot - 4), Style::Small, number, Qt::AlignHCenter, true);
}

// The resolution is set on the image as well as in k, so that fonts and geometry grow together. At
// 96 dpi k is 1.333 and a portrait page is 793 by 1123 pixels.
QImage TReportPages::PageImage(int page, int dpi) const {
  const double k = dpi / 72.0;
  QImage image(static_cast<int>(layout_->width * k + 0.5), static_cast<int>(layout_->height * k + 0.5),
               QImage::Format_RGB32);
  image.setDotsPerMeterX(static_cast<int>(dpi / 0.0254 + 0.5));
  image.setDotsPerMeterY(static_cast<int>(dpi / 0.0254 + 0.5));
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  Paint(p, page, k);
  return image;
}

std::string TReportPages::Pdf() const {
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(Q(layout_->doc.title));
    writer.setCreator("Quenda");
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(layout_->landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // The layout has its own 36-point margins; margins of the writer would shift the painter's
    // origin and add to them.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p;
    if (!p.begin(&writer)) return {};
    for (int i = 0; i < PageCount(); ++i) {
      if (i) writer.newPage();
      Paint(p, i, writer.resolution() / 72.0);
    }
    // Ending the painter finishes the PDF, so this must come before the bytes are copied.
    p.end();
  }
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

bool EnsureReportGui() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return true;
  if (QCoreApplication::instance()) return false;
  // Offscreen is chosen only when neither a platform nor a display is named in the environment.
  if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Qt keeps references to argc and argv, so they must live as long as the application does.
  static int argc = 1;
  static char name[] = "quenda-report";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = new QGuiApplication(argc, argv);  // lives as long as the process
  return app != nullptr;
}

}  // namespace quenda
