/*
 * Keeps one entry for a line and error code, and reports changes to the bill through the line that
 * the entry points to. SetLineError asks FindError for an existing entry before it adds one, and
 * both changes and removals go out through Announce. Because Announce dereferences the line, a
 * line has to outlive its entries, also when the destructor clears the list.
 */
#include "bills/model/line_errors.h"

#include <boost/json.hpp>

#include "bills/model/bill.h"
#include "bills/model/bill_detail.h"

namespace quenda {

TBillDetailsErrorList::~TBillDetailsErrorList() { Clear(); }

void TBillDetailsErrorList::Announce(TBillDetailsErrorClass& entry, int event_id) const {
  if (entry.bill_detail) entry.bill_detail->Bill().DoBillEvent(&entry, event_id);
}

void TBillDetailsErrorList::SetLineError(int AError_Group, int AError_Code, TDc_bill_detail& Abill_detail,
                                         const std::string& AErrorText) {
  TBillDetailsErrorClass* entry = FindError(AError_Code, &Abill_detail);
  if (!entry) {
    items_.push_back(std::make_unique<TBillDetailsErrorClass>());
    entry = items_.back().get();
    entry->bill_detail = &Abill_detail;
    entry->Error_Code = AError_Code;
    entry->Error_Group = AError_Group;
  }
  // An entry that was found keeps its group and takes only the text; event 111 follows even when
  // the text is the same.
  entry->Error_Msg = AErrorText;
  Announce(*entry, 111);
}

TBillDetailsErrorClass* TBillDetailsErrorList::FindError(int AError_Code, const TDc_bill_detail* Abill_detail) const {
  for (const auto& e : items_)
    if (e->bill_detail == Abill_detail && e->Error_Code == AError_Code) return e.get();
  return nullptr;
}

std::vector<TBillDetailsErrorClass*> TBillDetailsErrorList::GetBillDetailsErrorList(
    const TDc_bill_detail* Abill_detail) const {
  std::vector<TBillDetailsErrorClass*> list;
  for (const auto& e : items_)
    if (e->bill_detail == Abill_detail) list.push_back(e.get());
  return list;
}

void TBillDetailsErrorList::DeleteBillDetails(const TDc_bill_detail* Abill_detail, int AError_Group) {
  // Goes backwards so that an erase shifts only entries already visited. Event 112 goes out before
  // the erase, while its sender still exists.
  for (size_t i = items_.size(); i-- > 0;) {
    TBillDetailsErrorClass& e = *items_[i];
    if (e.bill_detail != Abill_detail || (AError_Group != -1 && e.Error_Group != AError_Group)) continue;
    Announce(e, 112);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void TBillDetailsErrorList::Clear() {
  // Emptied before the events, so a handler of event 112 sees no entries, while the entries
  // themselves live until this method ends.
  std::vector<std::unique_ptr<TBillDetailsErrorClass>> entries = std::move(items_);
  items_.clear();
  for (auto& e : entries) Announce(*e, 112);
}

boost::json::object TBillDetailsErrorClass::ToJson() const {
  return {{"Bill_Detail_ID", bill_detail ? bill_detail->Bill_Detail_ID : 0},
          {"Material_ID", bill_detail ? bill_detail->Material_ID : 0},
          {"Error_Code", Error_Code},
          {"Error_Msg", Error_Msg},
          {"Error_Group", Error_Group}};
}

}  // namespace quenda
