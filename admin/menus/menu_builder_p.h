// TMenuBuilder: one run of BuildMenus over the session's tree. Private to the menus library.
#pragma once

#include <map>
#include <string>

#include "admin/menus/command_catalogue.h"
#include "admin/menus/menu.h"
#include "admin/menus/menu_build.h"

namespace quenda {

class TQuery;

// The host product whose menus have no document types (bills, vouchers, points of sale ...).
constexpr int kFeatureWithoutDocuments = 48;

// The fields of one entry that AddMenuItem makes.
struct TMenuItemFields {
  TMenuTypes Types;
  int MenuId = 0;
  bool Checked = false;
  bool Default = false;
  std::string ShortCut;
  int IntParam = 0;
  int GroupIndex = 0;
  bool IsMainMenu = false;
  std::string CaptionText;
  bool Hidden = false;
  int ImageIndex = -1;
  int Term = 0;
  std::string StrParam;
  std::string Name;
  int FormId = 0;
};

// One generated list read from the company database.
struct TGeneratedList {
  std::string IdColumn, CaptionColumn, GroupColumn;  // GroupColumn empty: no groups
  int PrivilegeKind = 0;                             // 0: no privilege check
  TMenuTypes Types;
  int MenuBase = 0, FormId = 0, Term = 0;
  std::string NamePrefix;
  int GroupBase = 0;
  std::string GroupPrefix;
  TDC_Menu* GroupParent = nullptr;
  bool Default = false;
};

class TMenuBuilder {
 public:
  TMenuBuilder(TDC_MenuItems& tree, const TMenuBuildOptions& options, const TMenuBuildInputs& inputs)
      : tree_(tree), options_(options), in_(inputs) {}

  void Run();
  TDC_Menu* AddMenuItem(TDC_Menu* parent, const TMenuItemFields& fields);

 private:
  void AddCatalogue();
  void AddCommand(const TCatalogueRow& row, TDC_Menu* parent);
  void AddSeparator(TDC_Menu* parent);
  void AddGenerated(const std::string& key, TDC_Menu* parent);
  bool ConditionHides(const std::string& key) const;
  std::string CaptionOf(const TCatalogueRow& row) const;
  TDC_Menu* FindOrAddGroup(TDC_Menu* parent, int key, int formId, const std::string& caption,
                           const std::string& name);
  void AddSqlList(SqlLines sql, const TGeneratedList& list, TDC_Menu* parent,
                  const std::function<void(TQuery&)>& onRow = {}, bool* anyAllowed = nullptr);
  void AddVoucherTypes(TDC_Menu* parent);
  void AddPaperNoteTypes(TDC_Menu* parent);
  void AddCustomPayments(TDC_Menu* parent);
  void AddBillTypes(TDC_Menu* parent);
  void AddPointsOfSale(TDC_Menu* parent);
  void AddOrderTypes(TDC_Menu* parent);
  void AddCustomForms(TDC_Menu* parent, bool reports);
  void AddCustomReports(TDC_Menu* parent);
  void AddLanguages(TDC_Menu* parent);
  void AddExternalTools(TDC_Menu* parent);
  void CopyMenuTree(const TDC_MenuItems& from, TDC_Menu* parent);
  bool Allowed(int kind, int id) const;
  void LangColumn(const std::string& arabic, const std::string& latin, const std::string& alias, SqlLines& sql) const;
  void ListCondition(const std::string& list, SqlLines& sql) const;

  TDC_MenuItems& tree_;
  const TMenuBuildOptions& options_;
  const TMenuBuildInputs& in_;
  std::map<std::string, TDC_Menu*> added_;  // built-in entries by name
  TDC_Menu* current_group_ = nullptr;
  int separators_ = 0;
};

// The clean-up passes of a build.
void FilterByTypes(TDC_MenuItems& level, TMenuTypes types, bool clearNonWeb);
void CollapseSingleFathers(TDC_MenuItems& root);
void CleanupMenus(TDC_MenuItems& root);

}  // namespace quenda
