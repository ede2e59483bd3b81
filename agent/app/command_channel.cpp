#include "agent/app/command_channel.h"

#include <mqtt/async_client.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "common/main_thread.h"
#include "common/mqtt_clients.h"

namespace quenda {

// The state lives in a shared object: the library's callbacks hold it weakly, so that an event
// that arrives after Stop finds nothing to act on.
struct TCommandChannel::State : std::enable_shared_from_this<State> {
  MainThreadQueue& loop;
  ChannelSettings settings;
  std::string topic;
  MessageFunc on_message;
  LogFunc log;
  MqttClientPtr<mqtt::async_client> client;
  bool stopped = false, connecting = false, connected = false, subscribed = false;
  unsigned long generation = 0;  // bumps at each connection, so that a stale subscribe timer does nothing

  State(MainThreadQueue& l, ChannelSettings s, std::string t, MessageFunc m, LogFunc lg)
      : loop(l), settings(std::move(s)), topic(std::move(t)), on_message(std::move(m)), log(std::move(lg)) {}
  ~State() { CloseOutbox(); }

  // Runs fn on the main thread while the state lives.
  template <class Fn>
  void OnLoop(Fn fn, int delay_ms = 0) {
    std::weak_ptr<State> weak = shared_from_this();
    auto task = [weak, fn = std::move(fn)]() mutable {
      if (auto self = weak.lock(); self && !self->stopped) fn(*self);
    };
    loop.Post(std::move(task), std::chrono::milliseconds(delay_ms));
  }

  mqtt::connect_options Options() const {
    auto ssl = mqtt::ssl_options_builder().enable_server_cert_auth(true).verify(true);
    if (!settings.ca_file.empty()) ssl.trust_store(settings.ca_file);
    return mqtt::connect_options_builder()
        .user_name(settings.user)
        .password(settings.password)
        .ssl(ssl.finalize())
        .keep_alive_interval(std::chrono::seconds(settings.keep_alive_s))
        .automatic_reconnect(std::chrono::seconds(settings.reconnect_s), std::chrono::seconds(settings.reconnect_s))
        .connect_timeout(std::chrono::seconds(10))
        .clean_session(true)
        .finalize();
  }

  void MakeClient() {
    auto uri = "ssl://" + settings.host + ":" + std::to_string(settings.port);
    client = MakeMqttClient<mqtt::async_client>(uri, settings.client_id);
    std::weak_ptr<State> weak = weak_from_this();
    client->set_connected_handler([weak](const std::string&) {
      if (auto s = weak.lock()) s->OnLoop([](State& st) { st.OnConnected(); });
    });
    client->set_connection_lost_handler([weak](const std::string& cause) {
      if (auto s = weak.lock()) s->OnLoop([cause](State& st) { st.OnLost(cause); });
    });
    client->set_message_callback([weak](mqtt::const_message_ptr msg) {
      auto s = weak.lock();
      if (!s) return;
      s->SendFromLibraryThread();
      s->OnLoop([payload = msg->to_string()](State& st) { st.on_message(payload); });
    });
  }

  class ConnectListener : public mqtt::iaction_listener {
   public:
    explicit ConnectListener(std::weak_ptr<State> s) : state_(std::move(s)) {}
    void on_failure(const mqtt::token& tok) override {
      std::string why = "code " + std::to_string(tok.get_return_code());
      if (auto s = state_.lock()) s->OnLoop([why](State& st) { st.OnConnectFailed(why); });
    }
    void on_success(const mqtt::token&) override {}

   private:
    std::weak_ptr<State> state_;
  };

  class SubscribeListener : public mqtt::iaction_listener {
   public:
    SubscribeListener(std::weak_ptr<State> s, unsigned long gen) : state_(std::move(s)), gen_(gen) {}
    void on_failure(const mqtt::token&) override { Done(false); }
    void on_success(const mqtt::token&) override { Done(true); }

   private:
    void Done(bool ok) {
      auto s = state_.lock();
      if (!s) return;
      unsigned long gen = gen_;
      s->OnLoop([ok, gen](State& st) {
        if (gen != st.generation) return;
        st.subscribed = ok;
        st.log(ok ? "subscribed to " + st.topic : "the broker refused the subscription to " + st.topic);
      });
    }
    std::weak_ptr<State> state_;
    unsigned long gen_;
  };

  std::unique_ptr<ConnectListener> connect_listener;
  std::vector<std::unique_ptr<SubscribeListener>> subscribe_listeners;

  // Replies leave through a thread of their own: handing a message to the MQTT library waits
  // for the library's lock, which its receiving thread holds while it reads packets, and under
  // a stream of commands that wait was most of the time the main thread spent on a command.
  // The receiving thread itself hands over what is queued when the next command arrives, since
  // it does not wait for that lock there. Replies keep the order of Publish; Stop sends what is
  // queued before it disconnects.
  struct Outbox {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::pair<std::string, std::string>> queue;  // (topic, payload)
    bool closing = false;
    std::thread sender;
    // Whoever hands replies to the library holds `sending`, so that they leave in order.
    std::mutex sending;
    std::deque<mqtt::delivery_token_ptr> unsent;  // handed over, not yet written
  } outbox;

