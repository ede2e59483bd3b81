// Offer use limits at save time. An offer chosen for a bill was checked for uses left when it was
// added; another station may have taken the last use since. The save locks the rows of the
// limited offers it records, after the bill type's number lock and before any stock or balance
// lock, and counts their uses again under that lock.
#include <algorithm>

#include "bills/model/bill_detail.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/pos_offers.h"
#include "bills/rules/bc_bill.h"
#include "bills/rules/bill_save_p.h"
#include "core/db/connection.h"
#include "core/db/dataset.h"
#include "core/types/term_text.h"

namespace quenda {

namespace {

void AddLineOffers(TDc_bill_detailsList& lines, IntArray& offers) {
  for (int i = 0; i < lines.Count(); ++i) {
    TDc_bill_detail& l = lines.GetItem(i);
    if (l.Material_ID > 0 && l.bd_pofferid() > 0) offers.push_back(l.bd_pofferid());
    AddLineOffers(*l.ProcessDetails, offers);
  }
}

}  // namespace

void TBC_bill::PrepareOfferLimits(TInsUpState& st) const {
  st.offer_lock.clear();
  st.offer_used_up.clear();
  // A stored bill saved without its lines keeps the uses it recorded.
  if (!UsePos_bill() && st.stored && !st.RetransFerBillDetails) return;
  IntArray carried;
  if (OfferId() > 0) carried.push_back(OfferId());
  AddLineOffers(bill_detailsList(), carried);
  // The limits guard the offers chosen as vouchers, as when they were added.
  IntArray offers;
  for (int id : carried)
    if (std::find(VoucherArray().begin(), VoucherArray().end(), id) != VoucherArray().end()) offers.push_back(id);
  if (offers.empty()) return;
  std::sort(offers.begin(), offers.end());
  offers.erase(std::unique(offers.begin(), offers.end()), offers.end());
  st.offer_lock = TDC_pos_offers::LockLimitedOffersSql(offers);
  st.offer_used_up = TDC_pos_offers::UsedUpOfferSql(offers, Client_ID(), st.stored ? bill_id : 0,
                                                    GetBillDiscountsTbName(false), GetBillTb(false));
}

void TBC_bill::AnnounceOfferLimits(const TInsUpState& st) const {
  if (st.offer_lock.empty()) return;
  Tconnection& c = Session().Connection();
  c.AnnounceKept(st.offer_lock, {"pos_offers"});
  c.AnnounceKept(st.offer_used_up, {"pos_offers", GetBillDiscountsTbName(false)});
}

bool TBC_bill::OfferUsesLeft(TInsUpState& st) {
  if (st.offer_lock.empty()) return true;
  // Answered already when announced before a round trip; else the lock and the count go together.
  AnnounceOfferLimits(st);
  Tconnection& c = Session().Connection();
  TClientDataSet locked, used_up;
  c.OpenKept(st.offer_lock, {"pos_offers"}, locked, true);
  c.OpenKept(st.offer_used_up, {"pos_offers", GetBillDiscountsTbName(false)}, used_up, true);
  if (used_up.IsEmpty()) return true;
  RefuseUsedUpOffer(st, used_up.Fields(0).AsString());
  return false;
}

void TBC_bill::RefuseUsedUpOffer(TInsUpState& st, const std::string& offer_name) {
  st.undone = true;
  Refuse(offer_name + " : " + TermText(10503), 1390);
}

}  // namespace quenda
