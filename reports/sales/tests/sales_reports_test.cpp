// The sales report units run through the report object on a small company: table bills saved at
// the till and bills saved through the bill object, with gift lines, restaurant tables, halls and
// waiters; clients with loyalty points of several origins and branches; and permission requests
// of users.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "bills/model/bill_origins.h"
#include "common/sql_text.h"
#include "core/db/db_error.h"
#include "core/db/query.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "pos/bc_pos.h"
#include "pos/restaurant_cards.h"
#include "reports/framework/report.h"
#include "reports/framework/tests/report_documents.h"
#include "reports/framework/tests/report_fixture.h"
#include "reports/sales/tests/sales_test_util.h"
#include "reports/sales/items_ages_report.h"
#include "reports/sales/sales_reports.h"
#include "session/base/options.h"

namespace quenda {
namespace {

namespace bj = boost::json;
using sales_test::TotalOf;

// Master rows: tea (in cups and pots of four, supplied by Amal), cake and juice, a second
// currency, clients, stores and accounts 50 cash, 51 sales, 52 purchases, 53 Amal and 54 Badr.
// Waiters and branches have no card here.
const char* kCompany = R"(
insert into material_class (Material_Class_ID, Material_Class_Name, Material_Class_Father, per_level) values
 (1,'Drinks',0,0);
insert into material (Material_id, Material_code, Material_aname, Material_ename, cur_id, Material_Class_ID, per_level,
 mat_isfrez, Material_expired_Date, material_hassn, material_uuid) values (1,'T1','Tea','Tea',1,1,0,'N','N','N',uuid()),
 (2,'C1','Cake','Cake',1,1,0,'N','N','N',uuid()), (3,'J1','Juice','Juice',1,1,0,'N','N','N',uuid());
insert into material_class_relations (material_id, class_id) values (1,1), (2,1), (3,1);
insert into units (Ut_Id, ut_name, Ut_Mat_ID, Ut_Equal, UT_order, UT_count, ut_def, ut_barcode, ut_uuid) values
 (11,'cup',1,1,1,2,1,'',uuid()), (12,'pot',1,4,2,2,2,'',uuid()), (21,'pc',2,1,1,1,3,'',uuid()),
 (31,'bottle',3,1,1,1,3,'',uuid());
insert into currency (Cur_id, Cur_Name, Cur_Code, Cur_Equal, IsBasic, cur_uuid) values (2,'Dollar','USD',0.5,'N',uuid());
insert into client (Client_ID, Client_Name, Client_TEL, Client_Acc_ID, Cur_Id, per_level, client_uuid) values
 (1,'Amal','111',53,1,0,uuid()), (2,'Badr','222',54,1,0,uuid()), (3,'Lost','',0,1,0,uuid());
insert into client_accs (Client_accId, acc_id, client_acc_type, client_id, client_accs_uuid) values
 (1,53,'main',1,uuid()), (2,54,'main',2,uuid());
insert into garcon (garcon_ID, garcon_Name) values (1,'Sami'), (2,'Rami');
insert into comp_branchs (br_id, br_code, br_fatherid, br_name, br_curid, br_uuid) values
 (1,'N','0','North',1,uuid());
insert into storage (Storage_ID, Storage_Name, Storage_father_ID, per_level, storage_uuid) values
 (1,'Main',0,0,uuid()), (2,'Cellar',1,0,uuid());
insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,acc_domain,Acc_Sons,Acc_Type,Cur_id,per_level,acc_uuid) values
 (50,'50','Cash',0,'50',0,1,1,0,uuid()),(51,'51','Sales',0,'51',0,1,1,0,uuid()),(52,'52','Purchases',0,'52',0,1,1,0,uuid()),
 (53,'53','Amal',0,'53',0,2,1,0,uuid()),(54,'54','Badr',0,'54',0,2,1,0,uuid());
update material set Material_SupId=1 where Material_id=1;
)"
// Type -5 is an old hidden type of older companies: the type card takes its ids from the server,
// so no card makes one; its till bill is saved at the till.
R"(
insert into bill_type (BType_ID, BType_Name, BType_iO, WorkasResturn, BType_Has_Bond, per_level) values
 (-5,'Hidden',-1,'N',0,0);
)"
// Users and the permission requests the till sends their supervisors: no object here writes them.
R"(
insert into user_permissions (User_Permissions_ID, Name, User_Name, per_level, Permision) values
 (3,'Boss','boss',9,repeat('1',1024)), (4,'Clerk','clerk',1,repeat('0',1024));
