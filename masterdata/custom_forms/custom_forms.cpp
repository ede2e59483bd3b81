/*
 * Picks the ids of visible forms with one query, then loads each id into its own form object and
 * answers from that list until the next load replaces it. Two reader functions build such a list
 * for the session they are given and copy out plain values, so no form object outlives the call.
 * Menus and user rights reach them only through the pointers that RegisterCustomFormReaders hands
 * over.
 */
#include "masterdata/custom_forms/custom_forms.h"

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/dataset.h"
#include "core/db/sql_lines.h"
#include "core/lang/languages.h"
#include "session/base/session.h"
#include "admin/menus/menu_build.h"
#include "admin/users/permission_details.h"

namespace quenda {

void TDc_CustomForms::load(int AId, bool AJustCustom, bool Aloadsubforms, bool AJustFixedForms) {
  items_.clear();
  SqlLines sql{"select fm_id from custom_forms", "where fm_canshow='Y' "};
  if (AId != 0) sql.Add("and fm_id=" + std::to_string(AId));
  // The prefix "customtbl_" is 10 characters long, hence MID(..., 1, 10). AJustCustom wins when
  // both flags are set.
  if (AJustCustom)
    sql.Add("and MID(fm_tbname,1,10)=" + SqlQuotedStr("customtbl_"));
  else if (AJustFixedForms)
    sql.Add("and !(MID(fm_tbname,1,10)=" + SqlQuotedStr("customtbl_") + ")");
  if (!Aloadsubforms) sql.Add("and fm_fatherid=0");
  sql.Add("order by fm_orderid");
  TClientDataSet ids;
  FSession.Connection().execute_query(sql.Text(), ids);
  for (ids.First(); !ids.Eof(); ids.Next()) {
    auto form = std::make_unique<TDc_CustomForm>(FSession, FLoadCustomFields, 0);
    form->Load(static_cast<int>(ids.FieldByName("fm_id").AsInteger()));
    items_.push_back(std::move(form));
  }
}

// Finds sub-forms only if load ran with Aloadsubforms; the indexes go stale with the next load.
std::vector<int> TDc_CustomForms::GetSubFormsIndexes(int AParentFormId) const {
  std::vector<int> out;
  for (int i = 0; i < Count(); ++i)
    if ((*this)[i].fm_fatherid == AParentFormId) out.push_back(i);
  return out;
}

namespace {

std::vector<TMenuCustomForm> MenuForms(Tu_session& session) {
  TDc_CustomForms forms(session, false);
  forms.load(0, true, false, false);
  const TBC_Languages* lang = session.Languages();
  std::vector<TMenuCustomForm> out;
  for (int i = 0; i < forms.Count(); ++i) {
    const TDc_CustomForm& f = forms[i];
    out.push_back({f.fm_id, f.fm_menuname, lang ? lang->GetLangVal(f.fm_menuname, f.fm_menuename) : f.fm_menuname,
                   f.Display_Name()});
  }
  return out;
}

std::vector<std::pair<int, std::string>> RightsForms(Tu_session& session) {
  TDc_CustomForms forms(session, false);
  // Unlike the menu reader, this one includes sub-forms, so rights can be listed for them too.
  forms.load(0, true, true, false);
  std::vector<std::pair<int, std::string>> out;
  for (int i = 0; i < forms.Count(); ++i) out.emplace_back(forms[i].fm_id, forms[i].Display_Name());
  return out;
}

}  // namespace

void RegisterCustomFormReaders() {
  SetCustomFormSource(&MenuForms);
  TPermission_details::SetCustomFormsReader(&RightsForms);
}

}  // namespace quenda
