// Searches of banks, voucher and paper-note types, and of the group trees (bank groups,
// delivery groups, custom-field groups) and custom fields.
#include "catalogue/lookup/find_p.h"
#include "core/db/sql_lines.h"
#include "helpers/functions/functions.h"

namespace quenda::lookup {
namespace detail_tags_banks {

// A coded group tree without the subtree of the group being edited.
void GroupTree(TFindBuilder& b, const std::string& table, int except) {
  // The table needs the columns ID, ID_PARENT, group_code and group_name. Its name goes into the
  // SQL unquoted, so it must be a literal of the program, as in both callers.
  b.Begin("ID", "Group_Name", "", "");
  b.Add("SELECT ");
  b.Add("  ID,");
  b.Add("  CONCAT(group_code,' - ',group_name) as Group_Name");
  b.Add("FROM");
  b.Add("  " + table);
  b.Add("WHERE");
  // The expression is repeated because SQL does not allow a select alias in WHERE. Code and name
  // are matched as shown, for example "12 - North".
  b.Add("CONCAT(group_code,' - ',group_name) LIKE " + b.Pattern());
  // A group moved below itself or one of its descendants would form a loop, so these are not
  // offered. An id of 0 excludes nothing.
  if (except != 0) b.Add("and (not(ID in (" + b.Functions().GetBranch(except, table, "ID", "ID_PARENT") + ")))");
  b.ExecuteSearch();
  b.HideIdShowName(552);
}

void STag_BankGroups(TFindBuilder& b) { GroupTree(b, "Bank_group", b.P.FBnkGrp_ExceptGroupId); }
void STag_DelGroups(TFindBuilder& b) { GroupTree(b, "del_group", b.P.FDelGrp_ExceptGroupId); }

void STag_CustomFieldGroups(TFindBuilder& b) {
  const TFindParams& p = b.P;
  b.Begin("CustomFieldsGroups_ID", "CustomFieldsGroups_Name", "", "");
  b.Add("SELECT ");
  b.Add("  CustomFieldsGroups_ID,");
  b.Add("  " + b.Lang().GetLangFieldName("CustomFieldsGroups_Name", "CustomFieldsGroups_EName",
                                          "CustomFieldsGroups_Name", false, true));
  b.Add("FROM");
  b.Add("  custom_fields_groups");
  b.Add("WHERE");
  b.AddLike("CustomFieldsGroups_Name", "CustomFieldsGroups_EName", false);
  // Always applied: only the groups of the one card are offered, so FCustFldGrp_CardId has to be
  // set first.
  b.Add("and CustomFieldsGroups_CardID=" + std::to_string(p.FCustFldGrp_CardId));
  // The same exclusion as in GroupTree, written out because this table names its id and parent
  // columns differently.
  if (p.FCustFldGrp_ExceptGroupId != 0)
    b.Add("and (not(CustomFieldsGroups_ID in (" +
          b.Functions().GetBranch(p.FCustFldGrp_ExceptGroupId, "custom_fields_groups", "CustomFieldsGroups_ID",
                                  "CustomFieldsGroups_FatherGroupId") +
          ")))");
  b.Add("and CustomFieldsGroups_origin=0");
  b.ExecuteSearch();
  b.HideIdShowName(552);
}

void STag_CustomFields(TFindBuilder& b) {
  b.Begin("CustomFields_ID", "CustomFields_Name", "", "");
  b.Add("SELECT ");
  b.Add("  CustomFields_ID,");
  b.Add("  " + b.Lang().GetLangFieldName("CustomFields_Name", "CustomFields_EName", "CustomFields_Name", false, true));
  // The extra columns follow the id and the name, so those two keep their places.
  if (b.Find.GetAllFields) b.Add(",custom_fields.*");
  b.Add("FROM");
  b.Add("  custom_fields");
  b.Add("WHERE");
  b.AddLike("CustomFields_Name", "CustomFields_EName", false);
  b.Add("and CustomFields_CardID=" + std::to_string(b.P.FCustFld_CardId));
  // Fields of one group stay together, in index order within the group.
  b.Add("order by CustomFields_GroupId,CustomFields_Index");
  b.ExecuteSearch();
  b.HideIdShowName(3779);
}

void STag_Banks(TFindBuilder& b) {
  const TFindParams& p = b.P;
  b.Begin("bank_id", "bank_name", "", "");
  b.Add(" SELECT  ");
  b.Add("   banks.bank_id ");
  b.AddName("bank_name", "bank_ename", "bank_name");
  b.Add(",banks.bank_accid");
  b.Add(" FROM ");
  b.Add("   banks ");
  b.Add(" WHERE ");
  // Number and both names are joined into one string, and lowering both sides makes the match
  // ignore case whatever the collation. A NULL in one of the three columns makes the whole string
  // NULL, and such a bank is not found.
  b.Add("lower(CONCAT(bank_accno,space(1), bank_name,space(1),bank_ename)) like  lower(" + b.Pattern() + ")");
  b.Functions().AddGeneralAccCondtions(&b.Sql(), false, false, "banks_brid", "banks");
  if (p.FJustBanksThatHAveAccounts) b.Add("and banks.bank_accid!=0");
  // Skipped for an empty list, since "in ()" is a syntax error.
  if (!p.FSpecailBankList.empty()) b.Add(" and  banks.bank_id in (" + IdText(p.FSpecailBankList) + " )");
  b.ExecuteSearch();
  b.Width(0, 50);
  b.Caption(1, 2482, 150);
  b.Hide({0, 2});
}

void STag_DynamicBonds(TFindBuilder& b) {
  const TFindParams& p = b.P;
  const bool all_fields = b.Find.GetAllFields;
  b.Begin("bn_typeid", "bn_name", "", "");
  // A derived table may not name a column twice: every column of the type joins from outside.
  b.Add(all_fields ? "select x.*,bond_type.* from (" : "select * from (");
  // The simple (-10) and general (0) vouchers are offered like stored types.
  auto constant_row = [&b](const char* id, int term) {
    // A union takes its column names from its first SELECT, so this row must use the aliases
    // bn_typeid and bn_name that the outer query reads. It ends in "union", which is valid because
    // the SELECT from bond_type always follows.
    b.Add("SELECT ");
    b.Add(std::string(id) + " as bn_typeid");
    b.Add(",  " + b.QTerm(term) + " bn_name");
    b.Add("union ");
  };
  // With all fields asked for, neither constant row is added: the inner join below keeps only ids
  // that exist in bond_type.
  if (!all_fields && p.FDynBn_AddSimpleBond) constant_row("-10", 1926);
  if (!all_fields && !p.FDynBn_HideGeneralBn) constant_row("0", 99);
  b.Add("SELECT ");
  b.Add("bond_type.bn_typeid");
  b.AddName("bn_name", "bn_Ename", "bn_name");
  b.Add("  ");
  b.Add("FROM");
  b.Add("  bond_type");
  b.Add("WHERE");
  // A stored type 0 is skipped, so the general voucher can come only from the constant row, and
  // FDynBn_HideGeneralBn decides whether it appears.
  b.Add(" bn_typeid!=0");
  if (p.FDynBn_workasGeneranBn) b.Add(" and  WorkAsGeneralBn=" + b.Q("Y"));
  if (p.FDynBn_WorkAspaymentBd) b.Add(" and  WorkAsbillpayment=" + b.Q("Y"));
  b.Functions().AddBranshBn(&b.Sql());
  b.Add(") as x");
  if (all_fields) b.Add("inner join bond_type on (bond_type.bn_typeid=x.bn_typeid)");
  b.Add("where ");
  // With the join, both x and bond_type have a bn_name, and the bare name would be ambiguous.
  const std::string name = all_fields ? "x.bn_name" : "bn_name";
  // The inner query has already chosen the language, so the same column is passed for both names.
  b.AddLike(name, name, false);
  b.ExecuteSearch();
  b.HideIdShowName(210, 150);
}

void STag_PaperTypes(TFindBuilder& b) {
  // The direction chooses the types: -1 gives pnt_type 0 and 2, 0 gives all of them, and any other
  // value gives 1 and 2. Type 2 therefore shows in both directions.
  const int direction = b.P.FPaperType_INout;
  b.Begin("pnt_id", "pnt_name", "", "");
  b.Add("SELECT pnt_id ");
  b.Add(", " + b.NameExpr("pnt_name", "pnt_ename") + " AS pnt_name");
  if (b.Find.GetAllFields) b.Add(",paper_notetype.*");
  b.Add("FROM paper_notetype WHERE ");
  b.Add(" CONCAT(pnt_name , Space(1) , pnt_ename) LIKE " + b.Pattern());
  if (direction == -1) b.Add("and pnt_type in (0,2) ");
  if (direction != -1 && direction != 0) b.Add("and pnt_type in (1,2) ");
  b.Functions().AddBranshPn(&b.Sql(), "paper_notetype.pnt_id", true);
  b.AddExactOrderOr({"pnt_name", "pnt_ename"}, "order by pnt_name");
  b.ExecuteSearch();
  b.HideIdShowName(3771);
}

void STag_PaperOperationTypes(TFindBuilder& b) {
  b.Begin("Pnop_id", "Pnop_name", "", "");
  b.Add("SELECT Pnop_id  ");
  b.AddName("Pnop_name", "Pnop_ename", "Pnop_name");
  b.Add("FROM paper_operationType WHERE ");
  b.AddLikeEither("Pnop_name", "Pnop_ename");
  // Rows keep the order of their ids, with or without a text; exact names are not moved to the
  // front.
  b.Add("order by Pnop_id");
  b.ExecuteSearch({"Pnop_name"});
  b.HideIdShowName(3784, 87);
}

}  // namespace detail_tags_banks

void AddBankTags(TTagTable& table) {
  using namespace detail_tags_banks;
  // Adds the tags of this group to the table. Tags 130 and 120 run the same GroupTree search on
  // different tables.
  table.insert(table.end(), {{98, STag_Banks},
                             {113, STag_DynamicBonds},
                             {91, STag_PaperTypes},
                             {147, STag_PaperOperationTypes},
                             {130, STag_BankGroups},
                             {120, STag_DelGroups},
                             {155, STag_CustomFieldGroups},
                             {166, STag_CustomFields}});
}

}  // namespace quenda::lookup
