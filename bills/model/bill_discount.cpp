// The bill-level discount and addition (values and percentages) with their mirror in the
// brief accounts, the header discount bill_disc, and the point-of-sale offers on the whole bill.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/numbers.h"
#include "common/sql_text.h"
#include "bills/model/bill.h"
#include "bills/model/bill_client.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/bill_session_p.h"
#include "bills/model/bill_type.h"
#include "bills/model/calc_suspension_p.h"
#include "bills/model/group_offers.h"
#include "bills/model/other_accounts.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/sql_pieces.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda {

// With btype_usettc set, a percentage also covers the VAT. On lines of 1000 with VAT of 150, 10
// percent gives 115 rather than 100.
double TDc_bill::PercentBase() const { return FBillDetialsTotal + (bill_type_->btype_usettc ? FBillVat : 0); }

// The member pointers let one set of routines serve both discount and addition. The two numbers
// are the ids announced through DoBillEvent, and the final flag picks the account and the debit or
// credit side.
const TDc_bill::TBriefSide TDc_bill::kDiscountSide{&TDc_bill::FBillDiscount, &TDc_bill::FBillDiscountPercent,
                                                   &TDc_bill::FUseBriefAccDiscountPercent, 85, 86, true};
const TDc_bill::TBriefSide TDc_bill::kAddSide{&TDc_bill::FBillAdd, &TDc_bill::FBillAddPercent,
                                              &TDc_bill::FUseBriefAccAddPercent, 83, 84, false};

// Entry point for an amount. It derives the percentage and then records that the amount was what
// was entered. An unchanged amount returns first, so the entered_as_percent flag keeps its state.
void TDc_bill::SetBriefValue(const TBriefSide& side, double x) {
  if (x == this->*side.value) return;
  DoSetBriefValue(side, true, x);
  this->*side.entered_as_percent = false;
}

void TDc_bill::SetBriefPercent(const TBriefSide& side, double x) {
  if (x == this->*side.percent) return;
  DoSetBriefPercent(side, true, x);
  this->*side.entered_as_percent = true;
}

// The comparison is made on rounded prices, so a difference below the price rounding neither
// raises an event nor touches the accounts. The new value is stored first because both
// CalcBriefPercent and SyncBriefAccount read it from the side.
void TDc_bill::DoSetBriefValue(const TBriefSide& side, bool Respread, double val) {
  if (RoundPrice(val) == RoundPrice(this->*side.value)) return;
  this->*side.value = RoundPrice(val);
  DoBillEvent(nullptr, side.value_event);
  if (Respread) CalcBriefPercent(side);
  SyncBriefAccount(side);
}

// Recalc is true only on the way from percentage to amount. CalcBriefPercent passes false, and
// CalcBriefFromPercent passes Respread as false from here, so the two conversions cannot call each
// other in a circle and an entered percentage is not replaced by one derived from the rounded
// amount.
void TDc_bill::DoSetBriefPercent(const TBriefSide& side, bool Recalc, double x) {
  if (x == this->*side.percent) return;
  this->*side.percent = x;
  DoBillEvent(nullptr, side.percent_event);
  if (Recalc) CalcBriefFromPercent(side, false);
}

void TDc_bill::CalcBriefFromPercent(const TBriefSide& side, bool Respread) {
  DoSetBriefValue(side, Respread, this->*side.percent * PercentBase() / 100);
}

void TDc_bill::CalcBriefPercent(const TBriefSide& side) {
  double p = 0;
  // An amount of 50 on a base of 400 gives 12.5 percent. With a line total of zero and a non-zero
  // amount no ratio makes sense, so the percentage becomes 0 while the amount stays.
  if (FBillDetialsTotal != 0 || this->*side.value == 0) p = this->*side.value * 100 / NonZeroDivisor(PercentBase());
  DoSetBriefPercent(side, false, p);
}

void TDc_bill::SetBillDiscount(double x) { SetBriefValue(kDiscountSide, x); }
void TDc_bill::SetBillDiscountPercent(double x) { SetBriefPercent(kDiscountSide, x); }
void TDc_bill::SetBillAdd(double x) { SetBriefValue(kAddSide, x); }
void TDc_bill::SetBillAddPercent(double x) { SetBriefPercent(kAddSide, x); }

// ---- the brief accounts ------------------------------------------------------------------------------

