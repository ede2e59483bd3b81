// The grid clipboard on Qt's system clipboard: the own format is written at once; text, HTML
// and the picture of the cells are made when a program reads them (QMimeData asked on
// request).
#pragma once

class QImage;

namespace quenda {

class TMarluxGridSelectionList;

// Makes Qt's clipboard the grid's system clipboard; call once the GUI application exists.
void InstallQtGridClipboard();
void UninstallQtGridClipboard();

// The selected cells as the grid paints them, the first column at the right edge, with the
// title rows when asked; a null image above 500 cells.
QImage SelectionAsBitmap(const TMarluxGridSelectionList& SelectionList, bool WithHeader);

}  // namespace quenda
