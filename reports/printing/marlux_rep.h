// TMarluxRep: the report bridge of a session (the TReport it owns). It loads the report library
// "MarluxReport.so" from the application files folder, binds its exports by name (each one
// optional: a missing export leaves its operation doing nothing), hands it the session's report
// variables and data providers, prints through its DoReport, lists printers and routes the
// library's server prints to LAN print servers (default) or to the remote-desktop channel.
//
// What callers may rely on beyond TReport:
// - Without the library file, or when it cannot be loaded, nothing prints (0) and the
//   forwarders do nothing; the module, once loaded, stays loaded for the process.
// - The mode (LAN or remote desktop) is fixed when the bridge is made.
// - The library's callbacks (server print, server printers, cache cleared) run on the thread
//   that called into the library.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "reports/printing/net_print_servers.h"
#include "session/base/report_bridge.h"

namespace quenda {

class Tu_session;
class TQuenda_PrintServer;
struct TReportDataProviders;

// Process-wide settings of the bridges made from now on.
struct TReportPrintingSettings {
  TNetDiscoveryPorts Discovery;  // where LAN print servers are looked for
  int ServerTimeOut = 10000;     // milliseconds, connect and read time-out of print servers
  // The print title and web text printed under reports while the host application's
  // PrintCompanyInfo is on.
  std::string PrintTitle = "Quenda";
  std::string PrintWeb;
};
TReportPrintingSettings& ReportPrintingSettings();

// The file name of the report library inside the application files folder.
extern const char kReportLibraryName[];

class TMarluxRep final : public TReport {
 public:
  explicit TMarluxRep(Tu_session& ParentSession, bool ARemotePrint = false);
  ~TMarluxRep() override;
  TMarluxRep(const TMarluxRep&) = delete;
  TMarluxRep& operator=(const TMarluxRep&) = delete;

  void InitMarluxRep() override;
  void DestroyProviders() override;
  int PrintFastReport(const TPrintFastReportArgs& args) override;
  void GetPrinterList(std::vector<std::string>& PrArr, bool AOnlyPhysicalPrinters) override;
  int GetPrinterIndex(const std::string& APrinterName) override;
  bool GetPrintJobStatus(const std::string& Auuid, std::string& AError) override;
  bool CheckAdvancedEditorUSe(bool CheckIfThereTemplate, const std::string& RepName, int Param1, int Param2,
                              const std::function<void()>& AdvancedPrintPro, bool CheckReportCount) override;
  void RoutMarluxRep(const std::string& OldDbName, const std::string& NewDbName) override;
  void DoClearCache() override;
  void DrawBarCode(std::string& DrawImage, const std::string& Text, bool Is2DCode) override;
  bool IsImageAcquiringEnabled() override;
  std::string GetImagingDevicesList() override;
  bool StartAcquiringImage(const std::string& DeviceName, std::string& DrawImage) override;
  void EditDefReportHeader() override;
  TMarluxRepVariables& MarluxRepVariables() override;

  // Builds the data providers unless they exist.
  void CreateProviders();
  TMarluxDataProviders* DataProviders() const;
  bool LibraryLoaded() const;
  // The LAN print servers (LAN mode) or the remote-desktop channel (remote mode); null otherwise.
  TNetPrintServers* PrintServers() const { return FPrintServers.get(); }
  TQuenda_PrintServer* Quenda_PrintServer() const { return FQuenda_PrintServer.get(); }
  const TServerPrintersArr& ServerPrinters() const { return FServerPrintersArr; }

  // The library's callbacks.
  void PrintToServer(const std::string& stream, const std::string& ServerName, const std::string& ServerIP);
  void GetServerPrinters(TServerPrintersArr& list);
  void ClearCacheFeedBack();

 private:
  struct Exports;

  void LoadReportLibrary(const std::string& file, const std::string& title, const std::string& web);
  void RefreshServerPrinters();
  void RefreshNetServerPrinters();
  void RefreshRemoteServerPrinters();
  void NetServerFound();

  Tu_session& FParentSession;
  std::unique_ptr<TNetPrintServers> FPrintServers;
  std::unique_ptr<TQuenda_PrintServer> FQuenda_PrintServer;
  std::unique_ptr<Exports> FExports;
  std::unique_ptr<TReportDataProviders> FProviders;
  TServerPrintersArr FServerPrintersArr;
  std::unique_ptr<TMarluxRepVariables> FMarluxRepVariables;
};

// Makes every new session own a TMarluxRep (its Report(), which the session initialises at the
// end of a login when its host wants the report library) and gives the options its printer index.
void RegisterReportPrintingSessionPart();

}  // namespace quenda
