#include "admin/users/user_json.h"

#include <boost/json.hpp>

#include "common/json_util.h"
#include "common/sql_text.h"
#include "core/db/connection.h"
#include "helpers/branch/branch.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "admin/users/user_admin.h"

namespace quenda {
namespace bj = boost::json;
namespace {

PluginPermissionsReader& PluginReader() {
  static PluginPermissionsReader reader = nullptr;
  return reader;
}

// Document kinds of the editor's matrices, by key.
struct MatrixKey {
  const char* key;
  int kind;
};
constexpr MatrixKey kMatrixKeys[] = {{"BillType", 1},    {"OrderType", 4}, {"BondType", 2},    {"PosType", 3},
                                   {"CustomForms", 7}, {"PaperType", 5}, {"CustReports", 8}, {"PaperOperationType", 6}};

const char* const kRowLists[] = {"Perm_ClassCard", "Perm_CcCard", "Perm_StorCard", "Perm_BranchCard", "Perm_AccCard"};

std::string TDc_Permissions::*RowList(int i) {
  static std::string TDc_Permissions::*const lists[] = {&TDc_Permissions::Perm_ClassCard, &TDc_Permissions::Perm_CcCard,
                                                        &TDc_Permissions::Perm_StorCard, &TDc_Permissions::Perm_BranchCard,
                                                        &TDc_Permissions::Perm_AccCard};
  return lists[i];
}

std::string Positions(const std::string& bits) {
  std::string list;
  for (size_t i = 0; i < bits.size(); ++i)
    if (bits[i] == '1') list += (list.empty() ? "" : ",") + std::to_string(i + 1);
  return list;
}

IntArray IntList(const bj::object& o, const char* key) {
  IntArray ids;
  std::string text;
  JsonGetStr(o, key, text);
  CommaTextToIntArray(text, ids);
  return ids;
}

void PutMatrices(const TPermission_details& details, bj::object& out) {
  bj::array all;
  for (const auto& m : kMatrixKeys) {
    bj::array rows;
    for (const auto& item : details.Items())
      if (item->per_type == m.kind)
        rows.push_back(bj::object{
            {"rowvalue", item->per_type_det}, {"rowcaption", item->per_type_Name}, {"matrix", item->permission}});
    out[m.key] = std::move(rows);
  }
  for (const auto& item : details.Items())
    all.push_back(bj::object{{"per_type_det", item->per_type_det},
                               {"per_type", item->per_type},
                               {"per_type_Name", item->per_type_Name},
                               {"permission", item->permission}});
  out["Permission_details"] = std::move(all);
}

void ReadMatrices(TPermission_details& details, const bj::object& in) {
  for (const auto& m : kMatrixKeys) {
    const auto* rows = in.if_contains(m.key);
    if (!rows || !rows->is_array()) continue;
    for (const auto& row : rows->as_array()) {
      if (!row.is_object()) continue;
      int id = 0;
      std::string bits;
      JsonGetInt(row.as_object(), "rowvalue", id);
      JsonGetStr(row.as_object(), "matrix", bits);
      if (auto* item = details.GetItemByType(m.kind, id)) item->permission = bits;
    }
  }
}

void PutPermissions(const TDC_user& u, bj::object& out) {
  for (int i = 0; i < 5; ++i) JsonPutStr(out, kRowLists[i], u.*RowList(i));
  JsonPutStr(out, "Permision", u.Permision);
  for (const auto& p : u.UserPermissions.Permissions)
    JsonPutStr(out, "Permission" + std::to_string(p.ApplicationId), Positions(p.privileges));
  if (const auto* edited = dynamic_cast<const TEditedUser*>(&u)) PutMatrices(edited->Permission_details(), out);
}

void ReadPermissions(TDC_user& u, const bj::object& in) {
  for (int i = 0; i < 5; ++i) JsonGetStr(in, kRowLists[i], u.*RowList(i));
  // An application the JSON leaves out keeps the privileges the user holds: a missing key must
  // not grant every privilege of it.
  const auto held = std::move(u.UserPermissions.Permissions);
  u.UserPermissions.Permissions.clear();
  for (const auto& app : GetAppPermissions(u.Session())) {
    std::string bits(static_cast<size_t>(std::max(app.MaxPrivilege, 0)), '0');
    for (const auto& h : held)
      if (h.ApplicationId == app.AppId) bits.replace(0, std::min(bits.size(), h.privileges.size()), h.privileges, 0, bits.size());
    const std::string key = "Permission" + std::to_string(app.AppId);
    if (in.contains(key)) {
      const IntArray granted = IntList(in, key.c_str());
      for (size_t n = 1; n <= bits.size(); ++n) bits[n - 1] = IntArrayContains(static_cast<int>(n), granted) ? '1' : '0';
    }
    u.UserPermissions.Permissions.push_back({bits, app.AppId});
  }
  u.Permision = u.UserPermissions.Get_Permission();
  if (auto* edited = dynamic_cast<TEditedUser*>(&u)) ReadMatrices(edited->Permission_details(), in);
}

}  // namespace

void SetPluginPermissionsReader(PluginPermissionsReader reader) { PluginReader() = reader; }

App_Permissions GetAppPermissions(Tu_session& Session) {
  App_Permissions apps{{Session.user().GetMaxPrivilageId(), 0, "user_privileges"}};
  if (PluginReader())
    for (auto& app : PluginReader()(Session)) apps.push_back(std::move(app));
  return apps;
}

void AsQuendaJson(const TDC_user& u, bj::object& out) {
  PutPermissions(u, out);
  JsonPutBool(out, "checkworkingstimes", u.checkworkingstimes);
  JsonPutBool(out, "ThereAdvancedPerms", u.ThereAdvancedPerms);
  JsonPutBool(out, "Is_Active", u.Is_Active);
  JsonPutBool(out, "IsSupervisor", u.IsSupervisor);
  out["IsAdmin"] = u.IsAdmin();
  out["Super_User"] = u.Super_User;
  JsonPutTime(out, "workingstime", u.workingstime);
  JsonPutTime(out, "workingetime", u.workingetime);
  JsonPutStr(out, "workingdays", Positions(u.workingdays));
  JsonPutInt(out, "UserID", u.UserID);
  JsonPutInt(out, "per_level", u.per_level);
  JsonPutStr(out, "Password", u.Password);
  const std::pair<const char*, const std::string*> texts[] = {
      {"Mobile", &u.Mobile}, {"Address", &u.Address}, {"Name", &u.Name},          {"Login_Name", &u.Login_Name},
      {"Host", &u.Host},     {"User_Type", &u.User_Type}, {"Phone", &u.Phone}};
  for (const auto& [key, value] : texts) JsonPutStr(out, key, *value);
  bj::array sups;
  for (int id : u.SuperVisors)
    sups.push_back(bj::object{{"id", id}, {"name", TDC_user::GetUserName(u.Session(), id)}});
  out["SuperVisors"] = std::move(sups);
  TBC_branch* branch = u.Session().Branch();
  JsonPutIdName(out, "user_brid", u.user_brid, branch ? branch->Getbrname(u.user_brid) : std::string());
}

void FromQuendaJson(TDC_user& u, const bj::object& in) {
  ReadPermissions(u, in);
  bool admin = u.IsAdmin();
  JsonGetBool(in, "checkworkingstimes", u.checkworkingstimes);
  JsonGetBool(in, "IsAdmin", admin);  // derived from the id; read and dropped
  JsonGetBool(in, "ThereAdvancedPerms", u.ThereAdvancedPerms);
  JsonGetBool(in, "Is_Active", u.Is_Active);
  JsonGetBool(in, "IsSupervisor", u.IsSupervisor);
  JsonGetBool(in, "Super_User", u.Super_User);
  JsonGetTime(in, "workingstime", u.workingstime);
  JsonGetTime(in, "workingetime", u.workingetime);
  const IntArray days = IntList(in, "workingdays");
  for (size_t n = 1; n <= u.workingdays.size(); ++n)
    u.workingdays[n - 1] = IntArrayContains(static_cast<int>(n), days) ? '1' : '0';
  const std::pair<const char*, std::string*> texts[] = {
      {"Mobile", &u.Mobile}, {"Address", &u.Address}, {"Name", &u.Name},          {"Login_Name", &u.Login_Name},
      {"Host", &u.Host},     {"User_Type", &u.User_Type}, {"Phone", &u.Phone}};
  for (const auto& [key, value] : texts) JsonGetStr(in, key, *value);
  JsonGetInt(in, "UserID", u.UserID);
  JsonGetInt(in, "per_level", u.per_level);
  JsonGetInt(in, "user_brid", u.user_brid);
  std::string pwd;
  JsonGetStr(in, "Password", pwd);
  if (!pwd.empty()) {
    u.Password = pwd;
    // The values the editor is given hold no confirmation: one comes only from a person typing.
    JsonGetStr(in, "ConfirmPassword", u.ConfirmPassword);
    u.PasswordTyped = in.contains("ConfirmPassword");
  }
  if (const auto* sups = in.if_contains("SuperVisors"); sups && sups->is_array() && !sups->as_array().empty()) {
    u.SuperVisors.clear();
    for (const auto& v : sups->as_array()) u.SuperVisors.push_back(JsonToInt(v));
  }
}

}  // namespace quenda
