/*
 * Each writer here decides between insert and update, fills one TRowStatement, runs it on the
 * session's connection and answers the row's id. Purchase requests and payment conditions first
 * look for a stored row, so a call meant as an insert can end as an update, and some inputs write
 * no row and answer 0. Where a journal line or voucher follows, it comes after the row, because it
 * needs the row's id and final uuid.
 */
#include "stock/writers/document_writers.h"

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/writers/journal.h"
#include "core/db/row_statement.h"
#include "stock/writers/sync_ids.h"
#include "stock/writers/voucher_deletes.h"

namespace quenda {

// Merges by reading the user's matching row and writing back the sum. The user comes from the
// session, so one user's request is never added to another's.
int64_t insup_required_mat(Tu_session& session, int Pmode, int64_t id, const TRequiredMat& r) {
  Tconnection& c = session.Connection();
  const int64_t user = session.user().UserID;
  auto q = c.CreateQuery();
  SqlLines& sql = q->SQL();
  sql.Add("select");
  sql.Add("rm_id,rm_unit_id,rm_amount");
  sql.Add("from ");
  sql.Add("required_mat ");
  sql.Add("where  rm_mat_id=" + SqlInt(r.mat_id));
  // Store 0 in a stored row stands for any store, and branch 0 likewise. A request for store 3
  // matches rows of store 3 or 0, while a request for store 0 matches only rows of store 0.
  sql.Add("and  ((rm_str_id=" + SqlInt(r.str_id) + ") or (rm_str_id=0))");
  sql.Add("and  ((rm_br_id=" + SqlInt(r.br_id) + ") or (rm_br_id=0))");
  sql.Add("and rm_user_id=" + SqlInt(user));
  sql.Add("and rm_colorid=" + SqlInt(r.colorid));
  sql.Add("and rm_sizeid=" + SqlInt(r.sizeid));
  sql.Add("and rm_Sourceid=" + SqlInt(r.sourceid));
  sql.Add("and rm_percentid=" + SqlInt(r.percentid));
  q->Open();
  double amount = r.amount;
  if (!q->IsEmpty()) {
    const int64_t found = q->FieldByName("rm_id").AsLargeInt();
    // With a matching row, a zero request touches the date and leaves amount, unit and store
    // alone. The answer is 0 even though the row exists, so callers cannot take 0 to mean that no
    // request is stored.
    if (r.amount == 0) {
      c.RunCommand("update required_mat set rm_date =curdate() where rm_id=" + SqlInt(found));
      return 0;
    }
    amount += q->FieldByName("rm_amount").AsFloat();
    // The row found overrides the caller's mode and id. The update then writes the request's own
    // store and branch, so a matched row of store 0 becomes one of the requested store.
    Pmode = 2;
    id = found;
  }
  // Tests the sum, not the request: a stored 5 with a request of -2 is saved as 3, while -7 would
  // give -2 and leaves the stored 5 untouched. A sum of exactly 0 is still written. With no
  // matching row, any negative request stops here.
  if (amount < 0) return 0;
  const bool update = Pmode != 1 && id != 0;
  TRowStatement st = update ? TRowStatement::Update("required_mat", "rm_id", id)
                            : TRowStatement::Insert("required_mat", "rm_id");
  st.SetInt("rm_mat_id", r.mat_id)
      .SetInt("rm_unit_id", r.unit_id)
      .SetInt("rm_str_id", r.str_id)
      .SetInt("rm_br_id", r.br_id)
      .SetFloat("rm_amount", amount)
      .Set("rm_date", "curdate()")
      .SetInt("rm_user_id", user)
      .SetInt("rm_colorid", r.colorid)
      .SetInt("rm_sizeid", r.sizeid)
      .SetInt("rm_Sourceid", r.sourceid)
      .SetInt("rm_percentid", r.percentid);
  return st.Run(c);
}

int64_t insup_client_points(Tu_session& session, bool IsUpdate, int64_t id, TClientPoints r,
                            const std::string& TransActionLogUuid) {
  Tconnection& c = session.Connection();
  // The uuid is fixed in the local copy first, so the row and its journal line name the same one.
  if (IsNewUuid(r.cp_uuid)) r.cp_uuid = NewServerUuid(c);
  if (!IsUpdate) id = 0;
  TRowStatement st = IsUpdate ? TRowStatement::Update("client_points", "Client_PointId", id)
                              : TRowStatement::Insert("client_points", "Client_PointId");
  st.SetInt("Client_Id", r.Client_Id)
      .SetInt("cp_origin_id", r.cp_origin_id)
      .SetInt("Bill_detail_Id", r.Bill_detail_Id)
      .SetInt("Material_id", r.Material_id)
      .SetFloat("Point_Num", r.Point_Num)
      .SetInt("cp_origin", r.cp_origin)
      .SetInt("cp_brid", r.cp_brid)
      .Set("cp_date", SqlDateStr(r.cp_date))
      .SetUuid("cp_uuid", r.cp_uuid);
  id = st.Run(c);
  // Points of other origins are saved without a journal line from this writer.
  if (r.cp_origin == 4)
    WriteJournalEntry(session, {id, r.cp_uuid, 17, 0, IsUpdate ? Myedit : MyInsert, TransActionLogUuid});
  return id;
}

int64_t insup_paper_notetype(Tu_session& session, int Pmode, int64_t id, const TPaperNoteType& r,
                             const std::string& uuid) {
  // An update needs both a mode other than 1 and an id; with id 0 the type is inserted whatever
  // the mode.
  const bool update = Pmode != 1 && id != 0;
  TRowStatement st = update ? TRowStatement::Update("paper_notetype", "pnt_id", id)
                            : TRowStatement::Insert("paper_notetype", "pnt_id");
  st.SetText("pnt_name", r.pnt_name)
      .SetText("pnt_ename", r.pnt_ename)
      .SetInt("pnt_recacc", r.pnt_recacc)
      .SetInt("pnt_payacc", r.pnt_payacc)
      .SetText("pnt_menu", r.pnt_menu)
      .SetText("pnt_emenu", r.pnt_emenu)
      .SetText("pnt_genbn", r.pnt_genbn)
      .SetInt("pnt_type", r.pnt_type)
      .SetInt("pnt_comacc", r.pnt_comacc)
      .SetInt("pnt_acomacc", r.pnt_acomacc)
      .SetInt("pnt_defcurid", r.pnt_defcurid)
      .SetInt("pnt_bntypeid", r.pnt_bntypeid)
      .SetInt("pnt_defbankid", r.pnt_defbankid)
      .SetText("pnt_autocollect", r.pnt_autocollect)
      .SetInt("pnt_DefPerlevel", r.pnt_DefPerlevel)
      .SetText("pnt_Optypes", r.pnt_Optypes)
      .SetText("Pnt_specialBanklist", r.Pnt_specialBanklist)
      .SetText("Pnt_specialSourceBanklist", r.Pnt_specialSourceBanklist)
      .SetText("pnt_customfields", r.pnt_customfields)
      .SetUuid("paper_notetype_uuid", uuid);
  return st.Run(session.Connection());
}

int64_t insup_paper_operationType(Tu_session& session, int mode, int64_t id, const TPaperOperationType& r) {
  // Mode 2 with id 0 also inserts, but the uuid condition below looks at the mode alone, so such a
  // row is written without Pnop_uuid.
  const bool insert = mode == 1 || id == 0;
  TRowStatement st = insert ? TRowStatement::Insert("paper_operationType", "Pnop_id")
                            : TRowStatement::Update("paper_operationType", "Pnop_id", id);
  st.SetText("Pnop_name", r.Pnop_name)
      .SetText("Pnop_ename", r.Pnop_ename)
      .SetInt("Pnop_direction", r.Pnop_direction)
      .SetYN("Pnop_InitialOP", r.Pnop_InitialOP)
      .SetYN("Pnop_FinalOP", r.Pnop_FinalOP)
      .SetYN("Pnop_divisible", r.Pnop_divisible)
      .SetText("Pnop_AvilabelAfterPnops", r.Pnop_AvilabelAfterPnops)
      .SetInt("Pnop_FAccId", r.Pnop_FAccId)
      .SetInt("Pnop_FAccType", r.Pnop_FAccType)
      .SetInt("Pnop_SAccId", r.Pnop_SAccId)
      .SetInt("Pnop_SAccType", r.Pnop_SAccType)
      .SetYN("Pnop_Calccommision", r.Pnop_Calccommision)
      .SetInt("Pnop_BnTypeId", r.Pnop_BnTypeId)
      .SetIf(mode == 1, "Pnop_uuid", SqlUntrimmedText(r.Pnop_uuid));
  return st.Run(session.Connection());
}

}  // namespace quenda

