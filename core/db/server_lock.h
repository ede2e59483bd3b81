// TServerLock: a named lock of the database server, held by one connection while the object
// lives. A row lock ends with its transaction, and a statement that changes a table ends the
// transaction it runs in; this lock outlasts both, so it puts in line the workstations whose work
// reads a number, writes it and then changes a table (a new column named after that number).
// The name is taken per database; waiting ends after `seconds` with EAccountException 1403
// ("another workstation is saving the same document").
#pragma once

#include <string>
#include <string_view>

namespace quenda {

class Tconnection;

class TServerLock {
 public:
  TServerLock(Tconnection& connection, std::string_view purpose, int seconds = 30);
  ~TServerLock();
  TServerLock(const TServerLock&) = delete;
  TServerLock& operator=(const TServerLock&) = delete;

 private:
  Tconnection& connection_;
  std::string name_;  // the SQL expression of the lock's name
};

}  // namespace quenda
