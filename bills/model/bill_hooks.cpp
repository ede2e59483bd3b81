/*
 * Keeps the callbacks that other layers register and gives the bill model plain functions to call
 * them through. The Set functions store a callback in the slot for its type, and the matching call
 * functions copy it out and run the copy. An empty slot gives a neutral answer: false, nothing
 * done or an empty array. GetRefReport is the exception and throws. The slots are process-wide and
 * a later registration replaces the earlier one.
 */
#include "bills/model/bill_hooks.h"

#include <mutex>
#include <stdexcept>

#include "core/db/connection.h"

namespace quenda {

namespace detail_bill_hooks {

// One registered hook of each kind, read and replaced under one lock (reports run on workers).
template <class Hook>
class Slot {
 public:
  void Set(Hook hook) {
    std::lock_guard<std::mutex> guard(lock_);
    hook_ = std::move(hook);
  }
  // Returns a copy, so the callback runs after the lock is released. A slow report then blocks no
  // other worker, and a callback may register a replacement without deadlocking on its own slot.
  Hook Get() {
    std::lock_guard<std::mutex> guard(lock_);
    return hook_;
  }

 private:
  std::mutex lock_;
  Hook hook_;
};

// The slot is chosen by the callback's type alone. Two aliases with the same std::function
// signature would be one type and overwrite each other, so a new hook needs a distinct signature
// or a wrapping struct such as RefEngine.
template <class Hook>
Slot<Hook>& SlotOf() {
  static Slot<Hook> slot;
  return slot;
}

// Both functions share one slot, so a reader gets the builder and the dropper of the same
// registration.
struct RefEngine {
  TRefReportBuilder build;
  TRefTempDropper drop;
};

}  // namespace detail_bill_hooks

using detail_bill_hooks::SlotOf;

void SetBillApprovalCheck(TBillApprovalCheck check) { SlotOf<TBillApprovalCheck>().Set(std::move(check)); }

bool BillApprovalStarted(Tu_session& session, const std::string& table, const std::string& uuid, OPerationMode mode,
                         std::string& message) {
  const TBillApprovalCheck check = SlotOf<TBillApprovalCheck>().Get();
  return check && check(session, table, uuid, mode, message);
}

void SetBillApprovalLock(TBillApprovalLock check) { SlotOf<TBillApprovalLock>().Set(std::move(check)); }

bool BillApprovalLocked(Tu_session& session, const std::string& table, const std::string& uuid, OPerationMode mode,
                        const std::string& process, std::string& message) {
  const TBillApprovalLock check = SlotOf<TBillApprovalLock>().Get();
  return check && check(session, table, uuid, mode, process, message);
}

void SetDocSignInStarter(TDocSignInStarter starter) { SlotOf<TDocSignInStarter>().Set(std::move(starter)); }

void StartDocSignIn(Tu_session& session, const TDocSignInStart& start) {
  const TDocSignInStarter starter = SlotOf<TDocSignInStarter>().Get();
  if (starter) starter(session, start);
}

void SetMaturedInstalmentsCheck(TMaturedInstalmentsCheck check) {
  SlotOf<TMaturedInstalmentsCheck>().Set(std::move(check));
}

bool ClientHasMaturedInstalments(Tu_session& session, int ClientAccId, int CurId, int BrId, TDateTime UpTo) {
  const TMaturedInstalmentsCheck check = SlotOf<TMaturedInstalmentsCheck>().Get();
  return check && check(session, ClientAccId, CurId, BrId, UpTo);
}

void SetRefReportEngine(TRefReportBuilder build, TRefTempDropper drop) {
  SlotOf<detail_bill_hooks::RefEngine>().Set({std::move(build), std::move(drop)});
}

void GetRefReport(TQuery& Qry, Tu_session& session, const TRefReportRequest& request) {
  const detail_bill_hooks::RefEngine engine = SlotOf<detail_bill_hooks::RefEngine>().Get();
  // Without the engine the open quantities of origin bills are unknown; answering "nothing
  // open" or "all open" would both let wrong bills through.
  if (!engine.build) throw std::logic_error("the reference follow-up engine is not registered");
  engine.build(Qry, session, request);
}

void DropRefTempTables(Tconnection& connection) {
  const detail_bill_hooks::RefEngine engine = SlotOf<detail_bill_hooks::RefEngine>().Get();
  // A missing dropper is skipped here, so cleanup can be called even where no engine was
  // registered.
  if (engine.drop) engine.drop(connection);
}

void SetFindRefReport(TFindRefReport find) { SlotOf<TFindRefReport>().Set(std::move(find)); }

IntArray FindRefBills(Tu_session& session, TDc_bill& bill, const std::string& BillTypes,
                      const std::string& OldOrigins) {
  const TFindRefReport find = SlotOf<TFindRefReport>().Get();
  return find ? find(session, bill, BillTypes, OldOrigins) : IntArray();
}

}  // namespace quenda
