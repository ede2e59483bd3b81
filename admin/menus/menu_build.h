// What BuildMenus is asked for and what it reads of the session, as plain values, so the
// build has one source of session facts and tests can state them directly.
//
// What callers may rely on:
// - MenuInputsOf(session) reads everything from the session: feature id, user, branch,
//   company, the options the catalogue names, languages, helpers and the company connection.
//   Facts that no library of the session provides yet (the server-service host, whether
//   branch synchronisation is on, the operating system's age) keep the defaults below.
// - A generated row becomes an entry only when Allowed(kind, id) is true; an administrator
//   passes every check. Kinds: 1 bill types, 2 voucher types, 3 points of sale, 4 order
//   types, 5 paper-note types, 7 custom forms, 8 custom reports.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "admin/menus/menu.h"

namespace quenda {

class Tconnection;
class SqlLines;

struct TMenuBuildOptions {
  TMenuTypes AMenuTypes;
  bool AddSeparators = true;
  bool AddShortCuts = true;
  bool ClearSingelFather = false;
  bool ClearNonWeb = false;
  bool ShowUnVisibleItem = false;
  bool LoadCompanmyTempate = true;
  bool LoadUserTemplate = true;
  int32_t TemplateOfUserId = 0;
};

struct TMenuShortCutRecord {
  std::string MenuName;
  std::string ShortCutText;
};

struct TMenuLanguage {
  int lang_id = 0;
  std::string lang_name;
  int ImageIndex = -1;
};

struct TMenuCustomForm {
  int fm_id = 0;
  std::string fm_menuname;   // the stored group name; empty for none
  std::string GroupCaption;  // the group name in the session language
  std::string Display_Name;
};

struct TMenuBuildInputs {
  Tconnection* Connection = nullptr;  // the company connection of the generated lists
  int FeatureId = 0;
  bool IsLocalServerService = false;
  bool IsAdmin = false;
  int UserID = 0;
  int per_level = 3;
  bool Privilege516 = false;
  int br_id = 0;
  bool PtpEnabled = false;
  bool comp_RepDb = false;
  bool ThereUpdate = false;
  bool OldWindows = false;  // no Windows before major version 6 runs this program
  int Cur_Pospos = 0;
  std::string ProgramFolder;  // external tools named without a folder are looked for here

  std::set<std::string> OptionsSet;                // Boolean options that are on
  std::map<std::string, std::string> OptionTexts;  // text options the conditions read
  std::vector<TMenuShortCutRecord> MenusShortCuts;
  std::vector<TMenuLanguage> Languages;
  std::vector<TMenuCustomForm> CustomForms;
  std::shared_ptr<const TDC_MenuItems> PluginMenu;  // the plug-in host's menus, copied after N_Insur

  std::function<std::string(int term)> TranslateLang;
  std::function<std::string(const std::string& code)> FinalAccountName;
  std::function<bool(int kind, int id)> Allowed;
  // Adds the language-dependent column (arabic, latin, alias) as one line.
  std::function<void(const std::string&, const std::string&, const std::string&, SqlLines&)> LangColumn;
  // Adds the allowed-type condition of a generated list ("voucher", "papernote", "bill",
  // "pos", "order") or the branch condition ("custpay", "custrep").
  std::function<void(const std::string& list, SqlLines&)> ListCondition;
  // Run before the bill types are read (refreshes the continuous-inventory option).
  std::function<void()> BeforeBillTypes;
  // Told whether any bill type reserves stock, each time the bill types are read.
  std::function<void(bool)> SetUseResSotck;
};

TMenuBuildInputs MenuInputsOf(Tu_session& session);

// The visible top-level custom forms of the company, from the library that owns them; none
// until one registers.
using TCustomFormSource = std::vector<TMenuCustomForm> (*)(Tu_session& session);
void SetCustomFormSource(TCustomFormSource source);

}  // namespace quenda
