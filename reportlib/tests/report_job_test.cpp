/*
 * Tests the rendering of a report job and both of its print routes. Job builds the same sample job
 * for each test from the JSON constants, with only the printer and the GUID varying. The server
 * route runs against Bridge, which records what it is asked to print, while the local route needs
 * a real CUPS printer and looks for the job in the CUPS job list.
 */
#include "reportlib/report_job.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <random>

#include "testsupport/services.h"

namespace quenda {
namespace {

// Column numbers count from 0: ExcpetCols [2] drops "Id" from the first grid, and AllowCols [1]
// keeps just "Y" in the second. The "Tea" row is one cell short on purpose of the missing "Id",
// which is not printed anyway.
const char kGrids[] = R"([{"Columns":[{"Name":"a","Title":"Item"},{"Name":"b","Title":"Qty"},{"Name":"c","Title":"Id"}],
  "Rows":[["Rice","2","7"],["Tea","1"]],"AllowCols":[],"ExcpetCols":[2]},
  {"Columns":[{"Title":"X"},{"Title":"Y"}],"Rows":[["1","2"]],"AllowCols":[1],"ExcpetCols":[]}])";
const char kVariables[] = R"([{"Name":"Bill","Caption":"Bill","Vars":[{"Name":"No","Caption":"Number","Val":15},
  {"Name":"Client","Caption":"Client","Val":"Sara"}]}])";
const char kTables[] = R"([{"TableCaption":"Payments","TableArray":[["Cash","10"]]}])";

// The braces zero every field not set here, so there are no callbacks and no design mode. The job
// holds bare pointers, so the caller's printer and GUID texts must outlive it.
QuendaReportJob Job(const char* printer, const char* guid) {
  QuendaReportJob job{};
  job.print_report = 1;
  job.grids_json = kGrids;
  job.variables_json = kVariables;
  job.tables_json = kTables;
  job.rep_name = "ResturantRep";
  job.rep_caption = "Table bill";
  job.printer_name = printer;
  job.print_job_guid = guid;
  return job;
}

TEST(ReportJob, RendersCaptionVariablesTheChosenColumnsAndTables) {
  EXPECT_EQ(RenderReportJob(Job("", "")),
            "Table bill\n\nNumber: 15\nClient: Sara\n\nItem\tQty\nRice\t2\nTea\t1\nY\n2\n\nPayments\nCash\t10\n");
}

// The bridge's side: its server list and what it was asked to print.
struct Bridge {
  std::vector<std::string> printed;
  static void Print(void* self, const char* s, size_t n, const char* name, const char* ip) {
    static_cast<Bridge*>(self)->printed.push_back(std::string(s, n) + "|" + name + "|" + ip);
  }
  static void Servers(void*, QuendaTextSink sink, void* context) {
    const std::string list = R"([{"ServerName":"PC2","ServerIP":"10.0.0.2","PrinterJSON":"{}"}])";
    sink(context, list.data(), list.size());
  }
};

TEST(ReportJob, ServerPrintersGoToTheirServerAsAReportStream) {
  Bridge bridge;
  const TReportHost host{&Bridge::Print, &Bridge::Servers, &bridge};
  EXPECT_EQ(DoReportJob(Job("Laser@PC2", "job-1"), host), 1);
  ASSERT_EQ(bridge.printed.size(), 1u);
  const std::string& sent = bridge.printed[0];
  // Bridge::Print joins stream, server name and address with '|', so cutting at the first one
  // relies on the sample job containing no '|'.
  const std::string stream = sent.substr(0, sent.find('|'));
  EXPECT_EQ(sent.substr(stream.size()), "|PC2|10.0.0.2");
  const auto o = boost::json::parse(stream).as_object();
  EXPECT_EQ(o.at("printer"), "Laser");
  EXPECT_EQ(o.at("document"), "job-1");
  EXPECT_EQ(std::string(o.at("content").as_string()), RenderReportJob(Job("", "")));
  // An unknown server, a design or preview job, and a local printer in server-only mode print nothing.
  EXPECT_EQ(DoReportJob(Job("Laser@PC9", ""), host), 0);
  QuendaReportJob preview = Job("Laser@PC2", "");
  preview.print_report = 0;
  EXPECT_EQ(DoReportJob(preview, host), 0);
  QuendaReportJob server_only = Job("Laser", "");
  server_only.only_print_server_printers = 1;
  EXPECT_EQ(DoReportJob(server_only, host), 0);
  // The count is still 1, so none of the three refused jobs reached the callback.
  EXPECT_EQ(bridge.printed.size(), 1u);
}

TEST(ReportJob, LocalPrintersGetTheJobUnderItsGuid) {
  const std::string printer = test::RequirePrinter();
  // A random name keeps a job left in the spooler by an earlier run from being taken for this one.
  const std::string guid = "Quenda-" + std::to_string(std::random_device{}());
  EXPECT_EQ(DoReportJob(Job(printer.c_str(), guid.c_str()), TReportHost{}), 1);
  cups_job_t* jobs = nullptr;
  // Finished jobs are asked for too, because a short job may be done before the list is read.
  int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
  bool found = false;
  for (int i = 0; i < n; ++i) found = found || guid == jobs[i].title;
  cupsFreeJobs(n, jobs);
  EXPECT_TRUE(found);
  EXPECT_EQ(DoReportJob(Job("NoSuchPrinter", guid.c_str()), TReportHost{}), 0);
}

}  // namespace
}  // namespace quenda
