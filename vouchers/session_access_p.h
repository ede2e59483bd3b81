// What the voucher classes reach through their session: the helper parts that higher start-up
// code registers, the language texts and the two-language name columns. A missing helper
// part is a set-up fault of the program, reported as std::logic_error.
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "common/datetime.h"
#include "core/types/account_exception.h"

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

// Card of the paper notes' custom fields, rights and document kind of paper-note types, the
// origin kind of the notes of a voucher, the language term "number".
inline constexpr int kPaperNoteCard = 14;
inline constexpr int kPaperNoteRights = 5;
inline constexpr int kPaperNoteDocuments = 4;
inline constexpr int kVoucherNotesOrigin = 4;
inline constexpr int kNoteWord = 249;

inline std::string N(int64_t v) { return std::to_string(v); }
// The whole day of a date.
inline int Day(TDateTime d) { return static_cast<int>(std::floor(d.Value())); }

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

// A refusal whose message is the language texts joined by blanks, then `tail`.
EAccountException Refusal(Tu_session& session, int code, std::initializer_list<int> texts,
                          const std::string& tail = "");
// A refusal for a missing value: text 2880 and the text naming the value.
inline EAccountException MissingValue(Tu_session& session, int code, int what) {
  return Refusal(session, code, {2880, what});
}

// "Y" when set.
inline const char* YN(bool v) { return v ? "Y" : "N"; }
// The custom-field check of one record (true without fields to check).
bool CheckFields(Tu_session& session, const TCustomFields& fields, int64_t id, const TCustomFieldsVal* values,
                 const std::string& key = "", const void* sub_object = nullptr);
// The text without blanks around it.
std::string TrimText(const std::string& text);

}  // namespace vouchers_detail
}  // namespace quenda