insert into permission_request (pr_id, pr_datetime, pr_userid, pr_supervisorid, pr_Permission, pr_isaccepted) values
 (1,'2024-06-01 09:00:00',4,3,'delete bill line','Y'), (2,'2024-06-02 23:59:00',4,3,'open cash drawer','N'),
 (3,'2024-06-03 10:00:00',99,98,'delete whole bill',null), (4,'2024-06-04 08:00:00',4,3,'give discount','Y');
)";

// Loyalty points of origin 1 and of an origin the report does not know, at a branch that is gone:
// bills write only points of their own origins, and no other object writes any, so these stay
// rows. The points of bills are saved with their bills (SalesPoints).
const char* kOtherPoints = R"(
insert into client_points (client_id, cp_date, cp_origin, cp_brid, Point_Num) values
 (1,'2024-05-01',1,1,5), (2,'2024-05-04',7,9,1);
)";

struct TillAndShelves {
  int sale = 0;                       // the sale type
  int garden = 0, hall = 0;           // the halls of tables 12 and 7
  int a = 0, b = 0, c = 0;            // the till bills
  int posted = 0, posted_number = 0;  // the sale in the bill tables
};

// Today at the tables: bill A at table 12 in the Garden (Sami, Amal, reference 77, noted "vip"):
// 2 pots of tea at 8 with one given, a cake at 3 with two given, 5 juices at 2; bill B at table 7
// in the Hall (Rami, Badr): a cake at 3; bill C there after it, of a type above every user's
// level: a cake at 3 with one given. Each is closed. At the till, a bill of the hidden type to
// Badr: a cake at 3 with one given.
// In the bill tables: the sale P of a cake at 3 with one given from no store on 2024-03-02; tea
// bought 10 on 2024-04-01 and 4 with one given on 2024-06-01, 12 sold with 5 juices on
// 2024-06-10 and 1 on 2024-07-01; 10 cakes bought into the cellar on 2024-05-01, 4 of them
// returned to the supplier on 2024-06-05.
TillAndShelves SaveDocuments(Tu_session& s) {
  using L = test::ReportDocuments::Line;
  const auto d = [](int m, int day) { return TDateTime::FromDate(2024, m, day); };
  test::ReportDocuments docs(s);
  TillAndShelves ids;
  const int purchase = docs.BillType(52, 50, [](TDC_bill_type& t) {
    t.BType_Name = "Purchase";
    t.BType_iO = 1;
  });
  ids.sale = docs.BillType(50, 51, [](TDC_bill_type& t) { t.BType_Name = "Sale"; });
  const int secret = docs.BillType(50, 51, [](TDC_bill_type& t) {
    t.BType_Name = "Secret sale";
    t.per_level = 9;
  });
  const int back = docs.BillType(50, 52, [purchase](TDC_bill_type& t) {
    t.BType_Name = "Purchase return";
    t.WorkasResturn = true;
    t.btype_refbills = "\"" + std::to_string(purchase) + "\"";
  });

  auto posted = docs.Bill(ids.sale, d(3, 2), {L{.item = 2, .unit = 21, .amount = 1, .price = 3, .gift = 1}}, 0);
  ids.posted = test::ReportDocuments::Save(*posted);
  ids.posted_number = posted->bill_tid();
  test::ReportDocuments::Save(*docs.Bill(purchase, d(4, 1), {{1, 11, 10, 1}}));
  test::ReportDocuments::Save(*docs.Bill(purchase, d(6, 1), {L{.item = 1, .unit = 11, .amount = 4, .price = 1, .gift = 1}}));
  test::ReportDocuments::Save(*docs.Bill(ids.sale, d(6, 10), {{1, 11, 12, 1}, {3, 31, 5, 1}}));
  test::ReportDocuments::Save(*docs.Bill(ids.sale, d(7, 1), {{1, 11, 1, 1}}));
  const int cakes = test::ReportDocuments::Save(*docs.Bill(purchase, d(5, 1), {{2, 21, 10, 1}}, 2));
  auto returned = docs.Bill(back, d(6, 5), {{2, 21, 4, 1}}, 2);
  returned->BillOriginList().Add(cakes);
  test::ReportDocuments::Save(*returned);

  const auto hall = [&](const char* name) {
    TDC_HallCard h(s);
    h.Sec_Name = name;
    if (!h.SaveData(MyInsert, true, false, "getnewuuid")) throw std::runtime_error("hall not saved");
    return h.Sec_ID;
  };
  const auto table = [&](const char* code, int in_hall) {
    TDC_TableCard t(s);
    t.TB_Code = code;
    t.TB_SecID = in_hall;
    if (!t.SaveData(MyInsert, true, false, "getnewuuid")) throw std::runtime_error("table not saved");
    return t.Tb_ID;
  };
  ids.garden = hall("Garden");
  ids.hall = hall("Hall");
  const int t12 = table("12", ids.garden), t7 = table("7", ids.hall);
  const auto at_table = [&](int type, int tb, int waiter, int client, const std::vector<L>& lines,
                            const std::function<void(TBC_Pos&)>& shape = {}) {
    s.Options().ResOptions.NormalBill = type;  // a table opens its bill of this type
    TBC_Pos pos(s, type);
    if (!pos.TableLoadBill(tb, 0, waiter)) throw std::runtime_error("table not opened");
    pos.SetTableEditMode(true);
    pos.SetStorId(1);
    pos.SetClient(client, client, false, false);  // each client's account has the client's id
    if (shape) shape(pos);
    test::AddLookupLines(pos, s, lines);
    bool deleted = false;
    if (!pos.TableSaveBill(false, true) || !pos.TableClose(deleted, 0, 0, 0, "", true))
      throw std::runtime_error("table bill not saved");
    return pos.bill_id;
  };
  ids.a = at_table(ids.sale, t12, 1, 1,
                   {L{.item = 1, .unit = 12, .amount = 2, .price = 8, .gift = 1},
                    L{.item = 2, .unit = 21, .amount = 1, .price = 3, .gift = 2}, {3, 31, 5, 2}},
                   [](TBC_Pos& p) {
                     p.SetR_ID("77");
                     p.SetNotes("vip");
                   });
  ids.b = at_table(ids.sale, t7, 2, 2, {{2, 21, 1, 3}});
  ids.c = at_table(secret, t7, 2, 2, {L{.item = 2, .unit = 21, .amount = 1, .price = 3, .gift = 1}});
  TBC_Pos hidden(s, -5);
  hidden.SetStorId(1);
  hidden.SetClient(2, 2, false, false);
  test::AddLookupLines(hidden, s, {L{.item = 2, .unit = 21, .amount = 1, .price = 3, .gift = 1}});
  if (!hidden.PosSaveBill(false)) throw std::runtime_error("till bill not saved");
  return ids;
}

