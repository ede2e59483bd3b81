// Item requests, client points, paper-note and paper operation types.
#include "stock/writers/bill_side_writers.h"
#include "stock/writers/document_writers.h"
#include "stock/writers/tests/writers_fixture.h"

namespace quenda::test {
namespace {

// Checks writers that decide for themselves whether a call inserts, merges, updates or deletes, by
// calling them and reading the tables back as one joined string. The returned id is part of the
// contract: it names the row that was written, and 0 reports that a request or condition left no
// new amount or row. Several tests also read the journal, because some rows are journaled only for
// certain origins. The session supplies the user id and the company options, so tests change these
// in place between calls.
class RequiredMatTest : public WritersTest {
 protected:
  void SetUp() override {
    WritersTest::SetUp();
    db().execute_script("delete from required_mat");
  }
  // Item and unit are fixed, so requests built here differ just in amount and store and can merge.
  TRequiredMat Request(double amount, int64_t store) {
    TRequiredMat r;
    r.mat_id = 5;
    r.unit_id = 2;
    r.str_id = store;
    r.amount = amount;
    return r;
  }
  // Each row reads as user:store:amount in id order, so 7:4:8 is user 7, store 4, amount 8.
  std::string Rows() {
    return Text("select group_concat(concat(rm_user_id,':',rm_str_id,':',rm_amount) order by rm_id) from required_mat");
  }
};

TEST_F(RequiredMatTest, RequestsMergeIntoTheUsersOpenRow) {
  // The first request names store 0 and the second store 4, yet both land in one row: the amounts
  // add up to 3 + 5 = 8 and the row takes store 4.
  const int64_t id = insup_required_mat(session(), 1, 0, Request(3, 0));
  EXPECT_EQ(insup_required_mat(session(), 1, 0, Request(5, 4)), id);
  EXPECT_EQ(Rows(), "7:4:8");

  EXPECT_EQ(insup_required_mat(session(), 1, 0, Request(-10, 4)), 0);  // would go below zero
  EXPECT_EQ(Rows(), "7:4:8");

  // The row is backdated so that the next call has something visible to change. A request of
  // amount 0 returns 0 and leaves the amount at 8, but still moves the date to today.
  db().execute_script("update required_mat set rm_date='2000-01-01'");
  EXPECT_EQ(insup_required_mat(session(), 1, 0, Request(0, 4)), 0);
  EXPECT_EQ(Rows(), "7:4:8");
  EXPECT_EQ(Text("select rm_date=curdate() from required_mat"), "1");

  session().user().UserID = 8;  // another user keeps a row of his own
  insup_required_mat(session(), 1, 0, Request(2, 4));
  EXPECT_EQ(Rows(), "7:4:8,8:4:2");
}

TEST_F(WritersTest, ClientPointsOfOriginFourAreJournaledWithTheirUuid) {
  TClientPoints p;
  p.Client_Id = 12;
  p.Point_Num = 2.5;
  p.cp_origin = 4;
  p.cp_date = TDateTime::FromDate(2024, 5, 2);
  // The id 99 is passed on an insert, so the test goes on with the returned id and does not assume
  // that 99 was kept.
  const int64_t id = insup_client_points(session(), false, 99, p);
  const std::string uuid = Text("select cp_uuid from client_points where Client_PointId=" + std::to_string(id));
  ASSERT_EQ(uuid.size(), 36u);
  // A journal entry reads as kind/row id/operation/uuid, with operation 1 for an insert and 2 for
  // an update.
  EXPECT_EQ(JournalRows(), "17/" + std::to_string(id) + "/1/" + uuid);

  // With origin 1 the update is not journaled, so the count below stays at 1. The new point value
  // is stored, while the uuid made at insert survives the one given here.
  p.cp_origin = 1;
  p.Point_Num = 4;
  p.cp_uuid = "ignored on update";
  EXPECT_EQ(insup_client_points(session(), true, id, p), id);
  EXPECT_EQ(Text("select concat(Point_Num,'|',cp_uuid) from client_points where Client_PointId=" + std::to_string(id)),
            "4|" + uuid);
  EXPECT_EQ(Count("transactions_log"), 1);
}

TEST_F(WritersTest, BillPointsFollowTheCompanyPointOptions) {
  db().execute_script("delete from client_points");
  // The company options the session loaded decide.
  TBC_Options& o = session().Options();
  // At 0.01 points per unit of value, a bill of 500 is worth 5 points. Direction -1 credits them
  // (bill 300) and direction 1 takes them back (bill 301).
  o.GroupPointasPerOfBill = true;
  o.SpendPointasPerOfBill = false;
  o.pointperofbill = 0.01;
  o.PointPerOfGift = 2;
  const TDateTime day = TDateTime::FromDate(2024, 1, 9);
  AddClientPointsForBill(session(), 1, 300, day, 12, 500, 0, -1, 0, 4);
  AddClientPointsForBill(session(), 1, 301, day, 12, 500, 0, 1, 0, 4);
  AddClientPointsForBill(session(), 1, 302, day, 0, 500, 0, 1, 0, 4);  // no client
  o.SpendPointasPerOfBill = true;  // gifts are paid for at PointPerOfGift
  // The bill earns 500 * 0.01 = 5 points and its gifts of 10 cost 10 * 2 = 20, which leaves 5 - 20
  // = -15.
  AddClientPointsForBill(session(), 1, 303, day, 12, 500, 10, -1, 0, 4);
  EXPECT_EQ(Text("select group_concat(concat(cp_origin_id,':',Point_Num) order by cp_origin_id) from client_points"),
            "300:5,301:-5,303:-15");
}

TEST_F(WritersTest, PaperOperationTypeGetsItsUuidOnlyInInsertMode) {
  TPaperOperationType t;
  t.Pnop_name = "collect";
  t.Pnop_uuid = "op-1";
  // The mode and the id decide separately: an id of 0 inserts in either mode, but the uuid is
  // written in mode 1 only. Mode 2 with a real id renames the row and leaves op-1 in place.
  const int64_t a = insup_paper_operationType(session(), 1, 0, t);
  const int64_t b = insup_paper_operationType(session(), 2, 0, t);  // new row, but no uuid
  t.Pnop_name = "renamed";
  t.Pnop_uuid = "op-2";
  EXPECT_EQ(insup_paper_operationType(session(), 2, a, t), a);
  // An empty uuid is turned into null and then into a dash, so row b matches whether its column
  // holds null or an empty string.
  EXPECT_EQ(Text("select group_concat(concat(Pnop_name,':',ifnull(nullif(Pnop_uuid,''),'-')) order by Pnop_id) from "
                 "paper_operationType where Pnop_id in (" + std::to_string(a) + "," + std::to_string(b) + ")"),
            "renamed:op-1,collect:-");
}

TEST_F(WritersTest, PaperNoteTypeInsertsWithServerUuidAndUpdatesInPlace) {
  TPaperNoteType t;
  t.pnt_name = "cheque";
  t.pnt_recacc = 30;
  const int64_t id = insup_paper_notetype(session(), 1, 0, t);
  t.pnt_name = "cheque in";
  EXPECT_EQ(insup_paper_notetype(session(), 2, id, t), id);
  EXPECT_EQ(Text("select concat(pnt_name,'|',pnt_recacc,'|',length(paper_notetype_uuid)) from paper_notetype where "
                 "pnt_id=" + std::to_string(id)),
            "cheque in|30|36");
}

TEST_F(WritersTest, PaymentConditionsFollowTheDocumentsTerms) {
  // The condition is identified by its origin and document id, here 2 and 700. That is why the
  // later calls can pass row id 0 and still reach the same row.
  TPaymentCondition pc;
  pc.pc_Orgin = 2;
  pc.pc_Orginid = 700;
  pc.pc_count = 3;
  pc.pc_MaturityDate = TDateTime::FromDate(2024, 8, 1);
  pc.pc_Clientid = 12;
  pc.pc_value = 150.5;
  const int64_t id = insup_payment_conditions(session(), 0, pc);
  ASSERT_GT(id, 0);
  pc.pc_value = 99;
  EXPECT_EQ(insup_payment_conditions(session(), 0, pc), id);  // found by its document
  EXPECT_EQ(Text("select pc_value from payment_conditions where pc_Orginid=700"), "99");
  EXPECT_EQ(Count("transactions_log"), 0);  // only conditions with their own voucher are journaled

  // A count of 0 makes the same call a delete: the stored row goes and 0 is returned.
  pc.pc_count = 0;  // the document no longer has terms
  EXPECT_EQ(insup_payment_conditions(session(), 0, pc), 0);
  EXPECT_EQ(Count("payment_conditions", "pc_Orginid=700"), 0);
}

TEST_F(WritersTest, OwnVoucherConditionIsJournaledUnderTheRowsUuid) {
  TPaymentCondition pc;
  pc.pc_Orgin = 3;
  pc.pc_Orginid = 701;
  // This text is a marker that asks for a generated uuid; the 36 characters checked below show
  // that it was not stored literally.
  pc.pc_uuid = "getnewuuid";
  const int64_t id = insup_payment_conditions(session(), 0, pc);
  const std::string uuid = Text("select pc_uuid from payment_conditions where pc_id=" + std::to_string(id));
  ASSERT_EQ(uuid.size(), 36u);
  // Both journal entries must carry the uuid stored in the row, so the update may not generate a
  // second one.
  insup_payment_conditions(session(), id, pc);
  EXPECT_EQ(JournalRows(), "12/" + std::to_string(id) + "/1/" + uuid + ";12/" + std::to_string(id) + "/2/" + uuid);
}

}  // namespace
}  // namespace quenda::test
