// TBillDetailsErrorList: the live warnings and errors of a bill's lines, held by the line
// list. Each entry names its line, a code, a message and the group of the check that made it
// (1 stock, 2 price, 3 expiry). Adding or changing an entry sends bill event 111, removing one
// event 112, both with the entry as sender.
#pragma once

#include <boost/json/fwd.hpp>

#include <memory>
#include <string>
#include <vector>

#include "bills/model/bill_records.h"

namespace quenda {

class TDc_bill_detail;

class TBillDetailsErrorClass : public TBillEventSource {
 public:
  // The code, message and group with the line's id and item.
  boost::json::object ToJson() const;
  TDc_bill_detail* bill_detail = nullptr;
  int Error_Code = 0;
  std::string Error_Msg;
  int Error_Group = 0;
};

class TBillDetailsErrorList {
 public:
  TBillDetailsErrorList() = default;
  virtual ~TBillDetailsErrorList();
  TBillDetailsErrorList(const TBillDetailsErrorList&) = delete;
  TBillDetailsErrorList& operator=(const TBillDetailsErrorList&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  TBillDetailsErrorClass& operator[](int i) const { return *items_.at(static_cast<size_t>(i)); }
  // The entry of that line with that code (a new one in the given group when there is none)
  // takes the text.
  void SetLineError(int AError_Group, int AError_Code, TDc_bill_detail& Abill_detail, const std::string& AErrorText);
  TBillDetailsErrorClass* FindError(int AError_Code, const TDc_bill_detail* Abill_detail) const;
  bool CheckIfErrorExist(int AError_Code, const TDc_bill_detail* Abill_detail) const {
    return FindError(AError_Code, Abill_detail) != nullptr;
  }
  std::vector<TBillDetailsErrorClass*> GetBillDetailsErrorList(const TDc_bill_detail* Abill_detail) const;
  // Every entry of the line (of the group, unless it is -1).
  void DeleteBillDetails(const TDc_bill_detail* Abill_detail, int AError_Group);
  void Clear();

 private:
  void Announce(TBillDetailsErrorClass& entry, int event_id) const;
  std::vector<std::unique_ptr<TBillDetailsErrorClass>> items_;
};

}  // namespace quenda
