// TBC_Report: one report of the business layer, by report id and sub id. A caller asks it for
// the report's parameter form (get_param_search), may lay saved control values over the form
// (LoadTemplate), asks for the column header (get_column_header) and runs the report
// (DoSearch), which reaches the report's unit through the dispatch table and the unit
// registry and leaves "columns", "datafields", "DATA", "totals" and "reportinfo" in the result.
//
// What callers may rely on:
// - A run without the user's privilege for the report id, or of an id no unit answers, calls
//   the error procedure (kReportRefused with the text of term 3966, kReportNotAvailable) and
//   then AOnEndPro; a refused run leaves the result untouched. A caller never waits forever.
// - A threaded run returns at once; its rows, its totals, the column hiding and "reportinfo"
//   arrive on the worker thread before the caller's after-execute procedure runs. The caller
//   keeps the report, the result and the queries alive and unchanged until AOnEndPro. A newer
//   run of the same report object supersedes an older one: only the newer delivers.
// - RoundResults and UseAlias belong to this report's runs; no other report sees them.
// - Errors a unit raises on the caller's thread pass through DoSearch.
#pragma once

#include <boost/json/object.hpp>
#include <atomic>
#include <memory>
#include <string>

#include "core/json/json_helper.h"
#include "reports/framework/report_unit.h"

namespace quenda {

class TQuery;
class Tu_session;

enum class TResultType : uint8_t { RTAll, RTGrid, RTTotal };

class TDC_Report {
 public:
  TDC_Report(Tu_session& usersession, int repid, bool IncludeSpecialVisible, int ControlsLevel, int AColsLevel,
             int ASubId);
  virtual ~TDC_Report() = default;
  TDC_Report(const TDC_Report&) = delete;
  TDC_Report& operator=(const TDC_Report&) = delete;

  std::string Repcaption;
  TResultType ResType = TResultType::RTAll;
  int SearchControlsLevel = 100;
  int ColsLevel = 100;
  int SubId = 0;

  Tu_session& Session() const { return *Fsession; }

 protected:
  Tu_session* Fsession;
};

class TBC_Report : public TDC_Report {
 public:
  TBC_Report(Tu_session& usersession, int repid, bool IncludeSpecialVisible = true, int ControlsLevel = 100,
             int AColsLevel = 100, int ASubId = 0);
  ~TBC_Report() override;

  // ---- properties --------------------------------------------------------------------------
  int ReportId() const { return FRepid; }
  // Takes the caption and result type of the report's menu item, when the session's menu has one.
  void SetReportId(int value);
  const std::string& ReportGuid() const { return FReportGuid; }
  std::string ReportName();
  bool RoundResults() const { return FRoundResults; }
  void SetRoundResults(bool value) { FRoundResults = value; }
  bool UseAlias() const { return FUseAlias; }
  void SetUseAlias(bool value) { FUseAlias = value; }

  TJsonHelper json;
  boost::json::object ColHeader;
  bool ResultAsJson = false;
  int LimitFrom = 0;
  int LimitCount = 0;
  std::string AddResultsToTempTable;
  bool JustFillSql = false;
  int ViewType = 0;  // 0 details, 1 group, 2 pivot, 3 chart
  std::string ChartOptions;

  // ---- runs --------------------------------------------------------------------------------
  void DoSearch(TQuery& qry, boost::json::object* res, TQuery* qry2, TQuery* qry3, TAfterExecutePro AAfterExecutePro,
                TOnEndPro AOnEndPro, bool AUseThreadSearch, bool AFillData, TReportErrorPro AOnErrorPro = {});
  // Runs the report on the caller's thread and answers its result as JSON text: what DoSearch
  // leaves in a result object, serialised, with the rows streamed straight into the text where
  // the unit's fill allows it instead of being built as objects first.
  std::string DoSearchJson(TQuery& qry, TQuery* qry2, TQuery* qry3, bool AFillData,
                           TReportErrorPro AOnErrorPro = {});
  // Runs one of the reports with a single result on the caller's thread and answers that total
  // as text: "0" for other reports, the text of term 3966 without the privilege.
  std::string DoSearchOneResult();

  void get_column_header();
  void get_param_search(bool SkipUnVisibleCreation, bool withcolumnheader, bool onevaluecontrols);

  bool HaveQryAllData(int ARepId = 0, int aSubId = 0);
  bool HaveSaveResultsToTempTable();
  std::string GetExtractedRtdParams();

  void LoadTemplate(int repid, int aSubId, const std::string& TemplateJsonString, bool SkipUnVisibleCreation);
  std::string JsonFilledControls(bool aGetAllConotrlProperties, int aCompareWithReportId = 0,
                                 int aCompareWithSubReportId = 0, bool aGetColumn = false);

  static int RepTypeToRepId(int rep_type);

 private:
  bool Allowed() const;
  TReportCall CallFor(bool onevaluecontrols) const;
  void WriteReportInfo(boost::json::object& res) const;

  int FRepid = 0;
  std::string FReportGuid;
  bool FUseAlias = false;
  bool FRoundResults = true;
  std::string* FRowsText = nullptr;  // set while DoSearchJson runs
  // Runs of this report are numbered; a run older than the last one is superseded.
  std::shared_ptr<std::atomic<int>> FRunNumber = std::make_shared<std::atomic<int>>(0);
  // Whether the outermost run in progress on the caller's thread went to a worker: a run that a
  // unit makes of this same report (a view over a base report) shares the flag.
  std::shared_ptr<std::atomic<bool>> FActiveAsync;
};

}  // namespace quenda
