// Splits an SQL script into single statements the way the server's command-line client does:
// a line "DELIMITER x" changes the statement terminator (so stored routine bodies, which hold
// semicolons, pass as one statement), and terminators inside quotes, backquoted names and
// comments do not count. Callers may rely on statements coming back trimmed, without their
// terminator, in script order, and on empty statements being dropped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quenda {

std::vector<std::string> SplitSqlScript(std::string_view script);

}  // namespace quenda
