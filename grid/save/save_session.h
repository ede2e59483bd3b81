// What a login gives the grid's layout storage: its own connection to the company database
// (made with the session's settings, so it outlives no session's objects), the application id,
// the user, his group and the computer. Layouts, rights and work modes are read and written
// from then on; the storages of an earlier login are committed and freed.
#pragma once

namespace quenda {

class Tu_session;

// Makes every login bind the layout storage to its session, and gives grids their save parts.
// Call once at program start.
void RegisterGridSaveSessionPart();
// Binds now (what the login step does).
void BindGridStorageToSession(Tu_session& Session);
// Forgets the storage's connection (no layout is read or written afterwards).
void UnbindGridStorage();

}  // namespace quenda
