// Suspends a bill's calculation for a scope and calculates once when the scope ends, also when
// it is left by an exception (then a failure of that calculation is dropped: the first failure
// is the one the caller sees).
#pragma once

#include <exception>

#include "bills/model/bill.h"

namespace quenda {

class TCalcSuspension {
 public:
  explicit TCalcSuspension(TDc_bill& bill) : bill_(bill), unwinding_(std::uncaught_exceptions()) {
    bill_.DisAbleCalcBill();
  }
  ~TCalcSuspension() noexcept(false) {
    bill_.EnableCalcBill();
    if (std::uncaught_exceptions() == unwinding_) {
      bill_.CalcBill();
      return;
    }
    try {
      bill_.CalcBill();
    } catch (...) {
    }
  }
  TCalcSuspension(const TCalcSuspension&) = delete;
  TCalcSuspension& operator=(const TCalcSuspension&) = delete;

 private:
  TDc_bill& bill_;
  int unwinding_;
};

// Suspends the bill's events for a scope.
class TEventSuspension {
 public:
  explicit TEventSuspension(TDc_bill& bill) : bill_(bill) { bill_.EnableBillEvents(false); }
  ~TEventSuspension() { bill_.EnableBillEvents(true); }
  TEventSuspension(const TEventSuspension&) = delete;
  TEventSuspension& operator=(const TEventSuspension&) = delete;

 private:
  TDc_bill& bill_;
};

}  // namespace quenda
