// The change journal of branch synchronisation as the writers use it: one entry per changed
// record (origin 5 item, 7 client, 10 specification value, 11 specification, 12 payment
// condition, 15 custom-field definition, 17 client points), and the three helpers that journal
// an item, a client or a payment condition by id.
//
// WriteJournalEntry is the one call into the journal; the helpers and writers never touch the
// journal table themselves.
#pragma once

#include <cstdint>
#include <string>

#include "core/types/operation_mode.h"

namespace quenda {

class Tu_session;

struct TJournalEntry {
  int64_t tran_id = 0;
  std::string tran_uuid;
  int orgin = 0;
  int orgin_type = 0;
  OPerationMode type = MyInsert;
  std::string trlg_uuid = "getnewuuid";  // a new journal uuid when empty or "getnewuuid"
};

// Adds a new journal row for the entry, stamped with the session user and the server time
// (journal type = operation + 1); answers its id. Writes nothing and answers 0 while the
// company journals nothing (branch synchronisation off or no sync card).
int64_t WriteJournalEntry(Tu_session& session, const TJournalEntry& entry);

// Journal an item, client or payment-condition change. Nothing happens for id 0 or without
// AddToPtpLog; an empty record uuid is read from the record's table.
void LogMaterialTransaction(Tu_session& session, int64_t id, OPerationMode operation,
                            const std::string& TransActionLogUuid, bool AddToPtpLog,
                            const std::string& uuid = "");
void LogClientTransaction(Tu_session& session, int64_t id, OPerationMode operation,
                          const std::string& TransActionLogUuid, bool AddToPtpLog,
                          const std::string& uuid = "");
void LogPaymentConditionTransaction(Tu_session& session, int64_t id, OPerationMode operation,
                                    const std::string& TransActionLogUuid, bool AddToPtpLog,
                                    const std::string& uuid = "");

}  // namespace quenda
