/*
 * Runs report jobs from their JSON to finished files, a preview window and a print job, and checks
 * the results mostly with outside programs: pdfinfo, pdftotext, openpyxl and zbarimg. LedgerJob
 * makes the data, and the fixture gives each process its own folder, emptied after each test. The
 * figures expected in the tests follow from the formulas in LedgerJob, so a change there must be
 * carried through to them.
 */
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <boost/json.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "reportlib/pages/report_output.h"
#include "reportlib/pages/report_pages.h"
#include "reportlib/pages/report_preview.h"
#include <QApplication>
#include <QPushButton>

#include "testsupport/qt_app.h"
#include "testsupport/services.h"

namespace quenda {
namespace {

namespace fs = std::filesystem;

// A ledger of `rows` lines under Arabic captions, with its variables and a totals table.
struct LedgerJob {
  // The job points into these strings, so the ledger must outlive every copy of its job, and the
  // strings must not change once the pointers are set.
  std::string grids, variables, tables;
  QuendaReportJob job{};

  explicit LedgerJob(int rows) {
    boost::json::array data;
    // Row 1 is 2026-11-2, Voucher 1, 10.50, 0.00; the day has no leading zero. Every seventh row
    // has a negative credit, so row 294 gives -294, and row 300 has a debit of 3000.50.
    for (int i = 1; i <= rows; ++i)
      data.push_back(boost::json::array{"2026-11-" + std::to_string(1 + i % 28), "Voucher " + std::to_string(i),
                                        std::to_string(i * 10) + ".50", i % 7 ? "0.00" : "-" + std::to_string(i)});
    grids = boost::json::serialize(boost::json::array{boost::json::object{
        {"Title", "Cash"},
        {"Columns", boost::json::array{boost::json::object{{"Title", "التاريخ"}}, boost::json::object{{"Title", "البيان"}},
                                       boost::json::object{{"Title", "مدين"}}, boost::json::object{{"Title", "دائن"}}}},
        {"Rows", data}}});
    variables = R"([{"Caption":"From","Val":"2026-11-01"},{"Caption":"To","Val":"2026-11-30"}])";
    tables = R"([{"TableCaption":"Totals","TableArray":[["Debit","1,234.50"],["Credit","-77"]]}])";
    job.grids_json = grids.c_str();
    job.variables_json = variables.c_str();
    job.tables_json = tables.c_str();
    job.rep_name = "AccountLedger";
    job.rep_caption = "Account ledger";
    job.allow_export_pdf = job.allow_export_others = 1;
  }
};

// Gives the command's standard output. A command that cannot run gives an empty text, which then
// fails the caller's comparison.
std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct ReportPages : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("quenda-pages-" + std::to_string(getpid()));
  void SetUp() override {
    // The preview is a widget and needs a full QApplication, not just the QGuiApplication that the
    // page code would make for itself.
    testing_qt::TestApp<QApplication>();
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // The job is taken by value, so the pointer to the local path never reaches the caller's ledger.
  // The 1 expected is the one file written.
  std::string Export(QuendaReportJob job, const std::string& name) {
    const std::string path = (dir / name).string();
    job.export_to_file = path.c_str();
    EXPECT_EQ(DoReportPages(job, {}, {"Quenda Trading", "www.quenda.example"}), 1) << name;
    return path;
  }
};

TEST_F(ReportPages, PdfHoldsTheHeadingCaptionsEveryRowAndBreaksWithTheHeaderOnEachPage) {
  LedgerJob ledger(300);
  const std::string pdf = Export(ledger.job, "ledger.pdf");
  const std::string pages_text = Shell("pdfinfo '" + pdf + "' | awk '/^Pages:/ {print $2}'");
  // An empty answer becomes 0, so that the assertion below fails instead of stoi throwing.
  const int pages = std::stoi(pages_text.empty() ? "0" : pages_text);
  ASSERT_GT(pages, 2);
  // Text as a reader copies it: Arabic glyph forms back to letters, direction marks dropped.
  const std::string text = Shell("pdftotext -layout '" + pdf + "' - | /usr/bin/python3 -c \"import sys,unicodedata,re; "
                                 "sys.stdout.write(re.sub('[\\u202a-\\u202e]', '', "
                                 "unicodedata.normalize('NFKC', sys.stdin.read())))\"");
  for (const char* expected : {"Quenda Trading", "Account ledger", "www.quenda.example", "From: 2026-11-01",
                               "Voucher 1 ", "Voucher 300", "3000.50", "-294", "1,234.50", "-77"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  // The header row stands on every page, its Arabic captions whole and running right to left.
  std::istringstream by_page(text);
  std::string page;
  int with_header = 0;
  // pdftotext ends each page with a form feed, so each piece is one page.
  while (std::getline(by_page, page, '\f')) {
    const size_t credit = page.find("دائن"), debit = page.find("مدين"), what = page.find("البيان"),
                 date = page.find("التاريخ");
    // The first column stands at the right, so from the left the order is credit, debit, text,
    // date. A caption not found gives npos, the largest value, so with the date found the chain of
    // comparisons also proves the other three.
    if (date != std::string::npos && credit < debit && debit < what && what < date) ++with_header;
  }
  EXPECT_EQ(with_header, pages) << text.substr(0, 600);
  // Without the heading and web lines the first page gains 30 points and holds 51 rows instead of
  // 49. Either way the rest needs five more pages of up to 55 rows, so the count stays at six.
  EXPECT_EQ(TReportPages(BuildReportDocument(ledger.job, {})).PageCount(), pages);
}

TEST_F(ReportPages, SpreadsheetCsvAndHtmlHoldTheSameFiguresNumbersAsNumbers) {
  LedgerJob ledger(5);
  const std::string xlsx = Export(ledger.job, "ledger.xlsx");
  const std::string cells = Shell(
      "/usr/bin/python3 -c \"import openpyxl,sys; wb=openpyxl.load_workbook(sys.argv[1]); "
      "[print(ws.title,'|',r) for ws in wb for r in ws.iter_rows(values_only=True)]\" '" + xlsx + "'");
  EXPECT_NE(cells.find("Cash | ('التاريخ', 'البيان', 'مدين', 'دائن')"), std::string::npos) << cells;
  // The date stays text although it has only digits and minus signs, while the debit becomes a
  // number and loses its last zero.
  EXPECT_NE(cells.find("('2026-11-2', 'Voucher 1', 10.5, 0)"), std::string::npos) << cells;
  EXPECT_NE(cells.find("Totals | ('Debit', 1234.5)"), std::string::npos) << cells;
  EXPECT_NE(cells.find("('Credit', -77)"), std::string::npos) << cells;

  const std::string csv = ReadFile(Export(ledger.job, "ledger.csv"));
  // The UTF-8 byte order mark, by which spreadsheet programs recognise the encoding.
  EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(csv.find("التاريخ,البيان,مدين,دائن\r\n2026-11-2,Voucher 1,10.50,0.00\r\n"), std::string::npos);
  // The comma inside the figure forces the quotes.
  EXPECT_NE(csv.find("Debit,\"1,234.50\"\r\n"), std::string::npos);

  const std::string html = ReadFile(Export(ledger.job, "ledger.html"));
  EXPECT_NE(html.find("dir=\"rtl\""), std::string::npos);
  EXPECT_NE(html.find("<td>Voucher 5</td><td class=\"n\">50.50</td>"), std::string::npos);
}

TEST_F(ReportPages, ExportsThatTheUserMayNotMakeWriteNothing) {
  LedgerJob ledger(3);
  struct Case {
    // The first four are each refused by their own permission while the other one is granted; the
    // last has both but an unknown extension.
    const char* file;
    int allow_pdf, allow_others;
  } cases[] = {{"a.pdf", 0, 1}, {"a.xlsx", 1, 0}, {"a.csv", 1, 0}, {"a.html", 1, 0}, {"a.doc", 1, 1}};
  for (const Case& c : cases) {
    QuendaReportJob job = ledger.job;
    job.allow_export_pdf = c.allow_pdf;
    job.allow_export_others = c.allow_others;
    const std::string path = (dir / c.file).string();
    job.export_to_file = path.c_str();
    EXPECT_EQ(DoReportPages(job, {}, {}), 0) << c.file;
    EXPECT_FALSE(fs::exists(path)) << c.file;
  }
}

// The pages of a report with Arabic captions read right to left; the preview's own buttons speak
// the session's language.
TEST_F(ReportPages, PreviewShowsThePagesThePdfHas) {
  LedgerJob ledger(120);
  for (int arabic_session : {0, 1}) {
    // With 0 the pages still run right to left, because the column titles are Arabic; only the
    // button captions change.
    ledger.job.right_to_left = arabic_session;
    const TReportPages pages(BuildReportDocument(ledger.job, {}));
    TReportPreview preview(
        pages, [] { return 1; }, [](const std::string&) { return true; });
    EXPECT_EQ(preview.PagesShown(), pages.PageCount());
    EXPECT_GT(pages.PageCount(), 1);
    EXPECT_EQ(preview.layoutDirection(), Qt::RightToLeft);
    QStringList captions;
    for (const QPushButton* b : preview.findChildren<QPushButton*>()) captions << b->text();
    EXPECT_EQ(captions, arabic_session ? QStringList({"طباعة", "تصدير"}) : QStringList({"Print", "Export"}));
  }
}

// The left edge of the first word that is `word` in the PDF (pdftotext's word boxes).
double WordLeft(const std::string& pdf, const std::string& word) {
  const std::string boxes = Shell("pdftotext -bbox '" + pdf + "' -");
  const size_t at = boxes.find(">" + word + "</word>");
  if (at == std::string::npos) return -1;
  const size_t x = boxes.rfind("xMin=\"", at);
  // The 6 skips xMin=" itself, and stod stops at the closing quote.
  return std::stod(boxes.substr(x + 6));
}

TEST_F(ReportPages, RightToLeftPagesPutTheFirstColumnAtTheRight) {
  LedgerJob ledger(3);
  const std::string pdf = Export(ledger.job, "rtl.pdf");
  const double date = WordLeft(pdf, "2026-11-2"), text = WordLeft(pdf, "Voucher"), debit = WordLeft(pdf, "10.50");
  // Checking one word is enough: a word not found gives -1 and fails one of the comparisons below.
  ASSERT_GE(debit, 0);
  EXPECT_GT(date, text);
  EXPECT_GT(text, debit);
}

TEST_F(ReportPages, PagesPrintThroughTheSpoolerUnderTheJobsName) {
  const std::string printer = test::RequirePrinter();
  LedgerJob ledger(10);
  ledger.job.print_report = 1;
  ledger.job.printer_name = printer.c_str();
  // A random name tells this job from those of earlier runs, since finished jobs are listed too.
  const std::string guid = "Quenda-" + std::to_string(std::random_device{}());
  ledger.job.print_job_guid = guid.c_str();
  EXPECT_EQ(DoReportPages(ledger.job, {}, {}), 1);
  cups_job_t* jobs = nullptr;
  const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
  std::string format;
  for (int i = 0; i < n; ++i)
    if (guid == jobs[i].title) format = jobs[i].format;
  // The format was copied into a string, so the list can go before the check.
  cupsFreeJobs(n, jobs);
  EXPECT_EQ(format, "application/pdf");
}

TEST_F(ReportPages, BarcodesDecodeToTheirText) {
  struct Case {
    std::string text;
    bool two_dimensional;
    // Weighted 1 and 3 in turn, the first twelve digits of the EAN sum to 18 + 39 = 57, and the
    // final 3 completes 60, so the check digit is valid.
    const char* kind;
  } cases[] = {{"QUENDA-123", true, "QR-Code"}, {"6291041500213", false, "EAN-13"}, {"ITEM-42/A", false, "CODE-128"}};
  for (const Case& c : cases) {
    const std::string png = DrawBarCodePng(c.text, c.two_dimensional);
    ASSERT_FALSE(png.empty()) << c.text;
    const fs::path file = dir / "code.png";
    // The temporary stream closes at the end of the statement, so the picture is complete before
    // zbarimg reads it.
    std::ofstream(file, std::ios::binary) << png;
    EXPECT_EQ(Shell("zbarimg -q '" + file.string() + "' 2>/dev/null"), std::string(c.kind) + ":" + c.text + "\n");
  }
  EXPECT_TRUE(DrawBarCodePng("", false).empty());
}

}  // namespace
}  // namespace quenda
