// Validation before a save, the bill's voucher and later payments of a stored bill.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "bills/model/bill_detail.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/other_accounts.h"
#include "bills/rules/tests/rules_fixture.h"
#include "core/types/account_exception.h"
#include "masterdata/custom_fields/custom_field.h"
#include "masterdata/custom_fields/custom_field_definition.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "session/base/options.h"

namespace quenda::test {
namespace {

class CheckVoucherTest : public RulesDbTest {
 protected:
  // A credit sale of item 1 (`amount` at `price`) to client 1, on the client's account.
  std::unique_ptr<TBC_bill> CreditSale(int type, double amount, double price) {
    auto b = Sale(type, {{1, amount, price}});
    b->Setpay_type(false);
    b->SetClient(1, 1, false, true);
    return b;
  }
  // The bill's voucher lines as "account value currency tag", and what they miss of a balance in
  // the basic currency, to the cent.
  std::vector<std::string> StoredLines(int bill_id) {
    auto q = db().CreateQuery();
    q->SQL().Add("select concat_ws(' ',MM_Acc_Id,round(MM_Val,2),m.Cur_Id,MM_BD_ID) as line from acc_moneymoves m "
                 "inner join bill on Bill_Bonds_ID=MM_Bn_Id where bill.Bill_ID=" + std::to_string(bill_id) +
                 " order by MM_Id");
    q->Open();
    std::vector<std::string> out;
    for (; !q->Eof(); q->Next()) out.push_back(q->FieldByName("line").AsString());
    return out;
  }
  double Imbalance(int bill_id) {
    return Num("select round(sum(MM_Val*m.Cur_Equal),2) from acc_moneymoves m inner join bill on "
               "Bill_Bonds_ID=MM_Bn_Id where bill.Bill_ID=" + std::to_string(bill_id));
  }
};

TEST_F(CheckVoucherTest, RefusalsAndTheirOrder) {
  const int type = SaleType([](TDC_bill_type& t) { t.Bill_DisAcc_Acc = 13; });
  struct Case {
    const char* what;
    std::function<void(TBC_bill&)> shape;
    int code;
  };
  const std::vector<Case> cases = {
      {"withholding tax on a cash bill comes before the date",
       [this](TBC_bill& b) {
         session->Options().AccFileLockDate = TDateTime::FromDate(2030, 1, 1);
         // 10 % of the line is withheld (a line custom field holds the percentage).
         b.SourceTaxEnable = true;
         b.SourceTaxBDIndex = 0;
         TDc_bill_detail& l = b.bill_detailsList().GetItem(0);
         l.BdDetailsFieldsVal->SetLength(1);
         (*l.BdDetailsFieldsVal)[0].Value = "10";
       },
       1332},
      {"a locked date alone", [this](TBC_bill&) { session->Options().AccFileLockDate = TDateTime::FromDate(2030, 1, 1); },
       1312},
      {"a credit sale with a voucher and neither client nor cash account",
       [](TBC_bill& b) {
         b.Setpay_type(false);
         b.SetCashAcc(0);
       },
       1338},
      {"a discount above the most allowed",
       [this](TBC_bill& b) {
         session->Options().MaxposDiscount = 10;
         b.SetBillDiscount(2.5);
       },
       1361},
      {"notes over 255 characters", [](TBC_bill& b) { b.SetNotes(std::string(256, 'n')); }, 1377},
  };
  for (const Case& c : cases) {
    session->Options().AccFileLockDate = TDateTime();
    session->Options().MaxposDiscount = 0;
    auto b = Sale(type, {{1, 2, 10}});
    c.shape(*b);
    EXPECT_EQ(ErrCodeOf([&] { b->CheckData(true, true, true); }), c.code) << c.what;
  }
  session->Options().AccFileLockDate = TDateTime();
}

TEST_F(CheckVoucherTest, ADiscountEqualToTheMostAllowedPasses) {
  session->Options().MaxposDiscount = 10;
  auto b = Sale(SaleType([](TDC_bill_type& t) { t.Bill_DisAcc_Acc = 13; }), {{1, 2, 10}});
  b->SetBillDiscount(2);  // 10 % of 20
  EXPECT_TRUE(b->CheckData(true, true, true));
  session->Options().MaxposDiscount = 0;
}

TEST_F(CheckVoucherTest, WithExceptionsOffARefusedBillIsNotSaved) {
  auto b = Sale(SaleType(), {{1, 2, 10}});
  b->SetNotes(std::string(300, 'n'));
  b->SetEnavelExceptions(false);
  const int bills = Count("select count(*) from bill");
  EXPECT_FALSE(SaveChecked(*b));
  EXPECT_EQ(b->bill_id, 0);
  EXPECT_EQ(Count("select count(*) from bill"), bills);
}

TEST_F(CheckVoucherTest, AReTransferredCopySkipsTheContentChecks) {
  auto b = Sale(SaleType(), {{1, 2, 10}});
  b->SetNotes(std::string(300, 'n'));
  b->ReftransFer = true;
  EXPECT_TRUE(b->CheckData(true, true, true));
}

TEST_F(CheckVoucherTest, WhatAQuestionAgreesToHappensOnlyWithTheSave) {
  const int type = SaleType();
  auto b = Sale(type, {{1, 2, 10}});
  ASSERT_TRUE(SaveChecked(*b));
  const std::string id = std::to_string(b->bill_id);
  Exec("insert into material_conformity (bill_id) values (" + id + ")");
  // The question is answered yes (no dialog), then a later rule refuses: the row stays.
  b->Setpay_type(false);
  b->SetCashAcc(23);
  EXPECT_EQ(ErrCodeOf([&] { SaveChecked(*b); }), 1340);
  EXPECT_EQ(Count("select count(*) from material_conformity where bill_id=" + id), 1);
  b->Setpay_type(true);
  b->SetCashAcc(10);
  ASSERT_TRUE(SaveChecked(*b));
  EXPECT_EQ(Count("select count(*) from material_conformity where bill_id=" + id), 0);
}

TEST_F(CheckVoucherTest, ACreditSalePartlyPaidInCash) {
  auto b = CreditSale(SaleType(), 10, 10);
  ASSERT_EQ(b->CashAcc(), 12);
  b->banklpayinfo().AddingCashPayment(1, 1, "", 30, false, false);
  b->SetPayment_Val(30);
  ASSERT_TRUE(SaveUnchecked(*b));
  std::vector<VoucherLine> lines = VoucherOf(b->bill_id);
  auto find = [&](int acc, double val) {
    return std::find_if(lines.begin(), lines.end(), [&](const VoucherLine& l) { return l.acc == acc && l.val == val; });
  };
  ASSERT_NE(find(12, 100), lines.end());
  const auto paid = find(12, -30);
  ASSERT_NE(paid, lines.end());
  EXPECT_EQ(paid->note, "T2147");
  ASSERT_NE(find(20, -100), lines.end());
}

// However a bill is paid, its voucher balances: cash bills paid in full or in part by card,
// in cash and card together, credit bills with a card payment.
TEST_F(CheckVoucherTest, EveryMixOfPaymentsGivesABalancedVoucher) {
  const struct {
    const char* what;
    bool cash_bill;
    double card, cash;
  } cases[] = {
      {"cash bill paid in full by card", true, 100, 0},
      {"cash bill paid by card and cash", true, 40, 60},
      {"credit bill paid in full by card", false, 100, 0},
      {"credit bill partly paid by card and cash", false, 30, 20},
  };
  for (const auto& c : cases) {
    auto b = c.cash_bill ? Sale(SaleType(), {{1, 10, 10}}) : CreditSale(SaleType(), 10, 10);
    b->banklpayinfo().AddRecord(4, 1, "card", 23, "", 0, 0, 0, 1, 1, "DL", TDateTime(), "", c.card, false, false);
    if (c.cash != 0) b->banklpayinfo().AddingCashPayment(1, 1, "", c.cash, false, false);
    ASSERT_TRUE(SaveUnchecked(*b)) << c.what;
    const std::map<int, double> sums = VoucherByAccount(b->bill_id);
    double total = 0;
    for (const auto& [acc, val] : sums) total += val;
    EXPECT_NEAR(total, 0, 0.001) << c.what;
    EXPECT_DOUBLE_EQ(sums.at(23), c.card) << c.what;  // the card's account receives the card payment
    EXPECT_DOUBLE_EQ(sums.at(20), -100) << c.what;
  }
}

// Extra accounts in a currency of their own reach the client side converted into the bill's
// currency and rounded to its cents; each is booked in its own currency, and what the rounding
// left is booked on the goods account, in the basic currency where the bill's currency cannot
// carry it (a cent of the basic currency is a third of a dinar's cent).
TEST_F(CheckVoucherTest, ExtraAccountsInAnotherCurrencyGiveAVoucherBalancedToTheCent) {
  const struct {
    const char* what;
    int bill_cur;
    double bill_rate;  // 0: the currency's own
    int entry_cur;
    bool debit;
    std::vector<std::string> lines;
  } cases[] = {
      {"credits of 6 and 4 on a dinar bill at 3", 2, 0, 1, false,
       {"10 53.33 2 -2", "20 -50.00 2 -2", "15 -6.00 1 -1", "15 -4.00 1 -1", "20 0.01 1 -55"}},
      {"the same at 7", 2, 7, 1, false,
       {"10 51.43 2 -2", "20 -50.00 2 -2", "15 -6.00 1 -1", "15 -4.00 1 -1", "20 -0.01 1 -55"}},
      {"debits of 6 and 4 on a dinar bill at 3", 2, 0, 1, true,
       {"10 46.67 2 -2", "20 -50.00 2 -2", "15 6.00 1 -1", "15 4.00 1 -1", "20 -0.01 1 -55"}},
      {"credits of 6 and 4 dinars on a bill in the basic currency", 1, 0, 2, false,
       {"10 80.00 1 -2", "20 -50.00 1 -2", "15 -6.00 2 -1", "15 -4.00 2 -1"}},
  };
  const int type = SaleType();
  for (const auto& c : cases) {
    auto b = NewRulesBill(type);
    b->Setcur_id(c.bill_cur);
    if (c.bill_rate != 0) b->SetCur_Equal(c.bill_rate);
    AddLine(*b, 1, 1, 50);
    for (double v : {6.0, 4.0}) {
      TDC_OtherAccounts& e = b->OtherAccountsList().Add(false, nullptr);
      e.SetAccId(15);
      e.SetCurid(c.entry_cur);
      if (c.debit) e.SetMadean(v);
      else e.SetDaen(v);
    }
    ASSERT_TRUE(SaveChecked(*b)) << c.what;
    EXPECT_EQ(StoredLines(b->bill_id), c.lines) << c.what;
    EXPECT_EQ(Imbalance(b->bill_id), 0) << c.what;
  }
}

// Payments in the basic currency on a dinar bill (at 3) count towards what is paid in dinar cents;
// the rounding line books what that leaves, in dinars when it is a whole dinar cent.
TEST_F(CheckVoucherTest, PaymentsInAnotherCurrencyGiveAVoucherBalancedToTheCent) {
  const struct {
    const char* what;
    bool cash_bill;
    double price;
    std::vector<double> cards;  // in the basic currency, on account 23
    std::vector<std::string> lines;
  } cases[] = {
      {"a cash bill of 53.33 paid with 160", true, 53.33, {160},
       {"10 53.33 2 -2", "10 -53.33 2 -2", "23 160.00 1 -52", "20 -0.01 1 -55", "20 -53.33 2 -2"}},
      {"a credit bill of 50 of which 100 are paid", false, 50, {100},
       {"12 50.00 2 -2", "12 -33.33 2 -2", "23 100.00 1 -52", "20 -0.01 1 -55", "20 -50.00 2 -2"}},
      {"three payments of 1.01 that count 0.34 each, 0.03 more than they are", true, 1.02, {1.01, 1.01, 1.01},
       {"10 1.02 2 -2", "10 -1.02 2 -2", "23 1.01 1 -52", "23 1.01 1 -52", "23 1.01 1 -52", "20 0.01 2 -55",
        "20 -1.02 2 -2"}},
  };
  for (const auto& c : cases) {
    auto b = c.cash_bill ? Sale(SaleType(), {{1, 1, c.price}}) : CreditSale(SaleType(), 1, c.price);
    b->Setcur_id(2);
    for (double card : c.cards)
      b->banklpayinfo().AddRecord(4, 1, "card", 23, "", 0, 0, 0, 1, 1, "LC", TDateTime(), "", card, false, false);
    ASSERT_TRUE(SaveUnchecked(*b)) << c.what;
    EXPECT_EQ(StoredLines(b->bill_id), c.lines) << c.what;
    EXPECT_EQ(Imbalance(b->bill_id), 0) << c.what;
  }
}

// A credit sale paid by a received cheque of the client and a card: the cheque is booked as
// an operation of its own, and both vouchers balance.
TEST_F(CheckVoucherTest, AChequeAndACardPayingACreditSaleGiveBalancedVouchers) {
  int note = 0;
  const std::string number = ReceivedCheque(60, note);
  auto b = CreditSale(SaleType(), 10, 10);
  b->banklpayinfo().AddRecord(4, 1, "card", 23, "", 0, 0, 0, 1, 1, "DL", TDateTime(), "", 40, false, false);
  b->banklpayinfo().AddRecord(5, -1, "cheque", 15, number, 0, 0, 0, 1, 1, "DL", TDateTime(), "", 60, false, false);
  ASSERT_TRUE(SaveUnchecked(*b));
  const std::map<int, double> sums = VoucherByAccount(b->bill_id);
  double total = 0;
  for (const auto& [acc, val] : sums) total += val;
  EXPECT_NEAR(total, 0, 0.001);
  EXPECT_DOUBLE_EQ(sums.at(23), 40);
  EXPECT_DOUBLE_EQ(Num("select pn_remainVal from paper_note where pn_id=" + std::to_string(note)), 0);
  EXPECT_EQ(Count("select count(*) from acc_bonds where Bn_Orgin2=75 and Bn_OrginId=" + std::to_string(note)),
            1);
}

// A credit sale dated after today paid by a cheque: the later date is asked about once, for
// the bill, and the cheque is booked on that date with the bill.
TEST_F(CheckVoucherTest, AChequeOnALaterBillIsBookedWithoutAskingTheDateAgain) {
  session->Options().CashAccId = 10;  // what a bill has paid goes through it
  int note = 0;
  const std::string number = ReceivedCheque(100, note);
  auto b = CreditSale(SaleType(), 10, 10);
  b->SetMovement_Date(db().NowServer().DateOnly().AddDays(3));
  b->banklpayinfo().AddRecord(5, -1, "cheque", 15, number, 0, 0, 0, 1, 1, "DL", TDateTime(), "", 100, false, false);
  std::vector<std::string> asked;
  b->SetClassExternalEvents(
      {}, [&](const std::string& text, bool) { return asked.push_back(text), true; }, {}, {}, {}, {}, {});
  ASSERT_TRUE(SaveChecked(*b));
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "T4806"), 1);
  EXPECT_DOUBLE_EQ(Num("select pn_remainVal from paper_note where pn_id=" + std::to_string(note)), 0);
  EXPECT_EQ(Count("select count(*) from acc_bonds where Bn_Orgin2=75 and datediff(Bn_Date, curdate())=3 and "
                  "Bn_OrginId=" + std::to_string(note)),
            1);
}

