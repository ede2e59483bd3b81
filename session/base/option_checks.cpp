// The company options whose text names SQL: the account-name expression and the previous
// year's database. Neither reaches a statement unless the program can read it as what it is for.
#include <iostream>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/db_error.h"
#include "core/types/account_exception.h"
#include "core/types/term_text.h"
#include "session/base/account_name_item.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/sql_names.h"

namespace quenda {
namespace {

constexpr int kRefusedOptionCode = 1460;
constexpr int kNoAccountNameTerm = 10591;
constexpr int kNoYearFileTerm = 10592;

}  // namespace

void TDC_Options::WriteLogLine(Tu_session& session, const std::string& line) {
  if (Hooks().LogLine) {
    Hooks().LogLine(session, line);
    return;
  }
  std::clog << line << std::endl;
}

void TDC_Options::LogLine(const std::string& line) const { WriteLogLine(FSession, line); }

bool TDC_Options::IsListedYearFile(const std::string& database) const {
  const std::string& company = FSession.Connection().database();
  if (!IsPlainName(database) || SameText(database, company)) return false;
  try {
    return FSession.MConnection()
               .RunSelect("select count(*) from company_year_files where cyf_database=" + SqlQuotedStr(company) +
                              " and cyf_year_database=" + SqlQuotedStr(database),
                          Variant(int64_t{0}))
               .ToInt64() > 0;
  } catch (const EDatabaseError&) {
    return false;  // a master without the list lists nothing
  }
}

std::string TDC_Options::LastYearDatabase() const {
  const std::string name(TrimView(LastYearFile));
  if (name.empty()) return name;
  if (IsListedYearFile(name)) return name;
  // The name as data: a line break in it cannot start a line of its own in the log.
  std::string shown = name.substr(0, 64);
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  LogLine("company option LastYearFile: \"" + shown + "\" is no year file of this company and is not used");
  return "";
}

void TDC_Options::DropRefusedTexts() {
  if (!TrimView(showingAccName).empty() && !AccountNameExpression(showingAccName, AccountNameTables::AccountAndLine)) {
    LogLine("company option showingAccName is no account name expression and is not used");
    showingAccName.clear();
  }
  if (!LastYearFile.empty() && LastYearDatabase().empty()) LastYearFile.clear();
}

void TDC_Options::CheckOptionValue(const std::string& FieldKey, const std::string& FieldValue) const {
  const std::string_view value = TrimView(FieldValue);
  if (value.empty()) return;
  std::string rest;
  if (SameText(FieldKey, "showingAccName") &&
      !AccountNameExpression(value, AccountNameTables::AccountAndLine, &rest))
    throw EAccountException::CreateErrCode(TermText(kNoAccountNameTerm) + ": \"" + rest + "\"", kRefusedOptionCode);
  if (SameText(FieldKey, "LastYearFile") && !IsListedYearFile(std::string(value)))
    throw EAccountException::CreateErrCode(TermText(kNoYearFileTerm) + ": \"" + std::string(value) + "\"",
                                           kRefusedOptionCode);
}

}  // namespace quenda
