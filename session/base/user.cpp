/*
 * Loads a user's record and privileges from user_permissions and answers questions about passwords
 * and other users. SetUserInfo is the main path: it clears the record, copies the row with
 * ReadRow, then derives what the row does not hold, such as the parsed privileges and the
 * supervisor lists. Privileges exist twice, as the text Permision and as the parsed elements in
 * UserPermissions, and the text must be loaded again after it changes. Passwords are compared as
 * upper-case MD5 digests. The lookups query the session's company connection and do not touch the
 * loaded record.
 */
#include "session/base/user.h"

#include <algorithm>
#include <cctype>

#include "common/hash.h"
#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/field.h"
#include "core/db/query.h"
#include "session/base/row_read.h"
#include "session/base/session.h"

namespace quenda {
namespace {

// The parameter is unsigned char because std::toupper is undefined for negative values, which a
// plain char above 127 can have.
std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
  return s;
}

// Reads one column of one user, or an empty text when the id has no row. The column name goes into
// the statement unquoted, so callers must pass a fixed name, as those below do.
std::string UserColumn(Tu_session& s, const char* column, int id) {
  return s.Connection()
      .RunSelect(std::string("select ") + column + " from user_permissions where User_Permissions_ID=" +
                     std::to_string(id),
                 std::string())
      .ToString();
}

// Replaces the list with the first column of the result; a query without rows leaves it empty.
void FillIds(Tconnection& c, const std::string& sql, IntArray& ids) {
  ids.clear();
  auto q = c.CreateQuery();
  q->SQL().Add(sql);
  q->Open();
  for (q->First(); !q->Eof(); q->Next()) ids.push_back(q->Fields(0).AsInteger());
}

// A JPEG starts with the bytes FF D8 FF. The casts are needed where char is signed, since 0xFF
// would read as -1 there.
bool IsJpeg(const std::string& bytes) {
  return bytes.size() > 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
         static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF;
}

}  // namespace

// ---- privilege text ------------------------------------------------------------------------

void TUserPermissions::Load_Permission(const std::string& Per_Val) {
  // Replaces the elements with those of a comma-separated text. "110,5:01" gives "110" for
  // application 0 and "01" for application 5.
  Permissions.clear();
  // A blank text means no elements at all, whereas "," would give two empty ones.
  if (TrimView(Per_Val).empty()) return;
  size_t start = 0;
  while (true) {
    const size_t comma = Per_Val.find(',', start);
    const std::string part = Per_Val.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    permissionRec rec;
    if (const size_t colon = part.find(':'); colon != std::string::npos) {
      // A prefix that is not a number counts as application 0. The split is at the first colon, so
      // any further colon stays in the privileges.
      rec.ApplicationId = TextToInt(part.substr(0, colon), 0);
      rec.privileges = part.substr(colon + 1);
    } else {
      rec.privileges = part;
    }
    Permissions.push_back(std::move(rec));
    // The end is tested after the element is stored, so a trailing comma yields a last, empty
    // element.
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
}

std::string TUserPermissions::Get_Permission() const {
  // The elements of application 0 first, unprefixed and in their order (an empty one too, so
  // that a text reads back as it was written); then every other one in array order.
  std::vector<std::string> parts;
  // Two passes put application 0 in front: "5:01,110" is written back as "110,5:01".
  for (const auto& p : Permissions)
    if (p.ApplicationId == 0) parts.push_back(p.privileges);
  for (const auto& p : Permissions)
    if (p.ApplicationId != 0) parts.push_back(std::to_string(p.ApplicationId) + ":" + p.privileges);
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i) text += (i ? "," : "") + parts[i];
  return text;
}

// When an application occurs more than once the last element wins, and an application without one
// gives an empty text. From "5:01,5:10" application 5 gets "10".
std::string TUserPermissions::BitsOf(int AppID) const {
  std::string bits;
  for (const auto& p : Permissions)
    if (p.ApplicationId == AppID) bits = p.privileges;
  return bits;
}

// Privileges count from 1, so privilege n is the character at n - 1. With "110", 2 is granted, 3
// is not, and 4 lies past the end and is not either. The lower bound is tested first, which keeps
// a negative number from being cast to a huge size.
bool TUserPermissions::Grants(int Privilege, int AppID) const {
  const std::string bits = BitsOf(AppID);
  return Privilege >= 1 && bits.size() >= static_cast<size_t>(Privilege) && bits[Privilege - 1] == '1';
}