TEST_F(CheckVoucherTest, ItemLinesBookNoSecondDiscountOfMinusOne) {
  session->Options().MakeBond4mat = true;
  const int type = SaleType([](TDC_bill_type& t) { t.Bill_DisAcc_Acc = 13; });
  auto b = Sale(type, {{1, 2, 10}, {2, 1, 5}});
  b->bill_detailsList().GetItem(0).Material_AName = "item one";
  b->bill_detailsList().GetItem(0).SetMatDiscount(2);
  b->bill_detailsList().GetItem(1).Material_AName = "gift item";
  b->bill_detailsList().GetItem(1).SetMatDiscount2(-1);
  ASSERT_TRUE(SaveUnchecked(*b));
  session->Options().MakeBond4mat = false;
  int discounts = 0, second = 0;
  for (const VoucherLine& l : VoucherOf(b->bill_id)) {
    discounts += l.note.rfind("T4705", 0) == 0;
    second += l.note.rfind("T4706", 0) == 0;
  }
  EXPECT_EQ(discounts, 1);
  EXPECT_EQ(second, 0);
  // Each item on its own line with its name as note.
  int items = 0;
  for (const VoucherLine& l : VoucherOf(b->bill_id)) items += l.note == "item one" || l.note == "gift item";
  EXPECT_EQ(items, 2);
}

