// TDC_bill_type: the configuration of one kind of bill (sales, purchases and their returns,
// transfers, branch exchanges, reservations, discount bills, point-of-sale bills), one row of
// `bill_type`. It decides a bill's direction, default accounts, stores, currency and cost
// centre, rounding, VAT and cost rules, numbering, checks, what a bill takes over from an
// origin bill and which extra accounts every bill of the type carries (`bill_account`).
//
// What callers may rely on:
// - A new object holds zeroes, empty texts and false; Clear sets the table's defaults. Load
//   and save round-trip every stored column; a column missing from an older database keeps its
//   default on load.
// - Y/N columns load as true exactly for "Y"; the integer flags BType_Has_Store and
//   BType_Has_Bond exactly for 1.
// - Loaded for a bill (LoadForBill) the type is adjusted for that bill: VAT switches follow the
//   company option, a reservation takes its source store, an exchange type turns outgoing
//   (FIsExchange keeps what it was), and the user's quantity permission is read.
// - SaveData refuses (EAccountException 12001..12003) before anything is written, keeps the
//   numbering groups consistent and empties the process-wide bill-type cache.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "core/types/operation_mode.h"

namespace quenda {

class Tu_session;
class TDC_bill_type;
class TDC_PaymentCondition;

// One extra account that every bill of a type carries.
class TDc_bill_account {
 public:
  TDc_bill_account() { Clear(); }
  void Clear();  // leaves id

  int id = 0;
  int acc_id = 0;
  int bill_type_id = 0;  // left 0 by the loader
  bool acc_effectcost = true;
};

class TDc_bill_accounts {
 public:
  explicit TDc_bill_accounts(TDC_bill_type& Abill_type) : Fbill_type(&Abill_type) {}
  // The rows of the owning type in id order; empty for a type without id.
  void Load();
  void Clear() { items_.clear(); }
  int Count() const { return static_cast<int>(items_.size()); }
  TDc_bill_account& operator[](int i) { return *items_.at(static_cast<size_t>(i)); }
  const TDc_bill_account& operator[](int i) const { return *items_.at(static_cast<size_t>(i)); }
  TDc_bill_account& Add();

 private:
  TDC_bill_type* Fbill_type;
  std::vector<std::unique_ptr<TDc_bill_account>> items_;
};

// The stored and computed values of a type, in declared order; all zero until Clear.
struct TBillTypeFields {
  int BType_ID = 0;  // 0: no type loaded
  std::string BType_Name;
  std::string Display_Name;  // name in the session's language (select alias Display_name)
  int BType_FCol = 0;
  int BType_SCol = 0;
  int BType_iO = 0;
  int BType_Madeen_Acc = 0;
  int BType_Daen_Acc = 0;
  int BType_Def_Store = 0;
  bool BType_Has_Store = false;
  bool BType_Has_Bond = false;
  int BType_Des_Store = 0;
  int BType_UID = 0;
  TDateTime BType_Create_Date;
  bool BType_TempSave = false;
  int Bill_DisAcc_Acc = 0;
  int BType_inbillid = 0;
  int BType_calccosttype = 0;
  int To_Cust = 0;
  int Pr_Type = 0;
  bool CC_const4goods = false;
  bool CC_const4client = false;
  bool BillRounding = false;
  bool RoundToCust = false;
  bool RoundToCompany = false;
  bool RoundOnlyCash = false;
  double BillRoundValue = 0;
  bool IsCashBill = false;
  bool effect_avg = false;
  bool show_acc_dest = false;
  double BillRoundMinValue = 0;
  bool effectlastpr = false;
  std::string MenuName;
  std::string MenuEName;
  bool BType_continuousinv = false;
  int BType_CostAcc = 0;
  int BType_StroageAcc = 0;
  int BType_CostPrType = 0;
  bool WorkasResturn = false;
  bool UseClassStr = false;
  bool bill_type_AutoPrint = false;
  int bill_type_Consumedmatprindex = 0;
  int bill_type_copycount = 0;
  std::string Bill_header;
  std::string Bill_matinfo;
  bool UseSellclasses = false;
  std::string BType_EName;
  int per_level = 0;
  bool RoundTonearest = false;
  int Bill_AddAcc_Acc = 0;
  int Bill_Del_Acc = 0;
  bool DelOrginbill = false;
  bool BType_RefAutoLink = false;
  int BType_order = 0;
  int BType_startbillid = 0;
  bool BType_checkref = false;
  std::string btype_refbills;
  int DefBillPerlevel = 0;
  bool BType_pc_enable = false;
  bool BType_ref_show = false;
  bool BType_enforce_ref_use = false;
  std::string btype_billnumberingtype;
  int bt_defcurid = 0;
  bool btype_hiderefclosedbills = false;
  bool BType_enforce_client = false;
  bool BType_enforce_del = false;
  int BType_vat_Acc = 0;
  bool btype_usevat = false;
  bool btype_usettc = false;
  bool btype_showvatstat = false;
  bool btype_refupdatesourceprice = false;
  bool btype_usestockres = false;
  int btype_stockresbtypeid = 0;
  int btype_stockresfrmstor = 0;
  int btype_stockrestostor = 0;
  bool btype_showRdate = false;
  bool BType_ref_useorginstor = false;
  bool BType_workasdiscountbill = false;
  int BType_discountbilltypeid = 0;
  bool BType_ref_useorginclient = false;
  bool BType_ref_useorginbransh = false;
  bool BType_tranmatnet = false;
  bool BType_changevatper = false;
  int BType_bntype = 0;
  bool BType_showstoritem = false;
  int BType_delperacc = 0;
  bool BType_briefbill = false;
  bool BType_refloadbillstoritem = false;
  bool BType_refloadbillitems = false;
  std::string btype_uuid;
  int BType_Defcc = 0;
  bool BType_enforce_cc = false;
  bool BType_distinct_Rid = false;
  bool BType_enforce_Rid = false;
  bool BType_autoeffectstor = false;
  bool BType_autogeneratebn = false;
  bool BType_refUseOrginid = false;
  int BType_refOrginvalidationDays = 0;
  std::string BType_customfields;
  std::string BType_bdcustomfields;
  bool BType_refloadcc = false;
  bool BType_brxchange = false;
  bool BType_exchange = false;
  bool BType_refShowBranchBills = false;
  bool BType_RefShowPosBills = false;
  bool BType_enforce_pc = false;
  std::string BType_specialmatlist;
  std::string BType_specialclasslist;
  bool BType_hidemptyitems = false;
  bool BType_refmultiref = false;
  bool BType_askforpayment = false;
  bool BType_refmanualclose = false;
  bool BType_UseDefCalcUt = false;
  bool BType_RefloadServiceItems = false;
  bool BType_enforce_Sotr = false;
  bool BType_WorkAsBeginBalance = false;
  bool BType_SendSmsForClient = false;
  std::string BType_SmsText;
  bool BType_RefloadNetPrice = false;
  bool BType_RefloadLoasdExp = false;
  bool BType_enforce_Color = false;
  bool BType_enforce_Size = false;
  bool BType_enforce_Source = false;
  bool BType_enforce_Percent = false;
  bool BType_LoadServices = false;
  bool BType_RefloadLoasdPayType = false;
  bool BType_RefLockWhenLoadedByRef = false;
  bool BType_BillSeriPerBranch = false;
  bool BType_RefAllowPartLoad = false;
  bool BType_ThereIsINsurance = false;
  bool BType_AppliePOsDiscount = false;
  bool BType_RefLoadRNum = false;
  int BType_RefCond_Classid = 0;
  int BType_RefCond_CCid = 0;
  int BType_RefCond_Storid = 0;
  int BType_RefCond_Colorid = 0;
  int BType_RefCond_Sizeid = 0;
  int BType_RefCond_Sourceid = 0;
  int BType_RefCond_Percentid = 0;
  std::string BType_RefCond_Note;
  int BType_DefCalcUt = 0;
  bool BType_RefLoadPrice = false;
  bool BType_RefLoadDate = false;
  bool BType_RefLoadPaymentsDetails = false;
  bool BType_RefLoadDisAddcAccs = false;
  std::string BType_idformat;
  bool BType_SendEmail = false;
  std::string BType_EmailReceivers;
  int BType_EmailTemplateId = 0;
  int BType_DefaultItemQty = 0;
  bool BType_LoadClientCur = false;
  bool AllowAmountChangePermssion = false;
};

class TDC_bill_type : public TBillTypeFields {
 public:
  explicit TDC_bill_type(Tu_session& session);
  virtual ~TDC_bill_type();
  TDC_bill_type(const TDC_bill_type&) = delete;
  TDC_bill_type& operator=(const TDC_bill_type&) = delete;

