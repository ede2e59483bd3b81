/*
 * Keeps a grid's layouts in two stored JSON lists, one shared by users and one private per user,
 * and switches the grid between them. SetGrid loads the shared list first and then the private
 * one, whose slots are linked to shared layouts by GUID. After that, each change of layout goes
 * through SetWorkMode, which settles the slot or shared layout, saves the choice, loads the look
 * and refreshes the button. The shared list is written by merging with what is stored at that
 * moment, while the private list is written whole. The menu's actions and the sharing dialog work
 * on these same list objects, reached through TMarluxGridSaveParts.
 */
#include "grid/save/work_modes.h"

#include <boost/json.hpp>

#include <optional>

#include "common/text_util.h"
#include "grid/control/global_procs.h"
#include "grid/control/grid_startup.h"
#include "grid/control/json_values.h"
#include "grid/control/string_grid.h"
#include "grid/save/save_engine.h"
#include "grid/save/save_parts.h"
#include "grid/save/template_list_p.h"

namespace quenda {

namespace json = boost::json;

// Explicit instantiation: all members of the list template are generated here for the two layout
// types.
template class TMGTemplateAutoFillList<TMGSharedWorkModeTemplate>;
template class TMGTemplateAutoFillList<TMGPrivateWorkModeTemplate>;

namespace detail_work_modes {

// Uses the parse overload that reports through ec instead of throwing. Damaged text, empty text
// and JSON that is not an object (an array, say) all give an empty object, so callers read
// defaults from it.
json::object ParsedObject(const std::string& Text) {
  json::error_code ec;
  json::value v = json::parse(Text, ec);
  return !ec && v.is_object() ? v.as_object() : json::object();
}

// Compares whole numbers and not pieces of text, so looking for 1 does not match a list holding
// only 12.
bool Listed(const std::string& CommaText, int ID) {
  for (int id : CommaIds(CommaText))
    if (id == ID) return true;
  return false;
}

// Who a shared layout is shared with is changed only by its owner or an administrator; a slot
// can name another user's layout through its stored GUID.
bool MayChangeSharing(const TMGSharedWorkModeTemplate& T) {
  return T.OwnerUser == GridClassSaveOptions().UserID || CurrentGridUserIsAdmin();
}

// An unknown user gives an empty name, so the captions built from it then end after the " / ".
std::string OwnerName(int UserID) {
  TMG_UserObject* u = GridUserList().GetUser(UserID);
  return u ? u->Name : "";
}

std::string WorkModeNameCaption() { return TMGGlobalProcs::TranslateLang(9916, "اسم النموذج"); }

}  // namespace detail_work_modes

using namespace detail_work_modes;

// ---- shared layouts -----------------------------------------------------------------------------

json::object TMGSharedWorkModeTemplate::AsJSON() {
  if (FlagDeleted) return {};
  json::object o = TMGTemplateAutoFill::AsJSON();
  o["ID"] = ID;
  o["Name"] = Name();
  o["GUID"] = GUID();
  o["EditedUser"] = EditedUser;
  o["CreateDT"] = CreateDT.Value();
  o["EditedDT"] = EditedDT.Value();
  o["Version"] = Version;
  o["SlotID"] = SlotID;
  o["SpecficUsersList"] = SpecficUsersList;
  o["DenyUsersList"] = DenyUsersList;
  o["SpecficUsersGroupList"] = SpecficUsersGroupList;
  o["SharedWithAllUsers"] = SharedWithAllUsers;
  // The appearance is nested as a JSON object, not as a quoted string, and SetAsJSON serializes it
  // back to text. Text that does not parse is stored as an empty object.
  o["GridApperance"] = ParsedObject(GridApperance);
  return o;
}

// Missing keys are treated in two ways: ID, Name, EditedUser, Version, SlotID and GridApperance
// keep their present values, while the GUID, the dates, the user and group lists and
// SharedWithAllUsers fall back to empty, zero or false.
void TMGSharedWorkModeTemplate::SetAsJSON(const json::object& Value) {
  TMGTemplateAutoFill::SetAsJSON(Value);
  ID = JsonValueInt(Value, "ID", ID);
  SetName(JsonValueStr(Value, "Name", Name()));
  SetGUID(JsonValueStr(Value, "GUID", ""));
  EditedUser = JsonValueInt(Value, "EditedUser", EditedUser);
  CreateDT = TDateTime(JsonValueFloat(Value, "CreateDT", 0));
  EditedDT = TDateTime(JsonValueFloat(Value, "EditedDT", 0));
  Version = JsonValueInt(Value, "Version", Version);
  SlotID = JsonValueInt(Value, "SlotID", SlotID);
  SpecficUsersList = JsonValueStr(Value, "SpecficUsersList", "");
  DenyUsersList = JsonValueStr(Value, "DenyUsersList", "");
  SpecficUsersGroupList = JsonValueStr(Value, "SpecficUsersGroupList", "");
  SharedWithAllUsers = JsonValueBool(Value, "SharedWithAllUsers", false);
  if (auto it = Value.find("GridApperance"); it != Value.end()) GridApperance = json::serialize(it->value());
}

void TMGSharedWorkModeTemplate::GridToTemplate() {
  if (Grid()) GridApperance = TMarluxGridSaveEngine::Of(*Grid()).ApperanceAsJSONStr();
}

// A layout with no appearance text leaves the grid as it looks now.
void TMGSharedWorkModeTemplate::TemplateToGrid() {
  if (Grid() && !GridApperance.empty()) TMarluxGridSaveEngine::Of(*Grid()).SetApperanceAsJSONStr(GridApperance);
}

// Access comes from any one of three sources. With SpecficUsersList "12,70" and
// SpecficUsersGroupList "3", user 7 of group 3 gets true through the group. A user missing from
// the user list can still match by id or through SharedWithAllUsers, and a GroupID of 0 or less
// counts as no group.
bool TMGSharedWorkModeTemplate::UserInSpecficUsersList(int UserID) const {
  if (SharedWithAllUsers || Listed(SpecficUsersList, UserID)) return true;
  TMG_UserObject* u = GridUserList().GetUser(UserID);
  return u && u->GroupID > 0 && Listed(SpecficUsersGroupList, u->GroupID);
}

json::object TMGSharedWorkModeList::AsJSON() {
  json::object o = TMGTemplateAutoFillList::AsJSON();
  // The GUID is stored under the key "PublishedTemplateID"; SetAsJSON reads the same key, so the
  // two must change together.
  o["PublishedTemplateID"] = PublishedTemplateGUID;
  o["PublishedTemplateVersion"] = PublishedTemplateVersion;
  o["PublishedTemplatePermitEdit"] = PublishedTemplatePermitEdit;
  return o;
}

void TMGSharedWorkModeList::SetAsJSON(const json::object& Value) {
  TMGTemplateAutoFillList::SetAsJSON(Value);
  PublishedTemplateGUID = JsonValueStr(Value, "PublishedTemplateID", "");
  PublishedTemplateVersion = JsonValueInt(Value, "PublishedTemplateVersion", 0);
  PublishedTemplatePermitEdit = JsonValueBool(Value, "PublishedTemplatePermitEdit", false);
}

// Private slots hold pointers to this list's layouts, so after a reload they must be linked again
// with UpdateSharedGUIDTemplateFromPublicList, as SetGrid and PopupMenu do.
void TMGSharedWorkModeList::LoadList() {
  Clear();
  PublishedTemplateGUID.clear();
  PublishedTemplateVersion = 0;
  PublishedTemplatePermitEdit = false;
  if (std::string text = TMarluxGridSaveEngine::Of(*grid_).GetGeneralVal("PublicWorkModeList"); !text.empty())
    SetAsJSON(ParsedObject(text));
  // Runs even when nothing was stored, so that the next save compares with this load and not with
  // an earlier one.
  Remember();
}

void TMGSharedWorkModeList::SaveList() {
  // The merge result is carried out of the callback so that the list takes over exactly what was
  // handed back for storing. It stays unset if the callback does not run, and then nothing is
  // taken over.
  std::optional<json::object> merged;
  TMarluxGridSaveEngine::Of(*grid_).ChangeGeneralVal("PublicWorkModeList", [&](const std::string& stored) {
    merged = MergedInto(ParsedObject(stored));
    return json::serialize(*merged);
  });
  if (merged) TakeOthers(*merged);
  Remember();
}

// Folds the three publication fields into one comparable text: GUID "G", version 3 and permission
// on give "G|3|1".
std::string TMGSharedWorkModeList::PublicationText() const {
  return PublishedTemplateGUID + "|" + std::to_string(PublishedTemplateVersion) + "|" +
         (PublishedTemplatePermitEdit ? "1" : "0");
}

// Keeps the serialized text of each live layout under its GUID. MergedInto compares against it to
// tell local changes from untouched layouts, so it must run after each load or save, once the list
// is in its final state. Layouts flagged deleted are left out and so count as never stored.
void TMGSharedWorkModeList::Remember() {
  remembered_.clear();
  for (const auto& t : items_)
    if (!t->FlagDeleted) remembered_[t->GUID()] = json::serialize(t->AsJSON());
  remembered_publication_ = PublicationText();
}

// A three-way merge of the remembered text, the list as it is now and the text now in storage.
// Only layouts whose text differs from the remembered one are written into Stored. If this list
// changed A while another user added B, the result holds the new A and B.
json::object TMGSharedWorkModeList::MergedInto(json::object Stored) {
  json::array items;
  if (auto it = Stored.find("Items"); it != Stored.end() && it->value().is_array()) items = it->value().as_array();
  // Searches afresh for each layout because erasing and appending below shift the positions.
  // Returns -1 when the GUID is not stored.
  const auto stored_at = [&](const std::string& guid) {
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].is_object() && JsonValueStr(items[i].as_object(), "GUID", "") == guid) return static_cast<int>(i);
    return -1;
  };
  for (const auto& t : items_) {
    const std::string guid = t->GUID();
    json::object mine = t->AsJSON();  // empty once deleted
    const std::string text = mine.empty() ? std::string() : json::serialize(mine);
    const auto was = remembered_.find(guid);
    // With no remembered text, a layout is skipped only if it is deleted, meaning it was added and
    // dropped without being stored, or was already taken out earlier. With a remembered text it is
    // skipped if unchanged. A remembered layout that was deleted here has an empty text, which
    // differs, so it goes on to be erased.
    if (was == remembered_.end() ? text.empty() : was->second == text) continue;  // not ours to write
    const int at = stored_at(guid);
    if (mine.empty()) {
      // Another user may have removed it already; then there is nothing to erase.
      if (at >= 0) items.erase(items.begin() + at);
    } else if (at >= 0) {
      // The whole layout is replaced, so when two users changed the same layout the later save
      // wins.
      items[static_cast<size_t>(at)] = std::move(mine);
    } else {
      // Reached by new layouts, and also by one changed here that someone else deleted meanwhile:
      // the change puts it back.
      items.push_back(std::move(mine));
    }
  }
  Stored["Items"] = std::move(items);
  // The publication is merged as one unit. If it was not changed here, the stored fields stay as
  // another user may have set them.
  if (PublicationText() != remembered_publication_) {
    Stored["PublishedTemplateID"] = PublishedTemplateGUID;
    Stored["PublishedTemplateVersion"] = PublishedTemplateVersion;
    Stored["PublishedTemplatePermitEdit"] = PublishedTemplatePermitEdit;
  }
  return Stored;
}