void TDc_bill::RemoveForeignBriefAccounts() {
  const int dis = Bill_DisAcc_Acc(), add = Bill_AddAcc_Acc();
  TDC_OtherAccountsList& list = *OtherAccountsList_;
  // Runs backwards because deleting an entry shifts the ones after it.
  for (int i = list.Count() - 1; i >= 0; --i) {
    const int acc = list.GetItem(i).AccId();
    if (acc != dis && acc != add) list.Delete(i, true);
  }
}

// The entry of the side's account absorbs the difference, so that the list's credit (discount
// of an incoming bill, addition of an outgoing one) or debit total equals the side's value.
void TDc_bill::SyncBriefAccount(const TBriefSide& side) {
  TDC_OtherAccountsList& list = *OtherAccountsList_;
  if (list.CalcOtherAcc()) return;
  if (bill_type_->BType_briefbill) RemoveForeignBriefAccounts();
  const int account = side.discount ? Bill_DisAcc_Acc() : Bill_AddAcc_Acc();
  double& value = this->*side.value;
  // The nested call comes back here with a value of 0, skips this branch and leaves at the account
  // check below, so the recursion is one level deep.
  if (value > 0 && account == 0) {
    // Through the setter, so the host is told and the percentage follows.
    SetBriefValue(side, 0);
    DoErrorMsg(side.discount ? BillTerm(*Fsession, 7233) + " /" + BillTerm(*Fsession, 1464)
                             : BillTerm(*Fsession, 2880) + " " + BillTerm(*Fsession, 4874));
    return;
  }
  if (account == 0) return;
  const int io = bill_type_->BType_iO;
  // Incoming bills hold the discount as a credit and the addition as a debit; outgoing ones
  // the other way round.
  const bool credit = (io == 1) == side.discount;
  TDC_OtherAccounts* e = list.FindOtherAcc(account, 0, credit ? 2 : 1, false, true, BriefAccsEffectCost);
  if (!e) e = &list.Add(false, nullptr);
  e->SetAccId(account);
  if (io == 1 || io == -1) {
    // The entry's own share is added back before the difference is taken. For a value of 100 and a
    // credit total of 70, of which this entry holds 30, it becomes 100 - 70 + 30 = 60, and with
    // the other 40 the total is 100.
    if (credit) e->SetDaen(value - list.DaenTotal() + e->Daen());
    else e->SetMadean(value - list.MadeanTotal() + e->Madean());
  }
  e->SetChangeCost(BriefAccsEffectCost);
}

// The reverse of SyncBriefAccount: totals of the account list become the bill's discount and
// addition. On an outgoing bill a debit of 40 and a credit of 15 give a discount of 40 and an
// addition of 15; otherwise the roles swap.
void TDc_bill::SetBreifAccVal(double Madean, double Daen) {
  if (bill_type_->BType_iO == -1) {
    SetBillDiscount(Madean);
    SetBillAdd(Daen);
  } else {
    SetBillDiscount(Daen);
    SetBillAdd(Madean);
  }
}

// The sign picks the side, and neither figure is ever lowered here. With an addition of 10, a val
// of -5 raises it to 15.
void TDc_bill::AddDiscountToOtherAcc(double val) {
  if (val > 0) SetBillDiscount(FBillDiscount + val);
  else if (val < 0) SetBillAdd(FBillAdd - val);
}

// ---- header discount -----------------------------------------------------------------------------------

void TDc_bill::Setbill_disc(double x) {
  if (x == Fbill_disc) return;
  Fbill_disc = x;
  DoBillEvent(nullptr, 87);
  // The amount and the percentage call each other until a setter sees its present value. For 50 on
  // a total of 200 the percentage becomes 25, which gives 50 again and stops. With no line total
  // the percentage is left as it was.
  if (FBillDetialsTotal != 0) CalcdiscPer();
}

void TDc_bill::CalcdiscPer() { Setbill_discPer(Fbill_disc * 100 / NonZeroDivisor(FBillDetialsTotal)); }

void TDc_bill::Setbill_discPer(double x) {
  if (x == Fbill_discPer) return;
  TCalcSuspension suspended(*this);
  Fbill_discPer = x;
  DoBillEvent(nullptr, 88);
  Setbill_disc(FBillDetialsTotal * x / 100);
}

// ---- point-of-sale offers on the whole bill ------------------------------------------------------------

