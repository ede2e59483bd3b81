#include "bills/model/bill_hooks.h"

#include <mutex>

namespace quenda {

namespace detail_bill_hooks {

struct Hooks {
  std::mutex lock;
  TBillApprovalCheck approval;
  TDocSignInStarter sign_in;
};

Hooks& TheHooks() {
  static Hooks hooks;
  return hooks;
}

}  // namespace detail_bill_hooks

void SetBillApprovalCheck(TBillApprovalCheck check) {
  auto& h = detail_bill_hooks::TheHooks();
  std::lock_guard<std::mutex> guard(h.lock);
  h.approval = std::move(check);
}

bool BillApprovalStarted(Tu_session& session, const std::string& table, const std::string& uuid, OPerationMode mode,
                         std::string& message) {
  TBillApprovalCheck check;
  {
    auto& h = detail_bill_hooks::TheHooks();
    std::lock_guard<std::mutex> guard(h.lock);
    check = h.approval;
  }
  return check && check(session, table, uuid, mode, message);
}

void SetDocSignInStarter(TDocSignInStarter starter) {
  auto& h = detail_bill_hooks::TheHooks();
  std::lock_guard<std::mutex> guard(h.lock);
  h.sign_in = std::move(starter);
}

void StartDocSignIn(Tu_session& session, const TDocSignInStart& start) {
  TDocSignInStarter starter;
  {
    auto& h = detail_bill_hooks::TheHooks();
    std::lock_guard<std::mutex> guard(h.lock);
    starter = h.sign_in;
  }
  if (starter) starter(session, start);
}

}  // namespace quenda
