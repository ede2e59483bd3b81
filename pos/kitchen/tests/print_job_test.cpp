// Kitchen tickets as report input and the print-job queue of the kitchen print server.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/json/rep_variables.h"
#include "grid/control/string_grid.h"
#include "pos/kitchen/report_output.h"
#include "pos/kitchen/tests/kitchen_fixture.h"

namespace quenda::test {
namespace {

// Records what the kitchen print server's platform is asked to do.
struct RecordingPlatform : TKitPrintServerPlatform {
  // Atomic because a worker thread raises it while the test polls it.
  std::atomic<int> server_checks{0};
  std::string checked_host;
  void CheckAndRunKitPrinter(const std::string& AHost) override {
    // Written before the counter is raised, so a test that has seen the count can read the host.
    checked_host = AHost;
    ++server_checks;
    throw std::runtime_error("the server service is away");  // swallowed by the worker
  }
};

class PrintJobTest : public KitchenDbTest {
 protected:
  void TearDown() override {
    // The platform is global; clearing it keeps this test's recorder from serving the next one.
    SetKitPrintServerPlatform(nullptr);
    KitchenDbTest::TearDown();
  }
  // Line i has quantity i, price 2 and total 2*i, so three lines total 2, 4 and 6. Table, order
  // and delivery data are filled in whatever for_table says, which lets the tests show what each
  // kind of ticket leaves out.
  static Ket_Print Ticket(bool for_table, int lines) {
    Ket_Print t;
    t.ForTb = for_table;
    t.PrinterName = "7";
    t.Billid = "15";
    t.OrderKind = "new";
    t.TbName = "T4";
    t.SecName = "garden";
    t.GarsonName = "sami";
    t.Orderid = "A-3";
    t.Delivery_ClientTel = "555";
    t.PrintersList = "7,8";
    for (int i = 1; i <= lines; ++i) t.Ket_rec.push_back({"item" + std::to_string(i), "", double(i), "", "", "", 2, 2.0 * i});
    return t;
  }
};

TEST_F(PrintJobTest, ATicketBecomesAJobWithItsGridAndVariables) {
  NewBill({{6, 1}});
  bill_->bill_id = 15;
  bill_->TB_ID = 4;
  bill_->AddTbInfo.garcon_id = 4;
  // With the receipt number empty, the job's bill_tid falls back to the bill number 12. The
  // counter test sets "A-3" and gets that instead.
  bill_->SetR_ID("");
  bill_->Setbill_tid(12);
  place_ = {true, 4, "T4", 2, "garden"};
  PrintKitchenOrder(*session, false, Ticket(true, 3), 1, kitchen_->JobWriter());
  std::vector<QueuedJob> jobs = Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  const QueuedJob& j = jobs[0];
  EXPECT_EQ(j.printer, "7");
  EXPECT_EQ(std::tie(j.billid, j.tbid, j.garsonid), std::make_tuple(15, 4, 4));
  EXPECT_EQ(j.json.at("repname").as_string(), "KitResturantRep");
  EXPECT_EQ(j.Column("ColName"), (std::vector<std::string>{"item1", "item2", "item3"}));
  EXPECT_EQ(j.Column("ColTotalPrice"), (std::vector<std::string>{"2", "4", "6"}));
  EXPECT_EQ(j.json.at("grid").at("colums").as_array().size(), 8u);
  EXPECT_EQ(j.Var("TableName"), "T4");
  EXPECT_EQ(j.Var("GarsonNAme"), "sami");
  // The ticket does hold an order id, but a table job omits it, just as a counter job omits the
  // table name.
  EXPECT_EQ(j.Var("OrderNo"), "<none>");
  EXPECT_EQ(j.Var("IsCombinded"), "<none>");
  EXPECT_EQ(j.Var("ClientInfo_Name"), "client one");
  EXPECT_EQ(j.Var("ClientInfo_balance"), "<none>");  // kitchens see no balances
  EXPECT_EQ(j.json.at("bill_tid").as_string(), "12");  // without a receipt number: the bill number
  EXPECT_EQ(j.json.at("tb_code").as_string(), "T4");
  EXPECT_EQ(j.json.at("password").as_string(), "");
  // This member appears only once AddDllPrintByKitbyServer is on, as the next test shows.
  EXPECT_FALSE(j.json.contains("billid"));
  EXPECT_EQ(j.json.at("print_mainvariables").as_string(), "[]");
  // Report 872 finds jobs by compact member-value pieces.
  const std::string text = boost::json::serialize(j.json);
  // The search text includes the comma, so bill_id must be followed by another member, and no
  // blank may come after the colon.
  EXPECT_NE(text.find("\"bill_id\":15,"), std::string::npos);
  EXPECT_EQ(text.find(": "), std::string::npos);
}

TEST_F(PrintJobTest, CounterTicketsCarryTheOrderAndDeliveryAndDesignShowsEveryFlag) {
  NewBill({{6, 1}});
  bill_->SetR_ID("A-3");
  kitchen_->AddDllPrintByKitbyServer = true;
  // Passing true prints as a design: flags such as IsModified and IsCombinded are present although
  // nothing on the bill calls for them.
  PrintKitchenOrder(*session, true, Ticket(false, 1), 1, kitchen_->JobWriter());
  const QueuedJob j = Jobs().at(0);
  EXPECT_EQ(j.json.at("repname").as_string(), "KitFastfoodRep");
  EXPECT_EQ(j.Var("OrderNo"), "A-3");
  EXPECT_EQ(j.Var("DeliTel"), "555");
  EXPECT_EQ(j.Var("DelivaryInfo"), "null");  // a group
  EXPECT_EQ(j.Var("TableName"), "<none>");
  EXPECT_EQ(j.Var("IsModified"), "T8660");
  EXPECT_EQ(j.Var("IsCombinded"), "T8165");
  EXPECT_EQ(j.Var("ClientInfo_Name"), "");  // a design gets no client data
  EXPECT_EQ(j.json.at("bill_tid").as_string(), "A-3");
  EXPECT_EQ(j.json.at("adddllprintbykitbyserver").as_int64(), 1);
  EXPECT_TRUE(j.json.contains("billid") && j.json.contains("tableid") && j.json.contains("waiterid"));
}

TEST_F(PrintJobTest, HiddenColumnsStayOutOfTheJobAndInvisibleOnesAreMarked) {
  // Three rows are a header and two data rows, so the job holds two. B is created invisible and C
  // is hidden in the next step: an invisible column is sent with a mark, a hidden one is not sent.
  auto grid = NewPrintGrid({{"A", 1}, {"B", 2, dtFloat, false}, {"C", 3}}, 3);
  grid->GetColObject(2)->SetHidden(true);
  grid->SetCells(0, 1, "a1");
  grid->SetCells(1, 2, "2.5");
  TMarluxRepVariables vars;
  const auto j = boost::json::parse(BuildPrintJobJson(*session, {}, vars, *grid, "R", 3, "p", 2)).as_object();
  const auto& cols = j.at("grid").at("colums").as_array();
  ASSERT_EQ(cols.size(), 2u);
  EXPECT_EQ(cols[1].at("name").as_string(), "B");
  // The caption number 2 given for B comes out as the text "T2".
  EXPECT_EQ(cols[1].at("caption").as_string(), "T2");
  EXPECT_EQ(cols[1].at("datatype").as_string(), "dtFloat");
  EXPECT_TRUE(cols[0].at("visible").as_bool());
  EXPECT_FALSE(cols[1].at("visible").as_bool());
  const auto& rows = j.at("grid").at("rows").as_array();
  ASSERT_EQ(rows.size(), 2u);
  // The hidden column's cells are dropped from the rows too, which keeps cell positions in line
  // with the column list.
  EXPECT_EQ(rows[0].as_array().size(), 2u);
  EXPECT_EQ(rows[0].at(0).at("value").as_string(), "a1");
  EXPECT_EQ(j.at("param1").as_int64(), 3);
  EXPECT_EQ(j.at("allowedprintcount").as_int64(), 2);
  // The length of a UUID in text form with its hyphens.
  EXPECT_EQ(j.at("print_uuid").as_string().size(), 36u);
}

TEST_F(PrintJobTest, TheFirstQueuedJobAsksTheServerToStartTheKitchenPrintServerOnce) {
  auto platform = std::make_shared<RecordingPlatform>();
  SetKitPrintServerPlatform(platform);
  // The fixture's SetUp marks the question as already asked, which would suppress the request this
  // test waits for.
  TKitPrintServer::SetKitPrinterAsked(false);
  NewBill({{6, 1}});
  PrintKitchenOrder(*session, false, Ticket(true, 1), 0, kitchen_->JobWriter());
  PrintKitchenOrder(*session, false, Ticket(true, 1), 0, kitchen_->JobWriter());
  EXPECT_EQ(Jobs().size(), 2u);
  // The request runs on a worker thread, so the test polls for up to 2 seconds. The further 50 ms
  // give a wrongly repeated request time to show up before the count is compared.
  for (int i = 0; i < 200 && platform->server_checks == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(platform->server_checks, 1);
  EXPECT_EQ(platform->checked_host, session->ServerService());
  EXPECT_TRUE(TKitPrintServer::KitPrinterAsked());
}

TEST_F(PrintJobTest, AJobThatCannotBeQueuedCountsNoPrint) {
  NewBill({{6, 1}});
  auto grid = NewPrintGrid({{"A", 1}}, 1);
  TMarluxRepVariables vars;
  // With the table renamed the job cannot be stored. The name is restored before the result is
  // checked, and the same call then succeeds and returns 1.
  session->MConnection().execute_script("rename table info_print to info_print_away");
  const int queued = kitchen_->QueueKitchenPrintJob(vars, *grid, "R", 0, "p", "", 0);
  session->MConnection().execute_script("rename table info_print_away to info_print");
  EXPECT_EQ(queued, 0);
  EXPECT_EQ(kitchen_->QueueKitchenPrintJob(vars, *grid, "R", 0, "p", "", 0), 1);
}

}  // namespace
}  // namespace quenda::test
