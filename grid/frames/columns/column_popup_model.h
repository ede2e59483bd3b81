// TMGColumnPopupModel: what the drop-down under a column's header does, without widgets. It
// sorts the grid by the column, offers the column's distinct values as a tree of check boxes
// (a year / month / day tree for date columns), holds one custom condition (one operator for
// texts, two joined by AND or OR for numbers, a from / to range for dates), applies both as the
// column's filter list and computes the statistics of a numeric column.
//
// It changes the grid only through the column's filter list and sort mode and the grid's
// filter and sort operations. Every Bind + Prepare starts from the column again: nothing is
// kept between openings. The popup widget shows this state and calls these operations.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "grid/control/grid_types.h"

namespace quenda {

class TMGColumnPopupModel {
 public:
  // One distinct value of the column, typed by the column's data type.
  struct TQuickFilterVal {
    std::string Text;
    std::string StringVal;
    double FloatVal = 0;
    int IntVal = 0;
    TDateTime DateVal;
    TDateTime TimeVal;
    bool IsFilterd = false;
  };
  class TQuickFilterList {
   public:
    TQuickFilterVal* AddVal(const std::string& Text);
    // By whole days; values of one day keep no particular order.
    void SortByDate();
    void Clear() { list_.clear(); }
    int Count() const { return static_cast<int>(list_.size()); }
    TQuickFilterVal& operator[](int i) const { return *list_.at(static_cast<size_t>(i)); }

   private:
    std::vector<std::unique_ptr<TQuickFilterVal>> list_;
  };
  // Check states of tree nodes.
  enum { nsUnchecked = 1, nsChecked = 2, nsPartly = 3 };
  struct TFilterTreeNode {
    std::string Caption;
    TQuickFilterVal* FilterObj = nullptr;  // nil on group nodes
    int FilterObjIdx = -1;
    int AYear = 0, AMonth = 0, ADay = 0;
    int State = nsUnchecked;
    bool Expanded = false;
    TFilterTreeNode* Parent = nullptr;
    std::vector<std::unique_ptr<TFilterTreeNode>> Children;
    TFilterTreeNode& AddChild(const std::string& Caption);
  };
  // One condition of the custom filter: an operator (a TEquationOperation, -1 for none) and
  // the value edit it enables.
  struct TNumricFilterEditGroup {
    int Oper = -1;
    int Image = 9;  // the sign shown on the operator button
    std::string Text;
    bool EditEnabled = false;
    std::string TextHint;
    void Clear();
  };
  enum TCustomPage { cpNumeric, cpText, cpDate };
  // The operator menu: tag (TEquationOperation or -1) and the image shown once chosen.
  struct TOperItem {
    const char* Name;
    int Tag;
    int Image;
  };
  static const std::array<TOperItem, 9>& OperItems();
  // Controls and the terms of their captions (a text hint for the two edits).
  static const std::vector<std::pair<const char*, int>>& CaptionTerms();

  TMarluxGridCol* Col() const { return col_; }
  TMarluxStringGrid* Grid() const { return grid_; }
  // Binds to the column and its grid and prepares the content.
  void Bind(TMarluxGridCol* ACol);
  void Prepare();

  // ---- what the controls show after Prepare ----
  bool CancelSortVisible = false, SortAscDown = false, SortDesDown = false;
  int SortAscImage = 0, SortDesImage = 1;
  bool StatisticsVisible = false;
  bool ClearFilterVisible = false;
  std::string ClearFilterCaption;
  bool SearchVisible = true;
  TCustomPage CustomPage = cpText;
  bool OperVisible(int Tag) const;

  // ---- quick filter ----
  TQuickFilterList& QuickFilterList() { return list_; }
  std::vector<std::unique_ptr<TFilterTreeNode>>& Tree() { return tree_; }
  // The date tree for date columns, else the value tree for the trimmed search text.
  void BuildTree(const std::string& SearchText);
  void BuildValueTree(const std::string& SearchText);
  void BuildDateTree();
  void SetNodeState(TFilterTreeNode& Node, int State);
  void ToggleNode(TFilterTreeNode& Node);
  bool AnyNodeChecked() const;
  // The caption of a month node (the widget gives the locale's long month names).
  std::function<std::string(int Month)> LongMonthName;

  // ---- custom filter ----
  TNumricFilterEditGroup NumricFilterEditGroup1, NumricFilterEditGroup2, TextFilterEditGroup;
  int AndOrTag = 0;  // 0 and, 1 or
  std::string AndOrCaption;
  bool DateFromChecked = false, DateToChecked = false;
  TDateTime DateFrom, DateTo;
  TDateTime FDateMinVal{-1}, FDateMaxVal{-1};
  void ChooseOperator(TNumricFilterEditGroup& Group, int Tag);
  void ChooseAndOr(int Tag);
  // When the popup shows for a text column whose text condition has no operator: "contains".
  void DefaultTextOperator();
  bool CustomFilterSet() const;
  bool FCustomFilterEnabled = true, FQuickFilterEnabled = true;
  bool ApplyEnabled() const;

  // ---- actions (each but statistics closes the popup) ----
  void Apply();
  void ClearFilter();
  void CancelSort();
  void SortAsc() { Sort(smAscending); }
  void SortDes() { Sort(smDescending); }

  // ---- statistics: count, total, average, maximum, minimum ----
  struct TStatRow {
    int Term;
    double First = 0, Second = 0;
  };
  std::array<TStatRow, 5> Stats{{{6743}, {3037}, {6689}, {5988}, {6687}}};
  std::string StatsFieldName;
  int FMaxValRow = 0, FMinValCol = 0;
  void CalcStatistics();
  // The field name, then per row a lone CR, its label, a tab, the first and a tab and the second value.
  std::string StatisticsText() const;
  static std::string StatValueText(double Value);
  // Makes the column current on the row of the minimum or the maximum.
  void GoToMin() { GoToRow(FMinValCol); }
  void GoToMax() { GoToRow(FMaxValRow); }

  std::function<void()> OnClose;

 private:
  void FillValueList();
  void LoadCustomFilters();
  void AddCustomFilter();
  void Sort(TColSortMode Mode);
  void GoToRow(int ARow);
  void Close() {
    if (OnClose) OnClose();
  }
  static void RecalcState(TFilterTreeNode& Node);
  TMarluxGridCol* col_ = nullptr;
  TMarluxStringGrid* grid_ = nullptr;
  TQuickFilterList list_;
  std::vector<std::unique_ptr<TFilterTreeNode>> tree_;
};

// Text types take the text page and a text condition.
bool IsPopupTextType(TColDataType DataType);

}  // namespace quenda
