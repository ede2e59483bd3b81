// The accounting voucher of a bill: rebuilt from the bill in memory on every save, its lines
// moving the bill's amounts between the client or cash side, goods, items, discounts, taxes,
// insurance, gifts, costs, delegates and delivery companies. A sale debits the client or cash
// side and credits goods; a purchase reverses every sign.
#include <cmath>
#include <map>

#include "common/numbers.h"

#include "bills/model/bill_client.h"
#include "bills/model/bill_detail.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/bill_insurance.h"
#include "bills/model/bill_payments.h"
#include "bills/model/bill_type.h"
#include "bills/model/other_accounts.h"
#include "bills/model/payment_condition.h"
#include "bills/rules/bc_bill.h"
#include "bills/rules/bill_save_p.h"
#include "bills/rules/rules_sql_p.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/functions.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/pricing/stor_pricing.h"
#include "stock/service/stor_functions.h"
#include "stock/writers/document_writers.h"
#include "stock/writers/voucher_deletes.h"
#include "vouchers/bc_bond.h"
#include "vouchers/bond_relations.h"
#include "vouchers/journal_tags.h"

namespace quenda {

namespace detail_bill_voucher {

// Kind codes of the bill's journal lines besides the shared tags.
constexpr int kTagSide = -2;            // client or cash side, goods, items, costs
constexpr int kTagLineDiscounts = -3;
constexpr int kTagLineAdditions = -4;
constexpr int kTagInsurance = -54;
constexpr int kTagCombinedCash = -57;
constexpr int kTagDelegate = -59;
constexpr int kTagInsuranceVatDiscount = -60;

// Adds the lines of one bill's voucher with the defaults every line shares.
class VoucherBuilder {
 public:
  VoucherBuilder(TBC_bill& bill, TBC_Bond& bond, bool make_voucher)
      : bill_(bill), bond_(bond), make_(make_voucher), continuous_(bill.Gen_ConBonds()) {}

  // The calls below fill this by position, so a field inserted in the middle would shift their
  // values. Amounts are signed, debit positive and credit negative.
  struct Line {
    int acc = 0;
    double value = 0;
    int cc = 0;
    std::string note;
    int code = kTagSide;
    int racc = 0;
    int client_acc = 0;
    int delid = 0;
    bool continuous = false;
    int cur = 0;  // 0: the bill's currency and rate
    double rate = 0;
    TDateTime date;  // 0: the bill's date
    double vatper = 0;
    bool racc_auto = true;
  };

  // Ordinary lines are added only when the bill makes a voucher, lines marked continuous only when
  // it books continuous inventory; the two switches are independent. A line left out gives null,
  // so a caller that keeps the result has to test it. With cur 0 the rate field is ignored.
  TDc_Acc_moneymoves* Add(const Line& l) {
    if (l.continuous ? !continuous_ : !make_) return nullptr;
    TDc_Acc_moneymoves* m = bond_.Acc_moneymovesList->Add(
        l.acc, l.value, l.cc, l.note, l.code, l.cur ? l.cur : bill_.cur_id(), l.cur ? l.rate : bill_.Cur_Equal(),
        l.client_acc, "N", 0, l.date.Value() != 0 ? l.date : bill_.Movement_Date().DateOnly(), bill_.R_ID(), l.racc,
        bill_.per_level(), l.delid, l.racc_auto, l.vatper, 0);
    // A line booked for a bill line carries that line's own fields where the voucher line has
    // fields of the same caption and type.
    if (m && source_ && bond_.BnDetailsCustomField && m->BnDetailsFieldsVal && source_->BdDetailsFieldsVal)
      bond_.BnDetailsCustomField->AssignFieldsVal(bill_.Session(), bill_.BillDetCustomField(),
                                                  *source_->BdDetailsFieldsVal, *m->BnDetailsFieldsVal);
    return m;
  }
  // The bill line the lines added next are booked for; none for the bill's own lines.
  void SetSourceLine(const TDc_bill_detail* line) { source_ = line; }

