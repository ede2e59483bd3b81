// The paste wizard's work without its window: reading the clipboard, splitting, linking, pasting.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>

#include "grid/control/grid_col.h"
#include "grid/control/string_grid.h"
#include "grid/frames/dialogs/dialog_utils.h"
#include "grid/frames/dialogs/paste_wizard.h"

namespace quenda {

namespace detail_paste_import {

// Covers tab, line breaks and space but not NUL. The bytes of non-ASCII UTF-8 characters never
// match, whether char is signed (they are negative) or unsigned (they are above 32).
bool IsControl(char c) { return c >= 1 && c <= 32; }

// Qt names Windows clipboard formats by this pattern; other systems offer CSV as text/csv.
QString WindowsMime(const std::string& Format) {
  return QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(QString::fromStdString(Format));
}

class SystemClipboard : public TGridImportClipboard {
 public:
  std::optional<std::string> FormatText(const std::string& Format) override {
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime) return std::nullopt;
    // Only "CSV" has a second name to try; for other formats that entry is an empty string, which
    // the loop passes over.
    for (const QString& name : {WindowsMime(Format), Format == "CSV" ? QStringLiteral("text/csv") : QString()}) {
      // The bytes are converted with their full length, so embedded NULs survive.
      // ReadImportClipboard needs them to cut the file path out of the link data.
      if (!name.isEmpty() && mime->hasFormat(name)) return mime->data(name).toStdString();
    }
    return std::nullopt;
  }
  std::optional<std::string> Text() override {
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime) return std::nullopt;
    return mime->text().toStdString();
  }
  bool CanOpen() override { return QGuiApplication::clipboard() != nullptr; }
  void Clear() override { QGuiApplication::clipboard()->clear(); }
};

// Not owned: whoever installs a clipboard must keep it alive while it is in use. Null selects the
// system clipboard.
TGridImportClipboard* installed = nullptr;

// Drops NULs as well as blanks and line breaks at the end, so trailing empty lines of plain text
// never become rows.
std::string TrimRight(std::string S) {
  while (!S.empty() && (IsControl(S.back()) || S.back() == 0)) S.pop_back();
  return S;
}

}  // namespace detail_paste_import

TGridImportClipboard& GridImportClipboard() {
  static detail_paste_import::SystemClipboard system;
  return detail_paste_import::installed ? *detail_paste_import::installed : system;
}

void SetGridImportClipboard(TGridImportClipboard* Clipboard) { detail_paste_import::installed = Clipboard; }

// An object link starting with "Excel" decides the branch. In that branch missing text gives an
// empty TextData, while plain text that is missing gives no result at all; the caller shows a
// different message for each.
std::optional<TClipboardData> ReadImportClipboard(TGridImportClipboard& Clipboard) {
  if (!Clipboard.CanOpen()) return std::nullopt;
  TClipboardData data;
  std::optional<std::string> link = Clipboard.FormatText("ObjectLink");
  if (link && link->starts_with("Excel")) {
    std::optional<std::string> csv = Clipboard.FormatText("CSV");
    if (!csv) csv = Clipboard.Text();
    data.Source = csExcel;
    data.TextData = csv.value_or("");
    // "Excel" NUL path NUL range ...
    size_t first = link->find('\0');
    if (first != std::string::npos) {
      size_t second = link->find('\0', first + 1);
      // With "Excel", NUL, "C:\b.xls", NUL, "R1C1", first is 5 and second is 14, so 8 characters
      // are taken from position 6. Without a second NUL the path runs to the end.
      data.FilePath = link->substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    }
  } else {
    std::optional<std::string> text = Clipboard.Text();
    if (!text) return std::nullopt;
    data.TextData = detail_paste_import::TrimRight(*text);
  }
  return data;
}

