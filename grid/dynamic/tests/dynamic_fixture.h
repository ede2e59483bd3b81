// A session with the suite's catalogue (see the catalogue's fixture) and grids bound to its
// connection, with the dynamic data hooked into every grid.
#pragma once

#include <memory>
#include <string>

#include "catalogue/tests/catalogue_fixture.h"
#include "core/db/query.h"
#include "grid/control/grid_startup.h"
#include "grid/control/string_grid.h"
#include "grid/dynamic/dynamic_data_procs.h"
#include "grid/dynamic/dynamic_startup.h"
#include "grid/dynamic/tree_struct.h"

namespace quenda::test {

// Each data row as "<tree level>:<text of the first column>", in grid order.
inline std::vector<std::string> TreeShape(TMarluxStringGrid& g) {
  std::vector<std::string> out;
  for (int r = g.FirstDataRow(); r <= g.LastDataRow(); ++r)
    // a group row's caption stands in the first shown column, a bill's id in the (hidden) RowID
    out.push_back(std::to_string(RowTreeStruct(*g.GetRowObject(r)).TreeLevel) + ":" +
                  g.GetCells(RowTreeStruct(*g.GetRowObject(r)).IsGroupRow ? g.GetFirstVisibleCol(0, 0) : 0, r));
  return out;
}

class DynamicGridTest : public CatalogueTest {
 protected:
  static void SetUpTestSuite() {
    CatalogueTest::SetUpTestSuite();
    RegisterGridDynamicData();
  }

  // A grid on the session's connection filled from the statement.
  std::unique_ptr<TMarluxStringGrid> FilledGrid(const std::string& sql, const std::string& name = "DynGrid") {
    auto g = std::make_unique<TMarluxStringGrid>(nullptr, name);
    g->MyConnection = &DB();
    Fill(*g, sql);
    return g;
  }
  void Fill(TMarluxStringGrid& g, const std::string& sql) {
    TQuery q(&DB());
    q.SQL().SetText(sql);
    q.Open();
    g.InitAndFillDataTable(q, false, false, false, false);
  }
  // The data rows' texts of one column, joined by "|".
  static std::string ColumnTexts(TMarluxStringGrid& g, int col) {
    std::string out;
    for (int r = g.FirstDataRow(); r <= g.LastDataRow(); ++r) out += (r > g.FirstDataRow() ? "|" : "") + g.GetCells(col, r);
    return out;
  }
};

}  // namespace quenda::test
