// TDc_bill: the in-memory model of one bill (sales, purchases and their returns, transfers,
// branch exchanges, reservations, point-of-sale and restaurant bills) with every part that
// belongs to it: its type, lines, origin bills, extra accounts, payments, client, insurance,
// gift classes, payment condition, item-group offers and custom-field values. It loads a bill,
// recomputes it after every edit and writes its header through the stored routines.
//
// What callers may rely on:
// - The bill reaches its host only through the seven callbacks of SetClassExternalEvents;
//   every change is sent as a bill event (id and sender; a null sender is the header), only
//   while events are on (EnableBillEvents nests).
// - Recalculation: every edit of a line or of the header ends in CalcBill; DisAbleCalcBill and
//   EnableCalcBill nest, and CalcBill does nothing while suspended. Operations that change
//   several values suspend, change, then resume and calculate once on every exit.
// - Business refusals go through ShowException: EAccountException with a code while
//   exceptions are on (the default), silence (the check just answers) otherwise.
// - Amounts are doubles rounded half away from zero in two modes: to the price decimals
//   (RoundPrice) and to the extended price decimals (RoundExt).
// - A bill belongs to one session and is used on that session's thread.
//
// The operations of the class are spread over files by subject: bill.cpp (life cycle, events,
// permissions, edit lock), bill_load.cpp, bill_persist.cpp (table names, numbering, header
// writes), bill_calc.cpp, bill_vat.cpp (VAT, table taxes, rounding), bill_discount.cpp
// (bill-level discount, addition and offers), bill_prices.cpp (item prices and discounts),
// bill_header.cpp (client, branch, store, currency and account defaults).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "bills/model/bill_records.h"
#include "core/types/arrays.h"
#include "core/types/operation_mode.h"
#include "stock/service/mat_sections.h"
#include "stock/writers/bill_side_writers.h"

namespace quenda {

class Tu_session;
class TQuery;
class TTransactionScope;
class SqlLines;
class TDC_OtherAccounts;
class TDataSet;
class TDC_bill_type;
class TDC_PaymentCondition;
class TDc_bill_detail;
class TDc_bill_detailsList;
class TDC_BillOriginList;
class TDC_OtherAccountsList;
class TBillPayments;
class TBillClient;
class TInsurance;
class TGiftClassList;
class TMatGrouOfferList;
class TCustomFields;
class TCustomFieldsVal;
class TDC_GetPaper;
class TPaymentType;

// The header values that insert_bill writes and Set_Bill_Variables copies, in routine order.
using TBillHeaderValues = TBillHeaderRow;

class TDc_bill {
 public:
  TDc_bill(Tu_session& session, int BType_ID, bool LoadBillDefaults, TShowStorListFunc ShowStorListFunc = {},
           bool AUsePos_bill = false);
  virtual ~TDc_bill();
  TDc_bill(const TDc_bill&) = delete;
  TDc_bill& operator=(const TDc_bill&) = delete;

  Tu_session& Session() const { return *Fsession; }

  // ---- life cycle --------------------------------------------------------------------------
  virtual void Clear(bool SetDefaults, bool JustReload, bool FillForRefrence, bool AClearBillDetails);
  void SetBillDefaults(bool LoadExtraDefaults);
  // Turns the bill into a new, unsaved copy (new uuid, number and times, lines made new).
  void InitForRepeatBill();
  void SetCreateTimesNow();
  void SetClassExternalEvents(TErrorMsg ErrorMsg, TDialogMsg DialogMsg, TClassEvent BillEvent,
                              TShowProgress ShowProgress, TIncProgress IncProgress, TCloseProgress CloseProgress,
                              TInputDialoge AInputDialoge);
  void ClearProgress();
  bool CheckInEditList();
  OPerationMode BillMode() const { return bill_id != 0 ? Myedit : MyInsert; }
  void CheckDeliveryIfActive();

  // ---- messages and events -----------------------------------------------------------------
  void ShowException(const std::string& Msg, int ErrCode, const TBillEventSource* sender = nullptr) const;
  void DoErrorMsg(const std::string& text) const;
  bool DoDialogMsg(const std::string& text, bool def) const;
  // The host's question callback, empty when it set none (checks then take their default).
  const TDialogMsg& DialogCallback() const { return FDialogMsg; }
  void DoInputDialog(const std::string& text, const std::string& defval, std::string& value,
                     char PasswordChar = 0) const;
  void DoShowProgress(const std::string& text, int parts) const;
  void DoIncProgress(bool CloseOnComplete) const;
  void DoCloseProgress() const;
  void DoBillEvent(const TBillEventSource* sender, int EventId) const;
  void EnableBillEvents(bool AEnable);
  bool BillEventsEnabled() const { return FDisableBillEventStack.empty(); }

  // ---- recalculation -------------------------------------------------------------------------
  void CalcBill();
  void DisAbleCalcBill() { SetCalcBillDisabled(true); }
  void EnableCalcBill() { SetCalcBillDisabled(false); }
  void SetCalcBillDisabled(bool ADisable);
  bool CalcBillDisabled() const { return !FDisableCalcBillStack.empty(); }
  double BillTotalAmt(double SpecialTaxPer) const;
  void CalcMaturityDate();
  void SetBillCashAcc();
  void CorrectCashPtArrPayment();
  int GetBillStat(bool IncludeAutoLinkedRecords);
  // Half away from zero to the price decimals, and to the extended price decimals.
  double RoundPrice(double v) const;
  double RoundExt(double v) const;

