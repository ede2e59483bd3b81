// Price kinds of one item read from the lines and stock balances that saved bills leave, and the
// price lists that price many items at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "bills/rules/bc_bill.h"
#include "common/variant.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "helpers/company/tests/year_files.h"
#include "reports/framework/tests/report_fixture.h"
#include "reports/stock/tests/stock_documents.h"
#include "session/base/tests/session_fixture.h"
#include "session/base/user.h"
#include "stock/pricing/fifo_list.h"
#include "stock/pricing/stor_pricing.h"

namespace quenda {
namespace {

// Stores, branches, currencies and colours have no card; the customers' account stays a row as
// in the account report tests. Branch tree: 0 main; 1 under 0; 2 under 1; 3 under 0.
const char* kLinePriceCompany = R"(
insert into material_class (Material_Class_ID, Material_Class_Name, Material_Class_Father, per_level) values
 (1,'Goods',0,0);
insert into storage (Storage_ID, Storage_Name, Storage_father_ID, per_level, storage_uuid) values
 (10,'main',0,0,uuid()), (20,'back',0,0,uuid());
update comp_branchs set br_fatherid=-1, br_name='main' where br_id=0;
insert into comp_branchs (br_id, br_code, br_fatherid, br_name, br_curid, br_sotre, br_uuid) values
 (1,'N',0,'north',1,'10,20',uuid()), (2,'C',1,'city',1,'10,20',uuid()), (3,'S',0,'south',1,'10,20',uuid());
replace into currency (Cur_id,Cur_Name,Cur_Code,Cur_Equal,IsBasic) values (1,'base','B',1,'Y'),(2,'dollar','USD',4,'N');
insert into mat_specdef (msd_id, msd_name) values (1,'Red'), (2,'Blue');
insert into acc_account (Acc_Id, Acc_Type, Acc_Code, Acc_Name, cur_id, acc_uuid) values
 (30,1,'30','customers',1,uuid());
delete from bill_type;
alter table bill_type auto_increment=1;
)";

// What a saved line is: its bill's keys and the line's own.
struct SavedLine {
  int type, day, branch, client;
  test::LookupLine line;
  int store;
  int cur = 1;
  double rate = 1;
  double discount2 = 0, sell = 0;  // discount 2 in %, the recorded sell price
};

// Item 1 (buy price 2.25, sell price 12.5 in its base unit); its second unit holds 10. Currency
// 2 is at 4. Bill types: 1 purchase, 2 sale (both count for last prices), 3 purchase that does
// not, 4 purchase return. Bills (date, branch, client A or B, currency), saved in this order:
//   1 (1 Jan, br 1, A): 10 in to store 10 at 3.5, serial A, colour 1, discounts 5 and 1 %,
//     recorded sell price 7
//   2 (3 Jan, br 3, B, currency 2 at 4): 2 of the second unit in to store 20 at 50 (20 per base
//     unit), serial B, colour 2, recorded sell price 60 (24)
//   3 (5 Jan, br 1, A, type 3): 1 in to store 10 at 9, serial A, colour 1
//   4 (4 Jan, br 1, A): 4 sold from store 10 at 8, serial A, colour 1, discount 2 %
//   5 (4 Jan, br 3, B): 1 sold from store 20 at 20, serial B, colour 2
//   6 (3 Jan, br 1, B): a purchase line of quantity 0 at 100 into store 10, serial A, colour 1
// Item 1 is sold by serial, so that a purchase line keeps its recorded sell price. No cost is
// recalculated after a save: a line saved after bill 3 costs the average of then, 442.25 / 31.
// What the saves leave: a line's cost price is its price less discount 1, per base unit in base
// currency (3.325, 20, 9, 7.84, 20, 100); store 10 holds 7 (in 11 for 42.25), store 20 holds 19
// (in 20 for 400); what left is valued at its cost and both stores' last cost is 442.25 / 31.
// Balances are keyed by neither serial nor colour: the company keeps no cost apart for them.
class BillLinePriceTest : public test::ReportSuite {
 protected:
  static void SetUpTestSuite() {
    test::RegisterDocumentParts();
    StartSuite(kLinePriceCompany);
    auto s = test::LoggedInSession(db_);
    SaveCompany(*s);
  }
  static void SaveCompany(Tu_session& s) {
    item_ = test::SaveItem(s, "T1", "Tea", 1,
                           {{.name = "kg", .sell = 12.5, .buy = 2.25}, {.name = "box", .equal = 10, .def = 0}},
                           [](TDC_material& m) { m.material_hassn = true; });
    if (item_ != 1) throw std::runtime_error("item id");
    unit_ = test::UnitOf(s, item_, 1);
    box_ = test::UnitOf(s, item_, 2);
    clientA_ = test::SaveClient(s, "A", 30);
    clientB_ = test::SaveClient(s, "B", 30);
    test::ReportDocuments docs(s);
    const auto type = [&](const char* name, int io, bool ret, bool last) {
      return test::StockBillType(docs, name, io, [&](TDC_bill_type& t) {
        t.WorkasResturn = ret;
        t.effect_avg = true;
        t.effectlastpr = last;
      });
    };
    if (type("Purchase", 1, false, true) != 1 || type("Sale", -1, false, true) != 2 ||
        type("Other purchase", 1, false, false) != 3 || type("Purchase return", -1, true, false) != 4)
      throw std::runtime_error("type ids");
    const auto line = [](int unit, double amount, double price, const char* sn, int colour, double discount = 0) {
      return test::LookupLine{.item = 1, .unit = unit, .amount = amount, .price = price, .discount = discount,
                              .sn = sn, .color = colour};
    };
    const SavedLine bills[] = {
        {1, 1, 1, clientA_, line(unit_, 10, 3.5, "A", 1, 5), 10, 1, 1, 1, 7},
        {1, 3, 3, clientB_, line(box_, 2, 50, "B", 2), 20, 2, 4, 0, 60},
        {3, 5, 1, clientA_, line(unit_, 1, 9, "A", 1), 10},
        {2, 4, 1, clientA_, line(unit_, 4, 8, "A", 1, 2), 10},
        {2, 4, 3, clientB_, line(unit_, 1, 20, "B", 2), 20},
        {1, 3, 1, clientB_, line(unit_, 0, 100, "A", 1), 10},
    };
    int id = 0;
    for (const SavedLine& b : bills)
      if (Save(s, b) != ++id) throw std::runtime_error("bill id " + std::to_string(id));
  }
  // Saves a bill of one line as the bill form does; its id.
  static int Save(Tu_session& s, const SavedLine& l) {
    TBC_bill b(s, l.type, true, TShowStorListFunc{});
    b.SetMovement_Date(TDateTime::FromDate(2026, 1, l.day));
    b.SetStorId(l.store);
    b.Setbill_brid(l.branch);
    if (l.client) b.SetClient(l.client, 0, false, true);
    if (l.cur != 1) {
      b.Setcur_id(l.cur);
      b.SetCur_Equal(l.rate);
    }
    test::LookupLine typed = l.line;
    typed.discount = 0;  // a percentage, set on the line below
    test::AddLookupLines(b, s, {typed});
    TDc_bill_detail& d = b.bill_detailsList().GetItem(0);
    d.Setm_sn(l.line.sn);
    if (l.line.color) d.SetSpecification(l.line.color, l.line.color == 1 ? "Red" : "Blue", 0, "", 0, "", 0, "");
    if (l.line.discount) d.Setbd_dicountper(l.line.discount);
    if (l.discount2) d.Setbd_dicountper2(l.discount2);
    if (l.sell) d.Setbd_sellprice(l.sell);
    return test::ReportDocuments::Save(b);
  }
  void SetUp() override {
    session = test::LoggedInSession(db_);
    OnBranch(0);
    session->user().UserID = 1;  // the administrator holds every privilege
  }
  void OnBranch(int id) { ASSERT_TRUE(session->Branch()->SetBranshInfo(id)); }
  TBC_Options& Opt() { return session->Options(); }
  std::string Scalar(const std::string& sql) { return session->Connection().RunSelect(sql, "").ToString(); }
  TDc_StorPricing P() { return TDc_StorPricing(*session); }
  // A user (not the administrator) holding exactly the listed privileges.
  void Grant(std::initializer_list<int> privileges) {
    std::string bits(700, '0');
    for (int p : privileges) bits[p - 1] = '1';
    session->user().UserID = 7;
    session->user().UserPermissions.Load_Permission(bits);
    session->user().UserTypePer.UserBillPer = "1,2,3";  // may see every bill type
  }
  double Price(int kind, const TPriceLookup& more = {}, int unit = 0, int cur = 1, double rate = 1, int brid = 0,
               bool ignore = false) {
    return static_cast<double>(
        P().GetMatPriceWithPS(kind, 1, unit ? unit : unit_, cur, rate, ignore, brid, more));
  }

