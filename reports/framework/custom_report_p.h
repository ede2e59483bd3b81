// The parts of the user-defined reports that the definition and the view files share.
#pragma once

#include <boost/json/object.hpp>
#include <memory>
#include <string>

#include "reports/framework/report_unit.h"

namespace quenda {

class SqlLines;
class TBC_Report;
class TJsonHelper;
class TMarluxDataBuliderQuery;
class TReportFill;
class Tconnection;

// What one run of report 497 keeps until its rows are filled.
struct TCustomRunRecord {
  TBC_Report* Report = nullptr;
  int RepId = 0;  // the cust_reports row
  bool FillData = true;
  TJsonHelper* Form = nullptr;
  Tu_session* Session = nullptr;
  boost::json::object* Res = nullptr;
  TAfterExecutePro After;     // the procedure the entry received
  std::string ViewText;       // the view's auto_params
  std::string SourceTable;    // the base report's rows of a group or pivot view
};
using TCustomRunRecordPtr = std::shared_ptr<TCustomRunRecord>;

// The run record's after-execute procedure: fill, drop the source table, call the entry's
// procedure.
TAfterExecutePro CustomRecordAfter(const TCustomRunRecordPtr& rec, std::shared_ptr<TReportFill> fill);

// rep_repid and rep_subrepid of a row that must exist. An id without a row (a deleted report, or
// any id a request names) would read as base report 0, and the view code would then take report
// 497 itself as its base and recurse until the stack runs out: it raises EAccountException.
void GetStoredCustomReportBase(Tu_session& session, int rep_id, int& repid, int& subrepid);

// Definitions: the definition compiled into the builder query (and, given a query, its SELECT
// written there).
void CompileCustomReport(Tu_session& session, SqlLines* sql, int rep_id, TMarluxDataBuliderQuery& B,
                         TJsonHelper& form);
void GetDefinitionHeader(Tu_session& session, boost::json::object& header, TJsonHelper& form, int rep_id);
void GetDefinitionForm(Tu_session& session, TJsonHelper& form, int rep_id);
void RunDefinition(TReportRun& run, const TCustomRunRecordPtr& rec);

// Views over an existing report.
void GetViewHeader(Tu_session& session, boost::json::object& header, TBC_Report& report,
                   const std::string& sourceTable, Tconnection* sourceConnection);
void GetViewForm(Tu_session& session, TJsonHelper& form, TBC_Report& report);
void RunView(TReportRun& run, const TCustomRunRecordPtr& rec, int baseId, int baseSub);

}  // namespace quenda
