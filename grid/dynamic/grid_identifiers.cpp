#include "grid/dynamic/grid_identifiers.h"

#include <algorithm>

#include "grid/control/grid_exception.h"

namespace quenda {

bool IsGridIdentifier(const std::string& Name) {
  return !Name.empty() && std::all_of(Name.begin(), Name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

void RequireGridIdentifier(const std::string& Name) {
  if (!IsGridIdentifier(Name)) EStringGrid::RaiseExp("Invalid SQL identifier \"" + Name + "\"");
}

}  // namespace quenda
