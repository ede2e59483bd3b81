// The bill calculation: line sums, table taxes, extra accounts, the delivery company's share,
// the spreading of bill-level amounts over the lines (VAT, cost, VAT and commission prices),
// insurance, withholding tax, rounding, client points and the grand total; and the small
// operations that follow the total (maturity date, cash account, cash payment, stored state).
#include <string>

#include "common/numbers.h"
#include "bills/model/bill.h"
#include "bills/model/bill_client.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/bill_payments.h"
#include "bills/model/bill_session_p.h"
#include "bills/model/bill_type.h"
#include "bills/model/calc_suspension_p.h"
#include "bills/model/gift_classes.h"
#include "bills/model/other_accounts.h"
#include "bills/model/payment_condition.h"
#include "core/db/connection.h"
#include "helpers/numbers/number_text.h"
#include "masterdata/custom_fields/custom_field.h"
#include "session/base/option_views.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "admin/extensions/plugin.h"

namespace quenda {

// The state of one spreading run: the amounts to spread, the base and the running sums.
struct TDc_bill::TSpread {
  // Positive amounts lower prices and negative ones raise them, because CalcLineShare subtracts
  // the share. D0 is bill discount minus bill addition, D1 adds the delivery company's value, and
  // TV and TC add the other accounts' amounts for the VAT price and the cost price.
  double D0 = 0, D1 = 0, TV = 0, TC = 0;
  // B is the divisor and is set to 1 when the base is zero; raw_B keeps the real base so that
  // CalcLineShare can still see the zero and spread by quantity.
  double B = 1, raw_B = 0;
  double vat = 0, insurance_vat = 0;
  // Takes the rounding residue. It is the first line with one unit and a positive weight, where
  // the residue needs no division over units.
  TDc_bill_detail* pivot = nullptr;
  // The line being processed: its discount and addition per unit, its price and its weight.
  double d = 0, a = 0, p = 0, w = 0;
};

namespace {

// The connection's query cache is on for the duration of a calculation.
class QueryCacheLevel {
 public:
  explicit QueryCacheLevel(Tconnection& c) : c_(c) { c_.EnabelQueryCache(true); }
  // As a destructor this also runs when a step of the calculation throws.
  ~QueryCacheLevel() { c_.EnabelQueryCache(false); }
  QueryCacheLevel(const QueryCacheLevel&) = delete;
  QueryCacheLevel& operator=(const QueryCacheLevel&) = delete;

