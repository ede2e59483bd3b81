/*
 * Builds SQL fragments for names kept in an Arabic and a Latin column, and stores, finds and
 * adapts the term texts of one language. The language is told from lang_name alone, so renaming a
 * language can change which column its queries read. SetTerm keeps the id-to-text and text-to-id
 * maps that TranslateLang and TermIdOf look in. Company replacements form a separate ordered list,
 * applied to a copy on the way out, so stored texts stay as loaded.
 */
#include "core/lang/languages.h"

#include <algorithm>
#include <cctype>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/types/term_text.h"

namespace quenda {

namespace {

// Compares byte by byte. The size test comes first because std::equal reads as many bytes of b as
// a has. The casts are needed because tolower is undefined for negative char values, which UTF-8
// bytes can be.
bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The whole name has to match: "arabic" is found for "Arabic", but "Arabic 2" is not.
bool NameIs(const std::string& name, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names) {
    if (SameText(name, n)) return true;
  }
  return false;
}

std::string Trim(const std::string& s) {
  // Only blanks are cut, not tabs. A text of nothing but blanks has no first position, and substr
  // would throw for it, hence the npos test.
  size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
  return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement that contains `from` is not
  // replaced again: "a" to "aa" turns "aba" into "aabaa". `from` must not be empty, since an empty
  // text is found at every position.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

bool TDC_Languages::IsArabicLang() const { return NameIs(lang_name, {"Arabic", "العربية", "عربي"}); }
bool TDC_Languages::IsEnglishLang() const { return NameIs(lang_name, {"English"}); }
bool TDC_Languages::IsDeutschLang() const { return NameIs(lang_name, {"Deutsch", "German"}); }
bool TDC_Languages::IsFrancLang() const { return NameIs(lang_name, {"Francais", "Français", "French"}); }
bool TDC_Languages::IsTurkiLang() const { return NameIs(lang_name, {"Turkish", "Türkçe", "Turkce", "Turki"}); }
bool TDC_Languages::IsKurdishLang() const { return NameIs(lang_name, {"Kurdish", "Kurdi", "کوردی"}); }

std::string TDC_Languages::GetLangFieldName(const std::string& ArabicFieldname, const std::string& LatinFieldname,
                                            const std::string& resfieldname, bool addcoma, bool AddAs) const {
  // For columns a and l, result name n and addcoma, a non-Arabic language gives ",if(l='',a,l) as
  // n" and Arabic gives ",a as n". The first item of a select list needs addcoma false.
  std::string item = IsArabicLang()
                         ? ArabicFieldname
                         : "if(" + LatinFieldname + "=''," + ArabicFieldname + "," + LatinFieldname + ")";
  if (addcoma) item = "," + item;
  if (AddAs) item += " as " + resfieldname;
  return item;
}

std::string TDC_Languages::addFieldnametoSql(const std::string& ArabicFieldname, const std::string& LatinFieldname,
                                             const std::string& resfieldname, SqlLines& sql, bool addcoma,
                                             bool AddAs) const {
  std::string item = GetLangFieldName(ArabicFieldname, LatinFieldname, resfieldname, addcoma, AddAs);
  sql.Add(item);
  return item;
}

std::string TDC_Languages::addFieldnametoSql(bool AUsearabicField, const std::string& ArabicFieldname,
                                             const std::string& LatinFieldname, const std::string& resfieldname,
                                             SqlLines& sql, bool addcoma, bool AddAs) const {
  if (!AUsearabicField) return addFieldnametoSql(ArabicFieldname, LatinFieldname, resfieldname, sql, addcoma, AddAs);
  std::string item = (addcoma ? "," : "") + ArabicFieldname + (AddAs ? " as " + resfieldname : "");
  sql.Add(item);
  return item;
}

void TDC_Languages::addLikeFieldnametoSql(const std::string& ArabicFieldname, const std::string& LatinFieldname,
                                          const std::string& Searchtxt, SqlLines& sql, bool addand) const {
  // Quoting comes last, so the finished pattern is one SQL literal: " ab cd " becomes '%ab%cd%'.
  // An empty search gives '%%', which matches every text that is not NULL.
  std::string pattern = SqlQuotedStr("%" + ReplaceAll(Trim(Searchtxt), " ", "%") + "%");
  if (addand) sql.Add(" and ");
  // The outer brackets hold the two LIKE tests together; without them a preceding "and" would bind
  // to the first one only.
  sql.Add(" ( ");
  sql.Add("  (" + ArabicFieldname + " LIKE " + pattern + ") ");
  sql.Add(" Or ");
  sql.Add("  (" + LatinFieldname + " LIKE " + pattern + ") ");
  sql.Add(" ) ");
}

std::string TDC_Languages::GetAndFieldname(const std::string& ArabicFieldname, const std::string& LatinFieldname,
                                           bool addand, const std::string& text) const {
  std::string quoted = SqlQuotedStr(text);
  return std::string(addand ? " and " : "") + "(" + ArabicFieldname + "=" + quoted + " or " + LatinFieldname + "=" +
         quoted + ")";
}

// Does for values already read what GetLangFieldName does inside the query.
std::string TDC_Languages::GetLangVal(const std::string& ArabicVal, const std::string& LatinVal) const {
  if (IsArabicLang()) return ArabicVal;
  return LatinVal.empty() ? ArabicVal : LatinVal;
}

std::string TBC_Languages::StoredText(int TagVal) const {
  auto it = texts_.find(TagVal);
  return it == texts_.end() ? "" : it->second;
}

std::string TBC_Languages::TranslateLang(int TagVal, bool ACheckTerms) const {
  std::string text = StoredText(TagVal);
  // The placeholder is returned as it is; replacements touch stored texts only.
  if (text.empty()) return TermText(TagVal);  // the program-wide placeholder for a missing text
  return ACheckTerms ? ApplyTerms(text) : text;
}

// Callers take 0 as "not found", so a term with id 0 cannot be told from a missing one.
int TBC_Languages::TermIdOf(const std::string& text) const {
  auto it = ids_.find(text);
  return it == ids_.end() ? 0 : it->second;
}

std::string TBC_Languages::ApplyTerms(const std::string& text) const {
  // The first pair that occurs ends the search, and its result is not run through later pairs:
  // with A to B and B to C, "A" gives "B". The empty test keeps ReplaceAll from looping without
  // end.
  for (const auto& [from, to] : terms_) {
    if (!from.empty() && text.find(from) != std::string::npos) return ReplaceAll(text, from, to);
  }
  return text;
}

void TBC_Languages::SetTerm(int TagVal, std::string text) {
  std::string& slot = texts_[TagVal];
  // slot still holds the old text here, so its reverse entry has to go before the new text is
  // moved in. An entry that belongs to another term is left alone.
  if (auto old = ids_.find(slot); old != ids_.end() && old->second == TagVal) ids_.erase(old);
  slot = std::move(text);
  auto [it, added] = ids_.emplace(slot, TagVal);
  // Makes the result independent of load order: "Save" set for 9 and then 5, or for 5 and then 9,
  // is found as 5.
  if (!added && TagVal < it->second) it->second = TagVal;  // the lowest id of a text wins
}

void TBC_Languages::LoadTermsArr(Tconnection& company) {
  // Clearing first means a second load replaces the list, and a company without the table ends
  // with no replacements.
  terms_.clear();
  if (!company.CheckTableIfExists("company_terms")) return;
  auto q = company.CreateQuery();
  q->SQL().Add("select ct_text, ct_replacement from company_terms");
  // ct_id order decides which replacement wins in ApplyTerms.
  q->SQL().Add("where lang_id=" + std::to_string(lang_id) + " order by ct_id");
  q->Open();
  for (q->First(); !q->Eof(); q->Next())
    terms_.emplace_back(q->FieldByName("ct_text").AsString(), q->FieldByName("ct_replacement").AsString());
}

}  // namespace quenda
