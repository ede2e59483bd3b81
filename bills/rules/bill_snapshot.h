// TBillSaveSnapshot: what a failed save must give back to a bill object, so that the object can
// be saved again (by the caller, or by the same transaction run once more after it lost to
// another workstation): the ids, numbers and uuid it took from statements that were rolled back,
// its origins and payments as they were, the lines' ids and the stamp of the stored bill it
// was read from.
//
// Taken before the transaction, restored when it fails. A save that read its lines back holds
// other line objects by then; their ids came from the rolled-back rows and stay, the rows they
// describe being the ones written again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "core/types/arrays.h"

namespace quenda {

class TBC_bill;
class TBillPayments;
class TDc_bill_detailsList;

class TBillSaveSnapshot {
 public:
  explicit TBillSaveSnapshot(TBC_bill& b);
  ~TBillSaveSnapshot();
  TBillSaveSnapshot(const TBillSaveSnapshot&) = delete;
  TBillSaveSnapshot& operator=(const TBillSaveSnapshot&) = delete;
  void Restore();

 private:
  // The lines and their component lines, depth first, and the times lines left those lists.
  static void Walk(TDc_bill_detailsList& list, std::vector<int*>& ids, uint64_t& removals);

  TBC_bill& b_;
  int id_, bond_, tid_;
  std::string rid_, uuid_, stamp_;
  int origin_, origin_id_;
  IntArray origins_;
  TDateTime date_;
  uint64_t removals_ = 0;
  std::unique_ptr<TBillPayments> payments_;
  std::vector<int> line_ids_;
};

}  // namespace quenda
