// The program-wide defaults and switches every grid reads when it is made or when it decides
// whether a feature is allowed, and the objects all grids share. They hold their start-up values
// from first use; GridUnitsStartup puts them back (the program's start-up runs it once, through
// RegisterGridSessionPart of StartBusinessLayer, and a host may change any default afterwards,
// before it makes its first grid); GridUnitsShutdown, run when the program ends, frees the
// shared objects.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/code_page.h"
#include "core/types/float_type.h"
#include "grid/control/grid_cell.h"
#include "grid/control/grid_col.h"
#include "grid/control/grid_object.h"
#include "grid/control/grid_row.h"
#include "grid/control/grid_types.h"

namespace quenda {

class Tconnection;
class TMarluxGridErrorCodeList;
class TGridCanvas;

using TOnAfterSelectCell = std::function<void(TMarluxStringGrid& Sender, int OldCol, int OldRow)>;
using TGridAfterSelectRow = std::function<void(TMarluxStringGrid& Sender, int ARow, TMarluxGridRow* RowObj)>;

// The side procedures of picture columns (picture_col.h).
TMarluxGridColSideProcsClass DefaultPictureSideProcsClass();

struct TGridProgramSettings {
  std::string GridDefaultParentFrameClass = "TMGParentFrame";
  bool GridDefaultAutoSave = true;
  bool GridDefaultAutoLoad = true;
  bool GridRowPopupEnabled = true;
  bool GridFilterEnabled = true;
  bool GridSortEnabled = true;
  bool GridMultiSelectEnabled = true;
  TFrameSpecifications GridFrameSpecificationsMask = kAllFrameSpecifications;
  bool GridDefaultShowChangeFlag = true;
  // The reading direction grids are made with: the logged-in session's language sets it.
  bool GridRightToLeft = false;
  bool GridRowCheckSelectEnabled = true;
  TGridAdvanceOptions GridAdvanceOptionsMask{gaoMarkOnChange, gaoGroupOnChange, gaoPasteAsBitmap, gaoUserInputCOl};
  TGridEditorClass GridDateEditorClass = "TMG_DatePickerEditor";
  TGridEditorClass GridTimeEditorClass = "TMG_TimePickerEditor";
  TMarluxGridColClass GridDefaultColClass;    // none: TMarluxGridCol
  TMarluxGridRowClass GridDefaultRowClass;    // none: TMarluxGridRow
  TMarluxGridCellClass GridDefaultCellClass;  // none: TMarluxGridCell
  TMarluxGridColSideProcsClass GridPictureSideProcsClass = DefaultPictureSideProcsClass();
  // The folder picture cells read their files from ("": none, so no picture is read).
  std::string GridPicturesFolder;
  bool GridTemplateAllowNew = true;
  bool GridTemplateAllowEdit = true;
  bool GridTemplateAllowDelete = true;
  bool GridTemplateShareEnabled = true;
  bool GridColumnPrivilegesButton = true;
  bool GridColCountEnabled = true;
  Tconnection* GridConnection = nullptr;
  TMarluxStringGrid* GridRowsCopySource = nullptr;
  TGridAfterSelectRow GridAfterSelectRowCallback;
  // The code page of exported text, HTML and spreadsheet files (the workstation's ANSI one).
  std::string GridExportCodePage = kDefaultAnsiCodePage;
};
TGridProgramSettings& GridSettings();

// The settings of the layout storage that every grid shares, filled by the session at login:
// no connection means nothing is stored.
struct TmsClassSaveOptions {
  Tconnection* DBConnection = nullptr;
  std::string DBTableName;  // when set, the table of every storage
  int AppID = -1;
  int UserID = 0;
  int UserGroupID = 0;
  std::string ComputerName;
  std::string LocalSaveFolder;
};
using TssClassSaveOptions = TmsClassSaveOptions;
TmsClassSaveOptions& GridClassSaveOptions();
// No connection, empty texts, AppID -1, UserID 0.
void ClearClassSaveOptions();

// Called in order with every grid that has an owner once it is made (features built on the grid
// attach their objects to it).
std::vector<std::function<void(TMarluxStringGrid& Grid)>>& GridCreatedHooks();

// The column popup a grid's header opens, built by the grid's tools above it (unset: the view's
// own). OpenGridColumnPopup runs it, else the view's.
std::function<void(TMarluxGridCol* Col)>& GridColumnPopupHook();
void OpenGridColumnPopup(TMarluxStringGrid& Grid, TMarluxGridCol* Col);

TMarluxGridErrorCodeList& GridErrorCodes();
TMarluxStringGridList& GridsOnTabSheets();
TMarluxStringGridList& GridsWithConnectedThread();
// The grids that stand in a host frame (added when a frame wraps its grid, removed when the
// frame goes): what the compare dialog offers.
TMarluxStringGridList& FramedGrids();
std::vector<TOnAfterSelectCell>& GridAfterSelectCellListeners();

// The default width of a new column by its data type (string columns named "...note..." 180).
int DefaultColWidth(TColDataType DataType, const std::string& ColName);
// The number kind of that name; ftNormal for a name that is none.
Floattype FloattypeFromName(const std::string& Name);

// The hook of the dynamic-data row actions (unset: nothing is added).
std::function<void(TMarluxGridRow* Row, TMarluxGridActionList& Actions)>& GridRowActionsHook();
// The tree view's part in the grid (unset: none): the row order of stTreeSort (else the fill
// order), taking a tree down before a sort by columns and putting it up again afterwards, and
// a changed cell of a data row while a tree is shown.
struct TGridTreeHooks {
  std::function<bool(const TMarluxGridRow* A, const TMarluxGridRow* B)> SortLess;
  std::function<void(TMarluxStringGrid& Grid)> BeforeColSort, AfterColSort;
  std::function<void(TMarluxGridCol* Col, int ARow, const std::string& OldValue, const std::string& NewValue)>
      CellChanged;
  // A click at client (X, Y) on a cell of a grid shown as a tree (a group's icon folds it).
  std::function<void(TMarluxStringGrid& Grid, int ACol, int ARow, int X, int Y)> ClickTreeIcon;
  // The tree's decoration of a cell of a grid shown as a tree: the rectangle its content moves
  // into, the level bars and the open or closed icon in the room it leaves, and the room a
  // group row's text keeps for that icon.
  std::function<void(TMarluxGridRow* Row, int ARow, int ACol, TRect& Rect)> ResolveIdent;
  std::function<void(TMarluxGridRow* Row, int ARow, int ACol, const TRect& CellRect, const TRect& IdentRect,
                     TGridCanvas& Canvas)>
      DrawIdent;
  std::function<int(TMarluxStringGrid& Grid, int ACol, int ARow)> TextOffset;
  // Hides again the rows under the closed groups of a grid shown as a tree (after something
  // showed every row, such as the end of a filter).
  std::function<void(TMarluxStringGrid& Grid)> RefoldClosedGroups;
};
TGridTreeHooks& GridTreeHooks();

// The advanced paste of a grid (the paste wizard; unset: an advanced paste does nothing).
std::function<void(TMarluxStringGrid& Grid)>& GridAdvancePasteHook();

void GridUnitsStartup();
void GridUnitsShutdown();

}  // namespace quenda
