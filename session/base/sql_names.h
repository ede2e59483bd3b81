// Names that come from data (databases, tables, columns) and must reach SQL as identifiers:
// accepted only when made of letters, digits and "_", and then written in backquotes.
#pragma once

#include <string>
#include <string_view>

namespace quenda {

bool IsPlainName(std::string_view name);
// "`name`"; throws std::invalid_argument for a name that is not plain.
std::string QuotedName(std::string_view name);

}  // namespace quenda
