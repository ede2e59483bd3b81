/*
 * Gives the voucher classes their helpers, language texts and refusals out of the session. An
 * absent helper part throws, whereas absent languages only switch the text functions to a
 * fallback: the TermText wording, the first name column or plain SQL. Refusal builds its message
 * through Term and so works without languages too.
 */
#include <stdexcept>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/lang/languages.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/branch/branch.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "session/base/session.h"
#include "stock/service/stor_functions.h"
#include "vouchers/session_access_p.h"

namespace quenda::vouchers_detail {
namespace {

template <class T>
T& Required(T* part, const char* what) {
  if (part == nullptr) throw std::logic_error(std::string("the session has no ") + what);
  return *part;
}

}  // namespace

TBc_Functions& Fn(Tu_session& session) { return Required(session.Functions(), "general helpers"); }
TBc_AccFunctions& AccFn(Tu_session& session) { return Required(session.AccFunctions(), "account helpers"); }
TBC_branch& Branch(Tu_session& session) { return Required(session.Branch(), "branch"); }
TBc_StorFunctions& StorFn(Tu_session& session) { return Required(session.StorFunctions(), "stock helpers"); }

std::string Term(Tu_session& session, int id) {
  if (const TBC_Languages* lang = session.Languages()) return lang->TranslateLang(id);
  return TermText(id);
}

// Returns the exception and leaves the throw to the caller. Texts {2880, 135} give the two terms
// with one blank between them, and an empty tail adds no blank at the end.
EAccountException Refusal(Tu_session& session, int code, std::initializer_list<int> texts, const std::string& tail) {
  std::string msg;
  for (int t : texts) msg += (msg.empty() ? "" : " ") + Term(session, t);
  if (!tail.empty()) msg += " " + tail;
  return EAccountException(msg, code);
}

// Without languages `second` is ignored: "name" with alias "n", comma and as both true gives
// ",name as n".
std::string LangField(Tu_session& session, const std::string& first, const std::string& second,
                      const std::string& alias, bool comma, bool as) {
  if (const TBC_Languages* lang = session.Languages()) return lang->GetLangFieldName(first, second, alias, comma, as);
  return (comma ? "," : "") + first + (as ? " as " + alias : "");
}

std::string LangVal(Tu_session& session, const std::string& first, const std::string& second) {
  const TBC_Languages* lang = session.Languages();
  return lang ? lang->GetLangVal(first, second) : first;
}

// The parentheses keep the "or" together when a caller joins the condition to others with "and".
std::string LangEquals(Tu_session& session, const std::string& first, const std::string& second,
                       const std::string& text) {
  if (const TBC_Languages* lang = session.Languages()) return lang->GetAndFieldname(first, second, false, text);
  const std::string q = SqlQuotedStr(text);
  return "(" + first + "=" + q + " or " + second + "=" + q + ")";
}

// Without custom fields the check passes before the id or the values are looked at.
bool CheckFields(Tu_session& session, const TCustomFields& fields, int64_t id, const TCustomFieldsVal* values,
                 const std::string& key, const void* sub_object) {
  if (!fields.HasCustomFields()) return true;
  return fields.CheckCustomFieldsData(session, id, values, key, sub_object);
}

// Returns a copy, because a view would point into `text`, which may be a temporary.
std::string TrimText(const std::string& text) { return std::string(TrimView(text)); }

}  // namespace quenda::vouchers_detail