  static inline int item_ = 0, unit_ = 0, box_ = 0, clientA_ = 0, clientB_ = 0;
  std::unique_ptr<Tu_session> session;
};

TPriceLookup Client(int id) {
  TPriceLookup m;
  m.ClientId = id;
  return m;
}

TEST_F(BillLinePriceTest, EachKindAgainstTheLinesAndBalances) {
  TPriceLookup upto2;
  upto2.Uptodate = TDateTime::FromDate(2026, 1, 2);
  TPriceLookup snA, colour, store20, fifo7, fifoBefore;
  snA.key.mat_sn = "A";
  store20.StorId = 20;
  fifo7.StorId = fifoBefore.StorId = 10;
  fifo7.requestAmt = fifoBefore.requestAmt = 7;
  fifoBefore.IgnorBillId = 3;
  fifoBefore.CurrentBillMOvementDAta = TDateTime::FromDate(2026, 1, 5);
  const struct {
    const char* what;
    int kind;
    TPriceLookup more;
    int unit, cur;
    double rate;
    int brid;
    double want;
  } cases[] = {
      {"last purchase: line 2, not the later quantity-0 line", 4, {}, 0, 1, 1, 0, 20},
      {"last purchase up to 2 Jan", 4, upto2, 0, 1, 1, 0, 3.325},
      {"last purchase ignores the client", 4, Client(clientA_), 0, 1, 1, 0, 20},
      {"last purchase of serial A", 4, snA, 0, 1, 1, 0, 3.325},
      {"last purchase in branch 1 and below", 4, {}, 0, 1, 1, 1, 3.325},
      {"last purchase in the second unit", 4, {}, box_, 1, 1, 0, 200},
      {"last purchase in the bill's own currency", 4, {}, 0, 2, 4, 0, 5},
      {"last sale: same day, the higher bill", 5, {}, 0, 1, 1, 0, 20},
      {"average purchase price", 6, {}, 0, 1, 1, 0, 14.266},
      {"average sale price", 7, {}, 0, 1, 1, 0, 14.266},
      {"highest purchase cost, quantity-0 line left out", 8, {}, 0, 1, 1, 0, 20},
      {"lowest purchase cost", 9, {}, 0, 1, 1, 0, 3.325},
      {"highest sale cost", 10, {}, 0, 1, 1, 0, 20},
      {"lowest sale cost", 11, {}, 0, 1, 1, 0, 7.84},
      {"FIFO now: 6 at 3.325, none at 100, 1 at 9", 12, fifo7, 0, 1, 1, 0, 28.95 / 7},
      {"FIFO before bill 3: its line is not there yet", 12, fifoBefore, 0, 1, 1, 0, 19.95 / 7},
      {"actual average cost", 13, {}, 0, 1, 1, 0, 442.25 / 31},
      {"actual average cost, kind 16", 16, {}, 0, 1, 1, 0, 442.25 / 31},
      {"last purchase from client A", 14, Client(clientA_), 0, 1, 1, 0, 3.325},
      {"last purchase, no client given", 14, {}, 0, 1, 1, 0, 20},
      {"last sale to client A", 15, Client(clientA_), 0, 1, 1, 0, 7.84},
      {"last purchase gross price", 21, {}, 0, 1, 1, 0, 20},
      {"last sale price to client A", 22, Client(clientA_), 0, 1, 1, 0, 8},
      {"last sale price to anyone", 22, {}, 0, 1, 1, 0, 20},
      {"no price", 19, {}, 0, 1, 1, 0, 0},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(Price(c.kind, c.more, c.unit, c.cur, c.rate, c.brid), c.want, 1e-6) << c.what;
  Opt().EnabelMultiItemSpecification = true;  // colours count only when in use
  colour.key.colorid = 1;
  EXPECT_DOUBLE_EQ(Price(4, colour), 3.325);
  EXPECT_DOUBLE_EQ(Price(8, colour), 3.325);
  Opt().SeperateMatCostForStor = true;
  EXPECT_DOUBLE_EQ(Price(6, store20), 20);
  EXPECT_NEAR(Price(13, store20), 442.25 / 31, 1e-6);
}

TEST_F(BillLinePriceTest, PositionMovesPastPurchasesUntilStockCovers) {
  // Before sale bill 4 (4 Jan) store 10 holds 10; bill 3 (5 Jan) brings 1 more.
  const struct {
    double request, amount_after, reserved_after;
    int bill_after;
    int day_after;
  } cases[] = {
      {10, 10, -1, 4, 4},  // covered: nothing moves
      {11, 11, 1, 4, 5},   // bill 3 covers it: one past it, 1 was missing
      {12, 11, -1, 3, 5},  // no later purchase covers it: the last one reached stays
  };
  for (const auto& c : cases) {
    double amount = 10, reserved = -1;
    int bill = 4;
    TDateTime date = TDateTime::FromDate(2026, 1, 4);
    session->StorFunctions()->CorrectBillIdForRequestAMt(1, {}, 10, amount, c.request, bill, date, 4, reserved);
    EXPECT_DOUBLE_EQ(amount, c.amount_after) << c.request;
    EXPECT_DOUBLE_EQ(reserved, c.reserved_after) << c.request;
    EXPECT_EQ(bill, c.bill_after) << c.request;
    EXPECT_EQ(date, TDateTime::FromDate(2026, 1, c.day_after)) << c.request;
  }
}

TEST_F(BillLinePriceTest, DiscountsOfTheFoundLine) {
  TDiscountRec rec;
  TPriceLookup more;
  more.DiscountRec = &rec;
  more.Uptodate = TDateTime::FromDate(2026, 1, 2);
  EXPECT_DOUBLE_EQ(Price(4, more), 3.325);
  EXPECT_DOUBLE_EQ(static_cast<double>(rec.DiscountPer), 5);
  EXPECT_DOUBLE_EQ(static_cast<double>(rec.DiscountPer2), 1);
  more.Uptodate = TDateTime::FromDate(2025, 12, 1);  // no line: both cleared
  EXPECT_EQ(Price(4, more), 0);
  EXPECT_EQ(rec.DiscountPer, 0);
  EXPECT_EQ(rec.DiscountPer2, 0);
}

TEST_F(BillLinePriceTest, FallbackKindOnlyForTheLastPriceKinds) {
  TPriceLookup more = Client(clientB_ + 1);  // no line for this client
  more.SecondaryPrtype = 0;
  EXPECT_DOUBLE_EQ(Price(14, more), 2.25);  // the unit's buy price
  more.SecondaryPrtype = 14;
  EXPECT_EQ(Price(14, more), 0);  // the same kind is not asked twice
  TPriceLookup early;
  early.Uptodate = TDateTime::FromDate(2025, 12, 1);
  early.SecondaryPrtype = 0;
  EXPECT_EQ(Price(21, early), 0);  // not a fallback kind
}

TEST_F(BillLinePriceTest, SerialSellPriceFromItsPurchaseLine) {
  TPriceLookup sn;
  sn.key.mat_sn = "B";
  EXPECT_DOUBLE_EQ(Price(1, sn), 12.5);  // option off: the unit's sell price
  Opt().SetSnPriceFromBuyBills = true;
  EXPECT_DOUBLE_EQ(Price(1, sn), 24);  // 60 per second unit in currency 2 at 4
  sn.key.mat_sn = "Z";
  EXPECT_DOUBLE_EQ(Price(1, sn), 12.5);
}

TEST_F(BillLinePriceTest, PrivilegesHideThePricesUnlessIgnored) {
  Grant({});
  for (int kind : {4, 5, 6, 7, 8, 11, 13, 14, 15, 16, 21, 22}) EXPECT_EQ(Price(kind), 0) << kind;
  EXPECT_DOUBLE_EQ(Price(21, {}, 0, 1, 1, 0, true), 20);
  EXPECT_DOUBLE_EQ(Price(8, {}, 0, 1, 1, 0, true), 20);
  EXPECT_NEAR(Price(13, {}, 0, 1, 1, 0, true), 442.25 / 31, 1e-6);
  // Without privilege 448 a cost shows only on sales and purchase returns; the highest and
  // lowest prices do not ask for it.
  Grant({439, 440, 444});
  EXPECT_EQ(Price(4), 0);
  EXPECT_DOUBLE_EQ(Price(5), 20);
  EXPECT_DOUBLE_EQ(Price(21), 20);
  EXPECT_DOUBLE_EQ(Price(8), 20);
  EXPECT_EQ(Price(9), 0);
  Grant({439, 448});
  EXPECT_DOUBLE_EQ(Price(4), 20);
  EXPECT_EQ(Price(5), 0);
}

TEST_F(BillLinePriceTest, PreviousYearAskedOnlyWithoutALineHere) {
  // Last year's file: a company of its own with the same item and types, one purchase of
  // 1 at 1.5 into store 10 on 1 June 2025.
  const std::string last = test::CompanyDatabase("lastyear");  // a database of its own beside the suite's
  test::RawSql(last).Exec(kLinePriceCompany);
  {
    auto s = test::LoggedInSession(last);
    test::SaveItem(*s, "T1", "Tea", 1, {{.name = "kg"}, {.name = "box", .equal = 10, .def = 0}});
    test::ReportDocuments docs(*s);
    const int purchase = test::StockBillType(docs, "Purchase", 1, [](TDC_bill_type& t) {
      t.effect_avg = t.effectlastpr = true;
    });
    test::ReportDocuments::Save(*docs.Bill(purchase, TDateTime::FromDate(2025, 6, 1),
                                           {{.item = 1, .unit = test::UnitOf(*s, 1, 1), .amount = 1, .price = 1.5}}, 10));
  }
  test::ReportDocuments fresh(*session);  // the bill type caches start empty again
  // A master of its own, where last year's file is linked to this company.
  static const std::string master = test::MasterSchemaDatabase("lineprices_master");
  session = test::NewSession(db_, master);
  ASSERT_TRUE(session->OpenCompanyConnection());
  session->user().SetUserInfo(1);
  session->Options().LoadCompanyOptions(false);
  OnBranch(0);
  Opt().LastYearFile = last;
  TPriceLookup early;
  early.Uptodate = TDateTime::FromDate(2025, 12, 1);
  EXPECT_EQ(Price(4, early), 0);  // not linked to this company
  test::LinkPreviousYear(*session, last);
  EXPECT_DOUBLE_EQ(Price(4, early), 1.5);
  EXPECT_DOUBLE_EQ(Price(4), 20);
  Opt().LastYearFile.clear();
  EXPECT_EQ(Price(4, early), 0);
}

// The price lists over the same lines: rows as "item|key...|MP" texts, sorted.
class PriceListTest : public BillLinePriceTest {
 protected:
  std::vector<std::string> Rows(TQuery& q, std::initializer_list<const char*> columns) {
    std::vector<std::string> rows;
    for (q.First(); !q.Eof(); q.Next()) {
      std::string row;
      for (const char* c : columns) {
        const TField& f = q.FieldByName(c);
        row += (row.empty() ? "" : "|") + (f.IsNull() ? std::string("null") : FloatToStr(f.AsFloat()));
      }
      rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  void SetUp() override {
    BillLinePriceTest::SetUp();
    q.SetConnection(&session->Connection());
  }
  using R = std::vector<std::string>;
  TQuery q;
};

TEST_F(PriceListTest, LastPricesPerKeyAndSampleDate) {
  TPriceListArgs a;
  P().getLastPriceslist(1, 1, 4, q, TDateTime(), false, 0, {}, a);
  EXPECT_EQ(Rows(q, {"process_material_id", "bill_detail_id", "MP"}), (R{"1|2|20"}));
  a.SeperateSn = true;
  P().getLastPriceslist(1, 1, 4, q, TDateTime(), false, 0,
                        {TDateTime::FromDate(2026, 1, 2), TDateTime::FromDate(2025, 12, 1)}, a);
  EXPECT_EQ(Rows(q, {"process_material_id", "MP", "MP0", "MP1"}), (R{"1|20|null|null", "1|3.325|3.325|null"}));
  a.SeperateSn = false;
  Opt().SeperateMatCostForStor = true;
  P().getLastPriceslist(1, 1, 4, q, TDateTime(), false, 0, {}, a);
  EXPECT_EQ(Rows(q, {"strid", "MP"}), (R{"10|3.325", "20|20"}));
  P().getLastPriceslist(1, 1, 5, q, TDateTime(), false, 0, {}, a);  // sales by the store they left
  EXPECT_EQ(Rows(q, {"strid", "MP"}), (R{"10|7.84", "20|20"}));
  Opt().SeperateMatCostForStor = false;
  // Kind 20 takes every incoming line, whatever its type's last-price flag.
  P().getLastPriceslist(1, 1, 20, q, TDateTime(), false, 0, {}, a);
  EXPECT_EQ(Rows(q, {"bill_detail_id", "MP"}), (R{"3|14.26612903229"}));
  // A later purchase return brings cost only with the option that lets returns count.
  const int back = Save(*session, {4, 6, 0, 0, {.item = 1, .unit = unit_, .amount = 1, .price = 11}, 10});
  P().getLastPriceslist(1, 1, 20, q, TDateTime(), false, 0, {}, a);
  EXPECT_EQ(Rows(q, {"bill_detail_id", "MP"}), (R{"3|14.26612903229"}));
  Opt().ReturnBuyEffectCost = true;
  P().getLastPriceslist(1, 1, 20, q, TDateTime(), false, 0, {}, a);
  EXPECT_EQ(Rows(q, {"bill_detail_id", "MP"}), (R{"7|14.2661290323"}));
  Opt().ReturnBuyEffectCost = false;
  {
    TBC_bill b(*session, 4, true, TShowStorListFunc{});
    ASSERT_TRUE(b.LoadBill(back, false, false, true, false, true, true, false, false));
    TDelBillArgs del;
    del.ReCalcCost = true;
    ASSERT_TRUE(b.DelBill(del));
  }
  P().getLastPriceslist(1, 1, 21, q, TDateTime::FromDate(2026, 1, 2), false, 0, {}, a);
  EXPECT_EQ(Rows(q, {"MP"}), (R{"3.5"}));
  P().getLastPriceslist(2, 4, 4, q, TDateTime(), false, 1, {}, a);  // the bill's own rate: 50 / 10
  EXPECT_EQ(Rows(q, {"MP"}), (R{"5"}));
}

TEST_F(PriceListTest, BalanceAndExtremeLists) {
  TPriceListArgs a;
  P().GetMedPriceList(false, 1, 1, q, a);
  EXPECT_EQ(Rows(q, {"process_material_id", "MP"}), (R{"1|14.266129"}));
  P().GetMedPriceList(true, 1, 1, q, a);
  EXPECT_EQ(Rows(q, {"MP"}), (R{"14.266129"}));
  P().GetActualMedPriceList(1, 1, q, false, a);
  EXPECT_EQ(Rows(q, {"MP"}), (R{"14.2661290323"}));
  P().GetActualMedPriceList(1, 1, q, true, a);
  EXPECT_EQ(Rows(q, {"strid", "MP"}), (R{"10|14.2661290323", "20|14.2661290323"}));
  P().GetMaxMinPricePriceslist(false, true, 1, 1, q, a);
  EXPECT_EQ(Rows(q, {"process_material_id", "MP"}), (R{"1|20"}));
  P().GetMaxMinPricePriceslist(true, false, 1, 1, q, a);
  EXPECT_EQ(Rows(q, {"MP"}), (R{"7.84"}));
  a.SeperateSn = a.SeperateColor = true;
  P().GetMedPriceList(false, 1, 1, q, a);
  EXPECT_EQ(Rows(q, {"bd_colorid", "MP"}), (R{"0|14.266129"}));
  P().GetMaxMinPricePriceslist(false, false, 1, 1, q, a);
  EXPECT_EQ(Rows(q, {"bd_colorid", "MP"}), (R{"1|3.325", "2|20"}));
  P().GetActualMedPriceList(1, 1, q, false, a);
  EXPECT_EQ(Rows(q, {"bd_colorid", "MP"}), (R{"0|14.2661290323"}));
}

TEST_F(PriceListTest, BillTypeMarkerAndListsReachSqlAsIntegers) {
  TPriceListArgs a;
  a.BillTypes = "(2)";  // sale types only: no purchase line
  P().getLastPriceslist(1, 1, 4, q, TDateTime(), false, 0, {}, a);
  EXPECT_TRUE(Rows(q, {"MP"}).empty());
  P().GetMaxMinPricePriceslist(false, true, 1, 1, q, a);
  EXPECT_TRUE(Rows(q, {"MP"}).empty());
  a.BillTypes = "\"";
  P().GetMaxMinPricePriceslist(false, true, 1, 1, q, a);
  EXPECT_EQ(Rows(q, {"MP"}), (R{"20"}));
  EXPECT_EQ(q.SQL().Text().find("Bill_Type_ID in"), std::string::npos);

  a.BillTypes = "(1) or (1=1";
  a.MultiMat = "2,1) or (1=1";
  P().getLastPriceslist(1, 1, 4, q, TDateTime(), false, 0, {}, a);
  EXPECT_TRUE(Rows(q, {"MP"}).empty());  // item 2 only; the rest of the text never reaches SQL
  const std::string text = q.SQL().Text();
  EXPECT_NE(text.find("And (process_material_id in (2) )"), std::string::npos);
  EXPECT_NE(text.find("and (Bill.Bill_Type_ID in ('')) "), std::string::npos);
  EXPECT_EQ(text.find("1=1"), std::string::npos);
  a.MultiMat = "1";
  a.Children_MatClass = "x";  // nothing usable: no filter
  P().GetMedPriceList(false, 1, 1, q, a);
  EXPECT_EQ(Rows(q, {"MP"}), (R{"14.266129"}));
  a.ConDitionMateriaTb = "matlist_temp m, bill";  // a table name only
  EXPECT_THROW(P().GetMedPriceList(false, 1, 1, q, a), std::invalid_argument);
}

TEST_F(PriceListTest, TempTableScriptsAreAppendedUnrunThenRun) {
  Opt().SeperateMatCostForStor = true;
  TPriceListArgs a;
  a.AddAsTempTable = a.SeperateSn = a.SeperateColor = a.SeperateSize = a.SeperateSource = a.SeperatePercent = true;
  a.SeperateCC = a.SeperateBr = a.CheckPermissions = true;
  a.ConDitionMateriaTb = "matlist_temp";
  const std::string pk =
      "  ADD PRIMARY KEY (process_material_id,strid,mat_sn,bd_colorid,bd_sizeid,bd_Sourceid,bd_percentid,cc_id,"
      "bill_brid);";
  auto build = [&](int which) {
    q.SQL().Clear();
    q.SQL().Add("CREATE TEMPORARY TABLE matlist_temp ENGINE=MEMORY AS (SELECT 1 AS material_id);");
    if (which == 0)
      P().getLastPriceslist(1, 1, 4, q, TDateTime::FromDate(2026, 12, 31), true, 1,
                            {TDateTime::FromDate(2026, 1, 2)}, a);
    if (which == 1) P().GetMedPriceList(false, 1, 1, q, a);
    if (which == 2) P().GetActualMedPriceList(1, 1, q, true, a);
    if (which == 3) P().GetMaxMinPricePriceslist(true, true, 1, 1, q, a);
  };
  const size_t rows[] = {2, 2, 2, 2};
  for (int which = 0; which < 4; ++which) {
    build(which);
    const SqlLines& sql = q.SQL();
    EXPECT_FALSE(q.Active()) << which;
    EXPECT_EQ(sql[0], "CREATE TEMPORARY TABLE matlist_temp ENGINE=MEMORY AS (SELECT 1 AS material_id);");
    ASSERT_GE(sql.Count(), 3u);
    EXPECT_EQ(sql[sql.Count() - 2], "ALTER TABLE  MatPr_temp") << which;
    EXPECT_EQ(sql[sql.Count() - 1], pk) << which;
    q.Execute();
    EXPECT_EQ(Scalar("select count(*) from MatPr_temp"), std::to_string(rows[which])) << which;
    session->Connection().RunCommand("drop temporary table matlist_temp");
  }
}

}  // namespace
}  // namespace quenda
