// What the result writer needs of the session: the session's date text, rounding and number
// formatting by number kind, and the two report options. The session layer derives from it;
// the defaults here are those of a session without options (ISO dates, two-digit totals).
// A caller that wants the result as text may have the rows streamed into a buffer of its own
// (StreamRowsTo) instead of being built as objects; see TJsonHelper::ResultText.
#pragma once

#include <string>

#include "common/datetime.h"
#include "core/types/float_type.h"

namespace quenda {

class TRepJsonEnv {
 public:
  virtual ~TRepJsonEnv() = default;
  virtual std::string DateToStr(TDateTime d) const;
  virtual double RoundFloat(double v, Floattype floatType) const;
  // The total's text: rounded by the number kind, with thousands separators.
  virtual std::string FormatPriceThousand(double v) const;
  virtual bool ReportsRoundResults() const { return false; }
  virtual bool ReportsAddAlias() const { return false; }

  // Where the writer may put the rows as JSON text (the members of "DATA", comma separated);
  // nullptr: the rows go into the result object.
  void StreamRowsTo(std::string* text) { rows_text_ = text; }
  std::string* RowsText() const { return rows_text_; }

 private:
  std::string* rows_text_ = nullptr;
};

// Formats v with "," between thousands, "." and exactly `digits` decimals.
std::string FormatThousands(double v, int digits);

}  // namespace quenda
