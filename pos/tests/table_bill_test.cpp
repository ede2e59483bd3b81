/*
 * Drives restaurant table bills and counter bills through a TBC_Pos controller against a live
 * database, comparing what the controller holds in memory with the rows it stored. A table bill
 * runs from TableLoadBill through SetTableEditMode and TableSaveBill to TableClose, while a
 * counter bill goes through PosSaveBill and PosDelBill without a table. The tests work on the
 * fixture's session, hall and bill type and change the session's options in place, so the order of
 * steps inside a test matters. Table state, hall views and the choice of bill type are then read
 * back through separate objects. The last tests pass orders to the kitchen and read the queued
 * printers from a master database.
 */
#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "bills/model/bill_origins.h"
#include "bills/model/bill_payments.h"
#include "bills/rules/bill_mat_requests.h"
#include "core/db/dataset.h"
#include "core/db/field.h"
#include "core/types/term_text.h"
#include "maintenance/upgrade/testing/template_db.h"
#include "pos/kitchen/kit_print_server.h"
#include "pos/kitchen/pos_kitchen.h"
#include "pos/rest_tables.h"
#include "pos/tests/pos_fixture.h"

namespace quenda::test {
namespace {

using TableBillTest = PosDbTest;

// The two refusals differ: table id 0 makes the load answer false and leaves tb_id at 0, while an
// existing but inactive table raises an error code. Neither leaves an open bill behind.
TEST_F(TableBillTest, LoadingATableThatCannotBeOpened) {
  auto pos = Controller();
  EXPECT_FALSE(pos->TableLoadBill(0, 0, 0));
  EXPECT_EQ(pos->tb_id(), 0);
  const int inactive = MakeTable("I1", 0, false);
  EXPECT_EQ(ErrCodeOf([&] { pos->TableLoadBill(inactive, 0, 0); }), 1483);
  EXPECT_EQ(OpenBills(inactive), 0);
}

// Loading a free table writes nothing: bill_id stays 0 and the table counts no open bill until the
// first save. What is checked here lives in the controller alone.
TEST_F(TableBillTest, AFreeTableStartsANewBillInMemory) {
  const int table = MakeTable("N1");
  // The shift covers the whole day, so the waiter is on duty whenever the test runs. Deriving the
  // id from the table's keeps it apart from waiters made for other tables.
  Exec("insert into garcon (garcon_ID, garcon_Name, start_Time, end_Time, Is_Active) values (" +
       std::to_string(900 + table) + ",'w','00:00:00','23:59:59','Y')");
  Exec("insert into garcontbs values (" + std::to_string(900 + table) + "," + std::to_string(table) + ")");
  EXPECT_EQ(TBC_Pos::CheckGarconforTb(*session, table), 900 + table);
  // One automatic item, material 1, is to be put on a new bill. With PreventPrintAutoAddItem on,
  // that item must also appear in SkipPrintList, which is why the size of that list is checked
  // below.
  session->Options().tbmatarr_ = {{1}};
  session->Options().PreventPrintAutoAddItem = true;
  auto pos = Controller();
  ASSERT_TRUE(pos->TableLoadBill(table, 0, 0));
  EXPECT_EQ(pos->bill_id, 0);
  EXPECT_EQ(pos->Bill_Type_ID(), type);
  EXPECT_EQ(pos->AddTbInfo.Person_num, 1);
  EXPECT_EQ(pos->Operation_Kind(), 1);
  EXPECT_EQ(pos->AddTbInfo.garcon_id, 900 + table);
  ASSERT_EQ(pos->bill_detailsList().Count(), 1);  // the automatic item
  EXPECT_EQ(pos->bill_detailsList()[0].Material_ID, 1);
  EXPECT_EQ(pos->SkipPrintList().size(), 1u);
  EXPECT_FALSE(pos->TableEditMode());
  EXPECT_EQ(pos->Tb_Code(), "N1");
  EXPECT_EQ(pos->Sec_Name(), prefix);
  EXPECT_EQ(OpenBills(table), 0);
  // A waiter given wins over the one on duty.
  ASSERT_TRUE(pos->TableLoadBill(table, 0, 5));
  EXPECT_EQ(pos->AddTbInfo.garcon_id, 5);
}

// A new bill of a management table follows the management options; a bill of a hall with a cost
// centre takes it.
TEST_F(TableBillTest, ANewBillOfAManagementTableOrOfAHallWithACostCentre) {
  session->Options().tbmatarr_ = {{1}};
  TDC_TableCard card(*session);
  card.TB_Code = "M1";
  card.TB_SecID = hall;
  card.Tb_ismangment = true;
  ASSERT_TRUE(card.SaveData(MyInsert, true, false, "getnewuuid"));
  // With the options off, the new bill has pay_type true, a client other than 1 and the automatic
  // item. With them on, all three turn round: pay_type false, client 1 and no lines.
  for (const bool on : {false, true}) {
    session->Options().MTb_ISLaterBill = session->Options().MTb_PrevientAutoMat = on;
    session->Options().MTb_Client = on ? 1 : 0;
    auto pos = Controller();
    ASSERT_TRUE(pos->TableLoadBill(card.Tb_ID, 0, 0));
    EXPECT_EQ(pos->pay_type(), !on) << on;
    EXPECT_EQ(pos->Client_ID() == 1, on) << on;
    EXPECT_EQ(pos->bill_detailsList().Count(), on ? 0 : 1) << on;  // the automatic item
  }
  // The hall is loaded before it is edited, so the save starts from its stored values and changes
  // just the cost centre. The controller is made afterwards and takes 7 from the hall of its
  // table.
  TDC_HallCard h(*session);
  ASSERT_TRUE(h.Load(hall));
  h.sec_ccid = 7;
  ASSERT_TRUE(h.SaveData(Myedit, true, false, "getnewuuid"));
  auto pos = Controller();
  ASSERT_TRUE(pos->TableLoadBill(MakeTable("M2"), 0, 0));
  EXPECT_EQ(pos->CC_ID(), 7);
}

// Follows bill_tid through the life of a bill: 0 in memory and in the database while the table is
// open, then one number, the same in both places, once it is closed.
TEST_F(TableBillTest, ATableBillIsSavedWhileOpenAndNumberedWhenClosed) {
  const int table = MakeTable("S1");
  // The log checks below count rows, so the log has to start empty.
  ClearLog();
  auto pos = Controller();
  ASSERT_TRUE(pos->TableLoadBill(table, 0, 3));
  pos->SetStorId(1);
  AddLine(*pos, 1, 2, 10);
  // The refused save leaves the controller usable: the line added above is still there and is
  // stored by the same call once edit mode is on.
  EXPECT_EQ(ErrCodeOf([&] { pos->TableSaveBill(false, true); }), 1482);  // outside edit mode
  pos->SetTableEditMode(true);
  ASSERT_TRUE(pos->TableSaveBill(false, true));
  const int bill = pos->bill_id;
  ASSERT_NE(bill, 0);
  EXPECT_EQ(pos->bill_tid(), 0);
  EXPECT_EQ(Count("select bill_tid from pos_bill where bill_id=" + std::to_string(bill)), 0);
  EXPECT_EQ(OpenBills(table), 1);
  // The logged waiter is the 3 given to TableLoadBill, so the value travels from the load through
  // the controller into the log row.
  EXPECT_EQ(LogRows(5, "rml_matid=1 and rml_Qnt=2 and rml_oldval=10 and rml_garsonid=3"), 1);

  // Saved again with one more line: the same bill, only the new line logged.
  AddLine(*pos, 2, 1, 5);
  ASSERT_TRUE(pos->TableSaveBill(false, true));
  EXPECT_EQ(pos->bill_id, bill);
  EXPECT_EQ(Count("select count(*) from pos_bill_detail where bill_id=" + std::to_string(bill)), 2);
  // One row from the first save plus one for the new line makes 2. Logging the unchanged line
  // again would make 3.
  EXPECT_EQ(LogRows(5), 2);

  // Loaded by another terminal's controller: the open bill with its lines and table.
  auto other = Controller();
  // No waiter is given here, so the 3 found below can come only from the stored bill.
  ASSERT_TRUE(other->TableLoadBill(table, 0, 0));
  EXPECT_EQ(other->bill_id, bill);
  EXPECT_EQ(other->bill_detailsList().Count(), 2);
  EXPECT_EQ(other->AddTbInfo.garcon_id, 3);

  // Starts as true so that the false expected after the close shows TableClose writes the flag
  // itself.
  bool deleted = true;
  ASSERT_TRUE(pos->TableClose(deleted, 3, 0, 0, "", true));
  EXPECT_FALSE(deleted);
  EXPECT_TRUE(pos->TableEditMode());  // it was in edit mode before the close
  EXPECT_NE(pos->bill_tid(), 0);
  EXPECT_EQ(Count("select bill_tid from pos_bill where bill_id=" + std::to_string(bill)), pos->bill_tid());
  EXPECT_EQ(OpenBills(table), 0);
  EXPECT_TRUE(pos->TableCheckIfClosed());
  EXPECT_EQ(pos->Mode(), MyInsert);
  // A closed bill is neither closed again nor saved.
  EXPECT_FALSE(pos->TableClose(deleted, 3, 0, 0, "", true));
  // Edit mode is switched on first so that the refusal comes from the bill being closed. Without
  // it the save would stop at the edit mode check, which raises 1482 instead.
  pos->SetTableEditMode(true);
  EXPECT_EQ(ErrCodeOf([&] { pos->TableSaveBill(false, true); }), 1474);

  // With Res_SetBillAtTbOPen the first save numbers the bill, and the number stays.
  session->Options().Res_SetBillAtTbOPen = true;
  auto numbered = SavedTableBill(MakeTable("S2"), {{1, 1, 10}});
  EXPECT_NE(numbered->bill_tid(), 0);
  EXPECT_EQ(Count("select bill_tid from pos_bill where bill_id=" + std::to_string(numbered->bill_id)),
            numbered->bill_tid());
}

// A close the server refuses leaves the table open in memory too: the retry closes it.
TEST_F(TableBillTest, ACloseTheServerRefusesLeavesTheTableOpen) {
  const int table = MakeTable("F1");
  auto pos = SavedTableBill(table, {{1, 1, 10}});
  // The trigger makes any update of pos_bill fail inside the server, so the close breaks after it
  // has begun its work. It must be dropped before the retry, which updates the same table.
  Exec("create trigger refuse_close before update on pos_bill for each row signal sqlstate '45000'");
  bool deleted = false;
  EXPECT_ANY_THROW(pos->TableClose(deleted, 0, 0, 0, "", true));
  Exec("drop trigger refuse_close");
  // The close sets a closing time and a number on the bill, and both have to be taken back in
  // memory when the server refuses. Otherwise the controller would count as closed while the
  // database still shows an open table, and the retry below would be turned down.
  EXPECT_FALSE(pos->TableCheckIfClosed());
  EXPECT_EQ(pos->AddTbInfo.tb_Closedt.Value(), 0);
  EXPECT_EQ(pos->bill_tid(), 0);
  EXPECT_EQ(OpenBills(table), 1);
  ASSERT_TRUE(pos->TableClose(deleted, 0, 0, 0, "", true));
  EXPECT_TRUE(pos->TableCheckIfClosed());
  EXPECT_EQ(OpenBills(table), 0);
}

// A print whose number the server refuses to store keeps no number: the next print numbers the
// bill afresh.
TEST_F(TableBillTest, APrintWhoseNumberIsNotStoredKeepsNone) {
  auto pos = SavedTableBill(MakeTable("U1"), {{1, 1, 10}});
  const std::string stored = "select bill_tid from pos_bill where bill_id=" + std::to_string(pos->bill_id);
  // A print gives an open bill its number, which a plain save leaves at 0. Refusing updates lets
  // the print reach the point of storing that number and fail there.
  Exec("create trigger refuse_tid before update on pos_bill for each row signal sqlstate '45000'");
  EXPECT_ANY_THROW(pos->Kitchen().TablePrintBill(0, 0, 0, "", false, 2));
  Exec("drop trigger refuse_tid");
  EXPECT_EQ(pos->bill_tid(), 0);
  EXPECT_EQ(Count(stored), 0);
  ASSERT_TRUE(pos->Kitchen().TablePrintBill(0, 0, 0, "", false, 2));
  EXPECT_NE(pos->bill_tid(), 0);
  EXPECT_EQ(Count(stored), pos->bill_tid());
}

// The table opens with the first save: later saves and the close keep that time, so the time a
// table was in use runs from it.
TEST_F(TableBillTest, ATableKeepsItsOpeningTimeThroughSavesAndTheClose) {
  auto pos = SavedTableBill(MakeTable("S9"), {{1, 1, 10}});
  const std::string opened = "select tb_opendt from pos_add_tb where bill_id=" + std::to_string(pos->bill_id);
  const std::string first = Text(opened);
  // Two empty texts would compare equal, so without this check the comparisons below could pass
  // with no opening time stored at all.
  ASSERT_FALSE(first.empty());
  // Longer than one second, so that an opening time written anew by the later save would differ
  // even if times are stored in whole seconds. It also lets the closing time be strictly later
  // than the opening time.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  AddLine(*pos, 2, 1, 5);
  ASSERT_TRUE(pos->TableSaveBill(false, true));
  EXPECT_EQ(Text(opened), first);
  bool deleted = false;
  ASSERT_TRUE(pos->TableClose(deleted, 0, 0, 0, "", true));
  EXPECT_EQ(Text(opened), first);
  EXPECT_EQ(Count("select tb_Closedt > tb_opendt from pos_add_tb where bill_id=" + std::to_string(pos->bill_id)), 1);
}

// OrginalBillDetailsList holds what the kitchen has already been given. It is empty after a save
// without a kitchen pass, is filled by a save with one, and is rebuilt when another controller
// loads the bill.
TEST_F(TableBillTest, TheKitchenSnapshotFollowsLoadsPassesAndMoves) {
  const int table = MakeTable("K1"), other_table = MakeTable("K2");
  auto pos = SavedTableBill(table, {{1, 3, 10}});
  EXPECT_EQ(pos->OrginalBillDetailsList().Count(), 0);  // saved without a kitchen pass
  // The first argument asks for the kitchen pass. The helper's save had none, so this call is what
  // takes the snapshot from 0 lines to 1.
  ASSERT_TRUE(pos->TableSaveBill(true, false));
  ASSERT_EQ(pos->OrginalBillDetailsList().Count(), 1);
  EXPECT_EQ(pos->OrginalBillDetailsList().GetItem(0).Mat_WantedAmt(), 3);
  // Another terminal loading the bill starts from what the kitchen has.
  auto again = Controller();
  ASSERT_TRUE(again->TableLoadBill(table, 0, 0));
  ASSERT_EQ(again->OrginalBillDetailsList().Count(), 1);
  again.reset();
  // A moved piece leaves the snapshot too, so the kitchen prints no cancellation for it.
  const int target_bill = SavedBillId(other_table, {{2, 1, 5}});
  TDc_bill_detail& line = pos->bill_detailsList()[0];
  // The amount set on the line is the part to move, not what stays. Of the 3 pieces 1 goes to the
  // other bill, so the snapshot falls from 3 to 2.
  line.SetAmount(1);
  ASSERT_TRUE(pos->TableMoveBillDetailToAnotherBill(&line, target_bill, other_table, 0));
  ASSERT_EQ(pos->OrginalBillDetailsList().Count(), 1);
  EXPECT_EQ(pos->OrginalBillDetailsList().GetItem(0).Mat_WantedAmt(), 2);
}

TEST_F(TableBillTest, ClosingABillWithoutLinesDeletesIt) {
  const int table = MakeTable("C1");
  auto pos = SavedTableBill(table, {{1, 1, 10}});
  const int bill = pos->bill_id;
  // This empties the list in memory only; the stored line stays until the close, which finds no
  // lines and deletes the bill instead of closing it.
  pos->bill_detailsList().Clear(true);
  bool deleted = true;
  EXPECT_TRUE(pos->TableClose(deleted, 0, 0, 0, "", true));
  EXPECT_EQ(Count("select count(*) from pos_bill where bill_id=" + std::to_string(bill)), 0);
  EXPECT_EQ(OpenBills(table), 0);
  // A bill never saved is not closed.
  auto fresh = Controller();
  ASSERT_TRUE(fresh->TableLoadBill(table, 0, 0));
  EXPECT_FALSE(fresh->TableClose(deleted, 0, 0, 0, "", true));
}

// A close of an empty bill turns into a deletion, so it needs the right to delete. When that is
// refused, the bill, its stored line and the open table must all stay as they were.
TEST_F(TableBillTest, ABillWithoutLinesThatMayNotBeDeletedKeepsItsTable) {
  const int table = MakeTable("C2");
  const int bill = SavedBillId(table, {{1, 1, 10}});
  // A user without the right to delete bills of the type.
  session->user().UserID = 5;
  session->user().UserPermissions.Load_Permission(std::string(800, '1'));
  // The same refusal is reported in two ways: as an error code when exceptions are enabled, as
  // false when they are not. The second pass loads the same bill again, which works only because
  // the first left it in place.
  for (const bool raising : {true, false}) {
    int told = 0;
    auto pos = std::make_unique<TBC_Pos>(*session, type, [&](int, int, int) { ++told; }, [] {});
    ASSERT_TRUE(pos->TableLoadBill(table, 0, 0));
    pos->bill_detailsList().Clear(true);
    pos->SetEnavelExceptions(raising);
    bool deleted = false;
    if (raising) EXPECT_EQ(ErrCodeOf([&] { pos->TableClose(deleted, 0, 0, 0, "", true); }), 1403);
    else EXPECT_FALSE(pos->TableClose(deleted, 0, 0, 0, "", true));
    // The counter is fed by the callback that tells stations about tables. It stays at 0 for the
    // whole pass, so neither the load nor the refused close fires it.
    EXPECT_EQ(told, 0) << raising;  // no station hears of a free table
    EXPECT_EQ(OpenBills(table), 1) << raising;
    EXPECT_EQ(Count("select count(*) from pos_bill_detail where bill_id=" + std::to_string(bill)), 1) << raising;
  }
  // Puts the session back on the user it had, so that nothing later runs without the right.
  session->user().UserID = 1;
}

// The three numbers of the event tell what changed. A saved bill gives its table first, as (table,
// 0, 0), while an added table gives only the hall, as (0, 0, hall).
TEST_F(TableBillTest, StationsHearOfSavesAndClosesThroughTheEvents) {
  const int table = MakeTable("E1");
  std::vector<std::tuple<int, int, int>> told;
  int kitchens = 0;
  auto pos = std::make_unique<TBC_Pos>(
      *session, type, [&](int a, int b, int c) { told.emplace_back(a, b, c); }, [&] { ++kitchens; });
  ASSERT_TRUE(pos->TableLoadBill(table, 0, 0));
  pos->SetTableEditMode(true);
  pos->SetStorId(1);
  AddLine(*pos, 1, 1, 10);
  ASSERT_TRUE(pos->TableSaveBill(false, false));
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], std::make_tuple(table, 0, 0));
  // The kitchens are told about the save although it asked for no kitchen pass.
  EXPECT_EQ(kitchens, 1);
  EXPECT_GT(pos->TableAdd(prefix + "x", hall, 0), 0);
  EXPECT_EQ(told.back(), std::make_tuple(0, 0, hall));
}

