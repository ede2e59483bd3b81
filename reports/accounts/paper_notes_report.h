// The paper notes search (report 488): the cheques and promissory notes received or paid out,
// filtered by account, client, banks, names, numbers, amounts, state, dates and the operations
// posted on them, listed one row per note or folded into groups, with the collected, uncollected
// and whole values of the received and the paid notes and their net as totals. The totals come
// from a second query that reads the same note list on the run's connection.
#pragma once

#include <boost/json/fwd.hpp>
#include <set>
#include <string>

#include "common/datetime.h"
#include "core/types/arrays.h"
#include "reports/framework/report_unit.h"

namespace quenda {

inline constexpr int kPaperNotesReportId = 488;

struct TPaperNotesArgs {
  int CurId = 1;
  int MaturityPeriod = 0, ReleasePeriod = 0;  // 9 keeps the dates
  TDateTime MaturityFrom, MaturityTo, ReleaseFrom, ReleaseTo;  // 0: no bound
  int Account = 0, Client = 0, CostCentre = 0, User = 0, Branch = 0;
  std::string Numbers, InternalNumbers;  // one number, or a list of double-quoted numbers
  int64_t NumberFrom = 0, NumberTo = 0;  // 0: no bound
  IntArray States{0};                    // empty: no note passes
  int Direction = 0;                     // 0 received, 1 paid, -1 both
  std::string Note, Drawer, Drawee, Payee;
  int Salesman = 0, Bank = 0, IssuingBank = 0;
  int OperationType = 0, OperationAccount = 0;  // both set: notes that had that operation there
  double ValueFrom = 0, ValueTo = 0;            // on the note's own amount; 0: no bound
  IntArray NoteTypes;                           // empty: no note passes
  std::set<int> GroupBy;                        // items 1 (one row per note) to 7
  std::string CustomFieldConditions;
};

// `qryTotal` receives the totals row on the connection that made the note list (null: the
// totals are not computed).
void GetFind_PNRepor(TQuery& qry, TQuery* qryTotal, Tu_session& session, const TPaperNotesArgs& args,
                     TReportOpen open);
void GetFind_PNReportColumnHeader(Tu_session& session, boost::json::object& header, TJsonHelper& form);
void GetFind_PNReportParamSearch(Tu_session& session, TJsonHelper& form, bool oneValueControls);
std::string GetFind_PNReportRtdParams();
void DoFind_PNReport(TReportRun& run);

}  // namespace quenda
