// Deletes of cards with the rows that belong only to them. Each routine first refuses with an
// EAccountException (term text and code) while the record is still in use; a refusal comes
// before any delete. OnBeforeDelete, when given, runs once between the checks and the deletes.
// Items and clients take their attachments with them (attachment_deletes.h); an attachment
// that cannot be removed stops the delete before the card's rows go. Each delete is one
// transaction (inside the caller's, when one is open).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace quenda {

class Tu_session;

using TNotifyEvent = std::function<void()>;

// Refusals: 1420 component of an assembled item, 1421 used by bill or point-of-sale lines,
// 1422 client discount, 1423 delegate commission, 1424 manufacturing record. Journals the item
// as deleted. Answers 1.
int DeleteMaterial(Tu_session& session, int64_t id, const std::string& TransActionLogUuid = "getnewuuid",
                   const TNotifyEvent& OnBeforeDelete = {});
// Refuses (1428) a unit used by bill lines or the first unit of its item. Answers 1.
int DeleteUnit(Tu_session& session, int64_t id);
// By limit id, else by item id; nothing for both 0. Answers 0.
int DeleteItemLimits(Tu_session& session, int64_t limit_id, int64_t item_id);
// False when no such row; refuses (1900) a value that bill lines carry.
bool DeleteItemSpec(Tu_session& session, int64_t id, bool AddToPtpLog,
                    const std::string& TransActionLogUuid = "getnewuuid", const TNotifyEvent& OnBeforeDelete = {});
// A table with bills is only deactivated; refuses (1472) a busy or reserved table and (1473)
// one with an open point-of-sale bill; 1402 on a closed financial file. Writes activity row 11.
bool DeleteRestaurantTable(Tu_session& session, int64_t id, int64_t waiter_id, int64_t supervisor_id);

// The account chart lives above this library: its card registers how a client's account
// becomes an ordinary account of the chart and how it is deleted.
class TClientAccountChart {
 public:
  virtual ~TClientAccountChart() = default;
  // Sets the account's type to 0 and clears its related id; false when there is no such account.
  virtual bool MakeOrdinary(Tu_session& session, int64_t acc_id) = 0;
  virtual void Delete(Tu_session& session, int64_t acc_id) = 0;
};
// Process-wide; none (the default) leaves released accounts as they are.
void SetClientAccountChart(TClientAccountChart* chart);

using TYesNoQuestion = std::function<bool(const std::string& text, bool focus_on_ok)>;

// Refuses (1430) a client named by bills. A client whose accounts carry money moves keeps them
// (detached from the client) after a yes to the question (term 4752), and is refused (1430)
// when another client shares one of its accounts under "UseSameAccForClients". False when the
// question was answered no.
bool DeleteClient(Tu_session& session, int64_t id, const std::string& TransActionLogUuid = "getnewuuid",
                  const TYesNoQuestion& DialogMsg = {}, const TNotifyEvent& OnBeforeDelete = {});
// Releases the account unless another client still uses it: made ordinary, then deleted unless
// KeepAccount.
void ReleaseClientAccount(Tu_session& session, int64_t acc_id, bool KeepAccount);

}  // namespace quenda
