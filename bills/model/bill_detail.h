// One line of a bill: an item (or service) in a unit with quantity, gift quantity, price, two
// line discounts and an addition, VAT, insurance share, stores, expiry date, serial number,
// specifications, dimensions, six free columns, custom-field values and, for an assembled
// item, its component lines. TDC_CustomBillDetails holds the item and unit data that the item
// lookup shares; TDc_bill_detail is the bill line.
//
// What callers may rely on:
// - A line belongs to one bill and one line list (the bill's lines, another line's components
//   or its serial group). It is silent until its list adds it; from then on every change is
//   sent as a bill event with the line as sender and the change code (1 store ... 49 VAT
//   value), and the bill is recalculated once per outermost change.
// - Quantities are kept in base units of the item; the Unit... properties convert by ut_equal.
// - The invariants: TotalPrice = UnitAmount x Price; discount 1 = TotalPrice x bd_dicountper %;
//   discount 2 = (TotalPrice - discount 1) x bd_dicountper2 %; addition = TotalPrice x
//   MatAddPer %; NetPrice = TotalPrice - discount 1 + addition (- discount 2 with the option
//   EnableBillDbDiscount). Every division by a quantity or total treats 0 as 1.
// - Checked setters (the property setters) test the bill's permissions and offers; a refusal
//   keeps the value and sends its change code again, so that a host shows the old value. An
//   unchanged value sends nothing. The DoSet... setters store without checks.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <boost/json/fwd.hpp>

#include "common/datetime.h"
#include "bills/model/bill_records.h"
#include "core/types/arrays.h"

namespace quenda {

class Tu_session;
class TDc_bill;
struct Mat_Amt;
struct TStockKey;
using TMatDividArr = std::vector<Mat_Amt>;
class TDc_bill_detailsList;
class TDC_ProcessAccountsList;
class TCustomFields;
class TCustomFieldsVal;
class SqlLines;

// The stored values of one line row, in the order of the row (SetBDval and the list's Add).
struct TBillDetailRow {
  int Bill_Detail_ID = 0;
  int Process_Material_ID = 0;
  double Price = 0;
  int User_ID = 0;
  bool Is_Active = true;
  TDateTime Create_Date;
  std::string Acc_Notes;
  bool Is_Process = false;
  int Process_Id = 0;
  double Amount = 0;
  int Store_From_ID = 0, Store_To_ID = 0;
  TDateTime Expire_Date;
  int Unit_ID = 0;
  double Statistics_Amount = 0;
  double Mat_Gift = 0;
  TDateTime Bill_CreateTime, Bill_DelivTime;
  std::string m_sn;
  double m_length = 0, m_width = 0, m_height = 0, m_count = 0;
  int Matserv_id = 0;
  double MatDiscount = 0;
  double costprice = 0, costBuyprice = 0;
  int per_level = 0;
  int CalcUt_id = 0;
  std::string mat_col;
  double MatAdd = 0;
  std::string RefId;
  int bd_colorid = 0, bd_sizeid = 0, bd_Sourceid = 0, bd_percentid = 0;
  double bd_vatper = 0, bd_vatval = 0;
  double bd_dicountper = 0, MatDiscount2 = 0, bd_dicountper2 = 0;
  double bd_insurper = 0, bd_insurval = 0;
  double bd_buynewval = 0;
  int bd_ccid = 0;
  int bd_delvstor = 0;
  double continuousinv_price = 0;
  int bd_delvtostor = 0;
  double bd_sellprice = 0;
  double Ut_Equal = 1;
  int bd_pofferid = 0;
  double bd_pofferValue = 0, bd_pofferPercent = 0, bd_pofferGift = 0;
  int Mat_CurId = 0;
};

// A unit of the item as the unit list hands it to the line: id, name, count, barcode, base units
// per unit and the unit prices of kinds 1 (sell), 0 (buy), 2, 3, 18 and 17.
struct TBillMatUnit {
  int Unit_ID = 0;
  std::string Ut_Name;
  int Ut_Count = 0;
  std::string Barcode;
  double Ut_Equal = 1;
  double Ut_Sell_Price = 0, Ut_BuyPrice = 0, Ut_HG_Price = 0, Ut_G_Price = 0, Ut_Dis_Price = 0, Ut_Exp_Price = 0;
};

// The store choices the host shows for a line (one row per store or, in batch mode, per
// store, expiry date and serial), with the available quantity in the line's unit.
struct TBillMatStorList;
struct TBillMatStor {
  const TBillMatStorList* List = nullptr;
  int StorId = 0;
  std::string StorName;
  TDateTime ExpireDate;
  std::string Sn;
  double Available = 0;
};
struct TBillMatStorList {
  std::vector<TBillMatStor> Rows;
  bool BatchMode = false;
};

class TDC_CustomBillDetails {
 public:
  TDC_CustomBillDetails(Tu_session& session, const TCustomFields& MatCustomField);
  virtual ~TDC_CustomBillDetails();
  TDC_CustomBillDetails(const TDC_CustomBillDetails&) = delete;
  TDC_CustomBillDetails& operator=(const TDC_CustomBillDetails&) = delete;

