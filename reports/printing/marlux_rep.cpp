#include "reports/printing/marlux_rep.h"

#include <dlfcn.h>

#include <boost/json.hpp>
#include <filesystem>

#include "reportlib/cups_printing.h"
#include "reportlib/report_exports.h"
#include "core/app/marlux_application.h"
#include "core/json/data_providers.h"
#include "core/json/rep_variables.h"
#include "core/lang/languages.h"
#include "grid/control/grid_col.h"
#include "grid/control/string_grid.h"
#include "helpers/functions/exception_log.h"
#include "helpers/functions/functions.h"
#include "session/base/ini_option.h"
#include "reports/printing/rdp_channel.h"
#include "reports/printing/report_data.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "admin/extensions/extension_settings.h"

namespace quenda {

const char kReportLibraryName[] = "MarluxReport.so";

TReportPrintingSettings& ReportPrintingSettings() {
  static TReportPrintingSettings settings;
  return settings;
}

struct TMarluxRep::Exports {
  void* handle = nullptr;
  DoReportFunc DoReport = nullptr;
  NoArgumentsFunc EditDefHeader = nullptr;
  ManageReportsFunc ManageReports = nullptr;
  GetPrintersListFunc GetLocalPrintersList = nullptr;
  NoArgumentsFunc FDoClearCache = nullptr;
  GetReportsCountFunc GetReportsCount = nullptr;
  IsImageAcquiringEnabledFunc FIsImageAcquiringEnabled = nullptr;
  GetImagingDevicesListFunc FGetImagingDevicesList = nullptr;
  StartAcquiringImageFunc FStartAcquiringImage = nullptr;
  DrawBarCodeFunc FDrawBarCode = nullptr;
  GetReportsListFunc GetReportsList = nullptr;
  GetPrintJobStatusFunc FGetPrintJobStatus = nullptr;

