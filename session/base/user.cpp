#include "session/base/user.h"

#include "agent/common/hash.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "session/base/row_read.h"
#include "session/base/session.h"

namespace quenda {

TDC_user::TDC_user(Tu_session& ParentSession) : FParentSession(&ParentSession) {}

std::string TDC_user::CorrectPWd(std::string& APwd) {
  if (!IsHex32Str(APwd)) APwd = Md5HexUpper(APwd);
  return APwd;
}

void TDC_user::Clear() { *this = TDC_user(*FParentSession); }

bool TDC_user::SetUserInfo(int Id) {
  Clear();
  auto q = FParentSession->Connection().CreateQuery();
  q->SQL().Add("select * from user_permissions where User_Permissions_ID=" + std::to_string(Id));
  q->Open();
  if (q->IsEmpty()) return false;
  UserID = RowInt(*q, "User_Permissions_ID");
  Name = RowText(*q, "Name");
  Father_Name = RowText(*q, "Father_Name");
  Mother_Name = RowText(*q, "Mother_Name");
  Mobile = RowText(*q, "Mobile");
  Phone = RowText(*q, "Phone");
  Address = RowText(*q, "Address");
  Login_Name = RowText(*q, "User_Name");
  Password = RowText(*q, "Password");
  Host = RowText(*q, "Host");
  if (Host.empty()) Host = "%";
  User_Type = RowText(*q, "User_Type");
  Is_Active = RowYes(*q, "Is_Active", true);
  Super_User = RowYes(*q, "Super_User");
  per_level = IsAdmin() ? 3 : RowInt(*q, "per_level");
  user_brid = RowInt(*q, "user_brid");
  UserTemplateId = RowInt(*q, "user_tempid");
  autoupdate_template = RowYes(*q, "autoupdate_template");
  IsSupervisor = RowYes(*q, "user_IsSupervisor");
  checkworkingstimes = RowYes(*q, "checkworkingstimes");
  workingdays = RowText(*q, "workingdays", workingdays);
  Permision = RowText(*q, "Permision");
  Perm_BranchCard = RowText(*q, "Perm_BranchCard");
  Perm_AccCard = RowText(*q, "Perm_AccCard");
  Perm_CcCard = RowText(*q, "Perm_CcCard");
  Perm_ClassCard = RowText(*q, "Perm_ClassCard");
  Perm_StorCard = RowText(*q, "Perm_StorCard");
  return false;
}

}  // namespace quenda
