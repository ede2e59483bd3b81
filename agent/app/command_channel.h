// TCommandChannel: the agent's MQTT command channel over TLS. It connects to the broker with
// the configured account and verifies the broker's certificate; while the first connection
// fails it retries every `retry_ms` until connected or stopped, and once connected the MQTT
// library reconnects by itself every `reconnect_s`. Each time the broker accepts the
// connection a one-shot timer of `subscribe_delay_ms` subscribes to the command topic (QoS 1).
// Every event of the library's thread is handed to the main-thread queue; all methods and
// callbacks run on the main thread. Only the hand-over of replies to the library runs on a
// thread of the channel (see Publish).
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace quenda {

class MainThreadQueue;

struct ChannelSettings {
  std::string host;
  int port = 8883;
  std::string user, password;
  std::string ca_file;  // authorities to trust; empty: the system's
  std::string client_id;
  int keep_alive_s = 20;
  int reconnect_s = 20;
  int retry_ms = 10000;
  int subscribe_delay_ms = 1000;
};

class TCommandChannel {
 public:
  using MessageFunc = std::function<void(const std::string& payload)>;
  using LogFunc = std::function<void(const std::string& line)>;

  TCommandChannel(MainThreadQueue& loop, ChannelSettings settings, std::string topic, MessageFunc on_message, LogFunc log);
  ~TCommandChannel();  // stops
  TCommandChannel(const TCommandChannel&) = delete;
  TCommandChannel& operator=(const TCommandChannel&) = delete;

  void Start();
  void Stop();  // no more retries; disconnects
  bool Connected() const;
  bool Subscribed() const;
  // Queues a message for a sender thread of the channel, which publishes it in the order of the
  // calls (Stop sends what is queued first); a failure is logged, not raised. Replies go with
  // QoS 0: the session is clean, so a reply in flight when the connection breaks is dropped at
  // QoS 1 as well, and a QoS 1 reply costs the library's single receiving thread a second
  // packet per command, which halved the rate of commands the agent could take.
  void Publish(const std::string& topic, const std::string& payload);

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace quenda