  template <class F>
  F Find(const char* name) const {
    return handle ? reinterpret_cast<F>(dlsym(handle, name)) : nullptr;
  }
};

namespace detail_marlux_rep {

void AssignText(void* context, const char* text, size_t length) {
  static_cast<std::string*>(context)->assign(text ? text : "", text ? length : 0);
}

// What the library's callbacks of one print reach.
struct TPrintCall {
  TMarluxRep* rep;
  Tu_session* session;
  const TPrintFastReportArgs* args;
  TMarluxDataProviders* providers;
};

void PrintToServerC(void* host, const char* stream, size_t length, const char* name, const char* ip) {
  try {
    static_cast<TMarluxRep*>(host)->PrintToServer(std::string(stream ? stream : "", stream ? length : 0),
                                                  name ? name : "", ip ? ip : "");
  } catch (...) {
    // Nothing may unwind into the library.
  }
}

void GetServerPrintersC(void* host, QuendaTextSink sink, void* context) {
  try {
    TServerPrintersArr list;
    static_cast<TMarluxRep*>(host)->GetServerPrinters(list);
    boost::json::array a;
    for (const auto& s : list)
      a.push_back({{"ServerName", s.ServerName}, {"ServerIP", s.ServerIP}, {"PrinterJSON", s.PrinterJSON}});
    const std::string text = boost::json::serialize(a);
    if (sink) sink(context, text.data(), text.size());
  } catch (...) {
  }
}

void ClearCacheC(void* host) { static_cast<TMarluxRep*>(host)->ClearCacheFeedBack(); }

void TafkitC(void* host, double value, int add_currency, int fraction_words, QuendaTextSink sink, void* context) {
  try {
    auto* call = static_cast<TPrintCall*>(host);
    std::string text;
    if (call->session->Functions())
      call->session->Functions()->GetTafkitForRep(value, text, add_currency != 0, fraction_words != 0);
    if (sink) sink(context, text.data(), text.size());
  } catch (...) {
  }
}

void PictureC(void* host, const char* field, int row, QuendaTextSink sink, void* context) {
  try {
    auto* call = static_cast<TPrintCall*>(host);
    if (!call->args->GetPicFunc) return;
    std::string picture;
    call->args->GetPicFunc(field ? field : "", row, picture);
    if (!picture.empty() && sink) sink(context, picture.data(), picture.size());
  } catch (...) {
  }
}

void ElementC(void* host, const char* provider, const char* element, const char* values_json, int sql,
              QuendaTextSink sink, void* context) {
  try {
    auto* call = static_cast<TPrintCall*>(host);
    TMarluxDataProvider* p = call->providers ? call->providers->ByName(provider ? provider : "") : nullptr;
    if (!p) return;
    std::vector<std::string> values;
    boost::system::error_code ec;
    boost::json::value v = boost::json::parse(values_json ? values_json : "[]", ec);
    if (const boost::json::array* a = ec ? nullptr : v.if_array())
      for (const auto& item : *a) values.push_back(item.is_string() ? std::string(item.get_string()) : "");
    const std::string name = element ? element : "";
    const std::string text = (sql ? p->GetElementSQL(name, values) : p->GetElementData(name, values)).ToString();
    if (sink) sink(context, text.data(), text.size());
  } catch (...) {
  }
}

boost::json::array IntsJson(const std::vector<int32_t>& ints) { return boost::json::array(ints.begin(), ints.end()); }

boost::json::array TextsJson(const std::vector<std::string>& texts) {
  boost::json::array a;
  for (const auto& t : texts) a.emplace_back(t);
  return a;
}

boost::json::object GridJson(const TReportGrid& g) {
  boost::json::object o{{"Title", g.Title},
                        {"Name", g.Name},
                        {"AllowCols", IntsJson(g.AllowCols)},
                        {"ExcpetCols", IntsJson(g.ExcpetCols)},
                        {"PicFieldsNames", TextsJson(g.PicFieldsNames)},
                        {"PicFieldsCaptions", TextsJson(g.PicFieldsCaptions)}};
  boost::json::array cols, rows;
  if (const TMarluxStringGrid* grid = g.Grid) {
    if (g.Name.empty()) o["Name"] = grid->Name();
    for (int c = 0; c < grid->ColCount(); ++c) {
      TMarluxGridCol* col = grid->GetColObject(c);
      cols.push_back({{"Name", col ? col->Name() : ""}, {"Title", col ? col->Title() : ""}});
    }
    for (int r = grid->FirstDataRow(); r <= grid->LastDataRow(); ++r) {
      boost::json::array row;
      for (int c = 0; c < grid->ColCount(); ++c) row.emplace_back(grid->GetDisplayCell(c, r));
      rows.push_back(std::move(row));
    }
  }
  o["Columns"] = std::move(cols);
  o["Rows"] = std::move(rows);
  return o;
}

// The tables fill themselves before they cross to the library.
std::string TablesJson(TReportTables* tables) {
  boost::json::array a;
  if (tables) {
    for (TReportTable& t : *tables) {
      if (t.ExecProc) t.ExecProc(t);
      boost::json::array cells;
      for (const auto& row : t.TableArray) cells.push_back(TextsJson(row));
      a.push_back({{"TableCaption", t.TableCaption}, {"TableArray", std::move(cells)}});
    }
  }
  return boost::json::serialize(a);
}

std::string ProvidersJson(const TMarluxDataProviders* providers) {
  boost::json::array a;
  for (int i = 0; providers && i < providers->Count(); ++i) {
    const TMarluxDataProvider* p = providers->Get(i);
    boost::json::array elements;
    for (const auto& e : p->Elements())
      elements.push_back({{"Name", e.Name}, {"Title", e.Title}, {"ValuesTitles", TextsJson(e.ValuesTitles)}});
    a.push_back({{"Name", p->Name()}, {"Title", p->Title()}, {"Elements", std::move(elements)}});
  }
  return boost::json::serialize(a);
}

// The "Name" of every element of the array "PrintersList".
std::vector<std::string> PrinterNames(const std::string& json) {
  std::vector<std::string> names;
  boost::system::error_code ec;
  boost::json::value v = boost::json::parse(json, ec);
  const boost::json::object* o = ec ? nullptr : v.if_object();
  const boost::json::value* list = o ? o->if_contains("PrintersList") : nullptr;
  if (!list || !list->is_array()) return names;
  for (const auto& item : list->get_array())
    if (const boost::json::object* p = item.if_object())
      if (const boost::json::value* n = p->if_contains("Name"); n && n->is_string())
        names.emplace_back(n->get_string());
  return names;
}

}  // namespace detail_marlux_rep

using detail_marlux_rep::AssignText;

TMarluxRep::TMarluxRep(Tu_session& ParentSession, bool ARemotePrint)
    : FParentSession(ParentSession), FExports(std::make_unique<Exports>()) {
  RemotePrint = ARemotePrint;
  if (RemotePrint) {
    FQuenda_PrintServer = std::make_unique<TQuenda_PrintServer>(ParentSession.ini_option().CodePage());
  } else {
    const TReportPrintingSettings& s = ReportPrintingSettings();
    FPrintServers = std::make_unique<TNetPrintServers>(s.ServerTimeOut, TOnError{}, s.Discovery,
                                                       ParentSession.ini_option().CodePage());
    FPrintServers->OnGetServer = [this](uint16_t, const std::string&, const std::string&, bool) { NetServerFound(); };
  }
}

TMarluxRep::~TMarluxRep() {
  FProviders.reset();
  FQuenda_PrintServer.reset();
  FPrintServers.reset();
  FMarluxRepVariables.reset();
  if (auto free_dll = FExports->Find<NoArgumentsFunc>("FreeDll")) free_dll();
}

bool TMarluxRep::LibraryLoaded() const { return FExports->handle != nullptr; }

TMarluxRepVariables& TMarluxRep::MarluxRepVariables() {
  if (!FMarluxRepVariables) {
    FMarluxRepVariables = std::make_unique<TMarluxRepVariables>();
    BuildRepVariables(FParentSession, *FMarluxRepVariables);
  }
  return *FMarluxRepVariables;
}

void TMarluxRep::CreateProviders() {
  if (!FProviders) FProviders = quenda::CreateProviders(FParentSession);
}

void TMarluxRep::DestroyProviders() { FProviders.reset(); }

TMarluxDataProviders* TMarluxRep::DataProviders() const {
  return FProviders ? FProviders->FAccDataProviders.get() : nullptr;
}

// ---- loading -------------------------------------------------------------------------------------

void TMarluxRep::InitMarluxRep() {
  const std::string file = FParentSession.ini_option().ApplicationFilesDir() + kReportLibraryName;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    // The host asked for reports: a missing library is the installation's fault, said once a login.
    WriteExceptionLog({"The report library " + file + " is missing: no report is printed or exported",
                       kLoggedExceptionType, true, FParentSession.HostProgramId()});
    return;
  }
  FServerPrintersArr.clear();
  RefreshServerPrinters();
  FMarluxRepVariables.reset();
  MarluxRepVariables();
  const bool company_info = FParentSession.AccApp().ProgramOptions.PrintCompanyInfo;
  const TReportPrintingSettings& s = ReportPrintingSettings();
  LoadReportLibrary(file, company_info ? s.PrintTitle : std::string(), company_info ? s.PrintWeb : std::string());
}

