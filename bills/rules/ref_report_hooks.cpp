// The follow-up engine behind the bill model's open-quantity checks and the generated bills of
// the rules: each caller's request becomes the engine's parameters.
#include "bills/model/bill_hooks.h"
#include "bills/rules/ref_follow_up.h"
#include "bills/rules/ref_report.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "helpers/branch/branch.h"

namespace quenda {

namespace detail_ref_report_hooks {

// The open lines of the model's origin bills, one row per origin line with its detail id and
// delivery store, gifts kept apart; an origin nothing was taken from yet is open in full.
void ModelRequest(TQuery& Qry, Tu_session& session, const TRefReportRequest& r) {
  TRefReportParams p;
  p.OrginBillIds = r.OrginBillIdFilter;
  p.ExcludeSubBillId = r.ExcludeSubBillId;
  p.CurBrid = r.CurBrid;
  p.KeepAllLines = r.KeepAllLines;
  p.ShowUnUsedBills = true;
  p.StoreId = r.StoreId;
  p.WithDelvStor = true;
  p.MatchDelvStor = r.GroupByStore;
  p.MatchPrice = r.MatchPrice;
  p.WithStatisticsAmount = r.WithStatisticsAmount;
  p.WithRecordGuid = r.WithRecordGuid;
  p.WithOrginDetId = true;
  p.SplitGifts = true;
  p.SaveResultToTempTableName = r.SaveResultToTempTableName;
  p.TbBill = r.BillTable;
  p.TbBillDetail = r.LineTable;
  p.TbBillReferences = r.LinkTable;
  p.TbSubBill = r.SubBillTable;
  p.TbSubBillDetail = r.SubLineTable;
  GetRefReport(Qry, session, p);
}

// What a stock reservation of a bill still has to reserve.
void RemainLines(Tu_session& session, const TBillRemainRequest& r, TQuery& out) {
  TRefReportParams p;
  p.OrginBillId = r.bill_id;
  p.CurBrid = session.Branch() ? session.Branch()->br_id : 0;
  p.ShowUnUsedBills = true;
  p.MatchItemSpecification = true;
  p.WithOrginDetId = p.WithCost = p.WithUnits = p.WithCurrency = p.WithClient = p.WithRefId = p.WithBranch = true;
  p.WithCostCenter = p.WithDelvStor = p.WithStatisticsAmount = true;
  p.MatchDelvStor = r.match_delivery_store;
  p.MatchPrice = session.Options().GroupRefPrice;
  GetRefReport(out, session, p);
  out.Open();
  DropRefReportTables(session.Connection());
}

// The origin lines of a source bill matched with the lines of one bill made from it.
void SourcePrices(Tu_session& session, const TSourcePriceRequest& r, TQuery& out) {
  TRefReportParams p;
  p.OrginBillId = r.source_bill_id;
  p.SubBillIds = std::to_string(r.sub_bill_id);
  p.CurBrid = r.branch_id;
  p.ApplyUserBranchBills = true;
  p.KeepAllLines = p.ShowUnUsedBills = true;
  p.WithDetailLists = p.WithCost = p.WithCurrency = true;
  p.MatchPrice = session.Options().GroupRefPrice;
  GetRefReport(out, session, p);
  out.Open();
  DropRefReportTables(session.Connection());
}

}  // namespace detail_ref_report_hooks

void RegisterRefReportEngine() {
  SetRefReportEngine(detail_ref_report_hooks::ModelRequest, DropRefReportTables);
  SetRefFollowUpQueries(detail_ref_report_hooks::RemainLines, detail_ref_report_hooks::SourcePrices);
}

}  // namespace quenda
