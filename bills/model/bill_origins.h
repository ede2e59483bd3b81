// TDC_BillOriginList: for one bill, the ids of its origin (reference) bills as edited, as
// loaded, and the bills made from it, with the link table bill_references (pos_bill_references
// for point-of-sale bills).
#pragma once

#include <string>

#include "core/types/arrays.h"

namespace quenda {

class Tu_session;

class TDC_BillOriginList {
 public:
  explicit TDC_BillOriginList(Tu_session& session, bool AUsePos_bill = false)
      : Fsession(&session), FUsePos_bill(AUsePos_bill) {}
  virtual ~TDC_BillOriginList() = default;

  // Both the current and the loaded origin lists become the stored links of the bill.
  void Fillbill_origins(int bill_id, bool AUserPosRefrence);
  void Fillbill_Subs(int bill_id);
  void FillForbill(int bill_id) {
    Fillbill_origins(bill_id, false);
    Fillbill_Subs(bill_id);
  }
  // Appends an id unless it is 0 or already listed.
  void Add(int Value);
  void clearOrgins() { BillOriginList.clear(); }
  void clearOldOrgins() { BillOldOriginList.clear(); }
  void clearSubs() { BillSubList.clear(); }
  void clearAll() {
    clearOrgins();
    clearOldOrgins();
    clearSubs();
  }
  int Count() const { return static_cast<int>(BillOriginList.size()); }
  int OldOriginCount() const { return static_cast<int>(BillOldOriginList.size()); }
  int SubsCount() const { return static_cast<int>(BillSubList.size()); }
  int GetBillorigin(int Index) const;
  int GetOriginIndex(int BillId) const { return IntArrayIndexOf(BillId, BillOriginList); }
  // The ids joined by ","; each in double quotes with WithQuoted.
  std::string GetBillOriginAsString(bool WithQuoted) const;

  IntArray BillOriginList;
  IntArray BillSubList;
  IntArray BillOldOriginList;

 private:
  std::string GetReferencesTbName(bool AUsePosReference) const;

  Tu_session* Fsession;
  bool FBringRefSeries = false;
  bool FUsePos_bill;
};

}  // namespace quenda
