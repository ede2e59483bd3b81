// Company upgrade step 1005: every bill, point-of-sale bill, voucher and paper note gets a
// version that triggers on all of its tables move, so that a save or a delete from a copy reads
// one row to tell whether another workstation wrote the document since the copy was loaded.
#include "core/db/connection.h"
#include "maintenance/upgrade/company_steps/company_steps.h"
#include "maintenance/upgrade/program_tables.h"
#include "stock/writers/document_versions.h"

namespace quenda::company_steps {
namespace {

void Step1005(TDC_Account_update& u) {
  Run(u, ProgramTableSql("doc_versions"));
  // with a version row for every stored document, so that a save's locking read always locks one
  CreateDocumentVersionTriggers(u.Connection());
}

}  // namespace

Steps StepsFrom1005() {
  return {{1005, "A version for every bill, voucher and paper note, moved by any write of its rows", "2026-12-30", kAuthor, &Step1005}};
}

}  // namespace quenda::company_steps
