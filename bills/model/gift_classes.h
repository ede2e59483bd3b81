// TGiftClassList: groups of bill lines of one item class around a pure gift line, so that the
// cost of the gift is spread over the sold lines of its class (option EffectGiftFroMAtClass).
// The groups refer to lines and never own them; each distribution rebuilds them.
#pragma once

#include <memory>
#include <vector>

namespace quenda {

class Tu_session;
class TDc_bill;
class TDc_bill_detail;

class TGiftClass {
 public:
  TDc_bill_detail* GiftClass = nullptr;  // the gift line the group is built around
  std::vector<TDc_bill_detail*> Lines;
};

class TGiftClassList {
 public:
  TGiftClassList(Tu_session& session, TDc_bill& Bill) : Fsession(&session), FBill(&Bill) {}
  virtual ~TGiftClassList() = default;

  void Clear() { groups_.clear(); }
  int Count() const { return static_cast<int>(groups_.size()); }
  const TGiftClass& operator[](int i) const { return *groups_.at(static_cast<size_t>(i)); }
  // Every line of a group gets the group's sold cost spread over all its quantities.
  void DistributionGiftCost();

 private:
  void BuildGiftClasses();
  TGiftClass& AddGiftClass(TDc_bill_detail& detail);

  Tu_session* Fsession;
  TDc_bill* FBill;
  std::vector<std::unique_ptr<TGiftClass>> groups_;
};

}  // namespace quenda