 private:
  Tconnection& c_;
};

}  // namespace

void TDc_bill::CalcBill() {
  if (CalcBillDisabled()) return;
  QueryCacheLevel cache(Fsession->Connection());
  const TDC_bill_type& t = *bill_type_;
  const TBC_Options& o = Fsession->Options();
  // Comes first because the delivery share, the spreading base and the client points below all
  // read the sums it stores.
  CalcDetailsTotals();
  CalcTableTaxes();
  OtherAccountsList_->CalcTotals();
  if (DelivryRec.Bdel_DelCompId != 0) {
    // The fixed value is an upper limit, not a flat fee. With 900 left after the deductions and 5
    // percent the share is 45; a fixed value of 30 cuts it to 30, and a fixed value of 0 means no
    // limit.
    double share =
        RoundPrice((FBillDetialsTotal - Fbill_disc - FBillDetialsDiscount) * DelivryRec.Bdel_DelCompPercent * 0.01);
    if (DelivryRec.Bdel_DelCompFixedValue != 0 && share > DelivryRec.Bdel_DelCompFixedValue)
      share = DelivryRec.Bdel_DelCompFixedValue;
    DelivryRec.Bdel_DelCompValue = share;
  }
  // Must follow the delivery share, which it spreads too, and precede the reading of FBillVat,
  // which it computes.
  DistributeBillValues();
  double v = FBillVat;
  if (AddTbInfo.Addtb_id != 0) v += AddTbInfo.bill_taxvatval;
  // Line prices of such a type contain the tax, so it is taken out of the line total here and
  // comes back through FBillVat in the grand total: 115 with 15 of VAT becomes 100, then 115
  // again. Passing false keeps the brief discount and addition from being recomputed for this
  // correction.
  if (t.btype_usettc) DoSetBillDetialsTotal(false, RoundExt(FBillDetialsTotal - v));
  const double a = RoundPrice(v);
  SetBillDetialsTotal(RoundPrice(FBillDetialsTotal));
  SetBillDetialsDiscount(RoundPrice(FBillDetialsDiscount));
  SetBillDetialsAdd(RoundPrice(FBillDetialsAdd));
  // Replaces the VAT stored by DistributeBillValues with the rounded figure, which includes the
  // table tax if the bill has one.
  SetBillVat(a);
  SetBillTotal(RoundExt(FBillDetialsTotal + (FBillAdd - FBillDiscount) - FBillDetialsDiscount + FBillDetialsAdd + FBillVat));
  SetBillTotalB4Vat(RoundPrice(FBillTotal - FBillVat));
  if (FBillInsuranceVal != 0) {
    SetBillDetialsInsurance(RoundPrice(FBillInsuranceVal));
    SetBillTotal(RoundExt(FBillTotal - FBillInsuranceVal));
  }
  SetBillTotal(RoundExt(FBillTotal + FBillRoundVal - FSourceTax));
  if (UseClientPoints()) {
    // CurClientpoints leaves out this bill's own points, so repeated calculations do not count
    // them twice.
    SetClientPoints(FClient->CurClientpoints + FBillDetialsTotalPoints);
    if (o.GroupPointasPerOfBill && o.pointperofbill != 0)
      SetClientPoints(FClientPoints + FBillTotal * o.pointperofbill * FCur_Equal);
    // Points spent beyond the balance are charged: at -30 points and 10 points per unit of value,
    // 3 is added to the total. With PointPerOfGift at 0 nothing is charged and the balance stays
    // negative.
    if (FClientPoints < 0 && o.PointPerOfGift != 0) {
      SetClientPointsVal(-FClientPoints / NonZeroDivisor(o.PointPerOfGift));
      SetBillTotal(FBillTotal + FClientPointsVal);
    } else {
      SetClientPointsVal(0);
    }
  } else {
    SetClientPoints(0);
    SetClientPointsVal(0);
  }
  // The steps above carry the total at finer rounding or none; price rounding is applied once they
  // are all in.
  SetBillTotal(RoundPrice(FBillTotal));
  CheckPosDiscounttotal();
  // Works on a copy of the list, so a change to the list during the checks cannot disturb the
  // loop. Clearing it afterwards keeps the next calculation from checking the same lines again.
  const std::vector<TDc_bill_detail*> added = bill_detailsList_->TempNewAddList();
  for (TDc_bill_detail* line : added)
    if (line) line->CheckWarnings(true, true, true);
  bill_detailsList_->ClearTempNewAddList();
}

// Sums into locals and stores them after the loop, so listeners get at most one event per total
// and never a half-finished sum. The two member sums are written directly and therefore have to be
// reset first.
void TDc_bill::CalcDetailsTotals() {
  const TBC_Options& o = Fsession->Options();
  FTotalDistributCostFieldVal = 0;
  FBillDetialsTotalPoints = 0;
  double qty = 0, gift = 0, total = 0, discount = 0, addition = 0, source = 0;
  const bool points = UseClientPoints();
  const NumberOptions numbers = NumberOptionsOf(o);
  for (int i = 0; i < bill_detailsList_->Count(); ++i) {
    const TDc_bill_detail& l = bill_detailsList_->GetItem(i);
    if (l.Material_ID == 0) continue;
    qty += l.UnitTotalAmount();
    gift += l.TotalGiftPrice();
    FTotalDistributCostFieldVal += l.CostQuantity();
    // A line with a zero total still counts for quantity, gifts and cost quantity, but its
    // discount and addition are ignored.
    if (l.TotalPrice() != 0) {
      total += l.TotalPrice();
      discount += l.MatDiscount() + (o.EnableBillDbDiscount ? l.MatDiscount2() : 0);
      addition += l.MatAdd();
    }
    // Sold amounts earn points and gifts spend them: 3 sold at 5 points and 1 gift at 20 points
    // give -5. Each half is skipped when its option handles points per bill instead.
    if (points) {
      if (!o.GroupPointasPerOfBill) FBillDetialsTotalPoints += l.Amount() * l.Material_Point;
      if (!o.SpendPointasPerOfBill) FBillDetialsTotalPoints -= l.Mat_Gift() * l.Material_pointG;
    }
    // The tax percentage comes from a custom field of the line, and the index check skips lines
    // that lack the field. Tax is rounded per line, 200 at 5 percent giving 10, so the bill's tax
    // is a sum of rounded amounts.
    if (SourceTaxEnable && SourceTaxBDIndex >= 0 && SourceTaxBDIndex < l.BdDetailsFieldsVal->Count()) {
      const double p = MyFloat(numbers, (*l.BdDetailsFieldsVal)[SourceTaxBDIndex].Value, 0);
      source += RoundPrice(l.NetPrice() * p / 100);
    }
  }
  SetBillDetialsDiscount(RoundPrice(discount));
  SetBillDetialsAdd(RoundPrice(addition));
  SetBillDetialsTotalAmt(RoundExt(qty));
  SetBillDetialsTotal(RoundPrice(total));
  FBillDetialsTotalGift = RoundPrice(gift);
  if (SourceTaxEnable) SetSourceTax(source);
}

// Raises its event on any change, but recomputes the brief discount and addition only if the total
// differs after price rounding. A side entered as a percent is recalculated from that percent; for
// the other side the percent is recalculated.
void TDc_bill::DoSetBillDetialsTotal(bool ReSpread, double x) {
  if (x == FBillDetialsTotal) return;
  const double old = FBillDetialsTotal;
  FBillDetialsTotal = x;
  DoBillEvent(nullptr, 82);
  if (!ReSpread || !bill_type_->BType_briefbill || RoundPrice(old) == RoundPrice(x)) return;
  for (const TBriefSide* side : {&kDiscountSide, &kAddSide}) {
    if (this->*side->entered_as_percent) CalcBriefFromPercent(*side, true);
    else CalcBriefPercent(*side);
  }
}

// Spreads in two passes: each line gets its rounded share, then one pivot line is redone with
// whatever rounding left over. VAT sums are collected along the way.
void TDc_bill::DistributeBillValues() {
  const TDC_bill_type& t = *bill_type_;
  TSpread sp;
  // With a discount of 50, an addition of 20 and a delivery value of 10, D0 is 30 and D1 is 40.
  sp.D0 = FBillDiscount - FBillAdd;
  sp.D1 = DelivryRec.Bdel_DelCompId != 0 ? sp.D0 + DelivryRec.Bdel_DelCompValue : sp.D0;
  sp.TV = sp.D1 + t.BType_iO * OtherAccountsList_->GetNonVatValue();
  sp.TC = sp.D1 + t.BType_iO * OtherAccountsList_->GetNonCostValue();
  sp.raw_B = t.BType_calccosttype != 0 ? FTotalDistributCostFieldVal
                                       : FBillDetialsTotal + FBillDetialsAdd - FBillDetialsDiscount;
  sp.B = sp.raw_B == 0 ? 1 : sp.raw_B;
  double S = 0;
  for (int i = 0; i < bill_detailsList_->Count(); ++i) {
    TDc_bill_detail& line = bill_detailsList_->GetItem(i);
    // Lines with a ProcessParent get no share of their own here; DistributeLine goes through the
    // ProcessDetails of a line itself.
    if (line.ProcessParent) continue;
    double s = 0;
    DistributeLine(sp, line, s, false, 0);
    S += s;
  }
  // With two decimals, 10 spread over three equal lines gives 3.33 each, 9.99 in all, and R is
  // 0.01. The gap is measured on the cost amount TC only, yet R is added to the pivot's VAT share
  // as well.
  if (RoundPrice(S - sp.TC) != 0) {
    const double R = RoundPrice(sp.TC - S);
    TDc_bill_detail* pivot = sp.pivot;
    // Runs only if no one-unit line was found. If no line qualifies here either, the residue is
    // left unspread.
    for (int i = 0; !pivot && i < bill_detailsList_->Count(); ++i) {
      TDc_bill_detail& l = bill_detailsList_->GetItem(i);
      const double u = l.UnitAmount();
      if (l.Material_ID > 0 && !l.ProcessParent && l.Amount() > 0 && l.NetPrice() > 0 &&
          RoundPrice((R / NonZeroDivisor(u)) * u) == R)
        pivot = &l;
    }
    if (pivot) {
      double s = 0;
      DistributeLine(sp, *pivot, s, true, R);
    }
  }
  // Placed after the residue pass, when the lines have their final cost prices from the spreading.
  FGiftClassList->DistributionGiftCost();
  SetBillVat(sp.vat);
  SetInsuranceVat(sp.insurance_vat);
  if (t.BType_ThereIsINsurance) {
    double insured = 0;
    for (int i = 0; i < bill_detailsList_->Count(); ++i) {
      TDc_bill_detail& l = bill_detailsList_->GetItem(i);
      l.CalcInsurVal();
      insured += l.bd_insurval();
    }
    SetBillDetialsInsurance(insured);
  } else {
    // Resets an amount left from an earlier calculation, which CalcBill would otherwise deduct
    // from the total.
    SetBillDetialsInsurance(0);
  }
}

// The order inside matters: the VAT price and its share come first, the line's VAT is computed
// from that share, and only then can tax be taken out of the price for the cost price. The share
// handed back is the cost share, which the caller compares with TC.
void TDc_bill::DistributeLine(TSpread& sp, TDc_bill_detail& line, double& share, bool IsResidue, double x) {
  const TDC_bill_type& t = *bill_type_;
  const TBC_Options& o = Fsession->Options();
  share = 0;
  if (line.Material_ID > 0) {
    if (line.Amount() > 0 && !line.ProcessParent) {
      sp.d = line.SingelMatDiscount() + (o.EnableBillDbDiscount ? line.SingelMatDiscount2() : 0);
      sp.a = line.SingelMatAdd();
      sp.p = line.Price();
      sp.w = t.BType_calccosttype != 0 ? line.CostQuantity() : line.NetPrice();
      if (!sp.pivot && line.UnitAmount() == 1 && sp.w > 0) sp.pivot = &line;
      double s = 0;
      line.Setvatprice(CalcLineShare(sp, line, s, x, sp.TV));
      CalcLineVatWithShare(sp, line, IsResidue, s);
      // Takes the VAT per unit out of a tax-inclusive price: 2 units at 115 with 30 of VAT leave
      // 100.
      if (t.btype_usettc) sp.p = RoundExt(sp.p - line.bd_vatval() / NonZeroDivisor(line.UnitAmount()));
      line.Setcostprice(CalcLineShare(sp, line, s, x, sp.TC));
      share = s;
      if (!o.CalcDelPercentFrmNetPrice) {
        line.SetDelCostPrice(RoundExt(sp.p));
      } else {
        double unused = 0;
        // Uses D0, without the delivery company's value and other accounts, and passes no residue.
        line.SetDelCostPrice(CalcLineShare(sp, line, unused, 0, sp.D0));
      }
    } else {
      // Lines without a positive amount, or with a ProcessParent, carry no share and keep their
      // plain price.
      line.Setcostprice(line.Price());
      line.Setvatprice(line.Price());
      line.SetDelCostPrice(line.Price());
      CalcLineVatWithShare(sp, line, false, 0);
    }
  }
  // Spreads the paid cost over the gift units too: cost 12 on 10 units, against a total of 12
  // units, becomes 10. The residue pass sets the cost price anew before this, so the reduction is
  // not applied twice.
  if (line.costprice() != 0 && line.Mat_Gift() != 0)
    line.Setcostprice(RoundExt(line.costprice() * line.UnitAmount() / NonZeroDivisor(line.UnitTotalAmount())));
  // The shares of process details are dropped, so they do not enter the caller's sum. They are
  // skipped in the residue pass, which would add their VAT a second time.
  if (!IsResidue && line.Is_Process) {
    for (int i = 0; i < line.ProcessDetails->Count(); ++i) {
      double unused = 0;
      DistributeLine(sp, line.ProcessDetails->GetItem(i), unused, false, 0);
    }
  }
}

// Returns the unit price after discount, addition and share, and puts the whole line's share in s.
// Weight 300 of base 1000 with T of 50 gives 15; on 4 units priced 75 that is 3.75 each, so the
// result is 71.25.
double TDc_bill::CalcLineShare(const TSpread& sp, TDc_bill_detail& line, double& s, double x, double T) const {
  const TDC_bill_type& t = *bill_type_;
  s = 0;
  double r = 0;
  // Falls back to quantities when the base has no value to weigh by, for example when all lines
  // are priced zero; 2 of 8 units then carry a quarter.
  const bool by_quantity = FBillDetialsTotalAmt != 0 && ((FBillDetialsTotal == 0 && t.BType_calccosttype == 0) ||
                                                         (sp.raw_B == 0 && t.BType_calccosttype != 0));
  if (by_quantity) r = line.UnitAmount() / FBillDetialsTotalAmt;
  else r = sp.w / sp.B;
  const double units = NonZeroDivisor(line.UnitAmount());
  const double u = RoundExt((RoundPrice(r * T) + x) / units);
  // Recomputed from the rounded unit share, so it can differ slightly from the line's exact part;
  // DistributeBillValues picks up the sum of these differences.
  s = RoundExt(u * line.UnitAmount());
  return RoundExt(sp.p - sp.d + sp.a - u);
}

void TDc_bill::CalcLineVatWithShare(TSpread& sp, TDc_bill_detail& line, bool Remove, double s) {
  // The old VAT has to leave the running sums before CalcVat overwrites it, otherwise the pivot
  // line would count twice.
  if (Remove) {
    sp.vat -= line.bd_vatval();
    sp.insurance_vat -= line.bd_insurvat();
  }
  line.CalcVat(s);
  sp.vat += line.bd_vatval();
  sp.insurance_vat += line.bd_insurvat();
}

double TDc_bill::BillTotalAmt(double SpecialTaxPer) const {
  // Zero means no filter and returns the stored total; any other value sums just the lines with
  // exactly that VAT percentage.
  if (SpecialTaxPer == 0) return FBillDetialsTotalAmt;
  double s = 0;
  for (int i = 0; i < bill_detailsList_->Count(); ++i) {
    const TDc_bill_detail& l = bill_detailsList_->GetItem(i);
    if (l.Material_ID > 0 && !l.ProcessParent && l.bd_vatper() == SpecialTaxPer) s += l.UnitTotalAmount();
  }
  return s;
}

// ---- totals with their events ----------------------------------------------------------------------

void TDc_bill::SetBillDetialsAdd(double v) {
  if (StoreIfChanged(FBillDetialsAdd, v)) DoBillEvent(nullptr, 75);
}

void TDc_bill::SetBillDetialsDiscount(double v) {
  if (StoreIfChanged(FBillDetialsDiscount, v)) DoBillEvent(nullptr, 76);
}

void TDc_bill::SetBillDetialsInsurance(double v) {
  if (StoreIfChanged(FBillInsuranceVal, v)) DoBillEvent(nullptr, 77);
}

void TDc_bill::SetBillTotal(double v) {
  if (!StoreIfChanged(FBillTotal, v)) return;
  DoBillEvent(nullptr, 78);
  DoBillEvent(nullptr, 90);
}

void TDc_bill::SetBillTotalB4Vat(double v) {
  if (StoreIfChanged(FBillTotalB4Vat, v)) DoBillEvent(nullptr, 79);
}

void TDc_bill::SetBillVat(double v) {
  if (StoreIfChanged(FBillVat, v)) DoBillEvent(nullptr, 80);
}

void TDc_bill::SetBillDetialsTotalAmt(double v) {
  if (StoreIfChanged(FBillDetialsTotalAmt, v)) DoBillEvent(nullptr, 81);
}

void TDc_bill::SetInsuranceVat(double v) {
  if (StoreIfChanged(FInsuranceVat, v)) DoBillEvent(nullptr, 117);
}

void TDc_bill::SetBillRoundVal(double v) {
  if (v == FBillRoundVal) return;
  // The recalculation runs when this object goes out of scope, so it already sees the new rounding
  // value.
  TCalcSuspension suspended(*this);
  FBillRoundVal = v;
}


// ---- what follows the total -------------------------------------------------------------------------

void TDc_bill::CalcMaturityDate() {
  TDC_PaymentCondition& pc = *PaymentCondition_;
  TDateTime m;
  // Without a payment term, for pc_type 1 or when Fpay_type is set, the date stays empty. A count
  // of 2 means 14 days for date type 1 and two calendar months for type 2.
  if (pc.pc_count != 0 && pc.pc_type != 1 && !Fpay_type) {
    switch (pc.pc_datetype) {
      case 0: m = FMovement_Date.AddDays(pc.pc_count); break;
      case 1: m = FMovement_Date.AddDays(pc.pc_count * 7.0); break;
      case 2: m = FMovement_Date.AddMonths(pc.pc_count); break;
      default: m = FMovement_Date; break;
    }
  }
  if (m == pc.MaturityDate) return;
  pc.MaturityDate = m;
  DoBillEvent(nullptr, 51);
}

void TDc_bill::SetBillCashAcc() {
  const TDC_bill_type& t = *bill_type_;
  if (Fpay_type) SetCashAcc(GetBillCashAcc(*Fsession, t.BType_iO, t.BType_Madeen_Acc, t.BType_Daen_Acc, Fbill_brid));
  else SetCashAcc(FClient->ClientAccId);
  // The maturity date depends on Fpay_type as well, so it is refreshed together with the account.
  CalcMaturityDate();
}

void TDc_bill::CorrectCashPtArrPayment() {
  TBillPayments& p = *banklpayinfo_;
  p.SetCur(FCur_Id, FCur_Equal);
  // The total must not be zero, since an empty bill also has nothing remaining and would turn into
  // a cash bill. A paper note among the payments prevents the switch.
  if (BillRemainVal() == 0 && !Fpay_type && FBillTotal != 0 && !p.ChecIfPtArrHavepaperNote()) Setpay_type(true);
  // Reads Fpay_type after the step above may have set it, so a single plain payment in the bill's
  // currency is dropped in the same call.
  if (p.Count() == 1 && p[0].Curid() == FCur_Id && p[0].pay_type() == 0 && Fpay_type) p.Clear(false);
}

int TDc_bill::GetBillStat(bool IncludeAutoLinkedRecords) {
  return GetBillStat(*Fsession, bill_id, FtotalPymentVal, IsTherePayment, LastPaymentBnId, IncludeAutoLinkedRecords);
}

}  // namespace quenda
