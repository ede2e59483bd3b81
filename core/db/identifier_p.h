// Checks for names that the schema helpers splice into SQL: plain identifiers only, so that
// a name can never carry SQL of its own.
#pragma once

#include <string_view>

namespace quenda {

// [A-Za-z0-9_$]+, optionally in backquotes, optionally "db.name"; raises EDatabaseError.
void RequireIdentifier(std::string_view name);
// A comma list of identifiers, each optionally with a prefix length "(n)" and ASC/DESC.
void RequireColumnList(std::string_view list);

}  // namespace quenda
