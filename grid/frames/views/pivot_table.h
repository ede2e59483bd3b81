// The cross table of the pivot page, computed from a data grid into a pivot grid. Plain code over
// two grid models: the page's widgets only collect the choices and show the result.
//
// Layouts: text by text (the row fields' value combinations down, the column field's values
// across), dates down (periods of the first row field down) and dates across (periods of the
// column field across). Cells sum the value fields.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "grid/control/grid_col.h"
#include "grid/control/grid_row.h"
#include "grid/frames/views/views_types.h"

namespace quenda {

class TMarluxStringGrid;

enum TPivotRowType { prtNormalRow, prtDateRow, prtMonthTotal, prtYearTotal, prtGrandTotal, prtSubTotal };
enum TPivotColType {
  pctNormalCol, pctDateCol, pctXValCol, pctValCol, pctMonthTotal, pctYearTotal, pctGrandTotal, pctSubTotal,
  pctUncertinCol
};

class TPivotRow : public TMarluxGridRow {
 public:
  TPivotRow(TMarluxStringGrid* Owner, int ARow) : TMarluxGridRow(Owner, ARow) {}
  void Assign(const TMarluxGridRow& Orgin) override;
  bool IsContainDate(TDateTime ADate) const;

  TPivotRowType FPivotRowType = prtNormalRow;
  TPivotRow* FYearTotalRow = nullptr;   // the year-total row this date row adds into
  TPivotRow* FMonthTotalRow = nullptr;  // the month-total row this date row adds into
  TPivotRow* FGrandTotalRow = nullptr;
  TDateTime FFromDate, FToDate;
  std::string FGroupStr;
  bool HasData = false;
  bool IsGrandRowTotal = false;
};

class TPivotCol : public TMarluxGridCol {
 public:
  TPivotCol(TMarluxStringGrid* Owner, int ACol) : TMarluxGridCol(Owner, ACol) {}
  bool IsContainDate(TDateTime ADate) const;

  bool HasData = false;
  TPivotColType FPivotColType = pctNormalCol;
  // A value column: its value's position in the column field's values; a row-field column: its
  // field's position among the row fields.
  int PivotIndex = 0;
  TPivotCol* FYearTotalCol = nullptr;
  TPivotCol* FMonthTotalCol = nullptr;
  TPivotCol* FGrandTotalCol = nullptr;
  TDateTime FFromDate, FToDate;
  bool IsGrandColTotal = false;
};

// One key of the text-by-text table for one value field: a sum per column-field value.
class TPivotRowData {
 public:
  TPivotRowData(int DataCount, TPivotRowType RowType)
      : FDataValues(static_cast<size_t>(std::max(0, DataCount)), 0.0), PivotRowType(RowType) {}
  void AddValue(int ValID, double Val);
  double GetValue(int ValID) const;

  std::vector<double> FDataValues;
  int OrginalRowNum = 0;  // the data row that first produced the key
  int PivotID = 0;
  TPivotRowType PivotRowType;
  double TotalValues = 0;
};

// The keys of one value field, kept ordered by key.
class TPivotData {
 public:
  enum TComparerType { ByOrginalRowNum, ByPivotID };
  static std::unique_ptr<TPivotData> CreateByPivotID(int ADataCountByRow);

  TPivotRowData* AddVal(int OrginalRowNum, int PivotID, int ColID, double Value);
  TPivotRowData* AddVal(TPivotRowData* RowData, int ColID, double Value);
  double GetTotalVal(int ValIndex) const { return rows_.at(static_cast<size_t>(ValIndex))->TotalValues; }
  int Count() const { return static_cast<int>(rows_.size()); }
  TPivotRowData* operator[](int Index) const { return rows_.at(static_cast<size_t>(Index)).get(); }

  TComparerType ComparerType = ByPivotID;
  int FDataCountByRow = 0;
  std::unique_ptr<TPivotRowData> TotalRow;

 private:
  std::vector<std::unique_ptr<TPivotRowData>> rows_;
};

// What the user chose on the pivot page (the fields are columns of the data grid).
struct TPivotChoices {
  TMarluxGridCol* X = nullptr;           // the column field
  std::vector<TMarluxGridCol*> R, V;     // the row fields and the value fields
  bool ColTotal = false;                 // a grand-total column
  bool RowTotals = false;                // grand-total rows
  bool ShowSubtotals = false;            // group footers per row field
  bool ShowDateSubTotal = false;         // month and year totals between the periods
  TDateGroupingType Grouping = dgtMonthly;
};

enum TPivotLayout { plNone, plTextByText, plDatesDown, plDatesAcross };

// One period of the date layouts: a date step or a total that repeats the step before it.
struct TPivotPeriod {
  TPivotRowType Kind = prtDateRow;  // prtDateRow, prtMonthTotal or prtYearTotal
  TDateTime From, To;
  std::string Caption;
};
// The periods between the smallest and largest date of a field. ForCols ends each yearly or
// monthly period at the last moment of its calendar year or month.
std::vector<TPivotPeriod> PivotPeriods(TDateTime Min, TDateTime Max, TDateGroupingType Grouping, bool SubTotals,
                                       bool ForCols);

// Gives a grid the pivot's row and column classes, its legends and its set-up.
void SetUpPivotGrid(TMarluxStringGrid& Pivot);

// Builds the table into Pivot (inside one update, with the please-wait overlay and the bookmark
// restored at the end). plNone when a field is missing: the pivot grid is then left as it was.
TPivotLayout BuildPivotTable(TMarluxStringGrid& Data, TMarluxStringGrid& Pivot, const TPivotChoices& Choices);

}  // namespace quenda
