// Result columns of report units as data. A unit lists its columns in a table of
// TReportColumn (data field, caption term, type, shown, level, filter, number kind) and adds
// them with AddReportColumns; reference columns (ids the client needs for drill-down) come
// first through TJsonHelper::AddRefColumn.
#pragma once

#include <boost/json/fwd.hpp>
#include <initializer_list>
#include <string>

#include "core/types/float_type.h"

namespace quenda {

enum class TColFilter {
  None,      // not filterable (filter type "textbox" kept for the client)
  Textbox,   // filterable, "textbox"
  Checked,   // filterable, "checkedlist"
  Untyped,   // filterable without a filter type
};

struct TReportColumn {
  const char* datafield;
  int caption;  // term id
  int type;     // 1 string, 2 integer, 3 number, 4 date, 5 Boolean
  bool shown = true;  // false: width "-1", hidden until the user shows it
  int level = 100;
  TColFilter filter = TColFilter::Textbox;
  bool canshow = true;
  Floattype kind = ftNormal;
  const char* align = "center";
  int minwidth = 0;
  bool dynamic = false;  // made per run (periods, stores), not a fixed column of the report
  bool pinned = false;   // stays in sight while the other columns scroll
};

// Adds one column; `caption` is the text shown (a unit that joins a term with a currency code
// or a period name passes it here).
void AddReportColumn(boost::json::object& header, const TReportColumn& col, const std::string& caption);
// Adds one column captioned with the text of its term.
void AddReportColumn(boost::json::object& header, const TReportColumn& col);
void AddReportColumns(boost::json::object& header, std::initializer_list<TReportColumn> cols);
void AddRefColumns(boost::json::object& header, std::initializer_list<const char*> datafields);

}  // namespace quenda
