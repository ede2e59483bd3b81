/*
 * Reads and writes the members of a JSON object held by reference, so no second copy of a value
 * has to be kept in step. Getvalue and Setvalue switch on ControlType to pick the member that
 * holds the value. Controls with a list also keep their choice in the selected flags of the items,
 * which SelectItems sets and GetMultiSelectVal reads. A new control kind needs a case in both
 * switches unless its value is plain text, which is the default.
 */
#include "core/json/json_control.h"

#include <boost/json.hpp>
#include <cmath>

#include "core/json/form_keys.h"
#include "core/json/json_keys.h"

namespace quenda {

namespace bj = boost::json;
using namespace form_keys;
using json::FindKey;
using json::GetBool;
using json::GetInt;
using json::GetStr;
using json::PutKey;

namespace {

// Empty text gives an empty list, but an empty piece still counts: "1,2," gives three numbers,
// since the loop also runs with start at the very end.
std::vector<int> CommaInts(const std::string& text) {
  std::vector<int> r;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    bj::value piece(text.substr(start, end - start));
    if (!text.empty()) r.push_back(static_cast<int>(json::ToInt(&piece, 0)));
    start = end + 1;
  }
  return r;
}

// An entry that is not an object gives a default item, so the indexes of the others do not shift.
TControlItem ItemFromJson(const bj::value& v) {
  TControlItem it;
  if (!v.is_object()) return it;
  const auto& o = v.get_object();
  it.ItemId = static_cast<int>(GetInt(o, kItemId));
  it.ItemName = GetStr(o, kItemName);
  it.ItemValue = static_cast<int>(GetInt(o, kItemValue));
  it.ItemTags = GetStr(o, kItemTags);
  it.Itemselected = GetBool(o, kItemSelected);
  return it;
}

}  // namespace

TJsonControl::TJsonControl(bj::object& node) : node_(node) {}
TJsonControl::~TJsonControl() = default;

int TJsonControl::ControlType() const { return static_cast<int>(GetInt(node_, kType)); }
std::string TJsonControl::Controlname() const { return json::UpperCase(GetStr(node_, kName)); }
std::string TJsonControl::RealControlName() const { return GetStr(node_, kRealName, GetStr(node_, kName)); }
std::string TJsonControl::ControlCaption() const { return GetStr(node_, kCaption); }
std::string TJsonControl::ControlTableName() const { return GetStr(node_, kTableName); }
int TJsonControl::ControlLevel() const { return static_cast<int>(GetInt(node_, kLevel)); }
bool TJsonControl::ControlMandatory() const { return GetBool(node_, kMandatory); }
bool TJsonControl::Visible() const { return GetBool(node_, kVisible, true); }
bool TJsonControl::visibleSpecial() const { return GetBool(node_, kSpecialVisible, true); }
bool TJsonControl::WebMultiSelect() const { return GetBool(node_, kWebMultiSelect); }

// The presence of the key decides, not its value: a stored 0 is returned as 0, and once the setter
// has run the frame's tag is no longer consulted.
int TJsonControl::ControlExtraInt1() const {
  if (FindKey(node_, kExtraInt1)) return static_cast<int>(GetInt(node_, kExtraInt1));
  return ControlType() == ctFrame || ControlType() == ctFrameMultiSelect ? static_cast<int>(GetInt(node_, kTagId))
                                                                          : 0;
}
void TJsonControl::SetControlExtraInt1(int v) { PutKey(node_, kExtraInt1, v); }
std::string TJsonControl::ControlExtraStr1() const { return GetStr(node_, kExtraStr1); }
void TJsonControl::SetControlExtraStr1(const std::string& v) { PutKey(node_, kExtraStr1, bj::string(v)); }

std::string TJsonControl::GetStrVal() const { return GetStr(node_, kStrVal); }
void TJsonControl::SetStrVal(const std::string& v) { PutKey(node_, kStrVal, bj::string(v)); }
bool TJsonControl::GetBoolVal() const { return GetBool(node_, kBoolVal); }
void TJsonControl::SetBoolVal(bool v) { PutKey(node_, kBoolVal, v); }

