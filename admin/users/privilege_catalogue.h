// The privilege tree of an application for the user editor, and privilege names.
//
// What callers may rely on:
// - BuildPerQry opens the query on the application's catalogue table (a plain table name,
//   refused otherwise), sorted by privilege_sort; for the suite's own table only the records
//   of type 0 and 1.
// - GetPrivilegeName gives the translated name, with AGetFullNAme preceded by the names of
//   its parents, each followed by " => ".
#pragma once

#include <string>

namespace quenda {

class TQuery;
class Tu_session;
struct App_PermissionsRec;

void BuildPerQry(const App_PermissionsRec& AApp, TQuery& Aqry);
std::string GetPrivilegeName(Tu_session& session, int Aprivilege_no, bool AGetFullNAme);

}  // namespace quenda
