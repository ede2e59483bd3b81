/*
 * Answers, for a report id, which unit and entry routine serve it and how that entry is to be
 * called, from one constant table that holds no state of a run. FindReportRow searches the table
 * by id, while ReportTypeToReportId turns a report type number into an id that can then be
 * searched for. The two agree on a miss: a type number without a report gives 0, no row has id 0,
 * and the search for it gives null. Callers get references and pointers into the table, not
 * copies.
 */
#include "reports/framework/report_dispatch.h"

#include <algorithm>

namespace quenda {

// The table is built on the first call and lives until the program ends, so a caller can keep a
// row, and the texts its pointers name, beyond the call. C++ lets one thread initialise a local
// static while others wait, so first calls at the same moment need no lock here. Nothing changes
// the vector afterwards, which keeps the addresses of its rows fixed.
const std::vector<TReportRow>& ReportRows() {
  // Values follow the field order of TReportRow without names, so two swapped flags would still
  // compile. The single-result fields are set apart from rvOneResult: row 14 has that flag and the
  // one-value form but -1 as total index, while rows 488 and 509 lack the flag and point at totals
  // 6 and 4. The rows with an index of 0 or more (10, 13, 25, 488, 509, 685) are also the saveable
  // ones. Ids 31, 32, 33 and 293 share a unit and entry, so only Kind tells the entry which report
  // is wanted.
  static const std::vector<TReportRow> rows = {
    {10, "Dc_LastPerMatReport", "DoLastPerMatReport", rvOneResult, "", TAllData::Yes, 0, true, true},
    {11, "Dc_MatStatReport", "DoMatStatReport", 0, "", TAllData::Yes, -1, false, false},
    {13, "Dc_MatBalReport", "DoMatBalReport", rvOneResult, "", TAllData::Yes, 0, true, true},
    {14, "DC_Material_Movement", "DoMaterialMovementReport", rvOneResult, "", TAllData::No, -1, true, false},
    {16, "Dc_ExpireMaterialReport", "DoExpireMaterialReport", 0, "", TAllData::No, -1, false, false},
    {21, "Dc_AccList", "DoAccListReport", 0, "", TAllData::Yes, -1, false, false},
    {25, "Dc_TeacherBookReport", "DoTeacherReport", rvOneResult, "", TAllData::Yes, 2, true, true},
    {26, "Dc_TeacherBookReport", "DoDailyReport", 0, "", TAllData::Yes, -1, false, false},
    {28, "Dc_AccBalanceReport", "DoAccBalanceReport", rvOneResult, "", TAllData::Yes, -1, false, false},
    {30, "Dc_ReBalanceReport", "DoReBalanceReport", 0, "", TAllData::No, -1, false, false},
    {31, "Dc_FinalAccReport", "DoFinalAccReport", rvKind | rvUnthreaded, "02", TAllData::Yes, -1, false, false},
    {32, "Dc_FinalAccReport", "DoFinalAccReport", rvKind | rvUnthreaded, "01", TAllData::Yes, -1, false, false},
    {33, "Dc_FinalAccReport", "DoFinalAccReport", rvKind | rvUnthreaded, "00", TAllData::Yes, -1, false, false},
    {42, "Dc_Find_Bill_Report", "DoFindBillReport", rvQry2, "", TAllData::Yes, -1, false, false},
    {63, "Dc_CustomerStatment", "DoCustomerStatmentReport", rvOneResult | rvUnthreaded, "", TAllData::No, -1, false, false},
    {175, "DC_DelegateSer", "DoDeledateSerReport", 0, "", TAllData::Yes, -1, false, false},
    {186, "Dc_ClientSearchReport", "DoclientsearchReport", 0, "", TAllData::Yes, -1, false, false},
    {187, "DC_ClientsBalReport", "DoClientsBalReport", 0, "", TAllData::Yes, -1, false, false},
    {201, "Dc_Bill_DetailReport", "DoBillDetailsReport", 0, "", TAllData::No, -1, false, false},
    {289, "Dc_AccStaticsReport", "DoAccStaticsReport", 0, "", TAllData::Yes, -1, false, false},
    {292, "Dc_MatStaticsReport", "DoMatStaticsReport", 0, "", TAllData::Yes, -1, false, false},
    {293, "Dc_FinalAccReport", "DoFinalAccReport", rvKind | rvUnthreaded, "03", TAllData::Yes, -1, false, false},
    {302, "Dc_Find_Bond", "DoFind_BondReport", rvOneResult, "", TAllData::Yes, -1, true, false},
    {359, "Dc_IncomeListReport", "DoIncomeListReport", rvUnthreaded, "", TAllData::Yes, -1, false, false},
    {361, "DC_CashFlowReport", "DoCashFlowReport", rvUnthreaded, "", TAllData::Yes, -1, false, false},
    {475, "Dc_pocketSearch", "DoPocketSearchReport", 0, "", TAllData::Yes, -1, false, false},
    {482, "Dc_SN_MaterialReport", "DoSN_MaterialReport", 0, "", TAllData::Yes, -1, false, false},
    {483, "Dc_InBillAges", "DoInBillAgesReport", rvOneResult, "", TAllData::Yes, -1, true, false},
    {488, "Dc_Find_PNReport", "DoFind_PNReport", rvQry2, "", TAllData::Yes, 6, true, true},
    {497, "Dc_CustomReport", "DoCustomReport", rvQry3 | rvSubId | rvReport, "", TAllData::ByBase, -1, false, false},
    {509, "Dc_SalesReport", "DoSalesReport", rvQry3, "", TAllData::Yes, 4, true, true},
    {524, "Dc_PaymentConditionReport", "DoPaymentConditionReport", 0, "", TAllData::Yes, -1, false, false},
    {534, "Dc_collation_search", "Docollation_searchReport", 0, "", TAllData::Yes, -1, false, false},
    {538, "Dc_GiftRep", "DoRGiftRepReport", 0, "", TAllData::Yes, -1, false, false},
    {539, "Dc_RefReport", "DoRefReport", rvNoResultTable, "", TAllData::No, -1, false, false},
    {540, "Dc_MatGroupBalanceReport", "DoMatGroupBalanceReport", 0, "", TAllData::Yes, -1, false, false},
    {542, "Dc_VatStatment", "DoVatStatReport", 0, "", TAllData::Yes, -1, false, false},
    {560, "Dc_BranchPriceList", "DoBranchPriceListReport", 0, "", TAllData::Yes, -1, false, false},
    {597, "Dc_delegate_target_rep", "DoDelTargetReport", 0, "", TAllData::Yes, -1, false, false},
    {685, "Dc_MatWins", "DoMatWinsReport", rvOneResult, "", TAllData::Yes, 2, true, true},
    {688, "Dc_RestaurantSallesRep", "DoRestaurantSallesRepReport", 0, "", TAllData::Yes, -1, false, false},
    {695, "Dc_Negative_outputReport", "DoNegative_outputReport", 0, "", TAllData::Yes, -1, false, false},
    {704, "Dc_AccsCrossBranchesReport", "DoAccsCrossBranchesReport", rvNoResultTable | rvUnthreaded, "", TAllData::Yes, -1, false, false},
    {707, "Dc_StaticMatsReport", "DoStaticMatsReport", 0, "", TAllData::Yes, -1, false, false},
    {708, "Dc_MostAcitvMatsReport", "DoMostAcitvMatsReport", 0, "", TAllData::Yes, -1, false, false},
    {709, "Dc_MatCompare", "DoMatCompareReport", 0, "", TAllData::Yes, -1, false, false},
    {710, "Dc_MatlistReport", "DoMatlistReport", 0, "", TAllData::Yes, -1, false, false},
    {711, "Dc_StaticAccsReport", "DoStaticAccsReport", 0, "", TAllData::Yes, -1, false, false},
    {712, "Dc_AccsAgesReport", "DoAccsAgesReport", 0, "", TAllData::Yes, -1, false, false},
    {713, "Dc_AccCollectionRateReport", "DoAccCollectionRateReport", 0, "", TAllData::Yes, -1, false, false},
    {714, "Dc_AccComparisonReport", "DoAccComparisonReport", 0, "", TAllData::Yes, -1, false, false},
    {724, "Dc_SearchTablesBillReport", "DoSearchTablesBillReport", 0, "", TAllData::Yes, -1, false, false},
    {725, "Dc_ResturantPrintReport", "DoResturantPrintReport", 0, "", TAllData::Yes, -1, false, false},
    {726, "Dc_ResturantEditMatPrieReport", "DoResturantEditMatPrieReport", 0, "", TAllData::Yes, -1, false, false},
    {727, "Dc_ResturantSplitTblReport", "DoResturantSplitTblReport", 0, "", TAllData::Yes, -1, false, false},
    {728, "Dc_ResturantChangeTblReport", "DoResturantChangeTblReport", 0, "", TAllData::Yes, -1, false, false},
    {729, "Dc_ResturantMatTableChangeReport", "DoResturantMatTableChangeReport", 0, "", TAllData::Yes, -1, false, false},
    {730, "Dc_ResturantAddTblReport", "DoResturantAddTblReport", 0, "", TAllData::Yes, -1, false, false},
    {731, "Dc_ResturantDeleteTblReport", "DoResturantDeleteTblReport", 0, "", TAllData::Yes, -1, false, false},
    {732, "Dc_ResturantUndoTbCloseReport", "DoResturantUndoTbCloseReport", 0, "", TAllData::Yes, -1, false, false},
    {733, "Dc_ResturantDelMatReport", "DoResturantDelMatReport", 0, "", TAllData::Yes, -1, false, false},
    {734, "Dc_ResturantAddMatReport", "DoResturantAddMatReport", 0, "", TAllData::Yes, -1, false, false},
    {735, "Dc_ResturantEditMatQntReport", "DoResturantEditMatQntReport", 0, "", TAllData::Yes, -1, false, false},
    {737, "Dc_FindRef_Report", "DoFindRefReport", rvQry2, "", TAllData::Yes, -1, false, false},
    {740, "Dc_Client_target_rep", "DoclientTargetReport", 0, "", TAllData::Yes, -1, false, false},
    {760, "dc_SalesBySupplier", "DoSalesBySupplierReport", rvOneResult, "", TAllData::Yes, -1, true, false},
    {765, "DC_MissingRecordsNumber", "DoMissingRecordReport", 0, "", TAllData::Yes, -1, false, false},
    {780, "Dc_DevPathsSearch", "DoDevPathsSearchReport", 0, "", TAllData::Yes, -1, false, false},
    {783, "Dc_PosEditMatPrieReport", "DoPosEditMatPrieReport", 0, "", TAllData::Yes, -1, false, false},
    {784, "Dc_PosEditMatQntReport", "DoPosEditMatQntReport", 0, "", TAllData::Yes, -1, false, false},
    {785, "Dc_PosDelMatReport", "DoPosDelMatReport", 0, "", TAllData::Yes, -1, false, false},
    {786, "Dc_PosReturnBillReport", "DoPosReturnBillReport", 0, "", TAllData::Yes, -1, false, false},
    {787, "Dc_PosPermsReport", "DoPosPermsReport", 0, "", TAllData::Yes, -1, false, false},
    {789, "Dc_RepriceMatReport", "DoRepriceMatReport", 0, "", TAllData::Yes, -1, false, false},
    {844, "Dc_ClientsPointsReport", "DoClientsPointsReport", 0, "", TAllData::Yes, -1, false, false},
    {853, "Dc_PosItemsDiscountsReport", "DoPosItemsDiscountsReport", 0, "", TAllData::Yes, -1, false, false},
    {857, "Dc_ItemsAges", "DoItemsAgesReport", 0, "", TAllData::Yes, -1, false, false},
    {859, "Dc_BillcollectionReport", "DoBillCollectionReport", 0, "", TAllData::Yes, -1, false, false},
    {870, "Dc_FindBillDelivery_Report", "DoFindBillDeliveryReport", rvQry2, "", TAllData::Yes, -1, false, false},
    {871, "Dc_IndustryOrder_Report", "DoIndustryOrderReport", 0, "", TAllData::Yes, -1, false, false},
    {872, "Dc_ResturantPrintMonitor", "DoResturantPrinterMonitorReport", 0, "", TAllData::No, -1, false, false},
    {878, "Dc_driver_target_rep", "DoDriverTargetReport", 0, "", TAllData::Yes, -1, false, false},
    {893, "Dc_CustomFormsReport", "DoCustomFormsReport", rvSubId, "", TAllData::Yes, -1, false, false},
    {900, "Dc_PermissionsRequestsReport", "DoPermissionsRequestsReport", 0, "", TAllData::Yes, -1, false, false},
    {901, "Dc_PosDiscountReport", "DoPosDiscountsReport", 0, "", TAllData::Yes, -1, false, false},
    {902, "Dc_RefBills_Report", "DoRefBillsReport", rvQry2, "", TAllData::Yes, -1, false, false},
    {1014, "Dc_PurchasePlanning", "DoPurchasePlanningReport", 0, "", TAllData::Yes, -1, false, false},
    {1023, "Dc_PosDiscountVoucherReport", "DoPosDiscountVoucherReport", 0, "", TAllData::Yes, -1, false, false},
    {1024, "Dc_AlternativeItemsReport", "DoAlternativeItemsReport", 0, "", TAllData::Yes, -1, false, false},
  };
  return rows;
}

// The pointer leads into the static table, so the caller must not delete it. Null is an ordinary
// answer and has to be checked before a field is read. Id 488, for example, gives the row of
// Dc_Find_PNReport, whose rvQry2 says that the entry takes the second query; id 12 gives null.
const TReportRow* FindReportRow(int repid) {
  const auto& rows = ReportRows();
  // The first match wins, so a second row with an id already in use would never be reached. The
  // rows stand in ascending order of id, but this linear search does not depend on it.
  auto it = std::find_if(rows.begin(), rows.end(), [repid](const TReportRow& r) { return r.Id == repid; });
  // The end iterator must not be dereferenced, so the miss is sorted out before the address of the
  // element is taken.
  return it == rows.end() ? nullptr : &*it;
}

// The type number is simply a position in the list below: type 0 gives report 10, type 6 gives 488
// and type 31 gives 542. The result is an id, not a row, and 0 has to be read as no report.
int ReportTypeToReportId(int rep_type) {
  // An entry must keep its position, because the position is the type number: a new id put before
  // 63 would make type 7 open another report and shift all later types. New types therefore belong
  // at the end. The 0 at position 29 keeps types 30 and 31 on 870 and 542. The order is not that
  // of the ids, as type 2 gives 26 and type 3 gives 25. Each id here other than 0 has a row in
  // ReportRows; one without a row would pass here and end as null in FindReportRow.
  static const int ids[] = {10,  13,  26,  25,  28,  42,  488, 63,  289, 292, 509, 539, 540, 201, 704, 711,
                            712, 713, 714, 707, 708, 709, 710, 688, 733, 538, 534, 475, 685, 0,   870, 542};
  // The list has 32 entries, so 0 to 31 pass, while -1 and 32 give 0 instead of reading outside
  // the array. The cast keeps the comparison between signed numbers, as std::size gives an
  // unsigned one.
  if (rep_type < 0 || rep_type >= static_cast<int>(std::size(ids))) return 0;
  return ids[rep_type];
}

}  // namespace quenda