// What others stored comes into this list; its layouts stay the same objects, so that the
// private slots and an open dialog keep pointing at them.
void TMGSharedWorkModeList::TakeOthers(const json::object& Merged) {
  // The map points into Merged, which must stay alive and unchanged throughout. If a GUID occurs
  // twice, the later item is used.
  std::map<std::string, const json::object*> stored;
  if (auto it = Merged.find("Items"); it != Merged.end() && it->value().is_array())
    for (const json::value& item : it->value().as_array())
      if (item.is_object()) stored[JsonValueStr(item.as_object(), "GUID", "")] = &item.as_object();
  for (const auto& t : items_) {
    const auto found = stored.find(t->GUID());
    if (found == stored.end()) {
      // Flagged and not removed, because slots may still point at the object. AsJSON gives an
      // empty object for it from now on.
      t->FlagDeleted = true;
      continue;
    }
    // Must come before the comparison: while the flag is set AsJSON returns an empty object, which
    // would never equal the stored text.
    t->FlagDeleted = false;
    if (json::serialize(t->AsJSON()) != json::serialize(*found->second)) t->SetAsJSON(*found->second);
    // Matched items leave the map, so what remains after the loop are the layouts this list does
    // not have yet.
    stored.erase(found);
  }
  // New() adds to items_, so this has to wait until the loop over items_ has ended.
  for (const auto& [guid, item] : stored) New()->SetAsJSON(*item);
  PublishedTemplateGUID = JsonValueStr(Merged, "PublishedTemplateID", "");
  PublishedTemplateVersion = JsonValueInt(Merged, "PublishedTemplateVersion", 0);
  PublishedTemplatePermitEdit = JsonValueBool(Merged, "PublishedTemplatePermitEdit", false);
}

