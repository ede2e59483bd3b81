// The follow-up documents report on a small company: an order is delivered twice and one
// delivery is invoiced; another order waits; a quote has passed its validity; an order was
// cancelled (status 2). Type 2's reference list "11" must not make it the follow-up of type 1,
// and type 4's list is written with quotes.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <map>
#include <string>
#include <vector>

#include "bills/model/bill_origins.h"
#include "core/types/term_text.h"
#include "masterdata/custom_fields/custom_field_definition.h"
#include "reports/framework/report.h"
#include "reports/framework/report_params.h"
#include "reports/framework/tests/report_fixture.h"
#include "reports/stock/ref_bills_report.h"
#include "reports/stock/stock_reports.h"
#include "reports/stock/tests/stock_documents.h"

namespace quenda {
namespace {

namespace bj = boost::json;

// Stores and item classes have no card; the customers' account stays a row as in the account
// report tests.
const char* kRefBillsCompany = R"(
insert into acc_account (Acc_Id, Acc_Type, Acc_Code, Acc_Name, cur_id, acc_uuid) values
 (30,1,'30','customers',1,uuid());
insert into storage (Storage_ID, Storage_Name, Storage_father_ID, per_level, storage_uuid) values
 (1,'Main',0,0,uuid()), (2,'Back',0,0,uuid());
insert into material_class (Material_Class_ID, Material_Class_Name, per_level, material_class_uuid) values
 (1,'Food',0,uuid());
delete from bill_type;
alter table bill_type auto_increment=1;
)";

// Types 1 order, 2 sale (following 11), 3 delivery (following 1), 4 invoice (following "3") and
// 11 quote, valid for 10 days: the quote's id holds the order's. Orders 1 (2 kg), delivered by 2
// (invoiced by 3) and 10, 1 kg each; order 4 from the main store; quote 5; order 6 closed by
// hand. The bills keep their numbers; all but order 4 go out of the back store. The client's id.
int SaveRefBills(Tu_session& s) {
  test::ReportDocuments docs(s);
  const auto type = [&](const char* name, int io, const std::string& refs, int valid_days = 0) {
    return test::StockBillType(docs, name, io, [&](TDC_bill_type& t) {
      t.btype_refbills = refs;
      t.BType_refOrginvalidationDays = valid_days;
    });
  };
  const int order = type("Order", 0, ""), sale = type("Sale", -1, "11"), delivery = type("Delivery", -1, "1"),
            invoice = type("Invoice", 0, "\"3\"");
  s.Connection().RunCommand("alter table bill_type auto_increment=11");
  const int quote = type("Quote", 0, "", 10);
  if (order != 1 || sale != 2 || delivery != 3 || invoice != 4 || quote != 11) throw std::runtime_error("type ids");
  const int client = test::SaveClient(s, "Hadi", 30);
  const int rice = test::SaveItem(s, "R1", "Rice", 1, {{.name = "kg"}});
  const int kg = test::UnitOf(s, rice, 1);
  const auto save = [&](int type, int tid, int day, double amount, int origin = 0, int store = 2, int buyer = 0) {
    auto b = docs.Bill(type, TDateTime::FromDate(2024, 1, day), {{rice, kg, amount, 1}}, store);
    if (buyer) b->SetClient(buyer, 0, false, true);
    if (origin) b->BillOriginList().Add(origin);
    return test::SaveNumbered(*b, tid);
  };
  const int first = save(order, 1, 5, 2, 0, 2, client);
  save(invoice, 3, 7, 1, save(delivery, 2, 6, 1, first, 2, client), 2, client);
  save(delivery, 10, 8, 1, first, 2, client);
  save(order, 4, 10, 1, 0, 1);
  save(quote, 5, 2, 1);
  if (!TDc_bill::ChangeBillRefStatus(s, save(order, 6, 12, 1), 2)) throw std::runtime_error("order not closed");
  return client;
}

using Controls = std::map<std::string, Variant>;
using Rows = std::vector<std::string>;

class RefBills : public test::ReportSuite {
 protected:
  static void SetUpTestSuite() {
    RegisterStockReports();
    test::RegisterDocumentParts();
    StartSuite(kRefBillsCompany);
    auto s = test::ReportSession(db_);
    // Bills carry a field "Area", which none of them fills.
    TDc_CustomField area(*s);
    area.CustomFields_Name = area.CustomFields_EName = "Area";
    area.CustomFields_CardID = 2;
    area.CustomFields_Type = 1;
    ASSERT_TRUE(area.SaveData(MyInsert));
    client_ = SaveRefBills(*s);
  }
  static inline int client_ = 0;
  Rows Run(Controls controls, std::initializer_list<const char*> fields) {
    controls.emplace("DatetimeFrom", Variant(TDateTime::FromDate(2024, 1, 1)));
    controls.emplace("DateTimeTo", Variant(TDateTime::FromDate(2024, 12, 31)));
    return test::RowTexts(test::RunReport(*session_, kRefBillsReportId, controls), fields);
  }
};

TEST_F(RefBills, EachRootFollowsItsChainsLevelByLevel) {
  const Rows rows = Run({}, {"bill_tid", "RefStat", "BType_Name1", "bill_tid1", "RefStat1", "BType_Name2",
                             "bill_tid2", "RefStat2", "RowStat"});
  EXPECT_EQ(rows, (Rows{
      // expired quote: awaits a sale
      "bill_tid=5 RefStat=4 BType_Name1=Sale bill_tid1= RefStat1=5 BType_Name2= bill_tid2= RefStat2=5 "
      "RowStat=4",
      // delivered and invoiced: every level completed
      "bill_tid=1 RefStat=2 BType_Name1=Delivery bill_tid1=2 RefStat1=2 BType_Name2=Invoice bill_tid2=3 RefStat2=2 "
      "RowStat=2",
      // second delivery still open and awaiting its invoice
      "bill_tid=1 RefStat=2 BType_Name1=Delivery bill_tid1=10 RefStat1=1 BType_Name2=Invoice bill_tid2= "
      "RefStat2=5 RowStat=1",
      "bill_tid=4 RefStat=1 BType_Name1=Delivery bill_tid1= RefStat1=5 BType_Name2=Invoice bill_tid2= "
      "RefStat2=5 RowStat=1",
      "bill_tid=6 RefStat=3 BType_Name1=Delivery bill_tid1= RefStat1=5 BType_Name2=Invoice bill_tid2= "
      "RefStat2=5 RowStat=3",
  }));
}

TEST_F(RefBills, BillNumberColumnsAreWide) {
  const boost::json::object res = test::RunReport(*session_, kRefBillsReportId, {});
  for (const char* f : {"bill_tid", "bill_tid1", "bill_tid2"}) EXPECT_EQ(test::ColumnMember(res, f, "minwidth"), "200") << f;
  EXPECT_EQ(test::ColumnMember(res, "BType_Name1", "minwidth"), "80");
}

TEST_F(RefBills, CaptionsFollowTheStates) {
  const Rows rows = Run({}, {"RowStatCap", "RefStatCap", "RefStatCap1", "RefStatCap2"});
  const std::string expired = TermText(3135), done = TermText(6471), open = TermText(8349), other = TermText(6385);
  ASSERT_NE(expired, done);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0], "RowStatCap=" + expired + " RefStatCap=" + expired + " RefStatCap1= RefStatCap2=");
  EXPECT_EQ(rows[1], "RowStatCap=" + done + " RefStatCap=" + done + " RefStatCap1=" + done + " RefStatCap2=" + done);
  EXPECT_EQ(rows[2], "RowStatCap=" + open + " RefStatCap=" + done + " RefStatCap1=" + open + " RefStatCap2=");
  EXPECT_EQ(rows[4], "RowStatCap=" + other + " RefStatCap=" + other + " RefStatCap1= RefStatCap2=");
}

