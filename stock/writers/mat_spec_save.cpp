// Saving and deleting an item specification: the record itself lives with the stock service,
// which the writers are built on, so its writes are defined here.
#include "core/db/connection.h"
#include "core/db/name_lock.h"
#include "core/types/account_exception.h"
#include "core/types/term_text.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/service/mat_spec.h"
#include "stock/writers/cascade_deletes.h"
#include "stock/writers/master_writers.h"

namespace quenda {

bool TDc_MatSpec::SaveData(OPerationMode mode, bool ACheckData) {
  // The name check sees every specification saved before this one.
  TNamesScope tx(Fsession->Connection(), "mat_specdef");
  if (ACheckData) CheckData();
  TMatSpecRow row;
  row.msd_sectionid = msd_sectionid;
  row.msd_name = msd_name;
  row.msd_code = msd_code;
  row.msd_color = msd_color;
  row.msd_uuid = msd_uuid.empty() ? "getnewuuid" : msd_uuid;
  row.msd_ename = msd_ename;
  const bool update = mode != MyInsert && msd_id != 0;
  const int id = static_cast<int>(insup_mat_specdef(*Fsession, update, msd_id, row, true, "getnewuuid"));
  const std::string uuid =
      row.msd_uuid != "getnewuuid"
          ? msd_uuid
          : Fsession->Connection()
                .RunSelect("select msd_uuid from mat_specdef where msd_id=" + std::to_string(id), Variant(""))
                .ToString();
  tx.Commit();
  msd_id = id;
  msd_uuid = uuid;
  // Lookups name specifications from the cache: a renamed one must be read again.
  ClearCachMatSpec();
  return true;
}

bool TDc_MatSpec::Delete() {
  if (Fsession->Options().IsClosedFile) throw EAccountException::CreateTerm(2940, 1402);
  DeleteItemSpec(*Fsession, msd_id, true, "getnewuuid");
  ClearCachMatSpec();
  Clear(false);
  return true;
}

}  // namespace quenda
