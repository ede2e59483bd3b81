// Keeping the header consistent when the client, branch, stores, currency, date, cash or credit,
// cash payment, delegate or VAT status change; the header's accounts and cost centres.
#include <string>

#include "agent/common/comma_text.h"
#include "agent/common/numbers.h"
#include "bills/model/bill.h"
#include "bills/model/bill_client.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/bill_payments.h"
#include "bills/model/bill_session_p.h"
#include "bills/model/bill_type.h"
#include "bills/model/other_accounts.h"
#include "bills/model/payment_condition.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/functions.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/service/stor_functions.h"

namespace quenda {

// ---- client -----------------------------------------------------------------------------------------

void TDc_bill::SetClient(int clientId, int ManipulateId, bool CheckCLientValidation, bool LoadClientDefaults) {
  TBillClient& c = *FClient;
  if (clientId != 0 && clientId == c.clientId && (ManipulateId == 0 || ManipulateId == c.ClientManipulateId)) return;
  if (ManipulateId != 0 && ManipulateId == c.ClientManipulateId) return;
  const int kept_store = c.client_StorId;
  // The client checks (credit limit, matured instalments) come with the bill checks; until
  // then every client passes them.
  (void)CheckCLientValidation;
  c.SetClient(clientId, ManipulateId);
  if (LoadClientDefaults) {
    if (c.cur_id != 0 && bill_type_->BType_LoadClientCur) Setcur_id(c.cur_id);
    LoadClientClassDiscount();
    if (c.Client_cc_id != 0) SetCC_ID(c.Client_cc_id);
    if (c.client_StorId != 0) SetStorId(c.client_StorId);
    if (c.salesman_id != 0) {
      SetDel_id(c.salesman_id);
    } else if (c.ID_GROUP != 0) {
      const int del = static_cast<int>(
          BillSelect(*Fsession, "select cg_delid from cust_group  where id=" + std::to_string(c.ID_GROUP), Variant(0))
              .ToInt64());
      if (del != 0) SetDel_id(del);
    }
    LoadBillPaymentCondition();
    if (kept_store != 0 && c.client_StorId == 0) {
      SetStorId(bill_type_->BType_Def_Store);
      SetDefaultsForBransh(true, false);
    }
    Setbill_vatstat(c.client_vatstat);
  }
  DoBillEvent(nullptr, 64);
  if (!Fpay_type) SetCashAcc(c.ClientAccId);
}

bool TDc_bill::checkIfThereISPc(bool CheckLatermode) {
  const bool applies = bill_type_->BType_pc_enable && !(CheckLatermode && Fpay_type);
  if (!applies) bill_type_->BType_enforce_pc = false;
  return applies;
}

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
      if (!q->IsEmpty() &&
          (q->FieldByName("client_pc_count").AsInteger() != 0 || q->FieldByName("client_pc_type").AsInteger() != 0)) {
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

bool TDc_bill::SetDefaultsForBransh(bool SetAllItems, bool SetDefaultCash) {
  if (bill_id == 0 && Fsession->Options().BillSeriPerBranch) GenerateNewBilltid();
  (void)SetAllItems;  // moving the lines to the stores of the branch comes with the store rules
  if (SetDefaultCash) SetBillCashAcc();
  ReLoadOffers();
  return false;
}

void TDc_bill::SetDefToBranchId() {
  if (FShowToBranch && !ToBrArr.empty()) {
    if (!IntArrayContains(Fbill_tobrid, ToBrArr)) Fbill_tobrid = ToBrArr.front();
  } else {
    Fbill_tobrid = 0;
  }
}

void TDc_bill::CheckToBranshVisible(bool, int) {
  FShowToBranch = false;
  ToBrArr.clear();
  FToBranchSpecialBrList.clear();
}

void TDc_bill::Setbill_brid(int v) {
  if (v == Fbill_brid) return;
  Fbill_brid = v;
  DoBillEvent(nullptr, 61);
  SetDefaultsForBransh(true, true);
  const int branch = Fbill_brid != 0 ? Fbill_brid : (Fsession->Branch() ? Fsession->Branch()->br_id : 0);
  CheckToBranshVisible(true, branch);
  SetDefToBranchId();
}

void TDc_bill::Setbill_tobrid(int v) {
  if (v == Fbill_tobrid) return;
  Fbill_tobrid = v;
  DoBillEvent(nullptr, 62);
}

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
  SetStorIdField(v);
  DoBillEvent(nullptr, 69);
}

void TDc_bill::SetToStorId(int v) {
  if (v == FToStorId) return;
  SetToStorIdField(v);
  DoBillEvent(nullptr, 68);
}

// ---- accounts and cost centres -----------------------------------------------------------------------

int TDc_bill::CashAcc() const { return bill_type_->BType_iO == 1 ? Bill_Dean_Acc : Bill_Madeen_Acc; }

void TDc_bill::SetCashAcc(int v) {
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
  return InpOut == -1 ? GetBillCashAcc(session, InpOut, MadeanAcc, 0, brid) : MadeanAcc;
}

int TDc_bill::GetBillDaenAcc(Tu_session& session, int InpOut, int DaenAcc, int brid) {
  return InpOut == -1 ? DaenAcc : GetBillCashAcc(session, InpOut, 0, DaenAcc, brid);
}

int TDc_bill::GetCCForGoods(int cc) const {
  const TDC_bill_type& t = *bill_type_;
  if (t.CC_const4goods && t.CC_const4client) return cc;
  if (t.BType_iO == -1) return t.CC_const4goods ? cc : 0;
  return t.CC_const4client ? 0 : cc;
}

int TDc_bill::GetCCForClient(int cc) const {
  const TDC_bill_type& t = *bill_type_;
  return (t.CC_const4goods && t.CC_const4client) || t.CC_const4client ? cc : 0;
}

int TDc_bill::Bill_DisAcc_Acc() const {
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
  if (v.DateOnly() == FMovement_Date.DateOnly()) return;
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
  DoBillEvent(nullptr, 70);
}

// ---- checks of the lines (the stock and price rules are not built yet: every line passes) -------------

bool TDc_bill::CheckNegativeMatAmt(TDc_bill_detail&, bool, bool, bool) { return true; }

bool TDc_bill::CheckMatPriceAmt(TDc_bill_detail&) { return true; }

}  // namespace quenda
