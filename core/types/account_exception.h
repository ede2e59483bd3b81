// EAccountException: the one business error. It carries the numeric code that callers and
// peers act on (600..607 for login results, 1403 for a missing right, ...) and a message,
// usually the translated text of a term. Raised by business rules, caught by whoever shows it.
#pragma once

#include <exception>
#include <string>

namespace quenda {

class EAccountException : public std::exception {
 public:
  EAccountException(std::string message, int err_code) : message_(std::move(message)), err_code_(err_code) {}

  // The exception with a message text and a code.
  static EAccountException CreateErrCode(std::string message, int err_code);
  // The exception whose message is the text of the term `term_id` (see TermText).
  static EAccountException CreateTerm(int term_id, int err_code);

  int ErrCode() const { return err_code_; }
  const std::string& Message() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
  int err_code_;
};

}  // namespace quenda
