// Bills made from origin bills: the open quantities of the origins (from a stand-in of the
// reference follow-up engine that fills remainbillamt_TEMP with given rows), closing origins,
// moving links, grouping serial lines, store defaults of a branch and the client setter.
#include <gtest/gtest.h>

#include "bills/model/bill_hooks.h"
#include "bills/model/bill_origins.h"
#include "bills/model/tests/bill_fixture.h"
#include "core/db/query.h"

namespace quenda::test {
namespace {

// One open origin line as the engine reports it.
struct OpenRow {
  std::string guid;
  // The bill id also yields the bill_uuid of the row, so bill 8 is reported as "u8".
  int bill_id, line_id, item;
  // Quantity not yet used up by other bills; it becomes subMat in the result.
  double open;
};

// Fixture that replaces the reference report engine. A test fills rows with what the origins still
// have open; when the model asks for a report, the engine hands it a script that produces just
// those rows, and the request is kept for later checks.
class BillReferencesTest : public BillDbTest {
 protected:
  void SetUp() override {
    BillDbTest::SetUp();
    rows.clear();
    SetRefReportEngine(
        [this](TQuery& q, Tu_session&, const TRefReportRequest& r) {
          // Keeps the request, so that a test can check the filter and the table name the model
          // asked for.
          requests.push_back(r);
          // Only sets the text of the query; it is not run here.
          q.SQL().SetText(Script(r));
        },
        [](Tconnection& c) {
          c.RunCommand("drop temporary table if exists tblsubbills");
        });
  }
  void TearDown() override {
    // The installed engine holds a pointer to this fixture, so it has to be removed before the
    // fixture is destroyed.
    SetRefReportEngine({}, {});
    BillDbTest::TearDown();
  }
  // The stand-in engine: the given rows as remainbillamt_TEMP, or as the result rows.
  std::string Script(const TRefReportRequest& r) const {
    // Joins the rows into one select. The casts fix the column types, because create table as
    // select takes them over and a memory table cannot hold text or blob columns.
    std::string select;
    for (const OpenRow& o : rows) {
      if (!select.empty()) select += " union all ";
      select += "select cast('" + o.guid + "' as char(40)) as RecordGuid, cast('u" + std::to_string(o.bill_id) +
                "' as char(40)) as bill_uuid, " + std::to_string(o.bill_id) + " as bill_id, " +
                std::to_string(o.line_id) + " as orgindetid, " + std::to_string(o.item) +
                " as mid1, cast('N' as char(1)) as ispr1, 0 as orginhasstor, cast('' as char(40)) as m_sn, "
                "date('1899-12-30') as expd, 0 as delvstor, cast(" +
                std::to_string(o.open) +
                " as double) as subMat, cast(0 as double) as subMatJustGift, cast(-1 as double) as "
                "subStatistics_Amount, cast(0 as double) as m_length, cast(0 as double) as m_width, "
                "cast(0 as double) as m_height, cast(0 as double) as m_count, cast(10 as double) as Price, "
                "cast('' as char(10)) as Acc_Notes";
    }
    // With no open rows the select still has to be valid and name the columns; the false condition
    // makes it return nothing.
    if (select.empty()) select = "select cast('' as char(40)) as RecordGuid, 0 as subMat, 0 as orginhasstor from dual where 1=0";
    // tblsubbills is created anew on each run and holds a row only when a bill made from the
    // origin is meant to remain.
    std::string script = "drop temporary table if exists tblsubbills;\ncreate temporary table tblsubbills (id int) "
                         "engine=memory;\n" + std::string(has_sub_bills ? "insert into tblsubbills values (1);\n" : "");
    // Without a table name the rows are the result of the last select; with one they are stored in
    // that temporary table and the script returns no rows.
    if (r.SaveResultToTempTableName.empty()) return script + select;
    return script + "drop temporary table if exists " + r.SaveResultToTempTableName + ";\ncreate temporary table " +
           r.SaveResultToTempTableName + " engine=memory as " + select + ";";
  }
  int ReturnType() {
    return MakeType([](TDC_bill_type& t) {
      t.BType_iO = 1;
      t.WorkasResturn = true;
    });
  }
  // Amounts in line order, so a comparison checks splitting, dropping and order at once.
  static std::vector<double> Amounts(const TDc_bill& b) {
    std::vector<double> out;
    for (int i = 0; i < b.bill_detailsList().Count(); ++i) out.push_back(b.bill_detailsList().GetItem(i).Amount());
    return out;
  }

