// Building, reading and writing the parameter form.
#include <boost/json.hpp>

#include "core/json/form_keys.h"
#include "core/json/json_helper.h"
#include "core/json/json_helper_impl.h"
#include "core/json/json_keys.h"

namespace quenda {

namespace bj = boost::json;
using namespace form_keys;
using json::FindKey;
using json::PutKey;

namespace {

// The document starts as an object with an empty category array. Cats and AsJsonObject read the
// document as an object, so they work from construction on.
bj::object NewForm() {
  bj::object o;
  o[kCat] = bj::array();
  return o;
}

// The array keeps the order of the items, which SelectPositions relies on when a caller names
// items by position. An ItemId of 0 is not written, so a missing id and an id of 0 look the same
// in the result.
bj::array ItemsToJson(const TControlItems& items) {
  bj::array a;
  a.reserve(items.size());
  for (const auto& it : items) {
    bj::object o;
    if (it.ItemId != 0) o[kItemId] = it.ItemId;
    o[kItemName] = it.ItemName;
    o[kItemValue] = it.ItemValue;
    o[kItemTags] = it.ItemTags;
    o[kItemSelected] = it.Itemselected;
    a.push_back(std::move(o));
  }
  return a;
}

// Parts that std::stoi can't read, or that overflow an int, are skipped rather than reported:
// "1,,x,3" gives 1 and 3, and empty text gives an empty list. "-1" does come back as -1;
// SelectPositions then ignores it, which is how it comes to mean no selection.
std::vector<int> CommaPositions(const std::string& text) {
  std::vector<int> r;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    try {
      r.push_back(std::stoi(text.substr(start, end - start)));
    } catch (const std::exception&) {
    }
    start = end + 1;
  }
  return r;
}

// Marks the items at the given positions selected; answers the selected values.
std::vector<int> SelectPositions(TControlItems& items, const std::vector<int>& positions) {
  // Positions count from 0, and those outside the list are ignored. Marks are added, never
  // removed, so items that the caller passed in as selected stay selected.
  for (int p : positions) {
    if (p >= 0 && p < static_cast<int>(items.size())) items[p].Itemselected = true;
  }
  // The values come in item order, not in the order of the positions: for items with values 10, 20
  // and 30, positions 2 and 0 give 10 and 30.
  std::vector<int> values;
  for (const auto& it : items) {
    if (it.Itemselected) values.push_back(it.ItemValue);
  }
  return values;
}

// Writes 10 and 30 as "10,30" and an empty list as "".
std::string JoinInts(const std::vector<int>& v) {
  std::string r;
  for (size_t i = 0; i < v.size(); ++i) {
    if (i) r += ',';
    r += std::to_string(v[i]);
  }
  return r;
}

// Walks the whole tree and edits it in place, so AsString hands it a copy.
void StripValues(bj::value& v) {
  if (v.is_array()) {
    for (auto& e : v.get_array()) StripValues(e);
  } else if (v.is_object()) {
    auto& o = v.get_object();
    // An object counts as a control when it has a type member. Other objects, such as categories
    // and the items built here, keep members that happen to share a value key. The keys are erased
    // before the loop below walks the object, because erasing during the walk would upset its
    // iterators.
    if (FindKey(o, kType)) {
      for (std::string_view k : kValueKeys) json::EraseKey(o, k);
    }
    for (auto& kv : o) StripValues(kv.value());
  }
}

}  // namespace

// Needs doc to be an object. NewForm makes it one, and parse refuses any text that is not.
bj::array& TJsonHelper::Impl::Cats() { return json::EnsureArray(doc.as_object(), kCat); }

