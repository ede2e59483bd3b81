// The item search of one bill. One query builder serves the interactive search (texts, search
// modes, class and group filters, balances, pictures) and the resolution of requested lines
// (TBillMatList): every requested item and unit is looked up with the rules the bill applies to
// a typed item and the requested values are laid over the found item. The found items, once
// selected, become bill lines the way a typed line gets its price, VAT, gifts, insurance,
// discounts, components, select questions and modifiers.
//
// What callers may rely on:
// - Texts only ever reach SQL quoted; id lists are integers.
// - A search replaces the unselected found items; selected ones are kept (and left out of the
//   query) unless the search asks to clear them. Database errors leave the list as it was.
// - A requested line whose item or unit does not qualify for the bill makes no found item and
//   no message; the others come out in the order of the requests.
// - AddItemsToBillDetails calculates the bill once at the end, also when a line fails; lines
//   added before a failure stay on the bill.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bills/rules/bill_mat_requests.h"
#include "core/json/rep_records.h"
#include "stock/service/barcode_layout.h"

namespace quenda {

class TDc_bill;
class TDc_bill_detail;
class TDataSet;
class TFindBillMat;
class TFindBillMatList;

// One specification combination (colour, size, source, percentage) of an item with its stock.
class TFindBillMatSpec {
 public:
  explicit TFindBillMatSpec(TDc_bill* ABill) : FBill(ABill) { Clear(); }
  void Clear();
  bool Selected() const { return FSelected; }
  // Selecting takes the bill type's default quantity; unselecting sets 0.
  void SetSelected(bool v);
  void ReverseSelection() { SetSelected(!FSelected); }

  double StorBal = 0;     // the bill's store, base units
  double AllStorBal = 0;  // every allowed store
  TMatSpec MatSpec;
  double Amount = 0;

 private:
  bool FSelected = false;
  TDc_bill* FBill;
};

class TFindBillMatSpecList {
 public:
  TFindBillMatSpecList(Tu_session& session, TFindBillMat& FindBillMat, TDc_bill* ABill)
      : Fsession(&session), FFindBillMat(&FindBillMat), FBill(ABill) {}
  int Count() const { return static_cast<int>(FList.size()); }
  TFindBillMatSpec& GetItem(int Index) const { return *FList.at(static_cast<size_t>(Index)); }
  TFindBillMatSpec& Add();
  void Clear() { FList.clear(); }
  double GetTotalAmount() const;
  // The item's combinations with stock, once.
  void LoadMatSpecList();
  bool IsLoaded = false;

 private:
  Tu_session* Fsession;
  TFindBillMat* FFindBillMat;
  TDc_bill* FBill;
  std::vector<std::unique_ptr<TFindBillMatSpec>> FList;
};

class TFindBillMat : public TBillMat {
 public:
  TFindBillMat(Tu_session& Session, const TCustomFields& MatCustomField, TFindBillMatList* Sender, bool LoadPicture,
               TDc_bill* ABill);
  ~TFindBillMat() override;
  void Clear();

  // Read: the specification total when not 0, else the item's own. Write: above 0 selects the
  // item first; the value is kept only while no specification quantity is chosen.
  double Mat_WantedAmt() const override;
  void SetMat_WantedAmt(double v) override;
  bool Selected() const { return FSelected; }
  void SetSelected(bool v) { v ? Select() : UnSelect(); }
  void Select();
  void UnSelect();
  void ReverseSelection() { SetSelected(!FSelected); }

  // Null while the option ShowItemSpecInItemSearch is off; loaded on first use.
  TFindBillMatSpecList* GetMatSpecList();
  double GetTotalMatSpecAMount() const;
  // The specification kinds the company uses and the item requires.
  void AssginMatSpec(const TMatSpec& Val);
  TDc_bill* Bill() const { return FBill; }

  std::string Material_Class_Name, material_note, Material_Chemical, Manufactured_BY, mat_alternatecode;
  double StrBal = 0, AllStrBal = 0;  // the bill's stores and all stores, in the row's unit
  std::unique_ptr<std::string> Material_Pic;  // the picture bytes; only when the search loads pictures

