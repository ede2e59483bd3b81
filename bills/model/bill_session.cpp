/*
 * Gives the bill model its short way to the session: translated terms, two-language select items,
 * id lists for SQL and rounding by the options. The language helpers ask the session for its
 * languages on each call and fall back to the Arabic field, or to TermText, when there are none.
 */
#include <climits>
#include <string>

#include "common/comma_text.h"
#include "common/numbers.h"
#include "bills/model/bill_session_p.h"
#include "core/db/connection.h"
#include "core/lang/languages.h"
#include "core/types/term_text.h"
#include "helpers/numbers/rounding.h"
#include "session/base/option_views.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda {

std::string BillTerm(Tu_session& session, int term_id) {
  const TBC_Languages* lang = session.Languages();
  return lang ? lang->TranslateLang(term_id) : TermText(term_id);
}

std::string LangSelectItem(Tu_session& session, const std::string& arabic, const std::string& latin,
                           const std::string& alias, bool comma) {
  const TBC_Languages* lang = session.Languages();
  if (lang) return lang->GetLangFieldName(arabic, latin, alias, comma, true);
  // The comma leads the item, so it can follow a column already in the select, as in "select
  // bill_type.* ,BType_Name as Display_name".
  return (comma ? "," : "") + arabic + " as " + alias;
}

std::string LangColumn(Tu_session& session, const std::string& arabic, const std::string& latin) {
  const TBC_Languages* lang = session.Languages();
  return lang ? lang->GetLangFieldName(arabic, latin, "", false, false) : arabic;
}

std::string QuotedIdListAsSql(const std::string& quoted_list) {
  std::string out;
  for (const std::string& item : CommaTextItems(quoted_list)) {
    // INT32_MIN marks an item that is no number, so an item with exactly that value is left out as
    // well.
    int32_t id = StrToIntSafe(item, INT32_MIN);
    if (id == INT32_MIN) continue;
    if (!out.empty()) out += ",";
    out += std::to_string(id);
  }
  return out.empty() ? "-1" : out;
}

double BillRound(Tu_session& session, double value, Floattype kind) {
  const TBC_Options& o = session.Options();
  NumberOptions n;
  n.COUNT_AFTER_COMMA_PRICE = o.COUNT_AFTER_COMMA_PRICE;
  n.COUNT_AFTER_COMMA_COUNT = o.COUNT_AFTER_COMMA_COUNT;
  n.roundafet_comma = o.roundafet_comma;
  return RoundVal(n, value, kind);
}

double BillRoundCount(Tu_session& session, double value) {
  return RoundCount(NumberOptionsOf(session.Options()), value);
}

Variant BillSelect(Tu_session& session, const std::string& sql, const Variant& def) {
  return session.Connection().RunSelect(sql, def);
}

}  // namespace quenda