// With the item's currency for costs, an item's cost lines are booked in that currency at the
// rate of the bill date: two pieces of the dinar item at its buying price of 8 dinars cost 48 in
// the bill's currency (24 each at the dinar's rate of 3), booked as 16 dinars at rate 3; an item
// in the bill's currency stays in it.
TEST_F(CheckVoucherTest, CostLinesOfAnItemInAnotherCurrencyAreBookedInIt) {
  session->Options().MakeBond4mat = true;
  session->Options().UseMatCurForCost = true;
  const int type = SaleType([](TDC_bill_type& t) {
    t.BType_continuousinv = true;
    t.BType_CostPrType = 0;  // the buying price
    t.BType_CostAcc = 13;
    t.BType_StroageAcc = 14;
  });
  auto b = Sale(type, {{3, 2, 30}, {1, 1, 10}});
  ASSERT_TRUE(SaveUnchecked(*b));
  auto q = db().CreateQuery();
  q->SQL().Add("select MM_Acc_Id, MM_Val, cur_id, cur_equal from acc_moneymoves where MM_Bn_Id=" +
               std::to_string(b->Bill_Bonds_ID) + " and MM_Acc_Id in (13,14) order by MM_Id");
  q->Open();
  std::vector<std::tuple<int, double, int, double>> lines;
  for (; !q->Eof(); q->Next())
    lines.emplace_back(q->Fields(0).AsInteger(), q->Fields(1).AsFloat(), q->Fields(2).AsInteger(),
                       q->Fields(3).AsFloat());
  const std::vector<std::tuple<int, double, int, double>> want = {
      {13, 16, 2, 3}, {14, -16, 2, 3}, {13, 8, 1, 1}, {14, -8, 1, 1}};
  EXPECT_EQ(lines, want);
}

