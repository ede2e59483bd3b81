#include "admin/users/privilege_texts.h"

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/field.h"
#include "core/db/query.h"
#include "session/base/user.h"

namespace quenda {
namespace {

void WidenTable(Tconnection& c, const std::string& table, const std::string& select, const std::string& text_column,
                const std::string& key_column, int APermId, bool JustNotexist) {
  auto q = c.CreateQuery();
  q->SQL().Add(select);
  if (JustNotexist) q->SQL().Add(" where char_length(permision)<" + std::to_string(APermId));
  q->Open();
  for (q->First(); !q->Eof(); q->Next()) {
    const std::string text = WidenedPermission(q->FieldByName(text_column).AsString(), APermId);
    c.RunCommand("update " + table + " set " + text_column + "=" + SqlQuotedStr(text) + " where " + key_column + "=" +
                 std::to_string(q->FieldByName(key_column).AsInteger()));
  }
}

}  // namespace

std::string WidenedPermission(std::string text, int APermId) {
  if (APermId < 1) return text;
  const size_t n = static_cast<size_t>(APermId);
  if (text.size() + 1 < n) text.resize(n, '0');
  if (text.size() < n) text.resize(n, '1');
  text[n - 1] = '1';
  return text;
}

void UpdateAllUserPerm(Tconnection& AConnection, int APermId, bool JustNotexist) {
  WidenTable(AConnection, "user_permissions", "select permision,User_Permissions_ID from user_permissions",
             "permision", "User_Permissions_ID", APermId, JustNotexist);
  WidenTable(AConnection, "user_pertemplate", "select template_ID,Permision from user_pertemplate", "Permision",
             "template_ID", APermId, JustNotexist);
}

void UpdatePrivilageVal(std::string& Apermssions, int AppId, const IntArray& APrivilegeArr, const BoolArray& AValArr,
                        const IntArray& AFromPrivilegeArr) {
  TUserPermissions parsed;
  parsed.Load_Permission(Apermssions);
  TUserPermissions::permissionRec* rec = nullptr;
  for (auto& p : parsed.Permissions)
    if (p.ApplicationId == AppId) {
      rec = &p;
      break;
    }
  if (!rec) return;
  std::string& bits = rec->privileges;
  for (size_t i = 0; i < APrivilegeArr.size(); ++i) {
    const int n = APrivilegeArr[i];
    if (n < 1) continue;
    if (bits.size() < static_cast<size_t>(n)) bits.resize(n, '0');
    if (!AFromPrivilegeArr.empty()) {
      const int from = i < AFromPrivilegeArr.size() ? AFromPrivilegeArr[i] : 0;
      bits[n - 1] = from >= 1 && static_cast<size_t>(from) <= bits.size() ? bits[from - 1] : '0';
    } else {
      bits[n - 1] = i < AValArr.size() && AValArr[i] ? '1' : '0';
    }
  }
  Apermssions = parsed.Get_Permission();
}

}  // namespace quenda
