/*
 * Lets only plain names through to quoting, so QuotedName never meets a backquote that it would
 * have to escape.
 */
#include "session/base/sql_names.h"

#include <cctype>
#include <stdexcept>

namespace quenda {

bool IsPlainName(std::string_view name) {
  if (name.empty()) return false;
  // The cast matters: isalnum is undefined for negative char values.
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

std::string QuotedName(std::string_view name) {
  if (!IsPlainName(name)) throw std::invalid_argument("not a plain SQL name: " + std::string(name));
  return "`" + std::string(name) + "`";
}

}  // namespace quenda
