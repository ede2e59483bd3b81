/*
 * Builds off-screen print grids and reaches the session's report bridge, giving a neutral result
 * when the session has none.
 */
#include "pos/kitchen/report_output.h"

#include "core/json/rep_variables.h"
#include "core/types/term_text.h"
#include "grid/control/string_grid.h"
#include "session/base/report_bridge.h"
#include "session/base/session.h"

namespace quenda {

std::unique_ptr<TMarluxStringGrid> NewPrintGrid(const std::vector<TPrintGridCol>& cols, int rows) {
  auto g = std::make_unique<TMarluxStringGrid>();
  // Starts from no columns, so column 0 of the print is the first of cols and fixed columns cannot
  // shift it.
  g->SetColCount(0);
  g->SetFixedCols(0);
  g->GridLineWidth = 0;
  for (const TPrintGridCol& c : cols) {
    // The width of the column's type: a width of -1 would hide every column from the print server.
    TMarluxGridCol* col = g->AddCol(c.name, TermText(c.term), c.type, false, false, "");
    if (!c.visible) col->SetVisible(false);
  }
  g->SetRowCount(rows);
  return g;
}

int PrintThroughReportBridge(Tu_session& session, const TPrintFastReportArgs& args) {
  TReport* bridge = session.Report();
  return bridge ? bridge->PrintFastReport(args) : 0;
}

std::string ReportBridgeVariablesJson(Tu_session& session) {
  TReport* bridge = session.Report();
  // An empty array, not empty text, keeps the result parseable as JSON.
  return bridge ? bridge->MarluxRepVariables().AsJson() : std::string("[]");
}

}  // namespace quenda