  // ---- loading -------------------------------------------------------------------------------
  virtual bool LoadBill(int Id, bool JustReload, bool FillNewBuyPrice, bool FillBillOtherAccs, bool FillForRefrence,
                        bool FillBillDetails, bool AClearBillDetail, bool FillFromPOsBill,
                        bool aLoadBillPaymentsForReload);
  void LoadBillHeader(const TQuery& tq, bool JustReload, bool FillForRefrence, bool FillFromPOsBill);
  void LoadBillType(int Id);
  // The shared cached type; null for id 0. Holders keep it alive.
  static std::shared_ptr<const TDC_bill_type> GetCachBillType(Tu_session& session, int ABType_ID);
  static void ClearCachBillType();
  static void LoadAddTbInfoRec(Tu_session& session, AddTbInfoRec& Rec, int BillId, bool JustReload,
                               bool FillForRefrence, const std::string& AddTbTable);
  static void LoadDelivryReco(Tu_session& session, int BillId, int FOperation_Kind, int clientId,
                              TDelivryRec& DelivryRec, const std::string& ABillDeliveryTb, bool JustReload);
  void LoadDiscountVouchers();
  bool LoadDiscontVoucher(int aOfferId);
  // The common store of the item lines (0 none, -1 when they differ).
  int GetLinesCommonStore(bool FromSide, bool StopAtFirst) const;
  void LoadBillDetailCustomFields();

  // ---- table names, numbering and header persistence ---------------------------------------
  std::string GetBillTb(bool ForRef) const;
  std::string GetBillDetTb(bool AFillFromPOsBill) const;
  std::string GetBillDiscountsTbName(bool AFillFromPOsBill) const;
  std::string GetPaymentDettblName(bool AFillFromPOsBill) const;
  std::string GetBillDeliveryTb(bool ForRef) const;
  std::string GetBillMMdetailsTb(bool ForRef) const;
  std::string GetAddTbTb(bool ForRef) const;
  // The first number of the type's series (its number format over start number, branch and
  // date); FormatedDate gets the number's prefix. An unknown type gives 1.
  static int64_t BillIDFormat(Tu_session& session, int Btypeid, TDateTime BillDate, int64_t& FormatedDate, int ABrId,
                              bool& ASeriesPerBr);
  static std::string GetBillNewID(Tu_session& session, int Btypeid, int BillTypeStartIndex, TDateTime BillDate,
                                  bool BillSeriPerBranch, int brid, bool Is_billid, bool GetNewRid,
                                  TDateTime UptoDate, bool AUsePos_bill);
  int GenerateNewBilltid();
  static bool checkIfBillTIdAvilable(Tu_session& session, int par_Bill_Type_ID, int par_Bill_tid, int par_Bill_brid,
                                     int par_bill_id);
  static bool CheckRIDForBillISRepeated(Tu_session& session, const std::string& Rid, int BillId, int clientId,
                                        int Inout, bool WorkAsRturn);
  static bool IsPurchaceBill(int Inout, bool WorkasReturn);
  // Inserts or updates a header row through acc_insup_bill; answers the bill id and writes
  // back the number (v.bill_tid) and the reference number (v.R_ID).
  static int insert_bill(Tu_session& session, OPerationMode Pmode, TBillHeaderValues& v, bool fld_GenerateNewBillTid,
                         bool UseSameBillTid, bool AddSignIn, bool GenerateNewRid);
  // The call text of acc_insup_bill (the script's second statement).
  static std::string InsertBillCall(Tu_session& session, OPerationMode Pmode, const TBillHeaderValues& v,
                                    bool fld_GenerateNewBillTid, bool UseSameBillTid, bool GenerateNewRid,
                                    int64_t base, int64_t FormatedDate, bool per_branch);
  // The call text of acc_GetBillNewID.
  static std::string GetBillNewIDCall(Tu_session& session, int Btypeid, int64_t base, int brid, bool Is_billid,
                                      bool GetNewRid, TDateTime UptoDate, bool per_branch, int64_t FormatedDate);
  // The header of this bill as the routine takes it.
  TBillHeaderValues HeaderValues() const;
  void Set_Bill_Variables(const TBillHeaderValues& v);
  static void ResortBills(Tu_session& Asession, const std::string& BillTypes, TDateTime Frmdate, TDateTime Todate,
                          bool ReSortRid);
  static void IncBillPrintedCount(Tu_session& session, int ABillID, int APrintedCount, const std::string& ATbBill);
  int GetBillBondId(int ABillId) const;
  static int GetBillStat(Tu_session& session, int ABillID, double& ATotalPymentVal, bool& AIsTherePayment,
                         int& ALastPaymentId, bool IncludeAutoLinkedRecords);
  // The version of the stored bill, which any write of what a save of it writes moves (its
  // header, lines, payments, paper notes, voucher and the rest, see StoredStampSql), as one
  // text; empty when the bill is not stored. Locking reads it under a lock of the header row and
  // the version row, which every other writer of the bill's rows must take (held to the end of
  // the caller's transaction).
  std::string ReadStoredStamp(int BillId, bool Locking) const;
  // The statements that read it, sent together (see core/db/row_version.h).
  std::vector<std::string> StoredStampSql(int BillId, bool Locking) const;
  // The stamp as this object last loaded or saved the bill (empty: not known); a save that
  // finds another one was changed by another station meanwhile.
  const std::string& StoredStamp() const { return FStoredStamp; }
  void SetStoredStamp(std::string Stamp) { FStoredStamp = std::move(Stamp); }
  // A change this object makes to its stored bill outside a save (a later payment, the time of
  // a table bill's print): `write` runs inside `tx`, which this commits when `write` answers
  // true; a copy that was current before the change is current after it.
  bool CommitOwnChange(TTransactionScope& tx, const std::function<bool()>& write);

