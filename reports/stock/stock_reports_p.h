// What the stock report units share.
#pragma once

#include <boost/json/fwd.hpp>
#include <array>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "reports/framework/report_unit.h"

namespace quenda {

// The custom-field card of items.
inline constexpr int kItemCard = 0;

class SqlLines;
class TReportForm;
class TReportParams;
struct TStockFilterNames;

// "(" the items that bill lines moved in the store or its sub-stores ")", within the session's
// branches and the user's items (the level is the caller's); a list that matches no item when
// none moved there.
std::string StoreMovedItems(Tu_session& session, int store);

// The names of the item and store lookups in the forms that call them "Fram_Mat" and
// "Fram_Store".
const TStockFilterNames& FramFilterNames();
// The first page of those forms: the item lookup, the class lookup and the store lookup.
void AddFramItemClassStore(TReportForm& f);

// The user's visible classes and items, on the item table's usual columns.
void AddVisibleItemConditions(Tu_session& session, SqlLines& sql);

// The select items of a bill line's store row and bill: store name, bill id and date, bill-type
// name.
void AddLineStoreBillColumns(const Tu_session& session, SqlLines& sql);

// Items of chosen classes (sales and serial units): "(" the items of the classes and their
// sub-classes ")" ready for "in"; "" without classes.
std::string ClassItemList(Tu_session& session, const std::string& classes);

// The item columns of a report grouped by item: one "Mat_Col" n per item section (captioned
// with its name), then the item card's custom fields (hidden until shown).
void AddItemSectionAndFieldColumns(Tu_session& session, boost::json::object& dest);

// Joins "Storage" to the bill_detail rows joined before it (bill lines, or lines folded per their
// two stores): a row per store the line leaves and a row per store it enters, a line that stays
// in one store once. The same rows as a join on
// "Store_From_ID = Storage_ID OR Store_TO_ID = Storage_ID", which matches every line with every store.
void AddLineStoresJoin(SqlLines& sql);

// The sums a stock unit folds first per group of bill lines sharing their keys and their two
// stores, so that the expensive per-line work runs once per line; the store rows (see
// AddLineStoresJoin) then pick the folded sum of their side. Sum answers the folded column of
// sum(x), or of the lines where `skipIf` does not hold; one column serves every caller of the
// same sum.
class TLineSums {
 public:
  std::string Sum(const std::string& x, const std::string& skipIf = "");
  // The folded column of the sum of x over the lines where `condition` holds.
  std::string SumIf(const std::string& x, const std::string& condition);
  // ",sum(...) as <column>" per folded sum, for the folding SELECT.
  const std::vector<std::string>& Columns() const { return columns_; }

 private:
  std::string Column(const std::string& sum);
  std::vector<std::string> sums_, columns_;
};

// "head a,b" of the keys that are on ("group by ", "order by "); "" without any.
std::string KeyList(const char* head, const std::vector<std::pair<bool, std::string>>& keys);
// Whether the grouping list "ch_GroupBy" has the value checked.
bool GroupByChecked(const TReportParams& p, int value);
// The saved-report list {"items":[{"name","fname","value"}...]} of the rows.
std::string RtdParamsJson(std::initializer_list<std::array<const char*, 3>> rows);

}  // namespace quenda