// Finds the array afresh on each call by walking down from the last category. The reference holds
// only until that array, or one around it, grows or is replaced.
bj::array& TJsonHelper::Impl::TargetControls() {
  bj::array& cats = Cats();
  // A control may be added before any category exists; it then goes into an unnamed, visible
  // category made here.
  if (cats.empty()) {
    bj::object c;
    c[kCatName] = "";
    c[kCatCaption] = "";
    c[kVisible] = true;
    c[kCatGroupId] = 0;
    c[kCatGroupName] = "";
    c[kControls] = bj::array();
    cats.push_back(std::move(c));
  }
  bj::array* arr = &json::EnsureArray(cats.back().as_object(), kControls);
  // Groups are remembered by position because an array may move its elements when it grows, which
  // would break a stored pointer but not an index. With openGroups 2, 0 the target is the
  // sub-controls of the first sub-control of the third control in the category.
  for (size_t idx : openGroups) arr = &json::EnsureArray((*arr)[idx].as_object(), kSubControls);
  return *arr;
}

TJsonHelper::TJsonHelper() : d_(std::make_unique<Impl>()) { d_->doc = NewForm(); }
// Defined here and not in the header because the unique_ptr can only delete Impl where its full
// type is known.
TJsonHelper::~TJsonHelper() = default;

// With newJson false the document stays and only the wrappers and the open groups go; the next
// lookup builds the wrappers again. Pointers handed out earlier by GetControl, GetCat or
// CategorieByName end here in either case.
void TJsonHelper::clear(bool newJson) {
  d_->cats.clear();
  d_->openGroups.clear();
  d_->built = false;
  if (newJson) d_->doc = NewForm();
}

// This is the live document, not a copy, so later Add calls show through the reference. Fetch it
// again after clear or parse, which can replace the document.
const bj::object& TJsonHelper::AsJsonObject() const { return d_->doc.as_object(); }

std::string TJsonHelper::AsString(bool WithControlsValues) const {
  if (WithControlsValues) return bj::serialize(d_->doc);
  // The values are removed from a copy, so the form held here keeps them.
  bj::value copy = d_->doc;
  StripValues(copy);
  return bj::serialize(copy);
}

void TJsonHelper::AddCategorie(const std::string& cat_name, const std::string& cat_caption, int grpid,
                               const std::string& grp_name) {
  bj::object c;
  c[kCatName] = cat_name;
  c[kCatCaption] = cat_caption;
  c[kVisible] = true;
  c[kCatGroupId] = grpid;
  c[kCatGroupName] = grp_name;
  c[kControls] = bj::array();
  d_->Cats().push_back(std::move(c));
  // The stored positions belong to the previous category and would point at wrong or absent
  // controls in the new one. A new category therefore closes any group still open.
  d_->openGroups.clear();
  d_->built = false;
}

// The same as the other overload with the last two arguments swapped; the type of the third
// argument, number or text, picks the overload.
void TJsonHelper::AddCategorie(const std::string& cat_name, const std::string& cat_caption,
                               const std::string& grp_name, int grpid) {
  AddCategorie(cat_name, cat_caption, grpid, grp_name);
}

// Writes the members shared by all kinds and returns the stored object, to which the caller adds
// its own. Use the reference before the next control is added, since growth of the array may move
// the object. Names are not checked for duplicates; GetControl answers the first match.
bj::object& TJsonHelper::AddControl(const std::string& name, const std::string& caption, int type, bool isVisible,
                                    int ControlLevel, bool ismandatory, const std::string& AStyle) {
  bj::object c;
  // GetControl compares against this upper-case name, while the next member keeps the caller's
  // spelling.
  c[kName] = json::UpperCase(name);
  c[kRealName] = name;
  c[kCaption] = caption;
  c[kType] = type;
  c[kVisible] = isVisible;
  c[kSpecialVisible] = true;
  c[kLevel] = ControlLevel;
  c[kMandatory] = ismandatory;
  c[kStyle] = AStyle;
  c[kGroupStyle] = 0;
  bj::array& target = d_->TargetControls();
  target.push_back(std::move(c));
  // Growing the array may have moved the objects that existing wrappers refer to, so they must be
  // rebuilt before the next lookup. Control pointers fetched earlier should not be used after an
  // Add call.
  d_->built = false;
  return target.back().as_object();
}

