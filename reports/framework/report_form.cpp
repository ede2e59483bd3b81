/*
 * Turns the records that describe a report's controls into calls on the form's JSON helper. Each
 * builder method resolves the caption, picks the record's members its control kind needs and
 * returns the same object, so a unit can chain its whole form. The builder keeps only references
 * to the session and the form, and both must outlive it. Calls take effect at once and in order,
 * so a group has to be closed with EndGroup before controls meant to stand outside it.
 */
#include "reports/framework/report_form.h"

#include <algorithm>
#include <climits>
#include <string_view>

#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "helpers/branch/branch.h"
#include "stock/forms/form_helpers.h"
#include "masterdata/custom_fields/custom_field_report_forms.h"
#include "session/base/session.h"

namespace quenda {

// Ids count up from 0 in list order and are independent of the values. For {{106, 0}, {1338, 1}}
// with selectedValue 1 the items get ids 0 and 1, and the second is marked. If several pairs share
// the selected value, all of them are marked; the default INT32_MIN marks none in a list of
// ordinary values.
TControlItems TermItems(std::initializer_list<std::pair<int, int>> items, int selectedValue) {
  TControlItems out;
  int id = 0;
  for (const auto& [term, value] : items) {
    TControlItem item;
    item.ItemId = id++;
    item.ItemName = TermText(term);
    item.ItemValue = value;
    item.Itemselected = value == selectedValue;
    out.push_back(std::move(item));
  }
  return out;
}

void ForEachControl(TJsonHelper& form, const std::function<void(TJsonControl&)>& fn) {
  // A std::function rather than a plain lambda, because the walk has to call itself by name for
  // nested groups.
  std::function<void(TJsonControl&)> walk = [&](TJsonControl& c) {
    fn(c);
    // The count is read again on each pass, after fn has already run on the parent.
    for (int i = 0; i < c.SubControlCount(); ++i) walk(*c.GetSub(i));
  };
  for (int i = 0; i < form.GetCatCount(); ++i) {
    TControlsCat* cat = form.GetCat(i);
    for (int j = 0; j < cat->GetControlCount(); ++j) walk(*cat->GetControl(j));
  }
}

std::string TReportForm::CaptionOf(const TFormControl& c) const {
  if (!c.captionText.empty()) return c.captionText;
  // Term 0 means no caption, so it gives an empty text without a term lookup.
  return c.caption == 0 ? std::string() : TermText(c.caption);
}

TReportForm& TReportForm::Category(const std::string& name, int captionTerm) {
  return Category(name, TermText(captionTerm));
}

TReportForm& TReportForm::Category(const std::string& name, const std::string& caption) {
  form_.AddCategorie(name, caption, 1);
  return *this;
}

TReportForm& TReportForm::Category(const std::string& name, int captionTerm, int group, int groupTerm) {
  form_.AddCategorie(name, TermText(captionTerm), group, TermText(groupTerm));
  return *this;
}

TReportForm& TReportForm::Group(const std::string& name, int captionTerm, int groupStyle, bool visible) {
  form_.OpenGroup(name, captionTerm ? TermText(captionTerm) : "", groupStyle, visible);
  return *this;
}

TReportForm& TReportForm::EndGroup() {
  form_.CloseGroup();
  return *this;
}

TReportForm& TReportForm::Frame(const TFormControl& c) {
  AddSearchFrame(form_, session_, c.name, CaptionOf(c), c.tag, c.paramInt, c.paramStr, c.defaultId, c.defaultText,
                 c.multi, c.visible, c.level, "", c.mandatory);
  return *this;
}

// The default comes from def as text; defaultId, defaultText and multi, which Frame reads, have no
// effect here.
TReportForm& TReportForm::MultiFrame(const TFormControl& c) {
  AddSearchFrameMultiSelect(form_, session_, c.name, CaptionOf(c), c.tag, c.items, c.paramInt, c.visible,
                            c.def.ToString(), c.level, "", c.mandatory);
  return *this;
}

// The session's branch wins over a nonzero default id: with defaultId 5 and a session branch of id
// 2, the frame opens on 2. The control's own id is passed on only when there is no branch to use.
// The visible and mandatory members are not read.
TReportForm& TReportForm::BranchFrame(const TFormControl& c) {
  // A default id of 0 asks for an empty frame (a target branch is not the session's branch).
  const TBC_branch* branch = c.defaultId == 0 ? nullptr : session_.Branch();
  AddBranchSearchFrame(session_, form_, c.name, CaptionOf(c), branch ? branch->br_name : "",
                       branch ? branch->br_id : c.defaultId, c.paramStr, c.level);
  return *this;
}

namespace {

// The positions a combo marks on top of what its items mark: the default marks the first item
// only where the items mark none, so a list that names its own default opens on it.
std::string Selection(const TFormControl& c) {
  // Any other text is returned unchanged, so an empty `selected` adds no mark at all.
  if (c.selected != std::string_view(kFirstItemUnlessMarked)) return c.selected;
  // One marked item is enough to suppress the default. Items valued 0 and 1 with 1 marked give "",
  // while the same items unmarked give "0", the position of the first one.
  const bool marked = std::any_of(c.items.begin(), c.items.end(), [](const auto& i) { return i.Itemselected; });
  return marked ? "" : "0";
}

}  // namespace

TReportForm& TReportForm::Combo(const TFormControl& c) {
  form_.AddCombo(c.name, CaptionOf(c), c.items, Selection(c), "", c.visible, c.level, c.mandatory);
  return *this;
}

// Shares the default of Combo, so a multi-select list with no marks also opens with its first item
// selected; set `selected` to "" to open it with none.
TReportForm& TReportForm::MultiCombo(const TFormControl& c) {
  form_.AddMultiSelectCombo(c.name, CaptionOf(c), c.items, c.withFilter, Selection(c), c.visible, c.style, c.level,
                            c.mandatory);
  return *this;
}

TReportForm& TReportForm::Check(const TFormControl& c) {
  form_.AddCheckBox(c.name, CaptionOf(c), c.def.ToInt64() != 0, c.visible, c.level, c.mandatory);
  return *this;
}

TReportForm& TReportForm::Int(const TFormControl& c) {
  form_.AddEditInteger(c.name, CaptionOf(c), c.def.ToInt64(), "", c.visible, false, c.level, c.mandatory);
  return *this;
}

TReportForm& TReportForm::Float(const TFormControl& c) {
  form_.AddEditFloat(c.name, CaptionOf(c), c.def.ToFloat(), "", c.visible, false, c.level, c.mandatory);
  return *this;
}

TReportForm& TReportForm::Text(const TFormControl& c) {
  form_.AddEditText(c.name, CaptionOf(c), c.def.ToString(), "", c.visible, false, c.level, c.mandatory);
  return *this;
}

TReportForm& TReportForm::Date(const TFormControl& c) {
  // A default that is not a date is read as a number and used as the date's numeric value, so
  // units may give either.
  TDateTime d = c.def.kind() == Variant::Kind::DateTime ? c.def.AsDateTime() : TDateTime(c.def.ToFloat());
  form_.AddType_Date(c.name, CaptionOf(c), c.withCheck, true, d, "", c.visible, c.level, c.mandatory);
  return *this;
}

TReportForm& TReportForm::BoolVariable(const std::string& name, bool def) {
  form_.AddBooleanVariable(name, def);
  return *this;
}

TReportForm& TReportForm::IntVariable(const std::string& name, int64_t def) {
  form_.AddIntegerVariable(name, def);
  return *this;
}

TReportForm& TReportForm::TextVariable(const std::string& name, const std::string& def) {
  form_.AddStringVariable(name, def);
  return *this;
}

TReportForm& TReportForm::Period(const std::string& name, int level, bool visible) {
  // The "0" is a position in the list, not a period id: it marks the first entry, whose value is
  // 9, whereas period id 0 stands for today.
  form_.AddCombo(name, TermText(130), FillPeriodsComboItems(session_, true), "0", "", visible, level, false);
  return *this;
}

TReportForm& TReportForm::CustomFields(int card, const std::string& prefix) {
  AddCustomFieldFilterPanels(session_, card, form_, prefix);
  return *this;
}

}  // namespace quenda
