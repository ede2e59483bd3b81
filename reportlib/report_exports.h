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

/* ---- The exports the business layer's report bridge binds (all optional) --------------------
 * The bridge hands itself as `host` with every callback; the library passes it back unchanged.
 * Lists, grids, variables and tables cross as JSON text. */

/* Prints a report stream on a print server: the stream, the server's computer name and IP. */
typedef void (*QuendaPrintToServerFunc)(void* host, const char* stream, size_t length, const char* server_name,
                                        const char* server_ip);
/* The print servers' printers as [{"ServerName":..,"ServerIP":..,"PrinterJSON":..}]. */
typedef void (*QuendaGetServerPrintersFunc)(void* host, QuendaTextSink sink, void* context);
/* Tells the host that the library cleared its cache. */
typedef void (*QuendaClearCacheFunc)(void* host);
/* An amount in words: value, add the currency name, fraction in words. */
typedef void (*QuendaTafkitFunc)(void* host, double value, int add_currency, int fraction_words, QuendaTextSink sink,
                                 void* context);
/* The picture of a field in a grid row, as image file bytes (the sink is not called for none). */
typedef void (*QuendaPictureFunc)(void* host, const char* field, int row, QuendaTextSink sink, void* context);
/* An element of a data provider: values as a JSON array of texts; the answer is the element's
 * SQL (sql set) or its value as text. */
typedef void (*QuendaElementFunc)(void* host, const char* provider, const char* element, const char* values_json,
                                  int sql, QuendaTextSink sink, void* context);

typedef void (*InitDllFunc)(void* host_application, void* application);
typedef void (*InitReportFunc)(const char* variables_json, const char* print_title, const char* print_web,
                               int language_id, QuendaPrintToServerFunc print_to_server,
                               QuendaGetServerPrintersFunc get_server_printers, int reserved,
                               QuendaClearCacheFunc clear_cache, void* host);

/* One print, preview, design or export: the arguments of the bridge's print in their order. */
typedef struct QuendaReportJob {
  int design_mode, preview_report, print_report, allow_default;
  /* [{"Title","Name","Columns":[{"Name","Title"}],"Rows":[[text...]],"AllowCols":[..],"ExcpetCols":[..],
   *   "PicFieldsNames":[..],"PicFieldsCaptions":[..]}] */
  const char* grids_json;
  const char* variables_json; /* the print's variables, as the variable tree's JSON array */
  const char* tables_json;    /* [{"TableCaption":..,"TableArray":[[text...]]}] */
  const char* rep_name;
  const char* rep_caption;
  int param1, param2, printer_id;
  const char* printer_name;
  QuendaTafkitFunc tafkit;
  QuendaPictureFunc get_picture;
  int allow_delete, allow_edit, allow_new;
  const char* providers_json; /* [{"Name","Title","Elements":[{"Name","Title","ValuesTitles":[..]}]}] */
  QuendaElementFunc element;
  const char* print_guide;
  const char* email_to;
  const char* email_subject;
  const char* email_body;
  int send_as_html;
  int max_copies_allowed;
  int allow_export_pdf, allow_share, allow_export_others;
  QuendaTextSink bitmap; /* receives a picture of the print when not null */
  void* bitmap_context;
  int bitmap_resolution;
  int only_print_server_printers;
  int template_id;             /* in and out */
  const char* print_job_guid;  /* the job's document name in the spooler */
  int allow_multi_datasource;
  int physical_printer_only;
  int show_progress;
  int halt_on_no_printer;
  const char* main_variables_json;
  const char* export_to_file;
  void* host;
  int right_to_left; /* the session's language reads right to left */
} QuendaReportJob;

/* The number of copies printed (0 for none); job->template_id becomes the template used. */
typedef int (*DoReportFunc)(QuendaReportJob* job);
/* A TPrintJobStatus: 0 pjsOk, 1 pjsInProgress, 2 pjsInQue, 3 pjsDenied, 4 pjsUnknownError,
 * 5 pjsOutOfpaper, 6 pjsOutOfCartidge, 7 pjsPrinterOffLine, 8 pjsCheckPrinter. */
typedef int (*GetPrintJobStatusFunc)(const char* job_guid, const char* printer_name);
typedef int (*GetReportsCountFunc)(const char* rep_name, const char* rep_caption, int param1, int param2);
typedef void (*NoArgumentsFunc)(void); /* EditDefHeader, DoClearCache, FreeDll */
/* Draws the text as a barcode into the image (image file bytes through the sink). */
typedef void (*DrawBarCodeFunc)(const char* text, int two_dimensional, QuendaTextSink image, void* context);
typedef int (*IsImageAcquiringEnabledFunc)(void);
typedef void (*GetImagingDevicesListFunc)(QuendaTextSink sink, void* context);
typedef int (*StartAcquiringImageFunc)(const char* device_name, QuendaTextSink image, void* context);
typedef void* (*ManageReportsFunc)(int report_type, const char* rep_name, const char* form_caption);
typedef int (*GetReportsListFunc)(const char* rep_name, const char* rep_caption, int param1, int param2,
                                  QuendaTextSink list, void* context);
typedef void (*DllRoutDataFunc)(const char* old_database, const char* new_database);

#ifdef __cplusplus
}
#endif
