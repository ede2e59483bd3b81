/*
 * Builds the business error from a ready message or from a term, whose text is resolved at once,
 * so a later translator does not change it.
 */
#include "core/types/account_exception.h"

#include "core/types/term_text.h"

namespace quenda {

EAccountException EAccountException::CreateErrCode(std::string message, int err_code) {
  return EAccountException(std::move(message), err_code);
}

EAccountException EAccountException::CreateTerm(int term_id, int err_code) {
  return EAccountException(TermText(term_id), err_code);
}

}  // namespace quenda
