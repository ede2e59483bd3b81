// The check of a document's date before it is saved: inside the financial file, after the
// lock date, and not later or earlier than the server's day when the options forbid it (a
// later day may instead be confirmed through the dialog callback). Refusals raise
// EAccountException with the caller's error code; a declined question answers false.
#pragma once

#include <string>

#include "common/datetime.h"
#include "session/base/date_options.h"
#include "session/base/host_callbacks.h"

namespace quenda {

struct TransactionDateRules {
  DateOptions Dates;          // financial file, lock date and date format
  bool PreventSaveLater = false;  // of bills or of vouchers, by the caller's kind
  bool PreventSaveBack = false;
  TDateTime ServerDay;        // today on the database server
};

// ADate is the date to save; in edit mode AOrginalDate is the date the document was loaded
// with: a locked original refuses too, and an unchanged day skips the later/earlier checks.
bool CheckTransactionDate(const TransactionDateRules& rules, TDateTime ADate, bool IsEdit,
                          TDateTime AOrginalDate, const TDialogMsg& Dialog, int ErrCode);

}  // namespace quenda
