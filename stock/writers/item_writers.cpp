/*
 * Writes the item card to the database: the item row, its class relations and index, its units and
 * the components of an assembled item. The item and unit writers follow one path: an insert first
 * gets its id from SynchronisedInsertId, then a row statement collects the columns and runs, and
 * its result is returned. The unit writer reads the stored factor and prices before it runs the
 * statement, since the write may replace them, and then passes old and new prices to the price
 * change record. The other writers build their SQL text directly.
 */
#include "stock/writers/item_writers.h"

#include <algorithm>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "helpers/numbers/rounding.h"
#include "session/base/option_views.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/writers/master_writers.h"
#include "core/db/row_statement.h"
#include "stock/writers/sync_ids.h"

namespace quenda {

namespace {

// Makes the VAT flag and rate agree; the order of the two tests matters. "N" with 15 becomes "N"
// with 0, so the second test no longer applies. An empty flag with 15 becomes "Y". An empty flag
// with 0 stays empty, so the flag column is left out while the rate is still written as 0.
void NormaliseVat(TMaterialRow& row) {
  if (row.mat_usevat == "N") row.mat_vatper = 0;
  if (row.mat_vatper > 0) row.mat_usevat = "Y";
}

// Serves both insert and update, so a column added here reaches both. Columns set without a marker
// are overwritten on each update, which means the caller must fill the whole row and not just the
// changed fields.
void AddMaterialColumns(TRowStatement& st, const TMaterialRow& r, const std::string& uuid) {
  st.SetText("Material_aname", r.Material_aname)
      .SetText("Material_ename", r.Material_ename)
      .SetText("Material_code", r.Material_code)
      .SetText("Material_BarCode", r.Material_BarCode)
      .SetInt("Material_Class_ID", r.Material_Class_ID)
      .SetText("Manufactured_BY", r.Manufactured_BY)
      .SetText("Material_Color", r.Material_Color)
      .SetText("Material_Size", r.Material_Size)
      .SetYN("Material_expired_Date", r.Material_expired_Date)
      .SetText("Material_chemical", r.Material_chemical)
      .SetIf(r.Material_Pic_Given, "Material_Pic", "null")
      .SetText("Material_Source", r.Material_Source)
      .SetText("Material_Percent", r.Material_Percent)
      .SetFloatUnless("Material_Gift", r.Material_Gift, -1)
      .SetFloatUnless("Material_Gift_Num", r.Material_Gift_Num, -1)
      .SetText("Material_Note", r.Material_Note)
      .SetFloat("Material_Min", r.Material_Min)
      .SetFloat("Material_Max", r.Material_Max)
      .SetText("Material_Unit2", r.Material_Unit2)
      .SetIntUnless("Cur_Id", r.Cur_Id, -1)
      .SetFloatUnless("Material_Point", r.Material_Point, -1)
      .SetFloatUnless("GMaterial_Point", r.GMaterial_Point, -1)
      .SetText("Material_Wieght", r.Material_Wieght)
      .SetIntUnless("Mat_accid", r.Mat_accid, -1)
      .SetIntUnless("measure_type", r.measure_type, -1)
      .SetIntUnless("per_level", r.per_level, -1)
      .SetYN("is_pr", r.is_pr)
      .SetYN("mat_isfrez", r.mat_isfrez)
      .SetIntUnless("mat_calcUtid", r.mat_calcUtid, -1)
      .SetYN("material_hassn", r.material_hassn)
      .SetIntUnless("mat_color", r.mat_color, -1)
      .SetFloat("mat_vatper", r.mat_vatper)
      .SetYN("mat_usevatper", r.mat_usevatper)
      .SetTextUnless("mat_alternatecode", r.mat_alternatecode, "-1")
      .SetTextUnless("Material_PicFileName", r.Material_PicFileName, "-1")
      .SetIntUnless("mat_expdefdur", r.mat_expdefdur, -1)
      .SetTextUnless("mat_usevat", r.mat_usevat, "")
      .SetIntUnless("material_modifiertemplate_id", r.material_modifiertemplate_id, -1)
      .SetIntUnless("Material_SupId", r.Material_SupId, -1)
      .SetUuid("material_uuid", uuid)
      .SetYN("material_sn_forceonin", r.material_sn_forceonin)
      .SetYN("material_sn_forceonout", r.material_sn_forceonout)
      .SetYN("material_forcecolor", r.material_forcecolor)
      .SetYN("material_forcesize", r.material_forcesize)
      .SetYN("material_forcesource", r.material_forcesource)
      .SetYN("material_forcepercent", r.material_forcepercent)
      .Append(r.custom_fields);
}

}  // namespace

// The row is taken by value because the VAT fields are adjusted before writing; the caller's copy
// keeps its own values.
int64_t insup_material(Tu_session& session, int Pmode, int64_t id, TMaterialRow row, const std::string& uuid,
                       bool ManipluateBranch) {
  NormaliseVat(row);
  const bool insert = Pmode == 1;
  if (insert) {
    // The given id is only a proposal for an insert: the id used is the one that comes back, so it
    // has to be settled before the statement is built.
    id = SynchronisedInsertId(session, id, ManipluateBranch, "Material_id", "material",
                              "select Material_id from material where Material_id=");
  }
  TRowStatement st = insert ? TRowStatement::Insert("material", "Material_id", id)
                            : TRowStatement::Update("material", "Material_id", id);
  AddMaterialColumns(st, row, uuid);
  return st.Run(session.Connection());
}

bool SaveMaterialClassRelations(Tu_session& session, int64_t item, const std::vector<int>& classes) {
  // Keeps the first occurrence of each class, so the order of the caller's list decides the
  // positions: 7, 3, 7 is stored as 7 at position 0 and 3 at position 1.
  std::vector<int> distinct;
  for (int c : classes)
    if (std::find(distinct.begin(), distinct.end(), c) == distinct.end()) distinct.push_back(c);
  // The delete and the inserts go out as one command text. An empty list leaves just the delete,
  // which removes the item from all its classes.
  std::string sql = "delete from material_class_relations where material_id=" + SqlInt(item) + " ; ";
  for (size_t i = 0; i < distinct.size(); ++i) {
    // The insert names no columns, so the values must follow the column order of the table: item,
    // class, position.
    sql += "insert into material_class_relations values(" + SqlInt(item) + "," + SqlInt(distinct[i]) + "," +
           SqlInt(static_cast<int64_t>(i)) + ")  ; ";
  }
  return session.Connection().RunCommand(sql);
}

void SetMaterialIndex(Tu_session& session, int64_t item, int64_t index) {
  session.Connection().RunCommand("update material set mat_index=" + SqlInt(index) +
                                  " where Material_id=" + SqlInt(item));
}

namespace {

struct TUnitPrices {
  double sell = 0, buy = 0, hg = 0, g = 0, dis = 0, exp = 0;
};

// Gives the six prices as they stand in the database, or zeros when the unit does not exist. The
// select list follows the member order of TUnitPrices, because the result is filled by position;
// change both together.
TUnitPrices StoredPrices(Tconnection& c, int64_t id) {
  auto q = c.CreateQuery();
  q->SQL().Add(
      "select Ut_Sell_Price,Ut_BuyPrice,Ut_HG_Price,Ut_G_Price,Ut_Dis_Price,Ut_Exp_Price from units where ut_id=" +
      SqlInt(id));
  q->Open();
  TUnitPrices p;
  if (q->IsEmpty()) return p;
  p = {q->Fields(0).AsFloat(), q->Fields(1).AsFloat(), q->Fields(2).AsFloat(),
       q->Fields(3).AsFloat(), q->Fields(4).AsFloat(), q->Fields(5).AsFloat()};
  return p;
}

// The new factor may replace the stored one only while no bill line counts in this unit.
bool MayWriteFactor(Tu_session& session, int64_t id, double factor) {
  // With this option on, neither the stored factor nor the bill lines are looked at.
  if (session.Options().ReleaseUnitsRate) return true;
  Tconnection& c = session.Connection();
  const double stored = c.RunSelect("select Ut_Equal from Units where Ut_Id=" + SqlInt(id), Variant(0)).AsFloat();
  const NumberOptions n = NumberOptionsOf(session.Options());
  // Both factors are rounded the same way before comparing, so a difference below the rounding
  // precision does not count as a change and spares the search through the bill lines.
  if (RoundVal(n, stored, ftNormal) == RoundVal(n, factor, ftNormal)) return true;
  // One bill line is enough to hold the factor. The default 0 stands for no line found, and only
  // then may a different factor be written.
  return c.RunSelect("select Bill_Detail_ID from bill_detail where Unit_ID=" + SqlInt(id) + " limit 1", Variant(0))
             .AsInt64() == 0;
}

}  // namespace

// Writes one unit and returns what the row statement answers. When the factor may not change, it
// is left out without any signal to the caller, and the other columns are still written.
int64_t insup_units(Tu_session& session, int Pmode, int64_t id, const TUnitRow& r, const std::string& uuid,
                    const TUnitWriteOptions& o) {
  Tconnection& c = session.Connection();
  if (Pmode == 1) id = SynchronisedInsertId(session, id, o.ManipluateBranch, "ut_id", "units",
                                            "select Ut_Id from units where Ut_Id=");
  // An update needs an id: a mode other than 1 with id 0 falls through to an insert, which then
  // also sets the item link and the uuid.
  const bool update = Pmode != 1 && id != 0;
  TRowStatement st = update ? TRowStatement::Update("Units", "Ut_Id", id) : TRowStatement::Insert("Units", "Ut_Id", id);
  const bool write_equal = !update || MayWriteFactor(session, id, r.Ut_Equal);
  // Must be read before the statement runs, or the old prices would equal the new ones. A new unit
  // has no old prices and starts from zeros, so a first sell price of 5 is recorded as 0 to 5.
  const TUnitPrices old = o.LogPriceChange && update ? StoredPrices(c, id) : TUnitPrices{};
  st.SetFloat("Ut_Sell_Price", r.Ut_Sell_Price)
      .SetFloat("Ut_BuyPrice", r.Ut_BuyPrice)
      .SetFloat("Ut_HG_Price", r.Ut_HG_Price)
      .SetFloat("Ut_G_Price", r.Ut_G_Price)
      .SetFloat("Ut_Exp_Price", r.Ut_Exp_Price)
      .SetFloat("Ut_Dis_Price", r.Ut_Dis_Price);
  // With PricesOnly the name, factor, barcode and the other unit columns stay out of the
  // statement, so an update leaves them as stored.
  if (!o.PricesOnly) {
    st.SetText("Ut_Name", r.Ut_Name)
        .SetIf(write_equal, "Ut_Equal", SqlFloat(r.Ut_Equal))
        .SetIntUnless("Ut_Def", r.Ut_Def, -555)
        .SetText("UT_ProcessUnit", r.UT_ProcessUnit)
        .SetIntUnless("UT_Order", r.UT_Order, -555)
        .SetText("ut_Barcode", r.ut_Barcode)
        .SetIntUnless("UT_count", r.UT_count, -555);
  }
  // The item link and the uuid are set at creation only; an update cannot move a unit to another
  // item.
  if (!update) st.SetInt("Ut_Mat_ID", r.Ut_Mat_ID).SetUuid("ut_uuid", uuid);
  const int64_t unit = st.Run(c);
  if (o.LogPriceChange && unit > 0) {
    TRepriceDetail d;
    d.reprice_id = o.reprice_id;
    // Comes from the caller's row and not from the database, so an update that logs prices needs
    // Ut_Mat_ID filled even though the unit row does not take it.
    d.mat_id = r.Ut_Mat_ID;
    d.unit_id = unit;
    // Old and new price alternate in the order the record's columns expect. If sell goes from 10
    // to 12 and the rest stays, the list begins 10, 12 and the other pairs are equal.
    d.prices = {old.sell, r.Ut_Sell_Price, old.buy, r.Ut_BuyPrice, old.hg, r.Ut_HG_Price,
                old.g,    r.Ut_G_Price,    old.dis, r.Ut_Dis_Price, old.exp, r.Ut_Exp_Price};
    d.mrd_Orgin = o.reprice_kind;
    // Asks for a new record; when all six pairs are equal none is written. The result is not used,
    // so the unit's id is returned either way.
    insup_mat_reprice_det(session, false, 0, d);
  }
  return unit;
}

// Builds the insert by hand, so the values must stay in the order of the column list. The id is
// passed as NULL and is not reported back; the caller learns only whether the command succeeded.
bool insert_process_details(Tu_session& session, const TProcessDetail& r) {
  const std::string sep = " , ";
  return session.Connection().RunCommand(
      "INSERT INTO process_details ( Process_Details_ID,Process_ID,Material_Id,Material_Ammount,Material_Unit_ID,"
      "Process_Details_Notes,Create_Date,U_ID,Is_Process,prd_type) VALUES ( NULL , " +
      SqlInt(r.Process_ID) + sep + SqlInt(r.Material_Id) + sep + SqlFloat(r.Material_Ammount) + sep +
      SqlInt(r.Material_Unit_ID) + sep + SqlText(r.notes) + sep + SqlDateStr(r.Create_Date) + sep + SqlInt(r.U_ID) +
      sep + SqlYN(r.Is_Process) + sep + SqlInt(r.prd_type) + " )");
}

}  // namespace quenda
