// Balances of many items at once: groupings, filters, units, the bill-line part for
// dimensions the balance rows do not keep, and the change filter of a journal entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/sql_text.h"
#include "core/db/query.h"
#include "stock/service/tests/stock_fixture.h"

namespace quenda::test {
namespace {

class MatsBalanceTest : public StockDbTest {
 protected:
  void SetUp() override {
    StockDbTest::SetUp();
    // Items 5 and 6 in class 2 (6 below it in class 3), item 7 in class 4; item 8 keeps expiry
    // dates. Store 2 is below store 1.
    Exec("delete from storage; delete from mat_balancing; delete from bill; delete from bill_detail;"
         "delete from material; delete from material_class; delete from material_class_relations; delete from units;"
         "delete from transactions_log;"
         "insert into storage (Storage_ID, Storage_father_ID) values (1,0),(2,1),(3,0);"
         "insert into material_class (Material_Class_ID, Material_Class_Father) values (2,0),(3,2),(4,0);"
         "insert into material (Material_id, Material_Class_ID, Material_expired_Date) values "
         "(5,2,'N'),(6,3,'N'),(7,4,'N'),(8,4,'Y');"
         "insert into material_class_relations (material_id, class_id, class_index) values (5,2,0),(6,3,0),(7,4,0),(8,4,0);"
         "insert into units (Ut_Mat_ID, Ut_Equal, UT_order, UT_count) values (5,1,1,2),(5,4,2,2),(6,1,1,1),(7,1,1,1),"
         "(8,1,1,1);"
         "insert into mat_balancing (mat_id, storage_id, mat_amount, mat_posamount, mat_updatedt) values "
         "(5,1,10,0,'2026-01-01'),(5,2,6,-2,'2026-01-01'),(5,3,100,0,'2026-01-01'),(6,1,3,0,'2026-05-01'),"
         "(7,3,4,0,'2026-01-01'),(7,3,-4,0,'2026-01-01'),(8,1,99,0,'2026-01-01');"
         "insert into bill (Bill_ID, bill_uuid) values (1,uuid());"
         "insert into bill_detail (Bill_ID, Process_Material_ID, Amount, Mat_Gift, Store_From_ID, Store_TO_ID, "
         "Expire_Date) values (1,8,10,1,0,1,'2027-01-31'),(1,8,4,0,1,0,'2027-01-31'),(1,8,5,0,0,3,'2027-06-30');"
         "insert into transactions_log (trlg_id, tran_datetime) values (1,'2026-03-01'),(2,null)");
  }
  struct Ask {
    IntArray items;
    int store = 0, klass = 0, from_journal = 0;
    bool by_mat = true, by_store = false, by_sn = false, by_expire = false;
    int unit_order = 1;
    bool ignore_balanced = false;
  };
  // The rows as "item/store/serial/expiry=quantity;", sorted.
  std::string Rows(const Ask& a) {
    auto q = session->Connection().CreateQuery();
    Stor().Get_mats_balance(*q, a.items, a.store, a.klass, 0, a.from_journal, a.by_mat, false, a.by_store, a.by_sn,
                            a.by_expire, a.unit_order, a.ignore_balanced, "");
    std::vector<std::string> rows;
    for (; !q->Eof(); q->Next()) {
      std::string row = a.by_mat ? q->FieldByName("Material_id").AsString() : "";
      if (a.by_store) row += "/" + q->FieldByName("storage_id").AsString();
      if (a.by_sn) row += "/" + q->FieldByName("mat_sn").AsString();
      if (a.by_expire) row += "/" + SqlDateStr(q->FieldByName("Expire_Date").AsDateTime(), false);
      char amount[32];
      std::snprintf(amount, sizeof amount, "%g", q->FieldByName("mat_ammount").AsFloat());
      rows.push_back(row + "=" + amount);
    }
    std::sort(rows.begin(), rows.end());
    std::string out;
    for (const std::string& r : rows) out += r + ";";
    return out;
  }
};

TEST_F(MatsBalanceTest, GroupingsStoresClassesAndBalancedRows) {
  struct Case {
    const char* what;
    Ask ask;
    const char* rows;
  } cases[] = {
      {"by item", {}, "5=116;6=3;7=0;8=99;"},
      {"store 1 with its sub-store", {.store = 1}, "5=16;6=3;8=99;"},
      {"listed items", {.items = {5, 7}}, "5=116;7=0;"},
      {"class 2 with its sub-class", {.klass = 2}, "5=116;6=3;"},
      {"balanced rows left out", {.ignore_balanced = true}, "5=116;6=3;8=99;"},
      {"by item and store", {.items = {5}, .by_store = true}, "5/1=10;5/2=6;5/3=100;"},
      {"no grouping: one total", {.by_mat = false}, "=218;"},
      {"second unit (factor 4) of a two-unit item, the only unit of the others", {.items = {5, 6}, .unit_order = 2},
       "5=29;6=3;"},
  };
  for (const Case& c : cases) EXPECT_EQ(Rows(c.ask), c.rows) << c.what;
}

TEST_F(MatsBalanceTest, ExpiryComesFromTheBillLinesOfItemsThatKeepIt) {
  // Item 8 keeps expiry dates: its lines by store and date instead of its balance row (99).
  EXPECT_EQ(Rows({.items = {5, 8}, .by_store = true, .by_expire = true}),
            "5/1/1899-12-30=10;5/2/1899-12-30=6;5/3/1899-12-30=100;8/1/2027-01-31=7;8/3/2027-06-30=5;");
  // Equal rows of the two parts both count: item 8 (serials, which the balance rows do not
  // keep) from its lines, item 6 (serial flag never set) from its balance row, each 12.
  Exec("update mat_balancing set mat_amount=12 where mat_id=6; update material set material_hassn='Y' where Material_id=8");
  EXPECT_EQ(Rows({.items = {6, 8}, .by_mat = false, .by_sn = true}), "/=12;/=12;");
}

TEST_F(MatsBalanceTest, AJournalEntryLimitsTheRowsToItemsChangedSinceThen) {
  EXPECT_EQ(Rows({.from_journal = 1}), "6=3;");
  EXPECT_EQ(Rows({.from_journal = 1}), "6=3;");  // its lists are made anew each time
  EXPECT_EQ(Rows({.from_journal = 2}), "5=116;6=3;7=0;8=99;");  // no time: no filter
  EXPECT_EQ(Rows({.from_journal = 99}), "5=116;6=3;7=0;8=99;");
}

}  // namespace
}  // namespace quenda::test