// A host may set the events after making the controller: a counted print tells them, not the channel.
TEST_F(TableBillTest, APrintTellsTheEventsAHostSetAfterMakingTheController) {
  const int table = MakeTable("E2");
  auto pos = SavedTableBill(table, {{1, 1, 10}});
  std::vector<std::tuple<int, int, int>> told;
  int kitchens = 0;
  // The helper has already loaded and saved the bill by now, so the single entry expected below
  // can come only from the print.
  pos->RefreshClientsTables = [&](int a, int b, int c) { told.emplace_back(a, b, c); };
  pos->RefreshKitchens = [&] { ++kitchens; };
  ASSERT_TRUE(pos->Kitchen().TablePrintBill(0, 0, 0, "", false, 2));
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], std::make_tuple(table, 0, 0));
  EXPECT_EQ(kitchens, 1);
}

TEST_F(TableBillTest, ModifyingAPrintedBillNeedsTheRightAndAYes) {
  const int table = MakeTable("P1");
  auto pos = SavedTableBill(table, {{1, 1, 10}});
  EXPECT_TRUE(pos->TableCheckIfModifyAble());
  // Setting the check time is enough to make the bill count as printed, so no print has to run
  // here.
  pos->SetBill_CheckTime(session->Connection().NowServer());
  ASSERT_TRUE(pos->TableIsPrinted());
  bool answer = false;
  // Only the question event is supplied. It captures answer by reference, so changing the variable
  // later changes the reply without setting the events again.
  pos->SetClassExternalEvents({}, [&](const std::string&, bool) { return answer; }, {}, {}, {}, {}, {});
  EXPECT_EQ(ErrCodeOf([&] { pos->TableCheckIfModifyAble(); }), 1479);
  answer = true;
  EXPECT_TRUE(pos->TableCheckIfModifyAble());
  // The answer is still yes at this point, so the refusal that follows comes from the missing
  // right. Both causes raise the same code, which is why they are tried one at a time.
  session->user().UserID = 5;  // without privilege 684
  session->user().UserPermissions.Load_Permission(std::string(700, '0'));
  EXPECT_EQ(ErrCodeOf([&] { pos->TableCheckIfModifyAble(); }), 1479);
}

