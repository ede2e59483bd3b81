// Company upgrade step 998: what a bill's save and delete read that was never made: the
// sign-off chains of documents (every new bill and general voucher looks up the first signer of
// its type's chain), the bill of an item-conformity row (asked before a stored bill changes) and
// the sale and return bill types of a point of sale (read when a bill loads its origin types),
// and the index that finds a type's highest bill number.
#include "maintenance/upgrade/company_steps/company_steps.h"

namespace quenda::company_steps {
namespace {

void Step998(TDC_Account_update& u) {
  Run(u, std::vector<std::string>{"CREATE TABLE IF NOT EXISTS user_sign_type (",
                                  "  sign_id int(11) NOT NULL auto_increment,",
                                  "  user_id int(11) NOT NULL DEFAULT 0,",
                                  "  sign_type int(11) NOT NULL DEFAULT 0,",
                                  "  sign_orgin_typeid int(11) NOT NULL DEFAULT 0,",
                                  "  user_order int(11) NOT NULL DEFAULT 0,",
                                  "  PRIMARY KEY (sign_id),",
                                  "  KEY UK_sign_chain (sign_type, sign_orgin_typeid, user_order)",
                                  ") ENGINE = InnoDB;"});
  AddIndex(u, "user_sign", "user_sign_type,user_sign_typeid,sign_orgin_id");
  if (AddColumn(u, "material_conformity", "bill_id", kInt0)) AddIndex(u, "material_conformity", "bill_id");
  AddColumn(u, "pos", "Out_Bill", kInt0);
  AddColumn(u, "pos", "Return_Bill", kInt0);
  AddIndex(u, "bill", "Bill_Type_ID,bill_tid");  // the next number of a type without a scan
}

}  // namespace

Steps StepsFrom998() { return {{998, "Adding the sign-off chains of documents", "2024-04-03", kAuthor, &Step998}}; }

}  // namespace quenda::company_steps
