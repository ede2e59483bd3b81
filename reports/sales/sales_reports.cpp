#include "reports/sales/sales_reports.h"

#include "agent/common/sql_text.h"
#include "core/types/term_text.h"
#include "reports/framework/report_sql.h"
#include "reports/sales/items_ages_report.h"
#include "reports/sales/sales_reports_p.h"

namespace quenda {

std::string LangNameOnly(const Tu_session& session, const std::string& arabic, const std::string& latin) {
  const std::string item = LangName(session, arabic, latin, "x");
  return item.substr(0, item.rfind(" as "));
}

std::string BranchNameOrNone(const Tu_session& session) {
  return ",ifnull(" + LangNameOnly(session, "br_name", "br_latinname") + "," + SqlQuotedStr(TermText(2929)) +
         ") as br_name";
}

void RegisterSalesReports() {
  RegisterReportUnit(kGiftItemsReportId, DoRGiftRepReport, GetRGiftRepReportColumnHeader,
                    GetRGiftRepReportParamSearch);
  RegisterReportUnit(kItemsAgesReportId, DoItemsAgesReport, GetItemsAgesReportColumnHeader,
                    GetItemsAgesReportParamSearch);
  RegisterReportUnit(kClientsPointsReportId, DoClientsPointsReport, GetClientsPointsReportColumnHeader,
                    [](Tu_session& s, TJsonHelper& json) { GetClientsPointsReportParamSearch(s, json, false); });
  RegisterReportUnit(kPermissionsRequestsReportId, DoPermissionsRequestsReport,
                    GetPermissionsRequestsReportColumnHeader, GetPermissionsRequestsReportParamSearch);
}

}  // namespace quenda
