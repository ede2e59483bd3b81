// TDc_bill: life cycle, host messages and events, permissions, edit mode and the plain
// properties of the header.
#include "bills/model/bill.h"

#include <boost/json.hpp>

#include "bills/model/bill_client.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/bill_hooks.h"
#include "bills/model/bill_insurance.h"
#include "bills/model/bill_origins.h"
#include "bills/model/bill_payments.h"
#include "bills/model/bill_session_p.h"
#include "bills/model/bill_type.h"
#include "bills/model/gift_classes.h"
#include "bills/model/group_offers.h"
#include "bills/model/line_errors.h"
#include "bills/model/other_accounts.h"
#include "bills/model/payment_condition.h"
#include "core/db/connection.h"
#include "core/types/account_exception.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/functions.h"
#include "masterdata/custom_fields/custom_field.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "admin/extensions/plugin.h"
#include "admin/users/editing_list.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace {
constexpr int kBillEditRecord = 39;  // the editing-list record kind of a bill
}

// The helper objects are created first because SetBill_Type_ID and Clear work through them. Clear
// comes last and gives the header its starting values. No host callback is set yet, so events
// raised in here reach nobody.
TDc_bill::TDc_bill(Tu_session& session, int BType_ID, bool LoadBillDefaults, TShowStorListFunc ShowStorListFunc,
                   bool AUsePos_bill)
    : Fsession(&session), FShowStorListFunc(std::move(ShowStorListFunc)) {
  EnableCalcBill();
  FDisableCalcBillStack.clear();
  FDisableBillEventStack.clear();
  InsuranceInfo_ = std::make_unique<TInsurance>(session, this);
  FGiftClassList = std::make_unique<TGiftClassList>(session, *this);
  MatGrouOfferList_ = std::make_unique<TMatGrouOfferList>(session, *this);
  FClient = std::make_unique<TBillClient>(session, *this);
  PaymentCondition_ = std::make_unique<TDC_PaymentCondition>(session);
  BillOriginList_ = std::make_unique<TDC_BillOriginList>(session);
  OtherAccountsList_ = std::make_unique<TDC_OtherAccountsList>(session, *this);
  bill_type_ = std::make_unique<TDC_bill_type>(session);
  bill_detailsList_ = std::make_unique<TDc_bill_detailsList>(session, *this);
  banklpayinfo_ = std::make_unique<TBillPayments>(session, this);
  MatCustomField_ = std::make_unique<TCustomFields>();
  BillCustomField_ = std::make_unique<TCustomFields>();
  BillDetCustomField_ = std::make_unique<TCustomFields>();
  // The value list keeps working with the definitions object passed here, so that object must be
  // created before it and released after it.
  BillCustomFieldsVal_ = std::make_unique<TCustomFieldsVal>(BillCustomField_.get());
  SetBill_Type_ID(BType_ID);
  MatCustomField_->GetCustomFieldForCard(session, 0);
  if (TBc_StorFunctions* stor = session.StorFunctions()) stor->GetAddMatSec(MatSecArr, false);
  FPauseGroupOffer = false;
  FDisableGroupOffer = false;
  FDisableGroupOfferGiftAmtCalc = false;
  FAllowAutoSetGiftAmt = true;
  FUsePos_bill = AUsePos_bill;
  // Looks up field positions in the custom field lists, so the item card fields must have been
  // read before this call.
  LoadSourceTaxOptions();
  Clear(LoadBillDefaults, false, false, true);
}

TDc_bill::~TDc_bill() {
  FBillEvent = nullptr;  // no events from a bill that is going away
  // Released explicitly, to fix the order: the values go before the field definitions they were
  // built on, and the lines before the type and client objects.
  BillCustomFieldsVal_.reset();
  bill_detailsList_.reset();
  bill_type_.reset();
  BillOriginList_.reset();
  OtherAccountsList_.reset();
  PaymentCondition_.reset();
  FClient.reset();
  InsuranceInfo_.reset();
  FGiftClassList.reset();
  MatGrouOfferList_.reset();
  banklpayinfo_.reset();
  MatCustomField_.reset();
  BillCustomField_.reset();
  BillDetCustomField_.reset();
  if (FLockOnEdit) {
    // Deletes by the pointer to this bill, the one TakeEditLock passed to Add, so it does not
    // depend on the remembered uuid.
    if (TEditingList* list = Fsession->EditingList()) list->Delete(kBillEditRecord, this);
  }
}

