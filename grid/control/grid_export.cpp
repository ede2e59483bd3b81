// The grid's whole content to a file: delimited text, an HTML page, or a spreadsheet of text
// cells in BIFF records. Texts are written in the export code page (the workstation's ANSI one).
#include <cstdint>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "common/code_page.h"
#include "common/text_util.h"
#include "grid/control/grid_clipboard.h"
#include "grid/control/grid_startup.h"
#include "grid/control/string_grid.h"

namespace quenda {

namespace detail_export {

std::string ToCodePage(const std::string& utf8) { return Utf8ToAnsiOrAsIs(utf8, GridSettings().GridExportCodePage); }

// Replaces the file with the bytes; a file that cannot be made or written raises the file error.
bool SaveBytes(const std::string& file_name, const std::string& bytes) {
  // Binary mode keeps the bytes as built: the line ends are already "\r\n" and the spreadsheet
  // records must not be altered.
  std::ofstream f(file_name, std::ios::binary | std::ios::trunc);
  if (f) f << bytes;
  // Buffered bytes may reach the disk as late as the close, so the stream is closed before the
  // last test; a full disk would otherwise go unnoticed.
  if (f) f.close();
  // errno can be 0 although the stream failed. EIO then stands in, so the exception does not carry
  // a success code.
  if (!f)
    throw std::filesystem::filesystem_error("the grid's export cannot write the file", file_name,
                                            std::error_code(errno ? errno : EIO, std::generic_category()));
  return true;
}

// Callers build their lines in UTF-8 and the conversion happens here, once per line. The last line
// gets its "\r\n" as well.
bool SaveLines(const std::string& file_name, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += ToCodePage(line) + "\r\n";
  return SaveBytes(file_name, bytes);
}

// "Thursday  17 December  2026    05 : 14": minutes before hours.
std::string FooterDate() {
  static const char* const days[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  static const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char buf[96];
  // tm_wday and tm_mon count from 0 and index the name tables directly; tm_year counts from 1900.
  std::snprintf(buf, sizeof buf, "%s  %02d %s  %04d    %02d : %02d", days[t.tm_wday], t.tm_mday, months[t.tm_mon],
                t.tm_year + 1900, t.tm_min, t.tm_hour);
  return buf;
}

// Appends the low 16 bits of v, low byte first, as BIFF expects: 0x0204 becomes the bytes 04 02.
void Word(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

// The Windows code page number of a "windows-NNNN" name (0 for another name).
int CodePageNumber(const std::string& name) {
  // "windows-1256" gives 1256. A result of 0 makes the spreadsheet export leave out its code page
  // record.
  return name.rfind("windows-", 0) == 0 ? std::atoi(name.c_str() + 8) : 0;
}

}  // namespace detail_export

// Writes the display texts of the rows from StartRow on, a negative StartRow counting as 0.
// Columns of width -1 are skipped, and FirstRowData, when given, goes above the rows as its own
// line.
bool TMarluxStringGrid::ExportToTextFile(const std::string& AFileName, const std::string& Separator, int StartRow,
                                         const std::string& FirstRowData) {
  std::vector<std::string> lines;
  if (!FirstRowData.empty()) lines.push_back(FirstRowData);
  for (int r = std::max(StartRow, 0); r < RowCount(); ++r) {
    std::string line;
    bool first = true;
    for (int c = 0; c < ColCount(); ++c) {
      if (GetColWidths(c) == -1) continue;
      // The flag, not an empty line, decides about the separator, since the first cell may be
      // empty: cells "" and "5" with ";" must give ";5".
      line += (first ? "" : Separator) + GetDisplayCell(c, r);
      first = false;
    }
    lines.push_back(line);
  }
  return detail_export::SaveLines(AFileName, lines);
}

// Unlike the text export this one takes the cell texts from GetCells, and it leaves out columns of
// width 0 as well as those of -1. The same width test is used for the table width and the cells,
// so the two agree.
bool TMarluxStringGrid::ExportToHtmlFile(const std::string& AFileName, int, const std::string& Title,
                                         const std::string& CompanyTitle) {
  const std::string lrm = "\u200E";
  // Ten pixels plus the shown widths: columns of 100 and 60 make a table of 170.
  int table_width = 10;
  for (int c = 0; c < ColCount(); ++c)
    if (GetColWidths(c) > 0) table_width += GetColWidths(c);
  // The charset named in the page is the code page SaveLines converts to; the two have to stay the
  // same setting or a browser would misread the texts.
  std::vector<std::string> lines = {
      "<HTML dir=rtl>",
      "  <HEAD>",
      "    <TITLE> " + GridHtmlText(Title) + " </title>",
      "    " + lrm + "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=" +
          GridSettings().GridExportCodePage + "\">",
      "  </head>",
      "  <BODY  ",
      "     <font size= 5 color = #336699> ",
      GridHtmlText(Title),
      "     </font > ",
      "     <hr color = gray height=1 > ",
      "     <Br > ",
      "     <Table bgcolor = #ffaa00 Width=" + std::to_string(table_width) + " align = center  CELLPADDING=3>"};
  // Row 0 gets the heading look, odd rows are white and the remaining even rows keep the tinted
  // default.
  for (int r = 0; r < RowCount(); ++r) {
    std::string attrs = "BGCOLOR = #bcdefF ", open = " <p align = center > ", close = " </p>";
    if (r == 0) {
      attrs = "BGCOLOR = #ffaa00  BORDER= 1";
      open = " <p align = center > <b> <font color = blue>";
      close = " </font> </b> </p>";
    } else if (r % 2 == 1) {
      attrs = "BGCOLOR = white ";
    }
    lines.push_back("       <TR " + attrs + " >");
    for (int c = 0; c < ColCount(); ++c)
      if (GetColWidths(c) > 0)
        lines.push_back("                  <td width=" + std::to_string(GetColWidths(c)) + ">" + open +
                        GridHtmlText(GetCells(c, r)) + close + "</td>");
    lines.push_back("       </TR>");
  }
  lines.insert(lines.end(), {"     </Table>", "     <br>", "     <br>",
                             "     <p align = right>" + detail_export::FooterDate() + "</p>",
                             "     <hr color = gray height=1> ",
                             "     <a href=\"http://" + GridHtmlText(CompanyTitle) + "/\">",
                             "     <p align = left>Exported from the accounting suite's grid</p>", "     </a>",
                             "  </body" + lrm + ">", "</html>"});
  return detail_export::SaveLines(AFileName, lines);
}

// Each record is a type word, a length word and as many bytes as the length says. A change to a
// record's body must be matched in its length word.
bool TMarluxStringGrid::ExportToExcelFile(const std::string& AFileName, int StartRow) {
  using detail_export::Word;
  std::string out;
  Word(out, 0x0809);  // BOF of a worksheet
  Word(out, 8);
  for (uint32_t v : {0u, 0x0010u, 0u, 0u}) Word(out, v);
  // The code page the texts are in, so that readers decode them.
  if (int codepage = detail_export::CodePageNumber(GridSettings().GridExportCodePage)) {
    Word(out, 0x0042);
    Word(out, 2);
    Word(out, static_cast<uint32_t>(codepage));
  }
  // Counts written columns, so skipped ones leave no gap: widths 50, -1 and 70 land in sheet
  // columns 0 and 1.
  int col_number = 0;
  for (int c = 0; c < ColCount(); ++c) {
    if (GetColWidths(c) == -1) continue;
    // A record's length word is 16 bits; a longer text is cut, and rows past the last
    // addressable one are left out.
    for (int r = std::max(StartRow, 0); r < RowCount() && r - StartRow <= 0xFFFF; ++r) {
      // Converted before it is measured, because the lengths below count bytes of the export code
      // page and not of UTF-8.
      std::string text = detail_export::ToCodePage(GetCells(c, r));
      if (text.size() > 0xFFFF - 8) text.resize(0xFFFF - 8);
      Word(out, 0x0204);
      // The 8 covers the four words before the text: row, column, a zero word and the text's
      // length. A text of 5 bytes makes a record length of 13. That is also why the cut above
      // stops at 0xFFFF - 8.
      Word(out, static_cast<uint32_t>(text.size() + 8));
      Word(out, static_cast<uint32_t>(r - StartRow));
      Word(out, static_cast<uint32_t>(col_number));
      Word(out, 0);
      Word(out, static_cast<uint32_t>(text.size()));
      out += text;
    }
    ++col_number;
  }
  Word(out, 0x000A);  // EOF
  Word(out, 0);
  return detail_export::SaveBytes(AFileName, out);
}

// Declared for callers of the grid; it writes no file.
bool TMarluxStringGrid::ExportToDocFile(TMarluxStringGrid*, const std::string&, const std::string&, int) {
  return false;
}

}  // namespace quenda
