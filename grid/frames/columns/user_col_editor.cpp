/*
 * Builds the dialog in which a user defines an extra grid column, and keeps its widgets in step
 * with the editor model. Input flows from widget signals into the model, which works out the
 * result text and whether OK is allowed, and ShowResult displays that. LoadFromModel goes the
 * other way and sets loading_ meanwhile, so that filling the widgets isn't taken for user input.
 * AddUserCol and EditCol run the whole course: prepare, show, and apply only if the user accepted.
 * A caller doing this by hand must prepare before it calls ApplyChanges.
 */
#include "grid/frames/columns/user_col_editor.h"

#include "grid/frames/columns/field_chooser_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSizeGrip>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>

#include "grid/control/widget/grid_widget.h"
#include "grid/frames/columns/col_search_editor.h"
#include "grid/frames/columns/columns_text.h"
#include "grid/frames/columns/num_cols_frame.h"
#include "grid/frames/columns/widget_helpers_p.h"

namespace quenda {

namespace detail_user_col_editor {

// TColor keeps red in the lowest byte and blue in the third, the reverse of the usual RGB order:
// 0x0000FF becomes QColor(255, 0, 0), which is red.
QColor ColorOf(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// A row of small buttons under a grid: up, down, then the add or duplicate and delete.
QHBoxLayout* RowButtons(QWidget* Parent, const std::vector<std::pair<const char*, std::function<void()>>>& Buttons) {
  auto* l = new QHBoxLayout;
  for (const auto& [icon, action] : Buttons) {
    auto* b = new QToolButton(Parent);
    // The icon name doubles as the object name, by which a button can be found among the page's
    // children.
    b->setObjectName(icon);
    TryMonoImage(b, icon, 24);
    // Without an image the button would be blank, so it shows the icon's name instead.
    if (b->icon().isNull()) b->setText(icon);
    // The connection keeps its own copy of the action, so the caller's list may be a temporary.
    // Parent as context ends the connection when Parent is destroyed.
    QObject::connect(b, &QToolButton::clicked, Parent, action);
    l->addWidget(b);
  }
  l->addStretch();
  return l;
}

}  // namespace detail_user_col_editor

using namespace detail_user_col_editor;

TMGUserColEditor::TMGUserColEditor(QWidget* Parent)
    : QDialog(Parent), model_(std::make_unique<TMGUserColEditorModel>()) {
  model_->ExternalElements = NumericInputFramesOf;
  // Without a frame the window has no title bar or border to grab, which is why the header label
  // moves it and a size grip resizes it.
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  BuildPages();
}

// Members are destroyed before the QDialog base deletes its child widgets, so model_ would already
// be gone while these views still referred to its grids. Deleting a child here also removes it
// from its parent, so it isn't deleted twice.
TMGUserColEditor::~TMGUserColEditor() {
  // The widgets go before the model's grids they show.
  delete grdMultiCaseGrid;
  delete dynamic_view_;
  delete grdUserInputPickList;
}

// Runs once, from the constructor, when the model has no grid yet. It creates the widgets and
// connections only; captions and contents come with PrepareAdd or PrepareEdit.
void TMGUserColEditor::BuildPages() {
  auto* layout = new QVBoxLayout(this);
  lblHeader = new QLabel(this);
  lblHeader->installEventFilter(this);
  layout->addWidget(lblHeader);
  pnlControls = new QWidget(this);
  auto* cl = new QGridLayout(pnlControls);
  edtColumnTitle = new QLineEdit(pnlControls);
  edtExper = new QPlainTextEdit(pnlControls);
  edtResult = new QLineEdit(pnlControls);
  edtResult->setReadOnly(true);
  frame_NumColsList = new Tframe_NumColsList(model_->frame_NumColsList, pnlControls);
  // The object names tie the labels to SetFmCaptions, which sets their texts, and to PageChanged,
  // which hides some of them. A renamed label must be renamed there too.
  auto label = [this](const char* name) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    return l;
  };
  cl->addWidget(label("lbl2"), 0, 0);
  cl->addWidget(edtColumnTitle, 0, 1);
  cl->addWidget(label("lbl4"), 1, 0);
  cl->addWidget(edtExper, 1, 1);
  cl->addWidget(label("lbl3"), 2, 0);
  cl->addWidget(edtResult, 2, 1);
  cl->addWidget(label("lbl1"), 3, 0);
  cl->addWidget(frame_NumColsList, 3, 1);
  layout->addWidget(pnlControls);

