// TDC_Plugin / TBC_Plugin: the session's plug-in host. Plug-ins are shared libraries listed per
// company in `acc_plugin`, loaded from the configured plug-in folder only (the file-name part of
// a row's name; a row cannot point elsewhere), one slot per library in load order. The host
// drives them through named exports of the C interface in plugin_abi.h and answers their data
// requests (AccGetDataVar).
//
// What callers may rely on:
// - A library that does not load keeps a slot with a null handle; a missing export is skipped
//   and the operation's default result stands. Libraries are never unloaded from the process:
//   "FreeDll" is their cue to let go of what they hold.
// - DllGetDataVar turns any error into crNotfound; DllGetDataJson, GetLibraryModules and
//   GetModuleName swallow the library's errors; the other calls let them reach the caller.
// - The host runs on its session's thread and takes no locks.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/variant.h"
#include "core/app/marlux_application.h"
#include "core/types/arrays.h"

namespace quenda {

class Tconnection;
class Tu_session;

enum TCallResult { crOk = 0, crNotfound = 1, crNoPermison = 2, crUnknown = 3 };
enum TValueType { vtInteger, vtFloat, vtString, vtDate, vtTime, vtDateTime, vtBlob, vtVariant, vtboolean };
// A library's (or the host's) parameter callback: the value for the name, or DefVal.
using TOnGetValue = std::function<Variant(const std::string& ValueName, TValueType ValueType, const Variant& DefVal)>;

struct DllPosProcedures {
  std::string Procname, ProCap;
};
using TDllPosProcedure = DllPosProcedures;

// A menu entry a library contributes; the command tree copies the roots (see plugin_menu.cpp).
struct TPluginMenuEntry {
  std::string Name, Caption, StrParam;
  int MenuId = 0;
  int IntParam = 0;
  std::vector<TPluginMenuEntry> Items;
};

struct libRec {
  void* lib = nullptr;
  std::string libname;
  std::string libCaption;
  bool HAveSync = false;
  bool MustHaveSync = false;
  // What the library answered from its initialisation: its application and, when it has
  // privileges of its own, the company table that lists them (PermissionTable).
  std::optional<TSenderApplication> SenderApp;
  int AppId = 0;
  std::vector<TDllPosProcedure> DllPosProcedures;
  std::vector<std::string> POSPrintVariables;
};

struct TModule {
  int AppId = 0;
  std::string AppCap, AppInfo;
};

struct PluginRecord {
  std::string pl_name, pl_pcslist, pl_userslist;
};

class TDC_Plugin {
 public:
  explicit TDC_Plugin(Tu_session& Session);
  virtual ~TDC_Plugin();
  TDC_Plugin(const TDC_Plugin&) = delete;
  TDC_Plugin& operator=(const TDC_Plugin&) = delete;

  std::vector<libRec> libarr;
  std::vector<TPluginMenuEntry> DLLMenu;

  // ---- registry (acc_plugin) ---------------------------------------------------------------
  static void InsertPluginToDatabase(Tconnection& Connection, const std::string& pl_name,
                                     const std::string& pl_pcslist, const std::string& pl_userslist, int AppId);
  void InsertPlugin(const std::string& pl_name, const std::string& pl_pcslist, const std::string& pl_userslist,
                    int AppId);
  void DeleteAllPlugins();
  void LoadPluginsToArr(std::vector<PluginRecord>& CompanyPlugins);
  bool CheckIfHaveTaxPlugin();
  // Application ids and file versions of the listed libraries present in the plug-in folder,
  // each list joined by "#"; errors end the scan with what was gathered. Answers "".
  std::string GetDllsForUpdate(std::string& FileList, std::string& FileVersionList);
  int GetAppID(const std::string& aDllName);
  // The suite's module libraries and custom ones ("QUENDACUSTOM_*.dll") in the plug-in folder.
  static StrArray GetAvilablePlugins();

  // ---- loading and slots -------------------------------------------------------------------
  void GetPlugins(int aApplicationId = 0);
  int initConnection(const std::string& PlugInPath, int pl_id, int PLuginAppId);
  int InitDllModules(const std::string& PlugInPath, int pl_id, int PLuginAppId);
  int GetLibIndex(int AppId) const;
  int GetLibIndex(const std::string& Fname, int AppId);
  std::string GetLibCaption(int AppId, const std::string& Default = "") const;
  std::string GetModuleName(int LibINdex, int AppId);
  void GetLibraryModules(void* Lib, std::vector<TModule>& aModules);
  int Count() const { return static_cast<int>(libarr.size()); }
  bool HavePointsDll() const { return GetLibIndex(58) != -1; }
  bool CheckIFLibHAveSync(const std::string& AFileName, bool& AMustSyncData);
  bool CheckIFLibHAveSync(int libindex, bool& AMustSyncData);
  void DestroyAllDll();
  void FreeDll(int libindex);
  static void CallPluginFreeDll(void* handle);
  void SetSenderAdpp(int pl_id, int libindex, const std::optional<TSenderApplication>& aApp);
  std::string GetInitString() const;
  std::string EncodeConnectionStr() const;

