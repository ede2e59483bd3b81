// Dates as text in the session's format and calendar, and back. Reading follows the order
// of day, month and year in the session's date format and accepts any non-digit separator,
// one- or two-digit days and months and two- or four-digit years.
#pragma once

#include <string>

#include "common/datetime.h"
#include "session/base/date_options.h"

namespace quenda {

std::string Date2Str(const DateOptions& o, TDateTime Dt);
std::string Time2Str(const DateOptions& o, TDateTime Dt);
std::string DateTime2Str(const DateOptions& o, TDateTime ADate);

// The date of a text (read as Hijri when the company uses it); `def` when it is no date.
TDateTime Str2Date(const DateOptions& o, const std::string& Str, TDateTime def);
// A typed day, day and month, or full date completed with today's month and year and written
// in the session's format; empty when it is no date.
std::string trystrtoMarluxDate(const DateOptions& o, const std::string& Str);

// False when the date is on or before the lock date; true for an empty date or no lock date.
bool CheckLockDate(const DateOptions& o, TDateTime ADate);

}  // namespace quenda
