// The grid's column tools as the program starts them: the drop-down editors registered by their
// class names (the column-search editor, the date and time pickers), the grid's header opening
// the column popup, and a control that opens a grid's column chooser. Each grid gets its popup
// and its chooser on first use; they go with the grid.
#pragma once

class QAbstractButton;

namespace quenda {

class TMarluxStringGrid;
class TMGColumnPopup;
class TMGColumnSnap;

// Registers the editor classes and the header's popup; the program calls it once at start.
void GridColumnToolsStartup();
// The grid's popup and chooser, made on first use.
TMGColumnPopup& ColumnPopupOf(TMarluxStringGrid& Grid);
TMGColumnSnap& ColumnSnapOf(TMarluxStringGrid& Grid);
// A click on the control opens the grid's column chooser under it.
void SetColSnapControl(TMarluxStringGrid& Grid, QAbstractButton* Control);

}  // namespace quenda
