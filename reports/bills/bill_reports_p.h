// Pieces the bill report units share.
#pragma once

#include <string>

#include "reports/bills/bill_reports.h"

namespace quenda {

class TReportParams;

// A two-language name column as an expression, without its alias.
std::string LangExpr(const Tu_session& session, const std::string& arabic, const std::string& latin);

TCashFlowArgs ReadCashFlowArgs(const TReportParams& p);

}  // namespace quenda