// Reads the source tax settings as JSON from the plugin. The off values are set first, so every
// early return leaves the tax disabled with both indexes at -1.
void TDc_bill::LoadSourceTaxOptions() {
  SourceTaxBDIndex = -1;
  SourceTaxMatIndex = -1;
  SourceTaxEnable = false;
  SourceTaxAccId = 0;
  TBC_Plugin* plugins = Fsession->Plugins();
  if (!plugins) return;
  std::string text;
  plugins->DllGetDataJson(49, "sourcetaxoptions", "", text);
  boost::system::error_code ec;
  // With the error code, parse does not throw; empty or malformed text ends in the return below.
  boost::json::value v = boost::json::parse(text, ec);
  if (ec || !v.is_object()) return;
  // Takes a number or a text, so 12 and "12" both give 12. An absent key or any other kind of
  // value gives 0.
  auto int_of = [&](const char* key) {
    const boost::json::value* item = v.as_object().if_contains(key);
    if (!item) return 0;
    if (item->is_int64()) return static_cast<int>(item->as_int64());
    if (item->is_string()) return static_cast<int>(std::strtol(item->as_string().c_str(), nullptr, 10));
    return 0;
  };
  SourceTaxBDIndex = BillDetCustomField_->GetFieldIndexById(int_of("billdetailsfield"));
  SourceTaxMatIndex = MatCustomField_->GetFieldIndexById(int_of("matfield"));
  // The tax needs both custom fields to be found as well as the enable flag; an index below 0 on
  // either side keeps it off.
  SourceTaxEnable = SourceTaxBDIndex >= 0 && SourceTaxMatIndex >= 0 && int_of("enable") == 1;
  SourceTaxAccId = int_of("accid");
}

