// The custom fields of a card on report parameter forms and in report results.
//
// AddCustomFieldFilterPanels adds, into the category opened last, one group per report field of
// the card, named prefix + "panel_filters_cust" + index and captioned with the field's caption.
// The group holds the value control, named prefix + the field's alias (materialCustomField_3)
// and carrying the column with its table as ControlTableName, and its operator combo, named
// like it with "combo" appended. GetCustomFieldsConditions reads the filled panels back.
// AddCustomFieldColumns adds one result column per report field, its data field being the alias
// the report SQL selects the field under (TCustomFields::AddCustomFieldsToQuery).
#pragma once

#include <boost/json/fwd.hpp>
#include <string>

#include "core/types/arrays.h"

namespace quenda {

class TJsonControl;
class TJsonHelper;
class Tu_session;

void AddCustomFieldFilterPanels(Tu_session& session, int card, TJsonHelper& json, const std::string& prefix = "");

// Columns of level 100 with the given alignment and, when `filterable`, the "textbox" filter;
// hidden (width "-1", minimum width -1) unless `visible`. With `checked` given and `visible` set,
// only the fields whose group-by id is checked in that control are added.
void AddCustomFieldColumns(Tu_session& session, boost::json::object& json, int card, const std::string& align,
                           bool canshow, bool visible, const TJsonControl* checked = nullptr, bool filterable = true);

// The definition ids (CustomFields_ID) of the card's report fields whose group-by item (card
// base + field index) is checked in `checked`; empty without the control.
void GetCheckedCustomFieldIds(Tu_session& session, int card, IntArray& ids, const TJsonControl* checked);

}  // namespace quenda
