// Id lists that callers hand over as comma texts ("(1,2,3)" or "1,2,3"): only the integers in
// them reach SQL, so a list text can never change what a statement does.
#pragma once

#include <string>

#include "core/types/arrays.h"

namespace quenda::pricing_detail {

// The integers of the text, parentheses and blanks ignored; other items are left out.
IntArray IdsOfListText(std::string text);
// "(1,2)" of those integers; "('')", which matches nothing, when there are none.
std::string IdListSql(const std::string& text);
// The one-character text of a double quote: no bill-type filter at all.
inline bool IsAllBillTypes(const std::string& text) { return text == "\""; }

}  // namespace quenda::pricing_detail
