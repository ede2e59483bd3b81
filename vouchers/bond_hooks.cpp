/*
 * Keeps one process-wide slot for each hook interface and answers the registered implementation
 * or, while there is none, a default object, so callers need no null test.
 */
#include "vouchers/bond_hooks.h"

#include <atomic>

namespace quenda {
namespace {

// One registered implementation of a hook interface, or the interface's own empty defaults.
template <class Hooks>
class TRegistered {
 public:
  void Set(Hooks* hooks) { FHooks = hooks; }
  Hooks& Get() {
    Hooks* hooks = FHooks;
    return hooks != nullptr ? *hooks : FDefaults;
  }

 private:
  Hooks FDefaults;
  // Not owned: nothing here deletes it, so a registered object has to outlive its last use or be
  // replaced by null first.
  std::atomic<Hooks*> FHooks{nullptr};
};

TRegistered<TBondDocumentHooks>& DocumentHooks() {
  static TRegistered<TBondDocumentHooks> hooks;
  return hooks;
}

TRegistered<TBondListReport>& ListReport() {
  static TRegistered<TBondListReport> report;
  return report;
}

}  // namespace

void SetBondDocumentHooks(TBondDocumentHooks* hooks) { DocumentHooks().Set(hooks); }
TBondDocumentHooks& BondDocumentHooks() { return DocumentHooks().Get(); }

void SetBondListReport(TBondListReport* report) { ListReport().Set(report); }
TBondListReport& BondListReport() { return ListReport().Get(); }

}  // namespace quenda
