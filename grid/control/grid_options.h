// The small setting records a grid creates with itself (key handling, groups, clipboard, display
// formats), its free name=value store and TMarluxGridColList, the ordered list of columns the
// grid and its objects keep (sort columns, visible columns, a row's error cells, the columns an
// expression uses). Lists of columns never own the columns.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "grid/control/grid_types.h"

namespace quenda {

// An image of the grid's own artwork (expand and collapse signs, check marks), 32-bit ARGB.
struct TGridImage {
  int Width = 0, Height = 0;
  std::vector<uint32_t> Pixels;
  bool Empty() const { return Pixels.empty(); }
  friend bool operator==(const TGridImage&, const TGridImage&) = default;
};

struct TMarluxGridKeyEvents {
  int DefualtCol = 0;
  bool AddOnKeyDown = false;
  bool DeleteOnKeyDelete = false;
  bool InsertOnKeyInsert = false;
  bool NextColOnKeyEnter = true;
  bool NextRowWhenLastCol = true;
  bool SelectRowOnCtrl = false;
};

// The images are copies owned by the record (assigning copies the picture).
struct TMarluxGridGroupOptions {
  TMarluxGridGroupOptions();
  TColor ColColor = 0xDFFFFF;
  TColor ChildsRowsColor = 0xF4F4F4;
  TColor ChildsRectColor = clBlack;
  bool DrawChildsRect = true;
  bool DefualtCollapse = true;  // a parent collapses when it gets its first child
  bool CanOpenGroups = true;
  TGridImage CloppseImage, ExpandImage, ChildImage, LastChildImage, CheckOkImage, CheckCancelImage;
};

struct TMarluxGridClipboardOptions {
  bool EnableSimplePaste = true;
  bool EnableAdvancePaste = false;
  bool AllowAddRowOnPaste = false;
  bool PasteOnShortCut = true;
  bool ShowPasteCmdOnPopup = true;
};

struct TMarluxGridDisplayFormat {
  std::string TimeFormat = "hh:NN";
  std::string DateFormat = "dd/mm/yyyy";
};

// Free name=value texts of a grid; names compare without regard to case.
class TMarluxGridAddionalData {
 public:
  std::string ReadData(const std::string& Name, const std::string& DefValue) const;
  // An empty value removes the entry.
  void WriteData(const std::string& Name, const std::string& Value);
  void DeleteData(const std::string& Name);
  void ClearData() { entries_.clear(); }
  int Count() const { return static_cast<int>(entries_.size()); }
  // "name=value" items as a comma text, as the layout stores them.
  std::string CommaText() const;
  void SetCommaText(const std::string& text);

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

class TMarluxGridColList {
 public:
  using AddEvent = std::function<void(TMarluxGridColList& SenderList, TMarluxGridCol* ACol, bool& AllowAdd)>;

  explicit TMarluxGridColList(TMarluxStringGrid* Owner = nullptr) : grid_(Owner) {}
  // Nothing for nil or a listed column; OnAddCOL may keep the column out.
  void Add(TMarluxGridCol* ACol);
  void Add(const std::vector<TMarluxGridCol*>& ACols) {
    for (TMarluxGridCol* c : ACols) Add(c);
  }
  void Remove(TMarluxGridCol* ACol);
  void Clear() { list_.clear(); }
  int Count() const { return static_cast<int>(list_.size()); }
  bool IsContain(const TMarluxGridCol* ACol) const { return ACol && IndexOf(ACol) >= 0; }
  int IndexOf(const TMarluxGridCol* ACol) const;
  TMarluxGridCol* GetItem(int Index) const { return list_.at(static_cast<size_t>(Index)); }
  void PutItem(int Index, TMarluxGridCol* Item) { list_.at(static_cast<size_t>(Index)) = Item; }
  TMarluxGridCol* operator[](int Index) const { return GetItem(Index); }
  // The visible columns (width above 0) from the grid's first visible column on, in order;
  // OnAddCOL is not asked.
  void FillByVisibleCols();
  const std::vector<TMarluxGridCol*>& List() const { return list_; }
  std::vector<TMarluxGridCol*>::const_iterator begin() const { return list_.begin(); }
  std::vector<TMarluxGridCol*>::const_iterator end() const { return list_.end(); }

  AddEvent OnAddCOL;

 private:
  TMarluxStringGrid* grid_;
  std::vector<TMarluxGridCol*> list_;
};

// A cell change kept for the caller: position, its number in the grid and both texts.
struct TMarluxChangedCell {
  TMarluxStringGrid* Grid = nullptr;
  int Col = 0, Row = 0;
  int CellNumber = 0;
  std::string OldValue, NewValue;
};

}  // namespace quenda