  std::vector<OpenRow> rows;
  std::vector<TRefReportRequest> requests;
  bool has_sub_bills = false;
};

TEST_F(BillReferencesTest, AReturnIsCutToWhatTheOriginStillHasOpen) {
  const int type = ReturnType();
  rows = {{"g1", 8, 1, 1, 4}};  // sold 8, 4 returned before
  auto check = NewBill(type);
  check->BillOriginList().Add(8);
  AddLine(*check, 1, 5, 10);
  IntArray refs;
  // The second argument asks for a check only: 5 are returned but 4 are open, so the call throws
  // 1311 and does not cut the line.
  EXPECT_EQ(ErrCodeOf([&] { check->CheckReturnedAmmounts(refs, true, true, false, false); }), 1311);
  // A check splits the line over what the origin covers, and refuses over the rest.
  EXPECT_EQ(Amounts(*check), (std::vector<double>{4, 1}));

  auto cut = NewBill(type);
  cut->BillOriginList().Add(8);
  AddLine(*cut, 1, 5, 10);
  AddLine(*cut, 2, 1, 5);  // in no origin: dropped
  // Without the check the line is cut from 5 to 4 and the call succeeds.
  EXPECT_TRUE(cut->CheckReturnedAmmounts(refs, false, false, false, false));
  EXPECT_EQ(Amounts(*cut), std::vector<double>{4});
  // refs was already passed to the refused call above, yet it ends with a single 8.
  EXPECT_EQ(refs, IntArray{8});
  // The remaining line is linked to its origin by the uuid that the engine reported.
  EXPECT_EQ(cut->bill_detailsList().GetItem(0).bd_Ref_uuid(), "u8");
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.back().OrginBillIdFilter, "8");
  EXPECT_EQ(requests.back().SaveResultToTempTableName, "remainbillamt_TEMP");
}

TEST_F(BillReferencesTest, ALineOverTwoOriginRowsIsSplit) {
  const int type = MakeType();
  rows = {{"g1", 9, 2, 1, 6}, {"g2", 9, 1, 1, 7}};  // the newest origin line first
  auto b = NewBill(type);
  b->BillOriginList().Add(9);
  AddLine(*b, 1, 10, 10);
  IntArray refs;
  // 10 pieces are spread over the rows in the order the engine gives them: 6 from the first, which
  // uses it up, and the remaining 4 from the 7 of the second.
  EXPECT_TRUE(b->CheckReturnedAmmounts(refs, false, false, false, false));
  EXPECT_EQ(Amounts(*b), (std::vector<double>{6, 4}));
}

TEST_F(BillReferencesTest, ClosingOriginsFollowsTheEngine) {
  // Status 0 is an open bill, 1 a closed one.
  Exec("insert into bill (Bill_ID, Bill_Type_ID, bill_status, bill_uuid) values (31, 1, 0, uuid())");
  TDC_BillOriginList origins(*session);
  origins.Add(31);
  origins.CheckRefrenceifClosed(true, MyInsert);  // nothing open: closed
  EXPECT_EQ(Num("select bill_status from bill where bill_id=31"), 1);
  // Imitates deleting a bill: its origins now stand only in the old list, and that is where MyDel
  // finds bill 31.
  origins.CopyOriginListtoOldOriginList();
  origins.clearOrgins();
  origins.CheckRefrenceifClosed(true, MyDel);  // deleted, and no bill left made from it
  EXPECT_EQ(Num("select bill_status from bill where bill_id=31"), 0);
  // Still nothing open, but now a bill made from the origin remains, so the origin is closed and
  // not reopened.
  has_sub_bills = true;
  origins.CheckRefrenceifClosed(true, MyDel);
  EXPECT_EQ(Num("select bill_status from bill where bill_id=31"), 1);
  rows = {{"g1", 31, 1, 1, 2}};
  // The list was emptied above, so the origin has to be added again. Two pieces are open now, and
  // an insert reopens the bill.
  origins.Add(31);
  origins.CheckRefrenceifClosed(true, MyInsert);
  EXPECT_EQ(Num("select bill_status from bill where bill_id=31"), 0);
  Exec("delete from bill where bill_id=31");
}

TEST_F(BillReferencesTest, OriginListTextsAndLinks) {
  TDC_BillOriginList origins(*session);
  origins.Add(4);
  // Zero is no bill and is not taken into the list, nor is the second 4 below; only 4 and 9
  // remain.
  origins.Add(0);
  origins.Add(9);
  origins.Add(4);
  EXPECT_EQ(origins.GetBillOriginAsString(true), "\"4\",\"9\"");
  // The order does not matter, but both sides must hold the same ids: a list with only "9" fails
  // below.
  EXPECT_TRUE(origins.CheckIfOriginMatchList({"9", "4"}));
  EXPECT_FALSE(origins.CheckIfOriginMatchList({"9", "x"}));
  EXPECT_FALSE(origins.CheckIfOriginMatchList({"9"}));
  // An index beyond the old origins gives 0.
  EXPECT_EQ(origins.GetBillOldOrigin(5), 0);

  Exec("delete from bill_references; insert into bill_references values (null,10,20),(null,11,20),(null,10,21)");
  // Moving 10>20 to origin 11 would repeat the existing 11>20, so one link is left for bill 20;
  // 10>21 simply becomes 11>21.
  origins.ReDirectRealtedBillToBillID(10, 11);
  EXPECT_EQ(Text("select group_concat(concat(billref_orginbillid,'>',billref_subbillid) order by billref_subbillid) "
                 "from bill_references"),
            "11>20,11>21");
  // Writes one link for each origin in the list, here 4 and 9.
  origins.AddTODB(30, true);
  EXPECT_EQ(Num("select count(*) from bill_references where billref_subbillid=30"), 2);
  Exec("delete from bill_references");
}

TEST_F(BillReferencesTest, SerialLinesGroupAndComeBackInOrder) {
  auto b = NewBill(MakeType());
  for (const char* sn : {"A1", "A2", "A3"}) {
    TDc_bill_detail& l = AddLine(*b, 4, 1, 100);
    // Marks the line as one of a serial item, which the grouping works on.
    l.material_hassn = true;
    l.Setm_sn(sn);
  }
  b->groupMatbySn(true);
  ASSERT_EQ(b->bill_detailsList().Count(), 1);
  // Used only up to the ungrouping below, which rebuilds the lines and may free this one.
  const TDc_bill_detail& group = b->bill_detailsList().GetItem(0);
  EXPECT_EQ(group.m_sn(), "A1-A2-A3");
  EXPECT_DOUBLE_EQ(group.Amount(), 3);
  // The group remembers its three serials, so they can become lines again.
  EXPECT_EQ(group.SnList->Count(), 3);
  b->groupMatbySn(false);
  ASSERT_EQ(b->bill_detailsList().Count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(b->bill_detailsList().GetItem(i).m_sn(), "A" + std::to_string(i + 1));
}

// A line of the serial item without a serial between two serial lines only stays out of the
// group; a line of another item closes the run.
TEST_F(BillReferencesTest, OnlyAnotherItemClosesARunOfSerialLines) {
  struct Case {
    // Item of the middle line: 4 is the serial item itself, 1 another item. In the first case A1
    // and A2 join across it and it follows the group; in the second the three lines stay as they
    // are.
    int middle_item;
    std::vector<std::string> grouped;  // serial numbers of the lines after grouping
  } cases[] = {{4, {"A1-A2", ""}}, {1, {"A1", "", "A2"}}};
  for (const Case& c : cases) {
    auto b = NewBill(MakeType());
    const std::pair<int, const char*> lines[] = {{4, "A1"}, {c.middle_item, ""}, {4, "A2"}};
    for (const auto& [item, sn] : lines) {
      TDc_bill_detail& l = AddLine(*b, item, 1, 100);
      l.material_hassn = item == 4;
      l.Setm_sn(sn);
    }
    b->groupMatbySn(true);
    std::vector<std::string> serials;
    for (int i = 0; i < b->bill_detailsList().Count(); ++i) serials.push_back(b->bill_detailsList().GetItem(i).m_sn());
    EXPECT_EQ(serials, c.grouped) << c.middle_item;
  }
}

TEST_F(BillReferencesTest, TheStoreOfABranch) {
  Exec("insert into storage (Storage_ID, Storage_Name, Storage_father_ID, storage_uuid) values "
       "(3,'three',0,uuid()),(4,'four',0,uuid());"
       "insert into comp_branchs (br_id, br_name, br_fatherid, br_sotre, br_uuid) values (7,'seven',0,'\"3\",\"4\"',uuid())");
  // The branch rules apply only when the session has branches, hence the count.
  session->Branch()->br_count = 1;
  struct Case {
    // Branch 7 owns stores 3 and 4. Store 4 is its own and stays; 9 is not, so the type's store 3
    // is taken; when the type's store 8 is foreign too, the branch's first store 3 is used.
    int current, type_store, expected;
  } cases[] = {{4, 3, 4}, {9, 3, 3}, {9, 8, 3}};
  for (const Case& c : cases)
    EXPECT_EQ(TDc_bill::GetDefStorForBransh(*session, c.current, 7, c.type_store), c.expected) << c.current;
  session->Branch()->br_count = 0;
  EXPECT_EQ(TDc_bill::GetDefStorForBransh(*session, 9, 7, 3), 9);  // no branches: the store stays
  Exec("delete from comp_branchs where br_id=7; delete from storage where Storage_ID in (3,4)");
}

TEST_F(BillReferencesTest, SettingTheSameClientAgainDoesNothing) {
  auto b = NewBill(MakeType());
  EventLog log;
  log.Attach(*b);
  b->SetClient(1, 0, false, true);
  EXPECT_EQ(b->Client_ID(), 1);
  EXPECT_EQ(log.Count(64), 1);
  b->SetClient(1, 0, false, true);
  // A different second argument does not make it a change either, so event 64 is still counted
  // once.
  b->SetClient(1, 1, false, true);
  EXPECT_EQ(log.Count(64), 1);
}

TEST_F(BillReferencesTest, TheClientDiscountAndTheStoreReachTheLines) {
  Exec("update client set Client_DisAcc_Acc=5 where Client_ID=1");
  auto b = NewBill(MakeType([](TDC_bill_type& t) { t.BType_Def_Store = 1; }));
  b->SetClient(1, 0, false, false);
  TDc_bill_detail& five = AddLine(*b, 1, 1, 10);
  // 5 equals the client's own discount, so this line counts as discounted by the client, while the
  // 7 below counts as given by hand.
  five.Setbd_dicountper(5);
  TDc_bill_detail& seven = AddLine(*b, 1, 1, 10);
  seven.Setbd_dicountper(7);
  seven.SetStor_Id(2);
  EventLog log;
  log.Attach(*b);
  // The client's percentage moves from 5 to 10 and takes along only the line that carried 5.
  b->SetClientDiscountPercent(10);
  EXPECT_DOUBLE_EQ(five.bd_dicountper(), 10);
  EXPECT_DOUBLE_EQ(seven.bd_dicountper(), 7);
  EXPECT_EQ(log.Count(65), 1);

  five.SetStor_Id(1);
  b->SetStorId(2);  // the lines of the old store follow the bill
  EXPECT_EQ(five.Stor_Id(), 2);
  EXPECT_EQ(five.Stor_Name(), "second");
  // The second line was put into store 2 by hand, but that is now the bill's store, so it moves
  // along to 1 too.
  b->SetStorId(1);
  EXPECT_EQ(five.Stor_Id(), 1);
  EXPECT_EQ(seven.Stor_Id(), 1);
  Exec("update client set Client_DisAcc_Acc=0 where Client_ID=1");
}

}  // namespace
}  // namespace quenda::test