  // ---- requests and broadcasts -------------------------------------------------------------
  TCallResult DllGetDataVar(const std::string& ProcedureName, int AppId, const TOnGetValue& GetParametersProc,
                            Variant& ResultVar, int AIndex = -1);
  TCallResult DllGetDataJson(int AppId, const std::string& ProcedureName, const std::string& Param,
                             std::string& ResultVar);
  void NotifyPlugins(const std::string& ANotificationName, const std::string& AJson);
  std::string GetServerInfoTbList();
  void ExecDllCRUDOper(const std::string& UUID, const std::string& param1, const std::string& param2,
                       const std::string& param3);
  bool CheckDllsDataForRout();
  void DllEmptyData();
  void EmptyDataDllModules(int libindex);
  void DllRoutData(const std::string& OldDbName, const std::string& NewDbName);
  void RoutDataDllModules(int libindex, const std::string& OldDbName, const std::string& NewDbName);
  // Hands the library whose application is senderApp a control of the host to place on
  // ParentForm; the library may answer another control in its place. Controls and forms
  // travel as texts. Nothing happens when no slot holds that application.
  void SetDllControlParent(const TSenderApplication& senderApp, const std::string& InstanceClass,
                           std::string& AControl, const std::string& ParentForm);
  void DllOPenOgrinFm(int AppId, int Param1, int Param2, const std::string& Paramstr1, const std::string& Paramstr2);
  void OpenOrginFmDllModules(int AIndex, int AppId, int Param1, int Param2, const std::string& Paramstr1,
                             const std::string& Paramstr2);
  void RunPlugInProcedure(const std::string& AProcedureName, const std::string& Proc_Caption,
                          const std::string& param3, bool isshowmodal);
  bool CheckIfThereisopenforms();
  void CloseDllOpenForms();
  void SetDllStyle();
  void NotifyRestorBackup();
  void ExportSyncTstring(int libindex, std::vector<std::string>& strs);
  void ImportSyncTstring(int libindex, std::vector<std::string>& strs);
  void SetSyncResult(int libindex, bool AVal);

  // ---- menus and point-of-sale procedures --------------------------------------------------
  bool GetPluginProcedures(int libindex, std::vector<std::string>& strs, std::vector<std::string>& posPro,
                           std::vector<std::string>& POSPrintVariables, bool WithNames = false);
  void GetDllMenu(const std::string& FileName, int LibIndex);
  void LoadDllsMenu();

  // ---- host data requests of the libraries ---------------------------------------------------
  TCallResult AccGetDataVar(const std::string& ProcedureName, const TOnGetValue& GetParametersProc,
                            Variant& ResultVar);

  // The visual style handed to the libraries by SetDllStyle (set by the desktop program).
  static inline std::string ActiveStyleName;

 protected:
  Tu_session& FSession;

 private:
  struct Bridge;
  // Calls the export `name` of `lib` with the arguments (a JSON array text); nullopt when the
  // library is not loaded or lacks the export; the answer text ("" for none) otherwise.
  std::optional<std::string> Call(void* lib, const char* name, const std::string& args);
  std::optional<std::string> CallSlot(int libindex, const char* name, const std::string& args);
  void* ReloadSlot(libRec& slot);
  // Asks every library in slot order (loading it again when needed); false at the first no.
  bool AllLibrariesAgree(const char* name);
  // A library's own data in branch synchronisation: the list out and back.
  void SyncStrings(int libindex, const char* name, std::vector<std::string>& strs);
  std::unique_ptr<Bridge> bridge_;
};

class TBC_Plugin : public TDC_Plugin {
 public:
  using TDC_Plugin::TDC_Plugin;
  bool CHeckIfPluginExits(int AppId) const { return GetLibIndex(AppId) != -1; }
};

// The session's table catalogue as the libraries receive it ("SetDynamicTables"): a JSON text
// that the catalogue's library gives at start-up; "null" until it does.
using TPluginCatalogueWriter = std::function<std::string(Tu_session& session)>;
void SetPluginCatalogueWriter(TPluginCatalogueWriter writer);
std::string PluginCatalogueText(Tu_session& session);

// The access code shared by the host and the plug-in libraries.
extern const char* const kPluginAccessCode;

// The path of a library named by data: the plug-in folder and the file-name part of `name`
// (what follows its last "/" or "\"); empty when that part is empty, "." or "..".
std::string PluginPath(const std::string& name);

}  // namespace quenda
