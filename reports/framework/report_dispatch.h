// The dispatch table: every report id the dispatcher knows, the unit that answers it and how it
// is called. A row names the unit and its entry routine (the routine names of the report units
// are built from the entry's stem), the variants of the call, whether the report's rows come
// from one query that can be written into a result table, where its single result sits in
// "totals", whether its form takes the one-value flag and whether it can be saved.
#pragma once

#include <vector>

namespace quenda {

// Call variants of a row.
enum TReportVariant : unsigned {
  rvOneResult = 1,       // the entry takes the one-result flag
  rvUnthreaded = 2,      // never run on a worker thread
  rvKind = 4,            // the entry and the form take the row's kind code
  rvQry2 = 8,            // the entry takes the second query
  rvQry3 = 16,           // the entry takes the second and third query
  rvNoResultTable = 32,  // the entry takes neither JustFillSql nor the result-table name
  rvSubId = 64,          // the routines take the report's sub id
  rvReport = 128,        // the routines take the report object
};

enum class TAllData { Yes, No, ByBase };

struct TReportRow {
  int Id;
  const char* Unit;
  const char* Entry;
  unsigned Variants;
  const char* Kind;  // "" when the row has none
  TAllData AllData;
  int OneResultTotal;  // index into "totals" of the single result; -1 when none
  bool OneValueForm;   // the form builder takes the one-value flag
  bool Saveable;       // the unit gives a saved-report parameter list
};

const std::vector<TReportRow>& ReportRows();
// The row of a report id; null for an id the table does not have.
const TReportRow* FindReportRow(int repid);

// The report id of a report type number of the saved reports and dashboards; 0 for none.
int ReportTypeToReportId(int rep_type);

}  // namespace quenda
