// Dated item discounts: dates, time of day, device, price kind and the item's classes.
#include <gtest/gtest.h>

#include "core/db/connection.h"
#include "stock/pricing/tests/pricing_fixture.h"

namespace quenda {
namespace {

// Items 5 (all day, 10 %), 6 (22:00 to 02:00, 20 %), 7 (30 % on device 9, 40 % on every
// device), 8 (only on device 9), 9 (price kind 3 before every kind), 10 (through class 2, a
// fixed 6), 11 (out of date).
constexpr const char* kDiscounts = R"sql(
DELETE FROM mat_discount; DELETE FROM mat_discount_det; DELETE FROM material_class_relations;
INSERT INTO mat_discount (discount_id, discount_name, discount_start_date, discount_end_date, discount_start_time,
  discount_end_time, discount_posid, discount_prtype, discount_brid) VALUES
  (1,'day','2026-01-01','2026-12-31','00:00:00','00:00:00',0,-10,0),
  (2,'night','2026-01-01','2026-12-31','22:00:00','02:00:00',0,-10,0),
  (3,'device','2026-01-01','2026-12-31','08:00:00','08:00:00',9,-10,0),
  (4,'all devices','2026-01-01','2026-12-31','08:00:00','08:00:00',0,-10,0),
  (5,'kind 3','2026-01-01','2026-12-31','08:00:00','08:00:00',0,3,0),
  (6,'class','2026-01-01','2026-12-31','08:00:00','08:00:00',0,-10,0),
  (7,'old','2025-01-01','2025-12-31','08:00:00','08:00:00',0,-10,0);
INSERT INTO mat_discount_det (discount_id, mat_id, mat_type, mat_discount_per, mat_discount_val) VALUES
  (1,5,0,10,0),(2,6,0,20,0),(3,7,0,30,0),(4,7,0,40,0),(3,8,0,35,0),(4,9,0,15,0),(5,9,0,25,0),(6,2,2,0,6),
  (7,11,0,50,0);
INSERT INTO material_class_relations (material_id, class_id, class_index) VALUES (10,2,0);
)sql";

class DiscountsTest : public test::PricingDbTest {
 protected:
  static void SetUpTestSuite() {
    PricingDbTest::SetUpTestSuite();
    Exec(kDiscounts);
  }
  // The database's clock stands still at `when` for this session.
  void At(const std::string& when) {
    session->Connection().execute_script("SET timestamp=UNIX_TIMESTAMP('" + when + "')");
  }
};

TEST_F(DiscountsTest, TheDiscountThatAppliesNow) {
  struct Case {
    const char* what;
    const char* when;
    int item, pos, kind;
    double value;
    int id;
  } cases[] = {
      {"all day", "2026-03-01 12:00:00", 5, 0, 1, 10, 1},
      {"before midnight", "2026-03-01 23:00:00", 6, 0, 1, 20, 2},
      {"after midnight", "2026-03-02 01:00:00", 6, 0, 1, 20, 2},
      {"at noon, outside the night", "2026-03-01 12:00:00", 6, 0, 1, 0, 0},
      {"this device first", "2026-03-01 12:00:00", 7, 9, 1, 30, 3},
      {"another device takes every device's", "2026-03-01 12:00:00", 7, 5, 1, 40, 4},
      {"another device's only", "2026-03-01 12:00:00", 8, 5, 1, 0, 0},
      {"this price kind first", "2026-03-01 12:00:00", 9, 0, 3, 25, 5},
      {"another price kind", "2026-03-01 12:00:00", 9, 0, 4, 15, 4},
      {"out of date", "2026-03-01 12:00:00", 11, 0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    At(c.when);
    int id = -1;
    bool fixed = true;
    EXPECT_DOUBLE_EQ(static_cast<double>(P().GetMatDiscount(c.item, c.pos, 0, c.kind, id, 1, 1, fixed, 1)), c.value)
        << c.what;
    EXPECT_EQ(id, c.id) << c.what;
    EXPECT_FALSE(fixed) << c.what;
  }
}

TEST_F(DiscountsTest, AClassDiscountOfAFixedValuePerLineUnit) {
  At("2026-03-01 12:00:00");
  int id = 0;
  bool fixed = false;
  // 6 per base unit, a line unit of 2 base units, a bill currency at 4.
  EXPECT_DOUBLE_EQ(static_cast<double>(P().GetMatDiscount(10, 0, 0, 1, id, 2, 4, fixed, 2)), 3);
  EXPECT_TRUE(fixed);
  EXPECT_EQ(id, 6);
}

}  // namespace
}  // namespace quenda
