// TDC_user / TBC_user: the logged-in user of a session, as the rest of the business layer
// reads it: the user row of `user_permissions` with its level, branch and the row-level and
// document-type lists that SQL filters apply. Login, saving and editing come with the users
// subsystem; this is the record every lower helper reads.
//
// What callers may rely on:
// - A new object is a user with id 0 (nobody logged in) and no restrictions.
// - The row-level lists (`Perm_*Card`) are comma lists of integer ids as stored; an empty list
//   means no restriction. The document-type lists of `UserTypePer` hold each id in double
//   quotes, separated by commas, ready for "in (" list ")"; empty when none.
// - SetUserInfo reloads the row from the company database of the session; columns that an
//   older database lacks keep their defaults.
#pragma once

#include <string>

#include "agent/common/datetime.h"
#include "core/types/arrays.h"

namespace quenda {

class Tu_session;

// The document types of each kind the user may use.
struct userTypesPerRecord {
  std::string UserBillPer;   // bill types (kind 1)
  std::string UserBondPer;   // voucher types (kind 2)
  std::string UserOrderPer;  // order types (kind 4)
  std::string UserPOsPer;    // points of sale (kind 3)
  std::string UserPnPer;     // paper-note types (kind 5)
};

// Privilege text and row-level lists of a user or template.
class TDc_Permissions {
 public:
  std::string Permision;  // privilege bits as stored
  std::string Perm_BranchCard, Perm_AccCard, Perm_CcCard, Perm_ClassCard, Perm_StorCard;
  userTypesPerRecord UserTypePer;
};

class TDC_user : public TDc_Permissions {
 public:
  explicit TDC_user(Tu_session& ParentSession);
  virtual ~TDC_user() = default;

  int UserID = 0;  // 0 for nobody; 1 is the administrator
  std::string Name, Father_Name, Mother_Name, Mobile, Phone, Address;
  std::string Login_Name;  // column User_Name
  std::string Password;    // the stored digest form
  std::string Host = "%";
  std::string User_Type;
  bool Is_Active = true;
  bool Super_User = false;
  int per_level = 3;  // confidentiality level 0..3; 3 sees everything
  int user_brid = 0;
  int UserTemplateId = 0;
  bool autoupdate_template = false;
  bool IsSupervisor = false;
  bool checkworkingstimes = false;
  std::string workingdays = "1111111";
  TDateTime workingstime, workingetime;
  IntArray SuperVisoirUsers, SuperVisors;

  bool IsAdmin() const { return UserID == 1; }
  const std::string& UserName() const { return Name; }

  // The stored form of a password: the upper-case hex MD5 of its UTF-8 text, unless the text
  // already is 32 hex digits; also written back into APwd.
  static std::string CorrectPWd(std::string& APwd);

  // Resets to a new user with full rights.
  virtual void Clear();
  // Loads user `Id` from the company connection; the result is false, as callers expect.
  bool SetUserInfo(int Id);

 protected:
  Tu_session* FParentSession;
};

class TBC_user : public TDC_user {
 public:
  explicit TBC_user(Tu_session& Session) : TDC_user(Session) {}
};

}  // namespace quenda
