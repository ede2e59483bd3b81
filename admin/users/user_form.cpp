/*
 * Builds the user editor's form from fixed tables and the company's data. GetControls adds the
 * personal and login fields, then the matrices of document-type rights, then the card trees, and
 * last a privilege tree for each application. One query object serves all the trees in turn, so
 * each result is copied into items before the next SQL replaces it. Control names double as the
 * keys under which the form's values travel, so they must agree with the code that reads and
 * writes the user's JSON.
 */
#include "admin/users/user_form.h"

#include "core/db/connection.h"
#include "core/db/field.h"
#include "core/db/query.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "helpers/branch/branch.h"
#include "session/base/session.h"
#include "admin/users/lang_names_p.h"
#include "admin/users/privilege_catalogue.h"
#include "admin/users/user_admin.h"
#include "admin/users/user_json.h"

namespace quenda {
namespace {

// Null until a writer is registered; the trees then show their rows without further conditions.
CardConditionsWriter& ConditionsWriter() {
  static CardConditionsWriter writer = nullptr;
  return writer;
}

// One tree of the form: the card id, its category, control and caption term, and the columns
// of its query that give the item's name, id and parent. The form's root value is a number:
// the account tree's is 0, the parent that top-level accounts carry.
struct CardTree {
  int card;
  const char* category;
  const char* control;
  int term;
  int root;
  // These names are looked up in the result of GetCardPrivilegeQry, so renaming a column or alias
  // there means changing it here too.
  const char* name, *id, *parent;
};
constexpr CardTree kTrees[] = {
    {477, "AdvancedpermissionsBranches", "Perm_BranchCard", 378, -1, "br_name", "br_id", "br_fatherid"},
    {20, "AdvancedpermissionsAccounts", "Perm_AccCard", 280, 0, "Acc_Name", "Acc_Id", "Acc_FatherAcc"},
    {22, "Advancedpermissionscc", "Perm_CcCard", 4603, 0, "CC_Name", "CC_Id", "cc_Fatherid"},
    {1, "Advancedpermissionsstorage", "Perm_StorCard", 236, 0, "Storage_Name", "Storage_ID", "Storage_father_ID"},
    {3, "Advancedpermissionsclasses", "Perm_ClassCard", 1704, 0, "Material_Class_Name", "Material_Class_ID",
     "Material_Class_Father"},
};

struct Matrix {
  const char* category;
  const char* control;
  int term;
  int kind;
};
// The order matters: an entry with an empty category opens none, so PaperOperationType appears
// under the PaperType category before it. The last number selects the document types and
// operations of that kind.
constexpr Matrix kMatrices[] = {
    {"Permission_details_BillType", "BillType", 1265, 1},   {"Permission_details_OrderType", "OrderType", 1286, 4},
    {"Permission_details_BondType", "BondType", 1285, 2},   {"Permission_details_PosType", "PosType", 1287, 3},
    {"Permission_details_CustomForms", "CustomForms", 9377, 7}, {"Permission_details_PaperType", "PaperType", 377, 5},
    {"", "PaperOperationType", 2591, 6},                    {"Permission_details_CustReports", "CustReports", 2004, 8},
};

std::string T(int term) { return TermText(term); }

// Called while the WHERE clause is still open and, for cards 477 and 20, before the ordering is
// added. A writer must therefore add text that continues the clause, such as "and ...", and no
// ordering of its own.
void Conditions(Tu_session& s, int card, TQuery& q) {
  if (ConditionsWriter()) ConditionsWriter()(s, card, q);
}

// Id and value are separate because parents refer to ids while the form may send something else: a
// privilege is linked by privilege_id but chosen by privilege_no. The card trees pass the same
// column for both.
TControlItems TreeItems(TQuery& q, const char* name, const char* id, const char* value, const char* parent) {
  TControlItems items;
  for (q.First(); !q.Eof(); q.Next())
    items.push_back({q.FieldByName(id).AsInteger(), q.FieldByName(name).AsString(), q.FieldByName(value).AsInteger(),
                     q.FieldByName(parent).AsString(), false});
  return items;
}

void AddMainControls(TJsonHelper& h) {
  h.AddCategorie("maininfo", "", 1);
  h.AddEditText("Name", T(60), "", "", true, false, 5, true);
  TControlItems levels;
  const int level_terms[] = {5005, 5994, 5007, 5008};
  // The level's value is its index, 0 to 3, and "0" is preselected.
  for (int i = 0; i < 4; ++i) levels.push_back({i, T(level_terms[i]), i, "", false});
  h.AddCombo("per_level", T(5004), levels, "0", "", true, 100);
  h.AddCheckBox("Is_Active", T(3830), true, true, 100);
  h.AddCategorie("logininfo", T(9683), 1);
  h.AddEditText("Login_Name", T(912), "", "", true, false, 5, true);
  h.AddEditPassword("Password", T(540), "", "", true, 5, true);
  h.AddEditPassword("ConfirmPassword", T(2268), "", "", true, 5, true);
  h.AddEditText("Host", "Host", "", "", true, false, 5);
  h.AddEditText("Mobile", T(3570), "", "", true, false, 5);
  h.AddEditText("Phone", T(2654), "", "", true, false, 5);
  h.AddEditText("Address", T(239), "", "", true, false, 5);
  // The controls added up to CloseGroup belong to this group, so the two calls must stay paired.
  h.OpenGroup("workinghoursgroup", T(5623), 10);
  h.AddCheckBox("checkworkingstimes", T(1293), false, true, 20);
  TControlItems days;
  // The second number is the day's place in the stored seven-character text, so choosing 1 and 3
  // means '1010000'. The list starts with day 7, so its order on screen is not the order of
  // storage.
  const std::pair<int, int> week[] = {{853, 7}, {849, 1}, {5166, 2}, {851, 3}, {852, 4}, {855, 5}, {854, 6}};
  for (const auto& [term, value] : week) days.push_back({value, T(term), value, "", false});
  h.AddMultiSelectCombo("workingdays", T(2415), days, false, "0", true, 1, 20);
  h.AddType_Time("workingstime", T(5253), false, true, Now(), "", true, 20);
  h.AddType_Time("workingetime", T(812), false, true, Now(), "", true, 20);
  h.CloseGroup();
}

void AddMatrices(TJsonHelper& h, const TEditedUser& u) {
  for (const auto& m : kMatrices) {
    if (*m.category) h.AddCategorie(m.category, T(m.term), 1);
    TControlItems rows, cols;
    for (const auto& item : u.Permission_details().Items())
      if (item->per_type == m.kind) rows.push_back({item->per_type_det, item->per_type_Name, item->per_type_det, "", false});
    for (const auto& op : u.Permission_detailsoperations)
      if (op.per_type == m.kind && !(op.readonly && op.hidden)) cols.push_back({op.index, op.caption, op.index, "", false});
    h.AddBooleanMatrix(m.control, T(m.term), cols, rows, true, 100);
  }
}

}  // namespace

void SetCardConditionsWriter(CardConditionsWriter writer) { ConditionsWriter() = writer; }

bool GetCardPrivilegeQry(Tu_session& s, int ACardID, TQuery& q) {
  q.SQL().Clear();
  q.close();
  // The caller reuses the query, and a filter left from earlier use would hide rows of the new
  // tree.
  q.SetFilter("");
  q.SetFiltered(false);
  auto& sql = q.SQL();
  switch (ACardID) {
    case 477:
      // Leaves before any SQL is added, which keeps the promise of a closed, empty query.
      if (!s.Branch() || !s.Branch()->ShowBranch()) return false;
      // Branch -1 is left out because -1 is the root value of this tree, the parent that top
      // branches carry.
      sql.Add("select br_id," + LangNameColumn(s, "comp_branchs", "br_name", "br_latinname", "br_name") +
              ",br_fatherid from comp_branchs where br_id!=-1");
      Conditions(s, ACardID, q);
      sql.Add("order by br_code");
      break;
    case 20:
      // Selects more than the tree needs, including acnc, the code and name joined as in
      // "12-Cash". The name inside concat is requested with an empty alias, since SQL allows no
      // alias within an expression.
      sql.Add(" select  Acc_Id  ,  " + LangNameColumn(s, "acc_account", "Acc_Name", "Acc_ename", "Acc_Name") + "," +
              "concat(acc_account.acc_code,'-'," +
              LangNameColumn(s, "acc_account", "acc_account.Acc_Name", "acc_account.Acc_ename", "") +
              ") as acnc" + "  ,  Acc_Code ,Acc_fatherAcc,Acc_IsFreez,Acc_Sons,Acc_Type,Acc_R_Id,Acc_Balance,Acc_FinalAcc ,acc_sons "
              "from  ACC_Account ");
      sql.Add(" where Acc_Type <>1 ");
      Conditions(s, ACardID, q);
      sql.Add("order by Acc_Code");
      break;
    case 22:
      sql.Add("select CC_Id," +
              LangNameColumn(s, "acc_costcenter", "acc_costcenter.CC_Name", "acc_costcenter.CC_eName", "CC_Name") +
              ",cc_Fatherid from acc_costcenter where CC_Id>0");
      // Cards 22, 1 and 3 set no ordering, so their rows come in whatever order the database
      // returns.
      Conditions(s, ACardID, q);
      break;
    case 1:
      sql.Add("select Storage_ID," + LangNameColumn(s, "storage", "Storage_Name", "Storage_EName", "Storage_Name") +
              ",Storage_father_ID from storage where Storage_ID>0");
      Conditions(s, ACardID, q);
      break;
    case 3:
      sql.Add("select Material_Class_ID," +
              LangNameColumn(s, "material_class", "Material_Class_Name", "Material_Class_EName",
                             "Material_Class_Name") +
              ",Material_Class_Father from material_class where Material_Class_ID>0");
      Conditions(s, ACardID, q);
      break;
    default:
      return false;
  }
  // Reached just for a card with a tree; the refusals above return while the query is still
  // closed.
  q.Open();
  return true;
}

std::string GetControls(Tu_session& Asession) {
  // The types and operations must be loaded here, since the matrices take their rows and columns
  // from them.
  TEditedUser user(Asession, true);
  TJsonHelper h;
  AddMainControls(h);
  AddMatrices(h, user);
  auto q = Asession.Connection().CreateQuery();
  for (const auto& t : kTrees) {
    // A card that is not available is skipped with its category, so no empty heading appears.
    if (!GetCardPrivilegeQry(Asession, t.card, *q)) continue;
    h.AddCategorie(t.category, T(t.term), 1);
    h.AddTree(t.control, T(t.term), TreeItems(*q, t.name, t.id, t.id, t.parent), t.root, true, 100);
  }
  for (const auto& app : GetAppPermissions(Asession)) {
    BuildPerQry(app, *q);
    // The category is opened for application 0 alone, and trees added after it fall under the same
    // heading. Application 0 therefore has to come first in the list.
    if (app.AppId == 0) h.AddCategorie("Permissions", T(1263), 1);
    // Application 7 gives the control "Permission7", the same key the user's JSON uses for its
    // privileges.
    h.AddTree("Permission" + std::to_string(app.AppId), T(1263),
              TreeItems(*q, "privilege_name", "privilege_id", "privilege_no", "privilege_parent_Id"), 0, true, 100);
  }
  return h.AsString(false);
}

}  // namespace quenda