  void Clear();
  // Copies every item and unit value of another line (not the serial sell price); the line's
  // custom-field values only when the source has some.
  void Assgin(const TDC_CustomBillDetails& FrmVal);
  // Free quantity granted per unit sold (Material_Gift / Material_Gift_Num), extended rounding.
  double GetMGiftPercent() const;
  // Takes the unit's id, name, count, factor and prices; true when the unit name changed.
  bool AssginUnit(const TBillMatUnit& BillMatUnit);
  // The names of the specifications the company uses and the item requires, from their ids.
  void LoadMatSpecsName();

  int Material_Class_ID = 0;
  int Material_ID = 0;  // 0: an empty line
  std::string Material_Code;
  std::string Material_AName;
  std::string Material_EName;
  std::string Statistics_Unit;
  bool Material_HasExpiredDate = false;
  double Material_Min = 0, Material_Max = 0;
  bool material_hassn = false, material_sn_forceonin = false, material_sn_forceonout = false;
  bool material_forcecolor = false, material_forcesize = false, material_forcesource = false,
       material_forcepercent = false;
  bool Mat_VatUsePercent = false;  // VAT is a percentage, else a fixed value per base unit
  bool mat_usevat = false;
  int bd_delvstor = 0, bd_delvtostor = 0;
  double Material_Gift = 0, Material_Gift_Num = 0;
  double Material_pointG = 0, Material_Point = 0;
  int Mat_MesureType = 0;
  int mat_index = -1;
  std::string bd_Notes;
  double Ut_Sell_Price = 0, Ut_BuyPrice = 0, Ut_HG_Price = 0, Ut_G_Price = 0, Ut_Dis_Price = 0, Ut_Exp_Price = 0;
  int cur_id = 0;  // currency of the item's prices
  double Cur_Equal = 0;
  std::unique_ptr<TCustomFieldsVal> MatCustomFieldsVal;
  double Stor_Balance = 0;
  std::unique_ptr<TCustomFieldsVal> BdDetailsFieldsVal;

