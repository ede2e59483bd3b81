// The reference-bill follow-up engine: for the lines of origin bills, how much was requested, how
// much the bills made from them (delivering bills) have taken and how much remains. GetRefReport
// writes one SQL script into a query and leaves it closed; the script builds MEMORY temporary
// tables of origin lines (tblorginbills) and delivering lines (tblsubbills) and ends with the
// comparison select. The caller opens the query, reads the rows (or the result table) and then
// calls DropRefTempTables (bill_hooks.h) on the same connection, with no other run in between.
#pragma once

#include <string>

#include "common/datetime.h"

namespace quenda {

class TQuery;
class Tu_session;
class Tconnection;

// Origin conditions apply to the origin bills and lines, delivering ("Sub") conditions to the
// delivering ones. 0, an empty text or a zero date means "not set". Id lists are comma lists; only
// their integers reach SQL. Bill-type lists are parenthesised ("(3,5)"); "!" means every type and
// an empty list no type at all.
struct TRefReportParams {
  int OrginBillId = 0;       // one origin bill
  int ExcludeSubBillId = 0;  // a delivering bill whose links are ignored (the bill being edited)
  int CurBrid = 0;           // for ApplyUserBranchBills
  int BranchId = 0;
  bool KeepAllLines = false;     // no filter on status and remaining quantity
  bool ShowUnUsedBills = false;  // keep origin lines no delivering line matches
  int BondOrginKind = 65;        // voucher origin kind of the account filters
  int ClientId = 0;
  TDateTime DateFrom, DateTo;
  std::string Note;
  bool NoBondOnly = false, UnpostedOnly = false;
  std::string Rid;
  std::string BillTypes = "!";
  int UserId = 0;
  std::string OrginBillIdFilter;  // origin WHERE only
  double TotalFrom = 0, TotalTo = 0;
  int PayType = 0;  // 1 cash ('Y'), 2 not cash ('N')
  int BillTid = 0, AccId = 0, DelId = 0, CcId = 0;
  int StoreId = 0;  // the store and its sub-stores
  std::string MatIds;
  int ToBranchId = 0;

  int SubClientId = 0;
  TDateTime SubDateFrom, SubDateTo;
  std::string SubNote;
  bool SubNoBondOnly = false, SubUnpostedOnly = false;
  std::string SubRid;
  std::string SubBillTypes = "!";
  int SubUserId = 0;
  std::string SubBillIds;
  double SubTotalFrom = 0, SubTotalTo = 0;
  int SubPayType = 0, SubBillTid = 0, SubAccId = 0, SubDelId = 0, SubCcId = 0, SubBranchId = 0;
  std::string SubMatIds;

  bool WithDetailLists = false;  // bdlist and orginbdlist
  bool ReuseTempTables = false;  // detail pass: rebuild only tblsubbills and return its rows
  std::string SubBillDetailIds;  // delivering lines of the detail pass
  bool MatchPrice = false, WithOrginDetId = false, WithCost = false;
  bool WithUnits = false;  // forced on by GetAmtInBillUt
  bool WithCurrency = false, WithClient = false, WithRefId = false, WithBranch = false, MatchOrid = false;
  std::string OrginBillTypes;  // types other types reference; with ShowUnUsedBills
  bool ApplyUserBranchBills = false, WithDelvStor = false;
  int AnyStoreId = 0;
  std::string SaveResultToTempTableName;  // MEMORY table for the rows; empty: rows returned
  bool MatchDelvStor = false, WithCostCenter = false, WithDelegate = false, ShowUnMatchedBills = false;
  // Custom-field conditions built by the program's own filter forms; appended as they are.
  std::string CustomCondition, SubCustomCondition;
  std::string OrginBillIds;  // origin bills for links, both sides and the result order
  bool MatchItemSpecification = false, WithStoreNames = false, SplitGifts = false, WithStatisticsAmount = false;
  bool GetAmtInBillUt = false;  // quantities in the line's own unit
  std::string TbBill, TbBillDetail, TbBillReferences, TbSubBill, TbSubBillDetail;
  int SubBillIO = -2;  // -2: any
  std::string SubWorkasResturn;
  int RefType = 0;  // 1: open origins (status 0); other non-zero: status not 0
  bool WithRecordGuid = false;
  std::string Sn;
  bool IgnorPricePrivilage = false;
};

// Replaces the query's SQL by the script; the query is closed. Raises std::invalid_argument for a
// table name that is not a plain name.
void GetRefReport(TQuery& Qry, Tu_session& Session, const TRefReportParams& P);
// Drops the temporary tables the last run listed; never fails.
void DropRefReportTables(Tconnection& connection);

// Hangs the engine on the bill model and the generated bills of the rules.
void RegisterRefReportEngine();

}  // namespace quenda