// Works in two stages. The first empties the lines (if asked), other accounts, discounts and
// payments; JustReload or FillForRefrence stops there. The second resets the whole header as a new
// bill and applies the defaults of the bill type.
void TDc_bill::Clear(bool SetDefaults, bool JustReload, bool FillForRefrence, bool AClearBillDetails) {
  EnableBillEvents(false);
  // Gives back the one disabling made above on every way out, including the early return and an
  // exception. If a caller had also disabled events, its own entry stays on the stack.
  struct EventsBack {
    TDc_bill* b;
    ~EventsBack() { b->EnableBillEvents(true); }
  } back{this};
  AddingItemsMode = false;
  FHaveHiddenItems = false;
  // Sized to the current definitions before clearing, so there is one value for each custom field.
  BillCustomFieldsVal_->SetLength(BillCustomField_->Count());
  BillCustomFieldsVal_->ClearValues();
  ClearDllPointsClient();
  EmptyAddTbInfoRec(AddTbInfo);
  EmptyDelivryReco(DelivryRec);
  if (AClearBillDetails) {
    bill_detailsList_->Clear(true);
    IsGroupedBySn = false;
    FGiftClassList->Clear();
    MatGrouOfferList_->Clear();
  }
  OtherAccountsList_->Clear(false);
  FBillDiscountPercent = FBillDiscount = FBillAddPercent = FBillAdd = FSourceTax = 0;
  FUseBriefAccDiscountPercent = FUseBriefAccAddPercent = false;
  banklpayinfo_->Clear(true);
  ClearBillOffer();
  // A reload or a reference fill keeps the bill's identity, type accounts, client, dates and
  // totals.
  if (JustReload || FillForRefrence) return;
  FVoucherArray.clear();
  // When the lines were kept, this also turns each of them into a new line.
  InitForRepeatBill();
  FPauseGroupOffer = false;
  FDisableGroupOfferGiftAmtCalc = false;
  FOld_Bill_Type_ID = 0;
  FStoredStamp.clear();
  FtotalPymentVal = 0;
  IsTherePayment = false;
  FBillTotal = FBillDetialsDiscount = FBillDetialsAdd = FBillVat = FInsuranceVat = FBillTotalB4Vat = 0;
  FClientPoints = FClientPointsVal = FBillInsuranceVal = FBillDetialsTotalAmt = FBillDetialsTotal = 0;
  FBillDetialsTotalGift = FBillDetialsTotalPoints = FTotalDistributCostFieldVal = 0;
  BillOriginList_->clearAll();
  Bill_Madeen_Acc = Bill_Dean_Acc = 0;
  FClient->Clear();
  Bill_No = 0;
  Is_Active = true;
  FNotes.clear();
  Total = 0;
  FOperation_Kind = 0;
  Is_Audit = false;
  Fpay_type = true;
  FR_ID.clear();
  Bill_Man_ID = 0;
  FPayment_Val = 0;
  FCur_Id = 1;
  FCur_Equal = 1;
  // Replaces any number InitForRepeatBill has just generated; SetBillDefaults generates one again
  // only when SetDefaults is true.
  Setbill_tid(0);
  Setbill_disc(0);
  FDel_id = 0;
  FDel_Pers = 0;
  Pos_id = 0;
  Fper_level = 0;
  bill_prepaidsn.clear();
  cashtype = 0;
  cashper = 0;
  Fbill_brid = Fsession->Branch() ? Fsession->Branch()->br_id : 0;
  Fbill_resdetid = 0;
  bill_status = 0;
  SetBillVat(0);
  SetVatStatFromType();
  bill_inscomp_id = bill_insclass_id = 0;
  bill_insval = 0;
  bill_insCardno.clear();
  Fbill_tobrid = 0;
  SetStorIdField(0);
  SetToStorIdField(0);
  InsuranceInfo_->Clear();
  bill_extref1 = bill_extref2 = TB_ID = Bill_Orgin = Bill_OrginId = Fcc_id = 0;
  ExchangePointValue = 0;
  FGroupOfferTotalDisacount = 0;
  // Must follow the resets above, which would otherwise wipe the accounts, store, branch and
  // currency it takes from the type.
  SetBillDefaults(SetDefaults);
  FBillRoundVal = 0;
}

// Makes the present content a new, unsaved bill: id 0, its own uuid, times and user, and no link
// to a bond or an origin bill. The lines stay but are marked as new.
void TDc_bill::InitForRepeatBill() {
  AddingItemsMode = true;
  struct ModeBack {
    TDc_bill* b;
    // The mode is false afterwards, whatever it was before the call.
    ~ModeBack() { b->AddingItemsMode = false; }
  } back{this};
  bill_id = 0;
  // In load mode the number stays 0 and none is generated.
  if (FLoadBillMod) Setbill_tid(0);
  else GenerateNewBilltid();
  SetCreateTimesNow();
  User_ID = Fsession->user().UserID;
  alteruid = 0;
  alterdatetime = TDateTime();
  bill_printcount = 0;
  // Without the session's helper a temporary one makes the uuid, so the bill does not keep the old
  // one, which is also the key of its edit lock.
  bill_uuid = Fsession->Functions() ? Fsession->Functions()->GetNewUuid(false) : TDc_Functions(*Fsession).GetNewUuid(false);
  Bill_Bonds_ID = 0;
  Bill_Orgin = 0;
  Bill_OrginId = 0;
  AddTbInfo.Addtb_id = 0;
  CorrectExpdate(false);
  for (int i = 0; i < bill_detailsList_->Count(); ++i) bill_detailsList_->GetItem(i).InitAsNewLine();
}

void TDc_bill::SetCreateTimesNow() {
  // Read once from the database server, so all the times agree with each other and do not depend
  // on the workstation's clock.
  const TDateTime now = Fsession->Connection().NowServer();
  bill_cdatetime = now;
  Create_Time = TDateTime(now.TimeOnly());
  FBill_CheckTime = now;
  FMovement_Date = now;
  AMovement_Date = now;
}