 protected:
  Tu_session* Fsession;
  double Fbd_dicountper = 0, FMatDiscount = 0, FMatDiscount2 = 0, Fbd_dicountper2 = 0;
  double FMatAdd = 0, FMatAddPer = 0;
  double Fbd_insurper = 0, Fbd_insurval = 0;
  int FStor_Id = 0;
  std::string FStor_Name;
  int FToStor_Id = 0;
  std::string FToStor_Name;
  double FPrice = 0;
  int FCalcUt_id = 0;
  std::string FUt_Name;
  int FUt_Count = 0;
  double Fm_length = 0, Fm_width = 0, Fm_height = 0, Fm_count = 0;
  std::string FMat_col[6];
  int FColorid = 0, FSizeid = 0, FSourceid = 0, FPercentid = 0;
  std::string Fcolor, Fsize, Fsource, Fpercent;
  int Fbd_ccid = 0;
  int FMat_serviceId = 0;
  std::string FRefId;
  std::string FAcc_Notes;
  TDateTime FExpire_Date;
  std::string Fm_sn;
  int FUnit_ID = 0;
  double FUt_Equal = 0;
  std::string FMaterial_BarCode;
  double FStatistics_Amount = 0;
  double Fbd_sellprice = 0;
  int Fbd_pofferid = 0;
  double Fbd_pofferValue = 0, Fbd_pofferPercent = 0, Fbd_pofferGift = 0;
};

class TDc_bill_detail : public TDC_CustomBillDetails, public TBillEventSource {
 public:
  TDc_bill_detail(Tu_session& session, TDc_bill_detailsList* ParentList, TDc_bill& Bill);
  ~TDc_bill_detail() override;

  TDc_bill& Bill() const { return *FBill; }
  TDc_bill_detailsList* ParentList() const { return FParentList; }
  int ItemIndex() const;

  // ---- life cycle ------------------------------------------------------------------------
  void Clear();
  // Back to a line of a new bill (times now, no stored id), components included.
  void InitAsNewLine();
  void Assgin(const TDc_bill_detail& Item, const TOnAssginBdetPro& AOnAssginBdetPro = {});
  // A copy appended to the same list; null without a list.
  TDc_bill_detail* duplicate(bool ExecuteAddEvent);
  // The two lines may be merged into one (quantities, gifts and discount values aside).
  bool Compare(const TDc_bill_detail& AVal) const;
  // Fills the line from a stored row without events or checks.
  void SetBDval(const TBillDetailRow& r);
  void SetBdDetailsFieldsVal(const std::string& AVal, const std::string& ACardValue, int AIndex);

  // ---- checks and errors -----------------------------------------------------------------
  void AddLineError(int AError_Group, int AError_Code, const std::string& AErrorText);
  void CheckWarnings(bool ACheckStock, bool ACheckPriceAmt, bool ACheckExpiry);
  bool CanChangeAmount() const;

  // ---- quantities and prices (checked setters) -------------------------------------------
  double Amount() const { return FAmount; }
  void SetAmount(double v);
  double UnitAmount() const;
  void SetUnitAmount(double v);
  double Mat_Gift() const { return FMat_Gift; }
  void SetMat_Gift(double v);
  double UnitGift() const;
  void SetUnitGift(double v);
  double UnitTotalAmount() const { return UnitAmount() + UnitGift(); }
  double TotalAmount() const { return FAmount + FMat_Gift; }
  double Price() const { return FPrice; }
  void SetPrice(double v);
  double TotalPrice() const;
  void SetTotalPrice(double v);
  double TotalGiftPrice() const;
  double MatDiscount() const;
  void SetMatDiscount(double v);
  double bd_dicountper() const { return Fbd_dicountper; }
  void Setbd_dicountper(double v);
  double MatDiscount2() const;
  void SetMatDiscount2(double v);
  double bd_dicountper2() const { return Fbd_dicountper2; }
  void Setbd_dicountper2(double v);
  double MatAdd() const;
  void SetMatAdd(double v);
  double MatAddPer() const { return FMatAddPer; }
  void SetMatAddPer(double v);
  double SingelMatAdd() const;
  double SingelMatDiscount() const;
  double SingelMatDiscount2() const;
  double NetPrice() const;
  void SetNetPrice(double v);
  double costprice() const { return Fcostprice; }
  void Setcostprice(double v);
  double vatprice() const { return Fvatprice; }
  void Setvatprice(double v);
  double DelCostPrice() const { return FDelCostPrice; }
  double bd_buynewval() const { return Fbd_buynewval; }
  void Setbd_buynewval(double v);
  int Mat_serviceId() const { return FMat_serviceId; }
  void SetMat_serviceId(int v);
  const std::string& Mat_ServiceName() const { return FMatServiceName; }
  // The attached service's name, read again for the stored id.
  void SetServiceName();
  double User_dicountper() const { return FUser_dicountper; }
  double User_dicountper2() const { return FUser_dicountper2; }

