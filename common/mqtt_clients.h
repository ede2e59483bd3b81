// Making and destroying MQTT clients. The client library tears down its shared threads and state
// when its last client is destroyed, and lets go of its own lock while it waits for those threads:
// a client made meanwhile on another thread lands in state that is then freed or initialised
// twice. Every client of the process is therefore made and destroyed under one lock of ours.
// Header only: the library's types are complete where a client is made or destroyed.
#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace quenda {

inline std::mutex& MqttClientLifetimeLock() {
  static std::mutex lock;
  return lock;
}

template <class Client>
struct MqttClientDelete {
  void operator()(Client* c) const {
    std::lock_guard lock(MqttClientLifetimeLock());
    delete c;
  }
};

template <class Client>
using MqttClientPtr = std::unique_ptr<Client, MqttClientDelete<Client>>;

template <class Client, class... Args>
MqttClientPtr<Client> MakeMqttClient(Args&&... args) {
  std::lock_guard lock(MqttClientLifetimeLock());
  return MqttClientPtr<Client>(new Client(std::forward<Args>(args)...));
}

}  // namespace quenda