Variant TJsonControl::Getvalue() const {
  switch (ControlType()) {
    case ctFrame: case ctCombo: case ctEditInteger: case ctIntegerVariable: case ctColor: case ctTree:
      return GetInt(node_, kIntVal);
    case ctEditFloat: case ctFloatVariable:
      return json::GetFloat(node_, kFloatVal);
    case ctCheckBox: case ctBooleanVariable:
      return GetBoolVal();
    case ctMultiSelectCombo: case ctFrameMultiSelect:
      return GetMultiSelectVal();
    case ctDate: case ctTime: {
      if (GetBool(node_, kWithCheck) && !GetBoolVal()) return 0;
      // NaN marks a missing date number, because 0 is itself a valid one. Only then is the day
      // built from its parts, with 0 for parts that form no real date.
      double d = json::GetFloat(node_, kDateVal, NAN);
      if (std::isnan(d)) {
        int y = static_cast<int>(GetInt(node_, kYear)), m = static_cast<int>(GetInt(node_, kMonth)),
            day = static_cast<int>(GetInt(node_, kDay));
        d = TDateTime::IsValidDate(y, m, day) ? TDateTime::FromDate(y, m, day).Value() : 0;
      }
      // Floor splits the value into day and time: 2.75 gives 2 for a date and 0.75 for a time. It
      // also keeps the time from going negative.
      return ControlType() == ctDate ? TDateTime(std::floor(d)) : TDateTime(d - std::floor(d));
    }
    case ctGroup:
      return Variant();
    default:
      return GetStrVal();
  }
}

// Writes both forms of a date together, so a reader of either finds the same day. A time gets the
// number only.
void TJsonControl::SetDate(double value) {
  PutKey(node_, kDateVal, value);
  if (ControlType() != ctDate) return;
  DateParts p = TDateTime(value).Date();
  PutKey(node_, kYear, p.year);
  PutKey(node_, kMonth, p.month);
  PutKey(node_, kDay, p.day);
}

void TJsonControl::Setvalue(const Variant& v) {
  switch (ControlType()) {
    case ctCombo:
      PutKey(node_, kIntVal, v.ToInt64());
      // Exclusive selection clears the other items, so a value that no item has leaves none
      // marked.
      SelectItems({static_cast<int>(v.ToInt64())}, true);
      break;
    case ctMultiSelectCombo: case ctFrameMultiSelect:
      SetStrVal(v.ToString());
      // The text is stored in any case, but once there are items their flags decide what is read
      // back: "3,9" set on items 3 and 5 reads back as "3".
      if (ItemCount() > 0) SelectItems(CommaInts(v.ToString()), true);
      break;
    case ctFrame: case ctEditInteger: case ctIntegerVariable: case ctColor: case ctTree:
      PutKey(node_, kIntVal, v.ToInt64());
      break;
    case ctEditFloat: case ctFloatVariable:
      PutKey(node_, kFloatVal, v.ToFloat());
      break;
    case ctCheckBox: case ctBooleanVariable:
      // Only the exact text "true" is matched as a word; other text counts by its number.
      SetBoolVal(v.kind() == Variant::Kind::Text ? v.AsString() == "true" || v.ToInt64() != 0 : v.ToInt64() != 0);
      break;
    case ctDate: case ctTime: {
      double d = 0;
      try { d = v.AsDateTime().Value(); } catch (const std::exception&) { d = 0; }
      // Nor is a value beyond the calendar (years 1 to 9999), which has no day to split into.
      static const double first = TDateTime::FromDate(1, 1, 1).Value();
      // The start of the day after the last one, left out of the range below, so that any time on
      // the last day still fits.
      static const double end = TDateTime::FromDate(9999, 12, 31).Value() + 1;
      // Written as a negated range test so that NaN, which fails every comparison, also becomes 0.
      if (!(d >= first && d < end)) d = 0;
      SetDate(d);
      break;
    }
    case ctGroup:
      break;
    default:
      SetStrVal(v.ToString());
  }
}