// 0 when the type uses either btype_usevat or btype_usettc, 1 when it uses neither.
void TDc_bill::SetVatStatFromType() { Fbill_vatstat = (bill_type_->btype_usevat || bill_type_->btype_usettc) ? 0 : 1; }

// Copies the bill type's defaults into the header. The times are set first because the currency
// rate further down is looked up for FMovement_Date. The extra part generates the number and loads
// the payment condition and other accounts.
void TDc_bill::SetBillDefaults(bool LoadExtraDefaults) {
  SetCreateTimesNow();
  BillCustomField_->SetCustomFieldsDefaluts(*Fsession, *BillCustomFieldsVal_, false);
  User_ID = Fsession->user().UserID;
  SetVatStatFromType();
  const TDC_bill_type& t = *bill_type_;
  Fper_level = t.DefBillPerlevel;
  Fpay_type = t.IsCashBill;
  Bill_Madeen_Acc = t.BType_Madeen_Acc;
  Bill_Dean_Acc = t.BType_Daen_Acc;
  Fcc_id = GetDefaultCostCenter();
  SetStorId(t.BType_Def_Store);
  // Only an exchange type has a destination store to preset.
  if (t.ISXchange()) SetToStorIdField(t.BType_Des_Store);
  const int branch = Fsession->Branch() ? Fsession->Branch()->GetDefBranchForType(1, t.BType_ID) : 0;
  Setbill_brid(branch);
  SetDefaultsForBransh(true, true);
  SetDefToBranchId();
  TBc_AccFunctions* acc = Fsession->AccFunctions();
  // The type's own currency wins, then the basic currency, then id 1 when there are no account
  // functions.
  FCur_Id = t.bt_defcurid != 0 ? t.bt_defcurid : (acc ? acc->GetBasicCurrencyId() : 1);
  FCur_Equal = acc ? acc->GetCurEqual(FCur_Id, FMovement_Date) : 1;
  if (!t.BType_brxchange && !t.ISXchange()) {
    SetDel_id(Fsession->Options().Cur_PosDel);
    // Tests the field after the setter and not the option, so the type's account steps in whenever
    // the field is still 0.
    if (FDel_id == 0) SetDel_id(t.Bill_Del_Acc);
  }
  if (LoadExtraDefaults) {
    GenerateNewBilltid();
    LoadBillPaymentCondition();
    OtherAccountsList_->FillFromBillType();
  }
}

// Replaces all seven callbacks together, so an empty argument removes the one set before. The Do
// methods test each callback before calling it.
void TDc_bill::SetClassExternalEvents(TErrorMsg ErrorMsg, TDialogMsg DialogMsg, TClassEvent BillEvent,
                                      TShowProgress ShowProgress, TIncProgress IncProgress,
                                      TCloseProgress CloseProgress, TInputDialoge AInputDialoge) {
  FErrorMsg = std::move(ErrorMsg);
  FDialogMsg = std::move(DialogMsg);
  FBillEvent = std::move(BillEvent);
  FShowProgress = std::move(ShowProgress);
  FIncProgress = std::move(IncProgress);
  FCloseProgress = std::move(CloseProgress);
  FInputDialoge = std::move(AInputDialoge);
}

// Drops only the progress callbacks; messages, dialogs and events still reach the host.
void TDc_bill::ClearProgress() {
  FShowProgress = nullptr;
  FIncProgress = nullptr;
  FCloseProgress = nullptr;
}

void TDc_bill::CheckDeliveryIfActive() {
  const TDC_bill_type& t = *bill_type_;
  // Only a selling type with a store or a bond keeps its delivery state; a purchase type with a
  // store gets 7.
  if (!((t.BType_Has_Store || t.BType_Has_Bond) && t.IsSell())) DelivryRec.Bdel_stat = 7;
}

// ---- messages and events ------------------------------------------------------------------

void TDc_bill::ShowException(const std::string& Msg, int ErrCode, const TBillEventSource* sender) const {
  // Throws only while FEnavelExceptions is set. Otherwise the call returns normally, so a caller
  // that must stop needs its own return.
  if (FEnavelExceptions) throw EBillCheckException(Msg, ErrCode, sender);
}