  PagesMain = new QTabWidget(this);
  // The order must match TPage, because page values are used directly as tab indexes, here and in
  // LoadFromModel and PageChanged.
  for (const char* icon : {"sum", "checked-checkbox", "list", "database", "edit"}) {
    auto* page = new QWidget(PagesMain);
    new QVBoxLayout(page);
    PagesMain->addTab(page, "");
    TryMonoImage(page, icon, 24);
  }
  // Multi-case page.
  QWidget* multi = PagesMain->widget(TMGUserColEditorModel::pgMultiCase);
  auto* ml = static_cast<QVBoxLayout*>(multi->layout());
  auto* combos = new QHBoxLayout;
  cboMultiCaseLookupCols = new QComboBox(multi);
  cboMultiCaseResultType = new QComboBox(multi);
  combos->addWidget(label("lbl5"));
  combos->addWidget(cboMultiCaseLookupCols, 1);
  combos->addWidget(label("lbl6"));
  combos->addWidget(cboMultiCaseResultType);
  ml->addLayout(combos);
  grdMultiCaseGrid = new TMarluxGridWidget(model_->grdMultiCaseGrid, multi);
  ml->addWidget(grdMultiCaseGrid, 1);
  ml->addLayout(RowButtons(multi, {{"chevron-up", [this] { model_->MoveCaseRow(true); }},
                                   {"chevron-down", [this] { model_->MoveCaseRow(false); }},
                                   {"add-property", [this] { model_->DuplicateCaseRow(); }},
                                   {"remove-property", [this] { model_->DeleteCaseRow(); }}}));
  // Dynamic-data page.
  QWidget* dynamic = PagesMain->widget(TMGUserColEditorModel::pgDynamicData);
  dynamic_view_ = new TDataBuilderColsView(model_->frame_DataBuilderCols, dynamic);
  TreeDynamicFields = dynamic_view_->tvTreeTables;
  grdDynamicFields = dynamic_view_->grdFields;
  static_cast<QVBoxLayout*>(dynamic->layout())->addWidget(dynamic_view_, 1);
  // User-input page.
  QWidget* input = PagesMain->widget(TMGUserColEditorModel::pgUserInput);
  auto* il = static_cast<QVBoxLayout*>(input->layout());
  cboUserInputColType = new QComboBox(input);
  il->addWidget(cboUserInputColType);
  pnlPickList = new QWidget(input);
  auto* pl = new QVBoxLayout(pnlPickList);
  grdUserInputPickList = new TMarluxGridWidget(model_->grdUserInputPickList, pnlPickList);
  pl->addWidget(grdUserInputPickList, 1);
  pl->addLayout(RowButtons(pnlPickList, {{"chevron-up", [this] { model_->MovePickRow(true); }},
                                         {"chevron-down", [this] { model_->MovePickRow(false); }},
                                         {"add-property",
                                          [this] {
                                            // The row is added first because it becomes the
                                            // current one, and the editor then opens on it, ready
                                            // for typing.
                                            model_->AddPickRow();
                                            grdUserInputPickList->ShowEditor();
                                          }},
                                         {"remove-property", [this] { model_->DeletePickRow(); }}}));
  il->addWidget(pnlPickList, 1);
  layout->addWidget(PagesMain, 1);

  auto* buttons = new QHBoxLayout;
  chkAllUsersColumn = new QCheckBox(this);
  btnApplyFilter = new QPushButton(this);
  btnCancel = new QPushButton(this);
  btnApplyFilter->setDefault(true);
  TryMonoImage(btnApplyFilter, "checkmark-yes", 24);
  TryMonoImage(btnCancel, "cancel", 24);
  buttons->addWidget(chkAllUsersColumn);
  buttons->addStretch();
  buttons->addWidget(btnApplyFilter);
  buttons->addWidget(btnCancel);
  buttons->addWidget(new QSizeGrip(this), 0, Qt::AlignBottom | Qt::AlignRight);
  layout->addLayout(buttons);

