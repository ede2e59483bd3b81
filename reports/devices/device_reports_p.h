// What the two device reports share.
#pragma once

#include <boost/json/fwd.hpp>

#include "reports/framework/report_unit.h"

namespace quenda {

class TReportScript;

using TDeviceReportHeader = void (*)(Tu_session& session, boost::json::object& dest, TJsonHelper& json);


// How an entry's run opens: the column header (when the run writes JSON), then the usual fill.
TReportOpen DeviceReportOpen(const TReportRun& run, TDeviceReportHeader header);

}  // namespace quenda