std::string TJsonControl::GetMultiSelectVal() const {
  const bj::value* items = FindKey(node_, kItems);
  // The stored text answers only when there are no items; a list with nothing selected gives empty
  // text instead.
  if (!items || !items->is_array() || items->get_array().empty()) return GetStrVal();
  std::string r;
  for (const auto& v : items->get_array()) {
    TControlItem it = ItemFromJson(v);
    if (!it.Itemselected) continue;
    if (!r.empty()) r += ",";
    r += std::to_string(it.ItemValue);
  }
  return r;
}

// Changes the flags in place in the JSON. Without exclusive, items not named in values keep their
// state.
void TJsonControl::SelectItems(const std::vector<int>& values, bool exclusive) {
  bj::value* items = FindKey(node_, kItems);
  if (!items || !items->is_array()) return;
  for (auto& v : items->get_array()) {
    if (!v.is_object()) continue;
    int val = static_cast<int>(GetInt(v.get_object(), kItemValue));
    bool hit = std::find(values.begin(), values.end(), val) != values.end();
    if (hit || exclusive) PutKey(v.get_object(), kItemSelected, hit);
  }
}

int TJsonControl::ItemCount() const {
  const bj::value* items = FindKey(node_, kItems);
  return items && items->is_array() ? static_cast<int>(items->get_array().size()) : 0;
}

// The item is a copy, so changing it does not change the form; an index out of range gives a
// default item.
TControlItem TJsonControl::GetItem(int index) const {
  const bj::value* items = FindKey(node_, kItems);
  if (!items || !items->is_array() || index < 0 || index >= static_cast<int>(items->get_array().size()))
    return {};
  return ItemFromJson(items->get_array()[index]);
}

// The first item with the value wins when several share it, which IsItemChecked follows too.
std::optional<TControlItem> TJsonControl::itembyval(int itemval) const {
  for (int i = 0, n = ItemCount(); i < n; ++i) {
    TControlItem it = GetItem(i);
    if (it.ItemValue == itemval) return it;
  }
  return std::nullopt;
}

bool TJsonControl::IsItemChecked(int itemval) const {
  auto it = itembyval(itemval);
  return it && it->Itemselected;
}

TJsonControl* TJsonControl::GetSub(int index) const {
  return index >= 0 && index < SubControlCount() ? subs_[index].get() : nullptr;
}

// The short form writes the name in upper case and leaves out value members the control does not
// have; sub-controls are not included.
std::string TJsonControl::AsJsonString(bool allProperties) const {
  if (allProperties) return bj::serialize(node_);
  bj::object o;
  o[kName] = Controlname();
  o[kType] = ControlType();
  for (std::string_view k : kValueKeys) {
    if (const bj::value* v = FindKey(node_, k)) o[k] = *v;
  }
  return bj::serialize(o);
}

TControlsCat::TControlsCat(bj::object& node) : node_(node) {}
TControlsCat::~TControlsCat() = default;

std::string TControlsCat::catname() const { return GetStr(node_, kCatName); }
std::string TControlsCat::catcaption() const { return GetStr(node_, kCatCaption); }
int TControlsCat::CatGroupID() const { return static_cast<int>(GetInt(node_, kCatGroupId)); }
std::string TControlsCat::CatGroupName() const { return GetStr(node_, kCatGroupName); }
bool TControlsCat::Visible() const { return GetBool(node_, kVisible, true); }

// The category keeps ownership, and an index out of range gives null, so callers must check.
TJsonControl* TControlsCat::GetControl(int index) const {
  return index >= 0 && index < GetControlCount() ? controls_[index].get() : nullptr;
}

// Looks only at controls_ and does not go into their sub-controls.
int TControlsCat::ControlCountByType(int controlType) const {
  int n = 0;
  for (const auto& c : controls_) n += c->ControlType() == controlType;
  return n;
}

}  // namespace quenda