using Controls = std::map<std::string, Variant>;
using Rows = std::vector<std::string>;

struct Case {
  const char* what;
  Controls controls;
  Rows want;
};

class SalesReports : public test::ReportSuite {
 protected:
  static void SetUpTestSuite() {
    RegisterSalesReports();
    test::RegisterDocumentParts();
    StartSuite(kCompany);
    ids_ = SaveDocuments(*test::ReportSession(db_));
  }
  // Expected rows name the bills by their marks: #1 A, #2 B, #3 C, #4 P.
  static Rows Ids(const Rows& rows) { return sales_test::WithIds(rows, {ids_.a, ids_.b, ids_.c, ids_.posted}, 1); }
  static inline TillAndShelves ids_;
  bj::object Run(int repid, const Controls& controls) { return test::RunReport(*session_, repid, controls); }
  void ExpectCases(int repid, std::initializer_list<const char*> fields, const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(test::RowTexts(Run(repid, c.controls), fields), Ids(c.want)) << c.what;
  }
};

// ---- gift items -------------------------------------------------------------------------------

TEST_F(SalesReports, GiftBillRowSumsItsGiftLinesBeforeThem) {
  const bj::object res = Run(kGiftItemsReportId, {{"DTP_From", TDateTime::FromDate(2024, 1, 1)}});
  // Quantities are in the item's first unit: tea in cups, a pot of 4 at 8 being 2 a cup, so the
  // pot given is worth 8; cake 3 each, two given. The juice without a gift, the hidden type and
  // the type above the user's level are left out or show no price.
  EXPECT_EQ(test::RowTexts(res, {"bill_id", "Record_Type", "Amount", "Mat_Gift", "TotGift", "total", "tb_code",
                                 "garcon_Name", "Mat_NAme"}),
            Ids(Rows{"bill_id=#1 Record_Type=0 Amount=9 Mat_Gift=6 TotGift=14 total=29 tb_code=12 "
                     "garcon_Name=Sami Mat_NAme=",
                     "bill_id=#1 Record_Type=1 Amount=8 Mat_Gift=4 TotGift=8 total=0 tb_code= "
                     "garcon_Name= Mat_NAme=Tea",
                     "bill_id=#1 Record_Type=1 Amount=1 Mat_Gift=2 TotGift=6 total=0 tb_code= "
                     "garcon_Name= Mat_NAme=Cake",
                     "bill_id=#3 Record_Type=0 Amount=1 Mat_Gift=1 TotGift=0 total=0 tb_code=7 "
                     "garcon_Name=Rami Mat_NAme=",
                     "bill_id=#3 Record_Type=1 Amount=1 Mat_Gift=1 TotGift=0 total=0 tb_code= "
                     "garcon_Name= Mat_NAme=Cake"}));
  // Each bill counts once.
  EXPECT_EQ(TotalOf(res, "total"), "29");
  EXPECT_EQ(TotalOf(res, "BillTotGift"), "14");
}

