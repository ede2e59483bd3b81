// Stored bills: the header routines (numbers and header rows), a bill built by a host and
// written with its lines in one transaction, and loading it back.
#include <gtest/gtest.h>

#include "common/text_util.h"
#include "bills/model/bill_client.h"
#include "bills/model/bill_line_writing.h"
#include "bills/model/bill_origins.h"
#include "bills/model/other_accounts.h"
#include "bills/model/tests/bill_fixture.h"
#include "core/db/query.h"
#include "core/db/transaction.h"

namespace quenda::test {
namespace {

// The values of a call text: what stands between "( " and the output variables, split at the
// commas outside quotes.
std::vector<std::string> CallValues(const std::string& call, const std::string& outputs) {
  // Both markers must occur in the text. The outputs are searched from the end, so the same text
  // inside a value would not cut the list short.
  const size_t start = call.find("( ") + 2, end = call.rfind(outputs);
  std::vector<std::string> values(1);
  bool quoted = false;
  for (size_t i = start; i < end; ++i) {
    const char c = call[i];
    // A quote doubled inside a text flips the state twice, so the commas after it still count as
    // quoted.
    if (c == '\'') quoted = !quoted;
    if (c == ',' && !quoted) values.emplace_back();
    else values.back() += c;
  }
  // An empty last piece is no value; a call without values thus gives an empty list.
  if (!values.empty() && values.back().empty()) values.pop_back();
  return values;
}

// Fixture that saves a bill built in memory and loads it into a second object, so that the tests
// compare what the database holds and not what the first object remembers.
class BillStoreTest : public BillDbTest {
 protected:
  // Writes the header and every line inside one document transaction, as the save does.
  int Save(TDc_bill& b) {
    TTransactionScope tx(db());
    // Must be read before insert_bill gives the bill an id, or a new bill's lines would be written
    // as those of an existing one.
    const bool is_new = b.bill_id == 0;
    TBillHeaderValues v = b.HeaderValues();
    // The id is set before the lines and entries are written, as they refer to it.
    b.bill_id = TDc_bill::insert_bill(*session, b.BillMode(), v, false, false, false, false);
    // The number and R_ID may be settled while the header is written, so they are copied back from
    // the values to the bill.
    b.Setbill_tid(v.bill_tid);
    b.SetR_ID(v.R_ID);
    for (int i = 0; i < b.bill_detailsList().Count(); ++i) WriteBillDetail(b, b.bill_detailsList().GetItem(i), is_new);
    for (int i = 0; i < b.OtherAccountsList().Count(); ++i) {
      const TDC_OtherAccounts& e = b.OtherAccountsList().GetItem(i);
      // Debit and credit are equal only when the entry is empty, since one side clears the other;
      // such an entry is not stored.
      if (e.Madean() == e.Daen()) continue;
      TBillAddMoneyMove row;
      row.bill_id = b.bill_id;
      row.acc_id = e.AccId();
      row.cc_id = e.CCid();
      // One signed value holds both sides: a debit of 100 becomes 100, a credit of 40 becomes -40.
      row.val = e.Madean() - e.Daen();
      row.effect_cost = e.ChangeCost();
      row.date = b.Movement_Date().DateOnly();
      row.racc_id = e.RAccid();
      row.cur_id = e.Curid();
      row.cur_Equal = e.CurRate();
      row.note = e.Note();
      insup_bill_addmmdetails(*session, 1, 0, row, e.ChangeVat());
    }
    // Reached only when no write has thrown, so header, lines and entries are committed together.
    tx.Commit();
    return b.bill_id;
  }
  std::unique_ptr<TDc_bill> Load(int type, int id) {
    auto b = NewBill(type);
    // A failed load is reported but does not end the test; the bill is returned in either case.
    EXPECT_TRUE(b->LoadBill(id, false, false, true, false, true, true, false, false));
    return b;
  }
};

TEST_F(BillStoreTest, CallTextsOfTheRoutines) {
  const std::string number = TDc_bill::GetBillNewIDCall(*session, 4, 1, 0, false, false, TDateTime(), false, 0);
  std::vector<std::string> values = CallValues(number, ",@res);");
  // The count is fixed because the checks below go by position: one more or one fewer argument
  // would shift them.
  ASSERT_EQ(values.size(), 11u);
  // An unset date goes into the call as null, a set one as a quoted day.
  EXPECT_EQ(values[7], "null");
  values = CallValues(TDc_bill::GetBillNewIDCall(*session, 4, 1, 0, false, false, TDateTime::FromDate(2024, 5, 1),
                                                 false, 0),
                      ",@res);");
  EXPECT_EQ(values[7], "'2024-05-01'");

  TBillHeaderValues v;
  // The comma inside the text must not count as a separator; the 66 values below show that it does
  // not.
  v.Notes = "a, b";
  // Status -1 stands for none and is written as null, while 2 is passed on as it is.
  v.bill_status = -1;
  values = CallValues(TDc_bill::InsertBillCall(*session, MyInsert, v, false, false, false, 1, 0, false),
                      ",@resbillid,@resbilltid,@resrid);");
  ASSERT_EQ(values.size(), 66u);
  EXPECT_EQ(values[0], "1");
  EXPECT_EQ(values[44], "null");
  EXPECT_EQ(values[39], "null");
  v.bill_status = 2;
  v.bill_cdatetime = TDateTime::FromDateTime(2024, 5, 1, 8, 30, 0);
  values = CallValues(TDc_bill::InsertBillCall(*session, Myedit, v, false, false, false, 1, 0, false),
                      ",@resbillid,@resbilltid,@resrid);");
  // The first value tells the two kinds of writing apart: 1 for an insert, 0 for an edit.
  EXPECT_EQ(values[0], "0");
  EXPECT_EQ(values[44], "2");
  EXPECT_EQ(values[39], "'2024-05-01 08:30:00'");
}

TEST_F(BillStoreTest, NumbersContinueTheSeriesOfTheNumberingGroup) {
  const int a = MakeType();
  const int b = MakeType();
  TDC_bill_type group(*session);
  group.LoadBillType(b, false);
  // Type b now names type a in its numbering group, so bills of both types share one series.
  group.btype_billnumberingtype = "\"" + std::to_string(a) + "\"";
  group.SaveData(Myedit);
  auto first = NewBill(a, true);
  AddLine(*first, 1, 1, 10);
  Save(*first);
  // Created only after the first bill is saved, because the next number follows from the stored
  // bills: after number 1 it is 2.
  auto second = NewBill(b, true);
  EXPECT_EQ(second->bill_tid(), first->bill_tid() + 1);
  Save(*second);
  EXPECT_EQ(Num("select bill_tid from bill where Bill_ID=" + std::to_string(second->bill_id)), first->bill_tid() + 1);
  // A number not yet used is free even if it leaves a gap; the first bill's own number is taken.
  EXPECT_TRUE(TDc_bill::checkIfBillTIdAvilable(*session, a, first->bill_tid() + 5, 0, 0));
  EXPECT_FALSE(TDc_bill::checkIfBillTIdAvilable(*session, a, first->bill_tid(), 0, 0));
}

TEST_F(BillStoreTest, AHostBuiltSaleReadsBackEqual) {
  const int type = MakeType([](TDC_bill_type& t) {
    // A credit sale, so that the client's account takes the place of the cash account.
    t.IsCashBill = false;
    t.Bill_DisAcc_Acc = 13;
  });
  auto b = NewBill(type, true);
  b->SetClient(1, 0, true, true);
  b->SetStorId(1);
  b->SetNotes("three lines");
  b->SetCC_ID(0);
  b->Create_Date = TDateTime::FromDate(2024, 6, 1);
  struct Item {
    int id;
    double amount, price, discount_per;
  };
  for (const Item& it : {Item{1, 2, 10, 10}, Item{3, 1.5, 40, 0}, Item{2, 25, 5, 0}}) {
    TDc_bill_detail& l = AddLine(*b, it.id, it.amount, it.price);
    if (it.id == 2) {
      // One free piece for every ten sold, so 25 pieces bring 2.
      l.Material_Gift = 1;
      l.Material_Gift_Num = 10;
      // The amount was set before the gift rule was known. Going to 20 and back to 25 makes a real
      // change of amount, so the gift is worked out with the rule in place.
      l.SetAmount(20);
      l.SetAmount(it.amount);
    }
    l.Setbd_dicountper(it.discount_per);
    l.Store_From_ID = 1;
    l.SetAcc_Notes("line " + std::to_string(it.id));
  }
  b->SetBillDiscount(3);
  ASSERT_EQ(b->Client_ID(), 1);
  ASSERT_EQ(b->CashAcc(), 12);  // a credit sale posts to the client's account
  const int id = Save(*b);

  // Loads into a fresh bill, so a value that was not stored cannot pass unnoticed.
  auto r = Load(type, id);
  EXPECT_EQ(r->bill_id, id);
  EXPECT_EQ(r->bill_uuid, b->bill_uuid);
  EXPECT_EQ(r->bill_tid(), b->bill_tid());
  EXPECT_EQ(r->Bill_Type_ID(), type);
  EXPECT_EQ(r->Client_ID(), 1);
  EXPECT_EQ(r->ClientManipulateId(), 1);
  EXPECT_EQ(r->Bill_Madeen_Acc, b->Bill_Madeen_Acc);
  EXPECT_EQ(r->Bill_Dean_Acc, b->Bill_Dean_Acc);
  EXPECT_EQ(r->Movement_Date().DateOnly(), b->Movement_Date().DateOnly());
  EXPECT_EQ(r->Create_Date, b->Create_Date);
  // Allows one second, 1/86400 of a day, because the stored time need not keep fractions of a
  // second.
  EXPECT_NEAR(r->Create_Time.Value(), b->Create_Time.Value(), 1.0 / 86400);
  EXPECT_NEAR(r->Bill_CheckTime().Value(), b->Bill_CheckTime().Value(), 1.0 / 86400);
  EXPECT_EQ(r->pay_type(), b->pay_type());
  EXPECT_EQ(r->Notes(), "three lines");
  EXPECT_EQ(r->cur_id(), 1);
  EXPECT_DOUBLE_EQ(r->Cur_Equal(), 1);
  EXPECT_EQ(r->StorId(), 1);
  EXPECT_EQ(r->per_level(), b->per_level());
  EXPECT_EQ(r->User_ID, b->User_ID);
  EXPECT_EQ(r->Is_Active, b->Is_Active);
  EXPECT_EQ(r->bill_vatstat(), b->bill_vatstat());
  EXPECT_DOUBLE_EQ(r->BillDetialsTotal(), b->BillDetialsTotal());
  EXPECT_DOUBLE_EQ(r->BillDetialsDiscount(), b->BillDetialsDiscount());
  // The total read from the header must agree with the one calculated from the lines and the
  // discount of 3.
  EXPECT_DOUBLE_EQ(r->Total, b->BillTotal());
  ASSERT_EQ(r->bill_detailsList().Count(), 3);
  for (int i = 0; i < 3; ++i) {
    const TDc_bill_detail& s = b->bill_detailsList().GetItem(i);
    const TDc_bill_detail& l = r->bill_detailsList().GetItem(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(l.Bill_Detail_ID, s.Bill_Detail_ID);
    EXPECT_EQ(l.Material_ID, s.Material_ID);
    EXPECT_EQ(l.Unit_ID(), s.Unit_ID());
    EXPECT_DOUBLE_EQ(l.ut_equal(), s.ut_equal());
    EXPECT_DOUBLE_EQ(l.Amount(), s.Amount());
    EXPECT_DOUBLE_EQ(l.Mat_Gift(), s.Mat_Gift());
    EXPECT_DOUBLE_EQ(l.Price(), s.Price());
    EXPECT_DOUBLE_EQ(l.TotalPrice(), s.TotalPrice());
    EXPECT_DOUBLE_EQ(l.bd_dicountper(), s.bd_dicountper());
    EXPECT_DOUBLE_EQ(l.MatDiscount(), s.MatDiscount());
    EXPECT_DOUBLE_EQ(l.NetPrice(), s.NetPrice());
    EXPECT_DOUBLE_EQ(l.costprice(), s.costprice());
    EXPECT_EQ(l.Acc_Notes(), s.Acc_Notes());
    EXPECT_EQ(l.Stor_Id(), 1);
    // The lines come back in the order they were added: items 1, 3 and 2.
    EXPECT_EQ(l.Material_AName, i == 0 ? "item one" : i == 1 ? "dinar item" : "gift item");
  }
  EXPECT_DOUBLE_EQ(r->bill_detailsList().GetItem(2).Mat_Gift(), 2);

  // Repeating the stored bill makes a new, unsaved copy with its own identity and number.
  r->InitForRepeatBill();
  // Id 0 makes the next Save treat the copy as a new bill; the line ids are reset for the same
  // reason.
  EXPECT_EQ(r->bill_id, 0);
  EXPECT_NE(r->bill_uuid, b->bill_uuid);
  EXPECT_EQ(r->bill_tid(), b->bill_tid() + 1);
  EXPECT_EQ(r->bill_detailsList().GetItem(0).Bill_Detail_ID, 0);
  EXPECT_EQ(r->bill_detailsList().Count(), 3);
}

TEST_F(BillStoreTest, AUserLimitedToAStoreLoadsTheLinesThatPassThroughIt) {
  const int type = MakeType();
  auto b = NewBill(type, true);
  b->SetStorId(1);
  struct Row {
    int from, to, delv, delvto;
    // Whether a user limited to store 1 should see the line.
    bool seen;
  } rows[] = {
      {1, 0, 0, 0, true},   // moved out of the user's store
      {2, 0, 0, 1, true},   // moved out of another store, delivered to the user's
      {2, 0, 1, 0, true},   // delivered from the user's store
      {0, 0, 2, 0, true},   // no movement at all
      {2, 0, 0, 0, false},  // another store only
  };
  for (const Row& r : rows) {
    TDc_bill_detail& l = AddLine(*b, 1, 1, 10);
    // The store fields are set directly on the line, replacing whatever the bill's store had given
    // it.
    l.Store_From_ID = r.from;
    l.Store_To_ID = r.to;
    l.bd_delvstor = r.delv;
    l.bd_delvtostor = r.delvto;
  }
  // Saved before the user is limited, so all five lines reach the database.
  const int id = Save(*b);
  // Limits the user to store 1; the list is written with its parentheses.
  session->user().Perm_StorCard = "(1)";
  auto loaded = Load(type, id);
  std::vector<int> seen;
  for (int i = 0; i < loaded->bill_detailsList().Count(); ++i)
    seen.push_back(loaded->bill_detailsList().GetItem(i).Bill_Detail_ID);
  std::vector<int> want;
  for (int i = 0; i < 5; ++i)
    if (rows[i].seen) want.push_back(b->bill_detailsList().GetItem(i).Bill_Detail_ID);
  // Compares ids in order: the first four lines must come back, without the fifth, which touches
  // only store 2.
  EXPECT_EQ(seen, want);
}

}  // namespace
}  // namespace quenda::test
