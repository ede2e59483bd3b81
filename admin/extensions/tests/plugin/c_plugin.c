/* A plug-in library written in C and built without unwind tables, as a library of another
 * compiler may be: nothing raised in the host can pass through its frames. Its export
 * "SendRequests" sends the host each line of the file named by $QUENDA_TEST_PLUGIN_REQUESTS as
 * a data request and appends "CPlugin answer <answer>" to $QUENDA_TEST_PLUGIN_LOG for each. */
#define _POSIX_C_SOURCE 200809L
#include <stdio.h>
#include <stdlib.h>

#include "admin/extensions/plugin_abi.h"

#define EXPORT __attribute__((visibility("default"))) const char*

/* The library has no values of its own: the host's default stands for every parameter. */
static const char* Defaults(void* context, const char* name, int type, const char* default_json) {
  (void)context;
  (void)name;
  (void)type;
  return default_json;
}

EXPORT SendRequests(const char* args, const QuendaHost* host) {
  const char* requests = getenv("QUENDA_TEST_PLUGIN_REQUESTS");
  const char* log = getenv("QUENDA_TEST_PLUGIN_LOG");
  FILE* in = requests ? fopen(requests, "r") : NULL;
  FILE* out = log ? fopen(log, "a") : NULL;
  char* line = NULL;
  size_t size = 0;
  ssize_t n;
  (void)args;
  if (in && out && host) {
    while ((n = getline(&line, &size, in)) > 0) {
      if (line[n - 1] == '\n') line[n - 1] = '\0';
      fprintf(out, "CPlugin answer %s\n", host->GetDataVar(host->context, line, Defaults, NULL));
    }
  }
  free(line);
  if (in) fclose(in);
  if (out) fclose(out);
  return NULL;
}