// An empty text becomes 20001 ones, so that privileges 1 to 20001 all have a position.
void TDc_Permissions::GrantAllPrivileges() {
  if (Permision.empty())
    Permision.assign(20001, '1');
  else
    std::replace(Permision.begin(), Permision.end(), '0', '1');
}

void TDc_Permissions::Clear() {
  GrantAllPrivileges();
  Perm_BranchCard.clear();
  Perm_AccCard.clear();
  Perm_CcCard.clear();
  Perm_ClassCard.clear();
  Perm_StorCard.clear();
  // Grants looks at the parsed elements, not at Permision, so they are rebuilt from the text just
  // set.
  UserPermissions.Load_Permission(Permision);
}

// ---- the user record -----------------------------------------------------------------------

TDC_user::TDC_user(Tu_session& ParentSession) : FParentSession(&ParentSession) { TDc_Permissions::Clear(); }

// Brings a password into its stored form, in place. A text of 32 hex digits is taken as a digest
// already and is not hashed again, so calling this twice does no harm.
std::string TDC_user::CorrectPWd(std::string& APwd) {
  if (!IsHex32Str(APwd)) APwd = Md5HexUpper(APwd);
  return APwd;
}

// Unlike CorrectPWd, this hashes whatever was typed, even 32 hex digits.
std::string TDC_user::TypedPwdForm(const std::string& typed) { return Md5HexUpper(typed); }

// Resets what belongs to the user alone; the privileges and card lists are the business of
// TDc_Permissions::Clear.
void TDC_user::ResetUserFields() {
  UserID = 0;
  Name.clear(), Father_Name.clear(), Mother_Name.clear(), Mobile.clear(), Phone.clear(), Address.clear();
  Login_Name.clear(), Password.clear(), ConfirmPassword.clear(), User_Type.clear(), backup_password.clear();
  PasswordTyped = false;
  Host = "%";
  Is_Active = true;
  Super_User = false;
  per_level = user_brid = UserTemplateId = MaxPrivilageId = 0;
  autoupdate_template = IsSupervisor = ThereAdvancedPerms = checkworkingstimes = false;
  workingdays = "1111111";
  workingstime = workingetime = TDateTime();
  user_sign.clear();
  SuperVisoirUsers.clear();
  SuperVisors.clear();
}

void TDC_user::Clear() {
  TDc_Permissions::Clear();
  ResetUserFields();
}

// Expects a record just cleared: where the table lacks a column for the working days or times, the
// field keeps the value it had.
void TDC_user::ReadRow(const TDataSet& row) {
  UserID = RowInt(row, "User_Permissions_ID");
  Name = RowText(row, "Name");
  Father_Name = RowText(row, "Father_Name");
  Mother_Name = RowText(row, "Mother_Name");
  Mobile = RowText(row, "Mobile");
  Phone = RowText(row, "Phone");
  Address = RowText(row, "Address");
  Login_Name = RowText(row, "User_Name");
  Password = RowText(row, "Password");
  ConfirmPassword = Password;
  PasswordTyped = false;
  Host = RowText(row, "Host");
  User_Type = RowText(row, "User_Type");
  Is_Active = RowYes(row, "Is_Active", true);
  Super_User = RowYes(row, "Super_User");
  backup_password = RowText(row, "backup_password");
  // The administrator gets level 3 whatever the row says. The test needs UserID, which is why that
  // is read first.
  per_level = IsAdmin() ? 3 : RowInt(row, "per_level");
  user_brid = RowInt(row, "user_brid");
  UserTemplateId = RowInt(row, "user_tempid");
  autoupdate_template = RowYes(row, "autoupdate_template");
  IsSupervisor = RowYes(row, "user_IsSupervisor");
  checkworkingstimes = RowYes(row, "checkworkingstimes");
  // The fallback is the field's own value, "1111111" after a reset, for databases without this
  // column.
  workingdays = RowText(row, "workingdays", workingdays);
  // FindField answers below zero for a missing column, so FieldByName is asked only for one that
  // exists.
  if (row.FindField("workingstime") >= 0) workingstime = row.FieldByName("workingstime").AsDateTime();
  if (row.FindField("workingetime") >= 0) workingetime = row.FieldByName("workingetime").AsDateTime();
  Permision = RowText(row, "Permision");
  Perm_BranchCard = RowText(row, "Perm_BranchCard");
  Perm_AccCard = RowText(row, "Perm_AccCard");
  Perm_CcCard = RowText(row, "Perm_CcCard");
  Perm_ClassCard = RowText(row, "Perm_ClassCard");
  Perm_StorCard = RowText(row, "Perm_StorCard");
  user_sign = RowText(row, "user_sign");
  // A signature that does not begin like a JPEG is dropped, so user_sign is either empty or starts
  // as one.
  if (!IsJpeg(user_sign)) user_sign.clear();
}

