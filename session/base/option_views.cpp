/*
 * Copies fields of the option object into small structs for number and date code; a later change
 * to the options does not reach a copy already made.
 */
#include "session/base/option_views.h"

#include "session/base/options.h"

namespace quenda {

// The regional separators are not set here and keep the defaults of NumberOptions.
NumberOptions NumberOptionsOf(const TDC_Options& o) {
  NumberOptions n;
  n.COUNT_AFTER_COMMA_PRICE = o.COUNT_AFTER_COMMA_PRICE;
  n.COUNT_AFTER_COMMA_COUNT = o.COUNT_AFTER_COMMA_COUNT;
  n.roundafet_comma = o.roundafet_comma;
  n.ReportsRoundResults = o.ReportsRoundResults;
  n.Format_price_thousand = o.Format_price_thousand;
  n.Format_count_thousand = o.Format_count_thousand;
  n.Format_Extended_thousand = o.Format_Extended_thousand;
  n.Format_Currency_thousand = o.Format_Currency_thousand;
  return n;
}

DateOptions DateOptionsOf(const TDC_Options& o) {
  DateOptions d;
  d.UseHijriDate = o.UseHijriDate;
  // An empty format leaves the default of DateOptions in place.
  if (!o.Date_Format.empty()) d.DateFormat = o.Date_Format;
  if (!o.TimeFormat.empty()) d.TimeFormat = o.TimeFormat;
  d.AccFileStartDate = o.AccFileStartDate;
  d.AccFileEndDate = o.AccFileEndDate;
  d.AccFileLockDate = o.AccFileLockDate;
  return d;
}

}  // namespace quenda