// With a host callback the text is shown and control comes back to the caller; without one it
// becomes an exception, if those are enabled.
void TDc_bill::DoErrorMsg(const std::string& text) const {
  if (FErrorMsg) FErrorMsg(text);
  else ShowException(text, 1);
}

// With no host to ask, def is the answer.
bool TDc_bill::DoDialogMsg(const std::string& text, bool def) const { return FDialogMsg ? FDialogMsg(text, true) : def; }

void TDc_bill::DoInputDialog(const std::string& text, const std::string& defval, std::string& value,
                             char PasswordChar) const {
  // Cleared first, so without a host the result is empty; defval is only a proposal passed to the
  // host.
  value.clear();
  if (FInputDialoge) value = FInputDialoge(text, defval, PasswordChar);
}

void TDc_bill::DoShowProgress(const std::string& text, int parts) const {
  if (FShowProgress) FShowProgress(text, parts);
}

void TDc_bill::DoIncProgress(bool CloseOnComplete) const {
  if (FIncProgress) FIncProgress(CloseOnComplete);
}

void TDc_bill::DoCloseProgress() const {
  if (FCloseProgress) FCloseProgress();
}

// A null sender means the bill itself and needs only the bill's events to be on. A line must be
// enabled together with its list, and an error entry counts through its line. A sender of another
// type is dropped, because send starts out false.
void TDc_bill::DoBillEvent(const TBillEventSource* sender, int EventId) const {
  if (!FBillEvent || !BillEventsEnabled()) return;
  bool send = sender == nullptr;
  if (auto* line = dynamic_cast<const TDc_bill_detail*>(sender))
    send = line->EnabelEvent() && bill_detailsList_->EnabelEvent();
  else if (auto* account = dynamic_cast<const TDC_OtherAccounts*>(sender))
    send = account->EnabelEvent();
  else if (auto* error = dynamic_cast<const TBillDetailsErrorClass*>(sender))
    send = error->bill_detail != nullptr && error->bill_detail->EnabelEvent();
  if (send) FBillEvent(sender, EventId);
}

// Disabling is counted, so calls can nest: two disables and one enable leave one entry. An enable
// too many does nothing.
void TDc_bill::EnableBillEvents(bool AEnable) {
  if (!AEnable) FDisableBillEventStack.push_back(1);
  else if (!FDisableBillEventStack.empty()) FDisableBillEventStack.pop_back();
}

// The argument has the opposite sense of EnableBillEvents: true adds a disabling and false takes
// one back.
void TDc_bill::SetCalcBillDisabled(bool ADisable) {
  if (ADisable) FDisableCalcBillStack.push_back(1);
  else if (!FDisableCalcBillStack.empty()) FDisableCalcBillStack.pop_back();
}

// ---- edit mode and edit lock ------------------------------------------------------------------

void TDc_bill::SetEditMode(bool v) {
  if (v == FEditMode) return;
  DllClientPointsCheckEdit();
  // Checked before the lock is taken, so a refused bill leaves no entry in the editing list.
  if (v && CheckApproval && !FUsePos_bill) {
    std::string message;
    if (BillApprovalStarted(*Fsession, "bill", bill_uuid, BillMode(), message)) {
      ShowException(message, 1);
      // Needed because ShowException may return; without it the bill would enter edit mode after
      // the refusal.
      return;
    }
  }
  if (FLockOnEdit) {
    if (v) TakeEditLock();
    else ReleaseEditLock();
  }
  // Set last, so an exception from the steps above leaves the mode as it was.
  FEditMode = v;
}

// Releases a lock still held, so this bill holds at most one. The uuid is remembered because
// InitForRepeatBill can change bill_uuid while the lock is held.
void TDc_bill::TakeEditLock() {
  ReleaseEditLock();
  FLastbill_uuid = bill_uuid;
  if (TEditingList* list = Fsession->EditingList()) list->Add(kBillEditRecord, bill_uuid, this, 0, 0);
}

void TDc_bill::ReleaseEditLock() {
  // An empty uuid means no lock is held, so calling this again does no harm.
  if (FLastbill_uuid.empty()) return;
  if (TEditingList* list = Fsession->EditingList()) list->Delete(kBillEditRecord, FLastbill_uuid);
  FLastbill_uuid.clear();
}

