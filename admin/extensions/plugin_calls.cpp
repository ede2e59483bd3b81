// The plug-in host's requests to its libraries and its broadcasts.
#include <dlfcn.h>

#include "common/numbers.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/types/arrays.h"
#include "session/base/session.h"
#include "admin/extensions/extension_settings.h"
#include "admin/extensions/plugin.h"
#include "admin/extensions/plugin_bridge_p.h"
#include "admin/extensions/plugin_json_p.h"

namespace quenda {

namespace bj = boost::json;
using plugin_json::Args;

namespace {

// {"result": n, "value": v} of a library.
struct CallAnswer {
  // Stays in force when the library's text is no object, lacks "result" or gives a "result" that
  // is no number.
  TCallResult result = crNotfound;
  bj::value value;
};

// Malformed text is not an error here: Parse turns it into null, and the caller sees crNotfound
// with a null value. The two members are read independently, so {"value": 5} alone gives
// crNotfound together with the value 5.
CallAnswer ReadCallAnswer(const std::string& text) {
  CallAnswer a;
  const bj::value v = plugin_json::Parse(text);
  if (!v.is_object()) return a;
  const auto& o = v.as_object();
  if (o.contains("result")) a.result = static_cast<TCallResult>(plugin_json::AsInt(o.at("result"), crNotfound));
  if (o.contains("value")) a.value = o.at("value");
  return a;
}

}  // namespace

// An AIndex of -1 means that the slot is looked up by AppId; a slot that is still negative gives
// crNotfound. Whatever is raised inside ends as crNotfound too, so callers get a result code and
// no exception. ResultVar is input as well: its current value travels to the library as the second
// argument.
TCallResult TDC_Plugin::DllGetDataVar(const std::string& ProcedureName, int AppId, const TOnGetValue& GetParametersProc,
                                      Variant& ResultVar, int AIndex) {
  try {
    if (AIndex == -1) AIndex = GetLibIndex(AppId);
    if (AIndex < 0) return crNotfound;
    std::optional<std::string> answer;
    {
      // The inner block limits the loan of GetParametersProc to this one call. The answer is
      // declared outside the block because it is read after the callback has been taken back.
      Bridge::LentValues lent(*bridge_, GetParametersProc);
      answer = CallSlot(AIndex, "DllGetDataVar", Args(ProcedureName, plugin_json::FromVariant(ResultVar)));
      // Once the caller's callback has raised, the library worked with incomplete parameters, so
      // its answer is dropped and ResultVar keeps its old value.
      if (lent.Failed()) return crNotfound;
    }
    if (!answer) return crNotfound;
    const CallAnswer a = ReadCallAnswer(*answer);
    // A null value clears ResultVar only together with crOk. With another result, null leaves the
    // caller's value as it was, while a non-null value is taken over whatever the result says.
    if (!a.value.is_null() || a.result == crOk) ResultVar = plugin_json::ToVariant(a.value);
    return a.result;
  } catch (...) {
    return crNotfound;
  }
}

// ResultVar is sent as the third argument and replaced only when the answer's value is a string;
// an object or number there leaves it unchanged. The result code is stored before ResultVar is
// touched, so an exception yields the code known so far.
TCallResult TDC_Plugin::DllGetDataJson(int AppId, const std::string& ProcedureName, const std::string& Param,
                                       std::string& ResultVar) {
  TCallResult result = crNotfound;
  try {
    const auto answer = CallSlot(GetLibIndex(AppId), "DllGetDataJson", Args(ProcedureName, Param, ResultVar));
    if (!answer) return result;
    const CallAnswer a = ReadCallAnswer(*answer);
    result = a.result;
    if (a.value.is_string()) ResultVar = a.value.as_string();
  } catch (...) {
  }
  return result;
}

void TDC_Plugin::NotifyPlugins(const std::string& ANotificationName, const std::string& AJson) {
  // The loop runs over a copy of libarr, so it stays valid even if a library's call leads back
  // into the host and changes the slots.
  for (const libRec& slot : std::vector<libRec>(libarr)) {
    if (!slot.SenderApp) continue;
    std::string ignored;
    DllGetDataJson(slot.AppId, ANotificationName, AJson, ignored);
  }
}

// Each library must put its list into the value as text that itself holds a JSON array, because
// DllGetDataJson takes over strings only. Answers "[\"a\",\"b\"]" and "[\"c\"]" give "a,b,c".
// Empty names are dropped and duplicates stay.
std::string TDC_Plugin::GetServerInfoTbList() {
  StrArray names;
  for (const libRec& slot : std::vector<libRec>(libarr)) {
    if (!slot.SenderApp) continue;
    std::string answer;
    if (DllGetDataJson(slot.AppId, "getserverinfotblist", "", answer) != crOk) continue;
    for (const std::string& name : plugin_json::ToStrings(plugin_json::Parse(answer)))
      if (!name.empty()) names.push_back(name);
  }
  std::string joined;
  for (size_t i = 0; i < names.size(); ++i) joined += (i ? "," : "") + names[i];
  return joined;
}

// The libraries are asked in slot order until one answers true or a non-zero number; those after
// it are not called. No answer, or a false one, passes the operation on to the next slot.
void TDC_Plugin::ExecDllCRUDOper(const std::string& UUID, const std::string& param1, const std::string& param2,
                                 const std::string& param3) {
  for (libRec& slot : libarr) {
    const auto answer = Call(ReloadSlot(slot), "ExecCRUDOper", Args(UUID, param1, param2, param3));
    if (answer && plugin_json::AsBool(plugin_json::Parse(*answer))) return;
  }
}

// A call without an answer counts as consent, so a library need not take part. An empty or
// malformed answer text is different: it parses to null, reads as false and refuses. The first
// refusal ends the round, and with no slots the result is true.
bool TDC_Plugin::AllLibrariesAgree(const char* name) {
  for (libRec& slot : libarr) {
    const auto answer = Call(ReloadSlot(slot), name, "[]");
    if (answer && !plugin_json::AsBool(plugin_json::Parse(*answer))) return false;
  }
  return true;
}

bool TDC_Plugin::CheckDllsDataForRout() { return AllLibrariesAgree("CheckDataForRout"); }

void TDC_Plugin::DllEmptyData() {
  for (int i = 0; i < Count(); ++i) EmptyDataDllModules(i);
}

void TDC_Plugin::EmptyDataDllModules(int libindex) { CallSlot(libindex, "EmptyDllData", "[]"); }

void TDC_Plugin::DllRoutData(const std::string& OldDbName, const std::string& NewDbName) {
  for (int i = 0; i < Count(); ++i) RoutDataDllModules(i, OldDbName, NewDbName);
}

void TDC_Plugin::RoutDataDllModules(int libindex, const std::string& OldDbName, const std::string& NewDbName) {
  CallSlot(libindex, "DllRoutData", Args(OldDbName, NewDbName));
}

// Only the first slot with the same application object is asked, and the search ends there even
// without an answer. AControl changes only if the answer is a JSON string.
void TDC_Plugin::SetDllControlParent(const TSenderApplication& senderApp, const std::string& InstanceClass,
                                     std::string& AControl, const std::string& ParentForm) {
  for (int i = 0; i < Count(); ++i) {
    if (libarr[i].SenderApp != senderApp) continue;
    const auto answer = CallSlot(i, "SetControlParent", Args(InstanceClass, AControl, ParentForm));
    const bj::value control = answer ? plugin_json::Parse(*answer) : bj::value();
    if (control.is_string()) AControl = control.as_string();
    return;
  }
}

void TDC_Plugin::DllOPenOgrinFm(int AppId, int Param1, int Param2, const std::string& Paramstr1,
                                const std::string& Paramstr2) {
  for (int i = 0; i < Count(); ++i) OpenOrginFmDllModules(i, AppId, Param1, Param2, Paramstr1, Paramstr2);
}

void TDC_Plugin::OpenOrginFmDllModules(int AIndex, int AppId, int Param1, int Param2, const std::string& Paramstr1,
                                       const std::string& Paramstr2) {
  CallSlot(AIndex, "OpenOrginDllForm", Args(AppId, Param1, Param2, Paramstr1, Paramstr2));
}

// AProcedureName has the form that GetDllMenu builds: "12;;ShowForm" calls ShowForm in the library
// of application 12. Without ";;" the whole text is read as the number and only DestroyDll is
// called.
void TDC_Plugin::RunPlugInProcedure(const std::string& AProcedureName, const std::string& Proc_Caption,
                                    const std::string& param3, bool isshowmodal) {
  const size_t sep = AProcedureName.find(";;");
  const std::string export_name = sep == std::string::npos ? "" : AProcedureName.substr(sep + 2);
  const int app_id = StrToIntSafe(AProcedureName.substr(0, sep), 0);
  const int index = GetLibIndex(app_id);
  if (index == -1) return;
  void* lib = ReloadSlot(libarr[index]);
  if (!lib) return;
  if (!export_name.empty())
    Call(lib, export_name.c_str(), Args(EncodeConnectionStr(), Proc_Caption, param3, isshowmodal));
  Call(lib, "DestroyDll", "[]");
}

bool TDC_Plugin::CheckIfThereisopenforms() { return AllLibrariesAgree("CheckIfThereisopenforms"); }

void TDC_Plugin::CloseDllOpenForms() {
  for (libRec& slot : libarr) Call(ReloadSlot(slot), "CloseOpenForms", "[]");
}

void TDC_Plugin::SetDllStyle() {
  for (libRec& slot : libarr) Call(ReloadSlot(slot), "SetDllStyle", Args(ActiveStyleName));
}

// The libraries are taken from the acc_plugin table rather than from libarr, and each is opened
// just for this call. RTLD_NOW makes a library with unresolved symbols fail at dlopen, where it is
// skipped, instead of in the middle of the call. Each successful dlopen is paired with
// CallPluginFreeDll.
void TDC_Plugin::NotifyRestorBackup() {
  auto q = FSession.Connection().CreateQuery();
  q->SQL().Add("select * from acc_plugin order by pl_id");
  q->Open();
  for (q->First(); !q->Eof(); q->Next()) {
    const std::string path = PluginPath(q->FieldByName("pl_name").AsString());
    void* lib = path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) continue;
    Call(lib, "AfterRestoreBackup", Args(GetInitString()));
    CallPluginFreeDll(lib);
  }
}

// The library receives two arguments, the list and the init string. No answer or an empty text
// leaves strs alone, but any other text replaces it: "[]" or something that is no array empties
// the list.
void TDC_Plugin::SyncStrings(int libindex, const char* name, std::vector<std::string>& strs) {
  const auto answer = CallSlot(
      libindex, name, bj::serialize(bj::array{plugin_json::FromStrings(strs), bj::string(GetInitString())}));
  if (answer && !answer->empty()) strs = plugin_json::ToStrings(plugin_json::Parse(*answer));
}

void TDC_Plugin::ExportSyncTstring(int libindex, std::vector<std::string>& strs) {
  SyncStrings(libindex, "ExportSyncTstring", strs);
}

void TDC_Plugin::ImportSyncTstring(int libindex, std::vector<std::string>& strs) {
  SyncStrings(libindex, "ImportSyncTstring", strs);
}

void TDC_Plugin::SetSyncResult(int libindex, bool AVal) { CallSlot(libindex, "SetSyncResult", Args(AVal)); }

}  // namespace quenda
