/*
 * Turns the state of the column dialog into a grid column and back. BeginAdd and BeginEdit both
 * bind the grid and run Prepare, which rebuilds the variables, the lookup list and the two small
 * grids, and then fill in the page's own values. While the user works, expression changes go
 * through CheckExper, and UpdateOk derives the OK state from the current page. ApplyAdd and
 * ApplyEdit rely on the grid or column bound by the matching Begin call, so that call must come
 * first.
 */
#include "grid/frames/columns/user_col_model.h"

#include <QUuid>
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

#include "grid/control/calc_cols.h"
#include "grid/control/global_procs.h"
#include "grid/control/grid_cell.h"
#include "grid/control/grid_startup.h"
#include "grid/control/grid_strings.h"
#include "core/db/query.h"
#include "grid/dynamic/dynamic_data_procs.h"
#include "grid/dynamic/user_row_data.h"
#include "grid/frames/columns/columns_text.h"
#include "grid/save/save_engine.h"
#include "helpers/equation/expression.h"

namespace quenda {

const char* const TMGUserColEditorModel::kColSearchEditor = "TMG_InplaceEditor_ColSearch";

namespace detail_user_col {

// The buffer holds eight hex digits and the terminating zero, which fits the 32-bit first field of
// a UUID. Short values are padded: 0x1A2B gives ExperCol_00001A2B.
std::string NewExperColName() {
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(QUuid::createUuid().data1));
  return std::string("ExperCol_") + hex;
}

// A grid of plain rows without host frame, filter, sort or multi-select.
void MakeSimpleGrid(TMarluxStringGrid& Grid) {
  // Clearing the data and columns lets Prepare build the same grid again on each opening. Column
  // pointers taken from an earlier build must be replaced afterwards, as BuildMultiCaseGrid does.
  Grid.SetSimpleMode();
  Grid.AllowFilter = Grid.AllowSort = Grid.AllowMultiSelect = false;
  Grid.ShowChangeFlag = false;
  Grid.Options.Include(goEditing);
  Grid.ClearData(2, false);
  Grid.SetFixedCols(0);
  Grid.SetColCount(0);
}

}  // namespace detail_user_col

using namespace detail_user_col;

// The callback captures this, so the model must stay at the same address while its frame can call
// back.
TMGUserColEditorModel::TMGUserColEditorModel() : NewColName(NewExperColName) {
  frame_DataBuilderCols.OnSelectChange = [this] { UpdateOk(); };
}

// Counts the visible user columns whose title begins with the base term and proposes the next
// number. With none the bare term is used; with one the title ends in 2, with two in 3.
std::string TMGUserColEditorModel::DefaultTitle(TMarluxStringGrid& AGrid) {
  std::string base = Term(6869);
  int n = 0;
  for (int c = 0; c < AGrid.ColCount(); ++c) {
    TMarluxGridCol* col = AGrid.GetColObject(c);
    if (col->IsUserCol() && !col->Hidden() && col->Title().rfind(base, 0) == 0) ++n;
  }
  return n == 0 ? base : base + " " + std::to_string(n + 1);
}

// Expects FGrid and FEditingCol to be set, and fills everything that depends on them. It also
// resets the lookup, result type and input type choices, so BeginEdit loads a column's own values
// only after this call.
void TMGUserColEditorModel::Prepare() {
  frame_NumColsList.DataGrid = FGrid;
  frame_NumColsList.EditingCol = FEditingCol;
  frame_NumColsList.InitFrame(ExternalElements ? ExternalElements(*FGrid)
                                                : std::vector<TNumColsListModel::TExternalElement>{});
  frame_NumColsList.FillNumVarValues(FGrid->Row());
  frame_DataBuilderCols.SetDataGrid(FGrid);
  // All pages start visible, then the two that depend on the grid are narrowed: dynamic data by
  // what its frame reports, user input by the grid's saving and specification checks.
  TabVisible = {true, true, true, true, true};
  TabVisible[pgDynamicData] = frame_DataBuilderCols.InitFrame(false);
  TabVisible[pgUserInput] = FGrid->IsCanSaveUserData() && FGrid->CheckFrameSpecification(fsCustomInputColumn);
  LookupCols.clear();
  LookupIndex = -1;
  for (int c = 0; c < FGrid->ColCount(); ++c) {
    TMarluxGridCol* col = FGrid->GetColObject(c);
    // The edited column is left out so that a multi-case column cannot be chosen to compare
    // itself.
    if (!col->IsDataCol() || col->Hidden() || col == FEditingCol) continue;
    // LookupIndex is a position in LookupCols, not a grid column. If grid columns 1 and 3 qualify
    // and 3 is current, the list has two entries and the index is 1.
    if (col == FGrid->CurrColObj()) LookupIndex = static_cast<int>(LookupCols.size());
    LookupCols.push_back(col);
  }
  // When the current column did not qualify, the first one in the list is taken; -1 remains only
  // for an empty list.
  if (LookupIndex < 0 && !LookupCols.empty()) LookupIndex = 0;
  ResultTypeIndex = 0;
  // The case grid must exist before the pick list is rebuilt, because the list belongs to its
  // CompareType column.
  BuildMultiCaseGrid();
  RebuildComparePickList();
  FillUserInputTypes();
  BuildPickListGrid();
}

