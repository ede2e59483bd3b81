// The value rules of a bill line: quantity, gift, price, total, the two discounts, the
// addition and the net value with their checked and unchecked setters; default prices and
// discounts; the item's gift rule; point-of-sale group offers; VAT and insurance.
#include <cmath>
#include <string>

#include "common/numbers.h"
#include "common/sql_text.h"
#include "bills/model/bill.h"
#include "bills/model/bill_detail.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/bill_insurance.h"
#include "bills/model/bill_origins.h"
#include "bills/model/bill_session_p.h"
#include "bills/model/bill_type.h"
#include "bills/model/calc_suspension_p.h"
#include "bills/model/group_offers.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/sql_pieces.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/pricing/fifo_list.h"
#include "stock/pricing/stor_pricing.h"
#include "stock/service/stor_functions.h"

namespace quenda {

// Both ApplyPriceStrategy and GiftTotalPrice look stock prices up through this key. An attribute
// that should influence the price of a stock item has to be copied here, or the two lookups treat
// differing variants of a material as one.
TStockKey TDc_bill_detail::PriceStockKey() const {
  TStockKey key;
  key.mat_sn = Fm_sn;
  key.colorid = FColorid;
  key.sizeid = FSizeid;
  key.sourceid = FSourceid;
  key.percentid = FPercentid;
  key.ccid = Fbd_ccid;
  return key;
}

// The suspension object lives exactly as long as the step, and its destructor runs even when the
// step throws. The setters below call each other inside their steps, so several suspensions on the
// same bill can be nested.
template <class Step>
void TDc_bill_detail::Suspended(Step step) {
  TCalcSuspension suspended(*FBill);
  step();
}

// ---- read-only values ---------------------------------------------------------------------------

double TDc_bill_detail::UnitAmount() const { return FBill->RoundExt(FAmount / NonZeroDivisor(FUt_Equal)); }
// FMat_Gift and FAmount are held in base units, and FUt_Equal is the number of base units in one
// unit of the line. With FUt_Equal 12, a stored 24 reads as 2 units.
double TDc_bill_detail::UnitGift() const { return FBill->RoundExt(FMat_Gift / NonZeroDivisor(FUt_Equal)); }
// The accessors from here to NetPrice round on reading only; the fields keep their unrounded
// values. Percentages are worked out from the rounded TotalPrice(), while CalcNetPrice adds up the
// raw fields, so swapping one for the other can shift results in the last digits.
double TDc_bill_detail::TotalPrice() const { return FBill->RoundPrice(FTotalPrice); }
// Values the gifts at the line's own selling price. GiftTotalPrice further down instead asks for a
// price of the kind set in the session options.
double TDc_bill_detail::TotalGiftPrice() const { return FBill->RoundPrice(UnitGift() * FPrice); }
double TDc_bill_detail::MatDiscount() const { return FBill->RoundPrice(FMatDiscount); }
double TDc_bill_detail::MatDiscount2() const { return FBill->RoundPrice(FMatDiscount2); }
double TDc_bill_detail::MatAdd() const { return FBill->RoundPrice(FMatAdd); }
double TDc_bill_detail::NetPrice() const { return FBill->RoundPrice(FNetPrice); }
double TDc_bill_detail::SingelMatAdd() const { return MatAdd() / NonZeroDivisor(UnitAmount()); }
double TDc_bill_detail::SingelMatDiscount() const { return MatDiscount() / NonZeroDivisor(UnitAmount()); }
double TDc_bill_detail::SingelMatDiscount2() const { return MatDiscount2() / NonZeroDivisor(UnitAmount()); }

// Inverse of UnitAmount: 2 units with FUt_Equal 12 become 24 base units, the form that SetAmount
// and SetMat_Gift expect.
double TDc_bill_detail::CalcUnitVal(double Value) const { return FBill->RoundExt(Value * FUt_Equal); }

// A line with FCalcUt_id set never accepts a typed quantity. A component line, one with a
// ProcessParent, needs a second permission on top of the general one.
bool TDc_bill_detail::CanChangeAmount() const {
  const bool allowed = FBill->Permission_AllowChangeAmount() && FCalcUt_id == 0;
  if (allowed && ProcessParent) return FBill->Permission_AllowChangeProDetAmount();
  return allowed;
}

// ---- quantity and gift ------------------------------------------------------------------------------

void TDc_bill_detail::SetAmount(double v) {
  if (v == FAmount) return;
  // The order matters here. The gift given by an offer goes first, while the line still has its
  // old quantity; then the quantity is stored, batches and expiry are corrected for it, and the
  // offers are judged last, on the final figures.
  ClearGroupOfferGift();
  DoSetAmount(v);
  CorrectFifoAndExpdate();
  if (!FBill->AddingItemsMode) CheckWarnings(true, false, false);
  RecheckGroupOffer();
}

void TDc_bill_detail::SetUnitAmount(double v) {
  // The number passed to Refuse is the same one Changed reports for that value, here 19 for the
  // quantity. SetAmount itself asks no permission, so user input has to come through this method.
  if (!CanChangeAmount()) return Refuse(19);
  SetAmount(CalcUnitVal(v));
}

void TDc_bill_detail::DoSetAmount(double v) {
  if (v == FAmount) return;
  SetAmount_DB(v);
  CalcBaseMaterialGifts();
}

void TDc_bill_detail::SetAmount_DB(double Value) {
  if (Value == FAmount) return;
  Suspended([&] {
    // The new quantity must be stored before the calls below, because the component amounts, the
    // total and the gift are all derived from FAmount.
    FAmount = Value;
    UpdateProcessDetailsAmounts();
    CalcTotalPrice();
    CalcBaseMaterialGifts();
    ApplyCalcEquation();
    Changed(19);
  });
}

// Gifts are not part of the total, so no price is recalculated here. There is also no test for an
// equal value: each call reports a change, and callers that want to avoid that go through
// DoSetMat_Gift.
void TDc_bill_detail::SetMat_Gift_DB(double Value) {
  Suspended([&] {
    FMat_Gift = Value;
    UpdateProcessDetailsAmounts();
    Changed(20);
  });
}

void TDc_bill_detail::DoSetMat_Gift(double v) {
  if (v != FMat_Gift) SetMat_Gift_DB(v);
}

void TDc_bill_detail::SetMat_Gift(double v) {
  if (v == FMat_Gift) return;
  DoSetMat_Gift(v);
  CheckWarnings(true, false, false);
  CorrectFifoAndExpdate();
}

void TDc_bill_detail::SetUnitGift(double v) {
  // While a group offer is active its gift belongs to the offer, so manual changes are refused
  // even for users who may edit gifts.
  if (!FBill->Permission_AllowChangeGifts() || FHaveGroupOffer) return Refuse(20);
  SetMat_Gift(CalcUnitVal(v));
}

namespace {
// Whole gift units: a value within 0.001 below the next whole number counts as that number.
double WholeGift(double g) {
  // The tolerance absorbs floating-point loss: 100 * 0.29 comes out just under 29 and would
  // otherwise be cut to 28. A real fraction such as 2.7 still drops to 2.
  const double up = std::ceil(g);
  return std::fabs(up - g) < 0.001 ? up : std::floor(g);
}
}  // namespace

// Rounds the gift in whole units of the line, whereas CalcBaseMaterialGifts rounds in base units.
// For 30 base units, FUt_Equal 12 and a rate of 0.5, this gives 1 whole unit from 1.25, while the
// base variant gives 15 base units.
void TDc_bill_detail::CalcMaterialGifts() {
  const TDC_bill_type& t = FBill->bill_type();
  const double r = GetMGiftPercent();
  if (t.BType_iO != -1 || !t.BType_Has_Bond || r == 0) return;
  DoSetUnitGift(WholeGift(UnitAmount() * r));
}

void TDc_bill_detail::CalcBaseMaterialGifts() {
  const TDC_bill_type& t = FBill->bill_type();
  if (t.BType_iO != -1 || !t.BType_Has_Bond || FBill->ReftransFer) return;
  const double r = GetMGiftPercent();
  // A rate of zero means no gift rule, not a gift of zero: the current gift is left as it is, so
  // one entered by hand survives a quantity change.
  if (r == 0) return;
  DoSetMat_Gift(WholeGift(FAmount * r));
}

// ---- price and total --------------------------------------------------------------------------------

void TDc_bill_detail::SetPrice(double v) {
  if (v == FPrice) return;
  // The test for an equal value comes before the permission, so writing back an unchanged price is
  // not refused.
  if (!FBill->Permission_AllowPriceEdit()) return Refuse(6);
  if (FBill->AddingItemsMode) v = FBill->RoundPrice(v);
  DoSetPrice(v);
  CheckWarnings(false, true, false);
  RecheckGroupOffer();
  // The serial entries carry their own price and are brought in line here. DoSetPrice has no such
  // loop, so prices set through it do not reach SnList from there.
  for (int i = 0; i < SnList->Count(); ++i) SnList->GetItem(i).SetPrice(v);
}

void TDc_bill_detail::DoSetPrice(double x) {
  if (x == FPrice) return;
  Suspended([&] {
    FPrice = x;
    Changed(6);
    CalcTotalPrice();
    ApplyCalcEquation();
  });
}

// The total is never stored as typed; it is turned into a price or a quantity, and CalcTotalPrice
// then derives the total again. With 4 units at 20, typing 100 gives a price of 25 when
// EditPriceByTotal() holds, otherwise a quantity of 5.
void TDc_bill_detail::SetTotalPrice(double v) {
  if (v == FTotalPrice) return;
  // The price permission is required even when the quantity is what changes; in that case
  // SetUnitAmount applies its own check as well.
  if (!FBill->Permission_AllowPriceEdit()) return Refuse(15);
  if (FBill->EditPriceByTotal()) SetPrice(v / NonZeroDivisor(UnitAmount()));
  else SetUnitAmount(v / NonZeroDivisor(FPrice));
}

// Recalculates everything that hangs on quantity times price. The discount and addition
// percentages are the fixed side here and their amounts follow the new total.
void TDc_bill_detail::CalcTotalPrice() {
  const double total = UnitAmount() * FPrice;
  if (FTotalPrice == total) return;
  FTotalPrice = total;
  Changed(15);
  // With no quantity all the amounts become 0, and deriving percentages back from them would wipe
  // the percentages out. Freezing them lets a 10 percent discount still apply when the quantity is
  // raised from 0 again.
  if (FAmount == 0) FChangePercent = false;
  try {
    CalcDiscountVal();
    CalcAddVal();
  } catch (...) {
    // Without this reset an exception would leave the percentages frozen for every later edit of
    // the line.
    FChangePercent = true;
    throw;
  }
  FChangePercent = true;
  // Needed although the discount setters also update the net: on a line without discount or
  // addition those setters see 0 equal to 0 and return at once, and the net would keep its old
  // value.
  CalcNetPrice();
}

void TDc_bill_detail::SetNetPrice(double v) {
  if (v == FNetPrice) return;
  FNetPrice = v;
  Changed(5);
}

// For a total of 200, a first discount of 20 and an addition of 10 the net is 190. If the option
// for the second discount is on, its 9 also comes off and leaves 181; with the option off the
// second discount is still calculated but has no effect on the net.
void TDc_bill_detail::CalcNetPrice() {
  double net = FTotalPrice - FMatDiscount + FMatAdd;
  if (Fsession->Options().EnableBillDbDiscount) net -= FMatDiscount2;
  SetNetPrice(net);
}

// ---- discounts and addition -------------------------------------------------------------------------

void TDc_bill_detail::CalcDiscountVal() { DoSetMatDiscount(TotalPrice() * Fbd_dicountper / 100); }

// Amount and percentage update each other, and the equality test at the top of each setter ends
// the exchange. On a total of 200, setting 20 yields 10 percent, which yields 20 again, and the
// second call returns. The field must therefore be stored before the percentage is calculated.
void TDc_bill_detail::DoSetMatDiscount(double x) {
  if (x == FMatDiscount) return;
  Suspended([&] {
    FMatDiscount = x;
    Changed(7);
    CalcDiscountPer();
    // The second discount is taken from what the first one leaves, so it has to be refreshed
    // whenever the first changes.
    CalcDiscount2Val();
    CalcNetPrice();
  });
}

void TDc_bill_detail::CalcDiscountPer() {
  // FChangePercent is false only while CalcTotalPrice handles a line with no quantity; the same
  // guard stands in the second discount and the addition.
  if (FChangePercent) DoSetbd_dicountper(FMatDiscount * 100 / NonZeroDivisor(TotalPrice()));
}

void TDc_bill_detail::DoSetbd_dicountper(double x) {
  if (x == Fbd_dicountper) return;
  Suspended([&] {
    Fbd_dicountper = x;
    Changed(8);
    CalcDiscountVal();
    CalcDiscount2Val();
  });
}

void TDc_bill_detail::CalcDiscount2Val() {
  // The discounts cascade: on 200 with 10 percent first, a second discount of 5 percent is 9,
  // taken from 180, not 10.
  DoSetMatDiscount2((TotalPrice() - FMatDiscount) * Fbd_dicountper2 / 100);
}

void TDc_bill_detail::DoSetMatDiscount2(double x) {
  if (x == FMatDiscount2) return;
  Suspended([&] {
    FMatDiscount2 = x;
    Changed(9);
    CalcDiscount2Per();
    CalcNetPrice();
  });
}

void TDc_bill_detail::CalcDiscount2Per() {
  if (FChangePercent) DoSetbd_dicountper2(FMatDiscount2 * 100 / NonZeroDivisor(TotalPrice() - FMatDiscount));
}

void TDc_bill_detail::DoSetbd_dicountper2(double x) {
  if (x == Fbd_dicountper2) return;
  Suspended([&] {
    Fbd_dicountper2 = x;
    Changed(10);
    CalcDiscount2Val();
  });
}

// Unlike the second discount, the addition is a share of the full total: 5 percent on 200 is 10
// whatever the discounts are.
void TDc_bill_detail::CalcAddVal() { DoSetMatAdd(TotalPrice() * FMatAddPer / 100); }

void TDc_bill_detail::DoSetMatAdd(double x) {
  if (x == FMatAdd) return;
  Suspended([&] {
    FMatAdd = x;
    Changed(11);
    CalcAddPer();
    CalcNetPrice();
  });
}

void TDc_bill_detail::CalcAddPer() {
  if (FChangePercent) DoSetMatAddPer(FMatAdd * 100 / NonZeroDivisor(TotalPrice()));
}

void TDc_bill_detail::DoSetMatAddPer(double x) {
  if (x == FMatAddPer) return;
  Suspended([&] {
    FMatAddPer = x;
    Changed(12);
    CalcAddVal();
  });
}

void TDc_bill_detail::SetMatDiscount(double v) {
  if (v == FMatDiscount) return;
  if (!FBill->Permission_AllowChangeDiscount() || FHaveGroupOffer) return Refuse(7);
  DoSetMatDiscount(v);
  // Remembers the percentage the user chose, apart from later automatic changes. It has to be read
  // after DoSetMatDiscount, which converts the amount into Fbd_dicountper.
  FUser_dicountper = Fbd_dicountper;
  CheckWarnings(false, true, false);
}

void TDc_bill_detail::Setbd_dicountper(double v) {
  if (v == Fbd_dicountper) return;
  if (!FBill->Permission_AllowChangeDiscount() || FHaveGroupOffer) return Refuse(8);
  DoSetbd_dicountper(v);
  FUser_dicountper = v;
  CheckWarnings(false, true, false);
}

void TDc_bill_detail::SetMatDiscount2(double v) {
  if (v == FMatDiscount2) return;
  if (!FBill->Permission_AllowChangeDiscount2() || FHaveGroupOffer) return Refuse(9);
  DoSetMatDiscount2(v);
  FUser_dicountper2 = Fbd_dicountper2;
  CheckWarnings(false, true, false);
}

void TDc_bill_detail::Setbd_dicountper2(double v) {
  if (v == Fbd_dicountper2) return;
  if (!FBill->Permission_AllowChangeDiscount2() || FHaveGroupOffer) return Refuse(10);
  DoSetbd_dicountper2(v);
  FUser_dicountper2 = v;
  CheckWarnings(false, true, false);
}

void TDc_bill_detail::SetMatAdd(double v) {
  if (v == FMatAdd) return;
  // Active group offers lock the addition just as they lock both discounts. No user percentage is
  // recorded for it, unlike in the discount setters.
  if (FHaveGroupOffer || !FBill->Permission_AllowChangeAdd()) return Refuse(11);
  DoSetMatAdd(v);
  CheckWarnings(false, true, false);
}

void TDc_bill_detail::SetMatAddPer(double v) {
  if (v == FMatAddPer) return;
  if (FHaveGroupOffer || !FBill->Permission_AllowChangeAdd()) return Refuse(12);
  DoSetMatAddPer(v);
  CheckWarnings(false, true, false);
}

// ---- plain values of the calculation and the save -------------------------------------------------

void TDc_bill_detail::Setcostprice(double v) {
  if (v == Fcostprice) return;
  Fcostprice = v;
  Changed(17);
}

void TDc_bill_detail::Setvatprice(double v) { Fvatprice = v; }

void TDc_bill_detail::Setbd_buynewval(double v) {
  if (v == Fbd_buynewval) return;
  if (FBill->bill_type().BType_workasdiscountbill) Fbd_buynewval = v;
  Changed(48);
}

void TDc_bill_detail::SetMat_serviceId(int v) {
  if (v == FMat_serviceId) return;
  FMat_serviceId = v;
  // The new id must already be stored, since both the name lookup and the default price read
  // FMat_serviceId. Choosing another service replaces the current price, including one typed by
  // hand.
  SetServiceName();
  Changed(36);
  SetDefaultPrice(false);
}

void TDc_bill_detail::SetServiceName() {
  const TBc_StorFunctions* stor = Fsession->StorFunctions();
  // Without stock functions in the session the name becomes empty, so a previous service's name
  // does not linger.
  FMatServiceName = stor ? stor->LookupName("GetMatServiceName", FMat_serviceId) : std::string();
}

double TDc_bill_detail::CostQuantity() const {
  switch (FBill->bill_type().BType_calccosttype) {
    case 1: return UnitTotalAmount();
    case 2: return Fm_length;
    case 3: return Fm_width;
    case 4: return Fm_height;
    case 5: return Fm_count;
    default: return 0;
  }
}

// Delper is a percentage, hence the factor 0.01: a FDelCostPrice of 50 at 10 percent on 3 units
// gives 15.
double TDc_bill_detail::DelPercentVal() const { return FDelCostPrice * Delper * UnitAmount() * 0.01; }

// ---- default price -------------------------------------------------------------------------------

double TDc_bill_detail::PriceFromOriginBills() const {
  // A result of 0 tells SetDefaultPrice that the origin bills supply no price. An origin line that
  // was really priced at 0 therefore also falls back to the normal default price.
  const TDC_BillOriginList& origins = FBill->BillOriginList();
  if (FBill->bill_type().BType_refloadbillitems || origins.Count() == 0) return 0;
  return BillSelect(*Fsession,
                    "select Price from bill_detail where Process_Material_ID=" + std::to_string(Material_ID) +
                        " and unit_id=" + std::to_string(FUnit_ID) + " and Bill_ID in (" +
                        origins.GetBillOriginAsString(false) + ")",
                    Variant(0))
      .ToFloat();
}

// A price from the origin bills wins outright, without adding the price changes of the answers.
// Otherwise the item's default price is looked up and those changes are added. The result goes
// through DoSetPrice, so no edit permission is asked.
void TDc_bill_detail::SetDefaultPrice(bool ASetPriceForConsumedMat) {
  const double origin_price = PriceFromOriginBills();
  if (origin_price != 0) {
    DoSetPrice(origin_price);
    return;
  }
  const TDC_bill_type& t = FBill->bill_type();
  TDc_bill::TItemPriceArgs a;
  a.Prtype = ASetPriceForConsumedMat ? t.bill_type_Consumedmatprindex : FBill->GetPrType();
  a.BillPrType = t.Pr_Type;
  a.MatId = Material_ID;
  a.unitId = FUnit_ID;
  a.clientId = FBill->Client_ID();
  a.BranshId = FBill->bill_brid();
  a.Str_Id = Stor_Id();
  a.CC_id = Fbd_ccid;
  a.ADelCompId = FBill->DelivryRec.Bdel_DelCompId;
  a.UseVatPercent = Mat_VatUsePercent;
  a.VatPer = Fbd_vatper;
  a.MatVatFixedVal = FVatFixedVal;
  a.UtEQual = FUt_Equal;
  a.UserTTc = t.btype_usettc;
  a.VatIndex = FBill->bill_vatstat();
  a.Curid = FBill->cur_id();
  a.CurEqual = FBill->Cur_Equal();
  a.Sn = Fm_sn;
  a.ACheckPricePrivilage = FBill->Permission_AllowPriceShow();
  a.matCurid = cur_id;
  a.MatCurEqual = Cur_Equal;
  a.MBuyPr = Ut_BuyPrice;
  a.MSellPr = Ut_Sell_Price;
  a.MHGPr = Ut_HG_Price;
  a.MGPR = Ut_G_Price;
  a.MExpPr = Ut_Exp_Price;
  a.MDisPR = Ut_Dis_Price;
  a.MatServiceId = FMat_serviceId;
  a.AcolorId = FColorid;
  a.ASizeId = FSizeid;
  a.ASourceId = FSourceid;
  a.APercentId = FPercentid;
  double p = TDc_bill::GetDefaultItemPriceForBill(*Fsession, a);
  for (const std::string& answer : SelectQuestionNames()) {
    auto q = Fsession->Connection().CreateQuery();
    SqlLines& s = q->SQL();
    s.Add("select");
    // Converts the price change of an answer into the bill's currency through the two rates: 10 at
    // rate 3 becomes 20 on a bill with rate 1.5. If both currencies are the same the row's own
    // rate is used as divisor and cancels out, whatever rate the bill carries.
    s.Add("round(((sqd_pricechange*currency.Cur_Equal) / if(currency.cur_id=" + std::to_string(FBill->cur_id()) +
          ",currency.Cur_Equal," + SqlFloatStr(FBill->Cur_Equal()) + ")),4) as sqd_pricechange ");
    AddAnswerLookup(s, answer);
    q->Open();
    // An answer without a matching row leaves the price unchanged.
    if (!q->IsEmpty()) p += q->FieldByName("sqd_pricechange").AsFloat();
  }
  DoSetPrice(p);
}

// Prices the line by the given kind. Kind 12 can return several batches at different prices, and
// the line is then split so that each resulting line has one batch price.
void TDc_bill_detail::ApplyPriceStrategy(int PStype) {
  if (Material_ID < 1) return;
  Suspended([&] {
    TFiFoList batches;
    double before = 0;
    if (PStype == 12) {
      const TDc_bill_detailsList& lines = FBill->bill_detailsList();
      double sum = 0;
      // Counts what earlier lines of this bill already take of the same material, so that this
      // line is priced from the stock after them. The loop stops at the line itself and expresses
      // the sum in this line's unit: earlier totals of 12 and 24 with FUt_Equal 12 give 3.
      for (int i = 0; i < lines.Count() && &lines.GetItem(i) != this; ++i) {
        const TDc_bill_detail& l = lines.GetItem(i);
        if (l.Material_ID == Material_ID && !l.ProcessParent) sum += l.TotalAmount() / NonZeroDivisor(FUt_Equal);
      }
      before = FBill->RoundExt(sum);
    }
    TPriceLookup more;
    more.key = PriceStockKey();
    more.StorId = Stor_Id();
    more.requestAmt = UnitTotalAmount();
    more.ClientId = FBill->Client_ID();
    more.IgnorBillId = FBill->bill_id;
    more.SecondaryPrtype = -1;
    more.GetCostPrice = true;
    more.CurrentBillMOvementDAta = FBill->Movement_Date();
    more.FiFoList = &batches;
    more.BeforBillId = FBill->bill_id;
    more.ReversedAmount = before;
    TDc_StorPricing pricing(*Fsession);
    const double p = static_cast<double>(pricing.GetMatPriceWithPS(PStype, Material_ID, FUnit_ID, FBill->cur_id(),
                                                                   FBill->Cur_Equal(), true, FBill->bill_brid(), more));
    DoSetPrice(p);
    // With at most one batch the price just set covers the whole line and nothing is split.
    if (PStype != 12 || batches.count() <= 1) return;
    // The full quantity must be read before the next statement cuts this line down to the first
    // batch. SetAmount itself would be wrong for that cut, because it ends in
    // CorrectFifoAndExpdate and would start this split again.
    double remaining = UnitAmount();
    DoSetUnitAmount(static_cast<double>(batches.GetAmount(0)));
    DoSetPrice(static_cast<double>(batches.GetValue(0)));
    remaining -= static_cast<double>(batches.GetAmount(0));
    TDc_bill_detail* cur = this;
    for (int i = 1; i < batches.count(); ++i) {
      TDc_bill_detail* copy = cur->duplicate(true);
      if (!copy) break;
      // The last line takes what is left rather than the size of its batch, so the lines add up to
      // the original quantity. For 10 units and batches of 4, 3 and 8, the lines get 4, 3 and 3.
      const double amount = i == batches.count() - 1 ? remaining : static_cast<double>(batches.GetAmount(i));
      copy->DoSetUnitAmount(amount);
      copy->DoSetPrice(static_cast<double>(batches.GetValue(i)));
      remaining -= static_cast<double>(batches.GetAmount(i));
      cur = copy;
    }
  });
}

void TDc_bill_detail::CorrectFifo() {
  // This tests the price kind of the bill type, while RepriceByStockPrice tests GetPrType(), the
  // kind in effect for the bill.
  if (FBill->bill_type().Pr_Type == 12) ApplyPriceStrategy(12);
}

void TDc_bill_detail::CorrectFifoAndExpdate() {
  CorrectFifo();
  CorrectExpdate(false, false, {});
}

void TDc_bill_detail::RepriceByStockPrice() {
  const int kind = FBill->GetPrType();
  if ((kind == 12 || kind == 16) && FBill->bill_type().BType_iO == -1) SetDefaultPrice(false);
}

double TDc_bill_detail::GiftTotalPrice() const {
  const int k = Fsession->Options().GfPrIndex;
  // For these kinds a processed item is valued through its components; with other kinds it is
  // priced as a whole, like a plain item.
  const bool cost_kind = k == 0 || k == 6 || k == 8 || k == 9 || k == 12 || k == 13 || k == 14 || k == 16 ||
                         k == 19 || k == 20 || k == 21;
  if (Is_Process && cost_kind) {
    if (ProcessDetails->Count() == 0) return costBuyprice;
    double s = 0;
    for (int i = 0; i < ProcessDetails->Count(); ++i) s += ProcessDetails->GetItem(i).GiftTotalPrice();
    // The components are valued for their full quantities, so only the gift share is kept: 120 for
    // the components of 10 sold and 2 gift units gives 120 * 2 / 12 = 20.
    return s * NonZeroDivisor(UnitGift()) / NonZeroDivisor(UnitAmount() + UnitGift());
  }
  // A line without gifts asks no price: every save totals the gifts of all its lines.
  const double amount = ProcessParent ? UnitAmount() : UnitGift();
  if (amount == 0) return 0;
  TPriceLookup more;
  more.key = PriceStockKey();
  more.StorId = Stor_Id();
  more.requestAmt = UnitGift();
  more.ReturnAmt = UnitGift();
  more.IgnorBillId = FBill->bill_id;
  more.SecondaryPrtype = -1;
  more.GetCostPrice = true;
  more.GetLastCostIfNoAmount = true;
  more.CurrentBillId = FBill->bill_id;
  more.CurrentBillMOvementDAta = FBill->Movement_Date();
  TDc_StorPricing pricing(*Fsession);
  const double p = static_cast<double>(pricing.GetMatPriceWithPS(k, Material_ID, FUnit_ID, FBill->cur_id(),
                                                                 FBill->Cur_Equal(), true, FBill->bill_brid(), more));
  return p * amount;
}

// ---- default discount -----------------------------------------------------------------------------

double TDc_bill_detail::GetDefaultDiscount(double InitVar, int clientId, double ClientDiscount,
                                           bool& IsFixedDiscount) const {
  return TDc_bill::GetMatDiscountforbill(*Fsession, Material_ID, clientId, ClientDiscount, FBill->Pos_id,
                                         FBill->bill_brid(), FBill->GetPrType(), FBill->cur_id(), FBill->Cur_Equal(),
                                         FUt_Equal, Material_Class_ID, IsFixedDiscount, InitVar);
}

// The sign picks the target: a positive default is a discount, a negative one an addition, and 0
// leaves both as they are. A fixed value counts per unit, so 2 on 3 units is a discount of 6,
// while -5 without the fixed flag is an addition of 5 percent. FUser_dicountper is not touched.
void TDc_bill_detail::SetDefaultDiscount(double InitVar) {
  bool fixed = false;
  const double a = GetDefaultDiscount(InitVar, FBill->Client_ID(), FBill->ClientDiscountPercent(), fixed);
  if (a > 0) {
    if (fixed) DoSetMatDiscount(UnitAmount() * a);
    else DoSetbd_dicountper(a);
  } else if (a < 0) {
    if (fixed) DoSetMatAdd(UnitAmount() * -a);
    else DoSetMatAddPer(-a);
  }
}

// ---- point-of-sale item-group offers ---------------------------------------------------------------

bool TDc_bill_detail::HaveMatOffer() const { return FBill->UsePosConditionDiscount() && !ProcessParent; }

// Finds the offer this line takes part in, by its unit (rec_type 0), by a group containing the
// material (rec_type 1), or as one of the offer's gift materials. Only the first row is used, so
// the sort order decides between several matches.
void TDc_bill_detail::LoadMatGroupId() {
  if (!HaveMatOffer()) return;
  FISGroup = true;
  const std::string M = std::to_string(Material_ID), U = std::to_string(FUnit_ID);
  auto q = Fsession->Connection().CreateQuery();
  SqlLines& s = q->SQL();
  s.Add("select pos_conditiondiscount.mg_ID,poffer_autoinsert ");
  s.Add(",if( ");
  s.Add("   (find_in_set(" + M + ",pcd_gift_matlist)>0)");
  s.Add(",1,0) as IsGiftItem");
  s.Add(",if( ");
  s.Add("   ((pos_conditiondiscount.mg_ID = " + U + ") and rec_type=0)");
  s.Add("  or ((mat_ID = " + M + ") and rec_type=1)");
  s.Add(",1,0) as IsGroupItem");
  s.Add(", rec_type as IsGroup");
  s.Add("from pos_offers");
  s.Add("  inner join pos_conditiondiscount on (pos_offers.poffer_id=pos_conditiondiscount.pcd_poffer_id ) ");
  s.Add("  left outer join mat_group_det on (pos_conditiondiscount.mg_ID=mat_group_det.mg_ID) and rec_type=1");
  // The material filter belongs to the join, not to the where clause. There it would discard the
  // rows without a group match, which are needed for offers by unit and for gift materials.
  s.Add("  and   (mat_ID = " + M + ")");
  s.Add(" where  ");
  s.Add("  ( ( (pos_conditiondiscount.mg_ID = " + U + ") and rec_type=0)");
  s.Add("   or (!ISNULL(mat_group_det.mg_ID) and (rec_type=1) )");
  s.Add("   or (find_in_set(" + M + ",pcd_gift_matlist)>0))");
  // The two lines added after this call begin with a comma and continue its sort list, so the call
  // must stay directly before them and must end inside an order by clause.
  FBill->AddPosOfferConditions(s, true, 0);
  s.Add(" ,((pos_conditiondiscount.mg_ID = " + U + ") and (rec_type=0)) desc");
  s.Add(" , ((mat_ID = " + M + ") and (rec_type=1) ) desc");
  q->Open();
  if (q->IsEmpty()) return;
  FMG_ID = q->FieldByName("mg_ID").AsInteger();
  FMG_IsGiftItem = q->FieldByName("IsGiftItem").AsInteger() == 1;
  FMG_IsGroupItem = q->FieldByName("IsGroupItem").AsInteger() == 1;
  FISGroup = q->FieldByName("IsGroup").AsInteger() == 1;
}

// Undoes an active offer and reports whether there was one. Without an offer it records the
// current discount instead, which is what a later cancellation restores. The unchecked setters are
// needed because SetMatDiscount and SetUnitGift refuse changes while FHaveGroupOffer is set.
bool TDc_bill_detail::CancelGroupOffer() {
  bool had = FHaveGroupOffer;
  if (had) {
    DoSetMatDiscount(FOrginalDIscount);
    const TMatGroupOffer* offer = FBill->MatGrouOfferList().GetMatGrouOfferByBillDetail(*this);
    if (offer && offer->Mg_SetGift) {
      const double g = UnitGift();
      DoSetUnitGift(0);
      // When Mg_AutoSetGift is off, the gift units go back into the quantity: 5 units plus 1 gift
      // become 6 units and no gift. That is why the gift is read before it is cleared.
      if (!offer->Mg_AutoSetGift) DoSetUnitAmount(UnitAmount() + g);
    }
  } else {
    FOrginalDIscount = MatDiscount();
  }
  FHaveGroupOffer = false;
  SetPosOffer(0, 0, 0, 0);
  return had;
}

void TDc_bill_detail::ClearGroupOfferGift() {
  if (!FHaveGroupOffer) return;
  const TMatGroupOffer* offer = FBill->MatGrouOfferList().GetMatGrouOfferByBillDetail(*this);
  // Gifts with Mg_AutoSetGift stay. The direct setter is used because SetMat_Gift would run the
  // warnings and the batch correction before SetAmount has stored the new quantity.
  if (offer && offer->Mg_SetGift && !offer->Mg_AutoSetGift) SetMat_Gift_DB(0);
}

void TDc_bill_detail::RecheckGroupOffer() { FBill->MatGrouOfferList().CheckGroupOfferForBillDetails(*this); }

void TDc_bill_detail::GetOfferGiftItems(TAvilableOffersArr& AAvilableOffersArr) const {
  FBill->MatGrouOfferList().GetOfferGiftItems(*this, AAvilableOffersArr);
}

// ---- VAT ---------------------------------------------------------------------------------------------

void TDc_bill_detail::Setbd_vatper(double x) {
  if (x == Fbd_vatper) return;
  if (!FBill->bill_type().BType_changevatper || FBill->bill_vatstat() != 0) return Refuse(16);
  Suspended([&] {
    if (Mat_VatUsePercent) DoSetbd_vatper(x);
    else Setbd_vatval(x);
  });
}

// Stores the percentage only; the VAT amount follows when CalcVat runs.
void TDc_bill_detail::DoSetbd_vatper(double x) {
  if (x == Fbd_vatper) return;
  Fbd_vatper = x;
  Changed(16);
}

void TDc_bill_detail::Setbd_vatval(double v) {
  const int country = Fsession->SessionCountryId();
  // Rounding comes before the comparison, so a difference that disappears in rounding is not
  // reported as a change. The session's country selects the rounding mode.
  const double r = BillRound(*Fsession, v, country == 111 || country == 191 ? ftExtendRound : ftNormal);
  if (r == Fbd_vatval) return;
  Fbd_vatval = r;
  // Keeps the VAT per base unit, which CalcVat multiplies by the quantity for items with a fixed
  // VAT. An amount of 6 on 12 base units is stored as 0.5.
  FVatFixedVal = r / NonZeroDivisor(FAmount);
  Changed(49);
}

// Under the matching option the share passed in lowers the taxable value: a net of 200 with a
// share of 20 at 15 percent gives 27 on a btype_usevat bill. That flag takes precedence over
// btype_usettc, and a bill type with neither has its VAT amount and percentage cleared.
void TDc_bill_detail::CalcVat(double share) {
  const TDC_bill_type& t = FBill->bill_type();
  double m = 0;
  if (Fsession->Options().EnableVat && FBill->bill_vatstat() == 0)
    m = Fsession->Options().UseMatCosePrForVal ? FNetPrice - share : FNetPrice;
  if (t.btype_usevat) {
    Setbd_vatval(Mat_VatUsePercent ? m * Fbd_vatper / 100 : FAmount * FVatFixedVal);
  } else if (t.btype_usettc) {
    Setbd_vatval(TDc_bill::GetVatValForTTCMat(*Fsession, Mat_VatUsePercent, m, Fbd_vatper, FVatFixedVal, FAmount, 1));
    // For an item with a fixed VAT the percentage is derived back from the amount, so it reflects
    // this line's total. A total of 0 is skipped because no percentage can be formed from it.
    if (!Mat_VatUsePercent && TotalPrice() != 0)
      DoSetbd_vatper(RoundToDigit(RoundToDigit(Fbd_vatval, -2, 2) * 100 / TotalPrice(), -2, 2));
  } else {
    Setbd_vatval(0);
    DoSetbd_vatper(0);
  }
}

void TDc_bill_detail::ClearVat() {
  if (ProcessParent) return;
  // On btype_usettc bills the price contains the VAT, so it is taken out of the price: 115 at 15
  // percent becomes 100, and a fixed VAT is subtracted per unit. This must run before the amount
  // and the percentage are cleared below, since it reads both.
  if (FBill->bill_type().btype_usettc && Fbd_vatval != 0) {
    const double net = (!Mat_VatUsePercent || Fbd_vatper <= 0)
                           ? FPrice - Fbd_vatval / NonZeroDivisor(UnitAmount())
                           : FBill->RoundPrice(FPrice / ((Fbd_vatper + 100) / 100));
    // A result of 0 or less is not used as a price; the line then keeps the price it had.
    if (net > 0) DoSetPrice(net);
  }
  // The percentage survives when the bill handles VAT for insurance; the amount is cleared in
  // either case.
  if (!FBill->SetVatForInsurance()) DoSetbd_vatper(0);
  Setbd_vatval(0);
}

double TDc_bill_detail::VatFixedVal() const { return FBill->RoundPrice(Fbd_vatval / NonZeroDivisor(FAmount)); }

double TDc_bill_detail::TotalINcVat() const {
  // VAT is added only where it comes on top of the price; on btype_usettc bills the net already
  // includes it.
  return FBill->bill_type().btype_usevat ? NetPrice() + Fbd_vatval : NetPrice();
}

// ---- insurance ---------------------------------------------------------------------------------------

double TDc_bill_detail::LineValue() const {
  return FBill->bill_type().btype_usevat ? NetPrice() + Fbd_vatval : NetPrice();
}

// The percentage starts at 0 and is always written, so a line that no longer meets the conditions,
// such as a component line or a bill without an insurer, loses its insurance.
void TDc_bill_detail::SetDefaultInsurance() {
  double p = 0;
  const TInsurance& ins = FBill->InsuranceInfo();
  if (FBill->bill_type().BType_ThereIsINsurance && ins.ic_ID() != 0 && Material_ID != 0 && !ProcessParent) {
    if (Fsession->Options().SelectInsurancePerFromBill) {
      p = ins.Ins_Percent();
    } else if (const TBc_StorFunctions* stor = Fsession->StorFunctions()) {
      p = stor->GetMatInsurance(Material_ID, ins.ic_ID(), Material_Class_ID, "icd_discountval");
    }
  }
  DoSetbd_insurper(p);
}

// Percentage and amount update each other until the equality test stops them: 20 percent of a line
// value of 200 gives 40, which gives 20 percent again. The amount is derived only on bill types
// with insurance, while the way back from amount to percentage has no such condition.
void TDc_bill_detail::DoSetbd_insurper(double x) {
  if (x == Fbd_insurper) return;
  Fbd_insurper = x;
  Changed(14);
  CalcInsurVal();
}

void TDc_bill_detail::DoSetbd_insurval(double x) {
  if (x == Fbd_insurval) return;
  Fbd_insurval = x;
  Changed(13);
  CalcInsurPer();
}

void TDc_bill_detail::CalcInsurVal() {
  if (FBill->bill_type().BType_ThereIsINsurance) DoSetbd_insurval(Fbd_insurper * LineValue() / 100);
}

void TDc_bill_detail::CalcInsurPer() { DoSetbd_insurper(Fbd_insurval * 100 / NonZeroDivisor(LineValue())); }

// Works back to the value the insurance amount was based on: 40 at 20 percent gives 200. A
// percentage of 0 returns 0 instead of dividing by it.
double TDc_bill_detail::InsuredVal() const { return Fbd_insurper != 0 ? Fbd_insurval * 100 / Fbd_insurper : 0; }

}  // namespace quenda
