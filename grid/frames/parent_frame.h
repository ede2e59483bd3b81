// TMGParentFrame: the frame every grid stands in. It takes the grid widget's place on its form
// and adds around it a title bar, a search bar with the view, clone, compare and share tools,
// four pages (the data grid, pivot, grouping and charts), an aggregates strip under the grid,
// a status bar (line navigation, selection figures, progress bars, error buttons, zoom, row
// moving), a cancel button for background queries and the application's extra buttons.
//
// What callers may rely on:
// - The frame chains the grid's events: each of its handlers calls the handler the grid had
//   before (kept when wrapping) and destroying the frame gives the grid back exactly those.
// - The grid reaches the frame only through TGridHostFrame (views, chart drawing, second
//   progress bar, cancel button).
// - The active page is kept in the grid's layout under "ParentFrame".
// - Everything runs on the main thread; the end of a grid update is handled queued, never
//   inside the update.
#pragma once

#include <QFrame>
#include <QPointer>
#include <QToolButton>
#include <functional>
#include <memory>
#include <vector>

#include "grid/control/forms/parent_frame.h"
#include "grid/control/string_grid.h"
#include "grid/frames/dialogs/grid_share.h"

class QAction;
class QActionGroup;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QSlider;
class QStackedWidget;
class QComboBox;

namespace quenda {

class TMarluxGridWidget;
class TMarluxGridErrorCode;
class TMarluxGridFrameBtn;
class TMarluxGridDataBuliderTreeNodeList;
struct TMarluxDataBuliderTreeNode;
class TMarluxDataBuliderTable;
class Tframe_DataBuilderColsList;
class TMGFrameTemplates;
class TMGFramesWorkModes;
class TMGAdvanceInput;
class TMG_PivotForm;
class TMG_GroupingForm;
class TMG_ChartParentForm;
class TMG_FastFloatColChart;
class TMG_FastStringColChart;

// A spinning ring shown beside the cancel button while a background query runs.
class TMGActivityIndicator : public QWidget {
 public:
  explicit TMGActivityIndicator(QWidget* Parent);
  void SetAnimate(bool Value);
  bool Animate() const;
  QColor Color;
  int FrameDelay = 40;

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  class QTimer* timer_;
  int step_ = 0;
};

class TMGParentFrame : public Tfram_Parent, public TGridHostFrame {
 public:
  enum TParentFrameType { pftData, pftPivot, pftChart, pftGroup };
  enum TCloneBtnType { cbtClone, cbtCopy };
  enum TQuickSearchType { qstQuickSearch, qstFilterSelected, qstFilterAll };
  enum TMenuType { mtNone, mtNormal, mtCancelGrouping, mtClopaseAll, mtExpandAll };
  class TParentFrameSaveElement;

  // One small button per (cell, error code) on the status bar.
  class TErrorBtn : public QToolButton {
   public:
    explicit TErrorBtn(QWidget* Parent = nullptr) : QToolButton(Parent) {}
    TMarluxGridCell* CellObj = nullptr;
    int ErrorCode = 0;
    TMarluxGridErrorCode* ErrorCodeObj = nullptr;
    std::string Title;
    // The code's title and the cell's row counted from the first data row.
    void UpdateBtnHint();

   protected:
    void enterEvent(QEnterEvent* Event) override;
  };
  class TErrorBtnList {
   public:
    QWidget* ParentControl = nullptr;
    TMarluxStringGrid* Grid = nullptr;
    ~TErrorBtnList();
    int Count() const { return static_cast<int>(items_.size()); }
    TErrorBtn* operator[](int i) const { return items_.at(static_cast<size_t>(i)); }
    void AddErrorBtn(TMarluxGridCell* CellObj, TMarluxGridErrorCode* ErrorCodeObj);
    void DelErrorBtn(TMarluxGridCell* CellObj, TMarluxGridErrorCode* ErrorCodeObj);
    TErrorBtn* GetBtn(TMarluxGridCell* CellObj, int ErrorCode) const;
    // Moves to the cell, runs the code's handler, clears the code when it asks so.
    void BtnClick(TErrorBtn* Btn);

   private:
    void ShowParent();
    std::vector<TErrorBtn*> items_;
  };

  explicit TMGParentFrame(QWidget* AOwner = nullptr);
  ~TMGParentFrame() override;
  // The registered maker of the class: a frame with that owner and no object name.
  static Tfram_Parent* CreateFrameClass(QWidget* AOwner);
  void RestoreParent() override;

