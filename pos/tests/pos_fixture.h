// The point-of-sale tests: the bill rules' company with a restaurant bill type (a sale with its
// voucher and store), a hall of its own per test with tables, and helpers that read what the
// controller stored in the point-of-sale tables and the restaurant activity log.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "bills/rules/tests/rules_fixture.h"
#include "testsupport/err_code.h"
#include "pos/bc_pos.h"
#include "pos/restaurant_cards.h"
#include "session/base/options.h"
#include "session/base/user.h"

namespace quenda::test {

class PosDbTest : public RulesDbTest {
 protected:
  static void SetUpTestSuite() {
    RulesDbTest::SetUpTestSuite();
    // Each item's unit is its default one both ways, as the item lookup picks units.
    RawSql(CompanyDb()).Exec("UPDATE units SET ut_def=3, UT_order=1;");
  }
  void SetUp() override {
    RulesDbTest::SetUp();
    static int counter = 0;
    ++counter;
    prefix = "h" + std::to_string(counter);
    type = SaleType([](TDC_bill_type& t) {
      t.AllowAmountChangePermssion = true;
      t.Pr_Type = 1;  // selling prices
      t.BType_DefaultItemQty = 1;
    });
    session->Options().ResOptions.NormalBill = type;
    hall = MakeHall(prefix);
  }

  int MakeHall(const std::string& name, bool havetax = false) {
    TDC_HallCard h(*session);
    h.Sec_Name = name;
    h.havetax = havetax;
    h.SaveData(MyInsert, true, false, "getnewuuid");
    return h.Sec_ID;
  }
  int MakeTable(const std::string& code, int in_hall = 0, bool active = true) {
    TDC_TableCard t(*session);
    t.TB_Code = code;
    t.TB_SecID = in_hall ? in_hall : hall;
    t.TB_IsActive = active;
    t.SaveData(MyInsert, true, false, "getnewuuid");
    return t.Tb_ID;
  }
  std::unique_ptr<TBC_Pos> Controller() { return std::make_unique<TBC_Pos>(*session, type); }
  // A table's bill opened, given lines (item, quantity, price), in edit mode and saved.
  std::unique_ptr<TBC_Pos> SavedTableBill(int table, const std::vector<std::tuple<int, double, double>>& lines,
                                          int waiter = 0) {
    auto pos = Controller();
    EXPECT_TRUE(pos->TableLoadBill(table, 0, waiter));
    pos->SetTableEditMode(true);
    pos->SetStorId(1);
    for (const auto& [item, amount, price] : lines) AddLine(*pos, item, amount, price);
    EXPECT_TRUE(pos->TableSaveBill(false, true));
    return pos;
  }
  // The id of a table bill saved by a controller that is gone again (its edit marks with it).
  int SavedBillId(int table, const std::vector<std::tuple<int, double, double>>& lines) {
    return SavedTableBill(table, lines)->bill_id;
  }
  int OpenBills(int table) {
    return Count("select count(*) from pos_bill inner join pos_add_tb on pos_add_tb.bill_id=pos_bill.bill_id "
                 "where isnull(tb_Closedt) and pos_bill.TB_ID=" + std::to_string(table));
  }
  int LogRows(int kind, const std::string& where = "true") {
    return Count("select count(*) from res_activitylog where rml_recordtype=" + std::to_string(kind) + " and " +
                 where);
  }
  void ClearLog() { Exec("delete from res_activitylog"); }
  // Another workstation: a session of its own whose new table bills take the test's bill type.
  std::unique_ptr<Tu_session> PosStation() {
    auto s = NewStation();
    s->Options().ResOptions.NormalBill = type;
    return s;
  }
  // A controller of station `s` without a user interface's events, the table's open bill loaded.
  std::unique_ptr<TBC_Pos> StationController(Tu_session& s, int table) {
    auto pos = std::make_unique<TBC_Pos>(s, type, [](int, int, int) {}, [] {});
    EXPECT_TRUE(pos->TableLoadBill(table, 0, 0));
    return pos;
  }
  // One item of a split's part, in the item's own unit.
  static tbmat SplitItem(int id, double amount, double price) {
    tbmat m;
    m.Mat_Id = m.ut_id = id;
    m.mat_amount = amount;
    m.Price = price;
    return m;
  }
  // Stock of items 1 and 2 held by point-of-sale lines plus what is left in store 1: moving,
  // merging, splitting or closing table bills changes neither.
  double StockHeld() {
    return Num("select sum(mat_posamount) from mat_balancing where storage_id=1 and mat_id in (1,2)") +
           Num("select ifnull(sum(Amount+Mat_Gift),0) from pos_bill_detail where Store_From_ID=1 and "
               "Process_Material_ID in (1,2)");
  }

  std::string prefix;
  int type = 0;
  int hall = 0;
};

}  // namespace quenda::test
