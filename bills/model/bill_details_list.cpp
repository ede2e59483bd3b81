/*
 * Keeps lines in an owning vector and brings additions in through the pointer-taking Add, which
 * Copy and the stored-row overload also use. Lines leave through Delete, Release or Clear, and
 * each of these moves the removals_ counter on. FTempNewAddList holds plain pointers to the same
 * lines, so Delete and Clear purge it, and the error list with it. Copy, Delete and
 * ApplyPriceStrategy suspend the bill's calculation while they work, so that it waits until they
 * have finished.
 */
#include "bills/model/bill_details_list.h"

#include <algorithm>

#include <boost/json.hpp>

#include "bills/model/bill.h"
#include "bills/model/bill_type.h"
#include "bills/model/calc_suspension_p.h"
#include "bills/model/group_offers.h"
#include "bills/model/line_errors.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda {



TDc_bill_detailsList::TDc_bill_detailsList(Tu_session& session, TDc_bill& Bill)
    : FBill(&Bill), Fsession(&session), error_list_(std::make_unique<TBillDetailsErrorList>()) {}

TDc_bill_detailsList::~TDc_bill_detailsList() {
  // Clear also empties the error list, so error_list_ must still exist here and is reset last.
  Clear(true);
  FList.clear();
  error_list_.reset();
}

int TDc_bill_detailsList::IndexOf(const TDc_bill_detail* line) const {
  for (size_t i = 0; i < FList.size(); ++i)
    if (FList[i].get() == line) return static_cast<int>(i);
  return -1;
}

int TDc_bill_detailsList::RecordCount() const {
  int n = Count();
  // Component lists count the same way: two lines, one of them with three plain components, give 2
  // + 3 = 5.
  for (const auto& l : FList) n += l->ProcessDetails->RecordCount();
  return n;
}

TDc_bill_detail* TDc_bill_detailsList::BillDetailById(int Bill_Detail_ID) const {
  for (const auto& l : FList)
    if (l->Bill_Detail_ID == Bill_Detail_ID) return l.get();
  return nullptr;
}

// If several lines hold the material, the first in list order is returned; components are not
// searched.
TDc_bill_detail* TDc_bill_detailsList::BillDetailByMatId(int AMaterial_ID) const {
  for (const auto& l : FList)
    if (l->Material_ID == AMaterial_ID) return l.get();
  return nullptr;
}

std::string TDc_bill_detailsList::GetUnitslList() const {
  IntArray units;
  for (const auto& l : FList) IntArrayAdd(l->Unit_ID(), units, true);
  return IntsToCommaText(units);
}

TDc_bill_detail* TDc_bill_detailsList::CreateBillDetail() { return new TDc_bill_detail(*Fsession, this, *FBill); }

TDc_bill_detail& TDc_bill_detailsList::Add(TDc_bill_detail* Item, bool ExecuteAddEvent, const TDc_bill_detail* AfterItem) {
  // Owned from the first statement, so Item is freed if a call throws before it reaches FList.
  std::unique_ptr<TDc_bill_detail> owned(Item);
  Item->FParentList = this;
  Item->LoadMatGroupId();
  Item->FEnabelEvent = true;
  FList.push_back(std::move(owned));
  // Raised after push_back, so a handler already finds the new line in the list.
  if (ExecuteAddEvent) FBill->DoBillEvent(AfterItem, 41);
  if (!Item->ProcessParent && !FBill->LoadBillMod()) FTempNewAddList.push_back(Item);
  FBill->MatGrouOfferList().CheckGroupOfferForBillDetails(*Item);
  return *Item;
}

TDc_bill_detail& TDc_bill_detailsList::Add(const TBillDetailRow& row) {
  std::unique_ptr<TDc_bill_detail> line(CreateBillDetail());
  // Filled before Add, so that the group offer check there sees the row's values.
  line->SetBDval(row);
  return Add(line.release(), false, nullptr);
}

TDc_bill_detail& TDc_bill_detailsList::Copy(const TDc_bill_detail& FrmItem, bool ExecuteAddEvent) {
  TCalcSuspension suspended(*FBill);
  // No event yet, as the line is still empty; it follows once Assgin has copied the values.
  TDc_bill_detail& line = Add(CreateBillDetail(), false, nullptr);
  line.Assgin(FrmItem);
  if (ExecuteAddEvent) FBill->DoBillEvent(&line, 41);
  return line;
}

