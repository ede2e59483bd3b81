/*
 * Creates, removes and frees request lines, and hands a whole list on to be turned into bill
 * lines. A list loads the item card's custom field definitions once and passes them to each line
 * that Add creates. The replaceable lookup is shared by the whole process and guarded by a mutex;
 * LoadFromBillMatList uses it when one is set and LookupBillItems otherwise.
 */
#include "bills/rules/bill_mat_requests.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>

#include "bills/rules/bc_bill.h"
#include "bills/rules/item_lookup.h"
#include "masterdata/custom_fields/custom_fields.h"

namespace quenda {

TBillMat::TBillMat(Tu_session& Session, const TCustomFields& MatCustomField)
    : TDC_CustomBillDetails(Session, MatCustomField), FSession(&Session) {
  CLear();
}

TBillMat::~TBillMat() = default;

void TBillMat::CLear() {
  Material_Amt = 0;
  Material_giftAmount = 0;
  Quoi = -1;
  Mat_totalPrice = 0;
  mat_vatper = 0;
  mat_vatval = 0;
  Mat_ScanDate = Mat_ScanTime = TDateTime();
  FMat_WantedAmt = 0;
  ProcessDetailsAddExternalMats = ProcessDetailsAddEnternalMats = ProcessDetailsAddGeneralMats = true;
  SelectQuestions.clear();
  Modifiers.clear();
  ModifiersArr.clear();
  ModifiersNote.clear();
  FOwnStatistics_Amount = 0;
  FOwnbd_sellprice = 0;
}

TBillMatList::TBillMatList(Tu_session& Session)
    : FSession(&Session), FMatCustomField(std::make_unique<TCustomFields>()) {
  FMatCustomField->GetCustomFieldForCard(Session, 0);
}

TBillMatList::~TBillMatList() { Clear(); }

TBillMat& TBillMatList::Add() {
  FList.push_back(std::make_unique<TBillMat>(*FSession, *FMatCustomField));
  return *FList.back();
}

// Matches by address, not by content, so a null pointer or a line of another list ends in the
// exception. References to the remaining lines stay valid, because erase moves only the
// unique_ptrs.
void TBillMatList::Delete(const TBillMat* val) {
  auto it = std::find_if(FList.begin(), FList.end(), [val](const auto& p) { return p.get() == val; });
  if (it == FList.end()) throw std::invalid_argument("not a line of this request list");
  FList.erase(it);
}

void TBillMatList::Clear() { FList.clear(); }

namespace detail_bill_mat_requests {

std::mutex& LookupLock() {
  static std::mutex m;
  return m;
}
TBillItemLookup& Lookup() {
  static TBillItemLookup lookup;
  return lookup;
}

}  // namespace detail_bill_mat_requests

void SetBillItemLookup(TBillItemLookup lookup) {
  std::lock_guard lock(detail_bill_mat_requests::LookupLock());
  detail_bill_mat_requests::Lookup() = std::move(lookup);
}

void LoadFromBillMatList(TBC_bill& bill, const TBillMatList& requests, bool FillItemsDefaluts) {
  TBillItemLookup lookup;
  {
    std::lock_guard lock(detail_bill_mat_requests::LookupLock());
    // Copied under the lock and called without it, so a lookup that itself calls SetBillItemLookup
    // does not deadlock.
    lookup = detail_bill_mat_requests::Lookup();
  }
  if (lookup) {
    lookup(bill, requests, FillItemsDefaluts);
    return;
  }
  LookupBillItems(bill, requests, FillItemsDefaluts);
}

}  // namespace quenda
