// TNumColsListModel: the expression variables of the user-column editor, without widgets. Every
// numeric and date column of the data grid gets a short variable name (A, B, ... Z, AA, ...), with
// kind names for its previous-row, maximum, minimum, sum and average values; a date column also
// gets day, month, year and day-count parts. Numeric input frames of the grid's form are further
// variables (BOX_A, ...). The model shows the variables' values on one row and translates an
// expression between the typed form (variable names) and the stored form (column names in double
// quotes, as the grid's expression columns read them).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "grid/control/grid_types.h"

namespace quenda {

class TNumColsListModel {
 public:
  enum TVarType { vtNormal, vtParentDate, vtDay, vtMonth, vtYear, vtCount };
  enum TDataColsType { dctCurrValue, dctPrivValue, dctMaxValue, dctMinValue, dctSumValue, dctAvgValue, dctTextBoxVal };
  static constexpr int kKinds = 6;  // the column kinds, dctCurrValue .. dctAvgValue

  struct TNumVar {
    std::string Name;
    double Value = 0;
  };
  struct TColVarRow {
    int OrginalIndex = -1;
    std::string ColTitle;
    TMarluxGridCol* ReleatedCol = nullptr;
    TVarType VarType = vtNormal;
    bool CircleRef = false;  // shown with the "CircleRef" style
    int ParentRow = -1;      // date parts: the row of their date column
    std::array<std::string, kKinds> Names;
    std::array<double, kKinds> Values{};
    // The column's name, with "#DAY", "#MONTH", "#YEAR" or "#COUNT" for the date parts.
    std::string GetReleatedColName() const;
  };
  // A numeric input frame of the data grid's form, as the widget layer finds it.
  struct TExternalElement {
    std::string Caption;
    std::string ComponentName;
    std::string ValueText;
  };
  struct TTextBoxRow {
    std::string TextBoxName, TextBoxNum, TextBoxValue;
    std::string ComponentName;  // of the related frame
  };

  TMarluxStringGrid* DataGrid = nullptr;
  TMarluxGridCol* EditingCol = nullptr;

  // A, B, ... Z, AA, AB, ... (Index from 0).
  static std::string VarName(int Index);
  // Lists the columns and the external elements; shows the current-value kind.
  void InitFrame(const std::vector<TExternalElement>& Elements = {});
  void FillNumVarValues(int PRow);
  std::string EncodeExper(const std::string& Exper) const { return Translate(Exper, true); }
  std::string DecodeExper(const std::string& Exper) const { return Translate(Exper, false); }
  TNumVar GetNumVar(int VarIndex, TDataColsType Index) const;

  const std::vector<TColVarRow>& Vars() const { return vars_; }
  const std::vector<TTextBoxRow>& Boxes() const { return boxes_; }
  int VarsCount() const { return static_cast<int>(vars_.size()); }
  int BoxesCount() const { return static_cast<int>(boxes_.size()); }
  int DefaultRowHeight = 22;
  bool GroupingVisible = false;

  TDataColsType DataColsType() const { return kind_; }
  void ShowKind(TDataColsType Kind) { kind_ = Kind; }
  // The variable name of that row in the kind shown ("" for none).
  std::string SelectedVar(int Row) const;

 private:
  void AddDateParts(int ParentRow);
  std::string Translate(const std::string& Exper, bool Encode) const;
  std::vector<TColVarRow> vars_;
  std::vector<TTextBoxRow> boxes_;
  TDataColsType kind_ = dctCurrValue;
};

// Stored token of a variable kind: "", "_PRE_", "_MAX_", "_MIN_", "_SUM_", "_AVG_".
const char* NumVarTokenPrefix(TNumColsListModel::TDataColsType Kind);
// Replaces every occurrence of Word that stands between word boundaries ([A-Za-z0-9_] on
// neither side).
std::string ReplaceWholeWord(const std::string& Text, const std::string& Word, const std::string& By);

}  // namespace quenda
