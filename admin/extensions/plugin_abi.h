/* The C interface between the plug-in host and a plug-in library. Plain C so that a library
 * built by any compiler can be loaded.
 *
 * Every export of a library has the type QuendaPluginExport and carries the name the host asks
 * for ("initConnection", "DllGetDataJson", a procedure of a menu entry, ...). The host passes
 * the export's arguments as a JSON array text, in the order of the host's call, and the host
 * interface below. The export answers a JSON text that stays valid until the library's next
 * export call, or NULL for "no result". Application objects travel as {"appid": n} with the
 * optional "appname", "appnameid" and "permissiontable" (the company table of the
 * application's privileges, when it has its own); string lists as arrays of texts; a
 * TCallResult with its value as {"result": n, "value": v}. Controls and forms of the host
 * travel as texts. "SetDynamicTables" receives the session's table catalogue as one object
 * {"Tables": [...], "Name": ..., "Caption": ...}; "SetControlParent" receives the class name,
 * the control and the parent form, and may answer the control that takes the given one's place.
 *
 * The host's functions below never raise through the library's frames, whatever the library
 * sends: a request that fails (a malformed text, a refused value, a database error) is
 * answered {"result": 3, "value": null, "message": "..."} with a short message.
 */
#ifndef QUENDA_PLUGIN_ABI_H
#define QUENDA_PLUGIN_ABI_H

#ifdef __cplusplus
extern "C" {
#endif

/* A parameter callback (TOnGetValue): the value named value_name, or default_json when the
 * owner has none; a JSON value text valid until the next call. value_type is TValueType. */
typedef const char* (*QuendaGetValue)(void* value_context, const char* value_name, int value_type,
                                      const char* default_json);

typedef struct QuendaHost {
  void* context;
  /* A host data request (AccGetDataVar): a procedure name or JSON text; the host asks the
   * library's parameters through get_value. Answers {"result": n, "value": v}. */
  const char* (*GetDataVar)(void* context, const char* procedure_name, QuendaGetValue get_value,
                            void* value_context);
  /* During "DllGetDataVar" only: the caller's parameter callback, else NULL. */
  QuendaGetValue get_value;
  void* value_context;
} QuendaHost;

typedef const char* (*QuendaPluginExport)(const char* args_json, const QuendaHost* host);

#ifdef __cplusplus
}
#endif

#endif