 private:
  TDc_bill* FBill;
  TFindBillMatList* FFindBillMatList;
  std::unique_ptr<TFindBillMatSpecList> FMatSpecList;
  bool FSelected = false;
};

// What one search asks; the names follow the search's parameters.
struct TGetMatsArgs {
  std::string AS_Text, AS_Text2;
  int AClassId = 0;
  bool AGetAllMat = false, AGetMatBalance = false;
  const TBillMatList* ABillMatList = nullptr;
  bool AGetSubClassItems = true;
  std::string AMatAlternatCode;
  int ABasciAlternatMatId = 0, ASpecialItemId = 0, AExceptMatId = 0, AMatGroupId = 0;
  double AUtEqual = 0;
  IntArray AMatclasslist, AMatlist;
  bool ASearchByAll = false, ASearchByName = false, ASearchByBarcode = false, ASearchByCode = false,
       ASearcgByChemical = false, ASearcgByPercent = false, ASearchByComp = false, ASearchByColor = false,
       ASearchBySize = false, ASearchBySource = false, ASearchByNote = false;
  int AStorBy = 0;  // 0 code, 1 name, 2 colour, 3 size, 4 source, 5 percentage, 6 chemical, 7 note
  bool ATryToMatch = false, AMat_Only = false, AProcess_Only = false, AUseLikeForMatName = true,
       AClearSelected = false, ASeperateTextForBarcode = false, ATryMatBySn = false, AShowAllSotrList = false;
  std::function<void()> AfterExecProc;
};

class TFindBillMatList {
 public:
  TFindBillMatList(Tu_session& Session, TDc_bill* Bill, bool SelectOneItem, bool FillItemsDefaluts,
                   bool LoadPicture);
  // Stores a changed match mode as the user's option.
  ~TFindBillMatList();
  TFindBillMatList(const TFindBillMatList&) = delete;
  TFindBillMatList& operator=(const TFindBillMatList&) = delete;

  void GetMats(const TGetMatsArgs& Args);
  // The quoted LIKE pattern of a text by the match mode.
  std::string AddLikeStatment(const std::string& str) const;
  int GetSearchMatch() const { return FSearchMatch; }
  void SetSearchMatch(int Val) { FSearchMatch = Val; }

  int Count() const { return static_cast<int>(FList.size()); }
  TFindBillMat& GetItem(int Index) const { return *FList.at(static_cast<size_t>(Index)); }
  TFindBillMat& Add();
  // False frees only the unselected items.
  void Clear(bool ClearSelectedItems);
  bool IsEmpty() const { return FList.empty(); }
  int SelectedCount() const;
  IntArray GetSelectedMats() const;
  void UNSelectAll();

  // The found items (the selected ones unless a requested list was resolved) as lines of the
  // bill, or as components of AddDetailsToProcess.
  void AddItemsToBillDetails(TDc_bill_detail* AddDetailsToProcess);
  void LoadFromBillMatList(const TBillMatList* FBillMatList);

  bool SelectOneItem() const { return FSelectOneItem; }
  TDc_bill* Bill() const { return FBill; }
  // The statement of the last search, as it was sent.
  const std::string& LastSql() const { return FLastSql; }

  bool UseThreadSearch = false;
  bool LoadVatFormClass = false;  // a requested VAT percentage of 0 is taken as it stands

 private:
  void PrepareRefMatList();
  void RunSearch(int Level);
  std::string BuildSql() const;
  void AddItemSelect(SqlLines& s, bool UnionBranch) const;
  void AddItemConditions(SqlLines& s) const;
  void AddUnionConditions(SqlLines& s) const;
  void ReadRow(const TDataSet& q, TFindBillMat& m) const;
  void MatchRequests(TDataSet& q);
  void ApplySplitValues(int Rows);
  void AddLine(TFindBillMat& m, TFindBillMatSpec* Spec, TDc_bill_detail* AddDetailsToProcess);
  bool UsesBalances() const;
  bool UsesTempTable() const;

  Tu_session* FSession;
  TDc_bill* FBill;
  bool FLoadPicture, FFillDefaults, FSelectOneItem;
  bool FLoadSelectedItems = true;
  std::unique_ptr<TCustomFields> MatCustomField;
  int FSearchMatch = 0;
  std::string FRefMatList;
  std::vector<std::string> FSearchArr;

  TGetMatsArgs F;  // the search's arguments, as cleaned
  std::string FMaList, FMaUnitList, FSelectedMats;
  std::string FOrginText;
  bool FIsSeperateTextByBarcode = false, FLoadVariablesToClass = false;
  TBarcodeValues FSplit;
  std::string FLastSql;
  std::vector<std::unique_ptr<TFindBillMat>> FList;
};

// The default item lookup of requested lines: a search bound to the bill.
void LookupBillItems(TDc_bill& bill, const TBillMatList& requests, bool FillItemsDefaluts);

}  // namespace quenda
