/*
 * Loads, clears, checks and saves the settings of one bill type. One column table drives both
 * directions: LoadBillType starts from cleared defaults and reads the listed columns into their
 * fields, and SaveStatement writes the same table back as SQL. The payment condition and the
 * account list are separate objects that the type owns. A load for a bill goes on to adjust fields
 * to the options and the user. SaveData runs its checks first, then writes the row, its numbering
 * group and the user's right in one transaction, and clears the type cache at the end.
 */
#include "bills/model/bill_type.h"

#include <string>
#include <variant>

#include "common/comma_text.h"
#include "common/numbers.h"
#include "common/sql_text.h"
#include "common/text_util.h"
#include "bills/model/bill_session_p.h"
#include "bills/model/bill_type_cache.h"
#include "bills/model/payment_condition.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/types/account_exception.h"
#include "session/base/options.h"
#include "session/base/row_read.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "admin/users/rights_growth.h"
#include "core/db/row_statement.h"

namespace quenda {

namespace detail_bill_type {

using F = TBillTypeFields;

// How a column is stored: Y/N text, 0/1 integer, a colour as the text of an integer, and the
// plain kinds.
enum Kind { kYN, k01, kColour, kInt, kText, kNum, kDate };

// Ties a database column to a field and to the way it is stored. The kind and the member's type
// must agree, because ReadColumn and ColumnLiteral pick the member by kind and std::get throws on
// a mismatch. Only kNum accepts two types, double and int.
struct Column {
  // Used both to find the column in a loaded row and to name it in the save statement.
  const char* name;
  Kind kind;
  std::variant<int F::*, bool F::*, std::string F::*, double F::*, TDateTime F::*> member;
  // Keeps the column out of the shared loop of SaveStatement, which writes such columns by hand
  // for an insert. An update therefore never changes them.
  bool insert_only = false;
};

// Every stored column in declared order.
const Column kColumns[] = {
    {"BType_ID", kInt, &F::BType_ID},
    {"BType_Name", kText, &F::BType_Name},
    {"BType_FCol", kColour, &F::BType_FCol},
    {"BType_SCol", kColour, &F::BType_SCol},
    {"BType_iO", kInt, &F::BType_iO},
    {"BType_Madeen_Acc", kInt, &F::BType_Madeen_Acc},
    {"BType_Daen_Acc", kInt, &F::BType_Daen_Acc},
    {"BType_Def_Store", kInt, &F::BType_Def_Store},
    {"BType_Has_Store", k01, &F::BType_Has_Store},
    {"BType_Has_Bond", k01, &F::BType_Has_Bond},
    {"BType_Des_Store", kInt, &F::BType_Des_Store},
    {"BType_UID", kInt, &F::BType_UID, true},
    {"BType_Create_Date", kDate, &F::BType_Create_Date, true},
    {"BType_TempSave", kYN, &F::BType_TempSave},
    {"Bill_DisAcc_Acc", kInt, &F::Bill_DisAcc_Acc},
    {"BType_inbillid", kInt, &F::BType_inbillid},
    {"BType_calccosttype", kInt, &F::BType_calccosttype},
    {"To_Cust", kInt, &F::To_Cust},
    {"Pr_Type", kInt, &F::Pr_Type},
    {"CC_const4goods", kYN, &F::CC_const4goods},
    {"CC_const4client", kYN, &F::CC_const4client},
    {"BillRounding", kYN, &F::BillRounding},
    {"RoundToCust", kYN, &F::RoundToCust},
    {"RoundToCompany", kYN, &F::RoundToCompany},
    {"RoundOnlyCash", kYN, &F::RoundOnlyCash},
    {"BillRoundValue", kNum, &F::BillRoundValue},
    {"IsCashBill", kYN, &F::IsCashBill},
    {"effect_avg", kYN, &F::effect_avg},
    {"show_acc_dest", kYN, &F::show_acc_dest},
    {"BillRoundMinValue", kNum, &F::BillRoundMinValue},
    {"effectlastpr", kYN, &F::effectlastpr},
    {"MenuName", kText, &F::MenuName},
    {"MenuEName", kText, &F::MenuEName},
    {"BType_continuousinv", kYN, &F::BType_continuousinv},
    {"BType_CostAcc", kInt, &F::BType_CostAcc},
    {"BType_StroageAcc", kInt, &F::BType_StroageAcc},
    {"BType_CostPrType", kInt, &F::BType_CostPrType},
    {"WorkasResturn", kYN, &F::WorkasResturn},
    {"UseClassStr", kYN, &F::UseClassStr},
    {"bill_type_AutoPrint", kYN, &F::bill_type_AutoPrint},
    {"bill_type_Consumedmatprindex", kInt, &F::bill_type_Consumedmatprindex},
    {"bill_type_copycount", kNum, &F::bill_type_copycount},
    {"Bill_header", kText, &F::Bill_header},
    {"Bill_matinfo", kText, &F::Bill_matinfo},
    {"UseSellclasses", kYN, &F::UseSellclasses},
    {"BType_EName", kText, &F::BType_EName},
    {"per_level", kInt, &F::per_level},
    {"RoundTonearest", kYN, &F::RoundTonearest},
    {"Bill_AddAcc_Acc", kInt, &F::Bill_AddAcc_Acc},
    {"Bill_Del_Acc", kInt, &F::Bill_Del_Acc},
    {"DelOrginbill", kYN, &F::DelOrginbill},
    {"BType_RefAutoLink", kYN, &F::BType_RefAutoLink},
    {"BType_order", kInt, &F::BType_order, true},
    {"BType_startbillid", kInt, &F::BType_startbillid},
    {"BType_checkref", kYN, &F::BType_checkref},
    {"btype_refbills", kText, &F::btype_refbills},
    {"DefBillPerlevel", kInt, &F::DefBillPerlevel},
    {"BType_pc_enable", kYN, &F::BType_pc_enable},
    {"BType_ref_show", kYN, &F::BType_ref_show},
    {"BType_enforce_ref_use", kYN, &F::BType_enforce_ref_use},
    {"btype_billnumberingtype", kText, &F::btype_billnumberingtype},
    {"bt_defcurid", kInt, &F::bt_defcurid},
    {"btype_hiderefclosedbills", kYN, &F::btype_hiderefclosedbills},
    {"BType_enforce_client", kYN, &F::BType_enforce_client},
    {"BType_enforce_del", kYN, &F::BType_enforce_del},
    {"BType_vat_Acc", kInt, &F::BType_vat_Acc},
    {"btype_usevat", kYN, &F::btype_usevat},
    {"btype_usettc", kYN, &F::btype_usettc},
    {"btype_showvatstat", kYN, &F::btype_showvatstat},
    {"btype_refupdatesourceprice", kYN, &F::btype_refupdatesourceprice},
    {"btype_usestockres", kYN, &F::btype_usestockres},
    {"btype_stockresbtypeid", kInt, &F::btype_stockresbtypeid},
    {"btype_stockresfrmstor", kInt, &F::btype_stockresfrmstor},
    {"btype_stockrestostor", kInt, &F::btype_stockrestostor},
    {"btype_showRdate", kYN, &F::btype_showRdate},
    {"BType_ref_useorginstor", kYN, &F::BType_ref_useorginstor},
    {"BType_workasdiscountbill", kYN, &F::BType_workasdiscountbill},
    {"BType_discountbilltypeid", kInt, &F::BType_discountbilltypeid},
    {"BType_ref_useorginclient", kYN, &F::BType_ref_useorginclient},
    {"BType_ref_useorginbransh", kYN, &F::BType_ref_useorginbransh},
    {"BType_tranmatnet", kYN, &F::BType_tranmatnet},
    {"BType_changevatper", kYN, &F::BType_changevatper},
    {"BType_bntype", kInt, &F::BType_bntype},
    {"BType_showstoritem", kYN, &F::BType_showstoritem},
    {"BType_delperacc", kInt, &F::BType_delperacc},
    {"BType_briefbill", kYN, &F::BType_briefbill},
    {"BType_refloadbillstoritem", kYN, &F::BType_refloadbillstoritem},
    {"BType_refloadbillitems", kYN, &F::BType_refloadbillitems},
    {"btype_uuid", kText, &F::btype_uuid, true},
    {"BType_Defcc", kInt, &F::BType_Defcc},
    {"BType_enforce_cc", kYN, &F::BType_enforce_cc},
    {"BType_distinct_Rid", kYN, &F::BType_distinct_Rid},
    {"BType_enforce_Rid", kYN, &F::BType_enforce_Rid},
    {"BType_autoeffectstor", kYN, &F::BType_autoeffectstor},
    {"BType_autogeneratebn", kYN, &F::BType_autogeneratebn},
    {"BType_refUseOrginid", kYN, &F::BType_refUseOrginid},
    {"BType_refOrginvalidationDays", kInt, &F::BType_refOrginvalidationDays},
    {"BType_customfields", kText, &F::BType_customfields},
    {"BType_bdcustomfields", kText, &F::BType_bdcustomfields},
    {"BType_refloadcc", kYN, &F::BType_refloadcc},
    {"BType_brxchange", kYN, &F::BType_brxchange},
    {"BType_exchange", kYN, &F::BType_exchange},
    {"BType_refShowBranchBills", kYN, &F::BType_refShowBranchBills},
    {"BType_enforce_pc", kYN, &F::BType_enforce_pc},
    {"BType_specialmatlist", kText, &F::BType_specialmatlist},
    {"BType_specialclasslist", kText, &F::BType_specialclasslist},
    {"BType_hidemptyitems", kYN, &F::BType_hidemptyitems},
    {"BType_refmultiref", kYN, &F::BType_refmultiref},
    {"BType_askforpayment", kYN, &F::BType_askforpayment},
    {"BType_refmanualclose", kYN, &F::BType_refmanualclose},
    {"BType_UseDefCalcUt", kYN, &F::BType_UseDefCalcUt},
    {"BType_RefloadServiceItems", kYN, &F::BType_RefloadServiceItems},
    {"BType_enforce_Sotr", kYN, &F::BType_enforce_Sotr},
    {"BType_WorkAsBeginBalance", kYN, &F::BType_WorkAsBeginBalance},
    {"BType_SendSmsForClient", kYN, &F::BType_SendSmsForClient},
    {"BType_SmsText", kText, &F::BType_SmsText},
    {"BType_RefloadNetPrice", kYN, &F::BType_RefloadNetPrice},
    {"BType_RefloadLoasdExp", kYN, &F::BType_RefloadLoasdExp},
    {"BType_enforce_Color", kYN, &F::BType_enforce_Color},
    {"BType_enforce_Size", kYN, &F::BType_enforce_Size},
    {"BType_enforce_Source", kYN, &F::BType_enforce_Source},
    {"BType_enforce_Percent", kYN, &F::BType_enforce_Percent},
    {"BType_LoadServices", kYN, &F::BType_LoadServices},
    {"BType_RefloadLoasdPayType", kYN, &F::BType_RefloadLoasdPayType},
    {"BType_RefLockWhenLoadedByRef", kYN, &F::BType_RefLockWhenLoadedByRef},
    {"BType_BillSeriPerBranch", kYN, &F::BType_BillSeriPerBranch},
    {"BType_RefAllowPartLoad", kYN, &F::BType_RefAllowPartLoad},
    {"BType_AppliePOsDiscount", kYN, &F::BType_AppliePOsDiscount},
    {"BType_refloadrnum", kYN, &F::BType_RefLoadRNum},
    {"BType_RefCond_Classid", kInt, &F::BType_RefCond_Classid},
    {"BType_RefCond_CCid", kInt, &F::BType_RefCond_CCid},
    {"BType_RefCond_Storid", kInt, &F::BType_RefCond_Storid},
    {"BType_RefCond_Colorid", kInt, &F::BType_RefCond_Colorid},
    {"BType_RefCond_Sizeid", kInt, &F::BType_RefCond_Sizeid},
    {"BType_RefCond_Sourceid", kInt, &F::BType_RefCond_Sourceid},
    {"BType_RefCond_Percentid", kInt, &F::BType_RefCond_Percentid},
    {"BType_RefCond_Note", kText, &F::BType_RefCond_Note},
    {"BType_DefCalcUt", kInt, &F::BType_DefCalcUt},
    {"BType_RefLoadPrice", kYN, &F::BType_RefLoadPrice},
    {"BType_RefLoadDate", kYN, &F::BType_RefLoadDate},
    {"BType_RefLoadPaymentsDetails", kYN, &F::BType_RefLoadPaymentsDetails},
    {"BType_RefLoadDisAddcAccs", kYN, &F::BType_RefLoadDisAddcAccs},
    {"BType_idformat", kText, &F::BType_idformat},
    {"BType_SendEmail", kYN, &F::BType_SendEmail},
    {"BType_EmailReceivers", kText, &F::BType_EmailReceivers},
    {"BType_EmailTemplateId", kInt, &F::BType_EmailTemplateId},
    {"BType_DefaultItemQty", kInt, &F::BType_DefaultItemQty},
    {"BType_LoadClientCur", kYN, &F::BType_LoadClientCur},
};

// Holds the defaults of a new type, built once on the first call and shared from then on. Fields
// not named here keep the initial values of TBillTypeFields. LoadBillType starts from the same
// set, so a change here also affects stored types whose row lacks a column.
const TBillTypeFields& ClearedFields() {
  static const TBillTypeFields cleared = [] {
    TBillTypeFields f;
    f.BType_FCol = -16777211;
    f.BType_SCol = 65535;
    f.BType_Has_Store = true;
    f.BType_Has_Bond = true;
    f.effect_avg = true;
    f.show_acc_dest = true;
    f.effectlastpr = true;
    f.bill_type_Consumedmatprindex = 1;
    f.BType_checkref = true;
    f.btype_hiderefclosedbills = true;
    f.BType_ref_useorginstor = true;
    f.BType_ref_useorginclient = true;
    f.BType_ref_useorginbransh = true;
    f.BType_refloadbillitems = true;
    // A marker, not an id: it stays in the field until an insert hands it to SqlUuid.
    f.btype_uuid = "getnewuuid";
    f.BType_autoeffectstor = true;
    f.BType_autogeneratebn = true;
    f.BType_refloadcc = true;
    f.BType_UseDefCalcUt = true;
    f.BType_RefloadServiceItems = true;
    f.BType_RefloadLoasdExp = true;
    f.BType_enforce_Color = true;
    f.BType_enforce_Size = true;
    f.BType_enforce_Source = true;
    f.BType_enforce_Percent = true;
    f.BType_LoadServices = true;
    f.BType_RefloadLoasdPayType = true;
    f.BType_RefLockWhenLoadedByRef = true;
    f.BType_RefAllowPartLoad = true;
    f.BType_RefLoadPrice = true;
    f.BType_RefLoadDisAddcAccs = true;
    // Not empty, so switching on BType_SendEmail for a new type passes the receiver check in
    // CheckBeforeSave; the template still has to be chosen.
    f.BType_EmailReceivers = "client";
    f.BType_DefaultItemQty = 1;
    f.BType_LoadClientCur = true;
    // Holds until a load for a bill asks the user's privileges.
    f.AllowAmountChangePermssion = true;
    return f;
  }();
  return cleared;
}

// Copies one column of the row into its field, converting by kind. The caller must have put the
// defaults into f beforehand.
void ReadColumn(TBillTypeFields& f, const Column& c, const TDataSet& row, const TBillTypeFields& cleared) {
  int index = row.FindField(c.name);
  // A column the row does not have leaves the default in place.
  if (index < 0) return;
  TField field = row.Fields(index);
  switch (c.kind) {
    // Any text other than "Y" reads as false, even for a field whose default is true. The default
    // counts only when the column is absent.
    case kYN: f.*std::get<bool F::*>(c.member) = field.AsString() == "Y"; break;
    case k01: f.*std::get<bool F::*>(c.member) = field.AsInteger() == 1; break;
    case kColour: {
      int F::*m = std::get<int F::*>(c.member);
      // Colour text that is no integer gives the default colour of the same field.
      f.*m = StrToIntSafe(field.AsString(), cleared.*m);
      break;
    }
    case kInt: f.*std::get<int F::*>(c.member) = field.AsInteger(); break;
    case kText: f.*std::get<std::string F::*>(c.member) = field.AsString(); break;
    case kNum:
      // The member decides: a double keeps the fraction, while an int drops it, so 2.7 becomes 2.
      if (auto* m = std::get_if<double F::*>(&c.member)) f.**m = field.AsFloat();
      else f.*std::get<int F::*>(c.member) = static_cast<int>(field.AsFloat());
      break;
    case kDate: f.*std::get<TDateTime F::*>(c.member) = field.AsDateTime(); break;
  }
}

// The counterpart of ReadColumn: each kind is written in the form that is read back there, so the
// two switches have to change together.
std::string ColumnLiteral(const TBillTypeFields& f, const Column& c) {
  switch (c.kind) {
    case kYN: return SqlYN(f.*std::get<bool F::*>(c.member));
    case k01: return f.*std::get<bool F::*>(c.member) ? "1" : "0";
    // Colours are kept as text, so the number is quoted: -5 is written as '-5'.
    case kColour: return SqlQuotedStr(std::to_string(f.*std::get<int F::*>(c.member)));
    case kInt: return std::to_string(f.*std::get<int F::*>(c.member));
    case kText: return SqlText(f.*std::get<std::string F::*>(c.member));
    case kNum:
      if (auto* m = std::get_if<double F::*>(&c.member)) return SqlFloat(f.**m);
      return std::to_string(f.*std::get<int F::*>(c.member));
    case kDate: return SqlDateStr(f.*std::get<TDateTime F::*>(c.member), true);
  }
  // Reached by none of the kinds above; it gives the function a result on every path.
  return "null";
}

}  // namespace detail_bill_type

using namespace detail_bill_type;

void TDc_bill_account::Clear() {
  acc_id = 0;
  bill_type_id = 0;
  acc_effectcost = true;
}

// The accounts are held by pointer, so the returned reference stays good when later additions make
// the list grow.
TDc_bill_account& TDc_bill_accounts::Add() {
  items_.push_back(std::make_unique<TDc_bill_account>());
  return *items_.back();
}

// Replaces the list with the accounts stored for the owner's current BType_ID, so that id has to
// be set before the call.
void TDc_bill_accounts::Load() {
  Clear();
  // An unsaved type has no stored accounts; the list stays empty and no query is run.
  if (Fbill_type->BType_ID == 0) return;
  auto q = Fbill_type->Session().Connection().CreateQuery();
  for (const char* line : {"SELECT", "id,bill_account.acc_id,acc_effectcost", "FROM", "bill_account"})
    q->SQL().Add(line);
  q->SQL().Add("WHERE bill_type_id=" + std::to_string(Fbill_type->BType_ID));
  // Gives the accounts the same order on each load.
  q->SQL().Add("order by id");
  q->Open();
  for (; !q->Eof(); q->Next()) {
    TDc_bill_account& a = Add();
    a.id = q->FieldByName("id").AsInteger();
    a.acc_id = q->FieldByName("acc_id").AsInteger();
    a.acc_effectcost = q->FieldByName("acc_effectcost").AsString() == "Y";
  }
}

// The account list gets a reference to an object still under construction, which is fine as long
// as its constructor does not read the type's fields.
TDC_bill_type::TDC_bill_type(Tu_session& session)
    : Fsession(&session),
      payment_condition_(std::make_unique<TDC_PaymentCondition>(session)),
      bill_accounts_(std::make_unique<TDc_bill_accounts>(*this)) {}

TDC_bill_type::~TDC_bill_type() = default;

void TDC_bill_type::Clear() {
  // Assigns only the TBillTypeFields part of the object; the payment condition and the accounts
  // are cleared on their own below.
  static_cast<TBillTypeFields&>(*this) = ClearedFields();
  // The defaults are built once and shared, so the present time cannot come from them and is set
  // on each call.
  BType_Create_Date = Now();
  payment_condition_->Clear();
  bill_accounts_->Clear();
}

// Reads a type by id in two stages. The stored values come first; with LoadForBill some of them
// are then replaced by what applies while a bill is worked on.
bool TDC_bill_type::LoadBillType(int Id, bool LoadForBill) {
  auto q = Fsession->Connection().CreateQuery();
  q->SQL().Add("select bill_type.* ");
  // Brings its own leading comma, so it has to follow the column list directly.
  q->SQL().Add(LangSelectItem(*Fsession, "BType_Name", "BType_eName", "Display_name", true));
  q->SQL().Add("from bill_type where BType_ID=" + std::to_string(Id));
  q->Open();
  if (q->IsEmpty()) {
    // An unknown id leaves a cleared type behind, not the values of the type loaded before.
    Clear();
    return false;
  }
  const TBillTypeFields& cleared = ClearedFields();
  TBillTypeFields& f = *this;
  // Starting from the defaults removes what an earlier load left and covers columns that are
  // missing from the row.
  f = cleared;
  // Without a stored date the field stays empty instead of showing the time of loading.
  BType_Create_Date = TDateTime();
  for (const Column& c : kColumns) ReadColumn(f, c, *q, cleared);
  Display_Name = q->FieldByName("Display_name").AsString();
  TDC_PaymentCondition& pc = *payment_condition_;
  // These columns are not in the table because they belong to the payment condition; SaveStatement
  // writes the same six by hand.
  pc.Clear();
  pc.pc_type = RowInt(*q, "BType_pc_type");
  pc.pc_count = RowInt(*q, "BType_pc_count");
  pc.pc_datetype = RowInt(*q, "BType_pc_datetype");
  pc.pc_daycount = RowText(*q, "BType_pc_disdayscount");
  pc.pc_disper = RowText(*q, "BType_pc_disper");
  pc.pc_disval = RowText(*q, "BType_pc_disval");
  const TBC_Options& o = Fsession->Options();
  BType_ThereIsINsurance = o.EnableInsurance && !CheckIFBuyORReturnBuy(false);
  // Taken from the stored direction, and it must stay ahead of the line below that turns 0 into
  // -1. After that change an exchange could no longer be told from a sale.
  FIsExchange = BType_iO == 0;
  // Comes after the column loop, since the list reads BType_ID.
  bill_accounts_->Load();
  // Editing a type stops here with the stored values. The fields changed below no longer match the
  // row, and SaveData writes fields as they stand, so an object loaded for a bill is not one to
  // save.
  if (!LoadForBill) return false;
  // With VAT off in the options, bills see both VAT settings as off whatever the type says.
  btype_usevat = btype_usevat && o.EnableVat;
  btype_usettc = btype_usettc && o.EnableVat;
  // A reserving type takes its goods from the reservation's source store, which replaces the
  // default store.
  if (btype_usestockres) BType_Def_Store = btype_stockresfrmstor;
  AllowAmountChangePermssion = Fsession->user().Check_user_privileges_spec(1, BType_ID, 14);
  // A bill of an exchange type is handled as outgoing, so checks for -1 apply to it as well.
  if (FIsExchange) BType_iO = -1;
  if (!o.AutoPostPosBills && !btype_refbills.empty()) {
    // The origin list is the stored comma text of quoted ids; it reaches SQL only as integers.
    const std::string ids = QuotedIdListAsSql(btype_refbills);
    // One hit is enough, hence the limit. A list without usable ids becomes "-1", and the default
    // of 0 means nothing was found.
    Variant v = Fsession->Connection().RunSelect("select id from pos where Out_Bill in (" + ids +
                                                 ") or Return_Bill in (" + ids + ") limit 1 ",
                                                 Variant(0));
    BType_RefShowPosBills = v.ToInt64() != 0;
    // Origins that come from a point of sale rule out several references on one bill.
    if (BType_RefShowPosBills) BType_refmultiref = false;
  }
  return false;
}

// True for goods bought and for such goods sent back: direction 1 without the return flag, or -1
// with it. A sale (-1, no return) and a returned sale (1, return) give false. With CheckAvg the
// type must also affect the average cost.
bool TDC_bill_type::CheckIFBillTypeIsBuyORReturnBuy(int Fld_BtInout, bool Fld_BWorkAsReturn, bool BtypeEffectAVg,
                                                    bool CheckAvg) {
  bool buy_side = (Fld_BtInout == 1 && !Fld_BWorkAsReturn) || (Fld_BtInout == -1 && Fld_BWorkAsReturn);
  return buy_side && (!CheckAvg || BtypeEffectAVg);
}

bool TDC_bill_type::CheckTypeInNumList(int AId) const {
  // The quotes are part of the search, so id 3 is found in "3","5" but not in "13".
  return btype_billnumberingtype.find("\"" + std::to_string(AId) + "\"") != std::string::npos;
}

// Asks whether some type names this one among its origin bills. The id is searched for with its
// double quotes, as in CheckTypeInNumList, so 3 does not match 13.
bool TDC_bill_type::HaveSubBills() const {
  const std::string quoted = SqlQuotedStr("\"" + std::to_string(BType_ID) + "\"");
  Variant v = Fsession->Connection().RunSelect(
      "select btype_id from bill_type where locate(" + quoted + ",bill_type.btype_refbills)<>0 limit 1", Variant(0));
  return v.ToInt64() > 0;
}

// Throws on the first setting that cannot stand, with a code of its own for each case. SaveData
// calls it before it changes or writes anything.
void TDC_bill_type::CheckBeforeSave() const {
  if (BType_SendEmail && TrimView(BType_EmailReceivers).empty())
    throw EAccountException::CreateErrCode(BillTerm(*Fsession, 2880) + " " + BillTerm(*Fsession, 162), 12001);
  if (BType_SendEmail && BType_EmailTemplateId == 0)
    throw EAccountException::CreateErrCode(BillTerm(*Fsession, 2880) + " " + BillTerm(*Fsession, 1261), 12002);
  // A type may not name itself as its reservation type; 0 means that none is chosen.
  if (btype_stockresbtypeid != 0 && btype_stockresbtypeid == BType_ID)
    throw EAccountException::CreateErrCode(BillTerm(*Fsession, 8455) + " (" + BillTerm(*Fsession, 1524) + ")", 12003);
}

// Builds the insert and the update from one column list, so both write the same settings. They
// differ in the columns written once at creation and in the final condition.
std::string TDC_bill_type::SaveStatement(bool insert) const {
  // A null id lets the database number the new row.
  std::string s = insert ? "insert bill_type set BType_ID=null," : "update bill_type set ";
  s += " BType_Name = " + SqlText(BType_Name);
  if (insert) {
    s += ",BType_order = " + std::to_string(BType_order);
    s += ",BType_UID = " + std::to_string(BType_UID);
    s += ",BType_Create_Date = " + SqlDateStr(BType_Create_Date, true);
    s += ",btype_uuid=" + SqlUuid(btype_uuid);
  }
  // Skips what was written above or must not be written here; otherwise a column would be assigned
  // twice, or an update would set the id.
  for (const Column& c : kColumns) {
    if (c.insert_only || std::string_view(c.name) == "BType_ID" || std::string_view(c.name) == "BType_Name")
      continue;
    s += std::string(",") + c.name + "=" + ColumnLiteral(*this, c);
  }
  const TDC_PaymentCondition& pc = *payment_condition_;
  // The same six columns that LoadBillType reads into the payment condition; a change to one side
  // needs the other.
  s += ",BType_pc_type=" + std::to_string(pc.pc_type);
  s += ",BType_pc_count=" + std::to_string(pc.pc_count);
  s += ",BType_pc_datetype=" + std::to_string(pc.pc_datetype);
  s += ",BType_pc_disdayscount=" + SqlText(pc.pc_daycount);
  s += ",BType_pc_disper=" + SqlText(pc.pc_disper);
  s += ",BType_pc_disval=" + SqlText(pc.pc_disval);
  if (!insert) s += " where  BType_ID=" + std::to_string(BType_ID);
  return s + " ;commit";
}

bool TDC_bill_type::SaveData(OPerationMode mode) {
  CheckBeforeSave();
  // Only outgoing types can keep the exchange setting.
  if (BType_iO != -1) BType_exchange = false;
  // Automatic linking has nothing to link to without origin bills.
  if (btype_refbills.empty()) BType_RefAutoLink = false;
  Tconnection& c = Fsession->Connection();
  // A type with id 0 is inserted whatever the mode says, since there is no row to update.
  const bool update = mode != MyInsert && BType_ID != 0;
  // The type, its numbering group and the user's right to it are one write; a failure leaves
  // the object as it was.
  const int old_id = BType_ID, old_start = BType_startbillid;
  const std::string old_group = btype_billnumberingtype;
  try {
    TTransactionScope scope(c);
    std::string previous_group;
    // The old group has to be read before the update replaces it; KeepNumberingGroups needs it to
    // release the former members.
    if (update)
      previous_group =
          c.RunSelect("select btype_billnumberingtype from bill_type where BType_ID=" + std::to_string(BType_ID),
                      Variant("")).ToString();
    // A new type gets its id here, and the grouping and the rights below depend on it.
    BType_ID = static_cast<int>(c.ExecuteInsert(SaveStatement(!update), update ? BType_ID : 0, true));
    KeepNumberingGroups(previous_group);
    // Gives the user a right to the new type; an update leaves the rights alone.
    if (!update) AddIdToPermission_details(Fsession->user(), 1, BType_ID);
    scope.Commit();
  } catch (...) {
    BType_ID = old_id, BType_startbillid = old_start, btype_billnumberingtype = old_group;
    throw;
  }
  // Runs after the commit, so the reloaded rights include the new type.
  if (!update) Fsession->user().GetUserTypesPermissions();
  // Types held in the cache may now be out of date, including group members that this save
  // changed.
  ClearBillTypeCache();
  return BType_ID != 0;
}

// Makes a numbering group consistent: its members end with the same list and the same start id,
// and groups they leave are dissolved. If type 7 joins 5, and 5 was grouped with 9, then 5 and 9
// are emptied first and 5 and 7 get the new list, so 9 is left without a group. It runs inside
// SaveData's transaction, after the row itself is written.
void TDC_bill_type::KeepNumberingGroups(const std::string& previous_group) {
  Tconnection& c = Fsession->Connection();
  auto empty_groups = [&](const std::string& group_text) {
    c.RunCommand("update bill_type set btype_billnumberingtype='' where BType_ID in (" +
                 QuotedIdListAsSql(group_text) + ")");
  };
  // The former group is dissolved for its other members too, even when this type has no group any
  // more and the method ends at the next line.
  if (!previous_group.empty()) empty_groups(previous_group);
  if (btype_billnumberingtype.empty()) return;
  const std::string own = "\"" + std::to_string(BType_ID) + "\"";
  // The user may list only the partners, so the type's own id is added when it is absent: "4","5"
  // saved for type 7 becomes "4","5","7".
  if (!InCommaTextCI(btype_billnumberingtype, std::to_string(BType_ID))) btype_billnumberingtype += "," + own;
  const std::string ids = QuotedIdListAsSql(btype_billnumberingtype);
  // Collects the groups the new members still belong to. The lists are joined by commas, so the
  // result reads as one longer id list.
  std::string others =
      c.RunSelect("select group_concat(btype_billnumberingtype) from `bill_type` where btype_billnumberingtype<>'' "
                  "and  BType_ID in (" + ids + ") ",
                  Variant("")).ToString();
  // Has to come before the final update, which fills the new members' rows again.
  if (!others.empty()) empty_groups(others);
  // The highest start id wins, so that no member goes back to a lower one: 120 and 300 give 300
  // for both. The type's own start is included, as its row is already saved.
  int64_t start = c.RunSelect("select max(BType_startbillid) from bill_type where BType_ID in (" + ids + ")",
                              Variant(0)).ToInt64();
  // Keeps the object in line with the value that the update writes to its row.
  BType_startbillid = static_cast<int>(start);
  c.RunCommand("update bill_type set btype_billnumberingtype=" + SqlText(btype_billnumberingtype) +
               ",BType_startbillid=" + std::to_string(start) + " where BType_ID in (" + ids + ")");
}

}  // namespace quenda
