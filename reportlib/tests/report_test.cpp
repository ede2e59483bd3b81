/*
 * Tests the parsing of report streams and the printing of text through CUPS. The stream tests need
 * no services, but the CUPS tests need a working printer from RequirePrinter. PrintTextJob returns
 * a job id, which JobTitle looks up in the spooler to prove the name it was queued under.
 */
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <random>

#include "reportlib/cups_printing.h"
#include "reportlib/report_stream.h"
#include "testsupport/services.h"

namespace quenda {
namespace {

TEST(ReportStream, ReadsTheDocumentPrinterAndContent) {
  auto s = ParseReportStream(R"({"document":"Quenda-1","printer":"P","content":"سطر\n"})");
  EXPECT_EQ(s.document, "Quenda-1");
  EXPECT_EQ(s.printer, "P");
  EXPECT_EQ(s.content, "سطر\n");
  auto d = ParseReportStream(R"({"content":"", "printer":null})");
  EXPECT_EQ(d.document, "Quenda report");
  EXPECT_EQ(d.printer, "");
}

TEST(ReportStream, RefusesWhatIsNotAStream) {
  // The cases cover text that is not JSON, JSON that is not an object, a missing content, fields
  // of the wrong type and an object cut short.
  for (const char* bad : {"", "plain text", "[1]", R"({"document":"x"})", R"({"content":5})",
                          R"({"content":"x","printer":[]})", R"({"content":"x")"}) {
    EXPECT_THROW(ParseReportStream(bad), EReportStreamError) << bad;
  }
}

std::string JobTitle(int job_id) {
  cups_job_t* jobs = nullptr;
  int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
  // The title is copied out before cupsFreeJobs releases the list; an unknown id gives an empty
  // text.
  std::string title;
  for (int i = 0; i < n; ++i)
    if (jobs[i].id == job_id) title = jobs[i].title;
  cupsFreeJobs(n, jobs);
  return title;
}

std::string UniqueName() { return "Quenda-" + std::to_string(std::random_device{}()); }

TEST(CupsPrinting, QueuesAJobUnderTheDocumentName) {
  auto printer = test::RequirePrinter();
  auto named = UniqueName();
  EXPECT_EQ(JobTitle(PrintTextJob(printer, named, "hello")), named);
  // An empty printer name must reach the default printer.
  auto on_default = UniqueName();
  EXPECT_EQ(JobTitle(PrintTextJob("", on_default, "مرحبا")), on_default);
  EXPECT_THROW(PrintTextJob("NoSuchPrinter", UniqueName(), "x"), EPrintError);
}

TEST(CupsPrinting, ListsThePrinters) {
  auto printer = test::RequirePrinter();
  auto list = boost::json::parse(PrintersListJson(true)).as_object();
  bool found = false;
  for (const auto& p : list["PrintersList"].as_array()) found = found || p.as_object().at("Name").as_string() == printer;
  EXPECT_TRUE(found) << list;
}

}  // namespace
}  // namespace quenda