void TJsonHelper::OpenGroup(const std::string& name, const std::string& caption, int GroupStyle, bool isVisible,
                            const std::string& AStyle) {
  bj::object& g = AddControl(name, caption, ctGroup, isVisible, 0, false, AStyle);
  g[kGroupStyle] = GroupStyle;
  g[kSubControls] = bj::array();
  // The group is still the last element of the current target, so its position is the size less
  // one: after two controls it lands at 2. The push must come after AddControl, otherwise the
  // group would be looked for inside itself.
  d_->openGroups.push_back(d_->TargetControls().size() - 1);
}

// Later controls go to the enclosing group, or to the category when none is left. A call with no
// open group does nothing.
void TJsonHelper::CloseGroup() {
  if (!d_->openGroups.empty()) d_->openGroups.pop_back();
}

void TJsonHelper::AddEditText(const std::string& name, const std::string& caption, const std::string& defaultvalue,
                              const std::string& TableName, bool isVisible, bool WithMultiSelectBtn, int ControlLevel,
                              bool ismandatory, const std::string& AStyle) {
  bj::object& c = AddControl(name, caption, ctEditText, isVisible, ControlLevel, ismandatory, AStyle);
  c[kTableName] = TableName;
  c[kWithMultiSelectBtn] = WithMultiSelectBtn;
  c[kStrVal] = defaultvalue;
}

void TJsonHelper::AddEditInteger(const std::string& name, const std::string& caption, int64_t defaultvalue,
                                 const std::string& TableName, bool isVisible, bool WithMultiSelectBtn,
                                 int ControlLevel, bool ismandatory, const std::string& AStyle) {
  bj::object& c = AddControl(name, caption, ctEditInteger, isVisible, ControlLevel, ismandatory, AStyle);
  c[kTableName] = TableName;
  c[kWithMultiSelectBtn] = WithMultiSelectBtn;
  c[kIntVal] = defaultvalue;
}

void TJsonHelper::AddEditFloat(const std::string& name, const std::string& caption, double defaultvalue,
                               const std::string& TableName, bool isVisible, bool WithMultiSelectBtn, int ControlLevel,
                               bool ismandatory, const std::string& AStyle) {
  bj::object& c = AddControl(name, caption, ctEditFloat, isVisible, ControlLevel, ismandatory, AStyle);
  c[kTableName] = TableName;
  c[kWithMultiSelectBtn] = WithMultiSelectBtn;
  c[kFloatVal] = defaultvalue;
}

void TJsonHelper::AddEditPassword(const std::string& name, const std::string& caption,
                                  const std::string& defaultvalue, const std::string& TableName, bool isVisible,
                                  int ControlLevel, bool ismandatory, const std::string& AStyle) {
  bj::object& c = AddControl(name, caption, ctPassword, isVisible, ControlLevel, ismandatory, AStyle);
  c[kTableName] = TableName;
  c[kStrVal] = defaultvalue;
}

void TJsonHelper::AddColor(const std::string& name, const std::string& caption, int64_t defaultvalue,
                           const std::string& TableName, bool isVisible, int ControlLevel, bool ismandatory,
                           const std::string& AStyle) {
  bj::object& c = AddControl(name, caption, ctColor, isVisible, ControlLevel, ismandatory, AStyle);
  c[kTableName] = TableName;
  c[kIntVal] = defaultvalue;
}

void TJsonHelper::AddCheckBox(const std::string& name, const std::string& caption, bool defaultval, bool isVisible,
                              int ControlLevel, bool ismandatory) {
  AddControl(name, caption, ctCheckBox, isVisible, ControlLevel, ismandatory, "")[kBoolVal] = defaultval;
}

