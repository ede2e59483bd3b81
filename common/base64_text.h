// Base64 (the standard alphabet with '=' padding) for the command stream and stored secrets.
#pragma once

#include <optional>
#include <string>

namespace quenda {

std::string Base64Encode(const std::string& bytes);
// The decoded bytes, or nothing when the text is not strict Base64 (line breaks are allowed
// between groups; any other character, a bad length or misplaced padding is refused).
std::optional<std::string> Base64Decode(const std::string& text);

}  // namespace quenda
