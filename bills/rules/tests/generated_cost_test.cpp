// Generated bills (order reservations, source prices), the follow-on work of point-of-sale
// bills, moving-average cost recalculation and the scheduled recalculation task.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

#include "bills/model/bill_detail.h"
#include "bills/model/bill_details_list.h"
#include "bills/rules/ref_follow_up.h"
#include "bills/rules/tests/rules_fixture.h"
#include "common/main_thread.h"
#include "core/service/callback.h"
#include "core/db/my_connection.h"
#include "core/db/transaction.h"
#include "session/sync/ptp.h"
#include "session/base/options.h"
#include "admin/extensions/ptp_launcher.h"
#include "admin/extensions/extension_settings.h"
#include "admin/extensions/schedule_task.h"
#include "testsupport/services.h"

namespace quenda::test {
namespace {

class GeneratedCostTest : public RulesDbTest {
 protected:
  // A new item `id` with one unit `id` of `equal` base units.
  void Item(int id, double equal = 1) {
    const std::string n = std::to_string(id);
    Exec("insert into material (Material_id, Material_code, Material_aname, cur_id, Material_Class_ID, per_level, "
         "mat_isfrez, material_uuid) values (" + n + ",'I" + n + "','item " + n + "',1,1,0,'N',uuid())");
    Exec("insert into units (Ut_Id, ut_name, Ut_Mat_ID, Ut_Equal, Ut_Sell_Price, Ut_BuyPrice, ut_barcode, ut_uuid) "
         "values (" + n + ",'unit'," + n + "," + std::to_string(equal) + ",10,8,'',uuid())");
  }
  int PurchaseType() {
    return SaleType([](TDC_bill_type& t) {
      t.BType_iO = 1;
      t.effect_avg = true;
      t.BType_Madeen_Acc = 20;
      t.BType_Daen_Acc = 10;
    });
  }
  // A saved bill of one line on the given day of March 2024.
  int Bill(int type, int item, double amount, double price, int day) {
    auto b = Sale(type, {{item, amount, price}});
    b->bill_detailsList().GetItem(0).SetUnit(item, 1, "unit");
    b->SetMovement_Date(TDateTime::FromDate(2024, 3, day));
    EXPECT_TRUE(SaveUnchecked(*b));
    return b->bill_id;
  }
  double LineCost(int bill_id) {
    return Num("select costBuyprice from bill_detail where Bill_ID=" + std::to_string(bill_id));
  }
};

TEST_F(GeneratedCostTest, MovingAverageCostsAreRecalculatedInDateOrder) {
  Item(60);
  Item(61);
  const int buy = PurchaseType(), sell = SaleType();
  const int first = Bill(buy, 60, 10, 5, 1), second = Bill(buy, 60, 10, 7, 2), sale = Bill(sell, 60, 4, 20, 3);
  // Stock driven below zero, then a purchase at 8: the purchase sets the cost.
  const int short_sale = Bill(sell, 61, 5, 20, 1), refill = Bill(buy, 61, 10, 8, 2);
  Exec("update bill_detail set costBuyprice=0 where Process_Material_ID in (60,61)");
  TBC_bill::RecalBillCostPrice(*session, 0, 0, 0, TDateTime(), TDateTime(), {}, {}, {}, IntArray{60, 61});
  EXPECT_DOUBLE_EQ(LineCost(first), 5);
  EXPECT_DOUBLE_EQ(LineCost(second), 6);
  EXPECT_DOUBLE_EQ(LineCost(sale), 6);
  EXPECT_DOUBLE_EQ(LineCost(refill), 8);
  (void)short_sale;
  // Bills kept at level 1000 are never read or changed.
  Exec("update bill set per_level=1000 where Bill_ID=" + std::to_string(sale));
  Exec("update bill_detail set costBuyprice=1 where Bill_ID=" + std::to_string(sale));
  TBC_bill::RecalBillCostPrice(*session, 0, 0, 0, TDateTime(), TDateTime(), {}, {}, {}, IntArray{60});
  EXPECT_DOUBLE_EQ(LineCost(sale), 1);
}

// A line that leaves the average, with nothing in stock before it, is costed at the item's last
// purchase (here the first one there is, dated after it) rather than at nothing.
TEST_F(GeneratedCostTest, ASaleWithNothingInStockBeforeItTakesTheLastPurchaseCost) {
  Item(65);
  const int sale = Bill(SaleType(), 65, 2, 20, 1);
  Bill(PurchaseType(), 65, 10, 9, 5);
  TBC_bill::RecalBillCostPrice(*session, 0, 0, 0, TDateTime(), TDateTime(), {}, {}, {}, IntArray{65});
  EXPECT_DOUBLE_EQ(LineCost(sale), 9);
}

// Runs in a row, within the seconds that the cost lookups keep their answers, start from the
// stock as it stands each time rather than from the answer of the run before.
TEST_F(GeneratedCostTest, RecalculationsInARowWriteTheSameCosts) {
  Item(70);
  const int buy = PurchaseType();
  const int first = Bill(buy, 70, 10, 5, 1), second = Bill(buy, 70, 10, 7, 2), sale = Bill(SaleType(), 70, 4, 20, 3);
  for (int run = 1; run <= 3; ++run) {
    TBC_bill::RecalBillCostPrice(*session, 0, 0, 0, TDateTime(), TDateTime(), {}, {}, {}, IntArray{70});
    EXPECT_DOUBLE_EQ(LineCost(first), 5) << run;
    EXPECT_DOUBLE_EQ(LineCost(second), 6) << run;
    EXPECT_DOUBLE_EQ(LineCost(sale), 6) << run;
  }
}

// The recalculation is one transaction: when the update of a later line fails, the costs of
// the lines before it stay as they were too.
TEST_F(GeneratedCostTest, ARecalculationThatFailsPartWayChangesNothing) {
  Item(64);
  const int buy = PurchaseType(), sell = SaleType();
  const int first = Bill(buy, 64, 10, 5, 1), second = Bill(buy, 64, 10, 7, 2), sale = Bill(sell, 64, 4, 20, 3);
  Exec("update bill_detail set costBuyprice=0 where Process_Material_ID=64");
  const double last_cost = Num("select mat_lastcost from mat_balancing where mat_id=64 and storage_id=1");
  Exec("DELIMITER $$\nCREATE TRIGGER zz_fail_sale_cost BEFORE UPDATE ON bill_detail FOR EACH ROW BEGIN\n"
       "  IF NEW.Bill_ID=" + std::to_string(sale) + " THEN\n"
       "    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'injected failure';\n  END IF;\nEND $$\nDELIMITER ;");
  EXPECT_ANY_THROW(
      TBC_bill::RecalcMatCost(*session, TDateTime::FromDate(2024, 3, 1), TDateTime(), IntArray{64}, 0, {}, {}, {}, false));
  Exec("DROP TRIGGER zz_fail_sale_cost");
  EXPECT_DOUBLE_EQ(LineCost(first), 0);
  EXPECT_DOUBLE_EQ(LineCost(second), 0);
  EXPECT_DOUBLE_EQ(LineCost(sale), 0);
  EXPECT_DOUBLE_EQ(Num("select mat_lastcost from mat_balancing where mat_id=64 and storage_id=1"), last_cost);

  TBC_bill::RecalcMatCost(*session, TDateTime::FromDate(2024, 3, 1), TDateTime(), IntArray{64}, 0, {}, {}, {}, false);
  EXPECT_DOUBLE_EQ(LineCost(first), 5);  // without the failure the same run writes its costs
  EXPECT_GT(LineCost(sale), 0);
}

TEST_F(GeneratedCostTest, LaterWorkGoesToOneNightlyTask) {
  Exec("delete from scheduletask_tbl");
  TBC_bill::RecalcMatCost(*session, TDateTime::FromDate(2024, 3, 10), TDateTime(), IntArray{1, 2}, 0, {}, {}, {}, true);
  TBC_bill::RecalcMatCost(*session, TDateTime::FromDate(2024, 3, 4), TDateTime(), IntArray{2, 3}, 0, {}, {}, {}, true);
  EXPECT_EQ(Count("select count(*) from scheduletask_tbl"), 1);
  EXPECT_EQ(Text("select concat(sch_TypeId,'|',sch_Name,'|',sch_Time) from scheduletask_tbl"),
            "4|Recalculate items cost|03:00:00");
  TDC_ScheduleTask task(*session, nullptr, "ScheduleTask_tbl");
  task.LoadRecord(Count("select sch_id from scheduletask_tbl"));
  EXPECT_EQ(task.ReCalcCostItems, (IntArray{1, 2, 3}));
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd", task.ReCalcCostPeriodSdate), "2024-03-04");
}

// After a save only later movements that can move the cost call for a recalculation: for a sale
// only stock coming in later counts. The work goes to the nightly task here so that what was
// found can be read.
TEST_F(GeneratedCostTest, OnlyLaterMovementsThatMoveTheCostCallForARecalculation) {
  Item(66);
  const int buy = PurchaseType(), sell = SaleType();
  Bill(buy, 66, 10, 5, 1);
  Bill(sell, 66, 2, 20, 5);
  auto saved = [&](int type) {
    auto b = Sale(type, {{66, 1, 6}});
    b->bill_detailsList().GetItem(0).SetUnit(66, 1, "unit");
    b->SetMovement_Date(TDateTime::FromDate(2024, 3, 3));
    EXPECT_TRUE(SaveUnchecked(*b));
    b->FroceRecalcCost = true;
    return b;
  };
  Exec("delete from scheduletask_tbl");
  auto scheduled = [&] { return Count("select count(*) from scheduletask_tbl"); };
  auto sale = saved(sell);
  sale->FroceRecalcCost = false;  // and the option to recalculate is off
  sale->CheckCostRecalcing({}, {sale->bill_id}, true);
  EXPECT_EQ(scheduled(), 0);
  sale->FroceRecalcCost = true;
  sale->CheckCostRecalcing({}, {sale->bill_id}, true);  // only a later sale
  EXPECT_EQ(scheduled(), 0);

  auto purchase = saved(buy);
  session->Options().AskForCostReCalc = true;
  purchase->SetClassExternalEvents({}, [](const std::string&, bool) { return false; }, {}, {}, {}, {}, {});
  purchase->CheckCostRecalcing({}, {purchase->bill_id}, true);  // the user says no
  EXPECT_EQ(scheduled(), 0);
  session->Options().AskForCostReCalc = false;
  purchase->CheckCostRecalcing({0}, {purchase->bill_id, 0}, true);
  ASSERT_EQ(scheduled(), 1);
  TDC_ScheduleTask task(*session, nullptr, "ScheduleTask_tbl");
  task.LoadRecord(Count("select sch_id from scheduletask_tbl"));
  EXPECT_EQ(task.ReCalcCostItems, (IntArray{66}));
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd", task.ReCalcCostPeriodSdate), "2024-03-03");
}

// Saves whose later work goes to the nightly task: an item bought on March 1 and sold on March
// 10, so that a purchase between them calls for a recalculation.
class NightlyTaskTest : public GeneratedCostTest {
 protected:
  void SetUp() override {
    GeneratedCostTest::SetUp();
    buy = PurchaseType();
    Exec("delete from scheduletask_tbl");
    session->Options().AutoRetransFer = true;
    session->Options().AddReCalcCostToSchedule = true;
  }
  void BoughtAndSold(int item) {
    Item(item);
    Bill(buy, item, 10, 5, 1);
    Bill(SaleType(), item, 2, 20, 10);
  }
  // The purchase between them; its answer, the refusal's code or the error's text.
  std::string SavePurchase(int item) {
    auto b = Sale(buy, {{item, 3, 7}});
    b->bill_detailsList().GetItem(0).SetUnit(item, 1, "unit");
    b->SetMovement_Date(TDateTime::FromDate(2024, 3, 5));
    try {
      return SaveUnchecked(*b) ? "saved" : "not saved";
    } catch (const EAccountException& e) {
      return std::to_string(e.ErrCode());
    } catch (const std::exception& e) {
      return e.what();
    }
  }
  IntArray TaskItems() {
    TDC_ScheduleTask task(*session, nullptr, "ScheduleTask_tbl");
    task.LoadRecord(Count("select max(sch_id) from scheduletask_tbl"));
    return task.ReCalcCostItems;
  }
  int buy = 0;
};

// The task is a convenience: a task that cannot be written leaves the bill saved whole.
TEST_F(NightlyTaskTest, ABillWhoseTaskCannotBeWrittenIsSavedWhole) {
  BoughtAndSold(80);
  const int bills = Count("select count(*) from bill"), vouchers = Count("select count(*) from acc_bonds");
  Exec("rename table scheduletask_tbl to scheduletask_away");
  const std::string answer = SavePurchase(80);
  Exec("rename table scheduletask_away to scheduletask_tbl");
  EXPECT_EQ(answer, "saved");
  EXPECT_EQ(Count("select count(*) from bill"), bills + 1);
  EXPECT_EQ(Count("select count(*) from acc_bonds"), vouchers + 1);
  EXPECT_DOUBLE_EQ(Num("select sum(mat_amount) from mat_balancing where mat_id=80"), 11);
  EXPECT_EQ(Count("select count(*) from scheduletask_tbl"), 0);
  // Written again, the next save finds it.
  EXPECT_EQ(SavePurchase(80), "saved");
  EXPECT_EQ(TaskItems(), IntArray{80});
}

// Another station whose save is writing the task holds the task table's lock: this save's lookup
// waits for it and, once that station committed, adds to its task instead of making a second.
// A station that keeps the lock through both runs makes the save refuse as busy.
TEST_F(NightlyTaskTest, StationsSchedulingAtOnceShareOneTask) {
  BoughtAndSold(82);
  auto station = NewSuiteSession();
  ASSERT_TRUE(station->OpenCompanyConnection());
  station->user().UserID = 1;
  std::optional<TTransactionScope> theirs;
  const auto their_task_pending = [&] {
    theirs.emplace(station->Connection(), "READ COMMITTED");
    TBC_bill::RecalcMatCost(*station, TDateTime::FromDate(2024, 3, 3), TDateTime(), IntArray{83}, 0, {}, {}, {},
                            true);
  };
  Exec("set session innodb_lock_wait_timeout=1");
  const int bills = Count("select count(*) from bill");
  their_task_pending();
  EXPECT_EQ(SavePurchase(82), "1403");
  EXPECT_EQ(Count("select count(*) from bill"), bills);
  theirs.reset();

  their_task_pending();
  // The other station commits as this save's first run is rolled back.
  session->Connection().get_my_connection()->SetOnStatement([&](std::string_view sql) {
    if (sql != "ROLLBACK" || !theirs) return;
    theirs->Commit();
    theirs.reset();
  });
  const std::string answer = SavePurchase(82);
  session->Connection().get_my_connection()->SetOnStatement(nullptr);
  Exec("set session innodb_lock_wait_timeout=default");
  EXPECT_EQ(answer, "saved");
  EXPECT_EQ(Count("select count(*) from scheduletask_tbl"), 1);
  EXPECT_EQ(TaskItems(), (IntArray{83, 82}));
}

// A save that adds to the task tells the other running instances (kind 5) over the callback
// channel, once the task is committed; a save that makes the task does not.
TEST_F(NightlyTaskTest, ASaveThatAddsToTheTaskTellsTheOtherInstances) {
  const MqttServer& mq = RequireMqtt();
  TServerServiceSettings service;
  service.broker_host = mq.host, service.broker_port = mq.port, service.ca_file = mq.ca_file;
  service.channel_account = {mq.user, mq.password};
  ExtensionSettings().ServerService = service;
  SimpleMainLoop loop;
  SetMainThreadQueue(&loop);
  std::vector<TDataSnapMsg> got;
  {
    TBC_CallBack other(service, {"PC-7", 1, "other", 0, ""}, [&](const TDataSnapMsg& m) { got.push_back(m); },
                       false);
    other.CreateDataSnapReciver("QuendaCallack");
    // Other test programs share the broker and its channel: only refreshes of tasks count.
    const auto refreshes = [&] { return std::count_if(got.begin(), got.end(), [](auto& m) { return m.Intval == 5; }); };
    BoughtAndSold(84);
    EXPECT_EQ(SavePurchase(84), "saved");
    loop.RunUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(refreshes(), 0);
    EXPECT_EQ(SavePurchase(84), "saved");
    EXPECT_TRUE(loop.RunUntil([&] { return refreshes() > 0; }, std::chrono::seconds(5)));
  }
  SetMainThreadQueue(nullptr);
  ExtensionSettings() = TExtensionSettings{};
}

TEST_F(GeneratedCostTest, AnOrderReservesWhatIsStillToDeliver) {
  Item(62, 12);
  const int transfer = SaleType([](TDC_bill_type& t) {
    t.BType_iO = 0;
    t.BType_Has_Bond = false;
  });
  Exec("insert into or_type (Ortype_Id, Ortype_Name, or_useres, or_resstorid, or_resbilltypeid, Ortype_IO) values "
       "(50,'orders','Y',2," + std::to_string(transfer) + ",1)");
  Exec("insert into cust_or (Or_ID, Order_Type, Client_ID, Client_accid, Movement_Date, or_storageid) values "
       "(40,50,1,1,'2024-03-01',1)");
  // 10 boxes of 12 ordered, 30 pieces delivered.
  Exec("insert into or_detail (Or_ID, Process_Material_ID, Unit_ID, Amount, Process_Id) values (40,62,62,120,0)");
  auto delivery = Sale(SaleType(), {{62, 30, 1}});
  delivery->Bill_Orgin = 1;
  delivery->Bill_OrginId = 40;
  ASSERT_TRUE(SaveUnchecked(*delivery));
  const std::string reservation = "select Bill_ID from bill where Bill_Orgin=9 and Bill_OrginId=40";
  ASSERT_NE(Count(reservation), 0);
  EXPECT_DOUBLE_EQ(Num("select Amount / 12 from bill_detail where Bill_ID=(" + reservation + ")"), 7.5);
  EXPECT_EQ(Count("select Store_To_ID from bill_detail where Bill_ID=(" + reservation + ")"), 2);
  // Once nothing is left to deliver, the reservation goes.
  Exec("update or_detail set Amount=30 where Or_ID=40");
  auto again = NewRulesBill(transfer);
  again->CheckOrderReversation(40, 0, false);
  EXPECT_EQ(Count(reservation), 0);
}

TEST_F(GeneratedCostTest, AnOriginTakesItsPriceFromTheBillMadeFromIt) {
  const int type = SaleType();
  auto origin = Sale(type, {{1, 2, 4}});
  ASSERT_TRUE(SaveUnchecked(*origin));
  const int line = Count("select Bill_Detail_ID from bill_detail where Bill_ID=" + std::to_string(origin->bill_id));
  SetRefFollowUpQueries({}, [line](Tu_session&, const TSourcePriceRequest&, TQuery& out) {
    out.SQL().Clear();
    out.SQL().Add("select '" + std::to_string(line) + "' as orginbdlist, '' as bdlist, 1 as submittedAmt, "
                  "10 as SubCost, 0 as orginCost, 1 as orginCurId, 1 as orginCurEqual, 2 as SubCurId, "
                  "3.75 as SubCurEqual");
    out.Open();
  });
  origin->UpdateSourceBillPricess(origin->bill_id, 0, true);
  SetRefFollowUpQueries({}, {});
  EXPECT_DOUBLE_EQ(Num("select Price from bill_detail where Bill_ID=" + std::to_string(origin->bill_id)), 37.5);
  EXPECT_DOUBLE_EQ(Num("select Total from bill where Bill_ID=" + std::to_string(origin->bill_id)), 75);
}

TEST_F(GeneratedCostTest, APointOfSaleBillGetsOnlyItsJournalRow) {
  session->Ptp()->PtpEnabled = true;
  session->Ptp()->HaveSync = true;
  session->Options().AutoRetransFer = true;
  const int type = SaleType([](TDC_bill_type& t) {
    t.btype_usestockres = true;
    t.btype_stockresbtypeid = t.BType_ID;
    t.btype_stockresfrmstor = 1;
    t.btype_stockrestostor = 2;
    t.BType_workasdiscountbill = true;
  });
  auto b = Sale(type, {{1, 2, 10}}, true);
  const int bills = Count("select count(*) from bill"), tasks = Count("select count(*) from scheduletask_tbl");
  ASSERT_TRUE(b->SaveData(false, false, false, true, true, false, true, true, true, true));
  session->Ptp()->PtpEnabled = false;
  session->Options().AutoRetransFer = false;
  EXPECT_GT(b->bill_id, 0);
  EXPECT_EQ(Count("select count(*) from transactions_log where tran_id=" + std::to_string(b->bill_id) +
                  " and tran_orgin=8"),
            1);
  EXPECT_EQ(Count("select count(*) from bill"), bills);
  EXPECT_EQ(Count("select count(*) from scheduletask_tbl"), tasks);
}

}  // namespace
}  // namespace quenda::test
