// The price and stock checks of a bill: sell limits and zero prices, sales below cost,
// negative stock, stock limits, serial stock and uniqueness, restaurant quantity limits.
#include <functional>
#include <string>
#include <vector>

#include "common/numbers.h"
#include "common/text_util.h"
#include "common/variant.h"
#include "bills/model/bill.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/bill_session_p.h"
#include "bills/model/bill_type.h"
#include "bills/model/line_errors.h"
#include "helpers/numbers/number_text.h"
#include "masterdata/items/material.h"
#include "session/base/option_views.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/pricing/stor_pricing.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace detail_bill_stock_checks {

const std::string kSeparator(44, '-');

// The quantity one serial number has within a stock entry; Bill_Detail is the line that brought
// the serial in first and takes its errors.
struct SerialEntry {
  std::string Sn;
  double SnAmount = 0, SnOldAmount = 0;
  TDc_bill_detail* Bill_Detail = nullptr;
};

// The summed quantity of the bill lines that draw on the same stock. bill_detail is the first such
// line: it supplies the key for comparisons and the limits and names for messages. The pointers
// are borrowed from the bill and not owned.
struct StockEntry {
  double Mamount = 0, OldAmount = 0;
  std::vector<SerialEntry> SnList;
  TDc_bill_detail* bill_detail = nullptr;
};

// The serial number is not part of the key, so lines with different serials share one entry and
// are told apart in its SnList.
bool SameStockKey(const TDc_bill_detail& a, const TDc_bill_detail& b) {
  if (a.Material_ID != b.Material_ID || a.Stor_Id() != b.Stor_Id() || a.Colorid() != b.Colorid() ||
      a.Sizeid() != b.Sizeid() || a.Sourceid() != b.Sourceid() || a.Percentid() != b.Percentid())
    return false;
  for (int i = 1; i <= 6; ++i)
    if (a.Mat_col(i) != b.Mat_col(i)) return false;
  return true;
}

// Keeps the residue of floating point sums, such as -0.0000001, from counting as negative stock.
double Round4(double v) { return RoundToDigit(v, -4, 2); }

}  // namespace detail_bill_stock_checks

using detail_bill_stock_checks::kSeparator;

// A listing entry: one line of text per problem, each followed by a separator unless the
// check runs for one line.
void TDc_bill::AddCheckListing(std::string& listing, const std::string& entry, bool one_line) const {
  AddMsgLine(entry, listing);
  if (!one_line) AddMsgLine(kSeparator, listing);
}

// The question of a check; a confirmation empties the line errors and lets the check pass.
bool TDc_bill::ConfirmCheckListing(const std::string& listing, bool def) {
  // A refusal returns before the clearing below, so the lines keep their errors.
  if (!DoDialogMsg(listing + "\r" + " " + BillTerm(*Fsession, 3137), def)) return false;
  bill_detailsList_->ErrorList().Clear();
  return true;
}

// ---- prices --------------------------------------------------------------------------------------

double TDc_bill::LineSellLimitPrice(const TDc_bill_detail& line) const {
  const TBC_Options& o = Fsession->Options();
  // A process line is priced as the sum of its components, and a component that is itself a
  // process is resolved the same way. A process line without components falls through to the
  // lookup of its own price.
  if (line.Is_Process && !o.Res_AutoConsumption && line.ProcessDetails->Count() > 0) {
    double sum = 0;
    for (int i = 0; i < line.ProcessDetails->Count(); ++i) sum += LineSellLimitPrice(line.ProcessDetails->GetItem(i));
    return sum;
  }
  TPriceLookup more;
  more.key.mat_sn = line.m_sn();
  more.StorId = line.Stor_Id();
  more.requestAmt = line.UnitAmount();
  more.Uptodate = FMovement_Date;
  more.CurrentBillMOvementDAta = FMovement_Date;
  TDc_StorPricing pricing(*Fsession);
  return static_cast<double>(pricing.GetMatPriceWithPS(o.User_HaveSellLimitIndex, line.Material_ID, line.Unit_ID(),
                                                       FCur_Id, FCur_Equal, true, Fbill_brid, more));
}

