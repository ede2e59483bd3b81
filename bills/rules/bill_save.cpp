// InsUpBill: writing a checked bill, its header, lines, payments, records and voucher, in one
// transaction with its follow-on work.
#include <boost/json.hpp>

#include <map>
#include <set>
#include <stdexcept>

#include "bills/model/bill_client.h"
#include "bills/model/bill_detail.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/bill_insurance.h"
#include "bills/model/bill_line_writing.h"
#include "bills/model/bill_origins.h"
#include "bills/model/bill_payments.h"
#include "bills/model/bill_type.h"
#include "bills/model/other_accounts.h"
#include "bills/rules/bc_bill.h"
#include "bills/rules/bill_save_p.h"
#include "bills/rules/bill_snapshot.h"
#include "bills/rules/doc_sign_in.h"
#include "common/numbers.h"
#include "bills/rules/rules_sql_p.h"
#include "core/db/connection.h"
#include "core/db/document_transaction.h"
#include "core/db/my_connection.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/functions.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "session/base/options.h"
#include "session/base/run_answers.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "admin/extensions/webhook.h"
#include "stock/posting/bill_line_reverse.h"
#include "stock/pricing/stor_pricing.h"
#include "stock/service/stor_functions.h"
#include "stock/posting/bill_side_deletes.h"
#include "stock/writers/bill_side_writers.h"
#include "vouchers/money_moves.h"

