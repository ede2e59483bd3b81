/*
 * Decides what the current user may do with a grid and see of its columns, and lets an
 * administrator edit those rights. A right is looked up by name in the user's list, his group's,
 * the default list and a parent list, in that order, and the first one that allows or declines it
 * decides. The user, group and default lists are JSON texts kept by TMarluxGridSaveEngine under
 * keys built from list name and scope; column rights use the same lists, with column names as
 * right names. The dialog builds separate lists for one scope at a time, shows them as rows of
 * boxes and turns the rows back into statuses when saving. The picker yields an id and a group
 * flag, the form in which AddChosen takes a new scope.
 */
#include "grid/save/privileges.h"

#include <algorithm>
#include <boost/json.hpp>

#include "common/text_util.h"
#include "core/types/account_exception.h"
#include "grid/control/global_procs.h"
#include "grid/control/grid_startup.h"
#include "grid/control/json_values.h"
#include "grid/save/save_engine.h"
#include "grid/save/save_parts.h"

namespace quenda {

namespace json = boost::json;

namespace detail_privileges {

// Indexed by the status value and stored as text, so the order must follow TMGUserPrivilageStatus,
// and a renamed entry would no longer match rights already saved.
const char* const kStatusNames[] = {"ussParent", "ussAllow", "ussDecline"};

struct TDefaultRight {
  const char* Name;
  int Term;
};
// Name is both the lookup key and the stored name, so changing a spelling here detaches the rights
// saved under it; Term only selects the caption.
constexpr TDefaultRight kGridRights[] = {{"EditColumns", 9444},
                                         {"AddCoumns", 9445},
                                         {"Copy", 5319},
                                         {"Share", 9369},
                                         {"ShowCharts", 523},
                                         {"ShowPivot", 8552},
                                         {"ShowGrouping", 9446},
                                         {"AllowAddPrivateTemplates", 9447},
                                         {"AllowAddWorkMode", 9448}};

// The unsigned char parameter matters: names can hold UTF-8 text such as Arabic, whose bytes may
// be negative as plain char, which tolower must not receive.
std::string LowerAscii(std::string_view Text) {
  std::string s(Text);
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Keeps the order of first insertion, so an id added again stays where it was.
void AddUnique(std::vector<int>& List, int ID) {
  if (std::find(List.begin(), List.end(), ID) == List.end()) List.push_back(ID);
}

json::array IdsArray(const std::vector<int>& Ids) {
  json::array arr;
  for (int id : Ids) arr.push_back(id);
  return arr;
}

// A missing key or a value that is not an array gives an empty list. Elements that are not
// integers are skipped and repeated ids collapse: [4, "x", 4, 9] gives 4, 9.
std::vector<int> IdsOf(const json::object& O, std::string_view Key) {
  std::vector<int> ids;
  if (auto it = O.find(Key); it != O.end() && it->value().is_array())
    for (const json::value& v : it->value().as_array())
      if (v.is_int64()) AddUnique(ids, static_cast<int>(v.as_int64()));
  return ids;
}

std::string AllUsersText() { return TMGGlobalProcs::TranslateLang(9921, "كل المستخدمين"); }

}  // namespace detail_privileges

using namespace detail_privileges;

// Null when no user is set (an id of 0 or less), so callers must test the result.
TMG_UserObject* CurrentGridUser() {
  const int id = GridClassSaveOptions().UserID;
  return id > 0 ? GridUserList().GetUser(id) : nullptr;
}

// False also when no user is known, so an unknown user goes through the normal lookup of rights.
bool CurrentGridUserIsAdmin() {
  TMG_UserObject* user = CurrentGridUser();
  return user && user->IsAdmin;
}

// Hides columns but does not show one again: a column hidden here stays hidden if its right is
// granted later, until other code reveals it. Columns without a name have no key to look up and
// are left as they are.
void ApplyColumnsPrivileges(TMarluxStringGrid& Grid) {
  if (CurrentGridUserIsAdmin()) return;
  TMGUsersPrivilagesList& rights = TMarluxGridSaveParts::Of(Grid).ColsPrivilagesList();
  for (int i = 0; i < Grid.ColCount(); ++i) {
    TMarluxGridCol& c = *Grid.GetColObject(i);
    if (c.IsDataCol() && !c.Name().empty() && !rights.GetPrivilageStatus(c.Name())) c.SetHidden(true);
  }
}

// One list for the whole process, made on first use. It has no grid, so LoadList only resets its
// statuses and SaveList does nothing: what it holds lives in memory.
TMGUsersSubPrivilagesList& GlobalGridPrivilages() {
  static TMGUsersSubPrivilagesList list(nullptr, "UsersPrivilagesList", TMGUsersSubPrivilagesList::ltDefualt);
  return list;
}

// ---- one right ----------------------------------------------------------------------------------

json::object TMGUserPrivilage::AsJSON() const { return {{"Name", name_}, {"Status", kStatusNames[Status]}}; }

// An object without a status leaves the right unchanged, while an unrecognised status text falls
// back to ussParent, which leaves the decision to the next list.
void TMGUserPrivilage::SetAsJSON(const json::object& Value) {
  const std::string status = JsonValueStr(Value, "Status", "");
  if (status.empty()) return;
  Status = ussParent;
  for (int i = 0; i < 3; ++i)
    if (status == kStatusNames[i]) Status = static_cast<TMGUserPrivilageStatus>(i);
}

// ---- the rights of one scope --------------------------------------------------------------------

TMGUsersSubPrivilagesList::TMGUsersSubPrivilagesList(TMarluxStringGrid* AOwnerGrid, std::string AName,
                                                     TListType AListType)
    : grid_(AOwnerGrid), name_(std::move(AName)), type_(AListType) {}

// Null when the name is not in the list. The entry stays owned by items_, and the pointer survives
// later additions because the entries are held by unique_ptr.
TMGUserPrivilage* TMGUsersSubPrivilagesList::GetPrivilage(const std::string& Name) const {
  for (const auto& p : items_)
    if (SameText(p->Name(), Name)) return p.get();
  return nullptr;
}

// Safe to repeat for the same name: an existing entry keeps its status and only takes the new
// caption.
TMGUserPrivilage* TMGUsersSubPrivilagesList::CreatePrivilage(const std::string& Name, const std::string& Caption) {
  TMGUserPrivilage* p = GetPrivilage(Name);
  if (!p) {
    items_.push_back(std::make_unique<TMGUserPrivilage>(grid_, Name, Caption));
    p = items_.back().get();
  }
  p->SetCaption(Caption);
  return p;
}

void TMGUsersSubPrivilagesList::CreateDefualtPrivilages() {
  for (const TDefaultRight& r : kGridRights) CreatePrivilage(r.Name, TMGGlobalProcs::TranslateLang(r.Term, r.Name));
}

TMGUserPrivilageStatus TMGUsersSubPrivilagesList::StatusOf(const std::string& Name) const {
  const TMGUserPrivilage* p = GetPrivilage(Name);
  return p ? p->Status : ussParent;
}

// A name without an entry is ignored; create it with CreatePrivilage first.
void TMGUsersSubPrivilagesList::SetPrivilageStatus(const std::string& Name, bool Value) {
  if (TMGUserPrivilage* p = GetPrivilage(Name)) p->Status = Value ? ussAllow : ussDecline;
}

// Captions are not stored, so they have to come from CreateDefualtPrivilages or, for columns, from
// the grid.
std::string TMGUsersSubPrivilagesList::AsJSONStr() const {
  json::array items;
  for (const auto& p : items_) items.push_back(p->AsJSON());
  return json::serialize(json::object{{"items", std::move(items)}, {"IsDisabled", ISDisabled}});
}

// Merges into the entries present: names the text does not mention keep their status, which is why
// LoadList resets them first. Text that does not parse to an object changes nothing.
void TMGUsersSubPrivilagesList::SetAsJSONStr(const std::string& Value) {
  json::error_code ec;
  json::value v = json::parse(Value, ec);
  if (ec || !v.is_object()) return;
  const json::object& o = v.as_object();
  if (auto it = o.find("items"); it != o.end() && it->value().is_array())
    for (const json::value& item : it->value().as_array()) {
      if (!item.is_object()) continue;
      const std::string name = JsonValueStr(item.as_object(), "Name", "");
      if (name.empty()) continue;
      TMGUserPrivilage* p = GetPrivilage(name);
      // Only a missing entry is created, because calling CreatePrivilage on an existing one would
      // replace its caption with the empty text.
      if (!p) p = CreatePrivilage(name, "");
      p->SetAsJSON(item.as_object());
    }
  ISDisabled = JsonValueBool(o, "IsDisabled", false);
}

// For a list named "X" and user 7 of group 3 the keys are "X_Def", "X_User_7" and "X_Group_3";
// choosing group 3 itself also gives "X_Group_3". An empty result means that the scope has no
// place in the store, as for a user without a group, and both LoadList and SaveList then stop.
std::string TMGUsersSubPrivilagesList::StoreKey(const TMG_UserObject* User) const {
  switch (type_) {
    case ltDefualt: return name_ + "_Def";
    case ltUser: return User ? name_ + "_User_" + std::to_string(User->ID) : "";
    case ltGroup:
      if (!User) return "";
      // A group chosen in the dialog stands for itself; a user for his group.
      if (User->IsGroup) return name_ + "_Group_" + std::to_string(User->ID);
      return User->GroupID > 0 ? name_ + "_Group_" + std::to_string(User->GroupID) : "";
  }
  return "";
}

void TMGUsersSubPrivilagesList::LoadList(const TMG_UserObject* User) {
  // Must come before the early returns, otherwise the statuses of the user loaded before would
  // remain for one who has nothing stored.
  for (auto& p : items_) p->Status = ussParent;
  const std::string key = StoreKey(User);
  if (key.empty() || !grid_) return;
  const std::string text = TMarluxGridSaveEngine::Of(*grid_).GetGeneralVal(key);
  if (!text.empty()) SetAsJSONStr(text);
}

void TMGUsersSubPrivilagesList::SaveList(const TMG_UserObject* User) {
  const std::string key = StoreKey(User);
  if (key.empty() || !grid_) return;
  // A disabled list is stored as an empty text, which LoadList treats as nothing stored. This is
  // how DeleteCurrentScope clears a scope.
  TMarluxGridSaveEngine::Of(*grid_).SetGeneralVal(key, ISDisabled ? std::string() : AsJSONStr());
}

// ---- the rights of a grid -----------------------------------------------------------------------

TMGUsersPrivilagesList::TMGUsersPrivilagesList(TMarluxStringGrid* AOwnerGrid, std::string AName)
    : grid_(AOwnerGrid),
      name_(std::move(AName)),
      user_(AOwnerGrid, name_, TMGUsersSubPrivilagesList::ltUser),
      group_(AOwnerGrid, name_, TMGUsersSubPrivilagesList::ltGroup),
      def_(AOwnerGrid, name_, TMGUsersSubPrivilagesList::ltDefualt) {
  // The user and group lists take no part in the lookup until a stored text with "IsDisabled"
  // false switches them on in SetAsJSONStr.
  user_.ISDisabled = true;
  group_.ISDisabled = true;
}

TMGUsersPrivilagesList::~TMGUsersPrivilagesList() = default;

void TMGUsersPrivilagesList::CreateDefualtPrivilages() {
  user_.CreateDefualtPrivilages();
  group_.CreateDefualtPrivilages();
  def_.CreateDefualtPrivilages();
}

// Passes the same user to the three lists, each of which forms its own key; loaded_for_ then
// records whose rights they hold, with 0 for no user.
void TMGUsersPrivilagesList::LoadList(const TMG_UserObject* User) {
  user_.LoadList(User);
  group_.LoadList(User);
  def_.LoadList(User);
  loaded_for_ = User ? User->ID : 0;
}

// Reads which users and groups have lists of their own, not the rights themselves. The key does
// not contain name_, so the grid's rights and its columns' rights share one text, and a change to
// one object's ids has to be made in the other too.
void TMGUsersPrivilagesList::Load() {
  const std::string text = TMarluxGridSaveEngine::Of(*grid_).GetGeneralVal("UsersPrivilagesActiveUsers");
  if (text.empty()) return;
  json::error_code ec;
  json::value v = json::parse(text, ec);
  if (ec || !v.is_object()) return;
  active_users_ = IdsOf(v.as_object(), "ActiveUsers");
  active_groups_ = IdsOf(v.as_object(), "ActiveGroups");
}

void TMGUsersPrivilagesList::Save() {
  TMarluxGridSaveEngine::Of(*grid_).SetGeneralVal(
      "UsersPrivilagesActiveUsers",
      json::serialize(json::object{{"ActiveUsers", IdsArray(active_users_)}, {"ActiveGroups", IdsArray(active_groups_)}}));
}

// These four change the ids in memory only; Save writes them.
void TMGUsersPrivilagesList::AddUser(int UserID) { AddUnique(active_users_, UserID); }
void TMGUsersPrivilagesList::AddGroup(int GroupID) { AddUnique(active_groups_, GroupID); }
void TMGUsersPrivilagesList::DeleteUser(int UserID) { std::erase(active_users_, UserID); }
void TMGUsersPrivilagesList::DeleteGroup(int GroupID) { std::erase(active_groups_, GroupID); }

// Example: with ussParent in the user's list, ussDecline in the group's and ussAllow in the
// default list, the group's answer is found first and the result is false.
bool TMGUsersPrivilagesList::GetPrivilageStatus(const std::string& Name) {
  TMG_UserObject* user = CurrentGridUser();
  // Only a known administrator passes unasked: a user the list does not know (a user list not
  // loaded, a stale id) would otherwise be granted every right; he gets what the default lists give.
  if (user && user->IsAdmin) return true;
  // The lists of the user asking (the stored ones, once per user).
  const int asking = user ? user->ID : 0;
  // Reloads only when another user asks, so a run of questions, such as one per column, reads the
  // store once.
  if (loaded_for_ != asking) LoadList(user);
  TMGUserPrivilageStatus status = ussParent;
  for (TMGUsersSubPrivilagesList* list : {&user_, &group_, &def_, ParentClassPrivilages}) {
    // A list that answered ussAllow or ussDecline ends the search; ussParent passes the question
    // on.
    if (status != ussParent) break;
    if (!list || list->ISDisabled) continue;
    // Without a grid user only the default list decides: a caller nobody logged in as gets no
    // right that list declines (the program sets its user at login).
    if (!user && list->ListType() != TMGUsersSubPrivilagesList::ltDefualt) continue;
    status = list->StatusOf(Name);
  }
  // Still ussParent here means that no list had an opinion, and that counts as granted: a name
  // unknown to the lists is allowed.
  return status != ussDecline;
}

// ---- the privileges dialog ----------------------------------------------------------------------

std::string TMGPrivilegesDialog::Caption() { return TMGGlobalProcs::TranslateLang(9919, "صلاحيات الجدول"); }

// The check comes before anything is loaded, so a refused caller leaves the grid's lists
// untouched.
TMGPrivilegesDialog::TMGPrivilegesDialog(TMarluxStringGrid& DataGrid) : grid_(DataGrid) {
  // The dialog edits what every user may see, his own denied columns included.
  if (!CurrentGridUserIsAdmin()) throw EAccountException::CreateTerm(3966, 1403);
  TMarluxGridSaveParts& parts = TMarluxGridSaveParts::Of(grid_);
  parts.UsersPrivilagesList().Load();
  parts.ColsPrivilagesList().Load();
  // Nothing is on show yet, so there is nothing to save first.
  SelectScope(nullptr, false);
}

TMGPrivilegesDialog::~TMGPrivilegesDialog() = default;

void TMGPrivilegesDialog::SelectScope(TMG_UserObject* User, bool SaveFirst) {
  // Has to run before curr_user_ and the two lists are replaced, since SaveScope takes the rows,
  // the lists and the storage key from them.
  if (SaveFirst) SaveScope();
  curr_user_ = User;
  if (!User)
    header_ = AllUsersText();
  else
    header_ = (User->IsGroup ? TMGGlobalProcs::TranslateLang(9922, "المجموعة:")
                             : TMGGlobalProcs::TranslateLang(9923, "المستخدم:")) +
              " " + User->Name;
  using L = TMGUsersSubPrivilagesList;
  const L::TListType type = !User ? L::ltDefualt : User->IsGroup ? L::ltGroup : L::ltUser;
  TMarluxGridSaveParts& parts = TMarluxGridSaveParts::Of(grid_);
  grid_privileges_ = std::make_unique<L>(&grid_, parts.UsersPrivilagesList().PrivilagesName(), type);
  columns_privileges_ = std::make_unique<L>(&grid_, parts.ColsPrivilagesList().PrivilagesName(), type);
  // Comes before the load so that each standard right has a caption and a row, in the order of
  // kGridRights, even when nothing is stored for the scope.
  grid_privileges_->CreateDefualtPrivilages();
  grid_privileges_->LoadList(User);
  columns_privileges_->LoadList(User);
  // The dialog edits an active scope: a list left disabled would be written as an empty text and
  // its choices dropped.
  grid_privileges_->ISDisabled = columns_privileges_->ISDisabled = false;
  if (User) {
    // Selecting a user or group is enough to record it as one with its own rights, before any box
    // is changed. Both lists are updated alike because they save to the same key.
    for (TMGUsersPrivilagesList* list : {&parts.UsersPrivilagesList(), &parts.ColsPrivilagesList()}) {
      if (User->IsGroup) list->AddGroup(User->ID);
      else list->AddUser(User->ID);
      list->Save();
    }
  }
  FillRows();
}

void TMGPrivilegesDialog::FillRows() {
  // Without the Parent column an inherited right is shown as Allow, since ussParent that no list
  // overrides is granted; SaveScope then reads that box as ussAllow.
  auto row_of = [this](const std::string& name, const std::string& caption, TMGUserPrivilageStatus status) {
    TRow r{name, caption};
    r.Parent = ShowParentColumn && status == ussParent;
    r.Allow = ShowParentColumn ? status == ussAllow : status != ussDecline;
    r.Deny = status == ussDecline;
    return r;
  };
  privilage_rows_.clear();
  for (int i = 0; i < grid_privileges_->Count(); ++i) {
    const TMGUserPrivilage& p = *(*grid_privileges_)[i];
    privilage_rows_.push_back(row_of(p.Name(), p.Caption(), p.Status));
  }
  column_rows_.clear();
  for (int i = 0; i < grid_.ColCount(); ++i) {
    TMarluxGridCol& c = *grid_.GetColObject(i);
    // Columns left out here get no row, so SaveScope does not touch a status already loaded for
    // them.
    if (!c.IsDataCol() || c.Hidden() || c.Name().empty()) continue;
    TRow r{c.Name(), c.Title()};
    // A column with no entry in the list starts as allowed.
    r.Allow = true;
    if (const TMGUserPrivilage* p = columns_privileges_->GetPrivilage(c.Name())) r = row_of(c.Name(), c.Title(), p->Status);
    column_rows_.push_back(r);
  }
}

void TMGPrivilegesDialog::SaveScope() {
  if (!grid_privileges_) return;
  // Parent is read first, then Allow, then Deny. A row with no box set keeps its old status, which
  // can happen to a column whose Parent box was cleared.
  auto status_of = [](const TRow& r, TMGUserPrivilageStatus old) {
    return r.Parent ? ussParent : r.Allow ? ussAllow : r.Deny ? ussDecline : old;
  };
  for (const TRow& r : privilage_rows_)
    if (TMGUserPrivilage* p = grid_privileges_->GetPrivilage(r.Name)) p->Status = status_of(r, p->Status);
  for (const TRow& r : column_rows_) {
    TMGUserPrivilage* p = columns_privileges_->GetPrivilage(r.Name);
    // Column rights have no predefined entries, so the first save of a column creates its entry.
    if (!p) p = columns_privileges_->CreatePrivilage(r.Name, r.Caption);
    p->Status = status_of(r, p->Status);
  }
  // The grid's rights and its columns' rights of one scope are stored together.
  TMarluxGridSaveEngine::Of(grid_).WriteTogether([&] {
    // curr_user_ is null for the all-users scope, and StoreKey then yields the "_Def" key.
    grid_privileges_->SaveList(curr_user_);
    columns_privileges_->SaveList(curr_user_);
  });
}

// Setting a box clears the other two; clearing the last one sets a replacement, so a row never
// ends up empty. With no Parent column, clearing Deny turns Allow on and the reverse. A row number
// out of range makes at() throw, negative ones included, as they become huge when cast.
void TMGPrivilegesDialog::SetPrivilageBox(int Row, TBox Box, bool Checked) {
  TRow& r = privilage_rows_.at(static_cast<size_t>(Row));
  // The array is indexed by Box, so its order must match the values of TBox.
  bool* boxes[] = {&r.Parent, &r.Allow, &r.Deny};
  *boxes[Box] = Checked;
  if (Checked) {
    for (int b = 0; b < 3; ++b)
      if (b != Box) *boxes[b] = false;
    return;
  }
  if (r.Parent || r.Allow || r.Deny) return;
  // Always exactly one box: the Parent box comes back, else the opposite one.
  if (ShowParentColumn) r.Parent = true;
  else if (Box == bxDeny) r.Allow = true;
  else if (Box == bxAllow) r.Deny = true;
}

// A row's Parent box gives way to a choice of Allow or Deny: saving reads Parent first, so the
// choice would otherwise be lost.
void TMGPrivilegesDialog::SetColumnBox(int Row, TBox Box, bool Checked) {
  TRow& r = column_rows_.at(static_cast<size_t>(Row));
  // Allow and Deny mirror each other: clearing one sets the other. Setting Parent leaves them as
  // they were, which does no harm because SaveScope looks at Parent first.
  if (Box == bxAllow) r.Allow = Checked, r.Deny = !Checked;
  else if (Box == bxDeny) r.Deny = Checked, r.Allow = !Checked;
  else r.Parent = Checked;
  if (Box != bxParent) r.Parent = false;
}

void TMGPrivilegesDialog::CheckAllPrivilages(TBox Box) {
  // Each row ends with exactly the one box given, whatever it held before.
  for (TRow& r : privilage_rows_) r.Parent = Box == bxParent, r.Allow = Box == bxAllow, r.Deny = Box == bxDeny;
}

void TMGPrivilegesDialog::CheckAllColumns(TBox Box) {
  for (TRow& r : column_rows_) r.Parent = Box == bxParent, r.Allow = Box == bxAllow, r.Deny = Box == bxDeny;
}

// Does nothing for the all-users scope, which cannot be removed.
void TMGPrivilegesDialog::DeleteCurrentScope() {
  if (!curr_user_) return;
  TMarluxGridSaveParts& parts = TMarluxGridSaveParts::Of(grid_);
  for (TMGUsersPrivilagesList* list : {&parts.UsersPrivilagesList(), &parts.ColsPrivilagesList()}) {
    if (curr_user_->IsGroup) list->DeleteGroup(curr_user_->ID);
    else list->DeleteUser(curr_user_->ID);
    list->Save();
  }
  // Must precede SelectScope: its save step still works on the scope being removed, and the
  // disabled lists make it write empty texts instead of the rights on show.
  grid_privileges_->ISDisabled = columns_privileges_->ISDisabled = true;
  SelectScope(nullptr, true);
}

// The handlers hold this dialog and raw user pointers, so the menu must not be used after the
// dialog is gone or the user list has released its objects.
TGridPopupMenu TMGPrivilegesDialog::UserMenu() {
  TGridPopupMenu menu;
  TGridMenuItem& all = menu.Add(AllUsersText());
  all.Tag = -1;
  all.RadioItem = true;
  all.Checked = !curr_user_;
  all.OnClick = [this](TGridMenuItem&) { SelectScope(nullptr, true); };
  TMarluxGridSaveParts& parts = TMarluxGridSaveParts::Of(grid_);
  auto add = [&](TMG_UserObject* u) {
    // An active id that the user list does not resolve, such as a user since removed, gets no
    // entry.
    if (!u) return;
    TGridMenuItem& item = menu.Add(u->Name);
    item.RadioItem = true;
    item.Tag = u->ID;
    // Compares pointers, so this relies on the user list returning the same object for an id each
    // time.
    item.Checked = u == curr_user_;
    if (item.Checked) all.Checked = false;
    item.OnClick = [this, u](TGridMenuItem&) { SelectScope(u, true); };
  };
  for (int id : parts.ColsPrivilagesList().ActiveGroups()) add(GridUserList().GetGroup(id));
  for (int id : parts.ColsPrivilagesList().ActiveUsers()) add(GridUserList().GetUser(id));
  // Has no handler here; whoever shows the menu recognises it by its name.
  menu.Add(TMGGlobalProcs::TranslateLang(9924, "إضافة مستخدم / مجموعة")).Name = "mnuAddUser";
  return menu;
}

// An id that cannot be found leaves the current scope in place; otherwise the current scope is
// saved before the switch.
void TMGPrivilegesDialog::AddChosen(int ID, bool IsGroup) {
  TMG_UserObject* u = IsGroup ? GridUserList().GetGroup(ID) : GridUserList().GetUser(ID);
  if (u) SelectScope(u, true);
}

// ---- the user and group picker ------------------------------------------------------------------

std::string TMGSelectUsers::Caption() { return TMGGlobalProcs::TranslateLang(9920, "بحث عن مستخدم او مجموعة"); }

// The pair of ids tells the kinds of row apart: -1 and -1 for all users, 0 and the group's id for
// a group, the user's id and 0 for a user. Choose and OkEnabled depend on this.
TMGUserRow TMGUserRow::AllUsers() { return {AllUsersText(), "", -1, -1, 5264367}; }
TMGUserRow TMGUserRow::Group(const TMG_UserObject& Group) {
  return {Group.Name, Group.Note + " " + TMGGlobalProcs::TranslateLang(551, "مجموعة"), 0, Group.ID, 10871237};
}
TMGUserRow TMGUserRow::User(const TMG_UserObject& User) {
  return {User.Name, User.Note + " " + TMGGlobalProcs::TranslateLang(9917, "مستخدم"), User.ID, 0};
}

// Lists each group followed by its members, then the users that appeared under no group.
TMGSelectUsers::TMGSelectUsers(bool ShowAllUsersRow) {
  if (ShowAllUsersRow) rows_.push_back(TMGUserRow::AllUsers());
  TMG_UserList& list = GridUserList();
  const int users = list.Count();
  // Ids already listed under a group, so that the last loop does not show them a second time.
  std::vector<int> grouped;
  for (const TMG_UserObject* g : list.Groups()) {
    rows_.push_back(TMGUserRow::Group(*g));
    for (const TMG_UserObject* u : g->UsersList) {
      rows_.push_back(TMGUserRow::User(*u));
      grouped.push_back(u->ID);
    }
  }
  for (int i = 0; i < users; ++i) {
    const TMG_UserObject* u = list.UserAt(i);
    if (std::find(grouped.begin(), grouped.end(), u->ID) == grouped.end())
      rows_.push_back(TMGUserRow::User(*u));
  }
}

// Returns indexes into rows_, not positions in the filtered view, so they can be passed straight
// to OkEnabled and Choose. An empty text shows every row.
std::vector<int> TMGSelectUsers::Filter(const std::string& Text) const {
  std::vector<int> shown;
  const std::string needle = LowerAscii(Text);
  for (size_t i = 0; i < rows_.size(); ++i)
    if (needle.empty() || LowerAscii(rows_[i].Name).find(needle) != std::string::npos)
      shown.push_back(static_cast<int>(i));
  return shown;
}

bool TMGSelectUsers::OkEnabled(int Row) const {
  if (Row < 0 || Row >= static_cast<int>(rows_.size())) return false;
  // Refuses a row whose two ids cancel out, that is one with 0 and 0, which names nobody. The
  // all-users row passes, since -1 differs from 1.
  return rows_[static_cast<size_t>(Row)].RefID != -rows_[static_cast<size_t>(Row)].ID;
}

// On false, ID is 0, IsGroup is false and ResName keeps its former value. The all-users row gives
// ID -1 with IsGroup false, so callers must handle that value.
bool TMGSelectUsers::Choose(int Row, int& ID, bool& IsGroup, std::string& ResName) const {
  ID = 0;
  IsGroup = false;
  if (!OkEnabled(Row)) return false;
  const TRow& r = rows_[static_cast<size_t>(Row)];
  if (r.ID + r.RefID == 0) return false;
  ResName = r.Name;
  // A zero user id marks a group: 0 and 12 gives group 12, while 12 and 0 gives user 12.
  IsGroup = r.ID == 0;
  ID = IsGroup ? r.RefID : r.ID;
  return true;
}

}  // namespace quenda
