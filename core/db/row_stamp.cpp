#include "core/db/row_stamp.h"

#include <algorithm>
#include <cctype>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/dataset.h"
#include "core/db/sql_scan_p.h"

namespace quenda {

namespace {

bool PlainName(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char ch) {
    return std::isalnum(ch) || ch == '_';
  });
}

// The digest of one row: every column but the left-out ones, NULL told apart from a text.
// Empty for a table the database does not have.
std::string RowDigest(Tconnection& c, const TStampPart& part) {
  std::vector<std::string> left_out;
  for (const std::string& name : part.left_out) left_out.push_back(sqlscan::Lower(name));
  std::string columns;
  for (const std::string& name : StampColumns(c, part.table)) {
    if (std::find(left_out.begin(), left_out.end(), sqlscan::Lower(name)) != left_out.end()) continue;
    columns += (columns.empty() ? "quote(`" : ",quote(`") + name + "`)";
  }
  return columns.empty() ? std::string() : "md5(concat_ws(','," + columns + "))";
}

}  // namespace

std::vector<std::string> StampColumns(Tconnection& c, const std::string& table) {
  // A change of a table's columns outdates the list.
  TClientDataSet rows;
  c.OpenKept("select column_name from information_schema.columns where table_schema=database() and table_name=" +
                 SqlQuotedStr(sqlscan::Lower(table)) + " order by ordinal_position",
             {"alter table", "drop table", "create table"}, rows);
  std::vector<std::string> names;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    std::string name = rows.Fields(0).AsString();
    if (PlainName(name)) names.push_back(std::move(name));
  }
  return names;
}

namespace {

// The rows' count and the sum of 60 bits of each row's digest: any order, any row changed.
std::string RowsDigest(const std::string& digest) {
  return "concat(count(*),':',ifnull(sum(cast(conv(left(" + digest + ",15),16,10) as unsigned)),0))";
}

}  // namespace

std::string StampSql(Tconnection& c, const TStampPart& head, const std::vector<TStampPart>& rows, bool Locking) {
  std::string sql = "select concat_ws('|'," + RowDigest(c, head);
  for (const TStampPart& part : rows) {
    const std::string digest = RowDigest(c, part);
    if (digest.empty()) continue;
    sql += ",(select " + RowsDigest(digest) + " from " + part.table + " where " + part.where +
           (Locking ? " lock in share mode)" : ")");
  }
  return sql + ") from " + head.table + " h where " + head.where + (Locking ? " for update" : "");
}

std::string RowsStampSql(Tconnection& c, const TStampPart& rows, bool Locking) {
  return "select " + RowsDigest(RowDigest(c, rows)) + " from " + rows.table + " where " + rows.where +
         (Locking ? " for update" : "");
}

}  // namespace quenda
