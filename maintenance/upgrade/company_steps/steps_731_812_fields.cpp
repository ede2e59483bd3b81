// Company upgrade steps 767 and 805: text columns move to utf8mb4, and point-of-sale bills get
// the custom fields of bills and bill lines.
#include <string>
#include <vector>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "maintenance/upgrade/company_steps/company_steps.h"
#include "maintenance/upgrade/company_steps/steps_731_812_p.h"
#include "session/base/session.h"
#include "stock/writers/custom_field_writer.h"

namespace quenda::company_steps {

namespace {

// "utf8" of the older servers holds three bytes per character at most; the full form keeps
// every text the connection (which speaks utf8mb4) can send.
constexpr const char* kCharset = "utf8mb4";

std::string Backquoted(const std::string& name) {
  std::string out = "`";
  for (char ch : name) out += ch == '`' ? std::string("``") : std::string(1, ch);
  return out + "`";
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The definition clause of one text column in the new character set, or empty for a column of
// another type. Fixed-length and listed types keep their default; texts cannot have one here.
std::string TextColumnChange(const TField& name, const TField& type, const TField& null, const TField& def) {
  const std::string t = type.AsString();
  const bool listed = Contains(t, "set") || Contains(t, "enum") || Contains(t, "char");
  if (!listed && !Contains(t, "text")) return "";
  std::string clause = " change " + Backquoted(name.AsString()) + " " + Backquoted(name.AsString()) + " " + t +
                       " CHARACTER SET " + kCharset + " ";
  if (null.AsString() == "YES") return clause + "NULL";
  clause += "NOt NULL";
  if (listed) clause += "  DEFAULT " + SqlQuotedStr(def.IsNull() ? std::string() : def.AsString());
  return clause;
}

// One ALTER per table: every text column and the table's default change in one copy of the
// table rather than one copy per column.
std::string ConvertTableStatement(Tconnection& c, const std::string& table) {
  auto q = c.CreateQuery();
  q->SQL().Add("SHOW FIELDS FROM " + Backquoted(table));
  q->Open();
  std::string statement = "ALTER TABLE " + Backquoted(table);
  for (q->First(); !q->Eof(); q->Next()) {
    const std::string change = TextColumnChange(q->FieldByName("Field"), q->FieldByName("Type"),
                                                 q->FieldByName("Null"), q->FieldByName("Default"));
    if (!change.empty()) statement += change + " ,";
  }
  return statement + " DEFAULT CHARACTER SET " + kCharset + "  ;";
}

void ConvertEveryTable(TDC_Account_update& u, const std::vector<std::string>& tables) {
  Tconnection& c = u.Connection();
  for (size_t i = 0; i < tables.size(); ++i) {
    SqlLines script;
    if (i == 0) {
      script.Add(std::string("set character_set_server= ") + kCharset + " ;");
      script.Add(std::string("set names ") + kCharset + " ;");
    }
    script.Add(ConvertTableStatement(c, tables[i]));
    c.execute_script(script);
    u.DoIncProgress(true);
  }
  c.execute_script("ALTER DATABASE " + Backquoted(c.database()) + " DEFAULT CHARACTER SET " + kCharset + "  ;");
}

bool CardHasField(Tconnection& c, int card) {
  return c.RunSelect("select CustomFields_ID from custom_fields where CustomFields_CardID=" + std::to_string(card),
                     Variant(0))
             .AsInt64() != 0;
}

void CopyCustomFields(TDC_Account_update& u, int from_card, int to_card) {
  Tconnection& c = u.Connection();
  Tu_session* session = UpgradeSession(u);
  auto q = c.CreateQuery();
  q->SQL().Add("select * from custom_fields where CustomFields_CardID=" + std::to_string(from_card) +
               " order by CustomFields_ID");
  q->Open();
  for (q->First(); !q->Eof(); q->Next()) {
    TCustomFieldRow row;
    row.CustomFields_CardID = to_card;
    row.CustomFields_Index = q->FieldByName("CustomFields_Index").AsLargeInt();
    row.CustomFields_Name = q->FieldByName("CustomFields_Name").AsString();
    row.CustomFields_EName = q->FieldByName("CustomFields_EName").AsString();
    row.CustomFields_FieldName = q->FieldByName("CustomFields_FieldName").AsString();
    row.CustomFields_Type = q->FieldByName("CustomFields_Type").AsLargeInt();
    row.CustomFields_ENumValues = q->FieldByName("CustomFields_ENumValues").AsString();
    row.CustomFields_Reciure = q->FieldByName("CustomFields_Reciure").AsString();
    row.CustomFields_Unique = q->FieldByName("CustomFields_Unique").AsString();
    row.CustomFields_DefVal = q->FieldByName("CustomFields_DefVal").AsString();
    row.CustomFields_GroupId = q->FieldByName("CustomFields_GroupId").AsLargeInt();
    row.CustomFields_DisplayWidth = q->FieldByName("CustomFields_DisplayWidth").AsLargeInt();
    row.CustomFields_SearchTag = 0;
    row.CustomFields_ShowInRep = true;
    row.CustomFields_length = 256;
    row.CustomFields_uuid = "getnewuuid";
    TCustomFieldWrite how;
    how.AddToPtpLog = true;
    insup_custom_fields(c, session, false, 0, row, how);
  }
}

}  // namespace

void ConvertTablesToUtf8(TDC_Account_update& u, const std::string& table) {
  std::vector<std::string> tables{table};
  if (table.empty()) u.Connection().GetTablesList(tables);
  u.DoShowProgress(static_cast<int>(tables.size()));
  try {
    ConvertEveryTable(u, tables);
  } catch (...) {
    u.DoCloseProgress();
    throw;
  }
  u.DoCloseProgress();
}

namespace steps731 {

void PosBillCustomFields(TDC_Account_update& u) {
  Tconnection& c = u.Connection();
  const Steps later = Steps813To905();
  RunStepWork(u, later, 820);
  if (!CardHasField(c, 12)) {
    RunStepWork(u, later, 826);
    RunStepWork(u, later, 871);
    CopyCustomFields(u, 7, 12);
  }
  if (!CardHasField(c, 11)) CopyCustomFields(u, 2, 11);
}

}  // namespace steps731

}  // namespace quenda::company_steps