void TMarluxRep::LoadReportLibrary(const std::string& file, const std::string& title, const std::string& web) {
  Exports& x = *FExports;
  if (!x.handle) x.handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!x.handle) {
    const char* why = dlerror();
    WriteExceptionLog({"The report library " + file + " cannot be loaded: " + (why ? why : "unknown error"),
                       kLoggedExceptionType, true, FParentSession.HostProgramId()});
    return;
  }
  if (auto init_dll = x.Find<InitDllFunc>("initDll")) init_dll(&FParentSession.AccApp(), nullptr);
  if (auto init_report = x.Find<InitReportFunc>("InitReport")) {
    const std::string variables = MarluxRepVariables().AsJson();
    init_report(variables.c_str(), title.c_str(), web.c_str(), FParentSession.lang_id(),
                &detail_marlux_rep::PrintToServerC, &detail_marlux_rep::GetServerPrintersC, 0,
                &detail_marlux_rep::ClearCacheC, this);
  }
  x.DoReport = x.Find<DoReportFunc>("DoReport");
  x.EditDefHeader = x.Find<NoArgumentsFunc>("EditDefHeader");
  x.ManageReports = x.Find<ManageReportsFunc>("ManageReports");
  x.GetReportsCount = x.Find<GetReportsCountFunc>("GetReportsCount");
  x.FDrawBarCode = x.Find<DrawBarCodeFunc>("DrawBarCode");
  x.FIsImageAcquiringEnabled = x.Find<IsImageAcquiringEnabledFunc>("IsImageAcquiringEnabled");
  x.FGetImagingDevicesList = x.Find<GetImagingDevicesListFunc>("GetImagingDevicesList");
  x.FStartAcquiringImage = x.Find<StartAcquiringImageFunc>("StartAcquiringImage");
  x.GetLocalPrintersList = x.Find<GetPrintersListFunc>("GetPrintersList");
  x.GetReportsList = x.Find<GetReportsListFunc>("GetReportsList");
  x.FGetPrintJobStatus = x.Find<GetPrintJobStatusFunc>("GetPrintJobStatus");
  x.FDoClearCache = x.Find<NoArgumentsFunc>("DoClearCache");
}

