/*
 * Generates and installs the triggers that keep one version number per stored document, and writes
 * the query that reads it. VersionTriggerSql only asks the server for column lists and returns
 * text; CreateVersionTriggers runs that text and then fills in absent version rows. The head's
 * triggers create, move and delete the version row, while those of the parts can only move one
 * that exists. VersionStampSql joins head and version row, so its answer depends on both.
 */
#include "core/db/row_version.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/my_connection.h"
#include "core/db/query.h"
#include "core/db/sql_scan_p.h"

namespace quenda {

namespace {

std::string Lower(std::string s) { return sqlscan::Lower(s); }

// Continues after the inserted text, so a replacement that contains `from` is not replaced again.
// `from` must not be empty, as an empty text is found at every position.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
  return text;
}

// Read afresh, not from the session's cache: the triggers are made right after a column is
// added, by whatever session added it.
std::vector<std::string> ServerColumns(Tconnection& c, const std::string& table) {
  auto rows = c.CreateQuery();
  rows->SQL().Add("select column_name from information_schema.columns where table_schema=database() and table_name=" +
                  SqlQuotedStr(Lower(table)) + " order by ordinal_position");
  rows->Open();
  std::vector<std::string> names;
  for (; !rows->Eof(); rows->Next()) names.push_back(rows->Fields(0).AsString());
  return names;
}

// True when the update changed none of the columns the version covers.
std::string Unchanged(const std::vector<std::string>& columns, const std::vector<std::string>& left_out) {
  // The <=> operator treats two NULLs as equal and never yields NULL itself, so the NOT that the
  // triggers put around this list is a plain true or false; with = a column going from NULL to 5
  // would go unnoticed. The result is empty when every column is left out.
  std::string sql;
  for (const std::string& name : columns) {
    if (std::any_of(left_out.begin(), left_out.end(), [&](const std::string& l) { return Lower(l) == Lower(name); }))
      continue;
    // A backquote would end the quoted name early. The throw comes while the text is still being
    // built, before CreateVersionTriggers has dropped or made a trigger.
    if (name.find('`') != std::string::npos) throw std::invalid_argument("column name: " + name);
    sql += (sql.empty() ? "" : " AND ") + std::string("NEW.`") + name + "`<=>OLD.`" + name + "`";
  }
  return sql;
}

// Document 3 and table Bill_Lines give quenda_ver3_bill_lines_upd. The number lets two documents
// share a table; within one document a table can appear only once, as a second entry would get the
// same names and its drop would remove the first one's triggers.
std::string TriggerName(const TVersionedDocument& doc, const std::string& table, const char* event) {
  return "quenda_ver" + std::to_string(doc.doc) + "_" + Lower(table) + "_" + event;
}

constexpr const char* kUpsert = "INSERT INTO doc_versions (dv_doc,dv_id,dv_ver) ";

// Takes effect when the insert meets an existing row under a unique key: that row gets a fresh
// number rather than an error.
constexpr const char* kMove = " ON DUPLICATE KEY UPDATE dv_ver=uuid_short()";

// The version rows of the documents a part's row names, as ROW is its NEW or its OLD.
std::string Names(const TVersionPart& part, const std::string& row) {
  // Both pairs of parentheses count, since a condition may hold an OR and the update trigger joins
  // two of these with OR. Key bill and condition ROW.k=1 OR ROW.k=2 give (v.dv_id=NEW.bill AND
  // (NEW.k=1 OR NEW.k=2)).
  std::string sql = "v.dv_id=" + row + "." + part.key;
  if (!part.condition.empty()) sql += " AND (" + Replace(part.condition, "ROW.", row + ".") + ")";
  return "(" + sql + ")";
}

void AddTrigger(std::vector<std::string>& sql, const std::string& name, const char* timing_event,
                const std::string& table, const std::string& body) {
  sql.push_back("DROP TRIGGER IF EXISTS " + name);
  sql.push_back("CREATE TRIGGER " + name + " " + timing_event + " ON " + Lower(table) + " FOR EACH ROW " + body);
}

}  // namespace

