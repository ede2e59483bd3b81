/*
 * Spreads the cost of gift lines over the lines of the same item class. DistributionGiftCost
 * rebuilds the groups from the bill's current lines, since they hold plain pointers to them, then
 * works out an average cost per group and writes it to the group's lines.
 */
#include "bills/model/gift_classes.h"

#include "common/numbers.h"
#include "bills/model/bill.h"
#include "bills/model/bill_details_list.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda {

TGiftClass& TGiftClassList::AddGiftClass(TDc_bill_detail& detail) {
  for (auto& g : groups_)
    if (g->GiftClass == &detail) return *g;
  groups_.push_back(std::make_unique<TGiftClass>());
  TGiftClass& g = *groups_.back();
  g.GiftClass = &detail;
  const TDc_bill_detailsList& lines = FBill->bill_detailsList();
  for (int i = 0; i < lines.Count(); ++i)
    if (lines.GetItem(i).Material_Class_ID == detail.Material_Class_ID) g.Lines.push_back(&lines.GetItem(i));
  return g;
}

void TGiftClassList::BuildGiftClasses() {
  groups_.clear();
  const TDc_bill_detailsList& lines = FBill->bill_detailsList();
  for (int i = 0; i < lines.Count(); ++i) {
    TDc_bill_detail& l = lines.GetItem(i);
    if (l.Amount() == 0 && l.Mat_Gift() > 0) AddGiftClass(l);
  }
}

void TGiftClassList::DistributionGiftCost() {
  if (!Fsession->Options().EffectGiftFroMAtClass) return;
  BuildGiftClasses();
  for (const auto& g : groups_) {
    double sold = 0, quantity = 0;
    for (const TDc_bill_detail* l : g->Lines) {
      if (l->Amount() != 0) sold += l->UnitTotalAmount() * l->costprice();
      quantity += l->TotalAmount();
    }
    // Two pieces sold at cost 6 plus one gift piece give 12 / 3 = 4 per base unit, which ut_equal
    // turns into the cost of the line's own unit.
    for (TDc_bill_detail* l : g->Lines) l->Setcostprice(FBill->RoundExt(sold / NonZeroDivisor(quantity) * l->ut_equal()));
  }
}

}  // namespace quenda
