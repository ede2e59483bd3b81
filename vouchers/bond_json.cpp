// The voucher's own JSON (as clients read it and send it), the description of its entry form
// and list filters, and the voucher list through the report framework.
#include <boost/json.hpp>
#include <cstdio>

#include "common/json_util.h"
#include "common/utf8.h"
#include "core/json/json_helper.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/branch/branch.h"
#include "stock/forms/form_helpers.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/service/stor_functions.h"
#include "vouchers/bond.h"
#include "vouchers/bond_hooks.h"
#include "vouchers/session_access_p.h"

namespace quenda {
namespace {

using vouchers_detail::Term;

constexpr int kListColumnsLevelForCols = 20;

// JSON text with every character outside ASCII written as \uXXXX (UTF-16 units).
std::string AsciiJsonText(const std::string& text) {
  std::string out;
  for (char16_t unit : Utf8ToUtf16(text)) {
    if (unit < 0x80) {
      out += static_cast<char>(unit);
      continue;
    }
    // The escape takes six characters and the closing null, seven of the eight bytes; a 16-bit
    // unit never needs more than four hex digits.
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(unit));
    out += buf;
  }
  return out;
}

}  // namespace

// The part of the client JSON without lines; AsQuendaJson starts with it. Names are looked up
// through the session's helpers at the time of the call, as the voucher holds just the ids.
void TDC_Bond::LoadBondHeaderAsQuendaJson(boost::json::object& AResJson) const {
  Tu_session& s = *FSession;
  JsonPutInt(AResJson, "Bn_Id", Bn_Id);
  JsonPutIdName(AResJson, "Bn_Type", Bn_Type, vouchers_detail::StorFn(s).GetBNtypeName(FBond_Type_ID));
  JsonPutDate(AResJson, "Bn_Date", Bn_Date);
  JsonPutStr(AResJson, "Bn_Note", Bn_Note);
  JsonPutIdName(AResJson, "Cur_Id", Cur_Id, vouchers_detail::AccFn(s).GetCurrencyName(Cur_Id));
  JsonPutFloat(AResJson, "Cur_Equal", Cur_Equal);
  JsonPutStr(AResJson, "bond_r_id", bond_r_id);
  JsonPutInt(AResJson, "per_level", per_level);
  JsonPutIdName(AResJson, "bond_brid", bond_brid, vouchers_detail::Branch(s).Getbrname(bond_brid));
  JsonPutInt(AResJson, "bn_series", bn_series);
}

void TDC_Bond::AsQuendaJson(boost::json::object& AResJson) const {
  Tu_session& s = *FSession;
  const TBc_AccFunctions& acc = vouchers_detail::AccFn(s);
  LoadBondHeaderAsQuendaJson(AResJson);
  boost::json::array lines;
  for (int i = 0; i < Acc_moneymovesList->Count(); ++i) {
    const TDc_Acc_moneymoves& m = *Acc_moneymovesList->GetItem(i);
    boost::json::object l;
    JsonPutInt(l, "FMM_Id", m.MM_Id());
    JsonPutIdName(l, "FMM_Acc_Id", m.MM_Acc_Id(), acc.GetAccName(m.MM_Acc_Id(), false));
    // Both sides are first put as zero, then the one the sign selects is replaced, so a client
    // finds both keys on every line. A stored 250 gives debit 250 and credit 0, a stored -250
    // gives debit 0 and credit 250; zero counts as debit.
    JsonPutInt(l, "FMM_Val_credit", 0);
    JsonPutInt(l, "FMM_Val_debit", 0);
    if (m.MM_Val() >= 0)
      JsonPutFloat(l, "FMM_Val_debit", m.MM_Val());
    else
      JsonPutFloat(l, "FMM_Val_credit", -m.MM_Val());
    JsonPutIdName(l, "MM_CC", m.MM_CC(), acc.Getccname(m.MM_CC()));
    JsonPutStr(l, "FMM_Note", m.MM_Note());
    JsonPutIdName(l, "FCur_Id", m.Cur_Id(), acc.GetCurrencyName(m.Cur_Id()));
    JsonPutFloat(l, "FCur_Equal", m.Cur_Equal());
    JsonPutStr(l, "FMM_Note", m.MM_Note());
    JsonPutDate(l, "Fmm_date", m.StoredDate());
    JsonPutInt(l, "FClient_accid", m.Client_accid());
    lines.push_back(std::move(l));
  }
  AResJson["Acc_moneymovesList"] = std::move(lines);
}