bool TDc_bill::UsePosOffers() const {
  return !ReftransFer && !FPauseGroupOffer && !FDisableGroupOffer && bill_type_->BType_AppliePOsDiscount;
}

bool TDc_bill::UsePosConditionDiscount() const {
  const TBC_Options& o = Fsession->Options();
  return (o.ThereGroupPosConditionDiscount || o.ThereMatPosConditionDiscount) && UsePosOffers();
}

bool TDc_bill::UsePosTotalDiscount() const { return Fsession->Options().TherePosTotalDiscount && UsePosOffers(); }

void TDc_bill::ClearBillOffer() {
  FOfferId = 0;
  FOfferValue = 0;
  FOfferPercent = 0;
}

// Every filter starts with "and", so the caller must already have written a where clause, and the
// closing "order by" means that nothing may be appended afterwards. A null date, time or bill
// list, or a client or group of 0, leaves that filter open.
void TDc_bill::AddPosOfferConditions(SqlLines& Sql, bool AOrderByMatCount, double AMatCount) const {
  const int shift = Fsession->Options().HoursShift;
  const std::string day = SqlCurDateExpr(shift), now = SqlNowExpr(shift);
  Sql.Add("and ((poffer_sdate<=" + day + ") or (isnull(poffer_sdate)))");
  Sql.Add("and ((poffer_edate>=" + day + ") or (isnull(poffer_edate)))");
  Sql.Add("and ((poffer_stime<=" + now + ") or (isnull(poffer_stime)))");
  Sql.Add("and ((poffer_etime>=" + now + ") or (isnull(poffer_etime)))");
  Sql.Add("and ((isnull(poffer_bills)) or ( FIND_IN_SET(" + std::to_string(Bill_Type_ID()) + ",poffer_bills)>0)) ");
  const std::string groups = FClient->ClientGroupList;
  if (!groups.empty())
    Sql.Add("and ((poffer_clientgroupid in (" + IntsToCommaText(ParseIdList(groups)) + ") ) or (poffer_clientgroupid=0))");
  else
    Sql.Add("and poffer_clientgroupid=0");
  if (TBC_branch* b = Fsession->Branch()) b->adbranchConditionForCardToSql(Fbill_brid, "poffer_brid", &Sql, "");
  if (Client_ID() != 0)
    Sql.Add("and ((poffer_clientid = " + std::to_string(Client_ID()) + " ) or (poffer_clientid=0))");
  else
    Sql.Add("and poffer_clientid=0");
  // The -1 keeps the SQL lists valid when the bill has no vouchers, since "in ()" is a syntax
  // error.
  const std::string V = FVoucherArray.empty() ? "-1" : IntsToCommaText(FVoucherArray);
  // An offer with autoinsert 'N' applies only when its id is among the bill's vouchers. With
  // vouchers 7 and 12 the list reads "7,12".
  Sql.Add("and ((poffer_autoinsert='Y') or ((poffer_autoinsert='N') and (poffer_id in (" + V + ")) ))");
  // A count of 0 means no quantity limit is wanted. With 5, an offer of type 4 is kept only if its
  // mat_count is at most 5.
  if (AMatCount != 0)
    Sql.Add("and ((poffer_typeid<>4) or ((poffer_typeid=4) and (mat_count<=" + SqlFloatStr(AMatCount) + ")))");
  Sql.Add("order by (poffer_id in (" + V + ")) desc,poffer_clientid=" + std::to_string(Client_ID()) +
          ",poffer_clientgroupid=" + std::to_string(FClient->ID_GROUP) + " desc, poffer_clientgroupid desc" +
          (AOrderByMatCount ? ",mat_count desc" : ""));
}