TEST_F(SalesReports, GiftFilters) {
  const Controls from = {{"DTP_From", TDateTime::FromDate(2024, 1, 1)}};
  auto with = [&](Controls more) {
    more.insert(from.begin(), from.end());
    return more;
  };
  const std::string sale = std::to_string(ids_.sale);
  ExpectCases(kGiftItemsReportId, {"bill_id", "Mat_NAme", "TotGift"},
              {
                  {"all lines: a line without a gift has no gift value; the bill row sums them all",
                   with({{"Cb_GiftMat", 0}, {"Edt_Tbid", 7}}),
                   {"bill_id=#2 Mat_NAme= TotGift=0", "bill_id=#2 Mat_NAme=Cake TotGift=0",
                    "bill_id=#3 Mat_NAme= TotGift=0", "bill_id=#3 Mat_NAme=Cake TotGift=0"}},
                  {"lines with a quantity", with({{"Cb_GiftMat", 1}, {"Frame_Acc1", 1}}),
                   {"bill_id=#1 Mat_NAme= TotGift=14", "bill_id=#1 Mat_NAme=Tea TotGift=8",
                    "bill_id=#1 Mat_NAme=Cake TotGift=6", "bill_id=#1 Mat_NAme=Juice TotGift=0"}},
                  {"table code compared as text", with({{"Edt_Tbid", 12}, {"F_MultiSelect1", "2"}}),
                   {"bill_id=#1 Mat_NAme= TotGift=6", "bill_id=#1 Mat_NAme=Cake TotGift=6"}},
                  {"waiter, section, client",
                   with({{"frm_garson", 2}, {"F_Section", ids_.hall}, {"Frame_Acc1", 2}}),
                   {"bill_id=#3 Mat_NAme= TotGift=0", "bill_id=#3 Mat_NAme=Cake TotGift=0"}},
                  {"a note and a reference are data", with({{"EAcc_Notes", "vip' or '1'='1"}}), {}},
                  {"reference number", with({{"suiNumberEdit1", "77"}, {"Frm_bill", sale + ",x"}}),
                   {"bill_id=#1 Mat_NAme= TotGift=14", "bill_id=#1 Mat_NAme=Tea TotGift=8",
                    "bill_id=#1 Mat_NAme=Cake TotGift=6"}},
                  {"a period that holds no bill", {{"DTP_From", Today().AddDays(1)}}, {}},
              });
}

