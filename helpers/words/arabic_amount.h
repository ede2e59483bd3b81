// TArabicLingualAmount: an amount written in Arabic words with the names of its `Currency`,
// for printed documents ("ألف ومئتان وخمسون ديناراً أردنياً وخمسون فلساً").
//
// The counted noun takes the form its number asks for: one "دينار واحد", two the dual
// "ديناران", three to ten the plural "ثلاثة دنانير" (the number in the opposite gender of the
// noun), eleven to ninety-nine the accusative singular "أحد عشر ديناراً", round hundreds,
// thousands and millions the genitive singular "مئة دينار" with the dual of a hundred, a
// thousand or a million in construct ("مئتا دينار", "ألفا دينار"). The same rules count
// thousands, millions, billions and trillions. A hundred or more ending in one or two reads
// "مئة وواحد دينار". The amount is rounded half away from zero to the currency's fraction
// digits (two for 100 fractions in a unit, three for 1000).
#pragma once

#include <string>

#include "helpers/words/currency_names.h"

namespace quenda {

class TArabicLingualAmount {
 public:
  TCurrency& Currency() { return currency_; }
  const TCurrency& Currency() const { return currency_; }

  // The amount in words. Without the currency name only the numbers are written (in the
  // currency's gender); without fraction words the fraction is written as digits over the
  // fractions in a unit ("75/100"). Throws std::out_of_range beyond 999 trillion.
  std::string AmountInWords(double value, bool AddCurrencyName = true, bool FracInWords = true) const;

 private:
  TCurrency currency_;
};

// The amount in words with the names of a currency, as documents print it.
std::string GetCurTafkit(const TCurrency& currency, double value, bool AddCurrencyName = true, bool FracInWords = true);

}  // namespace quenda
