// Columns whose cells come from other columns of the same row, and the search column.
//
// - TMarluxGridExpressionCol: a number from an arithmetic expression over column values (see
//   TMarluxGridExperObj for the syntax); read-only, dtFloat. Its cells follow every change of a
//   column the expression reads (the grid's change protocol asks it).
// - TMarluxGridBooleanExperCol: the same expression shown as a check mark (true above 0).
// - TMarluxGridMultiCaseCol: an ordered list of cases tested against one lookup column; the
//   first case that matches gives the cell its text or number, colours and icon.
// - TMarluxGridSearchCol: keeps beside each cell the id of a record found by a catalogue search
//   tag (the cell's named value "SearchID").
// - TMarluxGridStringBuilder: texts that refer to columns by title ({title}, as users see them)
//   or by name (<name>, as stored), and the conversions between the two.
// Nothing here raises: a missing column or a bad expression gives 0 or no match.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grid/control/grid_col.h"
#include "grid/control/grid_options.h"

namespace boost::json {
class object;
}

namespace quenda {

class TMarluxGridExperObj;

class TMarluxGridExpressionCol : public TMarluxGridCol {
 public:
  TMarluxGridExpressionCol(TMarluxStringGrid* Owner, int ACol);
  ~TMarluxGridExpressionCol() override;

  TMarluxGridExperObj* ExperObj() const override { return exper_.get(); }
  const std::string& Exper() const;
  void SetExper(const std::string& Value);
  virtual void SetRowValue(int Index, double Value);
  void RefreshRowValue(int ARow) override;
  // Every non-empty data row, inside one update that neither renumbers nor recalculates.
  void RefreshAllValues() override;

 private:
  std::unique_ptr<TMarluxGridExperObj> exper_;
};

class TMarluxGridBooleanExperCol : public TMarluxGridExpressionCol {
 public:
  TMarluxGridBooleanExperCol(TMarluxStringGrid* Owner, int ACol);
  void SetRowValue(int Index, double Value) override;
};

class TMarluxGridMultiCaseCol : public TMarluxGridExpressionCol {
 public:
  enum TCompareType {
    ctEqual,
    ctNotEqual,
    ctLargerEqual,
    ctLarger,
    ctSmallerEqual,
    ctSmaller,
    ctContain,
    ctNotContain,
    ctStrEqual
  };

  struct TColCase {
    std::string ExperStr;        // the value compared with, with <name> references
    std::string ResultExperStr;  // the result, with <name> references
    TColor BackColor = clDefault, FontColor = clDefault;
    TGridFontSize FontSize = fsNormal;
    TGridIconStatus IconStatus = isNone;
    TMarluxPNGSize IconSize = size16;
    TMarluxPNGIcon IconType = pngPlus;
    TCompareType CompareType = ctEqual;
    // "=", "<>", ">=", ">", "<=", "<", or "" for an exact text comparison.
    std::string CompareTypeChar() const;
    boost::json::object AsJSON() const;
    void SetAsJSON(const boost::json::object& Value);
  };

  TMarluxGridMultiCaseCol(TMarluxStringGrid* Owner, int ACol);
  ~TMarluxGridMultiCaseCol() override;

  // Only dtString and dtFloat give results.
  TColDataType ResultType = dtDefualt;
  TMarluxGridCol* LookupCol() const { return lookup_; }
  void SetLookupCol(TMarluxGridCol* Value);
  const std::vector<std::unique_ptr<TColCase>>& ColCases() const { return cases_; }
  // Appends a case; the columns its texts name become variables of the column.
  TColCase* AddCase(TCompareType CompareType, const std::string& ExperStr, TMarluxPNGIcon IconType,
                    TGridIconStatus IconStatus, TColor BackColor, const std::string& ValueExperStr);
  TColCase* AddCase(std::unique_ptr<TColCase> Case);
  void ClearCases() { cases_.clear(); }
  // {"ResultType", "LookupCol" (when set), "ColCasses": [cases]}.
  boost::json::object AsJSON() const;
  void SetAsJSON(const boost::json::object& Value);
  // Applies the first matching case to the row's cell, or clears the cell when none matches.
  void RefreshRowValue(int ARow) override;
  bool CaseMatches(const TColCase& Case, int ARow) const;

 private:
  TMarluxGridCol* lookup_ = nullptr;
  std::vector<std::unique_ptr<TColCase>> cases_;
};

class TMarluxGridSearchCol : public TMarluxGridCol {
 public:
  TMarluxGridSearchCol(TMarluxStringGrid* Owner, int ACol) : TMarluxGridCol(Owner, ACol) {}

  int SearchTag = 0;
  std::string KeyFieldName;  // the data-set field holding the record id

  // Adds a search column (dtString, visible, writable) of that width to the grid.
  static TMarluxGridSearchCol* AddSearchTagCol(TMarluxStringGrid& Grid, const std::string& Name,
                                               const std::string& Caption, int SearchTag, int DefWidth);
  int GetID(int ARow);
  void SetID(int ARow, int Value);
  std::string GetValueStr(int ARow) const;
  void SetValueStr(int ARow, const std::string& Value);

  bool GetIntValue(int ARow, int& Value) override;
  bool SetIntValue(int ARow, int& Value) override;
  void AfterFillFromDataSet(int ARow, TDataSet* DataSet) override;
  // A typed text is looked up through the program's search lookup; an emptied cell drops its id.
  void UserValueChanged(int ARow, const std::string& OldText, const std::string& NewText) override;
};

// The program's lookup behind search columns (unset: typed texts stay as they are). Found, Text
// and ID come in as false, "" and 0.
using TGridSearchColLookup = std::function<void(TMarluxStringGrid& Grid, int SearchTag, bool& Found, std::string& Text,
                                                int& ID, const std::string& SearchText)>;
TGridSearchColLookup& GridSearchColLookup();

class TMarluxGridStringBuilder {
 public:
  static std::string AddColTitleToString(const std::string& AStr, TMarluxGridCol* ACol);
  static std::string AddColNameToString(const std::string& AStr, TMarluxGridCol* ACol);
  // {title} -> <name>, and back; a reference no column answers to is removed.
  static std::string ConvertColTitleToName(TMarluxStringGrid& AGrid, const std::string& AStr);
  static std::string ConvertColNameToTitle(TMarluxStringGrid& AGrid, const std::string& AStr);
  // The columns of the <name> references, each once, in order of first appearance.
  static void AddColsFromString(TMarluxStringGrid& AGrid, const std::string& AStr, TMarluxGridColList& ColList);
  // Every <name> replaced by that column's value in the row (numbers as plain numbers).
  static std::string GetStringByRow(TMarluxStringGrid& AGrid, int ARow, const std::string& AStr);
  // A column name derived from free text (its MD5 digest in hexadecimal).
  static std::string GenerateColNameFromString(const std::string& AStr);
};

}  // namespace quenda
