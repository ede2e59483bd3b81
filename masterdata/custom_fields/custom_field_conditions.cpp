/*
 * Turns the filled-in search controls for custom fields into SQL conditions. Each control supplies
 * a column name, a value and, through a companion control named with the suffix combo, an
 * operator. A control without a usable column or value adds nothing. The others each add a piece
 * starting with and, so the result must follow an existing where condition and may be empty.
 */
#include "masterdata/custom_fields/custom_field_conditions.h"

#include <vector>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/json/json_control.h"
#include "core/json/json_helper.h"
#include "masterdata/custom_fields/value_forms_p.h"
#include "session/base/sql_names.h"

namespace quenda {

namespace {

// "column" or "table.column", each part a plain name.
bool IsColumnReference(const std::string& text) {
  // Splits at the first dot only: m.CustomField_2 is tested as m and CustomField_2.
  const size_t dot = text.find('.');
  if (dot == std::string::npos) return IsPlainName(text);
  return IsPlainName(text.substr(0, dot)) && IsPlainName(text.substr(dot + 1));
}

// The operator is a list position, so 3 means >=. A position outside 0 to 5 falls back to
// equality, so the SQL never receives an operator from elsewhere.
std::string OperatorText(int op) {
  static const char* const kOps[] = {"=", "!=", ">", ">=", "<", "<="};
  return op >= 0 && op < 6 ? kOps[op] : "=";
}

std::string ComboItemName(const TJsonControl& control) {
  const auto item = control.itembyval(static_cast<int>(control.Getvalue().ToInt64()));
  return item ? std::string(TrimView(item->ItemName)) : std::string();
}

std::string WithoutQuotes(std::string text) {
  std::erase(text, '\'');
  return text;
}

}  // namespace

// An empty result means not filled in. Numbers, dates and times of 0 count as that too, so a 0
// typed into an integer control sets no condition.
std::string CustomFieldControlSqlValue(const TJsonControl& control) {
  const Variant v = control.Getvalue();
  switch (control.ControlType()) {
    case ctFrame: return v.ToInt64() != 0 ? SqlQuotedStr(v.ToString(), true) : "";
    case ctCombo: {
      const std::string name = ComboItemName(control);
      return name.empty() ? "" : SqlQuotedStr(name, true);
    }
    case ctEditText: return TrimView(v.ToString()).empty() ? "" : SqlQuotedStr(v.ToString(), true);
    case ctEditFloat: return v.ToFloat() != 0 ? SqlNumber(v.ToFloat()) : "";
    case ctEditInteger: return v.ToInt64() != 0 ? std::to_string(v.ToInt64()) : "";
    case ctFrameMultiSelect: return IntegerList(v.ToString());
    case ctDate: return v.ToFloat() != 0 ? SqlDateStr(TDateTime(v.ToFloat())) : "";
    case ctTime: return v.ToFloat() != 0 ? SqlTimeStr(TDateTime(v.ToFloat())) : "";
    default: return "";
  }
}

std::string GetCustomFieldsConditions(Tu_session&, TJsonHelper& json, TControlsCat* category) {
  std::vector<TJsonControl*> controls;
  json.GetCustomFieldControls(controls, category);
  std::string out;
  for (const TJsonControl* control : controls) {
    const std::string column = control->ControlTableName();
    // The column name goes into the statement unquoted, so only plain names may pass.
    if (!IsColumnReference(column)) continue;
    const std::string v = CustomFieldControlSqlValue(*control);
    if (v.empty()) continue;
    // Without a companion control the position is 0, which is equality.
    const TJsonControl* op_control = json.GetControl(control->RealControlName() + "combo");
    const std::string op = OperatorText(op_control ? static_cast<int>(op_control->Getvalue().ToInt64()) : 0);
    switch (control->ControlType()) {
      // A list of integers is matched with in, so the chosen operator has no effect here.
      case ctFrameMultiSelect: out += " and " + column + " in (" + v + ")"; break;
      case ctCombo: {
        // Matches the name also when it is stored inside double quotes: with equality, Red finds
        // both Red and "Red". The outer brackets keep the or from escaping the surrounding and
        // chain.
        const std::string quoted = SqlQuotedStr("\"" + WithoutQuotes(ComboItemName(*control)) + "\"");
        out += " and ((" + column + op + v + ") or (" + column + op + quoted + "))";
        break;
      }
      default: out += " and ((" + column + op + v + ") )";
    }
  }
  return out;
}

std::string GetCustomFieldsConditionsByCategory(Tu_session& session, TJsonHelper& json, const std::string& name) {
  if (name.empty()) return GetCustomFieldsConditions(session, json, nullptr);
  TControlsCat* cat = json.CategorieByName(name);
  // An unknown category gives no conditions, whereas an empty name passes a null category on.
  return cat == nullptr ? std::string() : GetCustomFieldsConditions(session, json, cat);
}

}  // namespace quenda
