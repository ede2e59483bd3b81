// The host frame's private parts: its element of the grid's saved layout and the grid handlers
// it keeps while it wraps the grid.
#pragma once

#include <QString>

#include "grid/frames/parent_frame.h"
#include "grid/save/save_engine.h"

namespace quenda {

// The page the frame shows, kept under "ParentFrame": reading gives the active page, applying a
// stored value opens that page.
class TMGParentFrame::TParentFrameSaveElement : public TMarluxGridSaveElement {
 public:
  TParentFrameSaveElement(TMarluxStringGrid* Grid, TMGParentFrame* Frame);
  // Keeps the page shown as it goes: the base's own save at its destruction no longer reaches
  // this class's Save.
  ~TParentFrameSaveElement() override { Save(); }
  TMGParentFrame* FFrameParent;
  TParentFrameType ParentFrameType() const;
  void SetParentFrameType(TParentFrameType Value);
  void EndLoad() override;
  void Save() override;

 private:
  int stored_ = pftData;
};

struct TMGParentFrame::TKeptEvents {
  decltype(TMarluxStringGrid::OnAfterSelectRow) OnAfterSelectRow;
  decltype(TMarluxStringGrid::OnEndUpdate) OnEndUpdate;
  decltype(TMarluxStringGrid::OnAfterSelectCol) OnAfterSelectCol;
  decltype(TMarluxStringGrid::OnFillDataTableProgress) OnFillDataTableProgress;
  decltype(TMarluxStringGrid::OnFillSuperOProgress) OnFillSuperOProgress;
  decltype(TMarluxStringGrid::OnSelectedRowsChanged) OnSelectedRowsChanged;
  decltype(TMarluxStringGrid::OnUpdateCellsSelection) OnUpdateCellsSelection;
  decltype(TMarluxStringGrid::OnSetErrorCell) OnSetErrorCell;
  decltype(TMarluxStringGrid::OnUnSetErrorCell) OnUnSetErrorCell;
  decltype(TMarluxStringGrid::OnAdvanceInputClick) OnAdvanceInputClick;
  std::function<void(TMarluxStringGrid&, double&)> OnZoom;
  decltype(TMarluxStringGrid::OnKeyDown) OnKeyDown;
  decltype(TMarluxStringGrid::OnKeyUp) OnKeyUp;
  decltype(TMarluxStringGrid::OnSelectCell) OnSelectCell;
  decltype(TMarluxStringGrid::OnExit) OnExit;
  decltype(TMarluxStringGrid::OnEnter) OnEnter;
  decltype(TMarluxStringGrid::OnAfterSelectCell) OnAfterSelectCell;
};

// The frame's controls are made the same way in all its parts.
namespace detail_frame_widgets {
QString Term(int Id);
// A panel with a row (or column) layout without margins; W: a made widget to lay out instead.
QWidget* FramePanel(QWidget* Parent, const char* Name, bool Horizontal = true, QWidget* W = nullptr);
// A tool button appended to the panel's layout.
QToolButton* ToolBtn(QWidget* Panel, const char* Name, const QString& Text = {});
}  // namespace detail_frame_widgets

}  // namespace quenda
