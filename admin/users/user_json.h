// The user as the user editor exchanges it: a flat JSON object whose keys are the form's
// control names. AsQuendaJson writes the permission keys, then the user's values;
// FromQuendaJson reads them back before a save.
//
// What callers may rely on:
// - Privileges travel per application as "Permission<id>": the granted numbers, ascending,
//   comma-joined. Reading rebuilds every application's bits from its highest privilege
//   number (GetAppPermissions): an application without its key gets every privilege.
// - "workingdays" travels as the positions of the working days ("1,3" for "1010000"); a
//   missing key clears every day. Times are written as 'hh:mm:ss' and read by fixed
//   positions, with or without the quotes.
// - An empty or missing "Password" keeps the stored one. A "Password" sent with a
//   "ConfirmPassword" was typed, and is saved as its digest whatever it reads like.
// - Document-type matrices ("BillType", ...) are written and read only for users that carry
//   the document-type rights (TEditedUser).
#pragma once

#include <string>
#include <vector>

namespace boost::json {
class object;
}

namespace quenda {

class TDC_user;
class Tu_session;

// One application that has privileges: the suite itself (id 0) or a plug-in application.
struct App_PermissionsRec {
  int MaxPrivilege = 0;
  int AppId = 0;
  std::string tablename;
};
using App_Permissions = std::vector<App_PermissionsRec>;

// The suite's privilege catalogue, then the plug-in applications a registered reader names.
App_Permissions GetAppPermissions(Tu_session& Session);
using PluginPermissionsReader = App_Permissions (*)(Tu_session& session);
void SetPluginPermissionsReader(PluginPermissionsReader reader);

void AsQuendaJson(const TDC_user& user, boost::json::object& AResJson);
void FromQuendaJson(TDC_user& user, const boost::json::object& AResJson);

}  // namespace quenda