// A field the bill lines and the voucher lines both have (the same caption and type): each item's
// voucher lines carry its bill line's value, the bill's own lines carry none.
TEST_F(CheckVoucherTest, ItemVoucherLinesCarryTheirBillLinesFields) {
  auto define = [&](int card) {
    TDc_CustomField field(*session);
    field.CustomFields_Name = "project";
    field.CustomFields_CardID = card;
    field.CustomFields_Type = 1;
    EXPECT_TRUE(field.SaveData(MyInsert));
    return field.CustomFields_FieldName;
  };
  const std::string line_column = define(7);
  const std::string voucher_column = define(6);
  session->Options().MakeBond4mat = true;
  const int type = SaleType([](TDC_bill_type& t) {
    t.Bill_DisAcc_Acc = 13;
    t.BType_bdcustomfields = "-";
  });
  auto b = Sale(type, {{1, 2, 10}, {2, 1, 5}});
  const int index = b->BillDetCustomField().GetFieldIndex(line_column);
  ASSERT_GE(index, 0);
  const std::pair<const char*, const char*> lines[] = {{"item one", "north"}, {"item two", "south"}};
  for (int i = 0; i < 2; ++i) {
    b->bill_detailsList().GetItem(i).Material_AName = lines[i].first;
    b->bill_detailsList().GetItem(i).SetBdDetailsFieldsVal(lines[i].second, "", index);
  }
  b->bill_detailsList().GetItem(0).SetMatDiscount(2);
  const bool saved = SaveUnchecked(*b);
  session->Options().MakeBond4mat = false;
  ASSERT_TRUE(saved);
  auto q = db().CreateQuery();
  q->SQL().Add("select MM_Note, ifnull(" + voucher_column + ",'') as project from acc_moneymoves where MM_Bn_Id=" +
               std::to_string(b->Bill_Bonds_ID) + " order by MM_Id");
  q->Open();
  std::multimap<std::string, std::string> got;
  for (; !q->Eof(); q->Next()) got.emplace(q->Fields(0).AsString(), q->Fields(1).AsString());
  int items = 0;
  for (const auto& [note, project] : got) {
    if (note.empty()) EXPECT_EQ(project, "") << "the client line";
    for (const auto& [name, value] : lines)
      if (note.find(name) != std::string::npos) {
        EXPECT_EQ(project, value) << note;
        ++items;
      }
  }
  EXPECT_EQ(items, 3) << "two item lines and the first item's discount";
}

