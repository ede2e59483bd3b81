/*
 * Reads and writes options in the database under four kinds of key: a name, a computer with a
 * control id, a user with a control id, and a pocket option code. Named options and user reads go
 * through stored procedures, the rest through direct SQL. The _Account methods work on the
 * connection they are given, and their shorter counterparts fill in the company connection and,
 * for computer options, the session's computer. Writers of computer, user and pocket options first
 * look for a row and then update or insert.
 */
#include <algorithm>
#include <cctype>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/field.h"
#include "core/db/query.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/sql_names.h"
#include "session/base/user.h"

namespace quenda {
namespace {

// A database name reaches SQL only as a plain identifier in backquotes.
std::string DatabasePrefix(const std::string& database) {
  // An empty name gives no prefix, so the statement works in the connection's current database;
  // "acc" gives "`acc`.".
  if (database.empty()) return "";
  return QuotedName(database) + ".";
}

// Text values joined into the statements here go through this function, which adds the quotes
// itself; callers must not add their own.
std::string Quoted(const std::string& text) { return SqlQuotedStr(text, true); }

// What the write operations read when no row exists.
const std::string kNotFound = "-987654321";

// Shared by the lookup and the update, so that both address the same row.
std::string ComputerWhere(int Control_ID, const std::string& computer) {
  return " CONTROL_ID=" + std::to_string(Control_ID) + " AND UPPER(COMPUTER_NAME)=" + Quoted(computer);
}

}  // namespace

std::string TDC_Options::GetOption_Account(const std::string& FieldKey, const std::string& DefaultValue,
                                           Tconnection& Connection, const std::string& tbname,
                                           const std::string& ADatabase) {
  // The procedure hands its result back in the session variable @res. Setting it to null first
  // keeps a value from an earlier call on this connection from being returned, and the call and
  // the select must run on the same connection.
  const std::string sql = "set @res=null;call " + DatabasePrefix(ADatabase) + "acc_GetOption( " + Quoted(FieldKey) +
                          "," + Quoted(DefaultValue) + "," + Quoted(tbname) + "," + "@res);" + " select @res;";
  return Connection.RunSelect(sql, Variant(std::string())).ToString();
}

// Only stores the value; the check before it and the previous-year link after it belong to
// SaveOption.
void TDC_Options::SaveOption_account(Tconnection& Connection, const std::string& FieldKey,
                                     const std::string& FieldValue, const std::string& tbname) {
  Connection.RunCommand("call acc_SaveOption(" + Quoted(FieldKey) + "," + Quoted(FieldValue) + "," + Quoted(tbname) +
                        ")");
}

bool TDC_Options::DeleteOption_Account(const std::string& FieldKey, Tconnection& Connection, const std::string& tbname,
                                       const std::string& ADatabase) {
  // A table or database name that is not a plain identifier ends in false before any SQL is built.
  if (!IsPlainName(tbname) || (!ADatabase.empty() && !IsPlainName(ADatabase))) return false;
  return Connection.RunCommand("delete from " + DatabasePrefix(ADatabase) + QuotedName(tbname) +
                               " where OP_Var=" + Quoted(FieldKey));
}

Tconnection& TDC_Options::CompanyConnection() { return FSession.Connection(); }

std::string TDC_Options::GetOption(const std::string& FieldKey, const std::string& DefaultValue,
                                   const std::string& tbname) {
  return GetOption_Account(FieldKey, DefaultValue, CompanyConnection(), tbname);
}

// CheckOptionValue throws for a refused value, so it must come first: nothing has been stored by
// then. The previous-year link follows the option only in a_options, and saving an empty
// LastYearFile there removes the link.
void TDC_Options::SaveOption(const std::string& FieldKey, const std::string& FieldValue, const std::string& tbname) {
  CheckOptionValue(FieldKey, FieldValue);
  SaveOption_account(CompanyConnection(), FieldKey, FieldValue, tbname);
  if (SameText(FieldKey, "LastYearFile") && SameText(tbname, "a_options")) RecordLastYearLink(FieldValue);
}

std::string TDC_Options::AccGetOption(const std::string& FieldKey, const std::string& DefaultValue,
                                      bool BranchOption) {
  return GetOption(FieldKey, DefaultValue, BranchOption ? "branch_a_options" : "a_options");
}

void TDC_Options::AccSaveOption(const Variant& FieldKey, const Variant& FieldValue, bool BranchOption) {
  SaveOption(FieldKey.ToString(), FieldValue.ToString(), BranchOption ? "branch_a_options" : "a_options");
}

// A missing row gives Default, but a failing query gives an empty text, not Default, and the
// exception goes no further.
std::string TDC_Options::ReadComputerOption_Account(Tconnection& Connection, int Control_ID,
                                                    const std::string& Default, const std::string& AComputerName) {
  try {
    return Connection
        .RunSelect("SELECT CONTROL_VALUE FROM controls_options  WHERE " + ComputerWhere(Control_ID, AComputerName),
                   Variant(Default))
        .ToString(Default);
  } catch (const std::exception&) {
    return "";
  }
}

// An empty value is written over an existing row but never creates one: writing "" where the
// computer has no row leaves the table unchanged, so later reads still give their default.
void TDC_Options::WriteComputerOption_Account(Tconnection& c, int Control_ID, const std::string& Value,
                                              const std::string& AComputerName) {
  const std::string& computer = AComputerName;
  const std::string current =
      c.RunSelect("SELECT CONTROL_VALUE FROM controls_options  WHERE " + ComputerWhere(Control_ID, computer),
                  Variant(kNotFound))
          .ToString(kNotFound);
  if (current != kNotFound) {
    c.RunCommand(SqlLines{"UPDATE controls_options SET CONTROL_VALUE=" + Quoted(Value), "WHERE ",
                          ComputerWhere(Control_ID, computer), ";COMMIT;"});
  } else if (!Value.empty()) {
    // Rows for computers carry USER_ID 0, and the lookup does not test that column.
    c.RunCommand(SqlLines{"INSERT INTO controls_options (USER_ID,CONTROL_ID,CONTROL_VALUE,COMPUTER_NAME) VALUES",
                          "(0," + std::to_string(Control_ID) + "," + Quoted(Value) + "," + Quoted(computer) + ");",
                          "COMMIT;"});
  }
}

// An empty computer name means the session's own computer, and a null connection means the company
// connection.
std::string TDC_Options::ReadComputerOption(Tconnection* Connectin, int Control_ID, const std::string& Default,
                                            const std::string& AComputerName) {
  const std::string computer = AComputerName.empty() ? FSession.UserPcMac() : AComputerName;
  return ReadComputerOption_Account(Connectin ? *Connectin : CompanyConnection(), Control_ID, Default, computer);
}

void TDC_Options::WriteComputerOption(Tconnection* Connectin, int Control_ID, const std::string& Value,
                                      const std::string& AComputerName) {
  const std::string computer = AComputerName.empty() ? FSession.UserPcMac() : AComputerName;
  WriteComputerOption_Account(Connectin ? *Connectin : CompanyConnection(), Control_ID, Value, computer);
}

// A CUserId of 0 means the session's user. Unlike the computer options, a database error here
// reaches the caller.
std::string TDC_Options::ReadUserOption(int Control_ID, const std::string& Default, int CUserId,
                                        const std::string& Tbname) {
  const int user = CUserId == 0 ? FSession.user().UserID : CUserId;
  auto q = CompanyConnection().CreateQuery();
  q->SQL().Add("set @res=null;");
  // The table goes to the procedure as a text value in the form database.table, not as an
  // identifier in the statement.
  q->SQL().Add("call acc_ReadUserOption( " + std::to_string(Control_ID) + "," + Quoted(Default) + "," +
               std::to_string(user) + "," + Quoted(CompanyConnection().database() + "." + Tbname) + "," + "@res);");
  q->SQL().Add("select @res;");
  q->Open();
  return q->IsEmpty() ? "" : q->Fields(0).AsString();
}

// Unlike WriteComputerOption_Account, this also inserts a row for an empty value, so an option the
// user left blank is stored as blank. With SqlConnection given, the row goes to that connection,
// but a CUserId of 0 still means this session's user.
void TDC_Options::WriteUserOption(int Control_ID, const std::string& Value, int CUserId, const std::string& Tbname,
                                  Tconnection* SqlConnection) {
  Tconnection& c = SqlConnection ? *SqlConnection : CompanyConnection();
  const std::string table = QuotedName(Tbname);
  const std::string user = std::to_string(CUserId == 0 ? FSession.user().UserID : CUserId);
  const std::string id = std::to_string(Control_ID);
  const std::string current =
      c.RunSelect("SELECT CONTROL_VALUE FROM " + table + " WHERE USER_ID=" + user + " AND CONTROL_ID=" + id,
                  Variant(kNotFound))
          .ToString(kNotFound);
  if (current != kNotFound) {
    c.RunCommand(SqlLines{"UPDATE " + table + " SET CONTROL_VALUE=" + Quoted(Value),
                          "WHERE USER_ID=" + user + " AND CONTROL_ID=" + id + ";", "COMMIT;"});
  } else {
    c.RunCommand(SqlLines{"INSERT INTO " + table + " (USER_ID,CONTROL_ID,CONTROL_VALUE) VALUES",
                          "(" + user + "," + id + "," + Quoted(Value) + ");", "COMMIT;"});
  }
}

void TDC_Options::SavePocketOption(Tconnection& connection, const Variant& FieldKey, const Variant& FieldValue) {
  std::string key = FieldKey.ToString();
  // Codes are looked up and stored in lower case, so "Abc" and "ABC" share one row. The unsigned
  // char parameter matters, because tolower is undefined for negative char values.
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char ch) { return std::tolower(ch); });
  const std::string value = FieldValue.ToString();
  const int64_t id =
      connection.RunSelect("select option_id from tbl_pocket_options where  option_code=" + Quoted(key),
                           Variant(int64_t{-1}))
          .ToInt64(-1);
  // The id serves only to tell whether the row exists. The insert names no columns, so its three
  // values depend on the table's column order.
  if (id != -1)
    connection.RunCommand("update tbl_pocket_options set option_value=" + Quoted(value) +
                          " where option_code=" + Quoted(key));
  else
    connection.RunCommand("insert into tbl_pocket_options values (null," + Quoted(key) + " , " + Quoted(value) + ")");
}

// Reads the whole table and compares codes as text, so 12 matches "12" but not "012". The first
// match wins, and a row with an empty value returns that empty text, not Defval.
std::string TDC_Options::get_pocketoptions(int op_code, const std::string& Defval) {
  auto q = CompanyConnection().CreateQuery();
  q->SQL().Add("select * from tbl_pocket_options");
  q->Open();
  const std::string code = std::to_string(op_code);
  for (q->First(); !q->Eof(); q->Next())
    if (q->FieldByName("option_code").AsString() == code) return q->FieldByName("option_value").AsString();
  return Defval;
}

}  // namespace quenda
