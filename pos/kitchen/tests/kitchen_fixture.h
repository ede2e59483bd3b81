// The kitchen tests' company: the bill rules' company with an item class tree (2 under 1, 3
// alone), items 6 and 9 (class 2), 7 (class 3) and 8 (no class), a waiter, an upgraded master
// database with the print-job queue, and helpers that read the queued jobs back.
#pragma once

#include <boost/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "bills/rules/tests/rules_fixture.h"
#include "maintenance/upgrade/testing/template_db.h"
#include "pos/kitchen/kit_print_server.h"
#include "pos/kitchen/pos_kitchen.h"
#include "pos/kitchen/station_notify.h"
#include "session/base/options.h"

namespace quenda::test {

inline constexpr const char* kKitchenRows = R"sql(
INSERT INTO material_class (Material_Class_ID, Material_Class_Name, Material_Class_Father, per_level,
    material_class_uuid) VALUES (2,'drinks',1,0,uuid()),(3,'desserts',0,0,uuid());
INSERT INTO material (Material_id, Material_code, Material_aname, Material_ename, cur_id, Material_Class_ID,
    per_level, mat_isfrez, is_pr, Material_expired_Date, Material_Gift, Material_Gift_Num, material_hassn,
    mat_usevatper, mat_vatper, mat_usevat, material_uuid) VALUES
  (6,'I6','tea','tea e',1,2,0,'N','N','N',0,0,'N','Y',15,'Y',uuid()),
  (7,'I7','cake','cake e',1,3,0,'N','N','N',0,0,'N','Y',5,'Y',uuid()),
  (8,'I8','bag','bag e',1,0,0,'N','N','N',0,0,'N','Y',0,'N',uuid()),
  (9,'I9','juice','juice e',1,2,0,'N','N','N',0,0,'N','Y',0,'N',uuid());
INSERT INTO units (Ut_Id, ut_name, Ut_Mat_ID, Ut_Equal, Ut_Sell_Price, Ut_BuyPrice, ut_def, ut_barcode, UT_order,
    ut_uuid) VALUES
  (6,'cup',6,1,3,1,3,'',1,uuid()),(7,'.slice',7,1,4,2,3,'',1,uuid()),(8,'piece',8,1,1,1,3,'',1,uuid()),
  (9,'glass',9,1,2,1,3,'',1,uuid());
INSERT INTO mat_balancing (mat_id, storage_id, mat_amount) VALUES (6,1,100),(7,1,100),(8,1,100),(9,1,100);
INSERT INTO garcon (garcon_ID, garcon_Name) VALUES (4,'sami');
)sql";


// One queued job read back.
struct QueuedJob {
  std::string printer;
  int billid = 0, tbid = 0, garsonid = 0;
  boost::json::object json;
  // The value of a report variable anywhere in the job's tree; "<none>" when absent.
  std::string Var(const std::string& name) const;
  // The grid's cell texts of a column, row by row.
  std::vector<std::string> Column(const std::string& name) const;
};

class KitchenDbTest : public RulesDbTest {
 protected:
  static void SetUpTestSuite() {
    RulesDbTest::SetUpTestSuite();
    RawSql(CompanyDb()).Exec(kKitchenRows);
    MasterDb() = MasterDatabase("kitchen_master");  // upgraded: it holds the print-job queue
  }
  void SetUp() override {
    RulesDbTest::SetUp();
    Exec("delete from res_printer");
    session->MConnection().execute_script("delete from info_print");
    TKitPrintServer::SetKitPrinterAsked(true);  // no server service in these tests
    type_ = KitchenType();
  }
  // A restaurant sale: selling prices, quantities as given.
  int KitchenType(const std::function<void(TDC_bill_type&)>& shape = {}) {
    return SaleType([&](TDC_bill_type& t) {
      t.Pr_Type = 1;
      t.AllowAmountChangePermssion = true;
      if (shape) shape(t);
    });
  }

  // A line request: item, quantity, gift, price, note.
  struct Item {
    int id;
    double qty;
    double gift = 0;
    double price = 10;
    std::string note;
  };
  // A point-of-sale bill of the items and its kitchen; the place says table or counter.
  void NewBill(const std::vector<Item>& lines, int type = 0) {
    kitchen_.reset();
    bill_ = NewRulesBill(type ? type : type_, true);
    AddItems(lines);
    TPosPrintHost host;
    host.Place = [this] { return place_; };
    host.NotifyStations = [this](int a, int b, int c, int d) { notifier_.NotifyStations(a, b, c, d); };
    kitchen_ = std::make_unique<TPosKitchen>(*bill_, host);
  }
  void AddItems(const std::vector<Item>& lines);
  TDc_bill_detail& Line(int i) { return bill_->bill_detailsList()[i]; }
  // A routing row: printer, item (false) or class (true), the id, the hall and the branch.
  void Route(int printer, bool by_class, int id, int hall = -1, int branch = 0) {
    Exec("insert into res_printer (Printer_id, Isclass, MatClass_Id, tbSec_Id, res_brid) values (" +
         std::to_string(printer) + ",'" + (by_class ? "Y" : "N") + "'," + std::to_string(id) + "," +
         std::to_string(hall) + "," + std::to_string(branch) + ")");
  }
  std::vector<QueuedJob> Jobs();

  int type_ = 0;
  TPosPlace place_;
  std::vector<std::tuple<int, int, int>> table_events_;
  int kitchen_events_ = 0;
  TStationNotifier notifier_{[this](int a, int b, int c) { table_events_.emplace_back(a, b, c); },
                             [this] { ++kitchen_events_; }, nullptr};
  std::unique_ptr<TBC_bill> bill_;
  std::unique_ptr<TPosKitchen> kitchen_;
};

}  // namespace quenda::test
