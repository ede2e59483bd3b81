// Deletes of the rows that belong to one bill besides its lines: payments, delivery record,
// additional money moves, packing list and attachments. Each routine deletes only its own rows;
// the order of a bill's delete is the caller's. Routines with SqlOnly hand back their statement
// (ending in ";") without running it, so the caller can gather one script.
#pragma once

#include <string>

namespace quenda {

class Tu_session;

void DeleteBillPayments(Tu_session& session, int bill_id);
void GetDeletePosBillPaymentsSql(int bill_id, std::string& sql);
void DeleteBillDelivery(Tu_session& session, int bill_id, bool SqlOnly, std::string& sql);
void DeletePosBillDelivery(Tu_session& session, int bill_id, bool SqlOnly, std::string& sql);
void DeletePosBillAddMMDetails(Tu_session& session, int bill_id, bool SqlOnly, std::string& sql);

// With a packing-list id, deletes it with its rows; with 0, the bill's own list, and false
// when the bill has none. True otherwise.
bool DeletePackingList(Tu_session& session, int packing_list_id, int bill_id);

// The attachment store lives with the master data above this library; it registers how
// attachments are deleted (rows chosen by att_id, else by origin and the extra references
// that are not 0, with their stored files).
class TAttachmentsDeleter {
 public:
  virtual ~TAttachmentsDeleter() = default;
  virtual bool Del_Attachments(Tu_session& session, int att_id, int Att_Orgin, int Att_Orginid, int att_extref1,
                               int att_extref2, bool AddToPtpLog, const std::string& TransActionLogUuid) = 0;
};
// Process-wide; none (the default) makes DeleteAttachments answer false.
void SetAttachmentsDeleter(TAttachmentsDeleter* deleter);

bool DeleteAttachments(Tu_session& session, int att_id, int Att_Orgin, int Att_Orginid, int att_extref1,
                       int att_extref2, bool AddToPtpLog, const std::string& TransActionLogUuid = "getnewuuid");

}  // namespace quenda
