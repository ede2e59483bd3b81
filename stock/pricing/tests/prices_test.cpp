#include <gtest/gtest.h>

#include <cmath>

#include "core/db/connection.h"
#include "stock/pricing/tests/pricing_fixture.h"

namespace quenda {
namespace {

// Item 1 is priced in currency 2 (rate 4); its unit 11 holds one standard price per kind.
// Branch prices: branch 1 sells unit 11 at 7 (currency 1); branch 0 at 5; branch 3 has a row
// of 0 (no price).
class PriceKindTest : public test::PricingDbTest {
 protected:
  static void SetUpTestSuite() {
    PricingDbTest::SetUpTestSuite();
    Exec(
        "REPLACE INTO currency (Cur_id, Cur_Name, Cur_Equal) VALUES (1,'base',1),(2,'dollar',4);"
        "INSERT INTO material (Material_id, cur_id, Material_Class_ID) VALUES (1,2,0);"
        "INSERT INTO units (Ut_Id, Ut_Mat_ID, Ut_Equal, Ut_BuyPrice, Ut_Sell_Price, Ut_HG_Price, Ut_G_Price,"
        " Ut_Exp_Price, Ut_Dis_Price) VALUES (11,1,1,1.123456789,10,11,12,13,14);"
        "INSERT INTO branch_matprice (brp_brid, brp_utid, brp_curid, brp_sellprice, brp_hgprice) VALUES"
        " (1,11,1,7,0),(0,11,1,5,6),(3,11,1,0,0);");
  }
  double Price(int kind, int cur, double rate, int brid) {
    return static_cast<double>(P().GetMatPriceWithPS(kind, 1, 11, cur, rate, false, brid));
  }
};

TEST_F(PriceKindTest, UnitPricesConvertFromTheItemCurrency) {
  OnBranch(0);
  Exec("UPDATE branch_matprice SET brp_utid=99");  // no branch prices for this test
  const struct {
    int kind, cur;
    double rate, want;
  } cases[] = {
      {2, 1, 1, 44},      // 11 * 4 / 1
      {3, 2, 4, 12},      // same currency: 12 * 4 / 4
      {17, 1, 2, 26},     // 13 * 4 / 2
      {18, 1, 1, 56},     // 14 * 4
      {19, 1, 1, 0},  {20, 1, 1, 0},  {23, 1, 1, 0},  {-3, 1, 1, 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Price(c.kind, c.cur, c.rate, 0), c.want) << c.kind;
  Exec("UPDATE branch_matprice SET brp_utid=11");
}

TEST_F(PriceKindTest, BuyPriceKeepsTheQuantityDigitsOthersTheExtendedDigits) {
  Exec("UPDATE branch_matprice SET brp_utid=99");
  Exec("UPDATE units SET Ut_Sell_Price=1.123456789 WHERE Ut_Id=11");
  const int d = session->Functions()->GetRoundCountDigits();
  ASSERT_LT(d, 9);
  const double scale = std::pow(10.0, d);
  EXPECT_DOUBLE_EQ(Price(0, 2, 4, 0), std::round(1.123456789 * scale) / scale);
  EXPECT_DOUBLE_EQ(Price(1, 2, 4, 0), 1.123456789);
  Exec("UPDATE units SET Ut_Sell_Price=10 WHERE Ut_Id=11");
  Exec("UPDATE branch_matprice SET brp_utid=11");
}

TEST_F(PriceKindTest, BranchPriceOverridesTheUnitAndFallsBackToAncestors) {
  OnBranch(2);
  EXPECT_DOUBLE_EQ(Price(1, 1, 1, 2), 7);   // branch 2 has no row: its father 1 answers
  EXPECT_DOUBLE_EQ(Price(1, 1, 1, 0), 7);   // 0 = the session branch
  EXPECT_DOUBLE_EQ(Price(1, 1, 1, 1), 7);
  // A branch row of 0 is no branch price, even when an ancestor has one: the unit column.
  EXPECT_DOUBLE_EQ(Price(2, 1, 1, 1), 44);  // 11 * 4
  EXPECT_DOUBLE_EQ(Price(1, 1, 2, 3), 20);  // 10 * 4 / 2
  EXPECT_DOUBLE_EQ(Price(2, 1, 1, 2), 44);  // branch 2 takes branch 1's row, which is 0
  OnBranch(3);
  EXPECT_DOUBLE_EQ(Price(2, 1, 1, 3), 44);
  Exec("DELETE FROM branch_matprice WHERE brp_brid=3");
  EXPECT_DOUBLE_EQ(Price(2, 1, 1, 3), 6);   // without its own row: the main branch's 6
  EXPECT_DOUBLE_EQ(static_cast<double>(P().GetBranshSpecialPrice(1, 4, 1, 11, 1, -1)), -1);  // not a unit price
  EXPECT_TRUE(P().HaveBranchSpecialPrice());
}

// Client 1 belongs to group 5 and has its own row; client 2 belongs to group 5 only; client 3
// has group 0 and must never match a group row.
class SpecialPriceTest : public PriceKindTest {
 protected:
  static void SetUpTestSuite() {
    PriceKindTest::SetUpTestSuite();
    Exec(
        "INSERT INTO client (Client_ID, ID_GROUP, client_uuid) VALUES (1,5,'c1'),(2,5,'c2'),(3,0,'c3');"
        "INSERT INTO clientspecialpr (cps_matid, cps_utid, cps_clientid, cps_groupid, cps_price) VALUES"
        " (1,11,0,5,20),(1,11,1,0,30),(1,11,0,0,99);"
        "INSERT INTO deliverycompspecialpr (dcsp_utid, dcsp_delcompid, dcsp_price) VALUES (11,8,3);"
        "UPDATE branch_matprice SET brp_utid=99;");
  }
  double Client(int client, int cur, double rate) {
    return static_cast<double>(P().CheckclientspecialPr(1, 11, 2, 4, client, 50, cur, rate, 1, 0));
  }
};

TEST_F(SpecialPriceTest, ClientRowBeatsGroupRow) {
  EXPECT_DOUBLE_EQ(Client(1, 2, 4), 30);  // same currency: the stored price
  EXPECT_DOUBLE_EQ(Client(1, 1, 1), 120); // 30 * 4 / 1
  EXPECT_DOUBLE_EQ(Client(2, 2, 4), 20);
  EXPECT_DOUBLE_EQ(Client(3, 2, 4), 50);  // group 0 matches no group row
  EXPECT_DOUBLE_EQ(Client(0, 2, 4), 50);
}

TEST_F(SpecialPriceTest, ClientStepStartsFromTheBranchPrice) {
  OnBranch(1);
  Exec("UPDATE branch_matprice SET brp_utid=11");
  EXPECT_DOUBLE_EQ(Client(0, 1, 1), 7);
  EXPECT_DOUBLE_EQ(Client(2, 2, 4), 20);
  Exec("UPDATE branch_matprice SET brp_utid=99");
}

TEST_F(SpecialPriceTest, DeliveryCompanyPriceByUnit) {
  EXPECT_DOUBLE_EQ(static_cast<double>(P().CheckDelCompspecialPr(11, 2, 4, 8, 50, 1, 2)), 6);  // 3 * 4 / 2
  EXPECT_DOUBLE_EQ(static_cast<double>(P().CheckDelCompspecialPr(11, 2, 4, 9, 50, 1, 2)), 50);
  EXPECT_DOUBLE_EQ(static_cast<double>(P().CheckDelCompspecialPr(11, 2, 4, 0, 50, 1, 2)), 50);
}

// Branch 2 uses special VAT through its own rows; branch 3 has none.
class BranchVatTest : public test::PricingDbTest {
 protected:
  static void SetUpTestSuite() {
    PricingDbTest::SetUpTestSuite();
    Exec("INSERT INTO branch_matvat (brv_brid, brv_matid, brv_vatper, brv_vatval) VALUES"
         " (2,1,0,3),(1,1,16,0),(2,7,0,0),(1,9,15,0);");
  }
  struct Vat {
    bool per = false;
    long double vatper = -1, val = -1;
  };
  Vat Ask(int brid, int mat) {
    Vat v;
    P().GetBranshSpecialVat(brid, mat, 2, 1, 4, 1, v.per, v.vatper, v.val);
    return v;
  }
};

TEST_F(BranchVatTest, OwnRowThenAncestorAndFixedValueTwice) {
  Opt().EnableVat = true;
  OnBranch(2);
  Vat fixed = Ask(2, 1);  // branch 2's fixed 3 in currency 2 (rate 4) to currency 1
  EXPECT_FALSE(fixed.per);
  EXPECT_DOUBLE_EQ(static_cast<double>(fixed.vatper), 3);
  EXPECT_DOUBLE_EQ(static_cast<double>(fixed.val), 12);
  Vat inherited = Ask(0, 9);  // no row of branch 2: its father's 15 percent
  EXPECT_TRUE(inherited.per);
  EXPECT_DOUBLE_EQ(static_cast<double>(inherited.vatper), 15);
  Vat none = Ask(2, 8);  // special-VAT branch without a row for the item: 0 percent
  EXPECT_TRUE(none.per);
  EXPECT_DOUBLE_EQ(static_cast<double>(none.vatper), 0);
  EXPECT_DOUBLE_EQ(static_cast<double>(none.val), 0);
}

TEST_F(BranchVatTest, NothingChangesWithoutVatOrSpecialBranch) {
  OnBranch(2);
  Opt().EnableVat = false;
  Vat off = Ask(2, 1);
  EXPECT_DOUBLE_EQ(static_cast<double>(off.vatper), -1);
  Opt().EnableVat = true;
  OnBranch(3);
  Vat plain = Ask(3, 1);  // branch 3 and the main branch hold no VAT rows
  EXPECT_FALSE(plain.per);
  EXPECT_DOUBLE_EQ(static_cast<double>(plain.vatper), -1);
}

}  // namespace
}  // namespace quenda
