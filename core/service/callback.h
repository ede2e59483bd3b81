// Callback channels: sessions on several workstations that listen on a named channel and
// broadcast small messages to every client on it (tables and kitchens to refresh, a cleared
// cache, a running synchronisation). They run over the MQTT broker:
//   quenda/callback/<channel>/msg                every broadcast, as JSON
//   quenda/callback/<channel>/clients/<session>  a client's description, retained while it
//                                                 is connected (the broker clears it when the
//                                                 client disappears)
// Received messages reach the handler on the main thread (MainThreadQueue), never on the
// network thread, and never after the client was destroyed. Channel names are plain names
// ([A-Za-z0-9_]); a failing connect raises std::runtime_error.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/service/service_settings.h"

namespace boost::json {
class object;
}

namespace quenda {

struct TDataSnapMsg {
  std::string Strval;
  long long Intval = 0;
  std::string ClientId;
  std::string CallBackId;
};

// What a client tells the others about itself; fields 1 to 6 of its description.
struct TCallBackIdentity {
  std::string computer_name;
  int company_id = 0;
  std::string user_name;
  int host_program_id = 0;
  std::string cloud_id;
};

class TBC_CallBack {
 public:
  using Handler = std::function<void(const TDataSnapMsg&)>;

  // A handler needs the main-thread queue installed (std::logic_error otherwise).
  TBC_CallBack(TServerServiceSettings settings, TCallBackIdentity identity, Handler handler, bool run_as_service);
  ~TBC_CallBack();
  TBC_CallBack(const TBC_CallBack&) = delete;
  TBC_CallBack& operator=(const TBC_CallBack&) = delete;

  // (Re)opens the client on `channel` with a new session id and registers its description.
  void CreateDataSnapReciver(const std::string& channel);
  // Sends a message to every client of `channel` (empty: the own channel), this one included.
  // Nothing without an open channel; a failed send reopens the client on "QuendaCallack".
  void BroadCastMsg(long long intval, const std::string& text, const std::string& channel = "");

  const std::string& SessionId() const;
  const std::string& Channel() const;
  // The client description: session id, computer name, company id, user name, run as service
  // ("1"/"0"), host program id, cloud id, joined by "#".
  std::string Description() const;

  // Field `index` (from 0) of the description in the item's "names"; empty when missing.
  static std::string GetCallBackDetInfo(const boost::json::object& item, int index);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The clients registered on a channel, as JSON text {"items":[{"names":"..."}, ...]}.
// Raises std::runtime_error when the broker cannot be reached.
class TCallbackhelperClient {
 public:
  explicit TCallbackhelperClient(TServerServiceSettings settings) : settings_(std::move(settings)) {}
  std::string ChannelClients(const std::string& channel);

 private:
  TServerServiceSettings settings_;
};

}  // namespace quenda
