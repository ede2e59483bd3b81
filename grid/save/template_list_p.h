// The JSON form of the item lists, instantiated by the files of their item classes.
#pragma once

#include <boost/json.hpp>

#include "grid/save/templates.h"

namespace quenda {

// " (current)" after the name of the template or work mode in use, in the session's language.
std::string CurrentMark();

template <class T>
boost::json::object TMGTemplateAutoFillList<T>::AsJSON() {
  boost::json::array items;
  for (const auto& i : items_) {
    boost::json::object o = i->AsJSON();
    if (!o.empty()) items.push_back(std::move(o));
  }
  return {{"Items", std::move(items)}};
}

template <class T>
void TMGTemplateAutoFillList<T>::SetAsJSON(const boost::json::object& Value) {
  auto it = Value.find("Items");
  if (it == Value.end() || !it->value().is_array()) return;
  for (const boost::json::value& item : it->value().as_array())
    if (item.is_object()) New()->SetAsJSON(item.as_object());
}

}  // namespace quenda
