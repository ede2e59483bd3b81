// Small pieces every master-data card uses: yes/no columns, names in the session language,
// coded refusals with messages made of language terms.
#pragma once

#include <boost/json/fwd.hpp>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include "common/datetime.h"
#include "core/json/json_control.h"
#include "core/types/arrays.h"

namespace quenda {

class SqlLines;
class TField;
class Tconnection;
class Tu_session;

// Master tables store yes/no as "Y" and "N"; only "Y" is true.
inline const char* YN(bool value) { return value ? "Y" : "N"; }
bool IsYes(const TField& field);

// The select item of a record's name in the session language ("<arabic>" without a language),
// with a leading comma and " as <alias>" when asked.
std::string LangNameItem(Tu_session& session, const std::string& arabic, const std::string& latin,
                         const std::string& alias, bool comma = false, bool as = true);

// Runs a script whose last statement selects one value ("select @myres;"); 0 without a row.
int RunScriptInt(Tconnection& connection, const SqlLines& script);

// Raises EAccountException with the code and the message.
[[noreturn]] void RefuseCard(int code, const std::string& message);
// Combo items captioned by terms: (term, value) pairs, the item of value `selected` preselected.
TControlItems TermComboItems(std::initializer_list<std::pair<int, int>> terms, int selected = -1000);

// The dates of a report period id of the parameter forms (9: the dates as given are kept),
// accounting periods read from acc_periods.
void PeriodDates(Tu_session& session, int period, TDateTime& from, TDateTime& to);

// The ids as an array of {"id", "name"} objects, each name from `name_of`.
boost::json::array IdNameArray(const IntArray& ids, const std::function<std::string(int)>& name_of);

// The texts of two terms joined by a blank ("T(a) T(b)").
std::string TermPair(int first, int second);

}  // namespace quenda
