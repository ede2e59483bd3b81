// The generic JSON writer of master-data objects: every member that the class declares with
// Boost.Describe (a member left out of the declaration is skipped) under its own name. The
// class's own AsQuendaJson is not used. Without a context one is made for the call with the
// given visibility mask (0: the public members).
#pragma once

#include <boost/json.hpp>

#include "core/json/quenda_rtti.h"

namespace quenda {

template <class T>
boost::json::object ToJson(const T& obj, const TQuendaRtti* ctx = nullptr, unsigned Visibility = 0) {
  if (ctx) return ctx->serialize(obj, false);
  const TQuendaRtti own(nullptr, Visibility);
  return own.serialize(obj, false);
}

}  // namespace quenda
