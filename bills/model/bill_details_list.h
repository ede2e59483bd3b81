// TDc_bill_detailsList: the ordered lines of a bill, the components of an assembled line or the
// serial-number group of a line. It owns its lines, keeps the lines added since the bill's last
// calculation, carries the list's line errors, and runs the bulk operations that set default
// prices, stores and components on all lines.
//
// What callers may rely on:
// - A line is owned once it is added; CreateBillDetail alone does not add it.
// - Lines added while the bill loads, and component lines, are never recorded as new.
// - Operations that suspend the bill's calculation resume it and recalculate on every exit,
//   also when an event handler or a line setter throws.
#pragma once

#include <cstdint>

#include <memory>
#include <string>
#include <vector>

#include <boost/json/fwd.hpp>

#include "bills/model/bill_detail.h"

namespace quenda {

class Tu_session;
class TDc_bill;
class TBillDetailsErrorList;
class TQuery;

class TDc_bill_detailsList {
 public:
  TDc_bill_detailsList(Tu_session& session, TDc_bill& Bill);
  virtual ~TDc_bill_detailsList();
  TDc_bill_detailsList(const TDc_bill_detailsList&) = delete;
  TDc_bill_detailsList& operator=(const TDc_bill_detailsList&) = delete;

  int Count() const { return static_cast<int>(FList.size()); }
  TDc_bill_detail& GetItem(int Index) const { return *FList.at(static_cast<size_t>(Index)); }
  TDc_bill_detail& operator[](int Index) const { return GetItem(Index); }
  int IndexOf(const TDc_bill_detail* line) const;
  // Lines plus, recursively, their components: the rows the bill stores.
  int RecordCount() const;
  TDc_bill_detail* BillDetailById(int Bill_Detail_ID) const;
  TDc_bill_detail* BillDetailByMatId(int AMaterial_ID) const;
  // The distinct unit ids of the lines in list order, joined with ",".
  std::string GetUnitslList() const;

  TDc_bill_detail* CreateBillDetail();
  // Takes ownership of a line made by CreateBillDetail and appends it.
  TDc_bill_detail& Add(TDc_bill_detail* Item, bool ExecuteAddEvent, const TDc_bill_detail* AfterItem);
  // A line filled from the values of a stored row, appended.
  TDc_bill_detail& Add(const TBillDetailRow& row);
  TDc_bill_detail& Copy(const TDc_bill_detail& FrmItem, bool ExecuteAddEvent);
  void Delete(TDc_bill_detail* val, bool ExecuteEvent);
  // Empties the error list and the list; frees the lines only with AFreeItems.
  void Clear(bool AFreeItems);
  // Counts the times lines left the list (cleared, deleted, released): a holder of line
  // pointers taken before knows whether they may still be valid.
  uint64_t Removals() const { return removals_; }
  void ExchangeItmesIndex(int FrmIndex, int ToINdex);

  void ApplyPriceStrategy(int PStype, bool SetItems, bool SetProcessDetails);
  void SetAllConsumedMatDefaultPrices();
  void SetDefaultPrice();
  // The assembly's default components on every line: external ones for operation kind 0,
  // internal ones for kind 1, general ones always.
  void SetDefaultProcessDetails();
  // The default store on every line, whether or not one is found.
  void SetMatDefaultStor();
  // A new array of the lines in order, each in its own JSON form.
  void AsQuendaJson(boost::json::array& AResJson) const;

  bool EnabelEvent() const { return FEnabelEvent; }
  void SetEnabelEvent(bool v) { FEnabelEvent = v; }
  TBillDetailsErrorList& ErrorList() const { return *error_list_; }
  TDc_bill& Bill() const { return *FBill; }
  // Lines added since the bill's last calculation.
  const std::vector<TDc_bill_detail*>& TempNewAddList() const { return FTempNewAddList; }
  void ClearTempNewAddList() { FTempNewAddList.clear(); }

 private:
  friend class TDc_bill;
  // Fills the list from the stored lines of one bill (see bill_details_load.cpp).
  void LoadBillDetails(int BillId, const TQuery& HeaderQuery, bool JustReload, bool FillNewBuyPrice,
                       bool FillForRefrence, bool LoadNetPrice, bool ForPos);
  void ApplyPriceStrategyTo(TDc_bill_detail& line, int PStype, bool SetItems, bool SetProcessDetails);
  // Releases a line that the caller no longer lists.
  std::unique_ptr<TDc_bill_detail> Release(int index);

  std::vector<std::unique_ptr<TDc_bill_detail>> FList;
  std::vector<TDc_bill_detail*> FTempNewAddList;
  TDc_bill* FBill;
  bool FEnabelEvent = true;
  uint64_t removals_ = 0;
  Tu_session* Fsession;
  std::unique_ptr<TBillDetailsErrorList> error_list_;
};

}  // namespace quenda
