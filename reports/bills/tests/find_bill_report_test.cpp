// The bill list on one small company whose bills are saved through the bill object: bill rows,
// summary rows, payments per payment type, remaining credit, totals by direction and the filters.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <map>
#include <string>
#include <vector>

#include "bills/model/bill_payments.h"
#include "core/db/query.h"
#include "core/db/sql_thread.h"
#include "core/json/form_keys.h"
#include "core/types/arrays.h"
#include "core/types/term_text.h"
#include "masterdata/clients/client.h"
#include "masterdata/custom_fields/custom_field_definition.h"
#include "reports/bills/bill_details_report.h"
#include "reports/bills/find_bill_report.h"
#include "reports/bills/tests/bill_list_fixture.h"
#include "reports/bills/tests/rules_report_fixture.h"
#include "reports/framework/report.h"
#include "reports/framework/tests/report_fixture.h"
#include "helpers/branch/branch.h"
#include "session/base/options.h"

namespace quenda::test {
namespace {

namespace bj = boost::json;
using Controls = std::map<std::string, Variant>;
using Strings = std::vector<std::string>;

// Client groups 1 Retail and 2 Other; pay types 1 Cash and 2 Card (on account 23) in place of
// the new company's own; account 30 the parent of the clients' accounts.
const char kListRows[] = R"sql(
DELETE FROM cust_group; DELETE FROM paytype;
INSERT INTO cust_group (ID,Group_Name,ID_PARENT) VALUES (1,'Retail',0),(2,'Other',0);
INSERT INTO paytype (pt_id,pt_name,pt_accid,pt_type,pt_isactive) VALUES (1,'Cash',10,0,'Y'),(2,'Card',23,1,'Y');
INSERT INTO acc_account (Acc_Id, Acc_Type, Acc_Code, Acc_Name, cur_id, acc_uuid) VALUES (30,1,'30','customers',1,uuid());
)sql";

// Types: Sales (out), Purchases (in), Transfer (direction 0, no store). Currency 2 at 3.
// Bills (place type tid client created pay total), saved in this order; the tests name a bill by
// its place, whatever id the company gave it:
//   1 Sales 1 Ali 03-01 23:00 cash 100, notes "first note", store 1;
//   2 Sales 2 Omar 03-02 01:00 credit 200, paid 30 cash and 20 in currency 2 (60) by card
//     (approval A1), store 2;
//   3 Purchases 1 Ali 03-03 12:00 credit 80, paid 20 by card, store 2;
//   4 Transfer 1 none 03-04 09:00 cash 10, no store;
//   5 Sales 3 Omar 03-05 16:00 cash 10 in currency 2 at 3 (30), store 1.
class FindBillReportTest : public BillRulesReportTest {
 protected:
  static void SetUpTestSuite() {
    BillRulesReportTest::SetUpTestSuite();
    RawSql(CompanyDb()).Exec(kListRows);
    made_ = false;
    ids_.clear();
  }
  static void TearDownTestSuite() { TSQLThread::WaitForAll(); }
  // The suite's tests read one set of bills, saved before the first of them.
  void SetUp() override {
    BillRulesReportTest::SetUp();
    if (made_) return;
    made_ = true;
    session->Options().ClientAcc = 30;
    session->Options().CashAccId = 10;  // what credit bills have paid goes through it
    ali_ = SavedClient("Ali", 1);
    omar_ = SavedClient("Omar", 2);
    sales_ = SaleType([](TDC_bill_type& t) { t.IsCashBill = false; });
    purchases_ = SaleType([](TDC_bill_type& t) {
      t.BType_iO = 1;
      t.IsCashBill = false;
      t.BType_Madeen_Acc = 20;
      t.BType_Daen_Acc = 10;
    });
    transfers_ = MakeType([](TDC_bill_type& t) {
      t.BType_iO = 0;
      t.BType_Has_Store = false;
    });
    // Bills carry a field "Area", which none of them fills.
    TDc_CustomField area(*session);
    area.CustomFields_Name = area.CustomFields_EName = "Area";
    area.CustomFields_CardID = 2;
    area.CustomFields_Type = 1;
    ASSERT_TRUE(area.SaveData(MyInsert));
    SaveBill(1, sales_, ali_, 1, {2026, 3, 1, 23}, true, 1, 100, [](TBC_bill& b) { b.SetNotes("first note"); });
    SaveBill(2, sales_, omar_, 2, {2026, 3, 2, 1}, false, 2, 100, [](TBC_bill& b) {
      b.banklpayinfo().AddingCashPayment(1, 1, "", 30, false, false);
      b.banklpayinfo().AddingPayTypePayment(2, 2, 3, "", 20, "A1", TDateTime(), "");
    });
    SaveBill(3, purchases_, ali_, 2, {2026, 3, 3, 12}, false, 1, 80,
             [](TBC_bill& b) { b.banklpayinfo().AddingPayTypePayment(2, 1, 1, "", 20, "", TDateTime(), ""); });
    SaveBill(4, transfers_, 0, 0, {2026, 3, 4, 9}, true, 1, 10);
    SaveBill(5, sales_, omar_, 1, {2026, 3, 5, 16}, true, 1, 10, [](TBC_bill& b) { b.Setcur_id(2); });
  }
  int SavedClient(const std::string& name, int group) {
    TDC_Client c(*session);
    c.Client_Name = name;
    c.ID_GROUP = group;
    EXPECT_TRUE(c.SaveData(true));
    return c.Client_ID;
  }
  struct When {
    int y, m, d, h;
  };
  // Bill `place`: `amount` of item 1 at `price` from store `store`, made at `when`, shaped before
  // its line.
  void SaveBill(int place, int type, int client, int store, When when, bool cash, double amount, double price,
                const std::function<void(TBC_bill&)>& shape = {}) {
    auto b = NewRulesBill(type);
    if (client) b->SetClient(client, 0, false, true);
    b->SetStorId(store);
    b->Setpay_type(cash);
    if (shape) shape(*b);
    AddLine(*b, 1, amount, price);
    const TDateTime at = TDateTime::FromDateTime(when.y, when.m, when.d, when.h, 0, 0);
    b->SetMovement_Date(at);
    b->bill_cdatetime = at;  // as a bill brought in with its own time keeps it
    ASSERT_TRUE(SaveChecked(*b));
    ASSERT_EQ(static_cast<int>(ids_.size()), place - 1);
    ids_.push_back(std::to_string(b->bill_id));
  }
  static const std::string& Id(int place) { return ids_.at(place - 1); }
  // The place of the bill with id `id` ("?" and the id for a bill not saved here).
  static std::string Place(const std::string& id) {
    const auto it = std::find(ids_.begin(), ids_.end(), id);
    return it == ids_.end() ? "?" + id : std::to_string(it - ids_.begin() + 1);
  }
  static std::string Types(const std::vector<int>& types) { return IntArrayJoin(types, ","); }
  static std::string AllTypes() { return Types({sales_, purchases_, transfers_}); }