TEST_F(SalesReports, GiftsOfPostedBillsWhenPointOfSaleBillsArePosted) {
  session_->Options().AutoPostPosBills = true;
  EXPECT_EQ(test::RowTexts(Run(kGiftItemsReportId, {{"DTP_From", TDateTime::FromDate(2024, 1, 1)},
                                                    {"suiNumberEdit2", ids_.posted_number}}),
                           {"bill_id", "Mat_NAme", "TotGift"}),
            Ids({"bill_id=#4 Mat_NAme= TotGift=3", "bill_id=#4 Mat_NAme=Cake TotGift=3"}));
}

TEST_F(SalesReports, GiftValuesInAnotherCurrency) {
  const bj::object res = Run(kGiftItemsReportId, {{"DTP_From", TDateTime::FromDate(2024, 1, 1)}, {"Frm_Currency", 2},
                                                  {"Frame_Acc1", 1}});
  EXPECT_EQ(TotalOf(res, "total"), "58");
  EXPECT_EQ(TotalOf(res, "BillTotGift"), "28");
}

TEST_F(SalesReports, GiftFormOpensWithTheDatesPage) {
  TJsonHelper form;
  GetRGiftRepReportParamSearch(*session_, form);
  std::vector<std::string> pages;
  for (int i = 0; i < form.GetCatCount(); ++i) pages.push_back(form.GetCat(i)->catname());
  EXPECT_EQ(pages, (std::vector<std::string>{"TabSheet1", "PageAdvanced", "TabSheet5", "PageOtherOpts"}));
  EXPECT_EQ(form.GetCat(0)->catcaption(), TermText(133));
}

TEST_F(SalesReports, GiftRowsIntoAResultTable) {
  TGiftRepArgs a;
  a.From = TDateTime::FromDate(2024, 1, 1);
  TReportOpen open;
  open.AddResultsToTempTable = "gift_out";
  auto q = session_->Connection().CreateQuery();
  GetRGiftRepReport(*q, *session_, a, open);
  Tconnection& conn = session_->Connection();
  // A bill row, then its gift lines.
  EXPECT_EQ(test::FirstValue(conn, "select group_concat(concat(Bill_ID,':',bill_detail_id<>0) order by Bill_ID, "
                                   "bill_detail_id) from gift_out"),
            Ids(Rows{"#1:0,#1:1,#1:1,#3:0,#3:1"})[0]);
  // The work tables were dropped by the script's last line.
  for (const char* table : {"Matbal_TEMP", "BillTotal_TEMP", "BillDet_TEMP"})
    EXPECT_THROW(conn.RunSelect(std::string("select count(*) from ") + table), EDatabaseError) << table;
}

// ---- item ageing ------------------------------------------------------------------------------
// Tea: 10 bought in April, 5 (one a gift) in June, 12 sold in June, 1 after the stock date.
// Cake: 10 bought into the cellar in May, 4 of them returned to the supplier in June. Juice: 5
// sold, none bought.