// Compares each line with its sell limit and looks for zero prices; one line can fail both. With
// ASpecialItem only that line is checked and no message is shown, so the caller learns of the
// problem from the result and the line error.
bool TDc_bill::CheckSellLimits(TDc_bill_detail* ASpecialItem) {
  const TBC_Options& o = Fsession->Options();
  if (!o.User_HaveSellLimit && !o.User_PreventZeroSales) return true;
  std::string listing;
  const bool one = ASpecialItem != nullptr;
  const int k = o.User_HaveSellLimitIndex;
  // With one of these price indexes, and a type that uses btype_usettc, the line's VAT per unit is
  // added to the price before the comparison.
  const bool vat_kind = k == 1 || k == 2 || k == 3 || k == 17 || k == 18;
  for (int i = 0; i < bill_detailsList_->Count(); ++i) {
    TDc_bill_detail& l = bill_detailsList_->GetItem(i);
    // A line checking itself is not failed by the prices of the other lines.
    if (one && &l != ASpecialItem) continue;
    // Components carry a ProcessParent and are skipped, because their prices already count in the
    // limit of the parent line.
    if (l.Material_ID <= 0 || l.Amount() <= 0 || l.ProcessParent) continue;
    if (o.User_HaveSellLimit) {
      double limit = LineSellLimitPrice(l);
      // The margin is a percentage on top of the limit. A limit of 100 with a margin of 5 becomes
      // 105, so a price of 102 fails; with VAT of 10 over 2 units added it is 107 and passes.
      if (o.User_LimitMargin != 0) limit = RoundPrice(limit + limit * o.User_LimitMargin / 100);
      double c = l.costprice();
      if (bill_type_->btype_usettc && vat_kind) c = RoundExt(c + l.bd_vatval() / NonZeroDivisor(l.UnitAmount()));
      if (RoundPrice(limit) > RoundPrice(c)) {
        // The line error leaves out the material name, which only the listing needs to tell the
        // lines apart.
        const std::string text = BillTerm(*Fsession, 4497) + " " + BillTerm(*Fsession, 4776);
        AddCheckListing(listing, BillTerm(*Fsession, 4497) + " " + l.Material_AName + " " + BillTerm(*Fsession, 4776),
                        one);
        l.AddLineError(2, 1354, text);
      }
    }
    if (o.User_PreventZeroSales && l.Price() == 0) {
      AddCheckListing(listing, BillTerm(*Fsession, 4777) + " " + l.Material_AName, one);
      l.AddLineError(2, 1354, BillTerm(*Fsession, 4777));
    }
  }
  if (listing.empty()) return true;
  if (!one) ShowException(listing, 1342);
  return false;
}

