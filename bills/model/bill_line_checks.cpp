// The other checks of a bill before saving: the lines' data, the client's credit and matured
// instalments, a delegate's credit limit, matching with the origin bills, serial sell prices
// and the destination branches of a branch-exchange bill.
#include <cmath>
#include <string>

#include "common/numbers.h"
#include "common/text_util.h"
#include "common/utf8.h"
#include "common/variant.h"
#include "bills/model/bill.h"
#include "bills/model/bill_client.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/bill_hooks.h"
#include "bills/model/bill_origins.h"
#include "bills/model/bill_payments.h"
#include "bills/model/bill_session_p.h"
#include "bills/model/bill_type.h"
#include "bills/model/delegate_collection.h"
#include "bills/model/line_errors.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/types/account_exception.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/accounts/ledger_params.h"
#include "helpers/branch/branch.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda {

// ---- destination branches ---------------------------------------------------------------------

bool TDc_bill::CheckToBranshVisible(bool CheckIfBillTypeBelongToCurrentBranch, int CurBr) {
  // The list, the array and FShowToBranch describe the same result, so the first two are emptied
  // before any early exit. They stay empty when the bill type is not a branch exchange or the
  // company has no branches.
  FToBranchSpecialBrList.clear();
  ToBrArr.clear();
  bool result = false;
  // Copies the result into FShowToBranch when the function is left, by return or by exception. If
  // LoadToBranches throws, result is still false and the flag ends up false.
  struct ShowBack {
    TDc_bill* b;
    bool& r;
    ~ShowBack() { b->FShowToBranch = r; }
  } back{this, result};
  TBC_branch* branch = Fsession->Branch();
  if (branch && branch->IsThereBranches() && bill_type_->BType_brxchange)
    result = LoadToBranches(CheckIfBillTypeBelongToCurrentBranch, CurBr);
  return result;
}

// Appends to FToBranchSpecialBrList and ToBrArr without clearing them, so CheckToBranshVisible
// must empty them first. It also dereferences Branch(), which that caller has already tested.
bool TDc_bill::LoadToBranches(bool CheckIfBillTypeBelongToCurrentBranch, int CurBr) {
  TBC_branch& branch = *Fsession->Branch();
  const TDC_bill_type& t = *bill_type_;
  if (CheckIfBillTypeBelongToCurrentBranch && CurBr != 0 && !branch.CheckIfBranchHaveBillType(CurBr, t.BType_ID))
    return false;
  Tconnection& c = Fsession->Connection();
  // The id is searched together with its double quotes, so type 5 is found as "5" and does not
  // match inside "15".
  const std::string quoted_type = "'\"" + std::to_string(t.BType_ID) + "\"'";
  std::string types_sql = "select BType_ID\nfrom bill_type\nwhere locate(" + quoted_type +
                          ",btype_refbills)<>0\nand WorkasResturn='N' ";
  // An exchange type also accepts branches that hold its BType_inbillid, even if that type does
  // not list this one in btype_refbills.
  if (t.BType_exchange) types_sql += "\nunion\nselect " + std::to_string(t.BType_inbillid) + " as BType_ID";
  auto types = c.CreateQuery();
  types->SQL().SetText(types_sql);
  types->Open();
  auto q = c.CreateQuery();
  SqlLines& s = q->SQL();
  s.Add("select br_id");
  s.Add("from comp_branchs");
  s.Add("where");
  s.Add("br_id!=-1 ");
  // A branch qualifies when br_bills holds at least one of the types found. With no types the
  // condition is left out altogether, because an empty pair of brackets would be invalid SQL, and
  // the remaining conditions alone select the branches.
  if (!types->IsEmpty()) {
    s.Add("and (");
    bool first = true;
    for (; !types->Eof(); types->Next()) {
      if (!first) s.Add("or");
      first = false;
      s.Add("locate('\"" + std::to_string(types->Fields(0).AsInteger()) + "\"',br_bills)<>0");
    }
    s.Add(")");
  }
  s.Add("and br_id!=" + std::to_string(CurBr));
  if (Fsession->Options().ExchangeItemBtwBrSeries)
    s.Add("and br_fatherid in (" + std::to_string(branch.br_id) + "," + std::to_string(branch.br_fatherid) + ")");
  q->Open();
  bool result = false;
  auto add = [&](int id) {
    FToBranchSpecialBrList += std::to_string(id) + ",";
    ToBrArr.push_back(id);
  };
  for (; !q->Eof(); q->Next()) {
    const int id = q->Fields(0).AsInteger();
    if (id == CurBr) continue;
    add(id);
    result = true;
  }
  // The current branch goes in last, and only when another branch was found. With current branch 1
  // and branches 2 and 4 found, the list grows to "2,4,1," and the next step removes the final
  // comma.
  if (result) add(CurBr);
  if (!FToBranchSpecialBrList.empty()) FToBranchSpecialBrList.pop_back();
  return result;
}

