// A plug-in library for the host's tests. Built several times with a different application id,
// caption and set of exports (TEST_PLUGIN_FULL). Every call is appended to the file named by
// $QUENDA_TEST_PLUGIN_LOG as "<library> <export> <arguments>", so tests see what the host did.
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "admin/extensions/plugin_abi.h"

namespace {

std::string answer;

const char* Log(const char* name, const char* args) {
  if (const char* path = std::getenv("QUENDA_TEST_PLUGIN_LOG")) {
    if (FILE* f = std::fopen(path, "a")) {
      std::fprintf(f, "%s %s %s\n", TEST_PLUGIN_NAME, name, args);
      std::fclose(f);
    }
  }
  return nullptr;
}

const char* Answer(std::string text) {
  answer = std::move(text);
  return answer.c_str();
}

const std::string kAppId = std::to_string(TEST_PLUGIN_APPID);
// Each library names "<library>_privileges" as its privilege table; tests create it when wanted.
const std::string kApplication =
    "{\"appid\":" + kAppId + ",\"permissiontable\":\"" TEST_PLUGIN_NAME "_privileges\"}";

}  // namespace

#define EXPORT extern "C" __attribute__((visibility("default"))) const char*

EXPORT initConnection(const char* args, const QuendaHost*) {
  Log("initConnection", args);
  return Answer(kApplication);
}

EXPORT GetLibraryModules(const char* args, const QuendaHost*) {
  Log("GetLibraryModules", args);
  return Answer("[{\"appid\":" + kAppId + ",\"caption\":\"" TEST_PLUGIN_NAME " module\",\"info\":\"\"}]");
}

EXPORT FreeDll(const char* args, const QuendaHost*) { return Log("FreeDll", args); }
EXPORT AfterRestoreBackup(const char* args, const QuendaHost*) { return Log("AfterRestoreBackup", args); }

EXPORT DllGetDataJson(const char* args, const QuendaHost*) {
  Log("DllGetDataJson", args);
  if (std::string(args).find("getserverinfotblist") != std::string::npos) {
    // TEST_PLUGIN_TABLES "a,b" answers the array text ["a","b"] as a JSON string.
    std::string list = "[", tables = TEST_PLUGIN_TABLES;
    for (size_t start = 0; start <= tables.size();) {
      const size_t end = std::min(tables.find(',', start), tables.size());
      list += (start ? "," : "") + std::string("\\\"") + tables.substr(start, end - start) + "\\\"";
      start = end + 1;
    }
    return Answer("{\"result\":0,\"value\":\"" + list + "]\"}");
  }
  return Answer("{\"result\":1}");
}

#ifdef TEST_PLUGIN_FULL

EXPORT initDll(const char* args, const QuendaHost*) {
  Log("initDll", args);
  return Answer(kApplication);
}

EXPORT DestroyDll(const char* args, const QuendaHost*) { return Log("DestroyDll", args); }

EXPORT HaveSync(const char* args, const QuendaHost*) {
  Log("HaveSync", args);
  return Answer("{\"result\":true,\"mustsync\":true}");
}

// Asks the caller's parameter "x" and answers twice its value.
EXPORT DllGetDataVar(const char* args, const QuendaHost* host) {
  Log("DllGetDataVar", args);
  const char* x = host && host->get_value ? host->get_value(host->value_context, "x", 0, "5") : "0";
  return Answer("{\"result\":0,\"value\":" + std::to_string(2 * std::atoi(x)) + "}");
}

// Asks the host for the procedure named in its arguments after "ask:" (up to "|"), giving
// "brid" 9 when asked, and logs the host's answer.
EXPORT AskHost(const char* args, const QuendaHost* host) {
  Log("AskHost", args);
  const std::string a = args;
  const size_t from = a.find("ask:") + 4;
  std::string procedure;  // the JSON-escaped text taken back
  for (size_t i = from; i < a.size() && a[i] != '|'; ++i) procedure += a[i] == '\\' ? a[++i] : a[i];
  auto values = [](void*, const char* name, int, const char* def) -> const char* {
    Log("ValueAsked", name);
    return std::string(name) == "brid" ? "9" : def;
  };
  return Log("HostAnswered", host->GetDataVar(host->context, procedure.c_str(), values, nullptr));
}

EXPORT GetProceduresList(const char* args, const QuendaHost*) {
  Log("GetProceduresList", args);
  return Answer(
      "[\"Open;;[Open]\",\"X;;[<]\",\"Sub1;;[Sub one@1403]\",\"Sub2;;[Sub two]\",\"X;;[>]\",\"Blank;;[  ]\","
      "\"Last;;[Last]\"]");
}

EXPORT GetPOSProceduresList(const char* args, const QuendaHost*) {
  Log("GetPOSProceduresList", args);
  return Answer("[\"Pay;;[Pay points@7]\"]");
}

EXPORT GetPOSPrintVariables(const char* args, const QuendaHost*) {
  Log("GetPOSPrintVariables", args);
  return Answer("[\"points_balance\"]");
}

EXPORT SetDynamicTables(const char* args, const QuendaHost*) { return Log("SetDynamicTables", args); }

// Takes the host's control and answers the one it puts in its place.
EXPORT SetControlParent(const char* args, const QuendaHost*) {
  Log("SetControlParent", args);
  return Answer("\"" TEST_PLUGIN_NAME " panel\"");
}

EXPORT Open(const char* args, const QuendaHost*) { return Log("Open", args); }
EXPORT SetDllStyle(const char* args, const QuendaHost*) { return Log("SetDllStyle", args); }
EXPORT CheckDataForRout(const char* args, const QuendaHost*) {
  Log("CheckDataForRout", args);
  return Answer("false");
}

#endif
