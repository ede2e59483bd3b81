#include "reports/framework/report.h"

#include <boost/json.hpp>

#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/json/json_keys.h"
#include "core/types/term_text.h"
#include "helpers/functions/functions.h"
#include "reports/framework/custom_report.h"
#include "reports/framework/report_dispatch.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "admin/menus/menu.h"

namespace quenda {

namespace bj = boost::json;

namespace {

std::string NotAvailableText(int repid) { return "report " + std::to_string(repid) + " is not available"; }

}  // namespace

TDC_Report::TDC_Report(Tu_session& usersession, int repid, bool IncludeSpecialVisible, int ControlsLevel,
                       int AColsLevel, int ASubId)
    : SearchControlsLevel(ControlsLevel), ColsLevel(AColsLevel), SubId(ASubId), Fsession(&usersession) {}

TBC_Report::TBC_Report(Tu_session& usersession, int repid, bool IncludeSpecialVisible, int ControlsLevel,
                       int AColsLevel, int ASubId)
    : TDC_Report(usersession, repid, IncludeSpecialVisible, ControlsLevel, AColsLevel, ASubId) {
  json.IncludeSpecialVisible = IncludeSpecialVisible;
  SetReportId(repid);
  FReportGuid = TDc_Functions(usersession).GetNewUuid(false);
}

TBC_Report::~TBC_Report() = default;

void TBC_Report::SetReportId(int value) {
  if (TBC_MenuItems* menu = Session().Menu()) {
    if (TDC_Menu* item = menu->ItemByFromId(value, SubId)) {
      Repcaption = item->Caption;
      if (item->CheckTypes({TMenuType::mtReport, TMenuType::mtRTD})) ResType = TResultType::RTAll;
    }
  }
  FRepid = value;
}

std::string TBC_Report::ReportName() {
  TBC_MenuItems* menu = Session().Menu();
  if (!menu) return "";
  if (menu->Count() == 0) menu->BuildMenus(TMenuTypes{}, true, true, false, false, false, true, true, 0);
  TDC_Menu* item = menu->ItemByFromId(FRepid, SubId);
  return item ? item->Caption : "";
}

bool TBC_Report::Allowed() const { return Session().user().Check_privileges(FRepid, false, 0); }

TReportCall TBC_Report::CallFor(bool onevaluecontrols) const {
  const TReportRow* row = FindReportRow(FRepid);
  TReportCall call;
  call.OneValueControls = row && row->OneValueForm && onevaluecontrols;
  call.Kind = row ? row->Kind : "";
  call.SubId = SubId;
  call.Report = const_cast<TBC_Report*>(this);
  return call;
}

void TBC_Report::WriteReportInfo(bj::object& res) const {
  bj::object info;
  info["viewtype"] = ViewType;
  if (ViewType == 3) {
    boost::system::error_code ec;
    bj::value chart = bj::parse(ChartOptions, ec);
    info["charproperties"] = !ec && chart.is_object() ? std::move(chart) : bj::value(bj::object());
  }
  json::PutKey(res, "reportinfo", std::move(info));
}

void TBC_Report::DoSearch(TQuery& qry, bj::object* res, TQuery* qry2, TQuery* qry3,
                          TAfterExecutePro AAfterExecutePro, TOnEndPro AOnEndPro, bool AUseThreadSearch,
                          bool AFillData, TReportErrorPro AOnErrorPro) {
  if (!Allowed()) {
    if (AOnErrorPro) AOnErrorPro(kReportRefused, TermText(3966));
    if (AOnEndPro) AOnEndPro("");
    return;
  }
  const TReportRow* row = FindReportRow(FRepid);
  const TReportUnit* unit = FindReportUnit(FRepid);
  qry.SetLimitFrom(LimitFrom);
  qry.SetLimitCount(LimitCount);
  if (!row || !unit || !unit->Do) {
    if (AOnErrorPro) AOnErrorPro(kReportNotAvailable, NotAvailableText(FRepid));
    if (AOnEndPro) AOnEndPro("");
    if (res) WriteReportInfo(*res);
    return;
  }

  const bool nested = FActiveAsync != nullptr;
  if (!nested) FActiveAsync = std::make_shared<std::atomic<bool>>(false);
  auto async = FActiveAsync;
  auto state = std::make_shared<TReportRunState>(FRepid, std::move(AOnErrorPro), FRunNumber, async, nested);

  // The dispatcher's own after-execute procedure: on a worker it also writes "reportinfo",
  // which the caller's thread leaves alone once the run went there.
  TAfterExecutePro wrapper = [this, res, after = std::move(AAfterExecutePro), cols = ColsLevel, state](
                                 TQuery& q, const std::string& text) {
    if (res && state->IsAsync()) WriteReportInfo(*res);
    if (after) after(q, text);
    if (res) TJsonHelper::FixColVisibilityByColLevel(*res, cols);
  };

  const unsigned v = row->Variants;
  TReportRun run(qry, Session(), json);
  run.Qry2 = v & (rvQry2 | rvQry3) ? qry2 : nullptr;
  run.Qry3 = v & rvQry3 ? qry3 : nullptr;
  run.res = res;
  run.AFillData = AFillData;
  // A run nested in this report's own (a view over its base report) keeps its rows as objects:
  // the outer run may still read them.
  run.Output = {FRoundResults, FUseAlias, nested ? nullptr : FRowsText};
  run.Open.AAfterExecutePro = std::move(wrapper);
  run.Open.AOnEndPro = std::move(AOnEndPro);
  run.Open.RunThreaded = AUseThreadSearch && !(v & rvUnthreaded);
  run.Open.ReportGuid = FReportGuid;
  if (!(v & rvNoResultTable)) {
    run.Open.AddResultsToTempTable = AddResultsToTempTable;
    run.Open.JustFillSql = JustFillSql;
  }
  run.Open.State = state;
  run.SubId = SubId;
  run.Kind = row->Kind;
  run.Report = this;
  try {
    unit->Do(run);
  } catch (...) {
    if (!nested) FActiveAsync.reset();
    throw;
  }
  if (!nested) FActiveAsync.reset();
  if (res && !async->load()) WriteReportInfo(*res);
}

std::string TBC_Report::DoSearchJson(TQuery& qry, TQuery* qry2, TQuery* qry3, bool AFillData,
                                     TReportErrorPro AOnErrorPro) {
  bj::object res;
  std::string rows;
  struct Reset {
    std::string*& text;
    ~Reset() { text = nullptr; }
  } reset{FRowsText};
  FRowsText = &rows;
  DoSearch(qry, &res, qry2, qry3, nullptr, nullptr, false, AFillData, std::move(AOnErrorPro));
  return TJsonHelper::ResultText(res, std::move(rows));
}

std::string TBC_Report::DoSearchOneResult() {
  if (!Allowed()) return TermText(3966);
  const TReportRow* row = FindReportRow(FRepid);
  const TReportUnit* unit = FindReportUnit(FRepid);
  if (!row || row->OneResultTotal < 0 || !unit || !unit->Do) return "0";
  Tconnection& conn = Session().Connection();
  auto q1 = conn.CreateQuery(), q2 = conn.CreateQuery(), q3 = conn.CreateQuery();
  bj::object res;
  TReportRun run(*q1, Session(), json);
  run.Qry2 = q2.get();
  run.Qry3 = q3.get();
  run.res = &res;
  run.OneResult = true;
  run.Output = {FRoundResults, FUseAlias};
  run.SubId = SubId;
  run.Kind = row->Kind;
  run.Report = this;
  unit->Do(run);
  const bj::value* totals = json::FindKey(res, "totals");
  if (!totals || !totals->is_array()) return "0";
  const bj::array& list = totals->get_array();
  const auto k = static_cast<size_t>(row->OneResultTotal);
  if (k >= list.size() || !list[k].is_object()) return "0";
  return json::GetStr(list[k].get_object(), "val", "0");
}

void TBC_Report::get_column_header() {
  ColHeader = bj::object();
  const TReportUnit* unit = FindReportUnit(FRepid);
  if (FindReportRow(FRepid) && unit && unit->ColumnHeader) unit->ColumnHeader(Session(), ColHeader, json, CallFor(false));
  TJsonHelper::FixColVisibilityByColLevel(ColHeader, ColsLevel);
}

void TBC_Report::get_param_search(bool SkipUnVisibleCreation, bool /*withcolumnheader*/, bool onevaluecontrols) {
  json.clear(true);
  const TReportUnit* unit = FindReportUnit(FRepid);
  if (FindReportRow(FRepid) && unit && unit->ParamSearch) unit->ParamSearch(Session(), json, CallFor(onevaluecontrols));
  json.parse("", SkipUnVisibleCreation, SearchControlsLevel);
}

bool TBC_Report::HaveQryAllData(int ARepId, int aSubId) {
  const int id = ARepId ? ARepId : FRepid;
  const int sub = aSubId ? aSubId : SubId;
  // A view over a view is followed a few steps only: the stored rows could form a cycle.
  for (int depth = 0, cur = id, cursub = sub; depth < 8; ++depth) {
    const TReportRow* row = FindReportRow(cur);
    if (!row) return false;
    if (row->AllData != TAllData::ByBase) return row->AllData == TAllData::Yes;
    GetCustomReportBase(Session(), cursub, cur, cursub);
  }
  return false;
}

bool TBC_Report::HaveSaveResultsToTempTable() { return HaveQryAllData(0, 0) && FRepid != 539 && FRepid != 704; }

std::string TBC_Report::GetExtractedRtdParams() {
  const TReportRow* row = FindReportRow(FRepid);
  const TReportUnit* unit = FindReportUnit(FRepid);
  if (!row || !row->Saveable || !unit || !unit->RtdParams) return "";
  return unit->RtdParams();
}

int TBC_Report::RepTypeToRepId(int rep_type) { return ReportTypeToReportId(rep_type); }

}  // namespace quenda
