// The bill rules' tests: the bill model's company (accounts, stores, items, a client) with a
// goods account, stock on hand in both stores, the session parts the rules use (plug-ins,
// webhooks, journal) and the rules registered; a sale type that makes its voucher and moves
// stock by itself; helpers that build sales and read what a save stored.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bills/model/bill_client.h"
#include "bills/model/bill_payments.h"
#include "bills/model/tests/bill_fixture.h"
#include "bills/rules/bc_bill.h"
#include "bills/rules/register.h"
#include "core/db/query.h"
#include "admin/extensions/register.h"
#include "vouchers/bond.h"
#include "vouchers/bond_type.h"
#include "vouchers/paper_note.h"
#include "vouchers/paper_note_type.h"
#include "vouchers/paper_operation.h"
#include "vouchers/voucher_side.h"

namespace quenda::test {

// Accounts 20 goods, 21 VAT, 22 withholding tax, 23 a second cash box.
inline constexpr const char* kRulesRows = R"sql(
INSERT INTO acc_account (Acc_Id, Acc_Type, Acc_Code, Acc_Name, cur_id, acc_uuid) VALUES
  (20,1,'20','goods',1,uuid()),(21,1,'21','vat',1,uuid()),(22,1,'22','withholding',1,uuid()),
  (23,1,'23','second cash',1,uuid());
)sql";

// One journal line of a voucher.
struct VoucherLine {
  int acc = 0;
  double val = 0;
  std::string note;
  int tag = 0;
};

class RulesDbTest : public BillDbTest {
 protected:
  static void SetUpTestSuite() {
    BillDbTest::SetUpTestSuite();
    RegisterExtensionSessionParts();
    RegisterVoucherSide();
    RegisterBillRules();
    RawSql(CompanyDb()).Exec(kRulesRows);
    StockBothStores(CompanyDb());
  }
  // 100 pieces of items 1 and 2 in each store, bought at their buying prices by one saved
  // purchase per store, so the stock carries the balance rows and cost a real purchase leaves.
  static void StockBothStores(const std::string& company_db) {
    auto s = NewSession(company_db, MasterDb());
    ASSERT_TRUE(s->OpenCompanyConnection());
    s->user().UserID = 1;
    TDC_bill_type t(*s);
    t.Clear();
    t.BType_Name = "purchase";
    t.BType_iO = 1;
    t.BType_Madeen_Acc = 20;
    t.BType_Daen_Acc = 10;
    PostsByItself(t);
    t.SaveData(MyInsert);
    purchase_type_ = t.BType_ID;
    for (int store : {1, 2}) Buy(*s, store, {{1, 100, 8}, {2, 100, 4}});
    ASSERT_EQ(s->Connection()
                  .RunSelect("select count(*) from mat_balancing where mat_id in (1,2) and mat_amount=100", Variant(0))
                  .ToFloat(),
              4);
    TDc_bill::ClearCachBillType();
    TDC_Bond::ClearCachBondType();
  }
  // Saves a purchase of (item, quantity, price) lines into `store`; returns its bill id.
  static int Buy(Tu_session& s, int store, const std::vector<std::tuple<int, double, double>>& lines) {
    TBC_bill b(s, purchase_type_, true, TShowStorListFunc{}, false);
    b.SetStorId(store);
    for (const auto& [item, amount, price] : lines) AddLine(b, item, amount, price);
    EXPECT_TRUE(SaveChecked(b));
    return b.bill_id;
  }
  static inline int purchase_type_ = 0;
  // Voucher and stock made on save, cash, default store 1.
  static void PostsByItself(TDC_bill_type& t) {
    t.BType_Def_Store = 1;
    t.BType_Has_Bond = true;
    t.BType_Has_Store = true;
    t.BType_autogeneratebn = true;
    t.BType_autoeffectstor = true;
    t.IsCashBill = true;
  }
  // Type ids repeat between the suites' databases: the process-wide type caches start empty.
  void SetUp() override {
    BillDbTest::SetUp();
    TDc_bill::ClearCachBillType();
    TDC_Bond::ClearCachBondType();
  }

