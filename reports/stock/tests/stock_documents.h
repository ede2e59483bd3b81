// What the stock report tests do besides saving cards and bills (report_documents.h): an item
// card changed as the item form changes it, and a text field of the item cards.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "masterdata/custom_fields/custom_field_definition.h"
#include "masterdata/items/material.h"
#include "reports/framework/tests/report_documents.h"
#include "session/base/session.h"

namespace quenda::test {

// Changes the stored card of `item` by `shape`, as the item form does.
inline void EditItem(Tu_session& s, int item, const std::function<void(TDC_material&)>& shape) {
  TDC_material m(s);
  if (!m.Load(item)) throw std::runtime_error("item " + std::to_string(item) + " not loaded");
  shape(m);
  if (!m.SaveData(Myedit, true, false, "")) throw std::runtime_error("item " + std::to_string(item) + " not saved");
}

}  // namespace quenda::test
