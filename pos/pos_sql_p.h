// Ids and numbers reach the SQL of this library as integers written here; the isolation level of
// its own transactions.
#pragma once

#include <cstdint>
#include <string>

namespace quenda::detail_pos {
inline std::string Int(int64_t v) { return std::to_string(v); }
// As the bill saves inside it: a number or value read after a lock sees every commit before it.
inline constexpr const char* kIsolation = "READ COMMITTED";
}  // namespace quenda::detail_pos
