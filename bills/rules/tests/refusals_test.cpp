// Refusals of the bill rules that the other tests do not reach: cash payments that do not match
// the total, payment conditions against the cash or credit kind, deletes without the right or
// of posted point-of-sale bills, later payments by paper note, repeated reference numbers,
// restaurant limits of posted point-of-sale sales and sales below a cost taken up to the bill's date.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "bills/model/bill_payments.h"
#include "bills/model/other_accounts.h"
#include "bills/model/payment_condition.h"
#include "bills/rules/tests/rules_fixture.h"
#include "core/lang/shipped_terms.h"
#include "core/types/term_text.h"
#include "session/base/options.h"
#include "session/base/user.h"
#include "testsupport/err_code.h"

namespace quenda::test {
namespace {

class RefusalsTest : public RulesDbTest {
 protected:
  // A credit sale of item 1 to client 1, saved.
  std::unique_ptr<TBC_bill> StoredCreditSale(double price) {
    auto b = Sale(SaleType([](TDC_bill_type& t) { t.IsCashBill = false; }), {{1, 1, price}});
    b->Setpay_type(false);
    b->SetClient(1, 1, false, true);
    EXPECT_TRUE(SaveChecked(*b));
    return b;
  }
  // Saves two bills of two stations at the same moment; the sum of their refusal codes (0 saved).
  static int SaveAtOnce(TBC_bill& a, TBC_bill& b) {
    std::atomic<int> ready{0};
    int codes[2] = {-1, -1};
    TBC_bill* bills[2] = {&a, &b};
    const auto save = [&](int k) {
      ++ready;
      while (ready.load() < 2) std::this_thread::yield();
      codes[k] = ErrCodeOf([&] {
        if (!SaveChecked(*bills[k])) throw EAccountException("not saved", -1);
      });
    };
    std::thread one(save, 0), two(save, 1);
    one.join();
    two.join();
    return codes[0] + codes[1];
  }
};

TEST_F(RefusalsTest, CashPaymentsShortOrOverTheTotal) {
  const struct {
    double paid;
    int code;
  } cases[] = {{15, 1333}, {25, 1334}, {20, 0}};
  for (const auto& c : cases) {
    auto b = Sale(SaleType(), {{1, 2, 10}});
    b->banklpayinfo().AddRecord(4, 1, "card", 23, "", 0, 0, 0, 1, 1, "DL", TDateTime(), "", c.paid, false, false);
    EXPECT_EQ(ErrCodeOf([&] { b->CheckPtArrValidation(); }), c.code) << c.paid;
  }
  auto plain = Sale(SaleType(), {{1, 2, 10}});
  EXPECT_TRUE(plain->CheckPtArrValidation());  // neither payment lines nor a cash amount
  plain->SetPaymentValField(15);  // a cash amount without payment lines, as a stored header may hold
  EXPECT_EQ(ErrCodeOf([&] { plain->CheckPtArrValidation(); }), 1335);
}

TEST_F(RefusalsTest, ABillWithoutQuantitiesIsRefusedAsSuch) {
  auto b = Sale(SaleType(), {{1, 0, 10}});
  try {
    SaveChecked(*b);
    ADD_FAILURE() << "saved without quantities";
  } catch (const EAccountException& e) {
    EXPECT_EQ(e.ErrCode(), 1341);
    EXPECT_EQ(e.Message(), "T10501");
  }
  EXPECT_EQ(b->bill_id, 0);
}

// The refusal a cashier sees is the shipped text of its term in the session's language, never
// an empty message or a placeholder.
TEST_F(RefusalsTest, ARefusedBillSaysWhyInArabicAndEnglish) {
  for (bool arabic : {true, false}) {
    SetTermTranslator([arabic](int term) { return ShippedTermTexts().Text(term, arabic); });
    const struct {
      double paid;
      int term;
    } cases[] = {{15, 4712}, {25, 4713}};
    for (const auto& c : cases) {
      auto b = Sale(SaleType(), {{1, 2, 10}});
      b->banklpayinfo().AddRecord(4, 1, "card", 23, "", 0, 0, 0, 1, 1, "DL", TDateTime(), "", c.paid, false, false);
      std::string message;
      try {
        b->CheckPtArrValidation();
      } catch (const EAccountException& e) {
        message = e.Message();
      }
      EXPECT_FALSE(message.empty()) << c.term << (arabic ? " Arabic" : " English");
      EXPECT_EQ(message, ShippedTermTexts().Text(c.term, arabic));
    }
  }
  SetTermTranslator(nullptr);
}

TEST_F(RefusalsTest, APaymentConditionFitsOnlyItsKindOfBill) {
  const int type = SaleType([](TDC_bill_type& t) { t.BType_pc_enable = true; });
  const struct {
    int kind;  // 1 cash only, 2 credit only, 0 either
    bool cash, valid;
  } cases[] = {{1, true, true}, {1, false, false}, {2, true, false}, {2, false, true}, {0, true, true}, {0, false, true}};
  for (const auto& c : cases) {
    auto b = Sale(type, {{1, 1, 10}});
    b->Setpay_type(c.cash);
    b->PaymentCondition().pc_type = c.kind;
    EXPECT_EQ(b->CheckVaildPaymentCondition(), c.valid) << c.kind << " cash " << c.cash;
  }
  auto unconditioned = Sale(SaleType(), {{1, 1, 10}});
  unconditioned->Setpay_type(false);
  unconditioned->PaymentCondition().pc_type = 1;
  EXPECT_TRUE(unconditioned->CheckVaildPaymentCondition());  // the type takes no conditions
}

TEST_F(RefusalsTest, DeletingWithoutTheRightOrAPostedPointOfSaleBill) {
  const int type = SaleType();
  auto sale = Sale(type, {{1, 1, 10}});
  ASSERT_TRUE(SaveChecked(*sale));
  {
    auto loaded = NewRulesBill(type);
    ASSERT_TRUE(loaded->LoadBill(sale->bill_id, false, false, true, false, true, true, false, false));
    EXPECT_TRUE(loaded->CheckDelete());
  }
  session->user().UserID = 5;
  Exec("insert into permission_details (per_type, per_type_det, user_id, permission) values (1," +
       std::to_string(type) + ",5,concat(repeat('1',3),'0',repeat('1',96)))");
  {
    auto loaded = NewRulesBill(type);
    ASSERT_TRUE(loaded->LoadBill(sale->bill_id, false, false, true, false, true, true, false, false));
    EXPECT_EQ(ErrCodeOf([&] { loaded->CheckDelete(); }), 1403);
  }
  session->user().UserID = 1;

  auto pos = Sale(type, {{1, 1, 10}}, true);
  ASSERT_TRUE(SaveChecked(*pos));
  auto loaded = NewRulesBill(type, true);
  ASSERT_TRUE(loaded->LoadBill(pos->bill_id, false, false, true, false, true, true, false, false));
  EXPECT_TRUE(loaded->CheckDelete());
  // The point-of-sale bills up to this one were posted by the end-of-day run.
  Exec("insert into pos_bill_post (pbp_endbillid) values (" + std::to_string(pos->bill_id) + ")");
  EXPECT_EQ(ErrCodeOf([&] { loaded->CheckDelete(); }), 1376);
}

TEST_F(RefusalsTest, APaperNotePaymentNeedsATypeAndAnAmountThatIsStillOpen) {
  auto b = StoredCreditSale(20);
  const TDateTime due = Now().AddDays(30);
  const int notes = Count("select count(*) from paper_note");
  EXPECT_EQ(ErrCodeOf([&] { b->AddPaperPayment(0, due, "N-1", 10, TDateTime(), 0, 0, 0, "", 0, 0, 0, "", ""); }), 1385);
  EXPECT_EQ(ErrCodeOf([&] { b->AddPaperPayment(1, due, "N-1", 25, TDateTime(), 0, 0, 0, "", 0, 0, 0, "", ""); }), 1381);
  EXPECT_EQ(ErrCodeOf([&] { b->AddPaperPayment(1, due, "N-1", -5, TDateTime(), 0, 0, 0, "", 0, 0, 0, "", ""); }), 1381);
  EXPECT_EQ(Count("select count(*) from paper_note"), notes);
}

// An extra account entry dated after today is asked about as the bill's own date is: a no
// keeps the bill unsaved, a yes saves it.
TEST_F(RefusalsTest, AnExtraAccountEntryDatedAfterTodayIsAskedAbout) {
  for (bool yes : {false, true}) {
    auto b = Sale(SaleType(), {{1, 1, 10}});
    TDC_OtherAccounts& e = b->OtherAccountsList().Add(false, nullptr);
    e.SetAccId(15);
    e.SetRAccid(23);
    e.SetDaen(4);
    e.SetMM_Date(Now().DateOnly().AddDays(3));
    std::vector<std::string> asked;
    b->SetClassExternalEvents(
        {}, [&](const std::string& text, bool) { return asked.push_back(text), yes; }, {}, {}, {}, {}, {});
    EXPECT_EQ(SaveChecked(*b), yes);
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "T4806"), 1) << yes;
    EXPECT_EQ(b->bill_id != 0, yes);
  }
}

