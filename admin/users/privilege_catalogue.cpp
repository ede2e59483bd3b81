#include "admin/users/privilege_catalogue.h"

#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/field.h"
#include "core/db/query.h"
#include "core/lang/languages_list.h"
#include "session/base/session.h"
#include "session/base/sql_names.h"
#include "admin/users/user_json.h"

namespace quenda {
namespace {

std::string Translated(Tu_session& s, const std::string& key) {
  TBC_LanguagesList* list = s.LanguagesList();
  return list ? list->TranslateLangByString(key) : key;
}

}  // namespace

void BuildPerQry(const App_PermissionsRec& AApp, TQuery& Aqry) {
  Aqry.close();
  Aqry.SetFilter("");
  Aqry.SetFiltered(false);
  Aqry.SQL().Clear();
  for (const char* line : {"SELECT", "privilege_id", ",ifnull(privilege_parent_Id,0) as privilege_parent_Id",
                           ",privilege_no", ",privilege_name", "FROM"})
    Aqry.SQL().Add(line);
  Aqry.SQL().Add(QuotedName(AApp.tablename));
  Aqry.SQL().Add("where privilege_id!=-1");
  if (SameText(AApp.tablename, "user_privileges")) Aqry.SQL().Add(" and record_type in (0,1)");
  Aqry.SQL().Add(" ORDER BY ");
  Aqry.SQL().Add(" privilege_sort ");
  Aqry.Open();
}

std::string GetPrivilegeName(Tu_session& session, int Aprivilege_no, bool AGetFullNAme) {
  Tconnection& c = session.Connection();
  auto q = c.CreateQuery();
  auto read = [&](const std::string& where) {
    q->close();
    q->SQL().Clear();
    q->SQL().Add("select privilege_name,privilege_parent_Id,record_type from user_privileges where " + where);
    q->Open();
  };
  read("privilege_no=" + std::to_string(Aprivilege_no));
  if (q->IsEmpty()) return "";
  std::string name = Translated(session, q->FieldByName("privilege_name").AsString());
  if (!AGetFullNAme) return name;
  // The walk stops at the top, at a row of type 0 and at a missing parent; a loop in the data
  // cannot run longer than the table has rows.
  for (int guard = 0; guard < 1000 && !q->IsEmpty(); ++guard) {
    const int parent = q->FieldByName("privilege_parent_Id").AsInteger();
    if (parent == 0 || q->FieldByName("record_type").AsInteger() == 0) break;
    read("privilege_id=" + std::to_string(parent));
    if (q->IsEmpty()) break;
    name = Translated(session, q->FieldByName("privilege_name").AsString()) + " => " + name;
  }
  return name;
}

}  // namespace quenda