TMGSharedWorkModeTemplate* TMGSharedWorkModeList::AddTemplate(int ID, const std::string& Name, bool Defualt,
                                                              const std::string& UsersList,
                                                              const std::string& TemplateOptionsJSON) {
  TMGSharedWorkModeTemplate* t = New();
  // The options text is applied first so that the name, ID and user list passed as arguments win
  // over those in it.
  t->SetAsJSONStr(TemplateOptionsJSON);
  t->SetName(Name);
  t->ID = ID;
  t->AccessUsersList = UsersList;
  return t;
}

// An empty GUID finds nothing, since it means that no layout is chosen. Layouts flagged deleted
// are still found, so a caller that cares must test FlagDeleted.
TMGSharedWorkModeTemplate* TMGSharedWorkModeList::GetTemplateByGUID(const std::string& GUID) const {
  for (const auto& t : items_)
    if (!GUID.empty() && t->GUID() == GUID) return t.get();
  return nullptr;
}

// Returns the first match. The list holds layouts of many users, so several can carry the same
// slot number.
TMGSharedWorkModeTemplate* TMGSharedWorkModeList::GetTemplateBySlotID(int SlotID) const {
  for (const auto& t : items_)
    if (t->SlotID == SlotID) return t.get();
  return nullptr;
}

// ---- private slots ------------------------------------------------------------------------------

void TMGPrivateWorkModeTemplate::SetSharedTemplate(TMGSharedWorkModeTemplate* Value) {
  shared_ = Value;
  SharedTemplateVersion = Value ? Value->Version : 0;
  SharedTemplateGUID = Value ? Value->GUID() : "";
}

void TMGPrivateWorkModeTemplate::UpdateSharedGUIDTemplateFromPublicList(const TMGSharedWorkModeList& PublicList) {
  // The pointer is not stored, only the GUID, so it is looked up again after loading. If the
  // layout is gone, the GUID and version are dropped too, and the slot counts as not shared the
  // next time the sharing dialog opens.
  shared_ = PublicList.GetTemplateByGUID(SharedTemplateGUID);
  if (!shared_) {
    SharedTemplateGUID.clear();
    SharedTemplateVersion = 0;
  }
}

