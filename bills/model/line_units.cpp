// A bill line's unit, its dimensions, its statistics quantity and the calculation unit: an
// equation of the company that derives the line's values from its dimensions and from each
// other.
#include <string>
#include <vector>

#include "common/variant.h"
#include "bills/model/bill.h"
#include "bills/model/bill_detail.h"
#include "bills/model/bill_session_p.h"
#include "bills/model/bill_type.h"
#include "bills/model/calc_suspension_p.h"
#include "core/db/connection.h"
#include "helpers/equation/marlux_equation.h"
#include "helpers/numbers/number_text.h"
#include "masterdata/custom_fields/custom_field.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "session/base/option_views.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/service/stor_functions.h"

namespace quenda {

bool TDC_CustomBillDetails::AssginUnit(const TBillMatUnit& u) {
  const bool renamed = u.Ut_Name != FUt_Name;
  FUnit_ID = u.Unit_ID;
  FUt_Name = u.Ut_Name;
  FUt_Count = u.Ut_Count;
  FUt_Equal = u.Ut_Equal;
  Ut_Sell_Price = u.Ut_Sell_Price;
  Ut_BuyPrice = u.Ut_BuyPrice;
  Ut_HG_Price = u.Ut_HG_Price;
  Ut_G_Price = u.Ut_G_Price;
  Ut_Dis_Price = u.Ut_Dis_Price;
  Ut_Exp_Price = u.Ut_Exp_Price;
  return renamed;
}

bool TDc_bill_detail::SetUnitItem(const TBillMatUnit* u) {
  if (!u || u->Unit_ID == FUnit_ID) return false;
  {
    TCalcSuspension calc(*FBill);
    const double unit_amount = UnitAmount(), unit_gift = UnitGift();
    if (Fbd_sellprice != 0) Setbd_sellprice(FBill->RoundPrice(Fbd_sellprice / NonZeroDivisor(FUt_Equal) * u->Ut_Equal));
    if (AssginUnit(*u)) Changed(18);
    if (!u->Barcode.empty()) SetMaterial_BarCode(u->Barcode);
    SetDefaultPrice(false);
    SetAutoSellPrice();
    DoSetUnitAmount(unit_amount);
    DoSetUnitGift(unit_gift);
    LoadMatGroupId();
    CorrectFifoAndExpdate();
    CheckWarnings(true, true, false);
    RecheckGroupOffer();
  }
  return true;
}

void TDc_bill_detail::SetCalcUt_id(int v) {
  if (v == FCalcUt_id) return;
  if (!FBill->Permission_AllowChangeUnit()) return Refuse(18);
  FCalcUt_id = v;
  if (v != 0) SetDefaultForCalcUt();
  else SetUt_Name(Fsession->StorFunctions()->GetUtName(FUnit_ID));
}

void TDc_bill_detail::SetDefaultForCalcUt() {
  if (FCalcUt_id == 0) return;
  SetCalcUtName();
  ApplyCalcEquation();
}

void TDc_bill_detail::SetCalcUtName() { SetUt_Name(Fsession->StorFunctions()->GetCalcUtName(FCalcUt_id)); }

void TDc_bill_detail::SetDimension(double& field, double v, int code) {
  if (v == field) return;
  // A refused value is sent again so that the host shows the old one.
  if (FBill->FInternalCommand || FBill->Permission_AllowDimChange()) field = v;
  Changed(code);
  ApplyCalcEquation();
}

void TDc_bill_detail::SetStatistics_Amount(double v) {
  if (v == FStatistics_Amount) return;
  if (!Statistics_Unit.empty()) FStatistics_Amount = v;
  Changed(46);
}

namespace detail_line_units {

std::vector<TDc_StorFunctions::CustomFieldValue> FieldValues(const TCustomFields& fields, const TCustomFieldsVal& values) {
  std::vector<TDc_StorFunctions::CustomFieldValue> out;
  for (int i = 0; i < fields.Count(); ++i)
    out.push_back({fields[i].QueryFieldCaption, fields[i].FieldCap, i < values.Count() ? values[i].Value : std::string()});
  return out;
}

const TMarluxEquationElement* Element(const TMarluxEquationElements& elements, const std::string& name) {
  for (const TMarluxEquationElement& e : elements)
    if (e.ElementName == name) return &e;
  return nullptr;
}

}  // namespace detail_line_units

void TDc_bill_detail::ApplyCalcEquation() {
  using detail_line_units::Element;
  if (FBill->FInternalCommand) return;
  const int equation = FCalcUt_id != 0 ? FCalcUt_id : FBill->bill_type().BType_DefCalcUt;
  if (equation == 0) return;
  struct InternalBack {
    TDc_bill& b;
    ~InternalBack() { b.FInternalCommand = false; }
  } back{*FBill};
  FBill->FInternalCommand = true;
  const TBC_Options& o = Fsession->Options();
  const NumberOptions n = NumberOptionsOf(o);
  TDc_StorFunctions::LineValues v;
  v.AmountVal = UnitAmount();
  v.LengthVal = Fm_length;
  v.WidthVal = Fm_width;
  v.HeightVal = Fm_height;
  v.CountVal = Fm_count;
  v.GiftVal = UnitGift();
  v.PriceVal = FPrice;
  v.UnitEqual = FUt_Equal;
  v.MatDiscount1 = MatDiscount();
  v.MatDiscount2 = MatDiscount2();
  v.MDiscountPer = Fbd_dicountper;
  v.MDiscount2Per = Fbd_dicountper2;
  v.MColor = MyFloat(n, Fcolor, 0);
  v.MSize = MyFloat(n, Fsize, 0);
  v.MSource = MyFloat(n, Fsource, 0);
  v.MPercent = MyFloat(n, Fpercent, 0);
  TMarluxEquationElements elements;
  Fsession->StorFunctions()->GetCalcEquationElements(
      elements, v, detail_line_units::FieldValues(FBill->MatCustomField(), *MatCustomFieldsVal),
      detail_line_units::FieldValues(FBill->BillDetCustomField(), *BdDetailsFieldsVal), FBill->MatSecArr);
  Tu_session& s = *Fsession;
  TMarluxEquation::CalcEquation(
      [&s](int id) {
        return BillSelect(s, "select CalcUt_Equation from calcut where CalcUt_id=" + std::to_string(id), Variant(""))
            .ToString();
      },
      elements, equation);
  auto value = [&](const char* name, double def) {
    const TMarluxEquationElement* e = Element(elements, name);
    return e ? e->ElementValue : def;
  };
  DoSetUnitAmount(value("Amount", UnitAmount()));
  Setm_length(value("m_length", Fm_length));
  Setm_width(value("m_width", Fm_width));
  Setm_height(value("m_height", Fm_height));
  Setm_count(value("m_count", Fm_count));
  DoSetUnitGift(value("mat_gift", UnitGift()));
  DoSetPrice(value("price", FPrice));
  SetMatDiscount(value("discount", MatDiscount()));
  if (const TMarluxEquationElement* e = Element(elements, "discountper")) Setbd_dicountper(e->ElementValue);
  if (o.EnableBillDbDiscount) {
    if (const TMarluxEquationElement* e = Element(elements, "discount2")) SetMatDiscount2(e->ElementValue);
    if (const TMarluxEquationElement* e = Element(elements, "discount2per")) Setbd_dicountper2(e->ElementValue);
  }
  const TMatSecAr& sections = FBill->MatSecArr;
  for (size_t i = 0; i < sections.size() && i < 6; ++i) {
    if (sections[i].Col_Type != "N") continue;
    if (const TMarluxEquationElement* e = Element(elements, std::to_string(sections[i].Col_SecId)))
      SetMat_col(static_cast<int>(i) + 1, Format_price_thousand(n, ftNormal, e->ElementValue));
  }
  const TCustomFields& fields = FBill->BillDetCustomField();
  bool fields_changed = false;
  for (int i = 0; i < fields.Count() && i < BdDetailsFieldsVal->Count(); ++i) {
    if (fields[i].FieldType != 0 && fields[i].FieldType != 7) continue;
    const TMarluxEquationElement* e = Element(elements, fields[i].QueryFieldCaption);
    if (!e || e->ElementValue == MyFloat(n, (*BdDetailsFieldsVal)[i].Value, 0)) continue;
    (*BdDetailsFieldsVal)[i].Value = FloatToStr(e->ElementValue);
    fields_changed = true;
  }
  if (fields_changed) Changed(113);
  const bool used[4] = {o.ThereISColor, o.ThereISSize, o.ThereISSource, o.ThereISPercent};
  const char* names[4] = {"color", "size", "source", "percent"};
  const std::string* texts[4] = {&Fcolor, &Fsize, &Fsource, &Fpercent};
  for (int k = 0; k < 4; ++k) {
    if (!used[k]) continue;
    const TMarluxEquationElement* e = Element(elements, names[k]);
    if (!e || e->ElementValue == MyFloat(n, *texts[k], 0)) continue;
    std::string name;
    int id = 0;
    Fsession->StorFunctions()->GetSepcByCode(FloatToStr(e->ElementValue), k, name, id, true);
    if (id >= 1) SetSpecId(k, id);
  }
}

}  // namespace quenda
