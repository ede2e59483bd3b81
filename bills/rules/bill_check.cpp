// CheckData: the business validation of a bill before it is written, in its fixed order.
// Refusals go through Refuse (a coded exception while exceptions are on); the changes a
// question agrees to are kept for the save and made inside its transaction.
#include <boost/json.hpp>

#include "common/text_util.h"
#include "common/utf8.h"
#include "bills/model/bill_client.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/bill_origins.h"
#include "bills/model/bill_payments.h"
#include "bills/model/bill_type.h"
#include "bills/model/group_offers.h"
#include "bills/model/line_errors.h"
#include "bills/model/other_accounts.h"
#include "bills/model/payment_condition.h"
#include "bills/rules/bc_bill.h"
#include "common/numbers.h"
#include "core/db/name_lock.h"
#include "bills/rules/bill_save_p.h"
#include "bills/rules/rules_sql_p.h"
#include "session/sync/ptp.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/branch/branch.h"
#include "helpers/company/company.h"
#include "helpers/functions/functions.h"
#include "masterdata/currency/bc_currency.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "admin/extensions/ptp_launcher.h"
#include "admin/extensions/webhook.h"
#include "stock/service/stor_functions.h"
#include "vouchers/bond.h"
#include "vouchers/bond_relations.h"

namespace quenda {

namespace detail_bill_check {

// Joins two catalogue terms with a space, so one general term serves many refusals: 2880 is paired
// with 134 when the client is missing and with 135 when the currency is.
std::string Terms(int a, int b) { return TermText(a) + " " + TermText(b); }
std::string TermInBrackets(int a, int b) { return TermText(a) + " (" + TermText(b) + ")"; }

}  // namespace detail_bill_check

// Starts at the first origin and climbs bill_references until it meets a bill that has a voucher
// and is not stored as cash. If the return's origin 7 has no voucher but was made from bill 3,
// which has one, the answer is 3. Answers 0 for a cash return, when no voucher is made, without an
// origin, or when the chain ends first.
int TBC_bill::GetReturnCreditOrigin(bool AGenerateBond) {
  using rules_sql::I;
  if (!bill_type().WorkasResturn || pay_type() || !AGenerateBond || BillOriginList().Count() == 0) return 0;
  Tconnection& c = Session().Connection();
  int current = BillOriginList().GetBillorigin(0);
  // An origin whose row is not found reads as "Y", so it is treated like a cash bill and there is
  // no credit to book against.
  if (c.RunSelect("select Pay_Type from bill where Bill_ID=" + I(current), "Y").ToString("Y") != "N") return 0;
  while (current != 0) {
    const int found = rules_sql::ToInt(c.RunSelect(
        "select bill_id from bill where Bill_Bonds_ID!=0 AND PAY_TYPE<>'Y' and bill_id=" + I(current), 0));
    if (found != 0) return found;
    // A bill without a reference row yields 0, which ends the walk.
    current = rules_sql::ToInt(
        c.RunSelect("select billref_orginbillid from bill_references where billref_subbillid=" + I(current), 0));
  }
  return 0;
}

// A rule another station's save can break meanwhile (a repeated reference number, a delegate's
// or a client's credit limit, the client's points): asked now, and again inside the save under `lock`, which every save that
// passed it holds until it commits, so the second of two such saves sees what the first stored.
void TBC_bill::CheckNowAndInSave(const std::string& lock, const std::string& text, int code,
                                 const std::function<bool()>& broken) {
  // Refuse may return while exceptions are off; leaving here keeps a rule that is already broken
  // from being queued for the save as well.
  if (broken()) {
    Refuse(text, code);
    return;
  }
  // The closure outlives CheckData, so the lock name, text and code are copied into it. A `broken`
  // passed in must likewise hold nothing that ends with its caller.
  FPendingChanges.push_back([this, lock, text, code, broken] {
    // The lock has to come before the second question: asked first, two stations could both read
    // the state from before either commit and both pass.
    TNamesScope::Lock(Session().Connection(), lock);
    if (broken()) Refuse(text, code);
  });
}

// Runs from cheap header rules to branch, account, discount and line checks. A Refuse does not end
// the function while exceptions are off, so later checks must cope with a bill that already failed
// one; the explicit `return false` lines are the places where checking stops. Each call starts
// from a clean state, so the result of an earlier call does not count.
bool TBC_bill::CheckData(bool CheckRefAmount, bool AGenerateBond, bool ACheckHAveItems) {
  using detail_bill_check::TermInBrackets;
  using detail_bill_check::Terms;
  using rules_sql::I;
  Tu_session& s = Session();
  Tconnection& c = s.Connection();
  const TBC_Options& o = s.Options();
  const TDC_bill_type& t = bill_type();
  FRefused = false;
  FPendingChanges.clear();
  // Changes agreed to during the checks are made only by a save that goes ahead.
  bool ok = false;
  // Covers the early returns and a thrown refusal alike: `ok` becomes true at the very end, so any
  // other way out discards the changes queued so far.
  struct DropUnlessOk {
    TBC_bill& bill;
    const bool& ok;
    ~DropUnlessOk() {
      if (!ok) bill.FPendingChanges.clear();
    }
  } drop{*this, ok};

  if (s.Functions()->CheckReadOnlymod(true)) return false;
  TQueryCacheOn cache(c);
  const bool stored = bill_id != 0;
  // Account rules apply when the caller asks for a voucher and the bill type has one; either one
  // missing lifts them.
  const bool voucher = AGenerateBond && t.BType_Has_Bond;
  // With an alternate company database the price and stock checks further down are skipped.
  const bool full_checks = !(s.company() && s.company()->comp_AlternateDb);

  if (!stored && t.BType_RefAutoLink) FindMaterialRefList();
  TBC_currency::CheckCurrencyEqualLimit(s, cur_id(), Cur_Equal());
  bill_detailsList().ErrorList().Clear();
  // The limits below compare totals, so these are brought up to date before the first of them is
  // read.
  CalcBill();
  if (stored && LockOnEdit() && !EditMode()) RefuseTerm(3146, 1386);

  // A bill flagged ReftransFer skips this whole block, but still passes the branch, total, account
  // and line checks after it.
  if (!ReftransFer) {
    if (!BillCustomField().CheckCustomFieldsData(s, bill_id, &BillCustomFieldsVal(), "", nullptr)) return false;
    // The length is counted by Utf8Length and not in bytes; 255 still passes.
    if (Utf8Length(Notes()) > 255) Refuse(Terms(105, 9131), 1377);
    if (stored && UsePos_bill() && bill_id <= s.StorFunctions()->GetLastPosPOstedBill())
      Refuse(Terms(4811, 7685), 1375);
    if (SourceTaxEnable && SourceTax() > 0 && pay_type()) Refuse(TermInBrackets(3128, 9435), 1332);
    // The total is converted by the bill's rate before the comparison: 400 at a rate of 2.5 counts
    // as 1000, which a limit of 1000 still allows. A limit of 0 means none.
    if (o.MaxAllowedVal > 0 && BillTotal() * Cur_Equal() > o.MaxAllowedVal) RefuseTerm(9472, 1336);
    // The option is a percentage of the bill total: at 10 and a total of 200, gifts up to 20 pass.
    if (t.BType_iO != 1 && o.GiftPerfromBill > 0 && BillDetialsTotalGift() > BillTotal() * o.GiftPerfromBill / 100)
      RefuseTerm(8651, 1369);
    if (!s.Functions()->CheckTransactionDate(Movement_Date(), stored, AMovement_Date, FDialogMsg, 1312, true))
      return false;
    if (t.BType_enforce_cc && CC_ID() == 0) Refuse(Terms(2880, 43), 1313);
    if (t.BType_enforce_Rid && TrimView(R_ID()).empty()) Refuse(Terms(2880, 107), 1314);
    if (cur_id() == 0) Refuse(Terms(2880, 135), 1379);
    if (t.BType_enforce_pc && PaymentCondition().pc_type == 0 && PaymentCondition().pc_count == 0)
      Refuse(Terms(2880, 379), 1315);
    if (Client_ID() == 0 && CashAcc() != 0 && s.AccFunctions()->CheckIFAccForClient(CashAcc()))
      RefuseTerm(7184, 1316);
    if (UseClientPoints() && ClientPoints() < 0 && ClientPointsVal() == 0) RefuseTerm(3736, 1316);
    const bool points_plugin = s.Plugins() && s.Plugins()->HavePointsDll();
    // The first test uses the points value this object holds. When it passes and no points plug-in
    // is installed, the second compares with the stored points and is repeated in the save. With
    // 500 stored points and a PointPerOfGift of 10, paying 50 in points passes and 60 is refused.
    if (o.ClientPointpaytype > 0 && (!points_plugin || !stored) &&
        banklpayinfo().GetPointsVal() > ClientOrginalPointsVal())
      RefuseTerm(8314, 1316);
    else if (o.ClientPointpaytype > 0 && !points_plugin && GetClientPoints && Client_ID() != 0 &&
             banklpayinfo().GetPointsVal() > 0)
      CheckNowAndInSave("client_points_" + I(Client_ID()), TermText(8314), 1316, [this, &o] {
        return banklpayinfo().GetPointsVal() >
               Client().StoredPoints(Client_ID()) / NonZeroDivisor(o.PointPerOfGift);
      });
    // One lock name serves all reference numbers, whereas the limit checks lock per delegate or
    // client, so saves of types with this rule wait for each other.
    if (t.BType_distinct_Rid)
      CheckNowAndInSave("bill_rid", Terms(107, 3124), 1317, [this, &s, &t] {
        return CheckRIDForBillISRepeated(s, R_ID(), bill_id, Client_ID(), t.BType_iO, t.WorkasResturn);
      });
    if (t.BType_iO == -1 && !t.WorkasResturn && t.BType_Has_Bond && o.PreventDelSellByExeccedLimit && Del_id() != 0 &&
        !pay_type())
      CheckNowAndInSave("delegate_limit_" + I(Del_id()), TermText(8188), 1318, [this, &s] {
        return CheckDelExeccedBillLimts(s, Del_id(), bill_id, !pay_type(), BillTotal(), Payment_Val(), Cur_Equal());
      });
    // A store that has child stores may not be used directly. The target store is looked at for
    // exchange bills, and then if the first store passed.
    if (o.LockMainStor) {
      auto has_children = [&](int store) {
        return rules_sql::ToInt(c.RunSelect("select storage_Sons from storage where Storage_ID=" + I(store), 0)) != 0;
      };
      if (has_children(StorId())) Refuse(Terms(3125, 3126), 1319);
      else if (t.ISXchange() && has_children(ToStorId())) Refuse(Terms(3125, 3126), 1320);
    }
    if (s.StorFunctions()->CheckIfCcIsLocked(CC_ID())) Refuse(Terms(3125, 3127), 1321);
    if (t.BType_enforce_client && Client_ID() == 0) Refuse(Terms(2880, 134), 1316);
    if (t.BType_enforce_del && Del_id() == 0) Refuse(Terms(2880, 190), 1322);
    if (const int origin = GetReturnCreditOrigin(voucher); origin != 0) {
      // What must fit the origin is the part of the return not paid back at once: a return of 300
      // with 100 paid is tested with 200.
      if (!TDC_BondReleations::CheckAllowReturnBill(s, origin, cur_id(), Cur_Equal(), TotalWithInsur() - Payment_Val(),
                                                    ClientAccId(), Movement_Date(), Bill_Bonds_ID)) {
        if (o.AutoLinkePayments && DoDialogMsg(TermText(4663), false)) {
          const int origin_voucher = GetBillBondId(origin);
          // Unlinking waits for the save because validation writes nothing; the voucher id is
          // looked up now and carried by value.
          FPendingChanges.push_back([&s, origin_voucher] {
            TDC_Bond::DeleteBOndRealtionsByBnid(s, origin_voucher, 0, 0, true, true);
          });
        } else {
          RefuseTerm(8848, 1387);
        }
      }
    }
    if (!CheckVaildPaymentCondition()) RefuseTerm(3128, 1332);
    if (!CheckClient(true)) return false;
    if (o.AuditClientMax && t.BType_iO == -1 && (t.BType_Has_Store || t.BType_Has_Bond) && !pay_type() &&
        Client_ID() != 0)
      CheckNowAndInSave("client_limit_" + I(Client_ID()), TermText(4656), 1323,
                        [this] { return NeedsClientLimitAudit() && ClientLimitExceeded(); });
    if (!pay_type() && CashAcc() != 0 && !s.AccFunctions()->CheckClientCurrencyValidation(CashAcc(), cur_id()))
      RefuseTerm(4664, 1325);
    if (BillOriginList().Count() == 0 && t.BType_enforce_ref_use) Refuse(Terms(2880, 354), 1329);
    // A return may join several origins if they share one client: clients 5 and 5 count as one and
    // pass, 5 and 8 count as two and are refused.
    if (t.WorkasResturn && BillOriginList().Count() > 1) {
      const std::string table = GetBillTb(false);
      const int clients = rules_sql::ToInt(c.RunSelect("select count(distinct(" + table + ".client_id)) from " +
                                                           table + " where bill_id in (" +
                                                           BillOriginList().GetBillOriginAsString(false) + ")",
                                                       0));
      if (clients > 1) RefuseTerm(9331, 1388);
    }
    // Declining this question ends the check with a plain false, without a refusal text.
    if (stored && Bill_Bonds_ID > 0 && s.AccFunctions()->CheckIfThereIsPaymentOverBn(Bill_Bonds_ID) &&
        !DoDialogMsg(TermText(4663), true))
      return false;
    // A stored credit bill that already has payments cannot be turned into a cash bill.
    if (stored && pay_type() && IsTherePayment && BillTotalPayments() > 0) RefuseTerm(4870, 1330);
    CheckBillRRouting();
    if (stored && s.StorFunctions()->CheckIFBillMatsConfermity(bill_id)) {
      if (!DoDialogMsg(TermText(4775), true)) return false;
      // The id is copied so that the queued deletion does not depend on the object's field at the
      // time it runs.
      const int id = bill_id;
      FPendingChanges.push_back([&s, id] { s.StorFunctions()->DeleteBillMatsConfirmity(id); });
    }
    if (!CheckPtArrValidation()) {
      RefuseTerm(3128, 1332);
      return false;
    }
    if (full_checks) {
      if (!t.ISXchange() && !CheckMatPriceAmt(nullptr)) return false;
      if (!CheckNegativeMatAmt(false, true, nullptr, true, PosMode)) return false;
    }
    if (!pay_type() && voucher && !CheckClient(true)) return false;
    if (!MatGrouOfferList().CheckData()) return false;
    if (!OtherAccountsList().CheckData()) return false;
    DllClientPointsCheckData();
  }

  TBC_branch* branch = s.Branch();
  if (branch) {
    if (!branch->CheckTransActionOverBranch(bill_brid())) return false;
    // A bill entered for a branch other than the session's own needs both its type and its store
    // to be available in that branch.
    if (branch->IsThereBranches() && bill_brid() != branch->br_id) {
      if (!branch->CheckIfBranchHaveBillType(bill_brid(), Bill_Type_ID())) RefuseTerm(3125, 1327);
      else if (!branch->CheckIfBranchHaveStor(bill_brid(), StorId())) Refuse(TermInBrackets(3125, 185), 1327);
    }
    if (ShowToBranch()) {
      if (o.LockMainBranch && branch->CheckIfbranchIsLocked(bill_tobrid())) Refuse(Terms(3125, 4799), 1328);
      else if (s.Ptp() && s.Ptp()->HaveImportByBranchFilter && stored && t.BType_brxchange &&
               rules_sql::ToInt(c.RunSelect("select bill_tobrid from " + GetBillTb(false) + " where bill_id=" +
                                                I(bill_id),
                                            0)) != bill_tobrid())
        RefuseTerm(3125, 1328);
    }
  }
  if (BillTotal() < 0) RefuseTerm(3735, 1336);
  if (Payment_Val() > 0 && o.CashAccId == 0) RefuseTerm(3129, 1337);
  // The chain reports at most one problem, the first that applies. A credit bill without an
  // account is caught by the first test, so the later CashAcc test concerns cash bills.
  if (CashAcc() == 0 && !pay_type() && voucher) RefuseTerm(3130, 1338);
  else if (PackageAcc() == 0 && voucher) RefuseTerm(3130, 1339);
  else if (!pay_type() && Client_ID() == 0) RefuseTerm(3131, 1340);
  else if (CashAcc() == 0 && voucher) RefuseTerm(3130, 1338);
  // Term 3132 reads as a voucher template's "no lines"; a bill without quantities has its own.
  else if (ACheckHAveItems && BillDetialsTotalAmt() == 0) RefuseTerm(10501, 1341);
  // Additions offset discounts: line discounts of 10 plus a bill discount of 15 less an addition
  // of 5 make 20, which on lines of 200 is 10 percent. For tax-inclusive types the VAT joins the
  // base.
  if (!ReftransFer && o.MaxposDiscount != 0 && t.BType_iO != 1) {
    double base = BillDetialsTotal() + (t.btype_usettc ? BillVat() : 0);
    // Keeps the division below defined for a bill whose lines total zero.
    if (base == 0) base = 1;
    const double percent = s.Functions()->RoundVal(
        (BillDetialsUserDiscount() + BillDiscount() - BillAdd()) * 100 / base, ftNormal);
    if (percent > o.MaxposDiscount) Refuse(Terms(3136, 372), 1361);
  }
  if (CheckRefAmount && MatchWithOrgin()) {
    IntArray referenced;
    if (!CheckReturnedAmmounts(referenced, true, true, false, true)) return false;
  }
  if (!CheckItems()) return false;
  // Comes after the line checks and before `ok` is set, so an exception raised here also drops the
  // queued changes.
  if (TDc_WebHooks* hooks = s.WebHooks())
    hooks->ExecuteHook(0, 1, [this](boost::json::object& json) { AsQuendaJson(json); }, {}, MyNon);
  // With exceptions off a refusal does not stop the checks, but the bill is not saved.
  ok = !FRefused;
  return ok;
}

}  // namespace quenda