// ---- printing ------------------------------------------------------------------------------------

int TMarluxRep::PrintFastReport(const TPrintFastReportArgs& args) {
  using namespace detail_marlux_rep;
  LastPrintCount = 0;
  if (!LibraryLoaded() || !FExports->DoReport) return 0;
  CreateProviders();

  TReportGrids grids;
  grids.push_back({"", "", args.StringGrid, args.AllowCol, args.ExceptCol, args.PicFieldsNames,
                   args.PicFieldsCaptions});
  for (const TMarluxStringGrid* g : args.AStringGridArr) grids.push_back({"", "", g, {}, {}, {}, {}});

  const TBC_user& user = FParentSession.user();
  bool allow_new = args.AllowNew, allow_edit = args.AllowEdit, allow_delete = args.AllowDelete;
  if (args.GetDefaultPrivilages) {
    allow_new = user.Check_privileges(669);
    allow_edit = user.Check_privileges(670);
    allow_delete = user.Check_privileges(671);
  }
  const bool may_export = user.Check_privileges(873);

  if (TBc_Functions* fn = FParentSession.Functions(); fn && args.RepCurId != 0) {
    fn->LastTafkitCurid = args.RepCurId;
    fn->LastTafkitCurCode = args.RepCurCode;
  }

  std::string printer = args.PrinterName;
  if (args.PrinterID == 0 && printer.empty()) printer = FParentSession.Options().DefPrinterName;

  bool print = args.PrinReport;
  if (args.AskBe4Print && args.PrinReport && (args.EMailTo.empty() || args.EMailSubject.empty()) &&
      TemplateID == 0) {
    const int answer =
        FParentSession.DialogMsgAdv(TMsgDlgType::mtConfirmation, 3, 6, SessionTerm(FParentSession, 3336), true);
    if (answer == 2) return 0;
    print = answer == 6;
  }

  TPrintCall call{this, &FParentSession, &args, args.DataProviders ? args.DataProviders : DataProviders()};
  boost::json::array grids_json;
  for (const auto& g : grids) grids_json.push_back(GridJson(g));
  const std::string grids_text = boost::json::serialize(grids_json);
  const std::string variables = args.Variables ? args.Variables->AsJson() : "[]";
  const std::string tables = TablesJson(args.ReportTables);
  const std::string providers = ProvidersJson(call.providers);
  const std::string main_variables = args.MainVariables ? args.MainVariables->AsJson() : "[]";

  QuendaReportJob job{};
  job.design_mode = args.DesignMode;
  job.preview_report = args.PreviewReport;
  job.print_report = print;
  job.allow_default = args.AllowDefualt;
  job.grids_json = grids_text.c_str();
  job.variables_json = variables.c_str();
  job.tables_json = tables.c_str();
  job.rep_name = args.RepName.c_str();
  job.rep_caption = args.RepCaption.c_str();
  job.param1 = args.Param1;
  job.param2 = args.Param2;
  job.printer_id = args.PrinterID;
  job.printer_name = printer.c_str();
  job.tafkit = &TafkitC;
  job.get_picture = &PictureC;
  job.allow_delete = allow_delete;
  job.allow_edit = allow_edit;
  job.allow_new = allow_new;
  job.providers_json = providers.c_str();
  job.element = &ElementC;
  job.print_guide = args.PrintGuild.c_str();
  job.email_to = args.EMailTo.c_str();
  job.email_subject = args.EMailSubject.c_str();
  job.email_body = args.EMailBody.c_str();
  job.send_as_html = 1;
  job.max_copies_allowed = args.MaxCopiesAllowed;
  job.allow_export_pdf = job.allow_share = job.allow_export_others = may_export;
  job.bitmap = args.BitmapStream ? &AssignText : nullptr;
  job.bitmap_context = args.BitmapStream;
  job.bitmap_resolution = args.BitmapResolution;
  job.only_print_server_printers = RemotePrint || args.AOnlyPrintServerPrinters;
  job.template_id = TemplateID;
  job.print_job_guid = args.APrintJobGuid.c_str();
  job.allow_multi_datasource = 1;
  job.physical_printer_only = args.APhysicalPrinterOnly;
  job.show_progress = args.AShowProgress;
  job.halt_on_no_printer = args.APhysicalPrinterOnly;
  job.main_variables_json = main_variables.c_str();
  job.export_to_file = args.ExportToFile.c_str();
  job.host = &call;
  job.right_to_left = FParentSession.Languages() && FParentSession.Languages()->RTL_Layout();

  const int printed = FExports->DoReport(&job);
  LastTemplateID = job.template_id;
  LastPrintCount = printed;
  return printed;
}

