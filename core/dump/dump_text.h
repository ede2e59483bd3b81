// Text helpers of the dump that need no server: identifier quoting, text and hexadecimal
// literals, removal of DEFINER clauses, and the order in which views must be created.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quenda {

// `name` with every backquote doubled.
std::string QuoteIdent(std::string_view name);
// 0x followed by the bytes in hexadecimal; '' for no bytes.
void AppendHexLiteral(std::string& out, std::string_view bytes);
// The letter of the backslash escape the text literal writer gives `c` (as the client library
// escapes for a character set whose multi-byte characters hold no quote or backslash), or 0
// for a byte that stands as it is.
char TextEscape(unsigned char c);
// 'bytes' as a text literal, each byte of TextEscape escaped; for a session without
// NO_BACKSLASH_ESCAPES in one of those character sets.
void AppendQuotedText(std::string& out, std::string_view bytes);
// The CREATE statement without its "DEFINER=user@host " clause, so that the restored object
// belongs to the account that restores it (the original account may not exist there).
std::string StripDefiner(std::string_view create);
// Puts a blank before every "$$" outside quoted text, for scripts whose delimiter lines need
// it; "$$" inside string literals is data and stays as it is.
std::string AddDelimiterSpaces(std::string_view script);
// The same for a script given in parts: what a part ends with that the next may change (a "$"
// or an escape) waits for it.
class TDelimiterSpacer {
 public:
  // Appends `part` with its blanks to `out`; `last`: no part follows.
  void Feed(std::string_view part, bool last, std::string& out);

 private:
  char quote_ = 0;
  std::string held_;
};
// The text of a stream of a backup as it is parsed and run: a UTF-8 byte-order mark dropped,
// a UTF-16LE one (and the stream behind it) read into UTF-8.
std::string ScriptText(std::string data);
// Views (name, CREATE statement) ordered so that a view comes after the views it names.
std::vector<std::pair<std::string, std::string>> OrderViews(std::vector<std::pair<std::string, std::string>> views);

}  // namespace quenda
