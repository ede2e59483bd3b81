// TDC_user / TBC_user: the logged-in user of a session, as the rest of the business layer
// reads it: the row of `user_permissions` with its level, branch, privileges and the
// row-level and document-type lists that SQL filters apply; and the login itself.
// Saving, deleting and editing users live in the users library (admin/users).
//
// What callers may rely on:
// - A new or cleared object is a user with id 0 (nobody logged in) and full rights.
// - The row-level lists (`Perm_*Card`) are comma lists of integer ids as stored; an empty list
//   means no restriction. The document-type lists of `UserTypePer` hold each id in double
//   quotes, separated by commas, ready for "in (" list ")"; empty when none.
// - Passwords are only ever held, compared and written in their stored form (CorrectPWd);
//   a stored digest typed as a password never logs in (the login hashes what is typed).
// - SetUserInfo reloads the row from the company database of the session; columns that an
//   older database lacks keep their defaults.
// - The administrator (id 1) passes every privilege check.
#pragma once

#include <string>
#include <vector>

#include "common/datetime.h"
#include "core/types/arrays.h"
#include "session/base/host_callbacks.h"

namespace quenda {

class Tu_session;
class Tconnection;
class TDataSet;

// The document types of each kind the user may use.
struct userTypesPerRecord {
  std::string UserBillPer;   // bill types (kind 1)
  std::string UserBondPer;   // voucher types (kind 2)
  std::string UserOrderPer;  // order types (kind 4)
  std::string UserPOsPer;    // points of sale (kind 3)
  std::string UserPnPer;     // paper-note types (kind 5)
};

// A privilege text parsed per application: "bits,7:bits,...", application 0 unprefixed.
// Character N of an application's bits is privilege N.
class TUserPermissions {
 public:
  struct permissionRec {
    std::string privileges;
    int ApplicationId = 0;
  };
  std::vector<permissionRec> Permissions;

  void Load_Permission(const std::string& Per_Val);
  std::string Get_Permission() const;
  // The bits of AppID (the last record of that application), empty when none.
  std::string BitsOf(int AppID) const;
  // Privilege N of AppID is granted (its bit is '1').
  bool Grants(int Privilege, int AppID) const;
};

// Privilege text and row-level lists of a user or template.
class TDc_Permissions {
 public:
  virtual ~TDc_Permissions() = default;

  std::string Permision;  // privilege bits as stored
  std::string Perm_BranchCard, Perm_AccCard, Perm_CcCard, Perm_ClassCard, Perm_StorCard;
  userTypesPerRecord UserTypePer;
  TUserPermissions UserPermissions;

  // Full rights: every privilege granted, no row-level restriction.
  virtual void Clear();
  // The grant-all step alone: an empty text becomes 20001 '1', otherwise every '0' a '1'.
  void GrantAllPrivileges();
};

class TDC_user : public TDc_Permissions {
 public:
  explicit TDC_user(Tu_session& ParentSession);
  ~TDC_user() override = default;

  int UserID = 0;  // 0 for nobody; 1 is the administrator
  std::string Name, Father_Name, Mother_Name, Mobile, Phone, Address;
  std::string Login_Name;  // column User_Name
  std::string Password;    // the stored digest form
  std::string ConfirmPassword;
  // Set by an editor when a person typed Password: saving then always stores its digest, even
  // when the text reads like the stored form (which an editor may otherwise send back as it is).
  bool PasswordTyped = false;
  std::string Host = "%";
  std::string User_Type;
  bool Is_Active = true;
  bool Super_User = false;
  std::string backup_password;
  int per_level = 0;  // confidentiality level 0..3
  int user_brid = 0;
  int UserTemplateId = 0;
  bool autoupdate_template = false;
  bool IsSupervisor = false;
  bool ThereAdvancedPerms = false;
  bool checkworkingstimes = false;
  std::string workingdays = "1111111";
  TDateTime workingstime, workingetime;
  int MaxPrivilageId = 0;
  std::string user_sign;  // JPEG bytes of the signature; empty for none
  IntArray SuperVisoirUsers, SuperVisors;

  bool IsAdmin() const { return UserID == 1; }
  const std::string& UserName() const { return Name; }
  Tu_session& Session() const { return *FParentSession; }

