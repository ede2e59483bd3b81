// The table bill print (queued for the kitchen print server) and the client and payment
// input of bill and ticket prints.
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/sql_text.h"
#include "bills/model/bill_payments.h"
#include "bills/model/bill_type.h"
#include "core/json/rep_variables.h"
#include "masterdata/custom_fields/custom_field_definition.h"
#include "pos/kitchen/print_variables.h"
#include "pos/kitchen/tests/kitchen_fixture.h"
#include "admin/extensions/extension_settings.h"
#include "admin/extensions/plugin.h"

namespace quenda::test {
namespace {

std::string ValOf(const TMarluxRepVariables& v, const std::string& name) {
  const TMarluxRepVariable* found = v.Find(name);
  return found ? found->Val.ToString("<null>") : "<none>";
}

// Fixture for bill prints: SavedTableBill builds a kitchen on a host whose callbacks count their
// calls, and the tests compare the queued jobs, the stored bill row, the activity log and the
// table events.
class BillPrintTest : public KitchenDbTest {
 protected:
  void SetUp() override {
    KitchenDbTest::SetUp();
    session->Options().PrintResMatUnit = true;
    session->Options().EnableVat = true;
    vat_type_ = KitchenType([](TDC_bill_type& t) { t.btype_usevat = true; });
  }
  // A saved table bill of tea (2 and 1 free) and cake, on table 11 of hall 3.
  void SavedTableBill() {
    place_ = {true, 11, "T11", 3, "garden"};
    // Fields are item, quantity, free quantity and price: tea 2 at 10 with 1 free, cake 1 at 4.
    NewBill({{6, 2, 1, 10}, {7, 1, 0, 4}}, vat_type_);
    bill_->TB_ID = 11;
    bill_->AddTbInfo.garcon_id = 4;
    bill_->Setpay_type(false);
    ASSERT_TRUE(SaveUnchecked(*bill_));
    TPosPrintHost host;
    host.Place = [this] { return place_; };
    host.NotifyStations = [this](int a, int b, int c, int d) { notifier_.NotifyStations(a, b, c, d); };
    host.SetTbBillTId = [this] { ++numbered_; return bill_->bill_tid(); };
    host.RemoveResurantDiscountFromOtherAccs = [this] { ++discounts_restored_; return false; };
    kitchen_ = std::make_unique<TPosKitchen>(*bill_, host);
  }
  std::string Stored(const std::string& column) {
    return Text("select " + column + " from pos_bill where bill_id=" + std::to_string(bill_->bill_id));
  }

  int vat_type_ = 0;
  int numbered_ = 0, discounts_restored_ = 0;
};

TEST_F(BillPrintTest, APrintedBillIsQueuedMarkedCountedLoggedAndAnnounced) {
  SavedTableBill();
  ASSERT_TRUE(kitchen_->TablePrintBill(4, 0, 0, "bar", false, 3));
  const std::vector<QueuedJob> jobs = Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  const QueuedJob& j = jobs[0];
  EXPECT_EQ(j.printer, "bar");
  EXPECT_EQ(j.json.at("repname").as_string(), "ResturantRep");
  // An item row and a gift row for the tea; the cake's unit starts with a dot; one empty row last.
  EXPECT_EQ(j.Column("ColName"), (std::vector<std::string>{"tea (cup)", "tea (cup)", "cake", ""}));
  EXPECT_EQ(j.Column("ColQuant"), (std::vector<std::string>{"2", "", "1", ""}));
  EXPECT_EQ(j.Column("Colgift"), (std::vector<std::string>{"", "1", "", ""}));
  EXPECT_EQ(j.Column("Colvatper"), (std::vector<std::string>{"15", "", "5", ""}));
  EXPECT_EQ(j.json.at("grid").at("colums").at(8).at("visible").as_bool(), false);
  // Tea is 2 x 10 at 15 percent = 3; the free cup adds no VAT. Cake is 1 x 4 at 5 percent = 0.2.
  EXPECT_EQ(j.Var("bill_VatTotal15"), "3");
  EXPECT_EQ(j.Var("bill_VatTotal5"), "0.2");
  EXPECT_EQ(j.Var("TbCode"), "T11");
  EXPECT_EQ(j.Var("GarsonName"), "sami");
  EXPECT_EQ(j.Var("AddVal"), "0");
  EXPECT_EQ(j.Var("DiscountVal"), "<none>");
  EXPECT_EQ(j.Var("RemainVal"), "<none>");  // a credit bill
  EXPECT_EQ(j.Var("ClientInfo_Num"), "0");
  EXPECT_EQ(j.json.at("tb_id").as_int64(), 11);

  EXPECT_EQ(Stored("bill_printcount"), "1");
  EXPECT_NE(Stored("Bill_CheckTime"), "");
  // Record type 1, then the print status 3 and waiter 4 passed to TablePrintBill, then table 11.
  EXPECT_EQ(Text("select concat(rml_recordtype,'/',rml_billstat,'/',rml_garsonid,'/',rml_tbid) from "
                 "Res_ActivityLog where rml_bill_uuid=" +
                 SqlQuotedStr(bill_->bill_uuid)),
            "1/3/4/11");
  // One event with only the table id; the second table and the hall are sent as 0 although the
  // bill is in hall 3.
  EXPECT_EQ(table_events_, (std::vector<std::tuple<int, int, int>>{{11, 0, 0}}));
  EXPECT_EQ(numbered_, 1);
  EXPECT_EQ(discounts_restored_, 1);
}

// Runs three prints in a row on shared state: a picture, a design, then an unsaved bill, so later
// counts include what the earlier calls left.
TEST_F(BillPrintTest, PicturesDesignsAndUnsavedBillsAreNotCounted) {
  SavedTableBill();
  std::string picture;
  ASSERT_TRUE(kitchen_->TablePrintBill(4, 0, 0, "bar", false, 3, &picture));
  EXPECT_EQ(Stored("bill_printcount"), "0");
  EXPECT_TRUE(table_events_.empty());
  EXPECT_NE(Stored("Bill_CheckTime"), "");  // marked printed all the same

  // A design follows the queue too: the design variables go out as a job, nothing is marked.
  session->MConnection().execute_script("delete from info_print");
  // Passes 5 as the remaining value to tell a design, which shows RemainVal, from the credit
  // bill's real print, which leaves it out.
  EXPECT_FALSE(kitchen_->TablePrintBill(4, 5, 0, "bar", true, 3));
  const std::vector<QueuedJob> jobs = Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].json.at("repname").as_string(), "ResturantRep");
  EXPECT_EQ(jobs[0].json.at("grid").at("rows").as_array().size(), 1u);  // the empty row only
  EXPECT_EQ(jobs[0].Var("DiscountVal"), "0");
  EXPECT_EQ(jobs[0].Var("RemainVal"), "5");
  EXPECT_EQ(jobs[0].Var("ClientInfo_Name"), "");
  // One row after a picture and a design: a design adds no second log entry.
  EXPECT_EQ(Text("select count(*) from Res_ActivityLog where rml_bill_uuid=" + SqlQuotedStr(bill_->bill_uuid)), "1");

