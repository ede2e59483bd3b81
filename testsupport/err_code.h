// The business error a piece of test code raises.
#pragma once

#include "core/types/account_exception.h"

namespace quenda::test {

// The code of the EAccountException that `f` raises; 0 when it raises none.
template <class F>
int ErrCodeOf(F f) {
  try {
    f();
  } catch (const EAccountException& e) {
    return e.ErrCode();
  }
  return 0;
}

}  // namespace quenda::test
