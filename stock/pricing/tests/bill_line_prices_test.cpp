// Price kinds of one item read from bill lines and stock balances, and the price lists that
// price many items at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/variant.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "session/base/user.h"
#include "stock/pricing/fifo_list.h"
#include "helpers/company/tests/year_files.h"
#include "stock/pricing/tests/pricing_fixture.h"

namespace quenda {
namespace {

// Item 1; unit 11 holds 1 base unit, unit 12 holds 10. Currency 2 is at 4.
// Bill types: 1 purchase, 2 sale (both count for last prices), 3 purchase that does not.
// Lines (bill, date, branch, client, currency):
//   1 (b1, 1 Jan, br 1, client 5): 10 in to store 10, cost 3, price 3.5, serial A, colour 1,
//     discounts 5 and 1, recorded sell price 7
//   2 (b2, 3 Jan, br 3, client 6, currency 2 at 4): 2 of unit 12 in to store 20, cost 40
//     (16 per base unit), price 50 (20), serial B, colour 2, recorded sell price 60 (24)
//   3 (b3, 5 Jan, br 1, type 3): 1 in to store 10 at 9, serial A, colour 1
//   4 (b4, 4 Jan, br 1, client 5): 4 sold from store 10 at 8, cost 3.2, serial A, discount 2
//   5 (b5, 4 Jan, br 3, client 6): 1 sold from store 20 at 20, cost 16, serial B
//   6 (b6, 3 Jan, br 1, client 6): a purchase line of quantity 0 at 100, serial A
// Balances: store 10 (A, colour 1) 7 on hand, in 10 for 30, out 4 for 32, last cost 3;
// store 20 (B, colour 2) 19 on hand, in 20 for 330, out 1 for 20, last cost 16.
class BillLinePriceTest : public test::PricingDbTest {
 protected:
  static void SetUpTestSuite() {
    PricingDbTest::SetUpTestSuite();
    Exec(
        "REPLACE INTO currency (Cur_id, Cur_Name, Cur_Equal) VALUES (1,'base',1),(2,'dollar',4);"
        "INSERT INTO storage (Storage_ID, Storage_Name) VALUES (10,'main'),(20,'back');"
        "INSERT INTO material (Material_id, cur_id) VALUES (1,1);"
        "INSERT INTO units (Ut_Id, Ut_Mat_ID, Ut_Equal, Ut_BuyPrice, Ut_Sell_Price) VALUES"
        " (11,1,1,2.25,12.5),(12,1,10,0,0);"
        "INSERT INTO bill_type (BType_ID, BType_iO, WorkasResturn, effectlastpr, effect_avg) VALUES"
        " (1,1,'N','Y','Y'),(2,-1,'N','Y','Y'),(3,1,'N','N','Y');"
        "INSERT INTO bill (Bill_ID, Bill_Type_ID, Movement_Date, cur_id, Cur_Equal, bill_brid, client_id, bill_uuid)"
        " VALUES (1,1,'2026-01-01',1,1,1,5,'b1'),(2,1,'2026-01-03',2,4,3,6,'b2'),(3,3,'2026-01-05',1,1,1,5,'b3'),"
        " (4,2,'2026-01-04',1,1,1,5,'b4'),(5,2,'2026-01-04',1,1,3,6,'b5'),(6,1,'2026-01-03',1,1,1,6,'b6');"
        "INSERT INTO bill_detail (Bill_Detail_ID, Bill_ID, Process_Material_ID, Store_To_ID, Store_From_ID, Unit_ID,"
        " Amount, Price, costprice, costbuyprice, m_sn, bd_colorid, bd_dicountper, bd_dicountper2, bd_sellprice)"
        " VALUES (1,1,1,10,0,11,10,3.5,3,3,'A',1,5,1,7),(2,2,1,20,0,12,2,50,40,40,'B',2,0,0,60),"
        " (3,3,1,10,0,11,1,9,9,9,'A',1,0,0,0),(4,4,1,0,10,11,4,8,3.2,3,'A',1,2,0,0),"
        " (5,5,1,0,20,11,1,20,16,16,'B',2,0,0,0),(6,6,1,10,0,11,0,100,100,100,'A',1,0,0,0);"
        "INSERT INTO mat_balancing (mat_id, storage_id, matbal_sn, mat_colorid, mat_amount, mat_inamount,"
        " mat_intotalprice, mat_outamount, mat_outtotalprice, mat_lastcost) VALUES"
        " (1,10,'A',1,7,10,30,4,32,3),(1,20,'B',2,19,20,330,1,20,16);");
  }
  void SetUp() override {
    PricingDbTest::SetUp();
    OnBranch(0);
    session->user().UserID = 1;  // the administrator holds every privilege
  }
  // A user (not the administrator) holding exactly the listed privileges.
  void Grant(std::initializer_list<int> privileges) {
    std::string bits(700, '0');
    for (int p : privileges) bits[p - 1] = '1';
    session->user().UserID = 7;
    session->user().UserPermissions.Load_Permission(bits);
    session->user().UserTypePer.UserBillPer = "1,2,3";  // may see every bill type
  }
  double Price(int kind, const TPriceLookup& more = {}, int unit = 11, int cur = 1, double rate = 1, int brid = 0,
               bool ignore = false) {
    return static_cast<double>(P().GetMatPriceWithPS(kind, 1, unit, cur, rate, ignore, brid, more));
  }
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
      {"last purchase: line 2, not the later quantity-0 line", 4, {}, 11, 1, 1, 0, 16},
      {"last purchase up to 2 Jan", 4, upto2, 11, 1, 1, 0, 3},
      {"last purchase ignores the client", 4, Client(5), 11, 1, 1, 0, 16},
      {"last purchase of serial A", 4, snA, 11, 1, 1, 0, 3},
      {"last purchase in branch 1 and below", 4, {}, 11, 1, 1, 1, 3},
      {"last purchase in unit 12", 4, {}, 12, 1, 1, 0, 160},
      {"last purchase in the bill's own currency", 4, {}, 11, 2, 4, 0, 4},
      {"last sale: same day, the higher bill", 5, {}, 11, 1, 1, 0, 16},
      {"average purchase price", 6, {}, 11, 1, 1, 0, 12},
      {"average sale price", 7, {}, 11, 1, 1, 0, 10.4},
      {"highest purchase cost, quantity-0 line left out", 8, {}, 11, 1, 1, 0, 16},
      {"lowest purchase cost", 9, {}, 11, 1, 1, 0, 3},
      {"highest sale cost", 10, {}, 11, 1, 1, 0, 16},
      {"lowest sale cost", 11, {}, 11, 1, 1, 0, 3.2},
      {"FIFO now: 6 at 3, none at 100, 1 at 9", 12, fifo7, 11, 1, 1, 0, 27.0 / 7},
      {"FIFO before bill 3: its line is not there yet", 12, fifoBefore, 11, 1, 1, 0, 18.0 / 7},
      {"actual average cost", 13, {}, 11, 1, 1, 0, 12.5},
      {"actual average cost, kind 16", 16, {}, 11, 1, 1, 0, 12.5},
      {"last purchase from client 5", 14, Client(5), 11, 1, 1, 0, 3},
      {"last purchase, no client given", 14, {}, 11, 1, 1, 0, 16},
      {"last sale to client 5", 15, Client(5), 11, 1, 1, 0, 3.2},
      {"last purchase gross price", 21, {}, 11, 1, 1, 0, 20},
      {"last sale price to client 5", 22, Client(5), 11, 1, 1, 0, 8},
      {"last sale price to anyone", 22, {}, 11, 1, 1, 0, 20},
      {"no price", 19, {}, 11, 1, 1, 0, 0},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(Price(c.kind, c.more, c.unit, c.cur, c.rate, c.brid), c.want, 1e-6) << c.what;
  Opt().EnabelMultiItemSpecification = true;  // colours count only when in use
  colour.key.colorid = 1;
  EXPECT_DOUBLE_EQ(Price(4, colour), 3);
  EXPECT_DOUBLE_EQ(Price(8, colour), 3);
  Opt().SeperateMatCostForStor = true;
  EXPECT_DOUBLE_EQ(Price(6, store20), 16.5);
  EXPECT_DOUBLE_EQ(Price(13, store20), 16);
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
  EXPECT_DOUBLE_EQ(Price(4, more), 3);
  EXPECT_DOUBLE_EQ(static_cast<double>(rec.DiscountPer), 5);
  EXPECT_DOUBLE_EQ(static_cast<double>(rec.DiscountPer2), 1);
  more.Uptodate = TDateTime::FromDate(2025, 12, 1);  // no line: both cleared
  EXPECT_EQ(Price(4, more), 0);
  EXPECT_EQ(rec.DiscountPer, 0);
  EXPECT_EQ(rec.DiscountPer2, 0);
}

TEST_F(BillLinePriceTest, FallbackKindOnlyForTheLastPriceKinds) {
  TPriceLookup more = Client(99);  // no line for this client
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
  EXPECT_DOUBLE_EQ(Price(1, sn), 24);  // 60 per unit 12 in currency 2 at 4
  sn.key.mat_sn = "Z";
  EXPECT_DOUBLE_EQ(Price(1, sn), 12.5);
}

TEST_F(BillLinePriceTest, PrivilegesHideThePricesUnlessIgnored) {
  Grant({});
  for (int kind : {4, 5, 6, 7, 8, 11, 13, 14, 15, 16, 21, 22}) EXPECT_EQ(Price(kind), 0) << kind;
  EXPECT_DOUBLE_EQ(Price(21, {}, 11, 1, 1, 0, true), 20);
  EXPECT_DOUBLE_EQ(Price(8, {}, 11, 1, 1, 0, true), 16);
  EXPECT_DOUBLE_EQ(Price(13, {}, 11, 1, 1, 0, true), 12.5);
  // Without privilege 448 a cost shows only on sales and purchase returns; the highest and
  // lowest prices do not ask for it.
  Grant({439, 440, 444});
  EXPECT_EQ(Price(4), 0);
  EXPECT_DOUBLE_EQ(Price(5), 16);
  EXPECT_DOUBLE_EQ(Price(21), 20);
  EXPECT_DOUBLE_EQ(Price(8), 16);
  EXPECT_EQ(Price(9), 0);
  Grant({439, 448});
  EXPECT_DOUBLE_EQ(Price(4), 16);
  EXPECT_EQ(Price(5), 0);
}

TEST_F(BillLinePriceTest, PreviousYearAskedOnlyWithoutALineHere) {
  const std::string last = CompanyDb() + "_ly";
  Exec("CREATE DATABASE " + last + ";");
  for (const char* t : {"bill_detail", "bill", "bill_type", "units", "currency_bulletin"})
    Exec(std::string("CREATE TABLE ") + last + "." + t + " LIKE " + t + ";");
  Exec("INSERT INTO " + last + ".bill_type SELECT * FROM bill_type; INSERT INTO " + last +
       ".units SELECT * FROM units;"
       "INSERT INTO " + last + ".bill (Bill_ID, Bill_Type_ID, Movement_Date, cur_id, Cur_Equal, bill_uuid)"
       " VALUES (1,1,'2025-06-01',1,1,'y1');"
       "INSERT INTO " + last + ".bill_detail (Bill_Detail_ID, Bill_ID, Process_Material_ID, Store_To_ID, Unit_ID,"
       " Amount, costprice) VALUES (1,1,1,10,11,1,1.5);");
  Opt().LastYearFile = last;
  TPriceLookup early;
  early.Uptodate = TDateTime::FromDate(2025, 12, 1);
  EXPECT_EQ(Price(4, early), 0);  // not listed as a year file of this company
  test::ListYearFile(*session, last);
  EXPECT_DOUBLE_EQ(Price(4, early), 1.5);
  EXPECT_DOUBLE_EQ(Price(4), 16);
  Opt().LastYearFile.clear();
  EXPECT_EQ(Price(4, early), 0);
  Exec("DROP DATABASE " + last + ";");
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
  EXPECT_EQ(Rows(q, {"process_material_id", "bill_detail_id", "MP"}), (R{"1|2|16"}));
  a.SeperateSn = true;
  P().getLastPriceslist(1, 1, 4, q, TDateTime(), false, 0,
                        {TDateTime::FromDate(2026, 1, 2), TDateTime::FromDate(2025, 12, 1)}, a);
  EXPECT_EQ(Rows(q, {"process_material_id", "MP", "MP0", "MP1"}), (R{"1|16|null|null", "1|3|3|null"}));
  a.SeperateSn = false;
  Opt().SeperateMatCostForStor = true;
  P().getLastPriceslist(1, 1, 4, q, TDateTime(), false, 0, {}, a);
  EXPECT_EQ(Rows(q, {"strid", "MP"}), (R{"10|3", "20|16"}));
  P().getLastPriceslist(1, 1, 5, q, TDateTime(), false, 0, {}, a);  // sales by the store they left
  EXPECT_EQ(Rows(q, {"strid", "MP"}), (R{"10|3.2", "20|16"}));
  Opt().SeperateMatCostForStor = false;
  // Kind 20 takes every incoming line, whatever its type's last-price flag.
  P().getLastPriceslist(1, 1, 20, q, TDateTime(), false, 0, {}, a);
  EXPECT_EQ(Rows(q, {"bill_detail_id", "MP"}), (R{"3|9"}));
  // A later sale return brings cost only with the option that lets returns count.
  Exec("INSERT INTO bill_type (BType_ID, BType_iO, WorkasResturn, effectlastpr) VALUES (4,-1,'Y','N');"
       "INSERT INTO bill (Bill_ID, Bill_Type_ID, Movement_Date, cur_id, Cur_Equal, bill_uuid)"
       " VALUES (7,4,'2026-01-06',1,1,'b7');"
       "INSERT INTO bill_detail (Bill_Detail_ID, Bill_ID, Process_Material_ID, Store_To_ID, Unit_ID, Amount,"
       " costbuyprice) VALUES (7,7,1,10,11,1,11);");
  P().getLastPriceslist(1, 1, 20, q, TDateTime(), false, 0, {}, a);
  EXPECT_EQ(Rows(q, {"bill_detail_id", "MP"}), (R{"3|9"}));
  Opt().ReturnBuyEffectCost = true;
  P().getLastPriceslist(1, 1, 20, q, TDateTime(), false, 0, {}, a);
  EXPECT_EQ(Rows(q, {"bill_detail_id", "MP"}), (R{"7|11"}));
  Exec("DELETE FROM bill_detail WHERE Bill_ID=7; DELETE FROM bill WHERE Bill_ID=7;"
       "DELETE FROM bill_type WHERE BType_ID=4;");
  P().getLastPriceslist(1, 1, 21, q, TDateTime::FromDate(2026, 1, 2), false, 0, {}, a);
  EXPECT_EQ(Rows(q, {"MP"}), (R{"3.5"}));
  P().getLastPriceslist(2, 4, 4, q, TDateTime(), false, 1, {}, a);  // the bill's own rate: 40 / 10
  EXPECT_EQ(Rows(q, {"MP"}), (R{"4"}));
}

TEST_F(PriceListTest, BalanceAndExtremeLists) {
  TPriceListArgs a;
  P().GetMedPriceList(false, 1, 1, q, a);
  EXPECT_EQ(Rows(q, {"process_material_id", "MP"}), (R{"1|12"}));
  P().GetMedPriceList(true, 1, 1, q, a);
  EXPECT_EQ(Rows(q, {"MP"}), (R{"10.4"}));
  P().GetActualMedPriceList(1, 1, q, false, a);
  EXPECT_EQ(Rows(q, {"MP"}), (R{"12.5"}));
  P().GetActualMedPriceList(1, 1, q, true, a);
  EXPECT_EQ(Rows(q, {"strid", "MP"}), (R{"10|3", "20|16"}));
  P().GetMaxMinPricePriceslist(false, true, 1, 1, q, a);
  EXPECT_EQ(Rows(q, {"process_material_id", "MP"}), (R{"1|16"}));
  P().GetMaxMinPricePriceslist(true, false, 1, 1, q, a);
  EXPECT_EQ(Rows(q, {"MP"}), (R{"3.2"}));
  a.SeperateSn = a.SeperateColor = true;
  P().GetMedPriceList(false, 1, 1, q, a);
  EXPECT_EQ(Rows(q, {"bd_colorid", "MP"}), (R{"1|3", "2|16.5"}));
  P().GetMaxMinPricePriceslist(false, false, 1, 1, q, a);
  EXPECT_EQ(Rows(q, {"bd_colorid", "MP"}), (R{"1|3", "2|16"}));
  P().GetActualMedPriceList(1, 1, q, false, a);
  EXPECT_EQ(Rows(q, {"bd_colorid", "MP"}), (R{"1|3", "2|16"}));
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
  EXPECT_EQ(Rows(q, {"MP"}), (R{"16"}));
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
  EXPECT_EQ(Rows(q, {"MP"}), (R{"12"}));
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