  // ---- item prices and discounts -------------------------------------------------------------
  struct TItemPriceArgs;  // the item data GetDefaultItemPriceForBill may take from the caller
  static double GetDefaultItemPriceForBill(Tu_session& session, const TItemPriceArgs& a);
  static double GetClientMatDiscount(Tu_session& session, int MatId, int clientId, int MatClassId);
  static double GetMatDiscountforbill(Tu_session& session, int mid, int clientId, double ClientDiscount, int posid,
                                      int ABrId, int Prtype, int BillCurId, double BillCurEqual, double MatUtEqual,
                                      int MatClassId, bool& IsFixedDiscount, double InitVal);
  static bool CheckIfBillCostIsFifo(Tu_session& session, int Inpout, bool WorkAsRetrunBill, bool BilltypeEffectAvg);
  static bool CheckIfBillhaveContinuousinv(bool Bill_HaveContinousInv, bool Gen_Bond) {
    return Bill_HaveContinousInv && Gen_Bond;
  }
  static bool CheckIfBillMustCalcContinuousinv_Price(Tu_session& session, int Inpout, bool WorkAsRetrunBill,
                                                     bool BilltypeEffectAvg, bool Bill_HaveContinousInv,
                                                     bool Gen_Bond);
  static int GetContinuousinv_PriceId(Tu_session& session, int Inpout, bool WorkAsRetrunBill, bool BilltypeEffectAvg,
                                      bool Bill_HaveContinousInv, bool Gen_Bond, int Bill_ContinousInv_PrId);
  bool MustCalcContinuousinv_Price() const;
  int Continuousinv_PriceId() const;
  static bool CheckIfAllTTypeUseActualMedBuyPriceCost(Tu_session& session);
  static bool CheckIfTThereIsBillTypeUseRdate(Tu_session& session);
  bool CheckLoadNetPrice(bool JustLoad, bool FillForRefrence) const;
  void LoadClientClassDiscount();

  // ---- VAT, table taxes and rounding ---------------------------------------------------------
  void GetVatTotals(FloatArray& ArrPer, FloatArray& ArrTotal, FloatArray& ArrMaTotal) const;
  static double GetVatValForTTCMat(Tu_session& session, bool UsePercent, double MatVal, double VatPer,
                                   double MatVatFixedVal, double MatQuna, double UtEQual);
  bool CheckVatEnabled() const;
  void ReloadItemsVat(bool ReSetPriceForTTc);
  static double GetBillDiscount4Vat(Tu_session& session, double BillValue, double VatValue, bool UseVat,
                                    int VatIndex, double DiscountVal);
  static double CorrectDiscountVal4Tax(Tu_session& session, double ADiscountVal, const AddTbInfoRec& AAddTbInfo);
  static void RoundBillVal(Tu_session& session, bool BRounding, bool BRoundToCust, bool RoundToCompany,
                           bool BRoundOnlyCash, double BRoundValue, double BillVal, double& RoundAmt, bool Iscashbill,
                           double MinBillRoundVal, bool RoundTNearest, int BillCurId, int BillTypeCurId);
  void CheckBillRRouting();
  bool SetVatForInsurance() const;
  bool UseReturantVat() const;
  bool IsRestaurantVatMode() const;
  // The over-charge of an open restaurant table by the day and time rules of the options.
  double GetTableOverCharge();

  // ---- bill discount, addition and offers ----------------------------------------------------
  double BillDiscount() const { return FBillDiscount; }
  void SetBillDiscount(double x);
  double BillDiscountPercent() const { return FBillDiscountPercent; }
  void SetBillDiscountPercent(double x);
  double BillAdd() const { return FBillAdd; }
  void SetBillAdd(double x);
  double BillAddPercent() const { return FBillAddPercent; }
  void SetBillAddPercent(double x);
  double BillDiscountAddTotal() const { return FBillAdd - FBillDiscount; }
  double bill_disc() const { return Fbill_disc; }
  void Setbill_disc(double x);
  double bill_discPer() const { return Fbill_discPer; }
  void Setbill_discPer(double x);
  void CalcdiscPer();
  void SetBreifAccVal(double Madean, double Daen);
  void AddDiscountToOtherAcc(double val);
  bool CheckPosDiscounttotal();
  void ReLoadOffers();
  bool FindOffer(int aOfferId) const;
  bool DisableGroupOffer() const { return FDisableGroupOffer; }
  void SetDisableGroupOffer(bool Value);
  bool DisableGroupOfferGiftAmtCalc() const { return FDisableGroupOfferGiftAmtCalc; }
  void SetDisableGroupOfferGiftAmtCalc(bool v) { FDisableGroupOfferGiftAmtCalc = v; }
  bool AllowAutoSetGiftAmt() const { return FAllowAutoSetGiftAmt; }
  void SetAllowAutoSetGiftAmt(bool v) { FAllowAutoSetGiftAmt = v; }
  bool UsePosOffers() const;
  bool UsePosConditionDiscount() const;
  bool UsePosTotalDiscount() const;
  // The offer validity conditions and order of point-of-sale offers, appended to a query.
  void AddPosOfferConditions(SqlLines& Sql, bool AOrderByMatCount, double AMatCount) const;
  double GroupOfferTotalDisacount() const { return FGroupOfferTotalDisacount; }
  bool PauseGroupOffer() const { return FPauseGroupOffer; }
  // Set while an item-group offer is evaluated, so that its own line changes start no other.
  void SetPauseGroupOffer(bool v) { FPauseGroupOffer = v; }
  const IntArray& VoucherArray() const { return FVoucherArray; }

