// TReportForm: the parameter form of a report unit written as data. Each control is one
// TFormControl filled with designated initializers in the order of its members, so a unit's
// form reads like the table of its report Part:
//
//   f.Category("PageSearchOts", 133);
//   f.Frame({.name = "Frame_Acc1", .caption = 1338, .level = 5, .mandatory = true, .tag = 23,
//            .multi = true, .defaultId = 0});
//   f.Combo({.name = "cb_order", .caption = 486, .items = TermItems({{106, 0}, {1338, 1}})});
//
// Captions are term ids of the session's language. Categories are opened with group id 1.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include "common/variant.h"
#include "core/json/json_control.h"

namespace quenda {

class TJsonHelper;
class Tu_session;

inline constexpr const char* kFirstItemUnlessMarked = "first-unless-marked";

struct TFormControl {
  const char* name;
  int caption = 0;          // term id; 0: no caption
  std::string captionText;  // shown instead of the term when not empty
  int level = 100;
  bool visible = true;
  bool mandatory = false;
  // lookups
  int tag = 0;  // search tag
  int paramInt = 0;
  std::string paramStr;
  bool multi = false;  // the lookup allows a multiple selection
  int64_t defaultId = -1;
  std::string defaultText;
  // combos
  TControlItems items;
  // Positions of the items to mark (comma text); by default the first item, unless the items mark
  // their own.
  std::string selected = kFirstItemUnlessMarked;
  bool withFilter = false;
  int style = 0;
  // edits, check boxes, dates
  Variant def;
  bool withCheck = true;  // dates: with their check box
};

// Combo items of (term, value) pairs; the item of `selectedValue` is preselected.
TControlItems TermItems(std::initializer_list<std::pair<int, int>> items, int selectedValue = INT32_MIN);

// Every control of the form in order, the controls inside groups (at any depth) after their group.
void ForEachControl(TJsonHelper& form, const std::function<void(TJsonControl&)>& fn);

class TReportForm {
 public:
  TReportForm(Tu_session& session, TJsonHelper& form) : session_(session), form_(form) {}

  Tu_session& Session() const { return session_; }
  TJsonHelper& Json() const { return form_; }

  TReportForm& Category(const std::string& name, int captionTerm);
  TReportForm& Category(const std::string& name, const std::string& caption);
  // A category of the form's category group `group` (1 or more), the group named by `groupTerm`.
  TReportForm& Category(const std::string& name, int captionTerm, int group, int groupTerm);
  TReportForm& Group(const std::string& name, int captionTerm, int groupStyle, bool visible = true);
  TReportForm& EndGroup();

  TReportForm& Frame(const TFormControl& c);
  TReportForm& MultiFrame(const TFormControl& c);
  // The branch lookup (search tag 88): the session's branch as default (none when the control's
  // default id is 0), shown only when the company shows branches.
  TReportForm& BranchFrame(const TFormControl& c);
  TReportForm& Combo(const TFormControl& c);
  TReportForm& MultiCombo(const TFormControl& c);
  TReportForm& Check(const TFormControl& c);
  TReportForm& Int(const TFormControl& c);
  TReportForm& Float(const TFormControl& c);
  TReportForm& Text(const TFormControl& c);
  TReportForm& Date(const TFormControl& c);
  TReportForm& BoolVariable(const std::string& name, bool def = false);
  TReportForm& IntVariable(const std::string& name, int64_t def = 0);
  TReportForm& TextVariable(const std::string& name, const std::string& def = "");
  // The period combo: the accounting periods with the entry for no period (9), preselected.
  TReportForm& Period(const std::string& name, int level, bool visible = true);
  // The filter panels of a card kind's custom fields.
  // The custom-field filter panels of a card; `prefix` leads every control's name.
  TReportForm& CustomFields(int card, const std::string& prefix = "");

 private:
  std::string CaptionOf(const TFormControl& c) const;

  Tu_session& session_;
  TJsonHelper& form_;
};

}  // namespace quenda
