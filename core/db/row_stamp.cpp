#include "core/db/row_stamp.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_scan_p.h"

namespace quenda {

namespace {

bool PlainName(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char ch) {
    return std::isalnum(ch) || ch == '_';
  });
}

// The columns of one row but the left-out ones, as one JSON array (which tells NULL from a
// text and a number from its digits); empty for a table the database does not have.
std::string RowValues(Tconnection& c, const TStampPart& part) {
  std::vector<std::string> left_out;
  for (const std::string& name : part.left_out) left_out.push_back(sqlscan::Lower(name));
  std::string columns;
  for (const std::string& name : StampColumns(c, part.table)) {
    if (std::find(left_out.begin(), left_out.end(), sqlscan::Lower(name)) != left_out.end()) continue;
    columns += (columns.empty() ? "`" : ",`") + name + "`";
  }
  return columns.empty() ? std::string() : "json_array(" + columns + ")";
}

}  // namespace

std::vector<std::string> StampColumns(Tconnection& c, const std::string& table) {
  // Read once per database and table in the process: the columns change only with the
  // program's version (an upgrade adds them before any session saves).
  static std::mutex guard;
  static std::map<std::string, std::vector<std::string>> known;
  const std::string name = sqlscan::Lower(table);
  const std::string key = c.server() + ":" + std::to_string(c.Getport()) + "/" + c.database() + "." + name;
  {
    std::lock_guard lock(guard);
    if (auto found = known.find(key); found != known.end()) return found->second;
  }
  auto rows = c.CreateQuery();
  rows->SQL().Add("select column_name from information_schema.columns where table_schema=database() and table_name=" +
                  SqlQuotedStr(name) + " order by ordinal_position");
  rows->Open();
  std::vector<std::string> names;
  for (; !rows->Eof(); rows->Next()) {
    std::string column = rows->Fields(0).AsString();
    if (PlainName(column)) names.push_back(std::move(column));
  }
  std::lock_guard lock(guard);
  known.emplace(key, names);
  return names;
}

namespace {

// The rows' count and the sum of each row's checksum: any order, any row changed.
std::string RowsDigest(const std::string& values) {
  return "concat(count(*),':',ifnull(sum(crc32(" + values + ")),0))";
}

}  // namespace

std::string StampSql(Tconnection& c, const TStampPart& head, const std::vector<TStampPart>& rows, bool Locking) {
  std::string sql = "select concat_ws('|',md5(" + RowValues(c, head) + ")";
  for (const TStampPart& part : rows) {
    const std::string values = RowValues(c, part);
    if (values.empty()) continue;
    sql += ",(select " + RowsDigest(values) + " from " + part.table + " where " + part.where +
           (Locking ? " lock in share mode)" : ")");
  }
  return sql + ") from " + head.table + " h where " + head.where + (Locking ? " for update" : "");
}

std::string RowsStampSql(Tconnection& c, const TStampPart& rows, bool Locking) {
  return "select " + RowsDigest(RowValues(c, rows)) + " from " + rows.table + " where " + rows.where +
         (Locking ? " for update" : "");
}

}  // namespace quenda
