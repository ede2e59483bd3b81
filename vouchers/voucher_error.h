// A business refusal that names the object it is about (a journal line, a paper note), so
// that the caller can find the row or control to show it on.
#pragma once

#include <string>
#include <utility>

#include "core/types/account_exception.h"

namespace quenda {

class EAccountSubException : public EAccountException {
 public:
  EAccountSubException(std::string message, int err_code, const void* ASubObject)
      : EAccountException(std::move(message), err_code), SubObject(ASubObject) {}
  const void* SubObject;
};

}  // namespace quenda
