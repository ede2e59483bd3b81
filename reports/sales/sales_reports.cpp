/*
 * Registers the sales report units under their ids and holds the small helpers they share for
 * building SQL and reading the parameter form. RegisterSalesReports hands the frame the run,
 * column header and form functions of each unit, so it has to run before one of these reports is
 * asked for by its id. The helpers keep no state: they return SQL text, append to the caller's
 * statement or look something up in what they are given.
 */
#include "reports/sales/sales_reports.h"

#include <boost/json.hpp>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/sql_lines.h"
#include "core/json/rep_dataset.h"
#include "core/types/term_text.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/sql_pieces.h"
#include "reports/accounts/account_pieces.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_sql.h"
#include "reports/sales/in_bill_ages_report.h"
#include "reports/sales/items_ages_report.h"
#include "reports/sales/material_movement_report.h"
#include "reports/sales/sales_by_supplier_report.h"
#include "reports/sales/sales_report.h"
#include "reports/sales/sales_reports_p.h"

namespace quenda {

// A row without a branch name gets caption 2929 in place of null. The alias is br_name whichever
// name column is read, so readers of the result need no language check. The text starts with a
// comma and so must follow another select item.
std::string BranchNameOrNone(const Tu_session& session) {
  return ",ifnull(" + LangExpr(session, "br_name", "br_latinname") + "," + SqlQuotedStr(TermText(2929)) +
         ") as br_name";
}

void AddLineStoreJoin(Tu_session& session, SqlLines& sql, const std::string& lineTable, bool deliveryStores) {
  const std::string& d = lineTable;
  // With delivery stores, a Store_From_ID of 0 and a bd_delvstor of 3 give 3; a Store_From_ID of 2
  // stays 2 and the delivery store is not looked at.
  const std::string from =
      deliveryStores ? "if(" + d + ".Store_From_ID=0," + d + ".bd_delvstor," + d + ".Store_From_ID)" : d + ".Store_From_ID";
  const std::string to =
      deliveryStores ? "if(" + d + ".Store_TO_ID=0," + d + ".bd_delvtostor," + d + ".Store_TO_ID)" : d + ".Store_TO_ID";
  sql.Add(std::string("  ") + (deliveryStores ? "left outer" : "inner") + "  join Storage on ((" + from +
          " = Storage.Storage_ID) OR");
  sql.Add("     (" + to + " = Storage.Storage_ID)) ");
  Functions(session).AddGeneralStorCondtions(&sql, "storage", "Storage_ID", true, 0);
}

std::string ChosenIds(const TReportParams& p, const std::string& single, const std::string& multi) {
  IntArray ids = p.SelectedIds(single, multi);
  // Ids of 0 and below go before the list is built: -1 and 4 give "(4)", -1 alone gives "".
  // Callers have to test for "" before writing an "in" condition.
  std::erase_if(ids, [](int id) { return id <= 0; });
  return ids.empty() ? std::string() : IdListInParens(ids);
}

int RepFieldIndex(const TRepDataSet& q, const char* name) {
  for (int i = 0; i < q.FieldCount(); ++i)
    if (SameText(q.FieldName(i), name)) return i;
  return -1;
}

bool GroupListChecked(const TReportParams& p, int value) {
  // A form without the grouping control counts as nothing checked.
  const TJsonControl* c = p.Control("ch_GroupBy");
  return c != nullptr && c->IsItemChecked(value);
}

void RegisterSalesReports() {
  RegisterReportUnit(kGiftItemsReportId, DoRGiftRepReport, GetRGiftRepReportColumnHeader,
                    GetRGiftRepReportParamSearch);
  RegisterReportUnit(kItemsAgesReportId, DoItemsAgesReport, GetItemsAgesReportColumnHeader,
                    GetItemsAgesReportParamSearch);
  // The form function takes a third argument that this way of registering does not pass on; it is
  // fixed to false here.
  RegisterReportUnit(kClientsPointsReportId, DoClientsPointsReport, GetClientsPointsReportColumnHeader,
                    [](Tu_session& s, TJsonHelper& json) { GetClientsPointsReportParamSearch(s, json, false); });
  RegisterReportUnit(kPermissionsRequestsReportId, DoPermissionsRequestsReport,
                    GetPermissionsRequestsReportColumnHeader, GetPermissionsRequestsReportParamSearch);
  // Registered as a filled TReportUnit because the form depends on the call's OneValueControls and
  // the unit also supplies RtdParams.
  RegisterReportUnit(kSalesReportId,
                     TReportUnit{.Do = DoSalesReport,
                                 .ColumnHeader = [](Tu_session& s, boost::json::object& header, TJsonHelper& json,
                                                    const TReportCall&) { GetSalesReportColumnHeader(s, header, json); },
                                 .ParamSearch = [](Tu_session& s, TJsonHelper& json, const TReportCall& call) {
                                   GetSalesReportParamSearch(s, json, call.OneValueControls);
                                 },
                                 .RtdParams = GetSalesReportRtdParams});
  RegisterReportUnit(kMaterialMovementReportId, DoMaterialMovementReport, GetMaterialMovementReportColumnHeader,
                    GetMaterialMovementReportParamSearch);
  RegisterReportUnit(kSalesBySupplierReportId, DoSalesBySupplierReport, GetSalesBySupplierReportColumnHeader,
                    GetSalesBySupplierReportParamSearch);
  RegisterReportUnit(kInBillAgesReportId, DoInBillAgesReport, GetInBillAgesReportColumnHeader,
                    GetInBillAgesReportParamSearch);
}

}  // namespace quenda