void TJsonHelper::AddCombo(const std::string& name, const std::string& caption, const TControlItems& Items,
                           const std::string& selectedindex, const std::string& TableName, bool isVisible,
                           int ControlLevel, bool ismandatory, const std::string& AStyle) {
  // Works on a copy, because marking the selection changes the items and the caller's list is
  // const.
  TControlItems items = Items;
  std::vector<int> selected = SelectPositions(items, CommaPositions(selectedindex));
  bj::object& c = AddControl(name, caption, ctCombo, isVisible, ControlLevel, ismandatory, AStyle);
  c[kTableName] = TableName;
  c[kItems] = ItemsToJson(items);
  // Both members hold item values, not positions. For items with values 10, 20 and 30,
  // selectedindex "2" gives 30 and "30". With nothing selected they are 0 and "", so the empty
  // text tells this case from a selected item whose value is 0.
  c[kIntVal] = selected.empty() ? 0 : selected.front();
  c[kStrVal] = JoinInts(selected);
}

void TJsonHelper::AddMultiSelectCombo(const std::string& name, const std::string& caption, const TControlItems& Items,
                                      bool WithFilter, const std::string& selectedindex, bool isVisible, int style,
                                      int ControlLevel, bool ismandatory, const std::string& AStyle) {
  TControlItems items = Items;
  std::vector<int> selected = SelectPositions(items, CommaPositions(selectedindex));
  bj::object& c = AddControl(name, caption, ctMultiSelectCombo, isVisible, ControlLevel, ismandatory, AStyle);
  // Replaces the 0 that AddControl wrote. The numeric style and the text AStyle are separate
  // members.
  c[kGroupStyle] = style;
  c[kComboWithFilter] = WithFilter;
  c[kItems] = ItemsToJson(items);
  c[kStrVal] = JoinInts(selected);
}

void TJsonHelper::AddFrame(const std::string& name, const std::string& caption, int stag, int paramint1,
                           const std::string& paramstr1, int64_t defaultid, const std::string& defaultvalue,
                           bool havemultiselect, bool isVisible, int ControlLevel, bool ismandatory,
                           const std::string& TableName, const std::string& AStyle) {
  bj::object& c = AddControl(name, caption, ctFrame, isVisible, ControlLevel, ismandatory, AStyle);
  c[kTagId] = stag;
  c[kFrameInt1] = paramint1;
  c[kFrameStr1] = paramstr1;
  c[kWebMultiSelect] = havemultiselect;
  c[kTableName] = TableName;
  // Leaving the member out lets a reader tell "no default" from a default id of 0, which is
  // written.
  if (defaultid != -1) c[kIntVal] = defaultid;
  if (!defaultvalue.empty()) c[kStrVal] = defaultvalue;
}

void TJsonHelper::AddFrameMultiSelect(const std::string& name, const std::string& caption, int stag,
                                      const TControlItems& Items, int paramint1, bool isVisible,
                                      const std::string& defaultval, int ControlLevel, const std::string& TableName,
                                      bool ismandatory) {
  bj::object& c = AddControl(name, caption, ctFrameMultiSelect, isVisible, ControlLevel, ismandatory, "");
  c[kTagId] = stag;
  c[kFrameInt1] = paramint1;
  c[kWebMultiSelect] = true;
  c[kTableName] = TableName;
  c[kItems] = ItemsToJson(Items);
  // Stored as given, unlike the selectedindex of the combos: it is not read as positions and does
  // not change the selected marks of the items.
  c[kStrVal] = defaultval;
}

void TJsonHelper::AddType_Date(const std::string& name, const std::string& caption, bool WithCheck, bool enabled,
                               TDateTime defaultDate, const std::string& TableName, bool isVisible, int ControlLevel,
                               bool ismandatory, const std::string& AStyle) {
  AddDateTime(ctDate, name, caption, WithCheck, enabled, defaultDate.DateOnly().Value(), TableName, isVisible,
              ControlLevel, ismandatory, AStyle);
}

