// The editing form of the item card as parameter-form JSON, with the defaults of a new item.
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "stock/forms/form_helpers.h"
#include "masterdata/card/card_text.h"
#include "masterdata/items/material.h"
#include "session/base/session.h"

namespace quenda {

namespace {

// Adds one text field per pair of control name and term number, all with the same level and the
// same mandatory mark. Fields that differ in either need a call of their own, which is why
// Material_aname and Material_ename are added separately.
void MatTexts(TJsonHelper& json, std::initializer_list<std::pair<const char*, int>> controls, int level,
              bool mandatory = false) {
  for (const auto& [name, term] : controls) json.AddEditText(name, TermText(term), "", "", true, false, level, mandatory);
}

void MatCheckBoxes(TJsonHelper& json, std::initializer_list<std::pair<const char*, int>> controls) {
  for (const auto& [name, term] : controls) json.AddCheckBox(name, TermText(term), false, true, 100);
}

}  // namespace

// Works on a temporary card filled by Clear(true), so the defaults shown are those of a new item
// and no stored item is read. The control names are the keys FromQuendaJson looks up; renaming one
// on one side only loses that field.
std::string TDC_material::GetControls(Tu_session& Asession) {
  TDC_material card(Asession);
  card.Clear(true);
  TJsonHelper json;
  json.AddCategorie("maininfo", "", 1);
  // Marked mandatory because CheckItemRules refuses a blank name, as it does a blank code. The
  // form only announces the rule; CheckData enforces it.
  MatTexts(json, {{"Material_aname", 126}}, 5, true);
  MatTexts(json, {{"Material_ename", 69}}, 5);
  MatTexts(json, {{"Material_code", 592}}, 5, true);
  json.AddCombo("per_level", TermText(5004), FillPerLevelComboItems(Asession, card.per_level), "", "", true, 100);
  MatCheckBoxes(json, {{"mat_isfrez", 593}});

  json.AddCategorie("materialspecs", TermText(562), 1);
  AddSearchFrame(json, Asession, "Material_Class_List", TermText(53), 14, 0, "", -1, "", true, true, 5, "", true);
  MatTexts(json, {{"Material_BarCode", 275}}, 5);
  // Currency starts with the default of the new card and its name, while class and supplier start
  // at -1 with no name.
  AddSearchFrame(json, Asession, "Cur_Id", TermText(135), 21, 0, "", card.Cur_Id,
                 Asession.AccFunctions()->GetCurrencyName(card.Cur_Id), false, true, 100, "", true);
  AddSearchFrame(json, Asession, "Material_SupId", TermText(296), 159, 0, "", -1, "", false, true, 20);
  MatTexts(json,
           {{"Manufactured_BY", 561}, {"Material_Color", 556}, {"Material_Size", 557}, {"Material_chemical", 559},
            {"Material_Source", 253}, {"Material_Percent", 558}, {"Material_Wieght", 560}, {"Material_Note", 242}},
           10);

  json.AddCategorie("unitsandprices", TermText(564), 1);
  json.OpenGroup("gifts", TermText(3497), 1);
  json.AddEditInteger("Material_Gift", TermText(582), 0, "", true, false, 30);
  json.AddEditInteger("Material_Gift_Num", TermText(583), 0, "", true, false, 30);
  json.CloseGroup();
  json.AddEditInteger("Material_Min", TermText(579), 0, "", true, false, 10);
  json.AddEditInteger("Material_Max", TermText(580), 0, "", true, false, 10);
  MatCheckBoxes(json, {{"Material_expired_Date", 2423},
                       {"is_pr", 572},
                       {"material_hassn", 2425},
                       {"material_sn_forceonin", 574},
                       {"material_sn_forceonout", 575}});
  // Only the HTML text of the colour is offered. The number in mat_color has no control, since the
  // reader derives it from this text.
  json.AddColor("mat_color_HEX", TermText(242), 0, "", true, 10);
  json.OpenGroup("usevatgrp", "", 6);
  MatCheckBoxes(json, {{"mat_usevat", 5229}});
  json.AddEditFloat("mat_vatper", TermText(578), 0, "", true, false, 100);
  MatCheckBoxes(json, {{"mat_usevatper", 4261}});
  json.CloseGroup();
  // Describes the fields of a single unit. The group name is the key of the array in which the
  // units travel, one object per unit.
  json.OpenGroup("Funits", "", 9);
  // Carries the unit's id along without showing a field. It starts at 0, which CheckUnitRules
  // takes as a unit not stored yet; an id above 0 brings the factor lock into play.
  json.AddIntegerVariable("Ut_Id", 0);
  MatTexts(json, {{"Ut_Name", 501}}, 5, true);
  json.AddEditFloat("Ut_Equal", TermText(276), 0, "", true, false, 5, true);
  // The first entry spells out std::pair because the element type of the list is deduced from it;
  // the bare braces after it have no type of their own.
  for (const auto& [name, term] : {std::pair{"Ut_Sell_Price", 328}, {"Ut_BuyPrice", 402}, {"Ut_HG_Price", 2647},
                                   {"Ut_G_Price", 2648}, {"Ut_Dis_Price", 3262}, {"Ut_Exp_Price", 411}})
    json.AddEditFloat(name, TermText(term), 0, "", true, false, 10);
  MatTexts(json, {{"ut_barcode", 2471}}, 10);
  // The numbers 0 to 3 are what comes back as Ut_Def, with 0 preselected, so changing one gives
  // units already stored another meaning.
  json.AddCombo("Ut_Def", "", TermComboItems({{7937, 0}, {394, 1}, {401, 2}, {3273, 3}}, 0), "0", "", true, 1);
  json.CloseGroup();

  json.AddCategorie("conditions", TermText(6750), 1);
  MatCheckBoxes(json, {{"material_forcecolor", 8338},
                       {"material_forcesize", 8339},
                       {"material_forcesource", 8340},
                       {"material_forcepercent", 8341}});
  return json.AsString(false);
}

}  // namespace quenda
