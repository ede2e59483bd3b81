// Loading a bill: a stored bill by id (full load), another bill's content into this one
// (reload), the origin bills' content (fill for reference); the bill's type with the user's
// permissions, and the side records (restaurant table, delivery, discount vouchers).
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bills/model/bill.h"
#include "bills/model/pos_offers.h"
#include "bills/model/bill_client.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/bill_insurance.h"
#include "bills/model/bill_origins.h"
#include "bills/model/bill_payments.h"
#include "bills/model/bill_session_p.h"
#include "bills/model/bill_type.h"
#include "bills/model/bill_type_cache.h"
#include "bills/model/other_accounts.h"
#include "bills/model/payment_condition.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/branch/branch.h"
#include "masterdata/custom_fields/custom_field.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"

namespace quenda {

namespace detail_bill_load {

// Leaves the loading state on every exit: events and calculation back on, the payments'
// total and the bill recomputed, edit mode (and with it the edit lock of the bill held before)
// left unless the load only reloads content, the query cache level released.
class LoadScope {
 public:
  // Takes just_reload by reference because LoadBill may still turn its flag on after the scope is
  // built, and the destructor has to act on the final value.
  LoadScope(TDc_bill& bill, Tconnection& connection, bool& load_flag, const bool& just_reload)
      : bill_(bill), connection_(connection), load_flag_(load_flag), just_reload_(just_reload) {
    connection_.EnabelQueryCache(true);
    load_flag_ = true;
  }
  // Called once events and calculation have been switched off. If clearing the bill throws before
  // that, the destructor leaves out switching them on and recalculating.
  void Armed() { armed_ = true; }
  // Declared noexcept(false) because destructors are noexcept by default, and the rethrow at the
  // end would otherwise terminate the program.
  ~LoadScope() noexcept(false) {
    // True when the scope closes because of an exception. A second exception thrown from here
    // would then terminate the program, so the load's own error is the one that travels on.
    const bool unwinding = std::uncaught_exceptions() > 0;
    std::exception_ptr failure;
    // Runs one piece of the cleanup and remembers only the first failure, so the later pieces
    // still run. If CalcBill throws, the load flag is still cleared, edit mode is still left and
    // the cache level is still released.
    const auto step = [&failure](const std::function<void()>& f) {
      try {
        f();
      } catch (...) {
        if (!failure) failure = std::current_exception();
      }
    };
    if (armed_)
      step([this] {
        bill_.EnableBillEvents(true);
        bill_.EnableCalcBill();
        // The payments' total is refreshed first, so that the calculation after it starts from
        // current payments.
        bill_.banklpayinfo().UpdateTotalPaid();
        bill_.CalcBill();
      });
    // Cleared only after the recalculation, so whatever tests the flag during CalcBill still sees
    // a load in progress.
    load_flag_ = false;
    if (!just_reload_) step([this] { bill_.SetEditMode(false); });
    connection_.EnabelQueryCache(false);
    if (failure && !unwinding) std::rethrow_exception(failure);
  }