// Check_TBStat answers 0 for a free table, 1 for one with an open bill and 3 for a reserved one,
// and it fills the object's other fields on the way. An open bill outranks the disabled state, as
// the last part shows.
TEST_F(TableBillTest, TableStateAndTheOpenBillsOfASplitTable) {
  const int table = MakeTable("B1");
  TDC_Table t(*session);
  ASSERT_TRUE(t.Load(table));
  EXPECT_EQ(t.Check_TBStat(), 0);
  EXPECT_EQ(t.Usagetime(), "");
  // A reservation due within three hours makes a free table reserved.
  Exec("insert into reserve (TB_SEC_ID, Is_Section, Reserve_Date, Reserve_Time) values (" + std::to_string(table) +
       ",0,date(now() + interval 1 hour),time(now() + interval 1 hour))");
  EXPECT_EQ(t.Check_TBStat(), 3);
  // Without the reservation, the states that follow depend on the bills alone.
  Exec("delete from reserve");

  const int waiter = 700 + table;
  Exec("insert into garcon (garcon_ID, garcon_Name, start_Time, end_Time, Is_Active) values (" +
       std::to_string(waiter) + ",'w','00:00:00','23:59:59','Y')");
  auto first = SavedTableBill(table, {{1, 2, 10}}, waiter);
  EXPECT_EQ(t.Check_TBStat(), 1);
  EXPECT_EQ(t.TB_BillId, first->bill_id);
  EXPECT_FALSE(t.Tb_IsSplited);
  EXPECT_TRUE(t.TB_Isgetorder);
  EXPECT_TRUE(t.TB_HaveOrder);  // nothing delivered yet
  EXPECT_FALSE(t.TB_ISPrintBill);
  EXPECT_EQ(t.Tb_GarsonId, waiter);
  EXPECT_EQ(t.Tb_GarsonName, "w");
  EXPECT_EQ(t.Tb_ClientsCount, 1);
  EXPECT_DOUBLE_EQ(t.Tb_Total, first->BillTotal());
  ASSERT_TRUE(first->Kitchen().TablePrintBill(0, 0, 0, "", false, 2));
  // The object shows what its last check read, so the print becomes visible in it only after
  // another call.
  t.Check_TBStat();
  EXPECT_TRUE(t.TB_ISPrintBill);

  auto second = Controller();
  ASSERT_TRUE(second->TableLoadBill(table, 0, 0));
  // The load brings in the table's open bill. This call turns the controller's copy into a new
  // bill for the same table, so the save inserts a second one beside the first instead of updating
  // it.
  second->InitForRepeatBill();
  second->SetTableEditMode(true);
  ASSERT_TRUE(second->TableSaveBill(false, false));
  ASSERT_NE(second->bill_id, first->bill_id);
  EXPECT_EQ(t.Check_TBStat(), 1);
  EXPECT_TRUE(t.Tb_IsSplited);
  EXPECT_EQ(OpenBills(table), 2);

  // Disabled in storage, a table with an open bill still shows busy.
  Exec("update tb set tb_status=2 where TB_ID=" + std::to_string(table));
  EXPECT_EQ(t.Check_TBStat(), 1);

  // The program's clock is pinned so that the result does not depend on when the test runs. From
  // 20:00 to 21:15 is 75 minutes, shown as "01:15".
  SetClock([] { return TDateTime::FromDateTime(2026, 5, 1, 21, 15, 0); });
  t.TB_CDate = TDateTime::FromDate(2026, 5, 1);
  t.TB_Ctime = TDateTime(TDateTime::FromDateTime(2026, 5, 1, 20, 0, 0).TimeOnly());
  EXPECT_EQ(t.Usagetime(), "01:15");
  // Removes the pinned time, which would otherwise reach code that runs after this test.
  SetClock({});
}

