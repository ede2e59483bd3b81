// Work modes of a grid: five private layout slots per user (the slot is the work mode, the
// view-mode part of the layout's storage scope, so switching slots switches the stored layout)
// and layouts that users shared with others. The shared list is one per grid for all users
// (general value "PublicWorkModeList"), the private list one per user ("PrivateWorkModeList").
// An administrator can publish one shared layout as everybody's default: each version is
// applied once to every user it is shared with (its owner excepted).
// TMGFramesWorkModes is the logic of the work-modes button and its menu, TMGShareWorkModeDialog
// that of the sharing dialog.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "grid/save/privileges.h"
#include "grid/save/templates.h"

namespace quenda {

class TMGSharedWorkModeTemplate : public TMGTemplateAutoFill {
 public:
  explicit TMGSharedWorkModeTemplate(TMarluxStringGrid* AGrid) : TMGTemplateAutoFill(AGrid) {}
  bool Edited = false;
  int Version = 1;
  bool FlagDeleted = false;
  int SlotID = -1;
  std::string SpecficUsersList, SpecficUsersGroupList, DenyUsersList;  // comma texts of ids
  std::string GridApperance;                                          // the appearance text
  int EditedUser = 0;
  TDateTime CreateDT, EditedDT;
  bool SharedWithAllUsers = false;
  std::string DisplayName() const override { return Name(); }
  // Nothing (an empty object) once deleted, so that saving the list drops it.
  boost::json::object AsJSON() override;
  void SetAsJSON(const boost::json::object& Value) override;
  void GridToTemplate();
  void TemplateToGrid();
  // Shared with all users, with that user, or with the group he belongs to.
  bool UserInSpecficUsersList(int UserID) const;
};

class TMGSharedWorkModeList : public TMGTemplateAutoFillList<TMGSharedWorkModeTemplate> {
 public:
  explicit TMGSharedWorkModeList(TMarluxStringGrid* AGrid) : TMGTemplateAutoFillList(AGrid) {}
  bool Visible = true;
  bool AllowEdit = true;
  std::string PublishedTemplateGUID;
  int PublishedTemplateVersion = 0;
  bool PublishedTemplatePermitEdit = false;
  boost::json::object AsJSON() override;
  void SetAsJSON(const boost::json::object& Value) override;
  void LoadList();
  // Stores the layouts this list added, changed or deleted since it was loaded, over what is
  // stored now: other users' changes made meanwhile stay, and come into this list.
  void SaveList();
  TMGSharedWorkModeTemplate* AddTemplate(int ID, const std::string& Name, bool Defualt, const std::string& UsersList,
                                         const std::string& TemplateOptionsJSON);
  TMGSharedWorkModeTemplate* GetTemplateByGUID(const std::string& GUID) const;
  TMGSharedWorkModeTemplate* GetTemplateBySlotID(int SlotID) const;
  // Shared layouts keep the slot they were shared from; clearing a slot changes none of them.
  void ClearSlot(int SlotID) {}

 private:
  // Each layout's text, and the publication, as last loaded or saved.
  void Remember();
  std::string PublicationText() const;
  boost::json::object MergedInto(boost::json::object Stored);
  void TakeOthers(const boost::json::object& Merged);
  std::map<std::string, std::string> remembered_;
  std::string remembered_publication_;
};

class TMGPrivateWorkModeTemplate : public TMGTemplateAutoFill {
 public:
  explicit TMGPrivateWorkModeTemplate(TMarluxStringGrid* AGrid) : TMGTemplateAutoFill(AGrid) {}
  int SharedTemplateVersion = 0;
  std::string SharedTemplateGUID;
  int SlotID = -1;
  bool HasData = false;
  TMGSharedWorkModeTemplate* SharedTemplate() const { return shared_; }
  // Copies the shared layout's version and GUID (none: 0 and "").
  void SetSharedTemplate(TMGSharedWorkModeTemplate* Value);
  void UpdateSharedGUIDTemplateFromPublicList(const TMGSharedWorkModeList& PublicList);
  boost::json::object AsJSON() override;
  // Slot 0 is always in use.
  void SetAsJSON(const boost::json::object& Value) override;

