// Ids and numbers reach the SQL of this library as integers written here.
#pragma once

#include <cstdint>
#include <string>

namespace quenda::detail_pos {
inline std::string Int(int64_t v) { return std::to_string(v); }
}  // namespace quenda::detail_pos