void TDc_bill_detailsList::Delete(TDc_bill_detail* val, bool ExecuteEvent) {
  // Compares pointers only and precedes the membership test, so a line that has already left the
  // list is dropped here too.
  FTempNewAddList.erase(std::remove(FTempNewAddList.begin(), FTempNewAddList.end(), val), FTempNewAddList.end());
  if (IndexOf(val) < 0) return;
  TCalcSuspension suspended(*FBill);
  // Copied now, because the line is gone by the time its group offer is checked again.
  const int group = val->FMG_ID;
  const bool is_group = val->FISGroup;
  if (ExecuteEvent) {
    FBill->DoBillEvent(val, 42);
    if (IndexOf(val) < 0) return;  // the handler deleted it
  }
  // The error entries go first, while their line still exists.
  error_list_->DeleteBillDetails(val, -1);
  Release(IndexOf(val)).reset();
  if (FBill->UsePosConditionDiscount()) FBill->MatGrouOfferList().CheckGroupOfferForGroup(group, is_group);
}

std::unique_ptr<TDc_bill_detail> TDc_bill_detailsList::Release(int index) {
  ++removals_;
  std::unique_ptr<TDc_bill_detail> line = std::move(FList.at(static_cast<size_t>(index)));
  FList.erase(FList.begin() + index);
  return line;
}

void TDc_bill_detailsList::Clear(bool AFreeItems) {
  ++removals_;
  error_list_->Clear();
  if (!AFreeItems)
    for (auto& l : FList) l.release();  // forgotten, not freed: their owner holds them elsewhere
  FList.clear();
  FTempNewAddList.clear();
}

void TDc_bill_detailsList::ExchangeItmesIndex(int FrmIndex, int ToINdex) {
  std::swap(FList.at(static_cast<size_t>(FrmIndex)), FList.at(static_cast<size_t>(ToINdex)));
}

// Applies the strategy to a line and, recursively, to its components. With SetItems false and
// SetProcessDetails true, an assembled line keeps its price and only its components are repriced.
void TDc_bill_detailsList::ApplyPriceStrategyTo(TDc_bill_detail& line, int PStype, bool SetItems,
                                                bool SetProcessDetails) {
  if ((SetItems && !line.ProcessParent) || (SetProcessDetails && line.ProcessParent)) line.ApplyPriceStrategy(PStype);
  if (!line.Is_Process) return;
  for (int i = 0; i < line.ProcessDetails->Count(); ++i)
    ApplyPriceStrategyTo(line.ProcessDetails->GetItem(i), PStype, SetItems, SetProcessDetails);
}

void TDc_bill_detailsList::ApplyPriceStrategy(int PStype, bool SetItems, bool SetProcessDetails) {
  TCalcSuspension suspended(*FBill);
  for (int i = Count() - 1; i >= 0; --i) {
    TDc_bill_detail& line = GetItem(i);
    // A line with a ProcessParent is left to the recursion that starts at its assembled line.
    if (!line.ProcessParent) ApplyPriceStrategyTo(line, PStype, SetItems, SetProcessDetails);
  }
}

void TDc_bill_detailsList::SetAllConsumedMatDefaultPrices() {
  ApplyPriceStrategy(FBill->bill_type().bill_type_Consumedmatprindex, false, true);
}

void TDc_bill_detailsList::SetDefaultPrice() {
  for (int i = 0; i < Count(); ++i) GetItem(i).SetDefaultPrice(false);
}

void TDc_bill_detailsList::SetDefaultProcessDetails() {
  const int kind = FBill->Operation_Kind();
  for (int i = 0; i < Count(); ++i) GetItem(i).SetDefaultProcessDetails(kind == 0, kind == 1, true);
}

void TDc_bill_detailsList::SetMatDefaultStor() {
  for (int i = 0; i < Count(); ++i) GetItem(i).SetMatDefaultStor();
}

void TDc_bill_detailsList::AsQuendaJson(boost::json::array& AResJson) const {
  AResJson = boost::json::array();
  for (int i = 0; i < Count(); ++i) AResJson.push_back(GetItem(i).AsQuendaJson());
}

}  // namespace quenda
