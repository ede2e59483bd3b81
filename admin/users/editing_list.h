// TEditingList: the session's record edit locks. Before a bill (type 39), voucher (34),
// restaurant table (48) or a plug-in's record is opened for editing, the business object
// registers it; another session holding the record makes the registration fail with the
// holder's name. The locks live in the record-lock service (TQuendaEntityMethodsClient), which
// logs in as the record-lock account with the password of the session's settings file
// ("EntityPassword", else the built-in one).
//
// What callers may rely on:
// - With the company option DisableEditlist set, Add answers true and nothing is locked.
// - A record not yet saved (id empty or "getnewuuid") is never registered: Add answers false.
// - Add raises EAccountException 1403: "cannot connect to server" when the service cannot be
//   reached after one rebuild of the connection (each connect given 3 seconds), term 9168 with the holder's editor text when
//   another session holds the record.
// - Releases never raise for an unreachable service; they do nothing then.
// - The editor text is the user's name, followed by " / " and the waiter's name when a waiter
//   is given.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace quenda {

class Tu_session;
class TQuendaEntityMethodsClient;

class TEditingList {
 public:
  explicit TEditingList(Tu_session& ParentSession);
  ~TEditingList();
  TEditingList(const TEditingList&) = delete;
  TEditingList& operator=(const TEditingList&) = delete;

  // AObjectId 0 means the identity of AObject, so the object can later release all its locks.
  bool Add(int ARecordType, const std::string& ARecordId, const void* AObject, int AWiaterId = 0, int64_t AObjectId = 0);
  void Delete(int ARecordType, const void* AObject);
  void Delete(int ARecordType, const std::string& ARecordId);
  void DeleteUserList(int AWiaterId);
  void DetroyObjects();

  // The waiter's name by id (stock helpers); without a reader waiters add nothing.
  using WaiterNameReader = std::string (*)(Tu_session& session, int waiter_id);
  static void SetWaiterNameReader(WaiterNameReader reader);

 private:
  bool EnsureConnected(bool retry);
  int CompanyId() const;
  std::string EditorText(int AWiaterId) const;

  std::unique_ptr<TQuendaEntityMethodsClient> FQuenda_Entity;
  Tu_session* FParentSession;
};

// Makes every new session own a TEditingList. Call once at program start (tests: set-up).
void RegisterEditingListSessionPart();

}  // namespace quenda
