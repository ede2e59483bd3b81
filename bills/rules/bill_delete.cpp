// Deleting a bill: the checks and plug-in vetoes, then the removal of everything that hangs on
// it in one transaction (or, in collecting mode, the statements for the point-of-sale save), or
// only its release from its origin.
#include <boost/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "bills/model/bill_origins.h"
#include "bills/model/bill_type.h"
#include "bills/rules/bc_bill.h"
#include "bills/rules/bill_save_p.h"
#include "bills/rules/doc_sign_in.h"
#include "bills/rules/rules_sql_p.h"
#include "catalogue/quenda_tables.h"
#include "core/db/document_transaction.h"
#include "core/db/query.h"
#include "session/sync/ptp.h"
#include "core/types/account_exception.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/functions.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "admin/extensions/ptp_launcher.h"
#include "admin/extensions/webhook.h"
#include "stock/posting/bill_line_reverse.h"
#include "stock/pricing/stor_pricing.h"
#include "session/base/run_answers.h"
#include "stock/service/stor_functions.h"
#include "stock/writers/attachment_deletes.h"
#include "stock/posting/bill_side_deletes.h"
#include "stock/writers/paper_note_writer.h"
#include "stock/writers/voucher_deletes.h"
#include "vouchers/bond.h"
#include "vouchers/journal_tags.h"

