/*
 * Parses the embedded term file once and writes its Arabic and English texts into the master
 * database. LoadShippedTerms creates the tables, finds or adds the two languages, and then upserts
 * the texts in batches, so it can be run again on a filled database. It does not compare versions
 * itself; that is left to its caller.
 */
#include "core/lang/shipped_terms.h"

#include <stdexcept>
#include <unordered_map>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/transaction.h"
#include "core/lang/lang_tables.h"

namespace quenda {

std::string_view EmbeddedLangFile(std::string_view file_name);

namespace {

// One line: "<term id>\t<Arabic>\t<English>"; "#" starts a comment line.
ShippedTerms ParseTerms(std::string_view text) {
  ShippedTerms file;
  while (!text.empty()) {
    // A last line without a newline gives npos: substr takes the rest, and the emptied view ends
    // the loop.
    const size_t end = text.find('\n');
    std::string line(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Without this, a file with Windows line ends would carry "\r" into each English text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Has to come before the comment test, which skips this line too.
    if (line.rfind("#version ", 0) == 0) file.version = std::stoi(line.substr(9));
    if (line.empty() || line[0] == '#') continue;
    // The second search runs only after a first tab was found, since npos + 1 would wrap to 0. For
    // "7\tA\tB" a is 1 and b is 3, giving 7, "A" and "B"; further tabs stay in the English text.
    size_t a = line.find('\t'), b = a == std::string::npos ? a : line.find('\t', a + 1);
    if (b == std::string::npos) throw std::runtime_error("bad line in the term texts: " + line);
    file.terms.push_back({std::stoi(line.substr(0, a)), line.substr(a + 1, b - a - 1), line.substr(b + 1)});
    // emplace keeps the first position when an id occurs twice.
    file.index.emplace(file.terms.back().term_id, file.terms.size() - 1);
  }
  return file;
}

// The id of the language with that code, added (after the others) when there is none.
int LanguageId(Tconnection& master, const char* code, const char* name, bool rtl) {
  const std::string where = " from languages where lang_Code=" + SqlQuotedStr(code);
  // min() returns a row even without a match, then holding NULL, and picks the lowest id when
  // several languages share the code.
  Variant id = master.RunSelect("select min(lang_id)" + where, Variant());
  if (!id.IsNull()) return static_cast<int>(id.ToInt64(0));
  // Ids 1, 2 and 7 give 8; an empty table gives 1. The same number serves as lang_order.
  int next = static_cast<int>(master.RunSelect("select coalesce(max(lang_id),0)+1 from languages", Variant(1)).ToInt64(1));
  master.execute_script("insert into languages (lang_id, lang_name, lang_Code, lang_rtl, lang_order) values (" +
                        std::to_string(next) + "," + SqlQuotedStr(name) + "," + SqlQuotedStr(code) + "," +
                        (rtl ? "1" : "0") + "," + std::to_string(next) + ")");
  return next;
}

}  // namespace

std::string ShippedTerms::Text(int term_id, bool arabic) const {
  auto it = index.find(term_id);
  if (it == index.end()) return "";
  const ShippedTerm& term = terms[it->second];
  return arabic ? term.arabic : term.english;
}

const ShippedTerms& ShippedTermTexts() {
  // Initialised on the first call and kept until the program ends. If parsing throws, the next
  // call tries again.
  static const ShippedTerms file = ParseTerms(EmbeddedLangFile("terms.tsv"));
  return file;
}

void LoadShippedTerms(Tconnection& master) {
  // Parsing comes first, so a malformed line throws before the database is touched.
  const ShippedTerms& file = ShippedTermTexts();
  master.execute_script(kLanguageTablesSql);  // table statements commit on their own: before the transaction
  TTransactionScope tx(master);
  // On an empty table Arabic takes id and order 1 and English 2, so TBC_LanguagesList finds Arabic
  // at position 0.
  const int ar = LanguageId(master, kArabicLangCode, "Arabic", true);
  const int en = LanguageId(master, kEnglishLangCode, "English", false);
  constexpr size_t kRowsPerStatement = 200;
  // Each term gives two rows, so a statement holds up to 400; 450 terms go out as 200, 200 and 50.
  // Without terms no statement is sent.
  for (size_t from = 0; from < file.terms.size(); from += kRowsPerStatement) {
    std::string sql = "insert into language_terms (lang_id, term_id, term_text) values ";
    for (size_t i = from; i < file.terms.size() && i < from + kRowsPerStatement; ++i) {
      const ShippedTerm& t = file.terms[i];
      const std::string id = std::to_string(t.term_id);
      sql += (i == from ? "(" : ",(") + std::to_string(ar) + "," + id + "," + SqlQuotedStr(t.arabic) + "),(" +
             std::to_string(en) + "," + id + "," + SqlQuotedStr(t.english) + ")";
    }
    // The primary key of language and term id turns a repeated insert into an update.
    master.execute_script(sql + " on duplicate key update term_text=values(term_text)");
  }
  tx.Commit();
}

}  // namespace quenda