// A table object checked again shows what a fresh check shows: nothing of a bill that was
// printed since, or closed.
TEST_F(TableBillTest, ATableCheckedAgainForgetsWhatItsBillNoLongerHolds) {
  const int table = MakeTable("R1");
  const int waiter = 700 + table;
  Exec("insert into garcon (garcon_ID, garcon_Name, start_Time, end_Time, Is_Active) values (" +
       std::to_string(waiter) + ",'w','00:00:00','23:59:59','Y')");
  // Gathers the fields that a check fills into one tuple, so that a field left over from an
  // earlier check shows up as a difference. A new field filled by the check has to be added here
  // to be covered.
  auto facts = [](const TDC_Table& t) {
    return std::tuple(t.TB_Status, t.TB_BillId, t.TB_Bill_tid, t.Tb_Total, t.Tb_IsSplited, t.TB_ISPrintBill,
                      t.TB_Isgetorder, t.TB_HaveOrder, t.TB_OrdrTime.Value(), t.TB_OrderDevTime.Value(),
                      t.GetTbelOPenDAtetime().Value(), t.Tb_GarsonId, t.Tb_GarsonName, t.Tb_ClientsCount,
                      t.Tb_ClientName);
  };
  // Loads the table into a new object and checks it once, which gives the values a reused object
  // has to match.
  auto fresh = [&] {
    TDC_Table t(*session);
    EXPECT_TRUE(t.Load(table));
    t.Check_TBStat();
    return facts(t);
  };
  // Loaded before the bill exists and kept to the end, so that this one object passes through
  // busy, printed and free again.
  TDC_Table t(*session);
  ASSERT_TRUE(t.Load(table));
  auto pos = SavedTableBill(table, {{1, 2, 10}}, waiter);
  // These checks make sure the object really holds something to forget. If the fields were empty
  // here, the comparison after the close would prove nothing.
  ASSERT_EQ(t.Check_TBStat(), 1);
  ASSERT_TRUE(t.TB_HaveOrder);
  ASSERT_GT(t.GetTbelOPenDAtetime().Value(), 0);

  ASSERT_TRUE(pos->Kitchen().TablePrintBill(0, 0, 0, "", false, 2));
  t.Check_TBStat();
  EXPECT_EQ(facts(t), fresh());

  bool deleted = false;
  ASSERT_TRUE(pos->TableClose(deleted, 0, 0, 0, "", true));
  EXPECT_EQ(t.Check_TBStat(), 0);
  EXPECT_EQ(facts(t), fresh());
  EXPECT_EQ(t.TB_BillId, 0);
  EXPECT_FALSE(t.TB_ISPrintBill);
  EXPECT_EQ(t.Usagetime(), "");
}

