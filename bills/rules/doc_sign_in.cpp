/*
 * Builds the SQL that finds, writes, tests and removes user_sign rows, and runs it on the
 * session's connection. CheckDocSignIn looks up one signer with ChainSql and passes the user to
 * InsertSginIn, which stores the row as pending. checkSignExist looks for a given sign-off and,
 * finding none, may go on to DeleteDocSignIn, so what reads like a question can change data.
 * Nothing is held between calls; AnnounceChain is useful only before CheckDocSignIn and with the
 * same arguments.
 */
#include "bills/rules/doc_sign_in.h"

#include <memory>
#include <string>
#include <vector>

#include "bills/rules/rules_sql_p.h"
#include "core/db/connection.h"
#include "core/db/dataset.h"
#include "core/db/query.h"
#include "session/base/session.h"

namespace quenda {

using rules_sql::I;

namespace {

// These are the tables ChainSql reads, handed over with both the announced and the kept read; a
// table added to that query belongs here too.
const std::vector<std::string> kChainTables = {"user_sign_type", "user_permissions"};

// Picks the lowest position at or after UserOrder: with signers at 1, 3 and 4, asking for 2 yields
// the one at 3. The inner join drops signers without a permissions row for the branch or for
// branch 0.
std::string ChainSql(int Br_Id, int sign_type, int sign_typeid, int UserOrder) {
  return "select sign_id,user_id from user_sign_type inner join user_permissions on "
         "user_permissions.User_Permissions_ID=user_sign_type.user_id and (user_brid in (" +
         I(Br_Id) + "," + "0" + ")) where sign_type=" + I(sign_type) + " and sign_orgin_typeid=" + I(sign_typeid) +
         " and user_order>=" + I(UserOrder) + " order by user_order limit 1";
}

}  // namespace

void TDC_DocSignIn::AnnounceChain(Tu_session& session, int Br_Id, int sign_type, int sign_typeid, int UserOrder) {
  session.Connection().AnnounceKept(ChainSql(Br_Id, sign_type, sign_typeid, UserOrder), kChainTables);
}

void TDC_DocSignIn::CheckDocSignIn(Tu_session& session, int Br_Id, int sign_type, int sign_typeid, int OrginId,
                                   int OrgintId, int UserOrder, TDateTime docdate, TDateTime doctime, int PreLevel) {
  // Asked more than once in a save: kept for the save's transaction (an administrator may
  // change the chain from another workstation at any time).
  TClientDataSet q;
  session.Connection().OpenKept(ChainSql(Br_Id, sign_type, sign_typeid, UserOrder), kChainTables, q, true);
  if (q.IsEmpty()) return;
  // The leading 0 becomes SQL null in InsertSginIn, and false stores 'N', a sign-off still to be
  // given.
  InsertSginIn(session, 0, sign_type, sign_typeid, OrginId, UserOrder, docdate, doctime,
               q.FieldByName("user_id").AsInteger(), false, OrgintId, PreLevel);
}

void TDC_DocSignIn::InsertSginIn(Tu_session& session, int fld_user_sign_id, int fld_user_sign_type,
                                 int fld_user_sign_typeid, int fld_sign_orgin_id, int fld_user_sign_order,
                                 TDateTime fld_sign_date, TDateTime fld_sign_time, int fld_user_id, bool fld_isAudit,
                                 int fld_sign_orgin_tid, int fld_sign_PreLevel) {
  const std::string sql =
      "INSERT INTO user_sign (user_sign_id,user_sign_type,user_sign_typeid,sign_orgin_id,user_sign_order,sign_date,"
      "sign_time,user_id,user_sign_isAudit,sign_orgin_tid,sign_PreLevel) VALUES ( " +
      (fld_user_sign_id == 0 ? std::string("null") : I(fld_user_sign_id)) + "," +
      I(fld_user_sign_type) + "," + I(fld_user_sign_typeid) + "," + I(fld_sign_orgin_id) +
      "," + I(fld_user_sign_order) + "," + SqlDateStr(fld_sign_date) + "," + SqlTimeStr(fld_sign_time) + "," +
      I(fld_user_id) + "," + (fld_isAudit ? "'Y'" : "'N'") + "," + I(fld_sign_orgin_tid) + "," +
      I(fld_sign_PreLevel) + ")";
  session.Connection().ExecuteInsert(sql);
}

bool TDC_DocSignIn::checkSignExist(Tu_session& session, int sign_type, int sign_orgin_typeid, int sign_orgin_id,
                                   bool IsJustCheck) {
  // Only rows marked 'Y' count; the default 0 stands for no such row.
  const int64_t found = session.Connection()
                        .RunSelect("select user_sign_id from user_sign where user_sign_type=" + I(sign_type) +
                                       " and user_sign_typeid=" + I(sign_orgin_typeid) +
                                       "  and sign_orgin_id=" + I(sign_orgin_id) +
                                       " and user_sign_isAudit=" + "'Y'" + " ",
                                   0)
                        .ToInt64(0);
  if (found != 0) return true;
  // The final 0 removes the rows at all positions; the query above has just found none marked 'Y'
  // among them.
  if (!IsJustCheck) DeleteDocSignIn(session, sign_type, sign_orgin_typeid, sign_orgin_id, 0);
  return false;
}

void TDC_DocSignIn::DeleteDocSignIn(Tu_session& session, int sign_type, int sign_typeid, int OrginId, int UserOrder) {
  std::string sql = "delete from user_sign where user_sign_type=" + I(sign_type) +
                    " and user_sign_typeid=" + I(sign_typeid) + " and sign_orgin_id=" + I(OrginId);
  if (UserOrder != 0) sql += " and user_sign_order= " + I(UserOrder);
  session.Connection().execute_script(sql);
}

}  // namespace quenda
