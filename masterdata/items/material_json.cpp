// The item card as JSON: its own writer and reader, and the generic writer.
#include <boost/json.hpp>

#include "common/json_util.h"
#include "helpers/accounts/acc_functions.h"
#include "masterdata/card/card_json.h"
#include "masterdata/card/card_text.h"
#include "masterdata/items/material.h"
#include "session/base/session.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace {

// "#rrggbb" as the colour value the card stores (blue, green, red); -1 for another text.
int HtmlHexToMatColor(const std::string& text) {
  // The text must be exactly a hash sign and six digits; short forms such as "#fff" are turned
  // down. Six digits make at most 0xFFFFFF, so a valid colour is never negative and never equals
  // kNoColor.
  if (text.size() != 7 || text[0] != '#') return -1;
  unsigned value = 0;
  for (size_t i = 1; i < 7; ++i) {
    const char c = text[i];
    // Setting this bit turns "A" to "F" into "a" to "f", so both cases are read by one range test.
    // Decimal digits are tested on the unchanged character.
    const char l = static_cast<char>(c | 0x20);
    const int digit = c >= '0' && c <= '9' ? c - '0' : l >= 'a' && l <= 'f' ? l - 'a' + 10 : -1;
    if (digit < 0) return -1;
    value = value * 16 + static_cast<unsigned>(digit);
  }
  // The digits were read with red highest, while the stored value has red lowest. "#ff8000" gives
  // red 255, green 128 and blue 0, which become 255 + 128 * 256 = 33023.
  const unsigned red = value >> 16, green = (value >> 8) & 0xFF, blue = value & 0xFF;
  return static_cast<int>(red | (green << 8) | (blue << 16));
}

}  // namespace

// Writes for clients that show the card: ids of classes, currency, supplier and modifier template
// go out together with their names. Those names are not card fields but are looked up through the
// session's helpers on each call, so writing many cards means many lookups. The item's own id and
// its picture are not among the keys.
void TDC_material::AsQuendaJson(boost::json::object& AResJson) const {
  Tu_session& s = Session();
  const TBc_StorFunctions& stor = *s.StorFunctions();
  const TBc_AccFunctions& acc = *s.AccFunctions();
  JsonPutStr(AResJson, "Material_aname", Material_aname);
  JsonPutStr(AResJson, "Material_ename", Material_ename);
  JsonPutStr(AResJson, "Material_code", Material_code);
  JsonPutStr(AResJson, "Material_BarCode", Material_BarCode);
  // The lambda holds stor by reference, which is fine because it is used only during this call.
  AResJson["Material_Class_List"] =
      IdNameArray(Material_Class_List, [&stor](int id) { return stor.GetClassname(id, false); });
  JsonPutIdName(AResJson, "Material_Class_ID", Material_Class_ID, stor.GetClassname(Material_Class_ID, false));
  JsonPutIdName(AResJson, "Cur_Id", Cur_Id, acc.GetCurrencyName(Cur_Id));
  JsonPutIdName(AResJson, "Material_SupId", Material_SupId, acc.GetClientName(Material_SupId));
  JsonPutStr(AResJson, "Manufactured_BY", Manufactured_BY);
  JsonPutStr(AResJson, "Material_Color", Material_Color);
  JsonPutStr(AResJson, "Material_Size", Material_Size);
  JsonPutStr(AResJson, "Material_chemical", Material_chemical);
  JsonPutStr(AResJson, "Material_Source", Material_Source);
  JsonPutStr(AResJson, "Material_Percent", Material_Percent);
  JsonPutStr(AResJson, "Material_Wieght", Material_Wieght);
  JsonPutStr(AResJson, "Material_Note", Material_Note);
  JsonPutFloat(AResJson, "Material_Gift", Material_Gift);
  JsonPutFloat(AResJson, "Material_Gift_Num", Material_Gift_Num);
  JsonPutFloat(AResJson, "Material_Min", Material_Min);
  JsonPutFloat(AResJson, "Material_Max", Material_Max);
  JsonPutBool(AResJson, "Material_expired_Date", Material_expired_Date);
  JsonPutBool(AResJson, "is_pr", is_pr);
  JsonPutBool(AResJson, "mat_isfrez", mat_isfrez);
  JsonPutBool(AResJson, "material_hassn", material_hassn);
  // Only the text form of the colour is written; mat_color itself does not travel.
  JsonPutStr(AResJson, "mat_color_HEX", mat_color_HEX);
  JsonPutFloat(AResJson, "mat_vatper", mat_vatper);
  JsonPutBool(AResJson, "mat_usevatper", mat_usevatper);
  JsonPutBool(AResJson, "mat_usevat", mat_usevat);
  JsonPutIdName(AResJson, "material_modifiertemplate_id", material_modifiertemplate_id,
                stor.LookupName("GetModifierTemplateName", material_modifiertemplate_id));
  JsonPutStr(AResJson, "material_uuid", material_uuid);
  JsonPutBool(AResJson, "material_sn_forceonin", material_sn_forceonin);
  JsonPutBool(AResJson, "material_sn_forceonout", material_sn_forceonout);
  JsonPutBool(AResJson, "material_forcecolor", material_forcecolor);
  JsonPutInt(AResJson, "per_level", per_level);
  JsonPutBool(AResJson, "material_forcesize", material_forcesize);
  JsonPutBool(AResJson, "material_forcesource", material_forcesource);
  JsonPutBool(AResJson, "material_forcepercent", material_forcepercent);
  boost::json::array units;
  // The units go out in card order, and the reader adds them in the order received. That order has
  // to survive the trip, because CheckUnitRules expects the factor 1 on the first unit.
  for (int i = 0; i < Funits.Count(); ++i) {
    const TDC_mat_unit& u = Funits[i];
    boost::json::object o;
    JsonPutInt(o, "Ut_Id", u.Ut_Id);
    JsonPutStr(o, "ut_uuid", u.ut_uuid);
    JsonPutStr(o, "Ut_Name", u.Ut_Name);
    JsonPutFloat(o, "Ut_Equal", u.Ut_Equal);
    JsonPutFloat(o, "Ut_Sell_Price", u.Ut_Sell_Price);
    JsonPutFloat(o, "Ut_BuyPrice", u.Ut_BuyPrice);
    JsonPutFloat(o, "Ut_HG_Price", u.Ut_HG_Price);
    JsonPutFloat(o, "Ut_G_Price", u.Ut_G_Price);
    JsonPutFloat(o, "Ut_Dis_Price", u.Ut_Dis_Price);
    JsonPutFloat(o, "Ut_Exp_Price", u.Ut_Exp_Price);
    JsonPutInt(o, "Ut_Def", u.Ut_Def);
    JsonPutStr(o, "ut_barcode", u.ut_barcode);
    units.push_back(std::move(o));
  }
  AResJson["Funits"] = std::move(units);
}

