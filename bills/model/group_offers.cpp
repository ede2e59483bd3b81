#include "bills/model/group_offers.h"

namespace quenda {

void TMatGrouOfferList::CheckGroupOfferForBillDetails(TDc_bill_detail&) {}

void TMatGrouOfferList::CheckGroupOfferForGroup(int, bool) {}

const TMatGrouOffer* TMatGrouOfferList::GetMatGrouOfferByBillDetail(const TDc_bill_detail&) const { return nullptr; }

void TMatGrouOfferList::GetOfferGiftItems(const TDc_bill_detail&, TAvilableOffersArr&) const {}

}  // namespace quenda
