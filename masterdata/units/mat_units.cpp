/*
 * Holds the units of one item in memory and brings the units table into line with them. Load
 * rebuilds the list in id order through AddItem; callers then change, add or delete units in
 * memory until Save. In edit mode Save first removes the stored rows whose ids the list has lost,
 * then writes the units in list order and takes back their ids. An id above 0 stands for a stored
 * row throughout, so it has to survive editing.
 */
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "helpers/functions/functions.h"
#include "masterdata/units/mat_units.h"
#include "session/base/session.h"
#include "stock/writers/cascade_deletes.h"
#include "stock/writers/item_writers.h"

namespace quenda {

namespace {

// A stored unit's prices that the user may not see were read as 0: the stored ones stay, so
// that saving the item does not wipe them.
void KeepUnseenPrices(Tu_session& session, const TDC_mat_unit& u, TUnitRow& row) {
  struct TPrice {
    int privilege;
    const char* column;
    double TUnitRow::*value;
  };
  // Column, member and privilege must belong together in each entry, since a wrong pair would copy
  // one price over another.
  static constexpr TPrice kPrices[] = {{436, "Ut_Sell_Price", &TUnitRow::Ut_Sell_Price},
                                       {435, "Ut_BuyPrice", &TUnitRow::Ut_BuyPrice},
                                       {437, "Ut_HG_Price", &TUnitRow::Ut_HG_Price},
                                       {438, "Ut_G_Price", &TUnitRow::Ut_G_Price},
                                       {590, "Ut_Dis_Price", &TUnitRow::Ut_Dis_Price},
                                       {589, "Ut_Exp_Price", &TUnitRow::Ut_Exp_Price}};
  // A new unit has no stored prices to keep, so its own values are written.
  if (u.Ut_Id <= 0) return;
  for (const TPrice& p : kPrices) {
    // For a price the user may see, the unit's value stands. For a hidden one the stored value
    // replaces whatever the unit holds: with 7 stored and no privilege 435, both 0 and 9 in the
    // unit are saved as 7.
    if (u.CheckPrice(p.privilege) != 0) continue;
    row.*p.value = session.Connection()
                       .RunSelect(std::string("select ") + p.column + " from units where Ut_Id=" +
                                      std::to_string(u.Ut_Id),
                                  Variant(row.*p.value))
                       .AsFloat();
  }
}

}  // namespace

void TDC_mat_units::AddItem(int AUt_Id, const std::string& aUt_Name, double AUt_Equal, double AUt_Sell_Price,
                            double AUt_BuyPrice, double AUt_HG_Price, double AUt_G_Price, double AUt_Dis_Price,
                            double AUt_Exp_Price, int AUt_Def, const std::string& Aut_barcode,
                            const std::string& Aut_uuid, int AUt_Order) {
  if (TrimView(aUt_Name).empty()) return;
  auto u = std::make_unique<TDC_mat_unit>(*Fsession, FMat);
  u->Ut_Id = AUt_Id;
  u->Ut_Name = aUt_Name;
  // The emptiness test works because the unit is pushed only at the end. A factor of 0 on a later
  // unit is kept as given.
  u->Ut_Equal = items_.empty() && AUt_Equal == 0 ? 1 : AUt_Equal;  // the base unit
  u->Ut_Sell_Price = AUt_Sell_Price;
  u->Ut_BuyPrice = AUt_BuyPrice;
  u->Ut_HG_Price = AUt_HG_Price;
  u->Ut_G_Price = AUt_G_Price;
  u->Ut_Dis_Price = AUt_Dis_Price;
  u->Ut_Exp_Price = AUt_Exp_Price;
  u->Ut_Def = AUt_Def;
  u->ut_barcode = Aut_barcode;
  u->ut_uuid = Aut_uuid;
  u->UT_order = AUt_Order;
  items_.push_back(std::move(u));
}

// The reference stays valid while the list grows, because the vector holds pointers to the units;
// it ends when the unit is deleted or the list is cleared or loaded again. No name is checked
// here, unlike in AddItem.
TDC_mat_unit& TDC_mat_units::AddUnit() {
  items_.push_back(std::make_unique<TDC_mat_unit>(*Fsession, FMat));
  return *items_.back();
}

void TDC_mat_units::Load(int AMatid) {
  items_.clear();
  TQuery q(&Fsession->Connection());
  for (const char* line : {"SELECT *", "FROM", "  units", "where"}) q.SQL().Add(line);
  q.SQL().Add("Ut_Mat_ID=" + std::to_string(AMatid));
  // The lowest id comes first and so becomes the base unit. The stored UT_order is read but does
  // not sort the list.
  q.SQL().Add("order by Ut_Id");
  q.Open();
  for (; !q.Eof(); q.Next()) {
    auto f = [&q](const char* name) { return q.FieldByName(name); };
    AddItem(f("Ut_Id").AsInteger(), f("Ut_Name").AsString(), f("Ut_Equal").AsFloat(), f("Ut_Sell_Price").AsFloat(),
            f("Ut_BuyPrice").AsFloat(), f("Ut_HG_Price").AsFloat(), f("Ut_G_Price").AsFloat(),
            f("Ut_Dis_Price").AsFloat(), f("Ut_Exp_Price").AsFloat(), f("Ut_Def").AsInteger(),
            f("ut_barcode").AsString(), f("ut_uuid").AsString(), f("UT_order").AsInteger());
    // AddItem skips a row with a blank name, and back() is then the unit of an earlier row.
    // Comparing ids keeps this row's count from landing on that unit.
    if (!items_.empty() && items_.back()->Ut_Id == f("Ut_Id").AsInteger()) {
      items_.back()->Ut_Mat_ID = AMatid;
      items_.back()->UT_count = f("UT_count").AsInteger();
    }
  }
}

IntArray TDC_mat_units::GetDeletedUnits(int AMatid) const {
  IntArray kept;
  for (const auto& u : items_)
    if (u->Ut_Id > 0) kept.push_back(u->Ut_Id);
  TQuery q(&Fsession->Connection());
  q.SQL().Add("select Ut_Id from units");
  q.SQL().Add("where Ut_Mat_ID=" + std::to_string(AMatid));
  // With no ids kept the condition is left out, since an empty "in ()" is not valid SQL; every
  // stored unit of the item is then returned.
  if (!kept.empty()) q.SQL().Add("and !(Ut_Id in (" + IntsToCommaText(kept) + "))");
  q.Open();
  IntArray gone;
  for (; !q.Eof(); q.Next()) gone.push_back(q.Fields(0).AsInteger());
  return gone;
}

bool TDC_mat_units::Save(OPerationMode mode, int AMatid) {
  // Deleting comes before writing, while units without an id are still easy to tell apart:
  // afterwards they would have rows of their own.
  if (mode == Myedit)
    for (int id : GetDeletedUnits(AMatid)) DeleteUnit(*Fsession, id);
  TUnitWriteOptions options;  // a card save: synchronised ids, price changes recorded as kind 3
  options.LogPriceChange = true;
  options.reprice_kind = 3;
  bool all_written = true;
  for (size_t n = 0; n < items_.size(); ++n) {
    TDC_mat_unit& u = *items_[n];
    if (u.ut_uuid.empty() || u.ut_uuid == "getnewuuid") u.ut_uuid = Fsession->Functions()->GetNewUuid(false);
    // The order is renumbered from 1 on every save, so gaps left by deleted units close.
    u.UT_order = static_cast<int>(n) + 1;
    TUnitRow row;
    row.Ut_Name = u.Ut_Name;
    row.Ut_Equal = u.Ut_Equal;
    row.Ut_Mat_ID = AMatid;
    row.Ut_Sell_Price = u.Ut_Sell_Price;
    row.Ut_BuyPrice = u.Ut_BuyPrice;
    row.Ut_HG_Price = u.Ut_HG_Price;
    row.Ut_G_Price = u.Ut_G_Price;
    row.Ut_Dis_Price = u.Ut_Dis_Price;
    row.Ut_Exp_Price = u.Ut_Exp_Price;
    row.Ut_Def = u.Ut_Def;
    row.UT_ProcessUnit = "N";
    row.UT_Order = u.UT_order;
    row.ut_Barcode = u.ut_barcode;
    row.UT_count = Count();
    // Has to run after the row is filled and before it is written, because it overwrites prices in
    // the row. The unit in memory keeps its own values.
    KeepUnseenPrices(*Fsession, u, row);
    // The id chooses between 1 for a new row and 2 for an existing one, not the mode, so a unit
    // added while editing is inserted.
    const int64_t id = insup_units(*Fsession, u.Ut_Id <= 0 ? 1 : 2, u.Ut_Id, row, u.ut_uuid, options);
    // One failed unit does not stop the loop; the rest are still written and the result is false.
    all_written = all_written && id > 0;
    // With the new id kept, a second Save of the same list updates these rows instead of adding
    // them again.
    u.Ut_Id = static_cast<int>(id);
    u.Ut_Mat_ID = AMatid;
    u.UT_count = Count();
  }
  return all_written;
}

void TDC_mat_units::InitForRepeat() {
  for (auto& u : items_) {
    // Names, factors, prices and marks stay; without the id the next Save inserts each unit as a
    // new row.
    u->Ut_Id = 0;
    u->ut_uuid = Fsession->Functions()->GetNewUuid(false);
  }
}

}  // namespace quenda
