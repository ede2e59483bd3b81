// Small facts about a stored voucher that several units ask for.
#pragma once

#include <cstdint>

namespace quenda {

class Tu_session;

// The number of conformity rows (acc_conformity) of the voucher.
int CountBondConformities(Tu_session& session, int64_t BondId);

}  // namespace quenda
