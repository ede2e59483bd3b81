// RunDocumentTransaction: saving or deleting one document while other workstations work on the
// same rows. It runs `attempt`, the document's whole transaction (its TTransactionScope inside),
// and when the server gives that transaction up to another session (a deadlock or a lock wait
// time-out, see IsLostToOtherSession; or a trigger copy another session's kill broke, see
// kTriggerReopened) it runs it once more, also when a writer swallowed the lost statement and the
// run failed afterwards on something else: the second run takes its locks
// again, re-reads what it checks under them and draws its numbers again. A second loss is
// refused with EAccountException 1403 and the term kTermDocumentBusy ("another workstation is
// saving the same document"); the server's text never reaches the caller.
//
// The attempt must leave the caller's objects as they were when it raises (the ids and numbers
// it took from statements that were rolled back), so that running it again is sound. When it
// cannot, `may_retry` answers false after the loss, and the loss is refused at once.
//
// Inside an outer transaction the attempt runs once and its error passes on unchanged: the loss
// rolled the outer transaction back, and the outer document is the one to run again.
#pragma once

#include <functional>

namespace quenda {

class Tconnection;

inline constexpr int kTermDocumentBusy = 10521;
// The refusal of a save of a stored document deleted or changed on another workstation since
// it was loaded (code 1403).
inline constexpr int kTermDocumentChanged = 10520;
// What a delete of a document that is no longer stored tells the user (it answers false).
inline constexpr int kTermDocumentNotFound = 10640;

void RunDocumentTransaction(Tconnection& connection, const std::function<void()>& attempt,
                            const std::function<bool()>& may_retry = {});

}  // namespace quenda
