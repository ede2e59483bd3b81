// Named layout templates of a grid. TMGTemplateAutoFill is the named, coloured, GUID-keyed item
// that templates and work modes share, TMGTemplateAutoFillList its owning list. A grid's
// TMGTemplateList does not store its templates: every change is raised through OnTemplatesEvent
// and the host application keeps them where it wants (typically the grid's appearance text).
// TMGFrameTemplates is the logic of the template button and its menu; TMGNewEditTemplateDialog
// that of the new/edit dialog.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grid/control/popups.h"

namespace boost::json {
class object;
}

namespace quenda {

class TMarluxStringGrid;

// A new GUID text without braces (36 characters); tests may replace the source.
std::function<std::string()>& TemplateGUIDSource();
// Comma texts of ids (the stored access and sharing lists) and back.
std::vector<int> CommaIds(const std::string& Text);
std::string IdsCommaText(const std::vector<int>& Ids);
// A right of the grid's operation rights (a grid without rights: refused).
bool GridRightGranted(TMarluxStringGrid* Grid, const std::string& Right);

class TMGTemplateAutoFill {
 public:
  using TUpdateVisualEvent = std::function<void(TMGTemplateAutoFill& Sender, void* VisualControl)>;

  explicit TMGTemplateAutoFill(TMarluxStringGrid* AGrid);
  virtual ~TMGTemplateAutoFill() = default;

  int ID = 0;
  const std::string& Name() const { return name_; }
  virtual void SetName(const std::string& Value);
  const std::string& Note() const { return note_; }
  virtual void SetNote(const std::string& Value);
  int ColorID() const { return color_id_; }
  virtual void SetColorID(int Value);
  TMarluxStringGrid* Grid() const { return grid_; }
  void* VisualControl() const { return visual_control_; }
  void SetVisualControl(void* Value) { visual_control_ = Value; }
  // Made on first read when empty.
  const std::string& GUID();
  void SetGUID(const std::string& Value) { guid_ = Value; }
  int OwnerUser = 0;
  std::string AccessUsersList, FullAccessUsersList;  // comma texts of user ids
  TUpdateVisualEvent OnUpdateVisualInternal, OnUpdateVisual;
  virtual std::string DisplayName() const;
  // {"Note", "ColorID", "OwnerUser"}; writing sets them without notifying.
  virtual boost::json::object AsJSON();
  virtual void SetAsJSON(const boost::json::object& Value);
  std::string AsJSONStr();
  void SetAsJSONStr(const std::string& Value);
  void DoUpdateVisual();

 private:
  TMarluxStringGrid* grid_;
  std::string name_, note_, guid_;
  int color_id_ = 0;
  void* visual_control_ = nullptr;
};

// An owning list of one item class; new items are numbered count + 1.
template <class T>
class TMGTemplateAutoFillList {
 public:
  explicit TMGTemplateAutoFillList(TMarluxStringGrid* AGrid) : grid_(AGrid) {}
  virtual ~TMGTemplateAutoFillList() = default;
  TMarluxStringGrid* Grid() const { return grid_; }
  typename T::TUpdateVisualEvent OnUpdateVisual;
  int Count() const { return static_cast<int>(items_.size()); }
  T* operator[](int i) const { return items_.at(static_cast<size_t>(i)).get(); }
  T* New() {
    auto item = std::make_unique<T>(grid_);
    item->ID = Count() + 1;
    item->OnUpdateVisualInternal = [this](TMGTemplateAutoFill& Sender, void* Control) {
      if (OnUpdateVisual) OnUpdateVisual(Sender, Control);
    };
    items_.push_back(std::move(item));
    return items_.back().get();
  }
  void Remove(T* Item) {
    std::erase_if(items_, [Item](const std::unique_ptr<T>& p) { return p.get() == Item; });
  }
  void Clear() { items_.clear(); }
  T* GetItemByVisualControl(void* AControl) const {
    for (const auto& i : items_)
      if (i->VisualControl() == AControl) return i.get();
    return nullptr;
  }
  // {"Items": [...]}; writing appends one item per element (the list is not cleared).
  virtual boost::json::object AsJSON();
  virtual void SetAsJSON(const boost::json::object& Value);

 protected:
  TMarluxStringGrid* grid_;
  std::vector<std::unique_ptr<T>> items_;
};

class TMGTemplate : public TMGTemplateAutoFill {
 public:
  explicit TMGTemplate(TMarluxStringGrid* AGrid) : TMGTemplateAutoFill(AGrid) {}
  bool DefualtTemplate() const { return defualt_; }
  void SetDefualtTemplate(bool Value);
  bool PublicTemplate() const { return public_; }
  void SetPublicTemplate(bool Value);
  bool Edited() const { return edited_; }
  void SetEdited(bool Value);
  bool Selected = false;
  int Version = 1;
  // The owner and the ids of FullAccessUsersList.
  bool GetIsUserFullAccess(int UserID) const;
  std::string DisplayName() const override;
  boost::json::object AsJSON() override;

