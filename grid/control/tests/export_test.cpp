/*
 * Exports grids to text, HTML and spreadsheet files and checks what was written. Text files and
 * spreadsheet records are compared byte by byte; pages and spreadsheets are also opened by
 * independent Python readers and compared as rows of cells. That part needs /usr/bin/python3 with
 * xlrd installed. The files go to a temporary folder that each test creates first and that
 * disappears with it.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "grid/control/tests/grid_fixture.h"

namespace quenda {
namespace {

using test::Fill;
using test::MakeGrid;

namespace fs = std::filesystem;

struct ExportDir {
  // The process id in the name keeps test programs running at the same time out of each other's
  // folder.
  ExportDir() : path(fs::temp_directory_path() / ("grid_export_" + std::to_string(getpid()))) {
    fs::create_directories(path);
  }
  ~ExportDir() { fs::remove_all(path); }
  std::string File(const std::string& name) const { return (path / name).string(); }
  fs::path path;
};

std::string ReadBytes(const std::string& file) {
  // Binary mode keeps line ends as written, so "\r\n" can be compared and offsets counted.
  std::ifstream f(file, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Reads a written file back with readers of the format (xlrd for the spreadsheet, Python's
// HTML parser for the page): the cells as rows of texts.
std::vector<std::vector<std::string>> ReadBack(const std::string& kind, const std::string& file) {
  // The script prints the rows as JSON on its standard output. For a page it decodes with the
  // charset the page itself declares and strips blanks around each cell.
  static const char* script = R"PY(
import sys, json, re
kind, path = sys.argv[1], sys.argv[2]
if kind == 'xls':
    import xlrd
    s = xlrd.open_workbook(path).sheet_by_index(0)
    rows = [[s.cell_value(r, c) for c in range(s.ncols)] for r in range(s.nrows)]
else:
    from html.parser import HTMLParser
    raw = open(path, 'rb').read()
    charset = re.search(rb'charset=([\w-]+)', raw).group(1).decode()
    class Cells(HTMLParser):
        rows, cell = [], None
        def handle_starttag(self, tag, attrs):
            if tag == 'tr': self.rows.append([])
            if tag == 'td': self.cell = ''
        def handle_endtag(self, tag):
            if tag == 'td': self.rows[-1].append(self.cell.strip()); self.cell = None
        def handle_data(self, data):
            if self.cell is not None: self.cell += data
    p = Cells(); p.feed(raw.decode(charset)); rows = p.rows
print(json.dumps(rows))
)PY";
  // Placed beside the exported file, so it is removed with the folder.
  fs::path py = fs::path(file).parent_path() / "read_back.py";
  // The stream is a temporary and closes at the end of this statement, so the script is complete
  // on disk before Python starts.
  std::ofstream(py) << script;
  std::string cmd = "/usr/bin/python3 " + py.string() + " " + kind + " " + file;
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  while (p && fgets(buf, sizeof buf, p)) out += buf;
  // pclose gives the exit status, so a script that fails shows up here; -1 stands for a pipe that
  // could not be opened.
  EXPECT_EQ(p ? pclose(p) : -1, 0) << cmd;
  std::vector<std::vector<std::string>> rows;
  boost::system::error_code ec;
  boost::json::value v = boost::json::parse(out, ec);
  // Unreadable output gives no rows, and the caller's comparison then fails.
  if (ec || !v.is_array()) return rows;
  for (const auto& row : v.as_array()) {
    rows.emplace_back();
    // Only text cells are expected, so a spreadsheet has to store even "12" as text.
    for (const auto& cell : row.as_array()) rows.back().emplace_back(cell.as_string());
  }
  return rows;
}

TEST(GridExport, TextFileFieldsAndSeparators) {
  ExportDir dir;
  auto g = MakeGrid({{"a"}, {"hidden"}, {"b"}, {"narrow"}}, 3);
  g->SetColWidths(1, -1);
  g->SetColWidths(3, 0);  // width 0 is still written
  // Empty cells keep their separators: row 1 becomes ";;x", with the hidden "h" left out
  // altogether.
  Fill(*g, {{"", "h", "", "x"}, {"a", "h", "", "b"}, {"1", "", "2", "3"}});
  ASSERT_TRUE(g->ExportToTextFile(dir.File("t.txt"), ";", 1, "head"));
  EXPECT_EQ(ReadBytes(dir.File("t.txt")), "head\r\n;;x\r\na;;b\r\n1;2;3\r\n");
  // Starting at row 9, past the last row, leaves only the heading. The earlier content of the file
  // is replaced, not added to.
  ASSERT_TRUE(g->ExportToTextFile(dir.File("t.txt"), ";", 9, "head"));
  EXPECT_EQ(ReadBytes(dir.File("t.txt")), "head\r\n");
  // A file that cannot be written raises the file error.
  EXPECT_THROW(g->ExportToTextFile(dir.File("no/such/folder/t.txt"), ";", 1, ""), std::filesystem::filesystem_error);
  EXPECT_THROW(g->ExportToHtmlFile(dir.File("no/such/folder/t.html"), 1, "", ""), std::filesystem::filesystem_error);
  EXPECT_THROW(g->ExportToExcelFile(dir.File("no/such/folder/t.xls"), 1), std::filesystem::filesystem_error);
  // This export reports failure by returning false and leaves no file behind; the ones above
  // throw.
  EXPECT_FALSE(g->ExportToDocFile(g.get(), dir.File("t.doc"), ";", 1));
  EXPECT_FALSE(fs::exists(dir.File("t.doc")));
}

TEST(GridExport, ArabicGridOpensBackAsHtmlAndSpreadsheet) {
  ExportDir dir;
  auto g = MakeGrid({{"الصنف"}, {"الكمية"}, {"skip"}, {"ملاحظة"}}, 2);
  for (int c = 0; c < 4; ++c) g->GetColObject(c)->SetTitle(g->GetColObject(c)->Name());
  g->SetColWidths(2, -1);
  Fill(*g, {{"شاي أخضر", "12", "x", "a < b"}, {"", "قهوة", "y", "حليب"}});
  // The hidden third column is missing from the expected cells, and "a < b" must come back
  // unchanged from both formats.
  const std::vector<std::vector<std::string>> cells = {
      {"الصنف", "الكمية", "ملاحظة"}, {"شاي أخضر", "12", "a < b"}, {"", "قهوة", "حليب"}};

  ASSERT_TRUE(g->ExportToHtmlFile(dir.File("g.html"), 1, "بيان", "example.com"));
  EXPECT_EQ(ReadBack("html", dir.File("g.html")), cells);
  std::string page = ReadBytes(dir.File("g.html"));
  EXPECT_NE(page.find("<TR BGCOLOR = #ffaa00  BORDER= 1 >"), std::string::npos);  // row 0 is the header

  // For the spreadsheet a first row of 0 includes the header and 1 leaves it out, while the page
  // above has its header although it starts at 1.
  ASSERT_TRUE(g->ExportToExcelFile(dir.File("g.xls"), 0));
  EXPECT_EQ(ReadBack("xls", dir.File("g.xls")), cells);
  ASSERT_TRUE(g->ExportToExcelFile(dir.File("g.xls"), 1));
  EXPECT_EQ(ReadBack("xls", dir.File("g.xls")), (std::vector<std::vector<std::string>>(cells.begin() + 1, cells.end())));
}

TEST(GridExport, SpreadsheetRecords) {
  ExportDir dir;
  auto g = MakeGrid({{"a"}}, 1);
  g->SetCells(0, 1, std::string(300, 'q'));
  ASSERT_TRUE(g->ExportToExcelFile(dir.File("s.xls"), 1));
  std::string b = ReadBytes(dir.File("s.xls"));
  // Reads two bytes with the low one first. The casts keep bytes above 127 from turning negative.
  auto word = [&](size_t at) { return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8; };
  EXPECT_EQ(word(0), 0x0809);
  EXPECT_EQ(word(12), 0x0042);  // the code page, 1256
  EXPECT_EQ(word(16), 1256);
  EXPECT_EQ(word(18), 0x0204);
  // The record's length: 8 bytes for row, column, format and text length, followed by 300 bytes of
  // text. At 300 the text length no longer fits in one byte.
  EXPECT_EQ(word(20), 308);
  EXPECT_EQ(word(28), 300);
  // 18 bytes come before the cells, 12 are the cell's record header and fixed fields, 300 are text
  // and 4 are the closing record.
  EXPECT_EQ(b.size(), 18u + 12 + 300 + 4);
  EXPECT_EQ(word(b.size() - 4), 0x000A);
  ASSERT_TRUE(g->ExportToExcelFile(dir.File("s.xls"), 5));  // past the last row: no cells
  EXPECT_EQ(ReadBytes(dir.File("s.xls")).size(), 18u + 4);
}

}  // namespace
}  // namespace quenda