TEST_F(SalesReports, ItemAgesConsumeTheOldestPeriodsFirst) {
  const Controls days = {{"DTo", TDateTime::FromDate(2024, 6, 15)}, {"Cb_PeriodType", 1}, {"Edt_PeriodLength", 30},
                         {"Edt_PeriodCount", 2}, {"Cb_Ut", 1}};
  auto with = [&](Controls more) {
    more.insert(days.begin(), days.end());
    return more;
  };
  ExpectCases(kItemsAgesReportId, {"Mat_NAme", "Bal", "f1", "f2", "f3"},
              {
                  {"by item",
                   days,
                   {"Mat_NAme=Cake Bal=6 f1=0 f2=6 f3=0", "Mat_NAme=Juice Bal=-5 f1=0 f2=0 f3=0",
                    "Mat_NAme=Tea Bal=3 f1=3 f2=0 f3=0"}},
                  {"in the second unit (a pot of four cups)", with({{"Cb_Ut", 2}, {"F_Material", 1}}),
                   {"Mat_NAme=Tea Bal=0.75 f1=0.75 f2=0 f3=0"}},
                  {"a store and its sub-store", with({{"F_Storage", 2}}), {"Mat_NAme=Cake Bal=6 f1=0 f2=6 f3=0"}},
                  {"an empty bill-type list counts no line", with({{"Frm_Bills", ""}}), {}},
                  {"a period that ends before the sale keeps both receipts",
                   {{"DTo", TDateTime::FromDate(2024, 6, 5)}, {"Cb_PeriodType", 1}, {"Edt_PeriodLength", 30},
                    {"Edt_PeriodCount", 2}, {"F_Material", 1}, {"Cb_Ut", 1}},
                   {"Mat_NAme=Tea Bal=15 f1=5 f2=0 f3=10"}},
              });
  // Keys of the work tables: the return is matched to its purchase within the same key.
  ExpectCases(kItemsAgesReportId, {"Mat_NAme", "storage_name", "Mcolor", "Bal", "f2"},
              {
                  {"by store", with({{"ch_GroupBy", "0,2"}, {"F_Material", 2}}),
                   {"Mat_NAme=Cake storage_name=Cellar Mcolor=- Bal=6 f2=6"}},
                  {"by cost centre and colour", with({{"ch_GroupBy", "0,5,11"}, {"F_Material", 2}}),
                   {"Mat_NAme=Cake storage_name=- Mcolor= Bal=6 f2=6"}},
                  {"the class alone", with({{"ch_GroupBy", "1"}}), {"Mat_NAme=- storage_name=- Mcolor=- Bal=4 f2=6"}},
              });
  // The supplier alone: one row per supplier, no item columns.
  EXPECT_EQ(test::RowTexts(Run(kItemsAgesReportId, with({{"ch_GroupBy", "12"}})), {"material_id", "MSupName", "Bal"}),
            (Rows{"material_id=0 MSupName= Bal=1", "material_id=0 MSupName=Amal Bal=3"}));
}

// A key's columns can be shown only while the key is chosen; the item name stays in sight.
TEST_F(SalesReports, ItemAgeColumnsFollowTheChosenKeys) {
  const Controls at = {{"DTo", TDateTime::FromDate(2024, 6, 15)}, {"Cb_Ut", 1}};
  auto with = [&](const char* keys) {
    Controls c = at;
    c.emplace("ch_GroupBy", keys);
    return Run(kItemsAgesReportId, c);
  };
  struct Case {
    const char* field;
    const char* key;  // the grouping value that offers the column
  } cases[] = {{"Mat_NAme", "0"}, {"Material_Code", "0"}, {"Mcolor", "5"},        {"Msize", "6"},
               {"MSource", "7"},  {"MPercent", "8"},      {"MSupName", "12"},      {"storage_name", "2"},
               {"cc_name", "11"}};
  const bj::object byItem = with("0"), byStore = with("2");
  for (const Case& c : cases) {
    const bj::object chosen = with(c.key), other = std::string(c.key) == "0" ? byStore : byItem;
    EXPECT_EQ(test::ColumnMember(chosen, c.field, "canshow"), "true") << c.field;
    EXPECT_EQ(test::ColumnMember(chosen, c.field, "HIDDEN"), "false") << c.field;
    EXPECT_EQ(test::ColumnMember(other, c.field, "canshow"), "false") << c.field;
  }
  EXPECT_EQ(test::ColumnMember(byItem, "Mat_NAme", "pinned"), "true");
  // The class name is offered with the item, and opens shown only when grouped by class.
  EXPECT_EQ(test::ColumnMember(byItem, "Material_Class_Name", "canshow"), "true");
  EXPECT_EQ(test::ColumnMember(byItem, "Material_Class_Name", "HIDDEN"), "true");
  EXPECT_EQ(test::ColumnMember(with("1"), "Material_Class_Name", "HIDDEN"), "false");
}

TEST_F(SalesReports, ItemAgePeriodsFollowTheCalendar) {
  const auto text = [](const TAccAgeDtSample& e) {
    return e.FldName + " " + (e.fromDate.Value() > 0 ? SqlDateStr(e.fromDate, false) : "") + ".." +
           SqlDateStr(e.toDate, false);
  };
  auto texts = [&](const TAccAgeDtSampleArr& list) {
    Rows out;
    for (const TAccAgeDtSample& e : list) out.push_back(text(e));
    return out;
  };
  // Months end the day before the date; a month back from the 31st is the month's last day.
  EXPECT_EQ(texts(BuildItemsAgesPeriods(*session_, 2, 1, TDateTime::FromDate(2024, 3, 31), 0)),
            (Rows{"daenbal ..2024-03-31", "Bal ..2024-03-31", "f1 2024-02-29..2024-03-30", "f2 2024-01-31..2024-02-28",
                  "f3 ..2024-01-30"}));
  EXPECT_EQ(texts(BuildItemsAgesPeriods(*session_, 2, 30, TDateTime::FromDate(2024, 6, 15), 1)),
            (Rows{"daenbal ..2024-06-15", "Bal ..2024-06-15", "f1 2024-05-17..2024-06-15", "f2 2024-04-17..2024-05-16",
                  "f3 ..2024-04-16"}));
}