// Clears the voucher before reading, so nothing of an earlier voucher stays in this object.
// Bn_Type and bn_series, which the writer sends, are not read back.
void TDC_Bond::LoadBondHeaderFromQuendaJson(const boost::json::object& AResJson) {
  Clear();
  JsonGetInt(AResJson, "Bn_Id", Bn_Id);
  JsonGetDate(AResJson, "Bn_Date", Bn_Date);
  JsonGetStr(AResJson, "Bn_Note", Bn_Note);
  JsonGetInt(AResJson, "Cur_Id", Cur_Id);
  JsonGetFloat(AResJson, "Cur_Equal", Cur_Equal);
  JsonGetStr(AResJson, "bond_r_id", bond_r_id);
  JsonGetInt(AResJson, "per_level", per_level);
  JsonGetInt(AResJson, "bond_brid", bond_brid);
  // Comes from the session, not the JSON: a user id sent by the client has no effect.
  Bn_UserId = FSession->user().UserID;
}

// The header has to be read first, because the lines added below take their currency, rate and
// date from it.
void TDC_Bond::FromQuendaJson(const boost::json::object& AResJson) {
  LoadBondHeaderFromQuendaJson(AResJson);
  Acc_moneymovesList->Clear();
  auto lines = AResJson.find("Acc_moneymovesList");
  // Without an array of lines this is no error: the voucher keeps its header and an empty line
  // list.
  if (lines == AResJson.end() || !lines->value().is_array()) return;
  for (const boost::json::value& v : lines->value().get_array()) {
    if (!v.is_object()) continue;
    const boost::json::object& l = v.get_object();
    double credit = 0, debit = 0, plain = 0;
    JsonGetFloat(l, "FMM_Val_credit", credit);
    JsonGetFloat(l, "FMM_Val_debit", debit);
    JsonGetFloat(l, "FMM_Val", plain);
    // Turns the two positive columns into one signed amount, credit negative. Credit 100 gives
    // -100 and debit 40 gives 40; if both are sent, credit wins and the result is -100. With
    // credit 0 this is -0.0, which still equals 0, so debit is tried next and then FMM_Val, taken
    // with its own sign.
    double value = -credit;
    if (value == 0) value = debit;
    if (value == 0) value = plain;
    std::string note;
    JsonGetStr(l, "FMM_Note", note);
    int client = 0, cc = 0, account = 0;
    JsonGetInt(l, "Client_accid", client);
    JsonGetInt(l, "FMM_CC", cc);
    JsonGetInt(l, "FMM_Acc_Id", account);
    Acc_moneymovesList->Add(account, value, cc, note, 0, Cur_Id, Cur_Equal, client, "N", 0, Bn_Date, "", 0, 0, 0, true,
                            0, 0);
  }
}

// Plain field values under their own names, with dates as raw numbers and no name lookups, unlike
// the client form above. ToJson builds on it.
boost::json::object TDC_Bond::HeaderJson() const {
  boost::json::object o;
  o["Bn_Id"] = Bn_Id;
  o["Bn_Type"] = Bn_Type;
  o["Bn_Origin"] = Bn_Origin;
  o["Bn_Date"] = Bn_Date.Value();
  o["Bn_Note"] = Bn_Note;
  o["Bn_CTime"] = Bn_CTime.Value();
  o["Bn_UserId"] = Bn_UserId;
  o["Cur_Id"] = Cur_Id;
  o["Cur_Equal"] = Cur_Equal;
  o["Bn_Orgin2"] = Bn_Orgin2;
  o["Bn_OrginId"] = Bn_OrginId;
  o["bond_r_id"] = bond_r_id;
  o["Bond_Type_ID"] = Bond_Type_ID();
  o["per_level"] = per_level;
  o["bond_brid"] = bond_brid;
  o["bn_series"] = bn_series;
  o["bn_uuid"] = bn_uuid;
  o["bn_extref1"] = bn_extref1;
  o["bn_extref2"] = bn_extref2;
  o["bn_isposted"] = bn_isposted;
  return o;
}

boost::json::object TDC_Bond::ToJson() const {
  boost::json::object o = HeaderJson();
  // A key added to HeaderJson shows up in ToJson too unless it is named here.
  for (const char* hidden : {"Bn_CTime", "Bn_UserId", "Bn_Orgin2", "per_level", "bn_uuid"}) o.erase(hidden);
  o["bn_total"] = bn_total;
  o["Acc_moneymovesList"] = Acc_moneymovesList->ToJson();
  return o;
}

