// The two reports about mobile sales devices, as the report dispatcher calls them by report id:
// 780 lists, per day of a period, the clients a device's route plans schedule, with the client's
// card data and balance, marked by whether the device recorded a visit to the client that day;
// 475 lists the devices' visits with the bills, returns, vouchers and paper notes made during
// them, or totals them per device, user or client, in one currency.
//
// Each report has its parameter form, its column header, its fill (header, then the rows of
// the opened query) and its entry, which reads the parameters and runs the search. Without a
// result table the query is opened (on a worker named by the report's guid when asked) and the
// result object is filled when it has rows; with one, the script that fills that table is built
// and run at once unless the caller only wants the SQL.
//
// Callers may rely on: every value from the parameter form reaches SQL as an integer, a date or
// time literal or a quoted text; table names must be plain names.
#pragma once

#include <boost/json/fwd.hpp>

#include <functional>
#include <string>

#include "agent/common/datetime.h"

namespace quenda {

class TJsonHelper;
class TQuery;
class Tu_session;

using TReportEndPro = std::function<void(const std::string& ReportGuid)>;
using TReportAfterExecutePro = std::function<void()>;

// ---- report 780: scheduled route clients against device visits ----------------------------

void GetDevPathsSearchReportParamSearch(Tu_session& session, TJsonHelper& json, std::string& text);
void GetDevPathsSearchReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void FillDevPathsSearchReport(Tu_session& session, TQuery& qry, boost::json::object& dest, bool AFillData,
                              TJsonHelper& json);
void DoDevPathsSearchReport(TQuery& Qry, Tu_session& Session, TJsonHelper& Json, bool JustFillSql,
                            const std::string& AddResultsToTempTable, bool AFillData, const std::string& ReportGuid,
                            bool AUseThreadSearch, const TReportEndPro& AOnEndPro,
                            const TReportAfterExecutePro& AAfterExecutePro, boost::json::object* res);
// SchStat: 0 all, 1 clients not visited, 2 clients visited. DevId <= 0: every device.
void GetDevPathsSearchReport(TQuery& Qry, Tu_session& Session, int DevId, bool JustFillSql,
                             const std::string& AddResultsToTempTable, const std::string& ReportGuid,
                             bool AUseThreadSearch, const TReportEndPro& AOnEndPro,
                             const std::function<void(TQuery&)>& AfterExecute, int SchStat, int ClientGroup,
                             int Client, int Period, TDateTime DFrom, TDateTime DTo);

// ---- report 475: device visit log ----------------------------------------------------------

// What the entry of 475 reads from its parameter form.
struct TPocketReportParams {
  TDateTime DatetimeFrom, DateTimeTo, Dtp_FrmTme, Dtp_Totime;
  int Period = 9;
  int Pocket = 0, User = 0, Client = 0, ClientGroup = 0, Currency = 1;
  bool OpTypes[7] = {};  // items 1 to 6 of the operation types
  bool GroupBy[5] = {};  // 1 per visit, 2 per device, 3 per user, 4 per client
  std::string Notes;
  int OrderBy = 0;
};

void GetPocketSearchReportParamSearch(Tu_session& session, TJsonHelper& json, std::string& text);
void GetPocketSearchReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void FillPocketSearchReport(Tu_session& session, TQuery& qry, boost::json::object& dest, bool AFillData,
                            TJsonHelper& json);
void DoPocketSearchReport(TQuery& Qry, Tu_session& Session, TJsonHelper& Json, bool JustFillSql,
                          const std::string& AddResultsToTempTable, bool AFillData, const std::string& ReportGuid,
                          bool AUseThreadSearch, const TReportEndPro& AOnEndPro,
                          const TReportAfterExecutePro& AAfterExecutePro, boost::json::object* res);
void GetPocketSearchReport(TQuery& Qry, Tu_session& Session, const TPocketReportParams& p, bool JustFillSql,
                           const std::string& AddResultsToTempTable, const std::string& ReportGuid,
                           bool AUseThreadSearch, const TReportEndPro& AOnEndPro,
                           const std::function<void(TQuery&)>& AfterExecute);

}  // namespace quenda