// ---- client ----------------------------------------------------------------------------------------

bool TDc_bill::NeedsClientLimitAudit() const {
  // A bill without origins, or one whose type has a bond, is audited. Otherwise the audit is
  // dropped when an origin bill of the same client and direction belongs to a bond type. The
  // default of 0 stands for no such origin, which makes the audit necessary.
  if (BillOriginList_->Count() == 0 || bill_type_->BType_Has_Bond) return true;
  return BillSelect(*Fsession,
                    "select Bill_ID from bill inner join bill_type on (bill.bill_type_id=bill_type.btype_id) where "
                    "bill.bill_id in (" +
                        BillOriginList_->GetBillOriginAsString(false) + ") and bill.client_id=" +
                        std::to_string(FClient->clientId) + " and (BType_Has_Bond=1) and bill_type.BType_iO=" +
                        std::to_string(bill_type_->BType_iO),
                    Variant(0))
             .ToInt64() == 0;
}

// Compares the client's balance plus the unpaid part of this bill with two separate limits. A
// limit of zero or less is not checked, and reaching a limit exactly is still allowed.
bool TDc_bill::ClientLimitExceeded() const {
  const TBillClient& c = *FClient;
  const TBc_AccFunctions& acc = *Fsession->AccFunctions();
  auto balance = [&](bool collected_only) {
    TeacherBookParams p;
    p.Acc_ID = c.ClientAccId;
    p.Client_AccId = c.ClientManipulateId;
    p.DTo = Fsession->Connection().NowServer();
    p.Pr_Id = c.cur_id;
    p.Pr_equal = c.Cur_Equal;
    p.GetSubBranshers = true;
    p.GetPostedBn = true;
    // Leaves this bill's own bond out of the balance. Its amount is added separately, so it would
    // count twice when a saved bill is checked again.
    p.withoutbondid = Bill_Bonds_ID;
    p.JustGetCollectedPn = collected_only;
    return acc.Teacher_BookF(p);
  };
  // Converts the unpaid part into the client's currency. A total of 1000 with 200 paid, a bill
  // rate of 2 and a client rate of 4 gives 800 * 2 / 4 = 400.
  const double e = (FBillTotal - banklpayinfo_->TotalPaid) * FCur_Equal / NonZeroDivisor(c.Cur_Equal);
  if (c.Client_MaxVal > 0 && balance(false) + e > c.Client_MaxVal) return true;
  return c.client_CreditLimit > 0 && balance(true) + e > c.client_CreditLimit;
}

// Returns true when the bill may go on, and passes a bill without a client at once. A refusal is
// raised or only shown, depending on RaiseException, and gives false if control returns.
bool TDc_bill::CheckClient(bool RaiseException) {
  if (FClient->clientId == 0) return true;
  const TDC_bill_type& t = *bill_type_;
  const TBC_Options& o = Fsession->Options();
  auto refuse = [&](int term, int code) {
    if (RaiseException) ShowException(BillTerm(*Fsession, term), code);
    else DoErrorMsg(BillTerm(*Fsession, term));
    return false;
  };
  if (o.AuditClientMax && t.BType_iO == -1 && (t.BType_Has_Store || t.BType_Has_Bond) && !Fpay_type &&
      NeedsClientLimitAudit() && ClientLimitExceeded())
    return refuse(4656, 1323);
  // Either option turns the check on for outgoing bills. AuditonlyCreditBills then narrows it to
  // bills that are not returns and have no Fpay_type, and AuditonlyFinanBills to types with a
  // bond. Both restrictions apply when both are set.
  if ((o.PreventBillWhenthereMatu || o.User_PreventBillWhenthereMatu) && t.BType_iO == -1 &&
      (!o.AuditonlyCreditBills || (!t.WorkasResturn && !Fpay_type)) && (!o.AuditonlyFinanBills || t.BType_Has_Bond)) {
    const int branch = Fsession->Branch() ? Fsession->Branch()->br_id : 0;
    if (ClientHasMaturedInstalments(*Fsession, FClient->ClientAccId, FClient->cur_id, branch,
                                    Fsession->Connection().NowServer()))
      return refuse(4716, 1324);
  }
  return true;
}

