// Small grids and a recording message service for the dialog tests.
#pragma once

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "grid/control/global_procs.h"
#include "grid/control/string_grid.h"
#include "testsupport/qt_app.h"

namespace quenda::test {

inline QApplication& DialogsApp() { return testing_qt::TestApp<QApplication>(); }

struct DialogCol {
  std::string name;
  TColDataType type = dtString;
  std::string title = {};
};

// One fixed title row and one fixed column before the given columns; editable.
inline std::unique_ptr<TMarluxStringGrid> MakeDialogGrid(const std::vector<DialogCol>& cols,
                                                         const std::vector<std::vector<std::string>>& rows) {
  auto g = std::make_unique<TMarluxStringGrid>(nullptr, "DialogGrid");
  g->Options.Include(goEditing);
  g->SetFixedCols(0);
  g->SetColCount(1);
  for (const DialogCol& c : cols) g->AddCol(c.name, c.title.empty() ? c.name : c.title, c.type, false, false, "");
  g->SetFixedCols(1);
  g->SetRowCount(1 + static_cast<int>(rows.size()));
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c)
      g->SetCells(1 + static_cast<int>(c), 1 + static_cast<int>(r), rows[r][c]);
  return g;
}

inline std::vector<std::string> ColumnTexts(const TMarluxStringGrid& g, int col) {
  std::vector<std::string> out;
  for (int r = g.FirstDataRow(); r <= g.LastDataRow(); ++r) out.push_back(g.GetCells(col, r));
  return out;
}

// Answers every grid message with a fixed button and keeps the texts.
struct MessageRecorder {
  explicit MessageRecorder(int answer = mrYes) {
    GridProgramOptions().ShowMessageForm = [this, answer](TMsgDlgType, int, const std::string& text, bool) {
      texts.push_back(text);
      return answer;
    };
  }
  ~MessageRecorder() { GridProgramOptions().ShowMessageForm = nullptr; }
  std::vector<std::string> texts;
};

}  // namespace quenda::test
