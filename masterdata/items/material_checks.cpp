// The rules an item must pass before it is saved, and barcodes already used by other items.
#include "common/comma_text.h"
#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "session/sync/ptp.h"
#include "core/types/float_type.h"
#include "core/types/term_text.h"
#include "helpers/functions/functions.h"
#include "masterdata/card/card_text.h"
#include "masterdata/items/material.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace {

// Reads the first value of the result as an integer, so each query passed here selects an id
// column: a nonzero id means that a row exists.
bool MatHasRow(Tu_session& s, const std::string& sql) { return s.Connection().RunSelect(sql, Variant(0)).ToInt64() != 0; }

std::string MatId(int id) { return std::to_string(id); }

std::string MatRepeated(int term) { return TermText(2899) + " (" + TermText(term) + ")"; }

std::string RepeatedUnitBarcode(const std::string& unit) {
  return TermText(2899) + " (" + TermText(2472) + " - " + unit + ")";
}

// Asks the items first and the units only when no item matches. Both queries leave out
// ExceptMatId, so an item never collides with its own barcode or with its own units; two equal
// barcodes inside one card have to be found by CheckUnitRules. For a new item the id is 0.
bool MatBarcodeUsed(Tu_session& s, const std::string& code, int ExceptMatId) {
  const TBc_StorFunctions& stor = *s.StorFunctions();
  return MatHasRow(s, "select Material_id from material where " +
                          stor.GetMatBarocdeCondition(code, false, "material_barcode") +
                          " and Material_id!=" + MatId(ExceptMatId)) ||
         MatHasRow(s, "select Ut_Id from units where " + stor.GetMatBarocdeCondition(code, false, "ut_barcode") +
                          " and Ut_Mat_ID!=" + MatId(ExceptMatId));
}

}  // namespace

// With the option off or a blank text the answer is false without any query, so callers need not
// test for an empty barcode first.
bool TDC_material::ChecKReaptedBarcode(Tu_session& ASession, const std::string& MBarocde, int ExceptMatId) {
  const TBC_Options& o = ASession.Options();
  if (!o.PrevBarcodeRep || TrimView(MBarocde).empty()) return false;
  if (!o.PosEnableMultiItemBarcode) return MatBarcodeUsed(ASession, MBarocde, ExceptMatId);
  StrArray codes;
  // With several codes in one text, "111 222" is looked up as 111 and then as 222. The first code
  // already in use ends the search.
  SplitToStrArray(MBarocde, " ", codes, true, false);
  for (const std::string& code : codes)
    if (!TrimView(code).empty() && MatBarcodeUsed(ASession, code, ExceptMatId)) return true;
  return false;
}

// A broken rule leaves by exception, while rejected custom-field values answer false, so a caller
// has to handle both. The steps run from the file guard to the card-table guard, and a later one
// can count on the earlier ones: the database rules run only once the plain fields are filled.
bool TDC_material::CheckData(OPerationMode mode) {
  CheckFileOpen();
  CheckItemRules();
  CheckUnitRules(mode);
  if (!MatCustomField.CheckCustomFieldsData(Session(), Material_id, &MatCustomFieldsVal)) return false;
  CheckCardTable(1);
  return true;
}

void TDC_material::CheckItemRules() {
  Tu_session& s = Session();
  const bool editing = Material_id != 0;
  if (Funits.Count() == 0) RefuseCard(4201, TermText(3266));
  if (TrimView(Material_code).empty()) RefuseCard(4202, TermText(3267));
  if (TrimView(Material_aname).empty()) RefuseCard(4203, TermText(3268));
  if (Material_Class_ID == 0) RefuseCard(4204, TermText(3269));
  // Equal limits pass, so an item with both left at 0 is accepted.
  if (Material_Max < Material_Min) RefuseCard(4205, TermText(3270));
  if (Cur_Id == 0) RefuseCard(4215, TermPair(2880, 76));
  const std::string id = MatId(Material_id);
  // The first three tests come down to one case: a stored item loaded as composite whose flag is
  // now cleared. Setting the flag on a plain item is not restricted here.
  if (editing && is_pr != FOldIs_pr && FOldIs_pr && !TDC_Ptp(s).GetMainServer().empty()) {
    // Under continuous costing one bill line of the item is enough to refuse. Otherwise the
    // self-join demands a second line whose Process_Id points at the item's line.
    const std::string sql =
        s.Options().UseContinousInvCost
            ? "select Bill_Detail_ID from bill_detail where Process_Material_ID = " + id + " limit 1"
            : "select b2.Bill_Detail_ID from bill_detail inner join bill_detail b2 on "
              "b2.Process_Id=bill_detail.Bill_Detail_ID WHERE bill_detail.Process_Material_ID = " + id + " limit 1";
    if (MatHasRow(s, sql)) RefuseCard(4206, ":" + TermText(572) + "\" " + TermText(9126));
  }
  // The card keeps no earlier value of this flag, unlike FOldIs_pr, so the stored row is asked.
  // Only a change from "Y" to off on an item with bill lines is refused.
  if (editing && !Material_expired_Date &&
      s.Connection()
              .RunSelect("select Material_expired_Date from material where  Material_id= " + id, Variant("Y"))
              .ToString() == "Y" &&
      MatHasRow(s, "select Bill_Detail_ID from bill_detail where Process_Material_ID = " + id + " limit 1"))
    RefuseCard(4206, ":" + TermText(571) + "\" " + TermText(9126));
  // The writer stores code and name trimmed: compare what will be stored.
  const std::string other = editing ? " AND Material_ID <> " + id : "";
  if (MatHasRow(s, "SELECT Material_ID FROM Material WHERE Material_Code = " + SqlQuotedStr(Material_code, true) +
                       other))
    RefuseCard(4207, MatRepeated(592));
  if (!s.Options().AllowRepMat &&
      MatHasRow(s, "SELECT Material_ID FROM Material WHERE Material_aname = " + SqlQuotedStr(Material_aname, true) +
                       other))
    RefuseCard(4208, MatRepeated(126));
  // Passing Material_id lets an edited item keep its own barcode.
  if (ChecKReaptedBarcode(s, Material_BarCode, Material_id)) RefuseCard(4209, MatRepeated(2472));
}

