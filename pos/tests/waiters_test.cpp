/*
 * Checks against a test database which waiter a table gets, who may work on an open table, and how
 * a delivery order moves through its states. The cases insert their own waiters and link them to
 * tables, so results rest on those rows and on the server's clock. Bills are saved through a
 * controller and then read back by SQL, which tests the stored rows and not just the object in
 * memory.
 */
#include <gtest/gtest.h>

#include "pos/tests/pos_fixture.h"

namespace quenda::test {
namespace {

class WaitersTest : public PosDbTest {
 protected:
  // A waiter of `table` whose shift starts and ends that many hours from the server's time.
  void Waiter(int id, int table, double start_h, double end_h, const std::string& pwd = "") {
    // The server evaluates this expression, so a difference between its clock and the test
    // machine's cannot shift the result. Hours become whole minutes (1.5 gives 90), and time()
    // drops the date, so a shift near midnight wraps round.
    const auto at = [](double h) { return "time(now() + interval " + std::to_string(int(h * 60)) + " minute)"; };
    Exec("insert into garcon (garcon_ID, garcon_Name, start_Time, end_Time, garcon_pwd, Is_Active) values (" +
         std::to_string(id) + ",'w'," + at(start_h) + "," + at(end_h) + ",'" + pwd + "','Y')");
    // The lookup by table needs this link as well as the waiter's own row.
    Exec("insert into garcontbs values (" + std::to_string(id) + "," + std::to_string(table) + ")");
  }
};

TEST_F(WaitersTest, TheWaiterOnDutyByShift) {
  const int table = MakeTable("W1"), night = MakeTable("W2"), off = MakeTable("W3");
  Waiter(501, table, -1, 1);
  Waiter(502, table, -2, 2);       // two on shift: the higher id
  Waiter(503, night, -1, -2);      // ends before it starts: runs across midnight, on duty now
  Waiter(504, off, 1, 2);          // later today
  EXPECT_EQ(TBC_Pos::CheckGarconforTb(*session, table), 502);
  EXPECT_EQ(TBC_Pos::CheckGarconforTb(*session, night), 503);
  // 0 means that nobody is on duty: waiter 504 is linked to the table, but the shift starts in an
  // hour.
  EXPECT_EQ(TBC_Pos::CheckGarconforTb(*session, off), 0);
}

TEST_F(WaitersTest, OnlyTheBillsWaiterWorksOnAnOpenTable) {
  const int table = MakeTable("G1");
  // Both shifts start five hours from now, so being on duty cannot be what lets these waiters pass
  // below.
  Waiter(601, table, 5, 6, "pw601");
  Waiter(602, table, 5, 6, "pw602");
  auto pos = SavedTableBill(table, {{1, 1, 10}});
  session->Options().User_UseGarsonPwd = true;
  // Any user but 1 will do here, since user 1 passes the check whoever the waiter is, as the last
  // step shows.
  session->user().UserID = 5;
  std::string typed;
  // The last callback answers the password prompt. It captures `typed` by reference, so each
  // assignment below changes the next answer.
  pos->SetClassExternalEvents({}, {}, {}, {}, {}, {}, [&](const std::string&, const std::string&, char) {
    return typed;
  });
  // Nobody identifies: refused.
  EXPECT_EQ(ErrCodeOf([&] { pos->CheckGarsonPermission(1, 0, false, false); }), 1477);
  // A bill without a waiter takes the one who identifies.
  pos->AddTbInfo.garcon_id = 0;
  typed = "pw601";
  EXPECT_TRUE(pos->CheckGarsonPermission(1, 601, false, false));
  // The check itself stores the waiter in the bill, and the steps below depend on 601 staying
  // there.
  EXPECT_EQ(pos->AddTbInfo.garcon_id, 601);
  EXPECT_EQ(pos->GetGarsonId(), 601);
  // Another waiter is refused; the bill's own passes without asking.
  typed = "pw602";
  // The password is right for 602, but the bill now belongs to 601.
  EXPECT_EQ(ErrCodeOf([&] { pos->CheckGarsonPermission(1, 602, false, false); }), 1477);
  // With an empty answer, passing proves that no password was needed.
  typed.clear();
  EXPECT_TRUE(pos->CheckGarsonPermission(1, 601, false, false));
  // A free table only needs a waiter.
  typed = "pw602";
  EXPECT_TRUE(pos->CheckGarsonPermission(0, 0, false, false));
  // The administrator works on any open table.
  session->user().UserID = 1;
  // `typed` still holds 602's password, the same input that was refused above, so only the user id
  // makes the difference.
  EXPECT_TRUE(pos->CheckGarsonPermission(1, 602, false, false));
}

TEST_F(WaitersTest, DeliveryStateNamesAndColours) {
  struct Case {
    int state, term, colour;
  };
  // Names are compared as "T" plus the term number, so state 0 must give "T3727".
  for (const Case& c : {Case{0, 3727, 4227327}, Case{3, 5999, 8701825}, Case{5, 3989, 7795199},
                        Case{8, 9678, 11082945}}) {
    EXPECT_EQ(TBC_Pos::DeliveryStatName(*session, c.state), "T" + std::to_string(c.term));
    EXPECT_EQ(TBC_Pos::DeliveryStatColor(*session, c.state), c.colour);
  }
  // A state without a name gives an empty string and does not throw.
  EXPECT_EQ(TBC_Pos::DeliveryStatName(*session, 4), "");
  EXPECT_EQ(TBC_Pos::DeliveryStatName(*session, 7), "");
  EXPECT_FALSE(TBC_Pos::SetDeliveryStat(*session, 0, 3));
  EXPECT_FALSE(TBC_Pos::MakeBillAsDeliverd(*session, -1, 0, TDateTime(), 5, ""));
}

TEST_F(WaitersTest, ADeliveryOrderAndItsStates) {
  auto pos = Controller();
  pos->SetStorId(1);
  pos->SetOperation_Kind(2);
  const TDateTime requested = TDateTime::FromDateTime(2026, 3, 4, 11, 0, 0);
  // Set before saving, because the saved lines take this as their creation time, which the count
  // below checks.
  pos->DelivryRec.Bdel_requestdatetime = requested;
  AddLine(*pos, 1, 1, 10);
  AddLine(*pos, 2, 1, 5);
  ASSERT_TRUE(pos->PosSaveBill(false));
  // Kept in a local because the controller is released before the state changes are tested.
  const int bill = pos->bill_id;
  EXPECT_EQ(pos->Mode(), MyInsert);
  EXPECT_EQ(Count("select count(*) from pos_bill_detail where Bill_CreateTime='2026-03-04 11:00:00' and bill_id=" +
                  std::to_string(bill)),
            2);
  EXPECT_EQ(Count("select count(*) from pos_bill_delivery where bdel_Billid=" + std::to_string(bill)), 1);
  pos.reset();
  // The column text goes into the SQL as it is, so an expression such as ifnull(...) works too.
  const auto value = [&](const std::string& column) {
    return Text("select " + column + " from pos_bill_delivery where bdel_Billid=" + std::to_string(bill));
  };
  ASSERT_TRUE(TBC_Pos::SetDeliveryStat(*session, bill, 3));
  const std::string approved = value("Bdel_Approveddatetime");
  EXPECT_FALSE(approved.empty());
  EXPECT_EQ(value("Bdel_stat"), "3");
  ASSERT_TRUE(TBC_Pos::SetDeliveryStat(*session, bill, 3));
  EXPECT_EQ(value("Bdel_Approveddatetime"), approved);  // the first approval stays

  const TDateTime when = TDateTime::FromDateTime(2026, 3, 4, 12, 30, 0);
  ASSERT_TRUE(TBC_Pos::MakeBillAsDeliverd(*session, bill, 9, when, 5, "left at door"));
  EXPECT_EQ(value("Bdel_stat"), "5");
  // The first 16 characters end at the minutes, so seconds and fractions do not matter.
  EXPECT_EQ(value("Bdel_Delivereddatetime").substr(0, 16), "2026-03-04 12:30");
  EXPECT_NE(value("ifnull(Bdel_Deliverdatetime,'')").substr(0, 16), "2026-03-04 12:30");  // a driver was given
  EXPECT_NE(Text("select Notes from pos_bill where bill_id=" + std::to_string(bill)).find("left at door"),
            std::string::npos);
}

}  // namespace
}  // namespace quenda::test
