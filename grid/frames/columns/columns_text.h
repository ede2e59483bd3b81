// Small text helpers the column tools share: case folding in the program's locale and term texts.
#pragma once

#include <string>
#include <string_view>

namespace quenda {

// The text in upper case by the linguistic rules of the program's locale.
std::string LocaleUpper(std::string_view Text);
// Whether Text holds Part, ignoring letter case (an empty Part is held by every text).
bool ContainsIgnoringCase(std::string_view Text, std::string_view Part);
// The term's text in the user's language ("" when it has none).
std::string Term(int Id);
std::string Trimmed(std::string_view Text);

}  // namespace quenda
