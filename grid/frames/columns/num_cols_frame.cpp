/*
 * Draws the variables model as a row of kind buttons over two lists, of which one is visible at a
 * time: a tree for column variables and a table for the form's input frames. A button click goes
 * through ShowKind, which sets the kind in the model, restyles the buttons, switches the lists and
 * rebuilds both from the model. SelectedVar reads the list of the current kind, and a double click
 * passes its result to OnInsertVar.
 */
#include "grid/frames/columns/num_cols_frame.h"

#include <QBrush>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "grid/control/forms/value_edits.h"
#include "grid/control/global_procs.h"
#include "grid/control/string_grid.h"
#include "grid/frames/columns/columns_text.h"
#include "grid/frames/columns/widget_helpers_p.h"

namespace quenda {

namespace detail_num_cols_frame {
// The kind buttons in the order of TDataColsType: icon and caption term.
constexpr std::pair<const char*, int> kKindButtons[] = {{"10", 6686},           {"9", 7892},   {"maximum-value", 8531},
                                                        {"minimum-value", 8532}, {"sum", 1130}, {"bell-curve", 6689},
                                                        {"numbers-input-form", 7483}};
}  // namespace detail_num_cols_frame

using detail_num_cols_frame::kKindButtons;

// Searches the whole window that holds the grid's view, so frames outside the grid's own parent
// are found too. A grid without a view gives an empty list, and frames not visible at the time of
// the call are left out.
std::vector<TNumColsListModel::TExternalElement> NumericInputFramesOf(TMarluxStringGrid& Grid) {
  std::vector<TNumColsListModel::TExternalElement> out;
  QWidget* view = GridViewWidget(Grid);
  if (!view || !view->window()) return out;
  for (TMarluxFrame* f : view->window()->findChildren<TMarluxFrame*>()) {
    QString cls = f->property("FrameClass").toString();
    if (!f->isVisible() || (cls != "Tfram_Integer" && cls != "Tfram_Float")) continue;
    out.push_back({f->Caption(), f->objectName().toStdString(), f->TXTValue()});
  }
  return out;
}

Tframe_NumColsList::Tframe_NumColsList(TNumColsListModel& Model, QWidget* Parent) : QFrame(Parent), model_(Model) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* kinds = new QHBoxLayout;
  // The loop index is cast to TDataColsType, so the button table, the enum and KindButtons must
  // keep the same order and the same count of seven.
  for (int k = 0; k < 7; ++k) {
    auto* b = new QToolButton(this);
    b->setCheckable(true);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    TryColorImage(b, kKindButtons[k].first, 24);
    QObject::connect(b, &QToolButton::clicked, this,
                     [this, k] { ShowKind(static_cast<TNumColsListModel::TDataColsType>(k)); });
    KindButtons.push_back(b);
    kinds->addWidget(b);
  }
  kinds->addStretch();
  layout->addLayout(kinds);
  grdNumuricVars = new QTreeWidget(this);
  grdNumuricVars->setColumnCount(3);
  grdNumuricVars->setHeaderLabels({QStr(Term(585)), QStr(Term(243)), QStr(Term(6686))});
  grdNumuricVars->setSelectionBehavior(QAbstractItemView::SelectRows);
  layout->addWidget(grdNumuricVars, 1);
  grdTextBoxesVars = new QTableWidget(this);
  grdTextBoxesVars->setColumnCount(3);
  grdTextBoxesVars->setHorizontalHeaderLabels({QStr(Term(585)), QStr(Term(243)), QStr(Term(6686))});
  grdTextBoxesVars->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdTextBoxesVars->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdTextBoxesVars->verticalHeader()->hide();
  layout->addWidget(grdTextBoxesVars, 1);
  // A row without a name inserts nothing. The heading row of a date column is such a row: its name
  // cell stays blank, and its parts carry the names.
  auto insert = [this] {
    if (OnInsertVar && !SelectedVar().empty()) OnInsertVar(SelectedVar());
  };
  QObject::connect(grdNumuricVars, &QTreeWidget::itemDoubleClicked, this, insert);
  QObject::connect(grdTextBoxesVars, &QTableWidget::cellDoubleClicked, this, insert);
}

