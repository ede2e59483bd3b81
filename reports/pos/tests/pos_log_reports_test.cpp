// The restaurant and till activity logs and the discount reports. The restaurant log is made by
// the table operations that write it. The till's bills are saved at the counter; its log and the
// offers come from a point-of-sale program outside this system and are written as it writes them,
// each log row named by its computer ("p<n>") so a case reads as the rows it lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/platform/computer_info.h"
#include "core/db/query.h"
#include "core/types/term_text.h"
#include "pos/kitchen/pos_kitchen.h"
#include "reports/framework/report_unit.h"
#include "reports/framework/tests/report_documents.h"
#include "reports/framework/tests/report_fixture.h"
#include "reports/pos/pos_reports.h"
#include "reports/pos/tests/pos_report_fixture.h"

namespace quenda {
namespace detail_pos_log_reports_test {

namespace bj = boost::json;
using Controls = std::map<std::string, Variant>;
using Strings = std::vector<std::string>;

// Master rows: users, tea, a second currency, clients with their accounts (53 Amal, 54 Badr),
// branches, the tills, accounts 50 cash and 51 sales and store 1.
const char kRows[] = R"(
insert into user_permissions (User_Permissions_ID,Name,User_Name,per_level,Permision) values
 (3,'omar','omar',3,repeat('0',1024)), (4,'boss','boss',3,repeat('0',1024));
insert into material_class (Material_Class_ID, Material_Class_Name, Material_Class_Father, per_level) values (1,'Drinks',0,0);
insert into material (Material_id, Material_code, Material_aname, Material_ename, cur_id, Material_Class_ID, per_level,
 mat_isfrez, Material_expired_Date, material_hassn, material_uuid) values (1,'T1','Tea','Tea',1,1,0,'N','N','N',uuid());
insert into material_class_relations (material_id, class_id) values (1,1);
insert into units (Ut_Id, ut_name, Ut_Mat_ID, Ut_Equal, UT_order, UT_count, ut_def, ut_barcode, ut_uuid) values
 (11,'cup',1,1,1,1,3,'',uuid());
insert into currency (Cur_id, Cur_Name, Cur_Code, Cur_Equal, IsBasic, cur_uuid) values (2,'Dollar','USD',0.5,'N',uuid());
insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,acc_domain,Acc_Sons,Acc_Type,Cur_id,per_level,acc_uuid) values
 (50,'50','Cash',0,'50',0,1,1,0,uuid()),(51,'51','Sales',0,'51',0,1,1,0,uuid()),
 (53,'53','Amal',0,'53',0,2,1,0,uuid()),(54,'54','Badr',0,'54',0,2,1,0,uuid());
insert into client (Client_ID, Client_Name, Client_TEL, Client_Acc_ID, Cur_Id, per_level, client_uuid) values
 (1,'Amal','1',53,1,0,uuid()), (2,'Badr','2',54,1,0,uuid());
insert into client_accs (Client_accId, acc_id, client_acc_type, client_id, client_accs_uuid) values
 (1,53,'main',1,uuid()), (2,54,'main',2,uuid());
insert into comp_branchs (br_id, br_code, br_fatherid, br_name, br_curid, br_uuid) values
 (1,'N','0','North',1,uuid());
insert into storage (Storage_ID, Storage_Name, Storage_father_ID, per_level, storage_uuid) values (1,'Main',0,0,uuid());
insert into pos (id, pos_name) values (1,'Till 1'), (2,'Till 2');
insert into cust_group (ID, Group_Name, ID_PARENT) values (1,'Gold',0), (2,'Junior',1);
)";

// The offers, as the till program defines them: no card of this system writes them.
const char kOffers[] = R"(
insert into pos_offers (poffer_id, poffer_typeid, poffer_name, poffer_sdate, poffer_edate, poffer_clientgroupid,
 poffer_brid, poffer_autoinsert) values
 (1,0,'Autumn','2024-01-01','2024-03-31',0,0,'Y'), (2,1,'Member',null,null,1,0,'Y'),
 (3,3,'V10','2024-03-01',null,0,0,'N'), (4,2,'Kids',null,null,2,0,'Y');
insert into pos_conditiondiscount (pcd_poffer_id, mg_ID, rec_type) values (1,1,0), (2,5,1);
)";

