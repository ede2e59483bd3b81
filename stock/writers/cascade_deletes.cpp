/*
 * Removes an item, unit, item limit, item spec, client or restaurant table by building SQL text
 * around its id and running it on the session's connection. The routines that can refuse look for
 * uses first, through SelectId and RefuseWhen, so a refusal is thrown before their transaction
 * opens. DeleteMaterial, DeleteClient, DeleteItemSpec and DeleteRestaurantTable then keep their
 * deletes and their log or activity row in one TTransactionScope that ends in Commit. DeleteClient
 * finishes through ReleaseClientAccount, which works on the chart registered with
 * SetClientAccountChart.
 */
#include "stock/writers/cascade_deletes.h"

#include "core/db/connection.h"
#include "core/db/transaction.h"
#include "core/types/term_text.h"
#include "core/db/query.h"
#include "core/types/account_exception.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/service/stor_functions.h"
#include "stock/writers/attachment_deletes.h"
#include "stock/writers/journal.h"
#include "stock/writers/pos_writers.h"
#include "core/db/row_statement.h"

namespace quenda {

namespace {

// Origin kinds of the attachments of items and clients.
constexpr int kItemAttachments = 1;
constexpr int kClientAttachments = 2;

// A query that finds no row reads as 0, so callers can take 0 as "not used" for id lookups and
// counts alike.
int64_t SelectId(Tu_session& session, const std::string& sql) {
  return session.Connection().RunSelect(sql, Variant(0)).AsInt64();
}

// Calls stand in sequence, and the first true condition throws; its term and code are the ones the
// user gets.
void RefuseWhen(bool used, int term, int code) {
  if (used) throw EAccountException::CreateTerm(term, code);
}

// The order of the checks decides the answer: an item that is both a component and on bill lines
// is refused with 1420, not 1421.
void CheckMaterialUnused(Tu_session& session, const std::string& id) {
  RefuseWhen(SelectId(session, "select Material_Id from process_details where  Material_Id=" + id) != 0, 4745, 1420);
  RefuseWhen(SelectId(session, "SELECT count(bill_detail.Bill_Detail_ID)  from bill_detail WHERE Process_Material_ID=" +
                                   id) != 0,
             4746, 1421);
  RefuseWhen(SelectId(session, "SELECT count(Bill_Detail_ID)  from pos_bill_detail WHERE Process_Material_ID=" + id) != 0,
             4746, 1421);
  // Without MatType=1 a discount row of another type that carries the same number in matid would
  // block the item; the commission check below needs it for the same reason.
  RefuseWhen(SelectId(session, "select id from clientdiscount where MatType=1 and matid= " + id + " ") != 0, 4747, 1422);
  RefuseWhen(SelectId(session, "select id from delegateper where MatType=1 and matid= " + id + " ") != 0, 4748, 1423);
  RefuseWhen(SelectId(session, "select ID from industry_details where ITEM_ID=" + id + " limit 1") != 0, 4749, 1424);
}

// The local static is handed out by reference, so SetClientAccountChart and ReleaseClientAccount
// work on one pointer. The chart object is not owned here and must outlive its registration.
TClientAccountChart*& AccountChart() {
  static TClientAccountChart* chart = nullptr;
  return chart;
}

// Reaches the moves through client_accs, so it has to be asked while the client's link rows still
// exist.
bool ClientHasMoneyMoves(Tu_session& session, const std::string& id) {
  return SelectId(session, "select exists(select 1 from acc_moneymoves where MM_Acc_Id in (select acc_id from "
                           "client_accs where client_id=" + id + "))") != 0;
}

// Money moves and documents stop naming the client and its accounts; the accounts stay.
void DetachClient(Tu_session& session, const std::string& id) {
  Tconnection& c = session.Connection();
  auto q = c.CreateQuery();
  // Client_accId is the key of the link row, not the chart account in Acc_Id. The moves' MM_Acc_Id
  // is left alone below, so they stay booked on their account.
  q->SQL().Add("select Client_accId from client_accs where Client_Id=" + id + " ");
  q->Open();
  // Each link row adds seven updates, four by link id and three by client id. Links 40 and 41 give
  // fourteen; the second round of client updates finds nothing left to change.
  std::string script;
  for (; !q->Eof(); q->Next()) {
    const std::string acc = SqlInt(q->Fields(0).AsLargeInt());
    script += "update acc_moneymoves set Client_accid=0 where Client_accid=" + acc + " ;" +
              "update bill set Client_AccId=0 where Client_AccId=" + acc + " ;" +
              "update pr_offer set Client_accid=0 where Client_accid=" + acc + " ;" +
              "update cust_or set Client_accid=0 where Client_accid=" + acc + " ;" +
              "update bill set Client_ID=0 where Client_ID=" + id + " ;" +
              "update pr_offer set Client_ID=0 where Client_ID=" + id + " ;" +
              "update cust_or set Client_ID=0 where Client_ID=" + id + " ;";
  }
  // DeleteClient comes here after finding money moves through a link row, so the script is empty
  // only if no link row is left by then.
  if (!script.empty()) c.RunCommand(script);
}

}  // namespace

void SetClientAccountChart(TClientAccountChart* chart) { AccountChart() = chart; }

bool DeleteClient(Tu_session& session, int64_t client, const std::string& TransActionLogUuid,
                  const TYesNoQuestion& DialogMsg, const TNotifyEvent& OnBeforeDelete) {
  const std::string id = SqlInt(client);
  RefuseWhen(SelectId(session, "select Bill_ID from bill where Client_ID=" + id + "  limit 1") != 0, 4751, 1430);
  // Decides two things: whether the client is detached now, and whether ReleaseClientAccount later
  // spares the account.
  const bool keep_account = ClientHasMoneyMoves(session, id);
  if (keep_account) {
    if (session.Options().UseSameAccForClients) {
      // Example: clients 7 and 9 are both linked to account 40. Deleting 7 finds the row of 9 with
      // Acc_Id 40, and 40 > 0 refuses.
      RefuseWhen(SelectId(session, "select Acc_Id from client_accs where Client_Id!=" + id +
                                       " and Acc_Id in (select Acc_Id from client_accs where Client_Id=" + id + ")") > 0,
                 2893, 1430);
    }
    // Without a callback no question is put and the delete goes on as after a yes. A no returns
    // before anything is written.
    if (DialogMsg && !DialogMsg(TermText(4752), false)) return false;
    DetachClient(session, id);
  }
  if (OnBeforeDelete) OnBeforeDelete();
  // One transaction rather than a commit per statement: a statement refused half way would leave
  // the client without its accounts.
  TTransactionScope tx(session.Connection());
  // Runs while the client row still exists, unlike the item's log entry, which follows the deletes
  // and is handed the uuid.
  LogClientTransaction(session, client, MyDel, TransActionLogUuid, true);
  // Has to be read before the Client row goes; afterwards the lookup would give 0 and the account
  // would not be released.
  const int64_t account = SelectId(session, "select Client_Acc_ID from Client where Client_ID=" + id);
  DeleteAttachments(session, 0, kClientAttachments, static_cast<int>(client), 0, 0, true, "getnewuuid");
  Tconnection& c = session.Connection();
  // The link rows must be gone before ReleaseClientAccount runs, since one left for this account
  // would make it return early.
  c.RunCommand("delete from client_accs where Client_ID=" + id + " ; ");
  c.RunCommand(" delete from Client where Client_ID=" + id);
  if (account != 0) ReleaseClientAccount(session, account, keep_account);
  tx.Commit();
  return true;
}

void ReleaseClientAccount(Tu_session& session, int64_t acc_id, bool KeepAccount) {
  // DeleteClient has already removed its own link rows, so a client found here is another one that
  // still uses the account.
  if (SelectId(session, "select client_id from client_accs where acc_id=" + SqlInt(acc_id)) != 0) return;
  TClientAccountChart* chart = AccountChart();
  // With no chart registered, or no such account, nothing more happens; Delete is reached only for
  // an account just made ordinary.
  if (chart == nullptr || !chart->MakeOrdinary(session, acc_id)) return;
  if (!KeepAccount) chart->Delete(session, acc_id);
}

int DeleteMaterial(Tu_session& session, int64_t item, const std::string& TransActionLogUuid,
                   const TNotifyEvent& OnBeforeDelete) {
  const std::string id = SqlInt(item);
  CheckMaterialUnused(session, id);
  if (OnBeforeDelete) OnBeforeDelete();
  Tconnection& c = session.Connection();
  // One transaction rather than a commit per statement: a statement refused half way would leave
  // the item without some of its rows (the writers' trailing commit takes effect at the end).
  TTransactionScope tx(c);
  DeleteAttachments(session, 0, kItemAttachments, static_cast<int>(item), 0, 0, true, "getnewuuid");
  // Read now because the loop below deletes the material row, while the log entry at the end still
  // needs the uuid. A missing row gives an empty text.
  const std::string uuid =
      c.RunSelect("select material_uuid from material where Material_id=" + id, Variant("")).AsString();
  // The statements run one at a time in this order. The filter sqm_mat_type=1 on the last one
  // spares rows of other types that carry the same number in sqm_mat_ID.
  const std::string deletes[] = {
      " DELETE  FROM material_additional WHERE  mat_addmatid = " + id,
      " DELETE FROM units WHERE ut_mat_id =  " + id,
      " DELETE FROM material WHERE  material_id = " + id,
      " ;DELETE FROM process_details WHERE  Process_ID = " + id,
      " ;DELETE FROM branch_matprice WHERE  brp_matid = " + id,
      " ;DELETE FROM mat_balancing WHERE  mat_id = " + id,
      " ;DELETE FROM select_question_det WHERE  sqd_mat_ID = " + id,
      " ;DELETE FROM material_class_relations WHERE  material_id = " + id,
      " ;DELETE FROM select_question_mats WHERE  sqm_mat_ID = " + id + " and sqm_mat_type=1"};
  for (const std::string& sql : deletes) c.RunCommand(sql);
  // Limit id 0 selects the branch that deletes by item, so all limits of the item go.
  DeleteItemLimits(session, 0, item);
  c.RunCommand(" DELETE FROM mat_service WHERE  Mat_id = " + id + " ");
  // Rows of this item with another recordtype stay.
  c.RunCommand("DELETE FROM mat_account WHERE mat_id=" + id + " and recordtype=0;COMMIT;");
  LogMaterialTransaction(session, item, MyDel, TransActionLogUuid, true, uuid);
  tx.Commit();
  return 1;
}

int DeleteUnit(Tu_session& session, int64_t unit) {
  const std::string id = SqlInt(unit);
  // One union covers both rules, and either half yields the unit's own id. Unit 12 with ut_order 2
  // and no bill lines gives no row, hence 0, and is deleted.
  RefuseWhen(SelectId(session, "select Unit_ID from Bill_detail where Unit_ID=" + id +
                                   " union select ut_id from units where ut_id=" + id + " and ut_order=1 limit 1") != 0,
             4750, 1428);
  session.Connection().RunCommand("delete from units where Ut_Id=" + id);
  return 1;
}

int DeleteItemLimits(Tu_session& session, int64_t limit_id, int64_t item_id) {
  if (limit_id != 0) {
    session.Connection().RunCommand("delete from mat_limits where ml_id=" + SqlInt(limit_id));
  } else if (item_id != 0) {
    session.Connection().RunCommand("delete from mat_limits where ml_matid=" + SqlInt(item_id));
  }
  return 0;
}

bool DeleteItemSpec(Tu_session& session, int64_t spec, bool AddToPtpLog, const std::string& TransActionLogUuid,
                    const TNotifyEvent& OnBeforeDelete) {
  Tconnection& c = session.Connection();
  const std::string id = SqlInt(spec);
  auto q = c.CreateQuery();
  q->SQL().Add("select * from mat_specdef where msd_id=" + id);
  q->Open();
  if (q->IsEmpty()) return false;
  // Copied out before the delete, because the journal entry is written once the row is gone.
  const std::string uuid = q->FieldByName("msd_uuid").AsString();
  // The section of the value decides which bill_detail column can carry it. An empty name means
  // there is no column to search, so the check is skipped and the delete goes on.
  const std::string column =
      TDc_StorFunctions::GetBillDetailsSpecificationFieldByType(q->FieldByName("msd_sectionid").AsInteger());
  if (!column.empty()) {
    RefuseWhen(SelectId(session, "select bill_id from bill_detail where " + column + " =" + id + "  limit 1 ") != 0,
               4340, 1900);
  }
  if (OnBeforeDelete) OnBeforeDelete();
  // The row and its journal line go together (the writer's commit takes effect at the end).
  TTransactionScope tx(c);
  c.RunCommand("delete from mat_specdef where msd_id=" + id + ";commit; ");
  if (AddToPtpLog) WriteJournalEntry(session, {spec, uuid, 10, 0, MyDel, TransActionLogUuid});
  tx.Commit();
  return true;
}

bool DeleteRestaurantTable(Tu_session& session, int64_t table, int64_t waiter_id, int64_t supervisor_id) {
  RefuseWhen(session.Options().IsClosedFile, 2940, 1402);
  Tconnection& c = session.Connection();
  const std::string id = SqlInt(table);
  // A table already inactive counts as done and gets no new activity row. A missing row reads as
  // "Y" and goes on to the checks.
  if (c.RunSelect("select tb_ISActive from tb where tb_id=" + id, Variant("Y")).AsString() == "N") return true;
  const int64_t status = SelectId(session, "select tb_status from tb where tb_id=" + id);
  RefuseWhen(status == 1 || status == 3, 3066, 1472);
  // Restaurant bills live in the bill tables themselves once the point of sale posts them.
  const TDc_StorFunctions names(session);
  const std::string add_tb = names.GetPOsAddTbName(true), bills = names.GetPOsBilltblName(true);
  // A bill is open while its table data has a null tb_Closedt. Closed bills do not refuse the
  // delete; they lead to the deactivation below.
  RefuseWhen(SelectId(session, "select " + add_tb + ".bill_id from " + add_tb + " inner join " + bills + " on " + add_tb +
                                   ".bill_id=" + bills + ".bill_id where TB_ID=" + id +
                                   " and isnull(tb_Closedt) limit 1") != 0,
             4739, 1473);
  // The table and its activity row go together.
  TTransactionScope tx(c);
  // Any bill on the table, closed ones included, keeps the row in place so that the bill's TB_ID
  // still finds it.
  if (SelectId(session, "select bill_id from " + bills + " where TB_ID=" + id + " limit 1") != 0) {
    c.RunCommand("update tb set  tb_ISActive = " + SqlText("N") + " where tb_id = " + id);
  } else {
    c.RunCommand("delete from tb where tb_id=" + id);
  }
  // Filled alike for both outcomes, so the activity row does not tell a deactivated table from a
  // deleted one.
  TResActivity row;
  row.recordtype = 11;
  row.tbid = table;
  row.userid = session.user().UserID;
  row.garsonid = waiter_id;
  row.adminid = supervisor_id;
  row.delid = session.Options().Cur_PosDel;
  row.billstat = 1;
  insup_Res_ActivityLog(session, 1, 0, row);
  tx.Commit();
  return true;
}

}  // namespace quenda