TEST_F(RefBills, Filters) {
  const struct {
    const char* name;
    Controls controls;
    Rows want;
  } cases[] = {
      {"open rows", {{"Cb_RefType", Variant(1)}}, {"bill_tid=1 bill_tid1=10", "bill_tid=4 bill_tid1="}},
      {"completed rows", {{"Cb_RefType", Variant(2)}}, {"bill_tid=1 bill_tid1=2"}},
      {"expired rows", {{"Cb_RefType", Variant(4)}}, {"bill_tid=5 bill_tid1="}},
      {"root types", {{"Frm_bill", Variant("11")}}, {"bill_tid=5 bill_tid1="}},
      {"no root type", {{"Frm_bill", Variant("")}}, {}},
      {"client", {{"Frame_Acc1", Variant(client_)}}, {"bill_tid=1 bill_tid1=2", "bill_tid=1 bill_tid1=10"}},
      {"bill number", {{"suiNumberEdit2", Variant(6)}}, {"bill_tid=6 bill_tid1="}},
      {"store", {{"Frm_Stor", Variant(1)}}, {"bill_tid=4 bill_tid1="}},
      {"target store", {{"frm_toStor", Variant(1)}}, {}},
      {"note is data", {{"EAcc_Notes", Variant("x' or '1'='1")}}, {}},
      {"dates", {{"DatetimeFrom", Variant(TDateTime::FromDate(2024, 1, 9))}},
       {"bill_tid=4 bill_tid1=", "bill_tid=6 bill_tid1="}},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(c.controls, {"bill_tid", "bill_tid1"}), c.want) << c.name;
}

