// TMatGrouOfferList: the point-of-sale item-group offers of a bill. An offer (TMatGroupOffer)
// gathers the lines of one group key (an item group, or one item in one unit) and, whenever a
// line is added, removed or changed in quantity, evaluates the condition discounts of the
// valid point-of-sale offers for them: gift quantities or discounts for every full required
// quantity (quantity offers), or a value, a percentage or a bundle price (value offers), splitting
// lines so that only the covered quantity carries the offer. In check mode the same evaluation
// lists the gift quantities a customer may still choose.
//
// What callers may rely on: evaluations run only while item-group offers are in use for the
// bill, never re-enter (the bill's PauseGroupOffer is set meanwhile) and end with one
// recalculation of the bill, also when they fail. Offers refer to lines and never own them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "bills/model/bill_records.h"
#include "core/types/arrays.h"

namespace quenda {

class Tu_session;
class TDc_bill;
class TDc_bill_detail;
class TMatGrouOfferList;
class TQuery;

class TMatGroupOffer {
 public:
  TMatGroupOffer(Tu_session& session, TDc_bill& Bill, TMatGrouOfferList& ParentList)
      : Fsession(&session), FBill(&Bill), FParentList(&ParentList) {}

  int Count() const { return static_cast<int>(lines_.size()); }
  TDc_bill_detail& operator[](int i) const { return *lines_.at(static_cast<size_t>(i)); }
  bool Contains(const TDc_bill_detail* line) const;
  void AddItem(TDc_bill_detail& Item) { lines_.push_back(&Item); }
  // Empties the lines and the offer values and gathers the bill's lines of this key.
  void LoadGroupOffer();
  void CheckGroupOffer();
  void GetOfferGiftItems(TAvilableOffersArr& AAvilableOffersArr) { CheckGroupOffer(true, AAvilableOffersArr); }
  void CheckGroupOffer(bool ForCheck, TAvilableOffersArr& AAvilableOffersArr);

  int Mg_Id = 0;
  bool ISGroup = false;
  double Mg_DiscountVal = 0, Mg_Discountper = 0, Mg_RequiedCountVal = 0, Mg_count = 0, Mg_TotalVal = 0,
         Mg_Effectedcount = 0, Mg_RepeatCount = 0, Mg_DiscountItem = 0, Mg_TotalDiscountVal = 0, Mg_AllowAmount = 0;
  bool Mg_SetGift = true;
  bool Mg_AutoSetGift = false;
  bool MG_QuanDiscount = false;

 private:
  // One line during an evaluation, and one use of a line in one repetition.
  struct MatQGift {
    TDc_bill_detail* bill_Detail = nullptr;
    double OrginalAmout = 0, UsedAmount = 0, GiftAmount = 0, AddedDiscountVal = 0, GiftUtEqual = 0;
  };
  struct GiftTotalDist {
    size_t MatArrIndex = 0;
    double MatUsedAmt = 0;
  };
  struct Row;  // one offer row of the evaluation's query
  enum class State { None, Quantity, Value };

  double Q(const TDc_bill_detail& line) const;
  double PriceOfQty(double x) const;
  void CountItems(bool cancel, bool for_check);
  // server_day: the server's day, read on first need and kept for the rest of the evaluation.
  bool OfferRecentlyGiven(const Row& r, double& server_day) const;
  void QuantityOffer(const Row& r, bool ForCheck, bool first_row, TAvilableOffersArr& offers);
  void ValueOffer(const Row& r);
  void AutoSetGifts(const Row& r);
  bool TakeRequired(std::vector<MatQGift>& entries, std::vector<GiftTotalDist>& dist) const;
  double TakeGifts(std::vector<MatQGift>& entries, std::vector<GiftTotalDist>& dist, double& value);
  void Distribute(std::vector<MatQGift>& entries, const std::vector<GiftTotalDist>& dist, double A, double P) const;
  void ApplyEntries(std::vector<MatQGift>& entries, const Row& r);
  // A line cut to `keep` (in the line's counting units); the copy takes the rest.
  void SplitLine(TDc_bill_detail& line, double keep);
  void MarkValueOffer(TDc_bill_detail& line, int offer_id, double added);

  Tu_session* Fsession;
  TDc_bill* FBill;
  TMatGrouOfferList* FParentList;
  std::vector<TDc_bill_detail*> lines_;
  // Evaluation state.
  State state_ = State::None;
  bool full_gift_ = false;
  bool any_gift_item_ = false;
  IntArray gift_items_;
  TAvilableOffer gift_choice_;
  std::vector<std::pair<TDc_bill_detail*, double>> earlier_gifts_;
};

class TMatGrouOfferList {
 public:
  TMatGrouOfferList(Tu_session& session, TDc_bill& Bill) : Fsession(&session), FBill(&Bill) {}
  virtual ~TMatGrouOfferList() = default;

  void Clear() { ClearOffers(); }
  void ClearOffers() { offers_.clear(); }
  int Count() const { return static_cast<int>(offers_.size()); }
  TMatGroupOffer& operator[](int i) const { return *offers_.at(static_cast<size_t>(i)); }
  // Null for a key below 1; created on first use.
  TMatGroupOffer* GetMatGrouOfferByGroup(int AMG_ID, bool AISGroup);
  TMatGroupOffer* GetMatGrouOfferByBillDetail(const TDc_bill_detail& ABillDetails);
  void CheckGroupOfferForBillDetails(TDc_bill_detail& ABillDetails);
  void CheckGroupOfferForGroup(int AMG_ID, bool AISGroup);
  void GetOfferGiftItems(const TDc_bill_detail& ABillDetails, TAvilableOffersArr& AAvilableOffersArr);
  // An offer whose counted quantity exceeds its allowed quantity is refused (1368).
  bool CheckData();

  bool AllowAddItemEvent = true;

 private:
  Tu_session* Fsession;
  TDc_bill* FBill;
  std::vector<std::unique_ptr<TMatGroupOffer>> offers_;
};

}  // namespace quenda
