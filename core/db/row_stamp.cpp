/*
 * Builds and reads a short digest of a document's rows in SQL, so the server does the hashing and
 * one value comes back. StampSql and RowsStampSql turn the wanted rows into a key and a function
 * that writes the SELECT; PreparedRead calls that function only when the session's cache has no
 * text for the key. The column lists behind the text sit in the same cache, and
 * StampColumnsChanged makes both go stale together.
 */
#include "core/db/row_stamp.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <functional>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/my_connection.h"
#include "core/db/query.h"
#include "core/db/sql_scan_p.h"

namespace quenda {

namespace {

// RowValues puts the names between backquotes unescaped, so a name passes only with letters,
// digits and underscores; an empty one fails. The unsigned char matters: isalnum is undefined for
// a negative char.
bool PlainName(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char ch) {
    return std::isalnum(ch) || ch == '_';
  });
}

// Moves when the program adds a column to a table: every session reads its columns again.
std::atomic<unsigned> columns_generation{0};

// Replaces the whole cache when the generation moved, not the columns alone: the stored texts were
// written from the old column lists.
TMyConnection::StampCache& Cache(Tconnection& c) {
  TMyConnection::StampCache& cache = c.get_my_connection()->Stamps();
  const unsigned now = columns_generation.load();
  if (cache.generation != now) cache = TMyConnection::StampCache{now};
  return cache;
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

// The rows' count and the sum of each row's checksum: any order, any row changed.
std::string RowsDigest(const std::string& values) {
  // The ifnull is for a part without rows, where sum gives NULL and would turn the whole concat
  // into NULL; it reads 0:0 instead. Two rows with checksums 5 and 7 read 2:12.
  return "concat(count(*),':',ifnull(sum(crc32(" + values + ")),0))";
}

std::string PartsDigests(Tconnection& c, const std::vector<TStampPart>& rows, bool Locking) {
  std::string sql;
  for (const TStampPart& part : rows) {
    const std::string values = RowValues(c, part);
    if (values.empty()) continue;
    sql += ",(select " + RowsDigest(values) + " from " + part.table + " where " + part.where +
           (Locking ? " lock in share mode)" : ")");
  }
  return sql;
}

// Holds what shapes the text apart from the id, which travels in a session variable. A locking
// read of table t under x=1 with column a left out gives L|t|x=1,a.
std::string PartsKey(const TStampPart& head, const std::vector<TStampPart>& rows, bool Locking) {
  std::string key = Locking ? "L" : "R";
  const auto add = [&key](const TStampPart& part) {
    key += "|" + part.table + "|" + part.where;
    for (const std::string& name : part.left_out) key += "," + name;
  };
  add(head);
  for (const TStampPart& part : rows) add(part);
  return key;
}

// The read of the stamp that `build` writes: prepared once a session under a name of its text,
// then run for `id`.
TStampRead PreparedRead(Tconnection& c, const std::string& key, int64_t id, const std::function<std::string()>& build) {
  const std::string at = c.database() + "|" + key;
  std::string text;
  if (auto& texts = Cache(c).texts; texts.contains(at)) text = texts[at];
  if (text.empty()) {
    text = build();
    Cache(c).texts[at] = text;
  }
  char name[40];
  // The name follows from the text: a text with a new column gets a new name and so a PREPARE of
  // its own, while an unchanged text finds its name in PreparedNames.
  std::snprintf(name, sizeof name, "quenda_stamp_%016zx", std::hash<std::string>{}(text));
  TStampRead read;
  if (!c.get_my_connection()->PreparedNames().contains(name))
    read.push_back(std::string("PREPARE ") + name + " FROM " + SqlQuotedStr(text));
  // Must come before EXECUTE, as the prepared conditions read the id from this variable.
  read.push_back(std::string("SET ") + kStampId + "=" + std::to_string(id));
  read.push_back(std::string("EXECUTE ") + name);
  return read;
}

}  // namespace

std::vector<std::string> StampColumns(Tconnection& c, const std::string& table) {
  const std::string key = c.database() + "." + sqlscan::Lower(table);
  if (auto& known = Cache(c).columns; known.contains(key)) return known[key];
  auto rows = c.CreateQuery();
  rows->SQL().Add("select column_name from information_schema.columns where table_schema=database() and table_name=" +
                  SqlQuotedStr(sqlscan::Lower(table)) + " order by ordinal_position");
  rows->Open();
  std::vector<std::string> names;
  for (; !rows->Eof(); rows->Next()) {
    std::string column = rows->Fields(0).AsString();
    if (PlainName(column)) names.push_back(std::move(column));
  }
  Cache(c).columns[key] = names;
  return names;
}

void StampColumnsChanged() { ++columns_generation; }

// A head with one part of two rows reads like <md5>|2:12. A missing head row gives no result row,
// while a part without rows still adds its 0:0.
TStampRead StampSql(Tconnection& c, const TStampPart& head, const std::vector<TStampPart>& rows, bool Locking,
                    int64_t id) {
  return PreparedRead(c, PartsKey(head, rows, Locking), id, [&] {
    return "select concat_ws('|',md5(" + RowValues(c, head) + ")" + PartsDigests(c, rows, Locking) + ") from " +
           head.table + " h where " + head.where + (Locking ? " for update" : "");
  });
}

// An aggregate without GROUP BY yields a row even when nothing matches, which is why this stamp is
// never empty. The table has no alias h here, so the conditions of the other parts cannot name
// h.X.
TStampRead RowsStampSql(Tconnection& c, const TStampPart& rows, const std::vector<TStampPart>& others, bool Locking,
                        int64_t id) {
  return PreparedRead(c, "rows" + PartsKey(rows, others, Locking), id, [&] {
    return "select concat_ws('|'," + RowsDigest(RowValues(c, rows)) + PartsDigests(c, others, Locking) + ") from " +
           rows.table + " where " + rows.where + (Locking ? " for update" : "");
  });
}

std::string ReadStamp(Tconnection& c, const TStampRead& read) {
  return FirstCellText(c.get_my_connection()->ExecuteBatchForResult(read));
}

}  // namespace quenda
