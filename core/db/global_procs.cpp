/*
 * Builds SQL text and runs it on a connection: an option lookup that fills in missing rows, walks
 * down tree tables, and an insert of one payment row. Both tree functions reduce the caller's text
 * to positive integers, share one walker that queries a level at a time, and join its result into
 * a comma list.
 */
#include "core/db/global_procs.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "common/comma_text.h"
#include "common/sql_text.h"
#include "common/variant.h"
#include "core/db/connection.h"
#include "core/db/db_error.h"
#include "core/db/identifier_p.h"
#include "core/db/query.h"

namespace quenda {
namespace {

std::string Join(const std::vector<int32_t>& ids, const std::string& quote = "") {
  std::string out;
  for (int32_t id : ids) {
    if (!out.empty()) out += ',';
    out += quote + std::to_string(id) + quote;
  }
  return out;
}

std::vector<int32_t> PositiveIds(const std::string& text) {
  std::vector<int32_t> ids;
  SplitToIntArray(text, ",", ids, true, true);
  std::erase_if(ids, [](int32_t id) { return id <= 0; });
  return ids;
}

// Walks down a tree table level by level; a row met twice (a cycle in the data) is kept once.
std::vector<int32_t> WithDescendants(Tconnection& c, std::vector<int32_t> ids, const std::string& table,
                                     const std::string& id_field, const std::string& father_field,
                                     const std::string& condition) {
  // These names go into the SQL as they are, so all three are checked before the first query runs.
  RequireIdentifier(table);
  RequireIdentifier(id_field);
  RequireIdentifier(father_field);
  // level holds just the ids found in the previous round, so the "in" list is never empty. With 1
  // listed, 2 and 3 below it and 4 below 3, the rounds ask for the children of 1, then of 2,3,
  // then of 4.
  for (std::vector<int32_t> level = ids; !level.empty();) {
    auto q = c.CreateQuery();
    // The parentheses keep an "or" inside condition from loosening the father test. A row that
    // condition drops also hides the rows below it, since its id never enters the next level.
    q->SQL().Add("select " + id_field + " from " + table + " where " + father_field + " in (" + Join(level) + ")" +
                 (condition.empty() ? "" : " and (" + condition + ")"));
    q->Open();
    level.clear();
    for (q->First(); !q->Eof(); q->Next()) {
      const int32_t id = q->Fields(0).AsInteger();
      // Without this skip a cycle would refill level in every round and the loop would not end.
      if (std::find(ids.begin(), ids.end(), id) != ids.end()) continue;
      ids.push_back(id);
      level.push_back(id);
    }
  }
  return ids;
}

}  // namespace

std::string GetCompanyOption(Tconnection& Connection, std::string Name, const std::string& Default) {
  std::transform(Name.begin(), Name.end(), Name.begin(), [](unsigned char ch) { return std::tolower(ch); });
  try {
    const std::string key = SqlQuotedStr(Name);
    Variant v = Connection.RunSelect("select OP_Value from company_options where op_var=" + key);
    if (!v.IsNull()) return v.ToString();
    // A null answer can mean no row or a row holding null. Only a missing row is inserted; a
    // stored null stays and reads as the default.
    if (!Connection.CheckIfQueryHaveResult({"select op_var from company_options where op_var=" + key}))
      Connection.RunCommand("insert into company_options (op_var, op_value) values (" + key + "," +
                            SqlQuotedStr(Default) + ")");
    return Default;
  } catch (const EDatabaseError&) {
    // A failed insert ends here too, so the caller still gets the default.
    return Default;
  }
}

std::string GetItemClassBranchIds(Tconnection& Connection, const std::string& Ids, const std::string& Table,
                                  const std::string& IdField, const std::string& FatherField) {
  std::vector<int32_t> ids = PositiveIds(Ids);
  if (ids.empty()) return "";
  return Join(WithDescendants(Connection, std::move(ids), Table, IdField, FatherField, ""));
}

std::string GetStoreBranchIds(Tconnection& Connection, const std::string& Ids, const std::string& Quote,
                              const std::string& ExtraCondition) {
  std::vector<int32_t> ids = PositiveIds(Ids);
  if (ids.empty()) return "";
  return Join(WithDescendants(Connection, std::move(ids), "Storage", "Storage_ID", "Storage_father_ID", ExtraCondition),
              Quote);
}

int64_t InsertBillPaymentRow(Tconnection& Connection, int64_t BillId, const TBillPaymentRow& Row) {
  // The word null goes in without quotes, so a zero date becomes SQL null and not text.
  const std::string expdate = Row.ExpDate.Value() == 0 ? "null" : SqlDateStr(Row.ExpDate);
  return Connection.ExecuteInsert(
      "insert bill_paymentsdet set bp_id=null ,bp_bill_id=" + std::to_string(BillId) + " ,bp_val=" +
      FloatToStr(Row.Val) + " ,bp_curid=" + std::to_string(Row.CurId) + " ,bp_cur_equal=" + FloatToStr(Row.CurEqual) +
      " ,bp_cardSn=" + SqlQuotedStr(Row.CardSn, true) + " ,bp_expdate=" + expdate +
      " ,bp_cardowner=" + SqlQuotedStr(Row.CardOwner, true) + " ,bp_type=" + std::to_string(Row.Type) +
      " ,bp_per=" + FloatToStr(Row.Per) + " ,bp_acc_id=" + std::to_string(Row.AccId) +
      " ,bp_limit=" + FloatToStr(Row.Limit) + " ;commit");
}

}  // namespace quenda
