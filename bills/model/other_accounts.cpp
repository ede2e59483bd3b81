/*
 * Keeps the extra accounts of a bill, the debit and credit totals they add up to, and the accounts
 * booked for process lines. The single-value setters here ignore an unchanged value; otherwise
 * they adjust what depends on it and report a numbered event to the bill, mostly inside a
 * calculation suspension. CalcTotals converts the entries into the bill's currency and hands both
 * sums to the bill. Loading reads the additional-accounts table first, falls back to the bill's
 * voucher while the list is empty, and merges rows that match an existing entry.
 */
#include "bills/model/other_accounts.h"

#include <cmath>
#include <string>

#include "common/numbers.h"
#include "common/text_util.h"
#include "bills/model/bill.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/bill_session_p.h"
#include "bills/model/bill_type.h"
#include "bills/model/calc_suspension_p.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/types/account_exception.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/accounts/ledger_params.h"
#include "helpers/functions/functions.h"
#include "masterdata/currency/bc_currency.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/service/stor_functions.h"
#include "vouchers/journal_tags.h"

namespace quenda {

struct TDC_OtherAccounts::AccountRow {
  std::string name;
  int cur_id = 0;
  int type = 0;
  double vatper = 0;
  int alertdirc = 0;
  double maxval = 0;
};

TDC_OtherAccounts::TDC_OtherAccounts(Tu_session& session, TDc_bill& Bill) : Fsession(&session), FBill(&Bill) {}

TDC_OtherAccountsList& TDC_OtherAccounts::List() const { return FBill->OtherAccountsList(); }

void TDC_OtherAccounts::Changed(int event_id) const { FBill->DoBillEvent(this, event_id); }

// The suspension lasts until the step returns or throws, so a change that touches several
// dependent fields runs inside one scope. Setters called from a step open their own nested scope,
// as SetSide does through RecalcCurEqual and SetCurEqual.
template <class Step>
void TDC_OtherAccounts::WithRecalc(Step step) {
  TCalcSuspension suspended(*FBill);
  step();
}

// False leaves the row untouched. SetAccId then keeps the old account, while SetRAccid blanks the
// name and the VAT percentage.
bool TDC_OtherAccounts::ReadAccount(int id, AccountRow& row) const {
  auto q = Fsession->Connection().CreateQuery();
  q->SQL().Add("select acc_id");
  q->SQL().Add(LangSelectItem(*Fsession, "Acc_Name", "Acc_ename", "Acc_Name", true));
  for (const char* line : {",acc_account.cur_id", ",acc_account.Acc_Type", ",acc_account.acc_vatper",
                           ",acc_alertdirc,acc_maxval", "from acc_account"})
    q->SQL().Add(line);
  q->SQL().Add("where acc_id=" + std::to_string(id));
  q->Open();
  if (q->IsEmpty()) return false;
  row.name = q->FieldByName("Acc_Name").AsString();
  row.cur_id = q->FieldByName("cur_id").AsInteger();
  row.type = q->FieldByName("Acc_Type").AsInteger();
  row.vatper = q->FieldByName("acc_vatper").AsFloat();
  row.alertdirc = q->FieldByName("acc_alertdirc").AsInteger();
  row.maxval = q->FieldByName("acc_maxval").AsFloat();
  return true;
}

namespace {
// Gives 0 when the session has no account helper, so callers need no test of their own.
int ClientAccountOf(Tu_session& s, int account) {
  const TBc_AccFunctions* acc = s.AccFunctions();
  return acc ? acc->GetClientManipulateId(0, account) : 0;
}
}  // namespace

// Zero empties the account fields. An id that is not found leaves the previous account and its
// name in place, but event 92 is raised even then.
void TDC_OtherAccounts::SetAccId(int v) {
  if (v == FAccId) return;
  if (v == 0) {
    FAccId = 0;
    FAccName.clear();
    FClientManipulateId = 0;
    FAcc_vatper = 0;
    Facc_alertdirc = 0;
    Facc_maxval = 0;
  } else {
    AccountRow row;
    if (ReadAccount(v, row)) {
      FAccId = v;
      FAccName = row.name;
      FAcc_vatper = row.vatper;
      // SetCurid raises its own events at this point, when the new id, name and VAT percentage are
      // already set but the client account and the limits are still those of the previous account.
      if (List().loadAccDefaultCurrency() && row.cur_id != FBill->cur_id()) SetCurid(row.cur_id);
      FClientManipulateId = row.type == 2 ? ClientAccountOf(*Fsession, v) : 0;
      Facc_alertdirc = row.alertdirc;
      Facc_maxval = row.maxval;
    }
  }
  Changed(92);
}

// Sets the counter account, which takes the opposite side of the amount. Unlike SetAccId it keeps
// an id that is not found, with an empty name and no VAT percentage.
void TDC_OtherAccounts::SetRAccid(int v) {
  if (v == FRAccid) return;
  WithRecalc([&] {
    // Stored first because SetMM_Date reads it: with the counter account gone no date of its own
    // is kept, and the rate goes back to the one of the bill's date.
    FRAccid = v;
    if (v == 0) {
      SetMM_Date(TDateTime());
      FRClientManipulateId = 0;
      FRAcc_vatper = 0;
    }
    AccountRow row;
    if (v != 0 && ReadAccount(v, row)) {
      FRAccName = row.name;
      FRAcc_vatper = row.vatper;
      FRClientManipulateId = row.type == 2 ? ClientAccountOf(*Fsession, v) : 0;
    } else {
      FRAccName.clear();
      FRClientManipulateId = 0;
      FRAcc_vatper = 0;
    }
    Changed(99);
  });
}

// Currency 0 means "the bill's own". Choosing the bill's currency is therefore stored as 0, unless
// a counter account is set: on a bill in currency 3, setting 3 stores 0 without one and 3 with
// one.
void TDC_OtherAccounts::SetCurid(int v) {
  const int stored = (v != FBill->cur_id() || FRAccid != 0) ? v : 0;
  if (stored == FCurid) return;
  WithRecalc([&] {
    // Must precede the rate setters, since SetCurRate and RecalcCurEqual both decide by the
    // currency id.
    FCurid = stored;
    const TBc_AccFunctions* acc = Fsession->AccFunctions();
    bool found = false;
    if (stored != 0 && acc) {
      auto q = Fsession->Connection().CreateQuery();
      acc->GetCurrencyInfo(*q, stored, FBill->Movement_Date());
      if (!q->IsEmpty()) {
        found = true;
        FCurName = q->FieldByName("Cur_Name").AsString();
        // The basic rate goes in before the entry's own rate, because GetSignedValue falls back on
        // it when the own rate is 0, and SetCurRate recalculates the equivalent at once.
        SetBasicCurRate(q->FieldByName("Cur_Equal").AsFloat());
        SetCurisBasic(q->FieldByName("IsBasic").AsString() == "Y");
        SetCurRate(q->FieldByName("Cur_Equal").AsFloat());
      }
    }
    // Reached for currency 0, without the account helper, or when the query returns no row. In the
    // last two cases the id stays stored, with no name and no rates.
    if (!found) {
      FCurName.clear();
      SetCurRate(0);
      SetBasicCurRate(0);
      SetCurisBasic(false);
    }
    Changed(93);
  });
}

void TDC_OtherAccounts::SetCurRate(double v) {
  if (v == FCurRate) return;
  WithRecalc([&] {
    // Currency 1 never takes a rate here, but its equivalent is still recalculated below.
    if (FCurid != 1) FCurRate = v;
    RecalcCurEqual();
    Changed(96);
  });
}

// Takes the amount's equivalent in the basic currency and derives the rate from it: 200 with an
// equivalent of 760 gives a rate of 3.8. An equivalent of 0 leaves the rate alone, and without a
// currency or an amount the equivalent is kept at 0.
void TDC_OtherAccounts::SetCurEqual(double v) {
  if (v == FCurEqual) return;
  WithRecalc([&] {
    // SetSide leaves at most one side filled, so the sum of both is the amount, whichever side it
    // is on.
    if (FCurid > 0 && FMadean + FDaen != 0) {
      if (v != 0 && FCurid != 1) FCurRate = v / NonZeroDivisor(FMadean + FDaen);
      FCurEqual = v;
    } else {
      FCurEqual = 0;
    }
    Changed(98);
  });
}

void TDC_OtherAccounts::SetBasicCurRate(double v) {
  if (v == FBasicCurRate) return;
  FBasicCurRate = v;
  Changed(94);
}

void TDC_OtherAccounts::SetCurisBasic(bool v) {
  if (v == FCurisBasic) return;
  FCurisBasic = v;
  Changed(95);
}

// Passes the computed equivalent through SetCurEqual, which derives the same rate back from it:
// 200 at 3.75 gives 750, and 750 / 200 is 3.75 again.
void TDC_OtherAccounts::RecalcCurEqual() {
  SetCurEqual(FCurid > 0 ? std::fabs(GetSignedValue(true)) : 0);
}

// Sets one side and empties the other, moving the list totals by the difference. With a credit of
// 50, setting a debit of 80 raises the debit total by 80 and lowers the credit total by 50. These
// steps use the amounts as entered; CalcTotals is what converts them into the bill's currency.
void TDC_OtherAccounts::SetSide(bool debit, double v) {
  double& mine = debit ? FMadean : FDaen;
  if (v == mine) return;
  WithRecalc([&] {
    TDC_OtherAccountsList& list = List();
    if (debit) list.SetMadeanTotal(list.MadeanTotal() + std::fabs(v) - std::fabs(mine));
    else list.SetDaenTotal(list.DaenTotal() + std::fabs(v) - std::fabs(mine));
    mine = v;
    // The inner call passes 0, so it cannot recurse any further, and it returns at once if the
    // other side is already empty. Its event comes before the one of this side.
    if (v != 0) SetSide(!debit, 0);
    RecalcCurEqual();
    Changed(debit ? 102 : 101);
  });
}

void TDC_OtherAccounts::SetCCid(int v) {
  if (v == FCCid) return;
  FCCid = v;
  const TBc_AccFunctions* acc = Fsession->AccFunctions();
  FCCName = v != 0 && acc ? acc->Getccname(v) : std::string();
  Changed(97);
}

// Trimmed before the comparison, so a change in outer blanks alone raises no event.
void TDC_OtherAccounts::SetNote(const std::string& v) {
  const std::string trimmed(TrimView(v));
  if (trimmed == FNote) return;
  FNote = trimmed;
  Changed(104);
}

// An entry has a date of its own only together with a counter account; without one the date is
// stored as empty. The rate is brought to the new date before the event, so handlers already see
// it.
void TDC_OtherAccounts::SetMM_Date(TDateTime v) {
  const TDateTime stored = FRAccid != 0 ? v : TDateTime();
  if (stored == FMM_Date) return;
  FMM_Date = stored;
  AdjustCurrencyEqualTODate();
  Changed(103);
}

// The VAT flag follows the cost flag, but not the other way round: SetChangeVat alone leaves the
// cost flag as it is. To have them differ, set the VAT flag last.
void TDC_OtherAccounts::SetChangeCost(bool v) {
  if (v == FChangeCost) return;
  WithRecalc([&] {
    FChangeCost = v;
    Changed(100);
    SetChangeVat(v);
  });
}

void TDC_OtherAccounts::SetChangeVat(bool v) {
  if (v == FChangeVat) return;
  WithRecalc([&] {
    FChangeVat = v;
    Changed(118);
  });
}

// Fills an entry from values already looked up. The fields are written directly, without their
// events, lookups or any change to the list totals, so the caller must pass names and ids that
// belong together.
void TDC_OtherAccounts::SetOtherAccVal(int Fld_AccId, int Fld_Curid, int Fld_CCid, double Fld_BasicCurRate,
                                       int Fld_RAccid, bool Fld_CurisBasic, const std::string& Fld_AccName,
                                       double Fld_Madean, double Fld_Daen, const std::string& Fld_Note,
                                       const std::string& Fld_CurName, double Fld_CurRate,
                                       const std::string& Fld_CCName, bool Fld_ChangeCost, bool Fld_ChangeVat,
                                       const std::string& Fld_RAccName, TDateTime Fld_MM_Date,
                                       int Fld_ClientManipulateId, int Fld_RClientManipulateId, double AAcc_vatper,
                                       double ARAcc_vatper, int Fld_acc_alertdirc, double Fld_acc_maxval) {
  FAccId = Fld_AccId;
  FCurid = Fld_Curid;
  FCCid = Fld_CCid;
  FBasicCurRate = Fld_BasicCurRate;
  FRAccid = Fld_RAccid;
  FCurisBasic = Fld_CurisBasic;
  FAccName = Fld_AccName;
  FMadean = Fld_Madean;
  FDaen = Fld_Daen;
  FNote = Fld_Note;
  FCurName = Fld_CurName;
  FCCName = Fld_CCName;
  FChangeCost = Fld_ChangeCost;
  FChangeVat = Fld_ChangeVat;
  FRAccName = Fld_RAccName;
  FMM_Date = Fld_MM_Date;
  FClientManipulateId = Fld_ClientManipulateId;
  FRClientManipulateId = Fld_RClientManipulateId;
  FAcc_vatper = AAcc_vatper;
  FRAcc_vatper = ARAcc_vatper;
  Facc_alertdirc = Fld_acc_alertdirc;
  Facc_maxval = Fld_acc_maxval;
  // Goes last and through the setter, because the equivalent is computed from the currency, the
  // amounts and the basic rate stored above.
  SetCurRate(Fld_CurRate);
}

// Sets one side to a percentage of a base taken from the bill. A percentage outside the range
// above 0 up to 100 changes nothing.
void TDC_OtherAccounts::SetValByPercent(double PercentVal, bool SetMadean_) {
  if (PercentVal <= 0 || PercentVal > 100) return;
  const TDC_bill_type& t = FBill->bill_type();
  double base = 0;
  if (Fsession->Options().CalcBillDiscountFrmBillTotal) {
    base = FBill->BillTotal();
    TDC_OtherAccountsList& list = List();
    // Takes this entry and those after it back out of the bill total, so the percentage applies to
    // what the earlier entries left. With BType_iO -1, a bill total of 90 and a debit of 10 here,
    // the base is 90 + 10 * -1 * -1 = 100. An entry that is not in the list has index -1 and skips
    // the loop.
    for (int i = ObjectIndex(); i >= 0 && i < list.Count(); ++i)
      base += list.GetItem(i).GetSignedValue(false) * t.BType_iO * -1;
  } else {
    base = FBill->BillDetialsTotal() + (t.btype_usettc ? FBill->BillVat() : 0);
  }
  const double amount = FBill->RoundPrice(PercentVal * base / 100);
  if (SetMadean_) SetMadean(amount);
  else SetDaen(amount);
}

// Fetches the rate for the entry's own date or, without one, for the bill's date. Entries in the
// bill's currency have no rate to refresh.
void TDC_OtherAccounts::AdjustCurrencyEqualTODate() {
  if (FCurid <= 0) return;
  const TBc_AccFunctions* acc = Fsession->AccFunctions();
  if (!acc) return;
  SetCurRate(acc->GetCurEqual(FCurid, FMM_Date.Value() != 0 ? FMM_Date : FBill->Movement_Date()));
}

int TDC_OtherAccounts::ObjectIndex() const { return List().IndexOf(this); }

int TDC_OtherAccounts::GetCCForMM() const { return FCCid > 0 ? FCCid : FBill->GetCCForGoods(FBill->CC_ID()); }

// Debit is positive, credit negative. Without a currency the amount is already in the bill's and
// is returned unchanged, even with ABasic. Otherwise it is converted to the basic currency and,
// without ABasic, on to the bill's: a credit of 100 at rate 3 on a bill at rate 1.5 gives -300
// basic and -200 in the bill's currency.
double TDC_OtherAccounts::GetSignedValue(bool ABasic) const {
  double v = FMadean != 0 ? FMadean : -FDaen;
  if (FCurid == 0) return v;
  v *= FCurRate != 0 ? FCurRate : FBasicCurRate;
  if (!ABasic) v /= NonZeroDivisor(FBill->Cur_Equal());
  return v;
}

// ---- the list -------------------------------------------------------------------------------------------

TDC_OtherAccountsList::TDC_OtherAccountsList(Tu_session& session, TDc_bill& Bill) : FBill(&Bill), Fsession(&session) {}

TDC_OtherAccountsList::~TDC_OtherAccountsList() { FList.clear(); }

int TDC_OtherAccountsList::IndexOf(const TDC_OtherAccounts* entry) const {
  for (size_t i = 0; i < FList.size(); ++i)
    if (FList[i].get() == entry) return static_cast<int>(i);
  return -1;
}

// Appends a complete entry without the add event and without touching the totals, which wait for
// CalcTotals. The returned reference survives growth of the list, since the list holds pointers to
// the entries.
TDC_OtherAccounts& TDC_OtherAccountsList::Add(int AccId, int Curid, int CCid, double BasicCurRate, int RAccid,
                                              bool CurisBasic, const std::string& AccName, double Madean, double Daen,
                                              const std::string& Note, const std::string& Cur, double CurRate,
                                              const std::string& CCName, bool ChangeCost, bool ChangeVat,
                                              const std::string& RAccName, TDateTime MM_Date, int ClientManipulateId,
                                              int RClientManipulateId, double AAcc_vatper, double ARAcc_vatper,
                                              int Aacc_alertdirc, double Aacc_maxval) {
  FList.push_back(std::make_unique<TDC_OtherAccounts>(*Fsession, *FBill));
  TDC_OtherAccounts& e = *FList.back();
  e.SetOtherAccVal(AccId, Curid, CCid, BasicCurRate, RAccid, CurisBasic, AccName, Madean, Daen, Note, Cur, CurRate,
                   CCName, ChangeCost, ChangeVat, RAccName, MM_Date, ClientManipulateId, RClientManipulateId,
                   AAcc_vatper, ARAcc_vatper, Aacc_alertdirc, Aacc_maxval);
  return e;
}

// Adds an empty entry before the given one, or at the end when that one is null or not in the
// list.
TDC_OtherAccounts& TDC_OtherAccountsList::Add(bool ExecuteAddEvent, const TDC_OtherAccounts* InsertBefore) {
  auto entry = std::make_unique<TDC_OtherAccounts>(*Fsession, *FBill);
  TDC_OtherAccounts& e = *entry;
  const int at = InsertBefore ? IndexOf(InsertBefore) : -1;
  if (at >= 0) FList.insert(FList.begin() + at, std::move(entry));
  else FList.push_back(std::move(entry));
  // Raised after the insertion, so a handler can already find the entry by its index.
  if (ExecuteAddEvent) FBill->DoBillEvent(&e, 105);
  return e;
}

// Index must lie within the list. The totals are not changed here.
void TDC_OtherAccountsList::Delete(int Index, bool ExecuteDeleteEvent) {
  TCalcSuspension suspended(*FBill);
  // Must come before the erase, which destroys the entry the event carries.
  if (ExecuteDeleteEvent) FBill->DoBillEvent(FList.at(static_cast<size_t>(Index)).get(), 106);
  FList.erase(FList.begin() + Index);
}

// Raises no event and ignores an entry that is not in the list. After a hit the caller's pointer
// is dead.
void TDC_OtherAccountsList::Delete(TDC_OtherAccounts* val) {
  const int at = IndexOf(val);
  if (at >= 0) FList.erase(FList.begin() + at);
}

// The totals are reset directly rather than through their setters, so no total events are raised;
// with ExecuteEvent a single event 91 stands for the whole change.
void TDC_OtherAccountsList::Clear(bool ExecuteEvent) {
  FList.clear();
  FMadeanTotal = FDaenTotal = FTotal = 0;
  if (ExecuteEvent) FBill->DoBillEvent(nullptr, 91);
}

// Returns the first match or null. The amounts are compared as entered, not converted to the
// bill's currency.
TDC_OtherAccounts* TDC_OtherAccountsList::FindOtherAcc(int AccId, double val, int MMdir, bool AMatchVal,
                                                       bool AMatchEffectCost, bool aEffectCost) const {
  for (const auto& e : FList) {
    if (e->AccId() != AccId) continue;
    // One side is 0, so the sum is the amount, and both values are rounded to avoid misses on
    // fractions. Without AMatchVal, a nonzero val matches nothing.
    if (AMatchVal ? FBill->RoundPrice(val) != FBill->RoundPrice(e->Madean() + e->Daen()) : val != 0) continue;
    // 1 wants no credit, 2 wants no debit, 0 accepts both, and any other value matches nothing. An
    // entry without an amount passes for 1 and for 2.
    if (MMdir == 1 ? e->Daen() != 0 : MMdir == 2 ? e->Madean() != 0 : MMdir != 0) continue;
    if (AMatchEffectCost && e->ChangeCost() != aEffectCost) continue;
    return e.get();
  }
  return nullptr;
}

// A refused date returns false, while an exceeded account limit throws with the entry as sender,
// so callers must handle both. Entries without an account are skipped.
bool TDC_OtherAccountsList::CheckData() {
  for (const auto& e : FList) {
    if (e->AccId() == 0) continue;
    if (e->MM_Date().Value() != 0 && e->RAccid() != 0 && Fsession->Functions()) {
      if (!Fsession->Functions()->CheckTransactionDate(e->MM_Date(), FBill->bill_id != 0, e->MM_Date(),
                                                       FBill->DialogCallback(), 1384,
                                                       true))
        return false;
    }
    if (e->CurRate() != 0) TBC_currency::CheckCurrencyEqualLimit(*Fsession, e->Curid(), e->CurRate());
    if (e->acc_maxval() > 0 && (e->acc_alertdirc() == 0 || e->acc_alertdirc() == 1)) {
      // Summed over every entry on this account, so an amount split over several entries cannot
      // stay below the limit piece by piece.
      double S = 0;
      for (const auto& other : FList)
        if (other->AccId() == e->AccId()) S += other->GetSignedValue(false);
      // The limit applies to one direction: 0 limits a debit balance, 1 a credit balance. The
      // balance is queried only if this bill moves the account in the limited direction.
      const bool check = (S > 0 && e->acc_alertdirc() == 0) || (S < 0 && e->acc_alertdirc() == 1);
      const TBc_AccFunctions* acc = Fsession->AccFunctions();
      if (!check || !acc) continue;
      TeacherBookParams p;
      p.Acc_ID = e->AccId();
      p.Pr_Id = FBill->cur_id();
      p.Pr_equal = FBill->Cur_Equal();
      p.Bid = -1;
      // bn_list and BillLst stay open: every voucher and bill type.
      p.withoutbondid = FBill->Bill_Bonds_ID;
      p.GetSubBranshers = true;
      p.AuditBnStat = -1;
      p.GetPostedBn = true;
      p.GetUnPostedBn = false;
      p.CheckPermissions = true;
      // The booked balance plus this bill's share; the bill's own voucher id goes in as
      // withoutbondid because S already holds that share. With a debit limit of 1000, 900 booked
      // and 150 here, B is 1050 and the bill is refused. For a credit limit the sign is turned, so
      // -1050 counts as 1050.
      const double B = acc->Teacher_BookF(p) + S;
      if ((e->acc_alertdirc() == 0 && e->acc_maxval() < B) || (e->acc_alertdirc() == 1 && e->acc_maxval() < -B))
        throw EBillCheckException(e->AccName() + " : " + BillTerm(*Fsession, 2946), 1384, e.get());
    }
  }
  return true;
}

// The filter applies to the entry's own side only; the counter account's side is always added.
// That keeps the filtered results consistent with the full totals: a debit of 100 with a counter
// account nets to 0 overall, and if it changes the cost, GetNonCostValue gives -100, so the
// difference of the two is the 100 that does.
template <class Pick>
void TDC_OtherAccountsList::Sums(Pick only, double& debit, double& credit) const {
  debit = credit = 0;
  for (const auto& e : FList) {
    if (e->AccId() <= 0) continue;
    const double v = e->GetSignedValue(false);
    if (only(*e)) (v > 0 ? debit : credit) += std::fabs(v);
    if (e->RAccid() > 0) (v < 0 ? debit : credit) += std::fabs(v);
  }
}

// Recomputes both totals from the entries in the bill's currency, replacing the running sums
// SetSide keeps in entered amounts.
void TDC_OtherAccountsList::CalcTotals() {
  FCalcOtherAcc = true;
  // Clears the flag in a destructor, so it is also reset when an event handler called from the
  // setters below throws.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{FCalcOtherAcc};
  double debit = 0, credit = 0;
  Sums([](const TDC_OtherAccounts&) { return true; }, debit, credit);
  // Each setter updates the net total at once, so handlers can see an intermediate value: going
  // from 0/0 to 100/100, the net total becomes 100 and then 0.
  SetMadeanTotal(debit);
  SetDaenTotal(credit);
  // Debit first: the debited entries of a sale are its discount, as the bill's voucher books them.
  FBill->SetBreifAccVal(debit, credit);
}

double TDC_OtherAccountsList::GetNonCostValue() const {
  double debit = 0, credit = 0;
  Sums([](const TDC_OtherAccounts& e) { return !e.ChangeCost(); }, debit, credit);
  return debit - credit;
}

double TDC_OtherAccountsList::GetNonVatValue() const {
  if (!FBill->CheckVatEnabled()) return 0;
  double debit = 0, credit = 0;
  Sums([](const TDC_OtherAccounts& e) { return !e.ChangeVat(); }, debit, credit);
  return debit - credit;
}

// Entries without an amount, such as those FillFromBillType adds, do not count, so a reload may
// still replace them.
bool TDC_OtherAccountsList::HasValues() const {
  for (const auto& e : FList)
    if (e->GetSignedValue(false) != 0) return true;
  return false;
}

// Entries with a date of their own keep the rate of that date.
void TDC_OtherAccountsList::AdjustCurrenciesToBillDate() {
  for (const auto& e : FList)
    if (e->MM_Date().Value() == 0) e->AdjustCurrencyEqualTODate();
}

// The amount keeps its number and is from then on read in the bill's currency: 100 at a rate of 3
// becomes 100 of the bill's currency. Entries with a counter account keep their currency.
void TDC_OtherAccountsList::DropEntryCurrencies() {
  for (const auto& e : FList)
    if (e->RAccid() == 0 && e->Curid() != 0) e->SetCurid(0);
}

int TDC_OtherAccountsList::CostCentreForMM(int ACCid) const {
  return ACCid > 0 ? ACCid : FBill->GetCCForGoods(FBill->CC_ID());
}

// Prepares entries without amounts for the accounts of the bill type, with no add event.
// SetChangeCost carries the VAT flag along.
void TDC_OtherAccountsList::FillFromBillType() {
  const TDc_bill_accounts& accounts = FBill->bill_type().bill_accounts();
  for (int i = 0; i < accounts.Count(); ++i) {
    TDC_OtherAccounts& e = Add(false, nullptr);
    e.SetAccId(accounts[i].acc_id);
    e.SetChangeCost(accounts[i].acc_effectcost);
  }
}

void TDC_OtherAccountsList::SetMadeanTotal(double v) {
  if (v == FMadeanTotal) return;
  FMadeanTotal = v;
  // Sent before the net total is updated, so a handler of this event still reads the old net
  // total.
  FBill->DoBillEvent(nullptr, 107);
  SetTotal(FMadeanTotal - FDaenTotal);
}

void TDC_OtherAccountsList::SetDaenTotal(double v) {
  if (v == FDaenTotal) return;
  FDaenTotal = v;
  FBill->DoBillEvent(nullptr, 108);
  SetTotal(FMadeanTotal - FDaenTotal);
}

void TDC_OtherAccountsList::SetTotal(double v) {
  if (v == FTotal) return;
  FTotal = v;
  FBill->DoBillEvent(nullptr, 109);
}

// ---- loading --------------------------------------------------------------------------------------------

struct TDC_OtherAccountsList::EntryRow {
  int acc = 0;
  std::string name;
  // Both flags start as true; the two loaders overwrite them for each row.
  bool change_cost = true, change_vat = true;
  double debit = 0, credit = 0;
  std::string note;
  int cur = 0;
  double rate = 0;
  int cc = 0, racc = 0;
  TDateTime date;
  int client_account = 0, r_client_account = 0;
  double vatper = 0;
  int alertdirc = 0;
  double maxval = 0;
  // Cost centre, currency and rate of the bill the row was read from, which need not be this bill.
  // AddOrMergeEntry uses them to tell which values of the row merely repeat its bill.
  int bill_cc = 0, bill_cur = 0;
  double bill_rate = 0;
};

// Adds a loaded row to an entry that agrees in all the compared fields, or appends a new one. Two
// debit rows of 30 and 20 on the same account, otherwise equal, become one entry of 50.
void TDC_OtherAccountsList::AddOrMergeEntry(const EntryRow& in) {
  EntryRow r = in;
  // A date equal to this bill's is dropped, so the entry counts as having none and its rate
  // follows the bill's date.
  if (r.date.DateOnly() == FBill->Movement_Date().DateOnly()) r.date = TDateTime();
  // Both must match: the bill's currency at a different rate stays a currency of its own, or the
  // amount would be converted at the wrong rate.
  if (r.cur == r.bill_cur && r.rate == r.bill_rate) {
    r.cur = 0;
    r.rate = 0;
  }
  // Compared as an entry made from the row keeps them: the bill's own cost centre as none, and
  // no rate of its own for the basic currency, whose rate never changes.
  const int cc = CostCentreForMM(r.cc) == r.bill_cc ? 0 : r.cc;
  const double kept_rate = r.cur == 1 ? 0 : r.rate;
  const bool is_credit = r.credit != 0;
  for (const auto& e : FList) {
    if (e->AccId() != r.acc) continue;
    // An entry filled on the opposite side is no match, because setting this side would empty that
    // one. An entry with no amount yet takes either side.
    if (is_credit ? e->Madean() != 0 : e->Daen() != 0) continue;
    if (e->ChangeVat() != r.change_vat || e->ChangeCost() != r.change_cost || e->Note() != r.note ||
        e->Curid() != r.cur || e->CCid() != cc || e->CurRate() != kept_rate || e->RAccid() != r.racc ||
        e->MM_Date() != r.date)
      continue;
    e->FAccId = r.acc;
    e->FAccName = r.name;
    // Goes through the setters, so merging raises events and moves the totals, unlike appending a
    // new entry below.
    if (r.debit != 0) e->SetMadean(e->Madean() + r.debit);
    if (r.credit != 0) e->SetDaen(e->Daen() + r.credit);
    return;
  }
  const TBc_AccFunctions* acc = Fsession->AccFunctions();
  const TBc_StorFunctions* stor = Fsession->StorFunctions();
  std::string cur_name;
  bool cur_basic = false;
  if (r.cur != 0 && acc) {
    cur_name = acc->GetCurrencyName(r.cur);
    cur_basic = acc->GetCurrencyIsBasic(r.cur);
  }
  const std::string cc_name = cc != 0 && stor ? stor->GetCostCenterName(cc) : std::string();
  std::string r_name;
  double r_vat = 0;
  if (r.racc != 0 && acc) {
    r_name = acc->GetAccName(r.racc, false);
    r_vat = acc->GetAccVatPer(r.racc);
  }
  // The row's rate is passed twice, as the basic and as the own rate. For currency 1 the own rate
  // is not stored, and GetSignedValue then uses the basic one.
  Add(r.acc, r.cur, cc, r.rate, r.racc, cur_basic, r.name, r.debit, r.credit, r.note, cur_name, r.rate, cc_name,
      r.change_cost, r.change_vat, r_name, r.date, r.client_account, r.r_client_account, r.vatper, r_vat, r.alertdirc,
      r.maxval);
}

// BillQry stands on the bill to read from. JustReload takes over another bill's accounts into this
// one, which the bill type must permit.
void TDC_OtherAccountsList::LoadOtherAccounts(int ABill_id, const TDataSet& BillQry, bool FillBillOtherAccs,
                                              bool JustReload, bool FillFromPOsBill) {
  if (!FillBillOtherAccs || (JustReload && !FBill->bill_type().BType_RefLoadDisAddcAccs)) return;
  std::string sign;
  if (JustReload) {
    int io = BillQry.FieldByName("BType_iO").AsInteger();
    if (io == 0) io = -1;
    // Between bills of opposite direction debit and credit swap. The factor goes into the SQL text
    // after the amount: a source of -1 read into a bill of 1 turns a debit of 10 into a credit of
    // 10.
    if (io != FBill->bill_type().BType_iO) sign = "*-1";
  }
  LoadFromAdditionalAccounts(ABill_id, BillQry, JustReload, FillFromPOsBill, sign);
  // The voucher serves only while the list is still empty; entries already present, even without
  // amounts, prevent it.
  if (Count() == 0 && BillQry.FieldByName("Bill_Bonds_ID").AsInteger() != 0 && !FillFromPOsBill)
    LoadFromVoucher(BillQry, JustReload, sign);
}

void TDC_OtherAccountsList::LoadFromAdditionalAccounts(int ABill_id, const TDataSet& BillQry, bool JustReload,
                                                       bool FillFromPOsBill, const std::string& sign) {
  const std::string table = FBill->GetBillMMdetailsTb(FillFromPOsBill);
  auto q = Fsession->Connection().CreateQuery();
  SqlLines& s = q->SQL();
  for (const char* line : {" SELECT  ", "   bamm_acc_id", "   ,bamm_val "}) s.Add(line);
  if (!sign.empty()) s.Add(sign);
  for (const char* line : {" as bamm_val ", "   ,bamm_note ", "   ,bamm_effect_cost ", "   ,acc_account.Acc_Code ",
                           "   ,acc_account.Acc_Id ", "   ,bamm_cc_id", "   ,bamm_cur_id ", "   ,bamm_cur_Equal "})
    s.Add(line);
  s.Add(LangSelectItem(*Fsession, "Acc_Name", "Acc_ename", "Acc_Name", true));
  for (const char* line : {",bamm_racc_id", ",bamm_date", ",Acc_Type", ",bamm_origin", ",acc_account.Acc_vatper",
                           ",acc_account.acc_alertdirc", ",acc_account.acc_maxval", "   ,bamm_effect_vat ", " FROM "})
    s.Add(line);
  s.Add("   " + table + " ");
  s.Add("   inner JOIN acc_account ON (" + table + ".bamm_acc_id = acc_account.Acc_Id) ");
  s.Add(" WHERE ");
  s.Add("  bamm_bill_id = " + std::to_string(ABill_id));
  s.Add("order by  bamm_id");
  q->Open();
  if (q->IsEmpty()) return;
  // Done only once rows are known to exist, so an empty result leaves the list alone. A reload
  // adds to a list that already has amounts instead of replacing it.
  if (!(JustReload && HasValues())) Clear(false);
  const int io = BillQry.FieldByName("BType_iO").AsInteger();
  for (; !q->Eof(); q->Next()) {
    const double val = q->FieldByName("bamm_val").AsFloat();
    // The rounding difference is stored in the same table but belongs to the bill itself, so it
    // must not become an entry.
    if (q->FieldByName("bamm_origin").AsInteger() == kMmTagBillRounding) {
      FBill->FBillRoundVal = val * io;
      continue;
    }
    EntryRow r;
    r.acc = q->FieldByName("bamm_acc_id").AsInteger();
    r.name = q->FieldByName("Acc_Code").AsString() + " " + q->FieldByName("Acc_Name").AsString();
    r.change_cost = q->FieldByName("bamm_effect_cost").AsString() == "Y";
    r.change_vat = q->FieldByName("bamm_effect_vat").AsString() == "Y";
    // One signed column is split into two sides: -25 becomes a credit of 25, and 0 leaves both
    // empty.
    r.debit = val > 0 ? val : 0;
    r.credit = val < 0 ? -val : 0;
    r.note = q->FieldByName("bamm_note").AsString();
    r.cur = q->FieldByName("bamm_cur_id").AsInteger();
    r.rate = q->FieldByName("bamm_cur_Equal").AsFloat();
    r.cc = q->FieldByName("bamm_cc_id").AsInteger();
    r.racc = q->FieldByName("bamm_racc_id").AsInteger();
    r.date = q->FieldByName("bamm_date").AsDateTime();
    r.client_account = q->FieldByName("Acc_Type").AsInteger() == 2 ? ClientAccountOf(*Fsession, r.acc) : 0;
    r.r_client_account = r.racc != 0 ? ClientAccountOf(*Fsession, r.racc) : 0;
    r.vatper = q->FieldByName("Acc_vatper").AsFloat();
    r.alertdirc = q->FieldByName("acc_alertdirc").AsInteger();
    r.maxval = q->FieldByName("acc_maxval").AsFloat();
    r.bill_cc = BillQry.FieldByName("cc_id").AsInteger();
    r.bill_cur = BillQry.FieldByName("Cur_Id").AsInteger();
    r.bill_rate = BillQry.FieldByName("Cur_Equal").AsFloat();
    AddOrMergeEntry(r);
  }
}

// Rebuilds the entries from the money lines of the bill's voucher, told apart by MM_BD_ID. The
// bill's detail lines must be loaded before, since a positive tag is looked up among them. VAT is
// added to each amount in the query.
void TDC_OtherAccountsList::LoadFromVoucher(const TDataSet& BillQry, bool JustReload, const std::string& sign) {
  auto q = Fsession->Connection().CreateQuery();
  SqlLines& s = q->SQL();
  for (const char* line : {" SELECT  ", "   acc_moneymoves.MM_Id ", "   ,acc_moneymoves.MM_Bn_Id ",
                           "   ,acc_moneymoves.MM_Acc_Id ", "   ,acc_moneymoves.MM_Val as OrginalMM_Val",
                           "   ,(acc_moneymoves.MM_Val+mm_vatval)  "})
    s.Add(line);
  if (!sign.empty()) s.Add(sign);
  for (const char* line : {" as MM_Val ", "   ,acc_moneymoves.MM_CC ", "   ,acc_moneymoves.MM_Note ",
                           "   ,acc_moneymoves.MM_BD_ID ", "   ,acc_account.Acc_Code ", "   ,acc_account.Acc_Id ",
                           "   ,acc_moneymoves.MM_CC ", "   ,acc_moneymoves.Cur_Id ", "   ,acc_moneymoves.Cur_Equal "})
    s.Add(line);
  s.Add(LangSelectItem(*Fsession, "Acc_Name", "Acc_ename", "Acc_Name", true));
  s.Add("  ,acc_moneymoves.client_accid");
  s.Add("  ,concat(" + LangColumn(*Fsession, "Client_Name", "Client_EName") +
        ",space(1),client_accs.client_acc_type) as Client_type");
  for (const char* line : {",acc_moneymoves.MM_RAcc_Id", ",acc_moneymoves.MM_Date", ",acc_moneymoves.mm_racc_autoset",
                           ",acc_moneymoves.Client_accid", ",acc_account.Acc_vatper", ",acc_account.acc_alertdirc",
                           ",acc_account.acc_maxval", " FROM ", "   acc_moneymoves ",
                           "   INNER JOIN acc_bonds ON (acc_moneymoves.MM_Bn_Id = acc_bonds.Bn_Id) ",
                           "   INNER JOIN acc_account ON (acc_moneymoves.MM_Acc_Id = acc_account.Acc_Id) ",
                           "  left outer join client_accs on (client_accs.client_accid=acc_moneymoves.client_accid)",
                           "  left outer join client on (client.client_id=client_accs.client_id)", " WHERE "})
    s.Add(line);
  s.Add("  acc_bonds.Bn_ID = " + std::to_string(BillQry.FieldByName("Bill_Bonds_ID").AsInteger()));
  // Required by the loop below, which recognises a counter line by comparing it with the entry
  // line taken before it.
  s.Add("order by  MM_Id");
  q->Open();
  if (q->IsEmpty()) return;
  if (!(JustReload && HasValues())) Clear(false);
  const int io = BillQry.FieldByName("BType_iO").AsInteger();
  // The line just taken, to recognise its counter line.
  bool remembered = false;
  double last_val = 0;
  int last_acc = 0, last_racc = 0;
  TDC_OtherAccounts* last_entry = nullptr;
  for (; !q->Eof(); q->Next()) {
    const int tag = q->FieldByName("MM_BD_ID").AsInteger();
    const double val = q->FieldByName("MM_Val").AsFloat();
    if (tag == kMmTagOtherAccount || tag == kMmTagExtraCostVat) {
      const int acc_id = q->FieldByName("MM_Acc_Id").AsInteger();
      const int racc = q->FieldByName("MM_RAcc_Id").AsInteger();
      const bool manual = q->FieldByName("mm_racc_autoset").AsString() == "N";
      // An entry with a counter account stands in the voucher as two mirrored lines: account 10
      // against 20 with 50, then 20 against 10 with -50. The second supplies just the counter
      // account's client and must not become an entry. Forgetting the first line afterwards lets
      // an identical pair start anew.
      if (remembered && val == -last_val && acc_id == last_racc && racc == last_acc && manual) {
        if (last_entry) last_entry->SetRClientManipulateId(q->FieldByName("Client_accid").AsInteger());
        remembered = false;
        continue;
      }
      EntryRow r;
      r.acc = acc_id;
      r.name = q->FieldByName("Acc_Code").AsString() + " " + q->FieldByName("Acc_Name").AsString();
      // The voucher has no columns for the two flags, so both come from the tag and are equal
      // here.
      r.change_cost = r.change_vat = tag == kMmTagExtraCostVat;
      r.debit = val > 0 ? val : 0;
      r.credit = val < 0 ? -val : 0;
      r.note = q->FieldByName("MM_Note").AsString();
      r.cur = q->FieldByName("Cur_Id").AsInteger();
      r.rate = q->FieldByName("Cur_Equal").AsFloat();
      r.cc = q->FieldByName("MM_CC").AsInteger();
      // A counter account that was set automatically is not the entry's own and is left out.
      r.racc = manual ? racc : 0;
      r.date = q->FieldByName("MM_Date").AsDateTime();
      r.client_account = q->FieldByName("Client_accid").AsInteger();
      r.vatper = q->FieldByName("Acc_vatper").AsFloat();
      r.alertdirc = q->FieldByName("acc_alertdirc").AsInteger();
      r.maxval = q->FieldByName("acc_maxval").AsFloat();
      r.bill_cc = BillQry.FieldByName("cc_id").AsInteger();
      r.bill_cur = BillQry.FieldByName("Cur_Id").AsInteger();
      r.bill_rate = BillQry.FieldByName("Cur_Equal").AsFloat();
      const int before = Count();
      AddOrMergeEntry(r);
      // Null when the row was merged into an existing entry; the counter line is then still
      // skipped, but its client account is not stored.
      last_entry = Count() > before ? &GetItem(Count() - 1) : nullptr;
      remembered = true;
      last_val = val;
      last_acc = acc_id;
      last_racc = racc;
    } else if (tag > 0) {
      // A positive tag is the id of a detail line. Ids that are not found and lines that are not
      // process lines are passed over.
      TDc_bill_detail* line = FBill->bill_detailsList().BillDetailById(tag);
      if (line && line->Is_Process)
        line->ProcessAccounts->Add(q->FieldByName("MM_ACC_ID").AsInteger(), q->FieldByName("cLIENT_ACCID").AsInteger(),
                                   q->FieldByName("Acc_code").AsString() + " " + q->FieldByName("Acc_Name").AsString(),
                                   std::fabs(val), q->FieldByName("MM_Note").AsString(), 0,
                                   q->FieldByName("Client_type").AsString());
    } else if (tag == kMmTagBillRounding) {
      FBill->FBillRoundVal = val * io;
    }
  }
}

// ---- process accounts ------------------------------------------------------------------------------------

void TDC_ProcessAccount::SetProAccVal(int Fld_AccId, int fld_Acc_ClientId, const std::string& Fld_AccName,
                                      double fld_AccValue, const std::string& fld_AccNote, int fld_CC_ID,
                                      const std::string& fld_Acc_ClientName) {
  AccId = Fld_AccId;
  Acc_ClientId = fld_Acc_ClientId;
  AccName = Fld_AccName;
  AccValue = fld_AccValue;
  AccNote = fld_AccNote;
  CC_ID = fld_CC_ID;
  Acc_ClientName = fld_Acc_ClientName;
}

TDC_ProcessAccount& TDC_ProcessAccountsList::Add(int AccId, int Acc_ClientId, const std::string& AccName,
                                                 double AccValue, const std::string& AccNote, int CC_ID,
                                                 const std::string& Acc_ClientName) {
  FList.push_back(std::make_unique<TDC_ProcessAccount>(*this));
  FList.back()->SetProAccVal(AccId, Acc_ClientId, AccName, AccValue, AccNote, CC_ID, Acc_ClientName);
  return *FList.back();
}

// Copies the values into new entries owned by this list. Item must be a different list, because
// this one is emptied first.
void TDC_ProcessAccountsList::Assgin(const TDC_ProcessAccountsList& Item) {
  Clear();
  for (const auto& e : Item.FList)
    Add(e->AccId, e->Acc_ClientId, e->AccName, e->AccValue, e->AccNote, e->CC_ID, e->Acc_ClientName);
}

// Index must lie within the list.
void TDC_ProcessAccountsList::Delete(int Index) { FList.erase(FList.begin() + Index); }

void TDC_ProcessAccountsList::Delete(TDC_ProcessAccount* val) {
  for (size_t i = 0; i < FList.size(); ++i)
    if (FList[i].get() == val) {
      FList.erase(FList.begin() + static_cast<std::ptrdiff_t>(i));
      // Stops at once, since the erase has destroyed the entry and shifted the ones behind it. A
      // pointer not in the list changes nothing.
      return;
    }
}

double TDC_ProcessAccountsList::Total() const {
  double s = 0;
  for (const auto& e : FList) s += e->AccValue;
  return s;
}

}  // namespace quenda