  // ---- what the grid asks ----------------------------------------------------------------------
  std::string ClassName() const override { return "TMGParentFrame"; }
  TGridViewType ViewType() const override;
  void SetViewType(TGridViewType Value) override;
  TMarluxStringGrid* ViewGrid() const override;
  void DrawChart(int ChartNo, TGridCanvas& Canvas, const TRect& R, int FontHeight) override;
  void Init2Progress(int TotalParts) override;
  void Inc2Progress() override;
  void Close2Progress() override;
  void InitCancelProgressBtn() override;
  void GridDestroyed() override;
  void HideCancelProgressBtn();

  TMarluxStringGrid* DataGrid = nullptr;
  // The views, made when their page first opens.
  TMG_PivotForm* PivotForm() const;
  TMG_GroupingForm* GroupingForm() const;
  TMG_ChartParentForm* ChartForm() const;
  TMarluxGridWidget* DataGridWidget() const { return grid_widget_; }
  bool ShowTitleBar() const { return show_title_bar_; }
  void SetShowTitleBar(bool Value);
  bool ShowSearchBar() const { return show_search_bar_; }
  void SetShowSearchBar(bool Value);
  bool ShowStatusBar() const { return show_status_bar_; }
  void SetShowStatusBar(bool Value);
  TCloneBtnType CloneBtnType() const { return clone_btn_type_; }
  void SetCloneBtnType(TCloneBtnType Value);
  static TCloneBtnType& LastCloneBtnType();
  TQuickSearchType QuickSearchType() const { return quick_search_type_; }
  void SetQuickSearchType(TQuickSearchType Value);
  TParentFrameSaveElement* SaveElement() const { return save_element_.get(); }
  int CurrRow() const { return curr_row_; }

  // ---- pages -------------------------------------------------------------------------------------
  void ShowDataPage();
  void ShowPivotPage();
  void ShowGroupingPage();
  void ShowChartsPage();
  void DoFullScreen();
  // The work-modes button takes its bar's image, hint and state.
  void FollowWorkModesButton();
  // The templates button takes its bar's image, width, hint and drop-down menu.
  void FollowTemplatesButton();
  bool Right(const char* Name) const;

  // ---- search and status bars --------------------------------------------------------------------
  void ApplySearchText();
  void SearchNext(bool Backward);
  void SearchEnter(bool Ctrl);
  void SearchBarFollowCol();
  void ShowLineInfo(int ARow);
  void GoToLine(int N);
  void UpdateSelectionFigures();
  void ZoomTrackChanged(int Position);
  void GridZoomed(double ZoomVal);
  static double ZoomOfTrack(int Position);
  static int TrackOfZoom(double ZoomVal);

  // ---- aggregates strip ----------------------------------------------------------------------------
  TMarluxStringGrid& AggregatesGrid() { return *grd_aggregates_; }
  void SetupAggregatesStrip();
  void BeforeAggregateCalc(TMarluxGridCol* ColObj, TMarluxGridAggregate* Aggregate);
  void AfterAggregateCalc(TMarluxGridCol* ColObj);
  void AggregatesHorzSize();
  // The strip follows the data grid's direction, alignments and scroll bar.
  void FollowDataGridLayout();
  // An aggregate's figure as the strip shows it.
  static std::string AggregateText(const TMarluxGridCol& ColObj, const TMarluxGridAggregate& Aggregate);
  void AggregatesHorzPos();
  void DataGridSelectedCol(int ACol);
  void AggregatesSelectCell(int ACol);
  void AggregatesDblClick(int ACol, int ARow);

  // ---- progress --------------------------------------------------------------------------------------
  void FillProgress(int ProgressCount, int ProgressValue);
  void CancelProgressClick();
  TErrorBtnList& ErrorBtnList() { return error_btns_; }
  TMGActivityIndicator* Indictor() const { return indictor_; }

  // ---- clone, copy, additional data, tree menu ----------------------------------------------------
  // The windows open modeless; the created grid is answered for the caller's use.
  TMarluxStringGrid* CloneGrid();
  TMarluxStringGrid* CloneSelectedRows();
  void CloneClick();
  void CopyRowsToClipboard();
  void AddionalDataState(int ARow);
  Tframe_DataBuilderColsList* OpenAddionalData();
  void RefreshTreeTables();
  void ShowTableTree(TMarluxDataBuliderTreeNode* Node);
  void BuildTreeMenu();
  TMarluxDataBuliderTreeNode* CurrDataTreeTable() const { return curr_data_tree_table_; }
  TMarluxGridDataBuliderTreeNodeList& DynamicDataTreeList() { return *dynamic_data_tree_list_; }
  void OnGridEndUpdate();