  // ---- unchecked setters and the recalculation network ------------------------------------
  void DoSetPrice(double x);
  void DoSetAmount(double v);
  void DoSetUnitAmount(double u) { DoSetAmount(CalcUnitVal(u)); }
  void DoSetMat_Gift(double v);
  void DoSetUnitGift(double u) { DoSetMat_Gift(CalcUnitVal(u)); }
  void DoSetMatDiscount(double x);
  void DoSetbd_dicountper(double x);
  void DoSetMatDiscount2(double x);
  void DoSetbd_dicountper2(double x);
  void DoSetMatAdd(double x);
  void DoSetMatAddPer(double x);
  void CalcTotalPrice();
  void CalcDiscountVal();
  void CalcDiscountPer();
  void CalcDiscount2Val();
  void CalcDiscount2Per();
  void CalcAddVal();
  void CalcAddPer();
  void CalcNetPrice();
  void CalcMaterialGifts();
  void CalcBaseMaterialGifts();
  void SetAmount_DB(double Value);
  void SetMat_Gift_DB(double Value);
  // A quantity in the line's unit as base units, extended rounding.
  double CalcUnitVal(double Value) const;

  // ---- default prices, discounts and gifts -----------------------------------------------
  void SetDefaultPrice(bool ASetPriceForConsumedMat);
  void ApplyPriceStrategy(int PStype);
  void CorrectFifo();
  void CorrectFifoAndExpdate();
  void RepriceByStockPrice();
  void SetDefaultDiscount(double InitVar);
  double GetDefaultDiscount(double InitVar, int clientId, double ClientDiscount, bool& IsFixedDiscount) const;
  // The serial, specifications and cost centre of the line for the price lookups.
  TStockKey PriceStockKey() const;
  // The cost of the gift quantity by the gift price kind (option GfPrIndex).
  double GiftTotalPrice() const;

  // ---- point-of-sale item-group offers ---------------------------------------------------
  bool HaveMatOffer() const;
  void LoadMatGroupId();
  bool CancelGroupOffer();
  void ClearGroupOfferGift();
  void RecheckGroupOffer();
  void GetOfferGiftItems(TAvilableOffersArr& AAvilableOffersArr) const;
  int MG_ID() const { return FMG_ID; }
  bool MG_IsGiftItem() const { return FMG_IsGiftItem; }
  bool MG_IsGroupItem() const { return FMG_IsGroupItem; }
  bool ISGroup() const { return FISGroup; }
  bool HaveGroupOffer() const { return FHaveGroupOffer; }
  void SetHaveGroupOffer(bool v) { FHaveGroupOffer = v; }
  double OrginalDIscount() const { return FOrginalDIscount; }

  // ---- values of the calculation and the save --------------------------------------------
  // The basis on which the bill spreads extra costs (bill type BType_calccosttype).
  double CostQuantity() const;
  double DelPercentVal() const;
  void setcontinuousinv_price(double AVal) { continuousinv_price = AVal; }
  // Written by the bill calculation: the unit price on which a delegate's commission counts.
  void SetDelCostPrice(double v) { FDelCostPrice = v; }

  // ---- VAT and insurance -----------------------------------------------------------------
  double bd_vatper() const { return Fbd_vatper; }
  void Setbd_vatper(double x);
  void setbd_vatper_DB(double Value) { DoSetbd_vatper(Value); }
  void DoSetbd_vatper(double x);
  double bd_vatval() const { return Fbd_vatval; }
  void Setbd_vatval(double v);
  void CalcVat(double share);
  void ClearVat();
  double VatFixedVal() const;
  double RawVatFixedVal() const { return FVatFixedVal; }
  double TotalINcVat() const;
  double bd_insurper() const { return Fbd_insurper; }
  double bd_insurval() const { return Fbd_insurval; }
  double bd_insurvat() const { return Fbd_insurval * Fbd_vatper / 100; }
  void SetDefaultInsurance();
  void DoSetbd_insurper(double x);
  void DoSetbd_insurval(double x);
  void CalcInsurVal();
  void CalcInsurPer();
  double InsuredVal() const;

