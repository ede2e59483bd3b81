// What the bill model reads from bills saved through the bill object: the purchase price of a
// serial number, a reference load of a stored bill, the store of a loaded bill, a load that hides
// items, a return reloaded in net prices, a saved rounding, the extra accounts, the lines' common
// discount and a delegate's credit limit.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "bills/model/bill_details_load_p.h"
#include "bills/model/other_accounts.h"
#include "admin/users/editing_list.h"
#include "bills/rules/tests/rules_fixture.h"
#include "core/db/db_error.h"
#include "session/base/options.h"
#include "vouchers/bc_bond.h"
#include "vouchers/journal_tags.h"

namespace quenda::test {
namespace {

class SavedBillReadsTest : public RulesDbTest {
 protected:
  // The stored bill `id` opened as it stands in a new bill of `type`.
  std::unique_ptr<TDc_bill> Opened(int type, int id) {
    auto b = NewBill(type);
    EXPECT_TRUE(b->LoadBill(id, false, false, true, false, true, true, false, false));
    return b;
  }
};

TEST_F(SavedBillReadsTest, ASerialNumberedItemSellsAtItsPurchasePriceWithTheMargin) {
  const int purchase = SaleType([](TDC_bill_type& t) {
    t.BType_iO = 1;
    t.BType_Madeen_Acc = 20;
    t.BType_Daen_Acc = 10;
  });
  auto b = Sale(purchase, {{4, 1, 200}});
  b->SetMovement_Date(TDateTime::FromDate(2024, 1, 10));
  TDc_bill_detail& l = b->bill_detailsList().GetItem(0);
  l.Setm_sn("SN1");
  l.Store_To_ID = 1;
  ASSERT_TRUE(SaveUnchecked(*b));
  ASSERT_EQ(Count("select count(*) from bill_detail where m_sn='SN1' and Bill_ID=" + std::to_string(b->bill_id)), 1);
  session->Options().UseSnBuyPrice = true;
  session->Options().SnPriceMargin = 10;
  TDc_bill::TItemPriceArgs a;
  a.Prtype = 1;
  a.MatId = 4;
  a.unitId = 4;
  a.Curid = 1;
  a.CurEqual = 1;
  a.Sn = "SN1";
  EXPECT_DOUBLE_EQ(TDc_bill::GetDefaultItemPriceForBill(*session, a), 220);
  a.Prtype = 0;
  EXPECT_DOUBLE_EQ(TDc_bill::GetDefaultItemPriceForBill(*session, a), 80);
}

TEST_F(SavedBillReadsTest, AReferenceLoadWithoutOriginItemsTakesNoLine) {
  const int origin_type = SaleType();
  const int type = SaleType([](TDC_bill_type& t) { t.BType_refloadbillitems = false; });
  auto saved = Sale(origin_type, {{1, 3, 10}});
  ASSERT_TRUE(SaveChecked(*saved));
  const int origin = saved->bill_id;
  auto b = NewBill(type);
  TBillLineQueryArgs args;
  args.BillId = origin;
  args.JustReload = args.FillForRefrence = true;
  TQuery q(&db());
  BuildBillLineQuery(*session, *b, args, q);
  EXPECT_NE(q.SQL().Text().find("and Bill_detail.Bill_Detail_ID=-1"), std::string::npos);
  b->BillOriginList().Add(origin);
  EXPECT_TRUE(b->LoadBill(0, false, false, true, true, true, true, false, false));
  EXPECT_EQ(b->bill_detailsList().Count(), 0);
  // The same load with origin items takes the line.
  auto with_items = NewBill(origin_type);
  with_items->BillOriginList().Add(origin);
  with_items->LoadBill(0, false, false, true, true, true, true, false, false);
  EXPECT_EQ(with_items->bill_detailsList().Count(), 1);
}

// A loaded bill's store is the one its lines share; lines in several stores give the type's
// default store when it has one, else the first line's store.
TEST_F(SavedBillReadsTest, ALoadedBillTakesTheStoreItsLinesShare) {
  const struct {
    int default_store;
    std::vector<int> line_stores;
    int loaded;
  } cases[] = {{0, {2, 2}, 2}, {0, {2, 1}, 2}, {1, {2, 2}, 2}, {1, {2, 1}, 1}};
  for (const auto& c : cases) {
    const int type = SaleType([&](TDC_bill_type& t) { t.BType_Def_Store = c.default_store; });
    auto saved = NewRulesBill(type);
    for (int store : c.line_stores) AddLine(*saved, 1, 1, 10).SetStor_Id(store);
    ASSERT_TRUE(SaveChecked(*saved));
    auto loaded = NewRulesBill(type);
    loaded->SetStorId(0);
    ASSERT_TRUE(loaded->LoadBill(saved->bill_id, false, false, true, false, true, true, false, false));
    EXPECT_EQ(loaded->StorId(), c.loaded) << "default " << c.default_store << " first line in " << c.line_stores[0]
                                          << " second in " << c.line_stores[1];
  }
}

TEST_F(SavedBillReadsTest, HiddenItemsAreLeftOutAndFlaggedOnAPlainLoad) {
  const int type = SaleType();
  auto saved = Sale(type, {{5, 1, 7}, {1, 1, 10}});
  ASSERT_TRUE(SaveUnchecked(*saved));
  const int stored = saved->bill_id;
  ASSERT_EQ(Count("select count(*) from bill_detail where Bill_ID=" + std::to_string(stored)), 2);
  session->user().per_level = 0;  // item 5 is of level 3
  auto plain = NewBill(type);
  EXPECT_TRUE(plain->LoadBill(stored, false, false, true, false, true, true, false, false));
  EXPECT_EQ(plain->bill_detailsList().Count(), 1);
  EXPECT_TRUE(plain->HaveHiddenItems());
  auto reload = NewBill(type);
  reload->LoadBill(stored, true, false, true, false, true, true, false, false);
  EXPECT_EQ(reload->bill_detailsList().Count(), 1);
  EXPECT_FALSE(reload->HaveHiddenItems());
}

TEST_F(SavedBillReadsTest, AReturnReloadsTheSalesNetPriceAsADiscountOrAnAddition) {
  const int sale = SaleType([](TDC_bill_type& t) {
    t.Bill_DisAcc_Acc = 13;
    t.Bill_AddAcc_Acc = 14;
  });
  const int ret = ReturnTypeFrom(sale);
  session->Options().LoadReturnsInNetPrice = true;
  // A bill discount or addition of 4 over two pieces at 10 leaves each piece's net price at 8 or 12.
  struct Case {
    double bill_discount, bill_add, cost, discount, percent, addition;
  };
  for (const Case& c : {Case{4, 0, 8, 4, 20, 0}, Case{0, 4, 12, 0, 0, 4}}) {
    auto saved = Sale(sale, {{1, 2, 10}});
    saved->SetBillDiscount(c.bill_discount);
    saved->SetBillAdd(c.bill_add);
    ASSERT_TRUE(SaveChecked(*saved));
    const int stored = saved->bill_id;
    ASSERT_DOUBLE_EQ(Num("select costprice from bill_detail where Bill_ID=" + std::to_string(stored)), c.cost);
    auto b = NewBill(ret);
    ASSERT_TRUE(b->LoadBill(stored, true, false, true, false, true, true, false, false));
    ASSERT_EQ(b->bill_detailsList().Count(), 1);
    const TDc_bill_detail& l = b->bill_detailsList().GetItem(0);
    EXPECT_DOUBLE_EQ(l.Price(), 10);
    EXPECT_DOUBLE_EQ(l.MatDiscount(), c.discount) << c.cost;
    EXPECT_DOUBLE_EQ(l.bd_dicountper(), c.percent) << c.cost;
    EXPECT_DOUBLE_EQ(l.MatAdd(), c.addition) << c.cost;
    EXPECT_EQ(b->bill_id, 0) << "a reload keeps the bill's own identity";
  }
}

TEST_F(SavedBillReadsTest, ASavedRoundingBecomesTheBillsRoundingDifference) {
  // Rounded down to the half: 10.25 of goods and 6 of freight come to 16. No voucher and no
  // accounts of its own: the bill is saved before its type has any.
  const int type = SaleType([](TDC_bill_type& t) {
    t.BType_Has_Bond = false;
    t.BType_Madeen_Acc = t.BType_Daen_Acc = 0;
    t.Bill_DisAcc_Acc = 13;
    t.Bill_AddAcc_Acc = 15;
    t.BillRounding = true;
    t.RoundToCust = true;
    t.BillRoundValue = 0.5;
  });
  auto saved = Sale(type, {{1, 1, 10.25}});
  TDC_OtherAccounts& added = saved->OtherAccountsList().Add(false, nullptr);
  added.SetAccId(15);
  added.SetDaen(6);
  added.SetChangeCost(true);
  added.SetChangeVat(false);
  ASSERT_TRUE(SaveChecked(*saved));
  const std::string id = std::to_string(saved->bill_id);
  ASSERT_EQ(Count("select count(*) from bill_addmmdetails where bamm_origin=-5 and bamm_acc_id=13 and bamm_bill_id=" +
                  id),
            1);
  ASSERT_EQ(Count("select count(*) from bill where Bill_Bonds_ID=0 and Bill_Madeen_Acc=0 and Bill_Dean_Acc=0 and "
                  "Bill_ID=" + id),
            1);

  TDC_bill_type accounts(*session);
  accounts.LoadBillType(type, false);
  accounts.BType_Madeen_Acc = 10;
  accounts.BType_Daen_Acc = 11;
  accounts.SaveData(Myedit);
  TDc_bill::ClearCachBillType();

  auto b = Opened(type, saved->bill_id);
  EXPECT_EQ(b->Bill_Madeen_Acc, 10) << "a bill without voucher and accounts shows its type's";
  EXPECT_EQ(b->Bill_Dean_Acc, 11);
  EXPECT_DOUBLE_EQ(b->BillRoundVal(), -0.25);
  ASSERT_EQ(b->OtherAccountsList().Count(), 1) << "the rounding row is no extra account";
  const TDC_OtherAccounts& freight = b->OtherAccountsList().GetItem(0);
  EXPECT_EQ(freight.AccId(), 15);
  EXPECT_DOUBLE_EQ(freight.Daen(), 6);
  EXPECT_TRUE(freight.ChangeCost());
  EXPECT_FALSE(freight.ChangeVat());
  EXPECT_EQ(freight.AccName(), "15 freight");
  // The freight, the type's addition account, is the bill's addition: 10.25 + 6 - 0.25.
  EXPECT_DOUBLE_EQ(b->BillTotal(), 16);
}

// Two equal freight entries are stored as two rows and come back as one entry holding both: on
// the bill's own cost centre (which an entry keeps as none), and in the basic currency on a bill
// in another currency.
TEST_F(SavedBillReadsTest, EqualExtraAccountRowsLoadAsOneEntry) {
  const struct {
    const char* what;
    std::function<void(TDc_bill&)> shape;
    int currency;
    const char* stored;
  } cases[] = {{"on the bill's cost centre", [](TDc_bill& b) { b.SetCC_ID(7); }, 0, "bamm_cc_id=7"},
               {"in the basic currency", [](TDc_bill& b) { b.Setcur_id(2); }, 1, "bamm_cur_id=1"}};
  const int type = SaleType([](TDC_bill_type& t) { t.CC_const4goods = true; });
  for (const auto& c : cases) {
    auto saved = NewRulesBill(type, false);
    c.shape(*saved);
    AddLine(*saved, 1, 1, 50);
    for (double v : {6.0, 3.0}) {  // 2 and 1 in currency 2
      TDC_OtherAccounts& freight = saved->OtherAccountsList().Add(false, nullptr);
      freight.SetAccId(15);
      if (c.currency != 0) freight.SetCurid(c.currency);
      freight.SetDaen(v);
    }
    ASSERT_TRUE(SaveChecked(*saved)) << c.what;
    ASSERT_EQ(Count("select count(*) from bill_addmmdetails where bamm_acc_id=15 and " + std::string(c.stored) +
                    " and bamm_bill_id=" + std::to_string(saved->bill_id)),
              2)
        << c.what;
    auto b = Opened(type, saved->bill_id);
    ASSERT_EQ(b->OtherAccountsList().Count(), 1) << c.what;
    const TDC_OtherAccounts& freight = b->OtherAccountsList().GetItem(0);
    EXPECT_DOUBLE_EQ(freight.Daen(), 9) << c.what;
    EXPECT_EQ(freight.CCid(), 0) << c.what;
    EXPECT_EQ(freight.Curid(), c.currency) << c.what;
  }
}

// A bill stored before its extra accounts had rows of their own gets them back from its voucher:
// an entry with a counter account made two journal lines, which come back as that one entry.
TEST_F(SavedBillReadsTest, ExtraAccountsComeBackFromTheVoucherWhenTheBillHasNoRowsOfThem) {
  const int type = SaleType();
  auto saved = Sale(type, {{1, 1, 50}});
  TDC_OtherAccounts& freight = saved->OtherAccountsList().Add(false, nullptr);
  freight.SetAccId(15);
  freight.SetRAccid(23);
  freight.SetMadean(8);
  ASSERT_TRUE(SaveChecked(*saved));
  const std::string id = std::to_string(saved->bill_id);
  ASSERT_EQ(Count("select count(*) from acc_moneymoves inner join bill on Bill_Bonds_ID=MM_Bn_Id where MM_BD_ID=-1 "
                  "and bill.Bill_ID=" + id),
            2);
  Exec("delete from bill_addmmdetails where bamm_bill_id=" + id);

  auto b = Opened(type, saved->bill_id);
  ASSERT_EQ(b->OtherAccountsList().Count(), 1);
  const TDC_OtherAccounts& back = b->OtherAccountsList().GetItem(0);
  EXPECT_EQ(back.AccId(), 15);
  EXPECT_DOUBLE_EQ(back.Madean(), 8);
  EXPECT_DOUBLE_EQ(back.Daen(), 0);
  EXPECT_EQ(back.RAccid(), 23);
  EXPECT_EQ(back.MM_Date().Value(), 0) << "a line on the bill's date has no date of its own";
  EXPECT_TRUE(back.ChangeCost());
  EXPECT_TRUE(back.ChangeVat());
}

// Opening a stored bill of a client with a discount: lines that all carry one discount make it
// the client's discount on the bill; lines that differ leave the client's own.
TEST_F(SavedBillReadsTest, TheLinesCommonDiscountBecomesTheClientsOnTheBill) {
  Exec("update client set Client_DisAcc_Acc=2 where Client_ID=1");
  const std::shared_ptr<void> restore(nullptr,
                                      [this](void*) { Exec("update client set Client_DisAcc_Acc=0 where Client_ID=1"); });
  const int type = SaleType();
  const struct {
    double second;
    double client;
  } cases[] = {{5, 5}, {4, 2}};
  for (const auto& c : cases) {
    auto saved = NewRulesBill(type, false);
    saved->SetClient(1, 1, false, true);
    for (double per : {5.0, c.second}) AddLine(*saved, 1, 1, 10).Setbd_dicountper(per);
    ASSERT_TRUE(SaveChecked(*saved)) << c.second;
    auto b = Opened(type, saved->bill_id);
    ASSERT_EQ(b->bill_detailsList().Count(), 2) << c.second;
    EXPECT_DOUBLE_EQ(b->bill_detailsList().GetItem(1).bd_dicountper(), c.second);
    EXPECT_DOUBLE_EQ(b->ClientDiscountPercent(), c.client) << c.second;
  }
}

// A later bill breaks the delegate's limit when the delegate's stored credit bills and this
// bill, less what the delegate collected, come above it.
TEST_F(SavedBillReadsTest, TheDelegateCreditLimitCountsStoredCreditBillsLessCollections) {
  Exec("INSERT INTO acc_account (Acc_Id, Acc_Type, Acc_Code, Acc_Name, cur_id, acc_uuid) VALUES "
       "(16,1,'16','delegate',1,uuid());"
       "INSERT INTO delegate (Del_ID, del_Acc_ID, del_Name, del_CreditBilllimit, del_uuid) VALUES "
       "(5,16,'delegate',150,uuid());");
  auto sale = Sale(SaleType([](TDC_bill_type& t) { t.IsCashBill = false; }), {{1, 30, 10}});
  sale->Setpay_type(false);
  sale->SetClient(1, 1, false, true);
  sale->SetDel_id(5);
  ASSERT_TRUE(SaveChecked(*sale));
  ASSERT_DOUBLE_EQ(Num("select Total from bill where Bill_ID=" + std::to_string(sale->bill_id)), 300);

  TBC_Bond collected(*session, true);
  collected.Bn_Orgin2 = kBnOriginGeneral;
  for (const auto& [acc, val, del] : {std::tuple{12, -160.0, 5}, std::tuple{10, 160.0, 0}})
    collected.Acc_moneymovesList->Add(acc, val, 0, "", 0, collected.Cur_Id, collected.Cur_Equal, 0, "N", 0,
                                      collected.Bn_Date, "", 0, 0, del, true, 0, 0);
  ASSERT_TRUE(collected.SaveData(MyInsert, true, false, true, "getnewuuid", false, false, false, BEA_Posted, true));

  session->Options().PreventDelSellByExeccedLimit = true;
  EXPECT_TRUE(TDc_bill::CheckDelExeccedBillLimts(*session, 5, 0, true, 200, 0, 1));
  EXPECT_FALSE(TDc_bill::CheckDelExeccedBillLimts(*session, 5, 0, true, 0, 0, 1));  // 300 - 160 = 140
  EXPECT_FALSE(TDc_bill::CheckDelExeccedBillLimts(*session, 5, 0, false, 200, 0, 1));  // a cash bill
  session->Options().PreventDelSellByExeccedLimit = false;
}

// Bills opened for editing under their edit lock, as a bill form opens them.
class EditedBillLoadTest : public SavedBillReadsTest {
 protected:
  static void SetUpTestSuite() {
    SavedBillReadsTest::SetUpTestSuite();
    RegisterEditingListSessionPart();
  }
  // A bill of `type` that locks what it edits, with stored bill `id` loaded in full.
  std::unique_ptr<TDc_bill> Editor(Tu_session& s, int type, int id) {
    auto b = std::make_unique<TDc_bill>(s, type, true);
    b->SetLockOnEdit(true);
    EXPECT_TRUE(b->LoadBill(id, false, false, true, false, true, true, false, false));
    return b;
  }
};

// A full load that fails leaves edit mode all the same, and with it the lock on the bill edited
// before; a reload that fails keeps both.
TEST_F(EditedBillLoadTest, ALoadThatFailsLeavesEditModeUnlessItReloads) {
  const int type = SaleType();
  int ids[2];
  for (int& id : ids) {
    auto sale = Sale(type, {{1, 1, 10}});
    ASSERT_TRUE(SaveChecked(*sale));
    id = sale->bill_id;
  }
  auto mine = Editor(*session, type, ids[0]);
  mine->SetEditMode(true);
  ASSERT_TRUE(mine->EditMode());
  auto second = NewSuiteSession();
  ASSERT_TRUE(second->OpenCompanyConnection());
  second->user().UserID = 1;
  auto theirs = Editor(*second, type, ids[0]);
  EXPECT_THROW(theirs->SetEditMode(true), EAccountException);

  // The restaurant-table record of a bill cannot be read while its table is away.
  const auto load_failing = [&](bool reload) {
    Exec("rename table add_tb to add_tb_away");
    EXPECT_THROW(mine->LoadBill(ids[1], reload, false, true, false, true, true, false, reload), EDatabaseError);
    Exec("rename table add_tb_away to add_tb");
  };
  load_failing(true);
  EXPECT_TRUE(mine->EditMode());
  EXPECT_THROW(theirs->SetEditMode(true), EAccountException);
  load_failing(false);
  EXPECT_FALSE(mine->EditMode());
  theirs->SetEditMode(true);
  EXPECT_TRUE(theirs->EditMode());
  theirs->SetEditMode(false);
}

}  // namespace
}  // namespace quenda::test
