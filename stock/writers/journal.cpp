#include "stock/writers/journal.h"

#include "agent/common/numbers.h"
#include "core/db/connection.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/writers/row_statement.h"

namespace quenda {

namespace {

// Journaling is on while branch synchronisation is enabled and this server has a sync card.
bool JournalingOn(Tu_session& session) {
  TBC_Options& o = session.Options();
  return o.GetOption("ptp_enabled", "0") == "1" && StrToIntSafe(o.GetOption("ptp_syncid", "0"), 0) > 0;
}

}  // namespace

int64_t WriteJournalEntry(Tu_session& session, const TJournalEntry& entry) {
  if (!JournalingOn(session)) return 0;
  Tconnection& c = session.Connection();
  TRowStatement st = TRowStatement::Insert("transactions_log", "trlg_id");
  st.SetInt("tran_id", entry.tran_id)
      .Set("tran_uuid", SqlUntrimmedText(entry.tran_uuid))
      .SetInt("tran_user_id", session.user().UserID)
      .Set("tran_datetime", "now()")
      .SetInt("tran_orgin", entry.orgin)
      .SetInt("tran_orgin_type", entry.orgin_type)
      .SetInt("tran_type", static_cast<int>(entry.type) + 1)
      .Set("trlg_uuid", SqlUuid(entry.trlg_uuid))
      .Set("tran_isactive", SqlYN(true));
  return st.Run(c);
}

namespace {

void LogRecord(Tu_session& session, int64_t id, OPerationMode operation, const std::string& log_uuid,
               bool add, std::string uuid, int orgin, const std::string& uuid_select) {
  if (id == 0 || !add) return;
  if (uuid.empty()) uuid = session.Connection().RunSelect(uuid_select + SqlInt(id), Variant("")).AsString();
  WriteJournalEntry(session, {id, uuid, orgin, 0, operation, log_uuid});
}

}  // namespace

void LogMaterialTransaction(Tu_session& session, int64_t id, OPerationMode operation,
                            const std::string& TransActionLogUuid, bool AddToPtpLog, const std::string& uuid) {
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