void TMGUserColEditorModel::BeginAdd(TMarluxStringGrid& AGrid) {
  FGrid = &AGrid;
  FFormType = ftAddUserCol;
  FEditingCol = nullptr;
  // While this flag is set CheckExper returns at once, so nothing is evaluated against
  // half-prepared variables.
  FIsCreating = true;
  AFormCaption = Term(1185);
  Prepare();
  ExperText.clear();
  ColumnTitle = DefaultTitle(AGrid);
  FIsCreating = false;
  // With the text just cleared this marks the expression invalid, and the page change that follows
  // reads that mark and disables OK.
  CheckExper();
  ChangePage(pgExper);
  FCreatedUser = GridClassSaveOptions().UserID;
}

// Creates the column for the current page, then marks its owner, selects it and saves the layout.
// Expressions pass through EncodeExper on the way in, the counterpart of DecodeExper in BeginEdit.
TMarluxGridCol* TMGUserColEditorModel::ApplyAdd() {
  std::string name = NewColName(), title = Trimmed(ColumnTitle);
  TMarluxGridCol* col = nullptr;
  switch (Page) {
    case pgExper: col = FGrid->AddExperCol(name, title, frame_NumColsList.EncodeExper(ExperText)); break;
    case pgBoolean:
      col = FGrid->AddBoolExperCol(name, title, frame_NumColsList.EncodeExper(ExperText), pngCheckedCheckbox,
                                   pngUncheckedCheckbox, false);
      break;
    case pgMultiCase: {
      // The column is added without cases first because WriteCases needs an existing column to
      // fill; its values are refreshed once the cases are in.
      TMarluxGridMultiCaseCol* mc = FGrid->AddMultiCaseCol(name, title, "");
      WriteCases(*mc);
      mc->RefreshAllValues();
      col = mc;
      break;
    }
    // The frame adds the columns itself and receives the all-users choice directly, so this case
    // leaves before the owner marking and layout save below, and there is no single column to
    // return.
    case pgDynamicData:
      frame_DataBuilderCols.AddColsToGrid(AllUsersColumn);
      FGrid->SetCol(FGrid->ColCount() - 1);
      return nullptr;
    case pgUserInput:
      col = TMarluxGridUserInputCol::AddToGrid(*FGrid, name, title, PickListValues(),
                                               UserInputTypes[static_cast<size_t>(UserInputTypeIndex)].second, "");
      FGrid->SetCol(FGrid->ColCount() - 1);
      break;
  }
  col->CreatedBy = AllUsersColumn ? TMarluxGridCol::cbPublicUser : TMarluxGridCol::cbPrivateUser;
  col->CreatedUser = GridClassSaveOptions().UserID;
  FGrid->SetCol(col->ColIndex());
  SaveGridLayout();
  return col;
}

