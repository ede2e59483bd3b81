// The text of a user-interface term by its numeric id. The languages layer installs the
// translator once the session language is known; until then, and for a term it does not know
// (an empty answer), the text is the stable placeholder "[term <id>]".
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace quenda {

using TermTranslator = std::function<std::string(int term_id)>;

void SetTermTranslator(TermTranslator translator);  // an empty function removes it
// Installs `translator` and answers a token that removes it again, unless another was
// installed since (RemoveTermTranslator); with OnlyIfNone, nothing is installed (token 0) while
// a translator is.
uint64_t InstallTermTranslator(TermTranslator translator, bool OnlyIfNone);
void RemoveTermTranslator(uint64_t token);
std::string TermText(int term_id);

}  // namespace quenda
