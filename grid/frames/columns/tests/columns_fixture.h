// Small grids and the Qt application of the column tools' tests.
#pragma once

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "grid/control/global_procs.h"
#include "grid/control/string_grid.h"
#include "testsupport/qt_app.h"

namespace quenda::test {

inline QApplication& ColumnsApp() { return testing_qt::TestApp<QApplication>(); }

struct ColSpec {
  std::string name;
  TColDataType type = dtString;
};

// A grid with a title row, a row-number column and the named columns (titles = names), filled
// with the rows' texts.
inline std::unique_ptr<TMarluxStringGrid> MakeGrid(const std::vector<ColSpec>& cols,
                                                   const std::vector<std::vector<std::string>>& rows) {
  auto g = std::make_unique<TMarluxStringGrid>(nullptr, "TestGrid");
  g->Options.Include(goEditing);
  g->SetFixedCols(0);
  g->SetColCount(0);
  g->AddRowNumCell();
  for (const ColSpec& c : cols) g->AddCol(c.name, c.name, c.type, false, false, "");
  g->SetFixedCols(1);
  g->SetRowCount(1 + static_cast<int>(std::max<size_t>(rows.size(), 1)));
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c) g->SetCells(static_cast<int>(c) + 1, 1 + static_cast<int>(r), rows[r][c]);
  return g;
}

// Terms read as "T<id>", so that tests see which term a text came from.
struct TermTexts {
  TermTexts() {
    GridProgramOptions().TranslateByTag = [](int Tag) { return "T" + std::to_string(Tag); };
  }
  ~TermTexts() { GridProgramOptions().TranslateByTag = nullptr; }
};

}  // namespace quenda::test
