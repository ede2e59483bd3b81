// The name column of a table in the session language, for SELECT lists: the Latin column when
// a language is selected and the table has it, otherwise the Arabic one; an empty alias gives
// the bare expression.
#pragma once

#include <string>

namespace quenda {

class Tu_session;

std::string LangNameColumn(Tu_session& s, const std::string& table, const std::string& arabic,
                           const std::string& latin, const std::string& alias);

}  // namespace quenda
