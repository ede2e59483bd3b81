/*
 * Runs the session's plug-in libraries: reads their rows from acc_plugin, opens the allowed files
 * of the plug-in folder and starts them through named exports that take and answer JSON text.
 * GetPlugins drives the loading: it empties the slots, filters the rows by computer and user, and
 * hands the remaining paths to initConnection or InitDllModules, which get a slot in libarr from
 * GetLibIndex. Exports are called through Call with the bridge's host interface, except FreeDll,
 * which gets none. Slots are found by index or application id, and an index holds only until
 * DestroyAllDll or the next GetPlugins.
 */
#include "admin/extensions/plugin.h"

#include <dlfcn.h>

#include <cctype>
#include <filesystem>
#include <system_error>
#include <utility>

#include "common/comma_text.h"
#include "common/numbers.h"
#include "common/platform/computer_info.h"
#include "common/platform/version_info.h"
#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/types/account_exception.h"
#include "helpers/branch/branch.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "admin/extensions/extension_settings.h"
#include "admin/extensions/plugin_abi.h"
#include "admin/extensions/plugin_bridge_p.h"
#include "admin/extensions/plugin_json_p.h"

namespace quenda {

namespace bj = boost::json;
using plugin_json::Args;

const char* const kPluginAccessCode = "Q7m2Vx9Lk4";

namespace {

// A function-local static is built on first use, so a writer may also be set from another unit's
// static initialisation.
TPluginCatalogueWriter& CatalogueWriter() {
  static TPluginCatalogueWriter writer;
  return writer;
}

// Two values of HostProgramId that change how GetPlugins starts a library; other programs get the
// full start with initDll and menu.
constexpr int kSyncHost = 3;
constexpr int kDataOnlyHost = 7;
constexpr int kTaxAppId = 49;

void* LoadLibrary(const std::string& path) {
  // An empty path is refused here, because glibc's dlopen answers the main program's own handle
  // for an empty name.
  if (path.empty()) return nullptr;
  // RTLD_NOW makes a library with unresolved symbols fail here instead of in the middle of a later
  // call. RTLD_LOCAL keeps its symbols apart, since the libraries all export the same names.
  // Opening a file that is already loaded gives the same handle again.
  return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

// The application object a library answers from its initialisation (see plugin_abi.h).
std::optional<TSenderApplication> ReadSenderApp(const std::string& answer) {
  const bj::value v = plugin_json::Parse(answer);
  // No object means no application at all, which differs from an object without "appid": that one
  // gives an application with id 0. Missing or mistyped texts become "".
  if (!v.is_object()) return std::nullopt;
  const bj::object& o = v.as_object();
  auto text = [&](const char* key) {
    const bj::value* t = o.if_contains(key);
    return t && t->is_string() ? std::string(t->as_string()) : std::string();
  };
  auto number = [&](const char* key) {
    const bj::value* n = o.if_contains(key);
    return n ? plugin_json::AsInt(*n) : 0;
  };
  return TSenderApplication{.AppName = text("appname"),
                            .AppId = number("appid"),
                            .AppNameID = number("appnameid"),
                            .PermissionTable = text("permissiontable")};
}

std::string UpperCase(std::string s) {
  // std::toupper is undefined for negative values, so a char above 127 has to pass through
  // unsigned char first.
  for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return s;
}

// One item of a comma text as a string list writes it.
std::string CommaItem(const std::string& s) {
  // Plain items stay as they are; an empty one becomes two quotes, so that its place in the list
  // is kept. a"b becomes "a""b", and x,y becomes "x,y" in quotes.
  if (!s.empty() && s.find_first_of(" ,\"") == std::string::npos) return s;
  std::string q = "\"";
  for (char ch : s) q += ch == '"' ? std::string("\"\"") : std::string(1, ch);
  return q + "\"";
}

std::string FileNamePart(const std::string& name) {
  const size_t cut = name.find_last_of("/\\");
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

}  // namespace

void SetPluginCatalogueWriter(TPluginCatalogueWriter writer) { CatalogueWriter() = std::move(writer); }

std::string PluginCatalogueText(Tu_session& session) {
  const std::string text = CatalogueWriter() ? CatalogueWriter()(session) : std::string();
  // The text is placed between brackets as an export's argument, so "null" keeps the argument
  // present: [null] instead of an empty list.
  return text.empty() ? "null" : text;
}

std::string PluginPath(const std::string& name) {
  // Only the file-name part counts, so that every library comes from the plug-in folder.
  const std::string file = FileNamePart(std::string(TrimView(name)));
  // "sub/" leaves an empty part, and "." or ".." would name a folder. The empty answer makes
  // GetPlugins and GetDllsForUpdate skip the row and LoadLibrary return null.
  if (file.empty() || file == "." || file == "..") return "";
  return PluginFolder() + file;
}

TDC_Plugin::TDC_Plugin(Tu_session& Session) : FSession(Session), bridge_(std::make_unique<Bridge>(*this)) {}

TDC_Plugin::~TDC_Plugin() { DestroyAllDll(); }

// nullopt means that the export did not run, while "" means that it ran and answered NULL. The
// answer is copied at once because the library may reuse its buffer at the next export call;
// callers can therefore send FreeDll first and parse afterwards.
std::optional<std::string> TDC_Plugin::Call(void* lib, const char* name, const std::string& args) {
  if (!lib) return std::nullopt;
  auto fn = reinterpret_cast<QuendaPluginExport>(dlsym(lib, name));
  if (!fn) return std::nullopt;
  const char* answer = fn(args.c_str(), &bridge_->host);
  return std::string(answer ? answer : "");
}

std::optional<std::string> TDC_Plugin::CallSlot(int libindex, const char* name, const std::string& args) {
  // The range check lets callers pass a failed lookup's -1 straight on; it counts as a missing
  // export.
  if (libindex < 0 || libindex >= Count()) return std::nullopt;
  return Call(libarr[libindex].lib, name, args);
}

void* TDC_Plugin::ReloadSlot(libRec& slot) {
  // Only a slot with a null handle is tried again, from the full path kept in libname. The result
  // is still null when the file does not open.
  if (!slot.lib) slot.lib = LoadLibrary(slot.libname);
  return slot.lib;
}

// ---- registry --------------------------------------------------------------------------------

void TDC_Plugin::InsertPluginToDatabase(Tconnection& Connection, const std::string& pl_name,
                                        const std::string& pl_pcslist, const std::string& pl_userslist, int AppId) {
  // The statement names no columns, so the values must keep the table's order: id, name,
  // application id, computers, users.
  Connection.execute_script("insert into acc_plugin values(null," + SqlQuotedStr(std::string(TrimView(pl_name))) +
                            "," + std::to_string(AppId) + "," + SqlQuotedStr(std::string(TrimView(pl_pcslist))) +
                            "," + SqlQuotedStr(std::string(TrimView(pl_userslist))) + ");commit; ");
}

void TDC_Plugin::InsertPlugin(const std::string& pl_name, const std::string& pl_pcslist,
                              const std::string& pl_userslist, int AppId) {
  // 0 stands for "not known": the library itself is asked. If it cannot be loaded or names no
  // application, the row is stored with 0, and SetSenderAdpp can fill it in at a later load.
  if (AppId == 0) AppId = GetAppID(pl_name);
  InsertPluginToDatabase(FSession.Connection(), pl_name, pl_pcslist, pl_userslist, AppId);
}

// Only the rows go; libraries already in libarr keep their slots until DestroyAllDll, which
// GetPlugins calls first.
void TDC_Plugin::DeleteAllPlugins() { FSession.Connection().execute_script("delete from acc_plugin;"); }

void TDC_Plugin::LoadPluginsToArr(std::vector<PluginRecord>& CompanyPlugins) {
  CompanyPlugins.clear();
  auto q = FSession.Connection().CreateQuery();
  q->SQL().Add("select pl_name,pl_pcslist,pl_userslist from acc_plugin order by pl_id");
  q->Open();
  for (q->First(); !q->Eof(); q->Next())
    CompanyPlugins.push_back({q->FieldByName("pl_name").AsString(), q->FieldByName("pl_pcslist").AsString(),
                              q->FieldByName("pl_userslist").AsString()});
}

bool TDC_Plugin::CheckIfHaveTaxPlugin() {
  return FSession.Connection()
             .RunSelect("select pl_id from acc_plugin where pl_applicationid=" + std::to_string(kTaxAppId), 0)
             .ToInt64() != 0;
}

std::string TDC_Plugin::GetDllsForUpdate(std::string& FileList, std::string& FileVersionList) {
  try {
    auto q = FSession.Connection().CreateQuery();
    q->SQL().Add("select pl_name,pl_applicationid from  acc_plugin where pl_applicationid!=0");
    q->Open();
    bool first = true;
    for (q->First(); !q->Eof(); q->Next()) {
      const std::string path = PluginPath(q->FieldByName("pl_name").AsString());
      std::error_code ec;
      // A row without its file adds to neither list, so that entry n of one list belongs to entry
      // n of the other: "49#58" goes with two versions joined the same way. Both are appended to,
      // not cleared.
      if (path.empty() || !std::filesystem::is_regular_file(path, ec)) continue;
      if (!first) FileList += "#", FileVersionList += "#";
      first = false;
      FileList += std::to_string(q->FieldByName("pl_applicationid").AsInteger());
      FileVersionList += GetExeFileVersion(path);
    }
  } catch (...) {
  }
  return "";
}

int TDC_Plugin::GetAppID(const std::string& aDllName) {
  const std::string file = FileNamePart(aDllName);
  // A library that already has a slot answers from it. Opening it again would give the same
  // handle, and the FreeDll below would then make a library in use let go of its data.
  for (const libRec& slot : libarr)
    if (SameText(FileNamePart(slot.libname), file)) return slot.AppId;
  void* lib = LoadLibrary(PluginPath(aDllName));
  if (!lib) return 0;
  // The id is taken from initDll alone, without the connection data that a regular load sends
  // first through initConnection.
  const auto answer = Call(lib, "initDll", Args(std::string("gui")));
  CallPluginFreeDll(lib);
  const auto app = answer ? ReadSenderApp(*answer) : std::nullopt;
  return app ? app->AppId : 0;
}

StrArray TDC_Plugin::GetAvilablePlugins() {
  static const char* const kModules[] = {
      "EMPLOYEES.DLL",   "ENTERTAINMENT.DLL", "MEDICAL.DLL",      "HOTEL.DLL",           "LOCATION.DLL",
      "WORKSHOP.DLL",    "PBXVIEWER.DLL",     "WEBSHOP.DLL",      "FISCALBRIDGE.DLL",    "WORKFLOW.DLL",
      "SHOPCONNECT.DLL", "MARKETCONNECT.DLL", "STORECONNECT.DLL", "EPRESCRIPTION.DLL",   "PHARMACYCONNECT.DLL"};
  StrArray result;
  std::error_code ec;
  const std::string dir = PluginFolder();
  if (!std::filesystem::is_directory(dir, ec)) return result;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    const std::string upper = UpperCase(name);
    if (UpperCase(entry.path().extension().string()) != ".DLL") continue;
    // Names are compared in upper case but returned as the folder spells them:
    // "QuendaCustom_Labels.dll" is kept, while "Other.dll" is dropped unless it is in the list.
    bool keep = upper.rfind("QUENDACUSTOM_", 0) == 0;
    for (const char* m : kModules) keep = keep || upper == m;
    if (keep) result.push_back(name);
  }
  return result;
}

// ---- loading ---------------------------------------------------------------------------------

void TDC_Plugin::GetPlugins(int aApplicationId) {
  // Starting from empty slots lets this be called again in a running session; indexes and menu
  // entries taken earlier are void afterwards.
  DestroyAllDll();
  auto q = FSession.Connection().CreateQuery();
  q->SQL().Add("select * from acc_plugin");
  if (aApplicationId > 0) q->SQL().Add("where pl_applicationid=" + std::to_string(aApplicationId));
  q->SQL().Add("order by pl_id");
  q->Open();
  const std::string computer = FSession.ComputerInfo().ComputerName();
  const std::string user = std::to_string(FSession.user().UserID);
  for (q->First(); !q->Eof(); q->Next()) {
    const std::string path = PluginPath(q->FieldByName("pl_name").AsString());
    const std::string pcs = q->FieldByName("pl_pcslist").AsString();
    const std::string users = q->FieldByName("pl_userslist").AsString();
    if (path.empty()) continue;
    // An empty list admits everybody, and both lists must admit the session. The user list holds
    // ids, not names: with "3,17" user 17 gets the library and user 4 does not.
    if (!pcs.empty() && !InCommaTextCI(pcs, computer)) continue;
    if (!users.empty() && !InCommaTextCI(users, user)) continue;
    const int pl_id = q->FieldByName("pl_id").AsInteger();
    const int app_id = q->FieldByName("pl_applicationid").AsInteger();
    if (FSession.HostProgramId() == kSyncHost) {
      bool must = false;
      // Asked before a slot exists, so that libraries without synchronisation leave no trace in
      // libarr. The flags are stored only once initConnection has given an index.
      if (!CheckIFLibHAveSync(path, must)) continue;
      const int index = initConnection(path, pl_id, app_id);
      if (index >= 0) libarr[index].HAveSync = true, libarr[index].MustHaveSync = must;
    } else if (FSession.HostProgramId() == kDataOnlyHost) {
      initConnection(path, pl_id, app_id);
    } else {
      const int index = InitDllModules(path, pl_id, app_id);
      if (index >= 0) GetDllMenu(path, index);
    }
  }
  // With the tax option on, some slot must hold its application. A row that gave no slot is an
  // error; without a row one is added and the load starts over. That second round finds either the
  // slot or the new row, so the recursion goes one level deep at most.
  if (FSession.Options().TaxModuleEnabled && GetLibIndex(kTaxAppId) == -1) {
    if (CheckIfHaveTaxPlugin()) throw EAccountException::CreateErrCode("Tax Module not active/ Not found", 104);
    InsertPlugin("FiscalBridge.dll", "", "", kTaxAppId);
    GetPlugins(0);
    return;
  }
  if (FSession.HostProgramId() == 0) SetDllStyle();
}

// Returns -1 only when the file is missing. A file that does not open still gets a slot with a
// null handle, and the calls on it are skipped.
int TDC_Plugin::initConnection(const std::string& PlugInPath, int pl_id, int PLuginAppId) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(PlugInPath, ec)) return -1;
  const int index = GetLibIndex(PlugInPath, PLuginAppId);
  libarr[index].AppId = PLuginAppId;
  const std::string country = "{\"RegistrationCountry\": \"" + std::to_string(FSession.SessionCountryId()) + "\",}";
  if (const auto answer = CallSlot(index, "initConnection", Args(GetInitString(), country))) {
    SetSenderAdpp(pl_id, index, ReadSenderApp(*answer));
  }
  return index;
}

