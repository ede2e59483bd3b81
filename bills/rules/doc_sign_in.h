// TDC_DocSignIn: the sign-off rows of documents that users must sign in a configured order
// (user_sign_type holds the chains, user_sign one row per pending or given sign-off). A new
// document gets a pending row for the first signer of its chain; a document whose sign-off was
// given may not be deleted; deleting a document removes its rows. Kinds: 1 general vouchers,
// 3 bills. Signing itself happens outside this program.
//
// What callers may rely on: every value reaches SQL as a number or a date literal; the rows are
// written on the session's company connection, inside the caller's transaction when it has one.
#pragma once

#include "common/datetime.h"

namespace quenda {

class Tu_session;

class TDC_DocSignIn {
 public:
  inline static constexpr int kVoucherSign = 1;
  inline static constexpr int kBillSign = 3;

  // A pending row for the first signer at or after position UserOrder among the users of the
  // branch or of all branches; stored with position UserOrder. Nothing without a chain.
  static void CheckDocSignIn(Tu_session& session, int Br_Id, int sign_type, int sign_typeid, int OrginId,
                             int OrgintId, int UserOrder, TDateTime docdate, TDateTime doctime, int PreLevel);
  // Announces the chain read CheckDocSignIn will make in the open transaction, so that it rides
  // with an earlier round trip (Tconnection::AnnounceKept).
  static void AnnounceChain(Tu_session& session, int Br_Id, int sign_type, int sign_typeid, int UserOrder);
  static void InsertSginIn(Tu_session& session, int fld_user_sign_id, int fld_user_sign_type,
                           int fld_user_sign_typeid, int fld_sign_orgin_id, int fld_user_sign_order,
                           TDateTime fld_sign_date, TDateTime fld_sign_time, int fld_user_id, bool fld_isAudit,
                           int fld_sign_orgin_tid, int fld_sign_PreLevel);
  // True when the document has a given sign-off; otherwise, unless IsJustCheck, its pending
  // rows are deleted.
  static bool checkSignExist(Tu_session& session, int sign_type, int sign_orgin_typeid, int sign_orgin_id,
                             bool IsJustCheck);
  // The document's rows; only those at UserOrder when it is not 0.
  static void DeleteDocSignIn(Tu_session& session, int sign_type, int sign_typeid, int OrginId, int UserOrder);
};

}  // namespace quenda