  // The stored form of a password: the upper-case hex MD5 of its UTF-8 text, unless the text
  // already is 32 hex digits; also written back into APwd.
  static std::string CorrectPWd(std::string& APwd);
  // The stored form of what a person typed: always hashed, so that a digest copied out of the
  // database never works as a password.
  static std::string TypedPwdForm(const std::string& typed);

  void Clear() override;
  // Loads user `Id` from the company connection (a missing id leaves the object cleared); the
  // result is false, as callers expect.
  bool SetUserInfo(int Id);

  // ---- passwords and lookups ---------------------------------------------------------------
  bool CheckUserPassword(const std::string& APssword) const;
  bool CheckIsAdminPwd(const std::string& APwd) const;
  int GetUserIdByPwd(const std::string& Pwd) const;  // 0 when none
  std::string GetUserPwd(int AUserId) const;        // upper-cased stored form
  std::string GetAdminPwd() const { return GetUserPwd(1); }
  std::string GetAdminLoginName() const { return GetUserLoginName(*FParentSession, 1); }
  int GetUserBranch(int AUserId) const;
  static std::string GetUserLoginName(Tu_session& ASession, int AId);
  static std::string GetUserName(Tu_session& ASession, int AId);
  static std::string GetUserMobile(Tu_session& ASession, int AId);
  bool HaveSuperVisoirs() const { return !SuperVisors.empty(); }

  // ---- privileges --------------------------------------------------------------------------
  bool Check_privileges(int Privilege, bool withMessage = false, int AppID = 0) const;
  // The message a refused privilege shows; a headless session's refusal stays silent.
  static void ShowPrivilegeDenied(Tu_session& ASession);
  // Without the privilege and with AChecksupervisor, asks (AInputDialoge) for a supervisor's
  // password until one holding the privilege is typed (true, SuperVisorId set) or the answer
  // is empty (false).
  bool Check_PrivilegesWithSupervisorCheck(int Privilege, int AppID, bool AChecksupervisor,
                                           const TInputDialoge& AInputDialoge, int& SuperVisorId) const;
  bool CheckSuperVisor(const std::string& Pwd, int Privilege, int AppID) const;
  // One operation bit of one document type (table permission_details).
  bool Check_user_privileges_spec(int perm_type, int perm_type_det, int Privilege) const;
  // Refills UserTypePer for this user.
  void GetUserTypesPermissions();
  int GetMaxPrivilageId() const;

  // SQL price and cost columns that show 0 where the user may not see the value.
  std::string CorrectPricePrivilage(bool addas, bool IgnorPricePrivilage, bool GetNetPrice, bool excludeMatVat4ttc,
                                    bool GetRowTotal, const std::string& UtEQualField, const std::string& BtypeTbl,
                                    const std::string& ATbBillDet) const;

 protected:
  // Editor objects that carry the document-type rights load them here (after the row).
  virtual void LoadPermissionDetails(int /*Id*/) {}
  Tu_session* FParentSession;

 private:
  void ReadRow(const TDataSet& row);
  void ResetUserFields();
};

class TBC_user : public TDC_user {
 public:
  explicit TBC_user(Tu_session& Session) : TDC_user(Session) {}

  // The login through the stored routine acc_authenticate: the user id (BranchId set to the
  // login's branch), or a value below 1; refusals raise EAccountException 600..607.
  int Authenticate(const std::string& UserName, const std::string& UserPassword, const std::string& ComputerName,
                   int& BranchId, int LangId, bool UsePasswordToLogin, bool HaveBransh, bool IsLocalConnection);

  std::string CorrectCostPricePrivilage(bool addas, bool IgnorPricePrivilage, bool CheckCostPricePrivilage,
                                        const std::string& sql_BType_iO_field, const std::string& sql_WorkasResturn,
                                        const std::string& sql_perlevel_field,
                                        const std::string& sql_costprice_field, bool AddMatVat4ttc,
                                        const std::string& sql_amount_field, const std::string& sql_UtEqual_field,
                                        bool AddVatVal) const;
};

// Privilege that lets a user see prices and costs on every document type.
inline constexpr int kSeeAllPricesPrivilege = 448;

}  // namespace quenda