// The connection must come first, as initDll then starts a library that already has its database
// and login. Its answer replaces the application that initConnection stored, and an answer that is
// no object clears it.
int TDC_Plugin::InitDllModules(const std::string& PlugInPath, int pl_id, int PLuginAppId) {
  const int index = initConnection(PlugInPath, pl_id, PLuginAppId);
  if (index == -1) return index;
  if (const auto answer = CallSlot(index, "initDll", Args(std::string("gui")))) {
    SetSenderAdpp(pl_id, index, ReadSenderApp(*answer));
    // Call would skip a missing export by itself; the check saves writing the whole catalogue for
    // a library that does not take it.
    if (libarr[index].lib && dlsym(libarr[index].lib, "SetDynamicTables"))
      CallSlot(index, "SetDynamicTables", "[" + PluginCatalogueText(FSession) + "]");
  }
  return index;
}

int TDC_Plugin::GetLibIndex(int AppId) const {
  for (size_t i = 0; i < libarr.size(); ++i)
    if (libarr[i].AppId == AppId) return static_cast<int>(i);
  return -1;
}

int TDC_Plugin::GetLibIndex(const std::string& Fname, int AppId) {
  // Slots are keyed by application id: a second file with an id already present gets the existing
  // slot and is not opened.
  const int found = GetLibIndex(AppId);
  if (found != -1) return found;
  libRec slot;
  slot.libname = Fname;
  slot.lib = LoadLibrary(Fname);
  slot.AppId = -1;  // the caption is asked before the slot holds its id
  // The slot goes into the list before its caption is known, because GetModuleName finds the
  // library by index.
  libarr.push_back(std::move(slot));
  const int index = Count() - 1;
  libarr[index].libCaption = GetModuleName(index, AppId);
  libarr[index].AppId = AppId;
  return index;
}