  // The form's defaults overlaid by `controls`, over all bills of March; a date or time value
  // ticks its control's check box.
  static Controls March(const Controls& controls) {
    Controls all = {{"DatetimeFrom", Variant(TDateTime::FromDate(2026, 3, 1))},
                    {"DateTimeTo", Variant(TDateTime::FromDate(2026, 3, 31))},
                    {"Frm_Bill", Variant(AllTypes())}};
    for (const auto& [k, v] : controls) all[k] = v;
    return all;
  }
  bj::object Run(const Controls& controls, bool threaded = false) {
    return RunBillReport(*session, kFindBillReportId, March(controls), threaded, true);
  }
  static std::string Total(const bj::object& res, const std::string& name) { return TotalText(res, name); }
  // The places of the bills listed, in the list's order.
  static Strings Ids(const bj::object& res) {
    Strings ids;
    for (const std::string& row : RowTexts(res, {"Bill_ID"})) ids.push_back(Place(row.substr(8)));
    return ids;
  }
  // Rows as "Bill_ID=<place>" followed by the texts of `fields`.
  static Strings BillRows(const bj::object& res, std::initializer_list<const char*> fields) {
    Strings rows = RowTexts(res, fields);
    const Strings ids = Ids(res);
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = "Bill_ID=" + ids[i] + " " + rows[i];
    return rows;
  }
  TFindBillArgs MarchArgs() const {
    TFindBillArgs a;
    a.From = TDateTime::FromDate(2026, 3, 1);
    a.To = TDateTime::FromDate(2026, 3, 31);
    a.BillTypes = "(" + AllTypes() + ")";
    return a;
  }

