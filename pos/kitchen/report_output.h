// The point of sale's way to the session's report bridge: prints that are not queued for the
// kitchen print server, and the bridge's own variables that queued jobs carry along.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "grid/control/grid_types.h"

namespace quenda {

class Tu_session;
class TMarluxStringGrid;
struct TPrintFastReportArgs;

// A column of a print grid: its name, the term of its caption, its data type, whether shown.
struct TPrintGridCol {
  const char* name;
  int term;
  TColDataType type = dtDefualt;
  bool visible = true;
};
// An off-screen grid of just these columns (no fixed columns, no grid lines), the captions in
// header row 0, and `rows` rows in all.
std::unique_ptr<TMarluxStringGrid> NewPrintGrid(const std::vector<TPrintGridCol>& cols, int rows);

// The printed count; 0 when the session has no report bridge.
int PrintThroughReportBridge(Tu_session& session, const TPrintFastReportArgs& args);
// The bridge's report variables as their JSON array text; "[]" without a bridge.
std::string ReportBridgeVariablesJson(Tu_session& session);

}  // namespace quenda
