// Small grids for the tests: one fixed title row, no fixed column, named typed columns.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/db/tests/db_fixture.h"
#include "grid/control/string_grid.h"

namespace quenda::test {

struct ColSpec {
  std::string name;
  TColDataType type = dtString;
};

// Editable unless asked otherwise (a grid decides at its first write whether it is editable).
inline std::unique_ptr<TMarluxStringGrid> MakeGrid(const std::vector<ColSpec>& cols, int data_rows,
                                                   TGridOwner* owner = nullptr, bool editable = true) {
  auto g = std::make_unique<TMarluxStringGrid>(owner, "TestGrid");
  if (editable) g->Options.Include(goEditing);
  g->SetFixedCols(0);
  g->SetColCount(0);
  for (const ColSpec& c : cols) g->AddCol(c.name, c.name, c.type, false, false, "");
  g->SetRowCount(1 + data_rows);
  return g;
}

// Writes rows of texts from the first data row on, as a program would.
inline void Fill(TMarluxStringGrid& g, const std::vector<std::vector<std::string>>& rows) {
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c)
      g.SetCells(static_cast<int>(c), g.FirstDataRow() + static_cast<int>(r), rows[r][c]);
}

// Types a text into a cell of an editable grid, as the grid's editor commits it.
inline std::string Type(TMarluxStringGrid& g, int col, int row, const std::string& text) {
  std::string v = text;
  g.ChangeCell(col, row, true, v);
  return g.GetCells(col, row);
}

// A connection to a new scratch database of the test server (a test without the server fails).
inline std::unique_ptr<Tconnection> ScratchConnection(const std::string& tag) {
  return std::make_unique<Tconnection>(TestSettings(ScratchDatabase(tag)));
}

// An owner, so that grids get their change flags, save options and frame class.
struct TestOwner : TGridOwner {};

}  // namespace quenda::test
