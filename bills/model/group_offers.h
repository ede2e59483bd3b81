// TMatGrouOfferList: the point-of-sale item-group offers of a bill (a discount or gift for
// lines of one item group or item unit). The bill and its lines ask it to evaluate an offer
// when a line is added, changed or deleted.
//
// The offer rules themselves are not built yet: no offer is known, so evaluations change
// nothing and a line never finds an offer.
#pragma once

#include <memory>
#include <vector>

#include "bills/model/bill_records.h"

namespace quenda {

class Tu_session;
class TDc_bill;
class TDc_bill_detail;

// One item-group offer as a line sees it.
class TMatGrouOffer {
 public:
  int mg_ID = 0;
  bool IsGroup = true;
  bool Mg_SetGift = false;      // the offer grants gift quantities
  bool Mg_AutoSetGift = false;  // the gift is added automatically (not taken from the quantity)
};

class TMatGrouOfferList {
 public:
  TMatGrouOfferList(Tu_session& session, TDc_bill& Bill) : Fsession(&session), FBill(&Bill) {}
  virtual ~TMatGrouOfferList() = default;

  void Clear() { offers_.clear(); }
  int Count() const { return static_cast<int>(offers_.size()); }
  void CheckGroupOfferForBillDetails(TDc_bill_detail& Line);
  void CheckGroupOfferForGroup(int mg_ID, bool IsGroup);
  const TMatGrouOffer* GetMatGrouOfferByBillDetail(const TDc_bill_detail& Line) const;
  void GetOfferGiftItems(const TDc_bill_detail& Line, TAvilableOffersArr& AAvilableOffersArr) const;

 private:
  Tu_session* Fsession;
  TDc_bill* FBill;
  std::vector<std::unique_ptr<TMatGrouOffer>> offers_;
};

}  // namespace quenda
