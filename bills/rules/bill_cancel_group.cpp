// Cancelling a bill, merging equal lines before a save and the edit lock after printing.
#include "bills/model/bill_detail.h"
#include "bills/model/bill_details_list.h"
#include "bills/rules/bc_bill.h"
#include "bills/rules/rules_sql_p.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/types/account_exception.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"

namespace quenda {

bool TBC_bill::CancelBill() {
  bill_status = 4;
  FUpdateStatus = true;
  struct ResetStatusFlag {
    bool& flag;
    ~ResetStatusFlag() { flag = false; }
  } reset{FUpdateStatus};
  SaveData(false, false, true, true, true, false, true, true, false, true);
  return true;
}

void TBC_bill::GroupSameBillDetails() {
  DisAbleCalcBill();
  bool merged = false;
  try {
    TDc_bill_detailsList& lines = bill_detailsList();
    auto skipped = [this](const TDc_bill_detail& l) { return GroupJustUnSavedItems && l.Bill_Detail_ID != 0; };
    for (int x = lines.Count() - 1; x >= 1; --x) {
      TDc_bill_detail& X = lines.GetItem(x);
      if (skipped(X)) continue;
      for (int y = 0; y < x; ++y) {
        TDc_bill_detail& Y = lines.GetItem(y);
        if (skipped(Y) || !Y.Compare(X)) continue;
        const double statistics = Y.Statistics_Amount() + X.Statistics_Amount();
        Y.SetAmount_DB(Y.Amount() + X.Amount());
        Y.SetMat_Gift_DB(Y.Mat_Gift() + X.Mat_Gift());
        Y.SetStatistics_Amount(statistics);
        lines.Delete(&X, true);
        merged = true;
        break;
      }
    }
  } catch (...) {
    // Lines merged before the failure still count: the bill's figures follow them, and the
    // walk's own error is the one that reaches the caller.
    EnableCalcBill();
    if (merged) {
      try {
        CalcBill();
      } catch (...) {
      }
    }
    throw;
  }
  EnableCalcBill();
  // Outside any destructor: the recalculation reads the database and may raise.
  if (merged) CalcBill();
}

bool TBC_bill::CheckEditAfterPrintPer(Tu_session& Session, int billid, int ATb_Id, const std::string& ATbBill) {
  if (billid == 0) return true;
  const bool lock_all = Session.Options().User_LockTbAfterPrint;
  if (!lock_all && !(ATb_Id != 0 && !Session.user().Check_privileges(684))) return true;
  const std::string table = SameText(ATbBill, "pos_bill") ? "pos_bill" : "bill";
  const int printed = rules_sql::ToInt(Session.Connection().RunSelect(
      "select bill_printcount  from " + table + " where bill_id=" + rules_sql::I(billid), 0));
  if (printed > 0) throw EAccountException::CreateTerm(2924, 1403);
  return true;
}

}  // namespace quenda