// An exchange under continuous inventory books each item on the destination store's cost
// account, its counter that store's storage account.
TEST_F(CheckVoucherTest, AnExchangeBooksItsItemsOnTheDestinationStoresAccounts) {
  session->Options().MakeBond4mat = true;
  const int type = SaleType([](TDC_bill_type& t) {
    t.BType_exchange = true;
    t.BType_continuousinv = true;
    t.BType_CostPrType = 0;
    t.BType_CostAcc = 13;
    t.BType_StroageAcc = 14;
  });
  // Store 2 keeps its goods on accounts 22 (cost) and 21 (storage) for this type.
  Exec("insert into mat_account (mat_id, recordtype, mat_bill_type_id, mat_brid, mat_acc_Cost, mat_acc_Storage) "
       "values (2, 2, " + std::to_string(type) + ", 0, 22, 21)");
  auto b = Sale(type, {{1, 1, 10}});
  b->SetToStorId(2);
  const bool saved = SaveUnchecked(*b);
  Exec("delete from mat_account");
  ASSERT_TRUE(saved);
  bool item_line = false;
  std::string lines;
  for (const VoucherLine& l : VoucherOf(b->bill_id)) {
    lines += std::to_string(l.acc) + ":" + std::to_string(l.val) + ":" + l.note + " ";
    if (l.acc == 22 && l.val == -10) item_line = true;
  }
  EXPECT_TRUE(item_line) << lines << " to store " << b->ToStorId();
  EXPECT_EQ(Count("select mm_RAcc_id from acc_moneymoves where MM_Bn_Id=" + std::to_string(b->Bill_Bonds_ID) +
                  " and MM_Acc_Id=22"),
            21);
}

