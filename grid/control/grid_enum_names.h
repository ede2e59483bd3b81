// The identifiers of the grid's enumerations, as stored JSON writes them ("dtFloat",
// "pngCheckedCheckbox"). Reading an identifier ignores letter case; an unknown one leaves the
// target as it is and answers false.
#pragma once

#include <string>

#include "grid/control/grid_types.h"

namespace quenda {

std::string GridEnumName(TColDataType Value);
std::string GridEnumName(TGridFontSize Value);
std::string GridEnumName(TGridIconStatus Value);
std::string GridEnumName(TMarluxPNGSize Value);
std::string GridEnumName(TMarluxPNGIcon Value);

bool GridEnumFromName(const std::string& Name, TColDataType& Value);
bool GridEnumFromName(const std::string& Name, TGridFontSize& Value);
bool GridEnumFromName(const std::string& Name, TGridIconStatus& Value);
bool GridEnumFromName(const std::string& Name, TMarluxPNGSize& Value);
bool GridEnumFromName(const std::string& Name, TMarluxPNGIcon& Value);

// The same over a comma-separated list of identifiers in declaration order.
std::string GridEnumNameAt(const char* Identifiers, int Index);
int GridEnumIndexOf(const char* Identifiers, const std::string& Name);

}  // namespace quenda
