// The schema helpers of Tconnection: column, table, index and user checks and changes.
#include <algorithm>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/identifier_p.h"
#include "core/db/query.h"

namespace quenda {

namespace {

// Prefix IX_ gives IX_code for the field code and IX_M_code for the list code, name. Just the
// first field enters the name, so two lists that start with the same field share one.
std::string IndexName(const std::string& fields, const std::string& prefix) {
  size_t comma = fields.find(',');
  std::string first = fields.substr(0, comma);
  // Only blanks are trimmed. For a field of nothing but blanks the first erase empties it, and in
  // the second npos + 1 wraps to 0, which erases nothing more.
  first.erase(0, first.find_first_not_of(' '));
  first.erase(first.find_last_not_of(' ') + 1);
  return prefix + (comma == std::string::npos ? "" : "M_") + first;
}

}  // namespace

// The table name goes into the statement bare and so has to pass RequireIdentifier; the field name
// goes in as a quoted text. The methods below that call this first rely on it for the check of the
// table name and check only the field themselves.
bool Tconnection::CheckColumnIfExists(const std::string& FieldName, const std::string& TableName) {
  RequireIdentifier(TableName);
  TQuery q(this);
  q.OpenSql("SHOW COLUMNS FROM " + TableName + " like " + SqlQuotedStr(FieldName));
  return !q.IsEmpty();
}

// DataType is put into the statement as given, so it must be SQL from the program. The method does
// not itself call StampColumnsChanged or remake version triggers; for a table under a stamp or a
// version that is left to the caller.
bool Tconnection::Add_Column(const std::string& FieldName, const std::string& TableName, const std::string& DataType) {
  if (CheckColumnIfExists(FieldName, TableName)) return false;
  RequireIdentifier(FieldName);
  return RunCommand("alter table " + TableName + " add column " + FieldName + " " + DataType + ";COMMIT;");
}

// The two names serve only the existence test. AlterStatement runs as given, and nothing compares
// the table or column it changes with them; its closing semicolon comes from the second element.
bool Tconnection::alter_Column(const std::string& FieldName, const std::string& TableName,
                               const std::string& AlterStatement) {
  if (!CheckColumnIfExists(FieldName, TableName)) return false;
  return RunCommand(std::vector<std::string>{AlterStatement, ";COMMIT;"});
}

bool Tconnection::Drop_Column(const std::string& FieldName, const std::string& TableName) {
  if (!CheckColumnIfExists(FieldName, TableName)) return false;
  RequireIdentifier(FieldName);
  return RunCommand("alter table " + TableName + " Drop column " + FieldName + ";COMMIT;");
}

// A missing column is added whatever the two flags say. An existing one is touched only with
// AlterColumnIFExits, and EmptyFieldB4Alter has no effect without it.
void Tconnection::AddUpdateTbColumn(const std::string& FieldName, const std::string& TableName,
                                    const std::string& DataType, bool EmptyFieldB4Alter, bool AlterColumnIFExits) {
  bool exists = CheckColumnIfExists(FieldName, TableName);
  RequireIdentifier(FieldName);
  if (!exists) {
    RunCommand("alter table " + TableName + " add column " + FieldName + " " + DataType + ";COMMIT;");
    return;
  }
  if (!AlterColumnIFExits) return;
  // Clears the column in every row, so that old values which do not fit the new type cannot get in
  // the way of the MODIFY. The values are lost, and the column has to accept NULL.
  if (EmptyFieldB4Alter) RunCommand("update " + TableName + " set " + FieldName + " = null ;commit;");
  RunCommand("alter table " + TableName + " MODIFY column " + FieldName + " " + DataType + ";COMMIT;");
}

// Without ADbName the server looks in the connection's current database. The table name is a
// quoted text here, so only the database name needs the identifier check.
bool Tconnection::CheckTableIfExists(const std::string& tbname, const std::string& ADbName) {
  if (!ADbName.empty()) RequireIdentifier(ADbName);
  std::string sql = "show tables " + (ADbName.empty() ? std::string() : " from " + ADbName) + " like " +
                    SqlQuotedStr(tbname);
  return !RunSelect(sql, "").ToString().empty();
}

// EXISTS gives one row of 0 or 1 in either case. The test is on the user name alone, so an account
// of that name on any host counts, and the connection needs the right to read mysql.user.
bool Tconnection::CheckUserIfExists(const std::string& AUser) {
  return RunSelect("SELECT EXISTS(SELECT 1 FROM mysql.user WHERE user =" + SqlQuotedStr(AUser) + " )", 0).ToInt64() ==
         1;
}

bool Tconnection::CheckIfQueryHaveResult(const std::vector<std::string>& lines) {
  SqlLines sql;
  for (const auto& l : lines) sql.Add(l);
  TQuery q(this);
  q.OpenSql(sql.Text());
  return !q.IsEmpty();
}

namespace {

// Whether the index exists; raises for a missing table.
bool IndexExists(Tconnection& c, const std::string& table, const std::string& name) {
  // Both names must have been checked by the caller, as the table goes in bare. SHOW INDEX gives a
  // row for each column of an index, so only empty or not empty has a meaning here.
  TQuery q(&c);
  q.SQL().Add("show index  from " + table + " where Key_name=" + SqlQuotedStr(name));
  q.Open();
  return !q.IsEmpty();
}

}  // namespace

// The name is checked after it is put together, because the prefix in it comes from the caller.
// Existence goes by that name: an index with the same name over other columns also answers false
// and stays as it is.
bool Tconnection::AddIndex(const std::string& TblName, const std::string& FieldsName, const std::string& IndexPrifex,
                           bool AIsUnique) {
  RequireIdentifier(TblName);
  RequireColumnList(FieldsName);
  std::string name = IndexName(FieldsName, IndexPrifex);
  RequireIdentifier(name);
  if (IndexExists(*this, TblName, name)) return false;
  return RunCommand("ALTER TABLE  " + TblName + "  ADD " + (AIsUnique ? "unique" : "") + " INDEX " + name + " (" +
                    FieldsName + ");");
}

// Takes its name from IndexName just as AddIndex does, so a plain and a full-text index that start
// with the same field need different prefixes; otherwise the second is taken for the first and not
// made.
bool Tconnection::AddFullTextIndex(const std::string& TblName, const std::string& FieldsName,
                                   const std::string& IndexPrifex) {
  RequireIdentifier(TblName);
  RequireColumnList(FieldsName);
  std::string name = IndexName(FieldsName, IndexPrifex);
  RequireIdentifier(name);
  if (IndexExists(*this, TblName, name)) return false;
  return RunCommand("ALTER TABLE  " + TblName + "  ADD FULLTEXT INDEX " + name + " (" + FieldsName + ");");
}

// Works out the name again, so it needs the prefix and the first field given when the index was
// added, and a list where a list was given: code alone looks for a name without M_.
bool Tconnection::DropIndex(const std::string& TblName, const std::string& FieldsName, const std::string& IndexPrifex) {
  RequireIdentifier(TblName);
  RequireColumnList(FieldsName);
  std::string name = IndexName(FieldsName, IndexPrifex);
  RequireIdentifier(name);
  if (!IndexExists(*this, TblName, name)) return false;
  return RunCommand("DROP INDEX " + name + " ON " + TblName + "; ");
}

bool Tconnection::DropTableIfExists(const std::string& tbname, const std::string& ADbName) {
  RequireIdentifier(tbname);
  if (!ADbName.empty()) RequireIdentifier(ADbName);
  return RunCommand("drop table if exists " + (ADbName.empty() ? std::string() : ADbName + ".") + tbname);
}

int Tconnection::Get_Column_length(const std::string& FieldName, const std::string& TableName) {
  return static_cast<int>(
      RunSelect("select CHARACTER_MAXIMUM_LENGTH from information_schema.columns  where table_schema = DATABASE() "
                "AND table_name = " +
                    SqlQuotedStr(TableName) + " AND" + " COLUMN_NAME = " + SqlQuotedStr(FieldName),
                0)
          .ToInt64());
}

// The server's full type text, such as varchar(50), and not the bare type name; empty for a column
// the table does not have.
std::string Tconnection::GetColumnType(const std::string& FieldName, const std::string& TableName) {
  RequireIdentifier(TableName);
  TQuery q(this);
  q.OpenSql("SHOW COLUMNS FROM " + TableName + " like " + SqlQuotedStr(FieldName));
  if (q.IsEmpty()) return "";
  q.First();
  return q.FieldByName("type").AsString();
}

// Only returns the statement and runs nothing. The character set also forms the collation's name,
// utf8mb4 giving utf8mb4_general_ci, so it must be one that has a _general_ci collation.
std::string Tconnection::GetCreateDataBase(const std::string& ADbName) const {
  RequireIdentifier(ADbName);
  return "create database IF not EXISTS " + ADbName + " CHARACTER SET " + Charset() + " COLLATE " + Charset() +
         "_general_ci;";
}

// Works in a fixed order: collect the names, drop the triggers, make sure none is left, then drop
// the database. The lists have to be read first, since a drop that fails halfway may already have
// removed tables the clean-up needs to know. False means there is no such database.
bool Tconnection::DropDatabase(const std::string& ADbName, const std::vector<std::string>& AlsoTriggers,
                               const std::vector<std::string>& AlsoTables) {
  const std::string db = SqlBackquoted(ADbName);
  const std::string named = SqlQuotedStr(ADbName);
  TQuery q(this);
  q.OpenSql("select schema_name from information_schema.schemata where schema_name=" + named);
  if (q.IsEmpty()) return false;
  const std::string live = "select trigger_name from information_schema.triggers where trigger_schema=" + named;
  // The tables that have triggers, then every other: a trigger whose making failed leaves the
  // server's copy of its table's trigger file although the table has no trigger.
  std::vector<std::string> tables;
  q.OpenSql("select distinct event_object_table from information_schema.triggers where trigger_schema=" + named);
  for (q.First(); !q.Eof(); q.Next()) tables.push_back(q.Fields(0).AsString());
  // Marks the end of the first group. The second query names each table once, so a repeat can only
  // lie in that group and the search stops there. Its bounds are taken anew for each row because
  // push_back may move the vector.
  const size_t with_triggers = tables.size();
  q.OpenSql("select table_name from information_schema.tables where table_type='BASE TABLE' and table_schema=" +
            named);
  for (q.First(); !q.Eof(); q.Next())
    if (const std::string t = q.Fields(0).AsString();
        std::find(tables.begin(), tables.begin() + with_triggers, t) == tables.begin() + with_triggers)
      tables.push_back(t);
  for (const std::string& t : AlsoTables)
    if (std::find(tables.begin(), tables.end(), t) == tables.end()) tables.push_back(t);
  q.OpenSql(live);
  // A trigger may be both in AlsoTriggers and in the live list; IF EXISTS lets the second drop
  // pass.
  std::vector<std::string> names = AlsoTriggers;
  for (q.First(); !q.Eof(); q.Next()) names.push_back(q.Fields(0).AsString());
  // In pieces of one round trip each: a piece that fails stops only itself.
  constexpr size_t kPiece = 40;
  // With 95 names the pieces hold 40, 40 and 15; the min keeps the last one inside the list.
  for (size_t at = 0; at < names.size(); at += kPiece) {
    std::string piece;
    for (size_t i = at; i < std::min(names.size(), at + kPiece); ++i)
      piece += "DROP TRIGGER IF EXISTS " + db + "." + SqlBackquoted(names[i]) + ";\n";
    RunCommand(piece);
  }
  // The answers of RunCommand above are not looked at, so this second query is what notices a
  // failed piece, and it stops the work while the tables are still there.
  q.OpenSql(live);
  if (!q.IsEmpty()) throw EDatabaseError(0, "the triggers of " + ADbName + " could not all be dropped");
  // The server sometimes leaves the copy it keeps of a table's trigger file while it changes it
  // ("<table>.TRG-"), which no drop removes; the second trigger made on a table of that name
  // replaces and removes it. The tables go with their triggers, and the drop runs again; a few
  // rounds, as the clean-up's own trigger changes may leave such a copy too.
  for (int round = 0;; ++round) {
    try {
      execute_script("DROP DATABASE IF EXISTS " + db);
      break;
    } catch (const EDatabaseError& e) {
      // Only the error about a directory that is not empty is worth another round; others go
      // straight to the caller. Rounds 0 to 3 make four attempts at the drop with three clean-ups
      // between them.
      if (e.ErrorCode() != kDropDirectoryNotEmpty || round == 3) throw;
    }
    for (const std::string& table : tables) {
      const std::string t = db + "." + SqlBackquoted(table);
      RunCommand("CREATE TABLE IF NOT EXISTS " + t + " (quenda_clean int);\n"
                 "CREATE TRIGGER " + db + ".quenda_clean_a AFTER INSERT ON " + t + " FOR EACH ROW SET @quenda_clean=1;\n"
                 "CREATE TRIGGER " + db + ".quenda_clean_b AFTER UPDATE ON " + t + " FOR EACH ROW SET @quenda_clean=1;\n"
                 "DROP TABLE " + t);
    }
  }
  return true;
}

// Discards what the caller's list held. Views are left out, as only base tables are asked for.
void Tconnection::GetTablesList(std::vector<std::string>& AList) {
  AList.clear();
  TQuery q(this);
  q.OpenSql(
      "select table_name from information_schema.tables where table_schema = DATABASE() and Table_Type='BASE TABLE' "
      "order by table_name");
  for (q.First(); !q.Eof(); q.Next()) AList.push_back(q.Fields(0).AsString());
}

}  // namespace quenda
