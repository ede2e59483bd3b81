// TReport: the business layer's one way to print. The session owns one (Tu_session::Report());
// point-of-sale printing, the options and the session call it from here, below the library
// that implements it (reports/printing loads the report library and registers itself as the
// session's part at start-up). Without that registration Report() is null.
//
// What callers may rely on:
// - PrintFastReport returns what the report library's print answered (the printed count) and
//   0 when no library is loaded or the user cancelled the question before printing;
//   LastPrintCount and LastTemplateID keep the last call's outcome.
// - GetPrinterList lists local printers first, then every print-server printer as
//   "<printer>@<server computer>" (only "<printer>" over the remote-desktop channel);
//   GetPrinterIndex is the position of an exact name in that list, -1 when absent.
// - MarluxRepVariables is built on first use and lives as long as the bridge.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/app/marlux_app_types.h"
#include "core/json/rep_records.h"

namespace quenda {

class TMarluxStringGrid;
class TMarluxRepVariables;
class TMarluxDataProviders;

// One data grid of a print with the columns to use or leave out and its picture fields.
struct TReportGrid {
  std::string Title;
  std::string Name;
  const TMarluxStringGrid* Grid = nullptr;
  std::vector<int32_t> AllowCols;
  std::vector<int32_t> ExcpetCols;
  std::vector<std::string> PicFieldsNames;
  std::vector<std::string> PicFieldsCaptions;
};
using TReportGrids = std::vector<TReportGrid>;

enum TReportType { rtOther, rtNormal, rtHeader, rtBarcode, rtRoll };

using TmarluxStringGridArr = std::vector<const TMarluxStringGrid*>;

// The arguments of one print, in the order the report library takes them. Defaults are those
// of a plain print on the default printer with no question and no mail.
struct TPrintFastReportArgs {
  bool DesignMode = false;
  bool PreviewReport = false;
  bool PrinReport = true;
  bool AskBe4Print = false;
  bool AllowDefualt = true;
  const TMarluxStringGrid* StringGrid = nullptr;  // the main data grid
  std::vector<int32_t> ExceptCol;                 // its columns to leave out
  const TMarluxRepVariables* Variables = nullptr; // the variables of this print
  TReportTables* ReportTables = nullptr;
  std::string RepName;
  std::string RepCaption;
  std::vector<std::string> PicFieldsNames;
  std::vector<std::string> PicFieldsCaptions;
  std::vector<int32_t> AllowCol;  // the main grid's columns to use (all when empty)
  int Param1 = 0;
  int Param2 = 0;
  int PrinterID = 0;
  std::string PrinterName;
  int RepCurId = 0;  // currency of amounts in words; 0 keeps the session's last one
  std::string RepCurCode;
  std::string PrintGuild;
  TGetPicStream GetPicFunc;
  std::string EMailTo;
  std::string EMailSubject;
  std::string EMailBody;
  bool GetDefaultPrivilages = false;  // template rights from the user's privileges
  bool AllowDelete = false;
  bool AllowEdit = false;
  bool AllowNew = false;
  int MaxCopiesAllowed = 0;
  bool AllowExportPDF = true;     // not used: the user's export privilege decides
  bool AllowExportOthers = true;  // not used: the user's export privilege decides
  TmarluxStringGridArr AStringGridArr;          // further data grids
  TMarluxDataProviders* DataProviders = nullptr; // null: the bridge's own providers
  std::string* BitmapStream = nullptr;           // receives a picture of the print when given
  int BitmapResolution = 0;
  bool APhysicalPrinterOnly = false;
  bool AShowProgress = false;
  std::string APrintJobGuid;
  const TMarluxRepVariables* MainVariables = nullptr;
  std::string ExportToFile;
  bool AOnlyPrintServerPrinters = false;
};

class TReport {
 public:
  virtual ~TReport() = default;

  // Loads and initialises the report library of the application files folder when its file
  // exists; a second call initialises the loaded library again.
  virtual void InitMarluxRep() = 0;
  // Frees the data providers so that the next print builds them again.
  virtual void DestroyProviders() = 0;
  virtual int PrintFastReport(const TPrintFastReportArgs& args) = 0;

  virtual void GetPrinterList(std::vector<std::string>& PrArr, bool AOnlyPhysicalPrinters) = 0;
  virtual int GetPrinterIndex(const std::string& APrinterName) = 0;
  // True when the job printed; otherwise AError says the job's state (empty when unknown).
  virtual bool GetPrintJobStatus(const std::string& Auuid, std::string& AError) = 0;
  virtual bool CheckAdvancedEditorUSe(bool CheckIfThereTemplate, const std::string& RepName, int Param1, int Param2,
                                      const std::function<void()>& AdvancedPrintPro, bool CheckReportCount) = 0;
  // Tells the library that a company database was renamed.
  virtual void RoutMarluxRep(const std::string& OldDbName, const std::string& NewDbName) = 0;

  virtual void DoClearCache() = 0;
  // Draws the text as a barcode into the image (image file bytes).
  virtual void DrawBarCode(std::string& DrawImage, const std::string& Text, bool Is2DCode) = 0;
  virtual bool IsImageAcquiringEnabled() = 0;
  virtual std::string GetImagingDevicesList() = 0;
  virtual bool StartAcquiringImage(const std::string& DeviceName, std::string& DrawImage) = 0;
  virtual void EditDefReportHeader() = 0;
  bool AllowMultiDatasourcePrint() const { return true; }

  // The session's report variables (company, branch, user...), built on first use.
  virtual TMarluxRepVariables& MarluxRepVariables() = 0;

  int TemplateID = 0;      // handed to the library with every print
  int LastTemplateID = 0;  // the template id the last print used
  int LastPrintCount = 0;  // the last print's result
  bool ReloadInfo = true;
  // Take over server printing and the server printer lists when set.
  TPrintToServer CustomPrintServerFunc;
  TGetServerPrinters CustomGetServerPrintersFunc;
  // Prints on the printers of the remote-desktop client instead of LAN print servers; fixed
  // when the bridge is made.
  bool RemotePrint = false;
};

}  // namespace quenda