TEST_F(CheckVoucherTest, ABillThatNetsToNothingLosesItsVoucher) {
  auto b = Sale(SaleType(), {{1, 2, 10}});
  ASSERT_TRUE(SaveUnchecked(*b));
  const int voucher = b->Bill_Bonds_ID;
  ASSERT_GT(voucher, 0);
  b->bill_detailsList().GetItem(0).SetPrice(0);
  ASSERT_TRUE(SaveUnchecked(*b));
  EXPECT_EQ(b->Bill_Bonds_ID, 0);
  EXPECT_EQ(Count("select count(*) from acc_bonds where Bn_Id=" + std::to_string(voucher)), 0);
  EXPECT_EQ(Count("select Bill_Bonds_ID from bill where Bill_ID=" + std::to_string(b->bill_id)), 0);
}

TEST_F(CheckVoucherTest, LaterPaymentsOfAStoredCreditSale) {
  auto b = CreditSale(SaleType(), 10, 10);
  ASSERT_TRUE(SaveUnchecked(*b));
  const int receipt = ReceiptType(1), payment = ReceiptType(2);
  EXPECT_EQ(ErrCodeOf([&] { b->AddBondPayment(payment, 30, TDateTime(), 0, 0, 23, 0, 0, "", ""); }), 1380);
  // 30 in a currency at 3.75 are 112.5 against the 100 still open.
  EXPECT_EQ(ErrCodeOf([&] { b->AddBondPayment(receipt, 30, TDateTime(), 0, 2, 23, 3.75, 0, "", ""); }), 1381);
  const int id = b->AddBondPayment(receipt, 30, TDateTime(), 0, 0, 23, 0, 0, "", "");
  ASSERT_GT(id, 0);
  const std::string v = std::to_string(id);
  EXPECT_DOUBLE_EQ(Num("select MM_Val from acc_moneymoves where MM_Bn_Id=" + v + " and MM_Acc_Id=12"), -30);
  EXPECT_DOUBLE_EQ(Num("select MM_Val from acc_moneymoves where MM_Bn_Id=" + v + " and MM_Acc_Id=23"), 30);
  EXPECT_EQ(Count("select Bn_OrginId from acc_bonds where Bn_Id=" + v), b->bill_id);
}