json::object TMGPrivateWorkModeTemplate::AsJSON() {
  json::object o = TMGTemplateAutoFill::AsJSON();
  o["ID"] = ID;
  o["Name"] = Name();
  o["PublicTemplateVersion"] = SharedTemplateVersion;
  o["PublicTemplateGUID"] = SharedTemplateGUID;
  o["SlotID"] = SlotID;
  // "HastData" is the stored spelling; SetAsJSON reads the same key, and changing only one side
  // would make used slots load as empty.
  o["HastData"] = HasData;
  return o;
}

void TMGPrivateWorkModeTemplate::SetAsJSON(const json::object& Value) {
  TMGTemplateAutoFill::SetAsJSON(Value);
  ID = JsonValueInt(Value, "ID", ID);
  SetName(JsonValueStr(Value, "Name", Name()));
  SharedTemplateVersion = JsonValueInt(Value, "PublicTemplateVersion", 0);
  SharedTemplateGUID = JsonValueStr(Value, "PublicTemplateGUID", "");
  SlotID = JsonValueInt(Value, "SlotID", SlotID);
  // Relies on SlotID having been read just above.
  HasData = JsonValueBool(Value, "HastData", false) || SlotID == 0;
}

json::object TMGPrivateWorkModeList::AsJSON() {
  json::object o = TMGTemplateAutoFillList::AsJSON();
  o["SelectedSlot"] = SelectedSlot;
  o["SelectedSharedTemplate"] = SelectedSharedTemplate;
  o["LastPublishedTemplateVersion"] = LastPublishedTemplateVersion;
  o["LastPublishedTemplateGUID"] = LastPublishedTemplateGUID;
  return o;
}

void TMGPrivateWorkModeList::SetAsJSON(const json::object& Value) {
  TMGTemplateAutoFillList::SetAsJSON(Value);
  SelectedSlot = JsonValueInt(Value, "SelectedSlot", 0);
  SelectedSharedTemplate = JsonValueStr(Value, "SelectedSharedTemplate", "");
  LastPublishedTemplateVersion = JsonValueInt(Value, "LastPublishedTemplateVersion", 0);
  LastPublishedTemplateGUID = JsonValueStr(Value, "LastPublishedTemplateGUID", "");
}

// The fields are reset by hand because SetAsJSON is not called for a user with nothing stored, and
// values from an earlier load would otherwise remain.
void TMGPrivateWorkModeList::LoadList() {
  Clear();
  SelectedSlot = 0;
  SelectedSharedTemplate.clear();
  LastPublishedTemplateGUID.clear();
  LastPublishedTemplateVersion = 0;
  if (std::string text = TMarluxGridSaveEngine::Of(*grid_).GetUserValue("PrivateWorkModeList"); !text.empty())
    SetAsJSON(ParsedObject(text));
}

void TMGPrivateWorkModeList::SaveList() {
  TMarluxGridSaveEngine::Of(*grid_).SetUserValue("PrivateWorkModeList", json::serialize(AsJSON()));
}

// Numbers new slots from the current count: with 3 slots loaded and 5 wanted, slots 3 and 4 are
// added. This expects the loaded ones to be numbered 0 to 2. A list that is already long enough is
// not shortened.
void TMGPrivateWorkModeList::CreateSlots(int SlotsCount) {
  while (Count() < SlotsCount) {
    const int slot = Count();
    New()->SlotID = slot;
  }
  // Covers a user with nothing stored, whose slot 0 was just created and not read through
  // SetAsJSON.
  if (TMGPrivateWorkModeTemplate* first = GetTemplateBySlotID(0)) first->HasData = true;
}

TMGPrivateWorkModeTemplate* TMGPrivateWorkModeList::GetTemplateBySlotID(int SlotID) const {
  for (const auto& t : items_)
    if (t->SlotID == SlotID) return t.get();
  return nullptr;
}

void TMGPrivateWorkModeList::UpdateSharedGUIDTemplateFromPublicList(const TMGSharedWorkModeList& PublicList) {
  for (const auto& t : items_) t->UpdateSharedGUIDTemplateFromPublicList(PublicList);
}

// ---- dialogs' hooks -----------------------------------------------------------------------------

std::function<bool(const std::string&, const std::string&, std::string&)>& GridInputStrHook() {
  // A function-local static is constructed on the first call, so a host may set the hook even
  // during static initialization.
  static std::function<bool(const std::string&, const std::string&, std::string&)> hook;
  return hook;
}

std::function<bool(TMGShareWorkModeDialog&)>& ShareWorkModeDialogHook() {
  static std::function<bool(TMGShareWorkModeDialog&)> hook;
  return hook;
}

// ---- the button and its menu --------------------------------------------------------------------

