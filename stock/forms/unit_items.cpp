// The unit combo of parameter forms.
#include "common/comma_text.h"
#include "stock/forms/form_helpers.h"
#include "session/base/session.h"
#include "stock/service/stor_functions.h"

namespace quenda {

TControlItems FillUnitsComboItems(Tu_session& session, int selected, bool VariableUnits, bool AddFirstUnit,
                                  int DefaultCaption, bool AddSellUnit, bool AddBuyUnit, bool ShowAllUnits) {
  TStringList units;
  TDc_StorFunctions(session).GetUnitsList(units, VariableUnits, AddFirstUnit, DefaultCaption, AddSellUnit, AddBuyUnit,
                                          ShowAllUnits);
  TControlItems items;
  for (size_t i = 0; i < units.Count(); ++i) {
    TControlItem item;
    item.ItemName = units.Strings(i);
    // The number of each choice travels in the object slot beside its caption.
    item.ItemValue = static_cast<int>(units.Objects(i));
    // Matching is by value, so a number listed twice is marked twice, and a `selected` that is not
    // in the list leaves nothing preselected.
    item.Itemselected = item.ItemValue == selected;
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace quenda
