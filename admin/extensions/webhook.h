// TDc_WebHook / TDc_WebHooks: web addresses the company registers to hear about its documents.
// An after-save hook (wh_event 0) gets the document's JSON after a save or delete and its answer
// is ignored; a check hook (wh_event 1) gets it during the document's checks and refuses the
// save by its answer {"result": 1 | other, "msg": text}. The session loads the list at login.
//
// What callers may rely on:
// - A hook is posted as form fields "data" (the document with "event") and "connection"; with
//   a user name, Basic authorisation; certificates of https addresses are verified.
// - A check hook that cannot be reached or answers no JSON raises EAccountException 16304; one
//   that answers "result" other than 1 raises 16305 with its message. An after-save hook never
//   raises for its answer or an unreachable address.
// - A refused certificate or an HTTP status failure is written to the exception log and its
//   EclHttpError reaches the caller, for either kind of hook.
// - The password of a hook is stored sealed with the company's option key and sent in clear
//   in the Basic authorisation, which the receiving server checks.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/types/operation_mode.h"
#include "session/base/host_callbacks.h"

namespace boost::json {
class object;
}

namespace quenda {

class Tu_session;

using TFuncWebHookObjectToJson = std::function<void(boost::json::object& AResJson)>;
using TFuncWebHookJsonToObject = std::function<void(const boost::json::object& AResJson)>;

class TDc_WebHook {
 public:
  explicit TDc_WebHook(Tu_session& session);

  int wh_id = 0;
  std::string wh_name;
  int wh_event = 0;
  int wh_class = 0;
  std::string wh_url, wh_username, wh_pwd, wh_uuid;

  void Clear(bool SetDefaults = false);
  bool Load(int AId);
  bool CheckData(OPerationMode mode);
  bool SaveData(OPerationMode mode, bool ACheckData, bool AddToPtpLog = false,
                const std::string& TransActionLogUuid = "");
  bool Delete(bool AddToPtpLog = false, const std::string& TransActionLogUuid = "");
  bool ExecuteHook(const TFuncWebHookObjectToJson& AObjectToJson, const TFuncWebHookJsonToObject& AJsonToObject,
                   OPerationMode aOPerationMode);
  std::string ToJson() const;  // without wh_pwd
  void SetClassExternalEvents(TDialogMsg DialogMsg) { FDialogMsg = std::move(DialogMsg); }
  bool DialogMsg(const std::string& Msg, bool DefaultResult);

 private:
  std::string ConnectionJson() const;

  Tu_session& Fsession;
  TDialogMsg FDialogMsg;
};

class TDc_WebHooks {
 public:
  explicit TDc_WebHooks(Tu_session& session) : FSession(session) {}

  void load();
  bool CheckIfClassHaveHook(int AClassId, int AEvent) const;
  bool ExecuteHook(int AClassId, int AEvent, const TFuncWebHookObjectToJson& AObjectToJson,
                   const TFuncWebHookJsonToObject& AJsonToObject, OPerationMode aOPerationMode);
  const std::vector<std::unique_ptr<TDc_WebHook>>& Items() const { return items_; }

 private:
  Tu_session& FSession;
  std::vector<std::unique_ptr<TDc_WebHook>> items_;
};

}  // namespace quenda