void TMGFramesWorkModes::SetGrid(TMarluxStringGrid* Value) {
  // The order matters: the shared list must be loaded before the slots are linked to it, and the
  // slots must exist before SetWorkMode looks one up.
  grid_ = Value;
  if (!grid_) return;
  TMarluxGridSaveParts& parts = TMarluxGridSaveParts::Of(*grid_);
  TMGPrivateWorkModeList& priv = parts.PrivateWorkModeTemplateList();
  parts.PublicWorkModeTemplateList().LoadList();
  priv.LoadList();
  priv.CreateSlots(5);
  priv.UpdateSharedGUIDTemplateFromPublicList(parts.PublicWorkModeTemplateList());
  // No load is requested, but SetWorkMode turns it on itself if the remembered slot differs from
  // the grid's. With slot 2 remembered and the grid at 0, slot 2 is loaded; if both are 0, the
  // grid is left as it is.
  SetWorkMode(priv.SelectedSlot, false, false, "", false, priv.SelectedSharedTemplate);
}

// Gives -1 without a grid or while a shared layout is shown, so the slot actions find no slot to
// work on.
int TMGFramesWorkModes::CurrentSlot() const {
  return grid_ && TMarluxGridSaveParts::Of(*grid_).SharedTemplateGUID.empty() ? WorkModeIndex(*grid_) : -1;
}

// A non-empty GUID selects a shared layout and overrides Value; otherwise Value is the private
// slot. DoInternalSave stores the old layout, but only when the slot really changes.
// DoInternalLoad counts only when the slot stays the same, as a change replaces it with !IsNew.
void TMGFramesWorkModes::SetWorkMode(int Value, bool DoInternalLoad, bool DoInternalSave, const std::string& NewText,
                                     bool IsNew, const std::string& SharedTemplateGUID) {
  if (!grid_) return;
  TMarluxGridSaveParts& parts = TMarluxGridSaveParts::Of(*grid_);
  TMGSharedWorkModeList& shared = parts.PublicWorkModeTemplateList();
  TMGPrivateWorkModeList& priv = parts.PrivateWorkModeTemplateList();
  std::string guid = SharedTemplateGUID;
  TMGSharedWorkModeTemplate* published = nullptr;
  const int user_id = GridClassSaveOptions().UserID;
  TMG_UserObject* user = CurrentGridUser();
  // A publication is due when its GUID is new to this user or its version is higher than the last
  // one seen. With version 3 seen and 4 published it is due; afterwards 4 is recorded and later
  // calls skip it. Administrators are left out.
  if (!shared.PublishedTemplateGUID.empty() && user && !user->IsAdmin &&
      (shared.PublishedTemplateGUID != priv.LastPublishedTemplateGUID ||
       priv.LastPublishedTemplateVersion < shared.PublishedTemplateVersion)) {
    TMGSharedWorkModeTemplate* t = shared.GetTemplateByGUID(shared.PublishedTemplateGUID);
    if (t && !t->FlagDeleted && t->OwnerUser != user_id && t->UserInSpecficUsersList(user_id)) published = t;
    // Recorded even if the layout was not applied, for instance for its owner or a user it is not
    // shared with, so this version is not considered again. Share raises the version, which makes
    // it due once more.
    priv.LastPublishedTemplateGUID = shared.PublishedTemplateGUID;
    priv.LastPublishedTemplateVersion = shared.PublishedTemplateVersion;
  }
  // With the GUID empty the grid stays in the mode asked for, and the published look is laid over
  // it further down instead of being shown as a shared layout.
  if (published) guid.clear();
  parts.SharedTemplateGUID = guid;
  // Index -1 marks a shared layout; no private slot has that number once CreateSlots has run.
  if (!guid.empty()) Value = -1;
  TMarluxGridSaveEngine& engine = TMarluxGridSaveEngine::Of(*grid_);
  if (Value != WorkModeIndex(*grid_)) {
    // Must precede SetWorkModeIndex: the index is part of the storage scope, so saving afterwards
    // would write the old look into the new slot.
    if (DoInternalSave) engine.SaveGrid();
    SetWorkModeIndex(*grid_, Value);
    // A new slot has no layout of its own yet, so it is not loaded and the grid keeps its present
    // look.
    DoInternalLoad = !IsNew;
  }
  priv.SelectedSlot = Value;
  priv.SelectedSharedTemplate = guid;
  if (TMGPrivateWorkModeTemplate* slot = priv.GetTemplateBySlotID(Value)) {
    slot->HasData = true;
    // An empty NewText means that no name was given and keeps the slot's name.
    if (!NewText.empty()) slot->SetName(NewText);
  }
  priv.SaveList();
  // A shared layout has no private storage to load from; its look comes from its own text below.
  if (DoInternalLoad && guid.empty()) engine.LoadGrid();
  // Comes after LoadGrid, which would otherwise replace the appearance applied here.
  if (published) published->TemplateToGrid();
  else if (TMGSharedWorkModeTemplate* t = shared.GetTemplateByGUID(guid)) t->TemplateToGrid();
  if (published && shared.PublishedTemplatePermitEdit) button_.Enabled = false;
  RefreshButton();
}

