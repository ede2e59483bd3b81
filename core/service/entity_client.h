// TQuendaEntityMethodsClient: the record locks that keep two users from editing the same
// bill, voucher or table at once. A lock is a named server lock of the database server
// (GET_LOCK) taken by this client's own connection to the master database, so the server
// frees it when that connection ends, whatever way the session ends; the table
// "entity_locks" of the master database remembers who holds each lock, to name the holder
// on refusal and to release by object or editor text.
//
// AddEntity answers JSON text: {"result":"success"} when the lock is taken (or already held
// by this client), otherwise {"result":"failure","value":<the holder's editor text>}.
// Calls raise EDatabaseError when the database server cannot be reached.
//
// The client logs in as the record-lock account (TServerServiceSettings::entity_account), which
// PrepareMaster makes with rights on the lock table alone.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/service/service_settings.h"

namespace quenda {

class Tconnection;

class TQuendaEntityMethodsClient {
 public:
  explicit TQuendaEntityMethodsClient(const TServerServiceSettings& settings);
  ~TQuendaEntityMethodsClient();
  TQuendaEntityMethodsClient(const TQuendaEntityMethodsClient&) = delete;
  TQuendaEntityMethodsClient& operator=(const TQuendaEntityMethodsClient&) = delete;

  // Makes, as the administrator `admin`, the lock table of the master database `master` and
  // the record-lock account at the host the server sees `admin` from, with SELECT, INSERT and
  // DELETE on that table and nothing else. An account made before keeps its password. Raises
  // EDatabaseError when `admin` may not (it needs CREATE USER and those rights WITH GRANT
  // OPTION).
  static void PrepareMaster(Tconnection& admin, const std::string& master, const TServiceAccount& account);

  bool CheckConnection();
  std::string AddEntity(int comp_id, int record_type, int64_t object_id, const std::string& editor_text,
                        const std::string& record_id);
  void RemoveEntity(int comp_id, int record_type, const std::string& record_id);
  void RemoveEntityByObjectId(int comp_id, int record_type, int64_t object_id);
  void RemoveEntityByQuendaExtraData(int comp_id, const std::string& editor_text);

 private:
  void Release(const std::string& where);
  std::unique_ptr<Tconnection> connection_;
  std::string master_;  // part of every lock name
};

}  // namespace quenda
