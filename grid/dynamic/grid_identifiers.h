// Names that the grid's dynamic data writes into SQL as identifiers (temporary tables named
// after grids, columns named after references) are kept to plain letters, digits and "_", so
// that no name can carry SQL of its own.
#pragma once

#include <string>

namespace quenda {

bool IsGridIdentifier(const std::string& Name);
// Raises EStringGrid "Invalid SQL identifier "<name>"" for any other name.
void RequireGridIdentifier(const std::string& Name);

}  // namespace quenda
