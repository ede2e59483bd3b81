/* The C interface of the report library (MarluxReport.so), which the agent loads at run time
 * and binds by export name. Text crosses the boundary as UTF-8; text that comes back is handed
 * to a sink that the caller supplies, so that no memory changes hands. No export throws. */
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Receives one text from the library; called at most once per sink and call. */
typedef void (*QuendaTextSink)(void* context, const char* text, size_t length);

typedef struct QuendaReportError {
  char kind[64];      /* the error's kind, e.g. "EReportStreamError" */
  char message[1024]; /* what went wrong, in plain words */
} QuendaReportError;

/* Prints a report stream (see the README for its format). 0 when the job was handed to the
 * spooler; otherwise non-zero and *error filled. */
typedef int (*PrintFromStreamFunc)(const char* stream, size_t length, QuendaReportError* error);

/* The printers as {"PrintersList":[{"Name":...}]}; with physical_only, printer classes are left
 * out. 0 on success. */
typedef int (*GetPrintersListFunc)(int physical_only, QuendaTextSink sink, void* context);

/* A named request with a JSON parameter; the result is a TCallResult: 0 crOk (the sink got the
 * answer), 1 crNotfound (the sink is not called), 2 crNoPermison, 3 crUnknown. */
typedef int (*DllGetDataJsonFunc)(const char* procedure, const char* param, QuendaTextSink sink, void* context);

/* A request from another application; *status becomes a TRemoteServerRequestStatus: 0
 * rsUnKnownRequest, 1 rsSuccess, 2 rsFailed, 3 rsTimeout. */
typedef void (*HandleRemoteServerRequestFunc)(const char* from_app, const char* to_app, const char* request_name,
                                              const char* request_json, int wait, int* status,
                                              QuendaTextSink details, QuendaTextSink response, void* context);

#ifdef __cplusplus
}
#endif
