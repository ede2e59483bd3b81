// TMG_GroupingForm: the grouping page of the grid host frame. Every data column of the data grid
// gets a small field frame whose menu makes it a group field or a data field; the page condenses
// the visible rows of the data grid into one row per group and shows the chosen summaries. The
// settings and the grouping grid's appearance live in the saved layout under "Grouping".
#pragma once

#include <QAction>
#include <QFrame>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "grid/control/grid_types.h"
#include "grid/frames/views/data_grid_link.h"
#include "grid/frames/views/grouping_table.h"

class QLabel;
class QMenu;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace quenda {

class TMarluxGridSaveElement;
class TMarluxGridWidget;
class TMG_GroupingForm;

class Tfram_GroupingField : public QFrame, public TGroupingField {
 public:
  // A frame for the column at the bottom of the fields' list.
  static Tfram_GroupingField* CreateGroupingField(QWidget* AParent, QVBoxLayout* AList, TMarluxGridCol* ACol,
                                                  TMG_GroupingForm* AGroupingForm, QMenu* APopup);
  // The column's title on the label; the button shows whether the field takes part.
  void RefreshField() override;

  QFrame* pnlField = nullptr;
  QToolButton* btnGrouping = nullptr;
  QLabel* lblFieldCaption = nullptr;
  int ButtonImageIndex = 34;
  TMG_GroupingForm* FGroupingForm = nullptr;

 private:
  explicit Tfram_GroupingField(QWidget* Parent);
};

class TMG_GroupingForm : public QWidget, public TGridOwner {
 public:
  // A menu entry of a field: what it sets and on which field.
  class TGroupFieldMenu : public QAction {
   public:
    TGroupFieldMenu(const TGroupingMenuEntry& AEntry, Tfram_GroupingField* AField, QObject* Parent)
        : QAction(Parent), Entry(AEntry), GroupField(AField) {}
    TGroupingMenuEntry Entry;
    Tfram_GroupingField* GroupField;
  };
  class TGroupSaveElement;

  explicit TMG_GroupingForm(QWidget* AOwner = nullptr);
  ~TMG_GroupingForm() override;

  TMarluxStringGrid* DataGrid() const { return data_link_.Grid(); }
  void SetDataGrid(TMarluxStringGrid* Value);
  // Makes the field frames again when the data grid's columns changed.
  void Prepare();
  void FillGroupingGrid();
  // Fills the shared menu for one field.
  void CreateFieldsMenuItems(Tfram_GroupingField* FieldObject);
  // What choosing an entry of the menu does.
  void MenuItemClick(TGroupFieldMenu* Item);
  TMarluxGridSaveElement* SaveElement() const;
  std::vector<TGroupingField*> Fields() const;

  TMarluxStringGrid& grdGrouping() const { return *grd_grouping_; }
  TMarluxGridWidget* grdGroupingView = nullptr;
  QScrollArea* pnlFields = nullptr;
  QLabel* pnlCaption = nullptr;
  QMenu* mnuGroupingFields = nullptr;
  std::vector<Tfram_GroupingField*> FGroupingFields;
  std::string FSavedGroupingApperance;
  bool FSavedGroupingApperanceLoaded = false;
  bool FGroupingEnable = false;
  bool FFirstFill = true;
  std::string FSaveFieldsJSON;

 private:
  void SetPanelText(int Term, const char* Default);

  QWidget* fields_host_ = nullptr;
  QVBoxLayout* fields_list_ = nullptr;
  std::unique_ptr<TMarluxStringGrid> grd_grouping_;
  std::unique_ptr<TGroupSaveElement> save_element_;
  TViewDataGridLink data_link_;
};

}  // namespace quenda
