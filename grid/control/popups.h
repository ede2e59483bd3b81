// The menus a grid offers, kept as plain models that a GUI host shows: the title popup (sort and
// best fit), the row popup built from row actions, the action list rows fill, the text overlay
// painted over the whole grid, and the options of layout saving.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grid/control/grid_types.h"

namespace quenda {

class TGridCanvas;

using TOnGridActionExecute = std::function<void(void* Sender, const std::string& ActionName, TMarluxStringGrid* AGrid,
                                                int ACol, int ARow, TMarluxGridRow* RowObj)>;

// One entry of a popup menu; a separator has the caption "-".
struct TGridMenuItem {
  std::string Caption;
  std::string Name;
  bool Checked = false;
  bool Enabled = true;
  bool Visible = true;
  int ImageIndex = -1;
  std::vector<std::unique_ptr<TGridMenuItem>> Items;
  std::function<void(TGridMenuItem&)> OnClick;
  // Row-popup entries: the action they run and its objects.
  bool IsRowAction = false;
  std::string ActionName;
  TOnGridActionExecute OnActionExec;
  void* RelatedObject = nullptr;
  void* RelatedObject2 = nullptr;
  // Menus of templates and work modes: the default entry, a new menu column, tag, radio group.
  bool Default = false;
  bool Break = false;
  int Tag = 0;
  int GroupIndex = 0;
  bool RadioItem = false;

  bool IsSeparator() const { return Caption == "-"; }
  TGridMenuItem& Add(std::string caption);
};

struct TGridPopupMenu {
  std::vector<std::unique_ptr<TGridMenuItem>> Items;
  bool AutoHotkeys = true;
  TGridMenuItem& Add(std::string caption);
};

enum TActionType { atStandardAction, atReferance, atOther };

struct TMarluxGridAction {
  std::string Name;
  std::string Caption;
  bool Checked = false;
  bool Enabled = true;
  std::string GroupTitle;
  TOnGridActionExecute OnGridActionExecute;
  void* RelatedObject = nullptr;
  void* RelatedObject2 = nullptr;
  TActionType ActionType = atStandardAction;
  int ActionWeight = 0;
};

class TMarluxGridActionList {
 public:
  explicit TMarluxGridActionList(TMarluxStringGrid* Grid = nullptr) : grid_(Grid) {}
  TMarluxStringGrid* Grid() const { return grid_; }
  void SetGrid(TMarluxStringGrid* Grid) { grid_ = Grid; }
  // Empty: every kind of action may be added.
  std::vector<std::string> AllowAddedActionType;

  // Only when no allowed-type filter is set.
  void Add(const std::string& AName, const std::string& ACaption, TOnGridActionExecute ExecuteProc,
           const std::string& AGroupTitle, bool AChecked, bool AEnabled);
  void AddObjected(const std::string& AName, std::string ACaption, const std::string& GroupName,
                   TOnGridActionExecute ExecuteProc, void* ReleatedObject, void* ReleatedObject2,
                   const std::string& RefTypeName, int ActionWeight, bool Enable);
  void AddSep();
  // Runs the action with the greatest weight above 0 (the first on ties).
  bool ExecuteMostWeighted();
  void Clear() { list_.clear(); }
  int Count() const { return static_cast<int>(list_.size()); }
  TMarluxGridAction& operator[](int i) const { return *list_.at(static_cast<size_t>(i)); }
  TMarluxGridAction* ByName(const std::string& Name) const;

 private:
  TMarluxStringGrid* grid_;
  std::vector<std::unique_ptr<TMarluxGridAction>> list_;
};

class TMarluxHeaderPopup {
 public:
  explicit TMarluxHeaderPopup(TMarluxStringGrid* AGrid);
  TGridPopupMenu& Popup() { return popup_; }
  TGridMenuItem* SortAscMnu = nullptr;
  TGridMenuItem* SortDesMnu = nullptr;
  TGridMenuItem* BestFitMnu = nullptr;
  TGridMenuItem* BestFitAllMnu = nullptr;
  TMarluxGridCol* ColObj() const { return col_; }
  void DoColPopup(TMarluxGridCol* ColObj);
  virtual void Click(TGridMenuItem& Item);
  virtual ~TMarluxHeaderPopup() = default;