std::string TDC_Plugin::GetLibCaption(int AppId, const std::string& Default) const {
  const int i = GetLibIndex(AppId);
  // The default covers only a missing slot; a slot whose library gave no caption answers "".
  return i == -1 ? Default : libarr[i].libCaption;
}

std::string TDC_Plugin::GetModuleName(int LibINdex, int AppId) {
  if (LibINdex < 0 || LibINdex >= Count() || !libarr[LibINdex].lib) return "";
  std::vector<TModule> modules;
  GetLibraryModules(libarr[LibINdex].lib, modules);
  // One library may list several modules, so the caption is that of the first with the wanted id.
  for (const TModule& m : modules)
    if (m.AppId == AppId) return m.AppCap;
  return "";
}

void TDC_Plugin::GetLibraryModules(void* Lib, std::vector<TModule>& aModules) {
  aModules.clear();
  if (!Lib) return;
  try {
    if (const auto answer = Call(Lib, "GetLibraryModules", Args(std::string("app"), std::string(kPluginAccessCode)))) {
      const bj::value v = plugin_json::Parse(*answer);
      if (v.is_array())
        for (const auto& e : v.as_array()) {
          if (!e.is_object()) continue;
          const auto& o = e.as_object();
          TModule m;
          m.AppId = o.contains("appid") ? plugin_json::AsInt(o.at("appid")) : 0;
          if (o.contains("caption") && o.at("caption").is_string()) m.AppCap = o.at("caption").as_string();
          if (o.contains("info") && o.at("info").is_string()) m.AppInfo = o.at("info").as_string();
          aModules.push_back(m);
        }
    }
    // Sent after the list is read, as the closing half of the request. An error before this point
    // skips it and leaves the modules gathered so far.
    Call(Lib, "DestroyDll", "[]");
  } catch (...) {
  }
}

