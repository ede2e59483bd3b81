// The text of a user-interface term by its numeric id. The languages layer installs the
// translator once the session language is known; until then, and for a term it does not know
// (an empty answer), the text is the stable placeholder "[term <id>]".
#pragma once

#include <functional>
#include <string>

namespace quenda {

using TermTranslator = std::function<std::string(int term_id)>;

void SetTermTranslator(TermTranslator translator);  // an empty function removes it
std::string TermText(int term_id);

}  // namespace quenda