bool TDc_bill::CheckPosDiscounttotal() {
  if (!UsePosTotalDiscount()) return false;
  ClearBillOffer();
  // Changing the discount below may lead back here. While the flag is set UsePosOffers is false,
  // so a nested call ends at once. The check above has shown the flag was false, so the destructor
  // restores the earlier state on every exit.
  FPauseGroupOffer = true;
  struct Resume {
    TDc_bill* b;
    ~Resume() { b->FPauseGroupOffer = false; }
  } resume{this};
  double t = bill_type_->btype_usevat ? FBillTotalB4Vat : FBillTotal;
  // Rebuilds the total as it was before the previous offer and the rounding. A total of 90 with an
  // old offer of 10 and no rounding gives 100, so repeated runs do not compound the offer.
  t = t + FGroupOfferTotalDisacount - FBillRoundVal;
  SetBillDiscount(FBillDiscount - FGroupOfferTotalDisacount);
  FGroupOfferTotalDisacount = 0;
  auto q = Fsession->Connection().CreateQuery();
  SqlLines& s = q->SQL();
  s.Add("select pdis_per,poffer_id ");
  // Converts the fixed amount to the bill's currency: 10 at rate 3 becomes 20 on a bill at rate
  // 1.5. When both currencies are the same the rate cancels out, even if the bill carries a rate
  // of its own.
  s.Add(",round(((pdis_val*currency.Cur_Equal) / if(currency.cur_id=" + std::to_string(FCur_Id) +
        ",currency.Cur_Equal," + SqlFloatStr(FCur_Equal) + ")),4) as pdis_val");
  s.Add("from pos_offers");
  s.Add("  inner join posdiscount on (pos_offers.poffer_id=posdiscount.pdis_poffer_id ) ");
  s.Add("  inner join currency on (currency.Cur_id=posdiscount.pdis_curid ) ");
  s.Add(" where  (" + SqlFloatStr(FCur_Equal * t) +
        " BETWEEN (pdis_FromVal*currency.Cur_Equal) AND (pdis_ToVal*currency.Cur_Equal))");
  AddPosOfferConditions(s, false, 0);
  q->Open();
  // By now the previous offer has been taken out of the discount and its id cleared, so a bill
  // that no longer qualifies keeps nothing of it.
  if (q->IsEmpty()) return false;
  const double per = q->FieldByName("pdis_per").AsFloat();
  const double val = q->FieldByName("pdis_val").AsFloat();
  // A percentage takes precedence over a fixed amount, and a fixed amount is capped at the total:
  // 150 on a total of 100 gives 100.
  const double d = per != 0 ? RoundPrice(per * t / 100) : (val <= t ? RoundPrice(val) : t);
  if (d > 0) {
    SetBillDiscount(FBillDiscount + d);
    FGroupOfferTotalDisacount = d;
  }
  FOfferId = q->FieldByName("poffer_id").AsInteger();
  FOfferValue = FGroupOfferTotalDisacount;
  FOfferPercent = per;
  return true;
}

void TDc_bill::ReLoadOffers() {
  if (!UsePosOffers()) return;
  TCalcSuspension suspended(*this);
  std::vector<std::pair<int, bool>> groups;
  for (int i = 0; i < bill_detailsList_->Count(); ++i) {
    TDc_bill_detail& l = bill_detailsList_->GetItem(i);
    l.LoadMatGroupId();
    // Group and kind together form the key, so several lines of one group cause a single check.
    const std::pair<int, bool> key(l.MG_ID(), l.ISGroup());
    if (key.first > 0 && std::find(groups.begin(), groups.end(), key) == groups.end()) groups.push_back(key);
  }
  for (const auto& [group, is_group] : groups) MatGrouOfferList_->CheckGroupOfferForGroup(group, is_group);
  CheckPosDiscounttotal();
}

bool TDc_bill::FindOffer(int aOfferId) const {
  if (aOfferId == 0) return false;
  if (aOfferId == FOfferId) return true;
  for (int i = 0; i < bill_detailsList_->Count(); ++i) {
    const TDc_bill_detail& l = bill_detailsList_->GetItem(i);
    if (l.Material_ID > 0 && l.bd_pofferid() == aOfferId) return true;
  }
  return false;
}

void TDc_bill::SetDisableGroupOffer(bool Value) {
  if (Value == FDisableGroupOffer) return;
  FDisableGroupOffer = Value;
  if (bill_id == 0) return;
  // The offer's share must be zeroed along with the discount; otherwise CheckPosDiscounttotal
  // would subtract it a second time.
  FGroupOfferTotalDisacount = 0;
  SetBillDiscount(0);
  if (Value)
    for (int i = 0; i < bill_detailsList_->Count(); ++i) bill_detailsList_->GetItem(i).CancelGroupOffer();
  // When offers have just been disabled this returns at once through UsePosOffers; when enabled
  // again it works them out afresh.
  ReLoadOffers();
}

}  // namespace quenda