bool TDC_Plugin::CheckIFLibHAveSync(const std::string& AFileName, bool& AMustSyncData) {
  AMustSyncData = false;
  void* lib = LoadLibrary(AFileName);
  if (!lib) return false;
  const auto answer = Call(lib, "HaveSync", "[false]");
  // The library was opened only for this question, so it is told to let go before the answer is
  // read. The overload for a slot leaves this out because its library stays in use.
  CallPluginFreeDll(lib);
  if (!answer) return false;
  const bj::value v = plugin_json::Parse(*answer);
  if (!v.is_object()) return false;
  AMustSyncData = v.as_object().contains("mustsync") && plugin_json::AsBool(v.at("mustsync"));
  return v.as_object().contains("result") && plugin_json::AsBool(v.at("result"));
}

bool TDC_Plugin::CheckIFLibHAveSync(int libindex, bool& AMustSyncData) {
  AMustSyncData = false;
  const auto answer = CallSlot(libindex, "HaveSync", "[false]");
  if (!answer) return false;
  const bj::value v = plugin_json::Parse(*answer);
  if (!v.is_object()) return false;
  AMustSyncData = v.as_object().contains("mustsync") && plugin_json::AsBool(v.at("mustsync"));
  return v.as_object().contains("result") && plugin_json::AsBool(v.at("result"));
}

