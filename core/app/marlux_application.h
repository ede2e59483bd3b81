// The host-application object: what the suite lends to plug-in libraries and the report
// library. It carries the session's language, computer and company facts and a set of
// callbacks (translation, number and date conversion, options, data variables) that the
// session binds to its own objects. Every conversion falls back to a plain standard one while
// its callback is unset, so a plug-in can call it at any time.
//
// TMarluxAccApplication is the session's object (`AccApp`); one process-wide pointer tells
// other code whether a host application is present (IsAccAppAssigned).
#pragma once

#include <functional>
#include <string>

#include "common/datetime.h"
#include "common/variant.h"
#include "core/app/marlux_app_types.h"
#include "core/types/float_type.h"

namespace quenda {

class Tconnection;
class TMarluxApplication;

using TTranslateByString = std::function<std::string(const std::string& text)>;
using TTranslateByTag = std::function<std::string(int tag, bool checkTerms)>;
using TTranslateByStringTag = std::function<std::string(const std::string& tag)>;
using TAccStrToFloat = std::function<double(const std::string& text, double def)>;
using TAccFloatToStr = std::function<std::string(Floattype kind, double value)>;
using TAccStrToInt = std::function<int64_t(const std::string& text, int64_t def)>;
using TAccRoundFloat = std::function<double(double value, Floattype kind)>;
using TAccDateToStr = std::function<std::string(TDateTime date)>;
using TAccStrToDate = std::function<TDateTime(const std::string& text, TDateTime def)>;
// Options of the company, or of the session's branch with BranchOption.
using TAccSaveOption = std::function<void(const std::string& name, const std::string& value, bool BranchOption)>;
using TAccGetOption =
    std::function<std::string(const std::string& name, const std::string& def, bool BranchOption)>;
using TAccGetDataVar = std::function<Variant(const std::string& name, const std::string& params)>;

// Identifies an application (the suite or a plug-in) to the plug-in host and the privileges.
struct TSenderApplication {
  TMarluxApplication* OrginApplication = nullptr;
  intptr_t AppHandle = 0;
  std::string AppName;
  int AppId = 0;       // the application id of its privileges
  int AppNameID = 0;   // the term of its name
  std::string PermissionTable;
  // The same application: what the library said of itself, whatever objects carry it.
  bool operator==(const TSenderApplication& o) const {
    return AppId == o.AppId && AppName == o.AppName && AppNameID == o.AppNameID && PermissionTable == o.PermissionTable;
  }
};

struct TMarluxProgramOptions {
  bool PrintCompanyInfo = true;
  std::string BackupPwd;  // a secret: never logged or shown
  bool HijriDate = false;
  std::string DateFormat;
};

struct TMarluxUserInfo {
  int UserID = 0;
  int UserTemplateId = 0;
  std::string UserName;
  std::string password;  // the stored digest, never the clear password
  int PermLevel = 0;
  bool IsAdmin = false;
};

struct TMarluxCompanyInfo {
  int ID = 0;
  std::string DataBaseName, Name, Work, Owner, Tel1, Tel2, MOb, Fax, Box, Email, WebSite, Address, Cr, Ir;
  bool IsAlternateDB = false;
  int CompType = 0;
  std::string Brname;
};

class TMarluxApplication {
 public:
  TMarluxApplication() = default;
  virtual ~TMarluxApplication() = default;
  TMarluxApplication(const TMarluxApplication&) = delete;
  TMarluxApplication& operator=(const TMarluxApplication&) = delete;

  TTranslateByString FTranslateByString;
  TTranslateByTag FTTranslateByTag;
  TTranslateByStringTag FTTranslateByStringTag;
  TAccStrToFloat FAccStrToFloat;
  TAccFloatToStr FAccFloatToStr;
  TAccStrToInt FAccStrToInt;
  TAccRoundFloat FAccRoundFloat;
  TAccDateToStr FAccDateToStr;
  TAccStrToDate FAccStrToDate;
  TPrintToServer FPrintToServer;
  TGetServerPrinters FGetServerPrinters;
  TGetPicStream FGetPicStream;
  TRemoteServerRequest FRemoteServerRequest;

  std::string ComputerIniFile;
  std::string TempDir;
  std::string ComputerName;
  int Lang_Id = 0;
  bool RTL_Layout = false;
  TMarluxProgramOptions ProgramOptions;

  // Without a translator: the text itself, or "[term <tag>]" for a tag.
  std::string TranslateByString(const std::string& text) const;
  std::string TranslateByTag(int tag, bool checkTerms = true) const;
  std::string TranslateByStringTag(const std::string& tag) const;
  // Without callbacks: "." decimals, digits as the shortest exact text, ISO dates.
  double StrToFloat(const std::string& text, double def = 0) const;
  std::string FloatToStr(Floattype kind, double value) const;
  int64_t StrToInt(const std::string& text, int64_t def = 0) const;
  double RoundFloat(double value, Floattype kind) const;
  std::string DateToStr(TDateTime date) const;
  TDateTime StrToDate(const std::string& text, TDateTime def = TDateTime()) const;
};

class TMarluxAccApplication : public TMarluxApplication {
 public:
  TAccSaveOption FAccSaveOption;
  TAccGetOption FAccGetOption;
  TAccGetDataVar FAccGetDataVar;

  Tconnection* Connection = nullptr;  // the company connection, borrowed
  TMarluxUserInfo User_Info;
  TMarluxCompanyInfo Company_Info;

  void SaveOption(const std::string& name, const std::string& value, bool BranchOption = false) const;
  std::string GetOption(const std::string& name, const std::string& def = "", bool BranchOption = false) const;
  Variant GetDataVar(const std::string& name, const std::string& params = "") const;
};

// The process's host-application object (borrowed; nullptr when none).
void SetAccApp(TMarluxApplication* app);
TMarluxApplication* AccApp();
bool IsAccAppAssigned();

}  // namespace quenda