  // A sale (outgoing) type that posts its voucher and its stock by itself: debit 10 (cash),
  // credit 20 (goods), default store 1, shaped further by `shape`.
  int SaleType(const std::function<void(TDC_bill_type&)>& shape = {}) {
    return MakeType([&](TDC_bill_type& t) {
      t.BType_Daen_Acc = 20;
      PostsByItself(t);
      if (shape) shape(t);
    });
  }
  // A sale return (incoming, stock back to store 1) that bills of `originType` can be returned by.
  int ReturnTypeFrom(int originType) {
    return SaleType([originType](TDC_bill_type& t) {
      t.BType_iO = 1;
      t.WorkasResturn = true;
      t.BType_Madeen_Acc = 20;
      t.BType_Daen_Acc = 10;
      t.btype_refbills = "\"" + std::to_string(originType) + "\"";
    });
  }
  // A voucher type that receives (io 1) or pays (io 2) money through account 23.
  int ReceiptType(int io) {
    TDC_bond_type t(session.get());
    t.Clear();
    t.bn_name = "receipt";
    t.Bntype_io = io;
    t.bn_defacc = 23;
    t.SaveData(false);
    return t.bn_typeid();
  }
  // A cheque type kept on account 15 and an operation that collects its cheques to cash (account 10).
  int ChequeType(const std::string& name) {
    TBC_PaperNoteType cheques(*session);
    cheques.pnt_name = name;
    cheques.pnt_recacc = cheques.pnt_payacc = 15;
    EXPECT_TRUE(cheques.SaveData(false));
    return cheques.pnt_id;
  }
  int CollectToCash(const std::string& name) {
    TDC_OperationType collect(*session);
    collect.Pnop_name = name;
    collect.Pnop_direction = -1;
    collect.Pnop_divisible = true;
    collect.Pnop_SAccType = 1;
    collect.Pnop_SAccId = 10;
    collect.SaveData();
    return collect.Pnop_id();
  }
  std::unique_ptr<TBC_bill> NewRulesBill(int type, bool pos = false) {
    auto b = std::make_unique<TBC_bill>(*session, type, true, TShowStorListFunc{}, pos);
    b->SetStorId(1);
    return b;
  }
  // A sale of (item, quantity, price) lines from store 1.
  std::unique_ptr<TBC_bill> Sale(int type, const std::vector<std::tuple<int, double, double>>& lines,
                                 bool pos = false) {
    auto b = NewRulesBill(type, pos);
    for (const auto& [item, amount, price] : lines) AddLine(*b, item, amount, price);
    return b;
  }
  // The plain save of a new or stored bill: checked, voucher allowed, new numbers.
  static bool SaveChecked(TBC_bill& b) {
    return b.SaveData(true, false, false, true, true, false, true, true, false, false);
  }
  static bool SaveUnchecked(TBC_bill& b) {
    return b.SaveData(false, false, false, true, true, false, true, true, false, false);
  }
  std::vector<VoucherLine> VoucherOf(int bill_id) {
    auto q = db().CreateQuery();
    q->SQL().Add("select MM_Acc_Id, MM_Val, MM_Note, MM_BD_ID from acc_moneymoves inner join bill on "
                 "Bill_Bonds_ID=MM_Bn_Id where bill.Bill_ID=" + std::to_string(bill_id) + " order by MM_Id");
    q->Open();
    std::vector<VoucherLine> out;
    for (; !q->Eof(); q->Next())
      out.push_back({q->FieldByName("MM_Acc_Id").AsInteger(), q->FieldByName("MM_Val").AsFloat(),
                     q->FieldByName("MM_Note").AsString(), q->FieldByName("MM_BD_ID").AsInteger()});
    return out;
  }
  // Sum of the voucher lines per account.
  std::map<int, double> VoucherByAccount(int bill_id) {
    std::map<int, double> sums;
    for (const VoucherLine& l : VoucherOf(bill_id)) sums[l.acc] += l.val;
    return sums;
  }
  int Count(const std::string& sql) { return static_cast<int>(Num(sql)); }
  // A cheque of `value` that client 1 gave, saved with a note type of its own on account 15 (the
  // operation of a note given as a payment made first); returns its number.
  std::string ReceivedCheque(double value, int& note_id) {
    if (Count("select count(*) from paper_operationType where Pnop_id=1") == 0) {
      TDC_OperationType payment(*session);  // operation 1: a note given as a payment
      payment.Pnop_name = "payment";
      payment.Pnop_direction = -1;
      payment.SaveData();
      EXPECT_EQ(payment.Pnop_id(), 1);
    }
    TBC_PaperNoteType cheques(*session);
    cheques.pnt_name = "cheques " + std::to_string(Count("select count(*) from paper_notetype"));
    cheques.pnt_recacc = 15;
    cheques.pnt_payacc = 15;
    cheques.pnt_genbn = false;
    EXPECT_TRUE(cheques.SaveData(false));
    TBC_PaperNote cheque(*session);
    cheque.SetPaperTypeId(cheques.pnt_id);
    cheque.pn_number = "CHQ-" + std::to_string(cheques.pnt_id);
    cheque.pn_value = value;
    cheque.pn_fto_accid = 12;
    cheque.pn_ClientId = 1;
    cheque.pn_Client_accid = 1;
    EXPECT_TRUE(cheque.SaveData(false, 0, nullptr, true, true, nullptr, true, false, false, true));
    note_id = cheque.pn_id;
    return cheque.pn_number;
  }
};

}  // namespace quenda::test
