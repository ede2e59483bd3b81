#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "agent/app/report_library.h"
#include "testsupport/services.h"

namespace quenda {
namespace {

TEST(ReportLibrary, MissingExportsDoNothing) {
  TReportLibrary lib;
  ASSERT_TRUE(lib.Load(QUENDA_PARTIAL_MODULE)) << lib.LoadError();
  EXPECT_NO_THROW(lib.PrintFromStream("ok"));
  try {
    lib.PrintFromStream("fail");
    FAIL() << "the refusal was lost";
  } catch (const EReportLibraryError& e) {
    EXPECT_EQ(e.kind(), "ETestError");
    EXPECT_STREQ(e.what(), "refused on purpose");
  }
  EXPECT_EQ(lib.GetPrintersList(true), "");
  std::string result = "unchanged";
  EXPECT_EQ(lib.DllGetDataJson("any", "{}", result), 1);
  EXPECT_EQ(result, "unchanged");
  std::string details, response;
  EXPECT_EQ(lib.HandleRemoteServerRequest("a", "b", "r", "{}", false, details, response), 0);
}

TEST(ReportLibrary, AMissingFileIsNotLoadedAndCallsStayHarmless) {
  TReportLibrary lib;
  EXPECT_FALSE(lib.Load("/no/such/MarluxReport.so"));
  EXPECT_FALSE(lib.LoadError().empty());
  EXPECT_NO_THROW(lib.PrintFromStream("x"));
  EXPECT_EQ(lib.GetPrintersList(false), "");
}

TEST(ReportLibrary, OurLibraryListsPrintersAndReportsBadStreams) {
  auto printer = test::RequirePrinter();
  TReportLibrary lib;
  ASSERT_TRUE(lib.Load(QUENDA_REPORT_MODULE)) << lib.LoadError();
  auto list = boost::json::parse(lib.GetPrintersList(false)).as_object();
  EXPECT_NE(boost::json::serialize(list).find(printer), std::string::npos);
  try {
    lib.PrintFromStream("not a stream");
    FAIL();
  } catch (const EReportLibraryError& e) {
    EXPECT_EQ(e.kind(), "EReportStreamError");
  }
  try {
    lib.PrintFromStream(R"({"printer":"NoSuchPrinter","content":"x"})");
    FAIL();
  } catch (const EReportLibraryError& e) {
    EXPECT_EQ(e.kind(), "EPrintError");
  }
  std::string result;
  EXPECT_EQ(lib.DllGetDataJson("any", "{}", result), 1);
  std::string details, response;
  EXPECT_EQ(lib.HandleRemoteServerRequest("a", "b", "r", "{}", true, details, response), 0);
}

}  // namespace
}  // namespace quenda
