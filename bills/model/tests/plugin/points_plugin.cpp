// A client-points plug-in for the bill model's tests. It appends the arguments of every
// "DllGetDataJson" call to the file named by $QUENDA_TEST_PLUGIN_LOG, finds every client as
// "Sara" with an empty last name and 120 points worth 30, and refuses the edit of a bill whose
// uuid is "locked".
#include <cstdio>
#include <cstdlib>
#include <string>

#include "admin/extensions/plugin_abi.h"

namespace {

std::string answer;

const char* Answer(std::string text) {
  answer = std::move(text);
  return answer.c_str();
}

}  // namespace

#define EXPORT extern "C" __attribute__((visibility("default"))) const char*

EXPORT initConnection(const char*, const QuendaHost*) { return Answer("{\"appid\":58}"); }

EXPORT GetLibraryModules(const char*, const QuendaHost*) {
  return Answer("[{\"appid\":58,\"caption\":\"points\",\"info\":\"\"}]");
}

EXPORT FreeDll(const char*, const QuendaHost*) { return nullptr; }

EXPORT DllGetDataJson(const char* args, const QuendaHost*) {
  if (const char* path = std::getenv("QUENDA_TEST_PLUGIN_LOG")) {
    if (FILE* f = std::fopen(path, "a")) {
      std::fprintf(f, "%s\n", args);
      std::fclose(f);
    }
  }
  const std::string text(args);
  if (text.find("findorcreateclient") != std::string::npos)
    return Answer(
        "{\"result\":0,\"value\":\"{\\\"firstname\\\":\\\"Sara\\\",\\\"lastname\\\":\\\"\\\",\\\"phonenumber\\\":"
        "\\\"555\\\",\\\"pointsvalue\\\":30,\\\"points\\\":120,\\\"clientcardno\\\":\\\"C-7\\\"}\"}");
  if (text.find("checkbilledit") != std::string::npos) {
    const bool locked = text.find("locked") != std::string::npos;
    return Answer(std::string("{\"result\":0,\"value\":\"{\\\"result\\\":") + (locked ? "false" : "true") +
                  ",\\\"msg\\\":\\\"closed by points\\\"}\"}");
  }
  return Answer("{\"result\":1}");
}