  // A fresh bill that has not been saved; the print refuses it and the queue keeps only the
  // design's job.
  NewBill({{6, 1}});
  EXPECT_FALSE(kitchen_->TablePrintBill(4, 0, 0, "bar", false, 3));
  EXPECT_EQ(Jobs().size(), 1u);
  EXPECT_EQ(discounts_restored_, 2);  // every print of the controller's kitchen restores it
}

TEST_F(BillPrintTest, TheTaxModuleMayAddVariablesBeforeABillPrints) {
  // The plugin folder is a process-wide setting, so it is kept here and put back at the end for
  // the tests that follow.
  const std::string plugin_dir = ExtensionSettings().PluginDir;
  ExtensionSettings().PluginDir = QUENDA_KITCHEN_PLUGIN_DIR;
  Exec("delete from acc_plugin");
  TDC_Plugin::InsertPluginToDatabase(db(), "BillTax.dll", "", "", 49);
  session->Plugins()->GetPlugins();
  const std::string vars = R"([{"Name":"TaxQr","Caption":"qr","Val":"QR-1"}])";
  // The variable holds JSON twice over: the array text is serialized again into a quoted JSON
  // string, so the empty answer further down is written as two quote characters.
  setenv("QUENDA_BILL_PLUGIN_VALUE", boost::json::serialize(boost::json::value(vars)).c_str(), 1);
  SavedTableBill();
  ASSERT_TRUE(kitchen_->TablePrintBill(4, 0, 0, "bar", false, 3));
  EXPECT_EQ(Jobs().at(0).Var("TaxQr"), "QR-1");

  setenv("QUENDA_BILL_PLUGIN_VALUE", "\"\"", 1);  // an empty answer adds nothing
  TMarluxRepVariables none;
  EXPECT_TRUE(kitchen_->AddDllPrint(none));
  EXPECT_EQ(none.Root().Vars.size(), 0u);
  unsetenv("QUENDA_BILL_PLUGIN_VALUE");
  ExtensionSettings().PluginDir = plugin_dir;
  Exec("delete from acc_plugin");
}