  Tu_session& Session() const { return *Fsession; }

  // Every field to the table's defaults; the payment condition cleared, the account list
  // emptied. FIsExchange stays.
  void Clear();
  // Loads row Id (a missing row leaves a cleared object). The result is false in every case.
  bool LoadBillType(int Id, bool LoadForBill);
  // Checks, inserts or updates the row, keeps the numbering groups, empties the bill-type
  // cache; true when BType_ID is not 0 afterwards.
  bool SaveData(OPerationMode mode);
  // Another type names this one among its origin types.
  bool HaveSubBills() const;
  // Type AId shares this type's number sequence (its id in double quotes is in the group).
  bool CheckTypeInNumList(int AId) const;

  bool IsInBill() const { return BType_iO == 1; }
  bool IsBuy() const { return IsInBill() && !WorkasResturn; }
  bool IsSell() const { return BType_iO == -1 && !WorkasResturn; }
  bool ISXchange() const { return FIsExchange || (BType_exchange && BType_iO == -1); }
  bool IsExchangeLoaded() const { return FIsExchange; }
  int PackageAcc() const { return BType_iO == 1 ? BType_Madeen_Acc : BType_Daen_Acc; }
  // A purchase (in, not a return) or a purchase return (out, a return); with CheckAvg the type
  // must also take part in the average cost.
  static bool CheckIFBillTypeIsBuyORReturnBuy(int Fld_BtInout, bool Fld_BWorkAsReturn, bool BtypeEffectAVg,
                                              bool CheckAvg);
  bool CheckIFBuyORReturnBuy(bool CheckAvg) const {
    return CheckIFBillTypeIsBuyORReturnBuy(BType_iO, WorkasResturn, effect_avg, CheckAvg);
  }

  TDC_PaymentCondition& PaymentCondition() const { return *payment_condition_; }
  TDc_bill_accounts& bill_accounts() const { return *bill_accounts_; }

 private:
  void CheckBeforeSave() const;
  std::string SaveStatement(bool insert) const;
  void KeepNumberingGroups(const std::string& previous_group);

  Tu_session* Fsession;
  bool FIsExchange = false;  // the stored direction was 0 (a store exchange)
  std::unique_ptr<TDC_PaymentCondition> payment_condition_;
  std::unique_ptr<TDc_bill_accounts> bill_accounts_;
};

}  // namespace quenda
