/*
 * Runs a grid's template button and menu and reports changes to the host through one event. The
 * frame's actions check the list's flags and the user's rights, may change a template or the list,
 * and raise DoTemplatesEvent, which hands the template's options out as JSON and reads them back.
 * Item setters notify upwards: the item calls the hook its list installed, the list calls the
 * frame, and the frame redraws the button if that item is selected. The current user comes from
 * the class save options that a login fills. Selecting a template raises the load event, so the
 * order of storing, selecting and removing matters.
 */
#include "grid/save/templates.h"

#include <boost/json.hpp>
#include <random>

#include "common/text_util.h"
#include "grid/control/global_procs.h"
#include "grid/control/grid_startup.h"
#include "grid/control/json_values.h"
#include "grid/control/string_grid.h"
#include "grid/save/privileges.h"
#include "grid/save/save_parts.h"
#include "grid/save/template_list_p.h"

namespace quenda {

namespace json = boost::json;

namespace detail_templates {

// Builds 32 hex digits with dashes before digits 8, 12, 16 and 20, which gives groups of
// 8-4-4-4-12 and 36 characters. The generator is thread_local, so threads share no state and need
// no lock.
std::string RandomGUID() {
  static thread_local std::mt19937_64 gen{std::random_device{}()};
  const char* hex = "0123456789ABCDEF";
  std::string s;
  for (int i = 0; i < 32; ++i) {
    if (i == 8 || i == 12 || i == 16 || i == 20) s += '-';
    int nibble = static_cast<int>(gen() & 15);
    if (i == 12) nibble = 4;                   // version 4
    // Keeps the two low random bits and sets the top bit, so the digit is 8, 9, A or B; a random 6
    // becomes 8 | 2 = 10, written as A.
    if (i == 16) nibble = 8 | (nibble & 3);    // variant
    s += hex[nibble];
  }
  return s;
}

}  // namespace detail_templates

using namespace detail_templates;

std::string CurrentMark() { return " (" + TMGGlobalProcs::TranslateLang(9900, "الحالي") + ")"; }

std::function<std::string()>& TemplateGUIDSource() {
  static std::function<std::string()> source = RandomGUID;
  return source;
}

// Cuts the text at commas, trims the pieces and drops the empty ones and those with characters
// other than digits and minus: "3, x,7," gives 3 and 7. Order and duplicates are kept.
std::vector<int> CommaIds(const std::string& Text) {
  std::vector<int> ids;
  size_t start = 0;
  // The test is <= so that the piece after the last comma is visited too; start then becomes size
  // + 1 and ends the loop.
  while (start <= Text.size()) {
    size_t end = Text.find(',', start);
    if (end == std::string::npos) end = Text.size();
    std::string part(TrimView(std::string_view(Text).substr(start, end - start)));
    if (!part.empty() && part.find_first_not_of("-0123456789") == std::string::npos) ids.push_back(std::stoi(part));
    start = end + 1;
  }
  return ids;
}

// An empty list gives an empty text, and {3, 7} gives "3,7". Testing s for emptiness is enough to
// place the commas because an id adds at least one character.
std::string IdsCommaText(const std::vector<int>& Ids) {
  std::string s;
  for (int id : Ids) s += (s.empty() ? "" : ",") + std::to_string(id);
  return s;
}

// ---- the item -----------------------------------------------------------------------------------

TMGTemplateAutoFill::TMGTemplateAutoFill(TMarluxStringGrid* AGrid)
    : OwnerUser(GridClassSaveOptions().UserID), grid_(AGrid) {}

void TMGTemplateAutoFill::SetName(const std::string& Value) {
  // An unchanged name raises no notification, so rewriting the same value causes no redraw.
  if (Value == name_) return;
  name_ = Value;
  DoUpdateVisual();
}

void TMGTemplateAutoFill::SetNote(const std::string& Value) {
  note_ = Value;
  DoUpdateVisual();
}

void TMGTemplateAutoFill::SetColorID(int Value) {
  if (Value == color_id_) return;
  color_id_ = Value;
  DoUpdateVisual();
}

const std::string& TMGTemplateAutoFill::GUID() {
  if (guid_.empty()) guid_ = TemplateGUIDSource()();
  return guid_;
}

std::string TMGTemplateAutoFill::DisplayName() const {
  // The name "{Defualt}" is a marker, translated for display only; Name() still returns the
  // marker. The spelling has to match what CreateDefualtTemplate writes.
  return name_ == "{Defualt}" ? TMGGlobalProcs::TranslateLang(9901, "إفتراضي") : name_;
}

json::object TMGTemplateAutoFill::AsJSON() {
  return {{"Note", note_}, {"ColorID", color_id_}, {"OwnerUser", OwnerUser}};
}

// The present values are passed as fallbacks, so a partial object changes just the keys it
// contains.
void TMGTemplateAutoFill::SetAsJSON(const json::object& Value) {
  note_ = JsonValueStr(Value, "Note", note_);
  color_id_ = JsonValueInt(Value, "ColorID", color_id_);
  OwnerUser = JsonValueInt(Value, "OwnerUser", OwnerUser);
}

std::string TMGTemplateAutoFill::AsJSONStr() { return json::serialize(AsJSON()); }

void TMGTemplateAutoFill::SetAsJSONStr(const std::string& Value) {
  if (Value.empty()) return;
  // Parsing with an error code keeps malformed text from throwing; the item then keeps its values,
  // as it does for text that is not a JSON object.
  json::error_code ec;
  json::value v = json::parse(Value, ec);
  if (!ec && v.is_object()) SetAsJSON(v.as_object());
}

void TMGTemplateAutoFill::DoUpdateVisual() {
  // The list's hook runs before the item's own handler.
  if (OnUpdateVisualInternal) OnUpdateVisualInternal(*this, visual_control_);
  if (OnUpdateVisual) OnUpdateVisual(*this, visual_control_);
}

// The bodies of AsJSON and SetAsJSON are in template_list_p.h, so these instantiations provide
// them to code that includes just templates.h.
template class TMGTemplateAutoFillList<TMGTemplateAutoFill>;
template class TMGTemplateAutoFillList<TMGTemplate>;

// ---- templates ----------------------------------------------------------------------------------

void TMGTemplate::SetDefualtTemplate(bool Value) {
  defualt_ = Value;
  DoUpdateVisual();
}
void TMGTemplate::SetPublicTemplate(bool Value) {
  public_ = Value;
  DoUpdateVisual();
}
void TMGTemplate::SetEdited(bool Value) {
  edited_ = Value;
  DoUpdateVisual();
}

// The owner passes without being listed. With FullAccessUsersList "4,9", user 9 passes and user 5
// does not. The text is parsed anew on each call, so edits to it take effect at once.
bool TMGTemplate::GetIsUserFullAccess(int UserID) const {
  if (UserID == OwnerUser) return true;
  for (int id : CommaIds(FullAccessUsersList))
    if (id == UserID) return true;
  return false;
}

std::string TMGTemplate::DisplayName() const {
  return Name() == "{Defualt}" ? TMGGlobalProcs::TranslateLang(9834, "قالب إفتراضي") : Name();
}

json::object TMGTemplate::AsJSON() {
  json::object o = TMGTemplateAutoFill::AsJSON();
  o["FullAccessUsers"] = FullAccessUsersList;
  return o;
}

// The three flags are copied from the settings here; a later change of the settings does not reach
// a list that already exists.
TMGTemplateList::TMGTemplateList(TMarluxStringGrid* AGrid)
    : TMGTemplateAutoFillList<TMGTemplate>(AGrid),
      AllowEdit(GridSettings().GridTemplateAllowEdit),
      AllowNew(GridSettings().GridTemplateAllowNew),
      AllowDelete(GridSettings().GridTemplateAllowDelete) {}

void TMGTemplateList::SetOnTemplatesEvent(TOnTemplatesEvent Value) {
  on_event_ = std::move(Value);
  // Setting an empty handler hides the list again.
  Visible = static_cast<bool>(on_event_);
}

void TMGTemplateList::DoTemplatesEvent(TOnTemplatesEventType EventType, TMGTemplate* Template) {
  if (!on_event_) return;
  std::string options = Template ? Template->AsJSONStr() : std::string();
  on_event_(EventType, grid_, *this, Template, options);
  // The handler receives the options by reference and may rewrite them. The template is used again
  // after the handler returns, so a handler must not delete the template it was given.
  if (Template) Template->SetAsJSONStr(options);
}

void TMGTemplateList::SetSelectedTemplate(TMGTemplate* Value) {
  // Set before the update so that the frame, which compares the sender with the selected template,
  // already sees the new one. There is no test for an unchanged value: selecting the same template
  // again raises the load event again.
  selected_ = Value;
  if (Value) Value->DoUpdateVisual();
  DoTemplatesEvent(tetLoadTemplate, Value);
}

// Meant to be callable while the host fills the list: it sets the selection directly and raises no
// load event. After several calls the last template added is the selected one, until
// SelectDefualtTemplate chooses.
TMGTemplate* TMGTemplateList::AddTemplate(int ID, const std::string& Name, bool Defualt, const std::string& UsersList,
                                          const std::string& TemplateOptionsJSON) {
  TMGTemplate* t = New();
  t->SetAsJSONStr(TemplateOptionsJSON);
  t->SetName(Name);
  // Replaces the count + 1 number that New gave the item.
  t->ID = ID;
  t->AccessUsersList = UsersList;
  t->SetDefualtTemplate(Defualt);
  selected_ = t;
  return t;
}

void TMGTemplateList::CreateDefualtTemplate() {
  TMGTemplate* t = New();
  t->SetName("{Defualt}");
  t->SetColorID(0);
  t->SetDefualtTemplate(true);
  selected_ = t;
}

// Picks the first template marked as default. If none is, the selection becomes null and the load
// event is still raised, with a null template.
void TMGTemplateList::SelectDefualtTemplate() {
  for (const auto& t : items_)
    if (t->DefualtTemplate()) return SetSelectedTemplate(t.get());
  SetSelectedTemplate(nullptr);
}

void TMGTemplateList::ClearSelected() {
  // Raised before the selection is dropped, so the handler can still ask the list which template
  // was selected.
  DoTemplatesEvent(tetClearSelected, nullptr);
  selected_ = nullptr;
}

void TMGTemplateList::DeleteTemplate(TMGTemplate* Template) {
  // The selection is a plain pointer and must be cleared before Remove frees the template.
  if (selected_ == Template) selected_ = nullptr;
  Remove(Template);
}

// ---- the dialog ---------------------------------------------------------------------------------

std::function<bool(TTemplateDialogArgs&)>& NewEditTemplateDialogHook() {
  static std::function<bool(TTemplateDialogArgs&)> hook;
  return hook;
}

TMGNewEditTemplateDialog::TMGNewEditTemplateDialog(const TTemplateDialogArgs& Args) : Values(Args) {
  header_ = Args.IsNew ? TMGGlobalProcs::TranslateLang(9840, "قالب جديد")
                       : TMGGlobalProcs::TranslateLang(9841, "تعديل قالب");
  CustomizeUsersVisible = Args.AllowCustmizeUser;
  TMG_UserList& users = GridUserList();
  // The owner's row comes first with both rights set and not editable, so the owner cannot be
  // locked out. A user missing from the user list still gets a row, with an empty name.
  if (Args.OwnerUserID > 0) {
    TMG_UserObject* owner = users.GetUser(Args.OwnerUserID);
    const std::string note = owner ? owner->Note : "", creator = TMGGlobalProcs::TranslateLang(9842, "منشئ القالب");
    rows_.push_back({Args.OwnerUserID, owner ? owner->Name : "", note.empty() ? creator : note + " / " + creator, true,
                     true, false});
  }
  // UserAt returning null ends the loop. The owner is passed over because his row already exists.
  for (int i = 0; TMG_UserObject* u = users.UserAt(i); ++i)
    if (u->ID != Args.OwnerUserID) rows_.push_back({u->ID, u->Name, u->Note});
  // An empty access text or "-1" selects the all-users page; the Access boxes of the editable rows
  // then stay unticked.
  UsersPageShown = !Args.AccessUser.empty() && Args.AccessUser != "-1";
  const std::vector<int> access = CommaIds(Args.AccessUser), full = CommaIds(Args.FullAccessUser);
  for (TUserRow& r : rows_) {
    if (!r.Editable) continue;
    if (UsersPageShown) r.Access = std::find(access.begin(), access.end(), r.ID) != access.end();
    r.FullAccess = std::find(full.begin(), full.end(), r.ID) != full.end();
  }
}

// Reads the lists back in row order. With owner 2, access "3,5" and full access "5", and the users
// in that order, unedited rows give "2,3,5" and "2,5". On the all-users page the access text comes
// back empty, even when it went in as "-1".
TTemplateDialogArgs TMGNewEditTemplateDialog::Result() const {
  TTemplateDialogArgs r = Values;
  std::vector<int> access, full;
  for (const TUserRow& row : rows_) {
    if (row.Access) access.push_back(row.ID);
    if (row.FullAccess) full.push_back(row.ID);
  }
  r.AccessUser = UsersPageShown ? IdsCommaText(access) : "";
  r.FullAccessUser = IdsCommaText(full);
  return r;
}

// ---- the button and its menu --------------------------------------------------------------------

bool TMGFrameTemplates::CurrentUserFullAccess() const {
  TMGTemplate* t = list_ ? list_->SelectedTemplate() : nullptr;
  // Administrators pass as well. Without a selected template the answer is false, so callers that
  // got true may use the selection without a null test.
  return t && (t->GetIsUserFullAccess(GridClassSaveOptions().UserID) || CurrentGridUserIsAdmin());
}

bool GridRightGranted(TMarluxStringGrid* Grid, const std::string& Right) {
  return Grid && Grid->UsersPrivilagesList && Grid->UsersPrivilagesList->GetPrivilageStatus(Right);
}

void TMGFrameTemplates::SetTemplateList(TMGTemplateList* Value) {
  list_ = Value;
  if (!list_) return;
  // The list keeps a handler that captures this frame, so the frame must be alive whenever the
  // list notifies. The list_ test covers a frame that has since been given a null list.
  list_->OnUpdateVisual = [this](TMGTemplateAutoFill& Sender, void*) {
    if (list_ && &Sender == list_->SelectedTemplate()) RefreshButton();
  };
  // The host fills the list during this event, so it has to come before the default template is
  // looked up.
  list_->DoTemplatesEvent(tetLoadTemplateList, nullptr);
  list_->SelectDefualtTemplate();
  RefreshButton();
}

void TMGFrameTemplates::RefreshButton() {
  // Starts from a fresh button so that nothing of the previous state, such as the edited images,
  // carries over.
  button_ = TButton();
  TMGTemplate* t = list_ ? list_->SelectedTemplate() : nullptr;
  // Three states: nothing to choose from offers saving a new template, a selection shows that
  // template, and a filled list without a selection asks for a choice.
  if (!t && (!list_ || list_->Count() == 0)) {
    button_.ImageIndex = 7;
    button_.Hint = TMGGlobalProcs::TranslateLang(9902, "حفظ بقالب جديد");
    button_.Width = 32;
  } else if (t) {
    button_.DropDown = true;
    const int text = TextWidth ? TextWidth(t->DisplayName()) : static_cast<int>(t->DisplayName().size()) * 7;
    // Without TextWidth, a ten-letter Latin name takes 70 + 48 = 118, and 128 after the final 10
    // is added. The cap of 180 makes 190 the widest button here.
    button_.Width = std::min(text + 48, 180);
    button_.Hint = t->DisplayName() + " - " + t->Note();
    button_.ImageIndex = t->ColorID();
    button_.EditedImages = t->Edited();
    if (t->Edited())
      button_.Hint = std::string(TrimView(button_.Hint + "\n" + TMGGlobalProcs::TranslateLang(9903, "إضغط للحفظ")));
  } else {
    button_.ImageIndex = 7;
    button_.Hint = TMGGlobalProcs::TranslateLang(9904, "اختيار قالب");
    button_.DropDown = true;
    button_.Width = 42;
  }
  button_.Width += 10;
  if (OnButtonChanged) OnButtonChanged();
}

void TMGFrameTemplates::ButtonClick() {
  if (!list_) return;
  // Selecting the same template again raises the load event, which reapplies it. With templates
  // but no selection the click does nothing.
  if (TMGTemplate* t = list_->SelectedTemplate()) list_->SetSelectedTemplate(t);
  else if (list_->Count() == 0) NewTemplate();
}

TGridPopupMenu TMGFrameTemplates::PopupMenu() {
  TGridPopupMenu menu;
  if (!list_) return menu;
  TMGTemplate* selected = list_->SelectedTemplate();
  const int count = list_->Count();
  for (int i = 0; i < count; ++i) {
    TMGTemplate* t = (*list_)[i];
    TGridMenuItem& item = menu.Add(t->Name() + (t == selected ? CurrentMark() : ""));
    // A default template uses the image 20 places further on: colour 3 shows image 3, or 23 when
    // it is the default.
    item.ImageIndex = t->ColorID() + (t->DefualtTemplate() ? 20 : 0);
    item.GroupIndex = 1;
    item.Default = t == selected;
    // Starts a new column after 20 entries, but not for the last entry alone: 21 templates stay in
    // one column, 22 break at index 20.
    item.Break = i > 0 && i % 20 == 0 && i != count - 1;
    item.RelatedObject = t;
    // Captures the template's plain pointer, so a menu must not be used after a template in it has
    // been deleted; build a new one each time it opens.
    item.OnClick = [this, t](TGridMenuItem&) { list_->SetSelectedTemplate(t); };
  }
  if (count > 0 && selected) {
    TGridMenuItem& clear = menu.Add(TMGGlobalProcs::TranslateLang(9905, "إلغاء التحدد"));
    clear.ImageIndex = 7;
    clear.GroupIndex = 2;
    clear.OnClick = [this](TGridMenuItem&) {
      list_->ClearSelected();
      RefreshButton();
    };
  }
  const bool edit = list_->AllowEdit;
  // Adds one fixed entry. Tag 2 marks entries that act on the selected template and are hidden
  // without one; without AllowEdit all of the fixed entries are disabled. The returned pointer is
  // used before the next entry is added to the menu.
  auto fixed = [&](const char* name, const std::string& caption, int tag, bool visible, std::function<void()> action) {
    TGridMenuItem& item = menu.Add(caption);
    item.Name = name;
    item.Tag = tag;
    item.Enabled = edit;
    item.Visible = visible && (tag != 2 || selected);
    if (action) item.OnClick = [action](TGridMenuItem&) { action(); };
    return &item;
  };
  fixed("mnuBreak", "-", 0, true, nullptr);
  fixed("mnuSaveNew", TMGGlobalProcs::TranslateLang(9902, "حفظ بقالب جديد"), 0,
        SaveNewVisibleInForm && list_->AllowNew && GridRightGranted(list_->Grid(), "AllowAddPrivateTemplates"),
        [this] { NewTemplate(); })
      ->ImageIndex = 8;
  fixed("mnuSave", TMGGlobalProcs::TranslateLang(9906, "حفظ القالب"), 2, true, [this] { SaveTemplate(); });
  TGridMenuItem* colors = fixed("mnuSelectColor", TMGGlobalProcs::TranslateLang(9907, "تغيير اللون"), 2, true, nullptr);
  for (int k = 0; k < 6; ++k) {
    TGridMenuItem& c = colors->Add(" ");
    c.Name = "mnuChangeColor" + std::to_string(k + 1);
    c.ImageIndex = kTemplateMenuColors[k];
    // k is captured by value because the loop variable is gone when the click comes. The entry for
    // k = 3 is named mnuChangeColor4 and sets colour 5.
    c.OnClick = [this, k](TGridMenuItem&) { ChangeColor(kTemplateMenuColors[k]); };
  }
  fixed("mnuOptions", TMGGlobalProcs::TranslateLang(9908, "خصائص"), 2, true, [this] { Options(); });
  fixed("mnuDelete", TMGGlobalProcs::TranslateLang(1505, "حذف"), 2,
        DeleteVisibleInForm && list_->AllowDelete && CurrentUserFullAccess(), [this] { DeleteTemplate(); });
  fixed("N8", "-", 2, true, nullptr);
  fixed("mnuSetDefualt", TMGGlobalProcs::TranslateLang(9909, "تعيين كإفتراضي"), 2, true, [this] {
    SetDefualt();
  })->Checked = selected && selected->DefualtTemplate();
  return menu;
}

void TMGFrameTemplates::NewTemplate() {
  if (!list_ || !list_->AllowNew) return;
  TTemplateDialogArgs args;
  args.TemplateType = list_->TemplateType;
  args.OwnerUserID = GridClassSaveOptions().UserID;
  args.AllowCustmizeUser = GridRightGranted(list_->Grid(), "AllowAddPublicTemplates");
  // Proposes the first menu colour no template uses: with 0 and 2 taken it is 3. If all six are
  // taken, ColorID keeps its initial 0.
  for (int color : kTemplateMenuColors) {
    bool used = false;
    for (int i = 0; i < list_->Count(); ++i) used = used || (*list_)[i]->ColorID() == color;
    if (!used) {
      args.ColorID = color;
      break;
    }
  }
  // Nothing has been added to the list yet, so cancelling leaves no trace. An unset hook counts as
  // cancelled.
  if (!NewEditTemplateDialogHook() || !NewEditTemplateDialogHook()(args)) return;
  TMGTemplate* t = list_->New();
  t->SetName(args.Name);
  t->SetNote(args.Note);
  t->SetColorID(args.ColorID);
  t->AccessUsersList = args.AccessUser;
  t->FullAccessUsersList = args.FullAccessUser;
  t->SetDefualtTemplate(args.DefTemplate);
  // The host hears of the new template, with its fields filled in, before selecting it raises the
  // load event.
  list_->DoTemplatesEvent(tetNewTemplate, t);
  list_->SetSelectedTemplate(t);
  RefreshButton();
}

void TMGFrameTemplates::SaveTemplate() {
  if (list_ && list_->AllowEdit && CurrentUserFullAccess())
    list_->DoTemplatesEvent(tetSaveTemplate, list_->SelectedTemplate());
}

void TMGFrameTemplates::ChangeColor(int ColorID) {
  if (!list_ || !list_->AllowEdit || !CurrentUserFullAccess()) return;
  // The selection cannot be null here, because CurrentUserFullAccess has already required one.
  list_->SelectedTemplate()->SetColorID(ColorID);
  list_->DoTemplatesEvent(tetChangeOptions, list_->SelectedTemplate());
}

void TMGFrameTemplates::Options() {
  TMGTemplate* t = list_ ? list_->SelectedTemplate() : nullptr;
  if (!t || !list_->AllowEdit) return;
  // Without full access the dialog may rename the template but not hand out access to it
  // (a user could otherwise grant himself full access and then save over or delete it).
  const bool full = CurrentUserFullAccess();
  // The values are matched to the fields by position, so a field added to or moved within
  // TTemplateDialogArgs must be followed here.
  TTemplateDialogArgs args{list_->TemplateType,     false,
                           full && GridRightGranted(list_->Grid(), "AllowAddPublicTemplates"),
                           t->OwnerUser,            t->Name(),      t->Note(),
                           t->AccessUsersList,      t->FullAccessUsersList,
                           t->DefualtTemplate(),    t->ColorID()};
  if (!NewEditTemplateDialogHook() || !NewEditTemplateDialogHook()(args)) return;
  t->SetName(args.Name);
  t->SetNote(args.Note);
  t->SetDefualtTemplate(args.DefTemplate);
  // Tested again on the way back, so access lists or a colour changed in the dialog are ignored
  // for a user without full access.
  if (full) {
    t->AccessUsersList = args.AccessUser;
    t->FullAccessUsersList = args.FullAccessUser;
    t->SetColorID(args.ColorID);
  }
  list_->DoTemplatesEvent(tetChangeOptions, t);
}

void TMGFrameTemplates::DeleteTemplate() {
  TMGTemplate* t = list_ ? list_->SelectedTemplate() : nullptr;
  if (!t || !list_->AllowDelete || !CurrentUserFullAccess()) return;
  // The event comes first, while the template still exists for the handler; t is dangling once the
  // list has deleted it. Choosing the default afterwards raises a load event for what is left.
  list_->DoTemplatesEvent(tetDeleteTemplate, t);
  list_->DeleteTemplate(t);
  list_->SelectDefualtTemplate();
  RefreshButton();
}

void TMGFrameTemplates::SetDefualt() {
  TMGTemplate* t = list_ ? list_->SelectedTemplate() : nullptr;
  if (!t || !list_->AllowEdit) return;
  // Clears the mark on the others first, so at most one template is the default afterwards.
  for (int i = 0; i < list_->Count(); ++i)
    if ((*list_)[i] != t) (*list_)[i]->SetDefualtTemplate(false);
  // This is a toggle: used on the present default it removes the mark, and SelectDefualtTemplate
  // then finds none and selects nothing.
  t->SetDefualtTemplate(!t->DefualtTemplate());
  list_->DoTemplatesEvent(tetSetDefualt, t);
}

}  // namespace quenda
