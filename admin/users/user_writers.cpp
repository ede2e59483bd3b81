#include "admin/users/user_writers.h"

#include "common/picture.h"
#include "common/sql_text.h"
#include "core/db/connection.h"
#include "session/base/session.h"

namespace quenda {
namespace {

std::string Q(const std::string& text) { return SqlQuotedStr(text, true); }
std::string YN(bool b) { return b ? "'Y'" : "'N'"; }

// The row's statement emptied the column; an image is stored as pictures of rows are, narrowed.
void SaveSignature(Tconnection& c, int id, std::string picture) {
  if (id <= 0 || !IsPictureData(picture)) return;
  NarrowStoredPicture(picture);
  c.execute_script("update user_permissions set user_sign = " + SqlHexLiteral(picture) +
                   " where User_Permissions_ID = " + std::to_string(id));
}

void SaveSupervised(Tconnection& c, int id, const IntArray& supervised) {
  c.execute_script("delete from supervisor_users where Sup_Id=" + std::to_string(id));
  for (int u : supervised)
    if (u != 0 && u != id)
      c.execute_script("insert into supervisor_users values (null," + std::to_string(id) + "," + std::to_string(u) +
                       "); ");
}

}  // namespace

int insup_user_permissions(Tu_session& session, bool IsUpdate, int id, const TUserRowValues& v) {
  if (!IsUpdate) id = 0;
  std::string sql = IsUpdate ? "update user_permissions set" : "insert user_permissions set User_Permissions_ID = null,";
  sql += " Name = " + Q(v.Name) + " ,Father_Name = " + Q(v.Father_Name) + " ,Mother_Name = " + Q(v.Mother_Name) +
         " ,Mobile = " + Q(v.Mobile) + " ,Phone = " + Q(v.Phone) + " ,Address = " + Q(v.Address) +
         " ,User_Name = " + Q(v.User_Name) + " ,Password = " + Q(v.Password) + " ,Host = " + Q(v.Host) +
         " ,User_Type = " + Q(v.User_Type) + " ,Is_Active = " + YN(v.Is_Active) + " ,Super_User = " + YN(id == 1) +
         " ,Permision = " + Q(v.Permision) + " ,backup_password = " + Q(v.backup_password) +
         " ,per_level = " + std::to_string(v.per_level) + " ,user_tempid = " + std::to_string(v.user_tempid) +
         " ,user_brid = " + std::to_string(v.user_brid) + " ,autoupdate_template = " + YN(v.autoupdate_template) +
         " ,Perm_BranchCard = " + Q(v.Perm_BranchCard) + " ,Perm_AccCard = " + Q(v.Perm_AccCard) +
         " ,Perm_CcCard = " + Q(v.Perm_CcCard) + " ,Perm_ClassCard = " + Q(v.Perm_ClassCard) +
         " ,Perm_StorCard = " + Q(v.Perm_StorCard) + " ,User_IsSupervisor = " + YN(v.User_IsSupervisor) +
         " ,checkworkingstimes = " + YN(v.checkworkingstimes) + " ,workingdays = " + Q(v.workingdays) +
         " ,workingstime = " + SqlTimeStr(v.workingstime) + " ,workingetime = " + SqlTimeStr(v.workingetime);
  if (v.user_sign) sql += " ,user_sign = null";
  if (IsUpdate) sql += " where User_Permissions_ID = " + std::to_string(id);
  sql += " ;commit";
  Tconnection& c = session.Connection();
  id = static_cast<int>(c.ExecuteInsert(sql, id));
  if (v.user_sign) SaveSignature(c, id, *v.user_sign);
  SaveSupervised(c, id, v.SupervisedUsers);
  return id;
}

int insert_permission_details(Tu_session& session, int user_id, const std::string& permission, int per_type,
                              int per_type_det) {
  return static_cast<int>(session.Connection().ExecuteInsert(
      "insert permission_details set  user_id = " + std::to_string(user_id) + " ,permission = " + Q(permission) +
      " ,per_type = " + std::to_string(per_type) + " ,per_type_det = " + std::to_string(per_type_det) +
      " ;commit"));
}

}  // namespace quenda