 private:
  TBC_bill& bill_;
  TBC_Bond& bond_;
  bool make_, continuous_;
  const TDc_bill_detail* source_ = nullptr;
};

// An item's cost in the currency its lines are booked in: the bill's (cur 0), or with
// UseMatCurForCost the item's own, at the rate of the bill date that its stock posting uses too.
struct ItemCost {
  double value = 0;
  int cur = 0;
  double rate = 0;
};

// Restates a cost from the bill's currency in the item's: times the bill's rate, divided by the
// item's. A cost of 100 at bill rate 3 becomes 150 at item rate 2. With the option off or equal
// currencies, cur stays 0 and Add falls back to the bill's currency and rate.
ItemCost ItemCostOf(TBC_bill& bill, const TDc_bill_detail& l, double cost) {
  Tu_session& s = bill.Session();
  if (!s.Options().UseMatCurForCost) return {cost};
  TDc_StorPricing pricing(s);
  const int cur = pricing.GetMatCostCurId(l.Material_ID, l.cur_id);
  if (cur == bill.cur_id()) return {cost};
  const double rate = pricing.GetMatCostCurEqual(cur, -1, bill.Movement_Date(), bill.cur_id(), bill.Cur_Equal());
  return {cost * bill.Cur_Equal() / NonZeroDivisor(rate), cur, rate};
}

}  // namespace detail_bill_voucher

// Journal lines are collected in an unsaved voucher, the voucher is saved over the old one or as a
// new one, and the payment condition is then stored with the voucher's id. The bill needs its own
// id first, and the cost sums, gifts, commission and process lines in st must be complete, as they
// are only read here. The numbered parts depend on their order, since client_line and cash change
// along the way.
void TBC_bill::BuildBillVoucher(TInsUpState& st) {
  using detail_bill_voucher::VoucherBuilder;
  using namespace detail_bill_voucher;
  Tu_session& s = Session();
  Tconnection& c = s.Connection();
  TBC_Options& o = s.Options();
  const TBc_Functions& f = *s.Functions();
  const TDC_bill_type& t = bill_type();
  // Leaves the bill without a voucher. For a stored bill the payment condition goes first, then
  // the voucher, then the link in the bill row; otherwise just the id in the object is cleared.
  auto drop_voucher = [&] {
    if (st.stored && Bill_Bonds_ID > 0) {
      DeletePaymentCondition(s, 0, 2, bill_id, "getnewuuid");
      DeleteBond(s, Bill_Bonds_ID, false, false, true, "getnewuuid", true);
      c.execute_script("update bill set Bill_Bonds_ID=0 where bill_id=" + rules_sql::I(bill_id));
    }
    Bill_Bonds_ID = 0;
  };
  // The flags may differ from those of the last save, so a voucher written then is removed rather
  // than left behind.
  if (!st.make_voucher && !Gen_ConBonds()) {
    drop_voucher();
    return;
  }
  // io carries the sign of the goods side, csign that of the client side. A sale has io -1, so 100
  // gives +100 on the client and -100 on goods; a purchase, with io 1, turns both around.
  const int io = t.BType_iO;
  const int csign = io * -1;
  auto normal = [&f](double v) { return f.RoundVal(v, ftNormal); };
  const double client_side = RoundExt(TotalWithInsur() - Payment_Val() + SourceTax());
  // What is still owed once payments and the insured part are off. With a total of 1000, 300 paid,
  // no withholding tax and 200 insured, client_side is 700 and due is 500.
  const double due = RoundExt(client_side - BillDetialsInsurance());
  int cash = CashAcc();
  const int client_acc = !pay_type() && Client_ID() != 0 ? ClientManipulateId() : 0;
  const int goods_cc = GetCCForGoods(CC_ID());
  const int client_cc = t.CC_const4client ? CC_ID() : 0;
  const int delid = pay_type() ? Del_id() : 0;
  // Counter account by the side rule.
  auto side = [&](double signed_value) {
    // An addition is negative on a sale and positive on a purchase, and both times this picks the
    // client or cash side; a value of the opposite sign is set against goods.
    if (io == -1) return signed_value < 0 ? cash : PackageAcc();
    return signed_value >= 0 ? cash : PackageAcc();
  };

  TBC_Bond bond(s, true);
  bond.SetLoadVatAccs(false);
  VoucherBuilder vb(*this, bond, st.make_voucher);
  using L = VoucherBuilder::Line;

  // 1. Client or cash side. Also when payments settle the whole bill (due 0): the cash-paid
  // line below takes the paid part off this side again, and without this line the voucher
  // would not balance.
  TDc_Acc_moneymoves* client_line = nullptr;
  bool combined = false;
  if (cash != 0 && (due != 0 || normal(Payment_Val()) != 0)) {
    // Books the amount with the payment still in it: with 300 paid and 500 due a sale puts 800
    // here, and part 2 takes the 300 off again.
    client_line =
        vb.Add(L{cash, (Payment_Val() + due) * csign, client_cc, "", kTagSide, PackageAcc(), client_acc});
    if (o.BuildCombinVoucherForCashBills && pay_type() && normal(Payment_Val()) != 0 && Client_ID() != 0 &&
        Client().ClientAccId != 0) {
      // The cash bill passes through the client's own account by two opposite lines, for a sale
      // -800 against cash and +800 against goods, so the account shows the movement while its
      // balance stays the same.
      const int client_account = Client().ClientAccId;
      if (client_line) client_line->Setmm_RAcc_id(client_account);
      vb.Add(L{client_account, (Payment_Val() + due) * io, client_cc, TermText(2147), kTagCombinedCash, cash,
               ClientManipulateId()});
      vb.Add(L{client_account, (Payment_Val() + due) * io * -1, client_cc, "", kTagCombinedCash, PackageAcc(),
               ClientManipulateId()});
      // Later lines name the client's account as their counter account through this variable;
      // CashAcc() still gives the original account, which part 2 posts to.
      cash = client_account;
      combined = true;
    }
  }
  // 2. Cash paid.
  if (normal(Payment_Val()) != 0) {
    // The counter account is that of the first payment. Failing that, it is the cash side on a
    // cash bill and the bill type's account for the branch on a credit bill.
    int racc = banklpayinfo().Count() > 0 ? banklpayinfo()[0].Acc_id() : 0;
    if (racc == 0) racc = pay_type() ? cash : (io == -1 ? st.type_debit : st.type_credit);
    vb.Add(L{CashAcc(), Payment_Val() * io, client_cc, TermText(2147), kTagSide, racc, client_acc, delid});
  }
  // 3. Insurance.
  const TInsurance& ins = InsuranceInfo();
  if (BillDetialsInsurance() != 0 && ins.inscomp_accid() != 0) {
    const int company = ins.inscomp_accid();
    vb.Add(L{company, BillDetialsInsurance() * csign, client_cc, TermText(369), kTagInsurance, PackageAcc()});
    if (bill_vatstat() == 1 && InsuranceVat() > 0 && t.BType_vat_Acc != 0) {
      const std::string note = TermText(369) + " VAT";
      vb.Add(L{company, InsuranceVat() * csign, client_cc, note, kTagInsuranceVatDiscount, t.BType_vat_Acc});
      vb.Add(L{t.BType_vat_Acc, InsuranceVat() * io, client_cc, note, 0, company});
    }
    if (ins.inscomp_discount() > 0 && t.Bill_DisAcc_Acc != 0) {
      // On a sale v is negative: the discount lowers what the company owes, and the opposite line
      // charges it to the discount account. Insured items of 2000 at 5 percent move 100.
      const double v = TotalInsurItems() * 0.01 * ins.inscomp_discount() * io;
      vb.Add(L{company, v, client_cc, TermText(613), kTagInsuranceVatDiscount, t.Bill_DisAcc_Acc});
      vb.Add(L{t.Bill_DisAcc_Acc, -v, client_cc, TermText(613), 0, company});
    }
    if (t.Bill_DisAcc_Acc != 0) {
      for (int i = 0; i < bill_detailsList().Count(); ++i) {
        const TDc_bill_detail& l = bill_detailsList().GetItem(i);
        if (l.bd_insurper() <= 0) continue;
        const double disc = s.StorFunctions()->GetMatInsurance(l.Material_ID, ins.ic_ID(), l.Material_Class_ID,
                                                               "icd_compdiscountval");
        if (disc <= 0) continue;
        const double v = l.InsuredVal() * 0.01 * disc * io;
        const std::string note = TermText(613) + " " + l.Material_AName;
        vb.Add(L{company, v, client_cc, note, kTagInsuranceVatDiscount, t.Bill_DisAcc_Acc});
        vb.Add(L{t.Bill_DisAcc_Acc, -v, client_cc, note, 0, company});
      }
    }
  }
  // 4. Payment lines.
  if (st.make_voucher) {
    const int before = bond.Acc_moneymovesList->Count();
    TPaymentMovesArgs a;
    a.INoutBill = io;
    a.CCid = CC_ID();
    a.cost4client = t.CC_const4client;
    a.BillDate = Movement_Date();
    a.Bill_rid = R_ID();
    a.PackageAcc = PackageAcc();
    a.Bill_PreLevel = per_level();
    a.CashAccid = pay_type() ? CashAcc() : (io == -1 ? st.type_debit : st.type_credit);
    a.ClientAccId = CashAcc();
    a.IsCash = pay_type();
    banklpayinfo().Generate_PtArrMoneyMoves(a, bond);
    // A bill its payments settle whole books its other lines against its single payment.
    if ((!client_line || due == 0) && banklpayinfo().Count() == 1 && banklpayinfo()[0].Acc_id() != 0) {
      cash = banklpayinfo()[0].Acc_id();
      // The last line the payments added takes over as client_line, so the parts that part 7
      // splits off come out of it. A payment with a charge percentage is left out, and client_line
      // then stays what it was.
      const int count = bond.Acc_moneymovesList->Count();
      if (count > before && banklpayinfo()[0].ChargePer() == 0)
        client_line = bond.Acc_moneymovesList->GetItem(count - 1);
    }
  }
  // 5. Points exchanged.
  if (ExchangePointValue != 0)
    vb.Add(L{o.AgisntPointAcc, io * ExchangePointValue, 0, "", kMmTagOtherAccount, cash});

  // Process accounts get their own lines in part 14 with the sign of goods, so their total has to
  // leave the goods amount: 1000 with 150 of them books 850 and 150.
  double process_total = 0;
  for (TDc_bill_detail* l : st.process_lines)
    if (l->ProcessAccounts) process_total += l->ProcessAccounts->Total();
  // Without a commission account on the type, the commission is carved out of goods: a sale of
  // 1000 with 50 commission credits 950 to goods and 50 to the delegate. With such an account
  // goods keep the 1000 and part 10 adds a balanced pair.
  const bool commission_on_goods = Del_id() != 0 && t.BType_delperacc == 0;
  // Rounded once, so that the single goods line and the delegate's line use the same figure.
  const double commission = std::round(st.delegate_commission * 100) / 100;
  // Cost is moved by outgoing bills and by incoming ones that work as returns; an ordinary
  // purchase moves none.
  const bool continuous_kind = io == -1 || (io == 1 && t.WorkasResturn);

  if (PackageAcc() != 0 && !o.MakeBond4mat) {
    // 6. One goods line.
    double v = BillDetialsTotal() - process_total - (commission_on_goods ? commission : 0);
    // Net mode folds the line discounts and additions into goods, which is why part 8 skips them:
    // 1000 less 50 plus 20 books 970. A net transfer folds in the bill's own as well, and part 12
    // is skipped for it.
    if (t.BType_tranmatnet) {
      v += -BillDetialsDiscount() + BillDetialsAdd();
      if (st.net_transfer) v += -BillDiscount() + BillAdd();
    }
    vb.Add(L{PackageAcc(), v * io, goods_cc, "", kTagSide, cash, 0, delid});
  } else {
    // 7. One line per item.
    double items_sum = 0;
    int common_acc = 0;
    bool same_acc = true;
    for (int i = 0; i < bill_detailsList().Count(); ++i) {
      TDc_bill_detail& l = bill_detailsList().GetItem(i);
      if (l.Material_ID <= 0) continue;
      vb.SetSourceLine(&l);
      const Tmat_accs accs = TDc_StorPricing(s).Get_Mat_Allaccount(l.Material_ID, l.Stor_Id(), Bill_Type_ID(),
                                                                   bill_brid());
      // -1 stands for no account of the item's own; another value, 0 included, is taken as it is.
      auto pick = [](int own, int fallback) { return own == -1 ? fallback : own; };
      const int line_cc = l.bd_ccid() != 0 ? l.bd_ccid() : CC_ID();
      const int line_goods_cc = GetCCForGoods(line_cc);
      const std::string name = l.Material_AName;
      if (l.TotalPrice() != 0) {
        // The amount is reduced step by step to what belongs on the goods account. A price of 115
        // with 15 VAT in it leaves 100, and in net mode a line discount of 10 then leaves 90. A
        // net transfer starts from the cost price and skips the VAT and discount steps.
        double amount = st.net_transfer ? l.costprice() * l.UnitAmount() : l.TotalPrice();
        if (commission_on_goods) amount -= l.DelPercentVal();
        if (t.btype_usettc && l.bd_vatval() > 0 && !st.net_transfer) amount -= l.bd_vatval();
        if (t.BType_tranmatnet && !st.net_transfer) amount = amount - l.MatDiscount() - l.MatDiscount2() + l.MatAdd();
        int item_acc = pick(accs.m_acc, PackageAcc());
        int client_side_acc = client_line ? client_line->MM_Acc_Id() : cash;
        if (t.BType_exchange && Gen_ConBonds()) {
          // Goods sent to another store under continuous inventory: that store's cost account
          // against its storage account.
          const Tmat_accs dest =
              TDc_StorPricing(s).Get_Mat_Allaccount(l.Material_ID, ToStorId(), Bill_Type_ID(), bill_brid());
          if (dest.m_acccost > 0) item_acc = dest.m_acccost;
          if (const int stor = pick(dest.m_accstor, t.BType_StroageAcc); stor > 0) client_side_acc = stor;
        }
        // An item with a supplier account of its own takes its part off the client side onto that
        // account: booked on the client's account again, the part would only lose its sub-account.
        const bool own_supplier = accs.m_sup_acc > 0;
        // The split keeps the sum of the client side: from a client line of 1000, an item of 300
        // with its own supplier account gets a 300 line there and leaves 700. A line whose cost
        // center differs from the bill's is split the same way when the type puts cost centers on
        // the client side.
        if (client_line && (own_supplier || (l.bd_ccid() != 0 && l.bd_ccid() != CC_ID() && t.CC_const4client))) {
          vb.Add(L{own_supplier ? accs.m_sup_acc : client_side_acc, amount * csign, GetCCForClient(line_cc), name,
                   kTagSide, item_acc, own_supplier ? 0 : client_acc});
          client_line->SetMM_Val(client_line->MM_Val() - normal(amount * csign));
        }
        vb.Add(L{item_acc, amount * io, line_goods_cc, name, kTagSide, client_side_acc, 0, delid});
        items_sum += amount;
        if (common_acc == 0) common_acc = item_acc;
        else if (common_acc != item_acc) same_acc = false;
        if (!t.BType_tranmatnet) {
          if (l.MatDiscount() != 0)
            vb.Add(L{pick(accs.m_dic, t.Bill_DisAcc_Acc), l.MatDiscount() * csign, line_goods_cc,
                     TermText(4705) + " " + name, kTagSide, PackageAcc()});
          if (l.MatDiscount2() != -1 && l.MatDiscount2() != 0)
            vb.Add(L{pick(accs.m_dic2, t.Bill_DisAcc_Acc), l.MatDiscount2() * csign, line_goods_cc,
                     TermText(4706) + name, kTagSide, PackageAcc()});
          if (l.MatAdd() != 0)
            vb.Add(L{pick(accs.m_add, t.Bill_AddAcc_Acc), l.MatAdd() * io, line_goods_cc,
                     TermText(4707) + " " + name, kTagSide, PackageAcc()});
        }
        if (accs.m_vat > 0 && l.bd_vatval() > 0)
          vb.Add(L{accs.m_vat, l.bd_vatval() * io, line_goods_cc, TermText(3748), kMmTagVat, cash});
      }
      // This stands outside the price test, so an item at price 0 still moves its cost. On a sale,
      // 10 units at 4 book +40 on cost and -40 on storage; both lines share currency and rate, so
      // the pair balances in whichever currency it is booked.
      if (continuous_kind && l.continuousinv_price != 0) {
        const ItemCost cost = ItemCostOf(*this, l, RoundExt(l.UnitTotalAmount() * l.continuousinv_price));
        const int cost_acc = pick(accs.m_acccost, t.BType_CostAcc);
        const int stor_acc = pick(accs.m_accstor, t.BType_StroageAcc);
        L a{cost_acc, cost.value * csign, line_goods_cc, name, kTagSide, stor_acc, 0, 0, true};
        L b{stor_acc, cost.value * io, client_cc, name, kTagSide, cost_acc, 0, 0, true};
        a.cur = b.cur = cost.cur;
        a.rate = b.rate = cost.rate;
        vb.Add(a);
        vb.Add(b);
      }
      if (st.make_voucher && l.Mat_Gift() != 0 && l.GiftTotalPrice() != 0) {
        const int gift = pick(accs.m_gift, o.GiftAccId), added = pick(accs.m_addgift, o.AGiftAccId);
        if (gift > 0 && added > 0) {
          const std::string note = TermText(4708) + " " + name;
          vb.Add(L{gift, l.GiftTotalPrice() * csign, line_goods_cc, note, 0, added});
          vb.Add(L{added, l.GiftTotalPrice() * io, client_cc, note, 0, gift});
        }
      }
    }
    vb.SetSourceLine(nullptr);
    // A single counter account can be named only when the items share it; a combined voucher has
    // set its own already.
    if (client_line && !combined && same_acc && common_acc != 0) client_line->Setmm_RAcc_id(common_acc);
    // Splits can use the client line up completely. The pointer is cleared along with it, because
    // the line has left the list.
    if (client_line && client_line->MM_Val() == 0) {
      bond.Acc_moneymovesList->Delete(client_line);
      client_line = nullptr;
    }
    // Closes the gap between the item lines and the goods total. Three items of 33.33 give 99.99
    // against 100.00, so diff is -0.01 and a sale books another -0.01 on goods to reach -100. A
    // net transfer's amounts are net already, so discounts and additions are put back before
    // comparing.
    double with_net = items_sum;
    if (st.net_transfer) with_net += BillDiscount() - BillAdd() + BillDetialsDiscount() - BillDetialsAdd();
    const double diff =
        normal(RoundExt(with_net) - (BillDetialsTotal() - process_total - (commission_on_goods ? commission : 0)));
    if (diff != 0) vb.Add(L{PackageAcc(), diff * csign, goods_cc, "", kTagSide, cash});
  }
  // 8. Discounts and additions of the lines, booked in total.
  if (PackageAcc() != 0 && !o.MakeBond4mat && !t.BType_tranmatnet) {
    if (normal(BillDetialsDiscount()) != 0)
      vb.Add(L{t.Bill_DisAcc_Acc, BillDetialsDiscount() * csign, goods_cc, TermText(361), kTagLineDiscounts,
               PackageAcc(), 0, delid});
    if (normal(BillDetialsAdd()) != 0) {
      const double v = BillDetialsAdd() * io;
      vb.Add(L{t.Bill_AddAcc_Acc, v, goods_cc, TermText(375), kTagLineAdditions, side(v)});
    }
  }
  // 9. Continuous-inventory cost of the whole bill; without a goods account the item lines
  // booked each line's cost already, and a second booking would double it.
  if (!o.MakeBond4mat && continuous_kind && PackageAcc() != 0) {
    // One pair per currency at that currency's rate, since sums in different currencies cannot be
    // added; each pair balances by itself.
    for (const auto& [cur, sum] : st.cost_sums) {
      L a{t.BType_CostAcc, sum.first * csign, goods_cc, "", kTagSide, t.BType_StroageAcc, 0, 0, true};
      a.cur = cur;
      a.rate = sum.second;
      vb.Add(a);
      L b{t.BType_StroageAcc, sum.first * io, client_cc, "", kTagSide, t.BType_CostAcc, 0, 0, true};
      b.cur = cur;
      b.rate = sum.second;
      vb.Add(b);
    }
  }
  // 10. Delegate commission.
  if (Del_id() != 0 && commission != 0) {
    vb.Add(L{st.delegate_acc, commission * io, client_cc, "", kTagDelegate,
             t.BType_delperacc != 0 ? t.BType_delperacc : cash});
    if (t.BType_delperacc != 0)
      vb.Add(L{t.BType_delperacc, commission * csign, goods_cc, "", kTagDelegate, st.delegate_acc});
  }
  // 11.
  if (o.BillPreifBond) bond.Acc_moneymovesList->Compress(false);
  // 12. Extra accounts.
  if (!st.net_transfer) {
    double booked = 0;  // their lines in the basic currency, as the voucher stores them
    bool own_currency = false;
    // A line the builder leaves out adds nothing to booked.
    auto book = [&](const L& l) {
      if (const TDc_Acc_moneymoves* m = vb.Add(l)) booked += normal(m->MM_Val()) * m->Cur_Equal();
    };
    for (int i = 0; i < OtherAccountsList().Count(); ++i) {
      const TDC_OtherAccounts& e = OtherAccountsList().GetItem(i);
      const double v = e.Madean() - e.Daen();
      if (e.AccId() == 0 || v == 0) continue;
      L a{e.AccId(), v, e.GetCCForMM(), e.Note(), e.ChangeCost() ? kMmTagExtraCostVat : kMmTagOtherAccount,
          e.RAccid() != 0 ? e.RAccid() : side(v), e.ClientManipulateId()};
      if (e.Curid() != 0) {
        a.cur = e.Curid();
        a.rate = e.CurRate() != 0 ? e.CurRate() : e.BasicCurRate();
      }
      a.date = e.MM_Date().Value() != 0 ? e.MM_Date() : Movement_Date().DateOnly();
      a.vatper = e.Acc_vatper();
      a.racc_auto = e.RAccid() == 0;
      own_currency = own_currency || e.Curid() != 0;
      book(a);
      // An entry that names its counter account balances by itself, with 80 on one account and -80
      // on the other.
      if (e.RAccid() != 0) {
        L b = a;
        b.acc = e.RAccid();
        b.value = -v;
        b.racc = e.AccId();
        b.client_acc = e.RClientManipulateId();
        b.vatper = e.RAcc_vatper();
        b.code = kMmTagExtraCostVat;
        book(b);
      }
    }
    // The client side carries the entries as the bill's discount and addition: converted into
    // the bill's currency and rounded to its price digits. What that rounding leaves against
    // the entries booked in their own currencies is booked as the payments' rounding is.
    if (own_currency) {
      // For a sale at bill rate 3, an entry of -10 in the basic currency becomes an addition of
      // 3.33, worth 9.99. booked is then -10, the sum in brackets -0.01, and +0.01 is left to be
      // booked.
      const TBillRemainderLine rest =
          BillRemainderLine(s, -(booked + csign * (BillAdd() - BillDiscount()) * Cur_Equal()), cur_id(), Cur_Equal());
      if (rest.value != 0) {
        L r{o.DefDiscount != 0 ? o.DefDiscount : PackageAcc(), rest.value, 0, "", kMmTagPaymentRounding, cash};
        r.cur = rest.cur;
        r.rate = rest.rate;
        vb.Add(r);
      }
    }
  }
  // 13. Rounding.
  if (BillRoundVal() != 0 && t.Bill_DisAcc_Acc != 0)
    vb.Add(L{t.Bill_DisAcc_Acc, BillRoundVal() * io, goods_cc, TermText(7893), kMmTagBillRounding, PackageAcc(), 0,
             delid});
  // 14. Process accounts.
  for (TDc_bill_detail* l : st.process_lines) {
    if (!l->ProcessAccounts) continue;
    vb.SetSourceLine(l);
    for (int i = 0; i < l->ProcessAccounts->Count(); ++i) {
      const TDC_ProcessAccount& pa = l->ProcessAccounts->GetItem(i);
      // The kind code is the bill line's id, which ties the entry to its line, so that id must be
      // known before the voucher is built.
      vb.Add(L{pa.AccId, io * pa.AccValue, pa.CC_ID, pa.AccNote, l->Bill_Detail_ID, cash, pa.Acc_ClientId, delid});
    }
    vb.SetSourceLine(nullptr);
  }
  // 15. Gifts of the whole bill.
  if (!o.MakeBond4mat && st.gift_total != 0) {
    // The accounts are read from the options as text. If either comes out as 0 the pair is left
    // out as a whole, because one line alone would unbalance the voucher.
    const int gift = StrToIntSafe(o.GetOption("DEF_Gif", "0"), 0);
    const int added = StrToIntSafe(o.GetOption("DEF_AGif", "0"), 0);
    if (gift != 0 && added != 0) {
      vb.Add(L{gift, st.gift_total * csign, goods_cc, TermText(3010), 0, added});
      vb.Add(L{added, st.gift_total * io, client_cc, TermText(3010), 0, gift});
    }
  }
  // 16. VAT.
  double vat = BillVat();
  // VAT that part 7 booked on an item's own account comes off the bill's VAT, or it would be
  // booked twice: 15 in all with 5 on such items leaves 10. The conditions here have to stay in
  // step with those there.
  if (o.MakeBond4mat || PackageAcc() == 0)
    for (int i = 0; i < bill_detailsList().Count(); ++i) {
      const TDc_bill_detail& l = bill_detailsList().GetItem(i);
      if (l.Material_ID <= 0 || l.bd_vatval() <= 0 || l.TotalPrice() == 0) continue;
      if (TDc_StorPricing(s).Get_Mat_Allaccount(l.Material_ID, l.Stor_Id(), Bill_Type_ID(), bill_brid()).m_vat > 0)
        vat -= l.bd_vatval();
    }
  if (normal(vat) != 0 && t.BType_vat_Acc != 0)
    vb.Add(L{t.BType_vat_Acc, RoundExt(vat) * io, goods_cc, "", kMmTagVat, cash, 0, delid});
  // 17. Withholding tax.
  if (SourceTaxEnable && SourceTax() > 0) {
    // The client line was raised by this tax at the start. With TotalWithInsur at 990 and a tax of
    // 10, the client was booked 1000 and now drops to 990, while 10 goes to the tax account.
    vb.Add(L{SourceTaxAccId, SourceTax() * csign, goods_cc, TermText(9435), 0});
    vb.Add(L{CashAcc(), SourceTax() * io, client_cc, TermText(9435), 0, 0, client_acc});
  }
  // 18. Delivery company.
  if (DelivryRec.Bdel_DelCompId != 0 && DelivryRec.Bdel_DelCompValue != 0 && o.Res_DeliveryFeesAcc != 0) {
    const int company = s.AccFunctions()->GetDelCompIdAccId(DelivryRec.Bdel_DelCompId);
    vb.Add(L{o.Res_DeliveryFeesAcc, DelivryRec.Bdel_DelCompValue * csign, goods_cc, TermText(2138), 0, company});
    vb.Add(L{company, DelivryRec.Bdel_DelCompValue * io, client_cc, TermText(2138), 0, o.Res_DeliveryFeesAcc,
             client_acc});
  }

  // A voucher holding nothing but zeros is not saved, and one stored earlier is dropped.
  if (!bond.Acc_moneymovesList->CheckIfTherNonZeroValues()) {
    drop_voucher();
    return;
  }
  // An existing voucher is saved again under its id with the new lines. A stored bill without a
  // voucher gets a new one.
  const bool update = st.stored && Bill_Bonds_ID > 0;
  const int session_user = s.user().UserID;
  // With UpdateBillUser the voucher gets the session's user, unless an update keeps the bill's
  // through SetAlterUser. Otherwise it gets the bill's user, or the session's when the bill has
  // none.
  int user;
  if (!update) user = UpdateBillUser ? session_user : (User_ID != 0 ? User_ID : session_user);
  else if (st.SetAlterUser || !UpdateBillUser) user = User_ID != 0 ? User_ID : session_user;
  else user = session_user;
  // An update keeps the bill's creation moment, put together from its separate date and time; a
  // new voucher takes the server's clock.
  const TDateTime ctime = update ? TDateTime(Create_Date.DateOnly().Value() + Create_Time.TimeOnly()) : c.NowServer();
  bond.Set_acc_bonds_Variables(update ? Bill_Bonds_ID : 0, 1, 0, Movement_Date(), GetBillDescription(), ctime, user,
                               cur_id(), Cur_Equal(), kBnOriginBillPayment, bill_id, R_ID(), t.BType_bntype,
                               per_level(), bill_brid(), 0, "getnewuuid", Bill_Type_ID(), 0);
  bond.SetBond_Type_ID(t.BType_bntype);
  bond.BondCustomField->AssignFieldsVal(s, BillCustomField(), BillCustomFieldsVal(), *bond.BondCustomFieldsVal);
  if (t.WorkasResturn) {
    const int origin = GetReturnCreditOrigin(st.make_voucher);
    if (origin != 0)
      bond.SpecialBondRelationList->FillBondRealationForBillPayment(origin, cur_id(), Cur_Equal(),
                                                                    TotalWithInsur() - Payment_Val(), cash,
                                                                    Movement_Date(), true);
  }
  bond.SaveData(update ? Myedit : MyInsert, true, false, true, "getnewuuid", true, false, false, BEA_Default, true);
  // Read after SaveData, which gives a new voucher its id; the payment condition below stores it
  // too.
  Bill_Bonds_ID = bond.Bn_Id;
  // A new voucher of a bill links the bill as it is inserted. Nothing reads the link back
  // before the commit: it rides with the next statement.
  if (update)
    c.DeferCommand("update bill set Bill_Bonds_ID=" + rules_sql::I(Bill_Bonds_ID) +
                   " where bill_id=" + rules_sql::I(bill_id));

  if (CashAcc() != 0 && due != 0) {
    const TDC_PaymentCondition& pc = PaymentCondition();
    TPaymentCondition row;
    // 2 together with the bill's id is the key by which drop_voucher deletes the condition.
    row.pc_Orgin = 2;
    row.pc_Orginid = bill_id;
    // Signed like the client line: 500 due is +500 on a sale and -500 on a purchase.
    row.pc_value = due * io * -1;
    row.pc_MaturityDate = pc.MaturityDate;
    row.pc_Date = Movement_Date();
    row.pc_CreateDate = c.NowServer();
    row.pc_type = pc.pc_type;
    row.pc_count = pc.pc_count;
    row.pc_datetype = pc.pc_datetype;
    row.pc_disdayscount = pc.pc_daycount;
    row.pc_disper = pc.pc_disper;
    row.pc_disval = pc.pc_disval;
    row.pc_note = Notes();
    row.pc_Clientid = Client_ID();
    row.pc_Client_accid = ClientManipulateId();
    row.pc_raccid = PackageAcc();
    row.pc_accid = CashAcc();
    row.pc_ccid = client_cc;
    row.pc_per_level = per_level();
    row.pc_brid = bill_brid();
    row.pc_uid = session_user;
    row.pc_Cur_id = cur_id();
    row.pc_Cur_equal = Cur_Equal();
    row.pc_Bnid = Bill_Bonds_ID;
    // A new bill has no stored condition to replace or drop.
    if (st.stored || PaymentConditionHasTerms(row)) insup_payment_conditions(s, 0, row);
  }
}

}  // namespace quenda