// The payment is money the client paid: deleting the bill keeps it, as a payment of no bill,
// whole and without links to the bill's voucher.
TEST_F(CheckVoucherTest, DeletingAPaidCreditSaleKeepsItsPaymentAsAPaymentOfNoBill) {
  auto b = CreditSale(SaleType(), 10, 10);
  ASSERT_TRUE(SaveUnchecked(*b));
  const std::string bill = std::to_string(b->bill_id), bill_voucher = std::to_string(b->Bill_Bonds_ID);
  const std::string paid = std::to_string(b->AddBondPayment(ReceiptType(1), 30, TDateTime(), 0, 0, 23, 0, 0, "", ""));
  ASSERT_NE(paid, "0");
  ASSERT_EQ(Count("select count(*) from bond_relations where br_fbn_id=" + paid + " or br_sbn_id=" + paid), 1);

  ASSERT_TRUE(b->DelBill(TDelBillArgs{}));  // the question on the payments takes its default, yes
  EXPECT_EQ(Count("select count(*) from bill where Bill_ID=" + bill), 0);
  EXPECT_EQ(Count("select count(*) from acc_bonds where Bn_Id=" + bill_voucher), 0);
  EXPECT_EQ(Count("select count(*) from acc_bonds where Bn_Id=" + paid + " and Bn_Orgin2=0 and Bn_OrginId=0"), 1);
  EXPECT_EQ(Count("select count(*) from acc_bonds where Bn_Orgin2=3 and Bn_OrginId not in (select Bill_ID from bill)"),
            0);
  EXPECT_EQ(Count("select count(*) from bond_relations where br_fbn_id=" + paid + " or br_sbn_id=" + paid), 0);
  EXPECT_DOUBLE_EQ(Num("select MM_Val from acc_moneymoves where MM_Bn_Id=" + paid + " and MM_Acc_Id=12"), -30);
  EXPECT_DOUBLE_EQ(Num("select MM_Val from acc_moneymoves where MM_Bn_Id=" + paid + " and MM_Acc_Id=23"), 30);
}

}  // namespace
}  // namespace quenda::test
