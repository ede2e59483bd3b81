/*
 * Builds and runs the SQL that stores users, their permission details and webhooks. User and
 * webhook rows go through a TRowStatement, whose Run gives back the row's id, while a permission
 * detail is one hand-built insert. Saving a user takes two steps in a fixed order: the user row
 * first, then its supervision links, which need the id from the first step.
 */
#include "stock/writers/user_writers.h"

#include "agent/common/sql_text.h"
#include "core/db/connection.h"
#include "session/base/session.h"
#include "stock/writers/row_statement.h"

namespace quenda {

namespace {

// Clears the old links before inserting, so users dropped from the list lose theirs and an empty
// list removes them all. For user 5 with {0, 5, 8} only the pair 5, 8 is inserted.
void ReplaceSupervisedUsers(Tconnection& c, int64_t user, const std::vector<int>& supervised) {
  c.RunCommand("delete from supervisor_users where Sup_Id=" + SqlInt(user));
  for (int other : supervised) {
    if (other == 0 || other == user) continue;
    c.RunCommand("insert into supervisor_users values (null," + SqlInt(user) + "," + SqlInt(other) + "); ");
  }
}

}  // namespace

int64_t insup_user_permissions(Tu_session& session, bool IsUpdate, int64_t id, const TUserRow& r) {
  // Discards an id passed along with a new user. This must come before ForId and the Super_User
  // test, which would otherwise see it: a new user sent with id 1 would be written as super user.
  if (!IsUpdate) id = 0;
  TRowStatement st = TRowStatement::ForId("user_permissions", "User_Permissions_ID", id);
  // An update sets these columns too, so a caller changing one field must fill the whole row
  // first; a Host left at its default is written as "%".
  st.SetText("Name", r.Name)
      .SetText("Father_Name", r.Father_Name)
      .SetText("Mother_Name", r.Mother_Name)
      .SetText("Mobile", r.Mobile)
      .SetText("Phone", r.Phone)
      .SetText("Address", r.Address)
      .SetText("User_Name", r.User_Name)
      .SetText("Password", r.Password)
      .SetText("Host", r.Host)
      .SetText("User_Type", r.User_Type)
      .SetYN("Is_Active", r.Is_Active)
      .SetYN("Super_User", id == 1)
      .SetText("Permision", r.Permision)
      .SetText("backup_password", r.backup_password)
      .SetInt("per_level", r.per_level)
      .SetInt("user_tempid", r.user_tempid)
      .SetInt("user_brid", r.user_brid)
      .SetYN("autoupdate_template", r.autoupdate_template)
      .SetText("Perm_BranchCard", r.Perm_BranchCard)
      .SetText("Perm_AccCard", r.Perm_AccCard)
      .SetText("Perm_CcCard", r.Perm_CcCard)
      .SetText("Perm_ClassCard", r.Perm_ClassCard)
      .SetText("Perm_StorCard", r.Perm_StorCard)
      .SetYN("User_IsSupervisor", r.User_IsSupervisor)
      .SetYN("checkworkingstimes", r.checkworkingstimes)
      .SetText("workingdays", r.workingdays)
      .Set("workingstime", SqlTimeStr(r.workingstime))
      .Set("workingetime", SqlTimeStr(r.workingetime));
  Tconnection& c = session.Connection();
  // The links must use this id, because for a new user the local id is still 0.
  const int64_t user = st.Run(c);
  ReplaceSupervisedUsers(c, user, r.supervised);
  return user;
}

int64_t insert_permission_details(Tu_session& session, int64_t user_id, const std::string& permission,
                                  int64_t per_type, int64_t per_type_det) {
  return session.Connection().ExecuteInsert("insert permission_details set  user_id = " + SqlInt(user_id) +
                                            " ,permission = " + SqlText(permission) + " ,per_type = " +
                                            SqlInt(per_type) + " ,per_type_det = " + SqlInt(per_type_det) +
                                            " ;commit");
}

int64_t insup_webhook(Tconnection& connection, bool IsUpdate, int64_t id, const TWebhookRow& r) {
  // The flag picks the statement here, not the id, since an insert may carry an id of its own: id
  // 12 with IsUpdate false inserts row 12.
  TRowStatement st = IsUpdate ? TRowStatement::Update("webhook", "wh_id", id) : TRowStatement::Insert("webhook", "wh_id", id);
  st.SetText("wh_name", r.wh_name)
      .SetInt("wh_event", r.wh_event)
      .SetInt("wh_class", r.wh_class)
      .SetText("wh_url", r.wh_url)
      .SetText("wh_username", r.wh_username)
      .SetText("wh_pwd", r.wh_pwd)
      .SetUuid("wh_uuid", r.wh_uuid);
  return st.Run(connection);
}

}  // namespace quenda