  // ---- paper notes paid with -------------------------------------------------------------------
  // Every paper-note payment as an operation of type 1 on its note passes the operation's checks.
  bool CheckPaperNotePayments();
  // On an outgoing bill: books every paper-note payment as that operation (its voucher carries
  // ANote and the bill) and takes it out of the payments.
  void BookPaperNotePayments(const std::string& ANote);

  // ---- origins, references, returns and sub-bills ------------------------------------------
  // Links the origin bills (ids as text) and copies their lines, limited to what they still have
  // open; false when the origins are already these or an approval locks one of them.
  bool LoadRef(const std::vector<std::string>& RefList, IntArray& RefBillList, bool ALoadRefBill,
               bool AClearBillDetails, bool JustCheckRef, bool AGetAllOrginBills, bool ALoadFromPOsBill);
  bool LoadRef(const IntArray& Arr, IntArray& RefBillList, bool ALoadRefBill, bool AClearBillDetails,
               bool JustCheckRef, bool AGetAllOrginBills, bool ALoadFromPOsBill);
  // A new return of the stored bill: its lines less what earlier returns took.
  void LoadReturn(int Abill_id, bool aLoadBillPayments);
  // Matches every item line with the open quantities of the origins (the reference follow-up
  // engine): checks them (JustForCheck, 1311 and 1371) or cuts, splits and drops lines.
  bool CheckReturnedAmmounts(IntArray& RefBillList, bool JustForCheck, bool withmsg, bool CheckForRef,
                             bool AGetAllOrginBills);
  bool FindMaterialRefList();
  static bool ChangeBillRefStatus(Tu_session& session, int Abill_id, int NewBillStat);
  void GetSubBillsList(IntArray& BillIdArr, IntArray& BillTIdArr, StrArray& BillTypeNamedArr, bool& HaveBrBill);
  // The bill's own store records, left out of its stock queries.
  IntArray getstorBillId() const;
  IntArray GetStorExpBillList() const;
  void CorrectExpdate(bool aNotSetItems);
  bool StorTransferred() const;
  // One line per run of consecutive serial lines of one item (serials joined by "-"), or back.
  void groupMatbySn(bool GroupSn);
  void DeleteunAvailabeItems();
  void AddNotAvilabeItemsToReqList();
  // Removes a line (a component from its parent) without events.
  void Delete(TDc_bill_detail* val, bool ExecuteEvent);

  // ---- client, branch, stores, currency and accounts -----------------------------------------
  void SetClient(int clientId, int ManipulateId, bool CheckCLientValidation, bool LoadClientDefaults);
  void SetClientDiscountPercent(double v);
  void RepriceForNewClient(int OldClientId, double OldDiscount);
  static int GetDefStorForBransh(Tu_session& session, int StrId, int brid, int DefBtypeStrId);
  bool SetDefaultsForToBransh(bool SetAllItems);
  void LoadStorDefaultsAccs() { ApplyStoreAccounts(FStorId); }
  bool UnificationStorage(bool withmsg);
  void SetDelComp(int ADelompId);
  void RecalcAddPercent();
  void ReloadInsurance();
  void GetSepcByCode(const std::string& Code, int SpecSecId, std::string& SpecName, int& SpecId, bool CheckName);
  void LoadBillPaymentCondition();
  bool checkIfThereISPc(bool CheckLatermode);
  bool SetDefaultsForBransh(bool SetAllItems, bool SetDefaultCash);
  void SetDefToBranchId();
  static int GetBillCashAcc(Tu_session& session, int InpOut, int MadeanAcc, int DaenAcc, int brid);
  static int GetBillMadeanAcc(Tu_session& session, int InpOut, int MadeanAcc, int brid);
  static int GetBillDaenAcc(Tu_session& session, int InpOut, int DaenAcc, int brid);
  int GetCCForGoods(int cc) const;
  int GetCCForClient(int cc) const;
  int Bill_DisAcc_Acc() const;
  int Bill_AddAcc_Acc() const;

  // ---- properties ----------------------------------------------------------------------------
  int bill_tid() const { return FBill_tid; }
  void Setbill_tid(int v);
  const std::string& R_ID() const { return FR_ID; }
  void SetR_ID(const std::string& v);
  const std::string& Notes() const { return FNotes; }
  void SetNotes(const std::string& v);
  TDateTime Bill_CheckTime() const { return FBill_CheckTime; }
  void SetBill_CheckTime(TDateTime v);
  int bill_resdetid() const { return Fbill_resdetid; }
  void Setbill_resdetid(int v);
  double SourceTax() const { return FSourceTax; }
  void SetSourceTax(double v);
  int CC_ID() const { return Fcc_id; }
  void SetCC_ID(int v);
  double Del_Pers() const { return FDel_Pers; }
  void SetDel_Pers(double v);
  int Del_id() const { return FDel_id; }
  void SetDel_id(int v);
  int per_level() const { return Fper_level; }
  void Setper_level(int v);
  int Operation_Kind() const { return FOperation_Kind; }
  void SetOperation_Kind(int v);
  bool EnableWarnings() const { return FEnableWarnings; }
  void SetEnableWarnings(bool v) { FEnableWarnings = v; }
  bool EnavelExceptions() const { return FEnavelExceptions; }
  void SetEnavelExceptions(bool v) { FEnavelExceptions = v; }
  bool LockOnEdit() const { return FLockOnEdit; }
  void SetLockOnEdit(bool v) { FLockOnEdit = v; }
  bool EditMode() const { return FEditMode; }
  void SetEditMode(bool v);
  int Bill_Type_ID() const;
  void SetBill_Type_ID(int v);
  int bill_brid() const { return Fbill_brid; }
  void Setbill_brid(int v);
  int bill_tobrid() const { return Fbill_tobrid; }
  void Setbill_tobrid(int v);
  int StorId() const { return FStorId; }
  void SetStorId(int v);
  int ToStorId() const { return FToStorId; }
  void SetToStorId(int v);
  int cur_id() const { return FCur_Id; }
  void Setcur_id(int v);
  double Cur_Equal() const { return FCur_Equal; }
  void SetCur_Equal(double v);
  TDateTime Movement_Date() const { return FMovement_Date; }
  void SetMovement_Date(TDateTime v);
  bool pay_type() const { return Fpay_type; }
  void Setpay_type(bool v);
  double Payment_Val() const { return FPayment_Val; }
  void SetPayment_Val(double v);
  // The cash paid as the payments compute it (stored when changed, events 89 and 90).
  void SetPaymentValField(double v);
  int bill_vatstat() const { return Fbill_vatstat; }
  void Setbill_vatstat(int v);
  int CashAcc() const;
  void SetCashAcc(int v);
  int PackageAcc() const;
  void SetPackageAcc(int v);
  bool ShowToBranch() const { return FShowToBranch; }
  const std::string& ToBranchSpecialBrList() const { return FToBranchSpecialBrList; }
  bool HaveHiddenItems() const { return FHaveHiddenItems; }
  bool UsePos_bill() const { return FUsePos_bill; }
  bool LoadBillMod() const { return FLoadBillMod; }
  int Old_Bill_Type_ID() const { return FOld_Bill_Type_ID; }
  int OfferId() const { return FOfferId; }
  double OfferValue() const { return FOfferValue; }
  double OfferPercent() const { return FOfferPercent; }