TEST_F(TableBillTest, ReservationWindowDisabledTablesAndTheSittingTime) {
  const int table = MakeTable("D1");
  Exec("insert into reserve (TB_SEC_ID, Is_Section, Reserve_Date, Reserve_Time) values (" + std::to_string(table) +
       ",0,date(now() + interval 1 hour),time(now() + interval 1 hour))");
  // The reservation made above is still in place, so an answer of 2 and not 3 shows that a
  // disabled table is not shown as reserved.
  Exec("update tb set tb_status=2 where TB_ID=" + std::to_string(table));
  TDC_Table t(*session);
  ASSERT_TRUE(t.Load(table));
  EXPECT_EQ(t.Check_TBStat(), 2);
  // Enabled again, a reservation 10 minutes past holds the table only while it may still come.
  Exec("update tb set tb_status=0 where TB_ID=" + std::to_string(table));
  Exec("update reserve set Reserve_Date=date(now() - interval 10 minute),Reserve_Time=time(now() - interval 10 minute)");
  // The reservation is 10 minutes late. With a limit of 30 it still holds the table, and with a
  // limit of 5 it has lapsed and the table is free.
  session->Options().Res_CancelResMin = 30;
  EXPECT_EQ(t.Check_TBStat(), 3);
  session->Options().Res_CancelResMin = 5;
  EXPECT_EQ(t.Check_TBStat(), 0);
  Exec("delete from reserve");

  // Only the times of day count: 45 minutes before now is 0:45 also across midnight.
  session->Options().HoursShift = 0;
  const TDateTime now = session->Connection().NowServer();
  // A day has 1440 minutes, so 75 minutes is 75/1440 of a day and must come back as 1 hour 15. The
  // last case, 1439 minutes, is the longest span that can be told by time of day alone; one minute
  // more would look like zero.
  for (const auto& [minutes, h, m] : {std::tuple{45, 0, 45}, {75, 1, 15}, {23 * 60 + 59, 23, 59}}) {
    t.TB_Ctime = TDateTime(now.AddDays(-minutes / 1440.0).TimeOnly());
    int H = -1, M = -1;
    t.CalcTimeDiff(H, M);
    // The difference is taken up to a moment after now was read. If the server's minute changed in
    // between, the result may be one minute more than expected, so the case is passed over.
    if (session->Connection().NowServer().Time().minute != now.Time().minute) continue;  // the minute turned
    EXPECT_EQ(std::tuple(H, M), std::tuple(h, m)) << minutes;
  }
}

// A split table has several open bills but is still one table: the list of active tables gives it
// one row with a SplitCount of 2. The row counts rely on the hall holding only the two tables made
// here.
TEST_F(TableBillTest, BusyFreeAndSplitTablesOfAHall) {
  const int busy = MakeTable("A1"), free_table = MakeTable("A2");
  const int first = SavedBillId(busy, {{1, 1, 10}});
  auto second = Controller();
  ASSERT_TRUE(second->TableLoadBill(busy, 0, 0));
  second->InitForRepeatBill();
  // The second bill gets the R_ID 2 and is listed second with intvar 2, after the first bill with
  // intvar 1.
  second->SetR_ID("2");
  second->SetNotes("party-bob");
  second->SetTableEditMode(true);
  ASSERT_TRUE(second->TableSaveBill(false, false));

  TClientDataSet rows;
  ASSERT_TRUE(TDC_Rest_tables::get_active_tables(*session, rows, hall));
  ASSERT_EQ(rows.RecordCount(), 1u);
  EXPECT_EQ(rows.FieldByName("tb_id").AsInteger(), busy);
  EXPECT_EQ(rows.FieldByName("SplitCount").AsInteger(), 2);
  ASSERT_TRUE(TDC_Rest_tables::get_Empty_tables(*session, rows, hall));
  ASSERT_EQ(rows.RecordCount(), 1u);
  EXPECT_EQ(rows.FieldByName("tb_id").AsInteger(), free_table);

  ASSERT_TRUE(session->Connection().execute_query(TDC_Rest_tables::GetSplitedTblBillIDSql(*session, busy), rows));
  ASSERT_EQ(rows.RecordCount(), 2u);
  rows.First();
  EXPECT_EQ(rows.FieldByName("bill_id").AsInteger(), first);
  EXPECT_EQ(rows.FieldByName("intvar").AsInteger(), 1);
  rows.Next();
  EXPECT_EQ(rows.FieldByName("intvar").AsInteger(), 2);
  EXPECT_EQ(rows.FieldByName("billclient").AsString(), "bob");  // the notes after their first "-"
  EXPECT_FALSE(TDC_Rest_tables::Check_TableBillIfClosed(*session, first));
}

