/*
 * Grid copies are offered to Qt's clipboard as a QMimeData object that stores the grid's own
 * format and merely lists the others. When a listed format is read, retrieveData asks the grid
 * clipboard for it, so the result reflects the copy selection held at that moment. Pasting goes
 * through OwnFormat and Text, which return nothing when the format is absent. Installing registers
 * one shared platform object, and SelectionAsBitmap supplies the picture by having the grid paint
 * its cells into an image.
 */
#include "grid/control/paint/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <algorithm>
#include <cstring>

#include "grid/control/grid_clipboard.h"
#include "grid/control/paint/qimage_canvas.h"

namespace quenda {

namespace detail_qtclip {

// On Windows Qt maps this to the registered clipboard format of that name.
const QString kOwnMime = QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(kGridClipboardFormat);
const QString kTextMime = QStringLiteral("text/plain");
const QString kHtmlMime = QStringLiteral("text/html");
// Qt's internal name for image data, which it converts to the system's picture formats.
const QString kImageMime = QStringLiteral("application/x-qt-image");

QString MimeOf(TGridClipboardKind kind) {
  switch (kind) {
    case ckText: return kTextMime;
    case ckHTML: return kHtmlMime;
    default: return kImageMime;
  }
}

// The HTML text between the offsets of the clipboard document's header.
QString HtmlFragment(const std::string& doc) {
  auto offset = [&](const char* key) -> size_t {
    size_t at = doc.find(key);
    // Up to ten characters are read as a decimal number, leading zeros included:
    // "StartFragment:0000000105" gives 105.
    return at == std::string::npos ? std::string::npos : std::stoul(doc.substr(at + std::strlen(key), 10));
  };
  size_t start = offset("StartFragment:"), end = offset("EndFragment:");
  // Missing, reversed or overlong offsets give an empty text. The offsets count bytes, so the text
  // is cut as bytes and decoded from UTF-8 afterwards.
  if (start == std::string::npos || end == std::string::npos || start > end || end > doc.size()) return {};
  return QString::fromUtf8(doc.data() + start, static_cast<qsizetype>(end - start));
}

// The offered copy: the own format is stored, the other kinds are made on request.
class TGridMimeData : public QMimeData {
 public:
  TGridMimeData(const std::string& json, const std::vector<TGridClipboardKind>& delayed) : delayed_(delayed) {
    // UTF-16 with its terminating null, as the own format is kept on the clipboard.
    QString text = QString::fromStdString(json);
    // The size is in bytes, two per UTF-16 unit with the terminator counted, so a text of two
    // units takes 6.
    QByteArray bytes(reinterpret_cast<const char*>(text.utf16()), (text.size() + 1) * 2);
    setData(kOwnMime, bytes);
  }
  QStringList formats() const override {
    // The base list holds the stored own format; the delayed kinds must be added, or programs
    // would not know they can ask for them.
    QStringList list = QMimeData::formats();
    for (TGridClipboardKind k : delayed_) list << MimeOf(k);
    return list;
  }
  bool hasFormat(const QString& mime) const override { return formats().contains(mime); }

 protected:
  // A delayed kind is rendered anew on each request, and an empty QVariant tells the reader there
  // is no data. Formats that are not delayed fall through to the stored data.
  QVariant retrieveData(const QString& mime, QMetaType type) const override {
    for (TGridClipboardKind k : delayed_) {
      if (MimeOf(k) != mime) continue;
      TMarluxGridClipboard& clip = GridClipboard();
      if (k == ckBitmap) {
        const TMarluxGridSelectionList* sel = clip.CopySelection();
        // The picture does not pass through RenderFormat, so the check for permission is made
        // here.
        if (!sel || !clip.AllowRender(ckBitmap)) return {};
        QImage image = SelectionAsBitmap(*sel, true);
        return image.isNull() ? QVariant() : QVariant(image);
      }
      std::optional<std::string> data = clip.RenderFormat(k);
      if (!data) return {};
      return k == ckHTML ? HtmlFragment(*data) : QString::fromStdString(*data);
    }
    return QMimeData::retrieveData(mime, type);
  }