// On types that keep reference numbers apart, a sale's number repeats no other bill that is not
// a purchase, and a purchase's no other purchase of the same supplier; a purchase without a
// supplier is not checked.
TEST_F(RefusalsTest, AReferenceNumberRepeatsOnlyWhereItsKindAllowsIt) {
  const int sale = SaleType([](TDC_bill_type& t) { t.BType_distinct_Rid = true; });
  const int purchase = SaleType([](TDC_bill_type& t) {
    t.BType_distinct_Rid = true;
    t.BType_iO = 1;
    t.BType_Madeen_Acc = 20;
    t.BType_Daen_Acc = 10;
  });
  const auto save = [&](int type, const std::string& rid, int client) {
    auto b = Sale(type, {{1, 1, 10}});
    if (client != 0) b->SetClient(client, 0, false, true);
    b->SetR_ID(rid);
    return ErrCodeOf([&] { EXPECT_TRUE(SaveChecked(*b)); });
  };
  const struct {
    int type;
    const char* rid;
    int client, code;
  } cases[] = {{sale, "S-1", 0, 0},      {sale, "S-1", 1, 1317},    {sale, " ", 0, 0},
               {sale, " ", 0, 0},        {purchase, "S-1", 1, 0},   {purchase, "P-1", 1, 0},
               {purchase, "P-1", 1, 1317}, {purchase, "P-1", 0, 0}, {sale, "P-1", 0, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(save(c.type, c.rid, c.client), c.code) << c.rid << " type " << c.type << " client " << c.client;
}

TEST_F(RefusalsTest, ARestaurantLimitCountsTheSalesWherePointOfSaleBillsAreKept) {
  TBC_Options& o = session->Options();
  const int type = SaleType();
  // Point-of-sale bills posted as they are saved are ordinary bills: their lines are in bill_detail.
  o.AutoPostPosBills = true;
  auto pos_sale = [&](double amount) {
    auto b = Sale(type, {{1, amount, 10}});
    b->PosMode = true;  // as the point-of-sale screen opens its bills
    return b;
  };
  const int from = static_cast<int>(Num("select ifnull(max(Bill_ID),0) from bill"));
  Exec("delete from Res_MatsLimit");
  Exec("insert into Res_MatsLimit (rml_matid, rml_permitamt, rml_frmbillid) values (1,5," + std::to_string(from) + ")");
  auto first = pos_sale(3);
  ASSERT_TRUE(SaveChecked(*first));
  auto over = pos_sale(3);
  EXPECT_EQ(ErrCodeOf([&] { SaveChecked(*over); }), 1389);  // 3 of the 5 are sold already
  auto fits = pos_sale(2);
  EXPECT_TRUE(SaveChecked(*fits));
  o.AutoPostPosBills = false;
  Exec("delete from Res_MatsLimit");
}

TEST_F(RefusalsTest, ASaleBelowCostIsJudgedByThePurchasesUpToItsDate) {
  TBC_Options& o = session->Options();
  // Item 1 was bought at 8 today; a purchase dated next week at 20 is not yet its cost.
  {
    TBC_bill later(*session, purchase_type_, true, TShowStorListFunc{}, false);
    later.SetStorId(2);
    later.SetMovement_Date(Now().AddDays(7));
    AddLine(later, 1, 1, 20);
    ASSERT_TRUE(SaveChecked(later));
  }
  const int type = SaleType([](TDC_bill_type& t) {
    t.BType_continuousinv = true;
    t.BType_CostPrType = 4;  // the last purchase price
    t.BType_CostAcc = 13;
    t.BType_StroageAcc = 14;
  });
  o.PreventLossSell = true;
  auto sale = Sale(type, {{1, 1, 10}});
  EXPECT_EQ(ErrCodeOf([&] { SaveChecked(*sale); }), 0);
  o.PreventLossSell = false;
}

// Two stations saving at the same moment two sales that a rule allows one at a time (one
// reference number on a type that keeps them apart; a delegate's or a client's credit limit
// that one sale fits and two do not): one is saved, the other is refused.
TEST_F(RefusalsTest, TwoStationsSavingAtOnceWhatARuleAllowsOnceStoreItOnce) {
  Exec("INSERT INTO acc_account (Acc_Id, Acc_Type, Acc_Code, Acc_Name, cur_id, acc_uuid) VALUES "
       "(71,1,'71','delegate',1,uuid());"
       "INSERT INTO delegate (Del_ID, del_Acc_ID, del_Name, del_CreditBilllimit, del_uuid) VALUES "
       "(71,71,'delegate',150,uuid());"
       "INSERT INTO acc_account (Acc_Id, Acc_Type, Acc_Code, Acc_Name, cur_id, acc_uuid) VALUES "
       "(72,1,'72','client',1,uuid());"
       "INSERT INTO client (Client_ID, Client_Name, Client_Acc_ID, Cur_Id, per_level, Client_DisAcc_Acc, pr_type, "
       "Client_MaxVal, client_uuid) VALUES (72,'client',72,1,0,0,-1,150,uuid());"
       "INSERT INTO client_accs (Client_accId, acc_id, client_acc_type, client_id, client_accs_uuid) VALUES "
       "(72,72,'main',72,uuid());");
  const int numbered = SaleType([](TDC_bill_type& t) { t.BType_distinct_Rid = true; });
  const int credit = SaleType([](TDC_bill_type& t) { t.IsCashBill = false; });
  auto s1 = NewStation(), s2 = NewStation();
  Tu_session* stations[2] = {s1.get(), s2.get()};
  for (Tu_session* s : stations) s->Options().PreventDelSellByExeccedLimit = s->Options().AuditClientMax = true;
  struct Case {
    const char* what;
    int type;
    int code;
  } cases[] = {{"one reference number", numbered, 1317},
               {"one delegate's limit", credit, 1318},
               {"one client's limit", credit, 1323}};
  for (const Case& c : cases)
    for (int round = 0; round < 4; ++round) {
      SCOPED_TRACE(std::string(c.what) + " " + std::to_string(round));
      const std::string rid = "AT-ONCE-" + std::to_string(c.code) + "-" + std::to_string(round);
      std::unique_ptr<TBC_bill> bills[2];
      for (int k = 0; k < 2; ++k) {
        bills[k] = std::make_unique<TBC_bill>(*stations[k], c.type, true, TShowStorListFunc{}, false);
        TBC_bill& b = *bills[k];
        b.SetStorId(1);
        AddLine(b, 1, 1, 100);
        b.SetR_ID(rid);
        if (c.code != 1317) {
          b.Setpay_type(false);
          b.SetClient(c.code == 1323 ? 72 : 1, c.code == 1323 ? 72 : 1, false, true);
          if (c.code == 1318) b.SetDel_id(71);
        }
      }
      EXPECT_EQ(SaveAtOnce(*bills[0], *bills[1]), c.code);
      EXPECT_EQ(Count("select count(*) from bill where R_ID='" + rid + "'"), 1);
      // The limits are free again for the next round.
      for (auto& b : bills)
        if (b->bill_id != 0) b->DelBill(b->bill_id);
    }
}
// Two stations paying at the same moment with points of one client that has points for one of
// the two payments: one is saved, the other is refused.
TEST_F(RefusalsTest, TwoStationsPayingWithOneClientsPointsAtOnceSpendThemOnce) {
  Exec("INSERT INTO acc_account (Acc_Id, Acc_Type, Acc_Code, Acc_Name, cur_id, acc_uuid) VALUES "
       "(73,1,'73','client',1,uuid());"
       "INSERT INTO client (Client_ID, Client_Name, Client_Acc_ID, Cur_Id, per_level, Client_DisAcc_Acc, pr_type, "
       "client_uuid) VALUES (73,'client',73,1,0,0,-1,uuid());"
       "INSERT INTO client_accs (Client_accId, acc_id, client_acc_type, client_id, client_accs_uuid) VALUES "
       "(73,73,'main',73,uuid());");
  const int credit = SaleType([](TDC_bill_type& t) { t.IsCashBill = false; });
  auto credit_sale = [&](Tu_session& s) {
    auto b = std::make_unique<TBC_bill>(s, credit, true, TShowStorListFunc{}, false);
    b->SetStorId(1);
    b->GetClientPoints = true;
    b->Setpay_type(false);
    b->SetClient(73, 73, false, true);
    return b;
  };
  // Ten points earned by a sale of ten pieces worth a point each.
  session->Options().AutoPostPosBills = true;
  auto earning = credit_sale(*session);
  AddLine(*earning, 1, 10, 10).Material_Point = 1;
  ASSERT_TRUE(SaveChecked(*earning));
  session->Options().AutoPostPosBills = false;
  const std::string held = "select ifnull(sum(Point_Num),0) from client_points where client_id=73";
  ASSERT_DOUBLE_EQ(Num(held), 10);

  auto s1 = NewStation(), s2 = NewStation();
  Tu_session* stations[2] = {s1.get(), s2.get()};
  std::unique_ptr<TBC_bill> bills[2];
  for (int k = 0; k < 2; ++k) {
    stations[k]->Options().ClientPointpaytype = 9;
    stations[k]->Options().PointPerOfGift = 1;
    stations[k]->Options().CashAccId = 10;
    bills[k] = credit_sale(*stations[k]);
    AddLine(*bills[k], 1, 1, 100);
    bills[k]->banklpayinfo().AddRecord(9, 1, "points", 23, "", 0, 0, 0, 1, 1, "DL", TDateTime(), "", 6, false, false);
    bills[k]->SetPayment_Val(6);
  }
  EXPECT_EQ(SaveAtOnce(*bills[0], *bills[1]), 1316);
  EXPECT_DOUBLE_EQ(Num(held), 4);
}

}  // namespace
}  // namespace quenda::test
