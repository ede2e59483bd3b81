// The company's barcode layouts: groups of fields (tables `barcode_groups` and
// `barcode_combination`) that describe how a scanned text carries an item code together with a
// weight, price, dates, serial number, specification codes or dimensions. A GS1 group (type 1)
// reads GS1 element strings instead, each field naming its application identifier.
//
// What callers may rely on:
// - GetCompinationForBarcode picks a group with a matching start code (letter case ignored)
//   first, else the last GS1 group when the text is a valid GS1 string, else the last group
//   without start code, else none.
// - sparateMat_wigth never throws for a badly formed field of an ordinary group: the split
//   fails and every output is back at its reset value, so the text counts as a plain barcode.
//   A GS1 text with an empty variable-length value raises "GS1 Code invalid".
// - Positions count bytes: barcodes are plain ASCII.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "core/json/rep_records.h"

namespace quenda {

class Tu_session;
class TDc_BarcodeCompination;

// One field of a group. Codes hold character 29 where the layout wrote "<GS>".
struct TDc_BarcodeItem {
  int Fieldtype = 0;
  std::string StartCode, EndCode;
  int StartIndex = 0, EndIndex = 0, Length = 0;
};

// What a split finds besides the item code; Reset gives the values of a text without them.
struct TBarcodeValues {
  double CurWieght = 1, Price = -1;  // -1: no price
  TDateTime ExpireDate;
  std::string Sn, refval;
  TMatSpec MatSpec;  // left alone by Reset
  double SQuan = 0;
  TMatDiminstion MatDiminstion;
  double totalPrice = 0;
  void Reset();
};

// Finds a specification of a section (0 colour .. 3 percentage) by code or name.
using TSpecByCode = std::function<void(const std::string& Code, int Section, std::string& Name, int& Id)>;

class TDc_BarcodeCompination {
 public:
  void Clear();
  // Reads the fields of group `bgroup_id`; with ManipulateMutilRecords each field is chained to
  // the one before (shared codes, consecutive fixed-length fields).
  void LoadGroup(Tu_session& session, int bgroup_id, const std::string& bgroup_name,
                 const std::string& bgroup_startcode, bool ManipulateMutilRecords, int bgroup_type);
  // Appends a field, "<GS>" in its codes becoming character 29.
  TDc_BarcodeItem& AddBarcodeItem(TDc_BarcodeItem item);

  int Count() const { return static_cast<int>(FList.size()); }
  const TDc_BarcodeItem& Items(int Index) const { return FList.at(Index); }
  bool IsGS1Group() const { return Fbgroup_type == 1; }
  int bgroup_id() const { return Fbgroup_id; }
  const std::string& bgroup_name() const { return Fbgroup_name; }
  const std::string& bgroup_startcode() const { return Fbgroup_startcode; }

 private:
  void LinkLastItem(int& running);

  int Fbgroup_id = 0;
  std::string Fbgroup_name, Fbgroup_startcode;
  int Fbgroup_type = 0;
  std::vector<TDc_BarcodeItem> FList;
};

class TDc_BarcodeCompinationList {
 public:
  explicit TDc_BarcodeCompinationList(Tu_session& Session) : FSession(&Session) {}

  void Clear() { FList.clear(); }
  int Count() const { return static_cast<int>(FList.size()); }
  const TDc_BarcodeCompination& Items(int Index) const { return FList.at(Index); }
  TDc_BarcodeCompination& AddCombination() { return FList.emplace_back(); }

  void LoadAll(bool ManipulateMutilRecords);
  const TDc_BarcodeCompination* GetCompinationForBarcode(const std::string& BarcodeText) const;
  bool CheckIfBarcodeHaveCompination(const std::string& BarcodeText) const {
    return GetCompinationForBarcode(BarcodeText) != nullptr;
  }
  // Splits CurBarcode by its group: true when an item code field was found (CurBarcode then
  // holds it). SpecByCode defaults to the session's stock helper.
  bool sparateMat_wigth(std::string& CurBarcode, TBarcodeValues& Values, const TSpecByCode& SpecByCode = {}) const;

 private:
  Tu_session* FSession;
  std::vector<TDc_BarcodeCompination> FList;
};

}  // namespace quenda