void Tframe_NumColsList::Refresh() {
  // Expand marks on top rows make sense just when the model has date columns with parts below
  // them.
  grdNumuricVars->setRootIsDecorated(model_.GroupingVisible);
  ShowKind(TNumColsListModel::dctCurrValue);
}

void Tframe_NumColsList::ShowKind(TNumColsListModel::TDataColsType Kind) {
  // The model is set first because ShowValues and SelectedVar take the kind from it.
  model_.ShowKind(Kind);
  for (size_t k = 0; k < KindButtons.size(); ++k) {
    bool chosen = static_cast<int>(k) == Kind;
    KindButtons[k]->setText(chosen ? QStr(Term(kKindButtons[k].second)) : QString());
    KindButtons[k]->setFixedWidth(chosen ? 110 : 30);
    // A click on the button already chosen would uncheck it; setting the state here keeps exactly
    // the chosen one checked.
    KindButtons[k]->setChecked(chosen);
  }
  bool boxes = Kind == TNumColsListModel::dctTextBoxVal;
  // The value column is that of the kind shown, titled as its button.
  if (!boxes) grdNumuricVars->headerItem()->setText(2, QStr(Term(kKindButtons[Kind].second)));
  grdNumuricVars->setVisible(!boxes);
  grdTextBoxesVars->setVisible(boxes);
  ShowValues();
}

void Tframe_NumColsList::ShowValues() {
  grdNumuricVars->clear();
  std::vector<QTreeWidgetItem*> items;
  // The input frames' kind lies past the end of the Names and Values arrays, so the hidden tree is
  // filled with the current values instead.
  int kind = model_.DataColsType() == TNumColsListModel::dctTextBoxVal ? 0 : model_.DataColsType();
  for (const auto& row : model_.Vars()) {
    // ParentRow is an index into the model's rows, and items gets one entry per row to match it. A
    // parent must therefore come before its parts: for a date column at row 2, rows 3 to 6 find
    // their parent in items[2].
    QTreeWidgetItem* parent = row.ParentRow >= 0 ? items[static_cast<size_t>(row.ParentRow)] : nullptr;
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(grdNumuricVars);
    item->setText(0, QStr(row.ColTitle));
    if (row.VarType != TNumColsListModel::vtParentDate) {
      item->setText(1, QStr(row.Names[static_cast<size_t>(kind)]));
      item->setText(2, QStr(TMGGlobalProcs::FloatToStr(ftNormal, row.Values[static_cast<size_t>(kind)])));
    }
    // Marks a column whose own expression uses the column being edited, since using it in turn
    // would make a circle.
    if (row.CircleRef)
      for (int c = 0; c < 3; ++c) item->setBackground(c, QBrush(QColor(0xFF, 0xA6, 0xA6)));
    items.push_back(item);
  }
  // The table is not cleared: setItem deletes the item it replaces, and a smaller row count drops
  // the rest.
  grdTextBoxesVars->setRowCount(model_.BoxesCount());
  for (int i = 0; i < model_.BoxesCount(); ++i) {
    const auto& box = model_.Boxes()[static_cast<size_t>(i)];
    grdTextBoxesVars->setItem(i, 0, new QTableWidgetItem(QStr(box.TextBoxName)));
    grdTextBoxesVars->setItem(i, 1, new QTableWidgetItem(QStr(box.TextBoxNum)));
    grdTextBoxesVars->setItem(i, 2, new QTableWidgetItem(QStr(box.TextBoxValue)));
  }
}

std::string Tframe_NumColsList::SelectedVar() const {
  // With no current row the table gives -1, which GetNumVar answers with an empty name.
  if (model_.DataColsType() == TNumColsListModel::dctTextBoxVal)
    return model_.GetNumVar(grdTextBoxesVars->currentRow(), TNumColsListModel::dctTextBoxVal).Name;
  QTreeWidgetItem* item = grdNumuricVars->currentItem();
  return item ? item->text(1).toStdString() : std::string();
}

}  // namespace quenda