  // The model appends the variable to its text and LoadFromModel copies that back. Setting the
  // text puts the cursor at the start, so it is moved to the end where the user goes on typing.
  frame_NumColsList->OnInsertVar = [this](const std::string& Var) {
    model_->InsertVariable(Var);
    LoadFromModel();
    edtExper->setFocus();
    edtExper->moveCursor(QTextCursor::End);
  };
  model_->grdMultiCaseGrid.OnUpdateCustomEditor = [this](TMarluxStringGrid&, void* Editor, TMarluxGridCell*) {
    // A void pointer may only be cast back to the type it was made from, so the base class comes
    // first and dynamic_cast then picks out the look-up editor. Other editors are left as they
    // are.
    auto* e = dynamic_cast<TMG_InplaceEditor_ColSearch*>(static_cast<TMarluxGridCustomEditor*>(Editor));
    if (!e) return;
    e->LookUpGrid = model_->FGrid;
    // Set at each update, since the user may have chosen another look-up column since the last
    // one. The cell style tab is offered only in the result column.
    e->LookUpCol = model_->SelectedLookupCol();
    e->SetShowCellStyleTab(model_->grdMultiCaseGrid.Col() == model_->grdMultiCaseCols.ResultExper->ColIndex());
  };
  model_->frame_DataBuilderCols.OnSelectChange = [this] {
    model_->UpdateOk();
    btnApplyFilter->setEnabled(model_->OkEnabled);
  };
  QObject::connect(edtExper, &QPlainTextEdit::textChanged, this, [this] {
    if (loading_) return;
    model_->SetExperText(edtExper->toPlainText().toStdString());
    ShowResult();
  });
  // Needs no loading_ check: during a load this only hands the model's own title back to it.
  QObject::connect(edtColumnTitle, &QLineEdit::textChanged, this,
                   [this] { model_->ColumnTitle = edtColumnTitle->text().toStdString(); });
  QObject::connect(chkAllUsersColumn, &QCheckBox::toggled, this, [this](bool On) { model_->AllUsersColumn = On; });
  // Connected after the pages are built, because adding the first tab already makes it current and
  // emits this signal, at a time when PageChanged would meet widgets that don't exist yet.
  QObject::connect(PagesMain, &QTabWidget::currentChanged, this, [this](int Index) { PageChanged(Index); });
  // Clearing a combo box reports index -1 and its first new item reports 0. Without the check, a
  // refill would overwrite the model's choice before LoadFromModel could select it again.
  QObject::connect(cboMultiCaseLookupCols, &QComboBox::currentIndexChanged, this, [this](int Index) {
    if (!loading_) model_->SelectLookupCol(Index);
  });
  QObject::connect(cboMultiCaseResultType, &QComboBox::currentIndexChanged, this, [this](int Index) {
    if (!loading_) model_->ResultTypeIndex = Index;
  });
  QObject::connect(cboUserInputColType, &QComboBox::currentIndexChanged, this, [this](int Index) {
    if (loading_) return;
    model_->SelectUserInputType(Index);
    pnlPickList->setVisible(model_->PickListPanelVisible);
  });
  QObject::connect(btnApplyFilter, &QPushButton::clicked, this, [this] { accept(); });
  QObject::connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  model_->OnStateChanged = [this] { btnApplyFilter->setEnabled(model_->OkEnabled); };
}

// Lets the user drag the frameless window by its header. Each move shifts the window by the
// distance from the last point, which then becomes the new start: from (100, 100) to (110, 105)
// the window moves by 10 and 5. Global positions are used because local ones would shift along
// with the window. The label itself doesn't get these events.
bool TMGUserColEditor::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == lblHeader && (Event->type() == QEvent::MouseButtonPress || Event->type() == QEvent::MouseMove)) {
    QPoint at = static_cast<QMouseEvent*>(Event)->globalPosition().toPoint();
    if (Event->type() == QEvent::MouseMove) move(pos() + at - drag_from_);
    drag_from_ = at;
    return true;
  }
  return QDialog::eventFilter(Watched, Event);
}

// Called at each prepare rather than in the constructor, so the captions use the terms in force at
// that moment.
void TMGUserColEditor::SetFmCaptions() {
  static const std::pair<const char*, int> labels[] = {{"lbl2", 5182}, {"lbl4", 6682}, {"lbl1", 6735},
                                                       {"lbl3", 5225}, {"lbl5", 2085}, {"lbl6", 6696}};
  for (const auto& [name, term] : labels)
    if (auto* l = findChild<QLabel*>(name)) l->setText(QStr(Term(term)));
  btnCancel->setText(QStr(Term(91)));
  btnApplyFilter->setText(QStr(Term(496)));
  chkAllUsersColumn->setText(QStr(Term(9125)));
}