void TDC_Plugin::DestroyAllDll() {
  DLLMenu.clear();
  // Last loaded, first released. The slots stay in place while the exports run and are dropped
  // together afterwards.
  for (int i = Count() - 1; i >= 0; --i) FreeDll(i);
  libarr.clear();
}

void TDC_Plugin::FreeDll(int libindex) {
  if (libindex >= 0 && libindex < Count()) CallPluginFreeDll(libarr[libindex].lib);
}

void TDC_Plugin::CallPluginFreeDll(void* handle) {
  if (!handle) return;
  // Being static, this has no bridge to pass: the library gets a null host and cannot ask for data
  // while it lets go. The handle itself stays open.
  if (auto fn = reinterpret_cast<QuendaPluginExport>(dlsym(handle, "FreeDll"))) fn("[]", nullptr);
}

void TDC_Plugin::SetSenderAdpp(int pl_id, int libindex, const std::optional<TSenderApplication>& aApp) {
  libRec& slot = libarr[libindex];
  slot.SenderApp = aApp;
  // Only an unknown id is learned, and it is written back so that the next load knows it. A row
  // with pl_id 12 and id 0 whose library answers {"appid": 58} gets 58 in the slot and in the
  // table; an id that is already set is kept.
  if (slot.AppId == 0 && aApp) {
    slot.AppId = aApp->AppId;
    FSession.Connection().execute_script("update acc_plugin set pl_applicationid=" + std::to_string(slot.AppId) +
                                         " where pl_id=" + std::to_string(pl_id));
  }
}

// The port travels as a text, the ids as numbers, and branch 0 means that the session has no
// branch. The result carries the database password in clear text, so it does not belong in logs or
// messages.
std::string TDC_Plugin::GetInitString() const {
  Tconnection& c = FSession.Connection();
  bj::object connection{{"server", FSession.ServerDB()},  {"database", c.database()},
                          {"port", std::to_string(FSession.PortDB())}, {"username", c.UserName()},
                          {"password", c.password()},       {"useunicode", c.UseUniCode()},
                          {"charset", c.Charset()}};
  bj::object login{{"userid", FSession.user().UserID},
                     {"langid", FSession.lang_id()},
                     {"branchid", FSession.Branch() ? FSession.Branch()->br_id : 0}};
  return bj::serialize(bj::object{{"connection", connection}, {"logininfo", login}});
}

std::string TDC_Plugin::EncodeConnectionStr() const {
  Tconnection& c = FSession.Connection();
  // The order is fixed: server, user, password, database. Quoting each item keeps a comma inside a
  // password from shifting the database to another place.
  return CommaItem(c.server()) + "," + CommaItem(c.UserName()) + "," + CommaItem(c.password()) + "," +
         CommaItem(c.database());
}

}  // namespace quenda