  // ---- components, select questions and modifiers -----------------------------------------
  // A component row of an assembly or an answer, as the component lines are made from it.
  struct TProcessItemRow;
  void AddProcessDetail(TDc_bill_detail& Item);
  void UpdateProcessDetailsAmounts();
  void UpdateProcessDetailsTypes();
  // The components of assembly Proc_ID for SubPrAmt units of this line (sub-assemblies
  // flattened), of the kinds asked for; nothing unless the bill asks for consumption.
  void AddProcessDetails(int Proc_ID, double SubPrAmt, bool AddExternalMats, bool AddEnternalMats,
                         bool AddGeneralMats);
  void SetDefaultProcessDetails(bool AddExternalMats, bool AddEnternalMats, bool AddGeneralMats);
  // An answer to a select question: its items become components, its price change is added.
  bool AddSelectQuestion(int AQuestionDetId);
  // The answers text (item names of the chosen answers) kept before the first line feed of the
  // notes, and the modifier text after it.
  std::string SelectQuestions() const;
  // The answer names of that text; split at commas only, as an item name may hold blanks.
  std::vector<std::string> SelectQuestionNames() const;
  void SetSelectQuestions(const std::string& v);
  std::string GetModifierStr() const;
  void SetModifierStr(const std::string& v);
  void SetModifiers(const TModifiersArr& AModifiersArr, const std::string& AModifiersNote);
  void LoadSelectQuestionsAndModifiers();

  // ---- stores, cost centre and expiry batches ---------------------------------------------
  void SetStor_Id(int v);
  void SetToStor_Id(int v);
  void DoSetStor_Id(int v);
  void DoSetToStor_Id(int v);
  void SetStor_Name(const std::string& v);
  void SetToStor_Name(const std::string& v);
  void SetStor(int StrId, int ToStrId, const std::string& StrName, const std::string& ToStrName, bool UpdatfrmStor,
               bool Updatetostor, bool UpdateProcessItems);
  void SetBillStor(bool UpdatfrmStor, bool Updatetostor, bool UpdateProcessItems);
  // The delivery stores (false) or movement stores (true) from the bill's direction.
  void CorrectStors(bool Gen_S_movement);
  void SetStorItem(const TBillMatStor* BillMatStor, bool SetFromStor);
  void Setbd_ccid(int v);
  int cc_id() const;
  void SetExpire_Date(TDateTime x);
  void DoSetExpire_Date(TDateTime x);
  // An outgoing line of an item with expiry dates split over the stock batches of its store.
  bool CorrectExpdate(bool AShowExpitList, bool AClearSn, const IntArray& aStorExpBillList);
  // The other lines of the bill with this item, grouped by store, expiry day and serial.
  TMatDividArr GetMatArr(bool MatchSn) const;
  // The stock left for this line in its store, in the line's unit.
  double GetAvilabelAmount() const;
  bool AddToRequiredList(double quantity);
  boost::json::object AsQuendaJson() const;

  // ---- units, dimensions and the calculation unit ------------------------------------------
  bool SetUnitItem(const TBillMatUnit* BillMatUnit);
  void SetCalcUt_id(int v);
  void SetDefaultForCalcUt();
  void SetCalcUtName();
  void Setm_length(double v) { SetDimension(Fm_length, v, 23); }
  void Setm_width(double v) { SetDimension(Fm_width, v, 24); }
  void Setm_height(double v) { SetDimension(Fm_height, v, 22); }
  void Setm_count(double v) { SetDimension(Fm_count, v, 21); }
  void SetStatistics_Amount(double v);
  // Runs the line's calculation unit (its own or the bill type's default) over its values.
  void ApplyCalcEquation();

