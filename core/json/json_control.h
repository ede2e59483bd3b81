// One control of a report parameter form and one category (page) of controls.
//
// A control is a view on its object inside the form's JSON: reading a value reads the JSON and
// writing one writes it, so the form text always carries the current values. Controls are made
// and owned by TJsonHelper; a pointer to one stays valid until the form changes shape (a control
// or category added, clear or parse). Names are kept as written ("realcontrolname") and in upper
// case ("controlname"); every lookup ignores letter case.
#pragma once

#include <boost/json/fwd.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/variant.h"

namespace quenda {

// The kinds of control, as written under "ControlType".
enum TControlType : int {
  ctFrame = 1, ctCombo = 2, ctMultiSelectCombo = 3, ctEditText = 4, ctEditFloat = 5, ctEditInteger = 6,
  ctFrameMultiSelect = 7, ctCheckBox = 8, ctDate = 9, ctGroup = 10, ctTime = 11, ctIntegerVariable = 12,
  ctStringVariable = 13, ctBooleanVariable = 14, ctFloatVariable = 15, ctColor = 16, ctPassword = 17,
  ctTree = 18, ctBooleanMatrix = 19
};

// One item of a combo, multi-select list, tree or matrix axis.
struct TControlItem {
  int ItemId = 0;
  std::string ItemName;
  int ItemValue = 0;
  std::string ItemTags;
  bool Itemselected = false;
};
using TControlItems = std::vector<TControlItem>;

class TJsonControl {
 public:
  explicit TJsonControl(boost::json::object& node);
  ~TJsonControl();
  TJsonControl(const TJsonControl&) = delete;
  TJsonControl& operator=(const TJsonControl&) = delete;

  int ControlType() const;
  std::string Controlname() const;  // upper case
  std::string RealControlName() const;
  std::string ControlCaption() const;
  std::string ControlTableName() const;
  int ControlLevel() const;
  bool ControlMandatory() const;
  bool Visible() const;         // "ControlReportVisibility"
  bool visibleSpecial() const;  // "ControlSpecialVisibility"
  bool WebMultiSelect() const;
  int ControlExtraInt1() const;  // a lookup frame's search tag, or an extra id the client sets
  void SetControlExtraInt1(int v);
  std::string ControlExtraStr1() const;
  void SetControlExtraStr1(const std::string& v);

  // The value by kind: integer kinds give an integer, text kinds a text, number kinds a double,
  // check kinds a Boolean, a date its day, a time its fraction of a day; a date or time whose
  // check box is off gives the integer 0; a group gives null.
  Variant Getvalue() const;
  // Writes the value by kind; a combo also marks the item of that value, a multi-select control
  // checks the items named by a comma text. A value that does not convert stores 0 or "".
  void Setvalue(const Variant& v);
  std::string GetStrVal() const;
  void SetStrVal(const std::string& v);
  bool GetBoolVal() const;
  void SetBoolVal(bool v);
  std::string GetMultiSelectVal() const;  // the values of the selected items, comma separated

  int ItemCount() const;
  TControlItem GetItem(int index) const;
  std::optional<TControlItem> itembyval(int itemval) const;
  bool IsItemChecked(int itemval) const;

  int SubControlCount() const { return static_cast<int>(subs_.size()); }
  int GetSubControlCount() const { return SubControlCount(); }
  TJsonControl* GetSub(int index) const;

  // The control as JSON text: every member, or only its name, kind and value members.
  std::string AsJsonString(bool allProperties) const;

  boost::json::object& Node() { return node_; }
  const boost::json::object& Node() const { return node_; }

 private:
  friend class TJsonHelper;
  void SelectItems(const std::vector<int>& values, bool exclusive);
  void SetDate(double value);

  boost::json::object& node_;
  std::vector<std::unique_ptr<TJsonControl>> subs_;
};

class TControlsCat {
 public:
  explicit TControlsCat(boost::json::object& node);
  ~TControlsCat();

  std::string catname() const;
  std::string catcaption() const;
  int CatGroupID() const;
  std::string CatGroupName() const;
  bool Visible() const;
  int GetControlCount() const { return static_cast<int>(controls_.size()); }
  TJsonControl* GetControl(int index) const;
  int ControlCountByType(int controlType) const;  // top-level controls of that kind

  boost::json::object& Node() { return node_; }

 private:
  friend class TJsonHelper;
  boost::json::object& node_;
  std::vector<std::unique_ptr<TJsonControl>> controls_;
};

}  // namespace quenda
