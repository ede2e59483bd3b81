// NumberOptions: the options that rounding and number texts depend on. The session fills one
// from its option object; tests fill one by hand. Field names are those of the options.
#pragma once

#include <string>

namespace quenda {

struct NumberOptions {
  int COUNT_AFTER_COMMA_PRICE = 2;  // price decimals
  int COUNT_AFTER_COMMA_COUNT = 2;  // quantity decimals
  bool roundafet_comma = true;      // round to the decimals exactly, not with guard digits
  bool ReportsRoundResults = true;  // report amounts use the price decimals
  // Display formats by number kind; an empty format writes the number in general form.
  std::string Format_price_thousand = "#,###,##0.##";
  std::string Format_count_thousand = "#,###,##0.##";
  std::string Format_Extended_thousand;
  std::string Format_Currency_thousand;
  // Separators of the computer's regional settings, which typed numbers may use.
  std::string RegionalDecimalSeparator = ".";
  std::string RegionalThousandSeparator = ",";
};

}  // namespace quenda
