// TOwnedList<T>: a list that owns its elements and keeps the session they were loaded for.
// Clear frees every element; destruction clears. Elements stay at their address while the
// list grows, so a caller may keep a pointer to one until the list is cleared.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace quenda {

class Tu_session;

template <class T>
class TOwnedList {
 public:
  explicit TOwnedList(Tu_session& session) : Fsession(session) {}

  size_t Count() const { return items_.size(); }
  T& operator[](size_t index) const { return *items_.at(index); }
  T& Add(std::unique_ptr<T> item) { return *items_.emplace_back(std::move(item)); }
  void Clear() { items_.clear(); }

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 protected:
  Tu_session& Fsession;

 private:
  std::vector<std::unique_ptr<T>> items_;
};

}  // namespace quenda