// Loads an existing column and picks the page from its class. FEditingCol is set before Prepare
// because the variables frame and the lookup list both depend on it.
void TMGUserColEditorModel::BeginEdit(TMarluxGridCol& ACol) {
  FGrid = &ACol.Grid();
  FFormType = ftEditCol;
  FIsCreating = true;
  AFormCaption = TMGGlobalProcs::TranslateLang({6444, 8301});
  FEditingCol = &ACol;
  Prepare();
  FIsCreating = false;
  auto* exper = dynamic_cast<TMarluxGridExpressionCol*>(&ACol);
  // A column that is not an expression column decodes an empty string, so ExperText never keeps
  // text from an earlier session.
  ExperText = frame_NumColsList.DecodeExper(exper ? exper->Exper() : "");
  ColumnTitle = ACol.Title();
  AllUsersColumn = ACol.CreatedBy == TMarluxGridCol::cbPublicUser;
  TabVisible[pgBoolean] = TabVisible[pgExper] = TabVisible[pgMultiCase] = TabVisible[pgDynamicData] = false;
  FCreatedUser = ACol.CreatedUser;
  // OK is shown only to the user recorded as the column's creator; others can open the dialog but
  // see no OK button.
  OkVisible = FCreatedUser == GridClassSaveOptions().UserID;
  if (auto* input = dynamic_cast<TMarluxGridUserInputCol*>(&ACol)) {
    TabVisible[pgUserInput] = true;
    ChangePage(pgUserInput);
    // The stored data type is matched to its place in the type list. If none matches, the first
    // type stays selected, as FillUserInputTypes left it.
    for (size_t i = 0; i < UserInputTypes.size(); ++i)
      if (UserInputTypes[i].second == input->DataType()) SelectUserInputType(static_cast<int>(i));
    LoadPickList(input->PickList().CommaText());
    // The special column classes are tested before the plain expression case, so a column that is
    // also an expression column still lands on its own page.
    OkEnabled = true;
  } else if (dynamic_cast<TMarluxGridBooleanExperCol*>(&ACol)) {
    TabVisible[pgBoolean] = true;
    ChangePage(pgBoolean);
    CheckExper();
  } else if (auto* mc = dynamic_cast<TMarluxGridMultiCaseCol*>(&ACol)) {
    LoadCases(*mc);
    TabVisible[pgMultiCase] = true;
    ChangePage(pgMultiCase);
    // UpdateOk has no rule for the multi-case page, so OK is enabled here explicitly.
    OkEnabled = true;
  } else if (exper) {
    TabVisible[pgExper] = true;
    ChangePage(pgExper);
    CheckExper();
  }
}

// Writes the dialog back into FEditingCol, which must not be null. The multi-case test comes
// first, so a column that matches both classes gets its cases written rather than its expression
// replaced.
void TMGUserColEditorModel::ApplyEdit() {
  TMarluxGridCol& col = *FEditingCol;
  col.SetTitle(ColumnTitle);
  col.SetOrginalTitle(ColumnTitle);
  if (auto* mc = dynamic_cast<TMarluxGridMultiCaseCol*>(&col)) WriteCases(*mc);
  else if (auto* exper = dynamic_cast<TMarluxGridExpressionCol*>(&col)) exper->SetExper(frame_NumColsList.EncodeExper(ExperText));
  col.CreatedBy = AllUsersColumn ? TMarluxGridCol::cbPublicUser : TMarluxGridCol::cbPrivateUser;
  col.CreatedUser = GridClassSaveOptions().UserID;
  col.RefreshAllValues();
  // An edit saves the layout here only when the column is for all users, whereas ApplyAdd saves
  // for private columns too.
  if (AllUsersColumn) SaveGridLayout();
}

void TMGUserColEditorModel::SaveGridLayout() {
  // A grid without save options has nothing to save through and is skipped.
  if (FGrid->SaveOptions()) TMarluxGridSaveEngine::Of(*FGrid).SaveGrid();
}

void TMGUserColEditorModel::InsertVariable(const std::string& Var) {
  // Trimming drops the leading space when the expression was empty, and the trailing space lets
  // typing go on. Empty text with x gives "x ", and "x +" with y gives "x + y ".
  SetExperText(Trimmed(ExperText + " " + Var) + " ");
}

// The page must be stored before UpdateOk, which chooses its rule by Page.
void TMGUserColEditorModel::ChangePage(TPage NewPage) {
  const std::array<std::string, 5> kind{Term(8514), TMGGlobalProcs::TranslateLang({532, 8571, 533}), Term(4899),
                                        TMGGlobalProcs::TranslateLang(9996, "حقل معلومات فورية"),
                                        TMGGlobalProcs::TranslateLang(9997, "حقل معلومات يدوي")};
  HeaderCaption = AFormCaption + " - " + kind[NewPage];
  Page = NewPage;
  UpdateOk();
}

void TMGUserColEditorModel::SetExperText(const std::string& Text) {
  ExperText = Text;
  // The check comes first because UpdateOk reads the ExperValid it sets.
  CheckExper();
  UpdateOk();
}

void TMGUserColEditorModel::SetResult(const std::string& Text, TColor Color) {
  ResultText = Text;
  ResultColor = Color;
}

