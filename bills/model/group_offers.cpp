/*
 * Applies offers to the bill lines that share a group or a unit. The list finds or makes the
 * TMatGroupOffer for a line, whose CheckGroupOffer takes back the earlier offer, counts the lines
 * and reads the offer rows that fit the count. A value row that applies ends the search; quantity
 * rows can follow one another, working on lines that have no offer yet. With ForCheck the same
 * path changes no line itself and reports the gifts that are due. Line pointers are collected anew
 * in each evaluation, because they belong to the bill's list.
 */
#include "bills/model/group_offers.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/comma_text.h"
#include "common/numbers.h"
#include "common/sql_text.h"
#include "common/variant.h"
#include "bills/model/bill.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/bill_session_p.h"
#include "bills/model/bill_type.h"
#include "bills/model/calc_suspension_p.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "helpers/functions/sql_pieces.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda {

struct TMatGroupOffer::Row {
  int poffer_id = 0, poffer_typeid = 0, poffer_notRepdaycount = 0;
  double mat_count = 0, mat_tocount = 0, discountval = 0, discountper = 0, allowedamount = 0, TotalVal = 0,
         cap = 0, ut_equal = 0;
  bool quan_discount = false, setgift = false, autosetgift = false;
  std::string gift_matlist;
};

namespace detail_group_offers {

// Marks the bill as evaluating for a scope.
struct PauseOffers {
  TDc_bill& bill;
  explicit PauseOffers(TDc_bill& b) : bill(b) { bill.SetPauseGroupOffer(true); }
  ~PauseOffers() { bill.SetPauseGroupOffer(false); }
};

}  // namespace detail_group_offers

// ---- quantities and values ----------------------------------------------------------------------------