  int Client_ID() const;
  int ClientAccId() const;
  int ClientManipulateId() const;
  double ClientDiscountPercent() const;
  bool ClientHaveDisAcc() const;
  bool ShowJustClientItems() const;
  std::string ClientName() const;
  TBillClient& Client() const { return *FClient; }

  // The permissions of the user on the bill's type; all true with CheckPermissions false.
  bool Permission_AllowStorageChange() const { return Perm(FPermission_AllowStorageChange); }
  bool Permission_AllowDimChange() const { return Perm(FPermission_AllowDimChange); }
  bool Permission_AllowPriceEdit() const { return Perm(FPermission_AllowPriceEdit); }
  bool Permission_AllowDateChange() const { return Perm(FPermission_AllowDateChange); }
  bool Permission_AllowPayTypechange() const { return Perm(FPermission_AllowPayTypechange); }
  bool Permission_AllowDepPayments() const { return Perm(FPermission_AllowDepPayments); }
  bool Permission_AllowPriceShow() const { return Perm(FPermission_AllowPriceShow); }
  bool Permission_AllowToStorChange() const { return Perm(FPermission_AllowToStorChange); }
  bool Permission_AllowCurChange() const { return Perm(FPermission_AllowCurChange); }
  bool Permission_AllowChangeProDetAmount() const { return Perm(FPermission_AllowChangeProDetAmount); }
  bool Permission_AllowChangeDiscount() const { return Perm(FPermission_AllowChangeDiscount); }
  bool Permission_AllowChangeDiscount2() const { return Perm(FPermission_AllowChangeDiscount2); }
  bool Permission_AllowChangeUnit() const { return Perm(FPermission_AllowChangeUnit); }
  bool Permission_AllowDelete() const { return Perm(FPermission_AllowDelete); }
  bool Permission_AllowPerLevelChange() const { return Perm(FPermission_AllowPerLevelChange); }
  bool Permission_AllowChangeGifts() const { return Perm(FPermission_AllowChangeGifts); }
  bool Permission_AllowChangeRate() const { return Perm(FPermission_AllowChangeRate); }
  bool Permission_AllowChangeAdd() const { return Perm(FPermission_AllowChangeAdd); }
  bool Permission_AllowChangeAmount() const { return Perm(FPermission_AllowChangeAmount); }
  bool Permission_AllowDelegateChange() const { return Perm(FPermission_AllowChangeDelegate); }

  // ---- totals (written by the calculation) ---------------------------------------------------
  double BillTotal() const { return FBillTotal; }
  void SetBillTotal(double v);
  double BillDetialsDiscount() const { return FBillDetialsDiscount; }
  void SetBillDetialsDiscount(double v);
  double BillDetialsAdd() const { return FBillDetialsAdd; }
  void SetBillDetialsAdd(double v);
  double BillVat() const { return FBillVat; }
  void SetBillVat(double v);
  double BillTotalB4Vat() const { return FBillTotalB4Vat; }
  void SetBillTotalB4Vat(double v);
  double BillDetialsInsurance() const { return FBillInsuranceVal; }
  void SetBillDetialsInsurance(double v);
  double BillDetialsTotalAmt() const { return FBillDetialsTotalAmt; }
  void SetBillDetialsTotalAmt(double v);
  double BillDetialsTotal() const { return FBillDetialsTotal; }
  void SetBillDetialsTotal(double v) { DoSetBillDetialsTotal(true, v); }
  double BillDetialsTotalGift() const { return FBillDetialsTotalGift; }
  double BillDetialsTotalPoints() const { return FBillDetialsTotalPoints; }
  double TotalDistributCostFieldVal() const { return FTotalDistributCostFieldVal; }
  double InsuranceVat() const { return FInsuranceVat; }
  void SetInsuranceVat(double v);
  double BillRoundVal() const { return FBillRoundVal; }
  void SetBillRoundVal(double v);
  // The client's points and their value after this bill: the plug-in's when the client-points
  // plug-in is loaded, else the bill's own rules.
  double ClientPoints() const;
  void SetClientPoints(double v);
  double ClientPointsVal() const;
  void SetClientPointsVal(double v);
  double ClientOrginalPoints() const;
  double ClientOrginalPointsVal() const;
  bool UseClientPoints() const;
  // Identifies the client at the client-points plug-in by a free text (card, phone, name).
  void DllClientPointsSetClient(const std::string& aClient);
  const std::string& DllPointsClient() const { return FDllPointsClient; }
  const std::string& DllPointsClientPhoneNo() const { return FDllPointsClientPhoneNo; }
  const std::string& DllPointsPointCardNo() const { return FDllPointsPointCardNo; }

