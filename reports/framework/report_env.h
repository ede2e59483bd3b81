// TReportEnv: what the result writer needs of a session, taken once on the caller's thread so
// that a delivery on a worker thread reads no session object: the date and number settings and
// the run's own rounding and alias switches.
#pragma once

#include "core/json/rep_json_env.h"
#include "session/base/date_options.h"
#include "session/base/number_options.h"
#include "reports/framework/report_unit.h"

namespace quenda {

class Tu_session;

class TReportEnv : public TRepJsonEnv {
 public:
  TReportEnv() = default;
  TReportEnv(const Tu_session& session, TReportOutput output);

  std::string DateToStr(TDateTime d) const override;
  double RoundFloat(double v, Floattype floatType) const override;
  std::string FormatPriceThousand(double v) const override;
  bool ReportsRoundResults() const override { return output_.RoundResults; }
  bool ReportsAddAlias() const override { return output_.UseAlias; }

  // A total's text: the value rounded by its number kind, with thousands separators.
  std::string Format(double v, Floattype kind) const;
  const NumberOptions& Numbers() const { return numbers_; }
  const DateOptions& Dates() const { return dates_; }

 private:
  NumberOptions numbers_;
  DateOptions dates_;
  TReportOutput output_;
};

}  // namespace quenda
