#include "core/db/transaction.h"

#include "core/db/connection.h"
#include "core/db/my_connection.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <mysql.h>

namespace quenda {

TTransactionScope::TTransactionScope(Tconnection& connection) : TTransactionScope(connection, nullptr) {}

TTransactionScope::TTransactionScope(Tconnection& connection, const char* isolation)
    : connection_(*connection.get_my_connection()) {
  auto& tx = connection_.Transaction();
  if (tx.depth > 0) {
    ++tx.depth;
    return;
  }
  // Connected now, outside the transaction, as before; the begin itself rides with the scope's
  // first statement (the commit at the latest), which saves a short save a round trip.
  connection_.Handle();
  tx.failed = false;
  tx.first_error.clear();
  tx.depth = 1;
  if (isolation) connection_.Defer(std::string("SET TRANSACTION ISOLATION LEVEL ") + isolation + ";\nSTART TRANSACTION");
  else connection_.Defer("START TRANSACTION");
}

TTransactionScope::~TTransactionScope() {
  if (done_) return;
  try {
    End(false);
  } catch (...) {
    // A failed rollback leaves nothing to undo: the server drops the transaction with the session.
  }
}

void TTransactionScope::Commit() { End(true); }

std::string TTransactionScope::CommitAfterRead(const std::string& sql) {
  return CommitAfterRead(std::vector<std::string>{sql});
}

std::string TTransactionScope::CommitAfterRead(const std::vector<std::string>& reads) {
  auto& tx = connection_.Transaction();
  if (done_ || tx.depth != 1 || tx.failed || !connection_.Connected()) {
    std::string answer = done_ ? std::string() : FirstCellText(connection_.ExecuteBatchForResult(reads));
    Commit();
    return answer;
  }
  done_ = true;
  const std::vector<std::function<void()>> notices = std::move(tx.after_commit);
  tx = TMyConnection::TransactionState{};
  // Past the scope's filter now: the kept writes, the read and the commit travel together, and
  // the server stops before the commit when anything in front of it fails.
  try {
    std::vector<std::string> batch = reads;
    batch.emplace_back("COMMIT");
    std::string answer = FirstCellText(connection_.ExecuteBatchForResult(batch));
    Tell(notices);
    return answer;
  } catch (const EDatabaseError& e) {
    if (connection_.Connected()) {
      try {
        connection_.ExecuteUnfiltered("ROLLBACK");
        connection_.ReopenBrokenTrigger();
      } catch (const EDatabaseError&) {
      }
    }
    throw EDatabaseError(e.ErrorCode(), std::string("The transaction was rolled back: ") + e.what());
  }
}
void TTransactionScope::Rollback() { End(false); }

void TTransactionScope::End(bool commit) {
  if (done_) return;
  done_ = true;
  auto& tx = connection_.Transaction();
  if (tx.depth <= 0) return;
  if (!commit && !tx.failed) {
    tx.failed = true;
    tx.first_error = "the transaction scope ended without commit";
  }
  // Writes kept for the next round trip go before the decision: their error fails the scope.
  if (tx.depth == 1 && !tx.failed && connection_.Connected()) {
    try {
      connection_.FlushDeferred();
    } catch (const EDatabaseError&) {
    }
  }
  if (--tx.depth > 0) return;
  bool failed = tx.failed;
  std::string why = tx.first_error;
  // A loss to another session tells the caller more than the first error does: the document may
  // be saved when run again.
  const unsigned code = tx.conflict_code != 0 ? tx.conflict_code : tx.first_code;
  const std::vector<std::function<void()>> notices = std::move(tx.after_commit);
  tx = TMyConnection::TransactionState{};
  if (connection_.Connected()) connection_.ExecuteUnfiltered(failed ? "ROLLBACK" : "COMMIT");
  if (failed) connection_.ReopenBrokenTrigger();
  if (commit && failed) throw EDatabaseError(code, "The transaction was rolled back: " + why);
  if (!failed) Tell(notices);
}

void TTransactionScope::Tell(const std::vector<std::function<void()>>& notices) {
  for (const auto& notice : notices) {
    try {
      notice();
    } catch (...) {
      // What was committed stays committed; a notice that cannot go is not a failed save.
    }
  }
}

bool RunOptionalPart(Tconnection& connection, const std::function<void()>& part) {
  TMyConnection& my = *connection.get_my_connection();
  auto& tx = my.Transaction();
  if (tx.depth == 0) {
    try {
      TTransactionScope own(connection, "READ COMMITTED");
      part();
      own.Commit();
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }
  // What the document wrote before is its own: its error is not the part's.
  my.FlushDeferred();
  const std::string savepoint = "quenda_part_" + std::to_string(++tx.savepoints);
  my.ExecuteUnfiltered("SAVEPOINT " + savepoint);
  const TMyConnection::TransactionState before = tx;
  const unsigned lost = my.LostStatements();
  const auto lost_or_closed = [&] { return my.LostStatements() != lost || !my.Connected(); };
  try {
    part();
    my.FlushDeferred();
    if (!tx.failed || before.failed) return true;
  } catch (const std::exception&) {
    if (lost_or_closed()) throw;
  }
  // A loss failed the document, which runs again; after a deadlock the savepoint is gone too.
  if (lost_or_closed()) return false;
  my.ExecuteUnfiltered("ROLLBACK TO SAVEPOINT " + savepoint);
  tx = before;
  return false;
}

}  // namespace quenda
