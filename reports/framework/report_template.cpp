// Saved control values laid over a report's form, and the controls that differ from a
// report's defaults (what a saved definition keeps).
#include <boost/json.hpp>
#include <exception>
#include <functional>

#include "core/json/json_keys.h"
#include "reports/framework/report.h"
#include "reports/framework/report_form.h"

namespace quenda {

namespace bj = boost::json;

namespace {

const char* const kPeriodDates[] = {"DFrom", "DTo", "DTP_From", "DTP_To"};

// One number or date on either side is enough to compare both as numbers; text is compared only
// when neither side is one. Two dates also match when their date values are equal.
bool SameValue(const TJsonControl& a, const TJsonControl& b) {
  Variant va = a.Getvalue(), vb = b.Getvalue();
  if (va.IsNumber() || vb.IsNumber() || va.kind() == Variant::Kind::DateTime || vb.kind() == Variant::Kind::DateTime)
    return va.ToFloat() == vb.ToFloat() || (va.kind() == Variant::Kind::DateTime && vb.kind() == Variant::Kind::DateTime &&
                                            va.AsDateTime().Value() == vb.AsDateTime().Value());
  return va.ToString() == vb.ToString();
}

// A form without the control counts as period 0, so two forms that both lack it have equal
// periods.
double PeriodOf(TJsonHelper& form) {
  TJsonControl* c = form.GetControl("frm_period");
  return c ? c->Getvalue().ToFloat() : 0;
}

}  // namespace

// The saved text is parsed into a helper of its own, the report's form is built afresh, and the
// saved values are then laid over it by control name. Saved controls that the form no longer has
// are skipped, and form controls missing from the saved text keep the values they were built with.
void TBC_Report::LoadTemplate(int repid, int aSubId, const std::string& TemplateJsonString,
                              bool SkipUnVisibleCreation) {
  TJsonHelper saved;
  saved.IncludeSpecialVisible = json.IncludeSpecialVisible;
  saved.parse(TemplateJsonString, false, 100);
  // The sub id first: the id's setter finds the menu item, and so the caption, by both.
  SubId = aSubId;
  SetReportId(repid);
  get_param_search(SkipUnVisibleCreation, true, false);
  ForEachControl(saved, [this](TJsonControl& from) {
    try {
      TJsonControl* to = json.GetControl(from.Controlname());
      if (!to) return;
      to->Setvalue(from.Getvalue());
      // Copied only when the saved node has the key; otherwise the text stays as Setvalue left it.
      if (json::FindKey(from.Node(), "StrVal")) to->SetStrVal(from.GetStrVal());
      to->SetControlExtraInt1(from.ControlExtraInt1());
      to->SetControlExtraStr1(from.ControlExtraStr1());
      json::PutKey(to->Node(), "ControlSpecialVisibility", from.visibleSpecial());
    } catch (const std::exception&) {
      // one control that does not take its value leaves the others unchanged
    }
  });
}

// Builds a second report to supply the default form and writes out the controls of this form whose
// values differ. A comparison id or sub id of 0 means this report's own.
std::string TBC_Report::JsonFilledControls(bool aGetAllConotrlProperties, int aCompareWithReportId,
                                           int aCompareWithSubReportId, bool aGetColumn) {
  const int id = aCompareWithReportId ? aCompareWithReportId : ReportId();
  const int sub = aCompareWithSubReportId ? aCompareWithSubReportId : SubId;
  TBC_Report defaults(Session(), id, json.IncludeSpecialVisible, SearchControlsLevel, ColsLevel, sub);
  defaults.get_param_search(false, true, false);

  TJsonHelper outForm;
  outForm.AddCategorie("AllControls", "AllControls");
  bj::object out = outForm.AsJsonObject();
  // This reference points into `out`, so "columns" is added to `out` only after the last
  // push_back: inserting into the object may move its values.
  bj::array& controls = json::EnsureArray(json::EnsureArray(out, "cat").back().as_object(), "controls");

  // When the periods differ, the default form takes over this form's dates, so the comparison
  // below finds them equal and leaves them out. With periods 3 and 1 and a different DFrom,
  // frm_period is written and DFrom is not. With equal periods a changed date is written.
  if (PeriodOf(json) != PeriodOf(defaults.json)) {
    for (const char* name : kPeriodDates) {
      TJsonControl *mine = json.GetControl(name), *theirs = defaults.json.GetControl(name);
      if (mine && theirs && !SameValue(*mine, *theirs)) theirs->Setvalue(mine->Getvalue());
    }
  }
  ForEachControl(json, [&](TJsonControl& c) {
    try {
      TJsonControl* d = defaults.json.GetControl(c.Controlname());
      // A control unknown to the default form is left out too, as there is nothing to compare it
      // with.
      if (!d || SameValue(c, *d)) return;
      const std::string text = json.GetControlAsJsonString(c.Controlname(), aGetAllConotrlProperties);
      if (!text.empty()) controls.push_back(bj::parse(text));
    } catch (const std::exception&) {
      // a control that cannot be compared is left out
    }
  });
  if (aGetColumn) {
    // The columns are copied whole, not as a difference.
    if (const bj::value* cols = json::FindKey(json.AsJsonObject(), "columns")) out["columns"] = *cols;
  }
  return bj::serialize(out);
}

}  // namespace quenda