namespace quenda {

using rules_sql::I;

// No answer counts as consent: without a plug-in manager, or when library 49 does not return crOk,
// the edit is allowed. With ARaiseException off the refusal is silent and shows only in the
// result.
bool TBC_bill::CheckAllowBillEdit(bool ARaiseException) {
  TBC_Plugin* plugins = Session().Plugins();
  // Starts as true so that a plug-in which returns crOk without writing an answer still allows the
  // edit.
  Variant answer = true;
  if (!plugins || plugins->DllGetDataVar("enabelbilledit", 49, DllValues(), answer, -1) != crOk) return true;
  const bool allowed = answer.kind() == Variant::Kind::Bool ? answer.AsBool() : answer.ToInt64(1) != 0;
  if (!allowed && ARaiseException)
    Refuse("\"" + plugins->GetLibCaption(49) + "\", " + TermText(4811) + " " + TermText(7685), 1375);
  return allowed;
}

// Puts up to two questions to the plug-ins, and one refusal is enough. The second is still put
// after a silent first refusal, because result is only lowered, never raised again. A failed call
// leaves the result as it was.
bool TBC_bill::CheckAllowBillDelete(bool ARaiseException) {
  TBC_Plugin* plugins = Session().Plugins();
  if (!plugins) return true;
  bool result = true;
  // For origin 14 the origin id is itself the number of the library to ask. Its answer is a text:
  // empty means no objection, anything else is both the veto and the message shown.
  if (Bill_Orgin == 14) {
    Variant answer = "";
    if (plugins->DllGetDataVar("allowdatadelete", Bill_OrginId, DllValues(), answer, -1) == crOk &&
        !answer.ToString().empty()) {
      if (ARaiseException) Refuse(answer.ToString(), 1365);
      result = false;
    }
  }
  Variant answer = true;
  if (plugins->DllGetDataVar("enabelbilldelete", 49, DllValues(), answer, -1) == crOk) {
    const bool allowed = answer.kind() == Variant::Kind::Bool ? answer.AsBool() : answer.ToInt64(1) != 0;
    if (!allowed) {
      if (ARaiseException)
        Refuse("\"" + plugins->GetLibCaption(49) + "\", " + TermText(4811) + " " + TermText(7685), 1375);
      result = false;
    }
  }
  return result;
}

// Runs the checks in order and stops at the first that refuses, so later ones, including the
// question to the user, are not reached for a bill that is already refused. DelBill calls it
// before the transaction, and only when CheckDelVaildation is set.
bool TBC_bill::CheckDelete() {
  Tu_session& s = Session();
  if (!Permission_AllowDelete()) {
    RefuseTerm(2924, 1403);
    return false;
  }
  if (s.Functions()->CheckReadOnlymod(true)) return false;
  if (!CheckInEditList()) return false;
  if (!UsePos_bill() && s.QuendaTables()) {
    std::string message;
    if (s.QuendaTables()->CheckApprovalIsStarted("bill", bill_uuid, MyDel, FDialogMsg, message)) {
      Refuse(message, 1);
      return false;
    }
  }
  // Point-of-sale bills up to and including the last posted id are closed. With 120 as the last
  // posted id, bill 120 is refused and bill 121 goes on to the next check.
  if (UsePos_bill() && bill_id <= s.StorFunctions()->GetLastPosPOstedBill()) {
    Refuse(TermText(4811) + " " + TermText(7685), 1376);
    return false;
  }
  if (!CheckIfTbBillEditable()) {
    RefuseTerm(3000, 1366);
    return false;
  }
  if (!CheckEditAfterPrintPer(s, bill_id, TB_ID, GetBillTb(false))) return false;
  // The period limit binds only users for whom this privilege check returns true; for others the
  // dates are not looked at. The local copy keeps bill_cdatetime itself out of reach of the call.
  if (s.user().Check_user_privileges_spec(1, Bill_Type_ID(), 25)) {
    TDateTime created = bill_cdatetime;
    if (!s.AccFunctions()->CheckEditPermissionByPeriod(created, MyDel, Movement_Date())) return false;
  }
  if (s.Ptp() && !s.Ptp()->CheckTrasferdEditPer(bill_id, 1)) return false;
  if (!UsePos_bill()) {
    if (!CheckAllowBillDelete(true)) return false;
    if (!s.StorFunctions()->CheckCashClose(false, bill_id, Bill_Bonds_ID, true)) return false;
    // Payments over the voucher do not block the delete, they only make it ask: a no ends it here.
    // Without a voucher (id 0) the question is skipped.
    if (Bill_Bonds_ID > 0 && s.AccFunctions()->CheckIfThereIsPaymentOverBn(Bill_Bonds_ID) &&
        !DoDialogMsg(TermText(4663), true))
      return false;
    // Only a check here: the pending rows go with the delete itself.
    if (TDC_DocSignIn::checkSignExist(s, TDC_DocSignIn::kBillSign, Bill_Type_ID(), bill_id, true)) {
      RefuseTerm(2906, 901);
      return false;
    }
  }
  // Nothing is read back from this call, so only an exception from it could still stop the delete
  // here.
  DllClientPointsCheckEdit();
  return true;
}

// Deletes a different bill through a fresh object of the same kind, so what this object has loaded
// stays untouched. CheckDelete is skipped on this path, while the refusals inside DoDelBill still
// apply. An EAccountException becomes an error message and false; other exceptions pass through to
// the caller.
bool TBC_bill::DelBill(int ABill_Id) {
  if (ABill_Id == 0) return false;
  std::unique_ptr<TBC_bill> other = NewBillLikeThis();
  try {
    other->LoadBill(ABill_Id, false, false, true, false, true, true, false, false);
    TDelBillArgs a;
    a.CheckDelVaildation = false;
    return other->DelBill(a);
  } catch (const EAccountException& e) {
    DoErrorMsg(e.Message());
    return false;
  }
}

// With AddToSQl set, the statements DoDelBill gathers are appended to the caller's list and not
// run, and no transaction is opened here. Otherwise they run in one transaction that can be
// repeated, so whatever is set inside the lambda must survive a second run. False means that the
// bill was not deleted.
bool TBC_bill::DelBill(const TDelBillArgs& a) {
  Tu_session& s = Session();
  if (bill_id == 0 || s.Functions()->CheckReadOnlymod(true)) return false;
  if (a.CheckDelVaildation && !CheckDelete()) return false;
  // Stands outside the transaction, so a repeated run does not notify the plug-ins again.
  NotifyPluginOnDelete();
  std::vector<std::string> sql;
  IntArray items;
  bool order_origin = false;
  TRunAnswers answers(FDialogMsg, s.Connection());
  if (a.AddToSQl) {
    if (!DoDelBill(a, answers, sql, items, order_origin)) return false;
    a.AddToSQl->insert(a.AddToSQl->end(), sql.begin(), sql.end());
  } else {
    // Both flags carry the outcome out of the lambda, whose own returns only end the current run.
    // deleted is set after the commit, so a refusal leaves it false and the method returns false.
    bool deleted = false, gone = false;
    RunDocumentTransaction(s.Connection(), [&] {
      // A repeated run must not add to the item ids of the one before. DoDelBill clears sql
      // itself, but not items.
      items.clear();
      // Every question of the run, those of the follow-on work too, is asked once.
      TRunDialog asked(FDialogMsg, answers);
      TBillTransaction tx(s.Connection());
      // The header's row lock first, as a save takes it: a delete and a save of one bill wait for
      // each other instead of locking their rows in crossing orders. A copy deletes only what it
      // loaded: its voucher, origin and type are those stored.
      const std::string stored = ReadStoredStamp(bill_id, true);
      // An empty stamp means that the header row is no longer there. It is only noted here, and
      // the message follows once the transaction is over.
      gone = stored.empty();
      if (gone) return;
      // An object that carries no stamp skips the comparison. With one, a difference means the
      // stored bill changed after loading, and returning without a commit leaves it as it is.
      if (!StoredStamp().empty() && stored != StoredStamp()) {
        RefuseTerm(kTermDocumentChanged, 1403);
        return;
      }
      // Has to come before DoDelBill, which removes the lines of an ordinary bill at once.
      if (!UsePos_bill()) NoteCostsBefore();
      if (!DoDelBill(a, answers, sql, items, order_origin)) return;
      // The texts are joined without a separator, so each collected statement has to bring its own
      // semicolon.
      std::string batch;
      for (const std::string& text : sql) batch += text;
      if (!batch.empty()) s.Connection().execute_script(batch);
      // The order can be judged anew only after the batch: until then the bill's header row is
      // still stored and would count.
      if (order_origin) {
        auto q = s.Connection().CreateQuery();
        s.StorFunctions()->CheckOrderStatus(Bill_OrginId, *q);
        CheckOrderReversation(Bill_OrginId, 0, false);
      }
      // A delete that keeps the header skips this closing work.
      if (a.DeleteBillHeader)
        EndOfBillInsertUpdateDelete(MyDel, a.ReCalcCost, a.AddToPtpLog, a.TransActionLogUuid, items, "");
      tx.Commit();
      deleted = true;
    });
    if (gone && FErrorMsg) FErrorMsg(TermText(kTermDocumentNotFound));
    if (!deleted) return false;
  }
  // The delete already stands at this point, so a failing hook is logged and cannot turn the
  // result into false. The JSON is built from this object, which still holds the bill in memory.
  try {
    if (TDc_WebHooks* hooks = s.WebHooks())
      hooks->ExecuteHook(0, 0, [this](boost::json::object& json) { AsQuendaJson(json); }, {}, MyDel);
  } catch (const std::exception& e) {
    s.Functions()->AddException(e.what(), 1, false);
  }
  return true;
}

// Gathers the stock correction and the removal of lines and additions for a point-of-sale bill.
// The update joins pos_bill_detail and pos_bill, so it must stay ahead of the deletes or it would
// find no lines to give back.
void TBC_bill::CollectPosDeletes(std::vector<std::string>& sql) const {
  const TBC_Options& o = Session().Options();
  // Where balances are kept per colour, size, source and so on, a line must match on those columns
  // too. Without the condition a line in one colour would also change the balance rows of the
  // item's other colours.
  std::string join;
  if (o.SepeatecostBySpecifications) {
    if (o.ThereISColor) join += " and  mat_colorid=bd_colorid";
    if (o.ThereISSize) join += " and  mat_sizeid=bd_sizeid";
    if (o.ThereISSource) join += " and  mat_Sourceid=bd_Sourceid";
    if (o.ThereISPercent) join += " and  mat_percentid=bd_percentid";
  }
  if (o.SepeateCostBySn) join += " and  matbal_sn=m_sn";
  // A line without its own cost centre (0) falls back to cc_id.
  if (o.SepeatecostByCC) join += " and  mat_cc=if(bd_ccid=0,cc_id,bd_ccid)";
  // Undoes the movement on both sides. A line with amount 5 and gift 1 adds 6 to the row of
  // Store_From_ID and takes 6 from the row of Store_To_ID; if both are the same store the two
  // parts cancel out.
  sql.push_back("update mat_balancing   inner join pos_bill_detail on Process_Material_ID=mat_id and "
                "((storage_id=Store_From_ID) or (storage_id=Store_To_ID))" +
                join + "  inner join pos_bill on pos_bill.bill_id=pos_bill_detail.bill_id" +
                (o.SepeatecostByBr ? std::string(" and  mat_brid=bill_brid") : std::string()) +
                " set mat_posamount=mat_posamount+((Amount+Mat_Gift)*if(Store_From_ID=storage_id,1,0))+"
                "((Amount+Mat_Gift)*if(Store_To_ID=storage_id,-1,0))" +
                " where pos_bill.bill_id=" + I(bill_id) + ";");
  sql.push_back("DELETE FROM " + GetBillDetTb(false) + " WHERE Bill_ID = " + I(bill_id) + " ;");
  sql.push_back("DELETE FROM " + GetAddTbTb(false) + " WHERE Bill_ID = " + I(bill_id) + " ;");
}

// Part of the work runs at once on the connection and part is gathered in sql for the caller to
// run afterwards. A false return can come after some of the direct work, so the caller must then
// not commit. items and order_origin tell DelBill what to follow up once the batch has run.
bool TBC_bill::DoDelBill(const TDelBillArgs& a, TRunAnswers& answers, std::vector<std::string>& sql,
                         IntArray& items, bool& order_origin) {
  Tu_session& s = Session();
  Tconnection& c = s.Connection();
  const bool pos = UsePos_bill();
  const TDC_bill_type& t = bill_type();
  const TDialogMsg dialog = answers.ForRun();
  // def is the answer when there is nobody to ask; it is not handed to the dialog as a default.
  const auto ask = [&dialog](const std::string& text, bool def) { return dialog ? dialog(text, true) : def; };
  // A forced delete asks nothing, not even about a note's several vouchers.
  const TPaperNoteDeleteEvents events{FErrorMsg, a.ForceDelBill ? TDialogMsg{} : dialog, FShowProgress,
                                      FIncProgress, FCloseProgress};
  if (!pos) {
    // Needs force or a real yes: the test for a dialog keeps the default of true from counting as
    // consent when nobody can be asked.
    if (s.StorFunctions()->CheckIFBillMatsConfermity(bill_id) &&
        (a.ForceDelBill || (dialog && ask(TermText(4775), true))))
      s.StorFunctions()->DeleteBillMatsConfirmity(bill_id);
    // Asked a second time on purpose: if the records are still there, because the user declined or
    // could not be asked, the delete is refused.
    if (s.StorFunctions()->CheckIFBillMatsConfermity(bill_id)) {
      RefuseTerm(8458, 1362);
      return false;
    }
    // 0 means no packing list. An existing one blocks the delete unless it is forced, and then
    // goes first.
    if (const int pack = TDc_StorPricing(s).get_pack_list(bill_id); pack != 0) {
      if (!a.ForceDelBill) {
        RefuseTerm(4718, 1363);
        return false;
      }
      if (!DeletePackingList(s, pack, bill_id)) return false;
    }
    if (a.ForceDelBill) TDC_DocSignIn::DeleteDocSignIn(s, TDC_DocSignIn::kBillSign, Bill_Type_ID(), bill_id, 0);
    else if (TDC_DocSignIn::checkSignExist(s, TDC_DocSignIn::kBillSign, Bill_Type_ID(), bill_id, false))
      return false;
  }
  // The list outlives a run that was rolled back, so without this a repeated run would carry its
  // statements twice.
  sql.clear();
  BillOriginList().Fillbill_Subs(bill_id);
  // Bills that came from this one are moved to another bill, deleted with it, or make the delete
  // refuse. Force works here only together with DeleteBillHeader: a forced delete that keeps the
  // header is still refused when there are such bills, unless it is a mere release.
  if (a.ReDirectRealtedBillToBillID != 0) {
    BillOriginList().ReDirectRealtedBillToBillID(bill_id, a.ReDirectRealtedBillToBillID);
  } else if (a.ForceDelBill && a.DeleteBillHeader) {
    BillOriginList().DeleteRealtedBillToBillID(bill_id);
  } else if (!a.JustRelease && BillOriginList().SubsCount() > 0) {
    RefuseTerm(4727, 1364);
    return false;
  }
  // Without a dialog the answer is no, so paper notes stop an unforced delete that nobody can
  // confirm.
  if (!pos && a.DeletePaperNote && s.StorFunctions()->CheckIFThereIsPaperForOrgin(2, bill_id)) {
    if (!a.ForceDelBill && !ask(TermText(4728), false)) return false;
    DeletePaperNotesByOrigin(s, 2, bill_id, true, {}, events);
  }
  if (!pos && !a.JustRelease && a.DeleteBillHeader) DetachPaperNotesFromOrigin(s, 2, bill_id, a.AddToPtpLog);
  const std::string bill_table = GetBillTb(false);
  // A release ends here: the header gets the redirected origin and the origin links go, while
  // lines, voucher and attachments stay.
  if (a.JustRelease) {
    sql.push_back("update " + bill_table + " set bill_Orgin=" + I(a.RedirectReleasedOrgin) +
                  ",bill_OrginId=" + I(a.RedirectReleasedOrginId) + " where bill_id= " + I(bill_id) + " ;");
    BillOriginList().DeleteFrmDb(bill_id);
    return true;
  }
  if (!pos) {
    auto q = c.CreateQuery();
    for (const char* line : {"SELECT ", "  installment.Ins_id,", "  installment.Ins_Orgin,", "  installment.Ins_OrginId",
                             "FROM", "  installment", "WHERE", "  (installment.Ins_Orgin = 3) AND "})
      q->SQL().Add(line);
    q->SQL().Add("  (installment.Ins_OrginId = " + I(bill_id) + " )");
    q->Open();
    // One question covers all installments of the bill: the first row asks, and the answer is
    // reused for the rest.
    bool asked = false, delete_them = false;
    for (; !q->Eof(); q->Next()) {
      const int id = q->FieldByName("Ins_id").AsInteger();
      if (!a.ForceDelBill && !asked) {
        delete_them = ask(TermText(4729) + " " + TermText(4726) + TermText(10005), false);
        asked = true;
      }
      DeleteInstallment(s, id, a.ForceDelBill || !delete_them, dialog);
    }
  }
  // In every run: the copy of a run that was rolled back went with it.
  if (a.SendToRecycle) a.SendToRecycle();
  // Must read the item ids before DeleteBillDetails removes the lines. A result such as "12,15"
  // gives the two ids 12 and 15, which DelBill passes on to the closing work.
  if (!pos && a.ReCalcCost)
    CommaTextToIntArray(
        c.RunSelect("select group_concat(distinct(process_material_id)) from bill_detail where bill_id=" + I(bill_id),
                    "")
            .ToString(),
        items);
  order_origin = Bill_Orgin == 1;
  // Runs while the lines are still stored, and only for bill types that affect cost.
  if (!pos && a.DeleteBillHeader && CheckIFBillEffectCost(s, t.BType_iO, t.WorkasResturn))
    TDc_StorPricing(s).UpdateMatLastCostForBill(bill_id, bill_id, TDateTime(), TDateTime(), IntArray{}, 0, "\"");
  BillOriginList().DeleteFrmDb(bill_id);
  if (pos) {
    CollectPosDeletes(sql);
  } else {
    // A kept header also keeps its voucher, later payments and attachments; only what is stored
    // below it is cleared.
    if (a.DeleteBillHeader) {
      DeleteBond(s, Bill_Bonds_ID, false, a.ForceDelBill, a.AddToPtpLog, "getnewuuid", true);
      // A later payment is money the client did pay: it stays, as a payment of no bill.
      TDC_Bond::ReleaseFromOrigin(s, kBnOriginBillVoucher, bill_id, a.AddToPtpLog);
      DeleteAttachments(s, 0, 7, bill_id, 0, 0, a.AddToPtpLog);
      if (s.Plugins() && s.Plugins()->CHeckIfPluginExits(5))
        c.execute_script("delete from hotel_operation where ho_type=" + std::string("11") +
                         " and ho_orginid=" + I(bill_id));
    }
    DeleteBillDetails(s, bill_id);
    sql.push_back("DELETE FROM add_tb WHERE Bill_ID = " + I(bill_id) + " ;");
  }
  if (a.DeleteBillHeader) sql.push_back("DELETE FROM " + bill_table + " WHERE Bill_ID = " + I(bill_id) + " ;");
  // Ordinary and point-of-sale bills live in separate tables, so their ids can coincide. The
  // origin code (3 or 0) keeps the delete of point-of-sale bill 10 from taking the points of
  // ordinary bill 10.
  sql.push_back("DELETE FROM client_points WHERE cp_origin_id = " + I(bill_id) + " and cp_origin=" +
                (pos ? "3" : "0") + " ;");
  sql.push_back("delete from " + GetBillMMdetailsTb(false) + " where bamm_bill_id=" + I(bill_id) + ";");
  sql.push_back("delete from " + GetBillDiscountsTbName(false) + " where bd_bill_id=" + I(bill_id) + ";");
  // Filled by the helpers and copied into the list after each call. It is emptied between the two
  // point-of-sale calls so that the first text cannot end up in the second statement.
  std::string text;
  if (pos) {
    DeletePosBillDelivery(s, bill_id, true, text);
    sql.push_back(text);
    text.clear();
    GetDeletePosBillPaymentsSql(bill_id, text);
    sql.push_back(text);
  } else {
    DeleteBillDelivery(s, bill_id, true, text);
    sql.push_back(text);
    DeletePaymentCondition(s, 0, 2, bill_id, a.TransActionLogUuid);
    DeleteBillPayments(s, bill_id);
  }
  return true;
}

}  // namespace quenda
