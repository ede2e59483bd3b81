// The business error a piece of test code raises.
#pragma once

#include "core/types/account_exception.h"

namespace quenda::test {

// The EAccountException that `f` raises; code 0 and no message when it raises none.
template <class F>
EAccountException RefusalOf(F f) {
  try {
    f();
  } catch (const EAccountException& e) {
    return e;
  }
  return EAccountException("", 0);
}

// The code of the EAccountException that `f` raises; 0 when it raises none.
template <class F>
int ErrCodeOf(F f) {
  return RefusalOf(f).ErrCode();
}

}  // namespace quenda::test