// Evaluates the text as typed, with the variables' present values, and shows the outcome.
// ExperValid is cleared up front and set only after evaluation succeeds, so empty text or an
// ExpressionError leaves it false. It does not touch OkEnabled.
void TMGUserColEditorModel::CheckExper() {
  if (FIsCreating) return;
  std::string text = Trimmed(ExperText);
  ExperValid = false;
  if (text.empty()) {
    SetResult(Term(823), kErrorColor);
    return;
  }
  std::map<std::string, double> constants;
  for (int i = 0; i < frame_NumColsList.VarsCount(); ++i) {
    // An unnamed current-value entry means the variable is skipped in all its kinds.
    if (frame_NumColsList.GetNumVar(i, TNumColsListModel::dctCurrValue).Name.empty()) continue;
    // A variable has one entry per kind, each under its own name, so an expression may mix the
    // kinds.
    for (int k = 0; k < TNumColsListModel::kKinds; ++k) {
      TNumColsListModel::TNumVar v = frame_NumColsList.GetNumVar(i, static_cast<TNumColsListModel::TDataColsType>(k));
      constants[v.Name] = v.Value;
    }
  }
  for (int i = 0; i < frame_NumColsList.BoxesCount(); ++i) {
    // Text boxes are added last, so a box whose name equals a column variable's replaces that
    // value.
    TNumColsListModel::TNumVar v = frame_NumColsList.GetNumVar(i, TNumColsListModel::dctTextBoxVal);
    constants[v.Name] = v.Value;
  }
  try {
    double value = Expression::Compile(text).Evaluate([&](const std::string& name) -> std::optional<double> {
      auto it = constants.find(name);
      // An unknown name is handed back as having no value rather than as zero, leaving the
      // evaluator to deal with it.
      if (it == constants.end()) return std::nullopt;
      return it->second;
    });
    ExperValid = true;
    if (Page == pgExper) SetResult(TMGGlobalProcs::FloatToStr(ftNormal, value), kSuccessColor);
    else if (Page == pgBoolean) SetResult(Term(value != 0 ? 9158 : 9159), kSuccessColor);
  } catch (const ExpressionError&) {
    SetResult(Term(4270), kErrorColor);
  }
}

void TMGUserColEditorModel::UpdateOk() {
  switch (Page) {
    // A boolean column is the same expression shown as a check mark: the same rule.
    case pgExper:
    case pgBoolean: OkEnabled = ExperValid; break;
    case pgDynamicData: OkEnabled = frame_DataBuilderCols.SelectedCount() > 0; break;
    case pgUserInput: OkEnabled = true; break;
    // The multi-case page keeps the OK state it has; MultiCaseCellChanged enables it when a cell
    // is edited.
    default: break;
  }
}

// ---- multi-case -------------------------------------------------------------------------------

void TMGUserColEditorModel::BuildMultiCaseGrid() {
  TMarluxStringGrid& g = grdMultiCaseGrid;
  MakeSimpleGrid(g);
  // The row number column is added first and so comes to lead the grid, where SetFixedCols(1)
  // below fixes it after the others exist.
  g.AddRowNumCell();
  grdMultiCaseCols.CompareType = g.AddCol("CompareType", Term(5146), 40, dtPickList, false, false);
  grdMultiCaseCols.Exper = g.AddCol("ExperStr", Term(2085), 70, dtString, false, false);
  grdMultiCaseCols.ResultExper = g.AddCol("ExperResultStr", Term(3444), 100, dtString, false, false);
  grdMultiCaseCols.Exper->CustomEditorClass = kColSearchEditor;
  grdMultiCaseCols.ResultExper->CustomEditorClass = kColSearchEditor;
  g.SetFixedCols(1);
  g.OnAfterUserCellChanged = [this](int, int, const std::string&, const std::string&) { MultiCaseCellChanged(); };
  g.AutoFit();  // the cases' columns share the grid's width
}

TMarluxGridCol* TMGUserColEditorModel::SelectedLookupCol() const {
  return LookupIndex >= 0 && LookupIndex < static_cast<int>(LookupCols.size())
             ? LookupCols[static_cast<size_t>(LookupIndex)]
             : nullptr;
}

void TMGUserColEditorModel::SelectLookupCol(int Index) {
  LookupIndex = Index;
  RebuildComparePickList();
}