void TMGFramesWorkModes::RefreshButton() {
  const bool enabled = button_.Enabled;
  // Starting from a fresh button clears the old hint when the new state sets none; only Enabled is
  // carried over, as SetWorkMode may have switched it off.
  button_ = TButton();
  button_.Enabled = enabled;
  TMarluxGridSaveParts& parts = TMarluxGridSaveParts::Of(*grid_);
  const int slot = WorkModeIndex(*grid_);
  if (slot == -1) {
    TMGSharedWorkModeTemplate* t = parts.PublicWorkModeTemplateList().GetTemplateByGUID(parts.SharedTemplateGUID);
    // Image 8 goes with a shared layout that was found; if its GUID is no longer in the list, the
    // button shows image 0 and no hint. Private slots use their own number as the image.
    button_.ImageIndex = t ? 8 : 0;
    if (t) button_.Hint = t->Name() + " / " + OwnerName(t->OwnerUser);
  } else {
    button_.ImageIndex = slot;
    if (TMGPrivateWorkModeTemplate* p = parts.PrivateWorkModeTemplateList().GetTemplateBySlotID(slot))
      button_.Hint = p->Name();
  }
  if (OnButtonChanged) OnButtonChanged();
}

TGridPopupMenu TMGFramesWorkModes::PopupMenu() {
  TGridPopupMenu menu;
  if (!grid_) return menu;
  TMarluxGridSaveParts& parts = TMarluxGridSaveParts::Of(*grid_);
  TMGSharedWorkModeList& shared = parts.PublicWorkModeTemplateList();
  TMGPrivateWorkModeList& priv = parts.PrivateWorkModeTemplateList();
  // Reloading shows what others shared meanwhile, but it clears the list the slots point into, so
  // the next line has to link them again.
  shared.LoadList();
  priv.UpdateSharedGUIDTemplateFromPublicList(shared);
  const int user_id = GridClassSaveOptions().UserID;
  const int current = CurrentSlot();
  // Ends as the first unused slot, or -1 if all five are in use, and is kept for AddWorkMode. With
  // slots 0, 1 and 3 in use it becomes 2, which captions count as 3.
  empty_slot_ = -1;
  std::vector<TGridMenuItem*> slots;
  for (int slot = 0; slot < 5; ++slot) {
    TMGPrivateWorkModeTemplate* p = priv.GetTemplateBySlotID(slot);
    const std::string name = p ? p->Name() : "";
    TGridMenuItem& item = menu.Add(TMGGlobalProcs::TranslateLang(9910, "نموذج") + " " + std::to_string(slot + 1) + " " +
                                   name + (slot == current ? CurrentMark() : ""));
    item.Name = "mnuSetWorkMode" + std::to_string(slot + 1);
    item.Tag = slot;
    item.ImageIndex = slot;
    item.Default = slot == current;
    item.Visible = p && p->HasData;
    if (!item.Visible && empty_slot_ == -1) empty_slot_ = slot;
    // The slot number is copied because the click comes after the loop has ended. The frame itself
    // is captured by pointer and must outlive the menu.
    item.OnClick = [this, slot](TGridMenuItem&) { SetWorkMode(slot, true, true, "", false, ""); };
    slots.push_back(&item);
  }
  menu.Add("-").Name = "N1";
  const bool may_add = GridRightGranted(grid_, "AllowAddWorkMode");
  TGridMenuItem& add = menu.Add(TMGGlobalProcs::TranslateLang(9911, "نموذج جديد"));
  add.Name = "mnuAddWorkMode";
  add.ImageIndex = 5;
  add.Visible = empty_slot_ != -1 && may_add;
  add.OnClick = [this](TGridMenuItem&) { AddWorkMode(); };
  std::vector<std::unique_ptr<TGridMenuItem>> slot_items;
  // Builds the items for the current slot apart from the menu, since they become children of that
  // slot's entry below. The member pointer lets one lambda serve all three actions.
  auto slot_item = [&](const char* name, const std::string& caption, int image, bool visible,
                       void (TMGFramesWorkModes::*action)()) {
    auto item = std::make_unique<TGridMenuItem>();
    item->Caption = caption;
    item->Name = name;
    item->ImageIndex = image;
    item->Visible = visible;
    item->OnClick = [this, action](TGridMenuItem&) { (this->*action)(); };
    slot_items.push_back(std::move(item));
  };
  slot_item("mnuRename", TMGGlobalProcs::TranslateLang(9912, "إعادة التسمية"), 6, current >= 0 && may_add,
            &TMGFramesWorkModes::Rename);
  // Slot 0 can be renamed but not deleted, hence > 0 here and >= 0 above.
  slot_item("mnuCancelWorkMode", TMGGlobalProcs::TranslateLang(9913, "حذف النموذج"), 7, current > 0 && may_add,
            &TMGFramesWorkModes::CancelWorkMode);
  slot_item("mnuShareTemplate", TMGGlobalProcs::TranslateLang(9914, "إعدادت المشاركة"), 8,
            GridSettings().GridTemplateShareEnabled && current >= 0, &TMGFramesWorkModes::ShareTemplate);
  // The current slot's entry turns into a submenu, so its own click is removed. While a shared
  // layout is shown, current is -1 and the three items are dropped with slot_items.
  if (current >= 0 && current < 5) {
    slots[static_cast<size_t>(current)]->OnClick = nullptr;
    for (auto& item : slot_items) slots[static_cast<size_t>(current)]->Items.push_back(std::move(item));
  }
  menu.Add("-").Name = "N2";
  TGridMenuItem& shared_menu = menu.Add(TMGGlobalProcs::TranslateLang(9915, "النماذج المشاركة"));
  shared_menu.Name = "mnuSharedTemplates";
  shared_menu.ImageIndex = 9;
  for (int i = 0; i < shared.Count(); ++i) {
    TMGSharedWorkModeTemplate* t = shared[i];
    // The user's own layouts are left out here; the entries are those that others shared with this
    // user.
    if (t->FlagDeleted || t->OwnerUser == user_id || !t->UserInSpecficUsersList(user_id)) continue;
    const bool shown = t->GUID() == parts.SharedTemplateGUID;
    TGridMenuItem& item = shared_menu.Add(t->Name() + " / " + OwnerName(t->OwnerUser) + (shown ? CurrentMark() : ""));
    item.ImageIndex = 10;
    item.Default = shown;
    item.RelatedObject = t;
    // The click carries the GUID and not the pointer, and SetWorkMode looks the layout up again in
    // whatever the list holds by then.
    const std::string guid = t->GUID();
    item.OnClick = [this, guid](TGridMenuItem&) { SetWorkMode(-1, true, true, "", false, guid); };
  }
  return menu;
}

