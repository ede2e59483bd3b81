/*
 * Inserts or updates rows of master data: specification values, price change records, custom forms
 * and cost centres. Each writer picks an insert or update statement, fills its columns and returns
 * the result of running it. What surrounds the statement differs: specifications may add a journal
 * entry, price records can be skipped, and cost centres refresh the child counts of their parents
 * and extend the user's rights. Those follow-up steps use the id returned by the statement or the
 * row it stored, so they come after it.
 */
#include "stock/writers/master_writers.h"

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "admin/users/rights_growth.h"
#include "stock/writers/journal.h"
#include "core/db/row_statement.h"
#include "stock/writers/sync_ids.h"

namespace quenda {

int64_t insup_mat_specdef(Tu_session& session, bool IsUpdate, int64_t id, TMatSpecRow r, bool AddToPtpLog,
                          const std::string& TransActionLogUuid) {
  if (!IsUpdate) id = 0;
  // Settled before the statement is built, because the journal entry below reuses the same value
  // and could not know a uuid generated during the write.
  if (IsNewUuid(r.msd_uuid)) r.msd_uuid = NewServerUuid(session.Connection());
  TRowStatement st = IsUpdate ? TRowStatement::Update("mat_specdef", "msd_id", id)
                              : TRowStatement::Insert("mat_specdef", "msd_id");
  st.SetInt("msd_sectionid", r.msd_sectionid)
      .SetText("msd_name", r.msd_name)
      .SetText("msd_code", r.msd_code)
      .SetInt("msd_color", r.msd_color)
      .SetUuid("msd_uuid", r.msd_uuid)
      .SetText("msd_ename", r.msd_ename);
  id = st.Run(session.Connection());
  if (AddToPtpLog) WriteJournalEntry(session, {id, r.msd_uuid, 11, 0, IsUpdate ? Myedit : MyInsert, TransActionLogUuid});
  return id;
}

int64_t insup_mat_reprice_det(Tu_session& session, bool IsUpdate, int64_t id, const TRepriceDetail& r) {
  // Parallel to the prices array: even positions are old prices, odd ones the new price of the
  // same kind. The change test below and the caller that fills the array rely on this pairing.
  static const char* const kColumns[12] = {"mat_oldsellprice", "mat_sellprice", "mat_oldbuyprice", "mat_buyprice",
                                           "mat_oldhgprice",   "mat_hgprice",   "mat_oldgprice",   "mat_gprice",
                                           "mat_olddisprice",  "mat_disprice",  "mat_oldexpprice", "mat_expprice"};
  if (!IsUpdate) {
    id = 0;
    bool changed = false;
    // Steps through the pairs and compares exactly, without rounding. The pairs 10, 10 and 8, 9
    // count as changed because of the second one; updates skip this test and are written in any
    // case.
    for (size_t i = 0; i < 12; i += 2) changed = changed || r.prices[i] != r.prices[i + 1];
    if (!changed) return 0;
  }
  TRowStatement st = IsUpdate ? TRowStatement::Update("mat_reprice_det", "id", id)
                              : TRowStatement::Insert("mat_reprice_det", "id");
  st.SetInt("reprice_id", r.reprice_id).SetInt("mat_id", r.mat_id).SetInt("unit_id", r.unit_id);
  for (size_t i = 0; i < 12; ++i) st.SetFloat(kColumns[i], r.prices[i]);
  st.SetInt("mrd_Orgin", r.mrd_Orgin).SetInt("User_ID", session.user().UserID).Set("Create_Date", "now()");
  return st.Run(session.Connection());
}

// Works on a bare connection and needs no session, so it neither stamps a user nor writes a
// journal entry.
int64_t insup_custom_forms(Tconnection& connection, bool IsUpdate, int64_t id, const TCustomFormRow& r) {
  TRowStatement st = IsUpdate ? TRowStatement::Update("custom_forms", "fm_id", id)
                              : TRowStatement::Insert("custom_forms", "fm_id", id);
  st.SetInt("fm_langid", r.fm_langid)
      .SetText("fm_name", r.fm_name)
      .SetText("fm_ename", r.fm_ename)
      .SetText("fm_tbname", r.fm_tbname)
      .SetYN("fm_iscard", r.fm_iscard)
      .SetYN("fm_canshow", r.fm_canshow)
      .SetInt("fm_packageid", r.fm_packageid)
      .SetInt("fm_orderid", r.fm_orderid)
      .SetText("fm_menuname", r.fm_menuname)
      .SetText("fm_menuename", r.fm_menuename)
      .SetInt("fm_fatherid", r.fm_fatherid)
      .SetUuid("fm_uuid", r.fm_uuid);
  return st.Run(connection);
}

}  // namespace quenda

namespace quenda {

namespace {

// Counts the parent's children afresh, so a failed write between two steps cannot leave the
// count off by one.
void RecountCostCenterSons(Tconnection& c, int64_t parent) {
  // Parent 0 means a top-level centre, which has no row to carry a count.
  if (parent == 0) return;
  const std::string p = SqlInt(parent);
  // The count sits in a derived table because MySQL refuses to update a table that the subquery
  // reads directly. Counting afresh also makes the step repeatable: running it twice gives the
  // same number.
  c.RunCommand("update acc_costcenter set cc_Sons=(select n from (select count(*) as n from acc_costcenter where "
               "cc_Fatherid=" + p + ") as sons) where CC_Id=" + p);
}

}  // namespace

int64_t insup_acc_costcenter(Tu_session& session, bool IsUpdate, int64_t id, const TCostCenterRow& r) {
  Tconnection& c = session.Connection();
  if (!IsUpdate) id = 0;
  // Read before the write, since the update replaces cc_Fatherid and the former parent could no
  // longer be found.
  const int64_t old_parent =
      IsUpdate ? c.RunSelect("select cc_Fatherid from acc_costcenter where CC_Id=" + SqlInt(id), Variant(0)).AsInt64()
               : 0;
  TRowStatement st = IsUpdate ? TRowStatement::Update("acc_costcenter", "CC_Id", id)
                              : TRowStatement::Insert("acc_costcenter", "CC_Id");
  st.SetText("CC_Name", r.CC_Name)
      .SetText("CC_Note", r.CC_Note)
      .SetInt("CC_Project_ID", r.CC_Project_ID)
      .Set("CC_CTime", SqlDateTimeStr(r.CC_CTime))
      .SetInt("CC_UId", r.CC_UId)
      .SetInt("per_level", r.per_level)
      .SetInt("cc_Fatherid", r.cc_Fatherid)
      .SetText("cc_Code", r.cc_Code)
      .SetText("CC_eName", r.CC_eName)
      .SetInt("cc_type", r.cc_type)
      .SetUuid("cc_uuid", r.cc_uuid);
  id = st.Run(c);
  // Both counts run after the row is stored, so they see its new place. Moving a centre from
  // parent 4 to 9 recounts 4 and then 9; an unchanged parent is counted once. A new centre has old
  // parent 0, so only its own parent is counted.
  RecountCostCenterSons(c, old_parent);
  if (r.cc_Fatherid != old_parent) RecountCostCenterSons(c, r.cc_Fatherid);
  // Runs for new centres only and needs the id the insert has just returned; an edit, even one
  // that changes the parent, does not pass here.
  if (!IsUpdate) AddIdToAdvancedPrivilage(session.user(), 3, static_cast<int>(id), static_cast<int>(r.cc_Fatherid));
  return id;
}

}  // namespace quenda