// Takes a unit cost in one of three ways and multiplies it by the line's quantity: a price lookup
// under continuous inventory, the last cost before this bill for a saved bill, or the present cost
// price for a new one.
double TDc_bill::LineCostValue(const TDc_bill_detail& l) const {
  TDc_StorPricing pricing(*Fsession);
  TStockKey key = l.PriceStockKey();
  key.ccid = l.cc_id();
  for (int i = 1; i <= 6; ++i) key.mat_sec.push_back(l.Mat_col(i));
  double price = 0;
  if (MustCalcContinuousinv_Price()) {
    TPriceLookup more;
    more.key = key;
    more.StorId = l.Stor_Id();
    more.requestAmt = l.UnitTotalAmount();
    more.GetCostPrice = true;
    // The bill is named as the one to ignore, so that a saved bill is not priced from its own
    // movement.
    more.IgnorBillId = bill_id;
    more.CurrentBillId = bill_id;
    more.Uptodate = FMovement_Date;
    more.CurrentBillMOvementDAta = FMovement_Date;
    price = static_cast<double>(pricing.GetMatPriceWithPS(Continuousinv_PriceId(), l.Material_ID, l.Unit_ID(), FCur_Id,
                                                          FCur_Equal, true, Fbill_brid, more));
  } else if (bill_id != 0) {
    // The cost currency is settled before its rate, and both go into the price call below.
    const int cost_cur = pricing.GetMatCostCurId(l.Material_ID, l.cur_id);
    const double cost_rate = pricing.GetMatCostCurEqual(cost_cur, l.Cur_Equal, FMovement_Date, FCur_Id, FCur_Equal);
    price = static_cast<double>(pricing.GetLAstCostBuyPRiceBeforeBill(l.Material_ID, FCur_Id, bill_id, l.ut_equal(),
                                                                      FMovement_Date, FCur_Equal, cost_cur, cost_rate,
                                                                      l.Stor_Id(), key, true, true));
  } else {
    long double stock = 0;
    price = static_cast<double>(pricing.GetMatCostPrice(l.Material_ID, l.Unit_ID(), l.ut_equal(), FCur_Id, FCur_Equal,
                                                        key, l.Stor_Id(), false, stock, Fbill_brid));
  }
  double k = l.UnitAmount() * price;
  // The profit percentage raises the cost that a sale has to reach: 3 units at 10 cost 30, and
  // with 10 percent the result is 33.
  return k + k * Fsession->Options().ProfitPercentage * 0.01;
}

// The sum needs no further multiplication, since LineCostValue has already applied each
// component's own quantity. Unlike LineSellLimitPrice, the split into components does not depend
// on Res_AutoConsumption.
double TDc_bill::LineCostWithComponents(const TDc_bill_detail& l) const {
  if (!l.Is_Process || l.ProcessDetails->Count() == 0) return LineCostValue(l);
  double sum = 0;
  for (int i = 0; i < l.ProcessDetails->Count(); ++i) sum += LineCostWithComponents(l.ProcessDetails->GetItem(i));
  return sum;
}

// Compares totals for the line, not unit prices. A cost of 33 against 3 units sold at 10.5, which
// is 31.5, is a loss of 1.5. Equal amounts after rounding pass.
void TDc_bill::CheckLineLossSale(TDc_bill_detail& l, std::string& listing, bool one_line) {
  if (l.Material_ID <= 0 || l.Amount() == 0) return;
  const double k = LineCostWithComponents(l);
  const double sale = l.UnitAmount() * l.costprice();
  if (RoundPrice(k) <= RoundPrice(sale)) return;
  const TBC_Options& o = Fsession->Options();
  const std::string prefix = BillTerm(*Fsession, 4778) + " ";
  std::string detail;
  // The unit cost and the size of the loss are shown only to a user with this privilege and with
  // Alterbillprice on; otherwise the text says no figures.
  if (o.Alterbillprice && Fsession->user().Check_privileges(448)) {
    const NumberOptions n = NumberOptionsOf(o);
    detail = BillTerm(*Fsession, 4779) + FloatToStr(k / NonZeroDivisor(l.UnitAmount())) + " " +
             BillTerm(*Fsession, 4780) + " " + Format_price_thousand(n, ftNormal, k - sale);
  } else {
    detail = BillTerm(*Fsession, 4781);
  }
  AddCheckListing(listing, prefix + l.Material_AName + " " + detail, one_line);
  l.AddLineError(2, 1354, prefix + detail);
}