// Offers numeric comparisons for integer and float lookup columns, and text comparisons for other
// types or no column. Term 507 is in both lists but stands for ctEqual in one and ctStrEqual in
// the other, so the attached value, not the caption, tells them apart.
void TMGUserColEditorModel::RebuildComparePickList() {
  using M = TMarluxGridMultiCaseCol;
  static const std::vector<std::pair<int, M::TCompareType>> numeric{
      {507, M::ctEqual},         {4886, M::ctNotEqual},      {4971, M::ctLargerEqual},
      {4887, M::ctLarger},       {4890, M::ctSmallerEqual},  {4889, M::ctSmaller}};
  static const std::vector<std::pair<int, M::TCompareType>> text{
      {6856, M::ctContain}, {6857, M::ctNotContain}, {507, M::ctStrEqual}};
  TMarluxGridCol* lookup = SelectedLookupCol();
  bool is_number = lookup && (lookup->DataType() == dtInteger || lookup->DataType() == dtFloat);
  TMarluxGridCol* col = grdMultiCaseCols.CompareType;
  col->ClearPickList();
  for (const auto& [term, type] : is_number ? numeric : text) AddValueObject(col->PickList(), Term(term), type);
}

void TMGUserColEditorModel::LoadCases(TMarluxGridMultiCaseCol& Col) {
  auto it = std::find(LookupCols.begin(), LookupCols.end(), Col.LookupCol());
  // A lookup column that is no longer in the list, for instance because it is hidden, leaves the
  // choice made by Prepare. The index must be set before the pick list is rebuilt, since the
  // comparisons follow its type.
  if (it != LookupCols.end()) LookupIndex = static_cast<int>(it - LookupCols.begin());
  ResultTypeIndex = Col.ResultType == dtFloat ? 1 : 0;
  RebuildComparePickList();
  TMarluxStringGrid& g = grdMultiCaseGrid;
  for (const auto& c : Col.ColCases()) {
    // Asked anew for each case; the cells written below make the row non-empty, so the next case
    // gets another row.
    int r = g.GetFirstEmptyRow(true, true);
    g.GetCellObj(grdMultiCaseCols.CompareType->ColIndex(), r)->SetAsPickList(c->CompareType);
    g.SetCells(grdMultiCaseCols.Exper->ColIndex(), r, TMarluxGridStringBuilder::ConvertColNameToTitle(*FGrid, c->ExperStr));
    g.SetCells(grdMultiCaseCols.ResultExper->ColIndex(), r,
               TMarluxGridStringBuilder::ConvertColNameToTitle(*FGrid, c->ResultExperStr));
    TMarluxGridCell* cell = g.GetCellObj(grdMultiCaseCols.ResultExper->ColIndex(), r);
    // The result cell itself carries the case's style, and WriteCases reads colors, font and icon
    // back from that cell.
    cell->SetColor(c->BackColor);
    cell->SetFontColor(c->FontColor);
    cell->SetFontSize(c->FontSize);
    cell->SetIconStatus(c->IconStatus);
    cell->SetIconType(c->IconType);
    cell->SetIconSize(c->IconSize);
  }
}

// Replaces the column's cases with the grid's rows from top to bottom, so row order becomes case
// order. Titles typed by the user are converted back to column names.
void TMGUserColEditorModel::WriteCases(TMarluxGridMultiCaseCol& Col) {
  Col.ClearCases();
  TMarluxGridCol* lookup = SelectedLookupCol();
  // Without a chosen lookup column the first visible non-fixed column is used.
  Col.SetLookupCol(lookup ? lookup : FGrid->GetColObject(FGrid->GetFirstVisibleCol(FGrid->FixedCols(), 0)));
  Col.ResultType = ResultTypeIndex == 1 ? dtFloat : dtString;
  TMarluxStringGrid& g = grdMultiCaseGrid;
  int cc = grdMultiCaseCols.CompareType->ColIndex(), ce = grdMultiCaseCols.Exper->ColIndex(),
      cr = grdMultiCaseCols.ResultExper->ColIndex();
  for (int r = g.FirstDataRow(); r <= g.LastDataRow(); ++r) {
    // A row needs both a comparison and an expression to become a case; an empty result is
    // accepted. This also drops blank rows.
    if (g.GetCells(cc, r).empty() || g.GetCells(ce, r).empty()) continue;
    TMarluxGridCell* result = g.GetCellObj(cr, r);
    auto* c = Col.AddCase(static_cast<TMarluxGridMultiCaseCol::TCompareType>(g.GetCellObj(cc, r)->AsPickList()),
                          TMarluxGridStringBuilder::ConvertColTitleToName(*FGrid, Trimmed(g.GetCells(ce, r))),
                          result->IconType(), result->IconStatus(), result->Color(),
                          TMarluxGridStringBuilder::ConvertColTitleToName(*FGrid, Trimmed(g.GetCells(cr, r))));
    c->FontColor = result->FontColor();
    c->FontSize = result->FontSize();
  }
}

