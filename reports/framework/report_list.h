// TBC_Reports: the reports a user can run from the web side: one TBC_Report for every item of
// the session's menu that is a report (or, for RTTotal, a saved report) and is marked to be
// shown on the web, in menu order. GetList appends; callers that reuse the list Clear first.
#pragma once

#include <memory>
#include <vector>

#include "reports/framework/report.h"

namespace quenda {

class TDC_Reports {
 public:
  TDC_Reports(Tu_session& usersession, int controlslevel, int AColsLevel)
      : SearchControlsLevel(controlslevel), ColsLevel(AColsLevel), Fusession(&usersession) {}
  virtual ~TDC_Reports() = default;

  int SearchControlsLevel;
  int ColsLevel;

 protected:
  Tu_session* Fusession;
};

class TBC_Reports : public TDC_Reports {
 public:
  using TDC_Reports::TDC_Reports;

  std::vector<std::unique_ptr<TBC_Report>> Reportlist;

  void Clear() { Reportlist.clear(); }
  void GetList(TResultType ResType);
};

}  // namespace quenda
