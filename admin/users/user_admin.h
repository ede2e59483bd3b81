// Keeping users: checking, saving and deleting a user, attaching a permission template, and the
// user object that editors use, which carries the document-type rights.
//
// What callers may rely on:
// - CheckData raises EAccountException on the first broken rule (4004 name, 4003 password,
//   4001 login name, 4002 login name taken, 4006 confirmation differs, 4005 password taken
//   while users log in by password alone); nothing is written before it passes.
// - SaveData stores the password in its stored form. A 32-hex-digit text is kept as it is only
//   when it is the user's current stored form (an editor sending the stored form back) and the
//   editor did not mark it typed (PasswordTyped); anything else is hashed, so the database never
//   holds a digest nobody can type, and a stored form written raw earlier is mended by typing it.
//   CheckData leaves the field as typed, so the digest is taken once.
// - Editing the administrator always re-grants every right and drops his template.
// - SaveData writes the user row, its document-type rights and its template in one
//   transaction, and DeleteRecord removes them in one: a failure leaves the user as it was
//   and raises.
// - DeleteRecord refuses the administrator (4007) and users that business data names (4008).
// - Work that belongs to other libraries (applying a template, deleting the user's menus) goes
//   through hooks those libraries register; an unregistered hook is skipped.
#pragma once

#include <memory>

#include <vector>

#include "core/types/operation_mode.h"
#include "session/base/user.h"
#include "admin/users/operation_catalogue.h"
#include "admin/users/permission_details.h"

namespace quenda {

// A user as editors load and save it: with the catalogue of document types and its rights.
class TEditedUser : public TBC_user {
 public:
  // LoadPermissionTypes: build the list of document types and the operation catalogue.
  TEditedUser(Tu_session& Session, bool LoadPermissionTypes);

  // Emptied by Clear (and so by SetUserInfo); built only by the constructor.
  std::vector<Permission_detailoperation> Permission_detailsoperations;

  TPermission_details& Permission_details() { return details_; }
  const TPermission_details& Permission_details() const { return details_; }
  void Clear() override;

 protected:
  void LoadPermissionDetails(int Id) override;

 private:
  TPermission_details details_;
};

bool CheckData(TDC_user& user);
bool SaveData(TDC_user& user, OPerationMode Pmode);
bool DeleteRecord(TDC_user& user);
bool UpdateUserTemplate(Tu_session& ASession, int AUserId, int ATemplateId);

// Hooks filled by the libraries that own the work.
struct TUserHooks {
  void (*applytemplatetouser)(Tu_session& session, int user_id, int template_id) = nullptr;
  // Deletes the user's own menu templates (desktop and web).
  void (*DeleteUserMenus)(Tu_session& session, int user_id) = nullptr;
};
void SetUserHooks(const TUserHooks& hooks);

}  // namespace quenda
