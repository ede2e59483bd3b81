// Reading and writing one option row of a company option table ("a_options" and its mirrors)
// through the company database's stored routines, the way the upgrades keep their versions.
// Callers may rely on the default coming back for a missing option and on values being quoted.
#pragma once

#include <string>

namespace quenda {

class Tconnection;

// The stored text of option `key` in `table`, or `def` when there is none; a NULL answer gives
// an empty text. Errors raise.
std::string GetOptionAccount(Tconnection& connection, const std::string& key, const std::string& def,
                             const std::string& table);
// Afterwards `table` holds `value` under `key`; the result of the command is ignored.
void SaveOptionAccount(Tconnection& connection, const std::string& key, const std::string& value,
                       const std::string& table);

}  // namespace quenda
