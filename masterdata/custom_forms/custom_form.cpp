/*
 * Loads one row of custom_forms and works out from its custom fields whether the form's records
 * make a tree or belong to a branch. Load clears the object, copies the row and then, if the
 * object was made to load custom fields, runs AnalyseFields. The tree and branch indexes it leaves
 * are positions in CustomFields_, so they hold only as long as that list is unchanged. The small
 * lookups read single values with a default, so a missing row becomes 0 or empty text.
 */
#include "masterdata/custom_forms/custom_form.h"

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/dataset.h"
#include "core/lang/languages.h"
#include "core/types/term_text.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "masterdata/custom_fields/search_tags_p.h"
#include "session/base/row_read.h"
#include "session/base/session.h"
#include "stock/writers/sync_ids.h"

namespace quenda {

namespace {

constexpr const char* kUserTablePrefix = "customtbl_";

}  // namespace

TDc_CustomForm::TDc_CustomForm(Tu_session& session, bool ALoadCustomFields, int AOrderFields)
    : Fsession(session), FLoadCustomField(ALoadCustomFields),
      CustomFields_(std::make_unique<TCustomFields>(AOrderFields)) {
  Clear(false);
}

// Defined here, not in the header, because the unique_ptr needs the complete TCustomFields to
// destroy it and the header just declares that name.
TDc_CustomForm::~TDc_CustomForm() = default;

void TDc_CustomForm::Clear(bool SetDefaults) {
  FHaveTree = FHAveBranch = false;
  // -1 marks an index as not found, since 0 is a valid position in the field list.
  FFatherIdFieldINdex = FBranchIdFieldINdex = FSearchId = -1;
  fm_id = fm_langid = fm_orderid = fm_fatherid = 0;
  fm_name.clear(), fm_ename.clear(), fm_tbname.clear(), fm_uuid.clear();
  fm_menuname.clear(), fm_menuename.clear();
  fm_iscard = fm_canshow = true;
  if (FLoadCustomField) CustomFields_->Clear();
  // Asks the server for a new uuid, which costs a database call. Load and the constructor pass
  // false, as a stored form brings its own.
  if (SetDefaults) fm_uuid = NewServerUuid(Fsession.Connection());
}

bool TDc_CustomForm::Load(int AId, const std::string& ATbAliasName) {
  Clear(false);
  TClientDataSet row;
  Fsession.Connection().execute_query("select * from custom_forms where fm_id=" + std::to_string(AId), row);
  if (row.IsEmpty()) return false;
  row.First();
  fm_id = RowInt(row, "fm_id");
  fm_langid = RowInt(row, "fm_langid");
  fm_name = RowText(row, "fm_name");
  fm_ename = RowText(row, "fm_ename");
  fm_tbname = RowText(row, "fm_tbname");
  fm_iscard = RowYes(row, "fm_iscard");
  fm_uuid = RowText(row, "fm_uuid");
  fm_canshow = RowYes(row, "fm_canshow");
  fm_orderid = RowInt(row, "fm_orderid");
  fm_menuname = RowText(row, "fm_menuname");
  fm_menuename = RowText(row, "fm_menuename");
  fm_fatherid = RowInt(row, "fm_fatherid");
  // Has to follow the row copy, because the analysis reads fm_id and fm_tbname.
  if (FLoadCustomField) AnalyseFields(ATbAliasName);
  return true;
}

// A reference to a record of the form's own table makes a tree; a reference to a branch makes
// the form's records branch-bound. The last matching field wins.
void TDc_CustomForm::AnalyseFields(const std::string& ATbAliasName) {
  CustomFields_->GetCustomFieldForCard(Fsession, fm_id, nullptr, -1, false, "-", -1, "custom_fields", ATbAliasName,
                                       "", true, false);
  const int own_search = TableDefaultSearch(Fsession, fm_tbname);
  // 0 means the catalogue has no default search for the table; FSearchId then keeps its -1.
  if (own_search != 0) FSearchId = own_search;
  const int branch_search = TableDefaultSearch(Fsession, "comp_branchs");
  for (int i = 0; i < CustomFields_->Count(); ++i) {
    const TCustomField& f = (*CustomFields_)[i];
    // The form's own table is tested first. For a form on comp_branchs both searches are the same,
    // and a type-8 field with that tag then counts as the tree's father, not as a branch.
    if (f.FieldType == 8 && f.CustomFields_SearchTag == FSearchId) {
      FHaveTree = true;
      FFatherIdFieldINdex = i;
    } else if (branch_search != 0 && f.CustomFields_SearchTag == branch_search) {
      FHAveBranch = true;
      FBranchIdFieldINdex = i;
    }
  }
}

std::string TDc_CustomForm::Display_Name() const {
  // A language term outranks the stored names, which are used only when fm_langid is 0.
  if (fm_langid != 0) return TermText(fm_langid);
  const TBC_Languages* lang = Fsession.Languages();
  return lang ? lang->GetLangVal(fm_name, fm_ename) : fm_name;
}

std::string TDc_CustomForm::fm_fathername() const {
  return fm_fatherid > 0 ? FormNameById(Fsession, fm_fatherid) : "";
}

int TDc_CustomForm::SubFromId() const {
  // Forms without a father are stored with fm_fatherid 0, so the query for id 0 would return one
  // of those as if it were a child.
  if (fm_id == 0) return 0;
  return static_cast<int>(StoredInt("select fm_id from custom_forms where fm_fatherid=" + std::to_string(fm_id) +
                                    " order by fm_id limit 1"));
}

// Searching backwards from position 0 tests the start of the name alone: customtbl_12 qualifies,
// my_customtbl_12 does not.
bool TDc_CustomForm::CanEdit() const { return fm_tbname.rfind(kUserTablePrefix, 0) == 0; }

int TDc_CustomForm::DialogMsg(const std::string& Msg, int DefaultResult) const {
  // Without a handler the default result counts as the answer, so code that asks a question also
  // runs where no dialog can be shown.
  return FDialogMsg ? FDialogMsg(Msg, DefaultResult) : DefaultResult;
}

int64_t TDc_CustomForm::StoredInt(const std::string& sql) const {
  return Fsession.Connection().RunSelect(sql, Variant(0)).ToInt64(0);
}

// An unknown table answers 0, which is also the id of a system form, so 0 alone does not prove a
// match.
int TDc_CustomForm::FormIdByTableName(Tu_session& session, const std::string& ATbName) {
  return static_cast<int>(session.Connection()
                              .RunSelect("select fm_id from custom_forms where fm_tbname=" + SqlQuotedStr(ATbName),
                                         Variant(0))
                              .ToInt64(0));
}

std::string TDc_CustomForm::FormNameById(Tu_session& session, int AId) {
  if (AId == 0) return "";
  const TBC_Languages* lang = session.Languages();
  // Both forms name the result column fm_name; without a languages object the plain fm_name is
  // read.
  const std::string item = lang ? lang->GetLangFieldName("fm_name", "fm_ename", "fm_name") : "fm_name as fm_name";
  return session.Connection()
      .RunSelect("select " + item + " from custom_forms where fm_id=" + std::to_string(AId), Variant(""))
      .ToString();
}

}  // namespace quenda
