// EDatabaseError: what the data layer raises when the server refuses a statement or a
// connection. It carries the server's error number (0 for errors found by this layer before
// anything reached the server) and its message; operations that the business code expects to
// fail quietly return false instead of raising it.
#pragma once

#include <stdexcept>
#include <string>

namespace quenda {

class EDatabaseError : public std::runtime_error {
 public:
  EDatabaseError(unsigned error_code, const std::string& message)
      : std::runtime_error(message), error_code_(error_code) {}

  // The server's error number (for example 1064 for a syntax error, 1317 for a killed query).
  unsigned ErrorCode() const { return error_code_; }

 private:
  unsigned error_code_;
};

// The server's message of `error`, without the statement the data layer adds after it ("\nSQL: ").
inline std::string ServerMessage(const EDatabaseError& error) {
  const std::string text = error.what();
  return text.substr(0, text.find("\nSQL: "));
}

// Errors of a statement that lost to another session's locks: the server rolled back the whole
// transaction (a deadlock) or the statement (a lock wait time-out). Run again, the same work may
// well succeed.
inline constexpr unsigned kDeadlock = 1213;
inline constexpr unsigned kLockWaitTimeout = 1205;
inline bool IsLostToOtherSession(unsigned code) { return code == kDeadlock || code == kLockWaitTimeout; }

// DROP DATABASE that found files it does not know in the database's folder ("Directory not empty").
inline constexpr unsigned kDropDirectoryNotEmpty = 1010;

// CREATE DATABASE of a name another session made first.
inline constexpr unsigned kDatabaseExists = 1007;

// A statement refused because the server's cached copy of a table's trigger broke: a session
// killed while the server was reading that trigger leaves the copy unparseable, and every later
// session that reuses it fails, until the table is opened afresh. The connection that meets it
// makes the server reopen the table once no transaction is open (TMyConnection), so the same
// work run again succeeds. The program's own number, not the server's (its is 1064).
inline constexpr unsigned kTriggerReopened = 91064;
// True when running the same work once more may well succeed.
inline bool MayRunAgain(unsigned code) { return IsLostToOtherSession(code) || code == kTriggerReopened; }

}  // namespace quenda