  // ---- derived values ------------------------------------------------------------------------
  double BillTotalPayments() const;
  double BillTotalRemainToPay() const;
  double BillRemainVal() const;
  double Remain_Val() const { return BillRemainVal(); }
  double TotalWithInsur() const { return FBillTotal + FBillInsuranceVal; }
  double TotalInsurItems() const;
  double BillDetialsUserDiscount() const;
  bool Gen_ConBonds() const;
  bool BondTransferred() const { return Bill_Bonds_ID != 0; }
  int GetPrType() const;
  int GetDefaultCostCenter() const;
  bool EditPriceByTotal() const;

  // ---- checks (a refusal raises through ShowException; with one given line nothing is raised
  // or asked, the line is only marked) ------------------------------------------------------------
  // Sell limits, zero prices and sales below cost (1342, 1343).
  bool CheckMatPriceAmt(TDc_bill_detail* ASpecialItem);
  // Negative stock, restaurant limits, serial stock and uniqueness, stock limits (1344..1346,
  // 1372, 1389).
  bool CheckNegativeMatAmt(bool CheckResturantLimit, bool CheckSn, TDc_bill_detail* ASpecialItem,
                           bool CheckLimitExceed, bool ACheckResutrantLimit);
  void CheckResturantLimits();
  // The destination branches of a branch-exchange bill (ToBrArr, ToBranchSpecialBrList).
  bool CheckToBranshVisible(bool CheckIfBillTypeBelongToCurrentBranch, int CurBr);
  // The client's credit limit (1323) and matured instalments (1324).
  bool CheckClient(bool RaiseException);
  bool CheckShowSellPrice() const;
  // Every line before saving (1347..1360, 1370, 1373, 1374, 1378, 1331).
  bool CheckItems();
  bool MatchWithOrgin() const;
  // True when the delegate's credit sales would exceed his limit.
  static bool CheckDelExeccedBillLimts(Tu_session& session, int DelId, int ExceptBillId, bool ISLaterBill,
                                       double BillVal, double BillPaymentVal, double CurEqual);

  // ---- owned parts -----------------------------------------------------------------------------
  TDC_bill_type& bill_type() const { return *bill_type_; }
  TDc_bill_detailsList& bill_detailsList() const { return *bill_detailsList_; }
  TDC_BillOriginList& BillOriginList() const { return *BillOriginList_; }
  TDC_OtherAccountsList& OtherAccountsList() const { return *OtherAccountsList_; }
  TBillPayments& banklpayinfo() const { return *banklpayinfo_; }
  TDC_PaymentCondition& PaymentCondition() const { return *PaymentCondition_; }
  TInsurance& InsuranceInfo() const { return *InsuranceInfo_; }
  TGiftClassList& GiftClassList() const { return *FGiftClassList; }
  TMatGrouOfferList& MatGrouOfferList() const { return *MatGrouOfferList_; }
  TCustomFields& MatCustomField() const { return *MatCustomField_; }
  TCustomFields& BillCustomField() const { return *BillCustomField_; }
  TCustomFields& BillDetCustomField() const { return *BillDetCustomField_; }
  TCustomFieldsVal& BillCustomFieldsVal() const { return *BillCustomFieldsVal_; }
  const TShowStorListFunc& ShowStorListFunc() const { return FShowStorListFunc; }

  // ---- public fields ---------------------------------------------------------------------------
  int bill_id = 0;
  std::string bill_uuid;
  int Bill_No = 0;
  int bill_extref1 = 0, bill_extref2 = 0;
  int Bill_Orgin = 0;  // 11, 12, 17: made by bill Bill_OrginId; 19: from point-of-sale bill Bill_OrginId
  int Bill_OrginId = 0;
  bool PosMode = false;
  bool AddingItemsMode = false;
  bool CheckPermissions = true;
  bool CheckApproval = true;
  bool ReftransFer = false;
  bool UPdateRefrenceStatus = true;
  bool CorrectExpirDate = true;
  bool IsGroupedBySn = false;
  bool UpdateCreateTime = false;
  bool AddProcessConsumption = true;
  bool SetClientDiscountInEditMode = false;
  bool LoadModifiersAndSelectQuestions = false;
  bool BriefAccsEffectCost = true;
  bool GetClientPoints = false;
  TDateTime AMovement_Date;
  TDateTime Create_Date;
  TDateTime Create_Time;  // time of day only
  TDateTime bill_cdatetime;
  TDateTime alterdatetime;
  int User_ID = 0;
  int alteruid = 0;
  int Bill_Man_ID = 0;
  int Pos_id = 0;
  IntArray ToBrArr;
  std::string StorName;
  std::string ToStorName;
  TMatSecAr MatSecArr;
  int Bill_Madeen_Acc = 0;
  int Bill_Dean_Acc = 0;
  int Bill_Bonds_ID = 0;
  bool IsTherePayment = false;
  int LastPaymentBnId = 0;
  double Total = 0;
  int cashtype = 0;
  double cashper = 0;
  double ExchangePointValue = 0;
  bool SourceTaxEnable = false;
  int SourceTaxBDIndex = -1;
  int SourceTaxMatIndex = -1;
  int SourceTaxAccId = 0;
  int bill_inscomp_id = 0;
  std::string bill_insCardno;
  int bill_insclass_id = 0;
  double bill_insval = 0;
  int bill_status = 0;  // 2: closed by hand
  bool Is_Active = true;
  bool Is_Audit = false;
  int bill_printcount = 0;
  int TB_ID = 0;
  std::string bill_prepaidsn;
  AddTbInfoRec AddTbInfo;
  TDelivryRec DelivryRec;