// CheckItems uses this to decide whether a serial line's cost price is compared with its sell
// price.
bool TDc_bill::CheckShowSellPrice() const {
  const TDC_bill_type& t = *bill_type_;
  return Fsession->Options().SetSnPriceFromBuyBills &&
         (t.CheckIFBuyORReturnBuy(false) || t.BType_brxchange || t.ISXchange()) &&
         (t.BType_Has_Bond || t.BType_Has_Store);
}

// Origin kinds 11 and 12 are never matched, whatever the bill type says, and a bill without
// origins has nothing to match.
bool TDc_bill::MatchWithOrgin() const {
  if (Bill_Orgin == 11 || Bill_Orgin == 12 || BillOriginList_->Count() == 0) return false;
  return bill_type_->WorkasResturn || bill_type_->BType_checkref;
}

// Returns true when the limit is exceeded, the reverse of CheckClient. A delegate id of 0, a bill
// that is not ISLaterBill or a limit of zero or less gives false.
bool TDc_bill::CheckDelExeccedBillLimts(Tu_session& session, int DelId, int ExceptBillId, bool ISLaterBill,
                                        double BillVal, double BillPaymentVal, double CurEqual) {
  if (!session.Options().PreventDelSellByExeccedLimit || DelId == 0 || !ISLaterBill) return false;
  const double limit =
      BillSelect(session, "select del_CreditBilllimit from delegate where del_ID=" + std::to_string(DelId), Variant(0))
          .ToFloat();
  if (limit <= 0) return false;
  auto q = session.Connection().CreateQuery();
  TDelCollArgs a;
  a.DelId = DelId;
  a.ExceptBillId = ExceptBillId;
  a.TotalOnly = true;
  DoDelCollReport(*q, session, a);
  // The current payment is added by hand because the report leaves out ExceptBillId. CurEqual
  // brings it to the same base as the bill totals summed below.
  const double collected = (q->IsEmpty() ? 0 : q->FieldByName("DelCommVal").AsFloat()) + CurEqual * BillPaymentVal;
  // The sign turns outgoing bills (btype_io -1) into debt and incoming ones into a reduction. The
  // current bill is excluded from the sum and added from the arguments, so its unsaved values
  // count once.
  const double open =
      BillSelect(session,
                 "select sum(Total*Cur_Equal*btype_io*-1) from bill INNER JOIN bill_type ON btype_id=bill_type_id  "
                 "where (Bill_Bonds_ID!=0) and bill_id!=" +
                     std::to_string(ExceptBillId) + " and del_ID=" + std::to_string(DelId),
                 Variant(0))
          .ToFloat() +
      CurEqual * BillVal;
  // Both sides are rounded first, so a tiny floating-point remainder does not trip the limit. With
  // a limit of 1000, open 1350 and collected 400, the debt is 950 and the result is false.
  return BillRound(session, limit, ftNormal) < BillRound(session, open - collected, ftNormal);
}

// ---- lines -------------------------------------------------------------------------------------------

bool TDc_bill::ExpiryCheckApplies() const {
  // Outgoing returns are exempt, as are types without a store. CheckItems applies the same
  // condition to required serial numbers, so a change here affects both checks.
  const TDC_bill_type& t = *bill_type_;
  return t.BType_Has_Store && !(t.BType_iO == -1 && t.WorkasResturn);
}

// Checks the four specifications of a line and then those of its process lines, by recursion. All
// four are tested, so several can be reported if ShowException returns, but process lines are
// visited only while no error was found.
bool TDc_bill::CheckLineSpecifications(TDc_bill_detail& line) {
  const TBC_Options& o = Fsession->Options();
  if (!o.EnabelMultiItemSpecification) return true;
  const TDC_bill_type& t = *bill_type_;
  // For a type with btype_usestockres, a specification is demanded only if its grouping option is
  // on. Other types ignore the grouping option.
  auto applies = [&](bool group_option) { return !t.btype_usestockres || group_option; };
  struct Spec {
    bool option, group, type_flag, item_flag;
    int field, term, code;
  };
  const Spec specs[] = {
      {o.ThereISColor, o.GroupRefColor, t.BType_enforce_Color, line.material_forcecolor, line.Colorid(), 556, 1348},
      {o.ThereISSize, o.GroupRefSize, t.BType_enforce_Size, line.material_forcesize, line.Sizeid(), 557, 1349},
      {o.ThereISSource, o.GroupRefSource, t.BType_enforce_Source, line.material_forcesource, line.Sourceid(), 253,
       1350},
      {o.ThereISPercent, o.GroupRefPercent, t.BType_enforce_Percent, line.material_forcepercent, line.Percentid(), 558,
       1351},
  };
  bool result = true;
  for (const Spec& s : specs) {
    // The global option, the bill type and the material must all ask for the specification before
    // an id of 0 counts as missing.
    if (s.option && applies(s.group) && s.type_flag && s.item_flag && s.field == 0) {
      ShowException(BillTerm(*Fsession, 2880) + " " + BillTerm(*Fsession, s.term), s.code, &line);
      result = false;
    }
  }
  for (int i = 0; result && i < line.ProcessDetails->Count(); ++i)
    result = CheckLineSpecifications(line.ProcessDetails->GetItem(i));
  return result;
}