bool TDc_bill::CheckMatPriceAmt(TDc_bill_detail* ASpecialItem) {
  const TDC_bill_type& t = *bill_type_;
  // Incoming types, returns and exchanges skip the sell limits as well as the loss check.
  if (t.BType_iO == 1 || t.WorkasResturn || t.ISXchange()) return true;
  // A failed sell limit ends the check here, so losses are neither listed nor marked until the
  // limits pass.
  if (!CheckSellLimits(ASpecialItem)) return false;
  const TBC_Options& o = Fsession->Options();
  // An alert needs a dialog to ask in. Without one, and without PreventLossSell, sales at a loss
  // are not looked at.
  if (!((o.Alterbillprice && FDialogMsg) || o.PreventLossSell)) return true;
  std::string listing;
  if (ASpecialItem) {
    CheckLineLossSale(*ASpecialItem, listing, true);
  } else {
    for (int i = 0; i < bill_detailsList_->Count(); ++i)
      CheckLineLossSale(bill_detailsList_->GetItem(i), listing, false);
  }
  if (listing.empty()) return true;
  // A single line is never put to the user as a question; its error is already on the line.
  if (ASpecialItem) return false;
  // Prevention wins over the alert when both options are on, so no confirmation is offered.
  if (o.PreventLossSell) {
    ShowException(listing, 1343);
    return false;
  }
  return ConfirmCheckListing(listing, true);
}

// ---- stock ---------------------------------------------------------------------------------------

