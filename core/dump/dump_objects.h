// The kinds of objects a dump can hold. A set of them is a bit mask.
#pragma once

#include <initializer_list>

namespace quenda {

enum class TDumpObject : unsigned {
  doDatabase = 1,
  doUsers = 2,
  doStoredProcs = 4,
  doTables = 8,
  doData = 16,
  doViews = 32,
  doTriggers = 64,
};

class TDumpObjects {
 public:
  constexpr TDumpObjects() = default;
  constexpr TDumpObjects(std::initializer_list<TDumpObject> objects) {
    for (TDumpObject o : objects) bits_ |= static_cast<unsigned>(o);
  }
  constexpr bool Has(TDumpObject o) const { return bits_ & static_cast<unsigned>(o); }
  constexpr TDumpObjects Without(TDumpObject o) const {
    TDumpObjects r = *this;
    r.bits_ &= ~static_cast<unsigned>(o);
    return r;
  }
  constexpr bool operator==(const TDumpObjects&) const = default;

 private:
  unsigned bits_ = 0;
};

}  // namespace quenda
