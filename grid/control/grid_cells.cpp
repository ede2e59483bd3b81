// Typed access by column name, the commit of the current cell, the rule that decides whether
// it may be edited and the editor's text hooks. Every write goes through ChangeCell.
#include "common/text_util.h"
#include "grid/control/global_procs.h"
#include "grid/control/string_grid.h"

namespace quenda {

double TMarluxStringGrid::GetFloatCellA(const std::string& ColName, int ARow) const {
  return GetFloatCellDefA(ColName, ARow, 0);
}

void TMarluxStringGrid::SetFloatCellA(const std::string& ColName, int ARow, double Value) {
  if (TMarluxGridCell* cell = GetCellObjA(ColName, ARow)) cell->SetAsFloat(Value);
}

double TMarluxStringGrid::GetFloatCellDefA(const std::string& ColName, int ARow, double DefVal) const {
  int c = GetColIndex(ColName);
  return c < 0 ? 0 : GetFloatCellDef(c, ARow, DefVal);
}

// Gives the text to store and reports through Converted whether that text already has its stored
// form. With a DateToStr option set by the program the form is not known here, so Converted is
// false.
std::string TMarluxStringGrid::DateWriteText(TDateTime Value, bool& Converted) const {
  // The grid's own writing uses the separator its conversion puts in.
  Converted = !GridProgramOptions().DateToStr;
  return TMGGlobalProcs::DateToStr(Value);
}

void TMarluxStringGrid::SetDateCell(int ACol, int ARow, TDateTime Value) {
  bool converted = false;
  std::string text = DateWriteText(Value, converted);
  if (OnSetDateValue) {
    if (TMarluxGridCell* cell = GetCellObj(ACol, ARow)) OnSetDateValue(cell, text, text);
    // Once a hook is set the text may differ from what DateWriteText made, so WriteProgramText
    // must not take it as already converted.
    converted = false;
  }
  WriteProgramText(ACol, ARow, text, converted);
}

TDateTime TMarluxStringGrid::GetDateCellA(const std::string& ColName, int ARow) const {
  int c = GetColIndex(ColName);
  return c < 0 ? TDateTime(0) : GetDateCell(c, ARow);
}

void TMarluxStringGrid::SetDateCellA(const std::string& ColName, int ARow, TDateTime Value) {
  SetDateCell(GetColIndex(ColName), ARow, Value);
}

void TMarluxStringGrid::SetIntegerCell(int ACol, int ARow, int Value) {
  TMarluxGridCol* col = GetColObject(ACol);
  // SetIntValue is tried first and returns true when it has dealt with the write; the text path
  // below runs only when it declines.
  if (!col || col->SetIntValue(ARow, Value)) return;
  std::string text = std::to_string(Value);  // an integer column stores exactly this text
  WriteProgramText(ACol, ARow, text, true);
}

int TMarluxStringGrid::GetIntegerCellA(const std::string& ColName, int ARow) const {
  int c = GetColIndex(ColName);
  return c < 0 ? 0 : GetIntegerCell(c, ARow);
}

void TMarluxStringGrid::SetIntegerCellA(const std::string& ColName, int ARow, int Value) {
  SetIntegerCell(GetColIndex(ColName), ARow, Value);
}

void TMarluxStringGrid::SetBooleanCell(int ACol, int ARow, bool Value) {
  if (TMarluxGridCol* col = GetColObject(ACol))
    SetCells(ACol, ARow, Value ? col->BooleanTrueText : col->BooleanFalseText);
}

bool TMarluxStringGrid::GetBooleanCellA(const std::string& ColName, int ARow) const {
  int c = GetColIndex(ColName);
  return c >= 0 && GetBooleanCell(c, ARow);
}

void TMarluxStringGrid::SetBooleanCellA(const std::string& ColName, int ARow, bool Value) {
  SetBooleanCell(GetColIndex(ColName), ARow, Value);
}

std::string TMarluxStringGrid::GetDisplayCellA(const std::string& ColName, int ARow) const {
  int c = GetColIndex(ColName);
  return c < 0 ? std::string() : GetDisplayCell(c, ARow);
}

void TMarluxStringGrid::SetDisplayCell(int ACol, int ARow, const std::string& Value) {
  if (TMarluxGridCell* cell = GetCellObj(ACol, ARow)) cell->SetDisplayValue(Value);
}

// Sends the current cell's text through ChangeCell as a user edit. This is what turns the raw text
// that SetEditText stores during typing into an accepted value.
void TMarluxStringGrid::CommitCurrentCell() {
  TMarluxGridCol* col = GetColObject(col_);
  if (!col) return;
  std::string text = GetCells(col_, row_);
  bool editing = View && View->EditorMode();
  if (editing && (col->DataType() == dtInteger || col->DataType() == dtFloat)) {
    // A typed number is stored as "0" until it is committed: the editor holds what was typed.
    if (text == "0") text = View->EditorText();
    std::string computed;
    if (OnCalcExperCell) OnCalcExperCell(*this, col_, row_, text, computed);
    // A non-blank answer from the hook wins over the built-in arithmetic. If "2+3*4" was typed and
    // the hook gives nothing, the cell computes 14 and that text goes on to ChangeCell.
    if (!TrimView(computed).empty()) {
      text = computed;
    } else if (TMarluxGridCell* cell = GetCellObj(col_, row_)) {
      std::string result;
      cell->EvalExpressionText(text, result);
      text = result;
    }
  }
  ChangeCell(col_, row_, true, text);
}

void TMarluxStringGrid::UpdateCellEditable(int ACol, int ARow) {
  TMarluxGridCol* col = GetColObject(ACol);
  if (edit_mode_ == edReadonly) Options.Exclude(goEditing);
  // This comes after the read-only test on purpose: a user input column gets goEditing back even
  // in an edReadonly grid. In modes other than edCanEdited the rules below are not reached.
  if (col && col->IsUserInputColumn()) Options.Include(goEditing);
  if (!col || edit_mode_ != edCanEdited) return;
  bool editable = ACol != GroupNumCol && !col->ReadOnly && col->DataType() != dtBoolean &&
                  col->DataType() != dtMultiState && col->ShowPermisson;
  TMarluxGridRow* row = GetRowObject(ARow);
  if (row && row->ReadOnly) editable = false;
  // The hook is asked last and starts from the result of the rules above, so it can lock an
  // editable cell as well as open a locked one. It speaks of read-only, hence the two negations.
  if (OnSetCellReadOnly) {
    bool read_only = !editable;
    OnSetCellReadOnly(*this, ACol, ARow, read_only);
    editable = !read_only;
  }
  if (editable)
    Options.Include(goEditing);
  else
    Options.Exclude(goEditing);
}

// The editor shows the column's cover value for the stored text when there is one, and the stored
// text itself otherwise.
std::string TMarluxStringGrid::GetEditText(int ACol, int ARow) {
  const std::string& stored = GetCells(ACol, ARow);
  TMarluxGridCol* col = GetColObject(ACol);
  if (const std::string* shown = col ? col->CoverValue(stored) : nullptr) return *shown;
  return stored;
}

void TMarluxStringGrid::SetEditText(int ACol, int ARow, const std::string& Value) {
  bool editing = View && View->EditorMode();
  if (editing && Value != GetCells(ACol, ARow)) {
    // While the editor is open each change goes raw into the store, with no conversion or
    // ChangeCell; a half-typed number or date would not survive that. The raised counter marks the
    // write as coming from the editor.
    ++EditorUpdateCount;
    StoreWrite(ACol, ARow, Value);
    --EditorUpdateCount;
  }
  // Without an open editor the text is a finished user edit and takes the full path, unless
  // data_change_ is set.
  if (!editing && !data_change_) {
    std::string text = Value;
    ChangeCell(ACol, ARow, true, text);
  }
}

}  // namespace quenda