// BeginAdd must come before LoadFromModel, which shows whatever state the model holds. The layout
// direction follows the grid the column is for.
void TMGUserColEditor::PrepareAdd(TMarluxStringGrid& AGrid) {
  SetFmCaptions();
  setLayoutDirection(AGrid.RightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  model_->BeginAdd(AGrid);
  LoadFromModel();
}

void TMGUserColEditor::PrepareEdit(TMarluxGridCol& ACol) {
  SetFmCaptions();
  setLayoutDirection(ACol.Grid().RightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  model_->BeginEdit(ACol);
  LoadFromModel();
}

// Fills every widget from the model. It also runs after a variable was inserted, so it has to give
// the right result when the dialog is already filled.
void TMGUserColEditor::LoadFromModel() {
  loading_ = true;
  TMGUserColEditorModel& m = *model_;
  // Visibility is set before the current page, since hiding the current tab makes the tab widget
  // switch to another one.
  for (int p = 0; p < 5; ++p) PagesMain->setTabVisible(p, m.TabVisible[static_cast<size_t>(p)]);
  PagesMain->setCurrentIndex(m.Page);
  edtColumnTitle->setText(QStr(m.ColumnTitle));
  // Setting the text would reset the cursor and the undo history, so it is skipped when nothing
  // changed.
  if (edtExper->toPlainText().toStdString() != m.ExperText) edtExper->setPlainText(QStr(m.ExperText));
  chkAllUsersColumn->setChecked(m.AllUsersColumn);
  cboMultiCaseLookupCols->clear();
  for (TMarluxGridCol* c : m.LookupCols) cboMultiCaseLookupCols->addItem(QStr(c->Title()));
  cboMultiCaseLookupCols->setCurrentIndex(m.LookupIndex);
  cboMultiCaseResultType->clear();
  cboMultiCaseResultType->addItems({QStr(Term(6709)), QStr(Term(6682))});
  cboMultiCaseResultType->setCurrentIndex(m.ResultTypeIndex);
  cboUserInputColType->clear();
  for (const auto& t : m.UserInputTypes) cboUserInputColType->addItem(QStr(t.first));
  cboUserInputColType->setCurrentIndex(m.UserInputTypeIndex);
  pnlPickList->setVisible(m.PickListPanelVisible);
  frame_NumColsList->Refresh();
  FillDynamicTree();
  for (TMarluxGridWidget* g : {grdMultiCaseGrid, grdUserInputPickList, grdDynamicFields}) g->InvalidateGrid();
  // PageChanged returns at once while loading_ is set, so the switch made above had no effect on
  // the rest of the dialog. It is called here explicitly, after the flag is cleared.
  loading_ = false;
  PageChanged(PagesMain->currentIndex());
}

// Brings the model and the controls above the tabs in line with the chosen page. A negative index
// means that no tab is current.
void TMGUserColEditor::PageChanged(int Index) {
  if (loading_ || Index < 0) return;
  // The model changes page first, because the header caption, the result and the OK state read
  // below depend on it.
  model_->ChangePage(static_cast<TMGUserColEditorModel::TPage>(Index));
  lblHeader->setText(QStr(model_->HeaderCaption));
  // Only these two pages are written as one expression. The others hide its text, preview and
  // variables but keep the column title, except the dynamic-data page, which hides the whole
  // panel.
  bool expression = Index == TMGUserColEditorModel::pgExper || Index == TMGUserColEditorModel::pgBoolean;
  for (QWidget* w : {static_cast<QWidget*>(edtExper), static_cast<QWidget*>(edtResult),
                     static_cast<QWidget*>(frame_NumColsList)})
    w->setVisible(expression);
  for (const char* name : {"lbl4", "lbl3", "lbl1"}) findChild<QLabel*>(name)->setVisible(expression);
  pnlControls->setVisible(Index != TMGUserColEditorModel::pgDynamicData);
  ShowResult();
}

// OkVisible and OkEnabled are separate: the button is hidden when the user may not change the
// column, such as one made by another user, and disabled while the input isn't valid. Only the
// base colour of the field's palette is replaced.
void TMGUserColEditor::ShowResult() {
  edtResult->setText(QStr(model_->ResultText));
  QPalette p = edtResult->palette();
  p.setColor(QPalette::Base, ColorOf(model_->ResultColor));
  edtResult->setPalette(p);
  btnApplyFilter->setVisible(model_->OkVisible);
  btnApplyFilter->setEnabled(model_->OkEnabled);
}

void TMGUserColEditor::FillDynamicTree() { dynamic_view_->FillTree(); }

// The form type chosen by the prepare call decides between creating a column and changing the
// existing one.
void TMGUserColEditor::ApplyChanges() {
  if (model_->FFormType == TMGUserColEditorModel::ftAddUserCol) model_->ApplyAdd();
  else model_->ApplyEdit();
}

// The dialog belongs to the window showing the grid, or to none when the grid has no view. The
// grid gets its new column only after exec returns Accepted, so false means that nothing was
// added.
bool TMGUserColEditor::AddUserCol(TMarluxStringGrid& AGrid) {
  TMGUserColEditor dialog(GridViewWidget(AGrid) ? GridViewWidget(AGrid)->window() : nullptr);
  dialog.PrepareAdd(AGrid);
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.ApplyChanges();
  return true;
}

// Works like AddUserCol, but on an existing column: the edits stay in the dialog's model until the
// user accepts, and cancelling leaves ACol as it was.
bool TMGUserColEditor::EditCol(TMarluxGridCol& ACol) {
  TMGUserColEditor dialog(GridViewWidget(ACol.Grid()) ? GridViewWidget(ACol.Grid())->window() : nullptr);
  dialog.PrepareEdit(ACol);
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.ApplyChanges();
  return true;
}

}  // namespace quenda
