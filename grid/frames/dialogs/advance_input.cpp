/*
 * Writes one new value to a cell and, on request, to other cells of its column, and provides the
 * popup that asks for it. ShowAdvanceInput fills a reusable form with the old and new text, and
 * each button passes its mode through Apply to ApplyAdvanceInput. The edited cell is written
 * first, and the result decides whether the popup closes.
 */
#include "grid/frames/dialogs/advance_input.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSizeGrip>
#include <QVBoxLayout>

#include "grid/control/global_procs.h"
#include "grid/control/grid_cell.h"
#include "grid/control/grid_col.h"
#include "grid/control/grid_row.h"
#include "grid/control/string_grid.h"
#include "grid/frames/dialogs/advance_replace.h"
#include "grid/frames/dialogs/dialog_utils.h"
#include "grid/control/widget/grid_widget.h"

namespace quenda {

// Returns false when a cell that had text ends up empty, and then no other row is touched.
bool ApplyAdvanceInput(TMarluxStringGrid& Grid, int ACol, int ARow, const std::string& OldText,
                       const std::string& NewText, TAdvanceInputApply How) {
  bool applied = false;
  InUserUpdate(Grid, true, [&] {
    std::string stored = NewText;
    Grid.ChangeCell(ACol, ARow, true, stored);
    // The text is read back because the cell may hold it in another form than was typed; the other
    // rows receive this stored form.
    stored = Grid.GetCells(ACol, ARow);
    if (!OldText.empty() && stored.empty()) return;
    applied = true;
    if (How == aiaSelected) return;
    for (int r = Grid.FirstDataRow(); r <= Grid.LastDataRow(); ++r) {
      TMarluxGridRow* row = Grid.GetRowObject(r);
      // Read-only, invisible and empty rows are passed over, so aiaEmpty fills gaps only in rows
      // that are in use.
      if (!row || row->ReadOnly || !Grid.IsRowVisible(r) || Grid.IsRowEmpty(r, true)) continue;
      TMarluxGridCell* cell = Grid.GetCellObj(ACol, r);
      if (!cell) continue;
      bool write = How == aiaAll || (How == aiaSameText && cell->IsEqual(OldText)) ||
                   (How == aiaEmpty && Grid.GetCells(ACol, r).empty());
      if (!write) continue;
      // Each row gets a fresh copy, so stored stays the same whatever ChangeCell does with its
      // argument.
      std::string value = stored;
      Grid.ChangeCell(ACol, r, true, value);
    }
  });
  return applied;
}

TMGAdvanceInput::TMGAdvanceInput(TMarluxStringGrid* AGrid, QWidget* Parent) : TMGFlowForm(AGrid, nullptr, Parent) {
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  pnlHeader = new QLabel(this);
  pnlHeader->setAlignment(Qt::AlignCenter);
  layout->addWidget(pnlHeader);
  auto* fields = new QGridLayout;
  lblVal = new QLabel(this);
  lblChangeTo = new QLabel(this);
  edtTextOldVal = new QLineEdit(this);
  edtTextOldVal->setReadOnly(true);
  edtTextNewVal = new QLineEdit(this);
  fields->addWidget(lblVal, 0, 0);
  fields->addWidget(edtTextOldVal, 0, 1);
  fields->addWidget(lblChangeTo, 1, 0);
  fields->addWidget(edtTextNewVal, 1, 1);
  layout->addLayout(fields);
  auto* buttons = new QHBoxLayout;
  // The position here is cast to TAdvanceInputApply on a click, so the order must match that enum.
  QPushButton** button_fields[] = {&btnApplySelected, &btnApplySameText, &btnApplyEmpty, &btnApplyAll};
  for (int tag = 0; tag < 4; ++tag) {
    auto* button = new QPushButton(QStringLiteral("="), this);
    *button_fields[tag] = button;
    buttons->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, tag] { Apply(static_cast<TAdvanceInputApply>(tag)); });
  }
  // The grip ends the row: at the left in a right-to-left popup, so that it sizes from the
  // bottom-left corner, at the right otherwise.
  pbSizeGrip = new QSizeGrip(this);
  buttons->addWidget(pbSizeGrip, 0, Qt::AlignBottom);
  layout->addLayout(buttons);
}

// Creates the form on the first call and reuses it through the caller's pointer afterwards,
// rebinding it to the new cell. A null cell does nothing. The form keeps plain pointers, so the
// grid and cell must outlive its use of them.
void TMGAdvanceInput::ShowAdvanceInput(TMGAdvanceInput*& ResultForm, TMarluxGridCell* ACell, QWidget* Parent) {
  if (!ACell) return;
  TMarluxStringGrid& grid = ACell->Grid();
  TMarluxGridCol* col = grid.GetColObject(ACell->Col());
  if (!ResultForm) {
    ResultForm = new TMGAdvanceInput(&grid, Parent);
    ResultForm->setLayoutDirection(grid.RightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  }
  TMGAdvanceInput& form = *ResultForm;
  form.Cell = ACell;
  form.col_ = col;
  form.Grid = &grid;
  form.pnlHeader->setText(col ? QString::fromStdString(col->Title()) : QString());
  // The old text comes from the editor because the cell may already hold the new one; aiaSameText
  // compares other rows with it.
  form.edtTextOldVal->setText(QString::fromStdString(grid.EditorOrginalText));
  form.edtTextNewVal->setText(QString::fromStdString(grid.GetCells(ACell->Col(), ACell->Row())));
  const Qt::Alignment side = Qt::AlignTop | (grid.RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
  form.lblVal->setAlignment(side);
  form.lblChangeTo->setAlignment(side);
  form.lblVal->setText(QString::fromStdString(TMGGlobalProcs::TranslateLang(529, "")));
  form.lblChangeTo->setText(QString::fromStdString(TMGGlobalProcs::TranslateLang(3173, "")));
  form.CellScreenRect = [&grid, ACell] { return GridCellScreenRect(grid, ACell->Col(), ACell->Row()); };
  form.ShowAtCell();
  form.activateWindow();
  form.edtTextNewVal->setFocus();
  // The cursor goes to the end of the text, but no further than position 5000.
  form.edtTextNewVal->setCursorPosition(std::min(5000, static_cast<int>(form.edtTextNewVal->text().size())));
}

// The popup closes only when the value was applied; otherwise it stays open with the text for
// another try.
void TMGAdvanceInput::Apply(TAdvanceInputApply How) {
  if (!Grid || !Cell) return;
  if (ApplyAdvanceInput(*Grid, Cell->Col(), Cell->Row(), edtTextOldVal->text().toStdString(),
                        edtTextNewVal->text().toStdString(), How))
    close();
}

}  // namespace quenda