TEST_F(TableBillTest, OpeningATableCanCreateItsBillWithoutANumber) {
  const int table = MakeTable("N1");
  // The outputs start with values the calls are not expected to answer, so that a variable left
  // unwritten is noticed.
  bool already = true;
  int id = -1, tid = -1;
  const int pos_bills = Count("select count(*) from pos_bill");
  // An unknown table is refused before any header is made: the id comes back as 0 and the number
  // of bills stays the same.
  EXPECT_FALSE(TDC_Rest_tables::openTb(*session, 999999, "u0", already, id, tid, 0, 0, true));
  EXPECT_EQ(id, 0);
  EXPECT_EQ(Count("select count(*) from pos_bill"), pos_bills);
  // In both bill families the new header carries no number, neither stored nor answered.
  for (const bool post : {false, true}) {
    SCOPED_TRACE(post);
    // AutoPostPosBills decides whether the header goes into bill or pos_bill. The second pass
    // opens the same table in the other family, and already is still expected to be false.
    session->Options().AutoPostPosBills = post;
    const std::string b = post ? "bill" : "pos_bill";
    const std::string uuid = post ? "u-post" : "u-pos";
    // Has to be read before the table is opened, as the new header takes the highest id plus one
    // as its Bill_No. If the highest id were 41, the header would carry 42.
    const int next = Count("select ifnull(max(Bill_ID),0)+1 from " + b);
    ASSERT_TRUE(TDC_Rest_tables::openTb(*session, table, uuid, already, id, tid, 0, 0, true));
    EXPECT_FALSE(already);
    EXPECT_EQ(tid, 0);
    // The caller's uuid finds exactly the header this pass created, whatever other bills the
    // tables hold.
    const std::string row = " from " + b + " where bill_uuid='" + uuid + "'";
    EXPECT_EQ(Count("select bill_id" + row), id);
    EXPECT_EQ(Count("select bill_tid" + row), 0);
    EXPECT_EQ(Count("select Bill_No" + row), next);
    EXPECT_EQ(Count("select TB_ID" + row), table);
    EXPECT_EQ(Count("select Bill_Type_ID" + row), type);
    EXPECT_EQ(Count("select count(*)" + row + " and Notes='" + TermText(2936) + " N1 " + prefix + "'"), 1);
  }
  session->Options().AutoPostPosBills = false;

  // A header whose number cannot be cleared is not left behind with one.
  Exec("create trigger refuse_number before update on pos_bill for each row signal sqlstate '45000'");
  EXPECT_ANY_THROW(TDC_Rest_tables::openTb(*session, MakeTable("N2"), "u-refused", already, id, tid, 0, 0, true));
  Exec("drop trigger refuse_number");
  EXPECT_EQ(Count("select count(*) from pos_bill where bill_uuid='u-refused'"), 0);
}

TEST_F(TableBillTest, TheHallViewShowsEachTablesStateAndFiltersByWaiterAndOccupancy) {
  const int busy = MakeTable("V1"), free_table = MakeTable("V2");
  const int waiter = 800 + busy, other = 801 + busy;
  for (int w : {waiter, other})
    Exec("insert into garcon (garcon_ID, garcon_Name, start_Time, end_Time, Is_Active) values (" + std::to_string(w) +
         ",'w','00:00:00','23:59:59','Y')");
  // Only the free table is assigned, and to the other waiter. The first waiter serves V1 through
  // its bill but has no assigned table, which is why the last case shows nothing.
  Exec("insert into garcontbs values (" + std::to_string(other) + "," + std::to_string(free_table) + ")");
  const int bill = SavedTableBill(busy, {{1, 1, 10}}, waiter)->bill_id;
  TBC_hall h(*session);
  ASSERT_TRUE(h.Load(hall));
  const auto codes = [&h] {
    std::vector<std::string> out;
    for (int i = 0; i < h.Count(); ++i) out.push_back(h.GetItem(i).TB_Code);
    return out;
  };
  h.LoadTables();
  ASSERT_EQ(codes(), (std::vector<std::string>{"V1", "V2"}));
  EXPECT_EQ(h.GetItem(0).TB_Status, 1);
  EXPECT_EQ(h.GetItem(0).TB_BillId, bill);
  EXPECT_EQ(h.GetItem(0).Tb_GarsonId, waiter);
  EXPECT_EQ(h.GetItem(1).TB_Status, 0);
  EXPECT_EQ(h.GetItem(1).TB_BillId, 0);

  // Without by_assignment a waiter sees the free tables and the busy ones he serves, so the first
  // waiter gets V1 and V2. With it, only his assigned tables count, whoever serves them.
  struct Case {
    bool by_assignment;
    int special;
    bool just_open, just_empty;
    std::vector<std::string> shown;
  } cases[] = {
      {false, 0, true, false, {"V1"}},
      {false, 0, false, true, {"V2"}},
      {false, other, false, false, {"V2"}},  // another waiter's busy table is hidden
      {false, waiter, false, false, {"V1", "V2"}},
      {true, other, false, false, {"V2"}},   // only the tables assigned to the waiter
      {true, waiter, false, false, {}},
  };
  // The same hall object is loaded again for each case, so every load must replace the previous
  // list and not add to it.
  for (const Case& c : cases) {
    h.LoadTables(c.by_assignment, c.special, c.just_open, c.just_empty);
    EXPECT_EQ(codes(), c.shown) << c.by_assignment << " " << c.special << " " << c.just_open << c.just_empty;
  }
}

