/*
 * Formats dates and numbers for the result writer from settings read out of the session in the
 * constructor, so the later calls need no session.
 */
#include "reports/framework/report_env.h"

#include "helpers/dates/date_text.h"
#include "helpers/numbers/number_text.h"
#include "helpers/numbers/rounding.h"
#include "session/base/option_views.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda {

TReportEnv::TReportEnv(const Tu_session& session, TReportOutput output)
    : numbers_(NumberOptionsOf(session.Options())), dates_(DateOptionsOf(session.Options())), output_(output) {}

std::string TReportEnv::DateToStr(TDateTime d) const { return Date2Str(dates_, d); }

double TReportEnv::RoundFloat(double v, Floattype floatType) const { return RoundVal(numbers_, v, floatType); }

// Takes no number kind, so the value is treated as ftNormal; Format is for totals that have their
// own kind.
std::string TReportEnv::FormatPriceThousand(double v) const { return Format(v, ftNormal); }

std::string TReportEnv::Format(double v, Floattype kind) const { return Format_price_thousand(numbers_, kind, v); }

}  // namespace quenda
