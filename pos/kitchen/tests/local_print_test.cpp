// Prints that do not go to the queue reach the session's report bridge.
#include <gtest/gtest.h>

#include "core/json/rep_variables.h"
#include "session/base/report_bridge.h"
#include "pos/kitchen/tests/kitchen_fixture.h"
#include "session/base/session_parts.h"
#include "session/base/user.h"

namespace quenda::test {
namespace {

// What a print handed to the report library; every print counts as one.
struct RecordedPrint {
  // The arguments as received, except for the pointers, which PrintFastReport clears in the stored
  // copy.
  TPrintFastReportArgs args;
  std::string bill_no, vat;
  size_t tables = 0;
};

class RecordingReport : public TReport {
 public:
  // Static because the session's factory creates the instance and the tests never hold it. The
  // records therefore outlive a session, and SetUp has to clear them.
  static inline std::vector<RecordedPrint> prints;
  void InitMarluxRep() override {}
  void DestroyProviders() override {}
  int PrintFastReport(const TPrintFastReportArgs& a) override {
    RecordedPrint p{a};
    // Whatever the test needs from the variables and tables is read here, during the call, while
    // the caller's objects still exist.
    const TMarluxRepVariable* no = a.Variables->Find("BillNo");
    p.bill_no = no ? no->Val.ToString() : "<none>";
    p.tables = a.ReportTables ? a.ReportTables->size() : 0;
    // The record is kept after the print returns, so it must not hold on to pointers into the
    // caller's data.
    p.args.Variables = nullptr;
    p.args.StringGrid = nullptr;
    p.args.ReportTables = nullptr;
    prints.push_back(p);
    // Reports one print done; the bill test below finds this as the stored print count.
    return 1;
  }
  void GetPrinterList(std::vector<std::string>&, bool) override {}
  int GetPrinterIndex(const std::string&) override { return -1; }
  bool GetPrintJobStatus(const std::string&, std::string&) override { return false; }
  bool CheckAdvancedEditorUSe(bool, const std::string&, int, int, const std::function<void()>&, bool) override {
    return false;
  }
  void RoutMarluxRep(const std::string&, const std::string&) override {}
  void DoClearCache() override {}
  void DrawBarCode(std::string&, const std::string&, bool) override {}
  bool IsImageAcquiringEnabled() override { return false; }
  std::string GetImagingDevicesList() override { return ""; }
  bool StartAcquiringImage(const std::string&, std::string&) override { return false; }
  void EditDefReportHeader() override {}
  // Adds its variable on first use only, so repeated calls do not pile up duplicates. A queued job
  // is expected to carry it in print_mainvariables.
  TMarluxRepVariables& MarluxRepVariables() override {
    if (!vars_.Find("CompanyName")) vars_.AddVar("CompanyName", "company", Variant("Quenda"));
    return vars_;
  }

 private:
  TMarluxRepVariables vars_;
};

class LocalPrintTest : public KitchenDbTest {
 protected:
  void SetUp() override {
    // Registered before the base set-up and removed after the base tear-down, so the recorder is
    // available for as long as the fixture works with its session. The second function frees what
    // the first one allocates.
    SessionPartFactory<TReport>::Register([](Tu_session&) -> TReport* { return new RecordingReport; },
                                          [](TReport* r) { delete r; });
    RecordingReport::prints.clear();
    KitchenDbTest::SetUp();
  }
  void TearDown() override {
    KitchenDbTest::TearDown();
    SessionPartFactory<TReport>::Register(nullptr, nullptr);
  }
};

TEST_F(LocalPrintTest, TicketsAndBillsPrintOnTheNamedPrinterWithTheirReports) {
  Route(1, true, 1);
  NewBill({{6, 2}});
  bill_->Setbill_tid(33);
  // Turns the queue off for kitchen tickets: the print must arrive at the bridge and info_print
  // must stay empty.
  kitchen_->TablePrintKitbyServer = false;
  kitchen_->TablePerformKitechPrint(false);
  ASSERT_EQ(RecordingReport::prints.size(), 1u);
  const RecordedPrint ticket = RecordingReport::prints[0];
  EXPECT_EQ(ticket.args.RepName, "KitFastfoodRep");
  EXPECT_EQ(ticket.args.RepCaption, "T4773");
  // The routed printer 1 is passed as the name "1", with -1 as its id. The bill further down
  // passes id 0 together with its name.
  EXPECT_EQ(std::tie(ticket.args.PrinterID, ticket.args.PrinterName), std::make_tuple(-1, std::string("1")));
  EXPECT_TRUE(ticket.args.PrinReport && ticket.args.PreviewReport && !ticket.args.DesignMode);
  EXPECT_EQ(ticket.bill_no, "33");
  EXPECT_TRUE(Jobs().empty());

  // A queued job carries the bridge's own variables along.
  kitchen_->TablePrintKitbyServer = true;
  // A pass sends only changes. Without the step from 2 to 3 nothing would be queued and at(0)
  // would throw.
  Line(0).SetUnitAmount(3);
  kitchen_->TablePerformKitechPrint(false);
  // print_mainvariables is a string that itself contains JSON, so the name is looked for as text,
  // quotes included.
  EXPECT_NE(std::string(Jobs().at(0).json.at("print_mainvariables").as_string()).find("\"CompanyName\""),
            std::string::npos);

  // This limit must come back as MaxCopiesAllowed on the bill's print.
  session->Options().User_AllowedBillPrintCount = 2;
  bill_->Setpay_type(true);
  // Saved first, because the print count checked at the end is read from the bill's row in
  // pos_bill.
  ASSERT_TRUE(SaveUnchecked(*bill_));
  kitchen_->TablePrintBillbyServer = false;
  ASSERT_TRUE(kitchen_->TablePrintBill(0, 0, 0, "front", false, 3));
  // Two and not three: the ticket queued in between did not go through the bridge.
  ASSERT_EQ(RecordingReport::prints.size(), 2u);
  const RecordedPrint bill = RecordingReport::prints[1];
  EXPECT_EQ(bill.args.RepName, "ResturantRep");
  EXPECT_EQ(bill.args.RepCaption, "T1420");
  EXPECT_EQ(std::tie(bill.args.PrinterID, bill.args.PrinterName), std::make_tuple(0, std::string("front")));
  EXPECT_EQ(bill.args.PrintGuild, bill_->bill_uuid);
  EXPECT_EQ(bill.args.MaxCopiesAllowed, 2);
  EXPECT_FALSE(bill.args.AllowExportPDF);
  EXPECT_EQ(bill.tables, 1u);  // the cash payment of a cash bill without payment rows
  EXPECT_EQ(Text("select bill_printcount from pos_bill where bill_id=" + std::to_string(bill_->bill_id)), "1");
}

}  // namespace
}  // namespace quenda::test
