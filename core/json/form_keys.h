// The member names of the parameter-form JSON, in the spelling we write them.
#pragma once

#include <string_view>

namespace quenda::form_keys {

// Gives the code that reads and the code that writes the form one shared set of member names, so a
// changed spelling here changes the JSON itself.
inline constexpr std::string_view kCat = "cat", kCatName = "catname", kCatCaption = "catcaption",
    kCatGroupId = "CatGroupID", kCatGroupName = "CatGroupName", kControls = "controls";
// kVisible is read for categories as well as controls, and kRealName falls back to kName when it
// is missing.
inline constexpr std::string_view kName = "controlname", kRealName = "realcontrolname",
    kCaption = "controlcaption", kType = "ControlType", kVisible = "ControlReportVisibility",
    kSpecialVisible = "ControlSpecialVisibility", kLevel = "ControlLevel", kMandatory = "ControlMandatory",
    kStyle = "ControlStyle", kGroupStyle = "GroupStyle", kTableName = "ControlTableName",
    kSubControls = "SubControls", kExtraInt1 = "ControlExtraInt1", kExtraStr1 = "ControlExtraStr1";
// A date is stored twice, as the number kDateVal and as year, month and day; the parts are read
// only when kDateVal gives no number.
inline constexpr std::string_view kIntVal = "IntVal", kStrVal = "StrVal", kFloatVal = "FloatVal",
    kBoolVal = "BoolVal", kDateVal = "DateVal", kYear = "Vyear", kMonth = "Vmonth", kDay = "Vday",
    kEnabled = "Enabled", kWithCheck = "WithCheck";
// Selection goes by kItemValue, not by kItemId.
inline constexpr std::string_view kItems = "Items", kItemId = "ItemId", kItemName = "ItemName",
    kItemValue = "ItemValue", kItemTags = "ItemTags", kItemSelected = "ItemSelected";
// kTagId stands in for a missing kExtraInt1 on the two frame kinds.
inline constexpr std::string_view kComboWithFilter = "ComboWithFilter", kTagId = "controltagid",
    kFrameInt1 = "Frame_Int1", kFrameStr1 = "Frame_Str1", kWebMultiSelect = "WebMultiSelect",
    kWithMultiSelectBtn = "WithMultiSelectBtn", kColItems = "ColItems", kRowItems = "RowItems",
    kMatrix = "MatrixVal", kRootValue = "RootValue";

// The members that hold a control's value (left out of a form written without values).
inline constexpr std::string_view kValueKeys[] = {kIntVal, kStrVal, kFloatVal, kBoolVal, kDateVal,
                                                  kYear, kMonth, kDay, kMatrix};

}  // namespace quenda::form_keys
