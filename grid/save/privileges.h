// The rights of one grid: nine named operations ("UsersPrivilagesList") and one right per column
// ("ColsPrivilagesList"), each set to allow, deny or inherit for all users, for a user group and
// for a user. They are kept as JSON in the grid's general values, so they belong to the grid on
// its form and sub-window, not to a user or a work mode. TMGPrivilegesDialog is the logic of the
// dialog that edits them, TMGSelectUsers that of the user and group picker.
//
// What callers may rely on:
// - An administrator is granted every right.
// - Otherwise the current user's list, his group's list, the default list and the program-wide
//   parent list are asked in turn until one allows or denies; a right no list sets, or a name no
//   list knows, is granted. A current user who is not in the user list gets only what the
//   default lists give.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "grid/control/popups.h"
#include "grid/control/string_grid.h"

namespace boost::json {
class object;
}

namespace quenda {

class TMG_UserObject;

enum TMGUserPrivilageStatus { ussParent, ussAllow, ussDecline };

class TMGUserPrivilage {
 public:
  TMGUserPrivilage(TMarluxStringGrid* Grid, std::string Name, std::string Caption)
      : grid_(Grid), name_(std::move(Name)), cap_(std::move(Caption)) {}
  const std::string& Name() const { return name_; }
  const std::string& Caption() const { return cap_; }
  void SetCaption(const std::string& Value) { cap_ = Value; }
  TMGUserPrivilageStatus Status = ussParent;
  boost::json::object AsJSON() const;
  // Reads only a non-empty "Status" (an unknown identifier gives ussParent).
  void SetAsJSON(const boost::json::object& Value);

 private:
  TMarluxStringGrid* grid_;
  std::string name_, cap_;
};

class TMGUsersSubPrivilagesList {
 public:
  enum TListType { ltDefualt, ltUser, ltGroup };
  TMGUsersSubPrivilagesList(TMarluxStringGrid* AOwnerGrid, std::string AName, TListType AListType);

  const std::string& PrivilagesName() const { return name_; }
  TListType ListType() const { return type_; }
  bool ISDisabled = false;
  int Count() const { return static_cast<int>(items_.size()); }
  TMGUserPrivilage* operator[](int i) const { return items_.at(static_cast<size_t>(i)).get(); }

  TMGUserPrivilage* CreatePrivilage(const std::string& Name, const std::string& Caption);
  void CreateDefualtPrivilages();
  // By name, letter case ignored; none when missing.
  TMGUserPrivilage* GetPrivilage(const std::string& Name) const;
  TMGUserPrivilageStatus StatusOf(const std::string& Name) const;
  bool GetPrivilageStatus(const std::string& Name) const { return StatusOf(Name) != ussDecline; }
  void SetPrivilageStatus(const std::string& Name, bool Value);
  std::string AsJSONStr() const;
  void SetAsJSONStr(const std::string& Value);
  // The stored key of this list for a user or group (none: "" for a user or group list).
  std::string StoreKey(const TMG_UserObject* User) const;
  void LoadList(const TMG_UserObject* User);
  void SaveList(const TMG_UserObject* User);

 private:
  TMarluxStringGrid* grid_;
  std::string name_;
  TListType type_;
  std::vector<std::unique_ptr<TMGUserPrivilage>> items_;
};

class TMGUsersPrivilagesList : public TGridPrivileges {
 public:
  TMGUsersPrivilagesList(TMarluxStringGrid* AOwnerGrid, std::string AName);
  ~TMGUsersPrivilagesList() override;

  const std::string& PrivilagesName() const { return name_; }
  TMGUsersSubPrivilagesList& CurrUserPrivilagesList() { return user_; }
  TMGUsersSubPrivilagesList& CurrGroupPrivilagesList() { return group_; }
  TMGUsersSubPrivilagesList& DefPrivilagesList() { return def_; }
  TMGUsersSubPrivilagesList* ParentClassPrivilages = nullptr;
  const std::vector<int>& ActiveUsers() const { return active_users_; }
  const std::vector<int>& ActiveGroups() const { return active_groups_; }

  void CreateDefualtPrivilages();
  // The three lists for a user (none: the default list only).
  void LoadList(const TMG_UserObject* User);
  void Load();
  void Save();
  void AddUser(int UserID);
  void AddGroup(int GroupID);
  void DeleteUser(int UserID);
  void DeleteGroup(int GroupID);
  bool GetPrivilageStatus(const std::string& Name) override;
  int Count() const { return def_.Count(); }
  TMGUserPrivilage* GetItem(int Index) const { return def_[Index]; }

