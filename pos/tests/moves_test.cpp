/*
 * Runs the moves of table bills through the controller: a whole bill to another table, a merge, a
 * single line, a split and its undoing, with the refusals in between. A test saves its bills
 * through the fixture, performs the operation and reads the bill tables and the activity log by
 * SQL, so most checks see what was stored and not just the controller's memory. The log is cleared
 * after the setup and before the operation, because the row counts cover the whole log table.
 * User, rights and options are changed on the shared session, so the order of those changes
 * against the setup matters.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "bills/model/bill_details_list.h"
#include "pos/tests/pos_fixture.h"

namespace quenda::test {
namespace {

class MovesTest : public PosDbTest {
 protected:
  // Counts stored rows, so two lines of one item count as two.
  int LinesOf(int bill) {
    return Count("select count(*) from pos_bill_detail where bill_id=" + std::to_string(bill));
  }
  // Sums over all lines of the item; the ifnull makes an item without lines read as 0. Gift
  // quantities are not included.
  double AmountOf(int bill, int item) {
    return Num("select ifnull(sum(Amount),0) from pos_bill_detail where bill_id=" + std::to_string(bill) +
               " and Process_Material_ID=" + std::to_string(item));
  }
  TbRec Part(const std::string& client, std::vector<tbmat> items) {
    TbRec r;
    r.Tb_Client = client;
    r.Tb_MAt = std::move(items);
    return r;
  }
};

TEST_F(MovesTest, ABillMovesToAFreeTableKeepingItsId) {
  const int from = MakeTable("F1"), to = MakeTable("F2");
  auto pos = SavedTableBill(from, {{1, 2, 10}});
  const int bill = pos->bill_id;
  ClearLog();
  // The refused move to the bill's own table comes first, so the move below also shows that the
  // controller stays usable after a refusal.
  EXPECT_EQ(ErrCodeOf([&] { pos->TableMoveToOtherTabel(from, 0); }), 1481);
  ASSERT_TRUE(pos->TableMoveToOtherTabel(to, 0));
  EXPECT_EQ(pos->bill_id, bill);
  EXPECT_EQ(Count("select TB_ID from pos_bill where bill_id=" + std::to_string(bill)), to);
  EXPECT_EQ(OpenBills(from), 0);
  // In a row of kind 8, rml_billstat tells the two outcomes apart: 1 for a bill that took the
  // table and kept its id, 2 for a merge.
  EXPECT_EQ(LogRows(8, "rml_billstat=1 and rml_tbid=" + std::to_string(from) + " and rml_newtbid=" +
                           std::to_string(to) + " and rml_newbillid=" + std::to_string(bill)),
            1);
}

// The opposite of a move to a free table: the target's bill survives, the source row is deleted
// and the controller goes on with the target's id.
TEST_F(MovesTest, ABillMovedToABusyTableMergesIntoItsBill) {
  const int from = MakeTable("M1"), to = MakeTable("M2");
  const int target_bill = SavedBillId(to, {{2, 1, 5}});
  auto pos = SavedTableBill(from, {{1, 2, 10}});
  const int source_bill = pos->bill_id;
  ClearLog();
  ASSERT_TRUE(pos->TableMoveToOtherTabel(to, 0));
  EXPECT_EQ(pos->bill_id, target_bill);
  // One line from each bill, of different items. The controller's list is checked as well as the
  // stored lines, since it now has to show the merged bill.
  EXPECT_EQ(pos->bill_detailsList().Count(), 2);
  EXPECT_EQ(LinesOf(target_bill), 2);
  EXPECT_EQ(Count("select count(*) from pos_bill where bill_id=" + std::to_string(source_bill)), 0);
  EXPECT_EQ(OpenBills(from), 0);
  EXPECT_EQ(OpenBills(to), 1);
  EXPECT_EQ(LogRows(8, "rml_billstat=2 and rml_newbillid=" + std::to_string(target_bill)), 1);
}

// A bill without lines is not a merge target: it is deleted and the moving bill keeps its own id.
TEST_F(MovesTest, ABillMovedToATableWithAnEmptyBillTakesItsPlace) {
  const int from = MakeTable("E1"), to = MakeTable("E2");
  const int empty = SavedBillId(to, {});
  auto pos = SavedTableBill(from, {{1, 2, 10}});
  const int bill = pos->bill_id;
  ASSERT_TRUE(pos->TableMoveToOtherTabel(to, 0));
  EXPECT_EQ(pos->bill_id, bill);
  // The empty bill is gone, so the table ends with one bill and the moved one does not count as
  // part of a split.
  EXPECT_FALSE(pos->Isplited);
  EXPECT_EQ(Count("select count(*) from pos_bill where bill_id=" + std::to_string(empty)), 0);
  EXPECT_EQ(Count("select TB_ID from pos_bill where bill_id=" + std::to_string(bill)), to);
  EXPECT_EQ(OpenBills(to), 1);
  EXPECT_EQ(OpenBills(from), 0);
}

TEST_F(MovesTest, AMergeIntoAPrintedBillIsRefusedBeforeAnythingIsWritten) {
  const int from = MakeTable("P1"), to = MakeTable("P2");
  const int target_bill = SavedBillId(to, {{2, 1, 5}});
  // Printing is recorded on the target alone; the source bill stays unprinted and can be saved
  // with the lock option on.
  TDc_bill::IncBillPrintedCount(*session, target_bill, 1, "pos_bill");
  session->Options().User_LockTbAfterPrint = true;
  auto pos = SavedTableBill(from, {{1, 2, 10}});
  const int source_bill = pos->bill_id;
  ClearLog();
  EXPECT_EQ(ErrCodeOf([&] { pos->TableMoveToOtherTabel(to, 0); }), 1403);
  EXPECT_EQ(LinesOf(source_bill), 1);
  EXPECT_EQ(AmountOf(source_bill, 1), 2);
  EXPECT_EQ(LinesOf(target_bill), 1);
  EXPECT_EQ(OpenBills(from), 1);
  EXPECT_EQ(LogRows(8), 0);
  // The controller still holds its own bill and may save it.
  EXPECT_EQ(pos->bill_id, source_bill);
  EXPECT_EQ(pos->tb_id(), from);
  // Had the refused merge already switched the controller to the target's id or table, this save
  // would write there. The amount still being 2 shows the line was not stored twice.
  EXPECT_TRUE(pos->TableSaveBill(false, false));
  EXPECT_EQ(AmountOf(source_bill, 1), 2);
}

TEST_F(MovesTest, ADisabledOrReservedTableTakesNoBill) {
  const int from = MakeTable("X1"), to = MakeTable("X2");
  // Status 2 is what disabling a table stores; it is written directly here, without a table card.
  Exec("update tb set tb_status=2 where TB_ID=" + std::to_string(to));
  auto pos = SavedTableBill(from, {{1, 1, 10}});
  std::vector<std::tuple<int, int, int>> told;
  // Records the arguments in call order, so the comparison below checks the number of calls as
  // well as their values.
  pos->RefreshClientsTables = [&](int a, int b, int c) { told.emplace_back(a, b, c); };
  EXPECT_EQ(ErrCodeOf([&] { pos->TableMoveToOtherTabel(to, 0); }), 1477);
  EXPECT_EQ(OpenBills(from), 1);
  // Once the target table was read the stations hear of the move, also of a refused one.
  EXPECT_EQ(told, (std::vector<std::tuple<int, int, int>>{{to, from, 0}}));
}

TEST_F(MovesTest, OneLineMovesToAnotherTablesBill) {
  const int from = MakeTable("L1"), to = MakeTable("L2");
  const int target_bill = SavedBillId(to, {{2, 1, 5}});
  auto pos = SavedTableBill(from, {{1, 3, 10}});
  const int source_bill = pos->bill_id;
  ClearLog();
  // One piece of three moves: the copy carries the moved quantity.
  TDc_bill_detail& line = pos->bill_detailsList()[0];
  // Changes the line in memory and is not saved. The stored line still holds 3, and the move takes
  // 1 from that, leaving 2 on the source bill.
  line.SetAmount(1);
  ASSERT_TRUE(pos->TableMoveBillDetailToAnotherBill(&line, target_bill, to, 0));
  EXPECT_EQ(AmountOf(target_bill, 1), 1);
  EXPECT_EQ(AmountOf(source_bill, 1), 2);
  // The log carries the moved quantity, 1, and not the 3 the line had.
  EXPECT_EQ(LogRows(9, "rml_newbillid=" + std::to_string(target_bill) + " and rml_Qnt=1"), 1);
}

// Works on line lists in memory; neither bill is saved or opened on a table.
TEST_F(MovesTest, ReducingLinesTakesQuantityThenGiftsFromTheLastLineUp) {
  auto pos = Controller();
  TDc_bill_detail& first = AddLine(*pos, 1, 2, 10);
  TDc_bill_detail& second = AddLine(*pos, 1, 1, 10);
  // Item 1 now has 2 on the first line and 1 plus 1 gift on the second, 4 in all.
  second.SetMat_Gift(1);
  AddLine(*pos, 2, 5, 5);
  auto moved_bill = Controller();
  TDc_bill_detail& moved = AddLine(*moved_bill, 1, 3, 10);
  // Takes 3 from the end: item 2 is passed over, the second line gives its quantity 1 and its gift
  // 1 and is removed, and the first gives the last 1, leaving 1. Taking all quantities before the
  // gifts would leave three lines. The reference to the second line must not be used after this.
  TBC_Pos::ReduceLinesOfItem(pos->bill_detailsList(), moved);
  ASSERT_EQ(pos->bill_detailsList().Count(), 2);  // the second line went whole, gift too
  // Compares addresses: the surviving line is the same object, not a rebuilt copy.
  EXPECT_EQ(&pos->bill_detailsList()[0], &first);
  EXPECT_EQ(first.Amount(), 1);
  EXPECT_EQ(pos->bill_detailsList()[1].Material_ID, 2);
}

TEST_F(MovesTest, ASplitMakesBillsOfOneTableAndUndoingJoinsThem) {
  const int table = MakeTable("S1");
  auto pos = SavedTableBill(table, {{1, 3, 10}, {2, 2, 5}});
  const int bill = pos->bill_id;
  ClearLog();
  TbArr one;
  one.tblist = {Part("alone", {SplitItem(1, 1, 10)})};
  one.Bill_Id = bill;
  one.tbid = table;
  pos->SplitTbl(one, 0);
  EXPECT_EQ(OpenBills(table), 1);  // one part does nothing

  // Copies the bill and table ids; only the parts differ from the single-part split.
  TbArr split = one;
  split.tblist = {Part("ann", {SplitItem(1, 1, 10)}), Part("bob", {SplitItem(1, 2, 10)}),
                  Part("cy", {SplitItem(2, 2, 5)})};
  pos->SplitTbl(split, 0);
  EXPECT_EQ(OpenBills(table), 3);
  // The original bill becomes the first part and keeps its id; the other parts get bills of their
  // own, numbered 2 and 3.
  EXPECT_EQ(Text("select R_ID from pos_bill where bill_id=" + std::to_string(bill)), "1");
  EXPECT_EQ(Text("select group_concat(R_ID order by bill_id) from pos_bill where TB_ID=" + std::to_string(table)),
            "1,2,3");
  // The original keeps the quantities of its own part alone: 1 of the 3 of item 1, and nothing of
  // item 2, which went to the third part.
  EXPECT_EQ(AmountOf(bill, 1), 1);
  EXPECT_EQ(AmountOf(bill, 2), 0);
  EXPECT_EQ(Count("select sum(Person_num) from pos_add_tb inner join pos_bill on pos_bill.bill_id=pos_add_tb.bill_id "
                  "where TB_ID=" + std::to_string(table)),
            3);
  // Here rml_Qnt is the number of parts, not an item quantity.
  EXPECT_EQ(LogRows(6, "rml_Qnt=3"), 1);

  // Without the right nothing is joined.
  session->user().UserID = 5;
  // One character per right, '0' for denied, so user 5 has none of these 800.
  session->user().UserPermissions.Load_Permission(std::string(800, '0'));
  EXPECT_FALSE(pos->UndoSplitTbl(table, 0, 0));
  // Only the id goes back. The denied rights stay loaded and the undo still passes, so user 1 does
  // not depend on them.
  session->user().UserID = 1;
  ASSERT_TRUE(pos->UndoSplitTbl(table, 0, 0));
  EXPECT_EQ(OpenBills(table), 1);
  // Joining does not combine lines of one item: item 1 comes back as lines of 1 and 2 beside the
  // line of item 2, where the bill had two lines before the split.
  EXPECT_EQ(LinesOf(bill), 3);
  EXPECT_EQ(Count("select Person_num from pos_add_tb where bill_id=" + std::to_string(bill)), 3);
  EXPECT_EQ(Text("select R_ID from pos_bill where bill_id=" + std::to_string(bill)), "");
  EXPECT_EQ(LogRows(7), 1);
  EXPECT_FALSE(pos->UndoSplitTbl(table, 0, 0));  // a single bill has nothing to join
}

// On a management table every bill needs notes: a part without a client text is refused before
// the first part is written.
TEST_F(MovesTest, ASplitWithAPartThatMayNotBeSavedWritesNothing) {
  // Built by hand because the fixture's table helper does not set the management flag.
  TDC_TableCard card(*session);
  card.TB_Code = "G1";
  card.TB_SecID = hall;
  card.TB_IsActive = true;
  card.Tb_ismangment = true;
  card.SaveData(MyInsert, true, false, "getnewuuid");
  const int table = card.Tb_ID;
  auto pos = Controller();
  ASSERT_TRUE(pos->TableLoadBill(table, 0, 0));
  pos->SetTableEditMode(true);
  pos->SetStorId(1);
  pos->SetNotes("staff");
  AddLine(*pos, 1, 3, 10);
  ASSERT_TRUE(pos->TableSaveBill(false, false));
  // Switched on after the bill was saved, so it bears on the split alone.
  session->Options().MTb_ForecTbNote = true;
  ClearLog();
  TbArr split;
  // The acceptable part comes first and the one with a blank client second: a check made part by
  // part while writing would find the fault too late. A single space counts as no text.
  split.tblist = {Part("ann", {SplitItem(1, 1, 10)}), Part(" ", {SplitItem(1, 2, 10)})};
  split.Bill_Id = pos->bill_id;
  split.tbid = table;
  EXPECT_EQ(ErrCodeOf([&] { pos->SplitTbl(split, 0); }), 1480);
  EXPECT_EQ(OpenBills(table), 1);
  EXPECT_EQ(Text("select Notes from pos_bill where bill_id=" + std::to_string(pos->bill_id)), "staff");
  EXPECT_EQ(LogRows(6), 0);
}

// A split that leaves out part of the bill deletes lines, one that prices an item anew changes a
// price: the same rights as those line edits, granted by a supervisor when the user lacks them.
TEST_F(MovesTest, ASplitThatDropsOrRepricesLinesNeedsTheLineRights) {
  // User 1 becomes the supervisor whose password the prompt below answers with.
  Exec("update user_permissions set Password='" + TDC_user::TypedPwdForm("boss") + "' where User_Permissions_ID=1");
  // User 5 may do everything with bills of the type, and every line edit but deleting (374) and
  // pricing (401).
  Exec("insert into permission_details (per_type, per_type_det, user_id, permission) values (1," +
       std::to_string(type) + ",5,'" + std::string(100, '1') + "')");
  int asked = 0;
  std::string answer;
  struct Case {
    const char* what;
    std::vector<TbRec> parts;
    int prompts;  // rights asked of a supervisor
  };
  // The bill holds 3 of item 1 at 10 and 2 of item 2 at 5. The first case hands out exactly that,
  // 1+2 and 2. The last drops quantity of both items and reprices one, yet asks twice: once per
  // right, not per line.
  const std::vector<Case> cases = {
      {"all kept", {Part("a", {SplitItem(1, 1, 10)}), Part("b", {SplitItem(1, 2, 10), SplitItem(2, 2, 5)})}, 0},
      {"item 2 dropped", {Part("a", {SplitItem(1, 1, 10)}), Part("b", {SplitItem(1, 2, 10)})}, 1},
      {"item 1 repriced", {Part("a", {SplitItem(1, 1, 8)}), Part("b", {SplitItem(1, 2, 10), SplitItem(2, 2, 5)})}, 1},
      {"both", {Part("a", {SplitItem(1, 1, 8)}), Part("b", {SplitItem(2, 1, 5)})}, 2},
  };
  for (const Case& c : cases) {
    // The round before left user 5 with reduced rights, so the setup goes back to user 1.
    session->user().UserID = 1;
    // The case's index gives codes D0 to D3; a hall's active tables may not share a code.
    const int table = MakeTable(std::string("D") + std::to_string(&c - cases.data()));
    auto pos = SavedTableBill(table, {{1, 3, 10}, {2, 2, 5}});
    const int bill = pos->bill_id;
    // Stands in for the password prompt: an empty answer means nobody grants the right. The
    // counter and the answer are captured by reference, so they must outlive the controller.
    pos->SetClassExternalEvents({}, {}, {}, {}, {}, {}, [&](const std::string&, const std::string&, char) {
      ++asked;
      return answer;
    });
    ClearLog();
    session->user().UserID = 5;
    std::string rights(800, '1');
    // Rights are numbered from 1 and the string from 0, so right 374 sits at index 373.
    rights[374 - 1] = rights[401 - 1] = '0';
    session->user().UserPermissions.Load_Permission(rights);
    TbArr split;
    split.tblist = c.parts;
    split.Bill_Id = bill;
    split.tbid = table;
    if (c.prompts > 0) {
      // Nobody grants it: refused, and nothing written, not even the log row.
      answer.clear();
      EXPECT_EQ(ErrCodeOf([&] { pos->SplitTbl(split, 0); }), 1477) << c.what;
      EXPECT_EQ(OpenBills(table), 1) << c.what;
      EXPECT_EQ(LinesOf(bill), 2) << c.what;
      EXPECT_EQ(LogRows(6), 0) << c.what;
    }
    // Prompts of the refused attempt are not counted. The same controller and bill are then split
    // again, so a refusal must leave both usable.
    asked = 0;
    answer = "boss";
    pos->SplitTbl(split, 7);
    EXPECT_EQ(asked, c.prompts) << c.what;
    EXPECT_EQ(OpenBills(table), 2) << c.what;
    // The supervisor who granted the rights, else the one the caller named.
    EXPECT_EQ(LogRows(6, c.prompts > 0 ? "rml_adminid=1" : "rml_adminid=7"), 1) << c.what;
  }
  session->user().UserID = 1;
}

}  // namespace
}  // namespace quenda::test
