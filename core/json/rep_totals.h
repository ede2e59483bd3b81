// Column sums of a report run and the callbacks through which report units take part in
// writing the result JSON. A report unit sets fieldname (and fieldcaption when the writer adds
// the total itself) and reads res after the run.
#pragma once

#include <boost/json/fwd.hpp>
#include <functional>
#include <string>
#include <vector>

#include "common/variant.h"

namespace quenda {

class TRepDataSet;
class TJsonHelper;
class TRepJsonEnv;

struct TRepTotal {
  std::string fieldname;
  std::string fieldcaption;
  int fieldindex = -1;
  double res = 0;
  std::string OnChangeField;       // when set, a row adds only when this field's value changes
  int OnChangeFieldIndex = -1;
  std::string OnChangeFieldVal;    // the change field's value on the previous counted row
  double OnChangeLastVal = 0;      // the value added for that row
  int ConditionFieldIndex = -1;
  std::string ConditionField;      // when set, only rows whose field has ConditionFieldVal count
  std::string ConditionFieldVal;
  int CalcType = 0;                // 0 or other: sum, 2 count, 3 average, 4 maximum, 5 minimum
  int counted = 0;                 // rows that took part (kept for averages, maxima and minima)
};
using TRepTotals = std::vector<TRepTotal>;

// Style callback: row number, column number, row count, column count, the column's field name,
// the cell's value and the result JSON (whose "DATA" already holds the row).
using TStyleJsonPro = std::function<void(int row, int col, int rowCount, int colCount, const std::string& field,
                                         const Variant& value, boost::json::object& json)>;
// Column callback of QryRepToJsonByQry: column index, field name, column count, result JSON.
using TColJsonPro = std::function<void(int col, const std::string& field, int colCount, boost::json::object& json)>;
// Totals callback: the totals array, the rows on the current row, the record number, the form.
using TTotalJsonPro = std::function<void(TRepTotals& totals, TRepDataSet& qry, int recNo, TJsonHelper* form)>;
// General callback: the rows on the current row, the rows before it, the result, the form, the env.
using TGeneralJsonPro = std::function<void(TRepDataSet& qry, int rowsBefore, boost::json::object& json,
                                           TJsonHelper* form, const TRepJsonEnv& env)>;

}  // namespace quenda
