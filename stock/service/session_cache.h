// SessionKeyedCache: a process-wide map from an id to a value that belongs to one generation of
// one session's data. Every lookup names the session's cache id (a new one at each login and
// ClearCach), so sessions never see each other's values and a session's ClearCach leaves its
// old values behind. Sessions run side by side on threads: each generation keeps its own
// values, the least recently used generations beyond a bound are dropped, and a value is
// handed out shared, so that no other session can free what a caller still holds. The value
// is made outside the lock (it may query the database).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace quenda {

template <class V>
class SessionKeyedCache {
 public:
  // The value of `id` for the session generation `key`; `make` computes a missing one.
  std::shared_ptr<V> Get(const std::string& key, int id, const std::function<std::shared_ptr<V>()>& make) {
    {
      std::lock_guard lock(mutex_);
      auto& values = Use(key);
      if (auto it = values.find(id); it != values.end()) return it->second;
    }
    std::shared_ptr<V> made = make();
    std::lock_guard lock(mutex_);
    return Use(key).emplace(id, std::move(made)).first->second;  // one made meanwhile wins
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    generations_.clear();
  }
  size_t Count() {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (const auto& [key, g] : generations_) n += g.values.size();
    return n;
  }

 private:
  static constexpr size_t kGenerations = 64;
  struct Generation {
    uint64_t used = 0;
    std::map<int, std::shared_ptr<V>> values;
  };

  std::map<int, std::shared_ptr<V>>& Use(const std::string& key) {
    Generation& g = generations_[key];
    g.used = ++clock_;
    if (generations_.size() > kGenerations) {
      auto oldest = generations_.begin();
      for (auto it = generations_.begin(); it != generations_.end(); ++it)
        if (it->second.used < oldest->second.used) oldest = it;
      generations_.erase(oldest);  // never `g`: it was used last
    }
    return g.values;
  }

  std::mutex mutex_;
  uint64_t clock_ = 0;
  std::map<std::string, Generation> generations_;
};

}  // namespace quenda
