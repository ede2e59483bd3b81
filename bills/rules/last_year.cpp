// Copying what is still open of a bill of last year's database into this year's, as a new
// bill of origin kind 13 that keeps the old bill's uuid (a second import finds the first copy).
#include "bills/model/bill_origins.h"
#include "bills/model/payment_condition.h"
#include "bills/rules/bc_bill.h"
#include "bills/rules/rules_sql_p.h"
#include "core/db/connection.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/sql_names.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace detail_last_year {

// Works in another database of the same connection and always comes back.
class DatabaseSwitch {
 public:
  DatabaseSwitch(Tconnection& c, const std::string& other) : c_(c), home_(c.database()) {
    c_.Setdatabase(other);
    c_.Connect();
  }
  ~DatabaseSwitch() {
    try {
      Back();
    } catch (...) {
      // The next statement reconnects to the kept database.
    }
  }
  void Back() {
    if (back_) return;
    back_ = true;
    c_.Setdatabase(home_);
    c_.Connect();
  }

 private:
  Tconnection& c_;
  std::string home_;
  bool back_ = false;
};

}  // namespace detail_last_year

int TBC_bill::ImportRefBillFromLastYear(Tu_session& session, int ABillId, bool AUsePos_bill) {
  using rules_sql::I;
  if (ABillId == 0) return 0;
  const std::string last_year = session.Options().LastYearDatabase();
  if (last_year.empty()) return 0;
  Tconnection& c = session.Connection();
  const std::string table = session.StorFunctions()->GetPOsBilltblName(AUsePos_bill);
  const std::string uuid =
      c.RunSelect("select bill_uuid from " + QuotedName(last_year) + "." + table + " where bill_id=" + I(ABillId), "")
          .ToString();
  if (uuid.empty()) return 0;
  if (const int earlier =
          rules_sql::ToInt(c.RunSelect("select bill_id from " + table + " where bill_uuid=" + SqlQuotedStr(uuid), 0));
      earlier != 0)
    return earlier;
  detail_last_year::DatabaseSwitch there(c, last_year);
  auto copy = std::make_unique<TBC_bill>(session, 0, true, TShowStorListFunc{}, AUsePos_bill);
  copy->LoadBill(ABillId, false, false, true, false, true, true, false, false);
  const TDateTime date = copy->Movement_Date();
  const int number = copy->bill_tid();
  copy->ReftransFer = true;
  copy->BillOriginList().clearOrgins();
  copy->BillOriginList().Add(ABillId);
  copy->InitForRepeatBill();
  copy->BillOriginList().CorrectOrigins(0);
  copy->LoadBill(0, true, false, true, true, true, true, false, false);
  IntArray referenced;
  copy->CheckReturnedAmmounts(referenced, false, false, true, false);
  if (copy->BillDetialsTotalAmt() <= 0) return 0;
  copy->SetMovement_Date(date);
  copy->bill_uuid = uuid;
  copy->Setbill_tid(number);
  there.Back();
  copy->Bill_Orgin = 13;
  copy->Bill_OrginId = ABillId;
  copy->BillOriginList().clearOrgins();
  copy->PaymentCondition().Clear();
  copy->Setper_level(1000);
  if (!copy->SaveData(false, false, false, false, true, false, true, true, false, true)) return 0;
  return copy->bill_id;
}

}  // namespace quenda
