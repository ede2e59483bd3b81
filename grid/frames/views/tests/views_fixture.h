// Shared set-up of the views tests: the Qt application, calendar date edges and a small data grid.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <string>
#include <vector>

#include "grid/control/global_procs.h"
#include "grid/control/string_grid.h"
#include "testsupport/qt_app.h"

namespace quenda::views_test {

inline QApplication& ViewsApp() { return testing_qt::TestApp<QApplication>(); }

// Month and year edges of the plain calendar (what the session installs for a company).
inline TDateTime CalendarEdge(TDateTime D, TDateOperation Op) {
  const DateParts p = D.Date();
  switch (Op) {
    case doStartMonth: return TDateTime::FromDate(p.year, p.month, 1);
    case doEndMonth: return TDateTime::FromDate(p.year, p.month, 1).AddMonths(1).AddDays(-1);
    case doStartYear: return TDateTime::FromDate(p.year, 1, 1);
    case doEndYear: return TDateTime::FromDate(p.year, 12, 31);
    default: return D;
  }
}

inline void UseCalendarDates() { GridProgramOptions().DateOperation = CalendarEdge; }

struct TColSpec {
  std::string Name, Title;
  TColDataType Type;
};

// A bare grid with the given columns and rows of texts (row 0 is the title row).
inline void FillGrid(TMarluxStringGrid& G, const std::vector<TColSpec>& Cols,
                     const std::vector<std::vector<std::string>>& Rows) {
  G.SetFixedCols(0);
  G.SetColCount(0);
  for (const TColSpec& c : Cols) G.AddCol(c.Name, c.Title, c.Type, false, false, "");
  G.SetRowCount(std::max(static_cast<int>(Rows.size()) + 1, 2));  // the title row stays fixed
  for (size_t r = 0; r < Rows.size(); ++r)
    for (size_t c = 0; c < Rows[r].size(); ++c) G.SetCells(static_cast<int>(c), static_cast<int>(r) + 1, Rows[r][c]);
}

// The texts of one row of a grid.
inline std::vector<std::string> RowTexts(const TMarluxStringGrid& G, int Row) {
  std::vector<std::string> out;
  for (int c = 0; c < G.ColCount(); ++c) out.push_back(G.GetCells(c, Row));
  return out;
}

}  // namespace quenda::views_test
