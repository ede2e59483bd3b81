// Writers of the application core that upgrade steps call: the point-of-sale task menu rows,
// the default colours of task buttons, the tree codes of stores and the rebuild of the account
// domains. Each works on the connection it is given.
#pragma once

#include <string>

namespace quenda {

class Tconnection;

// Inserts (Mode 1 or Id 0) or updates one pos_taskmenu row; answers the new id of an insert,
// Id for an update. Color 0 leaves the colour column alone. SQL errors raise.
int SavePosTaskMenuRow(Tconnection& Connection, int Mode, int Id, int TaskId, int PosId, const std::string& Shortcut,
                       const std::string& TaskGroup, int Color);

// The default colour (blue-green-red) of a task button; 0, no colour, for a task the colour
// table does not list.
int PosTaskDefaultColor(int TaskNo);

// Gives every store under ParentId, depth first, the next code of its level: its father's code
// followed by a two-digit running number. Reads raise; a refused update is ignored.
void RebuildStorageCodes(Tconnection& Connection, int ParentId);

// Rebuilds the account domains and checks the account tree through the stored procedures;
// errors are swallowed.
void RebuildAccountDomain(Tconnection& Connection, bool AFlag);

}  // namespace quenda
