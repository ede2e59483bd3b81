// A plug-in library for the bill rules' tests, built once per application id. DllGetDataJson
// answers the text of $QUENDA_BILL_PLUGIN_REPLY as its reply; DllGetDataVar asks the caller's
// "savemode" and answers the value of $QUENDA_BILL_PLUGIN_VALUE (JSON); AskHost asks the host for
// $QUENDA_BILL_PLUGIN_ASK with "bill_id" $QUENDA_BILL_PLUGIN_BILL. Every call is appended to
// $QUENDA_BILL_PLUGIN_LOG as "<library> <export> <arguments> [savemode]", the host's answers as
// "<library> HostAnswered <answer>".
#include <cstdio>
#include <cstdlib>
#include <string>

#include "admin/extensions/plugin_abi.h"

namespace {

std::string answer;

void Log(const char* name, const std::string& args) {
  if (const char* path = std::getenv("QUENDA_BILL_PLUGIN_LOG")) {
    if (FILE* f = std::fopen(path, "a")) {
      std::fprintf(f, "%s %s %s\n", BILL_PLUGIN_NAME, name, args.c_str());
      std::fclose(f);
    }
  }
}

const char* Answer(std::string text) {
  answer = std::move(text);
  return answer.c_str();
}

std::string Env(const char* name, const char* def) {
  const char* v = std::getenv(name);
  return v ? v : def;
}

// A JSON string literal of a text.
std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

#define EXPORT extern "C" __attribute__((visibility("default"))) const char*

EXPORT initConnection(const char* args, const QuendaHost*) {
  Log("initConnection", args);
  return Answer("{\"appid\":" + std::to_string(BILL_PLUGIN_APPID) + "}");
}

EXPORT FreeDll(const char* args, const QuendaHost*) {
  Log("FreeDll", args);
  return nullptr;
}

EXPORT DllGetDataJson(const char* args, const QuendaHost*) {
  Log("DllGetDataJson", args);
  return Answer("{\"result\":0,\"value\":" + Quoted(Env("QUENDA_BILL_PLUGIN_REPLY", "")) + "}");
}

EXPORT DllGetDataVar(const char* args, const QuendaHost* host) {
  std::string mode = "-";
  if (host && host->get_value) {
    const char* v = host->get_value(host->value_context, "savemode", 0, "0");
    if (v) mode = v;
  }
  Log("DllGetDataVar", std::string(args) + " savemode=" + mode);
  return Answer("{\"result\":0,\"value\":" + Env("QUENDA_BILL_PLUGIN_VALUE", "true") + "}");
}

EXPORT AskHost(const char*, const QuendaHost* host) {
  auto values = [](void*, const char* name, int, const char* def) -> const char* {
    static std::string bill;
    bill = Env("QUENDA_BILL_PLUGIN_BILL", "0");
    return std::string(name) == "bill_id" ? bill.c_str() : def;
  };
  Log("HostAnswered", host->GetDataVar(host->context, Env("QUENDA_BILL_PLUGIN_ASK", "").c_str(), values, nullptr));
  return nullptr;
}