  // ---- share, compare, advance input --------------------------------------------------------------
  // Share menu items by tag: 1-5 the table, 6-10 a PDF; link, WhatsApp, Telegram, e-mail, custom.
  static TGridShareBy ShareByOfTag(int Tag);
  void ShareItemClick(int Tag);
  void PrepareCompareMenu();
  void FreeAdvanceInput();
  TMGAdvanceInput* AdvanceInput_Dialog = nullptr;
  // Shows a menu model (templates, work modes) under a control.
  static QMenu* PopupGridMenu(QWidget* At, TGridPopupMenu Menu);
  // Empties a menu and fills it with a menu model's entries.
  // Icons: the picture of an entry's image index (none without it).
  static void FillGridMenu(QMenu* Menu, TGridPopupMenu Model, std::function<QIcon(int)> Icons = {});

  // ---- quick charts of the current column while Alt is held ----------------------------------------
  enum TQuickChartKind { qckNone, qckText, qckNumber };
  static TQuickChartKind QuickChartKind(TColDataType DataType);
  // Alt alone pressed: asks for the chart after 400 ms; true swallows the key.
  bool QuickChartKeyDown(TShiftState Shift);
  bool WaitForAlt() const { return wait_for_alt_; }
  // The delayed step: opens the chart of the current column when Alt is still held.
  void QuickChartDue(bool AltDown);
  void QuickChartFollowCell();
  void ShowQuickChart(TQuickChartKind Kind);
  void CloseQuickCharts();
  TQuickChartKind OpenQuickChart() const { return open_quick_chart_; }
  TMG_FastFloatColChart* FlowChartFloat() const { return FlowChart_Float; }
  TMG_FastStringColChart* FlowChartString() const { return FlowChart_String; }

  // ---- controls (the names the bars are known by) ---------------------------------------------------
  QStackedWidget* PagesMain;
  QWidget *tabDataGrid, *tabCharts, *tabPivotTable, *tabGrouping;
  QWidget *pnlMain, *pnlGrid, *pnlAggregates, *pnlStatus, *pnlTreeProp;
  QScrollBar* ScrollHorz;
  QWidget *pnlFavs, *pnlHorzControls, *pnlErrorBtns, *pnlProgress, *pnlSelectionData, *pnlSecProgress,
      *pnlZoomTools, *pnlMoveBtns;
  QToolButton *btnFirstRow, *btnPrivRow, *btnNextRow, *btnLastRow, *btnAddRow, *btnDeleteRow;
  QLineEdit* edtLineNum;
  QLabel* edtTotalLines;
  QProgressBar *Progress, *SecProgress;
  QToolButton* btnCopySelection;
  QLabel *lblSelectionCount, *lblSelectionAvg, *lblSelectionSum;
  QToolButton *btnZoomOut, *btnZoomIN, *btnZoomCaption;
  QSlider* ZoomTrack;
  QToolButton *btnMoveDown, *btnMoveUp;
  QWidget* pnlTitle;
  QLabel* lblTitle;
  QWidget* pnlSearch;
  QToolButton* btnQuickFilter;
  QLineEdit* edtSearchText;
  QToolButton *btnClearSearch, *btnGoPrivSearch, *btnGoNextSearch;
  QWidget* pnlTitleButtons;
  QToolButton *btnShowChart, *btnFullScreen, *btnPivot, *btnDataGrid, *btnGrouping;
  QToolButton *btnHotHoverSelection, *btnShowTree, *btnAddionalData, *btnShare, *btnCloneGrid, *btnCompare;
  QWidget *pnlRightButtons, *pnlRightCustomBtns, *pnlTemplates, *pnlLeftButtons, *pnlWorkModeView,
      *pnlLeftCustomBtns;
  QToolButton* btnSnapColumns;
  QPushButton* btnCancelProgress;
  QWidget* pnlIndector;
  QAction *actFullScreen, *actShowChart, *actPivot, *actDataGrid, *actGrouping;
  QActionGroup* actViews;
  QMenu* mnuQuickFilter;
  QAction *mnuQuickFind, *mnuFilterSelected, *mnuFilterAll;
  QMenu* pmCopyOptions;
  QAction *mnuClone, *mnuCopyClipboard, *mnuReplace, *mnuSavePDF, *mnuSaveExcel;
  QMenu* pmShareOptions;
  QMenu* pmCompare;
  QAction *mnuCompareGridA, *mnuCompareGridB, *mnuCompareClipboard, *mnuCompareExcel;
  QMenu* mnuCompareWithOther;
  QMenu* mnuQuickShowTree;
  QMenu* mnuLevelsCount;
  QComboBox* cboDynamicTreeFields;
  QToolButton *btnApplyTree, *btnLevelCount, *btnCloseTree;
  QToolButton *btnTreeRowClose, *btnTreeRowOpen, *btnTreeRowUp, *btnTreeRowDown;
  // The application's buttons, as made when wrapping.
  std::vector<QToolButton*> CustomBtns;

