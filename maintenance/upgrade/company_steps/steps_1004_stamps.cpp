// Company upgrade step 1004: every save or delete of a bill or a group of paper notes reads the
// rows of the document under a lock; the notes by their origin and a bill's extra accounts by
// its id were read by a scan of the whole table.
#include "core/db/connection.h"
#include "maintenance/upgrade/company_steps/company_steps.h"

namespace quenda::company_steps {
namespace {

void Step1004(TDC_Account_update& u) {
  AddIndex(u, "paper_note", "pn_orgin,pn_orginid");
  AddIndex(u, "bill_addmmdetails", "bamm_bill_id");
  AddIndex(u, "pos_bill_addmmdetails", "bamm_bill_id");
}

}  // namespace

Steps StepsFrom1004() {
  return {{1004, "Indexing the rows a document's save reads by its id", "2026-12-30", kAuthor, &Step1004}};
}

}  // namespace quenda::company_steps
