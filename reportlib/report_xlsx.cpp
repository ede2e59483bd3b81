// The spreadsheet export: one worksheet per table, its header row bold, numbers as numeric cells.
#include <xlsxwriter.h>

#include <set>

#include "reportlib/report_document.h"

namespace quenda {

namespace {

// A worksheet name: at most 31 characters (counted in bytes here, cut on a character boundary),
// none of []:*?/\ and unique in the book.
std::string SheetName(std::string name, size_t index, std::set<std::string>& used) {
  for (char& ch : name)
    if (std::string("[]:*?/\\").find(ch) != std::string::npos) ch = ' ';
  if (name.empty()) name = "Sheet" + std::to_string(index + 1);
  // 28 bytes leave room for a suffix such as " 12" within the 31 allowed. Each pass drops the last
  // byte and then any partial character left at the end, so the name stops on a whole UTF-8
  // character.
  while (name.size() > 28) {
    name.pop_back();
    while (!name.empty() && (static_cast<unsigned char>(name.back()) & 0xC0) == 0x80) name.pop_back();
    if (!name.empty() && static_cast<unsigned char>(name.back()) >= 0xC0) name.pop_back();
  }
  std::string unique = name;
  // Counting starts at 2: two tables captioned "Sales" become "Sales" and "Sales 2".
  for (int n = 2; used.count(unique); ++n) unique = name + " " + std::to_string(n);
  used.insert(unique);
  return unique;
}

}  // namespace

bool WriteReportXlsx(const TReportDocument& doc, const std::string& path) {
  lxw_workbook* book = workbook_new(path.c_str());
  if (!book) return false;
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  std::set<std::string> used;
  std::vector<const TReportTable*> tables;
  for (const auto& t : doc.tables) tables.push_back(&t);
  const TReportTable empty;
  // A document without tables still gets one blank sheet, which carries the title as its name and
  // the reading direction.
  if (tables.empty()) tables.push_back(&empty);
  for (size_t i = 0; i < tables.size(); ++i) {
    const TReportTable& t = *tables[i];
    const std::string name = SheetName(t.caption.empty() && i == 0 ? doc.title : t.caption, i, used);
    lxw_worksheet* sheet = workbook_add_worksheet(book, name.c_str());
    if (!sheet) continue;
    if (doc.right_to_left) worksheet_right_to_left(sheet);
    lxw_row_t row = 0;
    if (!t.titles.empty()) {
      for (size_t c = 0; c < t.titles.size(); ++c)
        worksheet_write_string(sheet, row, static_cast<lxw_col_t>(c), t.titles[c].c_str(), bold);
      ++row;
    }
    for (const auto& r : t.rows) {
      for (size_t c = 0; c < r.size(); ++c) {
        double v;
        // numeric is indexed without a check, so it needs an entry for every column a row has. In
        // a numeric column "1,234.50" is stored as 1234.5, while an empty cell is not written at
        // all.
        if (t.numeric[c] && ParseReportNumber(r[c], v))
          worksheet_write_number(sheet, row, static_cast<lxw_col_t>(c), v, nullptr);
        else if (!r[c].empty())
          worksheet_write_string(sheet, row, static_cast<lxw_col_t>(c), r[c].c_str(), nullptr);
      }
      ++row;
    }
  }
  lxw_doc_properties properties{};
  properties.title = const_cast<char*>(doc.title.c_str());
  workbook_set_properties(book, &properties);
  // The library writes the file and frees the book in this call, so an unwritable path shows up
  // here, and the sheets and the format must not be used afterwards.
  return workbook_close(book) == LXW_NO_ERROR;
}

}  // namespace quenda
