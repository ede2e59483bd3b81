/*
 * Picks the table names of a bill source, looks up the bills tied to an account and appends store
 * filters to a statement whose condition the caller has already opened, since each fragment starts
 * with "and".
 */
#include "reports/bills/bill_source_p.h"

#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/sql_lines.h"
#include "helpers/functions/sql_pieces.h"
#include "reports/framework/report_sql.h"
#include "session/base/session.h"
#include "stock/service/stor_functions.h"

namespace quenda {

TBillSourceTables BillSourceTables(Tu_session& session, int source) {
  // Each value other than 1 gets the ordinary tables; both returns fill the struct in its B, D, P,
  // T, V order.
  if (source != 1) return {"Bill", "Bill_detail", "bill_paymentsdet", "add_tb", "bill_delivery"};
  const TDc_StorFunctions& s = StorFunctions(session);
  return {s.GetPOsBilltblName(true), s.GetPOsBillDettblName(true), s.GetPOsPaymentDettblName(true),
          s.GetPOsAddTbName(true), s.GetPosBillDeliveryTbName(true)};
}

std::string AccountBillIds(Tu_session& session, int account) {
  constexpr int kVoucherOfBill = 65;
  const std::string ids =
      session.Connection()
          .RunSelect("SELECT  ifnull(GROUP_CONCAT(DISTINCT(acc_bonds.Bn_OrginId) ),'-1')  FROM  acc_moneymoves  "
                     "INNER JOIN acc_bonds ON acc_moneymoves.MM_Bn_Id = acc_bonds.Bn_Id where acc_bonds.Bn_Orgin2=" +
                         std::to_string(kVoucherOfBill) + " and  acc_moneymoves.MM_Acc_Id=" + std::to_string(account),
                     Variant("-1"))
          .ToString();
  // The list is rebuilt from its integers before it reaches SQL.
  const IntArray parsed = ParseIdList(ids);
  // The text is never empty, because "in ()" is not valid SQL.
  return parsed.empty() ? "-1" : IntsToCommaText(parsed);
}

void AddLineStoreConditions(SqlLines& sql, const std::string& D, int store, int fromStore, int toStore) {
  if (store) {
    // The outer parentheses hold the "or" inside this filter; without them it would also bypass
    // the conditions before it.
    sql.Add("and ((" + D + ".Store_From_ID=" + std::to_string(store) + ")");
    sql.Add("or (" + D + ".Store_To_ID=" + std::to_string(store) + "))");
  }
  // The three filters are independent, so a line must pass each one that is set.
  if (fromStore) sql.Add("and (" + D + ".Store_From_ID=" + std::to_string(fromStore) + ")");
  if (toStore) {
    sql.Add("and ((" + D + ".Store_To_ID=" + std::to_string(toStore) + ")");
    sql.Add("or (" + D + ".bd_delvtostor=" + std::to_string(toStore) + "))");
  }
}

}  // namespace quenda