  // ---- serial numbers and specifications -------------------------------------------------
  void Setm_sn(const std::string& t);
  void DoSetm_sn(const std::string& t);
  void LoadSnDetails();
  bool CheckIfAutoBringSellPr() const;
  void SetAutoSellPrice();
  void Setbd_sellprice(double x) { DoSetbd_sellprice(true, x); }
  // The serials of the other lines of this item, as SQL literals joined by "," (option UniqSn).
  std::string GetSnList() const;
  // One line per serial: this line and copies, the paid and gift quantities spread over them.
  void LoadSnList(const std::vector<std::string>& ASnLst, const std::vector<std::string>& AAmountLst);
  void SetColorid(int v) { SetSpecId(0, v); }
  void SetSizeid(int v) { SetSpecId(1, v); }
  void SetSourceid(int v) { SetSpecId(2, v); }
  void SetPercentid(int v) { SetSpecId(3, v); }

  // ---- stores, cost centre, units and free columns ----------------------------------------
  int Stor_Id() const;
  const std::string& Stor_Name() const { return FStor_Name; }
  int ToStor_Id() const;
  const std::string& ToStor_Name() const { return FToStor_Name; }
  int OwnStor_Id() const { return FStor_Id; }
  int OwnToStor_Id() const { return FToStor_Id; }
  void SetOwnStores(int stor, const std::string& stor_name, int to_stor, const std::string& to_stor_name);
  int bd_ccid() const { return Fbd_ccid; }
  const std::string& CC_name() const { return FCCName; }
  void SetCcName();
  // The item's default store for the line; false when none was chosen.
  bool SetMatDefaultStor();
  int CalcUt_id() const { return FCalcUt_id; }
  const std::string& Ut_Name() const { return FUt_Name; }
  void SetUt_Name(const std::string& v);
  int Ut_Count() const { return FUt_Count; }
  void SetUt_Count(int v) { FUt_Count = v; }
  double ut_equal() const { return FUt_Equal; }
  int Unit_ID() const { return FUnit_ID; }
  // Puts the line in a unit without events (the unit lookup decides which).
  void SetUnit(int unit_id, double ut_equal_value, const std::string& unit_name);
  double m_length() const { return Fm_length; }
  double m_width() const { return Fm_width; }
  double m_height() const { return Fm_height; }
  double m_count() const { return Fm_count; }
  const std::string& Mat_col(int i) const { return FMat_col[i - 1]; }  // 1..6
  void SetMat_col(int i, const std::string& v);
  int Colorid() const { return FColorid; }
  int Sizeid() const { return FSizeid; }
  int Sourceid() const { return FSourceid; }
  int Percentid() const { return FPercentid; }
  const std::string& color() const { return Fcolor; }
  const std::string& Size() const { return Fsize; }
  const std::string& Source() const { return Fsource; }
  const std::string& Percent() const { return Fpercent; }
  const std::string& RefId() const { return FRefId; }
  void SetRefId(const std::string& v);
  const std::string& Acc_Notes() const { return FAcc_Notes; }
  void SetAcc_Notes(const std::string& v);
  TDateTime Expire_Date() const { return FExpire_Date; }
  const std::string& m_sn() const { return Fm_sn; }
  const std::string& Material_BarCode() const { return FMaterial_BarCode; }
  void SetMaterial_BarCode(const std::string& v);
  double Statistics_Amount() const { return FStatistics_Amount; }
  double bd_sellprice() const { return Fbd_sellprice; }
  // Stored only for an item with serial numbers (and, with checkAuto, unless the price comes from
  // the purchases of the serial); code 47 either way.
  void DoSetbd_sellprice(bool checkAuto, double x);
  int bd_pofferid() const { return Fbd_pofferid; }
  double bd_pofferValue() const { return Fbd_pofferValue; }
  double bd_pofferPercent() const { return Fbd_pofferPercent; }
  double bd_pofferGift() const { return Fbd_pofferGift; }
  void SetPosOffer(int id, double value, double percent, double gift);
  const std::string& bd_Ref_uuid() const { return Fbd_Ref_uuid; }
  void Setbd_Ref_uuid(const std::string& v) { Fbd_Ref_uuid = v; }
  // Free texts written as they are (the loader and the item lookup).
  void SetSpecification(int colorid, const std::string& color_name, int sizeid, const std::string& size_name,
                        int sourceid, const std::string& source_name, int percentid, const std::string& percent_name);
  bool HaveExpiraionError() const { return FHaveExpiraionError; }
  void SetHaveExpiraionError(bool v) { FHaveExpiraionError = v; }
  bool EnabelEvent() const { return FEnabelEvent; }
  void SetEnabelEvent(bool v) { FEnabelEvent = v; }

