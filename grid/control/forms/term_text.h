// The text of a language term as Qt widgets take it. Screens keep their design-time Arabic text
// beside the term id, so that a program without term texts still reads as it was drawn.
#pragma once

#include <QString>

namespace quenda {

// The term's text in the session's language, Arabic when the term has none.
QString GridTerm(int Id, const char* Arabic);

}  // namespace quenda
