#include "vouchers/bond_hooks.h"

#include <atomic>

namespace quenda {
namespace {

TBondDocumentHooks& Defaults() {
  static TBondDocumentHooks none;
  return none;
}

std::atomic<TBondDocumentHooks*>& Registered() {
  static std::atomic<TBondDocumentHooks*> hooks{nullptr};
  return hooks;
}

}  // namespace

void SetBondDocumentHooks(TBondDocumentHooks* hooks) { Registered() = hooks; }

TBondDocumentHooks& BondDocumentHooks() {
  TBondDocumentHooks* hooks = Registered();
  return hooks != nullptr ? *hooks : Defaults();
}

}  // namespace quenda
