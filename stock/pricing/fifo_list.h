// TFiFoRec, TFiFoList and TDiscountRec: small result records of the price and cost lookups.
//
// A TFiFoList receives the stock batches a first-in-first-out costing consumed, in the order
// consumed; the bill line keeps it and reads it back by index. Reading past the end gives 0;
// a negative index is a caller's fault and raises std::out_of_range.
// A TDiscountRec receives the two discount percentages of the bill line a last-price lookup
// found (both 0 when none was found).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace quenda {

class TFiFoRec {
 public:
  TFiFoRec(long double amount, long double value) : FAmount(amount), FValue(value) {}
  long double Amount() const { return FAmount; }
  long double Value() const { return FValue; }
  std::string ToJson() const;

 private:
  long double FAmount;
  long double FValue;
};

class TFiFoList {
 public:
  void Add(long double Amount, long double Value);
  void Clear() { List.clear(); }
  int count() const { return static_cast<int>(List.size()); }
  long double GetAmount(int index) const;
  long double GetValue(int index) const;
  std::string ToJson() const;

 private:
  const TFiFoRec* At(int index) const;
  std::vector<std::unique_ptr<TFiFoRec>> List;
};

class TDiscountRec {
 public:
  long double DiscountPer = 0;
  long double DiscountPer2 = 0;
  std::string ToJson() const;
};

}  // namespace quenda
