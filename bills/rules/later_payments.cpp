// Paying a stored credit bill later, in part or in full, by a voucher (cash received from or
// paid to the client) or by a paper note. A refused payment writes nothing and answers 0; what
// remains to pay is checked again inside the payment's own transaction.
#include "bills/model/bill_client.h"
#include "bills/model/bill_type.h"
#include "bills/rules/bc_bill.h"
#include "core/db/connection.h"
#include "core/db/document_transaction.h"
#include "core/db/transaction.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/functions.h"
#include "vouchers/bond.h"
#include "session/base/session.h"
#include "vouchers/bc_bond.h"
#include "vouchers/bond_relations.h"
#include "vouchers/journal_tags.h"
#include "vouchers/paper_note.h"
#include "vouchers/paper_note_type.h"

namespace quenda {

namespace detail_later_payments {

// "T3019 " followed by a term: the prefix of most refusals here.
std::string Prefixed(int term) { return TermText(3019) + " " + TermText(term); }

}  // namespace detail_later_payments

// Runs the checks that need no amount. They form one chain, so a call raises at most one refusal:
// first the missing payment type, then the unsaved bill, then the missing client, and last the
// credit bill without a voucher. Both payment routes call it before they build anything.
bool TBC_bill::LaterPaymentAllowed(int ATypeId, int ANoTypeCode) const {
  using detail_later_payments::Prefixed;
  // A refusal on an earlier call must not decide this one. LaterPaymentAmount does not clear the
  // flag but answers from it too, so it has to run after this method.
  FRefused = false;
  if (ATypeId == 0) Refuse(Prefixed(586), ANoTypeCode);
  else if (bill_id == 0) Refuse(Prefixed(165), 1383);
  else if (Client_ID() == 0) Refuse(Prefixed(1125), 1383);
  else if (Bill_Bonds_ID == 0) RefuseTerm(3752, 1383);
  return !FRefused;
}

// Completes the payment in place: fields the caller left at zero (-1 for the branch) get their
// defaults, and the callers copy the completed values back. The currency comes before the rate,
// because the default rate is looked up for that currency. A value of 0 stands for the bill's
// total, not for what remains.
bool TBC_bill::LaterPaymentAmount(TLaterPayment& p, int ABranchDocKind, int ATypeId) const {
  using detail_later_payments::Prefixed;
  Tu_session& s = Session();
  const TBc_Functions& f = *s.Functions();
  if (p.val == 0) p.val = BillTotal();
  if (p.cur == 0) p.cur = cur_id();
  if (p.rate == 0) p.rate = s.AccFunctions()->GetCurrencyEqual(p.cur, TDateTime());
  if (p.branch == -1 && s.Branch()) p.branch = s.Branch()->GetDefBranchForType(ABranchDocKind, ATypeId);
  if (p.date.Value() == 0) p.date = s.Connection().NowServer();
  p.remain = BillTotalRemainToPay();
  p.same_currency = p.cur == cur_id();
  // Both sides are rounded before they are compared, so a tiny floating-point difference does not
  // refuse a payment of the exact remainder. In another currency each side is first multiplied by
  // its own rate. With 100 left on a bill at rate 3.75 the limit is 375: a payment of 90 at rate 4
  // gives 360 and passes, while 95 gives 380 and is refused.
  if (p.val <= 0) Refuse(Prefixed(529), 1381);
  else if ((p.same_currency ? f.RoundVal(p.val, ftNormal) : f.RoundVal(p.val * p.rate, ftNormal)) >
           (p.same_currency ? f.RoundVal(p.remain, ftNormal) : f.RoundVal(Cur_Equal() * p.remain, ftNormal)))
    RefuseTerm(3409, 1381);
  return !FRefused;
}

bool TBC_bill::LaterPaymentStillOpen(const TLaterPayment& p) const {
  // Inside the payment's transaction: other stations' payments of this bill wait on its
  // voucher's row, and what they paid before is counted. The balances' lock first, as every
  // voucher save takes it before the vouchers' rows: a voucher save drawing its number scans
  // the vouchers of its type under that lock, this bill's voucher among them.
  Tu_session& s = Session();
  LockBalances(s.Connection());
  // The row that comes back is not used; the query is run for its lock, which lasts until the
  // transaction ends. Reading the open amount before this lock would let two stations count the
  // same remainder.
  s.Connection().RunSelect("select Bn_Id from acc_bonds where Bn_Id=" + std::to_string(Bill_Bonds_ID) + " for update",
                           Variant(0));
  // The remainder is asked for with the payment's own currency and rate, so the comparison below
  // needs no conversion, unlike the one in LaterPaymentAmount.
  const double open = TDC_BondReleations::GetRemainValOfbond(s, Bill_Bonds_ID, Client().ClientAccId, p.cur, p.rate,
                                                             Movement_Date());
  const TBc_Functions& f = *s.Functions();
  FRefused = false;
  if (f.RoundVal(p.val, ftNormal) > f.RoundVal(open, ftNormal)) RefuseTerm(3409, 1381);
  return !FRefused;
}

// Shared by the voucher and the paper note: the caller hands over its own save, and the open
// amount is tested just before it in the same transaction. When that test refuses, the && keeps
// the save from being called.
bool TBC_bill::SaveLaterPayment(const TLaterPayment& p, const std::function<bool()>& save) {
  Tconnection& c = Session().Connection();
  bool saved = false;
  RunDocumentTransaction(c, [&] {
    // At this level a statement sees what other stations committed while it waited for a lock.
    // With a snapshot kept from the transaction's first read, the second check could miss a
    // payment that has just gone through.
    TTransactionScope tx(c, "READ COMMITTED");
    saved = CommitOwnChange(tx, [&] { return LaterPaymentStillOpen(p) && save(); });
  });
  return saved;
}

// Books the payment as a voucher with two opposite money lines and one relation to the bill's own
// voucher. The answer is the new voucher's id, or 0 when a check or the save fails.
int TBC_bill::AddBondPayment(int AbondTypeId, double AVal, TDateTime ADate, int ABrid, int ACurId, int ARAcc,
                             double ACurEqual, int Adelid, const std::string& Anote, const std::string& Abond_r_id) {
  using detail_later_payments::Prefixed;
  Tu_session& s = Session();
  const TBc_Functions& f = *s.Functions();
  if (!LaterPaymentAllowed(AbondTypeId, 1380)) return 0;
  TBC_Bond bond(s, true);
  bond.Clear();
  bond.SetBond_Type_ID(AbondTypeId);
  const TDC_bond_type& bt = bond.bond_type;
  const int io = bill_type().BType_iO;
  // The voucher must run in the direction the bill calls for: a bill type with BType_iO -1 takes a
  // voucher type with Bntype_io 1, and BType_iO 1 takes Bntype_io 2.
  if (bt.Bntype_io != 1 && io == -1) Refuse(Prefixed(156), 1380);
  else if (bt.Bntype_io != 2 && io == 1) Refuse(Prefixed(157), 1380);
  if (FRefused) return 0;
  TLaterPayment p{AVal, ACurId, ACurEqual, ABrid, ADate};
  if (!LaterPaymentAmount(p, 1, AbondTypeId)) return 0;
  AVal = p.val;
  ACurId = p.cur;
  ACurEqual = p.rate;
  ABrid = p.branch;
  ADate = p.date;
  const double remain = p.remain;
  const bool same = p.same_currency;
  int cash = ARAcc;
  // An account given by the caller wins. The branch's default is looked up only for 0, and -1
  // afterwards means there is no cash account to book on, so the payment is refused.
  if (cash == 0 && s.Branch())
    cash = s.Branch()->GetDefaultCashAccForBranch(ABrid, f.GetspecialCashID(bt.bn_defacc));
  if (cash == -1) {
    Refuse(Prefixed(2157), 1382);
    return 0;
  }
  const TBillClient& client = Client();
  const int delegate = Adelid != 0 ? Adelid : (bt.Bntype_addclientdel ? client.salesman_id : 0);
  const std::string text =
      TermText(2147) + " (" + bill_type().Display_Name + " : " + std::to_string(bill_tid()) + ")";
  bond.Bn_Date = ADate;
  bond.Cur_Id = ACurId;
  bond.Cur_Equal = ACurEqual;
  bond.Bn_Orgin2 = kBnOriginBillVoucher;
  bond.Bn_OrginId = bill_id;
  bond.per_level = bt.bn_DefPerlevel;
  bond.bond_brid = ABrid;
  bond.Bn_Note = Anote;
  bond.bond_r_id = Abond_r_id;
  // The client line and the cash line carry the same value with opposite signs, so the voucher
  // balances. For 250 with Bntype_io 1 the client gets -250 and the cash account 250. Each line
  // names the other's account as its counterpart, and only the client line carries the delegate.
  const int sign = bt.Bntype_io == 1 ? -1 : 1;
  bond.Acc_moneymovesList->Add(client.ClientAccId, sign * AVal, bt.Bntype_Defcc, text, 0, ACurId, ACurEqual,
                               client.ClientManipulateId, "N", 0, ADate, Abond_r_id, cash, bond.per_level, delegate,
                               true, 0, 0);
  bond.Acc_moneymovesList->Add(cash, -sign * AVal, bt.bn_cost4allacc ? bt.Bntype_Defcc : 0, text, 0, ACurId,
                               ACurEqual, 0, "Y", 0, ADate, "", client.ClientAccId, bond.per_level, 0, true, 0, 0);
  // Turns amounts in the bill's currency into the payment's currency for the relation. A bill of
  // 100 at rate 4 paid in a currency at rate 2 gives a factor of 2, so its total is recorded as
  // 200. AVal is already in the payment's currency and is not multiplied.
  const double rate = same ? 1 : Cur_Equal() / (ACurEqual == 0 ? 1 : ACurEqual);
  bond.SpecialBondRelationList->Add(false, Bill_Bonds_ID, 0, ACurId, ACurEqual, 0, 0, 0, "", Movement_Date(),
                                    BillTotal() * rate, AVal, remain * rate, "", "", client.ClientAccId,
                                    client.ClientManipulateId, true, false);
  if (!bond.CheckData()) return 0;
  const bool saved = SaveLaterPayment(p, [&bond] {
    return bond.SaveData(MyInsert, true, true, true, "getnewuuid", true, false, false, BEA_Default, true);
  });
  return saved ? bond.Bn_Id : 0;
}

// Takes the same checks and the same guarded save as the voucher payment, but builds a single note
// instead of money lines, so no cash account is needed.
int TBC_bill::AddPaperPayment(int APaperTypeId, TDateTime AMaturityDate, const std::string& APnNumber, double AVal,
                              TDateTime ADate, int ABrid, int ACurId, double ACurEqual, const std::string& ADrawer,
                              int ABankId, int AExportBankId, int Adelid, const std::string& Anote,
                              const std::string& AInternalnumber) {
  Tu_session& s = Session();
  if (!LaterPaymentAllowed(APaperTypeId, 1385)) return 0;
  TLaterPayment p{AVal, ACurId, ACurEqual, ABrid, ADate};
  if (!LaterPaymentAmount(p, 4, APaperTypeId)) return 0;
  AVal = p.val;
  ACurId = p.cur;
  ACurEqual = p.rate;
  ABrid = p.branch;
  ADate = p.date;
  const TBillClient& client = Client();
  TBC_PaperNote note(s);
  note.SetPaperTypeId(APaperTypeId);
  note.Clear();
  note.pn_number = APnNumber;
  note.pn_releasedate = ADate;
  note.pn_MaturityDate = AMaturityDate;
  // The note's direction follows the bill type, so there is no type direction to test as there is
  // for a voucher.
  note.pn_InOut = bill_type().BType_iO == -1 ? 0 : 1;
  note.pn_fto_accid = client.ClientAccId;
  note.pn_value = AVal;
  note.pn_curid = ACurId;
  note.pn_curequal = ACurEqual;
  // The caller's text replaces the standard one here; the voucher keeps both, the standard text on
  // its lines and the caller's in its header.
  note.pn_note = !Anote.empty() ? Anote
                                : TermText(2147) + " (" + bill_type().Display_Name + " : " + std::to_string(bill_tid()) + ")";
  note.pn_prelevel = note.PaperNoteType ? note.PaperNoteType->pnt_DefPerlevel : 0;
  note.pn_brid = ABrid;
  note.pn_Cdatetime = Now();
  note.pn_payee = client.ClientName;
  note.pn_delid = Adelid;
  note.pn_ClientId = client.clientId;
  note.pn_Client_accid = client.ClientManipulateId;
  note.pn_orgin = 2;
  note.pn_orginid = bill_id;
  note.pn_drawer = ADrawer;
  note.pnt_bankid = ABankId;
  note.pnt_exporterbankid = AExportBankId;
  note.pnt_enternalnum = AInternalnumber;
  const bool saved = SaveLaterPayment(
      p, [&note] { return note.SaveData(true, 0, nullptr, true, true, nullptr, true, false, false, true); });
  return saved ? note.pn_id : 0;
}

}  // namespace quenda
