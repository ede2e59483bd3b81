/*
 * Reads the languages and then their terms from the master database, and translates by term id or
 * by text for the selected language. Languages are addressed in two ways: by position in load
 * order, as SelectedLangIndex does, or by lang_id through ById. An installed translator looks up
 * the selection at each call, so a changed SelectedLangIndex takes effect at once.
 */
#include "core/lang/languages_list.h"

#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/types/term_text.h"

namespace quenda {

TBC_LanguagesList::TBC_LanguagesList(Tconnection& master, std::string ApplicationFilesDir)
    : dir_(std::move(ApplicationFilesDir)) {
  auto q = master.CreateQuery();
  q->SQL().Add("select lang_id, lang_name, lang_Code, lang_rtl from languages order by lang_order, lang_id");
  q->Open();
  for (q->First(); !q->Eof(); q->Next()) {
    langs_.push_back(std::make_unique<TBC_Languages>(q->FieldByName("lang_id").AsInteger(),
                                                     q->FieldByName("lang_name").AsString(),
                                                     q->FieldByName("lang_Code").AsString(),
                                                     q->FieldByName("lang_rtl").AsInteger() != 0));
  }
  q = master.CreateQuery();
  // The terms come second because ById needs the languages in place. The condition drops NULL
  // texts as well as empty ones, and rows of an unknown language are skipped below.
  q->SQL().Add("select lang_id, term_id, term_text from language_terms where term_text<>''");
  q->Open();
  for (q->First(); !q->Eof(); q->Next()) {
    if (TBC_Languages* lang = ById(q->FieldByName("lang_id").AsInteger()))
      lang->SetTerm(q->FieldByName("term_id").AsInteger(), q->FieldByName("term_text").AsString());
  }
}

// The translator from InstallTermTranslator holds a bare `this`, so it must not outlive the list.
TBC_LanguagesList::~TBC_LanguagesList() { RemoveTermTranslator(installed_); }

// An index outside the list gives null, so callers have to test the result. The list keeps
// ownership.
TBC_Languages* TBC_LanguagesList::GetItem(int index) const {
  return index >= 0 && index < Count() ? langs_[index].get() : nullptr;
}

TBC_Languages* TBC_LanguagesList::ById(int lang_id) const {
  for (const auto& l : langs_) {
    if (l->lang_id == lang_id) return l.get();
  }
  return nullptr;
}

TBC_Languages* TBC_LanguagesList::GetArabicLang() const {
  for (const auto& l : langs_) {
    if (l->IsArabicLang()) return l.get();
  }
  return nullptr;
}

TBC_Languages* TBC_LanguagesList::GetEnglischLang() const {
  for (const auto& l : langs_) {
    if (l->IsEnglishLang()) return l.get();
  }
  return nullptr;
}

std::string TBC_LanguagesList::TranslateLang(int TagVal, bool ACheckTerms) const {
  TBC_Languages* lang = Selected();
  return lang ? lang->TranslateLang(TagVal, ACheckTerms) : TermText(TagVal);
}

std::string TBC_LanguagesList::TranslateLangByString(const std::string& DefStr, bool verslang, int PharseNo,
                                                     int Specificlangid) const {
  // These numbers are positions in the list, not lang_id values. With verslang, selection 0 gives
  // target 1 and any other selection gives 0.
  int target = Specificlangid != -1 ? Specificlangid : verslang ? (SelectedLangIndex == 0 ? 1 : 0) : SelectedLangIndex;
  int source = Specificlangid == 0 ? 1 : 0;
  // With two languages and Specificlangid 7, target becomes 0 and source is 0 too, so DefStr only
  // gets the replacements.
  if (target < 0 || target >= Count()) target = 0;
  TBC_Languages* to = GetItem(target);
  // Null only when the list is empty, as position 0 exists otherwise.
  if (!to) return DefStr;
  if (source == target || !GetItem(source)) return to->ApplyTerms(DefStr);
  int id = GetItem(source)->TermIdOf(DefStr);
  // StoredText gives "" for a missing text where TranslateLang would give a placeholder, so DefStr
  // can stand in.
  std::string text = id ? to->StoredText(id) : "";
  return to->ApplyTerms(text.empty() ? DefStr : text);
}

std::string TBC_LanguagesList::TranslateByStringTag(const std::string& tag) const {
  std::string digits = !tag.empty() && tag[0] == '#' ? tag.substr(1) : tag;
  // "#12" and "12" both give term 12; "" and "#" have no digits and go by text. At most nine
  // digits pass, so stoi cannot overflow an int.
  if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos && digits.size() < 10)
    return TranslateLang(std::stoi(digits), true);
  return TranslateLangByString(tag);
}

void TBC_LanguagesList::InstallTermTranslator(bool OnlyIfNone) {
  const uint64_t token = quenda::InstallTermTranslator(
      [this](int id) {
        // StoredText is used because TranslateLang would ask TermText for a missing term, and that
        // would lead back here.
        TBC_Languages* lang = Selected();
        std::string text = lang ? lang->StoredText(id) : "";
        return text.empty() ? text : lang->ApplyTerms(text);
      },
      OnlyIfNone);
  // A zero token leaves the token of an earlier installation in place for the destructor.
  if (token != 0) installed_ = token;
}

void TBC_LanguagesList::InstallSharedTermTranslator(std::shared_ptr<TBC_LanguagesList> list, bool OnlyIfNone) {
  quenda::InstallTermTranslator(
      [list = std::move(list)](int id) {
        TBC_Languages* lang = list->Selected();
        std::string text = lang ? lang->StoredText(id) : "";
        return text.empty() ? text : lang->ApplyTerms(text);
      },
      OnlyIfNone);
}

}  // namespace quenda
