// Saved report definitions (table tbl_rtd): one user's named copy of a report's filled parameter
// form. TDC_RTD loads, saves and deletes a definition of the session's user; TBC_RTD runs it to
// its single result and converts its parameters between the stored form and the compact lists
// the web front end edits; the lists hold a user's definitions.
//
// What callers may rely on:
// - Every operation works on the definitions of the session's user only: loading another
//   user's definition finds nothing, and saving or deleting one is refused. Names are unique
//   per user.
// - Sharing by uuid names the owner's user id only; no name or password digest leaves it.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace quenda {

class TQuery;
class Tu_session;

class TDC_RTD {
 public:
  explicit TDC_RTD(Tu_session& usersession) : FUsersession(&usersession) {}
  virtual ~TDC_RTD() = default;

  int RTD_ID = 0;
  int RTD_UserId = 0;
  std::string RTD_Name;
  int RTD_Type = 0;  // the report id
  std::string RTD_Params;
  std::string RTD_UUID;
  bool RTD_Autorefresh = false;
  std::string RTD_EXTRA;

  void Clear();
  void loadrecord(int id);
  void loadrecordbyguide(const std::string& uuid);
  void LoadLastElement();
  // Inserts (RTD_ID 0) or updates; raises EAccountException 1293 without a name, 1292 for a name
  // the user already gives another definition, 1290 for another user's definition.
  void saverecord();
  // Raises EAccountException 1290 when nothing is loaded.
  void deleterecord();
  static void deletertd(Tu_session& usersession, int rtdid);
  // The owner's user id and login name of the definition with that uuid; 0 and empty when there
  // is none. The owner's password is not handed out: it never leaves the user table, and the id
  // is what a caller needs to run the definition as its owner.
  static int GetRtdOwnerUserInfo(Tu_session& session, const std::string& RTDGuide, std::string& username);
  std::string RtdTypeName() const;

 protected:
  Tu_session& Session() const { return *FUsersession; }
  int UserId() const;

 private:
  Tu_session* FUsersession;
};

class TBC_RTD : public TDC_RTD {
 public:
  using TDC_RTD::TDC_RTD;

  // Loads by id or by uuid; EAccountException 1290 (term 6388) when nothing was found.
  void LoadRTD(int id);
  void LoadRTD(const std::string& guide);

  // The single result of the definition's report; EAccountException 1291 when nothing is loaded.
  virtual std::string ExecuteRtd();
  // The report's saved-report parameters with their values, "[{'prop':..,'value':..},...]".
  std::string RTD_Extraxted_properties();
  // Writes such values back into RTD_Params from a JSON array of {"prop", "value"}.
  void SetRTD_Extraxted_properties(const std::string& Value);

  // The stored form as the compact list {"controls":[{type, name, val, extraval, enabled}]}.
  static std::string ConvertToJSParams(Tu_session& session, int repid, const std::string& params);
  // The compact list back into the report's form with values.
  static std::string ConvertFromJSParams(Tu_session& session, int repid, const std::string& params);
};

class tdc_rtdlist {
 public:
  explicit tdc_rtdlist(Tu_session& usersession) : fsession(&usersession) {}
  virtual ~tdc_rtdlist() = default;
  // Opens on qry the ids of the user's definitions, of one report when rtdtype is not 0.
  void loatrtdlist(TQuery& qry, int rtdtype);

 protected:
  Tu_session* fsession;
};

class tbc_rtdlist : public tdc_rtdlist {
 public:
  explicit tbc_rtdlist(Tu_session& usersession);
  void getrtdlist(int rtdtype);
  void Clearlist() { items.clear(); }

  std::vector<std::unique_ptr<TBC_RTD>> items;
};

}  // namespace quenda
