// The bill-level VAT helpers, the taxes and over-charge of a restaurant table, and the rounding
// of the bill total to a currency step.
#include <cmath>
#include <map>
#include <string>

#include "common/numbers.h"
#include "common/sql_text.h"
#include "bills/model/bill.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/bill_insurance.h"
#include "bills/model/bill_session_p.h"
#include "bills/model/bill_type.h"
#include "bills/model/calc_suspension_p.h"
#include "bills/model/other_accounts.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/sql_pieces.h"
#include "helpers/numbers/number_text.h"
#include "helpers/numbers/rounding.h"
#include "masterdata/taxes/taxes.h"
#include "session/base/option_views.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/pricing/stor_pricing.h"
#include "stock/service/stor_functions.h"

namespace quenda {

// The three arrays run in parallel: one position holds a rate, the VAT summed for it and the net
// price summed for it. Two lines at 5 percent with VAT 5 and 10 and net prices 100 and 200 end as
// 5, 15 and 300. A type with neither VAT flag leaves all three empty.
void TDc_bill::GetVatTotals(FloatArray& ArrPer, FloatArray& ArrTotal, FloatArray& ArrMaTotal) const {
  ArrPer.clear();
  ArrTotal.clear();
  ArrMaTotal.clear();
  if (!bill_type_->btype_usevat && !bill_type_->btype_usettc) return;
  for (int i = 0; i < bill_detailsList_->Count(); ++i) {
    const TDc_bill_detail& l = bill_detailsList_->GetItem(i);
    if (l.bd_vatper() == 0) continue;
    FloatArrayAdd(l.bd_vatper(), ArrPer, true);
    size_t index = 0;
    while (ArrPer[index] != l.bd_vatper()) ++index;
    if (index >= ArrTotal.size()) ArrTotal.push_back(0);
    if (index >= ArrMaTotal.size()) ArrMaTotal.push_back(0);
    ArrTotal[index] += l.bd_vatval();
    ArrMaTotal[index] += l.NetPrice();
  }
}

// With UsePercent the amount already includes the VAT: 115 at 15 percent gives 115 / 115 * 100 *
// 0.15 = 15, not 17.25. Otherwise MatVal and VatPer play no part, and the fixed amount is
// multiplied by the quantity and the unit factor.
double TDc_bill::GetVatValForTTCMat(Tu_session& session, bool UsePercent, double MatVal, double VatPer,
                                    double MatVatFixedVal, double MatQuna, double UtEQual) {
  if (UsePercent) {
    // The VAT contained in an amount that includes it, rounded as the item VAT is.
    const double vat = VatPer * (MatVal / NonZeroDivisor(VatPer + 100) * 100) * 0.01;
    return BillRound(session, vat, ftNormal);
  }
  return BillRound(session, UtEQual * MatQuna * MatVatFixedVal, ftExtendRound);
}

bool TDc_bill::CheckVatEnabled() const {
  return Fsession->Options().EnableVat && (bill_type_->btype_usevat || bill_type_->btype_usettc);
}

bool TDc_bill::SetVatForInsurance() const { return Fbill_vatstat == 1 && InsuranceInfo_->ic_ID() != 0; }

void TDc_bill::ReloadItemsVat(bool ReSetPriceForTTc) {
  const TDC_bill_type& t = *bill_type_;
  if (!t.btype_usevat && !t.btype_usettc) return;
  // Declared after the early return, so a type without VAT causes no calculation; the changes to
  // all lines below lead to a single one when the method ends.
  TCalcSuspension suspended(*this);
  const TBC_Options& o = Fsession->Options();
  if (Fbill_vatstat == 0 || SetVatForInsurance()) {
    const std::string digits = GetRoundPRiceExtraDigits(NumberOptionsOf(o));
    const bool restaurant = UseReturantVat();
    const std::string bill_cur = std::to_string(FCur_Id), bill_rate = SqlFloatStr(FCur_Equal);
    auto converted = [&](const std::string& value) {
      return TDc_AccFunctions::CorrectFieldCurrency(value, "currency.cur_id", "currency.Cur_Equal", FCur_Id, FCur_Equal,
                                                    false, "");
    };
    TDc_StorPricing pricing(*Fsession);
    for (int i = 0; i < bill_detailsList_->Count(); ++i) {
      TDc_bill_detail& l = bill_detailsList_->GetItem(i);
      if (l.ProcessParent) continue;
      auto q = Fsession->Connection().CreateQuery();
      SqlLines& s = q->SQL();
      // Both forms deliver the same column names, so the reading below needs no second case. The
      // restaurant form takes its rate from ResVatPer, but still reads Material for the currency
      // the fixed amount is converted from.
      if (restaurant) {
        const std::string res = SqlFloatStr(o.ResVatPer);
        s.Add("select " + res + " as mat_vatper");
        s.Add("," + SqlQuotedStr("Y") + " as mat_usevatper");
        s.Add(",round(" + converted(res) + "," + digits + ") as VatVal");
      } else {
        s.Add("select mat_usevatper,mat_vatper");
        s.Add(",round(" + converted("mat_vatper") + "," + digits + ") as VatVal");
      }
      s.Add(",currency.Cur_id");
      s.Add(",currency.Cur_Equal");
      s.Add("from Material");
      s.Add("INNER JOIN currency ON material.Cur_Id = currency.Cur_id");
      s.Add("where Material_id=" + std::to_string(l.Material_ID));
      q->Open();
      // No row comes back when the material is missing or its currency has no row, as the join is
      // an inner one. The line then loses its old VAT instead of keeping a stale one.
      if (q->IsEmpty()) {
        l.DoSetbd_vatper(0);
        l.Setbd_vatval(0);
        l.Mat_VatUsePercent = false;
        continue;
      }
      bool use_percent = q->FieldByName("mat_usevatper").AsString() == "Y";
      long double percent = q->FieldByName("mat_vatper").AsFloat();
      long double fixed = q->FieldByName("VatVal").AsFloat();
      pricing.GetBranshSpecialVat(Fbill_brid, l.Material_ID, q->FieldByName("Cur_id").AsInteger(), FCur_Id,
                                  q->FieldByName("Cur_Equal").AsFloat(), FCur_Equal, use_percent, percent, fixed);
      l.Mat_VatUsePercent = use_percent;
      l.DoSetbd_vatper(static_cast<double>(percent));
      l.Setbd_vatval(l.Amount() * static_cast<double>(fixed));
      if (t.btype_usettc && ReSetPriceForTTc) l.SetDefaultPrice(false);
    }
  } else if (Fbill_vatstat >= 1 && Fbill_vatstat <= 3) {
    // Statuses 1 to 3 drop the VAT of the lines, except status 1 with an insurance, which was
    // handled above like status 0. Any other status leaves the lines as they are.
    for (int i = 0; i < bill_detailsList_->Count(); ++i) bill_detailsList_->GetItem(i).ClearVat();
  }
}

// Takes the VAT share out of a discount in proportion to the VAT in BillValue: with value 115 and
// VAT 15, a discount of 11.5 becomes 11.5 - 15 * 11.5 / 115 = 10. The sign is set aside first, so
// -11.5 becomes -10.
double TDc_bill::GetBillDiscount4Vat(Tu_session&, double BillValue, double VatValue, bool UseVat, int VatIndex,
                                     double DiscountVal) {
  if (DiscountVal == 0 || !UseVat || VatIndex != 0 || VatValue == 0) return DiscountVal;
  const double a = std::fabs(DiscountVal);
  const double s = DiscountVal > 0 ? 1 : -1;
  return s * (a - RoundVal(VatValue * a / NonZeroDivisor(BillValue), 6));
}

// Reduces a discount to its untaxed part: with a tax of 10 and a section tax of 5 percent, 23
// becomes 23 / 1.15 = 20. With gettaxb4discount the table taxes do not depend on the bill
// discount, so it stays as it is.
double TDc_bill::CorrectDiscountVal4Tax(Tu_session& session, double ADiscountVal, const AddTbInfoRec& AAddTbInfo) {
  if (session.Options().gettaxb4discount) return ADiscountVal;
  const double t = AAddTbInfo.TaxPer + AAddTbInfo.SectionTaxPer;
  return t != 0 ? ADiscountVal / NonZeroDivisor(t / 100 + 1) : ADiscountVal;
}

// ---- restaurant table taxes --------------------------------------------------------------------------

// The entries touched by one run of the table taxes: the first touch sets the amount, later
// touches (two taxes on one account) add to it.
struct TDc_bill::TTaxTouches {
  std::map<const TDC_OtherAccounts*, bool> touched;
};

// BType_iO 1 books on the Madean side, other values on the Daen side. Taxes of 30 and 20 on one
// entry give 50, and the next run starts again at 30 because it brings a new TTaxTouches.
void TDc_bill::AddTaxAccountValue(TTaxTouches& touched, TDC_OtherAccounts& entry, double x) const {
  const bool in = bill_type_->BType_iO == 1;
  if (!touched.touched[&entry]) {
    touched.touched[&entry] = true;
    if (in) entry.SetMadean(x);
    else entry.SetDaen(x);
  } else {
    if (in) entry.SetMadean(entry.Madean() + x);
    else entry.SetDaen(entry.Daen() + x);
  }
}

void TDc_bill::CalcTableTaxes() {
  AddTbInfoRec& r = AddTbInfo;
  if (!r.havetax) return;
  // A closed table on a bill that has an id keeps its taxes; they are worked out again while the
  // table is open or the bill has no id.
  if (!(r.tb_Closedt.Value() == 0 || bill_id == 0)) return;
  if (!(TB_ID != 0 || r.Addtb_id == 0)) return;
  DisAbleCalcBill();
  struct Resume {
    TDc_bill* b;
    ~Resume() { b->EnableCalcBill(); }
  } resume{this};
  const TBC_Options& o = Fsession->Options();
  TTaxTouches touched;
  TDC_OtherAccountsList& accounts = *OtherAccountsList_;
  const int over_account = o.ResOverAcc;
  // Looked up by account and by the charge of the previous run, so this must come before orcst_tb
  // is overwritten below.
  TDC_OtherAccounts* E0 = accounts.FindOtherAcc(over_account, r.orcst_tb, 0, true, false, false);
  // Line discounts lower the taxed base in both cases, the bill discount only without
  // gettaxb4discount: a total of 1000 with line discounts of 50 and a bill discount of 100 gives a
  // base of 850, or 950 with the option set.
  double b = FBillDetialsDiscount;
  if (!o.gettaxb4discount) {
    accounts.CalcTotals();
    b += FBillDiscount;
  }
  const double base = FBillDetialsTotal - b;
  const TTaxes* taxes = o.Taxes();
  const int n = taxes ? std::min(3, taxes->Count()) : 0;
  double* values[3] = {&r.TaxValue, &r.SectionTaxVal, &r.NomainclasstaxVal};
  const double percents[3] = {r.TaxPer, r.SectionTaxPer, r.NomainclasstaxPer};
  // Taxes sharing one account share one entry holding their sum, so the lookup matches that sum.
  TDC_OtherAccounts* E[3] = {nullptr, nullptr, nullptr};
  // These lookups use the tax values of the previous run, so they must finish before the next loop
  // writes new ones through the same pointers. Old values of 30 and 20 on one account make both
  // taxes look for 50.
  for (int i = 0; i < n; ++i) {
    double key = 0;
    for (int j = 0; j < n; ++j)
      if ((*taxes)[j].tax_accid == (*taxes)[i].tax_accid) key += std::fabs(*values[j]);
    E[i] = accounts.FindOtherAcc((*taxes)[i].tax_accid, key, 0, true, false, false);
  }
  for (int i = 0; i < n; ++i) {
    const TTax& tax = (*taxes)[i];
    double v = base > 0 ? RoundPrice(base * percents[i] / 100) : 0;
    // With a step of 5, a tax of 13 becomes 10 for tax_roundtype 2 and 15 for type 1; type 0 goes
    // to the nearest step, here 15.
    if (tax.tax_round) {
      double rounded = v;
      RoundBillVal(*Fsession, true, tax.tax_roundtype == 2, tax.tax_roundtype == 1, false, tax.tax_roundto, v, rounded,
                   true, 0, tax.tax_roundtype == 0, 1, 1);
      v = rounded;
    }
    *values[i] = v;
    if (v != 0 || E[i]) {
      for (int j = 0; j < i && !E[i]; ++j)
        if (E[j] && (*taxes)[j].tax_accid == tax.tax_accid) E[i] = E[j];
      if (!E[i]) E[i] = &accounts.Add(false, nullptr);
      E[i]->SetAccId(tax.tax_accid);
      E[i]->SetNote(tax.tax_name);
      AddTaxAccountValue(touched, *E[i], v);
      E[i]->SetChangeCost(false);
    }
    // The VAT on the taxes is summed over the loop, so it is zeroed with the first tax. FBillVat
    // is only added to, so it must not yet contain this part when the method starts.
    if (i == 0) r.bill_taxvatval = 0;
    if (bill_type_->btype_usevat && o.UseVatForTax && Fbill_vatstat == 0 && o.VatTaxPer != 0) {
      const double t = v * o.VatTaxPer / 100;
      r.bill_taxvatval += t;
      r.bill_taxvatper = o.VatTaxPer;
      FBillVat += t;
    }
    // An entry left empty goes; one still holding another tax's share stays.
    if (E[i] && v == 0 && E[i]->Madean() + E[i]->Daen() == 0) {
      // Other slots may point to the same entry; they are cleared before the delete so that no
      // later pass uses a deleted entry.
      TDC_OtherAccounts* gone = E[i];
      for (auto*& e : E)
        if (e == gone) e = nullptr;
      accounts.Delete(gone);
    }
  }
  if (TB_ID != 0 && r.tb_Closedt.Value() == 0 && over_account != 0) {
    const double c = RoundPrice(GetTableOverCharge());
    // GetTableOverCharge may leave the unrounded amount in orcst_tb. The rounded one replaces it,
    // since that is what is booked and what the next run searches for.
    r.orcst_tb = c;
    if (c != 0 || E0) {
      if (!E0) E0 = &accounts.Add(false, nullptr);
      E0->SetAccId(over_account);
      AddTaxAccountValue(touched, *E0, c);
    }
  }
}

double TDc_bill::GetTableOverCharge() {
  TBC_Options& o = Fsession->Options();
  const std::string days = o.GetOption("DEF_Days", "0", "a_options");
  const std::string start = o.GetOption("DEF_SOH", "0", "a_options");
  const std::string amount = o.GetOption("DEF_Over", "0", "a_options");
  const TDateTime now = Fsession->Connection().NowServer();
  const int h = now.Time().hour;
  int p = FMovement_Date.DayOfWeek();
  // Up to hour 5 the night counts with the evening before: at 02:00 on day 4 the third character
  // of DEF_Days decides, and '1' there means a charge.
  if (h <= 5) p = p == 1 ? 1 : p - 1;
  if (p < 1 || p > static_cast<int>(days.size()) || days[static_cast<size_t>(p - 1)] != '1') return 0;
  double a = 0;
  const NumberOptions numbers = NumberOptionsOf(o);
  // Before hour 5 the start time is not compared, because 02:00 is earlier in the day than an
  // evening start and would fail the test. Later hours must lie after DEF_SOH; exactly at the
  // start there is no charge yet.
  if (h < 5) {
    a = MyFloat(numbers, amount, 0);
  } else {
    const TDateTime soh = SqlStrToTime(start, TDateTime());
    if (now.TimeOnly() <= soh.TimeOnly()) return 0;
    a = MyFloat(numbers, amount, 0);
  }
  if (o.Orsctbytb) {
    AddTbInfo.orcst_tb = a;
    return a;
  }
  AddTbInfo.orcst_person = a;
  return a * AddTbInfo.Person_num;
}

// ---- rounding of the total ------------------------------------------------------------------------------

void TDc_bill::RoundBillVal(Tu_session& session, bool BRounding, bool BRoundToCust, bool RoundToCompany,
                            bool BRoundOnlyCash, double BRoundValue, double BillVal, double& RoundAmt, bool Iscashbill,
                            double MinBillRoundVal, bool RoundTNearest, int BillCurId, int BillTypeCurId) {
  auto price = [&](double x) { return BillRound(session, x, ftNormal); };
  const double v = price(BillVal);
  double step = price(BRoundValue);
  RoundAmt = v;
  const int c = BillTypeCurId == 0 ? 1 : BillTypeCurId;
  // The given step belongs to the currency of the bill type, where 0 counts as currency 1. A bill
  // in another currency, or a step of 0, takes the default step of the bill's own currency.
  if (step == 0 || c != BillCurId)
    step = BillSelect(session, "select cur_defroundval from currency where Cur_id=" + std::to_string(BillCurId),
                      Variant(0))
               .ToFloat();
  if (step == 0 || MinBillRoundVal > v || (!Iscashbill && BRoundOnlyCash) || !BRounding) {
    RoundAmt = BillVal;
    return;
  }
  // In thousandths, so that the floating remainder of steps like 0.25 stays exact.
  const double V = v * 1000, C = step * 1000;
  auto mod = [&](double x) { return x - C * std::trunc(x / C); };
  bool down = BRoundToCust, up = !BRoundToCust && RoundToCompany;
  // RoundTNearest overrules the two directions. With a step of 10, 13 goes to 10 and 16 to 20,
  // while 15, exactly half, goes down to 10.
  if (RoundTNearest) {
    const double r = price(mod(V));
    if (r == 0) {
      RoundAmt = V / 1000;
      return;
    }
    down = r <= C / 2;
    up = !down;
  }
  double result = V;
  // Rounding up needs a remainder, otherwise 15 with a step of 5 would rise to 20. Without a
  // direction the total stays as it is.
  if (down) result = V - mod(V);
  else if (up && price(mod(V)) != 0) result = V + (C - mod(V));
  RoundAmt = result / 1000;
}

void TDc_bill::CheckBillRRouting() {
  const TDC_bill_type& t = *bill_type_;
  if (t.Bill_DisAcc_Acc == 0) return;
  // FBillTotal includes the rounding of the last run, so that is taken off first: a total of 100
  // with a rounding of -1 is rounded again from 101, and repeated calls do not pile up.
  const double n = FBillTotal - FBillRoundVal;
  SetBillRoundVal(0);
  double R = n;
  RoundBillVal(*Fsession, t.BillRounding, t.RoundToCust, t.RoundToCompany, t.RoundOnlyCash, t.BillRoundValue, n, R,
               Fpay_type || FOperation_Kind == 2 || FOperation_Kind == 3, t.BillRoundMinValue, t.RoundTonearest,
               FCur_Id, t.bt_defcurid);
  if (RoundExt(R - n) == 0) return;
  // The difference is booked as a discount, freed of tax and VAT, and the rounding value stays 0,
  // so the amount is not counted in both places.
  if (Fsession->Options().UseRoundAsDiscountInTTC && t.btype_usettc) {
    const double d = GetBillDiscount4Vat(*Fsession, FBillTotal, FBillVat, t.btype_usevat, Fbill_vatstat,
                                         CorrectDiscountVal4Tax(*Fsession, n - R, AddTbInfo));
    AddDiscountToOtherAcc(d);
    return;
  }
  SetBillRoundVal(RoundExt(R - n));
}

bool TDc_bill::IsRestaurantVatMode() const { return PosMode && Fsession->Options().ResVatPer != 0; }

bool TDc_bill::UseReturantVat() const { return IsRestaurantVatMode() && (TB_ID != 0 || FOperation_Kind == 1); }

}  // namespace quenda
