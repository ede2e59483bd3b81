// Company upgrade step 999: the two tables in which grids keep their layouts, rights, work
// modes and user row data ("TMarluxStringGrid_Options" and "TMarluxStringGrid_UserRows"), in
// the shape that new companies get from the base schema. Tables that older versions made on
// first use are brought to that shape and moved to InnoDB; their rows stay.
#include "core/db/connection.h"
#include "grid/save/class_storage.h"
#include "maintenance/upgrade/company_steps/company_steps.h"

namespace quenda::company_steps {
namespace detail_steps_999 {

void Step999(TDC_Account_update& u) {
  PrepareClassStorageTables(u.Connection(), "TMarluxStringGrid_Options", "TMarluxStringGrid_UserRows");
}

}  // namespace detail_steps_999

Steps StepsFrom999() {
  return {{999, "Adding the tables of the grids' layouts", "2024-04-20", kAuthor, &detail_steps_999::Step999}};
}

}  // namespace quenda::company_steps