// Describes an empty entry form and needs no voucher. The control names are the keys
// FromQuendaJson reads, and the group Acc_moneymovesList is its array of lines, so a renamed
// control must be renamed there as well.
std::string TDC_Bond::GetControls(Tu_session& Asession) {
  Tu_session& s = Asession;
  TJsonHelper json;
  json.AddCategorie("maininfo", "", 1);
  json.AddType_Date("Bn_Date", Term(s, 24), false, true, Today(), "", true, 5, true);
  json.AddEditText("Bn_Note", Term(s, 242), "", "", true, false, 10, false);
  json.OpenGroup("currency", "", 3);
  const TBc_AccFunctions& acc = vouchers_detail::AccFn(s);
  // A new voucher starts in the basic currency, which is why the rate below starts at 1.
  const int basic = acc.GetBasicCurrencyId();
  AddSearchFrame(json, s, "Cur_Id", Term(s, 135), 21, 0, "", basic, acc.GetCurrencyName(basic), false, true, 5, "",
                 true);
  json.AddEditFloat("Cur_Equal", Term(s, 276), 1, "", true, false, 100, false);
  json.CloseGroup();
  json.AddCombo("per_level", Term(s, 5004), FillPerLevelComboItems(s, 0), "0", "", true, 100, false);
  json.AddEditText("bond_r_id", Term(s, 107), "", "", true, false, 10, false);
  TBC_branch& branch = vouchers_detail::Branch(s);
  AddSearchFrame(json, s, "bond_brid", Term(s, 61), 88, 0, "", branch.br_id, branch.Getbrname(branch.br_id), false,
                 branch.ShowBranch(), 100, "", false);
  json.AddCategorie("bonddetails", Term(s, 1693), 1);
  json.OpenGroup("Acc_moneymovesList", "", 9);
  json.AddIntegerVariable("FMM_Id", 0);
  json.AddFrame("FMM_Acc_Id", Term(s, 67), 0, 0, "", -1, "", false, true, 5, true);
  json.AddEditFloat("FMM_Val_debit", Term(s, 79), 0, "", true, false, 5, true);
  json.AddEditFloat("FMM_Val_credit", Term(s, 81), 0, "", true, false, 5, true);
  json.AddEditText("FMM_Note", Term(s, 242), "", "", true, false, 5, false);
  json.CloseGroup();
  return json.AsString(false);
}

std::string TDC_Bond::GetListControls(Tu_session& Asession) {
  TJsonHelper json;
  json.AddCategorie("Tab_GenearlConditionss", Term(Asession, 133), 1);
  json.AddEditText("edt_bnRid", Term(Asession, 107), "", "", true, false, 100, false);
  json.AddEditInteger("edt_bntid", Term(Asession, 151), 0, "", true, false, 100, false);
  return json.AsString(false);
}

// Answers an empty string until a list report is registered.
std::string TDC_Bond::GetListCols(Tu_session& Asession) {
  return BondListReport().ListColumnHeader(Asession, kListColumnsLevelForCols);
}

// An empty param means no filters. Text that is not valid JSON makes parse throw, and the
// exception goes on to the caller; valid JSON without a "controls" object counts as no filters.
std::string TDC_Bond::GetList(Tu_session& Asession, const std::string& param) {
  boost::json::object controls;
  if (!param.empty()) {
    const boost::json::value parsed = boost::json::parse(param);
    // "paging" is accepted but the whole list is answered.
    if (const boost::json::object* p = parsed.if_object(); p != nullptr)
      if (auto c = p->find("controls"); c != p->end() && c->value().is_object()) controls = c->value().get_object();
  }
  // Set after the client's controls are copied, so these three values win: a sent frm_period of
  // "3" still becomes "8".
  controls["frm_period"] = "8";
  controls["Frm_Bills"] = "";
  controls["Frm_bn"] = "0";
  boost::json::object result;
  const int found = BondListReport().ListSearch(Asession, controls, result);
  // Written after the search, so it replaces any "reportinfo" the report left in the result. The
  // page count stays 1 whatever the number of rows: 37 found rows give pagecount 1 and
  // foundrowcount 37.
  result["reportinfo"] = boost::json::object{{"pagecount", 1}, {"foundrowcount", found}};
  return AsciiJsonText(boost::json::serialize(result)) + "\n";
}

}  // namespace quenda
