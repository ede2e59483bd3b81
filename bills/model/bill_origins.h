// TDC_BillOriginList: for one bill, the ids of its origin (reference) bills as edited, as
// loaded, and the bills made from it, with the link table bill_references (pos_bill_references
// for point-of-sale bills); it moves and deletes links when bills are merged or deleted and
// decides, with the reference follow-up engine, whether origin bills are fully consumed
// (bill_status 1) or not (0).
//
// What callers may rely on: the link writes report no failure (as the record writers do); the
// queries raise the connection's error; the engine's temporary tables are dropped after every
// closed test.
#pragma once

#include <boost/json/fwd.hpp>

#include <string>

#include "common/datetime.h"
#include "core/types/arrays.h"
#include "core/types/operation_mode.h"

namespace quenda {

class Tu_session;

class TDC_BillOriginList {
 public:
  explicit TDC_BillOriginList(Tu_session& session, bool AUsePos_bill = false)
      : Fsession(&session), FUsePos_bill(AUsePos_bill) {}
  virtual ~TDC_BillOriginList() = default;

  // ---- filling from the database ----------------------------------------------------------
  // Both the current and the loaded origin lists become the stored links of the bill.
  void Fillbill_origins(int bill_id, bool AUserPosRefrence);
  void Fillbill_Subs(int bill_id);
  void FillForbill(int bill_id) {
    Fillbill_origins(bill_id, false);
    Fillbill_Subs(bill_id);
  }

  // ---- editing in memory ------------------------------------------------------------------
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
  void CopyOriginListtoOldOriginList() { BillOldOriginList = BillOriginList; }
  int Count() const { return static_cast<int>(BillOriginList.size()); }
  int OldOriginCount() const { return static_cast<int>(BillOldOriginList.size()); }
  int SubsCount() const { return static_cast<int>(BillSubList.size()); }
  int GetBillorigin(int Index) const;
  int GetBillOldOrigin(int Index) const;
  int GetOriginIndex(int BillId) const { return IntArrayIndexOf(BillId, BillOriginList); }
  // The same ids (as many entries, each read as an integer, each an origin), in any order.
  bool CheckIfOriginMatchList(const std::vector<std::string>& List) const;

  // ---- texts --------------------------------------------------------------------------------
  // The ids joined by ","; each in double quotes with WithQuoted.
  std::string GetBillOriginAsString(bool WithQuoted) const;
  std::string GetBillOldOriginAsString(bool WithQuoted) const;
  // One line per origin: its type name, ": " and its number (empty for a missing bill).
  std::string GetBillOriginAsCap() const;

  // ---- writing links ------------------------------------------------------------------------
  void DeleteFrmDb(int BillId);
  void DeleteRealtedBillToBillID(int BillId);
  // Moves the sub-bills of FrmBillId to toBill without making a second link of one pair.
  void ReDirectRealtedBillToBillID(int FrmBillId, int toBill);
  void AddTODB(int BillId, bool AMakeDelete);

  // ---- reference series and closing --------------------------------------------------------
  void CorrectOrigins(int BillId);
  // Recomputes the closed state of the old (edit, delete) and current (insert, edit) origins;
  // stores it in bill_status with WithUpdate.
  void CheckRefrenceifClosed(bool WithUpdate, OPerationMode mode);
  // The same for the origins of every bill made from the matching origin bills; Btype is a
  // parenthesised id list or one double quote for every type.
  void CheckRefrenceifClosedForBillTypes(const std::string& Btype, TDateTime Sdate, TDateTime EDate, int bill_id,
                                         bool Withprogress, bool JustClosed);

  boost::json::object ToJson() const;

  IntArray BillOriginList;
  IntArray BillSubList;
  IntArray BillOldOriginList;

 private:
  std::string GetReferencesTbName(bool AUsePosReference) const;
  bool IsOriginClosed(const std::string& origins, OPerationMode mode) const;
  void UpdateClosed(const IntArray& origins, bool WithUpdate, OPerationMode mode) const;

  Tu_session* Fsession;
  bool FBringRefSeries = false;
  bool FUsePos_bill;
};

}  // namespace quenda