  // ---- public fields ---------------------------------------------------------------------
  int Bill_Detail_ID = 0;  // 0 for a new line
  int User_ID = 0;
  bool Is_Active = true;
  TDateTime Create_Date;
  bool Is_Process = false;
  int Process_Id = 0;
  TDateTime Bill_CreateTime;
  TDateTime Bill_DelivTime;  // a year before 1991 counts as no time
  double costBuyprice = 0;
  int per_level = 0;
  std::string mat_col;
  double continuousinv_price = 0;
  double OldAmount = 0;
  double Delper = 0;
  int Store_From_ID = 0;
  int Store_To_ID = 0;
  std::string WarningMsg;
  std::unique_ptr<TDc_bill_detailsList> ProcessDetails;
  TDc_bill_detail* ProcessParent = nullptr;
  double ProcessDetAmount = 0;
  int ProcessDetType = 0;  // 0 general, 1 external, 2 internal
  std::unique_ptr<TDC_ProcessAccountsList> ProcessAccounts;
  std::unique_ptr<TDc_bill_detailsList> SnList;
  IntArray SelectQuestionArr;
  TModifiersArr ModifiersArr;
  std::string ModifiersNote;

 private:
  friend class TDc_bill_detailsList;
  friend class TDc_bill;

  // Sends the change code with this line as sender.
  void Changed(int code) const;
  // A refused change: the code again, so that the host shows the unchanged value.
  void Refuse(int code) const { Changed(code); }
  // The bill's calculation is suspended around `step` and run once afterwards, also when the
  // step throws.
  template <class Step>
  void Suspended(Step step);  // defined in bill_detail_values.cpp, its one user
  bool SplitOverBatches(bool AShowExpitList, bool AClearSn, const IntArray& aStorExpBillList,
                        std::vector<TDc_bill_detail*>& touched);
  void SetDimension(double& field, double v, int code);
  void SetSpecId(int section, int v);
  void SetNotesParts(const std::string& answers, const std::string& modifiers);
  void AddAnswerLookup(SqlLines& s, const std::string& answer) const;
  void AddProcessItem(const TProcessItemRow& row, double SubPrAmt, double ItemAmount);
  double LineValue() const;
  double PriceFromOriginBills() const;

  TDc_bill* FBill;
  double FVatFixedVal = 0;
  double FNetPrice = 0;
  double FTotalPrice = 0;
  TDc_bill_detailsList* FParentList;
  bool FEnabelEvent = false;
  double Fbd_vatper = 0;
  double Fbd_vatval = 0;
  double Fcostprice = 0;
  double Fvatprice = 0;
  double FDelCostPrice = 0;
  double FAmount = 0;
  double FMat_Gift = 0;
  std::string FCCName;
  std::string FMatServiceName;
  double Fbd_buynewval = 0;
  int FMG_ID = 0;
  bool FMG_IsGiftItem = false;
  bool FMG_IsGroupItem = false;
  bool FISGroup = false;
  bool FHaveGroupOffer = false;
  double FOrginalDIscount = 0;
  bool FHaveExpiraionError = false;
  std::string Fbd_Ref_uuid;
  bool FChangePercent = true;
  double FUser_dicountper = 0;
  double FUser_dicountper2 = 0;
};

}  // namespace quenda
