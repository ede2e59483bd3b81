#include "admin/extensions/webhook.h"

#include <boost/json.hpp>

#include "admin/users/web_calls.h"
#include "common/sql_text.h"
#include "common/text_util.h"
#include "common/http/marlux_http.h"
#include "core/db/connection.h"
#include "core/db/name_lock.h"
#include "core/db/query.h"
#include "core/types/account_exception.h"
#include "core/types/term_text.h"
#include "helpers/company/company.h"
#include "helpers/functions/exception_log.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "admin/extensions/webhook_writer.h"

namespace quenda {

namespace bj = boost::json;

namespace {

constexpr int kHookTimeoutMs = 120000;
constexpr int kCheckHook = 1;

[[noreturn]] void RaiseTerms(int code, const std::string& text) {
  throw EAccountException::CreateErrCode(text, code);
}

void CheckReadOnly(Tu_session& s) {
  if (s.Options().IsClosedFile) throw EAccountException::CreateTerm(2940, 1402);
}

const char* EventName(OPerationMode mode) {
  switch (mode) {
    case MyInsert: return "insert";
    case Myedit: return "update";
    case MyDel: return "delete";
    default: return nullptr;
  }
}

std::string Trimmed(const std::string& s) { return std::string(TrimView(s)); }

}  // namespace

TDc_WebHook::TDc_WebHook(Tu_session& session) : Fsession(session) { Clear(false); }

void TDc_WebHook::Clear(bool SetDefaults) {
  wh_id = wh_event = wh_class = 0;
  wh_name.clear();
  wh_url.clear();
  wh_username.clear();
  wh_pwd.clear();
  wh_uuid = SetDefaults ? Fsession.Connection().RunSelect("select uuid()").ToString() : std::string();
}

bool TDc_WebHook::Load(int AId) {
  Clear(false);
  auto q = Fsession.Connection().CreateQuery();
  q->SQL().Add("select * from webhook where wh_id=" + std::to_string(AId));
  q->Open();
  if (q->IsEmpty()) return false;
  wh_id = q->FieldByName("wh_id").AsInteger();
  wh_name = q->FieldByName("wh_name").AsString();
  wh_event = q->FieldByName("wh_event").AsInteger();
  wh_class = q->FieldByName("wh_class").AsInteger();
  wh_url = q->FieldByName("wh_url").AsString();
  wh_username = q->FieldByName("wh_username").AsString();
  wh_pwd = Fsession.Options().RevealOptionSecret(q->FieldByName("wh_pwd").AsString());  // one in clear reads as it is
  wh_uuid = q->FieldByName("wh_uuid").AsString();
  return true;
}

bool TDc_WebHook::CheckData(OPerationMode mode) {
  CheckReadOnly(Fsession);
  if (Trimmed(wh_name).empty()) RaiseTerms(16301, TermText(2880) + " " + TermText(1395));
  if (Trimmed(wh_url).empty()) RaiseTerms(16303, TermText(2880) + " " + TermText(239));
  std::string sql = "SELECT wh_id FROM webhook WHERE wh_name = " + SqlQuotedStr(Trimmed(wh_name));
  if (mode != MyInsert) sql += " AND wh_id <> " + std::to_string(wh_id);
  if (Fsession.Connection().RunSelect(sql, 0).ToInt64() != 0)
    RaiseTerms(16302, TermText(2899) + " ( " + TermText(1395) + ")");
  return true;
}

bool TDc_WebHook::SaveData(OPerationMode mode, bool ACheckData, bool, const std::string&) {
  if (mode == MyInsert) wh_id = 0;
  // The name check sees every hook saved before this one.
  TNamesScope tx(Fsession.Connection(), "webhook");
  if (ACheckData) CheckData(mode);
  if (wh_uuid.empty() || wh_uuid == "getnewuuid") wh_uuid = Fsession.Connection().RunSelect("select uuid()").ToString();
  // The password is sealed with the company's option key, as the other passwords of the company are.
  const std::string sealed = wh_pwd.empty() ? std::string() : Fsession.Options().ProtectOptionSecret(wh_pwd);
  const TWebhookRow row{wh_name, wh_event, wh_class, wh_url, wh_username, sealed, wh_uuid};
  const int id = static_cast<int>(insup_webhook(Fsession.Connection(), mode != MyInsert, wh_id, row));
  tx.Commit();
  wh_id = id;
  return true;
}

bool TDc_WebHook::Delete(bool, const std::string&) {
  CheckReadOnly(Fsession);
  Fsession.Connection().execute_script("delete from webhook where wh_id= " + std::to_string(wh_id));
  Clear(false);
  return true;
}

std::string TDc_WebHook::ConnectionJson() const {
  bj::object o;
  o["server"] = Fsession.ServerService();
  o["port"] = Fsession.PortDB();
  o["database"] = Fsession.company() && !Fsession.company()->Comp_DataBase.empty()
                      ? Fsession.company()->Comp_DataBase
                      : Fsession.Connection().database();
  o["userid"] = Fsession.user().UserID;
  return bj::serialize(o);
}

bool TDc_WebHook::ExecuteHook(const TFuncWebHookObjectToJson& AObjectToJson, const TFuncWebHookJsonToObject&,
                              OPerationMode aOPerationMode) {
  if (!AObjectToJson) return false;
  bj::object doc;
  AObjectToJson(doc);
  if (const char* event = EventName(aOPerationMode)) doc["event"] = event;
  const std::string text = bj::serialize(doc);
  if (text.empty()) return false;

  // A network failure leaves its error text as the answer: an after-save hook lets it pass,
  // a check hook reads it as no JSON.
  std::string answer;
  try {
    SendHttpRequest(wh_url, {{"data", text}, {"connection", ConnectionJson()}}, "", kHookTimeoutMs, "post", "utf-8",
                    nullptr, {}, "", false, wh_username, wh_pwd, answer);
  } catch (const EclHttpError& e) {
    // A certificate refused or an HTTP status failure is no network outage: it is logged and
    // reaches the caller. The password stays out of the log.
    WriteExceptionLog({"Webhook " + wh_name + ": " + e.what(), kLoggedExceptionType, false, Fsession.HostProgramId()});
    throw;
  }
  if (wh_event != kCheckHook) return true;

  const std::string head = "Webhook " + wh_name + "\n\r";
  bj::object reply;
  boost::system::error_code ec;
  bj::value v = bj::parse(answer, ec);
  if (ec || !v.is_object() || answer.empty()) RaiseTerms(16304, head + "Hook check data exception:not json result");
  reply = v.as_object();
  const bj::value* result = reply.if_contains("result");
  const bool ok = result && ((result->is_int64() && result->as_int64() == 1) || (result->is_uint64() && result->as_uint64() == 1));
  if (!ok) {
    const bj::value* msg = reply.if_contains("msg");
    RaiseTerms(16305, head + (msg && msg->is_string() ? std::string(msg->as_string()) : std::string()));
  }
  return true;
}

// The password stays out: the JSON goes to editors and logs.
std::string TDc_WebHook::ToJson() const {
  bj::object o;
  o["wh_id"] = wh_id;
  o["wh_name"] = wh_name;
  o["wh_event"] = wh_event;
  o["wh_class"] = wh_class;
  o["wh_url"] = wh_url;
  o["wh_username"] = wh_username;
  o["wh_uuid"] = wh_uuid;
  return bj::serialize(o);
}

bool TDc_WebHook::DialogMsg(const std::string& Msg, bool DefaultResult) {
  return FDialogMsg ? FDialogMsg(Msg, true) : DefaultResult;
}

// ---- TDc_WebHooks ----------------------------------------------------------------------------

void TDc_WebHooks::load() {
  items_.clear();
  auto q = FSession.Connection().CreateQuery();
  q->SQL().Add("select wh_id from webhook ");
  q->SQL().Add("order by wh_id");
  q->Open();
  for (q->First(); !q->Eof(); q->Next()) {
    auto hook = std::make_unique<TDc_WebHook>(FSession);
    hook->Load(q->FieldByName("wh_id").AsInteger());
    items_.push_back(std::move(hook));
  }
}

bool TDc_WebHooks::CheckIfClassHaveHook(int AClassId, int AEvent) const {
  for (const auto& h : items_)
    if (h->wh_event == AEvent && h->wh_class == AClassId) return true;
  return false;
}

bool TDc_WebHooks::ExecuteHook(int AClassId, int AEvent, const TFuncWebHookObjectToJson& AObjectToJson,
                               const TFuncWebHookJsonToObject& AJsonToObject, OPerationMode aOPerationMode) {
  bool all = true;
  for (const auto& h : items_)
    if (h->wh_event == AEvent && h->wh_class == AClassId)
      all = h->ExecuteHook(AObjectToJson, AJsonToObject, aOPerationMode) && all;
  return all;
}

}  // namespace quenda