// Bill A's two offers of the whole bill, of 5 each: a save records one offer of the whole bill
// and takes it off the total, so these are written as older data holds them. And the till's log,
// which the till program writes. "#A", "#A1", "#a" and "#nA" stand for bill A's id, its first
// line's id, its uuid and its number.
const char kTillRows[] = R"(
insert into pos_bill_discounts (bd_bill_id, bd_bill_details_id, bd_value, bd_percent, bd_orgin, bd_orgin_Id) values
 (#A,0,5,0,1,2), (#A,0,5,0,1,3);
insert into pos_activitylog (pal_id, pml_recordtype, pml_bill_uuid, pml_bill2_uuid, pml_posid, pml_userid, pml_adminid,
 pml_matid, pml_Qnt, pml_giftqnt, pml_oldval, pml_newval, pml_datetime, pml_pcname) values
 (1,2,'#a','',1,1,4,1,0,0,5,4,'2024-03-01 10:00','p1'),
 (2,2,'#c','',1,1,0,1,0,0,5,4,'2024-03-02 10:00','p2'),
 (3,2,'#a','',9,1,0,1,0,0,5,4,'2024-03-02 10:00','p3'),
 (4,2,'#b','',2,3,0,1,0,0,5,4,'2024-03-03 10:00','p4'),
 (5,4,'#b','',2,3,0,1,2,1,4,0,'2024-03-03 10:00','p5'),
 (6,5,'#d','',1,1,0,#A,0,0,0,0,'2024-03-04 10:00','p6'),
 (7,5,'#d','#b',1,1,0,#A,0,0,0,0,'2024-03-04 11:00','p7'),
 (8,6,'#a','',1,1,4,883,0,0,0,0,'2024-03-01 10:00','p8'),
 (9,6,'#a','',1,1,4,810,0,0,0,0,'2024-03-01 10:00','p9'),
 (10,6,'#a','',1,1,4,821,0,0,0,0,'2024-03-01 10:00','p10'),
 (11,3,'#a','',1,1,0,1,0,0,2,3,'2024-03-01 10:00','p11');
)";

struct TillBill {
  int id = 0, number = 0, line = 0;
  std::string uuid;
};

// The till's bills, saved today at the counter in branch North: A, a sale to Amal at till 1 of 2
// cups at 10 with 2 off each by the offer Autumn (20 %) and one at 5; B, a sale to Badr at till 2
// in dollars at 0.5 of a cup at 0 with 2 off; C, a sale to Amal above every user's level, of a
// type above it too; D, a sale return from Amal at till 1 of a cup at 10 with 3 off by the offer
// V10 (30 %).
struct Till {
  int sale = 0, back = 0;
  TillBill a, b, c, d;
  // `text` with the bills' marks filled in.
  std::string Fill(std::string text) const {
    const std::pair<char, const TillBill*> bills[] = {{'A', &a}, {'B', &b}, {'C', &c}, {'D', &d}};
    const auto put = [&](const std::string& mark, const std::string& value) {
      for (size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), value);
    };
    for (const auto& [k, bill] : bills) {
      put(std::string("#n") + k, std::to_string(bill->number));
      put(std::string("#") + k + "1", std::to_string(bill->line));
      put(std::string("#") + k, std::to_string(bill->id));
      put(std::string("#") + static_cast<char>(k - 'A' + 'a'), bill->uuid);
    }
    return text;
  }
  Strings Fill(const Strings& rows) const {
    Strings out;
    for (const std::string& r : rows) out.push_back(Fill(r));
    return out;
  }
};

Till SaveTill(Tu_session& s) {
  using L = test::ReportDocuments::Line;
  test::ReportDocuments docs(s);
  Till till;
  till.sale = docs.BillType(50, 51, [](TDC_bill_type& t) { t.BType_Name = "Sale"; });
  const int secret = docs.BillType(50, 51, [](TDC_bill_type& t) {
    t.BType_Name = "Secret";
    t.per_level = 9;
  });
  till.back = docs.BillType(51, 50, [](TDC_bill_type& t) {
    t.BType_Name = "Sale return";
    t.BType_iO = 1;
    t.WorkasResturn = true;
  });
  const auto counter = [&](int type, int pos_id, int client, int branch, const std::vector<L>& lines,
                           const std::function<void(TBC_Pos&)>& shape = {}) {
    TBC_Pos pos(s, type);
    pos.SetStorId(1);
    pos.Pos_id = pos_id;
    pos.Setbill_brid(branch);
    pos.SetClient(client, client, false, false);  // each client's account has the client's id
    if (shape) shape(pos);
    test::AddLookupLines(pos, s, lines);
    if (!pos.PosSaveBill(false)) throw std::runtime_error("till bill not saved");
    const int line = static_cast<int>(s.Connection()
                                          .RunSelect("select min(Bill_Detail_ID) from pos_bill_detail where Bill_ID=" +
                                                         std::to_string(pos.bill_id), Variant(0))
                                          .ToInt64());
    return TillBill{pos.bill_id, pos.bill_tid(), line, pos.bill_uuid};
  };
  s.Connection().execute_script(kOffers);
  till.a = counter(till.sale, 1, 1, 1,
                   {L{.item = 1, .unit = 11, .amount = 2, .price = 10, .discount = 4, .offer = 1, .offer_value = 4,
                      .offer_percent = 20},
                    {1, 11, 1, 5}});
  till.b = counter(till.sale, 2, 2, 1, {L{.item = 1, .unit = 11, .amount = 1, .price = 0, .discount = 2}},
                   [](TBC_Pos& p) {
                     p.Setcur_id(2);
                     p.SetCur_Equal(0.5);
                   });
  till.c = counter(secret, 1, 1, 1, {{1, 11, 1, 30}}, [](TBC_Pos& p) { p.Setper_level(9); });
  till.d = counter(till.back, 1, 1, 1,
                   {L{.item = 1, .unit = 11, .amount = 1, .price = 10, .discount = 3, .offer = 3, .offer_value = 3,
                      .offer_percent = 30}});
  s.Connection().execute_script(till.Fill(kTillRows));
  return till;
}

class PosLogReportsTest : public test::ReportSuite {
 protected:
  static void SetUpTestSuite() {
    RegisterPosReports();
    test::RegisterDocumentParts();
    StartSuite(kRows);
    till_ = SaveTill(*test::ReportSession(db_));
  }
  // The report with its dates opened from the log's month to today unless the case sets them.
  bj::object Run(int repid, Controls c) {
    c.emplace("DTP_From", Variant(TDateTime::FromDate(2024, 1, 1)));
    c.emplace("DTP_To", Variant(Today()));
    return test::RunReport(*session_, repid, c);
  }
  Strings Rows(int repid, Controls c, std::initializer_list<const char*> fields = {"pcname"}) {
    return test::RowTexts(Run(repid, std::move(c)), fields);
  }
  // The computers of the rows: "r1 r2".
  std::string Pcs(int repid, Controls c) {
    std::string out;
    for (const std::string& r : Rows(repid, std::move(c))) out += (out.empty() ? "" : " ") + r.substr(r.find('=') + 1);
    return out;
  }
  static inline Till till_;
};

TEST_F(PosLogReportsTest, TillLogFilters) {
  struct Case {
    const char* name;
    int repid;
    Controls controls;
    const char* pcs;
  } cases[] = {
      // A row of an unknown till is never listed; a hidden bill's row stays.
      {"price edits", kPosEditPriceLogReportId, {}, "p1 p2 p4"},
      {"client", kPosEditPriceLogReportId, {{"F_Client", Variant(1)}}, "p1"},
      {"till", kPosEditPriceLogReportId, {{"frm_pos", Variant(2)}}, "p4"},
      {"user", kPosEditPriceLogReportId, {{"frm_users", Variant(3)}}, "p4"},
      {"supervisor", kPosEditPriceLogReportId, {{"frm_admin", Variant(4)}}, "p1"},
      {"from bill B", kPosEditPriceLogReportId, {{"edt_FrmBillTid", Variant(till_.b.number)}}, "p4"},
      {"one day", kPosEditPriceLogReportId,
       {{"DTP_From", Variant(TDateTime::FromDate(2024, 3, 3))}, {"DTP_To", Variant(TDateTime::FromDate(2024, 3, 3))}}, "p4"},
      {"quantity edits", kPosEditQntLogReportId, {}, "p11"},
      {"deleted lines", kPosDelLineLogReportId, {}, "p5"},
      {"returns", kPosReturnBillLogReportId, {}, "p6 p7"},
      {"returns without replacement", kPosReturnBillLogReportId, {{"Cb_RetType", Variant(1)}}, "p6"},
      {"replaced bills", kPosReturnBillLogReportId, {{"Cb_RetType", Variant(2)}}, "p7"},
      {"permissions", kPosPermsLogReportId, {}, "p8 p9 p10"},
  };
  for (const Case& c : cases) EXPECT_EQ(Pcs(c.repid, c.controls), c.pcs) << c.name;
}

TEST_F(PosLogReportsTest, TillLogRows) {
  EXPECT_EQ(Rows(kPosEditPriceLogReportId, {}, {"pcname", "pos_name", "bill_tid", "btype_name", "oldprice", "newprice"}),
            till_.Fill(Strings{"pcname=p1 pos_name=Till 1 bill_tid=#nA btype_name=Sale oldprice=5 newprice=4",
                               "pcname=p2 pos_name=Till 1 bill_tid= btype_name= oldprice=5 newprice=4",
                               "pcname=p4 pos_name=Till 2 bill_tid=#nB btype_name=Sale oldprice=5 newprice=4"}));
  // The dollar bill's line in the basic currency and in dollars.
  EXPECT_EQ(Rows(kPosDelLineLogReportId, {}, {"Qnt", "Gift", "sprice", "total"}), Strings{"Qnt=2 Gift=1 sprice=2 total=4"});
  EXPECT_EQ(Rows(kPosDelLineLogReportId, {{"Frm_Currency", Variant(2)}}, {"sprice", "total"}), Strings{"sprice=4 total=8"});
  EXPECT_EQ(Rows(kPosReturnBillLogReportId, {}, {"bill_tid", "sbill_id", "SourceBill_tid", "ReplaceBill_tid", "total"}),
            till_.Fill(Strings{"bill_tid=#nD sbill_id=#A SourceBill_tid=Sale:#nA ReplaceBill_tid= total=7",
                               "bill_tid=#nD sbill_id=#A SourceBill_tid=Sale:#nA ReplaceBill_tid=Sale:#nB total=7"}));
  EXPECT_EQ(Rows(kPosPermsLogReportId, {}, {"note"}),
            (Strings{"note=" + TermText(1110) + "-" + TermText(8346), "note=", "note=" + TermText(1106)}));
}

TEST_F(PosLogReportsTest, DiscountedLines) {
  const auto fields = {"bill_id", "Mprice", "MDiscount", "MDiscountper", "Amount", "RowDiscount", "admin"};
  // Line 2 has no discount; the return's line counts negative; a price of 0 has no percent (the
  // empty value shows as 0).
  EXPECT_EQ(Rows(kPosItemsDiscountsReportId, {}, fields),
            till_.Fill(Strings{"bill_id=#A Mprice=10 MDiscount=2 MDiscountper=20 Amount=2 RowDiscount=4 admin=boss",
                               "bill_id=#B Mprice=0 MDiscount=1 MDiscountper=0 Amount=1 RowDiscount=1 admin=",
                               "bill_id=#D Mprice=10 MDiscount=-3 MDiscountper=-30 Amount=-1 RowDiscount=-3 admin="}));
  struct Case {
    const char* name;
    Controls controls;
    Strings bills;
  } cases[] = {
      {"no bill type chosen", {{"Frm_Bills", Variant(std::string())}}, {}},
      {"sales only", {{"Frm_Bills", Variant(std::to_string(till_.sale))}}, {"bill_id=#A", "bill_id=#B"}},
      {"supervisor", {{"frm_admin", Variant(4)}}, {"bill_id=#A"}},
      {"offer", {{"frm_discount", Variant(3)}}, {"bill_id=#A", "bill_id=#D"}},
      {"till", {{"frm_pos", Variant(2)}}, {"bill_id=#B"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Rows(kPosItemsDiscountsReportId, c.controls, {"bill_id"}), till_.Fill(c.bills)) << c.name;
}

TEST_F(PosLogReportsTest, DiscountedLineNamesEveryOfferOnce) {
  const Strings rows = Rows(kPosItemsDiscountsReportId, {{"frm_pos", Variant(1)}}, {"poffer_name"});
  ASSERT_EQ(rows.size(), 2u);
  // The line's own offer and the two whole-bill offers of its bill.
  std::string names = rows[0].substr(rows[0].find('=') + 1);
  Strings parts;
  for (size_t at = 0; at != std::string::npos;) {
    const size_t comma = names.find(',', at);
    parts.push_back(names.substr(at, comma == std::string::npos ? comma : comma - at));
    at = comma == std::string::npos ? comma : comma + 1;
  }
  std::sort(parts.begin(), parts.end());
  EXPECT_EQ(parts, (Strings{"Autumn", "Member", "V10"}));
  EXPECT_EQ(rows[1], "poffer_name=V10");
}

TEST_F(PosLogReportsTest, DiscountVouchersAndTheirTotal) {
  const bj::object res = Run(kPosDiscountVoucherReportId, {});
  // Only manual offers; a discount of the whole bill has no line (its empty quantity shows as 0).
  EXPECT_EQ(test::RowTexts(res, {"bill_id", "poffer_name", "Mat_NAme", "Amount", "MDiscount", "MDiscountper"}),
            till_.Fill(Strings{"bill_id=#A poffer_name=V10 Mat_NAme= Amount=0 MDiscount=5 MDiscountper=0",
                               "bill_id=#D poffer_name=V10 Mat_NAme=Tea Amount=-1 MDiscount=-3 MDiscountper=30"}));
  ASSERT_TRUE(res.contains("totals"));
  const bj::array& totals = res.at("totals").as_array();
  ASSERT_EQ(totals.size(), 1u);
  EXPECT_EQ(totals[0].at("controlname").as_string(), "MDiscount");
  EXPECT_EQ(totals[0].at("val").as_string(), "2");
  EXPECT_TRUE(test::RowTexts(Run(kPosDiscountVoucherReportId, {{"Frm_Bills", Variant(std::string())}}), {"bill_id"}).empty());
}

TEST_F(PosLogReportsTest, Offers) {
  const auto today = [](Controls c) {
    c.emplace("DTP_From", Variant(Today()));
    c.emplace("DTP_To", Variant(Today()));
    return c;
  };
  struct Case {
    const char* name;
    Controls controls;
    Strings offers;
  } cases[] = {
      {"valid today", today({}), {"poffer_id=2", "poffer_id=3", "poffer_id=4"}},
      {"valid from 2024 to today", {}, {"poffer_id=1", "poffer_id=2", "poffer_id=3", "poffer_id=4"}},
      {"before the voucher began", {{"DTP_To", Variant(TDateTime::FromDate(2024, 2, 1))}}, {"poffer_id=1", "poffer_id=2", "poffer_id=4"}},
      {"type", {{"cb_OfferType", Variant(1)}}, {"poffer_id=2"}},
      {"client group with its sub-groups", {{"Frm_CustGrp", Variant(1)}}, {"poffer_id=2", "poffer_id=4"}},
      {"item", {{"F_Material", Variant(1)}}, {"poffer_id=1"}},
      {"item class", {{"F_Class", Variant(1)}}, {"poffer_id=1"}},
      {"item group", {{"F_MatGroup", Variant(5)}}, {"poffer_id=2"}},
      {"offer", {{"frm_discount", Variant(3)}}, {"poffer_id=3"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Rows(kPosOffersReportId, c.controls, {"poffer_id"}), c.offers) << c.name;
  EXPECT_EQ(Rows(kPosOffersReportId, {{"frm_discount", Variant(1)}}, {"poffer_type", "poffer_staus", "Group_Name"}),
            Strings{"poffer_type=" + TermText(2603) + " poffer_staus=" + TermText(4250) + " Group_Name="});
  EXPECT_EQ(Rows(kPosOffersReportId, {{"frm_discount", Variant(2)}}, {"poffer_staus", "Group_Name"}),
            Strings{"poffer_staus=" + TermText(4185) + " Group_Name=Gold"});
}

// Deleted lines of the restaurant log, made by deleting lines of table bills. Waiters, users and
// branches have no card here: their rows are written as they stand.
const char kLogPeople[] = R"(
insert into user_permissions (User_Permissions_ID,Name,User_Name,per_level,Permision) values
 (3,'omar','omar',3,repeat('1',1024)), (4,'boss','boss',3,repeat('1',1024));
insert into garcon (garcon_ID, garcon_Name) values (1,'Sami'), (2,'Rami');
insert into comp_branchs (br_id, br_code, br_fatherid, br_name, br_curid, br_uuid) values
 (1,'N','0','North',1,uuid()), (2,'S','0','South',1,uuid());
)";

class RestaurantLogTest : public test::PosReportTest {
 protected:
  static void SetUpTestSuite() {
    PosReportTest::SetUpTestSuite();
    test::RawSql(CompanyDb()).Exec(kLogPeople);
  }
  void SetUp() override {
    PosReportTest::SetUp();
    ClearLog();
  }
  // The values of `field` in the rows of today: "2 1".
  std::string Values(int repid, Controls c, const char* field) {
    c.emplace("DTP_From", Variant(Today()));
    c.emplace("DTP_To", Variant(Today()));
    std::string out;
    for (const std::string& r : Rows(repid, c, {field})) out += (out.empty() ? "" : " ") + r.substr(r.find('=') + 1);
    return out;
  }
};

class DeletedLinesLogTest : public RestaurantLogTest {
 protected:
  // Four deletions, told apart by the quantity deleted: 2 of bill A (table 12, waiter Sami,
  // client one, North, delegate 7, with a gift, granted by boss), 1 of bill B (table 7, Rami,
  // user omar, South, in currency 2 at 3), 4 of bill C (table 9, North, above every user's
  // level) and 3 of bill D (table 8), whose last line it was: closing D deleted it. Numbers run
  // per branch and A is closed last: B is no. 1 of the South, C no. 1 and A no. 2 of the North.
  // Lines of one bill differ in price: the save joins unsaved lines of one item and price.
  void SetUp() override {
    RestaurantLogTest::SetUp();
    auto a = TableBill(MakeTable("12"), {{1, 2, 6}, {1, 1, 10}}, 1, [](TBC_Pos& p) {
      p.SetClient(1, 1, false, false);
      p.Setbill_brid(1);
      p.SetDel_id(7);
    });
    a->bill_detailsList()[0].SetMat_Gift(1);
    ASSERT_TRUE(a->TableSaveBill(false, false));
    EXPECT_TRUE(a->DeleteBillDetail(&a->bill_detailsList()[0], 4, false));
    GrantType(3);
    session->user().UserID = 3;
    auto b = TableBill(MakeTable("7"), {{1, 1, 2}, {1, 5, 3}}, 2, [](TBC_Pos& p) {
      p.Setbill_brid(2);
      p.Setcur_id(2);
      p.SetCur_Equal(3);
    });
    EXPECT_TRUE(b->DeleteBillDetail(&b->bill_detailsList()[0], 0, false));
    Close(*b);
    session->user().UserID = 1;
    auto c = TableBill(MakeTable("9"), {{1, 4, 1}, {1, 1, 2}}, 1, [](TBC_Pos& p) {
      p.Setbill_brid(1);
      p.Setper_level(99);
    });
    EXPECT_TRUE(c->DeleteBillDetail(&c->bill_detailsList()[0], 0, false));
    Close(*c);
    auto d = TableBill(MakeTable("8"), {{1, 3, 1}}, 1);
    EXPECT_TRUE(d->DeleteBillDetail(&d->bill_detailsList()[0], 0, false));
    Close(*d);
    Close(*a);
    EXPECT_EQ(a->bill_tid(), 2);
    EXPECT_EQ(b->bill_tid(), 1);
  }
  // The deleted quantities of the rows: "2 1 4 3".
  std::string Qnts(const Controls& c) { return Values(kResDelLineLogReportId, c, "Qnt"); }
};

TEST_F(DeletedLinesLogTest, Filters) {
  const Variant yesterday(Today().AddDays(-1));
  struct Case {
    const char* name;
    Controls controls;
    std::string qnts;
  } cases[] = {
      {"all deleted lines in order", {}, "2 1 4 3"},
      {"client", {{"F_Client", Variant(1)}}, "2"},
      // Rows without a visible bill fall out of a number bound.
      {"from bill 2", {{"edt_FrmBillTid", Variant(2)}}, "2"},
      {"up to bill 1", {{"edt_ToBillTid", Variant(1)}}, "1"},
      {"table code 7", {{"Edt_Tbid", Variant(7)}}, "1"},
      {"user", {{"frm_users", Variant(3)}}, "1"},
      {"supervisor", {{"frm_admin", Variant(4)}}, "2"},
      {"waiter", {{"frm_garson", Variant(2)}}, "1"},
      {"up to yesterday", {{"DTP_From", yesterday}, {"DTP_To", yesterday}}, ""},
      {"unticked dates", {{"DTP_From", Variant(TDateTime())}, {"DTP_To", Variant(TDateTime())}}, "2 1 4 3"},
  };
  for (const Case& c : cases) EXPECT_EQ(Qnts(c.controls), c.qnts) << c.name;
}

TEST_F(DeletedLinesLogTest, ShowBillsItemsAndConvertedValues) {
  const std::string admin = Text("select User_Name from user_permissions where User_Permissions_ID=1");
  const auto fields = {"bill_tid", "Client_Name", "tb_code", "garcon_Name", "mat_name", "Qnt", "Gift", "sprice",
                       "total", "User", "admin"};
  // A bill above the user's level and a row without a bill keep their log values only; B's 2 in
  // currency 2 is 6.
  EXPECT_EQ(Rows(kResDelLineLogReportId, {}, fields),
            (Strings{"bill_tid=2 Client_Name=client one tb_code=12 garcon_Name=Sami mat_name=item one Qnt=2 "
                     "Gift=1 sprice=6 total=12 User=" + admin + " admin=boss",
                     "bill_tid=1 Client_Name= tb_code=7 garcon_Name=Rami mat_name=item one Qnt=1 Gift=0 "
                     "sprice=6 total=6 User=omar admin=",
                     "bill_tid= Client_Name= tb_code=9 garcon_Name=Sami mat_name=item one Qnt=4 Gift=0 sprice=1 "
                     "total=4 User=" + admin + " admin=",
                     "bill_tid= Client_Name= tb_code=8 garcon_Name=Sami mat_name=item one Qnt=3 Gift=0 sprice=1 "
                     "total=3 User=" + admin + " admin="}));
  // Another branch's bill is emptied, its row kept; a bill condition then removes it.
  EXPECT_EQ(Rows(kResDelLineLogReportId, {{"frm_bransh", Variant(1)}}, {"Qnt", "bill_tid", "Client_Name"}),
            (Strings{"Qnt=2 bill_tid=2 Client_Name=client one", "Qnt=1 bill_tid= Client_Name=",
                     "Qnt=4 bill_tid= Client_Name=", "Qnt=3 bill_tid= Client_Name="}));
  EXPECT_EQ(Qnts({{"frm_bransh", Variant(1)}, {"edt_ToBillTid", Variant(1)}}), "");
  // In currency 2: B keeps its price, A's 6 is divided by the rate 3.
  EXPECT_EQ(Rows(kResDelLineLogReportId, {{"Frm_Currency", Variant(2)}, {"edt_FrmBillTid", Variant(1)}},
                 {"sprice", "total"}),
            (Strings{"sprice=2 total=4", "sprice=2 total=2"}));
}

TEST_F(DeletedLinesLogTest, SumForTheSalesSummary) {
  const std::string sales = "(" + std::to_string(type) + ")";
  struct Case {
    const char* name;
    std::string billTypes;
    int delegate;
    const char* total;
  } cases[] = {
      {"every row: 12 + 6 + 4 + 3", "\"", 0, "25"},
      {"the sale type's visible bills: 12 + 6", sales, 0, "18"},
      {"bad ids read as 0", "(" + std::to_string(type) + ",x) or 1=1", 0, "18"},
      {"delegate 7", "\"", 7, "12"},
      {"no bill type chosen: no row to sum", "", 0, "NULL"},
  };
  for (const Case& c : cases) {
    TResDelMatArgs a;
    a.From = Today();
    a.SumTotal = true;
    a.BillTypes = c.billTypes;
    a.Delegate = c.delegate;
    auto q = session->Connection().CreateQuery();
    GetResturantDelMatReport(*q, *session, a, TReportOpen{});
    ASSERT_FALSE(q->Eof()) << c.name;
    const TField total = q->FieldByName("total");
    EXPECT_EQ(total.IsNull() ? "NULL" : test::ShortNumber(total.AsFloat()), c.total) << c.name;
  }
}

// The other restaurant log reports, each fed by its own step on the tables 12, 7 and 9:
// bill M (table 12, Sami) gets two lines and a price and a quantity edit, sends a line to bill
// N (table 7, Rami), is split in two and joined again, is printed and then gets one more cup;
// N gets a free cup and moves to the free table 9.
class RestaurantLogMembersTest : public RestaurantLogTest {
 protected:
  static tbmat Item(int id, double amount, double price) {
    return {.Mat_Id = id, .mat_amount = amount, .ut_id = id, .Price = price};
  }
  static TDc_bill_detail* LineOf(TBC_Pos& pos, int item) {
    for (int i = 0; i < pos.bill_detailsList().Count(); ++i)
      if (pos.bill_detailsList()[i].Material_ID == item) return &pos.bill_detailsList()[i];
    return nullptr;
  }
  void SetUp() override {
    RestaurantLogTest::SetUp();
    const int t12 = MakeTable("12"), t7 = MakeTable("7"), t9 = MakeTable("9");
    auto m = TableBill(t12, {{1, 2, 5}, {2, 1, 4}}, 1);
    EXPECT_TRUE(m->EditBillDetailPrice(LineOf(*m, 1), 6, 0, false));
    EXPECT_TRUE(m->EditBillDetailAmount(LineOf(*m, 1), 3, 0, false));
    ASSERT_TRUE(m->TableSaveBill(false, true));
    int n = 0;
    {
      auto bill = TableBill(t7, {{1, 1, 10}}, 2);
      AddLine(*bill, 1, 0, 7).SetMat_Gift(1);
      ASSERT_TRUE(bill->TableSaveBill(false, true));
      n = bill->bill_id;
    }
    EXPECT_TRUE(m->TableMoveBillDetailToAnotherBill(LineOf(*m, 2), n, t7, 0));
    TbArr split;
    split.tblist = {TbRec{.Tb_MAt = {Item(1, 2, 6)}}, TbRec{.Tb_MAt = {Item(1, 1, 6)}}};
    split.Bill_Id = m->bill_id;
    split.tbid = t12;
    split.GarsId = 1;
    m->SplitTbl(split, 0);
    ASSERT_TRUE(m->UndoSplitTbl(t12, 1, 0));
    m.reset();
    auto printed = Controller();
    ASSERT_TRUE(printed->TableLoadBill(t12, 0, 1));
    ASSERT_TRUE(printed->Kitchen().TablePrintBill(1, 0, 0, "", false, 2));
    printed->SetTableEditMode(true);
    AddLine(*printed, 1, 1, 2);
    ASSERT_TRUE(printed->TableSaveBill(false, true));
    auto moved = Controller();
    ASSERT_TRUE(moved->TableLoadBill(t7, 0, 2));
    ASSERT_TRUE(moved->TableMoveToOtherTabel(t9, 0));
    // Bill U (table 5, Rami, in currency 2 at 3) is closed; undoing a close is not an operation
    // of this system, so its log row is written as that program writes it.
    auto u = TableBill(MakeTable("5"), {{1, 2, 2}}, 2, [](TBC_Pos& p) {
      p.Setcur_id(2);
      p.SetCur_Equal(3);
    });
    Close(*u);
    Exec("insert into res_activitylog (rml_recordtype, rml_bill_uuid, rml_tbid, rml_garsonid, rml_userid, rml_billval,"
         " rml_billstat, rml_datetime, rml_pcname) values (12,'" + u->bill_uuid + "'," + std::to_string(u->TB_ID) +
         ",2,1,3,0,now(),'till')");
  }
};

TEST_F(RestaurantLogMembersTest, EachListsItsKindWithItsOwnFilters) {
  struct Case {
    int repid;
    Controls controls;
    const char* field;
    const char* values;
  } cases[] = {
      {kResPrintLogReportId, {}, "rml_billval", "18"},
      {kResPrintLogReportId, {{"Cb_OnPrintstat", Variant(3)}}, "rml_billval", ""},
      {kResPrintLogReportId, {{"Cb_OnPrintstat", Variant(2)}}, "rml_billval", "18"},
      {kResEditPriceLogReportId, {}, "newprice", "6"},
      {kResSplitLogReportId, {}, "PersonCount", "2 0"},
      {kResSplitLogReportId, {{"Cb_OperationType", Variant(1)}}, "PersonCount", "2"},
      {kResSplitLogReportId, {{"Cb_OperationType", Variant(2)}}, "PersonCount", "0"},
      {kResChangeTableLogReportId, {}, "total", "14"},
      // Moved bills and undone closes do not filter by waiter: N is Rami's.
      {kResChangeTableLogReportId, {{"frm_garson", Variant(1)}}, "total", "14"},
      {kResMoveLineLogReportId, {}, "mat_name", "gift item"},
      {kResUndoCloseLogReportId, {}, "total", "9"},
      {kResUndoCloseLogReportId, {{"frm_garson", Variant(2)}}, "total", "9"},
      // M's two lines, N's cup and free cup, the cup added to M after its print, U's line.
      {kResAddLineLogReportId, {}, "Qnt", "2 1 1 0 1 2"},
      {kResAddLineLogReportId, {{"Cb_ItemsType", Variant(1)}}, "Qnt", "2 1 1 1 2"},
      {kResAddLineLogReportId, {{"Cb_ItemsType", Variant(2)}}, "Qnt", "0"},
      {kResAddLineLogReportId, {{"frm_garson", Variant(2)}}, "Qnt", "1 0 2"},
      {kResEditQntLogReportId, {}, "newQnt", "3"},
  };
  for (const Case& c : cases) EXPECT_EQ(Values(c.repid, c.controls, c.field), c.values) << c.repid << " " << c.field;
}

TEST_F(RestaurantLogMembersTest, SplitsIntoAResultTableKeepTheirUnshownColumns) {
  TResLogArgs a;
  a.DateFrom = Today();
  a.Option = 2;
  TReportOpen open;
  open.AddResultsToTempTable = "res_split_out";
  auto q = session->Connection().CreateQuery();
  GetResturantLogReport(kResSplitLogReportId, *q, *session, a, open);
  // The join logs no person count.
  EXPECT_EQ(Text("select concat(pcname,':',PersonCount,':',note,':',sprice,':',total) from res_split_out"),
            session->ComputerInfo().ComputerName() + ":0::0:0");
}

TEST_F(RestaurantLogMembersTest, EachShowsItsValues) {
  const Controls today{{"DTP_From", Variant(Today())}, {"DTP_To", Variant(Today())}};
  // M was worth 3 at 6 when printed; the cup added since makes 20.
  EXPECT_EQ(Rows(kResPrintLogReportId, today, {"rml_billval", "total", "OnPrintStat"}),
            Strings{"rml_billval=18 total=20 OnPrintStat=" + TermText(4766)});
  EXPECT_EQ(Rows(kResEditPriceLogReportId, today, {"mat_name", "oldprice", "newprice"}),
            Strings{"mat_name=item one oldprice=5 newprice=6"});
  EXPECT_EQ(Rows(kResSplitLogReportId, today, {"PersonCount", "Operationcap"}),
            (Strings{"PersonCount=2 Operationcap=" + TermText(1248), "PersonCount=0 Operationcap=" + TermText(1249)}));
  // N: the cup at 10, the moved line at 4 and a free cup.
  EXPECT_EQ(Rows(kResChangeTableLogReportId, today, {"tb_code", "total", "TbStat"}),
            Strings{"tb_code=7 total=14 TbStat=" + TermText(3365)});
  EXPECT_EQ(Rows(kResMoveLineLogReportId, today, {"tb_code", "newtb_code", "Qnt", "total"}),
            Strings{"tb_code=12 newtb_code=7 Qnt=1 total=4"});
  // U's 3 when its close was undone and its 4 now, at the rate 3.
  EXPECT_EQ(Rows(kResUndoCloseLogReportId, today, {"total", "totalAfter"}), Strings{"total=9 totalAfter=12"});
  EXPECT_EQ(Rows(kResEditQntLogReportId, today, {"oldQnt", "newQnt"}), Strings{"oldQnt=2 newQnt=3"});
}

}  // namespace detail_pos_log_reports_test
}  // namespace quenda
