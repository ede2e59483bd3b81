// Deletes of the rows that belong to one bill besides its lines: payments, delivery record,
// additional money moves, packing list and attachments (attachment_deletes.h). Each routine
// deletes only its own rows; the order of a bill's delete is the caller's. Routines with SqlOnly hand back their statement
// (ending in ";") without running it, so the caller can gather one script.
#pragma once

#include <string>

#include "stock/writers/attachment_deletes.h"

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

}  // namespace quenda