void TJsonHelper::AddType_Time(const std::string& name, const std::string& caption, bool WithCheck, bool enabled,
                               TDateTime defaultTime, const std::string& TableName, bool isVisible, int ControlLevel,
                               bool ismandatory, const std::string& AStyle) {
  AddDateTime(ctTime, name, caption, WithCheck, enabled, defaultTime.TimeOnly(), TableName, isVisible, ControlLevel,
              ismandatory, AStyle);
}

void TJsonHelper::AddDateTime(int type, const std::string& name, const std::string& caption, bool WithCheck,
                              bool enabled, double value, const std::string& TableName, bool isVisible,
                              int ControlLevel, bool ismandatory, const std::string& AStyle) {
  bj::object& c = AddControl(name, caption, type, isVisible, ControlLevel, ismandatory, AStyle);
  c[kTableName] = TableName;
  c[kEnabled] = enabled;
  c[kWithCheck] = WithCheck;
  c[kBoolVal] = enabled;  // the check box starts ticked when the control is enabled
  // The value is written through a temporary wrapper around the stored object, so the form gets it
  // in the same shape as a date set later on a control.
  TJsonControl(c).SetDate(value);
}

void TJsonHelper::AddBooleanMatrix(const std::string& name, const std::string& caption, const TControlItems& colItems,
                                   const TControlItems& rowItems, bool isVisible, int ControlLevel) {
  bj::object& c = AddControl(name, caption, ctBooleanMatrix, isVisible, ControlLevel, false, "");
  c[kColItems] = ItemsToJson(colItems);
  c[kRowItems] = ItemsToJson(rowItems);
  bj::array rows;
  // The matrix is indexed by row, then column, and starts all false: 3 row items and 2 column
  // items give three arrays of two flags.
  for (size_t r = 0; r < rowItems.size(); ++r) rows.push_back(bj::array(colItems.size(), false));
  c[kMatrix] = std::move(rows);
}

void TJsonHelper::AddTree(const std::string& name, const std::string& caption, const TControlItems& Items,
                          int rootValue, bool isVisible, int ControlLevel) {
  bj::object& c = AddControl(name, caption, ctTree, isVisible, ControlLevel, false, "");
  c[kRootValue] = rootValue;
  c[kItems] = ItemsToJson(Items);
  // The tree starts with its root as the chosen value; the root also has its own member, so it is
  // still known once the choice changes.
  c[kIntVal] = rootValue;
}

// The four variable builders differ in type code and value member. The type codes matter: Keep
// lets them through even though they are invisible.
void TJsonHelper::AddIntegerVariable(const std::string& name, int64_t def) {
  AddControl(name, "", ctIntegerVariable, false, 100, false, "")[kIntVal] = def;
}
void TJsonHelper::AddStringVariable(const std::string& name, const std::string& def) {
  AddControl(name, "", ctStringVariable, false, 100, false, "")[kStrVal] = def;
}
void TJsonHelper::AddBooleanVariable(const std::string& name, bool def) {
  AddControl(name, "", ctBooleanVariable, false, 100, false, "")[kBoolVal] = def;
}
void TJsonHelper::AddFloatVariable(const std::string& name, double def) {
  AddControl(name, "", ctFloatVariable, false, 100, false, "")[kFloatVal] = def;
}

void TJsonHelper::TstringsToOurList(const TTextValueList& Items, TControlItems& ouritems,
                                    const std::vector<int>& defaultselection) {
  ouritems.clear();
  for (const auto& [text, value] : Items) {
    TControlItem it;
    it.ItemName = text;
    it.ItemValue = value;
    // The default selection lists values, not positions as in AddCombo: with ("A", 5) and ("B",
    // 7), a selection of 7 marks B. Entries that share a value are all marked.
    it.Itemselected = std::find(defaultselection.begin(), defaultselection.end(), value) != defaultselection.end();
    ouritems.push_back(std::move(it));
  }
}

}  // namespace quenda