TEST_F(TableBillTest, TheBillTypeOfANewTableBill) {
  TDC_HallCard own(*session);
  own.Sec_Name = prefix + "own";
  own.sec_billtypeid = 777;
  own.SaveData(MyInsert, true, false, "");
  // A reference, so the changes below reach the session's own options and apply to the next call.
  TResOptions& r = session->Options().ResOptions;
  r.AdvBill = 555;
  // AdvBill is already set here but no hours have been filled in by the test, and the type still
  // comes from the hall: its own when it has one, otherwise the usual one.
  EXPECT_EQ(TDC_Rest_tables::GetResBillTypeIndex(*session, hall), type);
  EXPECT_EQ(TDC_Rest_tables::GetResBillTypeIndex(*session, own.Sec_ID), 777);
  // Inside the advance-order hours the advance type wins, also over a hall's own.
  const TDateTime now = session->Connection().NowServer();
  // One hour is 1/24 of a day, so at 14:00 the window runs from 13:00 to 15:00. At 23:30 it would
  // run from 22:30 to 00:30, its start would be later than its end, and the check is left out.
  r.FromAdv_Time = TDateTime(now.AddDays(-1 / 24.0).TimeOnly());
  r.ToAdv_Time = TDateTime(now.AddDays(1 / 24.0).TimeOnly());
  if (r.FromAdv_Time < r.ToAdv_Time) {  // not across midnight
    EXPECT_EQ(TDC_Rest_tables::GetResBillTypeIndex(*session, own.Sec_ID), 555);
  }
  // Moves the window to between two and three hours ahead, so that the current time lies outside
  // it and the hall's own type applies again.
  r.FromAdv_Time = TDateTime(now.AddDays(2 / 24.0).TimeOnly());
  r.ToAdv_Time = TDateTime(now.AddDays(3 / 24.0).TimeOnly());
  if (r.FromAdv_Time < r.ToAdv_Time) {
    EXPECT_EQ(TDC_Rest_tables::GetResBillTypeIndex(*session, own.Sec_ID), 777);
  }
}

// Payments are collected on the controller, and clearing them does not touch the bill. The JSON is
// built from the same controller and gives 0 as the bill's number, since an open table bill has
// none yet.
TEST_F(TableBillTest, PaymentsAndTheJsonOfTheBill) {
  const int table = MakeTable("J1");
  auto pos = SavedTableBill(table, {{1, 2, 10}});
  pos->PaymentAddCash(5, 0, 0);
  pos->PaymentAddCash(7, 2, 3);
  EXPECT_EQ(pos->banklpayinfo().Count(), 2);
  pos->PaymentClear();
  EXPECT_EQ(pos->banklpayinfo().Count(), 0);

  boost::json::object o;
  pos->AsQuendaJson(o);
  EXPECT_EQ(o.at("billid").as_int64(), pos->bill_id);
  EXPECT_EQ(o.at("billnb").as_int64(), 0);
  EXPECT_DOUBLE_EQ(o.at("BillTotal").as_double(), pos->BillTotal());
  EXPECT_EQ(o.at("billdetail").as_array().size(), 1u);
}

// The charge needs both a date range and an hour range that fit. At 19:00 on a day in 2026 it is
// 12.5; at 17:00, or in 2027, the answer is -1, which keeps "no charge found" apart from a charge
// of zero.
TEST_F(TableBillTest, TheOpenTableChargeOfTheHour) {
  Exec("insert into opentable (OT_Id, OT_FromDate, OT_ToDate) values (1,'2026-01-01','2026-12-31')");
  Exec("insert into ot_detail (OT_Id, OTD_FromTime, OTD_ToTime, OTD_Value) values (1,'18:00:00','23:00:00',12.5)");
  const TDateTime day = TDateTime::FromDate(2026, 6, 1);
  EXPECT_DOUBLE_EQ(TBC_Pos::GetOT_Value(*session, day, TDateTime(19 / 24.0)), 12.5);
  EXPECT_DOUBLE_EQ(TBC_Pos::GetOT_Value(*session, day, TDateTime(17 / 24.0)), -1);
  EXPECT_DOUBLE_EQ(TBC_Pos::GetOT_Value(*session, TDateTime::FromDate(2027, 1, 2), TDateTime(19 / 24.0)), -1);
  Exec("delete from ot_detail");
  Exec("delete from opentable");
}

}  // namespace
}  // namespace quenda::test

