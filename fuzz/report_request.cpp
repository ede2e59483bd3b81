// Report parameter forms as clients send them back: parsed, filtered, every control read and
// written.
#include <stdexcept>

#include "core/json/json_helper.h"
#include "fuzz/fuzz_target.h"

namespace quenda::fuzz::detail_report_request {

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
  c.itembyval(1);
  c.IsItemChecked(1);
  c.Setvalue(c.Getvalue());
  c.AsJsonString(false);
  for (int i = 0; i < c.SubControlCount(); ++i) Exercise(*c.GetSub(i));
}

TControlItems SeedItems() {
  return {{0, "one", 10, "", false}, {0, "two", 20, "t", true}, {0, "three", 30, "", false}};
}

}  // namespace quenda::fuzz::detail_report_request

QUENDA_FUZZ_TARGET(report_request) {
  quenda::TJsonHelper form;
  try {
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
  form.SetControlValue("Cb_Kind", quenda::Variant(int64_t{20}));
  form.AsString(false);
  return 0;
}

QUENDA_FUZZ_SEEDS(report_request) {
  using quenda::fuzz::detail_report_request::SeedItems;
  quenda::TJsonHelper f;
  f.AddCategorie("Main", "Main page", 3, "grp");
  f.AddFrame("Frame_Acc1", "Account", 12, 5, "x", 7, "Cash");
  f.AddCombo("Cb_Kind", "Kind", SeedItems(), "1");
  f.AddMultiSelectCombo("Ms_Kinds", "Kinds", SeedItems(), true, "0,2");
  f.AddEditText("Ed_Text", "Text", "abc", "client");
  f.AddEditFloat("Ed_Float", "Float", 2.5, "", true, false, 9);
  f.AddEditInteger("Ed_Int", "Int", 42);
  f.AddFrameMultiSelect("Frame_Many", "Many", 9, {}, 0, true, "1,2");
  f.AddCheckBox("Chk", "Check", true, false);
  f.OpenGroup("Grp_Dates", "Dates", 2);
  f.AddType_Date("DFrom", "From", true, true, quenda::TDateTime::FromDate(2024, 3, 11));
  f.AddType_Time("TFrom", "Time", false, true, quenda::TDateTime(0.5));
  f.CloseGroup();
  const std::string main = f.AsString();
  f.AddCategorie("Extra", "Extra page", "grp2", 4);
  f.AddIntegerVariable("V_Int", 5);
  f.AddStringVariable("V_Str", "s");
  f.AddBooleanVariable("V_Bool", true);
  f.AddFloatVariable("V_Float", 1.25);
  f.AddColor("Col", "Colour", 255);
  f.AddEditPassword("Pwd", "Password");
  f.AddTree("Tree", "Tree", SeedItems(), 10);
  f.AddBooleanMatrix("Matrix", "Matrix", SeedItems(), SeedItems());
  return {{"main-page", main},
          {"every-kind", f.AsString()},
          {"without-values", f.AsString(false)},
          // A level beyond the 64-bit range was cast to an integer.
          {"regress-level-out-of-range", R"({"cat":[{"controls":[{"ControlLevel":-1e20}]}]})"}};
}