void TMGUserColEditorModel::DuplicateCaseRow() {
  TMarluxStringGrid& g = grdMultiCaseGrid;
  int r = g.Row();
  // The current row may be outside the data, and then nothing is copied.
  if (r < g.FirstDataRow() || r > g.LastDataRow()) return;
  g.InsertRow(r + 1);
  g.DuplicateRow(r, r + 1);
  g.AutoFit();
}

void TMGUserColEditorModel::DeleteCaseRow() {
  DeleteRow(grdMultiCaseGrid);
  grdMultiCaseGrid.AutoFit();
}

// Swaps the current row with its neighbor, which for cases changes their order. With data rows 1
// to 3, moving row 3 down gives 4 and is ignored. The selection follows the row, so repeated moves
// carry the same one along.
void TMGUserColEditorModel::MoveRow(TMarluxStringGrid& Grid, bool Up) {
  int r = Grid.Row(), other = r + (Up ? -1 : 1);
  if (r < Grid.FirstDataRow() || other < Grid.FirstDataRow() || other > Grid.LastDataRow()) return;
  Grid.ReplaceRows(r, other, true);
  Grid.SetRow(other);
}

void TMGUserColEditorModel::DeleteRow(TMarluxStringGrid& Grid) {
  int r = Grid.Row();
  if (r >= Grid.FirstDataRow() && r <= Grid.LastDataRow()) Grid.DeleteRow(r);
}

// ---- user input ---------------------------------------------------------------------------------

void TMGUserColEditorModel::FillUserInputTypes() {
  UserInputTypes = {{Term(4306), dtString},
                    {Term(8514), dtFloat},
                    {Term(2784), dtDate},
                    {Term(4307), dtTime},
                    {Term(5921), dtMultiSelection},
                    {Term(4308), dtPickList},
                    {TMGGlobalProcs::TranslateLang({532, 8571, 533}), dtBoolean},
                    {Term(5920), dtPic}};
  // Starts on text, which also hides the pick-list panel. UserInputTypeIndex is a position in this
  // list, so the list must be filled before any selection.
  SelectUserInputType(0);
}

// Index is used unchecked and must lie within UserInputTypes.
void TMGUserColEditorModel::SelectUserInputType(int Index) {
  UserInputTypeIndex = Index;
  TColDataType t = UserInputTypes[static_cast<size_t>(Index)].second;
  PickListPanelVisible = t == dtPickList || t == dtMultiSelection;
}

void TMGUserColEditorModel::BuildPickListGrid() {
  MakeSimpleGrid(grdUserInputPickList);
  grdUserInputPickList.AutoPopup = false;  // a list of choices offers no row actions
  grdUserInputPickList.AddCol("Col_Strings", Term(4383), 100, dtString, false, false);
}

// Joins the choices into one comma text. Trimming serves only the blank test; a kept choice
// retains its own spaces.
std::string TMGUserColEditorModel::PickListValues() const {
  TGridStrings values;
  const TMarluxStringGrid& g = grdUserInputPickList;
  // Blank rows (the grid keeps one) are no choice.
  for (int r = g.FirstDataRow(); r <= g.LastDataRow(); ++r)
    if (!Trimmed(g.GetCells(0, r)).empty()) values.Add(g.GetCells(0, r));
  return values.CommaText();
}

void TMGUserColEditorModel::LoadPickList(const std::string& CommaText) {
  TGridStrings values;
  values.SetCommaText(CommaText);
  TMarluxStringGrid& g = grdUserInputPickList;
  // At least one data row is kept so there is somewhere to type. With one fixed row, three values
  // give four rows and an empty list gives two.
  g.SetRowCount(g.FixedRows() + std::max(1, values.Count()));
  for (int i = 0; i < values.Count(); ++i) g.SetCells(0, g.FixedRows() + i, values.Strings(i));
}

void TMGUserColEditorModel::AddPickRow() {
  int r = grdUserInputPickList.AddRow();
  // Selecting the new row makes it the target of the delete and move buttons, which act on the
  // current row.
  grdUserInputPickList.SetRow(r);
}

}  // namespace quenda
