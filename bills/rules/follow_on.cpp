// The follow-on work after a bill was written or deleted: approvals, reservations, discount and
// exchange bills and the closing of origin bills (not for point-of-sale bills), then always the
// journal for branch synchronisation, and the prices of origin bills and item costs.
#include <exception>

#include "bills/model/bill_origins.h"
#include "bills/model/bill_type.h"
#include "bills/rules/bc_bill.h"
#include "bills/rules/rules_sql_p.h"
#include "catalogue/quenda_tables.h"
#include "core/db/connection.h"
#include "session/sync/ptp.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "admin/extensions/ptp_launcher.h"
#include "stock/pricing/stor_pricing.h"

namespace quenda {

void TBC_bill::EndOfBillInsertUpdateDelete(OPerationMode mode, bool ReCalcCost, bool AddToPtpLog,
                                           const std::string& TransActionLogUuid, const IntArray& BillMatList,
                                           const std::string& AExchangeUUid) {
  // An id of 0 means there is no stored bill to follow up, so not even the journal is written.
  if (bill_id == 0) return;
  Tu_session& s = Session();
  const TDC_bill_type& t = bill_type();
  TDC_BillOriginList& origins = BillOriginList();
  // A failure in the first block is held until the end, so the journal entry and the price and
  // cost steps still run before the caller sees the exception.
  std::exception_ptr failure;
  if (!UsePos_bill()) {
    try {
      TQuendaTables* tables = s.QuendaTables();
      // Rebuilds the reservation of each origin bill. Type 0 makes CheckBillReversation read the
      // origin's own type, and the false before the last argument means rebuild, even when this
      // bill is being deleted.
      auto reserve_origins = [&](bool old_ones, bool reserving) {
        const int n = old_ones ? origins.OldOriginCount() : origins.Count();
        for (int i = 0; i < n; ++i)
          CheckBillReversation(old_ones ? origins.GetBillOldOrigin(i) : origins.GetBillorigin(i), true,
                               0, false, reserving);
      };
      if (mode == MyInsert || mode == Myedit) {
        if (tables) {
          if (mode == MyInsert) tables->StartApprovalProcess("bill", bill_uuid);
          else tables->EditApprovalProcess("bill", bill_uuid);
        }
        if (t.btype_usestockres) CheckBillReversation(bill_id, true, Bill_Type_ID(), false, false);
        if (t.BType_workasdiscountbill) CheckDiscount(false);
        // An edit may have dropped an origin, so those named before the edit are rebuilt first and
        // the present ones after them. A deletion needs only the old ones.
        if (mode == Myedit) reserve_origins(true, false);
        reserve_origins(false, mode == MyInsert && t.btype_usestockres);
      } else if (mode == MyDel) {
        if (tables) tables->DeleteApprovalProcess("bill", bill_uuid);
        if (t.btype_usestockres) CheckBillReversation(bill_id, true, Bill_Type_ID(), true, false);
        if (t.BType_workasdiscountbill) CheckDiscount(true);
        reserve_origins(true, false);
      }
      MakeExchangeInBill(bill_id, mode == MyDel, AExchangeUUid);
      // The origins the bill had when loaded count too: one it no longer names may be open again.
      if (UPdateRefrenceStatus) origins.CheckRefrenceifClosed(true, mode);
    } catch (...) {
      failure = std::current_exception();
    }
  }
  if (AddToPtpLog && s.Ptp())
    s.Ptp()->AddBillToTransactions_log(mode, Bill_Orgin, bill_id, bill_uuid, Bill_Type_ID(), TransActionLogUuid,
                                       UsePos_bill());
  if (!UsePos_bill()) {
    if ((mode == MyInsert || mode == Myedit) && origins.Count() > 0 && t.btype_refupdatesourceprice)
      for (int i = 0; i < origins.Count(); ++i) {
        const int origin = origins.GetBillorigin(i);
        // An origin with a non-zero Bill_Bonds_ID keeps its prices; only one with 0 takes them
        // from this bill.
        if (rules_sql::ToInt(s.Connection().RunSelect(
                "select Bill_Bonds_ID from  bill  where bill_id=" + rules_sql::I(origin), 0)) == 0)
          UpdateSourceBillPricess(origin, bill_id, true);
      }
    if (mode == Myedit && !t.BType_RefLockWhenLoadedByRef)
      origins.CheckRefrenceifClosedForBillTypes("\"", TDateTime(), TDateTime(), bill_id, false, false);
    if (mode == Myedit && CheckIFBillEffectCost(s, t.BType_iO, t.WorkasResturn))
      TDc_StorPricing(s).UpdateMatLastCostForBill(bill_id, 0, TDateTime(), TDateTime(), IntArray{}, 0, "\"");
    // A deletion passes bill id 0 in the array. Earlier costs are passed only for an edit or
    // deletion that has them; an insert passes null.
    if (ReCalcCost || FroceRecalcCost)
      CheckCostRecalcing(BillMatList, IntArray{mode == MyDel ? 0 : bill_id},
                         s.Options().AddReCalcCostToSchedule || s.HostProgramId() == 3,
                         mode == MyInsert || !FCostsBefore ? nullptr : &*FCostsBefore);
    if (mode != MyInsert) SetChangedKeysLastCost(mode);
  }
  // Rethrown last, so a caller that catches this must expect the steps above to have run already.
  if (failure) std::rethrow_exception(failure);
}

}  // namespace quenda
