/*
 * Records changed documents in transactions_log for synchronisation between databases, and refuses
 * edits of records already sent. The Add methods each choose an origin number for their kind of
 * document and pass through Journal to insup_transactions_log, which writes the row;
 * CheckTrasferdEditPer later searches the same table by that origin and id. The settings come from
 * the options and the sync table and hold defaults until GetPtpOptions has run. With JournalingOn
 * false nothing is written and no edit is refused.
 */
#include "session/sync/ptp.h"

#include <string>

#include "common/comma_text.h"
#include "common/numbers.h"
#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/types/account_exception.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"

namespace quenda {

namespace {

constexpr const char* kNewUuid = "getnewuuid";

std::string Text(TQuery& q, const char* field) { return q.FieldByName(field).AsString(); }

}  // namespace

TDC_Ptp::TDC_Ptp(Tu_session& SenderSession) : FSenderSession(SenderSession) { Clear(); }

void TDC_Ptp::Clear() {
  PtpEnabled = HaveSync = ISMainSyncServer = ExportServerInfo = HaveImportByBranchFilter = false;
  SyncId = 0;
  Expbills.clear();
  Expbn.clear();
  Exporders.clear();
  Exppr.clear();
  Exppn.clear();
  // GetPtpOptions turns an empty column into the same "-", so ImpTbls is not empty after either
  // method.
  ImpTbls = "-";
  SyncPluginArr.clear();
}

void TDC_Ptp::GetPtpOptions() {
  // Clearing first means that the early returns below leave defaults and not the values of a
  // former load.
  Clear();
  Tconnection& c = FSenderSession.Connection();
  PtpEnabled = TDC_Options::GetOption_Account("ptp_enabled", "0", c, "a_options") == "1";
  // A text that is no number becomes 0, which means no synchronisation. Id 1 is the main server,
  // the same row GetMainServer reads.
  SyncId = StrToIntSafe(TDC_Options::GetOption_Account("ptp_syncid", "0", c, "a_options"), 0);
  HaveSync = SyncId > 0;
  ISMainSyncServer = SyncId == 1;
  if (!HaveSync) return;
  auto q = c.CreateQuery();
  q->SQL().Add("select * from sync where sync_id=" + std::to_string(SyncId));
  q->Open();
  // Without a row for this id HaveSync stays true, while the lists stay empty and ImpTbls stays
  // "-".
  if (q->Eof()) return;
  Expbills = Text(*q, "sync_expbills");
  Expbn = Text(*q, "sync_expbn");
  Exporders = Text(*q, "sync_exporders");
  Exppr = Text(*q, "sync_exppr");
  Exppn = Text(*q, "sync_exppns");
  const std::string imp = Text(*q, "sync_ImpTbls");
  ImpTbls = imp.empty() ? "-" : imp;
  ExportServerInfo = Text(*q, "sync_syncactivity") == "Y";
  HaveImportByBranchFilter = q->FieldByName("sync_Brid").AsInteger() > 0;
  SplitToIntArray(Text(*q, "sync_plugins"), ",", SyncPluginArr, true, true);
}

int64_t TDC_Ptp::insup_transactions_log(int Pmode, int64_t fld_trlg_id, int64_t fld_tran_id,
                                        const std::string& fld_tran_uuid, int fld_tran_user_id,
                                        TDateTime fld_tran_datetime, int fld_tran_orgin, int fld_tran_orgin_type,
                                        OPerationMode fld_tran_type, const std::string& fld_trlg_uuid) {
  if (!JournalingOn()) return 0;
  Tconnection& c = FSenderSession.Connection();
  // An id of 0 inserts even when another mode is passed, as there is no row to update.
  const bool insert = Pmode == 1 || fld_trlg_id == 0;
  std::string trlg_uuid = fld_trlg_uuid;
  if (trlg_uuid.empty() || trlg_uuid == kNewUuid) trlg_uuid = c.RunSelect("select uuid()").ToString();
  std::string sql = insert ? "insert transactions_log set trlg_id=null," : "update transactions_log set ";
  sql += " tran_id=" + std::to_string(fld_tran_id);
  sql += " ,tran_uuid=" + SqlQuotedStr(fld_tran_uuid);
  sql += " ,tran_user_id=" + std::to_string(fld_tran_user_id);
  sql += " ,tran_datetime=" + SqlDateTimeStr(fld_tran_datetime);
  sql += " ,tran_orgin=" + std::to_string(fld_tran_orgin);
  sql += " ,tran_orgin_type=" + std::to_string(fld_tran_orgin_type);
  // Stored one higher than the enumerator: a mode with the value 0 is written as 1.
  sql += " ,tran_type=" + std::to_string(static_cast<int>(fld_tran_type) + 1);
  sql += " ,trlg_uuid=" + SqlQuotedStr(trlg_uuid);
  // Set on updates too, so a row that was inactive becomes active again and no longer blocks edits
  // in CheckTrasferdEditPer.
  sql += " ,tran_isactive='Y'";
  if (!insert) sql += " where trlg_id=" + std::to_string(fld_trlg_id);
  // The commit ends any transaction open on this connection, so earlier uncommitted changes are
  // made permanent along with the log row.
  sql += " ;commit";
  return c.ExecuteInsert(sql, insert ? 0 : fld_trlg_id);
}

// Each call adds a new row, stamped with the session's user and the server's clock; existing rows
// are left alone. The early test avoids asking for the time when journaling is off.
int64_t TDC_Ptp::Journal(OPerationMode mode, int64_t id, const std::string& uuid, int origin, int origin_type,
                         const std::string& trlg_uuid) {
  if (!JournalingOn()) return 0;
  return insup_transactions_log(1, 0, id, uuid, FSenderSession.user().UserID, FSenderSession.Connection().NowServer(),
                                origin, origin_type, mode, trlg_uuid);
}

int64_t TDC_Ptp::AddBillToTransactions_log(OPerationMode Amode, int /*ABill_Orgin*/, int64_t ABill_id,
                                           const std::string& ABill_uuid, int ABillType_id,
                                           const std::string& fld_trlg_uuid, bool IsPos) {
  // The origin depends on IsPos alone; the origin passed by the caller is ignored.
  return Journal(Amode, ABill_id, ABill_uuid, IsPos ? PtpOriginPosBill : PtpOriginBill, ABillType_id, fld_trlg_uuid);
}

int64_t TDC_Ptp::AddBnToTransactions_log(OPerationMode Amode, int /*ABn_orgin*/, int /*ABn_orgin2*/, int64_t ABn_id,
                                         const std::string& ABn_uuid, int ABn_typeid,
                                         const std::string& fld_trlg_uuid) {
  return Journal(Amode, ABn_id, ABn_uuid, PtpOriginBond, ABn_typeid, fld_trlg_uuid);
}

void TDC_Ptp::AddBnArrToTransactions_log(const IntArray& ABn_ids) {
  if (!JournalingOn()) return;
  Tconnection& c = FSenderSession.Connection();
  for (int32_t id : ABn_ids) {
    auto q = c.CreateQuery();
    q->SQL().Add("select Bn_Id, bn_uuid, Bond_Type_ID, Bn_Orgin2, Bn_OrginId from acc_bonds where Bn_Id=" +
                 std::to_string(id));
    q->Open();
    // An id without a voucher is skipped and the rest of the list still gets logged.
    if (q->Eof()) continue;
    const int64_t origin_id = q->FieldByName("Bn_OrginId").AsInteger();
    // A voucher made from a bill travels with its bill.
    if (q->FieldByName("Bn_Orgin2").AsInteger() == 65 && origin_id > 0) {
      const std::string uuid = c.RunSelect("select bill_uuid from bill where bill_id=" + std::to_string(origin_id), "")
                                   .ToString();
      const int type = c.RunSelect("select Bill_Type_ID from bill where bill_id=" + std::to_string(origin_id), 0)
                           .ToInt64();
      // For example, voucher 40 with Bn_Orgin2 65 and Bn_OrginId 12 logs an edit of bill 12 and
      // nothing for itself; with Bn_OrginId 0 it would be logged as a voucher. Two vouchers of one
      // bill log that bill twice.
      Journal(Myedit, origin_id, uuid, PtpOriginBill, type, kNewUuid);
      continue;
    }
    Journal(Myedit, id, Text(*q, "bn_uuid"), PtpOriginBond, q->FieldByName("Bond_Type_ID").AsInteger(), kNewUuid);
  }
}

int64_t TDC_Ptp::AddPaperToTransactions_log(OPerationMode Amode, int /*Apn_orgin*/, int64_t Apn_id,
                                            const std::string& Apn_uuid, int Apapertype,
                                            const std::string& fld_trlg_uuid) {
  return Journal(Amode, Apn_id, Apn_uuid, PtpOriginPaperNote, Apapertype, fld_trlg_uuid);
}

int64_t TDC_Ptp::AddPaymentCondtionToTransactions_log(OPerationMode Amode, int64_t Apc_id,
                                                      const std::string& fld_trlg_uuid, const std::string& Apc_uuid) {
  return Journal(Amode, Apc_id, Apc_uuid, PtpOriginPaymentCondition, 0, fld_trlg_uuid);
}

constexpr int kTermTransferredToBranches = 11401;

// Gives true or throws, never false. ATransType is compared with tran_orgin, so it must be an
// origin number such as PtpOriginBill and not a document type id.
bool TDC_Ptp::CheckTrasferdEditPer(int64_t ATransId, int ATransType) {
  if (!JournalingOn() || ATransId <= 0) return true;
  // One inactive row is enough to refuse the edit, even if newer active rows exist for the same
  // record.
  const Variant sent = FSenderSession.Connection().RunSelect(
      "select trlg_id from transactions_log where tran_orgin=" + std::to_string(ATransType) +
          " and tran_id=" + std::to_string(ATransId) + " and tran_isactive='N' limit 1",
      0);
  if (sent.ToInt64() > 0)
    throw EAccountException::CreateTerm(kTermTransferredToBranches, 1405);
  return true;
}

bool TDC_Ptp::CheckRunSync() {
  // The synchronisation program runs beside the server service; a replication or report
  // database is no company of its own to synchronise.
  return JournalingOn() && !FSenderSession.Options().IsClosedFile && !FSenderSession.UseAlternateServer &&
         FSenderSession.IsLocalServerService() && !FSenderSession.CompanyIsReportDb();
}

// Gives an empty text when the sync table has no row with id 1.
std::string TDC_Ptp::GetMainServer() {
  return FSenderSession.Connection().RunSelect("select sync_uuid from sync where sync_id=1", "").ToString();
}

}  // namespace quenda
