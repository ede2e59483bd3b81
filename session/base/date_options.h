// DateOptions: the options that date texts, periods and lock dates depend on. The session
// fills one from its option object; tests fill one by hand. Field names are those of the options.
#pragma once

#include <string>

#include "common/datetime.h"

namespace quenda {

struct DateOptions {
  bool UseHijriDate = false;             // show, read and count months in the Hijri calendar
  std::string DateFormat = "dd/mm/yyyy";  // the session's date format
  std::string TimeFormat = "hh:nn:ss";
  TDateTime AccFileStartDate;  // the financial file's first day
  TDateTime AccFileEndDate;
  TDateTime AccFileLockDate;   // days on or before it are locked; 0 for none
};

}  // namespace quenda
