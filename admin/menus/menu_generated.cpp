// The entries that a build generates from the company database and the session.
#include <filesystem>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "admin/menus/menu_builder_p.h"

namespace quenda {

namespace {
// The correlated subquery gives rows with the same group text one common number, the smallest id
// among them. Voucher types 3 and 7 under one menuName both get groupid 3, so AddSqlList asks
// FindOrAddGroup for key 35003 and name DynamicBn_Group_3.
std::string GroupIdLine(const std::string& id, const std::string& table, const std::string& column) {
  return ",(select min(" + id + ") from " + table + " b where (b." + column + "=" + table + "." + column +
         ")) as groupid ";
}
}  // namespace

// The alias has to match the column name the list is read by later. The fallback line starts with
// a comma, so a first column must already be in the statement; it selects the Arabic column.
void TMenuBuilder::LangColumn(const std::string& arabic, const std::string& latin, const std::string& alias,
                              SqlLines& sql) const {
  if (in_.LangColumn)
    in_.LangColumn(arabic, latin, alias, sql);
  else
    sql.Add("," + arabic + " as " + alias);
}

// The condition is appended to an open where clause, so callers add their where line before this
// and their order by after it. Without a ListCondition function the list is not narrowed here.
void TMenuBuilder::ListCondition(const std::string& list, SqlLines& sql) const {
  if (in_.ListCondition) in_.ListCondition(list, sql);
}

// Dispatches on the generator key; an unknown key adds nothing. Of the document lists, voucher,
// papernote and custpay are passed over for the product without documents, and in that case
// AddPaperNoteTypes does not run, so FHavePaperNotes keeps its earlier value.
void TMenuBuilder::AddGenerated(const std::string& key, TDC_Menu* parent) {
  const bool documents = in_.FeatureId != kFeatureWithoutDocuments;
  if (key == "voucher" && documents) AddVoucherTypes(parent);
  if (key == "papernote" && documents) AddPaperNoteTypes(parent);
  if (key == "custpay" && documents) AddCustomPayments(parent);
  if (key == "bill") AddBillTypes(parent);
  if (key == "pos") AddPointsOfSale(parent);
  if (key == "order") AddOrderTypes(parent);
  if (key == "forms") AddCustomForms(parent, false);
  if (key == "formreports") AddCustomForms(parent, true);
  if (key == "custrep") AddCustomReports(parent);
  if (key == "lang") AddLanguages(parent);
  if (key == "tools") AddExternalTools(parent);
}

// Shared reader of the database lists. It needs in_.Connection to be set and a statement that
// returns IdColumn and CaptionColumn, plus GroupColumn and groupid when the list has groups. Rows
// become entries in the order the statement returns them.
void TMenuBuilder::AddSqlList(SqlLines sql, const TGeneratedList& list, TDC_Menu* parent,
                              const std::function<void(TQuery&)>& onRow, bool* anyAllowed) {
  std::unique_ptr<TQuery> q = in_.Connection->CreateQuery();
  q->SQL() = std::move(sql);
  q->Open();
  for (q->First(); !q->Eof(); q->Next()) {
    // Runs before the privilege check, so the callback also sees rows the user may not open.
    if (onRow) onRow(*q);
    const int id = q->FieldByName(list.IdColumn).AsInteger();
    // Kind 0 skips the check; such a list has to restrict access in its own SQL.
    if (list.PrivilegeKind != 0 && !Allowed(list.PrivilegeKind, id)) continue;
    // Set once a row passes the check, before its group is looked up, so it reports permission and
    // not that an entry was made.
    if (anyAllowed) *anyAllowed = true;
    TDC_Menu* holder = parent;
    // A row with an empty group text goes straight under parent, even in a list that has groups.
    if (!list.GroupColumn.empty() && !q->FieldByName(list.GroupColumn).AsString().empty()) {
      const int group = q->FieldByName("groupid").AsInteger();
      holder = FindOrAddGroup(list.GroupParent ? list.GroupParent : parent, group + list.GroupBase, list.FormId,
                              q->FieldByName(list.GroupColumn).AsString(), list.GroupPrefix + std::to_string(group));
      if (!holder) continue;
    }
    TMenuItemFields s;
    s.Types = list.Types;
    // Each list has its own base: bill type 12 gets 39012, while IntParam keeps the plain 12.
    s.MenuId = id + list.MenuBase;
    s.IntParam = id;
    s.Default = list.Default;
    s.CaptionText = q->FieldByName(list.CaptionColumn).AsString();
    s.Term = list.Term;
    s.Name = list.NamePrefix + std::to_string(id);
    s.FormId = list.FormId;
    AddMenuItem(holder, s);
  }
}

void TMenuBuilder::AddVoucherTypes(TDC_Menu* parent) {
  SqlLines sql{"SELECT", "bn_typeid"};
  LangColumn("MenuName", "MenueName", "MenuName", sql);
  LangColumn("bn_name", "bn_Ename", "bn_name", sql);
  sql.Add(GroupIdLine("bn_typeid", "bond_type", "menuName"));
  sql.Add(" FROM bond_type where bn_typeid!=-1 ");
  ListCondition("voucher", sql);
  sql.Add("order by bondType_order ");
  AddSqlList(std::move(sql),
             {"bn_typeid", "bn_name", "MenuName", 2,
              TMenuTypes{TMenuType::mtInput, TMenuType::mtShowOnWeb, TMenuType::mtDynamicBonds}, 35000, 35, 0,
              "DynamicBn_", 35000, "DynamicBn_Group_"},
             parent);
}

// The group column is read under the alias pnt_menu, and groupid is computed from the stored
// pnt_menu, so the grouping does not depend on the session language.
void TMenuBuilder::AddPaperNoteTypes(TDC_Menu* parent) {
  SqlLines sql{"SELECT", "pnt_id"};
  LangColumn("pnt_menu", "pnt_emenu", "pnt_menu", sql);
  LangColumn("pnt_name", "pnt_ename", "pnt_name", sql);
  sql.Add(GroupIdLine("pnt_id", "paper_notetype", "pnt_menu"));
  sql.Add(" FROM paper_notetype where pnt_id!=-1 ");
  ListCondition("papernote", sql);
  sql.Add("order by pnt_id ");
  bool any = false;
  AddSqlList(std::move(sql),
             {"pnt_id", "pnt_name", "pnt_menu", 5, TMenuTypes{TMenuType::mtInput}, 642000, 642, 0, "Dynamicpayper_",
              642000, "Dynamicpayper_Group_"},
             parent, {}, &any);
  // Written even when no row was allowed, so a rebuild for a user with fewer rights resets the
  // flag to false.
  tree_.FHavePaperNotes = any;
}

void TMenuBuilder::AddCustomPayments(TDC_Menu* parent) {
  SqlLines sql{"SELECT", "cp_id"};
  LangColumn("cp_arname", "cp_enname", "cp_name", sql);
  sql.Add(" FROM tbl_custom_payments where cp_id!=-1 ");
  // Takes the place of the privilege check, since the list passes kind 0: a user of level 2 gets
  // payments with pre_level 2 or lower.
  sql.Add("AND pre_level <= " + std::to_string(in_.per_level));
  ListCondition("custpay", sql);
  sql.Add("order by cp_id ");
  AddSqlList(std::move(sql),
             {"cp_id", "cp_name", "", 0, TMenuTypes{TMenuType::mtInput}, 637000, 637, -1, "DynamicCustpayment_"},
             parent);
}

void TMenuBuilder::AddBillTypes(TDC_Menu* parent) {
  // Has to run before the statement is built and read, as the hook may refresh options that the
  // list depends on.
  if (in_.BeforeBillTypes) in_.BeforeBillTypes();
  // Cleared first because the row callback can only switch it on; otherwise a value from an
  // earlier build would remain when no bill type reserves stock any more.
  if (in_.SetUseResSotck) in_.SetUseResSotck(false);
  SqlLines sql{"SELECT BType_id "};
  LangColumn("BType_Name", "BType_EName", "BType_Name", sql);
  LangColumn("MenuName", "MenueName", "MenuName", sql);
  sql.Add(",btype_usestockres");
  sql.Add(GroupIdLine("btype_id", "bill_type", "menuName"));
  sql.Add("FROM bill_type ");
  sql.Add("WHERE BType_Part_ID = 0");
  ListCondition("bill", sql);
  sql.Add("order by BType_order");
  // One row with Y is enough. It is called for disallowed bill types too, so the option describes
  // the rows read and not the user's rights.
  auto reservation = [this](TQuery& q) {
    if (q.FieldByName("btype_usestockres").AsString() == "Y" && in_.SetUseResSotck) in_.SetUseResSotck(true);
  };
  bool any = false;
  AddSqlList(std::move(sql),
             {"BType_id", "BType_Name", "MenuName", 1, TMenuTypes{TMenuType::mtInput}, 39000, 39, 0, "DynamicBill_",
              39000, "DynamicBill_Group_"},
             parent, reservation, &any);
  tree_.FHaveBills = any;
}

void TMenuBuilder::AddPointsOfSale(TDC_Menu* parent) {
  SqlLines sql{"select", "id"};
  LangColumn("POS_Name", "POS_EName", "POS_Name", sql);
  sql.Add("from pos where id!=-1");
  // A session tied to one point of sale lists just that one; 0 means no such restriction.
  if (in_.Cur_Pospos != 0) sql.Add("and id=" + std::to_string(in_.Cur_Pospos));
  ListCondition("pos", sql);
  AddSqlList(std::move(sql),
             {"id", "POS_Name", "", 3, TMenuTypes{TMenuType::mtInput}, 197000, 197, -1, "DynamicPos_"}, parent);
}

void TMenuBuilder::AddOrderTypes(TDC_Menu* parent) {
  SqlLines sql{"SELECT ", "Ortype_Id "};
  LangColumn("Ortype_Name", "Ortype_EName", "Ortype_Name", sql);
  sql.Add("FROM or_type where Ortype_Id!=-1");
  ListCondition("order", sql);
  AddSqlList(std::move(sql),
             {"Ortype_Id", "Ortype_Name", "", 4, TMenuTypes{TMenuType::mtInput}, 53000, 53, -1, "DynamicOrder_"},
             parent);
}

void TMenuBuilder::AddCustomReports(TDC_Menu* parent) {
  SqlLines sql{"select", "rep_id", ",MenuName"};
  LangColumn("rep_name", "rep_ename", "rep_name", sql);
  sql.Add(GroupIdLine("rep_id", "cust_reports", "menuName"));
  sql.Add(" FROM cust_reports where rep_id!=-1 ");
  ListCondition("custrep", sql);
  sql.Add("order by rep_id ");
  TGeneratedList list{"rep_id", "rep_name", "MenuName", 8,
                          TMenuTypes{TMenuType::mtReport, TMenuType::mtShowOnWeb}, 497000, 497, 0,
                          "DynamicCustRep_", 497000, "DynamicCustRep_Group_"};
  list.Default = true;
  // Groups hang under N_Report, while reports without a group go under parent. N_Report must
  // therefore be in added_ before this list runs; otherwise AddSqlList puts the groups under
  // parent as well.
  auto report = added_.find("N_Report");
  list.GroupParent = report == added_.end() ? nullptr : report->second;
  AddSqlList(std::move(sql), list, parent);
}

// Serves both menus from the same forms: as inputs they may be grouped, as reports they stay flat.
// Form 12 becomes 894012 in the first case and 894512 in the second.
void TMenuBuilder::AddCustomForms(TDC_Menu* parent, bool reports) {
  for (const TMenuCustomForm& f : in_.CustomForms) {
    if (!Allowed(7, f.fm_id)) continue;
    TDC_Menu* holder = parent;
    if (!reports && !f.fm_menuname.empty()) {
      // Looks the group up by its stored name and not by GroupCaption, so the key stays the same
      // in each session language. The smallest fm_id of the group is the key, as in GroupIdLine.
      const int key = in_.Connection
                          ->RunSelect("select min(fm_id) from custom_forms where fm_menuname=" +
                                          SqlQuotedStr(f.fm_menuname, true),
                                      Variant(0))
                          .AsInt();
      holder = FindOrAddGroup(parent, key + 894000, 894, f.GroupCaption, "DynamicForms_Group_" + std::to_string(key));
      if (!holder) continue;
    }
    TMenuItemFields s;
    s.Types = reports ? TMenuTypes{TMenuType::mtReport, TMenuType::mtShowOnWeb} : TMenuTypes{TMenuType::mtInput};
    s.MenuId = f.fm_id + (reports ? 894500 : 894000);
    s.IntParam = f.fm_id;
    s.CaptionText = f.Display_Name;
    s.ImageIndex = 54;
    s.Term = 894;
    s.Name = (reports ? "DynamicFormsReport_" : "DynamicForms_") + std::to_string(f.fm_id);
    s.FormId = 894;
    AddMenuItem(holder, s);
  }
}

void TMenuBuilder::AddExternalTools(TDC_Menu* parent) {
  std::unique_ptr<TQuery> q = in_.Connection->CreateQuery();
  q->SQL() = SqlLines{"SELECT * FROM tools_external", "ORDER by id"};
  q->Open();
  int row = 0;
  // row also advances for tools that are skipped, so an entry's MenuId follows its position in the
  // table, and a tool whose file is absent leaves a gap in the numbers.
  for (q->First(); !q->Eof(); q->Next(), ++row) {
    std::string path = q->FieldByName("app_path").AsString();
    // Only a bare file name is looked for in the program folder; a path with either kind of slash
    // is used as it stands.
    if (path.find('\\') == std::string::npos && path.find('/') == std::string::npos)
      path = (std::filesystem::path(in_.ProgramFolder) / path).string();
    std::error_code ec;
    // An empty app_path has become the program folder itself by now, which is no regular file, so
    // that row is skipped too. The error_code overload keeps an unreadable path from throwing and
    // ending the build.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) continue;
    const int id = q->FieldByName("id").AsInteger();
    TMenuItemFields s;
    s.Types = {TMenuType::mtTools};
    s.MenuId = 67001 + row;
    s.IntParam = id;
    s.CaptionText = q->FieldByName("app_name").AsString();
    s.Term = -1;
    s.Name = "ExtrnalTools_" + std::to_string(id);
    s.FormId = 67;
    AddMenuItem(parent, s);
  }
  TMenuItemFields s;
  s.Types = {TMenuType::mtTools};
  // Placed after the tools: with three rows they use 67001 to 67003 and this entry gets 67005;
  // with no rows it gets 67002.
  s.MenuId = 67002 + row;
  s.ImageIndex = 137;
  s.Term = 2017;
  s.Name = "N_CustomExternal_Tools";
  AddMenuItem(parent, s);
}

}  // namespace quenda
