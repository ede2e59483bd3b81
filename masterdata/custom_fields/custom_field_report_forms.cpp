/*
 * Puts a card's custom fields on a report's parameter form and into its result columns, and reads
 * back which of them the user checked. All three public functions load the fields with the same
 * arguments and order, because the position i is part of the group-by id (card * 100 + i).
 * Changing the load in one of them alone would make a checked id point to a different field.
 */
#include "masterdata/custom_fields/custom_field_report_forms.h"

#include <boost/json.hpp>

#include "core/json/form_keys.h"
#include "core/json/json_helper.h"
#include "stock/forms/form_helpers.h"
#include "masterdata/custom_fields/custom_fields.h"

namespace quenda {

namespace {

constexpr int kLevel = 100;

// The choices of a pick-list field as items valued from 1, none selected (value 0 filters
// nothing).
TControlItems ChoiceItems(const std::string& choices) {
  TControlItems items;
  size_t start = 0;
  while (start <= choices.size() && !choices.empty()) {
    size_t end = choices.find('\'', start);
    if (end == std::string::npos) end = choices.size();
    TControlItem item;
    item.ItemId = item.ItemValue = static_cast<int>(items.size()) + 1;
    item.ItemName = choices.substr(start, end - start);
    items.push_back(item);
    start = end + 1;
  }
  return items;
}

// Each branch ties the control to the field's column, which is how the search conditions later
// recognise it as a custom-field control.
void AddValueControl(Tu_session& session, TJsonHelper& json, const TCustomField& f, const std::string& name) {
  const std::string& cap = f.FieldCap;
  const std::string& column = f.QueryFieldName;
  switch (f.FieldType) {
    case 8:
      AddSearchFrame(json, session, name, cap, f.CustomFields_SearchTag, 0, "", -1, "", false, true, kLevel, column);
      break;
    case 6: json.AddCombo(name, cap, ChoiceItems(f.ENumValues), "", column, true, kLevel); break;
    case 5:
      json.AddMultiSelectCombo(name, cap, ChoiceItems(f.ENumValues), false, "", true, 0, kLevel);
      // The multi-select call above takes no column, so it is written into the control's node
      // afterwards; without it the selection would not become a condition.
      json.GetControl(name)->Node()[form_keys::kTableName] = column;
      break;
    case 1: json.AddEditText(name, cap, "", column, true, false, kLevel); break;
    case 7: json.AddEditFloat(name, cap, 0, column, true, false, kLevel); break;
    case 2: json.AddType_Date(name, cap, true, false, TDateTime(), column, true, kLevel); break;
    case 3: json.AddType_Time(name, cap, true, false, TDateTime(), column, true, kLevel); break;
    // Types 0 and 4, and any unknown type, are edited as whole numbers.
    default: json.AddEditInteger(name, cap, 0, column, true, false, kLevel);
  }
}

}  // namespace

void AddCustomFieldFilterPanels(Tu_session& session, int card, TJsonHelper& json, const std::string& prefix) {
  TCustomFields fields(0);
  fields.GetCustomFieldForCard(session, card, nullptr, -1, false, "-", -1, "custom_fields", "", "", true, true);
  for (int i = 0; i < fields.Count(); ++i) {
    const TCustomField& f = fields[i];
    const std::string name = prefix + f.QueryFieldCaption;
    json.OpenGroup(prefix + "panel_filters_cust" + std::to_string(i), f.FieldCap);
    // The operator starts at "0", which is "=". Its name must stay the value control's name plus
    // "combo", since the two are paired by name alone.
    json.AddCombo(name + "combo", "", FillCompareOperatorComboItems(), "0", "", true, kLevel);
    AddValueControl(session, json, f, name);
    json.CloseGroup();
  }
}

void AddCustomFieldColumns(Tu_session& session, boost::json::object& json, int card, const std::string& align,
                           bool canshow, bool visible, const TJsonControl* checked, bool filterable) {
  TCustomFields fields(0);
  fields.GetCustomFieldForCard(session, card, nullptr, -1, false, "-", -1, "custom_fields", "", "", true, true);
  const std::string width = visible ? "0" : "-1";
  const int minwidth = visible ? 0 : -1;
  const std::string filter = filterable ? "textbox" : "";
  for (int i = 0; i < fields.Count(); ++i) {
    const TCustomField& f = fields[i];
    // The fourth field of card 3 has i = 3 and so the id 303. Hidden columns skip this test and
    // are all added.
    if (visible && checked != nullptr && !checked->IsItemChecked(TCustomFields::CustomFieldGroupIdBase(card) + i))
      continue;
    // A reference needs two columns: one carrying the record's id and one showing its name. The
    // search settings name the id column in idFieldName, which links the shown column to it.
    if (f.IsCardField()) {
      TJsonHelper::AddRefColumn(json, f.QueryFieldCaption);
      const boost::json::object search{{"isSearchField", "true"},
                                       {"idFieldName", f.QueryFieldCaption},
                                       {"SearchTag", f.CustomFields_SearchTag}};
      TJsonHelper::AddColumn(json, f.FieldCap, f.QueryCardFieldCaption, 1, align, align, canshow, minwidth, kLevel,
                             width, filterable, filter, "", "style_func", false, "", false,
                             boost::json::serialize(search));
      continue;
    }
    TJsonHelper::AddColumn(json, f.FieldCap, f.QueryFieldCaption, 1, align, align, canshow, minwidth, kLevel, width,
                           filterable, filter);
  }
}

void GetCheckedCustomFieldIds(Tu_session& session, int card, IntArray& ids, const TJsonControl* checked) {
  // Cleared before the test for a control, so no ids from an earlier call remain when there is
  // none.
  ids.clear();
  if (checked == nullptr) return;
  TCustomFields fields(0);
  fields.GetCustomFieldForCard(session, card, nullptr, -1, false, "-", -1, "custom_fields", "", "", true, true);
  // Each card has 100 ids: card 3 uses 300 to 399. The loop stops there, because index 100 would
  // give 400, the first id of card 4.
  for (int i = 0; i < fields.Count() && TCustomFields::CustomFieldGroupIdBase(card) + i <=
                                             TCustomFields::CustomFieldGroupIdLimit(card);
       ++i)
    if (checked->IsItemChecked(TCustomFields::CustomFieldGroupIdBase(card) + i)) ids.push_back(fields[i].FieldId);
}

}  // namespace quenda
