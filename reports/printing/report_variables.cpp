/*
 * Fills the tree of report variables from the session, one group after another, and supplies the
 * translated titles used here and by the data providers. Groups work through a current parent kept
 * in the variables object: AddParentVar opens a group, AddVar adds to it and UpParent leaves it,
 * so the calls must stay in this order. Values are read from the session during the call, so a
 * later change there needs a new build.
 */
#include "common/platform/computer_info.h"
#include "core/json/rep_variables.h"
#include "core/lang/languages.h"
#include "core/types/term_text.h"
#include "helpers/branch/branch.h"
#include "helpers/company/company.h"
#include "reports/printing/report_data.h"
#include "session/base/session.h"
#include "session/base/user.h"

namespace quenda {

std::string SessionTerm(Tu_session& session, int term) {
  if (const TBC_Languages* lang = session.Languages()) return lang->TranslateLang(term);
  return TermText(term);
}

void BuildRepVariables(Tu_session& session, TMarluxRepVariables& v) {
  auto group = [&](const char* name, int term) { v.AddParentVar(name, SessionTerm(session, term)); };
  auto add = [&](const char* name, int term, const std::string& value) {
    v.AddVar(name, SessionTerm(session, term), value, dsNone, 0, taRightJustify);
  };

  group("File", 2475);
  add("ServerName", 1235, session.ServerService());
  v.UpParent();

  group("Pc", 1394);
  add("PcName", 1403, session.ComputerInfo().ComputerName());
  v.UpParent();

  // May be null; firm then adds the same variables with empty values, so the company group has the
  // same names with or without a company.
  const TBC_company* company = session.company();
  auto firm = [&](const char* name, int term, std::string TBC_company::*field) {
    add(name, term, company ? company->*field : std::string());
  };
  group("FirmaINfo", 1636);
  firm("FirmaName", 629, &TBC_company::Comp_Name);
  firm("FirmaOwner", 1637, &TBC_company::Comp_Owner);
  firm("FirmaWork", 1638, &TBC_company::Comp_Work);
  firm("FirmaTel1", 619, &TBC_company::Comp_Tel1);
  firm("FirmaTel2", 620, &TBC_company::Comp_Tel2);
  firm("FirmaMob", 536, &TBC_company::Com_Mob);
  firm("FirmaFax", 621, &TBC_company::Comp_Fax);
  firm("FirmaBox", 878, &TBC_company::Comp_Box);
  firm("FirmaEmail", 879, &TBC_company::Comp_Email);
  firm("FirmaWebSite", 622, &TBC_company::Comp_WebSite);
  firm("FirmaTaxId", 9398, &TBC_company::comp_TaxId);
  firm("FirmaAddress", 239, &TBC_company::Comp_Add);
  firm("FirmaCommercial", 880, &TBC_company::comp_cr);
  firm("FirmaManuFacture", 881, &TBC_company::comp_ir);
  v.UpParent();

  // Unlike the company group, this one is left out entirely when there is no branch or branches
  // are not in use, so its names may be missing from the tree.
  if (const TBC_branch* b = session.Branch(); b && b->IsThereBranches()) {
    group("Branch", 61);
    add("BranchName", 2307, b->br_name);
    add("BranchNote", 105, b->br_note);
    v.UpParent();
  }

  // The last group stays the current parent.
  const TBC_user& u = session.user();
  group("UserINfo", 2267);
  add("UserName", 60, u.Name);
  add("UserType", 1258, u.User_Type);
  add("UserPhone", 240, u.Phone);
  add("UserMobile", 536, u.Mobile);
  add("UserAddress", 239, u.Address);
}

}  // namespace quenda