// Goes through the lines once and also changes them: it drops lines without a material, generates
// serial numbers and fills in default stores. Some failures stop at once, others are noted in ok
// so that later lines are still checked, and expiry findings are collected for one message at the
// end.
bool TDc_bill::CheckItems() {
  const TDC_bill_type& t = *bill_type_;
  const TBC_Options& o = Fsession->Options();
  bill_detailsList_->ErrorList().Clear();
  // A saved bill is judged by its own movement date and a new one by the server's clock. Taking
  // the floor drops the time of day, so expiry is compared in whole days.
  const TDateTime ref_date = bill_id != 0 ? FMovement_Date : Fsession->Connection().NowServer();
  const double ref_day = std::floor(ref_date.Value());
  auto T = [&](int term) { return BillTerm(*Fsession, term); };
  // A step that stops the whole check: its report (none on a reference transfer), then false.
  auto stop = [&](const std::string& text, int code, TDc_bill_detail* line) {
    ShowException(text, code, line);
    return false;
  };
  // A refusal that lets the other lines be checked still fails the check when nothing is raised;
  // the fractional-quantity reports only warn.
  bool ok = true;
  auto refuse = [&](const std::string& text, int code, TDc_bill_detail* line) {
    ShowException(text, code, line);
    ok = false;
  };
  std::string expiry;
  for (int i = 0; i < bill_detailsList_->Count(); ++i) {
    TDc_bill_detail& l = bill_detailsList_->GetItem(i);
    // A line with a name but no material is removed, while a fully blank one is skipped and kept.
    // After the deletion the next line moves into this index, so i steps back to avoid missing it.
    // The reference l must not be used after Delete.
    if (l.Material_ID < 1) {
      if (!std::string(TrimView(l.Material_AName)).empty()) {
        bill_detailsList_->Delete(&l, true);
        --i;
      }
      continue;
    }
    if (!ReftransFer) {
      // The limit counts characters, not bytes, so text in a multi-byte script gets the same
      // length as Latin text.
      if (Utf8Length(l.Acc_Notes()) > 255) return stop(T(105) + " " + T(9131), 1378, &l);
      if (l.TotalAmount() <= 0)
        return stop(T(2880) + " " + T(128) + " " + T(3133) + " : " + l.Material_AName, 1347, &l);
      if (!CheckLineSpecifications(l)) return false;
      if (!BillDetCustomField_->CheckCustomFieldsData(*Fsession, bill_id, l.BdDetailsFieldsVal.get(), "Bill_ID", &l))
        return false;
      if (o.PreventCommaForQty) {
        if (l.UnitAmount() != std::floor(l.UnitAmount())) ShowException(T(2880) + " " + T(128), 1373, &l);
        if (l.UnitGift() != std::floor(l.UnitGift())) ShowException(T(2880) + " " + T(128), 1374, &l);
      }
    }
    if (l.Material_HasExpiredDate && ExpiryCheckApplies()) {
      // A zero date means none was entered. A reference transfer fails here without a message, as
      // it does at the later required fields.
      if (l.Expire_Date().Value() <= 0) {
        if (ReftransFer) return false;
        return stop(T(2880) + " " + T(3179) + ": " + l.Material_AName, 1352, &l);
      }
      const bool out = t.BType_iO == -1 && !t.ISXchange(), in = t.BType_iO == 1 && !t.ISXchange();
      const bool watch = (out && (o.AlertBillExpMat || o.PrevBillExpMats)) ||
                         (in && (o.buyAlertBillExpMat || o.buyPrevBillExpMats));
      const int days = out ? o.ExpireDAyesCount : o.buyExpireDAyesCount;
      // A line is listed when fewer than the set number of days remain. With 15 days and a
      // reference day of 45000, expiry on day 45010 gives 44995 and is listed, while day 45015
      // gives 45000 and passes.
      if (watch && std::floor(l.Expire_Date().Value()) - days < ref_day) {
        AddCheckListing(expiry, T(52) + " " + l.Material_AName + " " + T(3135), false);
        l.AddLineError(3, 1352, T(3135));
      }
    }
    const bool purchase_in = t.BType_iO == 1 && !t.WorkasResturn;
    // Must run before the required-serial test below, which then accepts the generated number. It
    // covers new bills and new lines only, so a saved line with a blank serial is not filled.
    if (o.AutoGenerateMatSn && purchase_in && (bill_id == 0 || l.Bill_Detail_ID == 0) && l.material_hassn &&
        TrimView(l.m_sn()).empty())
      l.Setm_sn(BillSelect(*Fsession, "select uuid_short()", Variant("1")).ToString());
    if (l.material_hassn) {
      // Returns belong to the side of the trade they undo: an outgoing return counts as buying and
      // an incoming one as selling. A type with direction 0 needs a serial only if the material
      // forces it both ways.
      const bool buy_side = (t.BType_iO == 1 && !t.WorkasResturn) || (t.BType_iO == -1 && t.WorkasResturn);
      const bool sell_side = (t.BType_iO == -1 && !t.WorkasResturn) || (t.BType_iO == 1 && t.WorkasResturn);
      const bool required = (buy_side && l.material_sn_forceonin) || (sell_side && l.material_sn_forceonout) ||
                            (t.BType_iO == 0 && l.material_sn_forceonin && l.material_sn_forceonout);
      if (required && TrimView(l.m_sn()).empty() && ExpiryCheckApplies()) {
        if (ReftransFer) return false;
        return stop(T(2880) + " " + T(248) + " " + ": " + l.Material_AName, 1353, &l);
      }
      // The question comes last in the condition, so the user is asked only when the cost really
      // exceeds the sell price and this is no transfer. Refusing fails the check but lets the
      // other lines be examined.
      if (CheckShowSellPrice() && l.costprice() > l.bd_sellprice() && !ReftransFer &&
          !DoDialogMsg(T(4836) + ": " + l.Material_AName + "\r" + " " + T(3137), false))
        refuse(T(4836), 1355, &l);
    }
    // SetMatDefaultStor is reached only when a store is needed and none is set, so a store already
    // chosen is not overwritten. The line fails only if no default could be set.
    if ((t.BType_Has_Store || t.btype_usestockres || t.BType_enforce_Sotr) && l.Stor_Id() == 0 &&
        !l.SetMatDefaultStor()) {
      if (ReftransFer) return false;
      return stop(T(2880) + " " + T(185) + " " + ":" + l.Material_AName, 1356, &l);
    }
    // An exchange needs a target store different from the source. Code 1357 reports a missing
    // target and 1358 one equal to the source.
    if (t.ISXchange() && t.BType_Has_Store && (l.ToStor_Id() == 0 || l.ToStor_Id() == l.Stor_Id())) {
      if (ReftransFer) return false;
      return stop(T(2880) + " " + T(188) + " " + ":" + l.Material_AName, l.ToStor_Id() == 0 ? 1357 : 1358, &l);
    }
    // A maximum of 0 means no limit, and a discount equal to the maximum passes. The two discounts
    // are tested separately, so one line can be refused for both.
    if (!ReftransFer && t.BType_iO != 1) {
      if (o.MaxposDiscount != 0 && o.MaxposDiscount < l.User_dicountper())
        refuse(T(3136) + " " + T(3133) + " " + l.Material_AName, 1359, &l);
      if (o.MaxposDiscount2 != 0 && o.MaxposDiscount2 < l.User_dicountper2())
        refuse(T(3136) + " " + T(3133) + " " + l.Material_AName, 1360, &l);
      // A gift quantity is accepted only if the material belongs to one of the groups in
      // GiftsGroups. An empty list turns the rule off, and the query runs only for lines that have
      // a gift.
      if (o.posEnableAlarms && !o.GiftsGroups.empty() && l.UnitGift() > 0) {
        const std::string groups = QuotedIdListAsSql(o.GiftsGroups);
        if (BillSelect(*Fsession,
                       "select mgd_ID from mat_group_det where mat_ID=" + std::to_string(l.Material_ID) +
                           " and mg_ID in (" + groups + ")",
                       Variant(0))
                .ToInt64() == 0)
          refuse(T(8652), 1370, &l);
      }
    }
  }
  // Expiry is reported here, after the loop, so one message or question covers all listed lines. A
  // transfer asks nothing, and declining the question fails the check.
  if (!ReftransFer && !expiry.empty()) {
    if ((o.PrevBillExpMats && t.BType_iO == -1) || (o.buyPrevBillExpMats && t.BType_iO == 1))
      ShowException(expiry, 1331);
    else if (!ConfirmCheckListing(expiry, true))
      return false;
  }
  return ok;
}

}  // namespace quenda
