// What the voucher classes reach through their session: the helper parts that higher start-up
// code registers, the language texts and the two-language name columns. A missing helper
// part is a set-up fault of the program, reported as std::logic_error.
#pragma once

#include <cstdint>
#include <string>

namespace quenda {

class Tu_session;
class Tconnection;
class TBc_Functions;
class TBc_AccFunctions;
class TBC_branch;
class TBc_StorFunctions;
class TBC_Options;
class TCustomFields;
class TCustomFieldsVal;

namespace vouchers_detail {

TBc_Functions& Fn(Tu_session& session);
TBc_AccFunctions& AccFn(Tu_session& session);
TBC_branch& Branch(Tu_session& session);
TBc_StorFunctions& StorFn(Tu_session& session);

// The text of a language term in the session's language.
std::string Term(Tu_session& session, int id);
// The select item of a two-language name (the first column without languages).
std::string LangField(Tu_session& session, const std::string& first, const std::string& second,
                      const std::string& alias, bool comma = false, bool as = true);
std::string LangVal(Tu_session& session, const std::string& first, const std::string& second);
// The condition that either name column equals the text (no leading "and").
std::string LangEquals(Tu_session& session, const std::string& first, const std::string& second,
                       const std::string& text);

// "Y" when set.
inline const char* YN(bool v) { return v ? "Y" : "N"; }
// The custom-field check of one record (true without fields to check).
bool CheckFields(Tu_session& session, const TCustomFields& fields, int64_t id, const TCustomFieldsVal* values,
                 const std::string& key = "", const void* sub_object = nullptr);
// The text without blanks around it.
std::string TrimText(const std::string& text);

}  // namespace vouchers_detail
}  // namespace quenda
