// TTransactionScope: one document, one transaction. Saving a document runs many writers, each
// ending its statements with ";commit"; inside a scope those commits (and any "begin",
// "start transaction" or "rollback" of a writer) are not sent, so the whole save is one
// transaction:
//
//   TTransactionScope tx(connection);
//   ...writers...
//   tx.Commit();
//
// Commit sends COMMIT, unless a statement failed inside the scope (also one whose error a
// writer swallowed): then it rolls back and raises EDatabaseError. A scope left without Commit
// (an exception, an early return) rolls back. Scopes nest: only the outermost one talks to the
// server; an inner scope left without Commit makes the outer one roll back.
// Statements that the server commits implicitly (DDL of any table, an ALTER TABLE or index of a
// temporary table included: only CREATE and DROP of a TEMPORARY table are not; TRUNCATE, LOCK
// TABLES, account statements) end the transaction early; a save must not run them, and the test
// run's log check fails on any. A temporary table's keys go in its CREATE.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace quenda {

class Tconnection;
class TMyConnection;

class TTransactionScope {
 public:
  explicit TTransactionScope(Tconnection& connection);
  // The outermost scope starts its transaction at that isolation level (e.g. "READ COMMITTED"),
  // in the same round trip.
  TTransactionScope(Tconnection& connection, const char* isolation);
  ~TTransactionScope();
  TTransactionScope(const TTransactionScope&) = delete;
  TTransactionScope& operator=(const TTransactionScope&) = delete;

  void Commit();
  // Commits after one last read inside the transaction (`sql`, one statement) and answers the
  // first column of its first row as text ("" for no row or NULL). The outermost scope sends the
  // read and its commit in one round trip; a failure fails the scope as Commit does.
  std::string CommitAfterRead(const std::string& sql);
  // The same after statements sent together, answering from the last one that returns rows.
  std::string CommitAfterRead(const std::vector<std::string>& reads);
  // Rolls back now (outermost) or marks the outer scope failed (inner).
  void Rollback();

 private:
  void End(bool commit);
  // The notices kept for the commit, once it went through (TMyConnection::AfterCommit).
  static void Tell(const std::vector<std::function<void()>>& notices);
  TMyConnection& connection_;
  bool done_ = false;
};

// Runs `part`, work the open document may go without (a convenience it keeps beside itself),
// so that its failure cannot fail the document: inside a transaction scope behind a savepoint,
// rolled back to when the part raises or a statement of it fails (also one a writer swallowed),
// which also clears the failure it left on the scope; with no transaction open, in one of its
// own. False when the part failed. A statement of the part that lost to another session (a lock
// wait time-out, a deadlock) is not the part's to swallow: it passes on, or, swallowed inside
// the part, leaves the scope failed, so that the document's transaction runs again
// (RunDocumentTransaction) as for any loss.
bool RunOptionalPart(Tconnection& connection, const std::function<void()>& part);

}  // namespace quenda
