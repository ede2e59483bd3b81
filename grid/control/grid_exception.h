// EStringGrid: the one error type of the grid classes, raised with fixed English messages.
#pragma once

#include <stdexcept>
#include <string>

namespace quenda {

class EStringGrid : public std::runtime_error {
 public:
  explicit EStringGrid(const std::string& message) : std::runtime_error(message) {}
  [[noreturn]] static void RaiseExp(const std::string& Str) { throw EStringGrid(Str); }
};

// Ends an operation without a message (a validation that showed its own balloon).
class EGridSilentAbort : public std::exception {
 public:
  const char* what() const noexcept override { return "Operation aborted"; }
};

// The message of an object created without its grid.
inline constexpr const char* kOwnerMustBeGrid = "Owner must be \"TMarluxStringGrid\"";

}  // namespace quenda
