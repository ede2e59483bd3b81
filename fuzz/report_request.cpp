// Report parameter forms as clients send them back: parsed, filtered, every control read and
// written.
#include <stdexcept>

#include "core/json/json_helper.h"
#include "fuzz/fuzz_target.h"

namespace quenda::fuzz::detail_report_request {

// Calls the getters of one control, writes its value back, then does the same for its
// sub-controls, so the recursion goes as deep as the form is nested. The results are dropped; what
// matters is that the calls survive whatever values the input gave.
void Exercise(TJsonControl& c) {
  c.ControlType();
  c.Controlname();
  c.ControlCaption();
  c.ControlTableName();
  c.ControlLevel();
  c.ControlMandatory();
  c.Visible();
  c.visibleSpecial();
  c.WebMultiSelect();
  c.ControlExtraInt1();
  c.ControlExtraStr1();
  c.GetStrVal();
  c.GetBoolVal();
  c.GetMultiSelectVal();
  for (int i = 0; i < c.ItemCount(); ++i) c.GetItem(i);
  // The argument 1 is fixed and does not depend on the items, so these two lookups also run on
  // controls that have no items or no match.
  c.itembyval(1);
  c.IsItemChecked(1);
  c.Setvalue(c.Getvalue());
  c.AsJsonString(false);
  for (int i = 0; i < c.SubControlCount(); ++i) Exercise(*c.GetSub(i));
}

// The list shared by the seeds' combos, tree, matrix and multi-select controls. The second item
// differs from its neighbours in having a text in its fourth field and true in its last.
TControlItems SeedItems() {
  return {{0, "one", 10, "", false}, {0, "two", 20, "t", true}, {0, "three", 30, "", false}};
}

}  // namespace quenda::fuzz::detail_report_request

QUENDA_FUZZ_TARGET(report_request) {
  quenda::TJsonHelper form;
  try {
    // The flag follows the input's length, so both settings are reached without spending a byte on
    // it: 10 bytes give false, 11 give true.
    form.parse(quenda::fuzz::Text(data, size), size % 2 == 1, 5);
  } catch (const std::invalid_argument&) {
    return 0;
  }
  for (int i = 0; i < form.GetCatCount(); ++i) {
    quenda::TControlsCat* cat = form.GetCat(i);
    cat->catname();
    cat->CatGroupID();
    cat->Visible();
    for (int j = 0; j < cat->GetControlCount(); ++j)
      quenda::fuzz::detail_report_request::Exercise(*cat->GetControl(j));
  }
  std::vector<quenda::TJsonControl*> custom;
  form.GetCustomFieldControls(custom);
  // None of the seeds has a control named Cb_Kind, so replaying them tries a name the form does
  // not hold. AsString comes afterwards and writes the form as this call left it.
  form.SetControlValue("Cb_Kind", quenda::Variant(int64_t{20}));
  form.AsString(false);
  return 0;
}

QUENDA_FUZZ_SEEDS(report_request) {
  using quenda::fuzz::detail_report_request::SeedItems;
  using quenda::TDateTime;
  // The form of an account statement, then one control of each remaining kind.
  quenda::TJsonHelper f;
  f.AddCategorie("Filter", "Statement filter", 1, "statement");
  f.AddFrame("Frame_Account", "Account", 12, 0, "", 101, "Cash box", true, true, 2, true);
  f.OpenGroup("Grp_Period", "Period", 1);
  f.AddType_Date("DateFrom", "From", false, true, TDateTime::FromDate(2024, 1, 1));
  f.AddType_Date("DateTo", "To", true, false, TDateTime::FromDate(2024, 12, 31), "", true, 3);
  f.AddType_Time("TimeTo", "Until", true, true, TDateTime(0.75));
  f.CloseGroup();
  f.AddCombo("Cb_Currency", "Currency", SeedItems(), "-1", "currency", true, 1);
  f.AddCheckBox("Chk_Posted", "Posted only", false, true, 9, true);
  f.AddIntegerVariable("ClientUserId", -1);
  // Taken before the second category is added, so this seed holds the first category alone. The
  // later AsString calls work on the same form and include both.
  const std::string statement = f.AsString();
  f.AddCategorie("More", "Every other kind", "more", 2);
  f.AddMultiSelectCombo("Ms_Branches", "Branches", SeedItems(), false, "1", false, 1);
  f.AddEditText("Ed_Note", "Note", "a \"quoted\" note", "custom_note");
  f.AddEditFloat("Ed_Min", "Minimum", -0.125);
  // This is 2^53 + 1, the smallest positive integer a double cannot hold: passed through one it
  // would come back as 9007199254740992.
  f.AddEditInteger("Ed_Top", "Top", 9007199254740993);
  f.AddFrameMultiSelect("Frame_Stores", "Stores", 7, SeedItems(), 3, false, "10,30");
  f.AddStringVariable("ClientName", "نص");
  f.AddBooleanVariable("ClientFlag");
  f.AddFloatVariable("ClientRate", 1e-300);
  f.AddColor("Col_Debit", "Debit colour", 0xFF0000);
  f.AddEditPassword("Pwd_Report", "Password");
  f.AddTree("Tree_Accounts", "Accounts", SeedItems(), 20, false);
  f.AddBooleanMatrix("Matrix_Days", "Days", SeedItems(), SeedItems(), true, 4);
  return {{"statement", statement},
          {"every-kind", f.AsString()},
          {"without-values", f.AsString(false)},
          // A level beyond the 64-bit range was cast to an integer.
          {"regress-level-out-of-range", R"({"cat":[{"controls":[{"ControlLevel":-1e20}]}]})"}};
}
