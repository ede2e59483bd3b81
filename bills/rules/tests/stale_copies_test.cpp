// A station's copy of a bill saved or deleted after another station changed the bill: whatever
// that station changed (a column of the header or of a line, a user's own field, the restaurant
// table's row, the client's points, a paper note paid with the bill, the bill itself deleted), the stale save and the stale delete are refused and leave its work
// whole; a copy loaded afterwards saves and deletes. A delete repeated answers false.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "bills/model/bill_detail.h"
#include "bills/model/bill_details_list.h"
#include "bills/rules/tests/rules_fixture.h"
#include "core/types/account_exception.h"
#include "masterdata/custom_fields/custom_field_definition.h"

namespace quenda::test {
namespace {

class StaleCopiesTest : public RulesDbTest {
 protected:
  // Every column of every row a save of the bill writes.
  std::string Stored(int id) {
    const std::string i = std::to_string(id);
    return EveryColumn(db(), {"select * from bill where Bill_ID=" + i,
                              "select * from bill_detail where Bill_ID=" + i + " order by 1",
                              "select * from paper_note where pn_orgin=2 and pn_orginid=" + i + " order by 1",
                              "select * from add_tb where Bill_id=" + i + " order by 1",
                              "select * from client_points where cp_origin=0 and cp_origin_id=" + i + " order by 1",
                              "select m.* from acc_moneymoves m inner join bill on MM_Bn_Id=Bill_Bonds_ID where "
                              "Bill_ID=" + i + " order by 1"});
  }
  std::unique_ptr<TBC_bill> Loaded(Tu_session& s, int id) {
    auto b = std::make_unique<TBC_bill>(s, 0, true, TShowStorListFunc{}, false);
    EXPECT_TRUE(b->LoadBill(id, false, false, true, false, true, true, false, false));
    return b;
  }
  // A delete that writes its recycle copy through the session's connection.
  TDelBillArgs Recycled() {
    TDelBillArgs a;
    a.SendToRecycle = [this] { session->Connection().execute_script("insert into recycle (Tablename) values ('bill')"); };
    return a;
  }
  int Recycled(int before) { return Count("select count(*) from recycle") - before; }
  // A cheque of 5 that the client paid the bill with later.
  int LaterCheque(TBC_bill& b) {
    return b.AddPaperPayment(cheques_, Now().AddDays(30), "V-1", 5, TDateTime(), 0, 0, 0, "", 0, 0, 0, "", "");
  }
  void SetUp() override {
    RulesDbTest::SetUp();
    if (cheques_ != 0) return;
    cheques_ = ChequeType("cheques of stale copies");
    collect_ = CollectToCash("collect of stale copies");
  }
  static inline int cheques_ = 0, collect_ = 0;
};

TEST_F(StaleCopiesTest, AStaleSaveOrDeleteIsRefusedWhateverTheOtherStationChanged) {
  // A field of the bills' own, defined after the stamps of bills were first read.
  TDc_CustomField field(*session);
  field.CustomFields_Name = "delivery terms";
  field.CustomFields_CardID = 2;
  field.CustomFields_Type = 1;
  ASSERT_TRUE(field.SaveData(MyInsert));
  const int type = SaleType([](TDC_bill_type& t) {
    t.IsCashBill = false;
    t.BType_customfields = "-";
  });
  // Without a voucher: a save that keeps the lines writes no new journal rows either.
  const int plain_type = SaleType([](TDC_bill_type& t) {
    t.IsCashBill = false;
    t.BType_customfields = "-";
    t.BType_Has_Bond = false;
  });
  const int other_type = SaleType([](TDC_bill_type& t) { t.IsCashBill = false; });
  using Change = std::function<void(TBC_bill&, Tu_session&)>;
  const auto saved = [](const std::function<void(TBC_bill&)>& change) -> Change {
    return [change](TBC_bill& b, Tu_session&) {
      change(b);
      ASSERT_TRUE(SaveUnchecked(b));
    };
  };
  // A save that keeps the lines as stored (a save of them gives them new ids, which any copy
  // would tell), of a bill without a voucher, writing points when asked.
  const auto kept = [](const std::function<void(TBC_bill&)>& change, bool points = false) -> Change {
    return [change, points](TBC_bill& b, Tu_session&) {
      change(b);
      ASSERT_TRUE(b.SaveData(false, false, false, true, false, points, false, true, false, false));
    };
  };
  const auto line = [&saved](const std::function<void(TDc_bill_detail&)>& change) {
    return saved([change](TBC_bill& b) { change(b.bill_detailsList().GetItem(1)); });
  };
  struct Case {
    const char* what;
    Change change;
    bool cheque = false;  // the bill has a later cheque before both stations load it
    bool deleted = false;
    bool plain = false;  // a bill of the type without a voucher
  };
  const Case cases[] = {
      {"moves the day", saved([](TBC_bill& b) { b.SetMovement_Date(b.Movement_Date().AddDays(4)); })},
      {"changes the type", saved([&](TBC_bill& b) { b.SetBill_Type_ID(other_type); })},
      {"changes the currency and its rate", saved([](TBC_bill& b) {
         b.Setcur_id(2);
         b.SetCur_Equal(3);
       })},
      {"changes the rate", saved([](TBC_bill& b) { b.SetCur_Equal(1.25); })},
      {"changes the cost centre", saved([](TBC_bill& b) { b.SetCC_ID(7); })},
      {"changes the branch", saved([](TBC_bill& b) { b.Setbill_brid(2); })},
      {"changes the notes", saved([](TBC_bill& b) { b.SetNotes("by the second station"); })},
      {"changes a field of its own", kept([](TBC_bill& b) { b.BillCustomFieldsVal()[0].Value = "ex works"; }), false,
       false, true},
      {"names the waiter of the table", kept([](TBC_bill& b) {
         b.AddTbInfo.havetax = true;
         b.AddTbInfo.garcon_id = 2;
       }),
       false, false, true},
      {"posts the client points at the installation's rate", [&kept](TBC_bill& b, Tu_session& s) {
         TBC_Options& o = s.Options();
         o.AutoPostPosBills = o.GroupPointasPerOfBill = true;
         o.pointperofbill = 0.5;
         kept([](TBC_bill&) {}, true)(b, s);
         o.AutoPostPosBills = o.GroupPointasPerOfBill = false;
         o.pointperofbill = 0;
       },
       false, false, true},
      {"changes a line's amount", line([](TDc_bill_detail& l) { l.SetAmount(3); })},
      {"changes a line's price", line([](TDc_bill_detail& l) { l.SetPrice(11); })},
      {"changes a line's specification", line([](TDc_bill_detail& l) { l.SetColorid(3); })},
      {"changes a line's sections", line([](TDc_bill_detail& l) { l.SetMat_col(0, "shelf 4"); })},
      {"changes a line's notes", line([](TDc_bill_detail& l) { l.SetAcc_Notes("fragile"); })},
      {"adds a later cheque", [this](TBC_bill& b, Tu_session&) { ASSERT_GT(LaterCheque(b), 0); }},
      {"collects cheque V-1",
       [this](TBC_bill& b, Tu_session& s) {
         TDC_GetPaper all(s, Count("select pn_id from paper_note where pn_orgin=2 and pn_orginid=" +
                                    std::to_string(b.bill_id)),
                          collect_, 0, "");
         all.SetMaturityDate(s.Connection().NowServer());
         ASSERT_TRUE(all.Save());
       },
       true},
      {"deletes cheque V-1",
       [this](TBC_bill& b, Tu_session& s) {
         TBC_PaperNote note(s);
         note.LoadPaper(Count("select pn_id from paper_note where pn_orgin=2 and pn_orginid=" + std::to_string(b.bill_id)));
         ASSERT_TRUE(note.DeletePaperNot({}, true, true, "getnewuuid", true, true));
       },
       true},
      {"deletes the bill", [](TBC_bill& b, Tu_session&) { ASSERT_TRUE(b.DelBill(TDelBillArgs{})); }, false, true},
  };
  auto one = NewStation(), two = NewStation();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto bill = Sale(c.plain ? plain_type : type, {{1, 2, 10}, {2, 1, 4}});
    bill->Setpay_type(false);
    bill->SetClient(1, 1, false, true);
    ASSERT_TRUE(SaveChecked(*bill));
    if (c.cheque) ASSERT_GT(LaterCheque(*bill), 0);
    const int id = bill->bill_id;
    auto stale_save = Loaded(*one, id), stale_delete = Loaded(*one, id);
    c.change(*Loaded(*two, id), *two);
    const std::string theirs = Stored(id);
    ASSERT_EQ(theirs.empty(), c.deleted);

    // Unchecked: the checks of the currency row would refuse a copy before the lock is reached.
    EXPECT_EQ(ErrCodeOf([&] { SaveUnchecked(*stale_save); }), 1403);
    const int recycle = Count("select count(*) from recycle");
    EXPECT_EQ(ErrCodeOf([&] { EXPECT_FALSE(stale_delete->DelBill(Recycled())); }), c.deleted ? 0 : 1403);
    EXPECT_EQ(Recycled(recycle), 0);
    EXPECT_EQ(Stored(id), theirs);
    if (c.deleted) continue;

    auto fresh = Loaded(*one, id);
    fresh->SetNotes("saved from a fresh copy");
    EXPECT_TRUE(SaveUnchecked(*fresh));
    TDelBillArgs with_cheques = Recycled();
    with_cheques.ForceDelBill = true;  // the bill's cheques go with it without a question
    EXPECT_TRUE(Loaded(*one, id)->DelBill(with_cheques));
    EXPECT_EQ(Count("select count(*) from bill where Bill_ID=" + std::to_string(id)), 0);
  }
}

// What a save never takes from its copy leaves the copy current: another station prints the
// bill, or saves an earlier purchase of its item, whose cost recalculation rewrites the
// costs of the bill's lines.
TEST_F(StaleCopiesTest, APrintOrACostRecalculationLeavesACopyCurrent) {
  auto bill = Sale(SaleType(), {{1, 2, 10}});
  ASSERT_TRUE(SaveChecked(*bill));
  const int id = bill->bill_id;
  auto one = NewStation(), two = NewStation();
  auto copy = Loaded(*one, id);
  const std::string cost = "select group_concat(costbuyprice) from bill_detail where Bill_ID=" + std::to_string(id);
  const std::string before = Text(cost);
  TDc_bill::IncBillPrintedCount(*two, id, 1, "bill");
  two->Options().AutoRetransFer = true;
  TBC_bill purchase(*two, purchase_type_, true, TShowStorListFunc{}, false);
  purchase.SetStorId(1);
  purchase.SetMovement_Date(bill->Movement_Date().AddDays(-1));
  AddLine(purchase, 1, 50, 20);
  ASSERT_TRUE(SaveChecked(purchase));
  EXPECT_NE(Text(cost), before);
  EXPECT_EQ(Count("select bill_printcount from bill where Bill_ID=" + std::to_string(id)), 1);
  copy->SetNotes("saved after the print and the recalculation");
  EXPECT_TRUE(SaveUnchecked(*copy));
}

// The same object deletes its bill twice: the second delete finds nothing, answers false, tells
// the user so, and writes no second recycle copy. A save of the deleted copy is refused.
TEST_F(StaleCopiesTest, ADeleteRepeatedAnswersFalseAndKeepsOneRecycleCopy) {
  auto bill = Sale(SaleType(), {{1, 2, 10}});
  ASSERT_TRUE(SaveChecked(*bill));
  auto loaded = Loaded(*session, bill->bill_id);
  std::vector<std::string> told;
  loaded->SetClassExternalEvents([&](const std::string& text) { told.push_back(text); }, {}, {}, {}, {}, {}, {});
  const int recycle = Count("select count(*) from recycle");
  EXPECT_TRUE(loaded->DelBill(Recycled()));
  EXPECT_TRUE(told.empty());
  EXPECT_FALSE(loaded->DelBill(Recycled()));
  EXPECT_EQ(told, std::vector<std::string>{"T10640"});
  EXPECT_EQ(Recycled(recycle), 1);
  EXPECT_EQ(ErrCodeOf([&] { SaveChecked(*loaded); }), 1403);
  EXPECT_EQ(Stored(bill->bill_id), "");
}

}  // namespace
}  // namespace quenda::test
