#include "session/base/bond_facts.h"

#include <string>

#include "common/variant.h"
#include "core/db/connection.h"
#include "session/base/session.h"

namespace quenda {

int CountBondConformities(Tu_session& session, int64_t BondId) {
  return static_cast<int>(
      session.Connection()
          .RunSelect("select count(*) from acc_conformity where con_bondid=" + std::to_string(BondId), Variant(0))
          .ToInt64());
}

}  // namespace quenda
