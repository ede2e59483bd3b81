// A bill line's serial number and what follows from it (the batch's specifications, expiry
// date and dimensions, the price and the sell price recorded with the serial), one line per
// serial, the serials used elsewhere on the bill, and the four item specifications.
#include <cmath>
#include <string>
#include <vector>

#include "common/numbers.h"
#include "common/sql_text.h"
#include "common/text_util.h"
#include "bills/model/bill.h"
#include "bills/model/bill_detail.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/bill_session_p.h"
#include "bills/model/bill_type.h"
#include "core/json/rep_records.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/pricing/stor_pricing.h"
#include "stock/service/stor_functions.h"

namespace quenda {

// Trims the serial on incoming bills that are not returns, and does so before the comparison, so
// A1 typed with blanks around it is no change to a stored A1. For items with expiry dates
// CorrectExpdate then runs with the serial kept, and may split the line over batches.
void TDc_bill_detail::Setm_sn(const std::string& value) {
  const TDC_bill_type& t = FBill->bill_type();
  const std::string text = t.BType_iO == 1 && !t.WorkasResturn ? std::string(TrimView(value)) : value;
  if (text == Fm_sn) return;
  DoSetm_sn(text);
  if (Material_HasExpiredDate) CorrectExpdate(true, false, {});
}

// Sets a serial without the batch step of Setm_sn, so the batch split can call it without starting
// itself again. The field is written first because LoadSnDetails and SetAutoSellPrice read the
// serial from it.
void TDc_bill_detail::DoSetm_sn(const std::string& text) {
  if (text == Fm_sn) return;
  Fm_sn = text;
  Changed(40);
  RepriceByStockPrice();
  if (FBill->bill_type().BType_iO == -1) {
    const TBC_Options& o = Fsession->Options();
    if (o.UseSnBuyPrice || o.SetSnPriceFromBuyBills) SetDefaultPrice(false);
    LoadSnDetails();
  }
  SetAutoSellPrice();
}

void TDc_bill_detail::LoadSnDetails() {
  const TBC_Options& o = Fsession->Options();
  if (Material_ID == 0 || Fm_sn.empty() || !(o.EnabelMultiItemSpecification || o.ISThereMeasurementUnit)) return;
  TMatSpec spec;
  TMatDiminstion dims;
  TDateTime expiry;
  // When the lookup returns an empty result, the line keeps its specifications, date and
  // dimensions.
  if (Fsession->StorFunctions()->GetMatBySn(Fm_sn, spec, dims, expiry, Material_ID, FExpire_Date).empty()) return;
  SetColorid(spec.ColorId);
  SetSizeid(spec.SizeId);
  SetSourceid(spec.SourceId);
  SetPercentid(spec.PercentId);
  // A zero date does not wipe the line's own. The plain setter is used because SetExpire_Date
  // could start a batch split on an outgoing line.
  if (expiry.Value() != 0) DoSetExpire_Date(expiry);
  Setm_length(dims.Length);
  Setm_width(dims.Width);
  Setm_height(dims.Height);
}

bool TDc_bill_detail::CheckIfAutoBringSellPr() const {
  const TDC_bill_type& t = FBill->bill_type();
  return (t.BType_brxchange || t.ISXchange()) && Fsession->Options().SetSnPriceFromBuyBills && t.BType_iO != 1;
}

// The two cases exclude each other: an exchange that is not incoming takes the last price found
// for the serial, while an incoming line takes the unit's sell price, and only while its own is
// zero, so a price already there stays.
void TDc_bill_detail::SetAutoSellPrice() {
  if (CheckIfAutoBringSellPr() && !Fm_sn.empty()) {
    TStockKey key;
    key.mat_sn = Fm_sn;
    key.ccid = cc_id();
    TDc_StorPricing pricing(*Fsession);
    DoSetbd_sellprice(false, static_cast<double>(pricing.GetMatLastPrice(
                                 4, Material_ID, FUnit_ID, FBill->cur_id(), FBill->Cur_Equal(), key, TDateTime(),
                                 FBill->bill_brid(), 0, 0, false, true, "bd_sellprice", true, nullptr)));
    return;
  }
  if (Fsession->Options().SetSnPriceFromBuyBills && FBill->bill_type().BType_iO == 1 && material_hassn &&
      Fbd_sellprice == 0)
    DoSetbd_sellprice(false, Ut_Sell_Price);
}

// Joins the quoted serials of the other lines with the same item by commas. The result is empty
// unless the item has serials, serials must be unique and the line belongs to a list.
std::string TDc_bill_detail::GetSnList() const {
  if (!material_hassn || !Fsession->Options().UniqSn || !FParentList) return std::string();
  std::string out;
  for (int i = 0; i < FParentList->Count(); ++i) {
    const TDc_bill_detail& l = FParentList->GetItem(i);
    if (&l == this || l.Material_ID != Material_ID) continue;
    out += SqlQuotedStr(l.m_sn(), true) + ",";
  }
  if (!out.empty()) out.pop_back();
  return out;
}

void TDc_bill_detail::LoadSnList(const std::vector<std::string>& ASnLst, const std::vector<std::string>& AAmountLst) {
  if (ASnLst.empty()) return;
  const bool unique = Fsession->Options().UniqSn;
  // Read once before the loop, which overwrites this line's amounts. Fractions are dropped, so 2.5
  // units count as 2.
  double P = std::trunc(UnitAmount()), G = std::trunc(UnitGift());
  TDc_bill_detail* cur = this;
  for (size_t i = 0; i < ASnLst.size(); ++i) {
    if (i > 0) {
      TDc_bill_detail* copy = cur->duplicate(true);
      if (!copy) return;
      cur = copy;
    }
    cur->Setm_sn(ASnLst[i]);
    double a = unique ? 1 : StrToIntSafe(i < AAmountLst.size() ? AAmountLst[i] : std::string(), 0);
    double paid = 0, gift = 0;
    // Paid units are used up before gift units. With 3 paid, 2 gift and the amounts 2, 2 and 1,
    // the lines get 2 paid, then 1 paid and 1 gift, then 1 gift.
    if (P > 0) {
      if (a <= P) {
        P -= a;
        paid = a;
        a = 0;
      } else {
        a -= P;
        paid = P;
        P = 0;
      }
    }
    if (G > 0) {
      if (a <= G) {
        G -= a;
        gift = a;
      } else {
        gift = G;
        G = 0;
      }
    }
    // Written after the serial, since Setm_sn can run the batch split, which sets both amounts
    // itself.
    cur->SetUnitAmount(paid > 0 ? paid : 0);
    cur->DoSetUnitGift(gift);
  }
}

// ---- specifications -----------------------------------------------------------------------------------

void TDc_bill_detail::SetSpecId(int section, int v) {
  const TBC_Options& o = Fsession->Options();
  int* ids[4] = {&FColorid, &FSizeid, &FSourceid, &FPercentid};
  std::string* names[4] = {&Fcolor, &Fsize, &Fsource, &Fpercent};
  const bool used[4] = {o.ThereISColor, o.ThereISSize, o.ThereISSource, o.ThereISPercent};
  const bool required[4] = {material_forcecolor, material_forcesize, material_forcesource, material_forcepercent};
  int& id = *ids[section];
  if (v == id) return;
  // The id is held at 0, whatever v is, when the options or the item do not use this
  // specification.
  if (used[section] && required[section]) {
    id = v;
    *names[section] = Fsession->StorFunctions()->GetMatSpecificationName(v);
    RepriceByStockPrice();
    CheckWarnings(true, false, false);
  } else {
    id = 0;
  }
  ApplyCalcEquation();
  // Sections 0 to 3 give events 31 to 34, so the source, section 2, sends 33.
  Changed(31 + section);
}

// Fills the names from ids already on the line, under the same conditions as SetSpecId but without
// events, repricing or warnings.
void TDC_CustomBillDetails::LoadMatSpecsName() {
  const TBC_Options& o = Fsession->Options();
  const TBc_StorFunctions& stor = *Fsession->StorFunctions();
  if (o.ThereISColor && material_forcecolor) Fcolor = stor.GetMatSpecificationName(FColorid);
  if (o.ThereISSize && material_forcesize) Fsize = stor.GetMatSpecificationName(FSizeid);
  if (o.ThereISSource && material_forcesource) Fsource = stor.GetMatSpecificationName(FSourceid);
  if (o.ThereISPercent && material_forcepercent) Fpercent = stor.GetMatSpecificationName(FPercentid);
}

}  // namespace quenda
