// The payments of a bill in the database (bill_paymentsdet) and in the bill's voucher.
#include "bills/model/bill_payments.h"

#include "common/numbers.h"
#include "bills/model/bill_session_p.h"
#include "core/db/connection.h"
#include "core/db/global_procs.h"
#include "core/db/query.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "vouchers/bc_bond.h"
#include "vouchers/journal_tags.h"
#include "vouchers/money_moves.h"

namespace quenda {

int TBillPayments::insup_PtArr(int Pmode, int BillId, int, double) {
  Tconnection& c = Fsession->Connection();
  // A failed delete must fail the bill's save, so it is not run through RunCommand.
  if (Pmode != 1) c.execute_script("delete from bill_paymentsdet where bp_bill_id=" + std::to_string(BillId));
  int last = 0;
  for (const auto& p : items_) {
    TBillPaymentRow row;
    row.Val = p->PayVal();
    row.CurId = p->Curid();
    row.CurEqual = p->CurEqual();
    row.CardSn = p->CardSn();
    row.ExpDate = p->CardExp();
    row.CardOwner = p->CardHolder();
    row.Type = p->pay_typeid();
    row.Per = p->ChargePer();
    row.AccId = p->Acc_id();
    row.Limit = p->ChargeLimit();
    last = static_cast<int>(InsertBillPaymentRow(c, BillId, row));
  }
  return last;
}

void TBillPayments::LoadBillPayments(int ABill_id, int ABillCurId, double ABillCurEqual, const std::string&,
                                     double APaymentVal, bool, double, const std::string& ATbName) {
  Clear(false);
  if (APaymentVal == 0 || ABill_id == 0) return;
  auto q = Fsession->Connection().CreateQuery();
  SqlLines& s = q->SQL();
  for (const char* line : {"select ", "bp_val ", ",bp_curid ", ",bp_cur_equal ", ",bp_cardSn ",
                           ",bp_expdate as bp_expdate ", ",bp_cardowner ", ",bp_type ", ",bp_per ", ",bp_limit ",
                           ",bp_acc_id ", ",pt_name", ",pt_chargeaccid", ",pt_type", ",Cur_Name", "from"})
    s.Add(line);
  s.Add(ATbName);
  s.Add("inner join paytype on (paytype.pt_id=" + ATbName + ".bp_type)");
  s.Add("inner join currency on (currency.Cur_id=" + ATbName + ".bp_curid)");
  s.Add("where bp_bill_id=" + std::to_string(ABill_id));
  s.Add("order by bp_id");
  q->Open();
  TotalPaid = APaymentVal;
  FBillCurId = ABillCurId;
  FBillCurEqual = ABillCurEqual;
  for (; !q->Eof(); q->Next()) {
    auto F = [&](const char* column) { return q->FieldByName(column); };
    AddRecord(F("bp_type").AsInteger(), F("pt_type").AsInteger(), F("pt_name").AsString(), F("bp_acc_id").AsInteger(),
              F("bp_cardSn").AsString(), F("pt_chargeaccid").AsInteger(), F("bp_per").AsFloat(),
              F("bp_limit").AsFloat(), F("bp_curid").AsInteger(), F("bp_cur_equal").AsFloat(),
              F("Cur_Name").AsString(), F("bp_expdate").AsDateTime(), F("bp_cardowner").AsString(),
              F("bp_val").AsFloat(), false, false);
  }
}

void TBillPayments::Generate_PtArrMoneyMoves(const TPaymentMovesArgs& a, TBC_Bond& BC_Bond) {
  if (TotalPaid == 0) return;
  TDc_Acc_moneymovesList& lines = *BC_Bond.Acc_moneymovesList;
  const TDateTime day = a.BillDate.DateOnly();
  const int cc = a.cost4client ? a.CCid : 0;
  auto add = [&](int acc, double val, int tag, int cur, double rate, int racc, const std::string& note, int line_cc) {
    lines.Add(acc, val, line_cc, note, tag, cur, rate, 0, "N", 0, day, a.Bill_rid, racc, a.Bill_PreLevel, 0, true, 0, 0);
  };
  double sum = 0;
  for (const auto& p : items_) {
    if (p->Acc_id() == 0 || (a.IsCash && p->pay_type() == 0)) p->FAcc_id = a.CashAccid;
    double charge = 0;
    if (p->ChargePer() != 0 && p->ChargeAccid() != 0) {
      charge = RoundVal(p->ChargePer() * (p->PayVal() * 0.01));
      if (p->ChargeLimit() > 0 && p->ChargeLimit() < charge) charge = p->ChargeLimit();
    }
    sum += InBillCurrency(*p);
    const std::string note = p->CardSn().empty() ? std::string() : BillTerm(*Fsession, 2140) + " : " + p->CardSn();
    const int racc = a.ClientAccId == 0 || a.IsCash ? a.PackageAcc : a.ClientAccId;
    add(p->Acc_id(), -(p->PayVal() * a.INoutBill), kMmTagPayment, p->Curid(), p->CurEqual(), racc, note, cc);
    if (charge != 0) {
      add(p->Acc_id(), a.INoutBill * charge, kMmTagPayment, p->Curid(), p->CurEqual(), p->ChargeAccid(), note, cc);
      add(p->ChargeAccid(), -(a.INoutBill * charge), kMmTagCardCharge, p->Curid(), p->CurEqual(), p->Acc_id(), note,
          cc);
    }
  }
  // The paid total reaches the voucher in the bill's currency (its paid line), the payments in
  // their own, each rounded to the price digits as the voucher stores it.
  double local = 0;
  for (const auto& p : items_) local += RoundVal(p->PayVal()) * p->CurEqual();
  const TBillRemainderLine rest =
      BillRemainderLine(*Fsession, (local - TotalPaid * BillCurEqual()) * a.INoutBill, BillCurId(), BillCurEqual());
  if (RoundVal(sum) != 0 && rest.value != 0) {
    const int def = Fsession->Options().DefDiscount;
    add(def != 0 ? def : a.PackageAcc, rest.value, kMmTagPaymentRounding, rest.cur, rest.rate, a.CashAccid,
        std::string(), 0);
  }
}

TBillRemainderLine BillRemainderLine(Tu_session& session, double local, int cur, double rate) {
  local = BillRound(session, local, ftNormal);
  if (local == 0) return {};
  const double in_bill = BillRound(session, local / NonZeroDivisor(rate), ftNormal);
  if (BillRound(session, in_bill * rate - local, ftNormal) == 0) return {in_bill, cur, rate};
  return {local, 1, 1};
}

}  // namespace quenda
