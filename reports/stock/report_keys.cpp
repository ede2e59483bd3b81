// Small pieces the stock units share: the store rows of bill lines and their folded sums, key
// lists, the grouping list, saved-report lists and the unit split.
#include <algorithm>

#include <boost/json.hpp>

#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_control.h"
#include "masterdata/custom_fields/custom_field_report_forms.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_params.h"
#include "reports/framework/stock_filters.h"
#include "reports/framework/report_sql.h"
#include "stock/service/stor_functions.h"
#include "reports/stock/stock_reports_p.h"
#include "reports/stock/unit_split_p.h"
#include "session/base/session.h"

namespace quenda {

void AddLineStoresJoin(SqlLines& sql) {
  sql.Add("  INNER JOIN (select 1 as LineSide union all select 2) LineSides");
  sql.Add("    ON (LineSides.LineSide=1 or not (Bill_detail.Store_From_ID <=> Bill_detail.Store_TO_ID))");
  sql.Add("  INNER JOIN Storage ON (Storage.Storage_ID = if(LineSides.LineSide=1,Bill_detail.Store_From_ID,"
          "Bill_detail.Store_TO_ID))");
}

std::string TLineSums::Sum(const std::string& x, const std::string& skipIf) {
  return Column(skipIf.empty() ? "sum(" + x + ")" : "sum(if(" + skipIf + ",0," + x + "))");
}

std::string TLineSums::SumIf(const std::string& x, const std::string& condition) {
  return Column("sum(if(" + condition + "," + x + ",0))");
}

std::string TLineSums::Column(const std::string& sum) {
  const auto at = std::find(sums_.begin(), sums_.end(), sum);
  const std::string column = "LineSum" + std::to_string((at - sums_.begin()) + 1);
  if (at == sums_.end()) {
    sums_.push_back(sum);
    columns_.push_back("," + sum + " as " + column);
  }
  return column;
}

std::string KeyList(const char* head, const std::vector<std::pair<bool, std::string>>& keys) {
  std::string out;
  for (const auto& [on, key] : keys)
    if (on) out += (out.empty() ? head : ",") + key;
  return out;
}

bool GroupByChecked(const TReportParams& p, int value) {
  const TJsonControl* c = p.Control("ch_GroupBy");
  return c != nullptr && c->IsItemChecked(value);
}

std::string RtdParamsJson(std::initializer_list<std::array<const char*, 3>> rows) {
  boost::json::array items;
  for (const auto& r : rows) items.push_back({{"name", r[0]}, {"fname", r[1]}, {"value", r[2]}});
  return boost::json::serialize(boost::json::object{{"items", std::move(items)}});
}

void AddUnitSplitSelect(Tu_session& session, SqlLines& sql, const std::string& table, const std::string& balance,
                        const std::string& partition) {
  // The most units any item has: how many larger units a row may have to look back on.
  TQuery q(&session.Connection());
  q.SQL().Add("select ifnull(max(n),1) as n from (select count(*) as n from units group by ut_mat_id) c");
  q.Open();
  const int depth = std::max(1, q.FieldByName("n").AsInteger());
  // e1 is the next larger unit's size, e2 the one above it...: the rest is the balance taken
  // modulo each of them from the largest down.
  std::string rest = "(" + balance + "*ut_equal)";
  for (int j = depth - 1; j >= 1; --j) {
    const std::string e = "e" + std::to_string(j);
    rest = "if(" + e + " is null," + rest + "," + rest + "-floor(" + rest + "/" + e + ")*" + e + ")";
  }
  sql.Add("select " + rest + " as temp_curbal, w.* from (select " + table + ".*");
  for (int j = 1; j < depth; ++j)
    sql.Add(",lag(ut_equal," + std::to_string(j) + ") over (partition by " + partition + " order by ut_order desc) as e" +
            std::to_string(j));
  sql.Add("from " + table + ") w");
}

void AddItemSectionAndFieldColumns(Tu_session& session, boost::json::object& dest) {
  AddSectionColumns(session, dest, {"", 0, 1, true, 100});
  AddCustomFieldColumns(session, dest, kItemCard, "center", true, false);
}

}  // namespace quenda