namespace quenda {

using rules_sql::F;
using rules_sql::I;
using rules_sql::Q;

namespace detail_bill_save {

// Announces the reads of set-up other workstations may change that the save is about to make
// (sign-off chains, the shares of the header accounts), so that they ride with the header's
// round trip inside the transaction instead of costing one each.
void AnnounceSaveReads(TBC_bill& b, const TInsUpState& st) {
  Tu_session& s = b.Session();
  if (!st.stored) TDC_DocSignIn::AnnounceChain(s, b.bill_brid(), TDC_DocSignIn::kBillSign, b.Bill_Type_ID(), 1);
  if (!st.make_voucher) return;
  // A bill that already has a voucher announces no sign-off chain for it; the shares of both
  // header accounts are announced either way.
  if (b.Bill_Bonds_ID <= 0)
    TDC_DocSignIn::AnnounceChain(s, b.bill_brid(), TDC_DocSignIn::kVoucherSign, b.bill_type().BType_bntype, 1);
  TDc_Acc_moneymoves::AnnounceShares(s, st.debit_acc);
  TDc_Acc_moneymoves::AnnounceShares(s, st.credit_acc);
}

}  // namespace detail_bill_save

TAddTbRow BillAddTbRow(const TBC_bill& b, TDateTime now) {
  const AddTbInfoRec& a = b.AddTbInfo;
  TAddTbRow row;
  row.Person_num = a.Person_num;
  row.orcst_person = a.orcst_person;
  row.orcst_tb = a.orcst_tb;
  row.opentb_person = a.opentb_person;
  row.section_tax = a.SectionTaxPer;
  row.Nomainclasstax = a.NomainclasstaxPer;
  row.bill_tax = a.TaxPer;
  row.discount_val = b.bill_disc();
  row.garcon_id = a.garcon_id;
  row.bill_taxvatval = a.bill_taxvatval;
  row.bill_taxvatper = a.bill_taxvatper;
  row.Nomainclasstaxval = a.NomainclasstaxVal;
  row.section_taxval = a.SectionTaxVal;
  row.bill_taxVal = a.TaxValue;
  // The table opened with the first save; later saves and the close keep that time.
  row.tb_opendt = a.tb_opendt.Value() > 0 ? a.tb_opendt : now;
  row.tb_Closedt = a.tb_Closedt;
  row.havetax = a.havetax;
  return row;
}

TBillDelivery BillDeliveryRow(const TBC_bill& b) {
  const TDelivryRec& r = b.DelivryRec;
  TBillDelivery d;
  d.bill_id = b.bill_id;
  d.DriverId = r.Bdel_DriverId;
  d.value = r.Bdel_value;
  d.requestdatetime = r.Bdel_requestdatetime;
  d.Deliverdatetime = r.Bdel_Deliverdatetime;
  d.Delivereddatetime = r.Bdel_Delivereddatetime;
  d.Approveddatetime = r.Bdel_Approveddatetime;
  d.stat = r.Bdel_stat;
  d.clientaddress = r.Bdel_clientaddress;
  d.clienttel = r.Bdel_clienttel;
  d.clientcountry = r.Bdel_clientcountry;
  d.DelCompId = r.Bdel_DelCompId;
  d.DelCompPercent = r.Bdel_DelCompPercent;
  d.DelCompFixedValue = r.Bdel_DelCompFixedValue;
  d.DelCompValue = r.Bdel_DelCompValue;
  d.DriverPayments = r.Bdel_DriverPayments;
  return d;
}

// What the entry leaves open comes from the bill: cost centre, currency and date. The value is
// Madean minus Daen, so 100 against 30 is stored as 70 and 30 against 100 as -70.
TBillAddMoneyMove BillOtherAccountRow(const TBC_bill& b, const TDC_OtherAccounts& e) {
  TBillAddMoneyMove row;
  row.bill_id = b.bill_id;
  row.acc_id = e.AccId();
  row.cc_id = e.CCid() > 0 ? e.CCid() : b.GetCCForGoods(b.CC_ID());
  row.cur_id = e.Curid() != 0 ? e.Curid() : b.cur_id();
  // The rate has to follow the currency chosen above. An entry with its own currency uses its own
  // rate, or BasicCurRate when that is 0; the bill's rate goes only with the bill's currency.
  row.cur_Equal = e.Curid() != 0 ? (e.CurRate() != 0 ? e.CurRate() : e.BasicCurRate()) : b.Cur_Equal();
  row.racc_id = e.RAccid();
  row.date = e.MM_Date().Value() != 0 ? e.MM_Date() : b.Movement_Date();
  row.effect_cost = e.ChangeCost();
  row.val = e.Madean() - e.Daen();
  row.note = e.Note();
  return row;
}

TBillAddMoneyMove BillRoundingRow(const TBC_bill& b) {
  const TDC_bill_type& t = b.bill_type();
  TBillAddMoneyMove row;
  row.bill_id = b.bill_id;
  row.acc_id = t.Bill_DisAcc_Acc;
  row.origin = -5;
  row.note = TermText(7893);
  // The sign follows the bill's direction: a rounding of 0.25 is stored as 0.25 when BType_iO is 1
  // and as -0.25 when it is -1.
  row.val = b.BillRoundVal() * t.BType_iO;
  row.racc_id = b.PackageAcc();
  row.date = b.Movement_Date().DateOnly();
  row.cur_id = b.cur_id();
  row.cur_Equal = b.Cur_Equal();
  return row;
}

// Settles in TInsUpState what the save has to do, then runs the agreed changes and DoInsUpBill
// inside the transaction and tells hooks and plug-ins after it. A refusal returns false; an
// exception leaves only after the bill object has been restored.
bool TBC_bill::InsUpBill(bool AddToPtpLog, bool GenerateNewBillTid, bool SetAlterUser, bool RetransFerBillDetails,
                         bool TransferBond, bool TransFerStor, bool ARetransFerBillPoints, bool AGenerateBond,
                         bool GenerateNewRid) {
  Tu_session& s = Session();
  if (s.Functions()->CheckReadOnlymod(true)) return false;
  if (bill_id != 0 && HaveHiddenItems()) {
    RefuseTerm(9732, 1391);
    return false;
  }
  TQueryCacheOn cache(s.Connection());
  TInsUpState st;
  st.AddToPtpLog = AddToPtpLog;
  st.GenerateNewBillTid = GenerateNewBillTid;
  st.SetAlterUser = SetAlterUser;
  st.RetransFerBillDetails = RetransFerBillDetails;
  st.TransferBond = TransferBond;
  st.TransFerStor = TransFerStor;
  st.ARetransFerBillPoints = ARetransFerBillPoints;
  st.AGenerateBond = AGenerateBond;
  st.GenerateNewRid = GenerateNewRid;

  const TDC_bill_type& t = bill_type();
  const TBC_Options& o = s.Options();
  // Noted before anything is written, because WriteNewHeader gives bill_id a value. Later steps
  // must ask st.stored, not bill_id, whether the bill existed before this save.
  st.stored = bill_id != 0;
  st.mode = st.stored ? Myedit : MyInsert;
  st.make_voucher = AGenerateBond && t.BType_Has_Bond;
  st.stock_effect = t.BType_Has_Store;
  // Even when the caller asks for a new number, none is drawn if the bill has origins and its type
  // sets BType_refUseOrginid.
  st.new_number = GenerateNewBillTid && !(BillOriginList().Count() > 0 && t.BType_refUseOrginid);
  st.net_transfer = t.BType_tranmatnet && t.BType_briefbill;
  st.recalc_cost = !ReftransFer && RetransFerBillDetails;
  st.type_debit = GetBillMadeanAcc(s, t.BType_iO, t.BType_Madeen_Acc, bill_brid());
  st.type_credit = GetBillDaenAcc(s, t.BType_iO, t.BType_Daen_Acc, bill_brid());
  st.delegate_acc = Del_id() != 0 ? s.AccFunctions()->GetDelIdAccId(Del_id()) : 0;

  // Only a new bill dated on the server's current day is shifted; a date set to another day stays
  // as entered.
  if (!st.stored && o.HoursShift != 0) {
    const TDateTime now = s.Connection().NowServer();
    if (Movement_Date().DateOnly() == now.DateOnly()) SetMovement_Date(ShiftedDateOf(o.HoursShift, now));
  }
  // Called ahead of the transaction, so a second run of the save does not call it again. A false
  // answer ends the save before the transaction starts.
  if (!st.stored && ECRFunc && !ECRFunc()) return false;

  // The save changes the bill object while it writes (id, number, payments, origins), so the
  // object's state is captured before the first run.
  TBillSaveSnapshot snapshot(*this);
  // Each run starts from this copy. Without it, sums such as line_points, cost_sums and
  // delegate_item_percent from a failed run would carry over into the next one.
  const TInsUpState start = st;
  bool written = false;
  // The changes agreed to during the checks go with this save, whether it is run once or twice.
  struct DropPending {
    std::vector<std::function<void()>>& pending;
    ~DropPending() { pending.clear(); }
  } drop{FPendingChanges};
  TRunAnswers answers(FDialogMsg, s.Connection());
  RunDocumentTransaction(s.Connection(), [&] {
    st = start;
    // Every question of the run (the cost recalculation's among them) is asked once.
    TRunDialog asked(FDialogMsg, answers);
    try {
      TBillTransaction tx(s.Connection());
      // The agreed changes come first, and a refusal among them keeps DoInsUpBill from running. A
      // written bill commits together with the read of its stamp, an unwritten one commits
      // plainly, and a run marked undone does not reach a commit here.
      written = RunPendingChanges() && DoInsUpBill(st);
      // The stamp of what this save stored, read with the commit.
      if (written) st.stamp = tx.CommitAfterRead(StoredStampSql(bill_id, false));
      else if (!st.undone) tx.Commit();
    } catch (...) {
      // The object goes back before the exception leaves the lambda, so that another run, or the
      // user's next attempt, does not take a bill_id from the failed insert for a stored bill.
      snapshot.Restore();
      throw;
    }
  });
  // A run can end undone without throwing, in which case the catch above has not restored the
  // object.
  if (st.undone) snapshot.Restore();
  // LockStoredBill compares this stamp on the next save. With the former stamp kept, the object
  // would be refused because of its own last save.
  if (written) SetStoredStamp(st.stamp);
  if (written) RunAfterCommit(st);
  return written;
}

// Settles voucher, stock, payments and accounts first, because the header stores the results. The
// header precedes the lines, which need bill_id; points and voucher follow the lines, which gather
// their sums in st. A false return means that a check refused the save on the way.
bool TBC_bill::DoInsUpBill(TInsUpState& st) {
  Tu_session& s = Session();
  TDC_bill_type& t = bill_type();
  const TBC_Options& o = s.Options();
  Tconnection& c = s.Connection();
  if (st.stored && !LockStoredBill()) return false;
  // Costs noted by an earlier run or save must not be taken for this one; they are noted again
  // only for a stored bill outside the POS tables.
  FCostsBefore.reset();
  if (st.stored && !UsePos_bill()) NoteCostsBefore();

  // A bill of origin 19 moves the first entry of its origin list into Bill_OrginId, and the list
  // stays empty while the records are written. The id is kept in st.first_origin and returns to
  // the list once the bill is written. An empty list resets both origin fields to 0.
  if (Bill_Orgin == 19) {
    if (BillOriginList().Count() == 0) {
      Bill_Orgin = 0;
      Bill_OrginId = 0;
    } else {
      Bill_OrginId = BillOriginList().GetBillorigin(0);
      st.first_origin = Bill_OrginId;
    }
    BillOriginList().clearOrgins();
  }
  // These cases override what the caller and the bill type asked for. The order matters: a bill
  // with status 4 gets neither voucher nor stock moves even when its origin is 15, which by itself
  // forces the voucher on and the stock off.
  if (bill_status == 4 || Bill_Orgin == 13) {
    st.make_voucher = false;
    st.stock_effect = false;
  } else if (Bill_Orgin == 15) {
    st.make_voucher = true;
    st.stock_effect = false;
  }
  // The header update writes Bill_Bonds_ID back, so an object that does not know its voucher looks
  // it up first; otherwise the update would cut the stored link.
  if (st.stored && Bill_Bonds_ID < 1) Bill_Bonds_ID = GetBillBondId(bill_id);

  const bool delivery_kind = PosMode && (Operation_Kind() == 2 || Operation_Kind() == 3) && o.TraferDeliveronDel;
  // A type that does not book by itself, without the caller's TransferBond, and a delivery with
  // nothing paid yet get no new voucher. A voucher that already exists still has to follow the
  // bill, so make_voucher stays on for a stored bill whose Bill_Bonds_ID is above 0.
  if (st.make_voucher && ((!t.BType_autogeneratebn && !st.TransferBond) ||
                          (delivery_kind && banklpayinfo().CalcTotalPaid(false) == 0)))
    st.make_voucher = st.stored && rules_sql::ToInt(c.RunSelect("select Bill_ID from " + GetBillTb(false) +
                                                                    " where Bill_ID=" + I(bill_id) +
                                                                    " and (Bill_Bonds_ID>0) ",
                                                                0)) != 0;
  // The stock follows the same pattern: moves that would be held back are still written when the
  // stored bill already has some. Unlike the voucher, a delivery is held back here whether or not
  // it is paid.
  if (st.stock_effect && ((!t.BType_autoeffectstor && !st.TransFerStor) || delivery_kind))
    st.stock_effect = st.stored && s.StorFunctions()->CheckIFBillHasStorMoves(bill_id, UsePos_bill());

  banklpayinfo().UpdatCurEqual(cur_id(), Cur_Equal());
  banklpayinfo().CompressPayments(TotalWithInsur());
  // A bill without payment entries must not keep a paid amount in its header.
  if (banklpayinfo().Count() == 0) SetPayment_Val(0);

  // A bill tied to a reservation line is charged to the hotel's account and carries no client.
  // This has to happen before the two accounts below read CashAcc.
  if (bill_resdetid() != 0) {
    SetCashAcc(o.HOtelLaterRoomAcc);
    SetClient(0, 0, true, true);
  }
  // The direction picks the sides: with BType_iO 1 PackageAcc is debited and CashAcc credited,
  // with any other value the reverse.
  st.debit_acc = t.BType_iO == 1 ? PackageAcc() : CashAcc();
  st.credit_acc = t.BType_iO == 1 ? CashAcc() : PackageAcc();
  if (t.Bill_AddAcc_Acc == 0) t.Bill_AddAcc_Acc = t.Bill_DisAcc_Acc;

  PrepareOfferLimits(st);
  bool written;
  if (UsePos_bill()) {
    written = WritePosBillScript(st);
  } else {
    detail_bill_save::AnnounceSaveReads(*this, st);
    if (st.stored) {
      if (!WriteStoredHeader(st, st.SetAlterUser)) return false;
    } else {
      AnnounceOfferLimits(st);
      WriteNewHeader(st);
      if (!OfferUsesLeft(st)) return false;
    }
    WritePaperNotePayments(st);
    // The bill's discount rows are deleted only together with its lines. Writing the offer on an
    // edit that keeps the lines would therefore add a second row for it.
    if (st.RetransFerBillDetails && OfferId() > 0) {
      TBillDiscount d;
      d.bd_bill_id = bill_id;
      d.bd_value = OfferValue();
      d.bd_percent = OfferPercent();
      d.bd_orgin = 1;
      d.bd_orgin_Id = OfferId();
      insup_bill_discounts(c, false, 0, d);
    }
    // Rewriting the lines has deleted the bill's client_points rows, so the points are written
    // again even when the caller did not ask for it.
    if (st.RetransFerBillDetails) st.ARetransFerBillPoints = true;
    WriteLines(st);
    WriteBillPoints(st);
    BuildBillVoucher(st);
    WriteSideRecords(st);
    written = true;
  }
  if (written) {
    EndOfBillInsertUpdateDelete(st.mode, st.recalc_cost, st.AddToPtpLog, "getnewuuid", IntArray{}, "");
    if (st.first_origin != 0) BillOriginList().Add(st.first_origin);
  }
  return written;
}

// An object without a stamp has nothing to compare and passes. Otherwise any difference means that
// the bill was stored again since this object read it, and the save is refused instead of
// overwriting that change.
bool TBC_bill::LockStoredBill() {
  const std::string stored = ReadStoredStamp(bill_id, true);
  if (StoredStamp().empty() || stored == StoredStamp()) return true;
  RefuseTerm(kTermDocumentChanged, 1403);
  return false;
}

bool TBC_bill::RunPendingChanges() {
  // A check asked again inside the save refuses the save (with exceptions off it only marks it).
  FRefused = false;
  // Stops at the first refusal, so later changes do not run. The list is not emptied here, because
  // a second run of the transaction has to apply the changes again; InsUpBill empties it when it
  // ends.
  for (auto& change : FPendingChanges) {
    change();
    if (FRefused) return false;
  }
  return true;
}

// The bill is stored: a hook that cannot be told is logged, never turned into a failed save.
void TBC_bill::RunAfterCommit(TInsUpState& st) {
  try {
    if (TDc_WebHooks* hooks = Session().WebHooks())
      hooks->ExecuteHook(0, 0, [this](boost::json::object& json) { AsQuendaJson(json); }, {}, st.mode);
  } catch (const std::exception& e) {
    Session().Functions()->AddException(e.what(), 1, false);
  }
  // Only a new bill is reported. The answer is not used, since the bill is already committed.
  if (st.mode == MyInsert) NotifyTaxAfterSave();
}

// Builds the header update from the bill and the accounts settled in st. Client_ID opens the SET
// list, so that add can put a comma before each further column. A column added under a condition
// keeps its stored value when the condition is false.
std::string TBC_bill::BillUpdateSql(const TInsUpState& st, bool SetAlterUser) const {
  const int user = Session().user().UserID;
  const bool delegate = Del_id() != 0;
  std::string sql = "UPDATE Bill SET Client_ID = " + I(Client_ID());
  auto add = [&sql](const char* column, const std::string& value) { sql += std::string(", ") + column + " = " + value; };
  add("Bill_Type_ID", I(Bill_Type_ID()));
  add("Bill_Bonds_ID", I(Bill_Bonds_ID));
  add("bill_tid", I(bill_tid()));
  add("Total", F(TotalWithInsur()));
  add("Bill_Madeen_Acc", I(st.debit_acc));
  add("Bill_Dean_Acc", I(st.credit_acc));
  add("Movement_Date", SqlDateStr(Movement_Date()));
  add("Pay_Type", rules_sql::YN(pay_type()));
  add("Notes", Q(Notes()));
  add("R_ID", Q(R_ID()));
  add("CC_ID", I(CC_ID()));
  add("Payment_Val", F(Payment_Val()));
  add("Cur_Id", I(cur_id()));
  add("Cur_Equal", F(Cur_Equal()));
  add("Client_accid", I(Client_ID() != 0 ? ClientManipulateId() : 0));
  add("bill_disc", F(bill_disc()));
  add("BillAdd", F(BillDetialsAdd()));
  add("Del_id", I(Del_id()));
  add("tb_id", I(TB_ID));
  add("per_level", I(per_level()));
  // Without a delegate the percentage is stored as 0, so a value left over from a removed delegate
  // does not reach the table.
  add("Del_Pers", F(delegate ? Del_Pers() : 0));
  add("bill_brid", I(bill_brid()));
  add("bill_resdetid", I(bill_resdetid()));
  if (SetAlterUser) add("alteruid", I(user));
  // User_ID is replaced only when this save does not record an altering user; a save with
  // SetAlterUser leaves the bill's own user as stored.
  if (!SetAlterUser && UpdateBillUser) add("User_ID", I(user));
  if (SetAlterUser) add("alterdatetime", "now()");
  if (bill_type().btype_showRdate) add("Bill_CheckTime", SqlDateTimeStr(Bill_CheckTime()));
  if (UpdateCreateTime) add("Create_Time", SqlTimeStr(Create_Time));
  if (FUpdateStatus) add("bill_status", I(bill_status));
  add("bill_vatval", F(BillVat()));
  add("bill_vatstat", I(bill_vatstat()));
  add("bill_inscomp_id", I(InsuranceInfo().inscomp_id()));
  add("bill_insCardno", Q(InsuranceInfo().insCardno()));
  add("bill_insclass_id", I(InsuranceInfo().ic_ID()));
  add("bill_insval", F(BillDetialsInsurance()));
  add("operation_kind", I(Operation_Kind()));
  add("bill_tobrid", I(bill_tobrid()));
  add("bill_extref1", I(bill_extref1));
  add("bill_extref2", I(bill_extref2));
  return sql + " WHERE Bill_ID = " + I(bill_id);
}

// Prepares a stored bill for its new content: settles the number, checks the offer, deletes what
// will be written again and updates the header. The only refusal comes from the offer check,
// before anything is deleted.
bool TBC_bill::WriteStoredHeader(TInsUpState& st, bool SetAlterUser) {
  Tu_session& s = Session();
  Tconnection& c = s.Connection();
  const TDC_bill_type& t = bill_type();
  const bool type_changed = Bill_Type_ID() != Old_Bill_Type_ID();
  // The changed type draws a number of its own unless the former type is in its number list; in
  // that case the bill does not need a new one.
  if (type_changed && !t.CheckTypeInNumList(Old_Bill_Type_ID()))
    Setbill_tid(StrToIntSafe(GetBillNewID(s, t.BType_ID, t.BType_startbillid, Movement_Date(),
                                          t.BType_BillSeriPerBranch, bill_brid(), false, false, TDateTime(), false),
                             0));
  // After the number's lock, before the stock the old lines free.
  if (!OfferUsesLeft(st)) return false;
  // The origins are deleted on each edit, even when the lines stay, because WriteSideRecords adds
  // the whole list again.
  BillOriginList().DeleteFrmDb(bill_id);
  // Points and discounts hang on the lines and are deleted with them; the steps after the header
  // write them anew. When the lines stay, so do these rows.
  if (st.RetransFerBillDetails) {
    const TProgressEvents progress{[this](const std::string& text, int max) { DoShowProgress(text, max); },
                                   [this](int) { DoIncProgress(false); }, [this] { DoCloseProgress(); }};
    DeleteBillDetails(s, bill_id, static_cast<bool>(FShowProgress), progress);
    c.execute_script("DELETE FROM client_points WHERE cp_origin_id = " + I(bill_id) + " and cp_origin=" + "0");
    c.execute_script("DELETE FROM " + GetBillDiscountsTbName(false) + " WHERE bd_bill_id = " + I(bill_id));
  }
  const bool keep_own = s.Options().ReleaseBillIds &&
                        checkIfBillTIdAvilable(s, Bill_Type_ID(), bill_tid(), bill_brid(), bill_id);
  // The number on the object stands if ReleaseBillIds is on and the number is available, or if the
  // option is off and the type changed, which keeps the one settled above. In the other cases the
  // stored number is read back: with the option off and the same type, a 12 typed over a stored 7
  // becomes 7 again.
  if (!keep_own && (s.Options().ReleaseBillIds || !type_changed))
    Setbill_tid(rules_sql::ToInt(c.RunSelect("select bill_tid from Bill where bill_id=" + I(bill_id), 0)));
  c.execute_script(BillUpdateSql(st, SetAlterUser));
  return true;
}

void TBC_bill::WriteNewHeader(TInsUpState& st) {
  Tu_session& s = Session();
  // A new bill has no stored lines to keep, so its lines are written whatever the caller passed.
  st.RetransFerBillDetails = true;
  const int user = s.user().UserID;
  // A user already set on a new bill is kept unless UpdateBillUser asks for the current one.
  if (UpdateBillUser || User_ID == 0) User_ID = user;
  // Starts from the bill's general header values and replaces those this save works out itself.
  // Print count, alteration marks and voucher id start empty, since the voucher is built only
  // after the lines.
  TBillHeaderValues v = HeaderValues();
  v.Bill_ID = 0;
  v.Total = TotalWithInsur();
  v.BillAdd = BillDetialsAdd();
  v.Del_Per = Del_id() != 0 ? Del_Pers() : 0;
  v.Client_AccId = Client_ID() != 0 ? ClientManipulateId() : 0;
  v.bill_printcount = 0;
  v.alteruid = 0;
  v.alterdatetime = TDateTime();
  v.Bill_Madeen_Acc = st.debit_acc;
  v.Bill_Dean_Acc = st.credit_acc;
  v.Bill_Bonds_ID = 0;
  v.bill_inscomp_id = InsuranceInfo().inscomp_id();
  v.bill_insCardno = InsuranceInfo().insCardno();
  v.bill_insclass_id = InsuranceInfo().ic_ID();
  v.bill_insval = BillDetialsInsurance();
  bill_id = insert_bill(s, MyInsert, v, st.new_number, false, false, st.GenerateNewRid);
  Bill_Bonds_ID = 0;
  // Number and R_ID are taken back from v after the insert, so that the object carries the values
  // the header was stored with.
  Setbill_tid(v.bill_tid);
  SetR_ID(v.R_ID);
}

bool TBC_bill::BooksPaperNotes(const TInsUpState& st) const {
  // Paper notes are booked only for bills with BType_iO -1, and on an edit only when
  // CollectVouchersOnEdit is set.
  return (!st.stored || CollectVouchersOnEdit) && bill_type().BType_iO == -1;
}

// Books the paper notes, then records points used as payment. Those go in with a negative sign, so
// 50 points paid are passed as -50; nothing is recorded here when the points module is loaded.
void TBC_bill::WritePaperNotePayments(TInsUpState& st) {
  if (BooksPaperNotes(st) && banklpayinfo().ChecIfPtArrHavepaperNote()) {
    BookPaperNotePayments(GetBillDescription());
    banklpayinfo().UpdateTotalPaid();
  }
  // The points a sale is paid with go with every rewrite of its lines, which deletes them first,
  // whether or not the bill is also paid with paper notes.
  if (bill_type().BType_iO == -1 && st.RetransFerBillDetails && Bill_Orgin != 13 &&
      !(Session().Plugins() && Session().Plugins()->HavePointsDll()) && banklpayinfo().ChecIfPtArrHavePointsPay())
    AddClientPointsForBill(Session(), bill_brid(), bill_id, Movement_Date(), Client_ID(), 0, 0, bill_type().BType_iO,
                           -banklpayinfo().GetPointsTotal(), UsePos_bill() ? 3 : 0);
}

namespace detail_bill_save {

// Descends into the components, which move stock and need prices like any line. An item that is
// once a line of its own and once a component counts as two.
void CountLineItems(TDc_bill_detail& line, std::map<int64_t, int>& items, std::set<int64_t>& units) {
  ++items[line.Material_ID];
  units.insert(line.Unit_ID());
  for (int i = 0; i < line.ProcessDetails->Count(); ++i) CountLineItems(line.ProcessDetails->GetItem(i), items, units);
}

// What the lines may read ahead with one statement each: the prices of their units, and the
// stock of items that only one line moves (a second line of an item reads what the first
// one posted). `all_once`: no item is on two lines.
std::map<std::string, std::vector<int64_t>> LineReadAhead(TDc_bill_detailsList& lines, bool& all_once) {
  std::map<int64_t, int> items;
  std::set<int64_t> units;
  for (int i = 0; i < lines.Count(); ++i) CountLineItems(lines.GetItem(i), items, units);
  std::vector<int64_t> once;
  all_once = true;
  // With items 5, 5 and 8, only 8 is read ahead and all_once becomes false. Lines without an item
  // share one key, so two of them also turn all_once off.
  for (const auto& [item, count] : items) {
    if (count == 1 && item > 0) once.push_back(item);
    all_once = all_once && count == 1;
  }
  units.erase(0);
  return {{TDc_StorPricing::kReadAheadStockItems, once},
          {TDc_StorPricing::kReadAheadUnits, std::vector<int64_t>(units.begin(), units.end())}};
}

// A new bill's plain lines need not wait for their row ids while they are written: nothing
// refers to a line (components, offers, custom fields) before all are written.
bool LinesMayWaitForIds(Tconnection& c, const TInsUpState& st, TDc_bill_detailsList& lines, bool line_fields) {
  if (st.stored || !st.RetransFerBillDetails || line_fields) return false;
  // The rows and the read that gives them their ids are separate statements, so they need an open
  // transaction to belong together.
  if (c.get_my_connection()->Transaction().depth == 0) return false;
  for (int i = 0; i < lines.Count(); ++i) {
    TDc_bill_detail& l = lines.GetItem(i);
    if (l.Bill_Detail_ID != 0 || l.ProcessDetails->Count() != 0 || l.bd_pofferid() != 0) return false;
  }
  return true;
}

// Writes a new bill's gathered balance updates and rows, one statement each (they ride with
// the read of the rows' ids), and gives the lines of `written` their ids: ids grow in the order
// of the rows, and no other session adds rows to a bill it has not seen.
void WriteGatheredLines(Tconnection& c, int bill_id, TGatheredLines& gathered,
                        const std::vector<TDc_bill_detail*>& written) {
  for (const std::string& update : BalanceUpdateStatements(gathered.balances)) c.DeferCommand(update);
  // Emptied as soon as the statements are handed over, so that the same balances cannot be posted
  // twice.
  gathered.balances.rows.clear();
  std::vector<std::string>& rows = gathered.rows;
  if (!rows.empty()) {
    std::string sql = BillDetailInsertHead();
    for (size_t i = 0; i < rows.size(); ++i) sql += (i ? ",\n" : "") + rows[i];
    rows.clear();
    c.DeferCommand(sql);
  }
  auto q = c.CreateQuery();
  q->SQL().Add("select Bill_Detail_ID from bill_detail where Bill_ID=" + std::to_string(bill_id) +
               " order by Bill_Detail_ID");
  q->Open();
  // The ids are handed out by position alone. One row too many or too few would give lines the ids
  // of others, so the counts must agree before the first id is assigned.
  if (q->RecordCount() != written.size())
    throw std::logic_error("the bill's stored lines do not match the lines written");
  for (TDc_bill_detail* line : written) {
    line->Bill_Detail_ID = q->Fields(0).AsInteger();
    q->Next();
  }
}

}  // namespace detail_bill_save

void TBC_bill::WriteLines(TInsUpState& st) {
  st.delegate_commission = 0;
  TDc_bill_detailsList& lines = bill_detailsList();
  bool all_once = false;
  // Lives until the end of the method, so the read-ahead covers each line written in the loop.
  TReadAheadScope ahead(Session().Connection(), detail_bill_save::LineReadAhead(lines, all_once));
  st.lines_wait_for_ids =
      detail_bill_save::LinesMayWaitForIds(Session().Connection(), st, lines, BillDetCustomField().HasCustomFields());
  // Balances wait too when no line reads what another one posts.
  st.gathered.with_balances = all_once;
  std::vector<TDc_bill_detail*> written;
  DoShowProgress("", lines.Count());
  for (int i = 0; i < lines.Count(); ++i) {
    TDc_bill_detail& line = lines.GetItem(i);
    WriteLine(st, line, false);
    // WriteLine writes no row for a line without an item. Listing such a line here would make the
    // row count differ and WriteGatheredLines throw.
    if (line.Material_ID > 0) written.push_back(&line);
    DoIncProgress(false);
  }
  DoCloseProgress();
  if (st.lines_wait_for_ids)
    detail_bill_save::WriteGatheredLines(Session().Connection(), bill_id, st.gathered, written);
  st.lines_wait_for_ids = false;
}

// Writes one line, then calls itself with IsSub true for each component. Cost, offer, custom
// fields and cost sums apply to both; the row itself, client points and the delegate's commission
// are handled only for the bill's own lines.
void TBC_bill::WriteLine(TInsUpState& st, TDc_bill_detail& line, bool IsSub) {
  Tu_session& s = Session();
  const TBC_Options& o = s.Options();
  // Comes before the test for an item, so the stores are corrected on an empty line too.
  line.CorrectStors(st.stock_effect);
  if (line.Material_ID <= 0) return;
  // With price id 16 nothing is looked up, and the line keeps the continuousinv_price it came
  // with.
  if (MustCalcContinuousinv_Price() && Continuousinv_PriceId() != 16) {
    TPriceLookup more;
    for (int k = 1; k <= 6; ++k) more.key.mat_sec.push_back(line.Mat_col(k));
    more.key.mat_sn = line.m_sn();
    more.key.colorid = line.Colorid();
    more.key.sizeid = line.Sizeid();
    more.key.sourceid = line.Sourceid();
    more.key.percentid = line.Percentid();
    more.key.ccid = line.bd_ccid();
    more.StorId = line.Store_From_ID != 0 ? line.Store_From_ID : line.Store_To_ID;
    more.requestAmt = line.UnitTotalAmount();
    more.Uptodate = Movement_Date();
    // An edited bill names itself here, so that its own rows do not count towards the price being
    // looked up; a new bill passes 0.
    more.IgnorBillId = st.stored ? bill_id : 0;
    const double price = static_cast<double>(TDc_StorPricing(s).GetMatPriceWithPS(
        Continuousinv_PriceId(), line.Material_ID, line.Unit_ID(), 1, 1, true, bill_brid(), more));
    // Brings the price into the bill's currency: 30 at a Cur_Equal of 3 becomes 10. NonZeroDivisor
    // guards against a rate of 0.
    line.continuousinv_price = RoundExt(price / NonZeroDivisor(Cur_Equal()));
  }
  if (o.TherIsSpecialMatCC) {
    const Tmat_accs accs = TDc_StorPricing(s).Get_Mat_Allaccount(line.Material_ID, line.Stor_Id(), Bill_Type_ID(),
                                                                 bill_brid());
    if (accs.m_cc > 0) line.Setbd_ccid(accs.m_cc);
  }
  // Sub-lines get their stores and prices before their assembled line writes them.
  for (int i = 0; i < line.ProcessDetails->Count(); ++i) {
    TDc_bill_detail& sub = line.ProcessDetails->GetItem(i);
    sub.CorrectStors(st.stock_effect);
  }
  if (st.RetransFerBillDetails) {
    if (!line.Create_Date.Value()) line.Create_Date = Movement_Date();
    // Components are skipped because their assembled line writes them with itself. When rows are
    // gathered, Bill_Detail_ID is not known yet after this call; that is why LinesMayWaitForIds
    // rules out offers and custom fields, whose rows below need it.
    if (!IsSub) WriteBillDetail(*this, line, !st.stored, st.lines_wait_for_ids ? &st.gathered : nullptr);
    if (line.bd_pofferid() != 0) {
      TBillDiscount d;
      d.bd_bill_id = bill_id;
      d.bd_bill_details_id = line.Bill_Detail_ID;
      d.bd_value = line.bd_pofferValue();
      d.bd_percent = line.bd_pofferPercent();
      d.bd_gift = line.bd_pofferGift();
      d.bd_orgin = 1;
      d.bd_orgin_Id = line.bd_pofferid();
      insup_bill_discounts(s.Connection(), false, 0, d);
    }
    if (line.BdDetailsFieldsVal) BillDetCustomField().SaveRecord(s, line.Bill_Detail_ID, line.BdDetailsFieldsVal.get());
  }
  // Adds up cost per currency: 2 units at 10 and 3 units at 4 give 32. The second value is the
  // rate and is simply overwritten.
  if (MustCalcContinuousinv_Price()) {
    auto& sum = st.cost_sums[cur_id()];
    sum.first += line.UnitTotalAmount() * line.continuousinv_price;
    sum.second = Cur_Equal();
  }
  if (line.Is_Process) st.process_lines.push_back(&line);
  GatherLinePoints(st, line, IsSub);
  if (Del_id() != 0 && st.make_voucher && !IsSub && line.TotalPrice() != 0) {
    bool found = false;
    // A percentage set for the item and this delegate wins over the bill's. One such line is
    // enough for WriteBillPoints to keep the sum gathered here; lines without one then count with
    // Del_Pers.
    const double per = s.AccFunctions()->GetDelMatPer(line.Material_ID, Del_id(), line.Material_Class_ID, found);
    line.Delper = found ? per : Del_Pers();
    if (found) st.delegate_item_percent = true;
    st.delegate_commission += line.DelPercentVal();
  }
  double sub_cost = 0;
  for (int i = 0; i < line.ProcessDetails->Count(); ++i) {
    TDc_bill_detail& sub = line.ProcessDetails->GetItem(i);
    // The component is written before its cost is added, because a component that is itself
    // assembled gets its price only at the end of its own call.
    WriteLine(st, sub, true);
    sub_cost += sub.UnitTotalAmount() * sub.continuousinv_price;
  }
  // An assembled line costs what its components cost, spread over its amount: 2 at 5 and 1 at 10
  // make 20, so an amount of 4 gives 5 each. When the components add up to 0, the line keeps the
  // price it had.
  if (line.Is_Process && sub_cost != 0)
    line.continuousinv_price = sub_cost / NonZeroDivisor(line.UnitTotalAmount());
  line.OldAmount = line.Amount();
}

// Collects gift values and the points earned or spent per line. With BType_iO -1, 2 units at 5
// points add 10 and a gift worth 20 points takes 20 off, leaving -10; with BType_iO 1 both signs
// turn round.
void TBC_bill::GatherLinePoints(TInsUpState& st, const TDc_bill_detail& line, bool IsSub) const {
  const TBC_Options& o = Session().Options();
  const TDC_bill_type& t = bill_type();
  if (!o.MakeBond4mat) {
    // gift_value is converted with the bill's rate, while gift_total stays in the bill's currency.
    st.gift_value += Cur_Equal() * line.Mat_Gift() * line.Price();
    st.gift_total += line.GiftTotalPrice();
  }
  const bool points_apply = st.ARetransFerBillPoints && !IsPurchaceBill(t.BType_iO, t.WorkasResturn) &&
                            Client_ID() != 0 && !IsSub;
  if (!o.GroupPointasPerOfBill && points_apply && line.Amount() > 0 && line.Material_Point > 0)
    st.line_points -= line.Amount() * line.Material_Point * t.BType_iO;
  if (!o.SpendPointasPerOfBill && points_apply && line.Mat_Gift() > 0 && line.Material_pointG > 0)
    st.line_points += line.Mat_Gift() * line.Material_pointG * t.BType_iO;
}

// A loaded points module takes over completely, and no points are recorded here.
void TBC_bill::WriteClientPoints(const TInsUpState& st, int origin) {
  if (Session().Plugins() && Session().Plugins()->HavePointsDll()) {
    DllClientPointsSaveData();
    return;
  }
  if (Bill_Orgin == 13) return;  // an imported bill brings no points of its own
  const TBC_Options& o = Session().Options();
  // The exchanged value counts only at the PointPerOfGift share. With a total of 100, a rate of 1,
  // an exchange of 20 and a share of 0.5, the amount passed is 90, and 10 is passed on top of the
  // line points.
  const double exchange = Cur_Equal() * ExchangePointValue;
  AddClientPointsForBill(Session(), bill_brid(), bill_id, Movement_Date(), Client_ID(),
                         TotalWithInsur() * Cur_Equal() - exchange + exchange * o.PointPerOfGift, st.gift_value,
                         bill_type().BType_iO, exchange * o.PointPerOfGift + st.line_points, origin);
}

// Must follow WriteLines, which gathers the line points, gift values and commission used here.
// Points are skipped when the bill moves no stock, when it is a purchase or when AutoPostPosBills
// is off.
void TBC_bill::WriteBillPoints(TInsUpState& st) {
  Tu_session& s = Session();
  const TBC_Options& o = s.Options();
  const TDC_bill_type& t = bill_type();
  if (st.ARetransFerBillPoints && st.stock_effect && !IsPurchaceBill(t.BType_iO, t.WorkasResturn) &&
      o.AutoPostPosBills)
    WriteClientPoints(st, 0);
  if (Del_id() != 0 && st.make_voucher) {
    // Without any item percentage the commission is worked out from the whole bill, replacing the
    // sum of the lines: 5 percent of a base of 200 gives 10. Depending on the option, the base is
    // the total less VAT or the total of the lines.
    if (!st.delegate_item_percent) {
      const double base = o.CalcDelPercentFrmNetPrice ? TotalWithInsur() - BillVat() : BillDetialsTotal();
      st.delegate_commission = Del_Pers() * base * 0.01;
    }
    st.delegate_commission = RoundPrice(st.delegate_commission);
  }
}

// Writes the rows that hang on bill_id, so the header must exist. On an edit, a row is updated
// under its known id or the old ones are deleted by bill first, so repeated saves do not pile up
// rows.
void TBC_bill::WriteSideRecords(TInsUpState& st) {
  Tu_session& s = Session();
  Tconnection& c = s.Connection();
  const TDC_bill_type& t = bill_type();
  // Restaurant table.
  if (AddTbInfo.Addtb_id != 0 || (!t.WorkasResturn && (TB_ID != 0 || AddTbInfo.havetax))) {
    const TAddTbRow row = BillAddTbRow(*this, c.NowServer());
    // Kept on the object so that the next save sends the same opening time instead of the current
    // one.
    AddTbInfo.tb_opendt = row.tb_opendt;
    if (st.stored && AddTbInfo.Addtb_id != 0) {
      update_add_tb(s, AddTbInfo.Addtb_id, row);
    } else {
      // Without a known Addtb_id the old row can only be found through the bill. A new row is
      // added only if there is a tax value, a garcon_id or a table, so an edit that clears all
      // three leaves none.
      if (st.stored) c.execute_script("delete from add_tb where Bill_id= " + I(bill_id));
      if (AddTbInfo.TaxValue != 0 || AddTbInfo.garcon_id != 0 || TB_ID != 0) insert_add_tb(s, bill_id, row);
    }
  }
  // Hotel operation.
  if (s.Plugins() && s.Plugins()->CHeckIfPluginExits(5)) {
    // Deleted even when the bill is no longer tied to a reservation line, so that an edit which
    // removes the tie also removes the charge.
    if (st.stored) c.execute_script("delete from hotel_operation where ho_type=" + std::string("11") +
                                    " and ho_orginid=" + I(bill_id));
    if (bill_resdetid() != 0) {
      THotelOperation h;
      h.ho_fid = c.RunSelect("select resdet_FoId from hot_resdet where resdet_id=" + I(bill_resdetid()), 0).ToInt64(0);
      h.ho_type = 11;
      h.ho_orginid = bill_id;
      h.ho_Note = std::to_string(bill_tid());
      h.ho_uId = s.user().UserID;
      h.ho_create_datetime = c.NowServer();
      h.ho_curid = cur_id();
      h.ho_CurEqual = Cur_Equal();
      // Turns the sign of the direction round: a total of 100 is stored as 100 when BType_iO is -1
      // and as -100 when it is 1.
      h.ho_value = TotalWithInsur() * t.BType_iO * -1;
      h.ho_date = Movement_Date();
      h.ho_resdetid = bill_resdetid();
      insup_hotel_operation(s, 1, 0, h);
    }
  }
  // Delivery.
  if (Operation_Kind() == 2 || Operation_Kind() == 3 || DelivryRec.Bdel_DriverId != 0) {
    CheckDeliveryIfActive();
    const TBillDelivery d = BillDeliveryRow(*this);
    // The returned id stays on the object. A later save that is no longer a delivery needs it to
    // reach the branch below, which deletes the record.
    DelivryRec.bdel_id = static_cast<int>(insup_bill_Delivery(c, st.stored ? 2 : 1, DelivryRec.bdel_id, d));
  } else if (st.stored && DelivryRec.bdel_id != 0) {
    std::string unused;
    DeleteBillDelivery(s, bill_id, false, unused);
    DelivryRec.bdel_id = 0;
  }
  // Extra accounts and the rounding difference.
  if (st.stored) c.execute_script("delete from bill_AddMMdetails where bamm_bill_id=" + I(bill_id));
  for (int i = 0; i < OtherAccountsList().Count(); ++i) {
    const TDC_OtherAccounts& e = OtherAccountsList().GetItem(i);
    // An entry without an account, or whose two sides cancel out, writes no row. Since the old
    // rows are already deleted, clearing an entry on an edit removes it from the table.
    if (e.AccId() == 0 || e.Madean() - e.Daen() == 0) continue;
    const TBillAddMoneyMove row = BillOtherAccountRow(*this, e);
    insup_bill_addmmdetails(s, 1, 0, row, e.ChangeVat());
  }
  // A rounding difference needs the type's discount account to be booked on; without that account
  // no row is written.
  if (BillRoundVal() != 0 && t.Bill_DisAcc_Acc != 0) {
    const TBillAddMoneyMove row = BillRoundingRow(*this);
    insup_bill_addmmdetails(s, 1, 0, row, true);
  }
  banklpayinfo().insup_PtArr(st.stored ? 2 : 1, bill_id, cur_id(), Cur_Equal());
  BillOriginList().AddTODB(bill_id, false);
  BillCustomField().SaveRecord(s, bill_id, &BillCustomFieldsVal());
  if (Bill_Orgin == 1) CheckOrderReversation(Bill_OrginId, 0, false);
  // Set last, because WriteStoredHeader compares the former type with the new one to decide on the
  // number. From here on the stored type counts as the old one.
  FOld_Bill_Type_ID = Bill_Type_ID();
}

}  // namespace quenda
