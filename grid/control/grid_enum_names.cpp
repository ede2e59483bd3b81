/*
 * Turns enumeration values of the grid into their identifiers and back. Each enumeration has one
 * comma-separated list, in which the position of a name is the numeric value of its enumerator.
 * Two walkers do the work, one from index to name and one from name to index, and the typed
 * overloads just pick the list. Nothing is cached: a call scans its list from the start.
 */
#include "grid/control/grid_enum_names.h"

#include <string_view>

#include "common/text_util.h"

namespace quenda {

namespace detail_grid_enum_names {

// Order is the contract: dtFloat stands at position 3, so it is read and written as value 3. A
// name put in the middle here must go to the same place in the enumeration. The spelling,
// "dtDefualt" included, is what stored data is matched against.
constexpr const char* kColDataTypes =
    "dtDefualt,dtString,dtInteger,dtFloat,dtDatetime,dtDate,dtTime,dtPic,dtPickList,dtBoolean,dtMultiState,"
    "dtMultiSelection";
constexpr const char* kFontSizes = "fsSmall,fsNormal,fsLarge,fsLargest";
constexpr const char* kIconStatuses = "isNone,isLeft,isRight,isTop";
// Looked up by position as well: size32 is entry 2, not entry 32.
constexpr const char* kPngSizes = "size16,size24,size32,size64";
// The pieces are joined into one string, so every piece but the last has to end with a comma. A
// lost comma would fuse two names and shift all names after it by one.
constexpr const char* kPngIcons =
    "pngNone,pngAdvance,pngApproval,pngAvailableUpdates,pngBookmark2,pngCalendar,pngCancel2,pngCancel,"
    "pngChecked,pngCheckmark,pngCircledDown2,pngCircledDown,pngCircledLeft2,pngCircledLeft,pngCircledRight2,"
    "pngCircledRight,pngCircledUp,pngDelete,pngDelete2,pngEdit,pngError,pngHighPriority,pngInfo,pngKey,"
    "pngLowPriority,pngMediumPriority,pngMenu,pngMinus,pngPlus,pngRedo,pngRefresh,pngReturn,pngSave,pngSearch,"
    "pngSynchronize,pngTrash,pngUndo,pngUncheckedCheckbox,pngCheckedCheckbox,pngIndeterminateCheckbox,"
    "pngPrint,pngCafe,pngCookMale,pngCookingPot,pngDelivery,pngInTransit,pngRestaurant,pngShipped,pngTruck,"
    "pngWaiter,pngUpGreen,pngDownGreen,pngUpRed,pngDownRed,pngBOOKMARK,pngPIN,pngSTARFILLED,pngUNPIN2,"
    "pngCIRCLED0,pngCIRCLED1,pngCIRCLED2,pngCIRCLED3,pngCIRCLED4,pngCIRCLED5,pngCIRCLED6,pngCIRCLED7,"
    "pngCIRCLED8,pngCIRCLED9,pngMessage,pngNewMessage,pngDashBoard,pngLocation,pngWhatsapp,pngTelegram,pngSMS,"
    "pngcopy,pngpaste,pngopenview,pngpowerbi,pngbluecircle,pngbluesquere,pngblueheart,pngredcircle,"
    "pngredsquere,pngredheart,pnggreencircle,pnggreensquere,pnggreenheart";

}  // namespace detail_grid_enum_names

// For "a,b,c" and Index 1 the first round cuts "a," and the second returns "b". The index is
// tested before the end of the list, so the last name is found too, where substr up to npos takes
// the rest. A negative or too large Index runs to the end and gives an empty string.
std::string GridEnumNameAt(const char* Identifiers, int Index) {
  std::string_view rest = Identifiers;
  for (int i = 0;; ++i) {
    size_t comma = rest.find(',');
    if (i == Index) return std::string(rest.substr(0, comma));
    if (comma == std::string_view::npos) return {};
    rest.remove_prefix(comma + 1);
  }
}

// Answers the position of the first entry that matches, or -1 after the last entry has been
// compared.
int GridEnumIndexOf(const char* Identifiers, const std::string& Name) {
  std::string_view rest = Identifiers;
  for (int i = 0;; ++i) {
    size_t comma = rest.find(',');
    if (SameText(rest.substr(0, comma), Name)) return i;
    if (comma == std::string_view::npos) return -1;
    rest.remove_prefix(comma + 1);
  }
}

namespace detail_grid_enum_names {

template <class E>
bool FromName(const char* ids, const std::string& Name, E& Value) {
  int i = GridEnumIndexOf(ids, Name);
  if (i < 0) return false;
  // The cast is valid because a list position equals the enumerator's value.
  Value = static_cast<E>(i);
  return true;
}

}  // namespace detail_grid_enum_names

// The value converts implicitly to the index; one beyond its list yields an empty name, not an
// error.
std::string GridEnumName(TColDataType Value) { return GridEnumNameAt(detail_grid_enum_names::kColDataTypes, Value); }
std::string GridEnumName(TGridFontSize Value) { return GridEnumNameAt(detail_grid_enum_names::kFontSizes, Value); }
std::string GridEnumName(TGridIconStatus Value) { return GridEnumNameAt(detail_grid_enum_names::kIconStatuses, Value); }
std::string GridEnumName(TMarluxPNGSize Value) { return GridEnumNameAt(detail_grid_enum_names::kPngSizes, Value); }
std::string GridEnumName(TMarluxPNGIcon Value) { return GridEnumNameAt(detail_grid_enum_names::kPngIcons, Value); }
bool GridEnumFromName(const std::string& Name, TColDataType& Value) {
  return detail_grid_enum_names::FromName(detail_grid_enum_names::kColDataTypes, Name, Value);
}
bool GridEnumFromName(const std::string& Name, TGridFontSize& Value) {
  return detail_grid_enum_names::FromName(detail_grid_enum_names::kFontSizes, Name, Value);
}
bool GridEnumFromName(const std::string& Name, TGridIconStatus& Value) {
  return detail_grid_enum_names::FromName(detail_grid_enum_names::kIconStatuses, Name, Value);
}
bool GridEnumFromName(const std::string& Name, TMarluxPNGSize& Value) {
  return detail_grid_enum_names::FromName(detail_grid_enum_names::kPngSizes, Name, Value);
}
bool GridEnumFromName(const std::string& Name, TMarluxPNGIcon& Value) {
  return detail_grid_enum_names::FromName(detail_grid_enum_names::kPngIcons, Name, Value);
}

}  // namespace quenda
