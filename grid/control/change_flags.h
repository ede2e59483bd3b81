// Two named registries of a grid. A change flag watches columns and fires on each row where the
// text of a watched column differs from the row before; the grid draws a line there and, when
// asked, group header and footer rows with per-column calculations. An error code describes a
// validation state a cell can carry; codes live in a program-wide registry and in each grid's
// own list, which the grid consults first.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "grid/control/grid_object.h"

namespace quenda {

class TGridCanvas;

enum TChangeType { ctAnyChange, ctPlusChange, ctMinusChange };
enum TChangeCompare { ccPreVal, ccStaticVal };
enum TGroupColCalcType { gctSum, gctMin, gctMax, gctAvg, gctFirst, gctLast, gctConcat, gctNone };

class TMarluxGridChangeFlag : public TMarluxGridObject {
 public:
  TMarluxGridChangeFlag(TMarluxStringGrid* Owner, bool AutoDestroy, std::string Name = "");

  int LineWidth = 2;
  TColor LineColor = clRed;
  std::vector<std::string> CheckCols;  // names of the watched columns
  TChangeType ChangeType = ctAnyChange;
  TChangeCompare ChangeCompare = ccPreVal;
  bool IsUserAdded = false;
  bool CabinetGroup = false;
  bool ShowGroupFooter = false;
  bool ShowGroupHeader = false;
  bool ShowGroupLine = true;
  TColor FooterGroupColor = 0;

  const std::string& Name() const { return name_; }
  // The stored calculation of the column, else gctSum for number columns and gctNone for others.
  TGroupColCalcType GetColCalcType(const TMarluxGridCol* ACol) const;
  // Stores it and lets the grid recalculate its footer rows.
  void SetColCalcType(const TMarluxGridCol* ACol, TGroupColCalcType Value);
  // The calculations set per column name (the saved layout keeps them).
  const std::map<std::string, TGroupColCalcType>& ColCalcTypes() const { return calc_types_; }
  // Line and footer colours of the flag's position (6 and above count as 5).
  void SetColorIndex(int Index);
  // The legend of the footer colour, built on first read.
  TMarluxGridLegend& GroupLegend();
  // Draws the flag's line on a cell of a row where it fires, Index its place among them.
  void DrawFlagLine(TGridCanvas& Canvas, const TRect& Rect, int Index, TMarluxGridRow* RowObj, TMarluxGridCol* ColObj);
  // The vertical offset DrawFlagLine uses.
  int FlagLineY(const TRect& Rect, int Index, const TMarluxGridRow* RowObj) const;

 private:
  std::string name_;
  std::map<std::string, TGroupColCalcType> calc_types_;
  TMarluxGridLegend* group_legend_ = nullptr;
};

// The grid's own list, which owns its flags.
class TMarluxGridChangeFlagList {
 public:
  explicit TMarluxGridChangeFlagList(TMarluxStringGrid* Owner) : grid_(Owner) {}
  // Appends; every watched column with a title gets the "ChangeFlagIcon" title icon.
  TMarluxGridChangeFlag* Add(std::unique_ptr<TMarluxGridChangeFlag> Flag);
  TMarluxGridChangeFlag* GetByName(const std::string& AName) const;
  bool GetContainCol(const std::string& ColName) const;
  // Removes and frees the flag of that name, then renumbers and repaints; answers 0.
  int Remove(const std::string& AName);
  // Takes the title icons off, removes the flag and answers its former index.
  int Remove(TMarluxGridChangeFlag* Value);
  void DeleteUserFlags();
  // The flags in order, as a row keeps them (a non-owning snapshot).
  void CreateAndAssignTo(std::vector<TMarluxGridChangeFlag*>& AList) const;
  int Count() const { return static_cast<int>(list_.size()); }
  TMarluxGridChangeFlag* operator[](int i) const { return list_.at(static_cast<size_t>(i)).get(); }
  int IndexOf(const TMarluxGridChangeFlag* Flag) const;

 private:
  void SetTitleIcons(TMarluxGridChangeFlag& Flag, bool On);
  TMarluxStringGrid* grid_;
  std::vector<std::unique_ptr<TMarluxGridChangeFlag>> list_;
};

class TMarluxGridErrorCode {
 public:
  using ClickEvent = std::function<void(TMarluxStringGrid& Sender, TMarluxGridCell* CellObj, TMarluxGridErrorCode& Code)>;
  int Code = 0;
  TMarluxPNGIcon Icon = pngError;
  std::string Title;
  std::string Hint;
  std::string Name;
  ClickEvent OnClick;
  bool ClearOnClick = false;
};

class TMarluxGridErrorCodeList {
 public:
  // The entry of that code, else of that name, else a new one.
  TMarluxGridErrorCode& RegisterErrorCode(int Code, const std::string& Name, const std::string& Title,
                                          TMarluxPNGIcon Icon, bool ClearOnClick);
  TMarluxGridErrorCode* GetByCode(int ACode) const;
  TMarluxGridErrorCode* GetByName(const std::string& AName) const;
  int Count() const { return static_cast<int>(list_.size()); }
  void Clear() { list_.clear(); }

 private:
  std::vector<std::unique_ptr<TMarluxGridErrorCode>> list_;
};

}  // namespace quenda