void TMGFramesWorkModes::AddWorkMode() {
  // The slot is the one found when the menu was last built; before any PopupMenu call it is -1 and
  // nothing happens.
  if (empty_slot_ == -1 || !GridInputStrHook()) return;
  std::string name;
  // Passing IsNew with no save and no load gives the new slot the look now on screen. SetWorkMode
  // then marks it used, names it and stores the list.
  if (GridInputStrHook()(TMGGlobalProcs::TranslateLang(9911, "نموذج جديد"), WorkModeNameCaption(), name))
    SetWorkMode(empty_slot_, false, false, name, true, "");
}

void TMGFramesWorkModes::Rename() {
  TMGPrivateWorkModeList& priv = TMarluxGridSaveParts::Of(*grid_).PrivateWorkModeTemplateList();
  TMGPrivateWorkModeTemplate* slot = priv.GetTemplateBySlotID(CurrentSlot());
  if (!slot || !GridInputStrHook()) return;
  // The present name is passed in as the starting text, and the slot is changed only after the
  // input is confirmed.
  std::string name = slot->Name();
  if (!GridInputStrHook()(TMGGlobalProcs::TranslateLang(9912, "إعادة التسمية"), WorkModeNameCaption(), name)) return;
  slot->SetName(name);
  priv.SaveList();
  RefreshButton();
}

void TMGFramesWorkModes::CancelWorkMode() {
  TMarluxGridSaveParts& parts = TMarluxGridSaveParts::Of(*grid_);
  TMGPrivateWorkModeTemplate* slot = parts.PrivateWorkModeTemplateList().GetTemplateBySlotID(CurrentSlot());
  // Slot 0 is the one returned to below, so it cannot be removed.
  if (!slot || slot->SlotID <= 0) return;
  slot->HasData = false;
  TMGSharedWorkModeTemplate* t = slot->SharedTemplate();
  // The shared copy goes with the slot only if this user may change it. A layout of another owner,
  // reached through the stored GUID, stays as it is.
  if (t && MayChangeSharing(*t)) {
    t->FlagDeleted = true;
    parts.PublicWorkModeTemplateList().SaveList();
  }
  // The old layout is not saved, since its slot was just given up. This call also stores the
  // private list, and with it the cleared HasData.
  SetWorkMode(0, true, false, "", false, "");
}

void TMGFramesWorkModes::ShareTemplate() {
  TMGPrivateWorkModeTemplate* slot =
      TMarluxGridSaveParts::Of(*grid_).PrivateWorkModeTemplateList().GetTemplateBySlotID(CurrentSlot());
  if (!slot) return;
  TMGShareWorkModeDialog dialog(*grid_, *slot);
  // The dialog holds references to the grid and the slot, so the hook must finish with it before
  // returning. Without a hook, or on cancel, nothing is stored.
  if (ShareWorkModeDialogHook() && ShareWorkModeDialogHook()(dialog)) dialog.Share();
}

// ---- the sharing dialog -------------------------------------------------------------------------

std::string TMGShareWorkModeDialog::Header() { return TMGGlobalProcs::TranslateLang(9918, "مشاركة النموذج"); }

// A slot already linked to a shared layout opens for editing with that layout's name, recipients
// and publication; otherwise the dialog starts with the slot's name and no rows.
TMGShareWorkModeDialog::TMGShareWorkModeDialog(TMarluxStringGrid& Grid, TMGPrivateWorkModeTemplate& Slot)
    : grid_(Grid), slot_(Slot), selected_(Slot.SharedTemplate()), is_new_(Slot.SharedTemplate() == nullptr) {
  TMG_UserObject* user = CurrentGridUser();
  AdvanceOptionsVisible = user && user->IsAdmin;
  TMGSharedWorkModeList& shared = TMarluxGridSaveParts::Of(grid_).PublicWorkModeTemplateList();
  Name = is_new_ ? Slot.Name() : selected_->Name();
  if (selected_) {
    if (selected_->SharedWithAllUsers) rows_.push_back(TMGUserRow::AllUsers());
    for (int id : CommaIds(selected_->SpecficUsersGroupList)) AddChosen(id, true);
    for (int id : CommaIds(selected_->SpecficUsersList)) AddChosen(id, false);
    PublishTemplate = shared.PublishedTemplateGUID == selected_->GUID();
    PermitUsersWokModes = PublishTemplate && shared.PublishedTemplatePermitEdit;
  }
}

