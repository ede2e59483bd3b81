// Company upgrade step 1006: the lock row that serialises the sessions drawing account codes,
// so that two workstations creating accounts under one parent at once never share a code.
#include "maintenance/upgrade/company_steps/company_steps.h"

namespace quenda::company_steps {
namespace {

void Step1006(TDC_Account_update& u) {
  Run(u, "INSERT IGNORE INTO acc_numbering_locks (lock_name) VALUES ('acc_codes')");
}

}  // namespace

Steps StepsFrom1006() {
  return {{1006, "One account code at a time for workstations creating accounts at once", "2026-12-30", kAuthor,
           &Step1006}};
}

}  // namespace quenda::company_steps
