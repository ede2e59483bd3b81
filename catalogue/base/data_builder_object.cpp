#include "catalogue/base/data_builder_object.h"

#include <cctype>

#include "common/text_util.h"

namespace quenda {
namespace {

std::string BagKey(std::string_view name) {
  std::string key(TrimView(name));
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

}  // namespace

Variant TMarluxDataBuliderObject::GetPropByName(std::string_view PropName, const Variant& Def) {
  return FPropetiesList.try_emplace(BagKey(PropName), Def).first->second;
}

void TMarluxDataBuliderObject::SetPropByName(std::string_view PropName, const Variant& Value) {
  FPropetiesList[BagKey(PropName)] = Value;
}

}  // namespace quenda
