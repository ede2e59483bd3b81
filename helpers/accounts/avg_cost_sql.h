// The select items of the actual average cost of items from their stock balance rows
// (mat_balancing): the cost of each row weighted by its quantity (a quantity of 0 or less
// weighs 1), converted from the cost currency into a wanted one. Every statement that prices
// items at their average cost writes it through here, so the formula lives once.
#pragma once

#include <string>

namespace quenda {

class SqlLines;

struct AvgCostFields {
  std::string CurIdFld = "1";     // the cost currency: a column or the literal "1"
  std::string CurEqualFld = "1";  // its rate
  bool AddAs = true;              // name the average `Alias`
  bool AddBalance = false;        // also the stock quantity, as "mbal"
  std::string Alias;
  bool AddStore = false;          // also the store of the row, as "strid"
  int Decimals = 0;
  bool AddComma = false;          // a leading comma
  double WantedEqual = 1;
  int WantedCurId = 1;
};

// Adds the items to `sql` and answers the average cost item as written.
std::string AddAvgCostFieldsToSql(const AvgCostFields& f, SqlLines& sql);

}  // namespace quenda