TEST_F(BillPrintTest, TheClientBlockHasTheCardOrEmptyValues) {
  TMarluxRepVariables none;
  TClientInfoArgs a;
  a.ShowBalance = true;
  // SetUp turns VAT on; it is off here to check that ClientInfo_TaxId is then missing, not just
  // empty.
  session->Options().EnableVat = false;
  AddClientInfoToReport(*session, a, none);
  EXPECT_EQ(ValOf(none, "ClientInfo"), "<null>");
  EXPECT_EQ(ValOf(none, "ClientInfo_Name"), "");
  EXPECT_EQ(ValOf(none, "ClientInfo_Num"), "0");
  EXPECT_EQ(ValOf(none, "ClientInfo_balance"), "0");
  EXPECT_EQ(ValOf(none, "ClientInfo_Attatch4"), "Pic_ClientAttach-3");
  EXPECT_EQ(ValOf(none, "ClientInfo_TaxId"), "<none>");
  EXPECT_EQ(none.Find("ClientInfo_Name")->DefShow, dsAutoReportTitle);
  EXPECT_EQ(none.CurrentParent(), &none.Root());  // both groups closed

  session->Options().EnableVat = true;
  Exec("update client set Client_Mobile='0999', client_taxid='TX-1' where client_id=1");
  a.ClientId = 1;
  std::vector<std::string> lines;
  AddClientInfoToReport(*session, a, lines);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "||T122");
  // Index 3 follows the title line, the number and the barcode.
  EXPECT_EQ(lines[3], "T220|client one");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "T536|0999"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "T1227|TX-1"), lines.end());
  EXPECT_EQ(lines.back(), "T2398|0");

  TMarluxRepVariables missing;
  a.ClientId = 999;
  AddClientInfoToReport(*session, a, missing);
  // No variables at all, not even the ClientInfo group, because the read finds no row before the
  // first entry is written.
  EXPECT_EQ(missing.Root().Vars.size(), 0u);
}

TEST_F(BillPrintTest, ClientCustomFieldsAreEmptyWithoutAClientOrWhileDesigning) {
  TDc_CustomField floor(*session);
  floor.CustomFields_CardID = 1;
  floor.CustomFields_Name = "floor";
  floor.CustomFields_Type = 1;
  ASSERT_TRUE(floor.SaveData(MyInsert));
  // The column name is not set by this test, so it is read from the field object after saving.
  const std::string var = "CustomFields_1_" + floor.CustomFields_FieldName;
  Exec("update client set " + floor.CustomFields_FieldName + "='third' where client_id=1");

  struct Case {
    int client;
    bool design;
    std::string value;
  };
  // The second case is the telling one: client 1 has the value third stored, yet a design must
  // show it empty. The third has no client to read at all.
  for (const Case& c : {Case{1, false, "third"}, Case{1, true, ""}, Case{0, false, ""}}) {
    SCOPED_TRACE(testing::Message() << "client " << c.client << " design " << c.design);
    TClientInfoArgs a;
    a.ClientId = c.client;
    a.OnlyName = c.design;
    TMarluxRepVariables v;
    AddClientInfoToReport(*session, a, v);
    EXPECT_EQ(ValOf(v, var), c.value);
    std::vector<std::string> lines;
    AddClientInfoToReport(*session, a, lines);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "floor|" + c.value), lines.end());
  }
  // Removes the definition so that the client block of later tests does not gain an extra entry.
  Exec("delete from custom_fields where CustomFields_CardID=1");
}

TEST_F(BillPrintTest, ThePaymentsTableListsEachPaymentWithItsCard) {
  // Fixes the number format, on which 1,250.5 below depends.
  session->Options().Format_price_thousand = "#,###,##0.##";
  TBillPayments pays(*session, nullptr);
  TReportTables tables;
  AddBillPaymentsToReport(*session, pays, false, false, tables, "SR", 1, 1, 25);
  EXPECT_TRUE(tables.empty());  // a credit bill without payments
  // The empty list now gets a cash row of 25 in SR at rate 1, so the table has the blank row and
  // one payment.
  AddBillPaymentsToReport(*session, pays, true, false, tables, "SR", 1, 1, 25);
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(tables[0].TableCaption, "T492");
  ASSERT_EQ(tables[0].TableArray.size(), 2u);
  EXPECT_EQ(tables[0].TableArray[1][3], "25");
  EXPECT_EQ(tables[0].TableArray[1][5], "SR@1");
  EXPECT_EQ(pays.Count(), 0);  // the cash row was made on a copy

  pays.AddRecord(0, 0, "Cash", 0, "", 0, 0, 0, 1, 1, "SR", TDateTime(), "", 1250.5, false, false);
  pays.AddRecord(3, 1, "Visa", 0, "4111", 0, 0, 0, 2, 3, "DN", TDateTime::FromDate(2027, 5, 31), "Ali", 10, false, false);
  tables.clear();
  AddPaymentsTableToReport(*session, pays, tables, false);
  const T2DStringArray& rows = tables.at(0).TableArray;
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"", ""}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"T177", "Cash", "T529", "1,250.5", "T135", "SR@1"}));
  EXPECT_EQ(rows[2][1], "Visa");
  EXPECT_EQ(rows[3][0], "T2140");
  EXPECT_EQ(rows[3][1], "4111");
  EXPECT_EQ(rows[3][3], "Ali");
  EXPECT_EQ(rows[3][4], "T2141");
  // Only checked for being filled, since its form depends on the session's date options.
  EXPECT_FALSE(rows[3][5].empty());
}

}  // namespace
}  // namespace quenda::test