// Walks the units in card order, so the position matters: the first one must carry the factor 1.
void TDC_material::CheckUnitRules(OPerationMode mode) {
  Tu_session& s = Session();
  const bool editing = Material_id != 0;
  for (int i = 0; i < Funits.Count(); ++i) {
    const TDC_mat_unit& u = Funits[i];
    // A buying price of 12 against a selling price of 10 asks the user; against a selling price of
    // 0 it asks nothing. Without a callback DialogConfirm answers false, so the item is refused.
    if (u.Ut_BuyPrice > u.Ut_Sell_Price && u.Ut_Sell_Price > 0 &&
        !DialogConfirm(TermText(4836) + " " + TermText(3097)))
      RefuseCard(4210, TermText(4836));
    if (i == 0 && u.Ut_Equal != 1) RefuseCard(4211, TermText(2923));
    const bool named = !TrimView(u.Ut_Name).empty();
    if (named && u.Ut_Equal == 0) RefuseCard(4211, TermText(3272) + " (" + u.Ut_Name + ")");
    if (ChecKReaptedBarcode(s, u.ut_barcode, Material_id)) RefuseCard(4212, RepeatedUnitBarcode(u.Ut_Name));
    // Compared as the writer stores them, trimmed.
    const std::string_view barcode = TrimView(u.ut_barcode);
    // The database test above skips this item's own units, so duplicates within the card are
    // looked for here. Looking back only at earlier units compares each pair once: units 0 and 2
    // with the same barcode are caught at i = 2.
    if (s.Options().PrevBarcodeRep && !barcode.empty())
      for (int j = i - 1; j >= 0; --j)
        if (TrimView(Funits[j].ut_barcode) == barcode) RefuseCard(4212, RepeatedUnitBarcode(u.Ut_Name));
    // Bill lines refer to a unit by id, so the factor of a used unit is locked unless
    // ReleaseUnitsRate is set. Units not stored yet have no such lines and skip this.
    if (!s.Options().ReleaseUnitsRate && editing && u.Ut_Id > 0 && named && u.Ut_Equal > 0) {
      const TBc_Functions& fn = *s.Functions();
      const double stored =
          s.Connection().RunSelect("select Ut_Equal from Units where Ut_Id=" + MatId(u.Ut_Id), Variant(0)).AsFloat();
      // Both factors are rounded before they are compared, so a difference lost in rounding does
      // not count as a change. The bill lines are searched only after a real change.
      if (fn.RoundVal(u.Ut_Equal, ftNormal) != fn.RoundVal(stored, ftNormal) &&
          MatHasRow(s, "select Bill_Detail_ID from bill_detail where Unit_ID=" + MatId(u.Ut_Id) + " limit 1"))
        RefuseCard(4213, TermText(7751) + " (" + u.Ut_Name + ")");
    }
  }
  if (mode != Myedit) return;
  // A unit dropped from the card must not be referred to by bill lines or by either industry
  // table. The first reference found refuses the whole save and names the unit.
  for (int unit : Funits.GetDeletedUnits(Material_id)) {
    const std::string id = MatId(unit);
    for (const std::string& sql : {"select Bill_Detail_ID from bill_detail where Unit_ID=" + id + " limit 1",
                                   "select ID from industry_details where ITEM_UNIT=" + id + " limit 1",
                                   "select ID from industry_details_making where ITEM_UNIT=" + id + " limit 1"})
      if (MatHasRow(s, sql)) RefuseCard(4214, TermText(4398) + " (" + s.StorFunctions()->GetUtName(unit) + ")");
  }
}

}  // namespace quenda
