// The bill line: construction, copy, compare, loading from a stored row, warnings, components
// and the small setters of names and texts.
#include "bills/model/bill_detail.h"

#include <cmath>

#include "common/numbers.h"

#include "bills/model/bill.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/bill_session_p.h"
#include "bills/model/calc_suspension_p.h"
#include "bills/model/line_errors.h"
#include "bills/model/other_accounts.h"
#include "masterdata/custom_fields/custom_field.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "session/base/session.h"
#include "stock/service/stor_functions.h"

namespace quenda {

// ---- TDC_CustomBillDetails --------------------------------------------------------------------

TDC_CustomBillDetails::TDC_CustomBillDetails(Tu_session& session, const TCustomFields& MatCustomField)
    : MatCustomFieldsVal(std::make_unique<TCustomFieldsVal>(&MatCustomField)),
      BdDetailsFieldsVal(std::make_unique<TCustomFieldsVal>()),
      Fsession(&session) {
  // The value set gets one slot per definition of the item's custom fields, a step done once here
  // because Clear leaves its length and contents alone.
  MatCustomFieldsVal->SetLength(MatCustomField.Count());
  TDC_CustomBillDetails::Clear();
}

// Defaulted here and not in the header, because the header only forward-declares TCustomFieldsVal
// and unique_ptr needs the complete type to delete it.
TDC_CustomBillDetails::~TDC_CustomBillDetails() = default;

// Not virtual: TDc_bill_detail hides it with its own Clear and calls this one by its qualified
// name. The two custom-field value sets are not touched, so the derived Clear can fill in defaults
// for the line's set before it calls this.
void TDC_CustomBillDetails::Clear() {
  Material_Class_ID = Material_ID = 0;
  Material_Code.clear();
  Material_AName.clear();
  Material_EName.clear();
  Statistics_Unit.clear();
  Material_HasExpiredDate = false;
  Material_Min = Material_Max = 0;
  material_hassn = material_sn_forceonin = material_sn_forceonout = false;
  material_forcecolor = material_forcesize = material_forcesource = material_forcepercent = false;
  Mat_VatUsePercent = mat_usevat = false;
  bd_delvstor = bd_delvtostor = 0;
  Material_Gift = Material_Gift_Num = Material_pointG = Material_Point = 0;
  Mat_MesureType = 0;
  mat_index = -1;
  bd_Notes.clear();
  Ut_Sell_Price = Ut_BuyPrice = Ut_HG_Price = Ut_G_Price = Ut_Dis_Price = Ut_Exp_Price = 0;
  cur_id = 0;
  Cur_Equal = 0;
  Stor_Balance = 0;
  Fbd_dicountper = FMatDiscount = FMatDiscount2 = Fbd_dicountper2 = FMatAdd = FMatAddPer = 0;
  Fbd_insurper = Fbd_insurval = 0;
  FStor_Id = FToStor_Id = 0;
  FStor_Name.clear();
  FToStor_Name.clear();
  FPrice = 0;
  FCalcUt_id = 0;
  FUt_Name.clear();
  FUt_Count = 0;
  Fm_length = Fm_width = Fm_height = Fm_count = 0;
  for (std::string& c : FMat_col) c.clear();
  FColorid = FSizeid = FSourceid = FPercentid = 0;
  Fcolor.clear();
  Fsize.clear();
  Fsource.clear();
  Fpercent.clear();
  Fbd_ccid = FMat_serviceId = 0;
  FRefId.clear();
  FAcc_Notes.clear();
  FExpire_Date = TDateTime();
  Fm_sn.clear();
  FUnit_ID = 0;
  FUt_Equal = 0;
  FMaterial_BarCode.clear();
  FStatistics_Amount = 0;
  Fbd_sellprice = 0;
  Fbd_pofferid = 0;
  Fbd_pofferValue = Fbd_pofferPercent = Fbd_pofferGift = 0;
}

// Fbd_sellprice is left out on purpose of the rule that only an item with serials holds one; the
// derived Assgin passes it through DoSetbd_sellprice once material_hassn has been copied here.
void TDC_CustomBillDetails::Assgin(const TDC_CustomBillDetails& f) {
  Material_Class_ID = f.Material_Class_ID;
  Material_ID = f.Material_ID;
  Material_Code = f.Material_Code;
  Material_AName = f.Material_AName;
  Material_EName = f.Material_EName;
  Statistics_Unit = f.Statistics_Unit;
  Material_HasExpiredDate = f.Material_HasExpiredDate;
  Material_Min = f.Material_Min;
  Material_Max = f.Material_Max;
  material_hassn = f.material_hassn;
  material_sn_forceonin = f.material_sn_forceonin;
  material_sn_forceonout = f.material_sn_forceonout;
  material_forcecolor = f.material_forcecolor;
  material_forcesize = f.material_forcesize;
  material_forcesource = f.material_forcesource;
  material_forcepercent = f.material_forcepercent;
  Mat_VatUsePercent = f.Mat_VatUsePercent;
  mat_usevat = f.mat_usevat;
  bd_delvstor = f.bd_delvstor;
  bd_delvtostor = f.bd_delvtostor;
  Material_Gift = f.Material_Gift;
  Material_Gift_Num = f.Material_Gift_Num;
  Material_pointG = f.Material_pointG;
  Material_Point = f.Material_Point;
  Mat_MesureType = f.Mat_MesureType;
  mat_index = f.mat_index;
  bd_Notes = f.bd_Notes;
  Ut_Sell_Price = f.Ut_Sell_Price;
  Ut_BuyPrice = f.Ut_BuyPrice;
  Ut_HG_Price = f.Ut_HG_Price;
  Ut_G_Price = f.Ut_G_Price;
  Ut_Dis_Price = f.Ut_Dis_Price;
  Ut_Exp_Price = f.Ut_Exp_Price;
  cur_id = f.cur_id;
  Cur_Equal = f.Cur_Equal;
  Stor_Balance = f.Stor_Balance;
  MatCustomFieldsVal->Assign(*f.MatCustomFieldsVal);
  // An empty source set is skipped, so the target keeps the slots and defaults that its own Clear
  // gave it.
  if (f.BdDetailsFieldsVal->Count() > 0) BdDetailsFieldsVal->Assign(*f.BdDetailsFieldsVal);
  Fbd_dicountper = f.Fbd_dicountper;
  FMatDiscount = f.FMatDiscount;
  FMatDiscount2 = f.FMatDiscount2;
  Fbd_dicountper2 = f.Fbd_dicountper2;
  FMatAdd = f.FMatAdd;
  FMatAddPer = f.FMatAddPer;
  Fbd_insurper = f.Fbd_insurper;
  Fbd_insurval = f.Fbd_insurval;
  FStor_Id = f.FStor_Id;
  FStor_Name = f.FStor_Name;
  FToStor_Id = f.FToStor_Id;
  FToStor_Name = f.FToStor_Name;
  FPrice = f.FPrice;
  FCalcUt_id = f.FCalcUt_id;
  FUt_Name = f.FUt_Name;
  FUt_Count = f.FUt_Count;
  Fm_length = f.Fm_length;
  Fm_width = f.Fm_width;
  Fm_height = f.Fm_height;
  Fm_count = f.Fm_count;
  for (int i = 0; i < 6; ++i) FMat_col[i] = f.FMat_col[i];
  FColorid = f.FColorid;
  FSizeid = f.FSizeid;
  FSourceid = f.FSourceid;
  FPercentid = f.FPercentid;
  Fcolor = f.Fcolor;
  Fsize = f.Fsize;
  Fsource = f.Fsource;
  Fpercent = f.Fpercent;
  Fbd_ccid = f.Fbd_ccid;
  FMat_serviceId = f.FMat_serviceId;
  FRefId = f.FRefId;
  FAcc_Notes = f.FAcc_Notes;
  FExpire_Date = f.FExpire_Date;
  Fm_sn = f.Fm_sn;
  FUnit_ID = f.FUnit_ID;
  FUt_Equal = f.FUt_Equal;
  FMaterial_BarCode = f.FMaterial_BarCode;
  FStatistics_Amount = f.FStatistics_Amount;
  Fbd_pofferid = f.Fbd_pofferid;
  Fbd_pofferValue = f.Fbd_pofferValue;
  Fbd_pofferPercent = f.Fbd_pofferPercent;
  Fbd_pofferGift = f.Fbd_pofferGift;
}

// One free unit for every 10 sold gives 1 / 10 = 0.1. With Material_Gift_Num at 0 the divisor
// counts as 1, and the result is Material_Gift itself.
double TDC_CustomBillDetails::GetMGiftPercent() const {
  return BillRound(*Fsession, Material_Gift / NonZeroDivisor(Material_Gift_Num), ftExtendRound);
}

// ---- TDc_bill_detail: construction and identity -----------------------------------------------

TDc_bill_detail::TDc_bill_detail(Tu_session& session, TDc_bill_detailsList* ParentList, TDc_bill& Bill)
    : TDC_CustomBillDetails(session, Bill.MatCustomField()), FBill(&Bill), FParentList(ParentList) {
  // The two line lists and the accounts list must exist before Clear runs, as it dereferences all
  // three without a test.
  ProcessDetails = std::make_unique<TDc_bill_detailsList>(session, Bill);
  SnList = std::make_unique<TDc_bill_detailsList>(session, Bill);
  ProcessAccounts = std::make_unique<TDC_ProcessAccountsList>(this);
  Clear();
  FEnabelEvent = false;
}

// The components go first, while the accounts, the serial group and the rest of the line still
// exist. Left to the language, the members would go in reverse order of declaration, with the
// components last.
TDc_bill_detail::~TDc_bill_detail() {
  ProcessDetails.reset();
  ProcessAccounts.reset();
  SnList.reset();
}

// The position is looked up on each call, so it follows insertions and deletions in the list. A
// line without a list answers -1.
int TDc_bill_detail::ItemIndex() const { return FParentList ? FParentList->IndexOf(this) : -1; }

// The setters here store the new value first and call this afterwards, so a handler that reads the
// line sees the result. The code may also be sent when nothing was stored, to make a host show the
// old value again.
void TDc_bill_detail::Changed(int code) const { FBill->DoBillEvent(this, code); }


// ---- life cycle ---------------------------------------------------------------------------------

void TDc_bill_detail::Clear() {
  // The components are removed before InitAsNewLine, whose loop then finds none to reset.
  ProcessDetails->Clear(true);
  SnList->Clear(true);
  ProcessAccounts->Clear();
  InitAsNewLine();
  FNetPrice = FTotalPrice = 0;
  Setbd_vatval(0);
  FVatFixedVal = 0;
  Fbd_vatper = 0;
  Fcostprice = Fvatprice = FDelCostPrice = 0;
  FAmount = FMat_Gift = 0;
  Fbd_buynewval = 0;
  FMG_ID = 0;
  FMG_IsGiftItem = FMG_IsGroupItem = false;
  FHaveExpiraionError = false;
  Fbd_Ref_uuid.clear();
  FUser_dicountper = FUser_dicountper2 = 0;
  User_ID = 0;
  Is_Active = true;
  Is_Process = false;
  Process_Id = 0;
  costBuyprice = 0;
  per_level = 0;
  mat_col.clear();
  continuousinv_price = 0;
  Delper = 0;
  ProcessDetAmount = 0;
  ProcessDetType = 0;
  // Must stay ahead of the base Clear, which resets material_hassn and zeroes the price directly.
  // Here a serial item priced at 12 still goes to 0 through the setter and sends code 47;
  // afterwards the value would already be 0 and the setter would return silently.
  DoSetbd_sellprice(false, 0);
  // The base constructor creates this set without definitions, so its length is taken from the
  // bill's line fields before the defaults are written into it.
  BdDetailsFieldsVal->SetLength(FBill->BillDetCustomField().Count());
  FBill->BillDetCustomField().SetCustomFieldsDefaluts(*Fsession, *BdDetailsFieldsVal, false);
  SelectQuestionArr.clear();
  ModifiersArr.clear();
  ModifiersNote.clear();
  FCCName.clear();
  FMatServiceName.clear();
  WarningMsg.clear();
  // Comes last because the steps above still read the item data. The custom-field defaults just
  // written survive it. Without the qualifier this would call itself without end.
  TDC_CustomBillDetails::Clear();
}

void TDc_bill_detail::InitAsNewLine() {
  CheckWarnings(true, true, true);
  // The clock is read once, so the three times of a new line are exactly equal. Each component
  // reads it again in its own call.
  const TDateTime now = Now();
  Create_Date = now;
  Bill_CreateTime = now;
  Bill_DelivTime = now;
  Bill_Detail_ID = 0;
  OldAmount = 0;
  for (int i = 0; i < ProcessDetails->Count(); ++i) ProcessDetails->GetItem(i).InitAsNewLine();
}

// Bill_Detail_ID, Create_Date and OldAmount are not copied, so a copy made into a fresh line still
// counts as new and is not taken for the stored row of its source. The serial group is not copied
// either.
void TDc_bill_detail::Assgin(const TDc_bill_detail& Item, const TOnAssginBdetPro& AOnAssginBdetPro) {
  TDC_CustomBillDetails::Assgin(Item);
  Store_From_ID = Item.Store_From_ID;
  Store_To_ID = Item.Store_To_ID;
  FNetPrice = Item.FNetPrice;
  FTotalPrice = Item.FTotalPrice;
  User_ID = Item.User_ID;
  Is_Active = Item.Is_Active;
  Is_Process = Item.Is_Process;
  Process_Id = Item.Process_Id;
  FAmount = Item.FAmount;
  FMat_Gift = Item.FMat_Gift;
  Bill_CreateTime = Item.Bill_CreateTime;
  Bill_DelivTime = Item.Bill_DelivTime;
  Fcostprice = Item.Fcostprice;
  FDelCostPrice = Item.FDelCostPrice;
  Fbd_Ref_uuid = Item.Fbd_Ref_uuid;
  costBuyprice = Item.costBuyprice;
  per_level = Item.per_level;
  mat_col = Item.mat_col;
  Fbd_vatper = Item.Fbd_vatper;
  Fbd_buynewval = Item.Fbd_buynewval;
  continuousinv_price = Item.continuousinv_price;
  // Relies on the base Assgin above having copied material_hassn: for an item without serials the
  // setter stores nothing.
  DoSetbd_sellprice(false, Item.Fbd_sellprice);
  FMatServiceName = Item.FMatServiceName;
  ProcessDetAmount = Item.ProcessDetAmount;
  ProcessParent = Item.ProcessParent;
  Delper = Item.Delper;
  FMG_ID = Item.FMG_ID;
  FMG_IsGiftItem = Item.FMG_IsGiftItem;
  FMG_IsGroupItem = Item.FMG_IsGroupItem;
  FISGroup = Item.FISGroup;
  FHaveGroupOffer = Item.FHaveGroupOffer;
  FOrginalDIscount = Item.FOrginalDIscount;
  // Item must be another line, since this would otherwise empty the very components that the loop
  // is about to copy.
  ProcessDetails->Clear(true);
  for (int i = 0; i < Item.ProcessDetails->Count(); ++i) {
    TDc_bill_detail* component = ProcessDetails->CreateBillDetail();
    // Holds the new component while it is being filled, so that an exception in the nested copy
    // deletes it. It is let go only just before AddProcessDetail puts it in the list. The nested
    // call copies components of components in the same way.
    std::unique_ptr<TDc_bill_detail> owned(component);
    component->Assgin(Item.ProcessDetails->GetItem(i), AOnAssginBdetPro);
    owned.release();
    AddProcessDetail(*component);
  }
  // Runs when the components are in place but before the accounts are copied. As the loop passes
  // the callback down, it is called for the components before their parent line. The default
  // argument is an empty function, hence the test.
  if (AOnAssginBdetPro) AOnAssginBdetPro(Item, *this);
  ProcessAccounts->Assgin(*Item.ProcessAccounts);
}

TDc_bill_detail* TDc_bill_detail::duplicate(bool ExecuteAddEvent) {
  if (!FParentList) return nullptr;
  TDc_bill_detail* copy = nullptr;
  // Stays in force until the method returns, so the copy, the insertion and the event below all
  // happen while the bill's calculation is suspended. The new line is declared after it and is
  // therefore destroyed first if something throws.
  TCalcSuspension suspended(*FBill);
  std::unique_ptr<TDc_bill_detail> line(FParentList->CreateBillDetail());
  line->Assgin(*this);
  copy = &FParentList->Add(line.release(), false, this);
  // The sender is the source line and not the copy; a handler finds the new line through the list.
  if (ExecuteAddEvent) FBill->DoBillEvent(this, 41);
  return copy;
}

// Numbers are compared exactly, without rounding: prices of 0.3 and 0.1 + 0.2 differ in floating
// point and keep two lines apart. The cheap comparisons come first, and the custom fields are
// reached only when all else agrees.
bool TDc_bill_detail::Compare(const TDc_bill_detail& v) const {
  // Tells only whether a delivery time is set. Lines due at 10:00 and 14:00 still match, while a
  // line with a time and one without do not. Zero or a year before 1991 counts as not set.
  auto deliv_set = [](TDateTime t) { return t.Value() != 0 && t.Date().year >= 1991; };
  if (Material_ID != v.Material_ID || bd_delvstor != v.bd_delvstor || bd_delvtostor != v.bd_delvtostor ||
      Fbd_insurper != v.Fbd_insurper || FVatFixedVal != v.FVatFixedVal || Fbd_vatper != v.Fbd_vatper ||
      Fbd_buynewval != v.Fbd_buynewval || Fbd_pofferid != v.Fbd_pofferid)
    return false;
  if (Fbd_dicountper != v.Fbd_dicountper || FMatAddPer != v.FMatAddPer || FStor_Id != v.FStor_Id ||
      FToStor_Id != v.FToStor_Id || FPrice != v.FPrice || FCalcUt_id != v.FCalcUt_id || Fm_length != v.Fm_length ||
      Fm_width != v.Fm_width || Fm_height != v.Fm_height || Fm_count != v.Fm_count)
    return false;
  for (int i = 0; i < 6; ++i)
    if (FMat_col[i] != v.FMat_col[i]) return false;
  if (FColorid != v.FColorid || FSizeid != v.FSizeid || FSourceid != v.FSourceid || FPercentid != v.FPercentid ||
      Fbd_ccid != v.Fbd_ccid || FMat_serviceId != v.FMat_serviceId || FRefId != v.FRefId ||
      FAcc_Notes != v.FAcc_Notes)
    return false;
  if (FExpire_Date != v.FExpire_Date || Fm_sn != v.Fm_sn || FUnit_ID != v.FUnit_ID ||
      Fbd_sellprice != v.Fbd_sellprice || Fbd_Ref_uuid != v.Fbd_Ref_uuid)
    return false;
  // Components are compared by their number alone. A line with a serial group matches nothing, not
  // even itself, because both groups must be empty.
  if (ProcessDetails->Count() != v.ProcessDetails->Count() || SnList->Count() != 0 || v.SnList->Count() != 0)
    return false;
  if (deliv_set(Bill_DelivTime) != deliv_set(v.Bill_DelivTime)) return false;
  return BdDetailsFieldsVal->Compare(*v.BdDetailsFieldsVal);
}

// Takes the columns as they are and works out the totals at the end, since the row carries none.
// Item names, unit name and the flags such as material_hassn are not in the row and have to come
// from elsewhere.
void TDc_bill_detail::SetBDval(const TBillDetailRow& r) {
  Bill_Detail_ID = r.Bill_Detail_ID;
  Material_ID = r.Process_Material_ID;
  FPrice = r.Price;
  User_ID = r.User_ID;
  Is_Active = r.Is_Active;
  Create_Date = r.Create_Date;
  FAcc_Notes = r.Acc_Notes;
  Is_Process = r.Is_Process;
  Process_Id = r.Process_Id;
  FAmount = r.Amount;
  Store_From_ID = r.Store_From_ID;
  Store_To_ID = r.Store_To_ID;
  FExpire_Date = r.Expire_Date;
  FUnit_ID = r.Unit_ID;
  FStatistics_Amount = r.Statistics_Amount;
  FMat_Gift = r.Mat_Gift;
  Bill_CreateTime = r.Bill_CreateTime;
  Bill_DelivTime = r.Bill_DelivTime;
  Fm_sn = r.m_sn;
  Fm_length = r.m_length;
  Fm_width = r.m_width;
  Fm_height = r.m_height;
  Fm_count = r.m_count;
  FMat_serviceId = r.Matserv_id;
  FMatDiscount = r.MatDiscount;
  Fcostprice = r.costprice;
  costBuyprice = r.costBuyprice;
  per_level = r.per_level;
  FCalcUt_id = r.CalcUt_id;
  mat_col = r.mat_col;
  FRefId = r.RefId;
  FColorid = r.bd_colorid;
  FSizeid = r.bd_sizeid;
  FSourceid = r.bd_Sourceid;
  FPercentid = r.bd_percentid;
  Fbd_vatper = r.bd_vatper;
  Setbd_vatval(r.bd_vatval);
  Fbd_dicountper = r.bd_dicountper;
  FMatDiscount2 = r.MatDiscount2;
  Fbd_dicountper2 = r.bd_dicountper2;
  Fbd_insurper = r.bd_insurper;
  Fbd_insurval = r.bd_insurval;
  Fbd_buynewval = r.bd_buynewval;
  Fbd_ccid = r.bd_ccid;
  bd_delvstor = r.bd_delvstor;
  continuousinv_price = r.continuousinv_price;
  bd_delvtostor = r.bd_delvtostor;
  // Takes effect only if the item data with material_hassn is already on the line; otherwise the
  // stored price is dropped.
  DoSetbd_sellprice(false, r.bd_sellprice);
  FUt_Equal = r.Ut_Equal;
  Fbd_pofferid = r.bd_pofferid;
  Fbd_pofferValue = r.bd_pofferValue;
  Fbd_pofferPercent = r.bd_pofferPercent;
  Fbd_pofferGift = r.bd_pofferGift;
  cur_id = r.Mat_CurId;
  // Needs the amount, the unit factor and the price from above. An Amount of 24 base units with
  // Ut_Equal 12 and a Price of 5 is 2 units, so the total is 10.
  CalcTotalPrice();
  // The row holds the addition as a value, while the line also keeps it as a percentage of the
  // total, so the total has to be known first: 10 on a total of 200 is 5 %. The second calculation
  // then runs with the addition in place.
  if (r.MatAdd != 0) {
    DoSetMatAdd(r.MatAdd);
    CalcTotalPrice();
  }
}

void TDc_bill_detail::SetBdDetailsFieldsVal(const std::string& AVal, const std::string& ACardValue, int AIndex) {
  const TCustomFields& fields = FBill->BillDetCustomField();
  // An index outside the bill's definitions is ignored without an error or an event.
  if (AIndex < 0 || AIndex >= fields.Count()) return;
  // The set can be shorter than the definitions, so it is lengthened before the write. It is never
  // shortened here.
  if (BdDetailsFieldsVal->Count() < fields.Count()) BdDetailsFieldsVal->SetLength(fields.Count());
  // A card field gets ACardValue as its value with AVal passed alongside; for other fields AVal is
  // the value and ACardValue is ignored.
  if (fields[AIndex].IsCardField()) fields.SetFieldVal(AIndex, ACardValue, AVal, *BdDetailsFieldsVal);
  else fields.SetFieldVal(AIndex, AVal, "", *BdDetailsFieldsVal);
  // Runs for every index in range, even if the value is the same as before, as nothing is
  // compared.
  ApplyCalcEquation();
}

// ---- warnings ------------------------------------------------------------------------------------

void TDc_bill_detail::AddLineError(int AError_Group, int AError_Code, const std::string& AErrorText) {
  // The errors belong to the list, so for a line without one the error is dropped.
  if (FParentList) FParentList->ErrorList().SetLineError(AError_Group, AError_Code, *this, AErrorText);
}

void TDc_bill_detail::CheckWarnings(bool ACheckStock, bool ACheckPriceAmt, bool ACheckExpiry) {
  // Leaving here neither adds nor removes anything, so errors recorded earlier stay until a later
  // check is allowed to run.
  if (!FBill->EnableWarnings() || FBill->ReftransFer || FBill->LoadBillMod()) return;
  if (!FParentList || !FParentList->EnabelEvent()) return;
  TBillDetailsErrorList& errors = FParentList->ErrorList();
  // True means that the check passed, and only then is the line's entry in group 1 removed; on
  // false this method adds nothing itself. Group 2 below works alike. A check that was not asked
  // for is not run at all.
  if (ACheckStock && FBill->CheckNegativeMatAmt(false, false, this, true, false)) errors.DeleteBillDetails(this, 1);
  if (ACheckPriceAmt && FBill->CheckMatPriceAmt(this)) errors.DeleteBillDetails(this, 2);
  if (ACheckExpiry) {
    // Expiry is not worked out here: the flag must have been set through SetHaveExpiraionError
    // beforehand. Unlike the other two groups, this one records its error directly.
    if (FHaveExpiraionError) AddLineError(3, 1352, BillTerm(*Fsession, 3195));
    else errors.DeleteBillDetails(this, 3);
  }
}

// ---- stores, names and free texts ------------------------------------------------------------------

int TDc_bill_detail::Stor_Id() const { return FStor_Id != 0 ? FStor_Id : FBill->StorId(); }

// An own store of 0 means that the line follows the bill: with 0 here and 7 on the bill the answer
// is 7, and it changes along with the bill. OwnToStor_Id gives the raw value.
int TDc_bill_detail::ToStor_Id() const { return FToStor_Id != 0 ? FToStor_Id : FBill->ToStorId(); }

void TDc_bill_detail::SetOwnStores(int stor, const std::string& stor_name, int to_stor,
                                   const std::string& to_stor_name) {
  // Plain storage without checks, events or a stock warning. An id of 0 puts the line back on the
  // bill's store.
  FStor_Id = stor;
  FStor_Name = stor_name;
  FToStor_Id = to_stor;
  FToStor_Name = to_stor_name;
}

void TDc_bill_detail::SetCcName() {
  // The name is a cached copy for the line's own cost centre or else the bill's, so this has to be
  // called again when either changes. No cost centre or no store functions gives an empty name.
  const int cc = Fbd_ccid != 0 ? Fbd_ccid : FBill->CC_ID();
  const TBc_StorFunctions* stor = Fsession->StorFunctions();
  FCCName = cc != 0 && stor ? stor->GetCostCenterName(cc) : std::string();
}

// The quantity is held in base units and does not change here, but its reading in units does: 24
// base units are 2 units at factor 12 and 4 at factor 6. The totals are not recalculated.
void TDc_bill_detail::SetUnit(int unit_id, double ut_equal_value, const std::string& unit_name) {
  FUnit_ID = unit_id;
  FUt_Equal = ut_equal_value;
  FUt_Name = unit_name;
}

void TDc_bill_detail::SetUt_Name(const std::string& v) {
  // Returning on an equal value also ends the round trip when a host writes the text back while
  // handling the event. The other text setters do the same.
  if (v == FUt_Name) return;
  FUt_Name = v;
  Changed(18);
}

void TDc_bill_detail::SetMat_col(int i, const std::string& v) {
  // Columns are counted from 1 and stored from 0: column 3 is FMat_col[2] and sends code 27. Codes
  // 25 to 30 thus belong to columns 1 to 6, and any other number is ignored.
  if (i < 1 || i > 6 || FMat_col[i - 1] == v) return;
  FMat_col[i - 1] = v;
  // Comes before the event, so that a handler already finds the error list up to date.
  CheckWarnings(true, false, false);
  Changed(24 + i);
}

void TDc_bill_detail::SetRefId(const std::string& v) {
  if (v == FRefId) return;
  FRefId = v;
  Changed(37);
}

void TDc_bill_detail::SetAcc_Notes(const std::string& v) {
  if (v == FAcc_Notes) return;
  FAcc_Notes = v;
  Changed(38);
}

void TDc_bill_detail::SetMaterial_BarCode(const std::string& v) {
  if (v == FMaterial_BarCode) return;
  FMaterial_BarCode = v;
  Changed(45);
}

void TDc_bill_detail::DoSetbd_sellprice(bool checkAuto, double x) {
  if (x == Fbd_sellprice) return;
  // With checkAuto false the lookup is skipped, which is how Clear, Assgin and SetBDval store a
  // price as given. For an item without serials a price of 15 is refused, the old one stays and
  // the code below is still sent.
  if (material_hassn && (!checkAuto || !CheckIfAutoBringSellPr())) Fbd_sellprice = x;
  Changed(47);
}

// The id and its three values are written together, without an event or recalculation. Compare
// looks at the id alone.
void TDc_bill_detail::SetPosOffer(int id, double value, double percent, double gift) {
  Fbd_pofferid = id;
  Fbd_pofferValue = value;
  Fbd_pofferPercent = percent;
  Fbd_pofferGift = gift;
}

// Ids and names are stored as given, and nothing tests that they belong together. Compare goes by
// the ids, so a different name alone does not keep two lines apart.
void TDc_bill_detail::SetSpecification(int colorid, const std::string& color_name, int sizeid,
                                       const std::string& size_name, int sourceid, const std::string& source_name,
                                       int percentid, const std::string& percent_name) {
  FColorid = colorid;
  Fcolor = color_name;
  FSizeid = sizeid;
  Fsize = size_name;
  FSourceid = sourceid;
  Fsource = source_name;
  FPercentid = percentid;
  Fpercent = percent_name;
}

}  // namespace quenda
