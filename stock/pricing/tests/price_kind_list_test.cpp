// The price-kind lists that price combos and captions offer.
#include <gtest/gtest.h>

#include <string>

#include "core/types/term_text.h"
#include "session/base/user.h"
#include "stock/pricing/tests/pricing_fixture.h"

namespace quenda {
namespace {

class PriceKindListTest : public test::PricingDbTest {
 protected:
  // A user (not the administrator) holding exactly the listed privileges.
  void Grant(std::initializer_list<int> privileges) {
    std::string bits(700, '0');
    for (int p : privileges) bits[p - 1] = '1';
    session->user().UserID = 7;
    session->user().UserPermissions.Load_Permission(bits);
  }
  std::string Kinds(int PrType, bool actual = false, bool clients = false, bool except_cost = false,
                    bool all = false, bool none = false, const IntArray& listed = {}, bool check = true) {
    TDc_StorPricing::TPriceKindList lst = {{"stale", 99}};
    P().FillListWithPrice(lst, PrType, actual, false, clients, except_cost, all, none, "", listed, check);
    std::string out;
    for (const auto& [caption, kind] : lst) out += std::to_string(kind) + ",";
    return out;
  }
};

TEST_F(PriceKindListTest, ContextDecidesTheKindsInTheirFixedOrder) {
  session->user().UserID = 1;  // the administrator holds every privilege
  struct Case {
    int PrType;
    const char* kinds;
  } cases[] = {
      {0, "0,1,2,3,17,18,4,21,5,6,7,"},
      {1, "0,4,21,6,"},
      {2, "1,2,3,17,18,5,7,"},
      {3, "0,1,2,3,17,18,4,21,5,6,7,8,9,10,11,13,"},
      {5, "0,1,2,3,17,18,4,21,5,6,16,7,8,9,10,11,13,12,"},
      {6, "0,1,2,3,17,18,"},
      {7, "16,12,"},
  };
  for (const Case& c : cases) EXPECT_EQ(Kinds(c.PrType), c.kinds) << "PrType " << c.PrType;
  // Purchase-side kinds reach the sale context only when listed; 4 comes through 21.
  EXPECT_EQ(Kinds(2, false, false, false, false, false, {0, 21, 6}), "0,1,2,3,17,18,4,21,5,6,7,");
  EXPECT_EQ(Kinds(2, false, false, false, false, false, {4}), "1,2,3,17,18,5,7,");
  // Optional entries, the cost price left out, FIFO through -10.
  EXPECT_EQ(Kinds(1, true, true, false, true, true), "-1,0,4,21,14,22,15,6,16,-10,");
  EXPECT_EQ(Kinds(4, false, false, true), "0,1,2,3,17,18,4,21,5,6,7,8,9,10,11,12,");
  EXPECT_EQ(Kinds(6, false, false, false, false, false, {-10}), "0,1,2,3,17,18,12,");
}

TEST_F(PriceKindListTest, PrivilegesHideKindsUnlessTheCheckIsOff) {
  Grant({436, 439, 449});
  EXPECT_EQ(Kinds(5), "1,4,21,12,");
  // Without the check every kind shows, except FIFO, whose privilege is always checked.
  Grant({});
  EXPECT_EQ(Kinds(5, false, false, false, false, false, {}, false), "0,1,2,3,17,18,4,21,5,6,16,7,8,9,10,11,13,");
}

TEST_F(PriceKindListTest, CaptionsByKind) {
  session->user().UserID = 1;
  EXPECT_EQ(P().PriceIndexToPriceName(21), TermText(3832) + "-" + TermText(2781));
  EXPECT_EQ(P().PriceIndexToPriceName(14), TermText(405) + " " + TermText(226) + " " + TermText(134));
  EXPECT_EQ(P().PriceIndexToPriceName(-1), TermText(7937));
  EXPECT_EQ(P().PriceIndexToPriceName(-10), TermText(23));
  EXPECT_EQ(P().PriceIndexToPriceName(19), "");
  Grant({});
  EXPECT_EQ(P().PriceIndexToPriceName(1), "");
}

}  // namespace
}  // namespace quenda