 private:
  bool defualt_ = false, public_ = false, edited_ = false;
};

enum TGridTemplatesType { gttNormalTemplate, gttWorkModeTemplate };
enum TOnTemplatesEventType {
  tetLoadTemplateList,
  tetNewTemplate,
  tetDeleteTemplate,
  tetSaveTemplate,
  tetLoadTemplate,
  tetChangeOptions,
  tetSetDefualt,
  tetClearSelected
};

class TMGTemplateList : public TMGTemplateAutoFillList<TMGTemplate> {
 public:
  using TOnTemplatesEvent = std::function<void(TOnTemplatesEventType EventType, TMarluxStringGrid* SenderGrid,
                                               TMGTemplateList& TemplateList, TMGTemplate* Template,
                                               std::string& TemplateOptions)>;
  explicit TMGTemplateList(TMarluxStringGrid* AGrid);

  TMGTemplate* SelectedTemplate() const { return selected_; }
  void SetSelectedTemplate(TMGTemplate* Value);
  const TOnTemplatesEvent& OnTemplatesEvent() const { return on_event_; }
  // Setting a handler also makes the list visible.
  void SetOnTemplatesEvent(TOnTemplatesEvent Value);
  bool Visible = false;
  bool AllowEdit, AllowNew, AllowDelete;
  TGridTemplatesType TemplateType = gttNormalTemplate;

  TMGTemplate* AddTemplate(int ID, const std::string& Name, bool Defualt, const std::string& UsersList,
                           const std::string& TemplateOptionsJSON);
  void CreateDefualtTemplate();
  void SelectDefualtTemplate();
  void ClearSelected();
  // Raises the event when a handler is set; the template's options go out and come back.
  void DoTemplatesEvent(TOnTemplatesEventType EventType, TMGTemplate* Template);
  // Removes and frees a template (deselecting it).
  void DeleteTemplate(TMGTemplate* Template);

 private:
  TMGTemplate* selected_ = nullptr;
  TOnTemplatesEvent on_event_;
};

// What the new/edit dialog is given and gives back.
struct TTemplateDialogArgs {
  TGridTemplatesType TemplateType = gttNormalTemplate;
  bool IsNew = true;
  bool AllowCustmizeUser = false;
  int OwnerUserID = 0;
  std::string Name, Note, AccessUser, FullAccessUser;
  bool DefTemplate = false;
  int ColorID = 0;
};

// The logic of the new/edit dialog: its users grid, pages and result.
class TMGNewEditTemplateDialog {
 public:
  struct TUserRow {
    int ID = 0;
    std::string Name, SecondText;
    bool Access = false, FullAccess = false, Editable = true;
  };
  explicit TMGNewEditTemplateDialog(const TTemplateDialogArgs& Args);
  const std::string& Header() const { return header_; }
  std::vector<TUserRow>& UserRows() { return rows_; }
  bool UsersPageShown = false;  // else the all-users page
  bool CustomizeUsersVisible = false;
  TTemplateDialogArgs Values;
  // The values on confirm: the access lists read from the users grid.
  TTemplateDialogArgs Result() const;

 private:
  std::string header_;
  std::vector<TUserRow> rows_;
};

// Shows the dialog; true when confirmed (the host's form sets it; unset: cancelled).
std::function<bool(TTemplateDialogArgs& Args)>& NewEditTemplateDialogHook();

// The template button and its menu over a grid's template list.
class TMGFrameTemplates {
 public:
  struct TButton {
    int ImageIndex = 7;
    bool EditedImages = false;  // the image from the edited image list
    std::string Hint;
    bool DropDown = false;
    int Width = 0;
  };
  TMGFrameTemplates() = default;
  // Takes the list, raises tetLoadTemplateList, selects the default template.
  void SetTemplateList(TMGTemplateList* Value);
  TMGTemplateList* TemplateList() const { return list_; }
  const TButton& Button() const { return button_; }
  void RefreshButton();
  // Told after every refresh of the button (the host's button follows).
  std::function<void()> OnButtonChanged;
  // Measures caption widths (the host's font); unset: 7 pixels a character.
  std::function<int(const std::string&)> TextWidth;
  // The menu as it opens, and the click on the button.
  TGridPopupMenu PopupMenu();
  void ButtonClick();
  // The actions of the fixed menu items.
  void NewTemplate();
  void SaveTemplate();
  void ChangeColor(int ColorID);
  void Options();
  void DeleteTemplate();
  void SetDefualt();
  bool SaveNewVisibleInForm = true, DeleteVisibleInForm = true;

 private:
  bool CurrentUserFullAccess() const;
  TMGTemplateList* list_ = nullptr;
  TButton button_;
};

// The colours the colour menus offer, in menu order.
inline constexpr int kTemplateMenuColors[] = {0, 2, 3, 5, 6, 8};

}  // namespace quenda
