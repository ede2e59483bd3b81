#include "admin/users/lang_names_p.h"

#include "core/db/connection.h"
#include "core/lang/languages.h"
#include "session/base/session.h"

namespace quenda {

std::string LangNameColumn(Tu_session& s, const std::string& table, const std::string& arabic,
                           const std::string& latin, const std::string& alias) {
  const std::string bare_latin = latin.substr(latin.find('.') + 1);
  if (!s.Languages() || !s.Connection().CheckColumnIfExists(bare_latin, table))
    return alias.empty() ? arabic : arabic + " as " + alias;
  return s.Languages()->GetLangFieldName(arabic, latin, alias, false, !alias.empty());
}

}  // namespace quenda