namespace quenda::test {
namespace {

using CounterBillTest = PosDbTest;

TEST_F(CounterBillTest, CounterBillsAreSavedEditedAndDeleted) {
  session->Options().ShowBillOrderNo = true;
  int kitchens = 0;
  TBC_Pos pos(*session, type, {}, [&] { ++kitchens; });
  pos.SetStorId(1);
  AddLine(pos, 1, 2, 10);
  // Works for one save: the order number starts again at 1, and the save then clears the flag so
  // that the next order does not restart it too.
  pos.ResetOrderNumber = true;
  ASSERT_TRUE(pos.PosSaveBill(false));
  const int bill = pos.bill_id;
  EXPECT_EQ(pos.Mode(), MyInsert);
  EXPECT_FALSE(pos.ResetOrderNumber);
  EXPECT_EQ(Text("select R_ID from pos_bill where bill_id=" + std::to_string(bill)), "1");
  EXPECT_NE(pos.bill_tid(), 0);  // a counter bill is numbered at once
  EXPECT_EQ(kitchens, 1);

  // The controller keeps the bill after saving, so another line and another save change that same
  // bill. Mode tells which kind of save ran last: MyInsert after the first, Myedit after this one.
  AddLine(pos, 2, 1, 5);
  ASSERT_TRUE(pos.PosSaveBill(false));
  EXPECT_EQ(pos.Mode(), Myedit);
  EXPECT_EQ(pos.bill_id, bill);
  EXPECT_EQ(Count("select count(*) from pos_bill_detail where bill_id=" + std::to_string(bill)), 2);

  ASSERT_TRUE(pos.PosDelBill(true, {}));
  EXPECT_EQ(Count("select count(*) from pos_bill where bill_id=" + std::to_string(bill)), 0);
  // The two saves and the deletion each told the kitchens once.
  EXPECT_EQ(kitchens, 3);
}

TEST_F(CounterBillTest, AReturnMarksItsOriginBillsDelivered) {
  auto sale = Controller();
  sale->SetStorId(1);
  sale->SetOperation_Kind(2);
  AddLine(*sale, 1, 1, 10);
  ASSERT_TRUE(sale->PosSaveBill(false));
  const int origin = sale->bill_id;
  const int returns = SaleType([](TDC_bill_type& t) {
    t.WorkasResturn = true;
    t.AllowAmountChangePermssion = true;
  });
  TBC_Pos back(*session, returns);
  back.SetStorId(1);
  AddLine(back, 1, 1, 10);
  // This list is the link between the two bills. Saving a bill whose type works as a return writes
  // the new delivery state to the sale listed here.
  back.BillOriginList().Add(origin);
  ASSERT_TRUE(back.PosSaveBill(false));
  EXPECT_EQ(Text("select Bdel_stat from pos_bill_delivery where bdel_Billid=" + std::to_string(origin)), "5");
}

TEST_F(CounterBillTest, ATypeOfPaymentForTheWholeBill) {
  Exec("insert into paytype (pt_id, pt_name, pt_accid, pt_type, pt_uuid) values (41,'card',23,1,uuid())");
  auto pos = Controller();
  pos->SetStorId(1);
  AddLine(*pos, 1, 2, 10);
  pos->PaymentAddCash(5, 0, 0);
  EXPECT_TRUE(pos->PaymentAddCredit(41, 3, "4111", TDateTime(), "ann"));
  EXPECT_EQ(pos->banklpayinfo().Count(), 2);
  // Choosing a type for the whole bill replaces the payments entered before. The cash 5 and the
  // credit 3 disappear, and one payment of type 41 for the full total takes their place.
  pos->SetPaytype(41);
  ASSERT_EQ(pos->banklpayinfo().Count(), 1);
  EXPECT_EQ(pos->banklpayinfo()[0].pay_typeid(), 41);
  EXPECT_DOUBLE_EQ(pos->banklpayinfo()[0].PayVal(), pos->BillTotal());
  // A payment type that is not in the table is refused with false and not with an exception.
  EXPECT_FALSE(pos->PaymentAddCredit(999, 3, "", TDateTime(), ""));
}

TEST_F(CounterBillTest, ClosingATemporaryTableDeletesTheTable) {
  const int table = TBC_hall::AddTable(*session, hall, 0, "TMP", 0);
  session->Options().AutoDelTempTb = true;
  std::vector<std::tuple<int, int, int>> told;
  auto pos = std::make_unique<TBC_Pos>(*session, type, [&](int a, int b, int c) { told.emplace_back(a, b, c); });
  ASSERT_TRUE(pos->TableLoadBill(table, 0, 0));
  pos->SetTableEditMode(true);
  pos->SetStorId(1);
  AddLine(*pos, 1, 1, 10);
  ASSERT_TRUE(pos->TableSaveBill(false, false));
  bool deleted = false;
  ASSERT_TRUE(pos->TableClose(deleted, 0, 0, 0, "", true));
  // The flag speaks of the table and not of the bill: it is true here although the bill was closed
  // in the usual way, and stays false when an ordinary table is closed.
  EXPECT_TRUE(deleted);
  // The table had a bill: it is only deactivated.
  EXPECT_EQ(Text("select tb_IsActive from tb where TB_ID=" + std::to_string(table)), "N");
  // The last event names the hall and no table, the same form as when a table is added, because
  // the set of tables in the hall has changed.
  EXPECT_EQ(told.back(), std::make_tuple(0, 0, hall));
}

// Kitchen orders queued for the kitchen print server, in a master database that holds the queue.
class KitchenQueueTest : public PosDbTest {
 protected:
  // The base class prepares its databases first; only then is the master database replaced with
  // one that holds the print queue.
  static void SetUpTestSuite() {
    PosDbTest::SetUpTestSuite();
    MasterDb() = MasterDatabase("pos_queue_master");
  }
  // The queue lives in the master database and outlasts a test, so it is emptied each time.
  // Otherwise Printers would also list jobs left by an earlier test.
  void SetUp() override {
    PosDbTest::SetUp();
    session->MConnection().execute_script("delete from info_print");
    TKitPrintServer::SetKitPrinterAsked(true);  // no server service here
  }
  // The printers of the queued jobs, in queue order.
  std::string Printers() {
    // The names are joined by commas in the order the jobs were queued, so "2,1" means that
    // printer 2 was asked first. With no jobs the text is empty.
    return session->MConnection()
        .RunSelect("select group_concat(info_print_printername order by info_print_id) from info_print", Variant(""))
        .ToString();
  }
};

// A counter order goes to the counter's kitchen (hall -1), also on a terminal whose last bill was
// a table's: the hall of that table is not the order's.
TEST_F(KitchenQueueTest, ACounterOrderAfterATableBillGoesToTheCounterKitchen) {
  Exec("delete from res_printer");
  // Both printers take the same material class and differ only in the hall, -1 for the counter and
  // the test's hall for the other. The printer name in the queue therefore shows which hall the
  // order was routed by.
  Exec("insert into res_printer (Printer_id, Isclass, MatClass_Id, tbSec_Id, res_brid) values (1,'Y',1,-1,0),(2,'Y',1," +
       std::to_string(hall) + ",0)");
  auto pos = SavedTableBill(MakeTable("Q1"), {{1, 1, 10}});
  ASSERT_TRUE(pos->TableSaveBill(true, false));
  EXPECT_EQ(Printers(), "2");
  // Leaving edit mode and clearing the controller turns it from the table's bill to a new counter
  // order. The queue is not emptied in between, so the second job is added after the first.
  pos->SetTableEditMode(false);
  pos->Clear(true);
  pos->SetStorId(1);
  AddLine(*pos, 1, 1, 10);
  ASSERT_TRUE(pos->PosSaveBill(true));
  EXPECT_EQ(Printers(), "2,1");
  Exec("delete from res_printer");
}

// With PrintTbbillAtClose a close prints the bill for the guests (print state 3); a bill without
// lines is deleted instead and nothing prints.
TEST_F(KitchenQueueTest, AClosePrintsTheBillUnlessItDeletesIt) {
  session->Options().PrintTbbillAtClose = true;
  ClearLog();
  bool deleted = false;
  auto empty = SavedTableBill(MakeTable("P1"), {{1, 1, 10}});
  empty->bill_detailsList().Clear(true);
  ASSERT_TRUE(empty->TableClose(deleted, 0, 0, 0, "guests", true));
  EXPECT_EQ(Printers(), "");
  auto pos = SavedTableBill(MakeTable("P2"), {{1, 2, 10}});
  ASSERT_TRUE(pos->TableClose(deleted, 0, 0, 0, "guests", true));
  EXPECT_EQ(Printers(), "guests");
  // Only the second close reaches the print, so the log, emptied at the start, holds exactly one
  // row for it.
  EXPECT_EQ(LogRows(1, "rml_billstat=3"), 1);
}

}  // namespace
}  // namespace quenda::test
