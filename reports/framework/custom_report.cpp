#include "reports/framework/custom_report.h"

#include "core/db/connection.h"
#include "core/db/query.h"
#include "session/base/session.h"

namespace quenda {

void GetCustomReportBase(Tu_session& session, int rep_id, int& repid, int& subrepid) {
  TQuery q(&session.Connection());
  q.SQL().Add("select rep_repid,rep_subrepid from cust_reports where rep_id=" + std::to_string(rep_id));
  q.Open();
  repid = q.Eof() ? 0 : static_cast<int>(q.Fields(0).AsInteger());
  subrepid = q.Eof() ? 0 : static_cast<int>(q.Fields(1).AsInteger());
}

std::string GetCustomReportParams(Tu_session& session, int rep_id) {
  return session.Connection()
      .RunSelect("select auto_params from cust_reports where rep_id=" + std::to_string(rep_id), Variant("0"))
      .ToString("0");
}

}  // namespace quenda