 private:
  TDc_bill& bill_;
  Tconnection& connection_;
  bool& load_flag_;
  const bool& just_reload_;
  bool armed_ = false;
};

}  // namespace detail_bill_load

// Serves three kinds of load. A full load takes over the stored bill's identity; a reload brings
// in content and keeps this bill's own identity; a reference fill is a reload that runs over the
// origin list and ignores Id. Answers true when at least one bill row was found.
bool TDc_bill::LoadBill(int Id, bool JustReload, bool FillNewBuyPrice, bool FillBillOtherAccs, bool FillForRefrence,
                        bool FillBillDetails, bool AClearBillDetail, bool FillFromPOsBill,
                        bool aLoadBillPaymentsForReload) {
  Tconnection& c = Fsession->Connection();
  // The POS tables are read when the caller asks for them or when this bill is itself a POS bill.
  // The two flags therefore differ only when a bill that is not a POS bill is filled from POS
  // tables.
  const bool pos = FillFromPOsBill || FUsePos_bill;
  bool result = false;
  {
    detail_bill_load::LoadScope scope(*this, c, FLoadBillMod, JustReload);
    Clear(false, JustReload, FillForRefrence, AClearBillDetail);
    DisAbleCalcBill();
    EnableBillEvents(false);
    scope.Armed();
    IntArray ids{Id};
    if (FillForRefrence) {
      // From here on a reference fill follows the reload rules, and the scope sees the change
      // through its reference, so edit mode is not touched at the end.
      JustReload = true;
      // A copy of the list, so changes to BillOriginList_ during the loop do not disturb the
      // iteration.
      ids = BillOriginList_->BillOriginList;
    }
    // Decided once for all the bills in the loop. It goes to the line loader and also switches off
    // the filling of other accounts below.
    const bool net_price = CheckLoadNetPrice(JustReload, FillForRefrence);
    for (int id : ids) {
      // Read before the bill: a change that lands in between makes a later save refuse, never
      // lets it overwrite the change.
      const std::string stamp = JustReload || pos != FUsePos_bill ? std::string() : ReadStoredStamp(id, false);
      auto q = c.CreateQuery();
      const std::string table = GetBillTb(pos);
      q->SQL().Add("select " + table + ".*,BType_Has_Store,btype_usestockres,BType_iO,BType_brxchange,btype_usevat,btype_usettc ");
      q->SQL().Add(" from " + table);
      // An inner join, so a bill whose type row is missing counts as not found. The type columns
      // in the row belong to the loaded bill's type, which on a reload can differ from bill_type_.
      q->SQL().Add("inner join bill_type on btype_id=bill_type_id");
      q->SQL().Add("where Bill_ID=" + std::to_string(id));
      q->Open();
      // An origin that cannot be found is passed over and the remaining ones still load.
      if (q->IsEmpty()) continue;
      result = true;
      if (!JustReload) {
        // The type has to be set before the header is read, because LoadBillHeader takes its rules
        // from bill_type_. On a reload this bill keeps its own type.
        SetBill_Type_ID(q->FieldByName("Bill_Type_ID").AsInteger());
        FOld_Bill_Type_ID = q->FieldByName("Bill_Type_ID").AsInteger();
      }
      LoadBillHeader(*q, JustReload, FillForRefrence, pos);
      // The stamp is kept only when the row came from the table this bill is itself stored in; a
      // bill filled from the other table starts with an empty one.
      if (!JustReload) FStoredStamp = pos == FUsePos_bill ? stamp : std::string();
      if (!JustReload) {
        // Needs bill_id, which LoadBillHeader has just set.
        BillOriginList_->Fillbill_origins(bill_id, FUsePos_bill);
        if (Bill_Orgin == 19) BillOriginList_->Add(Bill_OrginId);
      }
      if (FillBillDetails)
        bill_detailsList_->LoadBillDetails(id, *q, JustReload, FillNewBuyPrice, FillForRefrence, net_price, pos);
      if (bill_detailsList_->Count() > 0) {
        const TDC_bill_type& t = *bill_type_;
        // The header's store is worked out from the loaded lines: a positive number is the store
        // they share, -1 means they differ, and 0 means no store was found.
        int S = GetLinesCommonStore(true, false);
        // Without a shared store, a type that has a default store falls back to the branch
        // defaults.
        if (S <= 0 && t.BType_Def_Store != 0) {
          SetDefaultsForBransh(false, false);
        } else {
          // A type without a default store settles for the first line's store. With lines in
          // stores 3 and 5 the first call gives -1 and this one gives 3.
          if (t.BType_Def_Store == 0) S = GetLinesCommonStore(true, true);
          SetStorIdField(S);
        }
        // The destination side follows the same scheme, but only for exchange types, and its
        // fallback is the type's own destination store.
        if (t.ISXchange()) {
          int D = GetLinesCommonStore(false, false);
          if (D <= 0 && t.BType_Des_Store != 0) {
            SetToStorIdField(t.BType_Des_Store);
          } else {
            if (t.BType_Des_Store == 0) D = GetLinesCommonStore(false, true);
            SetToStorIdField(D);
          }
        }
      }
      OtherAccountsList_->LoadOtherAccounts(id, *q, FillBillOtherAccs && !net_price, JustReload, pos);
      // A reload brings payments only if the type or the caller asks for them. A reference fill
      // must pass the second test as well, since it also counts as a reload: with
      // BType_RefLoadPaymentsDetails on and BType_Has_Bond off it still skips them, unless this is
      // a POS bill.
      const bool skip_payments =
          (JustReload && !bill_type_->BType_RefLoadPaymentsDetails && !aLoadBillPaymentsForReload) ||
          (FillForRefrence && !bill_type_->BType_Has_Bond && !FUsePos_bill);
      if (!skip_payments) {
        const TBc_AccFunctions* acc = Fsession->AccFunctions();
        // Uses the currency, rate, payment value and total that LoadBillHeader has just read, so
        // it has to come after it. Without the account helper the currency name is passed empty.
        banklpayinfo_->LoadBillPayments(id, FCur_Id, FCur_Equal, acc ? acc->GetCurrencyName(FCur_Id) : std::string(),
                                        FPayment_Val, Fpay_type, Total, GetPaymentDettblName(pos));
      }
    }
    // Content brought in from another bill starts with no rounding value. A full load gathers its
    // vouchers here instead, after the loop, because they are collected from the loaded lines.
    if (FillForRefrence || JustReload) SetBillRoundVal(0);
    else LoadDiscountVouchers();
  }
  // The scope has closed by now, so the bill is recalculated and the load flag cleared before the
  // caller gets the answer.
  return result;
}

// Copies one bill row into the header fields. Fields under full belong to the stored bill itself;
// those under "full or a type flag" cross over on a reload only if this bill's type allows it. A
// reference fill calls this once for each origin found, so an unguarded field such as the notes
// ends with the last origin's value.
void TDc_bill::LoadBillHeader(const TQuery& tq, bool JustReload, bool FillForRefrence, bool FillFromPOsBill) {
  const TDC_bill_type& t = *bill_type_;
  auto F = [&](const char* column) { return tq.FieldByName(column); };
  auto yes = [&](const char* column) { return F(column).AsString() == "Y"; };
  const bool full = !JustReload;
  // True for a full load and a plain reload; only on a reference fill does the type's flag decide.
  auto not_ref_or = [&](bool flag) { return !FillForRefrence || flag; };
  // Read first, because LoadDelivryReco below decides by it whether there is a delivery record to
  // look for.
  FOperation_Kind = F("Operation_Kind").AsInteger();
  BillCustomField_->FillCustomFieldsArrayFrmQry(*Fsession, *BillCustomFieldsVal_, tq, false, true);
  const int row_brid = F("bill_brid").AsInteger();
  // The row's branch is taken on a full load, and on a reload only if the type uses the origin's
  // branch. A reference fill passes it through the setter, while the other loads write the field
  // directly.
  if (!JustReload || t.BType_ref_useorginbransh) {
    if (!FillForRefrence) {
      Fbill_brid = row_brid;
    } else {
      Setbill_brid(row_brid);
      // A row without a destination branch leaves the present one as it is.
      if (FShowToBranch && F("bill_tobrid").AsInteger() != 0) Fbill_tobrid = F("bill_tobrid").AsInteger();
    }
  } else if (FillForRefrence && FShowToBranch && t.BType_brxchange) {
    // When the origin's branch is not taken over as this bill's own, an exchange type takes it as
    // the destination branch instead.
    Fbill_tobrid = row_brid;
  }
  const int row_bill_id = F("Bill_ID").AsInteger();
  LoadAddTbInfoRec(*Fsession, AddTbInfo, row_bill_id, JustReload, FillForRefrence, GetAddTbTb(FillFromPOsBill));
  LoadDelivryReco(*Fsession, row_bill_id, FOperation_Kind, Client_ID(), DelivryRec, GetBillDeliveryTb(FillFromPOsBill),
                  JustReload);
  // A reload skips this block, so the bill keeps its own ids, accounts, status, dates and user.
  if (full) {
    bill_uuid = F("bill_uuid").AsString();
    bill_id = row_bill_id;
    Fbill_tobrid = F("bill_tobrid").AsInteger();
    bill_extref1 = F("bill_extref1").AsInteger();
    bill_extref2 = F("bill_extref2").AsInteger();
    AMovement_Date = F("Movement_Date").AsDateTime();
    FBill_CheckTime = F("Bill_CheckTime").AsDateTime();
    User_ID = F("User_ID").AsInteger();
    alteruid = F("alteruid").AsInteger();
    bill_status = F("bill_status").AsInteger();
    bill_cdatetime = F("bill_cdatetime").AsDateTime();
    SetBillVat(F("bill_vatval").AsFloat());
    Bill_Orgin = F("Bill_Orgin").AsInteger();
    Bill_OrginId = F("Bill_OrginId").AsInteger();
    Bill_Bonds_ID = F("Bill_Bonds_ID").AsInteger();
    Bill_Madeen_Acc = F("Bill_Madeen_Acc").AsInteger();
    Bill_Dean_Acc = F("Bill_Dean_Acc").AsInteger();
    // Missing accounts are filled from the type only while the bill has no bond; with one, the
    // stored accounts stay even when they are 0.
    if (Bill_Bonds_ID == 0) {
      if (Bill_Madeen_Acc == 0) Bill_Madeen_Acc = t.BType_Madeen_Acc;
      if (Bill_Dean_Acc == 0) Bill_Dean_Acc = t.BType_Daen_Acc;
    }
    Pos_id = F("Pos_id").AsInteger();
    FPauseGroupOffer = true;
  }
  if (full || t.BType_RefLoadDate) FMovement_Date = F("Movement_Date").AsDateTime();
  if (full || t.BType_RefLoadRNum) FR_ID = F("R_ID").AsString();
  if (full || t.BType_RefloadLoasdPayType) Fpay_type = yes("Pay_Type");
  FNotes = F("Notes").AsString();
  Bill_No = F("Bill_No").AsInteger();
  Total = F("Total").AsFloat();
  Is_Active = yes("Is_Active");
  Is_Audit = yes("Is_Audit");
  Create_Date = F("Create_Date").AsDateTime();
  Bill_Man_ID = F("Bill_Man_ID").AsInteger();
  if (not_ref_or(t.BType_refloadcc)) Fcc_id = F("cc_id").AsInteger();
  FPayment_Val = F("Payment_Val").AsFloat();
  FCur_Id = F("Cur_Id").AsInteger();
  FCur_Equal = F("Cur_Equal").AsFloat();
  TB_ID = F("TB_ID").AsInteger();
  // Keeps the time of day and drops the date part of the column.
  Create_Time = TDateTime(F("Create_Time").AsDateTime().TimeOnly());
  if (full || t.BType_refUseOrginid) Setbill_tid(F("bill_tid").AsInteger());
  Setbill_disc(F("bill_disc").AsFloat());
  FDel_id = F("Del_id").AsInteger();
  FDel_Pers = F("Del_Pers").AsFloat();
  if (full) Fper_level = F("per_level").AsInteger();
  bill_prepaidsn = F("bill_prepaidsn").AsString();
  cashtype = F("cashtype").AsInteger();
  cashper = F("cashper").AsFloat();
  alterdatetime = F("alterdatetime").AsDateTime();
  Fbill_resdetid = F("bill_resdetid").AsInteger();
  Fbill_vatstat = F("bill_vatstat").AsInteger();
  bill_inscomp_id = F("bill_inscomp_id").AsInteger();
  bill_insCardno = F("bill_insCardno").AsString();
  bill_insclass_id = F("bill_insclass_id").AsInteger();
  bill_insval = F("bill_insval").AsFloat();
  bill_printcount = F("bill_printcount").AsInteger();
  if (t.BType_ThereIsINsurance) {
    // The insurance percent is read from one line of the bill and used for the bill as a whole. It
    // is 0 when the bill has no lines.
    const double per = BillSelect(*Fsession,
                                  "select bd_insurper from " + GetBillDetTb(FillFromPOsBill) +
                                      " where Bill_ID=" + std::to_string(row_bill_id) + " limit 1",
                                  Variant(0))
                           .ToFloat();
    InsuranceInfo_->Fill_InsuranceInfoRec(bill_insclass_id, bill_inscomp_id, 0, "", "", bill_insCardno, per, 0);
  }
  // A full load reads the condition stored for this bill id. A reload gets its condition at the
  // end, once the client is known.
  if (full && !FillFromPOsBill) PaymentCondition_->LoadPaymentCondition(2, bill_id);
  // The client comes last: it may depend on the branch and type read above.
  if (JustReload && yes("BType_brxchange")) {
    // The origin is of an exchange type, so the client is the account kept for the origin's branch
    // and not the client in the row. The account is 0 when the session has no branch helper.
    const int account = Fsession->Branch() ? Fsession->Branch()->GetBranchCurrentID(row_brid) : 0;
    SetClient(account, 0, true, true);
    Fpay_type = false;
    LoadClientClassDiscount();
    // This path returns early, so the discount and payment condition that depend on the client are
    // loaded here as well.
    LoadBillPaymentCondition();
    return;
  }
  if (!JustReload || t.BType_ref_useorginclient) {
    FClient->SetClient(F("Client_ID").AsInteger(), F("Client_AccId").AsInteger());
    // With the client taken from the origin and no bond on this bill, the cash account has to be
    // set anew for that client.
    if (JustReload && Bill_Bonds_ID == 0) SetBillCashAcc();
  } else {
    // The type does not take over the origin's client, so the bill is left without one.
    FClient->SetClient(0, 0);
  }
  LoadClientClassDiscount();
  if (JustReload) LoadBillPaymentCondition();
}

void TDc_bill::LoadBillType(int Id) {
  // Nothing is read again when the type stays the same, so the permissions and custom fields
  // already loaded remain.
  if (Id == bill_type_->BType_ID) return;
  bill_type_->LoadBillType(Id, true);
  ReadPermissions();
  CheckToBranshVisible(false, Fsession->Branch() ? Fsession->Branch()->GetDefBranchForType(1, Id) : 0);
  // Values follow their field: a bill whose new type offers other fields would otherwise save each
  // value in another field's column.
  const std::map<int, TCustomFieldVal> kept = BillCustomField_->ValuesById(*BillCustomFieldsVal_);
  // Replaces the field list, so the values must be taken out by field id before it and put back
  // after it. A field that moves from second to first place gets its own value back, not its
  // neighbour's.
  BillCustomField_->GetCustomFieldForCard(*Fsession, 2, nullptr, -1, false, bill_type_->BType_customfields);
  BillCustomField_->SetValuesById(kept, *BillCustomFieldsVal_);
  LoadBillDetailCustomFields();
  FPermission_AllowChangeDelegate = Fsession->user().Check_user_privileges_spec(1, bill_type_->BType_ID, 33);
}

namespace {
// Every line, with its process details and serial-number group lines, depth first.
void ForEachLine(TDc_bill_detailsList& list, const std::function<void(TDc_bill_detail&)>& visit) {
  for (int i = 0; i < list.Count(); ++i) {
    TDc_bill_detail& l = list.GetItem(i);
    visit(l);
    // The order is fixed: a line, its process details with all below them, then its serial-number
    // lines. Line A with component B and serial line C, followed by line D, is visited as A, B, C,
    // D. LoadBillDetailCustomFields depends on this.
    ForEachLine(*l.ProcessDetails, visit);
    ForEachLine(*l.SnList, visit);
  }
}
}  // namespace

// The lines share one field list, so the values of every line are saved before that list is
// replaced, and restored in a second walk.
void TDc_bill::LoadBillDetailCustomFields() {
  std::vector<std::map<int, TCustomFieldVal>> kept;
  ForEachLine(*bill_detailsList_,
              [&](TDc_bill_detail& l) { kept.push_back(BillDetCustomField_->ValuesById(*l.BdDetailsFieldsVal)); });
  BillDetCustomField_->GetCustomFieldForCard(*Fsession, 7, nullptr, -1, false, bill_type_->BType_bdcustomfields);
  // Pairs the saved values with the lines by position in the walk, so no line may be added,
  // removed or moved between the two walks.
  size_t next = 0;
  ForEachLine(*bill_detailsList_,
              [&](TDc_bill_detail& l) { BillDetCustomField_->SetValuesById(kept[next++], *l.BdDetailsFieldsVal); });
}

std::shared_ptr<const TDC_bill_type> TDc_bill::GetCachBillType(Tu_session& session, int ABType_ID) {
  return GetCachedBillType(session, ABType_ID);
}

void TDc_bill::ClearCachBillType() { ClearBillTypeCache(); }

// Leaves Rec as it was on a reference fill and when no row is found, so the caller must have
// emptied it beforehand if old values are not wanted.
void TDc_bill::LoadAddTbInfoRec(Tu_session& session, AddTbInfoRec& Rec, int BillId, bool JustReload,
                                bool FillForRefrence, const std::string& AddTbTable) {
  if (FillForRefrence) return;
  auto q = session.Connection().CreateQuery();
  for (const char* line : {"select ", "Addtb_id ", ",section_tax ", ",bill_tax ", ",bill_taxvatval ", ",bill_taxvatper ",
                           ",Person_num ", ",orcst_person ", ",orcst_tb ", ",opentb_person ", ",Nomainclasstax ",
                           ",garcon_id ", ",Nomainclasstaxval ", ",section_taxval ", ",bill_taxVal ", ",discount_val ",
                           ",tb_Closedt ", ",tb_opendt ", ",havetax "})
    q->SQL().Add(line);
  q->SQL().Add("from " + AddTbTable);
  q->SQL().Add("where Bill_id=" + std::to_string(BillId));
  q->Open();
  if (q->IsEmpty()) return;
  auto F = [&](const char* column) { return q->FieldByName(column); };
  // On a reload the record keeps its own row id and takes over only the content.
  if (!JustReload) Rec.Addtb_id = F("Addtb_id").AsInteger();
  Rec.SectionTaxVal = F("section_taxval").AsFloat();
  Rec.SectionTaxPer = F("section_tax").AsFloat();
  Rec.TaxValue = F("bill_taxVal").AsFloat();
  Rec.TaxPer = F("bill_tax").AsFloat();
  Rec.bill_taxvatval = F("bill_taxvatval").AsFloat();
  Rec.bill_taxvatper = F("bill_taxvatper").AsFloat();
  Rec.Person_num = F("Person_num").AsInteger();
  Rec.orcst_person = F("orcst_person").AsFloat();
  Rec.orcst_tb = F("orcst_tb").AsFloat();
  Rec.opentb_person = F("opentb_person").AsFloat();
  Rec.NomainclasstaxPer = F("Nomainclasstax").AsFloat();
  Rec.NomainclasstaxVal = F("Nomainclasstaxval").AsFloat();
  Rec.garcon_id = F("garcon_id").AsInteger();
  Rec.discount_val = F("discount_val").AsFloat();
  Rec.tb_opendt = F("tb_opendt").AsDateTime();
  Rec.tb_Closedt = F("tb_Closedt").AsDateTime();
  Rec.havetax = F("havetax").AsString() == "Y";
}

void TDc_bill::LoadDelivryReco(Tu_session& session, int BillId, int FOperation_Kind, int clientId,
                               TDelivryRec& DelivryRec, const std::string& ABillDeliveryTb, bool JustReload) {
  // Emptied before any test, so a bill of another operation kind, or one without a delivery row,
  // ends with a blank record and not with the previous bill's delivery.
  EmptyDelivryReco(DelivryRec);
  if (FOperation_Kind != 2 && FOperation_Kind != 3) return;
  auto q = session.Connection().CreateQuery();
  q->SQL().Add("select * from " + ABillDeliveryTb + " where bdel_Billid=" + std::to_string(BillId));
  q->Open();
  if (q->IsEmpty()) return;
  auto F = [&](const char* column) { return q->FieldByName(column); };
  TDelivryRec& r = DelivryRec;
  // On a reload the row id, the status and the delivery, delivered and approval times stay as
  // EmptyDelivryReco left them; the address, driver and company details are copied.
  if (!JustReload) {
    r.bdel_id = F("bdel_id").AsInteger();
    r.Bdel_Deliverdatetime = F("Bdel_Deliverdatetime").AsDateTime();
    r.Bdel_Delivereddatetime = F("Bdel_Delivereddatetime").AsDateTime();
    r.Bdel_Approveddatetime = F("Bdel_Approveddatetime").AsDateTime();
    r.Bdel_stat = F("Bdel_stat").AsInteger();
  }
  r.Bdel_DriverId = F("Bdel_DriverId").AsInteger();
  r.Bdel_value = F("Bdel_value").AsFloat();
  r.Bdel_requestdatetime = F("Bdel_requestdatetime").AsDateTime();
  r.Bdel_clientaddress = F("Bdel_clientaddress").AsString();
  r.Bdel_clienttel = F("Bdel_clienttel").AsString();
  r.Bdel_clientcountry = F("Bdel_clientcountry").AsString();
  r.Bdel_DelCompId = F("Bdel_DelCompId").AsInteger();
  r.Bdel_DelCompPercent = F("Bdel_DelCompPercent").AsFloat();
  r.Bdel_DelCompValue = F("Bdel_DelCompValue").AsFloat();
  r.Bdel_DelCompFixedValue = F("Bdel_DelCompFixedValue").AsFloat();
  r.Bdel_DriverPayments = F("Bdel_DriverPayments").AsString();
  // The client comes from the caller, not from the delivery row, and is set only when a row was
  // found.
  r.clientId = clientId;
}

// Rebuilds the voucher list from the bill's own offer and the offers on its top-level lines. Two
// lines with offer 7 put 7 in twice before the list goes to GetNotAutoInsertList.
void TDc_bill::LoadDiscountVouchers() {
  FVoucherArray.clear();
  if (FOfferId > 0) FVoucherArray.push_back(FOfferId);
  for (int i = 0; i < bill_detailsList_->Count(); ++i) {
    const int offer = bill_detailsList_->GetItem(i).bd_pofferid();
    if (offer != 0) FVoucherArray.push_back(offer);
  }
  TDC_pos_offers::GetNotAutoInsertList(*Fsession, FVoucherArray);
}

bool TDc_bill::LoadDiscontVoucher(int aOfferId) {
  // An id of 0 is refused before the database is asked about the offer's quantity.
  if (aOfferId == 0 ||
      !TDC_pos_offers::CheckOfferQty(*Fsession, aOfferId, Client_ID(), GetBillDiscountsTbName(false), GetBillTb(false),
                                     bill_id))
    return false;
  IntArrayAdd(aOfferId, FVoucherArray, true);
  ReLoadOffers();
  // Passing the quantity check is not enough: the offers are worked out again with the voucher in
  // the list, and the answer is whether the offer is then found.
  return FindOffer(aOfferId);
}

// Answers the store shared by the lines, -1 when they differ, or 0 when no line has a material.
// Stores 4 and 4 give 4; stores 4 and 6 give -1, or 4 with StopAtFirst.
int TDc_bill::GetLinesCommonStore(bool FromSide, bool StopAtFirst) const {
  int result = 0;
  bool first = true;
  for (int i = 0; i < bill_detailsList_->Count(); ++i) {
    const TDc_bill_detail& l = bill_detailsList_->GetItem(i);
    // Lines without a material do not count, otherwise an empty line's store could spoil the
    // match.
    if (l.Material_ID == 0) continue;
    const int store = FromSide ? l.Stor_Id() : l.ToStor_Id();
    if (first) {
      result = store;
      first = false;
      // Only the first counted line can end the search early, and only if it has a store.
      if (StopAtFirst && store > 0) return store;
    } else if (store != result) {
      return -1;
    }
  }
  return result;
}

}  // namespace quenda
