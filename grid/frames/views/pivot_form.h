// TMG_PivotForm: the pivot page of the grid host frame. The user picks a column field, row fields
// and value fields of the data grid; the page shows their cross table in its own grid and keeps
// the choices in the data grid's saved layout under "Pivot". The host frame creates it once,
// parents it on its page, sets DataGrid and calls Prepare each time the page opens.
#pragma once

#include <QWidget>
#include <memory>
#include <string>

#include "grid/frames/views/data_grid_link.h"
#include "grid/frames/views/pivot_table.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QToolButton;

namespace quenda {

class TMarluxGridLegend;
class TMarluxGridSaveElement;
class TMarluxGridWidget;

class TMG_PivotForm : public QWidget, public TGridOwner {
 public:
  using TPivotRowType = quenda::TPivotRowType;
  using TPivotColType = quenda::TPivotColType;
  using TPivotRow = quenda::TPivotRow;
  using TPivotCol = quenda::TPivotCol;
  using TPivotRowData = quenda::TPivotRowData;
  using TPivotData = quenda::TPivotData;
  class TPivotSaveElement;

  explicit TMG_PivotForm(QWidget* AOwner = nullptr);
  ~TMG_PivotForm() override;

  TMarluxStringGrid* DataGrid() const { return data_link_.Grid(); }
  void SetDataGrid(TMarluxStringGrid* Value);
  // Refreshes the field lists from the data grid and applies the saved choices.
  void Prepare();
  void SetFmCaptions();
  // Builds the table from the current choices.
  void BuildPivot();
  // Exchanges the chosen column field with the current row-field item, then rebuilds.
  void btnSwipeAxisClick();
  // Copies the whole table with its headers.
  void Button1Click();
  TMarluxGridSaveElement* SaveElement() const;

  // The table (a grid model) and the widget that shows it.
  TMarluxStringGrid& grdPivot() const { return *grd_pivot_; }
  TMarluxGridWidget* grdPivotView = nullptr;
  QComboBox* cboCols = nullptr;
  QListWidget* cboRows = nullptr;
  QListWidget* cboValues = nullptr;
  QCheckBox *chkColTotal = nullptr, *chkRowTotals = nullptr, *chkShowSubtotals = nullptr,
            *chkShowDateSubTotal = nullptr;
  QComboBox* cboDateGrouping = nullptr;
  QLabel *lbl1 = nullptr, *lbl2 = nullptr, *lbl3 = nullptr, *lbl4 = nullptr, *lblEmpty = nullptr;
  QToolButton *btnSwipeAxis = nullptr, *Button1 = nullptr;

  TMarluxGridLegend *FGrandTotalLegend = nullptr, *FYearTotalLegend = nullptr, *FMonthTotalLegend = nullptr,
                    *FFixedColLegend = nullptr;
  TDateGroupingType FGroupingDateType = dgtMonthly;
  std::string FXAxisColName;  // names at the last build
  std::string FYAxisData;
  std::string FDataCols;
  // The layout the last build made (none when a field was missing).
  TPivotLayout LastLayout = plNone;

 private:
  friend class TPivotSaveElement;
  // The choices as columns of the data grid (only those it still has).
  TPivotChoices Choices() const;
  void ShowTable(bool Value);

  std::unique_ptr<TMarluxStringGrid> grd_pivot_;
  std::unique_ptr<TPivotSaveElement> save_element_;
  TViewDataGridLink data_link_;
};

}  // namespace quenda
