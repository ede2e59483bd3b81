// The session mode every connection of the program asks for first, before anything of its own
// runs, also when it connects again. The suite's SQL is written for a lenient server: GROUP BY
// with columns outside it, empty texts into numbers, zero dates and division by zero as NULL; a
// server left at its own (strict) default runs it unchanged in this mode. Anything that sends
// the program's statements on another way (the benchmarks' references) sends this first.
#pragma once

namespace quenda {

inline constexpr const char* kSessionSqlMode = "SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION'";

}  // namespace quenda
