// Copying what is still open of a bill of last year's database into this year's, as a new
// bill of origin kind 13 that keeps the old bill's uuid (a second import finds the first copy).
#include "bills/model/bill_detail.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/bill_origins.h"
#include "bills/model/payment_condition.h"
#include "bills/rules/bc_bill.h"
#include "bills/rules/rules_sql_p.h"
#include "core/db/connection.h"
#include "core/db/document_transaction.h"
#include "core/db/name_lock.h"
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

// The copy an earlier import made of the bill with this uuid (0: none).
int EarlierCopy(Tconnection& c, const std::string& table, const std::string& uuid) {
  return rules_sql::ToInt(c.RunSelect("select bill_id from " + table + " where bill_uuid=" + SqlQuotedStr(uuid), 0));
}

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
  if (const int earlier = detail_last_year::EarlierCopy(c, table, uuid); earlier != 0) return earlier;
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
  // The lines were read with last year's line ids, which this year's file may have given to
  // lines of its own: the copy writes them as new lines.
  for (int i = 0; i < copy->bill_detailsList().Count(); ++i) copy->bill_detailsList().GetItem(i).InitAsNewLine();
  copy->SetMovement_Date(date);
  copy->bill_uuid = uuid;
  copy->Setbill_tid(number);
  there.Back();
  copy->Bill_Orgin = 13;
  copy->Bill_OrginId = ABillId;
  copy->BillOriginList().clearOrgins();
  copy->PaymentCondition().Clear();
  copy->Setper_level(1000);
  // Another station may import the same bill meanwhile: the copies' names lock makes the second
  // wait for the first, and its check under the lock then finds the first one's copy.
  int earlier = 0;
  bool saved = false;
  RunDocumentTransaction(c, [&] {
    TNamesScope lock(c, "last_year_copies");
    earlier = detail_last_year::EarlierCopy(c, table, uuid);
    saved = earlier == 0 && copy->SaveData(false, false, false, false, true, false, true, true, false, true);
    lock.Commit();
  });
  if (earlier != 0) return earlier;
  return saved ? copy->bill_id : 0;
}

}  // namespace quenda