// ---- printers ------------------------------------------------------------------------------------

void TMarluxRep::PrintToServer(const std::string& stream, const std::string& ServerName,
                               const std::string& ServerIP) {
  if (CustomPrintServerFunc) {
    CustomPrintServerFunc(stream, ServerName, ServerIP);
  } else if (RemotePrint) {
    if (FQuenda_PrintServer && FQuenda_PrintServer->Connected()) FQuenda_PrintServer->DoPrintStream(stream);
  } else if (FPrintServers) {
    TNetPrintServer* server = FPrintServers->GetServerByIP(ServerIP);
    if (server && server->Connected()) server->print(stream);
  }
}

void TMarluxRep::GetServerPrinters(TServerPrintersArr& list) {
  if (CustomGetServerPrintersFunc) {
    CustomGetServerPrintersFunc(list);
    return;
  }
  RefreshServerPrinters();
  list = FServerPrintersArr;
}

void TMarluxRep::RefreshServerPrinters() {
  if (!RemotePrint)
    RefreshNetServerPrinters();
  else if (FServerPrintersArr.empty())
    RefreshRemoteServerPrinters();
}

void TMarluxRep::RefreshNetServerPrinters() {
  if (!FPrintServers) return;
  FPrintServers->Connect();
  FServerPrintersArr.clear();
  for (int i = 0; i < FPrintServers->Count(); ++i) {
    TNetPrintServer* s = FPrintServers->Items(i);
    if (!s->Connected()) continue;
    std::string json = s->getPrinters();
    if (!json.empty()) FServerPrintersArr.push_back({s->ComputerName(), s->IPAddress(), std::move(json)});
  }
}

void TMarluxRep::RefreshRemoteServerPrinters() {
  if (!FQuenda_PrintServer || !FQuenda_PrintServer->Connect()) return;
  std::string json = FQuenda_PrintServer->GetPrintersList();
  if (!json.empty()) FServerPrintersArr = {{"Local", "-", std::move(json)}};
}

void TMarluxRep::NetServerFound() { RefreshNetServerPrinters(); }

void TMarluxRep::GetPrinterList(std::vector<std::string>& PrArr, bool AOnlyPhysicalPrinters) {
  PrArr.clear();
  RefreshServerPrinters();
  if (!RemotePrint && FExports->GetLocalPrintersList) {
    std::string json;
    FExports->GetLocalPrintersList(AOnlyPhysicalPrinters, &AssignText, &json);
    for (auto& name : detail_marlux_rep::PrinterNames(json)) PrArr.push_back(std::move(name));
  }
  for (const auto& server : FServerPrintersArr) {
    if (server.PrinterJSON.empty()) continue;
    for (auto& name : detail_marlux_rep::PrinterNames(server.PrinterJSON))
      PrArr.push_back(RemotePrint ? name : name + "@" + server.ServerName);
  }
}

