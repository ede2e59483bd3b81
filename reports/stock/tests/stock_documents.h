// Items and bills of the stock report tests, saved as the programs save them: items through
// their card, bills through the bill object. The tests name their bills by number, so a bill
// may keep the number it was given, as an import of numbered bills does.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/db/connection.h"
#include "masterdata/clients/client.h"
#include "masterdata/items/material.h"
#include "reports/framework/tests/report_documents.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda::test {

// One unit of an item card: its name, base units in it, prices, barcode and default mark.
struct UnitCard {
  std::string name;
  double equal = 1;
  double sell = 0, buy = 0;
  std::string barcode;
  int def = 3;
};

// An item card of class `cls` with `units` (the first one the base unit), shaped further by
// `shape`; its id.
inline int SaveItem(Tu_session& s, const std::string& code, const std::string& name, int cls,
                    const std::vector<UnitCard>& units, const std::function<void(TDC_material&)>& shape = {}) {
  TDC_material m(s);
  m.Clear(false);
  m.Material_code = code;
  m.Material_aname = name;
  m.Material_Class_ID = cls;
  m.Material_Class_List = {cls};
  m.Cur_Id = 1;
  int order = 0;
  for (const UnitCard& u : units)
    m.Funits.AddItem(0, u.name, u.equal, u.sell, u.buy, 0, 0, 0, 0, u.def, u.barcode, "", ++order);
  if (shape) shape(m);
  if (!m.SaveData(MyInsert, true, false, "")) throw std::runtime_error("item " + code + " not saved");
  return m.Material_id;
}

// Changes the stored card of `item` by `shape`, as the item form does.
inline void EditItem(Tu_session& s, int item, const std::function<void(TDC_material&)>& shape) {
  TDC_material m(s);
  if (!m.Load(item)) throw std::runtime_error("item " + std::to_string(item) + " not loaded");
  shape(m);
  if (!m.SaveData(Myedit, true, false, "")) throw std::runtime_error("item " + std::to_string(item) + " not saved");
}

// The id of unit `order` (1 the base unit) of `item`.
inline int UnitOf(Tu_session& s, int item, int order) {
  return static_cast<int>(s.Connection()
                              .RunSelect("select Ut_Id from units where Ut_Mat_ID=" + std::to_string(item) +
                                             " and UT_order=" + std::to_string(order),
                                         Variant(0))
                              .ToInt64());
}

// A client card named `name` whose account opens under the customers' account `parent`; its id.
inline int SaveClient(Tu_session& s, const std::string& name, int parent) {
  s.Options().ClientAcc = parent;
  TDC_Client c(s);
  c.Client_Name = name;
  if (!c.SaveData(true)) throw std::runtime_error("client " + name + " not saved");
  return c.Client_ID;
}

// A bill type named `name` of direction `io` that moves stock, books no voucher and sets neither
// the average cost nor the last purchase price unless `shape` says so; its id.
inline int StockBillType(ReportDocuments& docs, const std::string& name, int io,
                         const std::function<void(TDC_bill_type&)>& shape = {}) {
  return docs.BillType(0, 0, [&](TDC_bill_type& t) {
    t.BType_Name = name;
    t.BType_iO = io;
    t.BType_Has_Bond = false;
    t.BType_autogeneratebn = false;
    t.effect_avg = t.effectlastpr = false;
    if (shape) shape(t);
  });
}

// Saves a new bill under number `tid`; its id.
inline int SaveNumbered(TBC_bill& b, int tid) {
  b.Setbill_tid(tid);
  if (!b.SaveData(false, false, false, false, true, false, true, true, false, false))
    throw std::runtime_error("bill " + std::to_string(tid) + " not saved");
  return b.bill_id;
}

}  // namespace quenda::test
