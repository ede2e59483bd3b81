// What a build reads of the session, gathered in one place.
#include "admin/menus/menu_session.h"

#include "common/platform/data_folder.h"
#include "core/db/sql_lines.h"
#include "core/lang/languages.h"
#include "core/lang/languages_list.h"
#include "core/db/connection.h"
#include "helpers/branch/branch.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/company/company.h"
#include "helpers/functions/functions.h"
#include "session/base/ini_option.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/session_parts.h"
#include "session/base/user.h"
#include "admin/extensions/plugin.h"
#include "admin/extensions/ptp_launcher.h"
#include "admin/menus/command_catalogue.h"
#include "admin/menus/menu.h"
#include "admin/menus/menu_build.h"
#include "admin/menus/menu_tree_p.h"

namespace quenda {

namespace {

// Set by SetCustomFormSource; while it is null, MenuInputsOf leaves CustomForms empty.
TCustomFormSource custom_form_source = nullptr;

// First of the login's steps: the tree of the user before is gone, so whatever builds the
// tree next builds it for this user.
constexpr int kMenuLoginStep = 0;

// Only empties the tree and builds nothing; a session without a Menu part is left as it is.
void ClearMenuAtLogin(Tu_session& session, int) {
  if (TBC_MenuItems* menu = session.Menu()) menu->Clear();
}

// The first matching test decides; -1, the default of TMenuLanguage, stands for a language without
// an image.
int LanguageImage(const TDC_Languages& l) {
  if (l.IsArabicLang()) return 139;
  if (l.IsEnglishLang()) return 140;
  if (l.IsDeutschLang()) return 156;
  if (l.IsFrancLang()) return 157;
  if (l.IsTurkiLang()) return 158;
  if (l.IsKurdishLang()) return 335;
  return -1;
}

// Reads only the options the catalogue names, so a condition on a new option needs that option in
// CatalogueOptions first.
void CollectOptions(Tu_session& session, TMenuBuildInputs& in) {
  TBC_Options& o = session.Options();
  // Only the exact text 1 counts as on; an unset option reads as empty and stays out of the set.
  for (const std::string& key : CatalogueOptions().Flags)
    if (o.GetOption(key, "") == "1") in.OptionsSet.insert(key);
  for (const std::string& key : CatalogueOptions().Texts) in.OptionTexts[key] = o.GetOption(key, "");
  // Comes after the loop so that it replaces whatever the loop stored under the same key.
  in.OptionTexts["Pocket_GpsGuid"] = o.Pocket_GpsGuid;  // a login option, not a company one
  in.Cur_Pospos = o.Cur_Pospos;
  for (const TMenusShortCuts& r : o.MenusShortCuts) in.MenusShortCuts.push_back({r.MenuName, r.ShortCutText});
}

void CollectLanguages(Tu_session& session, TMenuBuildInputs& in) {
  const TBC_LanguagesList* list = session.LanguagesList();
  if (!list) return;
  for (int i = 0; i < list->Count(); ++i) {
    const TBC_Languages* l = list->GetItem(i);
    in.Languages.push_back({l->lang_id, l->lang_name, LanguageImage(*l)});
  }
}

// The allowed document types of the branch and user, or the branch condition, of a list.
void AddListCondition(Tu_session& session, const std::string& list, SqlLines& sql) {
  // The helpers append to the caller's open where clause. If the session has no Functions or no
  // Branch, the lists that depend on it stay unrestricted by it.
  if (TBc_Functions* f = session.Functions()) {
    if (list == "voucher") f->AddBranshBn(&sql);
    if (list == "papernote") f->AddBranshPn(&sql, "paper_notetype.pnt_id");
    if (list == "bill") f->AddBranshBill(&sql);
    if (list == "pos") f->AddBranshPos(&sql, false);
    if (list == "order") f->AddBranshOrder(&sql);
  }
  if (TBC_branch* b = session.Branch()) {
    // Payments with branch_id 0 belong to no single branch and are let through beside those of the
    // session's branch.
    if (list == "custpay")
      b->addbranchConditionToSql("tbl_custom_payments.branch_id", &sql, "or tbl_custom_payments.branch_id=0", "and");
    if (list == "custrep") b->adbranchConditionForCardToSql("rep_brid", &sql, "");
  }
}

// Codes other than 01, 02 and 03 fall through to the balance sheet; without the account helper the
// name is empty.
std::string FinalAccountName(Tu_session& session, const std::string& code) {
  const TBc_AccFunctions* a = session.AccFunctions();
  if (!a) return "";
  if (code == "03") return a->EmployeementName();
  if (code == "02") return a->MotagaraName();
  if (code == "01") return a->WingAndLostName();
  return a->BalanceSheetName();
}

// Copies the host's menus depth first. Each entry receives its parent when it is made and its
// children through its own Items list; fields not set here keep what NewMenuEntry gives them.
void AddPluginEntries(const std::vector<TPluginMenuEntry>& from, TDC_MenuItems& to, TDC_Menu* parent,
                      Tu_session* session) {
  for (const TPluginMenuEntry& e : from) {
    TDC_Menu* m = NewMenuEntry(session, parent);
    m->Name = e.Name;
    m->Caption = e.Caption;
    m->StrParam = e.StrParam;
    m->MenuId = e.MenuId;
    m->IntParam = e.IntParam;
    to.Add(m);
    AddPluginEntries(e.Items, m->Items(), m, session);
  }
}

// The plug-in host's menus as entries of the command tree.
std::shared_ptr<const TDC_MenuItems> PluginMenuOf(Tu_session& session, const TBC_Plugin& plugins) {
  // Makes a new tree on each call, so the builder reads a copy that later changes to DLLMenu do
  // not touch.
  auto menu = std::make_shared<TDC_MenuItems>(&session);
  AddPluginEntries(plugins.DLLMenu, *menu, nullptr, &session);
  return menu;
}

}  // namespace

void SetCustomFormSource(TCustomFormSource source) { custom_form_source = source; }

// The plain values are a snapshot taken now, but the functions set further down keep a pointer to
// the session and read it when called. The inputs must therefore not outlive the session, whose
// connection they also borrow.
TMenuBuildInputs MenuInputsOf(Tu_session& session) {
  TMenuBuildInputs in;
  in.Connection = &session.Connection();
  in.FeatureId = session.FeatureId();
  in.IsLocalServerService = session.IsLocalServerService();
  in.IsAdmin = session.user().IsAdmin();
  in.UserID = session.user().UserID;
  in.per_level = session.user().per_level;
  in.Privilege516 = session.user().Check_privileges(516, false, 0);
  in.ThereUpdate = session.ini_option().ThereUpdate();
  // A helper the session lacks leaves the default in place: br_id 0 here, and false for comp_RepDb
  // and PtpEnabled below.
  if (TBC_branch* b = session.Branch()) in.br_id = b->br_id;
  if (TBC_company* c = session.company()) in.comp_RepDb = c->comp_RepDb;
  if (const TBc_Ptp* p = session.Ptp()) in.PtpEnabled = p->PtpEnabled;
  in.ProgramFolder = GetProgramDir();
  CollectOptions(session, in);
  CollectLanguages(session, in);
  if (TBC_Plugin* p = session.Plugins()) in.PluginMenu = PluginMenuOf(session, *p);
  if (custom_form_source) in.CustomForms = custom_form_source(session);
  Tu_session* s = &session;
  // CheckUseContinousInvCost is put off until AddBillTypes runs, so gathering the inputs does not
  // itself refresh the option.
  in.BeforeBillTypes = [s] { s->Options().CheckUseContinousInvCost(); };
  // Writes back to the session: AddBillTypes passes false first, then true for each reserving type
  // it reads.
  in.SetUseResSotck = [s](bool on) { s->Options().UseResSotck = on; };
  in.TranslateLang = [s](int term) {
    // Without a language library the caption shows the number, such as #2017 for term 2017, so the
    // entry can still be identified.
    return s->Languages() ? s->Languages()->TranslateLang(term) : "#" + std::to_string(term);
  };
  in.Allowed = [s](int kind, int id) { return s->user().Check_user_privileges_spec(kind, id, 1); };
  in.LangColumn = [s](const std::string& ar, const std::string& la, const std::string& alias, SqlLines& sql) {
    // The same fallback as in TMenuBuilder::LangColumn, needed here because this function is set
    // even when the session has no Languages.
    if (s->Languages())
      s->Languages()->addFieldnametoSql(ar, la, alias, sql);
    else
      sql.Add("," + ar + " as " + alias);
  };
  in.ListCondition = [s](const std::string& list, SqlLines& sql) { AddListCondition(*s, list, sql); };
  in.FinalAccountName = [s](const std::string& code) { return FinalAccountName(*s, code); };
  return in;
}

// The login step reaches the tree through session.Menu(), which is the part registered on the line
// before it.
void RegisterMenuSessionPart() {
  RegisterSessionPart<TBC_MenuItems>();
  Tu_session::RegisterLoginStep(kMenuLoginStep, &ClearMenuAtLogin);
}

}  // namespace quenda