  static inline bool made_ = false;
  static inline Strings ids_;  // by place
  static inline int ali_ = 0, omar_ = 0, sales_ = 0, purchases_ = 0, transfers_ = 0;
};

TEST_F(FindBillReportTest, BillRowsCarryPaymentsPerTypeAndRemainingCredit) {
  const bj::object res = Run({});
  EXPECT_EQ(BillRows(res, {"total", "Cnst_Pt_1", "Cnst_Pt_2", "Approval_No_2", "bill_laterval"}),
            (Strings{"Bill_ID=1 total=100 Cnst_Pt_1=100 Cnst_Pt_2=0 Approval_No_2= bill_laterval=0",
                     // 200 - 30 - 20*3
                     "Bill_ID=2 total=200 Cnst_Pt_1=30 Cnst_Pt_2=60 Approval_No_2=A1 bill_laterval=110",
                     "Bill_ID=5 total=10 Cnst_Pt_1=10 Cnst_Pt_2=0 Approval_No_2= bill_laterval=0",
                     "Bill_ID=3 total=80 Cnst_Pt_1=0 Cnst_Pt_2=20 Approval_No_2= bill_laterval=60",
                     "Bill_ID=4 total=10 Cnst_Pt_1=10 Cnst_Pt_2=0 Approval_No_2= bill_laterval=0"}));
  // Totals in the report currency (bill 5 counts 10*3), sales positive, purchases negative, the
  // transfer apart: out 100+200+30, all 330-80.
  const std::pair<const char*, const char*> totals[] = {
      {"totalBill", "250"}, {"CountBill", "5"},  {"totalinBill", "-80"}, {"CountinBill", "1"},
      {"totalOutBill", "330"}, {"CountoutBill", "3"}, {"totalExBill", "10"}, {"CountexBill", "1"}};
  for (const auto& [name, want] : totals) EXPECT_EQ(Total(res, name), want) << name;
  // The first pay type has no approval column; later ones have one.
  const bj::array& cols = res.at("datafields").as_array();
  auto has = [&](const char* f) {
    for (const bj::value& c : cols)
      if (c.is_object() && c.as_object().if_contains("name") && c.at("name") == f) return true;
    return false;
  };
  EXPECT_FALSE(has("Approval_No_1"));
  EXPECT_TRUE(has("Approval_No_2"));
}

TEST_F(FindBillReportTest, TextResultIsTheSerialisedResult) {
  const Controls cases[] = {{},
                            {{"ch_GroupBy", Variant("2")}, {"ch_OrderBy", Variant(0)}},
                            {{"ch_GroupBy", Variant("3")}},
                            {{"EAcc_Notes", Variant("first")}}};
  for (const Controls& c : cases)
    EXPECT_EQ(RunBillReportText(*session, kFindBillReportId, March(c)), bj::serialize(Run(c))) << c.size();
}

TEST_F(FindBillReportTest, SummaryRowsConvertAndSignByGrouping) {
  const struct {
    const char* name;
    const char* groupBy;
    Strings want;
  } cases[] = {
      // Grouped by bill type: unsigned sums; sales 100+200+10*3, cash 100+30+10*3.
      {"by type", "2",
       {"total=330 Cnst_Pt_1=160 bill_laterval=110", "total=80 Cnst_Pt_1=0 bill_laterval=60",
        "total=10 Cnst_Pt_1=10 bill_laterval=0"}},
      // Any other grouping signs by direction: a transfer counts 0, a purchase negative.
      // Ali 100-80, credit -60; Omar 200+30, cash 30+30.
      {"by client", "3",
       {"total=0 Cnst_Pt_1=0 bill_laterval=0", "total=20 Cnst_Pt_1=100 bill_laterval=-60",
        "total=230 Cnst_Pt_1=60 bill_laterval=110"}},
      {"no key", "", {"total=250 Cnst_Pt_1=160 bill_laterval=50"}},
  };
  for (const auto& c : cases) {
    const bj::object res = Run({{"ch_GroupBy", Variant(c.groupBy)}, {"ch_OrderBy", Variant(0)}});
    Strings rows = RowTexts(res, {"total", "Cnst_Pt_1", "bill_laterval"});
    std::sort(rows.begin(), rows.end());
    Strings want = c.want;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(rows, want) << c.name;
  }
}

TEST_F(FindBillReportTest, Filters) {
  const auto time = [](int h) { return Variant(TDateTime::FromDateTime(2000, 1, 1, h, 0, 0)); };
  const struct {
    const char* name;
    Controls controls;
    Strings want;
  } cases[] = {
      {"no bill type", {{"Frm_Bill", Variant("")}}, {}},
      {"chosen types", {{"Frm_Bill", Variant(Types({purchases_}) + ",x," + Types({transfers_}))}}, {"3", "4"}},
      {"cash pay type keeps cash bills without lines", {{"cb_PayMethod", Variant(1)}}, {"1", "2", "5", "4"}},
      {"card pay type", {{"cb_PayMethod", Variant(2)}}, {"2", "3"}},
      {"credit bills", {{"Cb_BillPayType", Variant(2)}}, {"2", "3"}},
      {"client", {{"Frame_Acc1", Variant(ali_)}}, {"1", "3"}},
      {"bill number range", {{"edt_FrmBillTid", Variant(2)}, {"edt_ToBillTid", Variant(3)}}, {"2", "5"}},
      {"direction", {{"BTIO", Variant(1)}}, {"3"}},
      {"reference with a quote", {{"suiNumberEdit1", Variant("x' or '1'='1")}}, {}},
      {"notes", {{"EAcc_Notes", Variant("first")}}, {"1"}},
      {"total range", {{"edt_frmVal", Variant(50.0)}, {"edt_toval", Variant(150.0)}}, {"1", "3"}},
      {"account without vouchers", {{"frm_acc", Variant(99)}}, {}},
      {"store reads the lines", {{"Frm_Stor", Variant(1)}}, {"1", "5"}},
      // Bill 3 is in store 2 too, but for a client of the other group.
      {"store with client group", {{"Frm_Stor", Variant(2)}, {"Frm_CustGrp", Variant(2)}}, {"2"}},
      {"no store effect", {{"Ch_NoStorEffect", Variant(true)}}, {"4"}},
      // One range from the first day 22:00 to the last day 02:00: bill 4 (last day, 09:00) is out.
      {"window across midnight",
       {{"Dtp_FrmTme", time(22)}, {"Dtp_Totime", time(2)}, {"DateTimeTo", Variant(TDateTime::FromDate(2026, 3, 4))}},
       {"1", "2", "3"}},
      {"window every day", {{"Dtp_FrmTme", time(8)}, {"Dtp_Totime", time(17)}}, {"5", "3", "4"}},
      // The form's extra condition is never taken from a request.
      {"extra condition ignored", {{"SpecailCondition", Variant("1=0")}}, {"1", "2", "5", "3", "4"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Ids(Run(c.controls)), c.want) << c.name;
  // A bill chosen by its cash payment keeps its card payment and its remaining credit.
  EXPECT_EQ(RowTexts(Run({{"cb_PayMethod", Variant(1)}}), {"Cnst_Pt_2", "bill_laterval"})[1],
            "Cnst_Pt_2=60 bill_laterval=110");
  // An extra condition from code applies.
  TFindBillArgs a = MarchArgs();
  a.SpecialCondition = "Bill.total > 50";
  auto q = session->Connection().CreateQuery();
  GetFindBillReport(*q, nullptr, *session, a, TReportOpen{});
  Strings ids;
  for (; !q->Eof(); q->Next()) ids.push_back(Place(q->FieldByName("Bill_ID").AsString()));
  EXPECT_EQ(ids, (Strings{"1", "2", "3"}));
}

// A station of branch 2 asks for what it sent to branch 3 (a branch outside its own tree): the
// bill list and the bill lines find it by the destination alone.
// The bill custom fields are named without a prefix, so that a caller or a saved template naming
// them so sets the filter: no bill is of the area North, nor any point-of-sale bill.
TEST_F(FindBillReportTest, BillCustomFieldFiltersAreNamedWithoutAPrefix) {
  const Strings names = CustomFieldControlNames(*session, kFindBillReportId, "TabCustomFields");
  EXPECT_EQ(names, Strings{"billCustomField_1"});
  for (int source : {0, 1})
    EXPECT_EQ(Ids(Run({{names[0], Variant("North")}, {"cb_BillSource", Variant(source)}})), Strings{}) << source;
}

TEST_F(FindBillReportTest, ADestinationBranchOutsideTheSessionsBranchesFindsWhatWasSentThere) {
  std::string types;  // both branches work with every bill type
  for (int t : {sales_, purchases_, transfers_}) types += (types.empty() ? "\"" : ",\"") + std::to_string(t) + "\"";
  RawSql(CompanyDb()).Exec("insert into comp_branchs (br_id, br_code, br_fatherid, br_name, br_curid, br_bills, br_uuid) "
                           "values (2,'02',0,'North',1,'" + types + "',uuid()),(3,'03',0,'South',1,'" + types + "',uuid())");
  TBC_branch& branch = *session->Branch();
  ASSERT_TRUE(branch.SetBranshInfo(2));
  auto b = NewRulesBill(transfers_);
  b->Setpay_type(true);
  b->Setbill_tobrid(3);
  AddLine(*b, 1, 1, 10);
  b->SetMovement_Date(TDateTime::FromDate(2026, 4, 2));
  const bool saved = SaveChecked(*b);
  const std::string id = std::to_string(b->bill_id);
  for (int report : {kFindBillReportId, kBillDetailsReportId}) {
    const Controls april = {{"DatetimeFrom", Variant(TDateTime::FromDate(2026, 4, 1))},
                            {"DateTimeTo", Variant(TDateTime::FromDate(2026, 4, 30))},
                            {"Frm_Bill", Variant(AllTypes())}, {"frm_bill", Variant(AllTypes())}};
    for (int to : {3, 2}) {
      Controls c = april;
      c["frm_tobr"] = Variant(to);
      const Strings rows = RowTexts(RunBillReport(*session, report, c, false, true), {"Bill_ID"});
      if (report == kFindBillReportId) EXPECT_EQ(rows, to == 3 ? Strings{"Bill_ID=" + id} : Strings{}) << to;
      else EXPECT_EQ(rows.empty(), to != 3) << report << " to " << to;  // its rows and their sums
    }
  }
  ASSERT_TRUE(branch.SetBranshInfo(0));
  EXPECT_TRUE(saved);
  EXPECT_TRUE(b->DelBill(b->bill_id));
  RawSql(CompanyDb()).Exec("delete from comp_branchs where br_id in (2,3)");
}

// Which columns may be shown follows the grouping; none starts hidden, and the approval number
// goes with the bill rows.
TEST_F(FindBillReportTest, TheGroupingDecidesWhichColumnsMayBeShown) {
  auto header = [&](const char* groupBy) {
    TBC_Report report(*session, kFindBillReportId);
    report.get_param_search(false, true, false);
    report.json.SetControlValue("ch_GroupBy", Variant(groupBy));
    report.get_column_header();
    return bj::object{{"columns", report.ColHeader.at("columns")}};
  };
  const bj::object rows = header("1"), byType = header("2"), byClient = header("3"), none = header("");
  const struct {
    const char* field;
    bool rows, byType, byClient, none;
  } cases[] = {
      {"bill_tid", true, false, false, false},   {"Client_Name", true, false, true, false},
      {"BType_Name", true, true, false, false},  {"Movement_Date", true, false, false, false},
      {"total", true, true, true, true},         {"Cnst_Pt_2", true, true, true, true},
      {"Approval_No_2", true, false, false, false}, {"bill_laterval", true, true, true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(test::ColumnMember(rows, c.field, "canshow"), c.rows ? "true" : "false") << c.field;
    EXPECT_EQ(test::ColumnMember(byType, c.field, "canshow"), c.byType ? "true" : "false") << c.field;
    EXPECT_EQ(test::ColumnMember(byClient, c.field, "canshow"), c.byClient ? "true" : "false") << c.field;
    EXPECT_EQ(test::ColumnMember(none, c.field, "canshow"), c.none ? "true" : "false") << c.field;
    EXPECT_EQ(test::ColumnMember(byType, c.field, "HIDDEN"), "false") << c.field;
  }
  EXPECT_EQ(test::ColumnMember(rows, "Movement_Date", "minwidth"), "5");
  EXPECT_EQ(test::ColumnMember(rows, "Approval_No_1", "canshow"), "missing");  // the first kind has none
}

// Each bill type of the list carries its kind: a return, or its voucher and its stock by
// direction; a type that moves no stock either way carries none.
TEST_F(FindBillReportTest, TheBillTypeListTellsEachTypesKind) {
  TBC_Report report(*session, kFindBillReportId);
  report.get_param_search(false, true, false);
  const TJsonControl* list = report.json.GetControl("Frm_bill");
  ASSERT_NE(list, nullptr);
  const std::string sold = TermText(9475) + "," + TermText(4951), bought = TermText(9474) + "," + TermText(3900);
  const std::pair<int, std::string> cases[] = {
      {sale_type, sold}, {sales_, sold}, {purchases_, bought}, {return_type, TermText(9476)}, {transfers_, ""}};
  for (const auto& [type, tags] : cases) {
    const auto item = list->itembyval(type);
    ASSERT_TRUE(item.has_value()) << type;
    EXPECT_EQ(item->ItemTags, tags) << type;
  }
}

// The form as the report id opens it: each group holds its controls and no others, so that the
// checks, state combos and time window sit in the group under the bill numbers.
TEST_F(FindBillReportTest, TheFormsGroupsHoldTheirControls) {
  TBC_Report report(*session, kFindBillReportId);
  report.get_param_search(false, true, false);
  std::map<std::string, Strings> members;  // group -> its controls, in order
  for (const bj::value& cat : report.json.AsJsonObject().at(form_keys::kCat).as_array())
    for (const bj::value& c : cat.as_object().at(form_keys::kControls).as_array()) {
      const bj::object& o = c.as_object();
      if (!o.contains(form_keys::kSubControls)) continue;
      Strings& names = members[std::string(o.at(form_keys::kRealName).as_string())];
      for (const bj::value& sub : o.at(form_keys::kSubControls).as_array())
        names.push_back(std::string(sub.as_object().at(form_keys::kRealName).as_string()));
    }
  const std::map<std::string, Strings> want = {
      {"GroupBox1", {"suiNumberEdit1", "suiNumberEdit2", "Frame_Acc1", "Frm_Stor", "Cb_BillPayType", "cb_PayMethod",
                     "EAcc_Notes"}},
      {"GroupBox2", {"DatetimeFrom", "DateTimeTo", "frm_period"}},
      {"GroupBox20", {"ch_GroupBy"}},
      {"GroupBox30", {"ch_OrderBy"}},
      {"GroupBox10", {"DRFrom", "to_RDate"}},
      {"GroupBox3", {"edt_frmVal", "edt_toval"}},
      {"GroupBox4", {"edt_FrmBillTid", "edt_ToBillTid", "CHNo_Bond", "Ch_NoStorEffect", "Ch_ShowInInvoicesAsNeg",
                     "cb_StorTransferStat", "cb_AccTransferStat", "cb_billvatstat", "Edt_Tbid", "cb_ordertype",
                     "Dtp_FrmTme", "Dtp_Totime"}},
      // The bill field's panel, named without a prefix.
      {"panel_filters_cust0", {"billCustomField_1combo", "billCustomField_1"}},
  };
  EXPECT_EQ(members, want);
  // what the calling screen sets travels as hidden variables
  EXPECT_EQ(report.json.GetControl("BTIO")->ControlType(), ctIntegerVariable);
  EXPECT_EQ(report.json.GetControl("SpecailCondition")->ControlType(), ctStringVariable);
}

TEST_F(FindBillReportTest, ShowInInvoicesAsNegativeSignsByDirection) {
  const bj::object res = Run({{"Ch_ShowInInvoicesAsNeg", Variant(true)}});
  EXPECT_EQ(BillRows(res, {"total", "Cnst_Pt_1"}),
            (Strings{"Bill_ID=1 total=100 Cnst_Pt_1=100", "Bill_ID=2 total=200 Cnst_Pt_1=30",
                     "Bill_ID=5 total=10 Cnst_Pt_1=10", "Bill_ID=3 total=-80 Cnst_Pt_1=0",
                     "Bill_ID=4 total=0 Cnst_Pt_1=0"}));
}

// On a worker the totals read the worker's bill list before it is dropped; in result-table mode
// the script leaves the rows in the table and drops its work tables itself.
TEST_F(FindBillReportTest, WorkerThreadAndResultTable) {
  const bj::object direct = Run({{"Frm_Stor", Variant(1)}});
  const bj::object threaded = Run({{"Frm_Stor", Variant(1)}}, true);
  EXPECT_EQ(threaded.at("DATA"), direct.at("DATA"));
  EXPECT_EQ(threaded.at("totals"), direct.at("totals"));
  EXPECT_EQ(Total(threaded, "totalBill"), "130");  // 100 + 10*3

  TFindBillArgs a = MarchArgs();
  a.Store = 2;
  auto q = session->Connection().CreateQuery();
  GetFindBillReport(*q, nullptr, *session, a, {.AddResultsToTempTable = "bills_result"});
  EXPECT_EQ(FirstValue(db(), "select group_concat(Bill_ID order by Bill_ID) from bills_result"), Id(2) + "," + Id(3));
  EXPECT_FALSE(db().RunCommand("select count(*) from billlist_TEMP"));
  EXPECT_FALSE(db().RunCommand("select count(*) from billStrlist_TEMP"));
}

}  // namespace
}  // namespace quenda::test