bool TDc_bill::CheckNegativeMatAmt(bool CheckResturantLimit, bool CheckSn, TDc_bill_detail* ASpecialItem,
                                   bool CheckLimitExceed, bool ACheckResutrantLimit) {
  using namespace detail_bill_stock_checks;
  // Works in two passes. The bill's lines are first merged by stock key, then each merged entry is
  // set against the stock, the restaurant limit and the serials. Problems are gathered in three
  // listings, and the end of the method decides which of them refuse and which may be confirmed.
  const TDC_bill_type& t = *bill_type_;
  const TBC_Options& o = Fsession->Options();
  const bool S = t.BType_Has_Store || t.btype_usestockres;
  // Serial stock is checked on the way out and uniqueness on the way in, so these two flags are
  // never both set.
  const bool sn_stock = CheckSn && S && o.PreventNegSnSell && t.BType_iO == -1;
  const bool uniq = CheckSn && S && o.UniqSn && t.BType_iO == 1;
  // Without a dialog to ask, the alert refuses as prevention does (below).
  const bool alert = S && o.AlertNegSell && t.BType_iO == -1;
  const bool prevent = S && (o.PreventNegSell || o.User_PreventNegSal) && t.BType_iO == -1;
  // Stands before the early return, so it runs even when no other check is asked for.
  if (ACheckResutrantLimit && S) CheckResturantLimits();
  const bool any_flag = sn_stock || uniq || alert || prevent;
  // A type without stock gets past this line only for the limit check.
  if (!((S || CheckLimitExceed) && (any_flag || CheckResturantLimit || CheckLimitExceed))) return true;
  // When limits are the sole concern, lines with equal minimum and maximum can be left out below,
  // which spares their stock queries.
  const bool limits_only = CheckLimitExceed && !any_flag && !CheckResturantLimit;
  const bool one = ASpecialItem != nullptr;
  // Handed to the stock, serial and restaurant queries below as the bills to except, because the
  // entries already hold this bill's full quantities.
  const IntArray except = getstorBillId();

  std::vector<StockEntry> entries;
  // Adds a line to the entry of its stock key. Merging matters: with 5 in stock, lines of 3 and 4
  // would each pass alone, but together they need 7 and leave -2.
  auto count_line = [&](TDc_bill_detail& l) {
    // The pointer is looked up anew on each call, since adding to the vector may move the entries.
    StockEntry* e = nullptr;
    for (StockEntry& x : entries)
      if (SameStockKey(*x.bill_detail, l)) e = &x;
    if (!e) {
      entries.emplace_back();
      e = &entries.back();
      e->bill_detail = &l;
    }
    const double old = bill_id != 0 || Bill_Orgin == 1 ? l.OldAmount : 0;
    e->Mamount += l.TotalAmount();
    e->OldAmount += old;
    // Lines without serials count in the entry only.
    if (!l.material_hassn) return;
    SerialEntry* sn = nullptr;
    for (SerialEntry& x : e->SnList)
      if (x.Sn == l.m_sn()) sn = &x;
    if (!sn) {
      e->SnList.emplace_back();
      sn = &e->SnList.back();
      sn->Sn = l.m_sn();
      sn->Bill_Detail = &l;
    }
    sn->SnAmount += l.TotalAmount();
    sn->SnOldAmount += old;
  };
  // A std::function, because the lambda calls itself for nested processes. With DEF_HASManf a
  // process line counts as the finished material; without it the components are counted in its
  // place.
  std::function<void(TDc_bill_detail&)> collect = [&](TDc_bill_detail& l) {
    if (!l.Is_Process || l.ProcessDetails->Count() == 0) return count_line(l);
    if (o.DEF_HASManf) count_line(l);
    else
      for (int i = 0; i < l.ProcessDetails->Count(); ++i) collect(l.ProcessDetails->GetItem(i));
  };
  for (int i = 0; i < bill_detailsList_->Count(); ++i) {
    TDc_bill_detail& l = bill_detailsList_->GetItem(i);
    if (l.Material_ID <= 0) continue;
    // A check for one line still gathers the other lines with the same key, so the line is judged
    // by what the bill takes in total.
    if (one && !SameStockKey(*ASpecialItem, l)) continue;
    if (limits_only && l.Material_Min == l.Material_Max) continue;
    collect(l);
  }

  // In a one-line check the error goes to the line that was asked about, even when another line
  // opened the entry.
  auto mark = [&](TDc_bill_detail& line, int code, const std::string& text) {
    (one ? *ASpecialItem : line).AddLineError(1, code, text);
  };
  std::string negatives, serials, limits;
  // The first line that fails goes along with the message as its source; limit problems do not set
  // it.
  const TBillEventSource* sender = nullptr;
  TBc_StorFunctions& stor = *Fsession->StorFunctions();
  for (StockEntry& e : entries) {
    TDc_bill_detail& l = *e.bill_detail;
    if (alert || prevent || CheckLimitExceed) {
      TDc_StorFunctions::StockKey key;
      key.mat_colorid = l.Colorid();
      key.mat_sizeid = l.Sizeid();
      key.mat_sourceid = l.Sourceid();
      key.mat_percentid = l.Percentid();
      for (int i = 1; i <= 6; ++i) key.mat_sec.push_back(l.Mat_col(i));
      key.brid = Fbill_brid;
      const double q = stor.Material_Amount_In_Storage(l.Material_ID, l.Stor_Id(), key, except, FMovement_Date);
      // The stock as it would stand after the bill: outgoing types take the quantity off, others
      // add it.
      const double r = Round4(t.BType_iO == -1 ? q - e.Mamount : q + e.Mamount);
      // Equal limits mean that none are set, and a zero on one side switches that side off. With a
      // minimum of 10, stock of 15 and a sale of 7, the remaining 8 is below.
      if (CheckLimitExceed && l.Material_Min != l.Material_Max) {
        const bool below = t.BType_iO == -1 && l.Material_Min != 0 && r < l.Material_Min;
        const bool above = t.BType_iO == 1 && l.Material_Max != 0 && r > l.Material_Max;
        if (below || above) {
          const std::string text = below ? BillTerm(*Fsession, 3099) : BillTerm(*Fsession, 3100);
          AddCheckListing(limits, l.Material_AName + " " + text, one);
          mark(l, 1372, text);
        }
      }
      if ((alert || prevent) && r < 0) {
        if (!sender) sender = &l;
        AddCheckListing(negatives, BillTerm(*Fsession, 52) + " " + l.Material_AName + " " + BillTerm(*Fsession, 4715),
                        one);
        mark(l, 1345, BillTerm(*Fsession, 4715));
      }
    }
    if (CheckResturantLimit) {
      bool have = false;
      double remain = 0;
      stor.GetResturantMatLimit(l.Material_ID, have, remain, except);
      // Compared with the merged quantity, so several lines of one stock key use up the limit
      // together.
      if (have && remain < e.Mamount) {
        if (!sender) sender = &l;
        // Joins the serials listing on purpose of its outcome: that listing refuses without
        // offering a confirmation.
        AddCheckListing(serials, BillTerm(*Fsession, 52) + " " + l.Material_AName + " " + BillTerm(*Fsession, 4715),
                        one);
        mark(l, 1345, BillTerm(*Fsession, 4715));
      }
    }
    const bool unique = o.UniqSn && t.BType_iO == 1 && !l.m_sn().empty() && l.material_sn_forceonin;
    if (!sn_stock && !unique) continue;
    for (SerialEntry& sn : e.SnList) {
      TDc_bill_detail& sl = *sn.Bill_Detail;
      // Serial stock is asked for in the line's store; for uniqueness alone, 0 is passed in place
      // of a store.
      const double held = stor.GetSnAmount(l.Material_ID, sn_stock ? l.Stor_Id() : 0, except, Fbill_brid, sn.Sn,
                                           l.Colorid(), l.Sizeid(), l.Sourceid(), l.Percentid());
      if (sn_stock && Round4(held - sn.SnAmount) < 0) {
        if (!sender) sender = &sl;
        AddCheckListing(serials,
                        BillTerm(*Fsession, 52) + " " + l.Material_AName + " " + BillTerm(*Fsession, 248) + " " + sn.Sn +
                            " " + BillTerm(*Fsession, 3048),
                        one);
        mark(sl, 1346, BillTerm(*Fsession, 248) + " " + BillTerm(*Fsession, 3048));
      }
      // A serial may exist once: 0 held plus 1 coming in passes, while 1 held plus 1 is 2 and
      // fails.
      if (unique && BillRoundCount(*Fsession, sn.SnAmount + held) > 1) {
        if (one) {
          mark(sl, 1346, BillTerm(*Fsession, 248) + " " + sn.Sn + " " + BillTerm(*Fsession, 3124));
        } else {
          ShowException(BillTerm(*Fsession, 52) + " " + l.Material_AName + " " + BillTerm(*Fsession, 248) + " " +
                            sn.Sn + " " + BillTerm(*Fsession, 3124),
                        1344, &sl);
        }
        // A repeated serial ends the check at once, before the listings gathered so far are shown.
        return false;
      }
    }
  }
  // Negative stock is dealt with first. If the user confirms it, the serials and the limits still
  // have their say.
  if (!negatives.empty()) {
    if (one) return false;
    // FDialogMsg off means there is nobody to ask, so the alert alone refuses too.
    if (prevent || !FDialogMsg) {
      ShowException(negatives, 1345, sender);
      return false;
    }
    if (!ConfirmCheckListing(negatives, true)) return false;
  }
  if (!serials.empty()) {
    if (!one) ShowException(serials, 1346, sender);
    return false;
  }
  if (!limits.empty()) {
    if (one) return false;
    // Limits only ever lead to a question, never to an outright refusal for the whole bill.
    return ConfirmCheckListing(limits, true);
  }
  return true;
}

// Judges each line by itself, without merging equal materials, and reports through ShowException
// instead of a result.
void TDc_bill::CheckResturantLimits() {
  if (!bill_type_->IsSell()) return;
  for (int i = 0; i < bill_detailsList_->Count(); ++i) {
    TDc_bill_detail& l = bill_detailsList_->GetItem(i);
    if (l.Material_ID <= 0) continue;
    int from_bill = 0;
    // from_bill is passed on to the remaining-amount call below, so the limit has to be looked up
    // first.
    const double limit = TDC_material::GetMatResturantLimit(*Fsession, l.Material_ID, from_bill);
    // A limit of zero or less means the material has none.
    if (limit <= 0) continue;
    const double remain =
        TDC_material::GetMatResturantLimitRemainAmount(*Fsession, l.Material_ID, from_bill, bill_id, limit);
    // With 5 remaining, a line of 5 passes and a line of 6 is reported.
    if (remain - l.UnitTotalAmount() < 0)
      ShowException(BillTerm(*Fsession, 52) + " " + l.Material_AName + " " + BillTerm(*Fsession, 4715), 1389, &l);
  }
}

}  // namespace quenda