bool TDc_bill::CheckInEditList() {
  TakeEditLock();
  ReleaseEditLock();
  return true;
}

// Stores the user's rights for the bill type of this moment; the flags do not follow a later
// change of type or user until this runs again.
void TDc_bill::ReadPermissions() {
  const TDC_user& u = Fsession->user();
  const int type = bill_type_->BType_ID;
  auto priv = [&](int privilege) { return u.Check_user_privileges_spec(1, type, privilege); };
  FPermission_AllowStorageChange = priv(10);
  FPermission_AllowDimChange = priv(21);
  FPermission_AllowPriceEdit = priv(9);
  FPermission_AllowDateChange = priv(11);
  FPermission_AllowPayTypechange = priv(12);
  FPermission_AllowDepPayments = priv(15);
  // Needs the right and the level: a user of level 2 does not see prices of a type with level 3,
  // even with the right.
  FPermission_AllowPriceShow = priv(13) && u.per_level >= bill_type_->per_level;
  FPermission_AllowToStorChange = priv(16);
  FPermission_AllowCurChange = priv(17);
  FPermission_AllowChangeProDetAmount = priv(20);
  FPermission_AllowChangeDiscount = priv(23);
  FPermission_AllowChangeDiscount2 = priv(24);
  FPermission_AllowChangeUnit = priv(22);
  FPermission_AllowDelete = priv(4);
  FPermission_AllowPerLevelChange = priv(27);
  FPermission_AllowChangeGifts = priv(28);
  FPermission_AllowChangeRate = priv(29);
  FPermission_AllowChangeAdd = priv(30);
  // Comes from the bill type, not from the user's privileges.
  FPermission_AllowChangeAmount = bill_type_->AllowAmountChangePermssion;
}

// ---- plain properties ---------------------------------------------------------------------------

void TDc_bill::Setbill_tid(int v) {
  // As in the setters below, the event goes out only when the value really changed, so a host that
  // writes the same value back causes no further event.
  if (StoreIfChanged(FBill_tid, v)) DoBillEvent(nullptr, 110);
}

void TDc_bill::SetR_ID(const std::string& v) {
  if (StoreIfChanged(FR_ID, v)) DoBillEvent(nullptr, 58);
}

void TDc_bill::SetNotes(const std::string& v) {
  if (StoreIfChanged(FNotes, v)) DoBillEvent(nullptr, 73);
}

void TDc_bill::SetBill_CheckTime(TDateTime v) {
  if (StoreIfChanged(FBill_CheckTime, v)) DoBillEvent(nullptr, 59);
}

void TDc_bill::Setbill_resdetid(int v) {
  if (StoreIfChanged(Fbill_resdetid, v)) DoBillEvent(nullptr, 60);
}

void TDc_bill::SetSourceTax(double v) {
  if (StoreIfChanged(FSourceTax, v)) DoBillEvent(nullptr, 116);
}

void TDc_bill::SetCC_ID(int v) {
  if (StoreIfChanged(Fcc_id, v)) DoBillEvent(nullptr, 71);
}

void TDc_bill::SetDel_Pers(double v) {
  if (StoreIfChanged(FDel_Pers, v)) DoBillEvent(nullptr, 67);
}

void TDc_bill::Setper_level(int v) {
  if (v == Fper_level) return;
  // Level 1000 is accepted even without the right. The event follows also when the change is
  // refused, so the host can show the level that was kept.
  if (v == 1000 || Permission_AllowPerLevelChange()) Fper_level = v;
  DoBillEvent(nullptr, 74);
}

void TDc_bill::SetOperation_Kind(int v) {
  if (!StoreIfChanged(FOperation_Kind, v)) return;
  // The return VAT depends on the operation kind, so the lines are reloaded, but only after a real
  // change.
  if (UseReturantVat()) ReloadItemsVat(true);
}

int TDc_bill::Bill_Type_ID() const { return bill_type_->BType_ID; }