// Copies values into the card without judging them; blank names, crossed limits or repeated
// barcodes are found later by CheckData. A key added to AsQuendaJson needs its counterpart here
// and, if users edit it, a control in GetControls.
void TDC_material::FromQuendaJson(const boost::json::object& AResJson) {
  JsonGetStr(AResJson, "Material_aname", Material_aname);
  JsonGetStr(AResJson, "Material_ename", Material_ename);
  JsonGetStr(AResJson, "Material_code", Material_code);
  JsonGetStr(AResJson, "Material_BarCode", Material_BarCode);
  // Skipped when the key is missing or holds something other than an array, in which case the
  // classes of the card stay as they are.
  if (const boost::json::value* list = AResJson.if_contains("Material_Class_List"); list && list->is_array()) {
    // Clients send ids, as numbers or texts; anything else (the objects the writer puts) reads as 0.
    for (const boost::json::value& v : list->as_array()) Material_Class_List.push_back(JsonToInt(v));
  }
  JsonGetInt(AResJson, "Material_Class_ID", Material_Class_ID);
  JsonGetInt(AResJson, "Cur_Id", Cur_Id);
  JsonGetInt(AResJson, "Material_SupId", Material_SupId);
  JsonGetStr(AResJson, "Manufactured_BY", Manufactured_BY);
  JsonGetStr(AResJson, "Material_Color", Material_Color);
  JsonGetStr(AResJson, "Material_Size", Material_Size);
  JsonGetStr(AResJson, "Material_chemical", Material_chemical);
  JsonGetStr(AResJson, "Material_Source", Material_Source);
  JsonGetStr(AResJson, "Material_Percent", Material_Percent);
  JsonGetStr(AResJson, "Material_Wieght", Material_Wieght);
  JsonGetStr(AResJson, "Material_Note", Material_Note);
  JsonGetFloat(AResJson, "Material_Gift", Material_Gift);
  JsonGetFloat(AResJson, "Material_Gift_Num", Material_Gift_Num);
  JsonGetFloat(AResJson, "Material_Min", Material_Min);
  JsonGetFloat(AResJson, "Material_Max", Material_Max);
  JsonGetBool(AResJson, "Material_expired_Date", Material_expired_Date);
  JsonGetBool(AResJson, "is_pr", is_pr);
  JsonGetBool(AResJson, "mat_isfrez", mat_isfrez);
  JsonGetBool(AResJson, "material_hassn", material_hassn);
  // The test for the key keeps both colour fields untouched when the JSON does not mention the
  // colour.
  if (AResJson.contains("mat_color_HEX")) {
    JsonGetStr(AResJson, "mat_color_HEX", mat_color_HEX);
    // The colour travels as its HTML text; the row stores the colour value.
    if (const int color = HtmlHexToMatColor(mat_color_HEX); color >= 0) mat_color = color;
  }
  JsonGetFloat(AResJson, "mat_vatper", mat_vatper);
  JsonGetBool(AResJson, "mat_usevatper", mat_usevatper);
  JsonGetBool(AResJson, "mat_usevat", mat_usevat);
  JsonGetInt(AResJson, "material_modifiertemplate_id", material_modifiertemplate_id);
  JsonGetStr(AResJson, "material_uuid", material_uuid);
  JsonGetBool(AResJson, "material_sn_forceonin", material_sn_forceonin);
  JsonGetBool(AResJson, "material_sn_forceonout", material_sn_forceonout);
  JsonGetBool(AResJson, "material_forcecolor", material_forcecolor);
  JsonGetInt(AResJson, "per_level", per_level);
  JsonGetBool(AResJson, "material_forcesize", material_forcesize);
  JsonGetBool(AResJson, "material_forcesource", material_forcesource);
  JsonGetBool(AResJson, "material_forcepercent", material_forcepercent);
  // Three cases are told apart. Without the key the units of the card stay, so a client may send
  // only the item's own fields. With an array they are replaced as a whole, not merged by id. With
  // any other value the card ends up with no units, which CheckItemRules refuses with 4201.
  const boost::json::value* units = AResJson.if_contains("Funits");
  if (!units) return;
  Funits.Clear();
  if (!units->is_array()) return;
  for (const boost::json::value& v : units->as_array()) {
    // Elements that are not objects are passed over and leave no gap: an object, a number and
    // another object give two units.
    if (!v.is_object()) continue;
    const boost::json::object& o = v.as_object();
    // The new unit already sits in the list and is filled through this reference, which is fetched
    // afresh for each element and not used after the next AddUnit.
    TDC_mat_unit& u = Funits.AddUnit();
    // The id ties the element to a stored unit. CheckUnitRules compares the factor with the stored
    // one only for an id above 0, so a client editing a unit has to send its id back.
    JsonGetInt(o, "Ut_Id", u.Ut_Id);
    JsonGetStr(o, "ut_uuid", u.ut_uuid);
    JsonGetStr(o, "Ut_Name", u.Ut_Name);
    JsonGetFloat(o, "Ut_Equal", u.Ut_Equal);
    JsonGetFloat(o, "Ut_Sell_Price", u.Ut_Sell_Price);
    JsonGetFloat(o, "Ut_BuyPrice", u.Ut_BuyPrice);
    JsonGetFloat(o, "Ut_HG_Price", u.Ut_HG_Price);
    JsonGetFloat(o, "Ut_G_Price", u.Ut_G_Price);
    JsonGetFloat(o, "Ut_Dis_Price", u.Ut_Dis_Price);
    JsonGetFloat(o, "Ut_Exp_Price", u.Ut_Exp_Price);
    JsonGetInt(o, "Ut_Def", u.Ut_Def);
    JsonGetStr(o, "ut_barcode", u.ut_barcode);
  }
}

// The quenda:: prefix is needed: a plain ToJson would find this member instead of the free
// function and not compile. Unlike the writer above, this method names no fields itself, so a
// change there does not show here. The item list builds its JSON through this one.
boost::json::object TDC_material::ToJson(const TQuendaRtti* ctx) const { return quenda::ToJson(*this, ctx); }

}  // namespace quenda