 protected:
  // Read by the owned parts of the bill (their setters keep the bill's state).
  friend class TDc_bill_detail;
  friend class TDc_bill_detailsList;
  friend class TDC_OtherAccounts;
  friend class TDC_OtherAccountsList;
  friend class TBillPayments;
  friend class TBillClient;
  friend class TInsurance;
  friend class TGiftClassList;
  friend class TMatGrouOfferList;
  friend class TBillDetailsErrorList;

  bool Perm(bool stored) const { return !CheckPermissions || stored; }
  void SetVatStatFromType();
  void LoadSourceTaxOptions();
  void TakeEditLock();
  void ReleaseEditLock();
  void ClearDllPointsClient();
  void DllClientPointsCheckEdit();
  void ReadPermissions();
  void SetStorIdField(int v);
  void SetToStorIdField(int v);
  void ClearBillOffer();

  std::unique_ptr<TDC_GetPaper> PaperNotePaymentOperation(const TPaymentType& payment) const;
  // Reference helpers (bill_references.cpp).
  std::string RemainRowsSql(const TDc_bill_detail& l, const std::string& previous, bool has_store, bool R, int IO,
                            bool CheckForRef, bool JustForCheck) const;
  TDc_bill_detail* SplitLineForRow(TDc_bill_detail& line, double row_amount, double row_count);
  void GroupSerialRun(const std::vector<int>& positions);  // ascending positions of the run
  void UngroupSerialLines();
  // Header defaults (bill_header.cpp).
  void ApplyClientDefaults();
  void MoveLinesStore(int OldStore, bool SourceSide);
  void ApplyStoreAccounts(int OldStore);
  void ReplaceBriefAccs(int OldDisAcc, int OldAddAcc);

  // Check helpers (bill_stock_checks.cpp, bill_line_checks.cpp).
  void AddCheckListing(std::string& listing, const std::string& entry, bool one_line) const;
  bool ConfirmCheckListing(const std::string& listing, bool def);
  bool CheckSellLimits(TDc_bill_detail* ASpecialItem);
  double LineSellLimitPrice(const TDc_bill_detail& line) const;
  double LineCostValue(const TDc_bill_detail& line) const;
  double LineCostWithComponents(const TDc_bill_detail& line) const;
  void CheckLineLossSale(TDc_bill_detail& line, std::string& listing, bool one_line);
  bool LoadToBranches(bool CheckIfBillTypeBelongToCurrentBranch, int CurBr);
  bool NeedsClientLimitAudit() const;
  bool ClientLimitExceeded() const;
  bool CheckLineSpecifications(TDc_bill_detail& line);
  bool ExpiryCheckApplies() const;

  // Calculation steps (bill_calc.cpp).
  struct TSpread;
  void CalcDetailsTotals();
  void DistributeBillValues();
  void DistributeLine(TSpread& sp, TDc_bill_detail& line, double& share, bool IsResidue, double x);
  double CalcLineShare(const TSpread& sp, TDc_bill_detail& line, double& s, double x, double T) const;
  void CalcLineVatWithShare(TSpread& sp, TDc_bill_detail& line, bool Remove, double s);
  void DoSetBillDetialsTotal(bool ReSpread, double x);
  void CalcTableTaxes();
  struct TTaxTouches;
  void AddTaxAccountValue(TTaxTouches& touched, TDC_OtherAccounts& entry, double x) const;

  // Discount and addition chains (bill_discount.cpp).
  // The bill discount and the bill addition follow the same rules on their own fields, events
  // and account; a side names one of them.
  struct TBriefSide {
    double TDc_bill::*value;
    double TDc_bill::*percent;
    bool TDc_bill::*entered_as_percent;
    int value_event, percent_event;
    bool discount;
  };
  static const TBriefSide kDiscountSide, kAddSide;
  void SetBriefValue(const TBriefSide& side, double x);
  void SetBriefPercent(const TBriefSide& side, double x);
  void DoSetBriefValue(const TBriefSide& side, bool Respread, double val);
  void DoSetBriefPercent(const TBriefSide& side, bool Recalc, double x);
  void CalcBriefFromPercent(const TBriefSide& side, bool Respread);
  void CalcBriefPercent(const TBriefSide& side);
  void SyncBriefAccount(const TBriefSide& side);
  void RemoveForeignBriefAccounts();
  double PercentBase() const;