 protected:
  // Wrapping: the grid widget moves into the data page and the frame takes over its events.
  void AttachChild() override;
  std::vector<QWidget*> OverlayHoles() const override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  struct TKeptEvents;
  void BuildControls();
  void BuildSearchBar();
  void BuildStatusBar();
  void BuildMenus();
  void ChainGridEvents();
  void UnchainGridEvents();
  void ApplyColumnRights();
  void SetToolsVisibility();
  void BuildCustomBtns();
  void BuildTemplateBars();
  void SetCaptions();
  void SetMenuCaptions();
  // The frame's own buttons (and the actions behind the view buttons) with their picture names
  // and hint terms (0: the hint is set elsewhere).
  struct TButtonFace {
    QObject* Target;
    const char* Icon;
    int Term;
  };
  std::vector<TButtonFace> ButtonFaces() const;
  void SetButtonIcons();
  void LayoutTitleBar();
  void PlaceCancelButton();
  void UnwrapGrid();
  // A modeless window beside the frame for a copy of the grid or additional data.
  QWidget* NewSideWindow(QWidget* Owner, const QString& Caption, int Width, int Height);
  TMarluxStringGrid* NewCloneWindow(bool SimpleMode);
  static int TextWidth(const QWidget* W, const QString& Text);
  // The view grid of a page, none for the charts.
  TMarluxStringGrid* PageGrid(QWidget* Page) const;
  QWidget* PageOf(TParentFrameType Type) const;

  QPointer<TMarluxGridWidget> grid_widget_;  // the widget may go before the grid it shows
  std::unique_ptr<TMarluxStringGrid> grd_aggregates_;
  TMarluxGridWidget* grd_aggregates_widget_ = nullptr;
  std::unique_ptr<TKeptEvents> kept_;
  std::unique_ptr<TGridHorzScrollBar> horz_bar_;
  bool show_title_bar_ = false, show_search_bar_ = true, show_status_bar_ = true;
  std::unique_ptr<TParentFrameSaveElement> save_element_;
  TQuickSearchType quick_search_type_ = qstFilterSelected;
  int updating_search_text_ = 0;
  int curr_row_ = 0;
  bool data_grid_selecting_col_ = false;
  TCloneBtnType clone_btn_type_ = cbtClone;
  TErrorBtnList error_btns_;
  TMGActivityIndicator* indictor_ = nullptr;
  std::vector<QPointer<QWidget>> addional_data_windows_;
  std::vector<std::unique_ptr<Tframe_DataBuilderColsList>> addional_data_frames_;
  std::unique_ptr<TMarluxGridDataBuliderTreeNodeList> dynamic_data_tree_list_, shown_tree_list_;
  TMarluxDataBuliderTreeNode* curr_data_tree_table_ = nullptr;
  std::unique_ptr<TMGFrameTemplates> frame_templates_;
  std::unique_ptr<TMGFramesWorkModes> frame_work_modes_;
  QToolButton *templates_btn_ = nullptr, *work_modes_btn_ = nullptr;
  QMenu* templates_menu_ = nullptr;  // the templates button's drop-down, rebuilt as it opens
  bool wrapped_ = false;
  QPointer<TMG_PivotForm> FPivotForm;
  QPointer<TMG_GroupingForm> FGroupingForm;
  QPointer<TMG_ChartParentForm> FChartForm;
  TMG_FastFloatColChart* FlowChart_Float = nullptr;
  TMG_FastStringColChart* FlowChart_String = nullptr;
  bool wait_for_alt_ = false;
  TQuickChartKind open_quick_chart_ = qckNone;
};

// The menu item of the dynamic-data tree menu.
class TDynamicDataTreeMenu : public QObject {
 public:
  TDynamicDataTreeMenu(TMGParentFrame* AParentForm, QAction* AItem) : QObject(AItem), ParentForm(AParentForm), Item(AItem) {}
  TMarluxDataBuliderTreeNode* DataTreeObject = nullptr;
  TMGParentFrame* ParentForm;
  QAction* Item;
  TMarluxDataBuliderTable* Table = nullptr;
  TMGParentFrame::TMenuType MenuType = TMGParentFrame::mtNone;
  TMarluxGridCol* Col = nullptr;
  void Click();
};

// Registers the frame class under "TMGParentFrame" and gives every grid made from now on its
// copy of the application's frame buttons. Call once at program start, after the grid units.
void RegisterGridFrames();

}  // namespace quenda
