// The record writers of the user tables: one statement per row, ending with " ;commit", the
// values quoted or formatted as numbers. They live here rather than with the other shared
// writers because the session's users sit below the stock layer.
//
// What callers may rely on:
// - insup_user_permissions inserts (IsUpdate false: a new id, Super_User 'N') or updates the
//   row (Super_User 'Y' exactly for user 1), stores the signature picture when one is given
//   (a JPEG wider than 300 pixels narrowed to 300; bytes that are no image leave it empty),
//   and replaces the user's supervised users (skipping 0 and the user's own id); it answers
//   the user id.
// - insert_permission_details always adds a new row and answers its id.
// - Database errors raise; a row already written stays written.
#pragma once

#include <string>

#include "common/datetime.h"
#include "core/types/arrays.h"

namespace quenda {

class Tu_session;

// The columns of one user row, as the user save hands them over (password in stored form).
struct TUserRowValues {
  std::string Name, Father_Name, Mother_Name, Mobile, Phone, Address;
  std::string User_Name, Password, Host, User_Type;
  bool Is_Active = true;
  std::string Permision, backup_password;
  const std::string* user_sign = nullptr;  // JPEG bytes; null: the stored picture stays
  int per_level = 0, user_tempid = 0, user_brid = 0;
  bool autoupdate_template = false;
  std::string Perm_BranchCard, Perm_AccCard, Perm_CcCard, Perm_ClassCard, Perm_StorCard;
  bool User_IsSupervisor = false;
  IntArray SupervisedUsers;
  bool checkworkingstimes = false;
  std::string workingdays;
  TDateTime workingstime, workingetime;
};

int insup_user_permissions(Tu_session& session, bool IsUpdate, int id, const TUserRowValues& v);
int insert_permission_details(Tu_session& session, int user_id, const std::string& permission, int per_type,
                              int per_type_det);

}  // namespace quenda