std::vector<std::string> VersionTriggerSql(Tconnection& c, const TVersionedDocument& doc,
                                           const std::string& only_table) {
  std::vector<std::string> sql;
  const auto wanted = [&](const std::string& table) { return only_table.empty() || Lower(only_table) == Lower(table); };
  // Settled from the description alone, so a table that is no part of this document costs no
  // query.
  if (!wanted(doc.head) && std::none_of(doc.parts.begin(), doc.parts.end(),
                                        [&](const TVersionPart& part) { return wanted(part.table); }))
    return sql;
  if (!c.CheckTableIfExists("doc_versions")) return sql;
  const std::string d = std::to_string(doc.doc);
  if (wanted(doc.head)) {
    const std::vector<std::string> columns = ServerColumns(c, doc.head);
    if (!columns.empty()) {
      AddTrigger(sql, TriggerName(doc, doc.head, "ins"), "AFTER INSERT", doc.head,
                 std::string(kUpsert) + "VALUES (" + d + ",NEW." + doc.id + ",uuid_short())" + kMove);
      const std::string unchanged = Unchanged(columns, doc.head_left_out);
      if (!unchanged.empty())
        AddTrigger(sql, TriggerName(doc, doc.head, "upd"), "AFTER UPDATE", doc.head,
                   "UPDATE doc_versions SET dv_ver=uuid_short() WHERE dv_doc=" + d + " AND dv_id=NEW." + doc.id +
                       " AND NOT (" + unchanged + ")");
      AddTrigger(sql, TriggerName(doc, doc.head, "del"), "AFTER DELETE", doc.head,
                 "DELETE FROM doc_versions WHERE dv_doc=" + d + " AND dv_id=OLD." + doc.id);
    }
  }
  // A plain update of the version row (every stored document has one): no insert attempt, and
  // nothing at all for a row that names no stored document.
  for (const TVersionPart& part : doc.parts) {
    if (!wanted(part.table)) continue;
    const std::vector<std::string> columns = ServerColumns(c, part.table);
    if (columns.empty()) continue;
    const std::string update = "UPDATE doc_versions v SET v.dv_ver=uuid_short() WHERE v.dv_doc=" + d + " AND ";
    AddTrigger(sql, TriggerName(doc, part.table, "ins"), "AFTER INSERT", part.table,
               update + Names(part, "NEW"));
    const std::string unchanged = Unchanged(columns, part.left_out);
    // A line moved from document 5 to document 8 has 5 in OLD and 8 in NEW, and both versions must
    // move. OLD also catches a row that stops meeting the condition.
    if (!unchanged.empty())
      AddTrigger(sql, TriggerName(doc, part.table, "upd"), "AFTER UPDATE", part.table,
                 update + "(" + Names(part, "NEW") + " OR " + Names(part, "OLD") + ") AND NOT (" + unchanged +
                     ")");
    AddTrigger(sql, TriggerName(doc, part.table, "del"), "AFTER DELETE", part.table,
               update + Names(part, "OLD"));
  }
  return sql;
}

// Built without asking the server, so it can name triggers that do not exist. A head and two parts
// give nine names.
std::vector<std::string> VersionTriggerNames(const TVersionedDocument& doc) {
  std::vector<std::string> names;
  std::vector<std::string> tables{doc.head};
  for (const TVersionPart& part : doc.parts) tables.push_back(part.table);
  for (const std::string& table : tables)
    for (const char* event : {"ins", "upd", "del"}) names.push_back(TriggerName(doc, table, event));
  return names;
}

// CREATE and DROP TRIGGER commit implicitly in MySQL, so a call ends a transaction that is open on
// the connection. An error partway leaves the triggers made so far in place.
void CreateVersionTriggers(Tconnection& c, const TVersionedDocument& doc, const std::string& only_table) {
  const std::vector<std::string> statements = VersionTriggerSql(c, doc, only_table);
  // The triggers come before the fill-in of rows, so a document stored between the two steps gets
  // its row from the insert trigger. INSERT IGNORE leaves existing versions alone, and stamps
  // already loaded stay comparable.
  for (const std::string& statement : statements) c.execute_script(statement);
  // Made whole (after an upgrade or a restore): a document stored while no trigger ran gets its
  // row, which the triggers only update.
  if (only_table.empty() && !statements.empty())
    c.execute_script("INSERT IGNORE INTO doc_versions (dv_doc,dv_id,dv_ver) SELECT " + std::to_string(doc.doc) + "," +
                     doc.id + ",uuid_short() FROM " + Lower(doc.head));
}

std::string ReadStamp(Tconnection& c, const TStampRead& read) {
  return FirstCellText(c.get_my_connection()->ExecuteBatchForResult(read));
}

// The left join tells two cases apart: a head without a version row reads 0, and a missing head
// gives no row at all.
TStampRead VersionStampSql(const TVersionedDocument& doc, int64_t id, bool Locking) {
  return {"select ifnull(v.dv_ver,0) from " + Lower(doc.head) + " h left join doc_versions v on v.dv_doc=" +
          std::to_string(doc.doc) + " and v.dv_id=h." + doc.id + " where h." + doc.id + "=" + std::to_string(id) +
          (Locking ? " for update" : "")};
}

}  // namespace quenda
