// Search conditions from the custom-field controls of a report's parameter form.
//
// A custom-field control is one that carries a table name (ControlTableName: the column with its
// table, "material.CustomField_3"); its comparison operator is the value of the control named
// like it with "combo" appended (0 "=", 1 "!=", 2 ">", 3 ">=", 4 "<", 5 "<="). Each control with
// a value adds " and ((C op v) )"; a combo matches its choice with and without double quotes, a
// multi-select lookup adds " and C in (ids)". The form comes from a client: a table name that is
// not "column" or "table.column" of plain characters is skipped, values go through the quoting
// routine or become numbers, and id lists become integers.
#pragma once

#include <string>

namespace quenda {

class TControlsCat;
class TJsonControl;
class TJsonHelper;
class Tu_session;

// The conditions of one category, or of all categories when it is null.
std::string GetCustomFieldsConditions(Tu_session& session, TJsonHelper& json, TControlsCat* category = nullptr);
// All categories for an empty name; "" when no category has that name.
std::string GetCustomFieldsConditionsByCategory(Tu_session& session, TJsonHelper& json, const std::string& name);
// A control's value as SQL text; "" when it has none.
std::string CustomFieldControlSqlValue(const TJsonControl& control);

}  // namespace quenda