 private:
  TMarluxStringGrid* grid_;
  TGridPopupMenu popup_;
  TMarluxGridCol* col_ = nullptr;
};

class TMarluxRowPopup {
 public:
  explicit TMarluxRowPopup(TMarluxStringGrid* AGrid);
  virtual ~TMarluxRowPopup() = default;
  TMarluxGridActionList& ActionList() { return actions_; }
  TMarluxGridRow* RowObj() const { return row_; }
  void DoRowPopup(TMarluxGridRow* RowObj);
  void ExecuteDefault(TMarluxGridRow* RowObj);
  bool ExecuteMostWeighted() { return actions_.ExecuteMostWeighted(); }
  virtual void Click(TGridMenuItem& Item);
  // Builds the row's actions into the grid's popup menu; answers whether any was added.
  bool BuildMenu();

 private:
  TMarluxStringGrid* grid_;
  TMarluxGridRow* row_ = nullptr;
  TMarluxGridActionList actions_;
};

class TMarluxGridOverlay {
 public:
  explicit TMarluxGridOverlay(TMarluxStringGrid* AGrid);
  TColor BackgroundColor() const { return background_; }
  void SetBackgroundColor(TColor Value);
  int BackGroundOpacity() const { return opacity_; }
  void SetBackGroundOpacity(int Value);
  const std::string& Text() const { return text_; }
  // Stored trimmed; repaints when it changes.
  void SetText(const std::string& Value);
  bool Visible() const { return visible_; }
  void SetVisible(bool Value);
  TGridFont TextFont;
  // Dims the grid's client area and writes the text centred over it; nothing without text.
  virtual void Paint(TGridCanvas& Canvas, const TRect& ClientRect, bool RightToLeft);
  virtual ~TMarluxGridOverlay() = default;

 private:
  TMarluxStringGrid* grid_;
  TColor background_ = clSilver;
  int opacity_ = 100;
  std::string text_;
  bool visible_ = false;
};

// Where and for whom a layout is stored: which optional scope columns take part and their values.
enum TmsIncludeParameter { spUser, spComputer, spWindowID, spSubWindowID, spExtraParameter, spViewModeParameter };
using TmsIncludeParameters = TGridSet<TmsIncludeParameter>;
enum TmsSaveMethod { smDatabase, smLocalFile };
struct TmsSaveParameters {
  TmsIncludeParameters IncludeParameters;
  int WindowID = 0;
  std::string WindowName;
  int SubWindowID = 0;
  int ExtraParameter = 0;
  int ViewModeParameter = 0;  // the grid's work mode; -1 stores nothing
  TmsSaveMethod SaveMethod = smDatabase;
  // smDatabase, the numbers 0, the user, sub-window, extra-parameter and view-mode parts; the
  // window name stays.
  void InitSaveParameters();
};
using TssSaveParameter = TmsIncludeParameter;
using TssSaveMethod = TmsSaveMethod;
using TssSaveParameters = TmsSaveParameters;

enum TGridSaveElement { seColsVisible, seColsWidths, seColsPositions, seColsTitles };
enum TGridApperanceElement { gaUserColumns, gaColumns, gaAggregates, gaChangeFlag, gaProperties };
enum TSaveOption { soSaveElements, soSaveApperance, soSaveUserCols, soSaveGridElements };

struct TMarluxGridSaveOptions {
  TMarluxGridSaveOptions();
  bool AutoSave;
  bool AutoLoad;
  TGridSet<TGridSaveElement> GridSaveElements{seColsVisible, seColsWidths, seColsPositions, seColsTitles};
  TGridSet<TGridApperanceElement> GridApperanceElements{gaUserColumns, gaColumns, gaAggregates, gaChangeFlag,
                                                        gaProperties};
  TmsSaveParameters SaveParameters, SaveParametersAllUsers, SaveParametersGeneral, UserSaveParameters;
  TGridSet<TSaveOption> SaveOptions{soSaveElements, soSaveApperance, soSaveUserCols, soSaveGridElements};
};

}  // namespace quenda
