/*
 * Keeps the state that all grids share as function-local statics, each made on the first call and
 * handed out by reference, so callers read and write one object. GridUnitsStartup puts some of
 * them back to their defaults, and GridUnitsShutdown empties what can hold objects of others. The
 * hooks other than the after-select listeners, and the shared grid lists, are left alone by both.
 */
#include "grid/control/grid_startup.h"

#include "common/text_util.h"
#include "grid/control/change_flags.h"
#include "grid/control/global_procs.h"
#include "grid/control/grid_clipboard.h"
#include "grid/control/selection.h"
#include "grid/control/string_grid.h"

namespace quenda {

TGridProgramSettings& GridSettings() {
  static TGridProgramSettings settings;
  return settings;
}

TmsClassSaveOptions& GridClassSaveOptions() {
  static TmsClassSaveOptions options;
  return options;
}

// Assigns over the existing object, so references taken earlier stay valid and see the defaults.
// The connection pointer is only dropped here, not closed.
void ClearClassSaveOptions() { GridClassSaveOptions() = TmsClassSaveOptions(); }

std::vector<std::function<void(TMarluxStringGrid&)>>& GridCreatedHooks() {
  static std::vector<std::function<void(TMarluxStringGrid&)>> hooks;
  return hooks;
}

std::function<void(TMarluxGridCol*)>& GridColumnPopupHook() {
  static std::function<void(TMarluxGridCol*)> hook;
  return hook;
}

// The hook wins even when the grid has a view; with neither, the call does nothing.
void OpenGridColumnPopup(TMarluxStringGrid& Grid, TMarluxGridCol* Col) {
  if (GridColumnPopupHook()) GridColumnPopupHook()(Col);
  else if (Grid.View) Grid.View->OpenColumnPopup(Col);
}

TMarluxGridErrorCodeList& GridErrorCodes() {
  static TMarluxGridErrorCodeList list;
  return list;
}

TMarluxStringGridList& GridsOnTabSheets() {
  static TMarluxStringGridList list;
  return list;
}

TMarluxStringGridList& GridsWithConnectedThread() {
  static TMarluxStringGridList list;
  return list;
}

TMarluxStringGridList& FramedGrids() {
  static TMarluxStringGridList list;
  return list;
}

std::function<void(TMarluxStringGrid& Grid)>& GridAdvancePasteHook() {
  static std::function<void(TMarluxStringGrid& Grid)> hook;
  return hook;
}

std::vector<TOnAfterSelectCell>& GridAfterSelectCellListeners() {
  static std::vector<TOnAfterSelectCell> listeners;
  return listeners;
}

TGridTreeHooks& GridTreeHooks() {
  static TGridTreeHooks hooks;
  return hooks;
}

std::function<void(TMarluxGridRow*, TMarluxGridActionList&)>& GridRowActionsHook() {
  static std::function<void(TMarluxGridRow*, TMarluxGridActionList&)> hook;
  return hook;
}

// The name counts for string columns only and matches anywhere in any case: "FootNotes" gives 180,
// while an integer column of that name gets 80.
int DefaultColWidth(TColDataType DataType, const std::string& ColName) {
  switch (DataType) {
    case dtString: {
      std::string lower = ColName;
      // std::tolower is undefined for negative values, which a plain char above 127 can have,
      // hence the cast.
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return lower.find("note") != std::string::npos ? 180 : 120;
    }
    case dtInteger: return 80;
    case dtFloat: return 90;
    case dtDatetime: return 130;
    case dtDate:
    case dtTime: return 100;
    case dtBoolean: return 70;
    default: return 100;
  }
}

// The match is exact, including case. A kind missing from this list would also come back as
// ftNormal, so a new kind must be added here.
Floattype FloattypeFromName(const std::string& Name) {
  for (Floattype kind : {ftNormal, ftCurrency, ftAmount, ftExtendRound})
    if (FloattypeName(kind) == Name) return kind;
  return ftNormal;
}

void GridUnitsStartup() {
  // Discards whatever a host has set so far, so defaults have to be changed after this call.
  GridSettings() = TGridProgramSettings();
  ClearClassSaveOptions();
  GridErrorCodes().Clear();
  GridStrings().SetDefualts();
  GridAfterSelectCellListeners().clear();
  FreeGridClipboard();  // unset until first use (and made before a shutdown registered at exit)
}

// The emptied containers themselves live on until static destruction; clearing the listeners
// releases whatever their closures captured.
void GridUnitsShutdown() {
  GridErrorCodes().Clear();
  GridAfterSelectCellListeners().clear();
  FreeGridClipboard();
}

}  // namespace quenda
