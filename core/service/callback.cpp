#include "core/service/callback.h"

#include <boost/json.hpp>
#include <mqtt/async_client.h>

#include <map>
#include <mutex>
#include <thread>
#include <stdexcept>

#include "common/main_thread.h"
#include "core/service/broker.h"

namespace quenda {

namespace bj = boost::json;

namespace {

constexpr char kDefaultChannel[] = "QuendaCallack";
constexpr auto kWait = std::chrono::seconds(5);

std::string MessageText(const TDataSnapMsg& m) {
  return bj::serialize(bj::object{
      {"Strval", m.Strval}, {"Intval", m.Intval}, {"ClientId", m.ClientId}, {"CallBackId", m.CallBackId}});
}

// A message that is not ours (not JSON, wrong members) is ignored rather than delivered.
bool ParseMessage(const std::string& text, TDataSnapMsg& m) {
  boost::system::error_code ec;
  bj::value v = bj::parse(text, ec);
  if (ec || !v.is_object()) return false;
  const bj::object& o = v.as_object();
  auto str = [&](const char* key) {
    const bj::value* p = o.if_contains(key);
    return p && p->is_string() ? std::string(p->as_string()) : std::string();
  };
  const bj::value* i = o.if_contains("Intval");
  if (!i || !i->is_int64()) return false;
  m.Strval = str("Strval"), m.Intval = i->as_int64(), m.ClientId = str("ClientId"), m.CallBackId = str("CallBackId");
  return true;
}

}  // namespace

// What posted main-thread tasks may still reach: the handler, until the client goes.
struct Delivery {
  std::mutex mutex;
  TBC_CallBack::Handler handler;
};

struct TBC_CallBack::Impl {
  TServerServiceSettings settings;
  TCallBackIdentity identity;
  bool run_as_service = false;
  std::shared_ptr<Delivery> delivery = std::make_shared<Delivery>();
  MqttClientPtr<mqtt::async_client> client;
  std::string channel, session_id;

  std::string ClientTopic() const { return ChannelTopic(channel) + "/clients/" + session_id; }

  void Close() {
    if (!client) return;
    try {
      if (client->is_connected()) {
        client->publish(ClientTopic(), "", 1, true)->wait_for(kWait);
        client->disconnect()->wait_for(kWait);
      }
    } catch (const mqtt::exception&) {
      // Going away anyway; the broker's will clears the registration.
    }
    client.reset();
  }

  void Deliver(mqtt::const_message_ptr msg) {
    TDataSnapMsg m;
    if (!ParseMessage(msg->to_string(), m)) return;
    MainThreadQueue* queue = GetMainThreadQueue();
    if (!queue) return;
    std::weak_ptr<Delivery> target = delivery;
    queue->Post([target, m] {
      if (auto d = target.lock()) {
        std::lock_guard lock(d->mutex);
        if (d->handler) d->handler(m);
      }
    });
  }
};

TBC_CallBack::TBC_CallBack(TServerServiceSettings settings, TCallBackIdentity identity, Handler handler,
                           bool run_as_service)
    : impl_(std::make_unique<Impl>()) {
  if (handler && !GetMainThreadQueue()) throw std::logic_error("callback handler without a main-thread queue");
  impl_->settings = std::move(settings);
  impl_->identity = std::move(identity);
  impl_->run_as_service = run_as_service;
  impl_->delivery->handler = std::move(handler);
}

TBC_CallBack::~TBC_CallBack() {
  impl_->Close();
  std::lock_guard lock(impl_->delivery->mutex);
  impl_->delivery->handler = nullptr;
}

const std::string& TBC_CallBack::SessionId() const { return impl_->session_id; }
const std::string& TBC_CallBack::Channel() const { return impl_->channel; }

std::string TBC_CallBack::Description() const {
  const TCallBackIdentity& i = impl_->identity;
  return impl_->session_id + "#" + i.computer_name + "#" + std::to_string(i.company_id) + "#" + i.user_name + "#" +
         (impl_->run_as_service ? "1" : "0") + "#" + std::to_string(i.host_program_id) + "#" + i.cloud_id;
}

void TBC_CallBack::CreateDataSnapReciver(const std::string& channel) {
  const std::string root = ChannelTopic(channel);
  impl_->Close();
  impl_->channel = channel;
  impl_->session_id = NewSessionId();
  impl_->client = NewBrokerClient(impl_->settings, "cb");
  Impl* d = impl_.get();
  impl_->client->set_message_callback([d](mqtt::const_message_ptr msg) { d->Deliver(std::move(msg)); });
  ConnectBroker(*impl_->client, impl_->settings, impl_->ClientTopic());
  try {
    impl_->client->subscribe(root + "/msg", 1)->wait_for(kWait);
    bj::object names{{"names", Description()}};
    impl_->client->publish(impl_->ClientTopic(), bj::serialize(names), 1, true)->wait_for(kWait);
  } catch (const mqtt::exception& e) {
    throw std::runtime_error(std::string("cannot open the callback channel: ") + e.what());
  }
}

void TBC_CallBack::BroadCastMsg(long long intval, const std::string& text, const std::string& channel) {
  if (!impl_->client) return;
  TDataSnapMsg m{text, intval, impl_->session_id, impl_->session_id};
  const std::string topic = ChannelTopic(channel.empty() ? impl_->channel : channel) + "/msg";
  try {
    if (!impl_->client->publish(topic, MessageText(m), 1, false)->wait_for(kWait))
      throw std::runtime_error("time-out");
  } catch (const std::exception&) {
    CreateDataSnapReciver(kDefaultChannel);
  }
}

std::string TBC_CallBack::GetCallBackDetInfo(const bj::object& item, int index) {
  const bj::value* names = item.if_contains("names");
  if (!names || !names->is_string() || index < 0) return "";
  std::string_view text = names->as_string();
  for (int i = 0; i < index; ++i) {
    std::size_t hash = text.find('#');
    if (hash == std::string_view::npos) return "";
    text.remove_prefix(hash + 1);
  }
  return std::string(text.substr(0, text.find('#')));
}

std::string TCallbackhelperClient::ChannelClients(const std::string& channel) {
  const std::string root = ChannelTopic(channel) + "/clients/";
  auto client = NewBrokerClient(settings_, "helper");
  std::mutex mutex;
  std::map<std::string, std::string> clients;  // topic -> description, retained ones only
  client->set_message_callback([&](mqtt::const_message_ptr msg) {
    std::lock_guard lock(mutex);
    if (msg->is_retained() && !msg->to_string().empty()) clients[msg->get_topic()] = msg->to_string();
  });
  ConnectBroker(*client, settings_);
  try {
    client->subscribe(root + "+", 1)->wait_for(kWait);
    // The broker sends the retained registrations right after the subscription; a short
    // quiet period after that means they have all arrived.
    std::size_t seen = SIZE_MAX;
    for (int i = 0; i < 50; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      std::lock_guard lock(mutex);
      if (clients.size() == seen) break;
      seen = clients.size();
    }
    client->disconnect()->wait_for(kWait);
  } catch (const mqtt::exception& e) {
    throw std::runtime_error(std::string("cannot list the callback channel: ") + e.what());
  }
  bj::array items;
  std::lock_guard lock(mutex);
  for (auto& [topic, text] : clients) {
    boost::system::error_code ec;
    bj::value v = bj::parse(text, ec);
    if (!ec && v.is_object()) items.push_back(v);
  }
  return bj::serialize(bj::object{{"items", items}});
}

}  // namespace quenda
