// SessionKeyedCache: a process-wide map from an id to a value that belongs to one generation of
// one session's data. Every lookup names the session's cache id; a different id empties the
// map first, so two sessions used one after the other never see each other's values, and a
// session's ClearCach drops them. Id 0 is never stored. Guarded by a lock of its own, so
// lookups from several threads are safe (the values must then be safe to share).
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace quenda {

template <class V>
class SessionKeyedCache {
 public:
  // The value of `id` for the session generation `key`; `make` computes a missing one.
  V& Get(const std::string& key, int id, const std::function<V()>& make) {
    std::lock_guard lock(mutex_);
    SwitchKey(key);
    auto it = values_.find(id);
    if (it == values_.end()) it = values_.emplace(id, make()).first;
    return it->second;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    values_.clear();
  }
  // Starts the generation `key` (emptying the map when it differs from the current one).
  void Touch(const std::string& key) {
    std::lock_guard lock(mutex_);
    SwitchKey(key);
  }
  size_t Count() {
    std::lock_guard lock(mutex_);
    return values_.size();
  }

 private:
  void SwitchKey(const std::string& key) {
    if (key == key_) return;
    values_.clear();
    key_ = key;
  }

  std::mutex mutex_;
  std::string key_;
  std::map<int, V> values_;
};

}  // namespace quenda