int TMarluxRep::GetPrinterIndex(const std::string& APrinterName) {
  std::vector<std::string> names;
  if (FExports->GetLocalPrintersList) {
    GetPrinterList(names, false);
  } else {
    try {
      names = detail_marlux_rep::PrinterNames(PrintersListJson(false));
    } catch (...) {
      return -1;  // no spooler to ask
    }
  }
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == APrinterName) return static_cast<int>(i);
  return -1;
}

bool TMarluxRep::GetPrintJobStatus(const std::string& Auuid, std::string& AError) {
  AError.clear();
  if (!FExports->FGetPrintJobStatus) return false;
  static const char* const kStates[] = {"",          "In Progress",  "In queue",        "Denied",       "Unknown Error",
                                        "Out Of paper", "Out Of Cartidge", "Printer OffLine", "Check Printer"};
  const int state = FExports->FGetPrintJobStatus(Auuid.c_str(), "");
  if (state == pjsOk) return true;
  if (state > 0 && state < static_cast<int>(std::size(kStates))) AError = kStates[state];
  return false;
}

// ---- forwarders ----------------------------------------------------------------------------------

bool TMarluxRep::CheckAdvancedEditorUSe(bool CheckIfThereTemplate, const std::string& RepName, int Param1,
                                        int Param2, const std::function<void()>& AdvancedPrintPro,
                                        bool CheckReportCount) {
  if (!LibraryLoaded()) return false;
  if (FParentSession.Options().PrintEditorType != 1) return false;
  if (RepName.empty() || !CheckIfThereTemplate) return true;
  if (AdvancedPrintPro) {
    AdvancedPrintPro();
    return true;
  }
  if (CheckReportCount)
    return FExports->GetReportsCount && FExports->GetReportsCount(RepName.c_str(), "", Param1, Param2) > 0;
  return false;
}

void TMarluxRep::RoutMarluxRep(const std::string& OldDbName, const std::string& NewDbName) {
  if (auto rout = FExports->Find<DllRoutDataFunc>("DllRoutData")) rout(OldDbName.c_str(), NewDbName.c_str());
}

void TMarluxRep::DoClearCache() {
  if (LibraryLoaded() && FExports->FDoClearCache) FExports->FDoClearCache();
}

void TMarluxRep::DrawBarCode(std::string& DrawImage, const std::string& Text, bool Is2DCode) {
  if (FExports->FDrawBarCode) FExports->FDrawBarCode(Text.c_str(), Is2DCode, &AssignText, &DrawImage);
}

bool TMarluxRep::IsImageAcquiringEnabled() {
  return FExports->FIsImageAcquiringEnabled && FExports->FIsImageAcquiringEnabled() != 0;
}

std::string TMarluxRep::GetImagingDevicesList() {
  std::string list;
  if (FExports->FGetImagingDevicesList) FExports->FGetImagingDevicesList(&AssignText, &list);
  return list;
}

bool TMarluxRep::StartAcquiringImage(const std::string& DeviceName, std::string& DrawImage) {
  return FExports->FStartAcquiringImage &&
         FExports->FStartAcquiringImage(DeviceName.c_str(), &AssignText, &DrawImage) != 0;
}

void TMarluxRep::EditDefReportHeader() {
  if (LibraryLoaded() && FExports->EditDefHeader) FExports->EditDefHeader();
}

void TMarluxRep::ClearCacheFeedBack() { BroadcastToInstances(FParentSession, 10); }

// ---- registration --------------------------------------------------------------------------------

void RegisterReportPrintingSessionPart() {
  SessionPartFactory<TReport>::Register([](Tu_session& s) -> TReport* { return new TMarluxRep(s); },
                                        [](TReport* r) { delete r; });
  TDC_Options::Hooks().PrinterIndex = [](Tu_session& s, const std::string& printer) {
    return s.Report() ? s.Report()->GetPrinterIndex(printer) : -1;
  };
}

}  // namespace quenda