bool TMatGroupOffer::Contains(const TDc_bill_detail* line) const {
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

// The quantity in the measure the offer counts in: base amounts for a group offer, unit amounts
// otherwise. Gifts are included while Mg_SetGift is on, so the result can change with the row
// being evaluated.
double TMatGroupOffer::Q(const TDc_bill_detail& l) const {
  if (ISGroup) return l.Amount() + (Mg_SetGift ? l.Mat_Gift() : 0);
  return l.UnitAmount() + (Mg_SetGift ? l.UnitGift() : 0);
}

// Prices the first x pieces in line order, the last line in proportion: with 3 pieces for 30 and 5
// for 100, x = 5 gives 30 + 2 * 100 / 5 = 70. If x exceeds the lines, the result is the price of
// all of them.
double TMatGroupOffer::PriceOfQty(double x) const {
  double r = 0;
  for (TDc_bill_detail* l : lines_) {
    const double q = Q(*l);
    if (x < q) return FBill->RoundPrice(r + x * l->TotalPrice() / NonZeroDivisor(l->UnitAmount()));
    r += FBill->RoundPrice(l->TotalPrice());
    x = BillRoundCount(*Fsession, x - q);
    if (x <= 0) break;
  }
  return r;
}

void TMatGroupOffer::LoadGroupOffer() {
  lines_.clear();
  Mg_DiscountVal = Mg_Discountper = Mg_RequiedCountVal = Mg_count = Mg_Effectedcount = Mg_RepeatCount = 0;
  Mg_DiscountItem = Mg_TotalDiscountVal = Mg_AllowAmount = 0;
  MG_QuanDiscount = false;
  Mg_SetGift = true;
  const TDc_bill_detailsList& list = FBill->bill_detailsList();
  for (int i = 0; i < list.Count(); ++i) {
    TDc_bill_detail& l = list.GetItem(i);
    if (l.MG_ID() == Mg_Id && l.ISGroup() == ISGroup) lines_.push_back(&l);
  }
}

void TMatGroupOffer::CountItems(bool cancel, bool for_check) {
  Mg_count = 0;
  if (cancel) earlier_gifts_.clear();
  for (TDc_bill_detail* l : std::vector<TDc_bill_detail*>(lines_)) {
    if (for_check) {
      if (!l->MG_IsGroupItem()) continue;
    } else if (cancel) {
      // The gift must be noted before CancelGroupOffer takes the offer off the line; AutoSetGifts
      // gives it back from this list.
      if (l->Mat_Gift() != 0) earlier_gifts_.emplace_back(l, l->UnitGift());
      l->CancelGroupOffer();
    }
    if (l->HaveGroupOffer()) continue;
    Mg_count += Q(*l);
    any_gift_item_ = any_gift_item_ || l->MG_IsGiftItem();
  }
  Mg_count = BillRoundCount(*Fsession, Mg_count);
}

// ---- the evaluation ----------------------------------------------------------------------------------------

void TMatGroupOffer::CheckGroupOffer() {
  TAvilableOffersArr ignored;
  CheckGroupOffer(false, ignored);
}

void TMatGroupOffer::CheckGroupOffer(bool ForCheck, TAvilableOffersArr& offers) {
  if (!FBill->UsePosConditionDiscount()) return;
  // Must be declared before the calculation guard below: guards end in reverse order, so the
  // calculation that closes the evaluation still finds the bill marked as evaluating.
  detail_group_offers::PauseOffers pause(*FBill);
  LoadGroupOffer();
  if (lines_.empty()) return;
  const int cur = FBill->cur_id();
  const double rate = FBill->Cur_Equal();
  // The count has to come before the query, which selects the offers by Mg_count.
  CountItems(true, ForCheck);
  any_gift_item_ = false;  // from here on only later counts set it
  gift_items_.clear();
  gift_choice_ = TAvilableOffer();
  offers.clear();
  state_ = State::None;
  TCalcSuspension calc(*FBill);

  auto q = Fsession->Connection().CreateQuery();
  SqlLines& s = q->SQL();
  s.Add("select poffer_id,mat_count,mat_tocount ");
  // For a value offer discountval is money and is converted to the bill's currency: 10 at an offer
  // rate of 4 and a bill rate of 2 gives 20, and equal currencies cancel out. For a quantity offer
  // it is a number of gift pieces and stays as it is.
  s.Add(",if(quan_discount='N' ");
  s.Add(",round(((discountval*currency.Cur_Equal) / if(currency.cur_id=" + std::to_string(cur) +
        ",currency.Cur_Equal," + SqlFloatStr(rate) + ")),4) ");
  s.Add(",discountval) as discountval");
  for (const char* line : {",quan_discount", ",discountper", ",allowedamount", ",TotalVal", ",poffer_notRepdaycount",
                           ",pcd_poffer_amount", ",ut_equal as ut_equal", ",pcd_gift_matlist", ",pcd_setgift",
                           ",pcd_autosetgift,poffer_typeid", "from pos_offers",
                           "  inner join pos_conditiondiscount on (pos_offers.poffer_id=pos_conditiondiscount.pcd_poffer_id ) ",
                           "  inner join currency on (currency.Cur_id=pos_conditionDiscount.pcd_curid ) ",
                           "  left outer join units on (units.ut_id=pos_conditionDiscount.discount_unitid ) "})
    s.Add(line);
  s.Add(" where  mg_ID = " + std::to_string(Mg_Id) + "  ");
  s.Add(" and   rec_type=" + std::string(ISGroup ? "1" : "0"));
  if (ForCheck) s.Add("and quan_discount='Y' ");
  s.Add("and ((quan_discount='N') or  (discountval<=" + SqlFloatStr(Mg_count) + "))");
  FBill->AddPosOfferConditions(s, true, Mg_count);
  q->Open();
  bool first_row = true;
  double server_day = 0;
  for (; !q->Eof() && state_ != State::Value; q->Next()) {
    auto F = [&](const char* column) { return q->FieldByName(column); };
    Row r;
    r.poffer_id = F("poffer_id").AsInteger();
    r.poffer_typeid = F("poffer_typeid").AsInteger();
    r.poffer_notRepdaycount = F("poffer_notRepdaycount").AsInteger();
    r.mat_count = F("mat_count").AsFloat();
    r.mat_tocount = F("mat_tocount").AsFloat();
    r.discountval = F("discountval").AsFloat();
    r.discountper = F("discountper").AsFloat();
    r.allowedamount = F("allowedamount").AsFloat();
    r.TotalVal = F("TotalVal").AsFloat();
    r.cap = F("pcd_poffer_amount").AsFloat();
    r.ut_equal = F("ut_equal").AsFloat();
    r.quan_discount = F("quan_discount").AsString() == "Y";
    r.setgift = F("pcd_setgift").AsString() == "Y";
    r.autosetgift = F("pcd_autosetgift").AsString() == "Y";
    r.gift_matlist = F("pcd_gift_matlist").AsString();
    if (OfferRecentlyGiven(r, server_day)) continue;
    MG_QuanDiscount = r.quan_discount;
    Mg_DiscountVal = FBill->RoundExt(r.discountval);
    Mg_RequiedCountVal = BillRoundCount(*Fsession, r.mat_count);
    Mg_Discountper = r.discountper;
    Mg_AllowAmount = r.allowedamount;
    Mg_SetGift = r.setgift;
    Mg_AutoSetGift = FBill->AllowAutoSetGiftAmt() && gift_choice_.AllowGiftMatList.empty() && Mg_SetGift && r.autosetgift;
    if (r.quan_discount) {
      gift_items_.clear();
      if (!r.gift_matlist.empty()) SplitToIntArray(r.gift_matlist, ",", gift_items_, true, 0);
    }
    // Value rows are considered only until a quantity row has been evaluated, as that leaves the
    // state at Quantity.
    if (!r.quan_discount && state_ == State::None) {
      ValueOffer(r);
    } else if (r.quan_discount) {
      QuantityOffer(r, ForCheck, first_row, offers);
      if (state_ == State::None) break;  // the gift calculation is disabled: the lines stay as counted
    }
    first_row = false;
  }
}

bool TMatGroupOffer::OfferRecentlyGiven(const Row& r, double& server_day) const {
  if (r.poffer_notRepdaycount < 1 || FBill->Client_ID() == 0) return false;
  // Whole days by the server's clock, read once for all rows. With 7 days on server day 100, a
  // bill of this client dated after day 93 blocks the offer, provided its type has the same
  // WorkasResturn setting.
  if (server_day == 0) server_day = std::floor(Fsession->Connection().NowServer().Value());
  const TDateTime since(server_day - r.poffer_notRepdaycount);
  const std::string B = "bill", T = "bill_discounts";
  const std::string sql = "select " + B + ".Bill_ID from " + B + " INNER JOIN " + T + " ON (" + T +
                          ".bd_bill_id = " + B + ".Bill_ID) inner join bill_type on (BType_ID=Bill_Type_ID) where " + B +
                          ".client_id=" + std::to_string(FBill->Client_ID()) + " and WorkasResturn=" +
                          SqlQuotedStr(FBill->bill_type().WorkasResturn ? "Y" : "N", false) +
                          " and (bd_orgin=1) and bd_orgin_Id=" + std::to_string(r.poffer_id) +
                          " and Movement_Date>" + SqlDateStr(since) + " limit 1";
  return BillSelect(*Fsession, sql, Variant(0)).ToInt64() != 0;
}

// ---- quantity offers -------------------------------------------------------------------------------------------

void TMatGroupOffer::QuantityOffer(const Row& r, bool ForCheck, bool first_row, TAvilableOffersArr& offers) {
  state_ = State::Quantity;
  full_gift_ = false;
  // Leaving the state at None tells CheckGroupOffer to stop reading rows.
  if (Mg_SetGift && FBill->DisableGroupOfferGiftAmtCalc()) {
    state_ = State::None;
    return;
  }
  // A required quantity below one has no whole repetitions: the offer does not apply.
  const double required = std::trunc(Mg_RequiedCountVal);
  if (required < 1) return;
  if (ForCheck) {
    // Counted for the first row alone, because the remainder left in Mg_count is what the next row
    // may use. With 7 pieces, 3 required and 1 given, this row offers 2 and passes on 1.
    if (first_row) CountItems(false, true);
    if (Mg_RequiedCountVal > Mg_count) return;
    gift_choice_.AllowGiftMatList = gift_items_;
    gift_choice_.OfferGiftAmount = std::trunc(std::trunc(Mg_count) / required) * Mg_DiscountVal;
    gift_choice_.Ut_Equal = r.ut_equal;
    Mg_count = std::fmod(std::trunc(Mg_count), required);
    if (ISGroup) gift_choice_.OfferGoupId = Mg_Id;
    else if (gift_choice_.AllowGiftMatList.empty() && !lines_.empty())
      gift_choice_.AllowGiftMatList.push_back(lines_.front()->Material_ID);
    for (TAvilableOffer& o : offers)
      if (o.OfferGoupId == gift_choice_.OfferGoupId && o.AllowGiftMatList == gift_choice_.AllowGiftMatList) {
        o.OfferGiftAmount += gift_choice_.OfferGiftAmount;
        return;
      }
    offers.push_back(gift_choice_);
    return;
  }
  // Counted again because lines may have received an offer from an earlier row, and because this
  // row may treat gifts differently.
  CountItems(false, false);
  if (Mg_AutoSetGift && Mg_RequiedCountVal <= Mg_count) AutoSetGifts(r);
  // One set is the required pieces plus the gift pieces: 3 required and 1 given need 4, so 8
  // pieces hold two sets and 3 pieces none.
  const double S = BillRoundCount(*Fsession, Mg_RequiedCountVal + Mg_DiscountVal);
  if (S > Mg_count || S <= 0) return;
  if (ISGroup) {
    // Dear lines come first, so they fill the required part, and TakeGifts can start with the
    // cheap ones from the end.
    for (size_t i = 0; i < lines_.size(); ++i)
      for (size_t j = i + 1; j < lines_.size(); ++j)
        if (lines_[j]->Price() > lines_[i]->Price()) std::swap(lines_[i], lines_[j]);
  } else if (Mg_SetGift && !gift_items_.empty()) {
    auto gift_line = [&](const TDc_bill_detail* l) {
      return IntArrayContains(l->Material_ID, gift_items_) && l->Unit_ID() == Mg_Id;
    };
    for (size_t i = 0; i < lines_.size(); ++i)
      if (gift_line(lines_[i]))
        for (size_t j = i + 1; j < lines_.size(); ++j) std::swap(lines_[i], lines_[j]);
  }
  // From here the sets are worked out on these entries; the lines stay unchanged until at least
  // one full gift has been found.
  std::vector<MatQGift> entries;
  for (TDc_bill_detail* l : lines_) {
    if (l->HaveGroupOffer()) continue;
    MatQGift e;
    e.bill_Detail = l;
    e.OrginalAmout = Q(*l);
    e.GiftUtEqual = r.ut_equal;
    entries.push_back(e);
  }
  const int repetitions = static_cast<int>(std::trunc(Mg_count / S));
  for (int k = 1; k <= repetitions; ++k) {
    if (r.cap > 0 && k * S > r.cap) break;
    std::vector<GiftTotalDist> dist;
    if (!TakeRequired(entries, dist)) break;
    const size_t required_takes = dist.size();
    double value = 0;
    // TakeRequired has already booked its pieces; without a gift they are given back, so that they
    // do not count as part of an offer below.
    if (TakeGifts(entries, dist, value) <= 0) {
      for (size_t t = 0; t < required_takes; ++t) entries[dist[t].MatArrIndex].UsedAmount -= dist[t].MatUsedAmt;
      break;
    }
    // The discount is a percentage of the gift's value but is spread over the whole set: a gift
    // worth 10 at 100 percent in a set of 4 gives 2.5 a piece.
    const double A = FBill->RoundPrice(value * Mg_Discountper / 100);
    Distribute(entries, dist, A, A / S);
  }
  if (full_gift_) ApplyEntries(entries, r);
}

// Adds the missing gift pieces to the paid amounts; ApplyEntries later moves them to the gift
// amounts. With 12 counted, 3 required and 1 given, G is 4. A cap of 12 would be exceeded by the
// resulting 16, so G becomes 1 / 4 * 12 = 3.
void TMatGroupOffer::AutoSetGifts(const Row& r) {
  const double required = std::trunc(Mg_RequiedCountVal);
  double G = RoundToDigit(std::trunc(Mg_count / required) * Mg_DiscountVal, 0, 2);
  if (r.cap > 0 && r.cap < G + Mg_count)
    G = RoundToDigit(Mg_DiscountVal / NonZeroDivisor(Mg_DiscountVal + Mg_RequiedCountVal) * r.cap, 0, 2);
  if (G <= 0) return;
  // Lines that had gifts before get them back first, up to their old amount, so that a repeated
  // evaluation does not move the gifts to another line without need.
  for (auto& [line, old_gift] : earlier_gifts_) {
    if (G <= 0) break;
    const double part = std::min(G, old_gift);
    line->DoSetUnitAmount(line->UnitAmount() + part);
    G = BillRoundCount(*Fsession, G - part);
  }
  if (G > 0) {
    for (auto it = lines_.rbegin(); it != lines_.rend(); ++it) {
      if ((*it)->HaveGroupOffer()) continue;
      const double factor = r.ut_equal != 0 ? r.ut_equal : (*it)->ut_equal();
      (*it)->DoSetAmount((*it)->Amount() + G * factor);
      break;
    }
  }
  CountItems(false, false);
}

// All or nothing: the takes are collected first and booked once the need is met, so a failed try
// leaves entries and dist untouched. Needing 5 from lines with 3 and 4 pieces takes 3 and 2.
bool TMatGroupOffer::TakeRequired(std::vector<MatQGift>& entries, std::vector<GiftTotalDist>& dist) const {
  double need = Mg_RequiedCountVal;
  std::vector<GiftTotalDist> takes;
  for (size_t i = 0; i < entries.size() && need > 0; ++i) {
    const MatQGift& e = entries[i];
    if (!e.bill_Detail->MG_IsGroupItem() || e.OrginalAmout <= 0) continue;
    const double rest = e.OrginalAmout - e.UsedAmount - e.GiftAmount;
    if (rest <= 0) continue;
    if (rest > need) {
      takes.push_back({i, need});
      need = 0;
    } else {
      takes.push_back({i, rest});
      need = FBill->RoundExt(need - rest);
    }
  }
  if (need > 0) return false;
  for (const GiftTotalDist& t : takes) {
    entries[t.MatArrIndex].UsedAmount += t.MatUsedAmt;
    dist.push_back(t);
  }
  return true;
}

double TMatGroupOffer::TakeGifts(std::vector<MatQGift>& entries, std::vector<GiftTotalDist>& dist, double& value) {
  double q = Mg_DiscountVal, given = 0;
  const bool cheap_first = ISGroup && Fsession->Options().PosDiscCheapPriority;
  for (size_t n = 0; n < entries.size() && q > 0; ++n) {
    const size_t i = cheap_first ? entries.size() - 1 - n : n;
    MatQGift& e = entries[i];
    const TDc_bill_detail& l = *e.bill_Detail;
    if (e.OrginalAmout <= 0) continue;
    if (!gift_items_.empty() && !IntArrayContains(l.Material_ID, gift_items_)) continue;
    if (Mg_SetGift && e.GiftUtEqual != 0 && l.ut_equal() != e.GiftUtEqual) continue;
    if (any_gift_item_ && !l.MG_IsGiftItem()) continue;
    const double rest = e.OrginalAmout - e.UsedAmount - e.GiftAmount;
    if (rest <= 0) continue;
    // The price is brought to the gift's unit: a line at 60 for a unit of 6, with a gift unit of
    // 1, is worth 10 a piece.
    const double unit_value = l.Price() / NonZeroDivisor(l.ut_equal()) * (e.GiftUtEqual != 0 ? e.GiftUtEqual : 1);
    const double taken = q < rest ? q : rest;
    if (q < rest) e.GiftAmount += q;
    else e.GiftAmount = e.OrginalAmout - e.UsedAmount;
    q -= taken;
    value += unit_value * taken;
    dist.push_back({i, taken});
    given = FBill->RoundExt(given + taken);
  }
  // Once set, this stays for the later sets: a partial gift in the last set does not undo it,
  // while partial gifts alone leave the lines without the offer.
  if (!full_gift_ && given >= Mg_DiscountVal && given > 0) full_gift_ = true;
  return given;
}

// Shares A by pieces, but no share exceeds the line's net price. What capping and rounding leave
// over goes to the lines that hold gifts: with two decimals, A = 10 on 3 pieces gives 9.99, and
// the last 0.01 goes there.
void TMatGroupOffer::Distribute(std::vector<MatQGift>& entries, const std::vector<GiftTotalDist>& dist, double A,
                                double P) const {
  double parts = 0, gifts = 0;
  for (const GiftTotalDist& t : dist) {
    MatQGift& e = entries[t.MatArrIndex];
    const double part = std::min(FBill->RoundPrice(P * t.MatUsedAmt), e.bill_Detail->NetPrice());
    e.AddedDiscountVal += part;
    parts += part;
    gifts += e.GiftAmount;
  }
  const double rest = FBill->RoundPrice(A - parts);
  if (rest == 0) return;
  for (const GiftTotalDist& t : dist) {
    MatQGift& e = entries[t.MatArrIndex];
    if (e.GiftAmount > 0) e.AddedDiscountVal += rest / NonZeroDivisor(gifts) * e.GiftAmount;
  }
}

// The copy is appended to lines_, so a caller must not be iterating over lines_ itself. The
// quantity is read before either amount changes: a line of 10 with keep 4 stays at 4 and the copy
// takes 6. If no copy is made, the line remains whole.
void TMatGroupOffer::SplitLine(TDc_bill_detail& line, double keep) {
  const double whole = Q(line);
  TDc_bill_detail* copy = line.duplicate(FParentList->AllowAddItemEvent);
  if (!copy) return;
  lines_.push_back(copy);
  if (ISGroup) {
    copy->DoSetAmount(whole - keep);
    line.DoSetAmount(keep);
  } else {
    copy->DoSetUnitAmount(whole - keep);
    line.DoSetUnitAmount(keep);
  }
}

void TMatGroupOffer::ApplyEntries(std::vector<MatQGift>& entries, const Row& r) {
  for (MatQGift& e : entries) {
    TDc_bill_detail& l = *e.bill_Detail;
    // In the gift form pieces move from the paid to the gift quantity and no discount is set.
    if (Mg_SetGift) {
      if (e.UsedAmount == 0 && e.GiftAmount == 0) continue;
      l.DoSetUnitAmount(BillRoundCount(*Fsession, e.OrginalAmout - e.GiftAmount));
      l.DoSetUnitGift(e.GiftAmount);
      l.SetHaveGroupOffer(true);
      l.SetPosOffer(r.poffer_id, 0, 0, l.UnitGift());
      continue;
    }
    // Pieces outside the sets move to a line of their own, so that they do not carry the offer and
    // stay free for another row. Lines of a group offer whose unit factor is not 1 are left whole.
    const double U = e.UsedAmount + e.GiftAmount;
    if (U != 0 && BillRoundCount(*Fsession, U) < BillRoundCount(*Fsession, e.OrginalAmout) &&
        !(ISGroup && l.ut_equal() != 1))
      SplitLine(l, U);
    if (e.AddedDiscountVal == 0) continue;
    l.SetHaveGroupOffer(true);
    l.DoSetMatDiscount(l.MatDiscount() + e.AddedDiscountVal);
    if (l.bd_dicountper() > 100) l.DoSetbd_dicountper(100);
    l.SetPosOffer(r.poffer_id, e.AddedDiscountVal, PercentOf(e.AddedDiscountVal, l.TotalPrice()), 0);
  }
}

// ---- value offers ---------------------------------------------------------------------------------------------

void TMatGroupOffer::MarkValueOffer(TDc_bill_detail& line, int offer_id, double added) {
  line.SetHaveGroupOffer(true);
  line.SetPosOffer(offer_id, added, PercentOf(added, line.TotalPrice()), 0);
}

void TMatGroupOffer::ValueOffer(const Row& r) {
  const double required = Mg_RequiedCountVal;
  // Type 4 covers the count up to mat_tocount; other types cover whole repetitions, so 7 pieces
  // with 3 required cover 6.
  double E = r.poffer_typeid == 4
                 ? BillRoundCount(*Fsession, std::min(Mg_count, r.mat_tocount))
                 : std::trunc(FBill->RoundPrice(Mg_count / NonZeroDivisor(required))) * required;
  if (r.cap > 0 && E > r.cap) E = r.cap;
  Mg_Effectedcount = E;
  Mg_RepeatCount = E / NonZeroDivisor(required);
  // The bundle value is this row's: one left from an earlier row or evaluation would share the
  // discount by the wrong lines' values.
  Mg_TotalVal = 0;
  if (r.TotalVal > 0 && E > 0) {
    // TotalVal is the price of one bundle. With 6 pieces worth 60, two bundles at 25 give (60 -
    // 50) / 2 = 5 off per bundle; a bundle dearer than its pieces gives 0, not a surcharge.
    Mg_TotalVal = PriceOfQty(E);
    const double repeats = NonZeroDivisor(Mg_RepeatCount);
    Mg_DiscountVal = std::max(0.0, FBill->RoundPrice((Mg_TotalVal - repeats * r.TotalVal) / repeats));
  }
  Mg_DiscountItem = FBill->RoundPrice(Mg_DiscountVal / NonZeroDivisor(required));
  Mg_TotalDiscountVal = std::trunc(E / NonZeroDivisor(required)) * Mg_DiscountVal;
  // Kept apart because Mg_TotalDiscountVal shrinks as lines take their shares, while the
  // proportional share needs the starting total.
  const double T0 = Mg_TotalDiscountVal;
  // With too few pieces the state stays None, so a later row can still apply.
  if (Mg_count < required) return;
  state_ = State::Value;
  for (TDc_bill_detail* l : std::vector<TDc_bill_detail*>(lines_)) {
    if (E == 0) break;
    if (E > 0 && BillRoundCount(*Fsession, E) < BillRoundCount(*Fsession, Q(*l)) && !(ISGroup && l->ut_equal() != 1))
      SplitLine(*l, E);
    const double q = Q(*l);
    if (Mg_Discountper == 0) {
      const double before = l->MatDiscount();
      double share = Mg_TotalVal != 0 ? l->TotalPrice() / Mg_TotalVal * T0 : q * Mg_DiscountItem;
      // The line that uses up E takes whatever is left, so that rounding of the earlier shares
      // does not change the total.
      if (q >= E) share = Mg_TotalDiscountVal;
      l->DoSetMatDiscount(before + share);
      if (l->bd_dicountper() > 100) l->DoSetbd_dicountper(100);
      // Measures what really arrived after the limit of 100 percent; a part cut off stays in the
      // total for the lines that follow.
      const double added = l->MatDiscount() - before;
      Mg_TotalDiscountVal -= added;
      MarkValueOffer(*l, r.poffer_id, added);
    } else {
      l->DoSetbd_dicountper(Mg_Discountper);
      l->SetHaveGroupOffer(true);
      l->SetPosOffer(r.poffer_id, l->MatDiscount(), l->bd_dicountper(), 0);
    }
    E = std::max(0.0, E - q);
  }
}

// ---- the list -----------------------------------------------------------------------------------------------

TMatGroupOffer* TMatGrouOfferList::GetMatGrouOfferByGroup(int AMG_ID, bool AISGroup) {
  if (AMG_ID < 1) return nullptr;
  for (auto& o : offers_)
    if (o->Mg_Id == AMG_ID && o->ISGroup == AISGroup) return o.get();
  offers_.push_back(std::make_unique<TMatGroupOffer>(*Fsession, *FBill, *this));
  offers_.back()->Mg_Id = AMG_ID;
  offers_.back()->ISGroup = AISGroup;
  return offers_.back().get();
}

TMatGroupOffer* TMatGrouOfferList::GetMatGrouOfferByBillDetail(const TDc_bill_detail& line) {
  // Membership goes before the line's own group id, so a line whose group has changed since is
  // checked in the offer that last loaded it.
  for (auto& o : offers_)
    if (o->Contains(&line)) return o.get();
  return GetMatGrouOfferByGroup(line.MG_ID(), line.ISGroup());
}

void TMatGrouOfferList::CheckGroupOfferForBillDetails(TDc_bill_detail& line) {
  if (!FBill->UsePosConditionDiscount()) return;
  if (TMatGroupOffer* o = GetMatGrouOfferByBillDetail(line)) o->CheckGroupOffer();
}

void TMatGrouOfferList::CheckGroupOfferForGroup(int AMG_ID, bool AISGroup) {
  if (!FBill->UsePosConditionDiscount()) return;
  if (TMatGroupOffer* o = GetMatGrouOfferByGroup(AMG_ID, AISGroup)) o->CheckGroupOffer();
}

void TMatGrouOfferList::GetOfferGiftItems(const TDc_bill_detail& line, TAvilableOffersArr& offers) {
  offers.clear();
  if (!FBill->UsePosConditionDiscount()) return;
  if (TMatGroupOffer* o = GetMatGrouOfferByBillDetail(line)) o->GetOfferGiftItems(offers);
}

bool TMatGrouOfferList::CheckData() {
  if (!FBill->UsePosConditionDiscount()) return true;
  for (auto& o : offers_) {
    // An allowed amount of 0 sets no limit. The check stops at the first offer whose count exceeds
    // its limit and passes that offer's last line to the message.
    if (o->Mg_AllowAmount == 0 || o->Mg_AllowAmount >= o->Mg_count) continue;
    FBill->ShowException(BillTerm(*Fsession, 3986) + "\r" + BillTerm(*Fsession, 3987) + ":" + FloatToStr(o->Mg_AllowAmount),
                         1368, o->Count() > 0 ? &(*o)[o->Count() - 1] : nullptr);
    return false;
  }
  return true;
}

}  // namespace quenda