 private:
  TMarluxStringGrid* grid_;
  std::string name_;
  TMGUsersSubPrivilagesList user_, group_, def_;
  std::vector<int> active_users_, active_groups_;
  int loaded_for_ = -1;  // the user id whose lists were loaded last (0: none)
};

// The program-wide parent of every grid's operation rights ("UsersPrivilagesList", no grid, the
// default scope): starts empty, made at start-up, freed when the program ends.
TMGUsersSubPrivilagesList& GlobalGridPrivilages();
// The user of the program-wide user list that the storage's user id names, or none.
TMG_UserObject* CurrentGridUser();
// Whether that user is an administrator (no such user: not).
bool CurrentGridUserIsAdmin();
// Hides every named data column whose right the current user is denied (what the host frame does
// when it wraps a grid); nothing for an administrator.
void ApplyColumnsPrivileges(TMarluxStringGrid& Grid);

// ---- the privileges dialog ------------------------------------------------------------------

class TMGPrivilegesDialog {
 public:
  // One row of either editing grid: the right's name, its caption and its three boxes.
  struct TRow {
    std::string Name, Caption;
    bool Parent = false, Allow = false, Deny = false;
  };
  enum TBox { bxParent, bxAllow, bxDeny };

  // Loads the grid's active users and groups and selects all users. Only an administrator may
  // open it: anybody else gets EAccountException 1403.
  explicit TMGPrivilegesDialog(TMarluxStringGrid& DataGrid);
  ~TMGPrivilegesDialog();

  static std::string Caption();
  TMG_UserObject* CurrUser() const { return curr_user_; }
  const std::string& HeaderText() const { return header_; }
  bool DeleteVisible() const { return curr_user_ != nullptr; }
  std::vector<TRow>& PrivilageRows() { return privilage_rows_; }
  std::vector<TRow>& ColumnRows() { return column_rows_; }
  bool ShowParentColumn = true;

  // The scope shown: a user, a group or all users (none), saving the one shown first when asked.
  void SelectScope(TMG_UserObject* User, bool SaveFirst);
  void SaveScope();
  // A box of a table-rights row or a column-rights row changed to Checked.
  void SetPrivilageBox(int Row, TBox Box, bool Checked);
  void SetColumnBox(int Row, TBox Box, bool Checked);
  // The title of a box column: checks it on every row.
  void CheckAllPrivilages(TBox Box);
  void CheckAllColumns(TBox Box);
  // Removes the scope shown from the active lists and goes back to all users.
  void DeleteCurrentScope();
  // The header button's menu: all users, the active groups and users, and the picker entry.
  TGridPopupMenu UserMenu();
  // The choice of the picker (a user or a group id).
  void AddChosen(int ID, bool IsGroup);
  // Closing the dialog, whichever way: saves the scope shown.
  void Close() { SaveScope(); }

 private:
  void FillRows();
  TMarluxStringGrid& grid_;
  TMG_UserObject* curr_user_ = nullptr;
  std::string header_;
  std::unique_ptr<TMGUsersSubPrivilagesList> grid_privileges_, columns_privileges_;
  std::vector<TRow> privilage_rows_, column_rows_;
};

// ---- the user and group picker ------------------------------------------------------------------

// A row of the users lists of the picker and the sharing dialog: a user (ID), a group (RefID)
// or all users (both -1).
struct TMGUserRow {
  std::string Name, SecondText;
  int ID = 0, RefID = 0;
  TColor Color = clDefault;
  static TMGUserRow AllUsers();
  // The second text is the note (may be empty), a blank and the kind.
  static TMGUserRow Group(const TMG_UserObject& Group);
  static TMGUserRow User(const TMG_UserObject& User);
};

class TMGSelectUsers {
 public:
  using TRow = TMGUserRow;
  explicit TMGSelectUsers(bool ShowAllUsersRow);
  static std::string Caption();
  const std::vector<TRow>& Rows() const { return rows_; }
  // The rows whose name contains the text (letter case ignored), in order.
  std::vector<int> Filter(const std::string& Text) const;
  bool OkEnabled(int Row) const;
  // OK on a row: true when it names something (ID + RefID not 0), with the choice.
  bool Choose(int Row, int& ID, bool& IsGroup, std::string& ResName) const;

 private:
  std::vector<TRow> rows_;
};

}  // namespace quenda