// Anyone may share a slot for the first time; the ownership test applies only to a layout that
// already exists. A name of blanks alone does not count.
bool TMGShareWorkModeDialog::ShareEnabled() const {
  return !TrimView(Name).empty() && (!selected_ || MayChangeSharing(*selected_));
}

void TMGShareWorkModeDialog::AddChosen(int ID, bool IsGroup) {
  // User rows carry their id in ID, group rows have ID 0 and the group's id in RefID. User 5 and
  // group 5 can therefore both be listed, but neither of them twice.
  for (const TRow& r : rows_)
    if ((ID == -1 && r.ID == -1) || (IsGroup ? r.RefID == ID && r.ID == 0 : r.ID == ID)) return;
  if (ID == -1) {
    // Has to be the first row, because Share looks only there for the all-users choice.
    rows_.insert(rows_.begin(), TMGUserRow::AllUsers());
    return;
  }
  if (ID <= 0) return;
  TMG_UserObject* u = IsGroup ? GridUserList().GetGroup(ID) : GridUserList().GetUser(ID);
  // Ids that no longer name a user or group get no row, so they also disappear from the layout at
  // the next Share.
  if (!u) return;
  // The sharing list shows the kind without the note.
  TMGUserRow row = IsGroup ? TMGUserRow::Group(*u) : TMGUserRow::User(*u);
  row.SecondText =
      IsGroup ? TMGGlobalProcs::TranslateLang(551, "مجموعة") : TMGGlobalProcs::TranslateLang(9917, "مستخدم");
  rows_.push_back(std::move(row));
}

void TMGShareWorkModeDialog::DeleteRow(int Row) {
  if (Row >= 0 && Row < static_cast<int>(rows_.size())) rows_.erase(rows_.begin() + Row);
}

// Turns the dialog's state into the stored layout: it creates or updates the shared layout, takes
// the grid's present look, settles the publication and then stores both lists.
void TMGShareWorkModeDialog::Share() {
  if (!ShareEnabled()) return;
  TMarluxGridSaveParts& parts = TMarluxGridSaveParts::Of(grid_);
  TMGSharedWorkModeList& shared = parts.PublicWorkModeTemplateList();
  const int user_id = GridClassSaveOptions().UserID;
  TMGSharedWorkModeTemplate* t = selected_;
  if (!t) {
    t = shared.New();
    t->Version = 1;
    t->OwnerUser = user_id;
    t->CreateDT = Now();
    t->EditedUser = 0;
    t->EditedDT = TDateTime();
  } else {
    // The higher version is what makes a published layout due again: users who had version 3 get
    // version 4 at their next SetWorkMode.
    ++t->Version;
    t->EditedUser = user_id;
    t->EditedDT = Now();
  }
  shared.ClearSlot(slot_.SlotID);
  t->SlotID = slot_.SlotID;
  t->FlagDeleted = false;
  t->SetName(std::string(TrimView(Name)));
  std::vector<int> users, groups;
  for (const TRow& r : rows_) {
    // The row of all users has ID -1 and falls through both tests; it is handled by
    // SharedWithAllUsers below.
    if (r.ID > 0) users.push_back(r.ID);
    else if (r.ID == 0 && r.RefID > 0) groups.push_back(r.RefID);
  }
  t->SpecficUsersList = IdsCommaText(users);
  t->SpecficUsersGroupList = IdsCommaText(groups);
  t->SharedWithAllUsers = !rows_.empty() && rows_.front().ID == -1;
  t->GridToTemplate();
  // Sharing with nobody withdraws the layout: it is flagged deleted, the slot's link is cleared,
  // and SaveList then removes it from storage.
  const bool nobody = users.empty() && groups.empty() && !t->SharedWithAllUsers;
  t->FlagDeleted = nobody;
  slot_.SetSharedTemplate(nobody ? nullptr : t);
  const bool published = shared.PublishedTemplateGUID == t->GUID();
  // Only an administrator sees the publication box; nobody else changes what is published.
  const bool publish = AdvanceOptionsVisible ? PublishTemplate : published;
  if (!published && publish) shared.PublishedTemplateGUID = t->GUID();
  else if (published && !publish) shared.PublishedTemplateGUID.clear();
  if (shared.PublishedTemplateGUID == t->GUID()) shared.PublishedTemplateVersion = t->Version;
  shared.PublishedTemplatePermitEdit = false;
  // A second Share from the same dialog then updates this layout instead of creating another.
  selected_ = t;
  is_new_ = false;
  // The merge keeps the list's objects, so the slot's pointer to t still holds afterwards. The
  // private list is stored too because the slot's GUID and version changed.
  shared.SaveList();
  parts.PrivateWorkModeTemplateList().SaveList();
}

}  // namespace quenda