// Each pass of the outer loop reads one field, then the blanks after it, then at most one
// delimiter. With commas, a,,b gives "a", "" and "b". A tab or space delimiter is itself swallowed
// as a blank, which is how a run of them counts as one.
std::vector<std::string> ParseImportLine(const std::string& Line, char Delimiter) {
  using detail_paste_import::IsControl;
  std::vector<std::string> fields;
  const size_t n = Line.size();
  size_t i = 0;
  while (i < n && IsControl(Line[i])) ++i;
  while (i < n) {
    std::string field;
    if (Line[i] == '"') {
      ++i;
      while (i < n) {
        if (Line[i] == '"') {
          // A doubled quote stands for one quote inside the field: "x ""y""",2 gives x "y" and
          // then 2. A field whose closing quote is absent runs to the end of the line.
          if (i + 1 < n && Line[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += Line[i++];
      }
    } else {
      // An unquoted field keeps the blanks before its delimiter, as in "a " from a ,b. Delimiter 0
      // skips the search and takes the rest of the line.
      size_t end = Delimiter ? Line.find(Delimiter, i) : std::string::npos;
      if (end == std::string::npos) end = n;
      field = Line.substr(i, end - i);
      i = end;
    }
    fields.push_back(std::move(field));
    while (i < n && IsControl(Line[i])) ++i;
    if (i < n && Delimiter && Line[i] == Delimiter) {
      // A delimiter as the last character leaves nothing for the loop to read, so the empty field
      // after it is added here: "a," gives "a" and "".
      if (i + 1 == n) fields.emplace_back();
      ++i;
      while (i < n && IsControl(Line[i])) ++i;
    }
  }
  return fields;
}

// ---- the import ----------------------------------------------------------------------------------

TGridTextImport::TGridTextImport(TMarluxStringGrid& Target, TClipboardData Data)
    : target_(Target), data_(std::move(Data)) {
  // Reads the member, because Data has already been moved from.
  SetText(data_.TextData);
}

// Accepts both LF and CRLF. "a\r\n\r\nb\n" gives "a", "" and "b": empty lines inside the text
// stay, but the final line break adds none. Split and the links are left as they were, so the
// caller has to split again.
void TGridTextImport::SetText(const std::string& Text) {
  Lines.clear();
  size_t start = 0;
  while (start < Text.size()) {
    size_t end = Text.find('\n', start);
    std::string line = Text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    Lines.push_back(std::move(line));
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

void TGridTextImport::InsertLine(int Index) {
  // An index equal to the number of lines appends.
  Index = std::clamp(Index, 0, static_cast<int>(Lines.size()));
  Lines.insert(Lines.begin() + Index, std::string());
}

void TGridTextImport::DeleteLine(int Index) {
  if (Index >= 0 && Index < static_cast<int>(Lines.size())) Lines.erase(Lines.begin() + Index);
}

bool TGridTextImport::RefreshFromClipboard(const std::string& Text) {
  // The new text goes through the same line splitting before it is compared, so a difference in
  // line endings alone is no change.
  TGridTextImport probe(target_, {});
  probe.SetText(Text);
  if (probe.Lines == Lines) return false;
  Lines = std::move(probe.Lines);
  return true;
}

char TGridTextImport::DelimiterChar() const {
  switch (Delimiter) {
    case idTab: return '\t';
    case idSpace: return ' ';
    case idComma: return ',';
    case idSemicolon: return ';';
    // Without a character the result is 0, which makes ParseImportLine return each line as a
    // single field.
    case idOther: return OtherDelimiter.empty() ? 0 : OtherDelimiter[0];
  }
  return 0;
}

void TGridTextImport::DoSplit() {
  Split.clear();
  SplitColCount = 1;
  int first = StartFrom - 1;
  // StartFrom counts from 1. A start beyond the text falls back to the first line: with 3 lines,
  // StartFrom 5 gives index 4 and then 0.
  if (first < 0 || first >= static_cast<int>(Lines.size())) first = 0;
  const char delimiter = DelimiterChar();
  for (int i = first; i < static_cast<int>(Lines.size()); ++i) {
    std::vector<std::string> row = ParseImportLine(Lines[static_cast<size_t>(i)], delimiter);
    row.insert(row.begin(), std::to_string(i));
    // Rows keep their own lengths; only the widest sets the count. If the longest line is a,b,c
    // this is 4, and FieldCount() is 3. With no lines it stays 1, meaning no fields.
    SplitColCount = std::max(SplitColCount, static_cast<int>(row.size()));
    Split.push_back(std::move(row));
  }
}

namespace detail_paste_import {
// A row with no cells from From onward counts as empty too.
bool RowEmpty(const std::vector<std::string>& Row, size_t From) {
  for (size_t c = From; c < Row.size(); ++c)
    if (Row[c].find_first_not_of(" \t") != std::string::npos) return false;
  return true;
}
}  // namespace detail_paste_import

void TGridTextImport::DeleteEmptySplitRows() {
  // Starts at column 1, since the line index in column 0 is never blank. Only Split changes;
  // ChainRows follows at the next BuildLinks.
  std::erase_if(Split, [](const auto& Row) { return detail_paste_import::RowEmpty(Row, 1); });
}

void TGridTextImport::DeleteEmptyChainRows() {
  // Chain rows carry no index, so the test starts at 0. BuildLinks fills ChainRows from Split
  // again, which brings removed rows back.
  std::erase_if(ChainRows, [](const auto& Row) { return detail_paste_import::RowEmpty(Row, 0); });
}

bool TGridTextImport::AddRowsAllowed() const {
  return target_.KeyEvents.AddOnKeyDown && target_.ClipboardOptions.AllowAddRowOnPaste;
}

// Needs a current Split. It rebuilds the rows and every link from scratch, so links set by hand
// are lost on each call.
void TGridTextImport::BuildLinks() {
  const int fields = FieldCount();
  // Drops the index column and pads to the full width: with 3 fields, {"0","a"} becomes
  // {"a","",""}.
  auto field_row = [fields](const std::vector<std::string>& Row) {
    std::vector<std::string> out(static_cast<size_t>(fields));
    for (int c = 0; c < fields && c + 1 < static_cast<int>(Row.size()); ++c)
      out[static_cast<size_t>(c)] = Row[static_cast<size_t>(c + 1)];
    return out;
  };
  ChainHeader.assign(static_cast<size_t>(fields), std::string());
  ChainRows.clear();
  for (size_t i = 0; i < Split.size(); ++i) {
    if (HeaderFirstRow && i == 0)
      ChainHeader = field_row(Split[i]);
    else
      ChainRows.push_back(field_row(Split[i]));
  }
  Links.assign(static_cast<size_t>(fields), -1);
  LinkTitles.assign(static_cast<size_t>(fields), std::string());
  NoData = true;
  if (HeaderFirstRow) {
    for (int c = 0; c < fields; ++c) {
      if (TMarluxGridCol* col = target_.ColByTitle(ChainHeader[static_cast<size_t>(c)])) {
        SetLink(c, col->ColIndex());
        NoData = false;
      }
    }
  } else if (fields == 1) {
    // NoData stays true for a single field although it gets a link, which is why Finish answers
    // with AnyLink and not with NoData.
    SetLink(0, target_.Col());
  } else {
    for (int c = 0; c < fields; ++c) {
      // Fields that would fall past the grid's last column stay unlinked: at column 3 of 5, four
      // fields get 3, 4, -1, -1.
      if (target_.Col() + c < target_.ColCount()) {
        SetLink(c, target_.Col() + c);
        NoData = false;
      }
    }
  }
}

void TGridTextImport::SetLink(int FieldCol, int TargetCol) {
  if (FieldCol < 0 || FieldCol >= static_cast<int>(Links.size())) return;
  TMarluxGridCol* col = TargetCol >= 0 ? target_.GetColObject(TargetCol) : nullptr;
  // Index and title are set together, so a column the grid does not return leaves the field
  // unlinked and untitled.
  Links[static_cast<size_t>(FieldCol)] = col ? TargetCol : -1;
  LinkTitles[static_cast<size_t>(FieldCol)] = col ? col->Title() : std::string();
}

bool TGridTextImport::AnyLink() const {
  return std::any_of(Links.begin(), Links.end(), [](int l) { return l >= 0; });
}

// Searches once; later calls keep the delimiter in force and only split and link again.
void TGridTextImport::DelimiterSearch() {
  if (DelimiterDiscovered) {
    DoSplit();
    BuildLinks();
    return;
  }
  for (TImportDelimiter d : {idTab, idComma, idSemicolon, idSpace}) {
    Delimiter = d;
    DoSplit();
    // More than 2 columns means the index and at least two fields in some line. "a b,c d" stops at
    // the comma, before space is tried. If nothing splits the text, space remains chosen.
    if (SplitColCount > 2) break;
  }
  BuildLinks();
  DelimiterDiscovered = true;
}

// The first call tries the first row as titles and, if no title matches a grid column, falls back
// to linking by position. Later calls keep the current HeaderFirstRow.
void TGridTextImport::LinkSearch() {
  if (!ChainDiscovered) {
    HeaderFirstRow = true;
    BuildLinks();
    if (NoData) HeaderFirstRow = false;
    ChainDiscovered = true;
  }
  BuildLinks();
}

// The delimiter search has to come first, because the links are built from its split.
bool TGridTextImport::Finish() {
  if (NoData) {
    if (!DelimiterDiscovered) DelimiterSearch();
    if (!ChainDiscovered) LinkSearch();
  }
  return AnyLink();
}

int TGridTextImport::Paste() {
  TMarluxStringGrid& g = target_;
  int row = AddRows && AddRowsAllowed() ? g.GetLastEmptyRow(true, true) : g.Row();
  int last_pasted = -1, written = 0;
  InUserUpdate(g, true, [&] {
    // The target row must exist before its cells are read, so rows are added first; the loop ends
    // because AddRow raises LastDataRow.
    for (const std::vector<std::string>& values : ChainRows) {
      while (row > g.LastDataRow()) g.AddRow();
      for (size_t c = 0; c < Links.size(); ++c) {
        const int target_col = Links[c];
        if (target_col < 0) continue;
        std::string value = c < values.size() ? values[c] : std::string();
        bool allow = true, allow_add = g.ClipboardOptions.AllowAddRowOnPaste;
        // The handler runs before the write and gets the cell's present content along with the new
        // value; allow decides whether the cell is written.
        if (g.OnPasteCell) g.OnPasteCell(g.SelectionList(), target_col, row, g.GetCells(target_col, row), value, allow, allow_add);
        if (allow) g.ChangeCell(target_col, row, true, value);
      }
      last_pasted = row;
      ++written;
      // Stops before the next pass could add a row. From row 9 with last data row 10, five rows of
      // input write rows 9 and 10 and return 2.
      if (row == g.LastDataRow() && !g.ClipboardOptions.AllowAddRowOnPaste) break;
      ++row;
    }
  });
  // The last row written becomes current, the grid's last row too: appended rows always end
  // there, and the row before it would leave the cursor short of what was pasted.
  if (last_pasted >= 0) g.SetRow(last_pasted);
  return written;
}

}  // namespace quenda
