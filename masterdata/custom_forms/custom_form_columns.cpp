// Which real column of a form's table plays each logical role, and the visibility conditions
// built on them.
#include <array>

#include "common/text_util.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/sql_pieces.h"
#include "masterdata/custom_fields/custom_field.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "masterdata/custom_forms/custom_form.h"
#include "session/base/session.h"
#include "session/base/user.h"

namespace quenda {

namespace {

// Column names of one system form by role. An empty string means the form has no column for that
// role, and callers must test for it before building SQL.
struct TFormColumns {
  const char *name, *ename, *createuserid, *alteruserid, *uuid, *perlevel;
};

// The system's cards and documents, by form id; their key columns are the custom-field cards'.
constexpr std::array<TFormColumns, 17> kSystemForms{{
    {"Material_aname", "Material_ename", "", "", "material_uuid", "per_level"},
    {"Client_Name", "Client_EName", "User_ID", "User_ID", "client_uuid", "per_level"},
    {"", "", "User_ID", "alteruid", "bill_uuid", "per_level"},
    {"", "", "Bn_UserId", "Bn_UserId", "bn_uuid", "per_level"},
    {"", "", "", "", "", ""},
    {"", "", "", "", "", ""},
    {"", "", "", "", "", ""},
    {"", "", "User_ID", "User_ID", "", ""},
    {"Material_Class_Name", "Material_Class_EName", "U_ID", "U_ID", "material_class_uuid", "per_level"},
    {"", "", "", "", "", ""},
    {"", "", "", "", "", ""},
    {"", "", "User_ID", "alteruid", "bill_uuid", "per_level"},
    {"", "", "User_ID", "User_ID", "", ""},
    {"", "", "", "", "", ""},
    {"", "", "pn_uid", "pn_uid", "pn_uuid", "pn_prelevel"},
    {"Acc_Name", "Acc_ename", "Acc_UId", "Acc_UId", "acc_uuid", "per_level"},
    {"Ass_Name", "Ass_Name2", "", "", "uuid", "per_level"},
}};

// The form id is the position in the table, so rows may not be reordered or removed. Ids 0 to 16
// find a row; a negative id or one from 17 up gives null, which the callers take as a user table.
const TFormColumns* SystemForm(int id) {
  return id >= 0 && id < static_cast<int>(kSystemForms.size()) ? &kSystemForms[static_cast<size_t>(id)] : nullptr;
}

// The column of a system form, or the user table's column for any other id.
std::string ColumnOf(int fm_id, const char* TFormColumns::*column, const std::string& user_column) {
  // An empty entry of a system form is returned as it is and does not fall back to the user
  // column. For the name role, id 15 gives Acc_Name, id 5 gives empty text and id 20 gives the
  // user table's column.
  const TFormColumns* f = SystemForm(fm_id);
  return f ? f->*column : user_column;
}

}  // namespace

// The key column comes from the custom-field cards for system and user forms alike, so both parts
// of the program name the same key.
std::string TDc_CustomForm::field_id() const { return GetCustomFieldCardKeyField(fm_id); }
std::string TDc_CustomForm::field_name() const {
  // A user form that is no card has no name columns, so the answer is empty for it.
  return ColumnOf(fm_id, &TFormColumns::name, fm_iscard ? "tbl_name" : "");
}
std::string TDc_CustomForm::field_ename() const {
  return ColumnOf(fm_id, &TFormColumns::ename, fm_iscard ? "tbl_ename" : "");
}
std::string TDc_CustomForm::field_createuserid() const {
  return ColumnOf(fm_id, &TFormColumns::createuserid, "tbl_createuserid");
}
std::string TDc_CustomForm::field_alteruserid() const {
  return ColumnOf(fm_id, &TFormColumns::alteruserid, "tbl_alteruserid");
}
std::string TDc_CustomForm::field_uuid() const { return ColumnOf(fm_id, &TFormColumns::uuid, "tbl_uuid"); }
std::string TDc_CustomForm::field_perlevel() const {
  return ColumnOf(fm_id, &TFormColumns::perlevel, "tbl_perlevel");
}

// The system forms' table lists no creation time, so only user tables name a column here.
std::string TDc_CustomForm::field_createdatetime() const { return SystemForm(fm_id) ? "" : "tbl_createdatetime"; }

std::string TDc_CustomForm::field_alterdatetime() const {
  // Must come before the general test, which would answer empty text for form 3 like for the other
  // system forms.
  if (fm_id == 3) return "Bn_CTime";
  return SystemForm(fm_id) ? "" : "tbl_alterdatetime";
}

std::string TDc_CustomForm::FieldColumn(int index) const {
  // The range test turns the -1 of an index that was not found into empty text instead of an
  // access outside the list.
  return index >= 0 && index < CustomFields_->Count() ? (*CustomFields_)[index].FieldNAme : "";
}

std::string TDc_CustomForm::field_FatherId() const { return FHaveTree ? FieldColumn(FFatherIdFieldINdex) : ""; }

// The flag is set by AnalyseFields alone, so a form loaded without its custom fields answers empty
// text here, and AddGeneralCondtions then adds no branch condition.
std::string TDc_CustomForm::field_branch() const { return FHAveBranch ? FieldColumn(FBranchIdFieldINdex) : ""; }

// Joins up to two conditions, branch first and then privacy level. If neither applies, the text
// handed on is empty.
std::string TDc_CustomForm::AddGeneralCondtions(SqlLines* Sql, std::string Tbname, bool AddPerLevelCondition) const {
  if (Tbname.empty()) Tbname = fm_tbname;
  std::string text;
  const std::string branch = field_branch();
  // Needs both a branch column in the form and a branch object in the session; if one is missing,
  // records of all branches pass this part.
  if (!branch.empty() && Fsession.Branch()) {
    TDC_Branch& b = *Fsession.Branch();
    // Cards and other forms go through different branch helpers, so fm_iscard must be right before
    // this is called.
    text = fm_iscard ? b.adbranchConditionForCardToSql(Tbname + "." + branch, nullptr, "")
                     : b.addbranchConditionToSql(Tbname + "." + branch, nullptr, "", "and");
  }
  const std::string perlevel = field_perlevel();
  // A user of level 3 sees records of level 3 and below. On customtbl_5 the piece is "and
  // customtbl_5.tbl_perlevel<= 3 "; its leading "and" means it has to follow another condition.
  if (AddPerLevelCondition && !perlevel.empty())
    AddMsgLine("and  " + Tbname + "." + perlevel + "<= " + std::to_string(Fsession.user().per_level) + " ", text);
  return EmitCondition(Sql, text);
}

}  // namespace quenda
