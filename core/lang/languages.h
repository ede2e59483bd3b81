// One language of the program.
//
// TDC_Languages knows which language it is and writes the SQL select items of names kept in
// two columns (an Arabic one and a Latin one): the Arabic column for an Arabic session, else
// the Latin column falling back to the Arabic one when it is empty. Column names are the
// program's own; texts compared in SQL go through SqlQuotedStr.
//
// TBC_Languages adds the term texts: TranslateLang gives the text of a term id in this
// language, with the company's replacements (LoadTermsArr) applied when asked; a term that has
// no text gives the placeholder "[term <id>]", never an empty caption.
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/db/sql_lines.h"

namespace quenda {

class Tconnection;

class TDC_Languages {
 public:
  TDC_Languages(int lang_id, std::string lang_name, std::string lang_Code = "", bool rtl = false)
      : lang_id(lang_id), lang_name(std::move(lang_name)), lang_Code(std::move(lang_Code)), rtl_(rtl) {}
  virtual ~TDC_Languages() = default;

  int lang_id;
  std::string lang_name;
  std::string lang_Code;
  bool RTL_Layout() const { return rtl_ || IsArabicLang() || IsKurdishLang(); }

  // Which language this is, by its name.
  bool IsArabicLang() const;
  bool IsEnglishLang() const;
  bool IsDeutschLang() const;
  bool IsFrancLang() const;
  bool IsTurkiLang() const;
  bool IsKurdishLang() const;

  // "<arabic>" or "if(<latin>='',<arabic>,<latin>)", with a leading "," (addcoma) and
  // " as <resfieldname>" (AddAs).
  std::string GetLangFieldName(const std::string& ArabicFieldname, const std::string& LatinFieldname,
                               const std::string& resfieldname, bool addcoma = false, bool AddAs = true) const;
  // The same item, also added to `sql` as one line; AUsearabicField forces the Arabic column.
  std::string addFieldnametoSql(const std::string& ArabicFieldname, const std::string& LatinFieldname,
                                const std::string& resfieldname, SqlLines& sql, bool addcoma = true,
                                bool AddAs = true) const;
  std::string addFieldnametoSql(bool AUsearabicField, const std::string& ArabicFieldname,
                                const std::string& LatinFieldname, const std::string& resfieldname, SqlLines& sql,
                                bool addcoma = true, bool AddAs = true) const;
  // Adds a contains-match of Searchtxt on either column (blanks inside the text match anything).
  void addLikeFieldnametoSql(const std::string& ArabicFieldname, const std::string& LatinFieldname,
                             const std::string& Searchtxt, SqlLines& sql, bool addand = true) const;
  // "(<arabic>=<text> or <latin>=<text>)", preceded by " and " when asked.
  std::string GetAndFieldname(const std::string& ArabicFieldname, const std::string& LatinFieldname, bool addand,
                              const std::string& text) const;
  std::string GetLangVal(const std::string& ArabicVal, const std::string& LatinVal) const;

 private:
  bool rtl_;
};

class TBC_Languages : public TDC_Languages {
 public:
  using TDC_Languages::TDC_Languages;

  std::string TranslateLang(int TagVal, bool ACheckTerms = true) const;
  // The stored text of a term, "" when there is none.
  std::string StoredText(int TagVal) const;
  // The term whose text is exactly `text`; 0 when none.
  int TermIdOf(const std::string& text) const;
  // The first replacement whose text occurs in `text`, applied to every occurrence.
  std::string ApplyTerms(const std::string& text) const;

  void SetTerm(int TagVal, std::string text);
  // Reads the company's replacements for this language from "company_terms"; a company
  // database without that table has none.
  void LoadTermsArr(Tconnection& company);
  void SetTerms(std::vector<std::pair<std::string, std::string>> replacements) { terms_ = std::move(replacements); }

 private:
  std::unordered_map<int, std::string> texts_;
  std::unordered_map<std::string, int> ids_;  // text -> lowest term id with that text
  std::vector<std::pair<std::string, std::string>> terms_;
};

}  // namespace quenda