 private:
  std::vector<TGridClipboardKind> delayed_;
};

class TQtGridClipboard : public TGridClipboardPlatform {
 public:
  void Offer(const std::string& OwnFormatJson, const std::vector<TGridClipboardKind>& Delayed) override {
    // The clipboard takes ownership of the object and deletes it when the content is replaced.
    QGuiApplication::clipboard()->setMimeData(new TGridMimeData(OwnFormatJson, Delayed));
  }
  std::optional<std::string> OwnFormat() override {
    const QMimeData* md = QGuiApplication::clipboard()->mimeData();
    if (!md || !md->hasFormat(kOwnMime)) return std::nullopt;
    QByteArray bytes = md->data(kOwnMime);
    // The byte count is halved to get UTF-16 units. The terminator written by TGridMimeData, and
    // any further nulls at the end, are then removed so they do not end up in the JSON.
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    while (!text.isEmpty() && text.back() == QChar(0)) text.chop(1);
    return text.toStdString();
  }
  std::optional<std::string> Text() override {
    const QMimeData* md = QGuiApplication::clipboard()->mimeData();
    if (!md || !md->hasText()) return std::nullopt;
    QString text = md->text();
    // An empty text counts as no text, so callers need not test for both.
    if (text.isEmpty()) return std::nullopt;
    return text.toStdString();
  }
  void SetText(const std::string& Text) override { QGuiApplication::clipboard()->setText(QString::fromStdString(Text)); }
  void Clear() override { QGuiApplication::clipboard()->clear(); }
};

TQtGridClipboard& Instance() {
  // Lives until the program ends, so the pointer given to the grid clipboard stays valid.
  static TQtGridClipboard clipboard;
  return clipboard;
}

}  // namespace detail_qtclip

void InstallQtGridClipboard() { SetGridClipboardPlatform(&detail_qtclip::Instance()); }

void UninstallQtGridClipboard() {
  // Another platform installed in the meantime is left in place.
  if (GridClipboardPlatform() == &detail_qtclip::Instance()) SetGridClipboardPlatform(nullptr);
}

QImage SelectionAsBitmap(const TMarluxGridSelectionList& SelectionList, bool WithHeader) {
  // Exactly 500 cells still give a picture. Title rows are not part of this count.
  if (SelectionList.Count() > 500) return {};
  TMarluxStringGrid& g = SelectionList.Grid();
  std::vector<int> cols;
  TMGClipBrdUtils::GetSelectionDataCols(SelectionList, cols);
  std::vector<int> rows;
  if (WithHeader)
    for (int r = 0; r < g.FixedRows(); ++r) rows.push_back(r);
  // A row is taken when it is visible and has a selected cell in one of the columns. The picture
  // is a full grid of these rows and columns, so unselected cells where they cross are painted
  // too.
  for (int r = SelectionList.MinCoord().Y; r <= SelectionList.MaxCoord().Y; ++r)
    if (g.IsRowVisible(r) &&
        std::any_of(cols.begin(), cols.end(), [&](int c) { return SelectionList.IsContainCell(c, r); }))
      rows.push_back(r);
  int width = 0, height = 0;
  for (int c : cols) width += std::max(0, g.GetColWidths(c));
  for (int r : rows) height += std::max(0, g.GetRowHeights(r));
  if (width <= 0 || height <= 0) return {};
  QImage image(width, height, QImage::Format_RGB32);
  // A new QImage has undefined pixels, so it is filled before painting.
  image.fill(Qt::white);
  {
    // The inner block ends the canvas, and with it the painter, before the image is returned.
    TQImageCanvas canvas(image);
    canvas.SetFont(g.Font);
    int y = 0;
    for (int r : rows) {
      int h = std::max(0, g.GetRowHeights(r)), x = width;
      for (int c : cols) {
        int w = std::max(0, g.GetColWidths(c));
        // Columns are placed from the right edge leftwards. With widths 30 and 50 the image is 80
        // wide: the first column covers 50 to 80 and the second 0 to 50.
        x -= w;
        g.PaintCell(canvas, c, r, TRect{x, y, x + w, y + h}, true);
      }
      y += h;
    }
  }
  return image;
}

}  // namespace quenda