 private:
  TMGSharedWorkModeTemplate* shared_ = nullptr;
};

class TMGPrivateWorkModeList : public TMGTemplateAutoFillList<TMGPrivateWorkModeTemplate> {
 public:
  explicit TMGPrivateWorkModeList(TMarluxStringGrid* AGrid) : TMGTemplateAutoFillList(AGrid) {}
  bool Visible = true;
  bool AllowEdit = true;
  int SelectedSlot = 0;
  std::string SelectedSharedTemplate;
  std::string LastPublishedTemplateGUID;
  int LastPublishedTemplateVersion = 0;
  boost::json::object AsJSON() override;
  void SetAsJSON(const boost::json::object& Value) override;
  void LoadList();
  void SaveList();
  void CreateSlots(int SlotsCount);
  TMGPrivateWorkModeTemplate* GetTemplateBySlotID(int SlotID) const;
  void UpdateSharedGUIDTemplateFromPublicList(const TMGSharedWorkModeList& PublicList);
};

// The one-line input dialog: true on confirm with the text (the host's form sets it; unset:
// cancelled).
std::function<bool(const std::string& Title, const std::string& TextHint, std::string& ResText)>& GridInputStrHook();

class TMGShareWorkModeDialog;
// Shows the sharing dialog (the host's form sets it; unset: nothing is shared).
std::function<bool(TMGShareWorkModeDialog& Dialog)>& ShareWorkModeDialogHook();

// The work-modes button and its menu over a grid.
class TMGFramesWorkModes {
 public:
  struct TButton {
    int ImageIndex = 0;
    std::string Hint;
    bool Enabled = true;
  };
  // Loads both lists, makes the five slots and shows the slot (or shared layout) last chosen.
  void SetGrid(TMarluxStringGrid* Value);
  TMarluxStringGrid* Grid() const { return grid_; }
  void SetWorkMode(int Value, bool DoInternalLoad, bool DoInternalSave, const std::string& NewText, bool IsNew,
                   const std::string& SharedTemplateGUID);
  const TButton& Button() const { return button_; }
  // Told each time the button's image, hint or state changes (the button on screen follows).
  std::function<void()> OnButtonChanged;
  // The menu as it opens (reloads the shared list).
  TGridPopupMenu PopupMenu();
  int EmptySlotID() const { return empty_slot_; }
  // The actions of the fixed menu items.
  void AddWorkMode();
  void Rename();
  void CancelWorkMode();
  void ShareTemplate();

 private:
  int CurrentSlot() const;
  void RefreshButton();
  TMarluxStringGrid* grid_ = nullptr;
  TButton button_;
  int empty_slot_ = -1;
};

// The logic of the sharing dialog for one private slot.
class TMGShareWorkModeDialog {
 public:
  using TRow = TMGUserRow;
  TMGShareWorkModeDialog(TMarluxStringGrid& Grid, TMGPrivateWorkModeTemplate& Slot);
  static std::string Header();
  std::string Name;
  bool ShareEnabled() const;
  bool AdvanceOptionsVisible = false;
  bool PublishTemplate = false;
  bool PermitUsersWokModes = false;
  bool IsNewTemplate() const { return is_new_; }
  std::vector<TRow>& Rows() { return rows_; }
  // The picker's choice: ID -1 is all users; nothing listed twice.
  void AddChosen(int ID, bool IsGroup);
  void DeleteRow(int Row);
  // "مشاركة": stores the shared layout, its publication and both lists.
  void Share();

 private:
  TMarluxStringGrid& grid_;
  TMGPrivateWorkModeTemplate& slot_;
  TMGSharedWorkModeTemplate* selected_;
  bool is_new_;
  std::vector<TRow> rows_;
};

}  // namespace quenda
