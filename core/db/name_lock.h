// TNamesScope: the transaction of a card's save that refuses a name or code already in use on
// its table. Two workstations saving the same new name at once would both pass a check read
// before either wrote; here the check runs inside the save's transaction, after the save took
// the table's names lock (a row of acc_numbering_locks, "names:<table>", held until the
// transaction ends), and the transaction reads committed rows. So the second of two such saves
// waits for the first and then sees the name it stored.
//
//   TNamesScope tx(connection, "material");
//   ...the name checks, then the writers...
//   tx.Commit();
//
// Inside an outer transaction the lock is taken in it and held until it ends (the outer scope
// sets the isolation). The lock row is made by the first save that needs it.
#pragma once

#include <string_view>

#include "core/db/transaction.h"

namespace quenda {

class Tconnection;

class TNamesScope {
 public:
  TNamesScope(Tconnection& connection, std::string_view table);
  void Commit() { scope_.Commit(); }

  // Takes the names lock of `table` in the transaction open on `connection`.
  static void Lock(Tconnection& connection, std::string_view table);

 private:
  TTransactionScope scope_;
};

}  // namespace quenda
