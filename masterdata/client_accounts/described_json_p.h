// The JSON of a described record through the caller's RTTI context, or through one with
// another visibility mask when the caller names one.
#pragma once

#include "core/json/quenda_rtti.h"

namespace quenda {

template <class T>
boost::json::object DescribedToJson(const T& obj, const TQuendaRtti& ctx, unsigned Visibility) {
  if (Visibility == 0) return ctx.serialize(obj);
  return TQuendaRtti(ctx.Session(), Visibility, ctx.Parent()).serialize(obj);
}

}  // namespace quenda