// The bill custom fields are named without a prefix, so that a caller or a saved template naming
// them so sets the filter: no bill is of the area North.
TEST_F(RefBills, BillCustomFieldFiltersAreNamedWithoutAPrefix) {
  const Rows names = test::CustomFieldControlNames(*session_, kRefBillsReportId, "TabCustomFields");
  ASSERT_EQ(names.size(), 1u);
  EXPECT_TRUE(test::FormHasControl(*session_, kRefBillsReportId, "panel_filters_cust0"));
  EXPECT_FALSE(Run({}, {"bill_tid"}).empty());
  EXPECT_EQ(Run({{names[0], Variant("North")}}, {"bill_tid"}), Rows{});
}

// A level whose type is not among the follow-up types shows no type and no longer keeps its row open.
TEST_F(RefBills, FollowUpTypesLimitTheLevels) {
  EXPECT_EQ(Run({{"Frm_RefbillTypes", Variant("3")}, {"Frm_bill", Variant("1")}},
                {"bill_tid", "BType_Name1", "BType_Name2", "RowStat"}),
            (Rows{"bill_tid=1 BType_Name1=Delivery BType_Name2= RowStat=2",
                  "bill_tid=1 BType_Name1=Delivery BType_Name2= RowStat=1",
                  "bill_tid=4 BType_Name1=Delivery BType_Name2= RowStat=1",
                  "bill_tid=6 BType_Name1=Delivery BType_Name2= RowStat=3"}));
}

// The branch frame starts on the session's branch; the target branch starts empty, so the
// default run keeps the bills that go to no other branch.
TEST_F(RefBills, TargetBranchStartsEmpty) {
  ASSERT_NE(session_->Branch(), nullptr);
  session_->Branch()->br_id = 1;
  session_->Branch()->br_name = "North";
  TBC_Report report(*session_, kRefBillsReportId);
  report.get_param_search(false, true, false);
  const TReportParams p(*session_, report.json);
  EXPECT_EQ(p.Int("frm_bransh"), 1);
  EXPECT_EQ(p.Int("frm_tobr"), 0);
}

// Result-table mode: the rows land in the named table and the work tables are gone after the script.
TEST_F(RefBills, FillsAResultTable) {
  TBC_Report report(*session_, kRefBillsReportId);
  report.get_param_search(false, true, false);
  report.json.SetControlValue("DatetimeFrom", Variant(TDateTime::FromDate(2024, 1, 1)));
  report.json.SetControlValue("Frm_Stor", Variant(1));
  report.AddResultsToTempTable = "ref_bill_rows";
  auto q = session_->Connection().CreateQuery();
  ASSERT_NO_THROW(report.DoSearch(*q, nullptr, nullptr, nullptr, nullptr, nullptr, false, true));
  Tconnection& conn = session_->Connection();
  EXPECT_EQ(test::FirstValue(conn, "select group_concat(bill_tid) from ref_bill_rows"), "4");
  EXPECT_THROW(conn.RunSelect("select count(*) from bill_type_TEMP", Variant(0)), std::exception);
  EXPECT_THROW(conn.RunSelect("select count(*) from billStrlist_TEMP", Variant(0)), std::exception);
}

}  // namespace
}  // namespace quenda
