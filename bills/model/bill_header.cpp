// Keeping the header consistent when the client, branch, stores, currency, date, cash or credit,
// cash payment, delegate or VAT status change; the header's accounts and cost centres.
#include <algorithm>
#include <functional>
#include <string>

#include "common/comma_text.h"
#include "common/numbers.h"
#include "common/text_util.h"
#include "bills/model/bill.h"
#include "bills/model/bill_client.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/bill_payments.h"
#include "bills/model/bill_session_p.h"
#include "bills/model/bill_type.h"
#include "bills/model/other_accounts.h"
#include "bills/model/payment_condition.h"
#include "bills/model/calc_suspension_p.h"
#include "core/db/connection.h"
#include "core/db/global_procs.h"
#include "core/db/query.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/functions.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/pricing/stor_pricing.h"
#include "stock/service/mat_spec.h"
#include "stock/service/stor_functions.h"

namespace quenda {

// ---- client -----------------------------------------------------------------------------------------

void TDc_bill::SetClient(int clientId, int ManipulateId, bool CheckCLientValidation, bool LoadClientDefaults) {
  TBillClient& c = *FClient;
  // The same client is ignored unless another ManipulateId is asked for. A clientId of 0 passes
  // on, so the client can be cleared.
  if (clientId != 0 && clientId == c.clientId && (ManipulateId == 0 || ManipulateId == c.ClientManipulateId)) return;
  if (ManipulateId != 0 && ManipulateId == c.ClientManipulateId) return;
  // Saved before the switch overwrites them: the ids undo a refused client, and the store and
  // discount tell later steps what the old client had brought in.
  const int kept_client = c.clientId, kept_manipulate = c.ClientManipulateId, kept_store = c.client_StorId;
  const double kept_discount = c.ClientDisAcc_Acc;
  c.SetClient(clientId, ManipulateId);
  bool valid = true;
  // CheckClient is called once the new client is in place, so a refusal has to put the former one
  // back.
  if (CheckCLientValidation && !CheckClient(false)) {
    c.SetClient(kept_client, kept_manipulate);
    valid = false;
  }
  if (valid && LoadClientDefaults) {
    if (c.cur_id != 0 && bill_type_->BType_LoadClientCur) Setcur_id(c.cur_id);
    LoadClientClassDiscount();
    ApplyClientDefaults();
    RepriceForNewClient(kept_client, kept_discount);
    LoadBillPaymentCondition();
    // The ids are copied because the member is emptied before each voucher is loaded again under
    // the new client. Offers come after that, since their query filters by client, client group
    // and vouchers.
    const IntArray vouchers = FVoucherArray;
    FVoucherArray.clear();
    for (int32_t id : vouchers) LoadDiscontVoucher(id);
    ReLoadOffers();
  }
  // The old client dictated a store and the new one has none, so the bill returns to its type's
  // default store and then to one that its branch allows.
  if (LoadClientDefaults && kept_store != 0 && c.client_StorId == 0) {
    SetStorId(bill_type_->BType_Def_Store);
    SetDefaultsForBransh(true, false);
  }
  if (LoadClientDefaults) Setbill_vatstat(c.client_vatstat);
  DoBillEvent(nullptr, 64);
  // While Fpay_type is false, the client's account stands on the cash side of the bill.
  if (!Fpay_type) SetCashAcc(c.ClientAccId);
}

void TDc_bill::ApplyClientDefaults() {
  const TBillClient& c = *FClient;
  // The cost centre goes first: SetStorId runs ApplyStoreAccounts, which may replace it with the
  // store's own.
  if (c.Client_cc_id != 0) SetCC_ID(c.Client_cc_id);
  if (c.client_StorId != 0) SetStorId(c.client_StorId);
  if (c.salesman_id != 0) {
    SetDel_id(c.salesman_id);
    return;
  }
  // Without a salesman of its own the client takes the delegate of its group. A result of 0 leaves
  // the bill's present delegate alone.
  const int del = static_cast<int>(
      BillSelect(*Fsession, "select cg_delid from cust_group  where id=" + std::to_string(c.ID_GROUP), Variant(0))
          .ToInt64());
  if (del != 0) SetDel_id(del);
}

void TDc_bill::RepriceForNewClient(int OldClientId, double OldDiscount) {
  // A stored bill keeps its prices and discounts unless SetClientDiscountInEditMode allows the
  // change.
  if (bill_id != 0 && !SetClientDiscountInEditMode) return;
  IntArray items, classes;
  for (int i = 0; i < bill_detailsList_->Count(); ++i) {
    items.push_back(bill_detailsList_->GetItem(i).Material_ID);
    classes.push_back(bill_detailsList_->GetItem(i).Material_Class_ID);
  }
  const TBc_StorFunctions& stor = *Fsession->StorFunctions();
  const bool prices = stor.CheckIfBillMustRePriceForNewClient(items, classes, OldClientId, FClient->clientId);
  const bool discounts = stor.CheckIfBillMustReDiscountForNewClient(items, classes, OldClientId, FClient->clientId);
  if (!prices && !discounts) return;
  TCalcSuspension calc(*this);
  for (int i = 0; i < bill_detailsList_->Count(); ++i) {
    TDc_bill_detail& l = bill_detailsList_->GetItem(i);
    if (prices) l.SetDefaultPrice(false);
    if (!discounts) continue;
    bool fixed = false;
    // Asks what the line would have received by default under the old client, to tell a default
    // discount from one entered by hand. If that was 5, a line at 5 or at 0 gets the new default,
    // while a line at 8 keeps its 8.
    const double old_default = l.GetDefaultDiscount(0, OldClientId, OldDiscount, fixed);
    if (l.bd_dicountper() != 0 && l.bd_dicountper() != old_default) continue;
    l.DoSetbd_dicountper(0);
    l.SetDefaultDiscount(0);
  }
}

void TDc_bill::SetClientDiscountPercent(double v) {
  TBillClient& c = *FClient;
  if (v == c.ClientDisAcc_Acc) return;
  if (c.clientId != 0) {
    const double old = RoundPrice(c.ClientDisAcc_Acc);
    c.ClientDisAcc_Acc = v;
    c.HaveDisAcc = v != 0;
    {
      // The inner block ends the suspension before event 65 goes out.
      TCalcSuspension calc(*this);
      RepriceForNewClient(c.clientId, old);
      for (int i = 0; i < bill_detailsList_->Count(); ++i) {
        TDc_bill_detail& l = bill_detailsList_->GetItem(i);
        // Only lines still at the old percentage follow. On a change from 5 to 7, a line at 5
        // becomes 7 and a line at 3 stays.
        if (RoundPrice(l.bd_dicountper()) == old) l.DoSetbd_dicountper(v);
      }
    }
  }
  DoBillEvent(nullptr, 65);
}

// CheckLatermode also rules out bills whose Fpay_type is true. More than a query: when conditions
// do not apply, it switches off BType_enforce_pc on the bill type.
bool TDc_bill::checkIfThereISPc(bool CheckLatermode) {
  const bool applies = bill_type_->BType_pc_enable && !(CheckLatermode && Fpay_type);
  if (!applies) bill_type_->BType_enforce_pc = false;
  return applies;
}

// The client's own condition wins, then the one of the bill type, and a type without conditions
// clears it. The maturity date is recalculated in each case.
void TDc_bill::LoadBillPaymentCondition() {
  TDC_PaymentCondition& pc = *PaymentCondition_;
  if (checkIfThereISPc(false)) {
    bool from_client = false;
    if (FClient->clientId != 0) {
      auto q = Fsession->Connection().CreateQuery();
      for (const char* line : {"select ", "client_pc_type ", ",client_pc_count ", ",client_pc_datetype ",
                               ",client_pc_disdayscount ", ",client_pc_disper ", ",client_pc_disval ", "from client "})
        q->SQL().Add(line);
      q->SQL().Add("where Client_ID=" + std::to_string(FClient->clientId));
      q->Open();
      // A client row whose count and type are both 0 counts as having no condition, so the bill
      // type's is used.
      if (!q->IsEmpty() &&
          (q->FieldByName("client_pc_count").AsInteger() != 0 || q->FieldByName("client_pc_type").AsInteger() != 0)) {
        // The client query has no paper note settings, so the present two are passed back
        // unchanged.
        pc.SetPaymentConditionVal(q->FieldByName("client_pc_type").AsInteger(),
                                  q->FieldByName("client_pc_count").AsInteger(),
                                  q->FieldByName("client_pc_datetype").AsInteger(),
                                  q->FieldByName("client_pc_disdayscount").AsString(),
                                  q->FieldByName("client_pc_disper").AsString(),
                                  q->FieldByName("client_pc_disval").AsString(), pc.pc_AllowPaperNote,
                                  pc.Pc_PaperNoteDayslimit);
        from_client = true;
      }
    }
    if (!from_client) pc.Assgin(bill_type_->PaymentCondition());
  } else {
    pc.Clear();
  }
  CalcMaturityDate();
}

// ---- branch and stores --------------------------------------------------------------------------------

int TDc_bill::GetDefStorForBransh(Tu_session& session, int StrId, int brid, int DefBtypeStrId) {
  const TBC_Options& o = session.Options();
  const bool pos_stores = !TrimView(o.Cur_PosStor).empty() && o.Cur_Use_PosProperty == "1";
  TBC_branch* branch = session.Branch();
  // With neither branches nor point-of-sale stores there is nothing to restrict, and the given
  // store is returned as it is.
  if ((!branch || !branch->IsThereBranches()) && !pos_stores) return StrId;
  Tconnection& c = session.Connection();
  std::string L, C;
  if (pos_stores) {
    L = GetStoreBranchIds(c, QuotedIdListAsSql(o.Cur_PosStor), "\"");
    std::string plain = L;
    plain.erase(std::remove(plain.begin(), plain.end(), '"'), plain.end());
    // The -1 keeps the SQL list valid when no point-of-sale store was found. The condition then
    // narrows the branch's list below to the point-of-sale stores.
    C = " and Storage_ID in (" + (plain.empty() ? std::string("-1") : plain) + ")";
  }
  if (brid != 0) {
    const std::string def = branch ? branch->br_sotre : std::string();
    const std::string stores =
        c.RunSelect("select br_sotre from comp_branchs where br_id=" + std::to_string(brid), Variant(def)).ToString();
    L = GetStoreBranchIds(c, QuotedIdListAsSql(stores), "\"", C);
  }
  // The quotes are part of the search, so store 3 is not found inside "13".
  auto has = [&](int id) { return L.find("\"" + std::to_string(id) + "\"") != std::string::npos; };
  if (L.empty()) return DefBtypeStrId;
  // The present store is kept if allowed, then the type's default is tried, then the first in the
  // list. With "4","9" allowed, 9 stays 9; store 2 with default 4 gives 4, and with default 3 also
  // gives 4, as the first item.
  if (has(StrId)) return StrId;
  if (has(DefBtypeStrId)) return DefBtypeStrId;
  return StrToIntSafe(GetCommaTextItem(L, 0), 0);
}

bool TDc_bill::SetDefaultsForBransh(bool SetAllItems, bool SetDefaultCash) {
  const TDC_bill_type& t = *bill_type_;
  // Bill numbers can run per branch, so a bill not yet stored needs a new number when its branch
  // changes.
  if (bill_id == 0 && Fsession->Options().BillSeriPerBranch) GenerateNewBilltid();
  const int old_store = FStorId, old_to_store = FToStorId;
  SetStorId(GetDefStorForBransh(*Fsession, FStorId, Fbill_brid, t.BType_Def_Store));
  if (t.ISXchange())
    SetToStorId(GetDefStorForBransh(*Fsession, FToStorId, FShowToBranch ? Fbill_tobrid : Fbill_brid,
                                    t.BType_Des_Store));
  const bool changed = old_store != FStorId || old_to_store != FToStorId;
  if (SetAllItems && changed) UnificationStorage(false);
  if (SetDefaultCash) SetBillCashAcc();
  // The offer query filters by branch, so offers found for the former branch may no longer hold.
  ReLoadOffers();
  return changed;
}

bool TDc_bill::SetDefaultsForToBransh(bool SetAllItems) {
  const TDC_bill_type& t = *bill_type_;
  if (!FShowToBranch || !t.BType_brxchange || Fbill_tobrid == 0) return false;
  // The receiving branch's current account becomes the client, and Fpay_type is set to false so
  // that the bill is booked on it.
  if (t.BType_Has_Bond) {
    TBC_branch* branch = Fsession->Branch();
    const int account = branch ? branch->GetBranchCurrentID(Fbill_tobrid) : 0;
    if (account != 0) {
      SetClient(account, 0, true, true);
      Setpay_type(false);
    }
  }
  if (!t.BType_exchange) return false;
  const int old = FToStorId;
  SetToStorId(GetDefStorForBransh(*Fsession, FToStorId, Fbill_tobrid, t.BType_Des_Store));
  // The result speaks only of the destination store; a client changed above is not reported by it.
  const bool changed = old != FToStorId;
  if (SetAllItems && changed) UnificationStorage(false);
  return changed;
}

// Keeps the receiving branch if it is still allowed, otherwise takes the first one. With 3 and 5
// allowed, 5 stays and 8 becomes 3. The field is written directly, so neither event 62 nor the
// defaults of Setbill_tobrid follow.
void TDc_bill::SetDefToBranchId() {
  if (FShowToBranch && !ToBrArr.empty()) {
    if (!IntArrayContains(Fbill_tobrid, ToBrArr)) Fbill_tobrid = ToBrArr.front();
  } else {
    Fbill_tobrid = 0;
  }
}

void TDc_bill::Setbill_brid(int v) {
  if (v == Fbill_brid) return;
  Fbill_brid = v;
  DoBillEvent(nullptr, 61);
  SetDefaultsForBransh(true, true);
  // A bill without a branch is treated as belonging to the session's branch.
  const int branch = Fbill_brid != 0 ? Fbill_brid : (Fsession->Branch() ? Fsession->Branch()->br_id : 0);
  CheckToBranshVisible(true, branch);
  SetDefToBranchId();
}

void TDc_bill::Setbill_tobrid(int v) {
  if (v == Fbill_tobrid) return;
  Fbill_tobrid = v;
  SetDefaultsForToBransh(true);
  DoBillEvent(nullptr, 62);
}

// Changes just the id and its name, without moving lines, replacing accounts or raising an event;
// SetStorId adds those steps.
void TDc_bill::SetStorIdField(int v) {
  FStorId = v;
  std::string keeper;
  const TBc_StorFunctions* stor = Fsession->StorFunctions();
  StorName = v != 0 && stor ? stor->GetStoragename(v, keeper) : std::string();
}

void TDc_bill::SetToStorIdField(int v) {
  FToStorId = v;
  std::string keeper;
  const TBc_StorFunctions* stor = Fsession->StorFunctions();
  ToStorName = v != 0 && stor ? stor->GetStoragename(v, keeper) : std::string();
}

void TDc_bill::SetStorId(int v) {
  if (v == FStorId) return;
  const int old = FStorId;
  // The new id and name must be in place first, because MoveLinesStore hands them to the lines and
  // ApplyStoreAccounts looks up accounts by them.
  SetStorIdField(v);
  MoveLinesStore(old, true);
  ApplyStoreAccounts(old);
  DoBillEvent(nullptr, 69);
}

void TDc_bill::SetToStorId(int v) {
  if (v == FToStorId) return;
  const int old = FToStorId;
  SetToStorIdField(v);
  MoveLinesStore(old, false);
  DoBillEvent(nullptr, 68);
}

void TDc_bill::MoveLinesStore(int OldStore, bool SourceSide) {
  if (!Permission_AllowStorageChange()) return;
  // Held in a std::function so that it can call itself for the ProcessDetails below each line.
  std::function<void(TDc_bill_detailsList&)> move = [&](TDc_bill_detailsList& lines) {
    for (int i = 0; i < lines.Count(); ++i) {
      TDc_bill_detail& l = lines.GetItem(i);
      // Only lines that were in the header's old store follow it. On a change from 2 to 5, a line
      // in 2 moves and a line placed in 7 stays.
      if ((SourceSide ? l.OwnStor_Id() : l.OwnToStor_Id()) == OldStore)
        l.SetStor(FStorId, FToStorId, StorName, ToStorName, SourceSide, !SourceSide, false);
      move(*l.ProcessDetails);
    }
  };
  move(*bill_detailsList_);
}

void TDc_bill::ApplyStoreAccounts(int OldStore) {
  TDc_StorPricing pricing(*Fsession);
  const Tmat_accs now = pricing.Get_Mat_Allaccount(0, FStorId, bill_type_->BType_ID, Fbill_brid);
  Tmat_accs before;
  if (OldStore != FStorId) before = pricing.Get_Mat_Allaccount(0, OldStore, bill_type_->BType_ID, Fbill_brid);
  // Read before the store's accounts are replaced below, since both getters depend on them;
  // ReplaceBriefAccs needs the old pair to find the entries.
  const int kept_discount = Bill_DisAcc_Acc(), kept_addition = Bill_AddAcc_Acc();
  const bool same = OldStore == FStorId;
  // A negative account means the store sets none. The type's default then returns only if the old
  // store had set one or the same store is being applied again; otherwise an account chosen on the
  // bill survives. The cost centre follows the same rule.
  if (now.m_acc >= 0) SetPackageAcc(now.m_acc);
  else if (same || before.m_acc >= 0) SetPackageAcc(bill_type_->PackageAcc());
  if (now.m_cc >= 0) SetCC_ID(now.m_cc);
  else if (same || before.m_cc >= 0) SetCC_ID(GetDefaultCostCenter());
  FStorDisAcc_Acc = now.m_dic;
  FStorAddAcc_Acc = now.m_add;
  ReplaceBriefAccs(kept_discount, kept_addition);
}

void TDc_bill::ReplaceBriefAccs(int OldDisAcc, int OldAddAcc) {
  if (!bill_type_->BType_briefbill) return;
  const int discount = Bill_DisAcc_Acc(), addition = Bill_AddAcc_Acc();
  if (discount == OldDisAcc && addition == OldAddAcc) return;
  for (int i = 0; i < OtherAccountsList_->Count(); ++i) {
    TDC_OtherAccounts& e = OtherAccountsList_->GetItem(i);
    // The else lets an entry change once only. If the discount moves from 10 to 20 and the
    // addition from 20 to 30, an entry on 10 ends on 20 and is not carried on to 30.
    if (e.AccId() == OldDisAcc) e.SetAccId(discount);
    else if (e.AccId() == OldAddAcc) e.SetAccId(addition);
  }
}

bool TDc_bill::UnificationStorage(bool withmsg) {
  // Without the permission no line is touched. The branch setters pass withmsg as false, so the
  // user is then not told.
  if (Permission_AllowStorageChange()) {
    for (int i = 0; i < bill_detailsList_->Count(); ++i) bill_detailsList_->GetItem(i).SetBillStor(true, true, false);
  } else if (withmsg) {
    DoErrorMsg(BillTerm(*Fsession, 2924) + "\n\r\n\r" + BillTerm(*Fsession, 2925));
  }
  return false;
}

// ---- accounts and cost centres -----------------------------------------------------------------------

int TDc_bill::CashAcc() const { return bill_type_->BType_iO == 1 ? Bill_Dean_Acc : Bill_Madeen_Acc; }

void TDc_bill::SetCashAcc(int v) {
  // Money leaves on an incoming bill, so its cash account is the credit one; for other directions
  // it is the debit one. PackageAcc uses the opposite field, so the two never share one.
  int& field = bill_type_->BType_iO == 1 ? Bill_Dean_Acc : Bill_Madeen_Acc;
  if (field == v) return;
  field = v;
  DoBillEvent(nullptr, 50);
}

int TDc_bill::PackageAcc() const { return bill_type_->BType_iO == 1 ? Bill_Madeen_Acc : Bill_Dean_Acc; }

void TDc_bill::SetPackageAcc(int v) {
  int& field = bill_type_->BType_iO == 1 ? Bill_Madeen_Acc : Bill_Dean_Acc;
  if (field == v) return;
  field = v;
  DoBillEvent(nullptr, 72);
}

// A special cash account of the session beats the branch's default, which in turn beats the
// account passed in for the direction.
int TDc_bill::GetBillCashAcc(Tu_session& session, int InpOut, int MadeanAcc, int DaenAcc, int brid) {
  if (const TBc_Functions* f = session.Functions()) {
    const int special = f->GetspecialCashID(0);
    if (special != 0) return special;
  }
  const int fallback = InpOut == -1 ? MadeanAcc : DaenAcc;
  TBC_branch* b = session.Branch();
  return b ? b->GetDefaultCashAccForBranch(brid, fallback) : fallback;
}

int TDc_bill::GetBillMadeanAcc(Tu_session& session, int InpOut, int MadeanAcc, int brid) {
  // Only the side that holds cash in this direction is looked up; the other returns the given
  // account. GetBillDaenAcc mirrors this.
  return InpOut == -1 ? GetBillCashAcc(session, InpOut, MadeanAcc, 0, brid) : MadeanAcc;
}

int TDc_bill::GetBillDaenAcc(Tu_session& session, int InpOut, int DaenAcc, int brid) {
  return InpOut == -1 ? DaenAcc : GetBillCashAcc(session, InpOut, 0, DaenAcc, brid);
}

int TDc_bill::GetCCForGoods(int cc) const {
  const TDC_bill_type& t = *bill_type_;
  // Both flags put the cost centre on the goods and on the client. With neither, an incoming bill
  // puts it on the goods, while an outgoing one (-1) puts it on neither side.
  if (t.CC_const4goods && t.CC_const4client) return cc;
  if (t.BType_iO == -1) return t.CC_const4goods ? cc : 0;
  return t.CC_const4client ? 0 : cc;
}

int TDc_bill::GetCCForClient(int cc) const {
  const TDC_bill_type& t = *bill_type_;
  return (t.CC_const4goods && t.CC_const4client) || t.CC_const4client ? cc : 0;
}

int TDc_bill::Bill_DisAcc_Acc() const {
  // The store's account overrides the type's only when positive, so both 0 and the negative "not
  // set" fall back to the type.
  return FStorDisAcc_Acc > 0 ? FStorDisAcc_Acc : bill_type_->Bill_DisAcc_Acc;
}

int TDc_bill::Bill_AddAcc_Acc() const {
  return FStorAddAcc_Acc > 0 ? FStorAddAcc_Acc : bill_type_->Bill_AddAcc_Acc;
}

// ---- currency, date and payment -----------------------------------------------------------------------

void TDc_bill::Setcur_id(int v) {
  if (v == FCur_Id) return;
  FCur_Id = v;
  DoBillEvent(nullptr, 56);
  if (const TBc_AccFunctions* acc = Fsession->AccFunctions()) {
    const double rate = acc->GetCurrencyEqual(FCur_Id, FMovement_Date);
    if (rate != FCur_Equal) {
      // Written directly instead of through SetCur_Equal, so the paid total is updated once below,
      // after the VAT reload, even when the rate has not changed.
      FCur_Equal = rate;
      DoBillEvent(nullptr, 57);
    }
  }
  ReloadItemsVat(true);
  banklpayinfo_->UpdateTotalPaid();
  OtherAccountsList_->DropEntryCurrencies();
}

void TDc_bill::SetCur_Equal(double v) {
  if (v == FCur_Equal) return;
  FCur_Equal = v;
  DoBillEvent(nullptr, 57);
  banklpayinfo_->UpdateTotalPaid();
}

void TDc_bill::SetMovement_Date(TDateTime v) {
  // A change of the time alone is ignored.
  if (v.DateOnly() == FMovement_Date.DateOnly()) return;
  // The check time follows the date only while the two are equal; one set separately stays. The
  // comparison must come before the date is overwritten.
  if (FBill_CheckTime == FMovement_Date) SetBill_CheckTime(v);
  FMovement_Date = v;
  if (const TBc_AccFunctions* acc = Fsession->AccFunctions()) SetCur_Equal(acc->GetCurEqual(FCur_Id, v));
  OtherAccountsList_->AdjustCurrenciesToBillDate();
  CalcMaturityDate();
  DoBillEvent(nullptr, 55);
}

void TDc_bill::Setpay_type(bool v) {
  if (v == Fpay_type) return;
  Fpay_type = v;
  SetBillCashAcc();
  for (int id : {52, 90, 53, 54}) DoBillEvent(nullptr, id);
}

void TDc_bill::SetPayment_Val(double v) {
  if (v == FPayment_Val) return;
  const TBc_AccFunctions* acc = Fsession->AccFunctions();
  // The amount goes in as a payment in the bill's currency, and FPayment_Val is not written here.
  // SetPaymentValField is the one that stores it, without adding a payment.
  banklpayinfo_->AddPaymentToPt(FCur_Id, FCur_Equal, acc ? acc->GetCurrencyName(FCur_Id) : std::string(), v);
  DoBillEvent(nullptr, 89);
  DoBillEvent(nullptr, 90);
}

void TDc_bill::SetPaymentValField(double v) {
  if (v == FPayment_Val) return;
  FPayment_Val = v;
  DoBillEvent(nullptr, 89);
  DoBillEvent(nullptr, 90);
}

void TDc_bill::SetDel_id(int v) {
  if (v == FDel_id) return;
  FDel_id = v;
  DoBillEvent(nullptr, 66);
  const TBc_AccFunctions* acc = Fsession->AccFunctions();
  if (!acc) return;
  SetDel_Pers(acc->GetDelPercent(v));
  // A cost centre of the client takes precedence over the delegate's.
  if (FClient->Client_cc_id == 0) {
    const int cc = acc->GetDelCC(v);
    if (cc != 0) SetCC_ID(cc);
  }
}

void TDc_bill::Setbill_vatstat(int v) {
  if (v == Fbill_vatstat) return;
  if (bill_type_->WorkasResturn && Fsession->Options().CheckBillMatReturn) {
    DoErrorMsg(BillTerm(*Fsession, 3148));
  } else {
    Fbill_vatstat = v;
    ReloadItemsVat(true);
  }
  // Raised after a refusal too, so that the host can show the status that is still in force.
  DoBillEvent(nullptr, 70);
}

// ---- delivery company, addition, insurance and specifications ----------------------------------------

void TDc_bill::SetDelComp(int ADelompId) {
  TDelivryRec& d = DelivryRec;
  if (ADelompId == d.Bdel_DelCompId) return;
  const int old = d.Bdel_DelCompId;
  d.Bdel_DelCompId = ADelompId;
  // A company that has no row charges nothing: the last company's charges must not stay behind.
  d.Bdel_DelCompPercent = d.Bdel_DelCompFixedValue = d.Bdel_DelCompValue = 0;
  if (ADelompId != 0) {
    auto q = Fsession->Connection().CreateQuery();
    q->SQL().Add("select delcomp_value,delcomp_percent from delivery_comp where delcomp_id=" + std::to_string(ADelompId));
    q->Open();
    if (!q->IsEmpty()) {
      d.Bdel_DelCompPercent = q->FieldByName("delcomp_percent").AsFloat();
      d.Bdel_DelCompFixedValue = q->FieldByName("delcomp_value").AsFloat();
    }
  }
  const std::string units = bill_detailsList_->GetUnitslList();
  // Without units no price can depend on the company, and the query below would get an empty list.
  if (units.empty()) return;
  // Both companies are checked: special prices of the old one have to go just as those of the new
  // one have to come in. If either has any for the bill's units, the default prices are set again.
  const int64_t special =
      BillSelect(*Fsession,
                 "select dcsp_id from deliverycompspecialpr where dcsp_delcompid in (" + std::to_string(old) + "," +
                     std::to_string(ADelompId) + ") and dcsp_utid in (" + QuotedIdListAsSql(units) + ") ",
                 Variant(0))
          .ToInt64();
  if (special != 0) bill_detailsList_->SetDefaultPrice();
}

// Keeps the amount and adjusts the percentage to the present base, for use after the totals have
// changed.
void TDc_bill::RecalcAddPercent() { CalcBriefPercent(kAddSide); }

void TDc_bill::ReloadInsurance() {
  if (!BillEventsEnabled()) return;
  TCalcSuspension calc(*this);
  for (int i = 0; i < bill_detailsList_->Count(); ++i) bill_detailsList_->GetItem(i).SetDefaultInsurance();
  if (SetVatForInsurance()) ReloadItemsVat(false);
}

void TDc_bill::GetSepcByCode(const std::string& Code, int SpecSecId, std::string& SpecName, int& SpecId,
                             bool CheckName) {
  Fsession->StorFunctions()->GetSepcByCode(Code, SpecSecId, SpecName, SpecId, CheckName);
  // A new specification is created only if the option is on, the code is not empty and the lookup
  // gave no id.
  if (!Fsession->Options().AutoAddUnSpecifiedMatSpec || SpecId > 0 || Code.empty()) return;
  try {
    TDc_MatSpec spec(*Fsession);
    spec.Clear(true);
    spec.msd_name = Code;
    spec.msd_sectionid = SpecSecId;
    spec.msd_code = Code;  // so that the next lookup by code finds it
    spec.SaveData(MyInsert, true);
    SpecId = spec.msd_id;
    SpecName = Code;
  } catch (...) {
    // A failed save is not passed on; the caller sees an empty name and id 0, as for a code that
    // was not found.
    SpecName.clear();
    SpecId = 0;
  }
}

}  // namespace quenda
