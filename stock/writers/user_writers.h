// Writers of the user row with its supervised users, of per-document-type rights and of webhook
// definitions. Values arrive as the callers prepared them (the password already in its stored
// digest form).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "agent/common/datetime.h"

namespace quenda {

class Tconnection;
class Tu_session;

struct TUserRow {
  std::string Name, Father_Name, Mother_Name, Mobile, Phone, Address;
  std::string User_Name, Password, Host = "%", User_Type;
  bool Is_Active = true;
  std::string Permision, backup_password;
  int64_t per_level = 0, user_tempid = 0, user_brid = 0;
  bool autoupdate_template = false;
  std::string Perm_BranchCard, Perm_AccCard, Perm_CcCard, Perm_ClassCard, Perm_StorCard;
  bool User_IsSupervisor = false;
  std::vector<int> supervised;
  bool checkworkingstimes = false;
  std::string workingdays;
  TDateTime workingstime, workingetime;
};

// Only user 1 is written as super user (a new user never is). The supervised list is replaced;
// 0 and the user's own id are skipped.
int64_t insup_user_permissions(Tu_session& session, bool IsUpdate, int64_t id, const TUserRow& row);

int64_t insert_permission_details(Tu_session& session, int64_t user_id, const std::string& permission,
                                  int64_t per_type, int64_t per_type_det);

struct TWebhookRow {
  std::string wh_name;
  int64_t wh_event = 0, wh_class = 0;
  std::string wh_url, wh_username, wh_pwd, wh_uuid;
};

// Inserts under the given id (0: automatic) or updates it.
int64_t insup_webhook(Tconnection& connection, bool IsUpdate, int64_t id, const TWebhookRow& row);

}  // namespace quenda