  Tu_session* Fsession;
  std::string FLastbill_uuid;
  int FBill_tid = 0;
  std::string FR_ID;
  int FOld_Bill_Type_ID = 0;
  std::string FStoredStamp;
  bool FUsePos_bill = false;
  int FOperation_Kind = 0;
  bool FLoadBillMod = false;
  bool FEditMode = false;
  bool FLockOnEdit = false;
  bool FInternalCommand = false;
  bool FHaveHiddenItems = false;
  bool FEnableWarnings = false;
  bool FEnavelExceptions = true;
  bool FUseBriefAccDiscountPercent = false, FUseBriefAccAddPercent = false;
  bool FPauseGroupOffer = false;
  bool FDisableGroupOffer = false;
  bool FDisableGroupOfferGiftAmtCalc = false;
  bool FAllowAutoSetGiftAmt = true;
  TDateTime FMovement_Date;
  TDateTime FBill_CheckTime;
  int FDel_id = 0;
  double FDel_Pers = 0;
  std::string FDllPointsClient, FDllPointsClientPhoneNo, FDllPointsPointCardNo;
  double FDllPointsPointVal = 0, FDllPointsPointPoints = 0;
  int Fbill_brid = 0;
  int Fbill_tobrid = 0;
  bool FShowToBranch = false;
  std::string FToBranchSpecialBrList;
  int FStorId = 0;
  int FToStorId = 0;
  int FStorDisAcc_Acc = 0, FStorAddAcc_Acc = 0;
  int Fcc_id = 0;
  IntArray FVoucherArray;
  int FOfferId = 0;
  double FOfferValue = 0, FOfferPercent = 0;
  int FCur_Id = 1;
  double FCur_Equal = 1;
  bool Fpay_type = true;
  double FPayment_Val = 0;
  double FtotalPymentVal = 0;
  double Fbill_disc = 0, Fbill_discPer = 0;
  double FBillTotal = 0, FBillDetialsDiscount = 0, FBillDetialsAdd = 0, FBillVat = 0, FBillTotalB4Vat = 0,
         FBillInsuranceVal = 0, FBillDetialsTotalAmt = 0, FBillDetialsTotal = 0, FBillDetialsTotalGift = 0,
         FBillDetialsTotalPoints = 0, FTotalDistributCostFieldVal = 0;
  double FBillDiscountPercent = 0, FBillDiscount = 0, FBillAddPercent = 0, FBillAdd = 0;
  double FBillRoundVal = 0;
  double FClientPoints = 0, FClientPointsVal = 0;
  double FGroupOfferTotalDisacount = 0;
  int Fbill_vatstat = 0;
  double FSourceTax = 0, FInsuranceVat = 0;
  int Fper_level = 0;
  int Fbill_resdetid = 0;
  std::string FNotes;
  IntArray FDisableCalcBillStack;
  IntArray FDisableBillEventStack;
  TShowStorListFunc FShowStorListFunc;
  TErrorMsg FErrorMsg;
  TDialogMsg FDialogMsg;
  TClassEvent FBillEvent;
  TShowProgress FShowProgress;
  TIncProgress FIncProgress;
  TCloseProgress FCloseProgress;
  TInputDialoge FInputDialoge;
  bool FPermission_AllowStorageChange = false, FPermission_AllowDimChange = false, FPermission_AllowPriceEdit = false,
       FPermission_AllowDateChange = false, FPermission_AllowPayTypechange = false,
       FPermission_AllowDepPayments = false, FPermission_AllowPriceShow = false,
       FPermission_AllowToStorChange = false, FPermission_AllowCurChange = false,
       FPermission_AllowChangeProDetAmount = false, FPermission_AllowChangeDiscount = false,
       FPermission_AllowChangeDiscount2 = false, FPermission_AllowChangeUnit = false,
       FPermission_AllowDelete = false, FPermission_AllowPerLevelChange = false,
       FPermission_AllowChangeGifts = false, FPermission_AllowChangeRate = false,
       FPermission_AllowChangeAdd = false, FPermission_AllowChangeAmount = false,
       FPermission_AllowChangeDelegate = false;

 private:
  std::unique_ptr<TInsurance> InsuranceInfo_;
  std::unique_ptr<TGiftClassList> FGiftClassList;
  std::unique_ptr<TMatGrouOfferList> MatGrouOfferList_;
  std::unique_ptr<TBillClient> FClient;
  std::unique_ptr<TDC_PaymentCondition> PaymentCondition_;
  std::unique_ptr<TDC_BillOriginList> BillOriginList_;
  std::unique_ptr<TDC_OtherAccountsList> OtherAccountsList_;
  std::unique_ptr<TDC_bill_type> bill_type_;
  std::unique_ptr<TDc_bill_detailsList> bill_detailsList_;
  std::unique_ptr<TBillPayments> banklpayinfo_;
  std::unique_ptr<TCustomFields> MatCustomField_;
  std::unique_ptr<TCustomFields> BillCustomField_;
  std::unique_ptr<TCustomFields> BillDetCustomField_;
  std::unique_ptr<TCustomFieldsVal> BillCustomFieldsVal_;
};

// What GetDefaultItemPriceForBill takes: price kinds, item, unit, client, branch, store, cost
// centre and delivery company; the item's VAT rule, unit factor and six unit prices when the
// caller has them (read from the database when matCurid is 0 or a service is given); the
// bill's VAT settings, currency and rate; the serial and the specification ids.
struct TDc_bill::TItemPriceArgs {
  int Prtype = 0, BillPrType = 0, MatId = 0, unitId = 0, clientId = 0, BranshId = 0, Str_Id = 0, CC_id = 0,
      ADelCompId = 0;
  bool UseVatPercent = false;
  double VatPer = 0, MatVatFixedVal = 0, UtEQual = 1;
  bool UserTTc = false;
  int VatIndex = 0, Curid = 1;
  double CurEqual = 1;
  std::string Sn;
  bool ACheckPricePrivilage = false;
  int matCurid = 0;
  double MatCurEqual = 0, MBuyPr = 0, MSellPr = 0, MHGPr = 0, MGPR = 0, MExpPr = 0, MDisPR = 0;
  int MatServiceId = 0, AcolorId = 0, ASizeId = 0, ASourceId = 0, APercentId = 0;
};

}  // namespace quenda
