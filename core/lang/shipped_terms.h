// The term texts the program ships: an Arabic and an English text for every term id its code
// uses, kept in terms.tsv beside this file and compiled into the library. The master upgrade loads them into the language
// tables (LoadShippedTerms) whenever the file's version is above the one the database keeps,
// so a new installation and an upgraded one both show texts instead of placeholders.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace quenda {

class Tconnection;

struct ShippedTerm {
  int term_id = 0;
  std::string arabic;
  std::string english;
};

struct ShippedTerms {
  int version = 0;  // from the file's "#version <n>" line
  std::vector<ShippedTerm> terms;
  std::unordered_map<int, size_t> index;  // term id -> position in terms
  // The text of a term in one of the two languages; "" when the file has none.
  std::string Text(int term_id, bool arabic) const;
};

// The shipped texts, read once (throws std::runtime_error for a malformed line).
const ShippedTerms& ShippedTermTexts();

// The language codes the shipped texts are written in; LoadShippedTerms adds the two
// languages under these codes when the master database has no language with them.
inline constexpr const char* kArabicLangCode = "ar";
inline constexpr const char* kEnglishLangCode = "en";

// Creates the language tables when missing and writes the shipped texts of both languages
// (a shipped text replaces the stored one). Runs in one transaction.
void LoadShippedTerms(Tconnection& master);

}  // namespace quenda
