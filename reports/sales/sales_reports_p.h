// What the sales report units share.
#pragma once

#include <string>

namespace quenda {

class Tu_session;

// The two-language name column in the session's language without an alias, for use inside an
// expression.
std::string LangNameOnly(const Tu_session& session, const std::string& arabic, const std::string& latin);

// The select item "br_name": the branch's name, or the caption for no known branch.
std::string BranchNameOrNone(const Tu_session& session);

}  // namespace quenda
