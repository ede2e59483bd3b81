// Small helpers of the grid's dynamic data. Names it writes into SQL as identifiers (temporary
// tables named after grids, columns named after references) are kept to plain letters, digits
// and "_", so that no name can carry SQL of its own.
#pragma once

#include <boost/json/fwd.hpp>
#include <string>

namespace quenda {

bool IsGridIdentifier(const std::string& Name);
// Raises EStringGrid "Invalid SQL identifier "<name>"" for any other name.
void RequireGridIdentifier(const std::string& Name);
// Parses a stored JSON text; false (Out untouched) unless it is an object.
bool ParseGridJsonObject(const std::string& Text, boost::json::object& Out);

}  // namespace quenda
