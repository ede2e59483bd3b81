// The company database's own triggers: those on the journal lines and the voucher rows that
// keep the accounts' stored balances (their routines come with the packaged routine file), and
// those that move the bills' versions. The
// upgrade makes them, and a restore makes them again once a file's tables and rows are in, since
// a backup file's own triggers never run. Callers may rely on every trigger being replaced whole
// (dropped when present, then made) and on a refused one raising the server's EDatabaseError,
// which names the statement.
#pragma once

#include <string>
#include <vector>

namespace quenda {

class Tconnection;

void CreateCompanyTriggers(Tconnection& connection);
// The names of every trigger CreateCompanyTriggers may make.
std::vector<std::string> CompanyTriggerNames();

}  // namespace quenda