void TDc_bill::SetBill_Type_ID(int v) {
  if (v == bill_type_->BType_ID) return;
  // Loaded before the event, so a host that reacts already reads the new type.
  LoadBillType(v);
  DoBillEvent(nullptr, 63);
  // A bill that has an id takes the accounts of the new type here; a new one gets them from
  // SetBillDefaults.
  if (bill_id != 0) {
    Bill_Madeen_Acc = bill_type_->BType_Madeen_Acc;
    Bill_Dean_Acc = bill_type_->BType_Daen_Acc;
    SetBillCashAcc();
  }
}

int TDc_bill::Client_ID() const { return FClient->clientId; }
int TDc_bill::ClientAccId() const { return FClient->ClientAccId; }
int TDc_bill::ClientManipulateId() const { return FClient->ClientManipulateId; }
double TDc_bill::ClientDiscountPercent() const { return FClient->ClientDisAcc_Acc; }
bool TDc_bill::ClientHaveDisAcc() const { return FClient->HaveDisAcc; }
bool TDc_bill::ShowJustClientItems() const { return FClient->ShowJustClientItems; }

std::string TDc_bill::ClientName() const {
  const TBC_Plugin* plugins = Fsession->Plugins();
  // A name from the points plugin goes before the name of the bill's own client.
  if (plugins && plugins->HavePointsDll() && !FDllPointsClient.empty()) return FDllPointsClient;
  return FClient->ClientName;
}

// ---- derived values -----------------------------------------------------------------------------

double TDc_bill::BillTotalPayments() const {
  const double d = FCur_Equal != 0 ? FCur_Equal : 1;
  return RoundPrice(FtotalPymentVal - (FPayment_Val * FCur_Equal / d - FPayment_Val));
}

// Counts all payments and rounds, while BillRemainVal subtracts only the payment on the bill
// itself. With a total of 100, 30 paid on the bill and 50 in all, this gives 50 and the other 70.
// Both are 0 when Fpay_type is set.
double TDc_bill::BillTotalRemainToPay() const { return Fpay_type ? 0 : RoundPrice(FBillTotal - BillTotalPayments()); }

double TDc_bill::BillRemainVal() const { return Fpay_type ? 0 : FBillTotal - FPayment_Val; }

double TDc_bill::TotalInsurItems() const {
  double s = 0;
  for (int i = 0; i < bill_detailsList_->Count(); ++i) {
    const TDc_bill_detail& l = bill_detailsList_->GetItem(i);
    // A line without an insured percentage adds nothing, whatever its InsuredVal.
    if (l.bd_insurper() > 0) s += l.InsuredVal();
  }
  return s;
}

double TDc_bill::BillDetialsUserDiscount() const {
  double s = 0;
  for (int i = 0; i < bill_detailsList_->Count(); ++i) {
    const TDc_bill_detail& l = bill_detailsList_->GetItem(i);
    // Takes the line's whole MatDiscount, but only from lines with a user discount percentage.
    if (l.User_dicountper() != 0) s += l.MatDiscount();
  }
  return s;
}

bool TDc_bill::Gen_ConBonds() const { return bill_type_->BType_continuousinv; }

int TDc_bill::GetPrType() const {
  // -1 on the client means no price type of its own, so the bill type's applies, as it does when
  // no client is chosen.
  if (FClient->clientId != 0 && FClient->ClientPrType != -1) return FClient->ClientPrType;
  return bill_type_->Pr_Type;
}

int TDc_bill::GetDefaultCostCenter() const {
  const int pos_cc = Fsession->Options().Cur_PosCostCenter;
  // The point of sale's cost center goes before the one of the bill type; 0 means none is set.
  return pos_cc != 0 ? pos_cc : bill_type_->BType_Defcc;
}

// Outside PosMode this is always allowed; within it the option decides.
bool TDc_bill::EditPriceByTotal() const { return !PosMode || Fsession->Options().posModifySpriceforTotal; }

double TDc_bill::RoundPrice(double v) const { return BillRound(*Fsession, v, ftNormal); }

double TDc_bill::RoundExt(double v) const { return BillRound(*Fsession, v, ftExtendRound); }

}  // namespace quenda
