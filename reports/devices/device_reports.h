// The two reports about mobile sales devices, as units of the report frame:
// - 780 lists, per day of a period, the clients that a device's route plans schedule, with the
//   client's card data and balance, marked "Y" when the same device recorded a visit to the
//   client that day;
// - 475 lists the devices' visits with the bills, returns, vouchers and paper notes made during
//   them, or totals them per device, user or client, in one currency at its rate of today.
//
// Callers may rely on: every value of the parameter form reaches SQL as an integer, a date or
// time literal or a quoted text. Result tables are made with the server's default engine: the
// rows carry text columns, which MEMORY tables cannot hold.
#pragma once

#include <boost/json/fwd.hpp>

#include <string>

#include "common/datetime.h"
#include "reports/framework/report_unit.h"

namespace quenda {

class TJsonHelper;
class TQuery;
class Tu_session;

inline constexpr int kDevPathsReportId = 780;
inline constexpr int kPocketReportId = 475;

// Registers both units with the report frame.
void RegisterDeviceReports();

// ---- 780 -------------------------------------------------------------------------------------

struct TDevPathsArgs {
  int DevId = 0;  // <= 0: every device
  int SchStat = 0;  // 0 all, 1 clients not visited, 2 clients visited
  int ClientGroup = 0, Client = 0;
  int Period = 0;  // 9 keeps the dates
  TDateTime DFrom, DTo;
};

void GetDevPathsSearchReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetDevPathsSearchReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoDevPathsSearchReport(TReportRun& run);
void GetDevPathsSearchReport(TQuery& Qry, Tu_session& Session, const TDevPathsArgs& a, TReportOpen open);

// ---- 475 -------------------------------------------------------------------------------------

struct TPocketReportArgs {
  TDateTime DatetimeFrom, DateTimeTo, Dtp_FrmTme, Dtp_Totime;  // 0: no bound
  int Period = 9;
  int Pocket = 0, User = 0, Client = 0, ClientGroup = 0, Currency = 1;
  bool OpTypes[7] = {};  // items 1 to 6 of the operation types
  bool GroupBy[5] = {};  // 1 per visit, 2 per device, 3 per user, 4 per client
  std::string Notes;
  int OrderBy = 0;
};

void GetPocketSearchReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetPocketSearchReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoPocketSearchReport(TReportRun& run);
void GetPocketSearchReport(TQuery& Qry, Tu_session& Session, const TPocketReportArgs& a, TReportOpen open);

}  // namespace quenda
