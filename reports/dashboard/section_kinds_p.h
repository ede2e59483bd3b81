// The function ids of dashboard sections: kind, chart type, the menu id that makes them
// available and the term of their name.
#pragma once

namespace quenda {

struct TSectionKind {
  int type;           // 1 table, 2 chart, 3 saved-report tile; 0 set by the widget
  const char* chart;  // "pie", "column", "bar" or ""
  int menu;
  int name;  // term id; 0 none
};

// The row of a function id; null for an id no section has.
const TSectionKind* SectionKind(int func_id);

}  // namespace quenda
