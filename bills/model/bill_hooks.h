// What the bill model needs of the layers above it, registered by them at start-up: whether an
// approval process has started for a record or locks it for an action (table catalogue), the
// start of a new bill's sign-off chain, the reference follow-up engine (bill rules), the
// client's matured instalments and the search of origin bills (reports). Without a
// registration no approval has started or locks, no sign-off is started, no instalment is due
// and no origin bill is found; the follow-up engine alone is required where it is used.
#pragma once

#include <functional>
#include <string>

#include "common/datetime.h"
#include "core/types/arrays.h"
#include "core/types/operation_mode.h"

namespace quenda {

class Tconnection;
class TDc_bill;
class TQuery;
class Tu_session;

// True when an approval process has started for the record; may fill the message.
using TBillApprovalCheck = std::function<bool(Tu_session& session, const std::string& table, const std::string& uuid,
                                              OPerationMode mode, std::string& message)>;
void SetBillApprovalCheck(TBillApprovalCheck check);
bool BillApprovalStarted(Tu_session& session, const std::string& table, const std::string& uuid, OPerationMode mode,
                         std::string& message);

// True when an approval locks the record for the named action ("AllowLoadRef",
// "ManualRefClose"); may fill the message.
using TBillApprovalLock = std::function<bool(Tu_session& session, const std::string& table, const std::string& uuid,
                                             OPerationMode mode, const std::string& process, std::string& message)>;
void SetBillApprovalLock(TBillApprovalLock check);
bool BillApprovalLocked(Tu_session& session, const std::string& table, const std::string& uuid, OPerationMode mode,
                        const std::string& process, std::string& message);

// The first sign-off row of a document: branch, sign kind (3 a bill), type, document id and
// number, user order, date, time and privilege level.
struct TDocSignInStart {
  int branch = 0, sign_type = 0, sign_type_id = 0, origin_id = 0, origin_number = 0, user_order = 1;
  TDateTime date, time;
  int level = 0;
};
using TDocSignInStarter = std::function<void(Tu_session& session, const TDocSignInStart& start)>;
void SetDocSignInStarter(TDocSignInStarter starter);
void StartDocSignIn(Tu_session& session, const TDocSignInStart& start);

// Whether the client account has matured instalments that are not paid, in the currency, for
// the branch, up to the time (the instalments report).
using TMaturedInstalmentsCheck =
    std::function<bool(Tu_session& session, int ClientAccId, int CurId, int BrId, TDateTime UpTo)>;
void SetMaturedInstalmentsCheck(TMaturedInstalmentsCheck check);
bool ClientHasMaturedInstalments(Tu_session& session, int ClientAccId, int CurId, int BrId, TDateTime UpTo);

// What the bill model asks of the reference follow-up engine: the origin lines of the listed
// origin bills that still have a remaining quantity. The engine replaces the query's SQL by
// its script and leaves it closed; with SaveResultToTempTableName the rows go to that MEMORY
// table (RecordGuid, bill_uuid, bill_id, orgindetid, mid1, ispr1, orginhasstor, m_sn, expd,
// delvstor, Mat_Col1..6, bd_colorid, bd_sizeid, bd_Sourceid, bd_percentid, m_length, m_width,
// m_height, m_count, Price, Acc_Notes, subMat, subMatJustGift, subStatistics_Amount).
struct TRefReportRequest {
  std::string OrginBillIdFilter;  // the origin bills, a comma list of ids
  int ExcludeSubBillId = 0;       // the bill being edited
  int CurBrid = 0;
  bool KeepAllLines = false;      // every origin bill, not only open ones
  int StoreId = 0;                // only origin lines of this store; 0 = any
  bool GroupByStore = false;      // one remaining row per delivery store
  bool MatchPrice = false;        // group by price (option GroupRefPrice)
  bool WithStatisticsAmount = false;
  bool WithRecordGuid = false;
  std::string SaveResultToTempTableName;
  std::string BillTable = "Bill", LineTable = "bill_detail", LinkTable = "bill_references";
  std::string SubBillTable = "Bill", SubLineTable = "bill_detail";
};
using TRefReportBuilder = std::function<void(TQuery& Qry, Tu_session& session, const TRefReportRequest& request)>;
using TRefTempDropper = std::function<void(Tconnection& connection)>;
void SetRefReportEngine(TRefReportBuilder build, TRefTempDropper drop);
// Raises std::logic_error when no engine is registered.
void GetRefReport(TQuery& Qry, Tu_session& session, const TRefReportRequest& request);
// Drops the engine's temporary tables ("tblsubbills" and the others) on the connection.
void DropRefTempTables(Tconnection& connection);

// The open origin bills of the listed bill types ("(3,5)") that fit the bill's lines and
// branch, in report order; the bill's old origins (a comma list) are found whatever their state.
using TFindRefReport = std::function<IntArray(Tu_session& session, TDc_bill& bill, const std::string& BillTypes,
                                              const std::string& OldOrigins)>;
void SetFindRefReport(TFindRefReport find);
IntArray FindRefBills(Tu_session& session, TDc_bill& bill, const std::string& BillTypes,
                      const std::string& OldOrigins);

}  // namespace quenda
