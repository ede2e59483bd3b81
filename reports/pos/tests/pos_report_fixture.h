// Report tests over data the point-of-sale operations made: the point-of-sale company with its
// hall and restaurant bill type, the report session parts and the point-of-sale reports.
#pragma once

#include <boost/json.hpp>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "pos/tests/pos_fixture.h"
#include "reports/framework/tests/report_fixture.h"
#include "reports/pos/pos_reports.h"

namespace quenda::test {

class PosReportTest : public PosDbTest {
 protected:
  static void SetUpTestSuite() {
    PosDbTest::SetUpTestSuite();
    RegisterReportSessionParts();
    RegisterPosReports();
  }
  boost::json::object Run(int repid, const std::map<std::string, Variant>& controls) {
    return RunReport(*session, repid, controls);
  }
  std::vector<std::string> Rows(int repid, const std::map<std::string, Variant>& controls,
                                std::initializer_list<const char*> fields) {
    return RowTexts(Run(repid, controls), fields);
  }
  // A table bill of `lines` opened by `waiter`, shaped by `shape` before its first save.
  std::unique_ptr<TBC_Pos> TableBill(int table, const std::vector<std::tuple<int, double, double>>& lines, int waiter,
                                     const std::function<void(TBC_Pos&)>& shape = {}) {
    auto pos = Controller();
    EXPECT_TRUE(pos->TableLoadBill(table, 0, waiter));
    pos->SetTableEditMode(true);
    pos->SetStorId(1);
    if (shape) shape(*pos);
    for (const auto& [item, amount, price] : lines) AddLine(*pos, item, amount, price);
    EXPECT_TRUE(pos->TableSaveBill(false, true));
    return pos;
  }
  // Every right of `user` on a bill type (the current one by default): a permission row, which
  // no card here writes.
  void GrantType(int user, int bill_type = 0) {
    Exec("insert into permission_details (per_type, per_type_det, user_id, permission) values (1," +
         std::to_string(bill_type ? bill_type : type) + "," + std::to_string(user) + ",'" + std::string(100, '1') + "')");
  }
  // A counter bill of `bill_type` and operation kind `kind` with `lines`, shaped before its save.
  int CounterBill(int bill_type, int kind, const std::vector<std::tuple<int, double, double>>& lines,
                  const std::function<void(TBC_Pos&)>& shape = {}) {
    TBC_Pos pos(*session, bill_type);
    pos.SetStorId(1);
    pos.SetOperation_Kind(kind);
    if (shape) shape(pos);
    for (const auto& [item, amount, price] : lines) AddLine(pos, item, amount, price);
    EXPECT_TRUE(pos.PosSaveBill(false));
    return pos.bill_id;
  }
  // The restaurant type becomes one like the fixture's that takes bill discounts on account 13.
  void UseDiscountingType() {
    type = SaleType([](TDC_bill_type& t) {
      t.AllowAmountChangePermssion = true;
      t.Pr_Type = 1;
      t.BType_DefaultItemQty = 1;
      t.Bill_DisAcc_Acc = 13;
    });
    session->Options().ResOptions.NormalBill = type;
  }
  static void Close(TBC_Pos& pos) {
    bool deleted = false;
    EXPECT_TRUE(pos.TableClose(deleted, 0, 0, 0, "", true));
  }
};

}  // namespace quenda::test
