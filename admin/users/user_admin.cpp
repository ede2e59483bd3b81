/*
 * Checks, saves and deletes user rows together with the rights that hang on them. A save runs the
 * checks under a named lock, copies the object into row values, writes the row, then the
 * document-type rights, then the template, and brings the object up to date after the commit.
 * Plain and editor users share these functions; the document-type step applies just to the editor
 * kind. Work owned by other libraries is reached through one process-wide set of hooks.
 */
#include "admin/users/user_admin.h"

#include <algorithm>
#include <cctype>

#include "common/hash.h"
#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/name_lock.h"
#include "core/db/transaction.h"
#include "core/types/account_exception.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "admin/users/user_writers.h"

namespace quenda {
namespace {

// Built on the first call, so a library may register its hooks during start-up in any order.
TUserHooks& Hooks() {
  static TUserHooks hooks;
  return hooks;
}

bool Blank(const std::string& s) { return TrimView(s).empty(); }

// The callers take 0 to mean that no row was found.
int64_t SelectId(Tconnection& c, const std::string& sql) { return c.RunSelect(sql, 0).ToInt64(); }

// The form a password is saved in (see the header).
std::string SavedPwdForm(const TDC_user& user, const std::string& pwd) {
  // The stored form is read from the database last, after the cheaper tests. A new user has no
  // stored form, so even a text of 32 hex digits is hashed for him.
  if (!user.PasswordTyped && IsHex32Str(pwd) && user.UserID > 0 && SameText(pwd, user.GetUserPwd(user.UserID)))
    return pwd;
  return TDC_user::TypedPwdForm(pwd);
}

// Null for a user that is not a TEditedUser; callers then leave the document-type rights alone.
TPermission_details* DetailsOf(TDC_user& user) {
  auto* edited = dynamic_cast<TEditedUser*>(&user);
  return edited ? &edited->Permission_details() : nullptr;
}

TUserRowValues RowValues(const TDC_user& u) {
  TUserRowValues v;
  v.Name = u.Name, v.Father_Name = u.Father_Name, v.Mother_Name = u.Mother_Name;
  v.Mobile = u.Mobile, v.Phone = u.Phone, v.Address = u.Address;
  v.User_Name = u.Login_Name, v.Password = u.Password, v.Host = u.Host, v.User_Type = u.User_Type;
  v.Is_Active = u.Is_Active;
  v.Permision = u.Permision, v.backup_password = u.backup_password;
  // A pointer into the user, not a copy: the user must outlive the row values.
  v.user_sign = &u.user_sign;
  v.per_level = u.per_level, v.user_tempid = u.UserTemplateId, v.user_brid = u.user_brid;
  v.autoupdate_template = u.autoupdate_template;
  v.Perm_BranchCard = u.Perm_BranchCard, v.Perm_AccCard = u.Perm_AccCard, v.Perm_CcCard = u.Perm_CcCard;
  v.Perm_ClassCard = u.Perm_ClassCard, v.Perm_StorCard = u.Perm_StorCard;
  v.User_IsSupervisor = u.IsSupervisor;
  v.SupervisedUsers = u.SuperVisoirUsers;
  v.checkworkingstimes = u.checkworkingstimes, v.workingdays = u.workingdays;
  v.workingstime = u.workingstime, v.workingetime = u.workingetime;
  return v;
}

void GrantAdministrator(TDC_user& u) {
  u.UserTemplateId = 0;
  u.autoupdate_template = false;
  u.GrantAllPrivileges();
  // Has to follow the grant, so that the parsed rights are read from the Permision text as the
  // grant leaves it.
  u.UserPermissions.Load_Permission(u.Permision);
  if (auto* details = DetailsOf(u)) details->SetDefalutPermissions(true);
  u.checkworkingstimes = false;
  u.workingdays = "1111111";
  // With the check of working times off and all seven days set, both times go back to the empty
  // value.
  u.workingstime = u.workingetime = TDateTime();
}

// The user id is appended to this text. UNION drops duplicates, so the count is 0 or 1: a user
// with ten bills and three accounts still gives 1. A new table that stores a user id has to be
// added here, or users named in it could be deleted.
constexpr const char* kUserReferences =
    " SELECT COUNT(USER_IS.U_ID) AS U_ID FROM  ( SELECT Acc_UId AS U_ID FROM acc_account UNION SELECT Bn_UserId AS "
    "U_ID FROM acc_bonds UNION SELECT Con_Uid AS U_ID FROM acc_conformity UNION SELECT CC_UId AS U_ID FROM "
    "acc_costcenter UNION SELECT User_ID AS U_ID FROM bill UNION SELECT BType_UID AS U_ID FROM bill_type UNION SELECT "
    "User_ID AS U_ID FROM client UNION SELECT User_ID AS U_ID FROM cust_or UNION SELECT Ins_UID AS U_ID FROM "
    "installment UNION SELECT U_ID AS U_ID FROM material_class UNION SELECT User_ID AS U_ID FROM or_detail UNION "
    "SELECT User_ID AS U_ID FROM pr_detail UNION SELECT User_ID AS U_ID FROM pr_offer UNION SELECT User_ID AS U_ID "
    "FROM process UNION SELECT User_ID AS U_ID FROM section UNION SELECT U_ID AS U_ID FROM storage UNION SELECT "
    "User_ID AS U_ID FROM tbnotes ) AS USER_IS WHERE U_ID=";

}  // namespace

// Replaces the whole set: a hook left null in the argument is dropped even if it was registered
// before.
void SetUserHooks(const TUserHooks& hooks) { Hooks() = hooks; }

// ---- the editor's user ---------------------------------------------------------------------

TEditedUser::TEditedUser(Tu_session& Session, bool LoadPermissionTypes) : TBC_user(Session), details_(Session) {
  // Without the types the object still works as a user, but its lists of document types and
  // operations stay empty.
  if (!LoadPermissionTypes) return;
  details_.LoadTypes();
  Permission_detailsoperations = LoadPermission_detailsTypesoperations(Session);
}

void TEditedUser::Clear() {
  TBC_user::Clear();
  Permission_detailsoperations.clear();
  details_.SetDefalutPermissions(true);
}

void TEditedUser::LoadPermissionDetails(int Id) { details_.Load(Id); }

// ---- check, save, delete -------------------------------------------------------------------

bool CheckData(TDC_user& u) {
  Tconnection& c = u.Session().Connection();
  // Leaves the user's own row out of the duplicate searches, so saving an unchanged login name
  // passes.
  const std::string id = std::to_string(u.UserID);
  if (Blank(u.Name)) throw EAccountException::CreateTerm(4161, 4004);
  if (Blank(u.Password)) throw EAccountException::CreateTerm(4162, 4003);
  if (Blank(u.Login_Name)) throw EAccountException::CreateTerm(2907, 4001);
  if (SelectId(c, "select User_Permissions_ID from user_permissions where User_Name=" + SqlQuotedStr(u.Login_Name) +
                      " and User_Permissions_ID!=" + id) != 0)
    throw EAccountException::CreateTerm(2899, 4002);
  // Changes the caller's object, not just the row. In MySQL "%" matches any host.
  if (u.Host.empty()) u.Host = "%";
  // Both fields are compared as they stand, so they must hold the same form, typed or stored.
  if (u.Password != u.ConfirmPassword) throw EAccountException::CreateTerm(4163, 4006);
  // When the password alone identifies a user at login, two users with the same one could not be
  // told apart.
  if (u.Session().Options().UsePasswordTologin) {
    // The field keeps what was typed: SaveData turns it into the stored form once.
    const std::string form = SavedPwdForm(u, u.Password);
    if (SelectId(c, "select User_Permissions_ID from user_permissions where Password=" + SqlQuotedStr(form) +
                        " and User_Permissions_ID!=" + id) > 0)
      throw EAccountException::CreateTerm(4163, 4005);
  }
  return true;
}

bool SaveData(TDC_user& u, OPerationMode Pmode) {
  // Comes before the row values are copied, so the row written below already carries the full
  // rights.
  if (Pmode == Myedit && u.IsAdmin()) GrantAdministrator(u);
  Tu_session& s = u.Session();
  std::string stored_password;
  {
    // The user row, its rights and its template: all or nothing, since a missing rights row
    // would count as allowed. The object changes only once it is saved, so that a second
    // attempt after a failure starts from what was typed. The checks of a login name in use
    // see every user saved before this one.
    TNamesScope tx(s.Connection(), "user_permissions");
    if (!CheckData(u)) return false;
    TUserRowValues values = RowValues(u);
    // The digest goes into the row values alone, while the object still holds the typed text in
    // case the save fails.
    values.Password = stored_password = SavedPwdForm(u, u.Password);
    const int id = insup_user_permissions(s, Pmode == Myedit, u.UserID, values);
    if (auto* details = DetailsOf(u); details && id > 0) details->SaveData(Pmode, id);
    // The row must exist by now, and the template's rights are applied after the user's own have
    // been written.
    if (u.UserTemplateId != 0 && Hooks().applytemplatetouser) Hooks().applytemplatetouser(s, id, u.UserTemplateId);
    tx.Commit();
    u.UserID = id;
  }
  // Both fields take the stored form, so saving the same object again passes the confirmation
  // check and recognises the digest as the current one.
  u.Password = u.ConfirmPassword = stored_password;
  // If the mark stayed set, the next save would take the digest for typed text and hash it again.
  u.PasswordTyped = false;
  // The template may have changed rights in the database, so the object is read again. This also
  // clears its operation catalogue, which just the constructor builds.
  if (u.UserTemplateId != 0) u.SetUserInfo(u.UserID);
  return true;
}

bool DeleteRecord(TDC_user& u) {
  if (u.IsAdmin()) throw EAccountException::CreateTerm(3561, 4007);
  Tu_session& s = u.Session();
  Tconnection& c = s.Connection();
  const std::string id = std::to_string(u.UserID);
  // Checked before the transaction opens, so a refusal has nothing to undo.
  if (SelectId(c, kUserReferences + id + " LIMIT 1") > 0) throw EAccountException::CreateTerm(3389, 4008);
  // One transaction: a failure anywhere (also one the script swallows) keeps the user whole.
  TTransactionScope tx(c);
  TPermission_details(s).DeleteRecords(u.UserID);
  c.RunCommand(std::vector<std::string>{"DELETE FROM user_permissions WHERE User_Permissions_ID=" + id + ";", "COMMIT;",
                                        "DELETE FROM User_options WHERE USER_ID=" + id,
                                        ";delete from supervisor_users where Sup_Id=" + id, ";COMMIT;"});
  // Runs before the commit, so an exception from the hook prevents the final commit.
  if (Hooks().DeleteUserMenus) Hooks().DeleteUserMenus(s, u.UserID);
  tx.Commit();
  return true;
}

bool UpdateUserTemplate(Tu_session& ASession, int AUserId, int ATemplateId) {
  // The user's template and the rights it gives him change together.
  TTransactionScope tx(ASession.Connection());
  ASession.Connection().RunCommand("update user_permissions set user_tempid=" + std::to_string(ATemplateId) +
                                   " where User_Permissions_ID=" + std::to_string(AUserId));
  // Called for template 0 as well, unlike in SaveData, so the hook must cope with an id that means
  // no template.
  if (Hooks().applytemplatetouser) Hooks().applytemplatetouser(ASession, AUserId, ATemplateId);
  tx.Commit();
  return true;
}

}  // namespace quenda