namespace quenda {

// Count, maturity date and client are needed together: 3 instalments with a date but client 0 are
// no terms. Origin 3 passes whatever the other fields hold. The writer below deletes a stored
// condition when this answers false, so tightening the test would also remove rows on their next
// save.
bool PaymentConditionHasTerms(const TPaymentCondition& r) {
  return (r.pc_count != 0 && r.pc_MaturityDate.Value() != 0 && r.pc_Clientid != 0) || r.pc_Orgin == 3;
}

int64_t insup_payment_conditions(Tu_session& session, int64_t id, TPaymentCondition r,
                                 const std::string& TransActionLogUuid, const TPaymentConditionVoucher& voucher) {
  Tconnection& c = session.Connection();
  // Lets a caller that knows only the document save repeatedly without adding a second condition.
  if (id == 0) {
    id = c.RunSelect("select pc_id from payment_conditions where pc_Orgin=" + SqlInt(r.pc_Orgin) +
                         " and pc_Orginid=" + SqlInt(r.pc_Orginid),
                     Variant(0))
             .AsInt64();
  }
  // Comes after the lookup, so clearing a document's terms also removes a condition the caller
  // gave no id for. When none is stored, nothing is deleted and the answer is still 0.
  if (!PaymentConditionHasTerms(r)) {
    if (id != 0) DeletePaymentCondition(session, id, r.pc_Orgin, r.pc_Orginid, "getnewuuid");
    return 0;
  }
  // Decided only now, since the lookup may have turned id 0 into a stored row's id.
  const bool insert = id == 0;
  if (insert && IsNewUuid(r.pc_uuid)) r.pc_uuid = NewServerUuid(c);
  // pc_stat is set on insert alone, so saving the terms again does not reset a status that has
  // moved on since.
  TRowStatement st = insert ? TRowStatement::Insert("payment_conditions", "pc_id")
                            : TRowStatement::Update("payment_conditions", "pc_id", id);
  st.SetInt("pc_Orgin", r.pc_Orgin)
      .SetInt("pc_Orginid", r.pc_Orginid)
      .SetFloat("pc_value", r.pc_value)
      .Set("pc_MaturityDate", SqlDateStr(r.pc_MaturityDate))
      .Set("pc_CreateDate", SqlDateStr(r.pc_CreateDate))
      .Set("pc_Date", SqlDateStr(r.pc_Date))
      .SetInt("pc_type", r.pc_type)
      .SetInt("pc_count", r.pc_count)
      .SetInt("pc_datetype", r.pc_datetype)
      .SetText("pc_disdayscount", r.pc_disdayscount)
      .SetText("pc_disper", r.pc_disper)
      .SetText("pc_disval", r.pc_disval)
      .SetText("pc_note", r.pc_note)
      .SetIf(insert, "pc_stat", SqlInt(r.pc_stat))
      .SetInt("pc_Clientid", r.pc_Clientid)
      .SetInt("pc_raccid", r.pc_raccid)
      .SetInt("pc_ccid", r.pc_ccid)
      .SetInt("pc_Client_accid", r.pc_Client_accid)
      .SetInt("pc_per_level", r.pc_per_level)
      .SetInt("pc_brid", r.pc_brid)
      .SetInt("pc_uid", r.pc_uid)
      .SetInt("pc_Cur_id", r.pc_Cur_id)
      .SetFloat("pc_Cur_equal", r.pc_Cur_equal)
      .SetInt("pc_Bnid", r.pc_Bnid)
      .SetInt("pc_accid", r.pc_accid)
      .SetUuid("pc_uuid", r.pc_uuid);
  id = st.Run(c);
  if (id >= 1 && r.pc_Orgin == 3) {
    // An update may arrive without a real uuid; the stored one is read back because both the
    // voucher and the journal line below are given it.
    if (!insert && IsNewUuid(r.pc_uuid))
      r.pc_uuid = c.RunSelect("select pc_uuid from payment_conditions where pc_id=" + SqlInt(id), Variant("")).AsString();
    // The voucher is saved before the condition is journaled, and only for origin 3:
    // GenerateVoucher has no effect on a bill's condition.
    if (voucher.GenerateVoucher) SavePaymentConditionVoucher(session, id, r, voucher);
    LogPaymentConditionTransaction(session, id, insert ? MyInsert : Myedit, TransActionLogUuid, true, r.pc_uuid);
  }
  return id;
}

}  // namespace quenda
