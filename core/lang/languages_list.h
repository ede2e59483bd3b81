// TBC_LanguagesList: the program's languages with their term texts, read from the master
// database's language tables, and the session's selected language. It translates by term id
// and by text (a text of one language to the same term of another) and, once installed,
// answers the program-wide term hook that business errors take their messages from.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/lang/languages.h"

namespace quenda {

class Tconnection;

class TBC_LanguagesList {
 public:
  // Loads the languages (ordered by lang_order, then lang_id) and all their terms.
  TBC_LanguagesList(Tconnection& master, std::string ApplicationFilesDir = "");
  ~TBC_LanguagesList();
  TBC_LanguagesList(const TBC_LanguagesList&) = delete;
  TBC_LanguagesList& operator=(const TBC_LanguagesList&) = delete;

  int Count() const { return static_cast<int>(langs_.size()); }
  TBC_Languages* GetItem(int index) const;
  int SelectedLangIndex = 0;
  TBC_Languages* Selected() const { return GetItem(SelectedLangIndex); }
  TBC_Languages* ById(int lang_id) const;
  TBC_Languages* GetArabicLang() const;
  TBC_Languages* GetEnglischLang() const;
  const std::string& ApplicationFilesDir() const { return dir_; }

  // The selected language's text of a term (the placeholder when none is selected).
  std::string TranslateLang(int TagVal, bool ACheckTerms = true) const;
  // DefStr, a text of the source language, as the same term's text in the target language:
  // the target is Specificlangid when it is not -1, else the selected language (with verslang
  // the other of the first two); the source is language 1 when Specificlangid is 0, else 0.
  // DefStr itself when both are the same, no term has that text or the target has none. The
  // target's company replacements are applied last. PharseNo is accepted for callers that
  // pass it; a term has one text per language here.
  std::string TranslateLangByString(const std::string& DefStr, bool verslang = false, int PharseNo = 0,
                                    int Specificlangid = -1) const;
  // "#<id>" or "<id>" translates the term; any other text goes through TranslateLangByString.
  std::string TranslateByStringTag(const std::string& tag) const;

  // Makes TermText (and so EAccountException::CreateTerm) answer from the selected language;
  // removed again when the list goes, unless another translator was installed since. With
  // OnlyIfNone, a translator already installed (another session's, a host's) stays.
  void InstallTermTranslator(bool OnlyIfNone = false);
  // The same for a list shared with the translator, which keeps it: the program's messages keep
  // their texts when the session that loaded them goes.
  static void InstallSharedTermTranslator(std::shared_ptr<TBC_LanguagesList> list, bool OnlyIfNone);

 private:
  uint64_t installed_ = 0;
  std::vector<std::unique_ptr<TBC_Languages>> langs_;
  std::string dir_;
};

}  // namespace quenda
