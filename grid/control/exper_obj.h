// TMarluxGridExperObj: an arithmetic expression over the columns of one row, used by legends,
// the columns' sum conditions and the calculated columns. A column is referenced by its name
// in double quotes (a backquote may stand for the quote); a prefix "_PRE_" reads the previous
// visible row, "_MIN_", "_MAX_", "_SUM_" and "_AVG_" the column's figures, and a suffix "#DAY",
// "#MONTH", "#YEAR" or "#COUNT" a part of a date column; "_BOX_" and a name the captioned input
// frame of that name on the grid's parent form, whose changes recalculate the owning column.
// IF(x, y, z) gives y when x is 1.
// Evaluation never raises: a missing column, a malformed text or an error gives 0.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "grid/control/grid_object.h"
#include "grid/control/grid_options.h"

namespace quenda {

class Expression;
class TGridInputBox;

enum TExperStatus { esOk, esMissingColumn };

class TMarluxGridExperObj : public TMarluxGridObject {
 public:
  explicit TMarluxGridExperObj(TMarluxStringGrid* Owner);
  ~TMarluxGridExperObj() override;

  const std::string& Exper() const { return exper_; }
  void SetExper(const std::string& Value);
  double CalcExper(int ARow) const;
  TMarluxGridColList& VarCols() { return vars_; }
  const TMarluxGridColList& VarCols() const { return vars_; }
  TExperStatus ExperStatus() const { return status_; }
  bool HasAggValues() const { return has_agg_; }
  bool HasDateValues() const { return has_date_; }
  // The column that owns the expression (a calculated column), none for legends.
  TMarluxGridCol* ReleatedExperCol = nullptr;
  const std::vector<std::shared_ptr<TGridInputBox>>& TextBoxes() const { return boxes_; }

 private:
  void ReleaseTextBoxes();
  std::vector<std::shared_ptr<TGridInputBox>> boxes_;
  std::string exper_;
  TMarluxGridColList vars_;
  bool has_agg_ = false;
  bool has_date_ = false;
  TExperStatus status_ = esOk;
  std::unique_ptr<Expression> compiled_;
};

}  // namespace quenda
