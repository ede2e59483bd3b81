// The working state of one InsUpBill call, and the two scopes the save and the delete run in:
// the document transaction and the switched-on query cache.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/db/connection.h"
#include "core/db/transaction.h"
#include "core/types/operation_mode.h"
#include "stock/posting/bill_line_writer.h"
#include "stock/writers/bill_side_writers.h"

namespace quenda {

class TDc_bill_detail;
class TBC_bill;
class TDC_OtherAccounts;

// The side rows of a bill as the writers take them (restaurant table, delivery, extra
// accounts, rounding difference).
TAddTbRow BillAddTbRow(const TBC_bill& b, TDateTime now);
TBillDelivery BillDeliveryRow(const TBC_bill& b);
TBillAddMoneyMove BillOtherAccountRow(const TBC_bill& b, const TDC_OtherAccounts& e);
TBillAddMoneyMove BillRoundingRow(const TBC_bill& b);

struct TInsUpState {
  // The caller's flags.
  bool AddToPtpLog = false, GenerateNewBillTid = false, SetAlterUser = false, RetransFerBillDetails = false,
       TransferBond = false, TransFerStor = false, ARetransFerBillPoints = false, AGenerateBond = false,
       GenerateNewRid = false;
  // Derived at the start.
  bool stored = false;
  OPerationMode mode = MyInsert;
  bool make_voucher = false;
  bool stock_effect = false;
  bool new_number = false;
  bool net_transfer = false;
  bool recalc_cost = false;
  int type_debit = 0, type_credit = 0;  // the type's accounts for the branch
  int delegate_acc = 0;
  int debit_acc = 0, credit_acc = 0;  // the bill's header accounts
  // Gathered while the lines are written.
  double gift_value = 0, gift_total = 0;
  double line_points = 0;
  double delegate_commission = 0;
  bool delegate_item_percent = false;
  std::vector<TDc_bill_detail*> process_lines;
  // Continuous-inventory cost per currency: currency -> (sum, rate).
  std::map<int, std::pair<double, double>> cost_sums;
  // The point-of-sale script added table, extra-account or delivery statements.
  bool pos_side_rows = false;
  // Kind 19: the origin taken out of the list while saving.
  int first_origin = 0;
  // The line rows (and balance updates) gathered to be written together; the lines' ids are
  // read once all are written.
  bool lines_wait_for_ids = false;
  TGatheredLines gathered;
  // The stored bill as this save leaves it, for the object once the save is committed.
  std::string stamp;
  // The lock on the limited offers whose uses the save records and the read of the first one
  // used up meanwhile (empty when there is none to check).
  std::string offer_lock, offer_used_up;
  // Refused after writing: the transaction is rolled back, not committed.
  bool undone = false;
};

// One bill, one transaction. The outermost scope reads committed data, so that a number drawn
// after the bill type's lock sees every bill committed before it.
class TBillTransaction {
 public:
  explicit TBillTransaction(Tconnection& c);
  void Commit() { scope_->Commit(); }
  std::string CommitAfterRead(const std::vector<std::string>& reads) { return scope_->CommitAfterRead(reads); }
  bool Outermost() const { return outermost_; }

 private:
  bool outermost_ = false;
  std::optional<TTransactionScope> scope_;
};

// The connection's query cache for the life of the scope.
class TQueryCacheOn {
 public:
  explicit TQueryCacheOn(Tconnection& c) : c_(c) { c_.EnabelQueryCache(true); }
  ~TQueryCacheOn() { c_.EnabelQueryCache(false); }
  TQueryCacheOn(const TQueryCacheOn&) = delete;
  TQueryCacheOn& operator=(const TQueryCacheOn&) = delete;

 private:
  Tconnection& c_;
};

}  // namespace quenda