// ---- loyalty points ---------------------------------------------------------------------------

// The company grants a point for each riyal of a sale; sales in North of cakes at 1: Amal 10 on
// 2024-05-02 and 100 on 2023-01-01, Badr 7 on 2024-05-03.
class SalesPoints : public SalesReports {
 protected:
  static void SetUpTestSuite() {
    RegisterSalesReports();
    test::RegisterDocumentParts();
    StartSuite(std::string(kCompany) + kOtherPoints);
    auto s = test::ReportSession(db_);
    for (const char* key : {"GroupPointasPerOfBill", "pointperofbill", "AutoPostPosBills"})
      s->Options().SaveOption(key, "1");
    s = test::LoggedInSession(db_);
    test::ReportDocuments docs(*s);
    const int sale = docs.BillType(50, 51, [](TDC_bill_type& t) { t.BType_Name = "Sale"; });
    for (const auto& [client, date, cakes] : {std::tuple{1, TDateTime::FromDate(2024, 5, 2), 10.0},
                                              {1, TDateTime::FromDate(2023, 1, 1), 100.0},
                                              {2, TDateTime::FromDate(2024, 5, 3), 7.0}}) {
      auto b = docs.Bill(sale, date, {{2, 21, cakes, 1}});
      b->Setbill_brid(1);
      b->SetClient(client, client, false, false);
      test::ReportDocuments::Save(*b);
    }
  }
};

TEST_F(SalesPoints, PointsGrouping) {
  const Controls may = {{"DTP_From", TDateTime::FromDate(2024, 5, 1)}, {"DTP_To", TDateTime::FromDate(2024, 5, 31)}, {"frm_period", 9}};
  auto with = [&](Controls more) {
    more.insert(may.begin(), may.end());
    return more;
  };
  const std::string origin0 = TermText(1418), origin1 = TermText(432);
  ExpectCases(kClientsPointsReportId, {"Client_Name", "Client_TEL", "cp_originName", "br_name", "ClientPoints"},
              {
                  {"by client", with({{"ch_GroupBy", "1"}}),
                   {"Client_Name=Amal Client_TEL=111 cp_originName=- br_name=- ClientPoints=15",
                    "Client_Name=Badr Client_TEL=222 cp_originName=- br_name=- ClientPoints=8"}},
                  {"by origin: an unknown origin has no name", with({{"ch_GroupBy", "2"}}),
                   {"Client_Name=- Client_TEL=- cp_originName=" + origin0 + " br_name=- ClientPoints=17",
                    "Client_Name=- Client_TEL=- cp_originName=" + origin1 + " br_name=- ClientPoints=5",
                    "Client_Name=- Client_TEL=- cp_originName= br_name=- ClientPoints=1"}},
                  {"no grouping: one sum", with({{"ch_GroupBy", ""}}),
                   {"Client_Name=- Client_TEL=- cp_originName=- br_name=- ClientPoints=23"}},
                  {"a client and the grouping left out", with({{"F_Client", 2}, {"ch_GroupBy", "1,2"}}),
                   {"Client_Name=Badr Client_TEL=222 cp_originName=" + origin0 + " br_name=- ClientPoints=7",
                    "Client_Name=Badr Client_TEL=222 cp_originName= br_name=- ClientPoints=1"}},
              });
}