  void Enqueue(std::string t, std::string payload) {
    {
      std::lock_guard lock(outbox.mutex);
      outbox.queue.emplace_back(std::move(t), std::move(payload));
      if (!outbox.sender.joinable()) {
        outbox.closing = false;
        outbox.sender = std::thread([this] { SendQueued(); });
      }
    }
    outbox.wake.notify_one();
  }

  // Hands the queued replies to the library; the caller holds outbox.sending. The library
  // buffers only so many messages it has not written yet and refuses the next one, so at most
  // kUnsent of ours stay unwritten: `may_wait` waits for the oldest, otherwise the rest is left
  // to the sender thread.
  void SendPending(bool may_wait) {
    static constexpr std::size_t kUnsent = 32;
    auto& unsent = outbox.unsent;
    for (;;) {
      while (!unsent.empty() && (unsent.size() >= kUnsent || unsent.front()->is_complete())) {
        if (!may_wait && !unsent.front()->is_complete()) return;
        auto oldest = std::move(unsent.front());
        unsent.pop_front();
        try {
          // A connection that stops writing must not hold Stop for every message of the window.
          if (!oldest->wait_for(std::chrono::seconds(5))) unsent.clear();
        } catch (const mqtt::exception&) {
          // a message lost with the connection: the reconnection is logged
        }
      }
      std::pair<std::string, std::string> next;
      {
        std::lock_guard lock(outbox.mutex);
        if (outbox.queue.empty()) return;
        next = std::move(outbox.queue.front());
        outbox.queue.pop_front();
      }
      try {
        if (!client) return;
        unsent.push_back(client->publish(next.first, next.second.data(), next.second.size(), 0, false));
      } catch (const mqtt::exception& e) {
        OnLoop([why = std::string(e.what())](State& st) { st.log("cannot publish: " + why); });
      }
    }
  }

  // On the library's receiving thread, which must never wait here.
  void SendFromLibraryThread() {
    std::unique_lock sending(outbox.sending, std::try_to_lock);
    if (sending) SendPending(false);
  }

  // The sender thread: the client stays while it runs, since Stop joins it before the reset.
  void SendQueued() {
    for (;;) {
      {
        std::unique_lock lock(outbox.mutex);
        outbox.wake.wait(lock, [&] { return outbox.closing || !outbox.queue.empty(); });
        if (outbox.queue.empty()) return;
      }
      std::lock_guard sending(outbox.sending);
      SendPending(true);
    }
  }

  void CloseOutbox() {
    {
      std::lock_guard lock(outbox.mutex);
      outbox.closing = true;
    }
    outbox.wake.notify_one();
    if (outbox.sender.joinable()) outbox.sender.join();
    outbox.sender = std::thread();
  }

  void Connect() {
    if (stopped || connected || connecting) return;
    if (!client) MakeClient();
    connecting = true;
    connect_listener = std::make_unique<ConnectListener>(weak_from_this());
    try {
      client->connect(Options(), nullptr, *connect_listener);
    } catch (const mqtt::exception& e) {
      OnConnectFailed(e.what());
    }
  }

  void OnConnectFailed(const std::string& why) {
    connecting = false;
    log("cannot connect to the broker (" + why + "); retrying in " + std::to_string(settings.retry_ms) + " ms");
    OnLoop([](State& s) { s.Connect(); }, settings.retry_ms);
  }

  void OnConnected() {
    connecting = false;
    connected = true;
    subscribed = false;
    unsigned long gen = ++generation;
    log("connected to the broker");
    OnLoop([gen](State& s) { s.Subscribe(gen); }, settings.subscribe_delay_ms);
  }

  void OnLost(const std::string& cause) {
    connected = false;
    subscribed = false;
    ++generation;
    log("lost the broker" + (cause.empty() ? std::string() : " (" + cause + ")") + "; reconnecting");
  }

  void Subscribe(unsigned long gen) {
    if (gen != generation || !connected) return;
    subscribe_listeners.push_back(std::make_unique<SubscribeListener>(weak_from_this(), gen));
    try {
      client->subscribe(topic, 1, nullptr, *subscribe_listeners.back());
    } catch (const mqtt::exception& e) {
      log(std::string("cannot subscribe: ") + e.what());
    }
  }

  void Stop() {
    stopped = true;
    connected = subscribed = false;
    CloseOutbox();
    if (!client) return;
    try {
      client->disable_callbacks();
      if (client->is_connected()) client->disconnect()->wait_for(std::chrono::seconds(2));
    } catch (const mqtt::exception&) {
      // leaving anyway
    }
    std::lock_guard sending(outbox.sending);  // a receiving thread may still be handing over
    outbox.unsent.clear();
    client.reset();
  }
};

TCommandChannel::TCommandChannel(MainThreadQueue& loop, ChannelSettings settings, std::string topic, MessageFunc on_message,
                                 LogFunc log)
    : state_(std::make_shared<State>(loop, std::move(settings), std::move(topic), std::move(on_message),
                                     std::move(log))) {}

TCommandChannel::~TCommandChannel() { Stop(); }

void TCommandChannel::Start() {
  state_->stopped = false;
  state_->Connect();
}

void TCommandChannel::Stop() { state_->Stop(); }
bool TCommandChannel::Connected() const { return state_->connected; }
bool TCommandChannel::Subscribed() const { return state_->subscribed; }

void TCommandChannel::Publish(const std::string& topic, const std::string& payload) {
  if (!state_->client || state_->stopped) return;
  state_->Enqueue(topic, payload);
}

}  // namespace quenda
