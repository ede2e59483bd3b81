/*
 * Moves grid cells to and from the platform clipboard as plain text, HTML and a JSON document that
 * also describes columns, rows and the source grid. On copy, the program-wide clipboard object
 * keeps its own copy of the selection, renders the texts and offers them to the platform. On
 * paste, the JSON document is tried first and its columns are matched to the target grid; if it
 * does not apply, plain text is split into lines and fields and written from the current cell on.
 * Both ways write through PasteCellValue, which records the pasted cells. After a cut, the source
 * is emptied only once the paste has written something, and that record protects cells pasted over
 * the cut area.
 */
#include "grid/control/grid_clipboard.h"

#include <cxxabi.h>
#include <unistd.h>

#include <algorithm>
#include <boost/json.hpp>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "common/text_util.h"
#include "grid/control/grid_colors.h"
#include "grid/control/grid_startup.h"

namespace quenda {

namespace detail_clip {

// Holds a pointer that is not owned and stays null until the program sets a platform, so code
// using it has to test for null.
TGridClipboardPlatform*& PlatformSlot() {
  static TGridClipboardPlatform* platform = nullptr;
  return platform;
}

std::unique_ptr<TMarluxGridClipboard>& ClipboardSlot() {
  static std::unique_ptr<TMarluxGridClipboard> slot;
  return slot;
}

std::string Trimmed(const std::string& s) { return std::string(TrimView(s)); }

// Drops spaces, tabs, line breaks and other control characters at the end. The unsigned cast
// matters: where char is signed, UTF-8 bytes above 127 would be negative, count as below a space
// and be cut off.
std::string TrimRight(std::string s) {
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.pop_back();
  return s;
}

// Six hex digits in the order red, green, blue, without a leading "#": 255, 128, 0 gives "ff8000".
// With the final zero byte that takes 7 of the 8 bytes in the buffer.
std::string ColorText(TColor color) {
  TColor rgb = ColorToRGB(color);
  char buf[8];
  std::snprintf(buf, sizeof buf, "%.2x%.2x%.2x", ColorRed(rgb), ColorGreen(rgb), ColorBlue(rgb));
  return buf;
}

// Maps a font size to a step of the HTML size attribute. The sign is dropped first, so -11 is
// treated as 11 and gives 4.
int HtmlFontSize(int points) {
  points = std::abs(points);
  if (points <= 8) return 2;
  if (points <= 10) return 3;
  if (points <= 12) return 4;
  if (points <= 17) return 5;
  if (points <= 23) return 6;
  if (points <= 35) return 7;
  return 8;
}

std::string FontElement(const TGridFont& font, TColor color, int size, bool bold, const std::string& text) {
  std::string body = bold ? "<b>" + GridHtmlText(text) + "</b>" : GridHtmlText(text);
  return "<font face=\"" + GridHtmlText(font.Name) + "\" color=\"#" + ColorText(color) + "\" size=\"" +
         std::to_string(HtmlFontSize(size)) + "\">" + body + "</font>";
}

// Gives the readable name of the row's class, or the mangled name if demangling fails. The
// demangled buffer is allocated with malloc, so it must be released with free after it has been
// copied into the string.
std::string RowClassName(const TMarluxGridRow& row) {
  const char* mangled = typeid(row).name();
  int status = 0;
  char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string r = status == 0 && name ? name : mangled;
  std::free(name);
  return r;
}

// The visible fixed columns of a grid.
std::vector<int> FixedCols(const TMarluxStringGrid& g) {
  std::vector<int> r;
  for (int c = 0; c < g.FixedCols() && c < g.ColCount(); ++c)
    if (g.GetColObject(c)->Visible()) r.push_back(c);
  return r;
}

}  // namespace detail_clip

std::string GridHtmlText(const std::string& Text) { return HtmlEscaped(Text); }

void SetGridClipboardPlatform(TGridClipboardPlatform* Platform) { detail_clip::PlatformSlot() = Platform; }
TGridClipboardPlatform* GridClipboardPlatform() { return detail_clip::PlatformSlot(); }

// Returned by reference so that the program can assign its hook. While it is unset, AllowRender
// permits the formats of a held copy.
TGridAllowRenderFormat& GridAllowRenderFormat() {
  static TGridAllowRenderFormat hook;
  return hook;
}

// ---- pasted text ---------------------------------------------------------------------------------

std::vector<std::vector<std::string>> SplitPasteText(const std::string& Text) {
  // Starts with one line holding one empty field, so lines.back().back() is valid from the first
  // character, and empty text yields one empty field. For example, a, tab, "b""c", line break, d
  // gives two lines: the first with the fields a and b"c, the second with d.
  std::vector<std::vector<std::string>> lines(1, std::vector<std::string>(1));
  bool quoted = false;
  for (size_t i = 0; i < Text.size(); ++i) {
    char c = Text[i];
    // Fetched anew for each character, because adding a field or a line below can move the strings
    // and leave an older reference dangling.
    std::string& value = lines.back().back();
    if (quoted) {
      // Inside quotes a doubled quote stands for one quote, and the index skips its second half.
      // Tabs and line breaks are kept as text until the closing quote.
      if (c == '"' && i + 1 < Text.size() && Text[i + 1] == '"') {
        value += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        value += c;
      }
    } else if (c == '"' && value.empty()) {
      quoted = true;
    } else if (c == '\t') {
      lines.back().emplace_back();
    } else if (c == '\r' || c == '\n') {
      // A carriage return followed by a line feed is one break, not two; either character alone
      // also ends the line.
      if (c == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
      lines.emplace_back(1);
    } else {
      value += c;
    }
  }
  return lines;
}

// ---- document columns ------------------------------------------------------------------------------

void TMGClipBrdCol::SetColObj(TMarluxGridCol* Value) {
  // The name, title and width are copied so that the document can be written out without the
  // column object. A null value only unbinds the column and leaves the copied texts as they are.
  col_obj_ = Value;
  if (!Value) return;
  ColName = Value->Name();
  ColCaption = Value->Title();
  ColWidth = Value->Width();
}

bool TMGClipBrdCol::ChainColObj(TMarluxStringGrid& AGrid) {
  // Binds the document column to a column of the given grid, by name first. Titles are tried only
  // after no name in the whole grid has matched, so an equal title further left cannot win over an
  // equal name. The old binding is cleared first, and false means the grid has no such column.
  col_obj_ = nullptr;
  for (int c = 0; c < AGrid.ColCount() && !col_obj_; ++c)
    if (SameText(AGrid.GetColObject(c)->Name(), ColName)) col_obj_ = AGrid.GetColObject(c);
  for (int c = 0; c < AGrid.ColCount() && !col_obj_; ++c)
    if (SameText(AGrid.GetColObject(c)->Title(), ColCaption)) col_obj_ = AGrid.GetColObject(c);
  return col_obj_ != nullptr;
}

// ---- the forms of a selection ------------------------------------------------------------------------

void TMGClipBrdUtils::GetSelectionDataCols(const TMarluxGridSelectionList& SelectionList,
                                           std::vector<int>& ColsHaveData) {
  // Appends, in grid order, the visible columns that have at least one selected, non-empty cell in
  // a visible row. A selected column that is blank throughout is therefore left out of the copied
  // forms that use this list. The search in a column ends at its first hit, and columns already in
  // the list are not added twice.
  TMarluxStringGrid& g = SelectionList.Grid();
  TGridCoord lo = SelectionList.MinCoord(), hi = SelectionList.MaxCoord();
  for (int c = std::max(lo.X, 0); c <= hi.X && c < g.ColCount(); ++c) {
    if (!g.GetColObject(c)->Visible() || std::find(ColsHaveData.begin(), ColsHaveData.end(), c) != ColsHaveData.end())
      continue;
    for (int r = lo.Y; r <= hi.Y; ++r)
      if (g.IsRowVisible(r) && SelectionList.IsContainCell(c, r) && !g.GetDisplayCell(c, r).empty()) {
        ColsHaveData.push_back(c);
        break;
      }
  }
}

std::string TMGClipBrdUtils::SelectionAsText(const TMarluxGridSelectionList& SelectionList, bool WithHeader,
                                             int LimitRows) {
  using detail_clip::Trimmed;
  TMarluxStringGrid& g = SelectionList.Grid();
  std::vector<int> data;
  GetSelectionDataCols(SelectionList, data);
  const std::vector<int> fixed = WithHeader ? detail_clip::FixedCols(g) : std::vector<int>{};
  const int lo_col = SelectionList.MinCoord().X;
  auto tab = [&](int c) { return c > lo_col ? "\t" : ""; };
  std::vector<std::string> lines;
  if (WithHeader) {
    std::string line;
    for (int c : fixed) line += tab(c) + g.GetColObject(c)->Title();
    line += "\t";
    for (int c : data) line += tab(c) + g.GetColObject(c)->Title();
    if (!TrimView(line).empty()) lines.push_back(line);
  }
  for (int r = SelectionList.MinCoord().Y; r <= SelectionList.MaxCoord().Y; ++r) {
    if (!g.IsRowVisible(r)) continue;
    std::string line, head;
    for (int c : fixed) head += tab(c) + (SelectionList.IsContainCell(c, r) ? Trimmed(g.GetDisplayCell(c, r)) : "");
    if (!head.empty()) line = head + "\t";
    for (int c : data)
      if (SelectionList.IsContainCell(c, r)) line += tab(c) + Trimmed(g.GetDisplayCell(c, r));
    lines.push_back(line);
    // The header line counts towards the limit: LimitRows 3 with a header gives the header and two
    // rows. Zero or less means no limit.
    if (LimitRows > 0 && static_cast<int>(lines.size()) >= LimitRows) break;
  }
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
  // Trimming the whole text removes the empty lines and tabs left by blank rows at the end of the
  // selection.
  return detail_clip::TrimRight(text);
}

std::string TMGClipBrdUtils::SelectionAsHTML(const TMarluxGridSelectionList& SelectionList, bool WithHeader) {
  using namespace detail_clip;
  TMarluxStringGrid& g = SelectionList.Grid();
  std::vector<int> data;
  GetSelectionDataCols(SelectionList, data);
  const std::vector<int> fixed = WithHeader ? FixedCols(g) : std::vector<int>{};
  // The table is 3 pixels wider than its data columns together: widths of 100 and 80 give 183.
  int width = 3;
  for (int c : data) width += g.GetColWidths(c);
  std::vector<std::string> lines = {"<HTML dir=rtl>", "  <HEAD>", "  </head>", "  <body>"};
  lines.push_back("  <Table bgcolor = " + ColorText(clBlack) + " Width=\"" + std::to_string(width) + "px\" align = " +
                  (g.RightToLeft ? "right" : "left") + " CELLPADDING=3>");
  // Resolved to a real colour once, because the title cells and fixed cells use it both as
  // background and as the base for a contrasting font colour.
  const TColor fixed_color = ResolveThemeColor(ResolveGridColor(2, g.FixedColor));
  auto title_cell = [&](int c) {
    std::string title = g.GetColObject(c)->Title();
    return " <td width=\"600px\"> <p align = center ><strong> " +
           FontElement(g.Font, ContrastFontColor(g.Font.Color, fixed_color, fixed_color), g.Font.Size, true,
                       title.empty() ? " " : title) +
           " </strong></p></td>";
  };
  if (WithHeader) {
    std::string line = "       <TR BGCOLOR = " + ColorText(fixed_color) + " >";
    for (int c : fixed) line += title_cell(c);
    for (int c : data) line += title_cell(c);
    lines.push_back(line);
    lines.push_back("       </TR>");
  }
  int written = 0;
  for (int r = SelectionList.MinCoord().Y; r <= SelectionList.MaxCoord().Y; ++r) {
    // Hidden rows and rows without a selected data cell are passed over before the counter is
    // raised. The striping below thus alternates over the rows written, not over grid row numbers.
    if (!g.IsRowVisible(r) ||
        std::none_of(data.begin(), data.end(), [&](int c) { return SelectionList.IsContainCell(c, r); }))
      continue;
    ++written;
    std::string line = "       <TR>";
    for (int c : fixed) {
      std::string text = SelectionList.IsContainCell(c, r) ? g.GetDisplayCell(c, r) : "";
      line += " <td bgcolor=\" " + ColorText(fixed_color) + "\" width=\"" + std::to_string(g.GetColWidths(c)) +
              "px\"> <p align = center > " +
              FontElement(g.Font, ContrastFontColor(g.Font.Color, fixed_color, fixed_color), g.Font.Size, true,
                          text.empty() ? " " : text) +
              " </p></td>";
    }
    for (int c : data) {
      if (!SelectionList.IsContainCell(c, r)) continue;
      TColor back = written % 2 == 1 ? ResolveGridColor(1, g.SecoundRowColor) : ResolveGridColor(0, g.FirstRowColor);
      // Size, weight and colours start from the grid's defaults for each cell and are local, so
      // what ApplyCellLegend sets for one cell does not carry over to the next.
      int size = g.Font.Size;
      bool bold = g.Font.Bold;
      TColor font = g.Font.Color;
      g.ApplyCellLegend(c, r, size, bold, font, back, false);
      // Must follow ApplyCellLegend, since the background it leaves is the one written out and the
      // one the font colour has to contrast with.
      back = ResolveThemeColor(back);
      std::string text = g.GetDisplayCell(c, r);
      line += " <td bgcolor=\" " + ColorText(back) + "\" width=\"" + std::to_string(g.GetColWidths(c)) +
              "px\"> <p align = center > " +
              FontElement(g.Font, ContrastFontColor(font, back, back), size, bold, text.empty() ? " " : text) +
              " </p></td>";
    }
    lines.push_back(line);
    lines.push_back("       </TR>");
  }
  lines.insert(lines.end(), {"     </Table>", "  </body>", "</html>"});
  std::string html;
  for (size_t i = 0; i < lines.size(); ++i) html += (i ? "\r\n" : "") + lines[i];
  // The header has a fixed length: ten digits per offset.
  auto header = [](size_t start, size_t end) {
    char buf[160];
    std::snprintf(buf, sizeof buf,
                  "Version:1.0\r\nStartHTML:-1\r\nEndHTML:-1\r\nStartFragment:%010zu\r\nEndFragment:%010zu\r\n", start,
                  end);
    return std::string(buf);
  };
  // Offsets count bytes from the start of the header itself, so its length is measured with dummy
  // values first; the fixed digits keep it the same with the real ones. The header is 89 bytes
  // long, so 500 bytes of HTML get start 89 and end 589. The final line break lies outside the
  // fragment.
  size_t start = header(0, 0).size();
  return header(start, start + html.size()) + html + "\r\n";
}

std::string TMGClipBrdUtils::SelectionAsJSON(const TMarluxGridSelectionList& SelectionList, bool IsCut) {
  TMGClipBrdGrid doc;
  doc.FillFromSelection(SelectionList);
  // Set after the fill, which does not touch this flag.
  doc.IsCut = IsCut;
  return doc.AsJson();
}

// ---- the document -----------------------------------------------------------------------------------

void TMGClipBrdGrid::FillFromSelection(const TMarluxGridSelectionList& Selection) {
  TMarluxStringGrid& g = Selection.Grid();
  grid_ = &g;
  GridName = g.Name();
  GridTitle = g.GridTitle;
  ParentFormName = g.ParentForm ? g.ParentForm->Name : "";
  ParentFormCaption = g.ParentForm ? g.ParentForm->Caption : "";
  // The grid is named by a number from the clipboard object, not by its address, and the process
  // id is stored beside it. ReadJson needs both to find the source grid again.
  GridHandle = GridClipboard().HandleOf(&g);
  AppHandle = static_cast<int>(getpid());
  if (g.SaveOptions()) {
    WindowID = g.SaveOptions()->SaveParameters.WindowID;
    SubWindowID = g.SaveOptions()->SaveParameters.SubWindowID;
  }
  Cols.clear();
  Data.clear();
  std::vector<int> cols;
  // With whole rows selected, the data columns that are not hidden all go in, even blank ones, so
  // a pasted row also carries its empty cells. Otherwise only columns with selected text are
  // taken.
  if (g.SelectedRows().Count() == 0) {
    TMGClipBrdUtils::GetSelectionDataCols(Selection, cols);
  } else {
    for (int c = 0; c < g.ColCount(); ++c)
      if (g.GetColObject(c)->IsDataCol() && !g.GetColObject(c)->Hidden()) cols.push_back(c);
  }
  for (int c : cols) {
    Cols.push_back(std::make_unique<TMGClipBrdCol>());
    Cols.back()->SetColObj(g.GetColObject(c));
    Cols.back()->Idx = static_cast<int>(Cols.size()) - 1;
  }
  for (int r = Selection.MinCoord().Y; r <= Selection.MaxCoord().Y; ++r) {
    if (!g.IsRowVisible(r)) continue;
    TMarluxGridRow* row = g.GetRowObject(r);
    TMGClipBrdRowData d;
    // Each row gets exactly one value per column, with "" for a cell outside the selection.
    // DoPasteToGrid relies on this, as it finds a value by the column's Idx.
    for (int c : cols) d.Values.push_back(Selection.IsContainCell(c, r) ? g.GetDisplayCell(c, r) : "");
    d.Row = r;
    d.Num = row->VisibleNum;
    d.ID = row->ID;
    d.RefID = row->RefID;
    d.RowClassName = detail_clip::RowClassName(*row);
    Data.push_back(std::move(d));
  }
}

// The key names must match those in ReadJson. A key renamed on one side only raises no error
// there; the member is simply read as "", 0 or false.
std::string TMGClipBrdGrid::AsJson() const {
  namespace json = boost::json;
  json::object o;
  o["GridProp"] = json::object{{"GridName", GridName},
                               {"GridTitle", GridTitle},
                               {"ParentFormName", ParentFormName},
                               {"ParentFormCaption", ParentFormCaption},
                               {"GridHandle", GridHandle},
                               {"ParentFormHandle", ParentFormHandle},
                               {"AppHandle", AppHandle},
                               {"WindowID", WindowID},
                               {"SubWindowID", SubWindowID}};
  json::array fields;
  for (const auto& c : Cols)
    fields.push_back(json::object{{"ColName", c->ColName}, {"ColCaption", c->ColCaption}, {"ColWidth", c->ColWidth}});
  o["Fields"] = std::move(fields);
  json::array rows;
  for (const TMGClipBrdRowData& d : Data) {
    json::array values;
    for (const std::string& v : d.Values) values.push_back(json::string(v));
    rows.push_back(json::object{{"Row", d.Row},
                                {"Num", d.Num},
                                {"ID", d.ID},
                                {"RefID", d.RefID},
                                {"Data", std::move(values)},
                                {"RowClassName", d.RowClassName}});
  }
  o["Data"] = std::move(rows);
  o["IsCut"] = IsCut;
  return json::serialize(o);
}

// Malformed text, or JSON whose top level is not an object, gives false without an exception and
// leaves the document unchanged. PasteFromMGGridFormat passes that false on, so the shortcut can
// fall back to plain text.
bool TMGClipBrdGrid::SetAsJson(const std::string& Json) {
  boost::system::error_code ec;
  boost::json::value v = boost::json::parse(Json, ec);
  if (ec || !v.is_object()) return false;
  ReadJson(v.as_object());
  return true;
}

void TMGClipBrdGrid::ReadJson(const boost::json::object& o) {
  namespace json = boost::json;
  // A missing key or a value of another type reads as "" here and as 0 in the integer reader
  // below, so a partial document still loads.
  auto text = [](const json::object& obj, const char* key) -> std::string {
    const json::value* v = obj.if_contains(key);
    return v && v->is_string() ? std::string(v->as_string()) : std::string();
  };
  auto integer = [](const json::object& obj, const char* key) -> int {
    const json::value* v = obj.if_contains(key);
    return v && v->is_int64() ? static_cast<int>(v->as_int64()) : 0;
  };
  if (const json::value* p = o.if_contains("GridProp"); p && p->is_object()) {
    const json::object& prop = p->as_object();
    GridName = text(prop, "GridName");
    GridTitle = text(prop, "GridTitle");
    ParentFormName = text(prop, "ParentFormName");
    ParentFormCaption = text(prop, "ParentFormCaption");
    GridHandle = integer(prop, "GridHandle");
    ParentFormHandle = integer(prop, "ParentFormHandle");
    AppHandle = integer(prop, "AppHandle");
    WindowID = integer(prop, "WindowID");
    SubWindowID = integer(prop, "SubWindowID");
  }
  // A handle names a grid only inside the process that wrote it.
  IsSameApp = AppHandle == static_cast<int>(getpid());
  SrcGrid = nullptr;
  // The lookup avoids creating the clipboard object just to ask it. SrcGrid stays null if the
  // source grid is gone or belongs to another process.
  if (IsSameApp) SrcGrid = GridClipboardExists() ? GridClipboard().GridByHandle(GridHandle) : nullptr;
  // Compares with the target grid, so SetGrid has to be called before SetAsJson; otherwise this is
  // false even for a paste into the source grid.
  IsSameGrid = SrcGrid && SrcGrid == grid_;
  Cols.clear();
  if (const json::value* f = o.if_contains("Fields"); f && f->is_array())
    for (const json::value& item : f->as_array()) {
      if (!item.is_object()) continue;
      auto col = std::make_unique<TMGClipBrdCol>();
      col->ColName = text(item.as_object(), "ColName");
      col->ColCaption = text(item.as_object(), "ColCaption");
      col->ColWidth = integer(item.as_object(), "ColWidth");
      col->Idx = static_cast<int>(Cols.size());
      Cols.push_back(std::move(col));
    }
  Data.clear();
  if (const json::value* d = o.if_contains("Data"); d && d->is_array())
    for (const json::value& item : d->as_array()) {
      if (!item.is_object()) continue;
      const json::object& row = item.as_object();
      TMGClipBrdRowData r;
      r.Row = integer(row, "Row");
      r.Num = integer(row, "Num");
      r.ID = integer(row, "ID");
      r.RefID = integer(row, "RefID");
      r.RowClassName = text(row, "RowClassName");
      // A value that is not a string becomes "" instead of being skipped, which keeps the later
      // values at their column's index.
      if (const json::value* values = row.if_contains("Data"); values && values->is_array())
        for (const json::value& v : values->as_array()) r.Values.push_back(v.is_string() ? std::string(v.as_string()) : "");
      Data.push_back(std::move(r));
    }
  const json::value* cut = o.if_contains("IsCut");
  IsCut = cut && cut->is_bool() && cut->as_bool();
}

// The result tells whether the paste has been dealt with, not whether anything was written. False
// asks the caller to paste plain text instead. A refusal by the host returns true, so that the
// refused data does not come in as text after all. The number of written cells goes to Pasted.
bool TMGClipBrdGrid::DoPasteToGrid(int* Pasted) {
  if (Pasted) *Pasted = 0;
  // One cell or one column goes in as plain text, at the current cell.
  if (!grid_ || Cols.size() < 2 || Data.empty()) return false;
  TMarluxStringGrid& g = *grid_;
  std::vector<TMGClipBrdCol*> bound;
  for (const auto& c : Cols)
    if (c->ChainColObj(g)) bound.push_back(c.get());
  // None of the document's columns is in this grid: it goes in as text at the current cell.
  if (bound.empty()) return false;
  std::string simple;
  bool allow = true;
  TGridPasteMethod method = pmPasteAsOrginalOrder;
  TGridPasteNoColMethod no_col = pncSkipCol;
  // The host hears whether the data was cut, so that it can tell a move from a copy.
  if (g.OnBeforePasteTrigger) g.OnBeforePasteTrigger(g, psMarluxGrid, IsCut ? pmdCut : pmdCopy, simple, allow, method, no_col);
  if (!allow) return true;
  auto key = [&](const TMGClipBrdCol* c) {
    switch (method) {
      case pmPasteAsOrginalOrder: return c->ColObj()->OrginalIndex >= 0 ? c->ColObj()->OrginalIndex : c->ColObj()->ColIndex();
      case pmPasteAsUserOrder: return c->ColObj()->ColIndex();
      default: return c->Idx;  // the source's column objects are not known here: the document's order
    }
  };
  // The order decides only which cell of a line is written first; each value is still looked up by
  // Idx and lands in its own column. Columns with equal keys stay in document order.
  std::stable_sort(bound.begin(), bound.end(), [&](auto* a, auto* b) { return key(a) < key(b); });
  int written = 0;
  g.SetPastingMode(true);
  try {
    int row = g.Row();
    for (size_t line = 0; line < Data.size(); ++line) {
      // Reset for each line and passed by reference to PasteCellValue, where the host's hook can
      // change it. Its state after the line's last cell decides whether a row may be added for the
      // next line.
      bool add_row = g.ClipboardOptions.AllowAddRowOnPaste;
      TMarluxGridRow* row_obj = g.GetRowObject(row);
      for (TMGClipBrdCol* c : bound) {
        const std::vector<std::string>& values = Data[line].Values;
        std::string value = c->Idx >= 0 && c->Idx < static_cast<int>(values.size()) ? values[c->Idx] : "";
        // The row number is read from the row object before each write, so the line stays with its
        // row if an earlier write moved it.
        if (g.PasteCellValue(this, c->ColObj()->ColIndex(), row_obj ? row_obj->Row() : row, value, add_row)) ++written;
      }
      if (row_obj) row = row_obj->Row();
      // Leaving before the next row is looked up keeps the last line from adding an empty row to
      // the grid.
      if (line + 1 == Data.size()) break;
      int next = g.GetNextVisibleRow(row, -1);
      if (next < 0) {
        if (!add_row) break;  // the lines past the last row are dropped
        next = g.AddRow();
      }
      row = next;
    }
  } catch (...) {
    // The pasting mode must not outlast a failed paste, so it is ended before the exception goes
    // on.
    g.SetPastingMode(false);
    throw;
  }
  g.SetPastingMode(false);
  if (g.OnAfterPasteTrigger) g.OnAfterPasteTrigger(g, "", psMarluxGrid);
  g.Invalidate();
  if (Pasted) *Pasted = written;
  return true;
}

bool TMGClipBrdUtils::PasteFromMGGridFormat(TMarluxStringGrid& AGrid) {
  TGridClipboardPlatform* platform = GridClipboardPlatform();
  std::optional<std::string> json = platform ? platform->OwnFormat() : std::nullopt;
  if (!json) return false;
  TMGClipBrdGrid doc;
  // Has to come before SetAsJson, which compares the source grid with this one.
  doc.SetGrid(&AGrid);
  if (!doc.SetAsJson(*json)) return false;
  // For a copy the result goes straight to the caller, which pastes plain text on false. A cut is
  // finished below, because the source still has to be emptied.
  if (!doc.IsCut) return doc.DoPasteToGrid();
  int written = 0;
  if (doc.Cols.size() < 2) {  // one cell or column goes in as text at the current cell
    AGrid.SimplePasteFromClipboard();
    written = static_cast<int>(AGrid.PastedCells().size());
  } else {
    doc.DoPasteToGrid(&written);
  }
  // A cut moves its cells: the source is emptied once the paste wrote something, and the
  // clipboard is cleared so that it pastes once.
  if (written > 0) {
    // In a paste within one grid the cells just written must survive: if rows 2 to 4 are cut and
    // pasted one row lower, only row 2 is emptied. For another grid the list is empty, as the
    // recorded rows are not the source's. Without a known source grid only the clipboard is
    // cleared.
    if (doc.SrcGrid) doc.SrcGrid->EmptyCutCells(doc.IsSameGrid ? AGrid.PastedCells() : std::vector<std::pair<int, TMarluxGridRow*>>{});
    platform->Clear();
  }
  return true;
}

// ---- the program-wide clipboard ------------------------------------------------------------------------

TMarluxGridClipboard& GridClipboard() {
  // Created on first use and again on the first call after FreeGridClipboard. Use
  // GridClipboardExists to ask without creating it.
  auto& slot = detail_clip::ClipboardSlot();
  if (!slot) slot = std::make_unique<TMarluxGridClipboard>();
  return *slot;
}

bool GridClipboardExists() { return detail_clip::ClipboardSlot() != nullptr; }
void FreeGridClipboard() { detail_clip::ClipboardSlot().reset(); }

// Keeps its own copy of the selection and renders the texts at once, so later changes to the
// selection or the cells do not alter what is pasted. HTML is built only below 10000 selected
// entries; its buffer is emptied first so that an earlier copy's HTML cannot be handed out. A
// bitmap is announced for at most 20 visible rows. CutMode has to be set before the call, because
// it is written into the JSON.
void TMarluxGridClipboard::SetCopySelectionList(const TMarluxGridSelectionList& Value) {
  TMarluxStringGrid& g = Value.Grid();
  copy_ = std::make_unique<TMarluxGridSelectionList>(&g, false);
  copy_->Assign(Value);
  DelayedFormats.clear();
  BufferText = TMGClipBrdUtils::SelectionAsText(*copy_, copy_->CopyWithHeaders, 0);
  DelayedFormats.push_back(ckText);
  BufferHTML.clear();
  if (copy_->Count() < 10000) {
    BufferHTML = TMGClipBrdUtils::SelectionAsHTML(*copy_, copy_->CopyWithHeaders);
    DelayedFormats.push_back(ckHTML);
  }
  if (g.CheckAdvanceOptions(gaoPasteAsBitmap, true) &&
      g.GetVisibleRowsCountByRows(copy_->MinCoord().Y, copy_->MaxCoord().Y) <= 20)
    DelayedFormats.push_back(ckBitmap);
  std::string json = TMGClipBrdUtils::SelectionAsJSON(*copy_, CutMode);
  if (TGridClipboardPlatform* platform = GridClipboardPlatform()) platform->Offer(json, DelayedFormats);
  g.Invalidate();
}

bool TMarluxGridClipboard::AllowRender(TGridClipboardKind Kind) const {
  if (!copy_) return false;
  bool allow = true;
  if (GridAllowRenderFormat()) GridAllowRenderFormat()(copy_->Grid(), *copy_, Kind, allow);
  return allow;
}

std::optional<std::string> TMarluxGridClipboard::RenderFormat(TGridClipboardKind Kind) {
  if (!copy_ || Kind == ckBitmap || !AllowRender(Kind)) return std::nullopt;
  std::string data = Kind == ckText ? BufferText : BufferHTML;
  // The hook works on a copy, so the buffers keep their text for the next request. It runs before
  // the empty test and can therefore supply data where the buffer has none.
  if (OnRenderFormat) OnRenderFormat(Kind, data);
  if (data.empty()) return std::nullopt;
  return data;
}

// Has to be called before a grid is destroyed, because the copied selection and the handle table
// both refer to it. Afterwards RenderFormat gives nothing for that copy, and GridByHandle no
// longer finds the grid.
void TMarluxGridClipboard::GridGoing(const TMarluxStringGrid* Grid) {
  if (copy_ && &copy_->Grid() == Grid) copy_.reset();
  std::erase_if(handles_, [&](const auto& h) { return h.second == Grid; });
}

bool TMarluxGridClipboard::HasText() const {
  TGridClipboardPlatform* platform = GridClipboardPlatform();
  return platform && platform->Text().has_value();
}

// A grid keeps the handle it was first given. Numbers only count upwards, so the handle of a grid
// that has gone is not passed on to a new one.
int TMarluxGridClipboard::HandleOf(TMarluxStringGrid* Grid) {
  for (const auto& [handle, grid] : handles_)
    if (grid == Grid) return handle;
  handles_[next_handle_] = Grid;
  return next_handle_++;
}

TMarluxStringGrid* TMarluxGridClipboard::GridByHandle(int Handle) const {
  auto it = handles_.find(Handle);
  return it == handles_.end() ? nullptr : it->second;
}

// ---- the grid's clipboard operations -------------------------------------------------------------------

bool TMarluxStringGrid::PasteCellValue(void*, int ACol, int ARow, const std::string& Text, bool& AllowAddRow) {
  // Copied before the write, because OnAfterPaste reports the old text after ChangeCell has
  // replaced it.
  std::string old = GetCells(ACol, ARow);
  std::string value(TrimView(Text));
  bool allow = true;
  if (OnPasteCell) OnPasteCell(SelectionList(), ACol, ARow, old, value, allow, AllowAddRow);
  if (!allow) return false;
  ChangeCell(ACol, ARow, true, value);
  // The cell is recorded by its row object, not its number, so EmptyCutCells can still recognise
  // it if rows move. A refused cell has returned above and is not recorded.
  if (TMarluxGridRow* row = GetRowObject(ARow)) pasted_cells_.emplace_back(ACol, row);
  if (OnAfterPaste) OnAfterPaste(SelectionList(), ACol, ARow, old, value);
  return true;
}

void TMarluxStringGrid::CopySelected() {
  if (UsersPrivilagesList && !UsersPrivilagesList->GetPrivilageStatus("Copy")) return;
  if (View && View->EditorMode()) return;
  SelectionList().CopyToClipboard(false, false);
}

void TMarluxStringGrid::CutSelected() {
  if (!CheckAdvanceOptions(gaoCutToClipboard, true) || (View && View->EditorMode())) return;
  // The second argument marks a cut. No cell is emptied here; PasteFromMGGridFormat has that done
  // after a paste that wrote something.
  SelectionList().CopyToClipboard(false, true);
}

void TMarluxStringGrid::EmptyCutCells(const std::vector<std::pair<int, TMarluxGridRow*>>& Keep) {
  cutting_ = true;
  try {
    SelectionList().Clear();
    // A read-only grid keeps its cells, but the selection and the cut list are cleared all the
    // same. Cells in Keep are skipped by column and row object.
    if (!ReadOnly())
      for (const TGridCoord& cell : CutSelectionList().Items()) {
        TMarluxGridRow* row = GetRowObject(cell.Y);
        if (!row || std::find(Keep.begin(), Keep.end(), std::pair(cell.X, row)) != Keep.end()) continue;
        std::string empty;
        ChangeCell(cell.X, cell.Y, true, empty);
      }
    CutSelectionList().Clear();
  } catch (...) {
    cutting_ = false;
    throw;
  }
  cutting_ = false;
}

// Tries the grid's own format first and plain text second. False means only that pasting by
// shortcut is locked or switched off; true does not promise that a cell was written.
bool TMarluxStringGrid::DoPasteShortCut() {
  if (IsPasteLocked() || !ClipboardOptions.PasteOnShortCut) return false;
  if (!TMGClipBrdUtils::PasteFromMGGridFormat(*this)) PasteFromClipboard(false);
  return true;
}

// Puts the stored texts of the data rows on the clipboard as comma-separated lines, taking all
// columns whatever is selected or visible. A text with a space, comma or quote is enclosed in
// quotes and its own quotes are doubled: a "b" becomes "a ""b""".
void TMarluxStringGrid::CopyToClipboard(bool) {
  if (UsersPrivilagesList && !UsersPrivilagesList->GetPrivilageStatus("Copy")) return;
  TGridClipboardPlatform* platform = GridClipboardPlatform();
  if (!platform) return;
  auto quoted = [](const std::string& v) {
    if (v.find_first_of(" ,\"") == std::string::npos) return v;
    std::string r = "\"";
    for (char c : v) r += c == '"' ? std::string("\"\"") : std::string(1, c);
    return r + "\"";
  };
  std::string text;
  for (int r = FirstDataRow(); r <= LastDataRow(); ++r) {
    std::string line;
    for (int c = 0; c < ColCount(); ++c) line += (c ? "," : "") + quoted(GetCells(c, r));
    text += (r > FirstDataRow() ? "\r\n" : "") + line;
  }
  platform->SetText(text);
}

void TMarluxStringGrid::PasteFromClipboard(bool AdvancePaste) {
  if (IsPasteLocked()) return;
  if (!AdvancePaste) {
    SimplePasteFromClipboard();
  } else if (GridAdvancePasteHook()) {
    GridAdvancePasteHook()(*this);
  }
}

void TMarluxStringGrid::SimplePasteFromClipboard() {
  TGridClipboardPlatform* platform = GridClipboardPlatform();
  std::optional<std::string> text = platform ? platform->Text() : std::nullopt;
  if (!text || ReadOnly()) return;
  // Copied text often ends with a line break. Left in place, it would become one more line with an
  // empty field and blank a cell below the pasted block.
  std::string value = detail_clip::TrimRight(*text);
  // A block of cells takes the text; the one cell a click selects is where a paste starts.
  if (SelectionList().Count() > 1) {
    SelectionList().FillText(value, true);
    return;
  }
  bool allow = true;
  TGridPasteMethod method = pmDefualt;
  TGridPasteNoColMethod no_col = pncSkipCol;
  if (OnBeforePasteTrigger) OnBeforePasteTrigger(*this, psSimpleText, pmdCopy, value, allow, method, no_col);
  if (!allow) return;
  PasteText(value, psSimpleText);
}

void TMarluxStringGrid::PasteText(const std::string& Text, TGridPasteSource Source) {
  SetPastingMode(true);
  // Cleared at the start so that an earlier cancel does not stop this paste. It is tested before
  // each line and each cell, so cells written before a cancel stay written.
  cancel_pasting_ = false;
  try {
    std::vector<std::vector<std::string>> lines = SplitPasteText(Text);
    int row = row_;
    for (size_t line = 0; line < lines.size() && !cancel_pasting_; ++line) {
      bool add_row = ClipboardOptions.AllowAddRowOnPaste;
      TMarluxGridRow* row_obj = GetRowObject(row);
      int col = col_;
      for (const std::string& value : lines[line]) {
        if (cancel_pasting_ || col < 0) break;
        PasteCellValue(this, col, row_obj ? row_obj->Row() : row, value, add_row);
        // Moves on to the next column that may take a value. A negative result ends the line, and
        // its remaining values are dropped.
        col = NextAllowedCol(col, {});
      }
      if (row_obj) row = row_obj->Row();
      if (line + 1 == lines.size()) break;
      int next = GetNextVisibleRow(row, -1);
      if (next < 0) {
        if (!add_row) break;  // the lines past the last row are dropped
        next = AddRow();
      }
      row = next;
    }
    // Runs while pasting_ is still set, unlike in DoPasteToGrid, where the pasting mode has ended
    // before this hook is called.
    if (OnAfterPasteTrigger) OnAfterPasteTrigger(*this, Text, Source);
  } catch (...) {
    pasting_ = cancel_pasting_ = false;
    throw;
  }
  pasting_ = cancel_pasting_ = false;
  Invalidate();
}

void TMarluxStringGrid::DoOtherGridPaste(TMarluxStringGrid& AGrid) {
  TMarluxGridRow* current = CurrRowObj();
  if (!current) return;
  const int at = current->Row();
  // The selected rows are copied to a list first, so the loop does not depend on the selection
  // staying unchanged while rows are inserted.
  std::vector<TMarluxGridRow*> rows(AGrid.SelectedRows().begin(), AGrid.SelectedRows().end());
  // Goes backwards because each row is inserted at the same index: for rows A, B, C at index 5, C
  // goes in first, then B and A push it down, and the result reads A, B, C.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    TMarluxGridRow* src = *it;
    if (!src->Selected()) continue;
    bool allow = true;
    if (OnBeforePasteOtherFromGrid) OnBeforePasteOtherFromGrid(*this, src, allow);
    // Only rows of exactly the current row's class are taken over; others are passed by without an
    // insert.
    if (!allow || typeid(*current) != typeid(*src)) continue;
    InsertRow(at);
    TMarluxGridRow* added = GetRowObject(at);
    if (OnPasteFromOtherGrid) OnPasteFromOtherGrid(*this, src, added);
    added->CopyFromRow(*src);
  }
}

}  // namespace quenda
