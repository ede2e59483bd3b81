// The card tables of the suite's catalogue and the id rules of currencies and branches.
#include "catalogue/quenda_tables.h"
#include "core/types/account_exception.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/branch/branch.h"
#include "session/base/session.h"

namespace quenda {
namespace {

struct TableDecl {
  const char* name;
  int tag;
  int caption;  // term
  const char* key;
  int key_caption;  // term
  const char* main;  // name column ("" for none)
  const char* main_latin;  // its Latin column ("" for a one-language name)
  int main_caption;  // term
  const char* tree = "";  // parent column
  int tree_caption = 0;  // term
  bool default_search = true;
};

// Declaration order matters: foreign keys resolve to the first table with a matching key.
const TableDecl kTables[] = {
    {"material", 2, 55, "Material_id", 3164, "Material_aname", "Material_ename", 126},
    {"units", 0, 501, "Ut_Id", 537, "Ut_Name", "", 462},
    {"material_class", 3, 56, "Material_Class_ID", 3761, "Material_Class_Name", "Material_Class_EName", 1430,
     "Material_Class_Father", 1431},
    {"storage", 4, 1837, "Storage_ID", 3762, "Storage_Name", "Storage_EName", 238, "Storage_father_ID", 244},
    {"acc_account", 21, 1727, "Acc_Id", 2642, "Acc_Name", "Acc_ename", 67, "Acc_FatherAcc", 74},
    {"currency", 0, 135, "Cur_id", 537, "Cur_Name", "", 3763},
    {"client", 62, 134, "Client_ID", 3613, "Client_Name", "Client_EName", 220},
    {"cust_group", 189, 136, "ID", 537, "Group_Name", "", 535, "ID_PARENT", 2389},
    {"delegate", 174, 190, "del_ID", 3765, "del_Name", "del_EName", 358},
    {"del_group", 591, 1976, "ID", 537, "Group_Name", "", 535, "ID_PARENT", 2389},
    {"garcon", 192, 192, "garcon_ID", 537, "garcon_Name", "garcon_EName", 192},
    {"driver", 657, 191, "driver_id", 537, "driver_name", "driver_name", 191},
    {"section", 50, 256, "Sec_ID", 537, "Sec_Name", "", 256},
    {"tb", 49, 1787, "TB_ID", 537, "TB_Code", "", 1787},
    {"delivery_comp", 904, 9441, "delcomp_id", 537, "delcomp_name", "delcomp_ename", 9441},
    {"mat_specdef", 575, 481, "msd_id", 537, "msd_name", "msd_ename", 535},
    {"acc_costcenter", 430, 43, "CC_Id", 1573, "cc_name", "cc_ename", 535, "cc_Fatherid", 1575},
    {"bill_type", 39, 264, "BType_ID", 537, "BType_Name", "BType_EName", 178},
    {"bill", 0, 165, "Bill_ID", 165, "bill_tid", "", 176},
    {"comp_branchs", 477, 61, "br_id", 2303, "br_name", "br_latinname", 2307, "br_fatherid", 2314},
    {"user_permissions", 75, 60, "User_Permissions_ID", 537, "Name", "", 912},
    {"user_pertemplate", 573, 2012, "template_ID", 537, "templateName", "templateeName", 912},
    {"bond_type", 35, 2582, "bn_typeid", 537, "bn_name", "bn_Ename", 2378},
    {"acc_bonds", 0, 273, "Bn_Id", 537, "Bn_Origin", "", 151},
    {"paper_notetype", 486, 3704, "pnt_id", 537, "pnt_name", "pnt_ename", 9343},
    {"paper_note", 0, 3771, "pn_id", 537, "pn_tid", "", 537},
    {"bill_detail", 0, 449, "Bill_Detail_ID", 537, "", "", 0, "", 0, false},
    {"acc_moneymoves", 0, 5010, "MM_Id", 537, "", "", 0, "", 0, false},
};

void Declare(TMarluxDataBuliderTables& tables, const TableDecl& d) {
  TMarluxDataBuliderTable& t = tables.NewTable(d.name, TermText(d.caption), d.default_search, 0);
  t.SetTag(d.tag);
  t.SetKeyField(d.key, TermText(d.key_caption));
  if (*d.main) t.SetMainStringField(d.main, d.main_latin, TermText(d.main_caption));
  if (*d.tree) t.SetTreeField(d.tree, TermText(d.tree_caption));
}

}  // namespace

void TQuendaTables::DeclareTables() {
  for (const TableDecl& d : kTables) Declare(*this, d);

  // Both tables share the two handlers, which tell them apart by name.
  Tu_session& session = *session_;
  auto def_new_id = [&session](TMarluxDataBuliderTable& table, int& value) {
    if (value != 0) return;
    if (table.Name() == "currency" && session.AccFunctions()) value = session.AccFunctions()->GetBasicCurrencyId();
    if (table.Name() == "comp_branchs" && session.Branch()) value = session.Branch()->br_id;
  };
  // Refusing raises; a passing id leaves the result as the table started it.
  auto check_is_allow_id = [](TMarluxDataBuliderTable& table, int value, bool&) {
    if (table.Name() == "currency" && value == 0) throw EAccountException::CreateTerm(6109, 1410);
  };
  for (const char* name : {"currency", "comp_branchs"}) {
    TMarluxDataBuliderTable& table = *GetTableByName(name);
    table.SetOnTableGetDefNewID(def_new_id);
    table.SetOnTableCheckIsAllowID(check_is_allow_id);
  }
}

}  // namespace quenda
