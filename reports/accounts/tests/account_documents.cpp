/*
 * Builds vouchers, bills and notes through the program's own objects and hands back their ids, so
 * that the report tests read rows written by the real save code. RegisterDocumentSaves comes
 * before the first save. The ids chain the calls: a bill type's id goes into NewBill or
 * SaveCreditBill, a saved bill's id into SaveVoucher as `pays`, and an operation's id into a note
 * type and then CollectNote. A refused voucher, note, note type or note operation throws, while a
 * refused bill comes back as false or 0 for the test to check.
 */
#include "reports/accounts/tests/account_documents.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "admin/extensions/register.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/bill_type.h"
#include "bills/rules/bc_bill.h"
#include "bills/rules/tests/lookup_lines.h"
#include "bills/rules/register.h"
#include "reports/framework/tests/report_documents.h"
#include "vouchers/bc_bond.h"
#include "vouchers/bond_relations.h"
#include "vouchers/multi_paper.h"
#include "vouchers/paper_note.h"
#include "vouchers/paper_note_type.h"
#include "vouchers/paper_operation.h"
#include "vouchers/voucher_side.h"

namespace quenda::test {

void RegisterDocumentSaves() {
  RegisterExtensionSessionParts();
  RegisterVoucherSide();
  RegisterBillRules();
}

int SaveVoucher(Tu_session& s, TDateTime date, const std::vector<Posting>& lines, bool posted, int type, int pays,
                const std::string& note, const std::function<void(TBC_Bond&)>& shape) {
  TBC_Bond b(s, true);
  b.SetBond_Type_ID(type);
  b.Bn_Date = date;
  b.Bn_Note = note;
  for (const Posting& l : lines) {
    // Currency id 1 is flagged as the basic one ("Y"), so a test's currency rows must give the
    // basic currency that id.
    b.Acc_moneymovesList->Add(l.acc, l.val, l.cc, l.note, 0, l.cur, l.rate, l.ca, l.cur == 1 ? "Y" : "N", 0, date,
                              l.rid, 0, 0, l.del, true, l.vatper, 0);
    // Only lines with a client account count as payments; the cash side is passed over. The sign
    // is turned because a payment credits the client: a line of -400 is recorded as 400 paid on
    // the bill.
    if (pays != 0 && l.ca != 0)
      b.SpecialBondRelationList->FillBondRealationForBillPayment(pays, l.cur, l.rate, -l.val, l.acc, date, true);
  }
  if (shape) shape(b);
  b.SaveData(MyInsert, true, true, true, "getnewuuid", false, false, false, posted ? BEA_Posted : BEA_NotPosted,
             true);
  // The id tells whether the save went through: it must be above 0.
  if (b.Bn_Id <= 0) throw std::runtime_error("voucher not saved");
  return b.Bn_Id;
}

int SaveBillType(Tu_session& s, const std::string& name, int io, int debit, int credit,
                 const std::function<void(TDC_bill_type&)>& shape) {
  TDC_bill_type t(s);
  t.Clear();
  t.BType_Name = t.BType_EName = name;
  t.BType_iO = io;
  t.BType_Madeen_Acc = debit;
  t.BType_Daen_Acc = credit;
  t.BType_Has_Bond = t.BType_autogeneratebn = t.IsCashBill = true;
  // Comes after the defaults, so a callback can override any of them, cash included.
  if (shape) shape(t);
  t.SaveData(MyInsert);
  return t.BType_ID;
}

std::unique_ptr<TBC_bill> NewBill(Tu_session& s, int type, TDateTime date, const std::vector<BillLine>& lines) {
  auto b = std::make_unique<TBC_bill>(s, type, true, TShowStorListFunc{}, false);
  b->SetMovement_Date(date);
  b->SetStorId(1);
  std::vector<LookupLine> typed;
  for (const BillLine& l : lines) typed.push_back({.item = l.item, .unit = l.item, .amount = l.amount, .price = l.price});
  // The loop below pairs bill lines with `lines` by index, so this call must yield one bill line
  // for each typed line, in the same order.
  AddLookupLines(*b, s, typed);
  // The lookup prices a line by the type's price kind; the test's price is the one typed over it.
  for (size_t i = 0; i < lines.size(); ++i) b->bill_detailsList().GetItem(static_cast<int>(i)).SetPrice(lines[i].price);
  return b;
}

bool SaveBill(TBC_bill& b) { return b.SaveData(true, false, false, true, true, false, true, true, false, false); }

int SaveCreditBill(Tu_session& s, int type, TDateTime date, int client, int ca, const std::vector<BillLine>& lines,
                   TDateTime due, const std::function<void(TBC_bill&)>& shape) {
  auto b = NewBill(s, type, date, lines);
  ReportDocuments::OnCredit(*b, client, ca, due);
  // The bill is already on credit here, so a callback can change what OnCredit set.
  if (shape) shape(*b);
  return SaveBill(*b) ? b->bill_id : 0;
}

std::vector<int> SaveNotes(Tu_session& s, const std::vector<NoteSpec>& notes, bool group) {
  const auto fill = [](TBC_PaperNote& n, const NoteSpec& r) {
    n.SetPaperTypeId(r.type);
    n.pn_number = r.number;
    n.pn_value = r.value;
    n.pn_InOut = r.in_out;
    n.pn_fto_accid = r.acc;
    n.pn_ClientId = r.client;
    n.pn_Client_accid = r.ca;
    n.pn_releasedate = r.date;
    // A zero date means no due date was given: a note released on 2026-03-01 then falls due on
    // 2026-03-31.
    n.pn_MaturityDate = r.due.Value() != 0 ? r.due : r.date.AddDays(30);
    n.pn_delid = r.salesman;
    n.pn_curid = r.cur;
    n.pn_curequal = r.rate;
    n.pn_drawer = r.drawer;
    n.pnt_bankid = r.bank;
    n.pn_payee = r.payee;
  };
  std::vector<int> ids;
  if (group) {
    TDc_MutiPaper g(s);
    // The whole group takes the type of its first note. An empty list throws here, but gives an
    // empty result when not grouped.
    g.SetPaperTypeId(notes.at(0).type);
    g.Clear(true);
    for (const NoteSpec& r : notes) fill(*g.CreatePaperNote(), r);
    if (!g.SaveData(MyInsert, true, nullptr)) throw std::runtime_error("note group not saved");
    // Read after the save, in the group's own order.
    for (int i = 0; i < g.Count(); ++i) ids.push_back(g.GetItem(i)->pn_id);
    return ids;
  }
  for (const NoteSpec& r : notes) {
    TBC_PaperNote n(s);
    fill(n, r);
    if (!n.SaveData(true, 0, nullptr, true, true, nullptr, true, false, false, true))
      throw std::runtime_error("note not saved");
    ids.push_back(n.pn_id);
  }
  return ids;
}

int NoteOperation(Tu_session& s, const std::string& name, int to_acc) {
  TDC_OperationType o(s);
  o.Pnop_name = o.Pnop_ename = name;
  o.Pnop_direction = -1;
  o.Pnop_divisible = true;
  o.Pnop_FAccType = 0;
  o.Pnop_SAccType = 1;
  o.Pnop_SAccId = to_acc;
  o.SaveData();
  return o.Pnop_id();
}

int NoteType(Tu_session& s, const std::string& name, int acc, const std::string& ops, int pay_acc) {
  TBC_PaperNoteType t(s);
  t.pnt_name = t.pnt_ename = name;
  t.pnt_recacc = acc;
  t.pnt_payacc = pay_acc;
  // 2 with a paying account, 0 for a type that only receives.
  t.pnt_type = pay_acc != 0 ? 2 : 0;
  t.pnt_defcurid = 1;
  t.pnt_Optypes = ops;
  if (!t.SaveData(true)) throw std::runtime_error("note type not saved");
  return t.pnt_id;
}

int NoteTypeWithCollection(Tu_session& s, const std::string& name, int acc, int to_acc, int& op) {
  // The operation is saved first because the type stores its id as text: id 7 becomes the list
  // "7".
  op = NoteOperation(s, "Collect " + name, to_acc);
  return NoteType(s, name, acc, std::to_string(op));
}

void CollectNote(Tu_session& s, int pn, int op, double value, TDateTime date) {
  TDC_GetPaper p(s, pn, op, 0, "");
  p.SetPaymentVal(value);
  p.SetMaturityDate(date);
  if (!p.Save()) throw std::runtime_error("note operation not saved");
}

}  // namespace quenda::test
