// Operations of the session's company object on whole companies.
#include <filesystem>

#include "common/text_util.h"
#include "core/types/account_exception.h"
#include "core/types/term_text.h"
#include "helpers/company/company.h"

namespace quenda {
namespace {

// Indexes 0 and 11 share one code. Outside 0..11 the code is empty, so chart 12 with type 1 gives
// "CAcc.pft".
std::string CountryCode(int AccChatIndex) {
  static const char* const codes[] = {"Sr", "Sp", "Lb", "Sou", "Eg", "Ku", "Ye", "jo", "Sud", "Emp", "Lib", "Sr"};
  return AccChatIndex >= 0 && AccChatIndex <= 11 ? codes[AccChatIndex] : "";
}

// Type 6 has no letter, which makes its file name the country's general one.
std::string TypeLetter(int CompTypeIndex) {
  static const char* const letters[] = {"I", "C", "R", "S", "L", "P"};
  return CompTypeIndex >= 0 && CompTypeIndex <= 5 ? letters[CompTypeIndex] : "";
}

}  // namespace

// Both checks run before anything is written. The first trims the name, so one made of blanks
// counts as empty.
bool TBC_company::update() {
  if (TrimView(Comp_Name).empty()) throw EAccountException(TermText(2880) + " " + TermText(535), 201);
  if (CheckAlreadyExistCompany()) throw EAccountException::CreateTerm(2910, 202);
  return SaveData();  // a row the server refused is not reported as saved
}

std::string TBC_company::GetAccountTemplateFileName(int AccChatIndex, int CompTypeIndex,
                                                    bool GetGeneralFileIfNotExits) {
  const std::string name = CountryCode(AccChatIndex) + TypeLetter(CompTypeIndex) + "Acc.pft";
  // Type 6 skips the file test because its name is already the general one. The fallback below is
  // returned without a test that its file exists.
  if (!GetGeneralFileIfNotExits || CompTypeIndex == 6 ||
      std::filesystem::exists(std::filesystem::path(TemplateFolder()) / name))
    return name;
  return CountryCode(AccChatIndex) + "Acc.pft";
}

}  // namespace quenda
