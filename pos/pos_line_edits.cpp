// Line edits of the controller: changes to saved lines need a right of the user, or of a
// supervisor who authorises them on the spot; deletions, quantity and price changes are logged.
#include "bills/model/bill_details_list.h"
#include "core/types/term_text.h"
#include "masterdata/card/card_text.h"
#include "pos/bc_pos.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/writers/pos_writers.h"

namespace quenda {

// Never returns false: RefuseCard does not return, so a refusal leaves through it and stops the
// caller's edit before anything is changed. The callers below therefore ignore the result.
// ASuperVisorId is passed by reference so that the check can put the authorising supervisor there;
// the edit methods then hand the same variable to LogActivity.
bool TBC_Pos::CheckPrivilegeOrSupervisor(int Privilege, int& ASuperVisorId) {
  if (!Fsession->user().Check_PrivilegesWithSupervisorCheck(Privilege, 0, true, FInputDialoge, ASuperVisorId))
    RefuseCard(1477, TermText(2924) + "\n\r\n\r" + TermText(2925));
  return true;
}

// Picks the right by mode: with (155, 374), fast food mode asks for 155 and any other mode for
// 374.
bool TBC_Pos::CheckLinePermission(int FastFoodPrivilege, int OtherPrivilege, int& ASuperVisorId) {
  return CheckPrivilegeOrSupervisor(FastFoodMode() ? FastFoodPrivilege : OtherPrivilege, ASuperVisorId);
}

bool TBC_Pos::DeleteBillDetailPermission(int& s) { return CheckLinePermission(155, 374, s); }
bool TBC_Pos::DecBillDetailAmountPermission(int& s) { return CheckLinePermission(155, 374, s); }
// In fast food mode the || returns before the check, so the 0 is never looked up as a right; other
// modes need 419.
bool TBC_Pos::EditBillDetailAmountPermission(int& s) { return FastFoodMode() || CheckLinePermission(0, 419, s); }
bool TBC_Pos::EditBillDetailGiftsPermission(int& s) { return CheckLinePermission(400, 400, s); }
bool TBC_Pos::EditBillDetailPricePermission(int& s) { return CheckLinePermission(402, 401, s); }
bool TBC_Pos::EditBillDetailPriceTotalPermission(int& s) { return CheckLinePermission(641, 747, s); }
bool TBC_Pos::EditBillDetailDiscountPermission(int& s) { return CheckLinePermission(404, 404, s); }

TDc_bill_detail* TBC_Pos::LineById(int ABillDetailsId) const {
  // A line not yet saved has Bill_Detail_ID 0, so it can't be reached by id, only through the
  // overloads that take a pointer.
  return ABillDetailsId <= 0 ? nullptr : bill_detailsList().BillDetailById(ABillDetailsId);
}

bool TBC_Pos::DeleteBillDetail(TDc_bill_detail* line, int ASuperVisorId, bool ACheckPermission) {
  if (!line) return false;
  // Only saved lines need the right and leave a log entry; a line that was just entered is removed
  // without either.
  const bool saved = line->Bill_Detail_ID != 0;
  if (ACheckPermission && saved) DeleteBillDetailPermission(ASuperVisorId);
  if (saved)
    LogActivity(4, ASuperVisorId, [&](TResActivity& r) {
      // These values are read from the line itself, so the logging has to come before the Delete
      // below.
      r.matid = line->Material_ID;
      r.oldval = line->Price();
      r.Qnt = line->Amount();
      r.giftqnt = line->Mat_Gift();
    });
  bill_detailsList().Delete(line, true);
  return true;
}

bool TBC_Pos::DeleteBillDetail(int id, int ASuperVisorId, bool ACheckPermission) {
  TDc_bill_detail* line = LineById(id);
  return line && DeleteBillDetail(line, ASuperVisorId, ACheckPermission);
}

bool TBC_Pos::EditBillDetailAmount(TDc_bill_detail* line, double AAmount, int ASuperVisorId, bool ACheckPermission) {
  if (!line) return false;
  // Amount 0 deletes the line only when it has no gift quantity. A line with amount 2 and gift 1
  // set to 0 stays, with its gift. The deletion asks for its own right, so this comes before the
  // amount checks.
  if (AAmount == 0 && line->Mat_Gift() == 0) return DeleteBillDetail(line, ASuperVisorId, ACheckPermission);
  const bool saved = line->Bill_Detail_ID != 0;
  if (ACheckPermission && saved) {
    // A decrease asks for two rights in turn: outside fast food mode, going from 3 to 2 needs 374
    // and then 419, while going from 3 to 4 needs 419 alone.
    if (AAmount < line->Amount()) DecBillDetailAmountPermission(ASuperVisorId);
    EditBillDetailAmountPermission(ASuperVisorId);
  }
  // An unchanged amount counts as success, but writes no log entry and doesn't touch the line.
  if (AAmount == line->Amount()) return true;
  if (TbMode() && saved)
    LogActivity(3, ASuperVisorId, [&](TResActivity& r) {
      r.matid = line->Material_ID;
      // The old amount is still in the line here; after SetAmount it would be lost to the log.
      r.oldval = line->Amount();
      r.newval = AAmount;
    });
  line->SetAmount(AAmount);
  return true;
}

bool TBC_Pos::EditBillDetailAmount(int id, double AAmount, int ASuperVisorId, bool ACheckPermission) {
  TDc_bill_detail* line = LineById(id);
  return line && EditBillDetailAmount(line, AAmount, ASuperVisorId, ACheckPermission);
}

bool TBC_Pos::EditBillDetailGifts(TDc_bill_detail* line, double AGiftAmount, int ASuperVisorId,
                                  bool ACheckPermission) {
  if (!line) return false;
  if (ACheckPermission && line->Bill_Detail_ID != 0) {
    // Lowering the gift quantity takes goods off the bill, so it needs the decrease right as well
    // as the gift right.
    if (AGiftAmount < line->Mat_Gift()) DecBillDetailAmountPermission(ASuperVisorId);
    EditBillDetailGiftsPermission(ASuperVisorId);
  }
  if (AGiftAmount != line->Mat_Gift()) line->SetMat_Gift(AGiftAmount);
  return true;
}

bool TBC_Pos::EditBillDetailGifts(int id, double AGiftAmount, int ASuperVisorId, bool ACheckPermission) {
  TDc_bill_detail* line = LineById(id);
  return line && EditBillDetailGifts(line, AGiftAmount, ASuperVisorId, ACheckPermission);
}

bool TBC_Pos::EditBillDetailPrice(TDc_bill_detail* line, double APrice, int ASuperVisorId, bool ACheckPermission) {
  if (!line) return false;
  // A line without a price may be priced freely.
  if (ACheckPermission && line->Price() != 0) EditBillDetailPricePermission(ASuperVisorId);
  LogActivity(2, ASuperVisorId, [&](TResActivity& r) {
    r.matid = line->Material_ID;
    r.oldval = line->Price();
    r.newval = APrice;
  });
  if (APrice != line->Price()) line->SetPrice(APrice);
  return true;
}

bool TBC_Pos::EditBillDetailPrice(int id, double APrice, int ASuperVisorId, bool ACheckPermission) {
  TDc_bill_detail* line = LineById(id);
  return line && EditBillDetailPrice(line, APrice, ASuperVisorId, ACheckPermission);
}

bool TBC_Pos::EditBillDetailPriceTotal(TDc_bill_detail* line, double ATotal, int ASuperVisorId,
                                       bool ACheckPermission) {
  if (!line) return false;
  const bool by_price = Fsession->Options().posModifySpriceforTotal;
  // Follows the rule of EditBillDetailPrice that an unpriced line may be priced freely, but only
  // when the total changes the price. The right is settled here, hence the false passed on below.
  if (!(by_price && line->Price() == 0) && ACheckPermission) EditBillDetailPriceTotalPermission(ASuperVisorId);
  // The total is turned into a price or an amount, depending on the option. Total 30 on amount 4
  // gives price 7.5; with amount 0 the divisor is 1, so the price becomes 30.
  if (by_price)
    return EditBillDetailPrice(line, ATotal / (line->Amount() == 0 ? 1 : line->Amount()), ASuperVisorId, false);
  // Total 30 at price 7.5 gives amount 4. A total of 0 gives amount 0, which removes a line
  // without gifts, so the caller must not go on using the pointer.
  return EditBillDetailAmount(line, ATotal / (line->Price() == 0 ? 1 : line->Price()), ASuperVisorId, false);
}

bool TBC_Pos::EditBillDetailDiscount(TDc_bill_detail* line, double ADiscountVal, int ASuperVisorId,
                                     bool ACheckPermission) {
  // Any MaxposDiscount other than 0 turns line discounts off here: the edit returns false before a
  // right is asked for.
  if (Fsession->Options().MaxposDiscount != 0 || !line) return false;
  if (ACheckPermission) EditBillDetailDiscountPermission(ASuperVisorId);
  if (ADiscountVal != line->MatDiscount()) line->SetMatDiscount(ADiscountVal);
  return true;
}

bool TBC_Pos::EditBillDetailDiscountPercent(TDc_bill_detail* line, double APercent, int ASuperVisorId,
                                            bool ACheckPermission) {
  if (Fsession->Options().MaxposDiscount != 0 || !line) return false;
  // Unlike the amount and gift edits, this asks for the right on unsaved lines too.
  if (ACheckPermission) EditBillDetailDiscountPermission(ASuperVisorId);
  if (APercent != line->bd_dicountper()) line->Setbd_dicountper(APercent);
  return true;
}

// Changing a note needs no right and is not logged, so the supervisor id stays unnamed.
bool TBC_Pos::EditBillDetailNote(int id, const std::string& AAcc_Notes, int /*ASuperVisorId*/) {
  TDc_bill_detail* line = LineById(id);
  if (!line) return false;
  line->SetAcc_Notes(AAcc_Notes);
  return true;
}

}  // namespace quenda