TEST_F(SalesPoints, PointsDetailListsEachMovementByDate) {
  const bj::object res = Run(kClientsPointsReportId, {{"DTP_From", TDateTime::FromDate(2023, 1, 1)},
                                                      {"DTP_To", TDateTime::FromDate(2024, 12, 31)},
                                                      {"frm_period", 9}, {"ch_GroupBy", "0"}});
  // Every column is there; a branch missing from the branches shows its caption.
  const std::string none = TermText(2929), origin0 = TermText(1418);
  EXPECT_EQ(test::RowTexts(res, {"Client_Name", "cp_date", "cp_originName", "br_name", "ClientPoints"}),
            (Rows{"Client_Name=Amal cp_date=01/01/2023 cp_originName=" + origin0 + " br_name=North ClientPoints=100",
                  "Client_Name=Amal cp_date=01/05/2024 cp_originName=" + TermText(432) + " br_name=North ClientPoints=5",
                  "Client_Name=Amal cp_date=02/05/2024 cp_originName=" + origin0 + " br_name=North ClientPoints=10",
                  "Client_Name=Badr cp_date=03/05/2024 cp_originName=" + origin0 + " br_name=North ClientPoints=7",
                  "Client_Name=Badr cp_date=04/05/2024 cp_originName= br_name=" + none + " ClientPoints=1"}));
  EXPECT_EQ(TotalOf(res, "ClientPoints"), "123");
}

TEST_F(SalesPoints, PointsWithoutPeriodCoverToday) {
  // A request without any control: period 0 (today) replaces the dates, so no movement is in range.
  TJsonHelper empty;
  boost::json::object res;
  auto q = session_->Connection().CreateQuery();
  TReportRun run(*q, *session_, empty);
  run.res = &res;
  DoClientsPointsReport(run);
  EXPECT_EQ(test::RowTexts(res, {"ClientPoints"}), (Rows{"ClientPoints="}));
}

// ---- permission requests ----------------------------------------------------------------------

TEST_F(SalesReports, PermissionRequestFilters) {
  const Controls june = {{"DTP_From", TDateTime::FromDate(2024, 6, 1)}};
  auto with = [&](Controls more) {
    more.insert(june.begin(), june.end());
    return more;
  };
  ExpectCases(kPermissionsRequestsReportId, {"user", "admin", "pr_Permission", "pr_isaccepted"},
              {
                  {"all, a missing user shows no name", june,
                   {"user=Clerk admin=Boss pr_Permission=delete bill line pr_isaccepted=true",
                    "user=Clerk admin=Boss pr_Permission=open cash drawer pr_isaccepted=false",
                    "user= admin= pr_Permission=delete whole bill pr_isaccepted=false",
                    "user=Clerk admin=Boss pr_Permission=give discount pr_isaccepted=true"}},
                  {"granted", with({{"cb_Status", 1}, {"frm_users", 4}}),
                   {"user=Clerk admin=Boss pr_Permission=delete bill line pr_isaccepted=true",
                    "user=Clerk admin=Boss pr_Permission=give discount pr_isaccepted=true"}},
                  {"refused: an unanswered request is not", with({{"cb_Status", 2}}),
                   {"user=Clerk admin=Boss pr_Permission=open cash drawer pr_isaccepted=false"}},
                  {"words in order", with({{"edt_note", "delete bill"}}),
                   {"user=Clerk admin=Boss pr_Permission=delete bill line pr_isaccepted=true",
                    "user= admin= pr_Permission=delete whole bill pr_isaccepted=false"}},
                  {"a quote is data", with({{"edt_note", "x' or '1'='1"}}), {}},
                  {"supervisor and both date ends inclusive",
                   {{"frm_admin", 3}, {"DTP_From", TDateTime::FromDate(2024, 6, 2)}, {"DTP_To", TDateTime::FromDate(2024, 6, 4)}},
                   {"user=Clerk admin=Boss pr_Permission=open cash drawer pr_isaccepted=false",
                    "user=Clerk admin=Boss pr_Permission=give discount pr_isaccepted=true"}},
              });
  const boost::json::object res = test::RunReport(*session_, kPermissionsRequestsReportId, june);
  EXPECT_EQ(test::ColumnMember(res, "pr_datetime", "minwidth"), "150");
  EXPECT_EQ(test::ColumnMember(res, "pr_Permission", "minwidth"), "350");
  EXPECT_EQ(test::ColumnMember(res, "user", "minwidth"), "80");
}

}  // namespace
}  // namespace quenda
