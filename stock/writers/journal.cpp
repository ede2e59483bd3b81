/*
 * Turns a changed record into an entry of the synchronisation journal. The three public helpers
 * differ only in their origin number and in the select that finds the record's uuid; they share
 * one routine that filters, completes the uuid and hands the entry on. User and time are added at
 * the last step, so callers do not supply them.
 */
#include "stock/writers/journal.h"

#include "core/db/connection.h"
#include "session/sync/ptp.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "core/db/row_statement.h"

namespace quenda {

int64_t WriteJournalEntry(Tu_session& session, const TJournalEntry& entry) {
  TDC_Ptp journal(session);
  // The options are loaded on this fresh object before it is asked to write.
  journal.GetPtpOptions();
  return journal.insup_transactions_log(1, 0, entry.tran_id, entry.tran_uuid, session.user().UserID,
                                        session.Connection().NowServer(), entry.orgin, entry.orgin_type, entry.type,
                                        entry.trlg_uuid);
}

namespace {

void LogRecord(Tu_session& session, int64_t id, OPerationMode operation, const std::string& log_uuid,
               bool add, std::string uuid, int orgin, const std::string& uuid_select) {
  if (id == 0 || !add) return;
  // Needs the record to be still in its table; otherwise the lookup falls back to an empty uuid. A
  // caller that journals a deletion after the row is gone should therefore pass the uuid itself.
  if (uuid.empty()) uuid = session.Connection().RunSelect(uuid_select + SqlInt(id), Variant("")).AsString();
  WriteJournalEntry(session, {id, uuid, orgin, 0, operation, log_uuid});
}

}  // namespace

void LogMaterialTransaction(Tu_session& session, int64_t id, OPerationMode operation,
                            const std::string& TransActionLogUuid, bool AddToPtpLog, const std::string& uuid) {
  // The select must end at the equals sign, because the id is appended to it.
  LogRecord(session, id, operation, TransActionLogUuid, AddToPtpLog, uuid, 5,
            "select material_uuid from material where Material_id=");
}

void LogClientTransaction(Tu_session& session, int64_t id, OPerationMode operation,
                          const std::string& TransActionLogUuid, bool AddToPtpLog, const std::string& uuid) {
  LogRecord(session, id, operation, TransActionLogUuid, AddToPtpLog, uuid, 7,
            "select client_uuid from client where Client_ID=");
}

void LogPaymentConditionTransaction(Tu_session& session, int64_t id, OPerationMode operation,
                                    const std::string& TransActionLogUuid, bool AddToPtpLog,
                                    const std::string& uuid) {
  LogRecord(session, id, operation, TransActionLogUuid, AddToPtpLog, uuid, 12,
            "select pc_uuid from payment_conditions where pc_id=");
}

}  // namespace quenda
