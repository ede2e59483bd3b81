/*
 * Builds delete statements keyed by a bill's id, or by a packing list's, and runs them on the
 * session's connection or hands their text to the caller. Only the packing list spans several
 * tables, which are cleared in one call.
 */
#include "stock/posting/bill_side_deletes.h"

#include "core/db/connection.h"
#include "session/base/session.h"
#include "stock/pricing/stor_pricing.h"

namespace quenda {
namespace {

// The text is assigned, not appended, and on the running path too, so a caller gathering a script
// has to collect it after each call.
void RunOrHand(Tu_session& session, const std::string& statement, bool SqlOnly, std::string& sql) {
  sql = statement;
  if (!SqlOnly) session.Connection().RunCommand(sql);
}

}  // namespace

void DeleteBillPayments(Tu_session& session, int bill_id) {
  session.Connection().RunCommand("delete from bill_paymentsdet where bp_bill_id=" + std::to_string(bill_id));
}

void GetDeletePosBillPaymentsSql(int bill_id, std::string& sql) {
  sql = "delete from pos_bill_paymentsdet where bp_bill_id=" + std::to_string(bill_id) + ";";
}

void DeleteBillDelivery(Tu_session& session, int bill_id, bool SqlOnly, std::string& sql) {
  RunOrHand(session, "delete from bill_Delivery where bdel_Billid=" + std::to_string(bill_id) + ";", SqlOnly, sql);
}

void DeletePosBillDelivery(Tu_session& session, int bill_id, bool SqlOnly, std::string& sql) {
  RunOrHand(session, "delete from pos_bill_Delivery where bdel_Billid=" + std::to_string(bill_id) + ";", SqlOnly,
            sql);
}

void DeletePosBillAddMMDetails(Tu_session& session, int bill_id, bool SqlOnly, std::string& sql) {
  RunOrHand(session, "delete from pos_bill_addmmdetails where bamm_bill_id=" + std::to_string(bill_id) + ";", SqlOnly,
            sql);
}

// A given list id wins; bill_id serves only to look the list up when that id is 0.
bool DeletePackingList(Tu_session& session, int packing_list_id, int bill_id) {
  if (packing_list_id == 0 && bill_id != 0) {
    packing_list_id = TDc_StorPricing(session).get_pack_list(bill_id);
    if (packing_list_id == 0) return false;
  }
  // Reached with 0 only when both ids are 0: nothing is deleted and the answer is still true.
  if (packing_list_id == 0) return true;
  const std::string id = std::to_string(packing_list_id);
  // The links go by list id, so those of other bills on the same list are deleted too.
  session.Connection().RunCommand(std::vector<std::string>{"delete from packing_list_details where plid=" + id + ";",
                                                           "delete from packing_list_bills where pl_id=" + id + ";",
                                                           "delete from packing_list where pl_id=" + id + ";"});
  return true;
}

}  // namespace quenda
