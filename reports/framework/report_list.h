// TBC_Reports: the reports a user can run from the web side: one TBC_Report for every item of
// the session's menu that is a report (or, for RTTotal, a saved report) and is marked to be
// shown on the web, in menu order. GetList appends; callers that reuse the list Clear first.
#pragma once

#include <boost/describe/class.hpp>
#include <boost/json/fwd.hpp>

#include <memory>
#include <vector>

#include "reports/framework/report.h"

namespace quenda {

class TQuendaRtti;

class TDC_Reports {
 public:
  TDC_Reports(Tu_session& usersession, int controlslevel, int AColsLevel)
      : SearchControlsLevel(controlslevel), ColsLevel(AColsLevel), Fusession(&usersession) {}
  virtual ~TDC_Reports() = default;

  int SearchControlsLevel;
  int ColsLevel;

  // The levels; the session never leaves the process this way.
  boost::json::object ToJson(const TQuendaRtti* ctx = nullptr, unsigned Visibility = 0) const;

 protected:
  Tu_session* Fusession;

  BOOST_DESCRIBE_CLASS(TDC_Reports, (), (SearchControlsLevel, ColsLevel), (), ())
};

class TBC_Reports : public TDC_Reports {
 public:
  using TDC_Reports::TDC_Reports;

  std::vector<std::unique_ptr<TBC_Report>> Reportlist;

  void Clear() { Reportlist.clear(); }
  void GetList(TResultType ResType);
};

}  // namespace quenda
