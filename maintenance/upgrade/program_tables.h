// The company tables the program's own guarantees rest on, which no backup file may shape:
// doc_versions, the version of every stored document, by which a save from a copy loaded before
// another workstation's change is refused, and acc_numbering_locks, the rows whose locks keep
// document numbers unique and the accounts' balances written by one writer at a time. The
// upgrade steps make them where they are missing; a restore makes them anew, in the program's
// shape, whatever the file held for them.
#pragma once

#include <string>

namespace quenda {

class Tconnection;

// The statement that makes `table` of those, when it is missing.
std::string ProgramTableSql(const std::string& table);
// Drops each of them the database holds and makes it anew, with the lock rows the program's
// writers take; a document's version row is made again with its version triggers.
void RemakeProgramTables(Tconnection& connection);

}  // namespace quenda
