#include "core/json/json_control.h"
#include "core/json/json_helper.h"
#include "masterdata/custom_fields/custom_fields.h"

namespace quenda {

namespace {

// The field type a parameter-form control stands for; -1 when it stands for none.
int FieldTypeOfControl(int control_type) {
  switch (control_type) {
    case ctFrame: return 8;
    case ctCombo: return 6;
    case ctMultiSelectCombo:
    case ctFrameMultiSelect: return 5;
    case ctEditText: return 1;
    case ctEditFloat: return 7;
    case ctEditInteger: return 0;
    case ctDate: return 2;
    case ctTime: return 3;
    default: return -1;
  }
}

// The items' names with the single quote as delimiter.
std::string ItemNames(const TJsonControl& control) {
  std::string out;
  for (int i = 0; i < control.ItemCount(); ++i) out += (i > 0 ? "'" : "") + control.GetItem(i).ItemName;
  return out;
}

}  // namespace

void TCustomFields::LoadFromControls(const TJsonControl& Control, bool ADoClear) {
  if (ADoClear) Clear();
  const int type = FieldTypeOfControl(Control.ControlType());
  if (type >= 0) {
    TCustomField& f = Add();
    f.FieldType = type;
    f.FieldCap = Control.ControlCaption();
    f.QueryFieldCaption = Control.RealControlName();
    if (type == 8) {
      f.QueryCardFieldCaption = f.QueryFieldCaption + "_caption";
      f.CustomFields_SearchTag = Control.ControlExtraInt1();
    } else {
      f.QueryCardFieldCaption = f.QueryFieldCaption;
    }
    const int ct = Control.ControlType();
    if (ct == ctCombo || ct == ctMultiSelectCombo || ct == ctFrameMultiSelect) f.ENumValues = ItemNames(Control);
  }
  for (int i = 0; i < Control.SubControlCount(); ++i) LoadFromControls(*Control.GetSub(i), false);
}

void TCustomFields::LoadFromJsonHelper(TJsonHelper& Ajson) {
  Clear();
  for (int c = 0; c < Ajson.GetCatCount(); ++c) {
    TControlsCat* cat = Ajson.GetCat(c);
    for (int i = 0; i < cat->GetControlCount(); ++i) LoadFromControls(*cat->GetControl(i), false);
  }
}

}  // namespace quenda