bool TDC_user::SetUserInfo(int Id) {
  // Clearing comes first so that nothing of the previous user survives, even if the id has no row;
  // UserID is then 0.
  Clear();
  Tconnection& c = FParentSession->Connection();
  auto q = c.CreateQuery();
  q->SQL().Add("select * from user_permissions where User_Permissions_ID=" + std::to_string(Id));
  q->Open();
  if (q->IsEmpty()) return false;
  ReadRow(*q);
  // This asks about the whole table, not this user: one row with an account, cost, class or store
  // card list is enough. Perm_BranchCard is not among the columns tested.
  ThereAdvancedPerms =
      c.RunSelect("select User_Permissions_ID from user_permissions where Perm_AccCard!='' or Perm_CcCard!='' or "
                  "Perm_ClassCard!='' or Perm_StorCard!='' limit 1",
                  0)
          .ToInt64() != 0;
  GetUserTypesPermissions();
  // ReadRow fills only the text; this turns it into the elements that BitsOf and Grants search.
  UserPermissions.Load_Permission(Permision);
  MaxPrivilageId = GetMaxPrivilageId();
  LoadPermissionDetails(Id);
  // The same table is read in both directions: first the users this one supervises, then those who
  // supervise this one.
  FillIds(c, "select User_Id from supervisor_users where Sup_Id=" + std::to_string(Id), SuperVisoirUsers);
  FillIds(c, "select Sup_Id from supervisor_users where User_Id=" + std::to_string(Id), SuperVisors);
  return false;
}

// ---- passwords and lookups -----------------------------------------------------------------

bool TDC_user::CheckUserPassword(const std::string& APssword) const {
  // An empty stored password matches nothing, not even an empty entry. The stored side is raised
  // to upper case because CorrectPWd keeps a lower-case digest as it came.
  return !Password.empty() && TypedPwdForm(APssword) == Upper(Password);
}

bool TDC_user::CheckIsAdminPwd(const std::string& APwd) const {
  const std::string stored = GetAdminPwd();
  return !stored.empty() && TypedPwdForm(APwd) == stored;
}

// Answers 0 when no user has this password.
int TDC_user::GetUserIdByPwd(const std::string& Pwd) const {
  return static_cast<int>(FParentSession->Connection()
                              .RunSelect("select User_Permissions_ID from user_permissions where Password=" +
                                             SqlQuotedStr(TypedPwdForm(Pwd)),
                                         0)
                              .ToInt64());
}

// Upper case, so that the answer can be compared directly with TypedPwdForm.
std::string TDC_user::GetUserPwd(int AUserId) const { return Upper(UserColumn(*FParentSession, "Password", AUserId)); }

int TDC_user::GetUserBranch(int AUserId) const {
  return static_cast<int>(
      FParentSession->Connection()
          .RunSelect("SELECT user_brid FROM user_permissions WHERE User_Permissions_ID=" + std::to_string(AUserId), 0)
          .ToInt64());
}

// These three take the session as an argument and need no loaded record; an unknown id gives an
// empty text.
std::string TDC_user::GetUserLoginName(Tu_session& ASession, int AId) { return UserColumn(ASession, "User_Name", AId); }
std::string TDC_user::GetUserName(Tu_session& ASession, int AId) { return UserColumn(ASession, "Name", AId); }
std::string TDC_user::GetUserMobile(Tu_session& ASession, int AId) { return UserColumn(ASession, "Mobile", AId); }

}  // namespace quenda
