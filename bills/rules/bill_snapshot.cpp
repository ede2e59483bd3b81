/*
 * Copies the fields of a bill that a save may change, with its payments and the ids of its lines,
 * and writes them back on request. Construction and Restore walk the line tree in the same
 * depth-first order, so a line's position is what ties it to its stored id. A running total of
 * removals tells whether those positions still hold.
 */
#include "bills/rules/bill_snapshot.h"

#include "bills/model/bill_detail.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/bill_origins.h"
#include "bills/model/bill_payments.h"
#include "bills/rules/bc_bill.h"

namespace quenda {

TBillSaveSnapshot::TBillSaveSnapshot(TBC_bill& b)
    : b_(b), id_(b.bill_id), bond_(b.Bill_Bonds_ID), tid_(b.bill_tid()), rid_(b.R_ID()), uuid_(b.bill_uuid),
      stamp_(b.StoredStamp()), origin_(b.Bill_Orgin), origin_id_(b.Bill_OrginId),
      origins_(b.BillOriginList().BillOriginList), date_(b.Movement_Date()),
      payments_(std::make_unique<TBillPayments>(b.Session(), nullptr)) {
  std::vector<int*> ids;
  Walk(b.bill_detailsList(), ids, removals_);
  for (const int* id : ids) line_ids_.push_back(*id);
  payments_->Assgin(b.banklpayinfo());
}

TBillSaveSnapshot::~TBillSaveSnapshot() = default;

void TBillSaveSnapshot::Walk(TDc_bill_detailsList& list, std::vector<int*>& ids, uint64_t& removals) {
  removals += list.Removals();
  for (int i = 0; i < list.Count(); ++i) {
    TDc_bill_detail& line = list.GetItem(i);
    ids.push_back(&line.Bill_Detail_ID);
    if (line.ProcessDetails) Walk(*line.ProcessDetails, ids, removals);
  }
}

void TBillSaveSnapshot::Restore() {
  b_.bill_id = id_;
  b_.Bill_Bonds_ID = bond_;
  b_.Setbill_tid(tid_);
  b_.SetR_ID(rid_);
  b_.bill_uuid = uuid_;
  b_.SetStoredStamp(stamp_);
  b_.Bill_Orgin = origin_;
  b_.Bill_OrginId = origin_id_;
  b_.BillOriginList().BillOriginList = origins_;
  b_.SetMovement_Date(date_);
  // The paper notes a save books leave the payments as they are booked.
  if (b_.banklpayinfo().Count() != payments_->Count()) b_.banklpayinfo().Assgin(*payments_);
  // Only lines still there are given their ids back, walked as they were taken.
  std::vector<int*> ids;
  uint64_t removals = 0;
  Walk(b_.bill_detailsList(), ids, removals);
  // One line removed and another added leave the count at, say, 3 but raise the removal total;
  // positions then no longer match ids, so no line id is touched.
  if (removals != removals_ || ids.size() != line_ids_.size()) return;
  for (size_t i = 0; i < ids.size(); ++i) *ids[i] = line_ids_[i];
}

}  // namespace quenda
