#include "common/text_util.h"
#include "admin/menus/menu_builder_p.h"
#include "admin/menus/menu_tree_p.h"

namespace quenda {

namespace {
void FillEntry(TDC_Menu& m, const TMenuItemFields& s, const std::string& caption) {
  m.Caption = caption;
  m.OriginCaption = caption;
  m.MenuTypes = s.Types;
  m.ImageIndex = s.ImageIndex;
  m.IsMainMenu = s.IsMainMenu;
  m.Defalut = s.Default;
  m.GroupIndex = s.GroupIndex;
  m.Name = s.Name;
  m.MenuId = s.MenuId;
  m.FormId = s.FormId;
  m.StrParam = s.StrParam;
  m.IntParam = s.IntParam;
  m.Checked = s.Checked;
}
}  // namespace

void TDC_MenuItems::BuildMenus(const TMenuBuildOptions& options, const TMenuBuildInputs& inputs) {
  TMenuBuilder(*this, options, inputs).Run();
}

void TDC_MenuItems::BuildMenus(TMenuTypes AMenuTypes, bool AddSeparators, bool AddShortCuts, bool ClearSingelFather,
                               bool ClearNonWeb, bool ShowUnVisibleItem, bool LoadCompanmyTempate,
                               bool LoadUserTemplate, int32_t TemplateOfUserId) {
  TMenuBuildOptions o{AMenuTypes,        AddSeparators,       AddShortCuts,     ClearSingelFather, ClearNonWeb,
                      ShowUnVisibleItem, LoadCompanmyTempate, LoadUserTemplate, TemplateOfUserId};
  BuildMenus(o, MenuInputsOf(*FParentSession));
}

void TMenuBuilder::Run() {
  tree_.Clear();
  separators_ = 0;
  AddCatalogue();
  const bool filter = options_.ClearNonWeb || !options_.AMenuTypes.Empty();
  if (filter) {
    FilterByTypes(tree_, options_.AMenuTypes, options_.ClearNonWeb);
    CollapseSingleFathers(tree_);
    CleanupMenus(tree_);
  }
  if (options_.ClearSingelFather) CollapseSingleFathers(tree_);
  CleanupMenus(tree_);
  if (options_.LoadCompanmyTempate)
    tree_.AssginMenuTemplates(options_.ClearNonWeb ? 1 : 0, 0,
                              options_.ShowUnVisibleItem && !options_.LoadUserTemplate);
  if (options_.LoadUserTemplate) {
    const int user = options_.TemplateOfUserId != 0 ? options_.TemplateOfUserId : in_.UserID;
    tree_.AssginMenuTemplates(options_.ClearNonWeb ? 5 : 4, user, options_.ShowUnVisibleItem);
  }
}

void TMenuBuilder::AddCatalogue() {
  for (const TCatalogueRow& row : CommandCatalogue()) {
    TDC_Menu* parent = nullptr;
    if (!row.Under.empty()) {
      auto it = added_.find(row.Under);
      if (it == added_.end()) continue;  // its holder was left out
      parent = it->second;
    }
    switch (row.Kind) {
      case TCatalogueRowKind::Command: AddCommand(row, parent); break;
      case TCatalogueRowKind::Separator: AddSeparator(parent); break;
      case TCatalogueRowKind::Generated: AddGenerated(row.Name, parent); break;
      case TCatalogueRowKind::Plugins:
        if (in_.PluginMenu) CopyMenuTree(*in_.PluginMenu, nullptr);
        break;
    }
  }
}

void TMenuBuilder::AddCommand(const TCatalogueRow& row, TDC_Menu* parent) {
  if (row.Name == "N_Bill") tree_.FHaveBills = false;
  if (row.Name == "N_PaperNote") tree_.FHavePaperNotes = false;
  bool hidden = false;
  for (const std::string& c : row.Conditions) hidden = hidden || ConditionHides(c);
  TMenuItemFields s;
  s.Types = row.Types;
  s.MenuId = row.MenuId;
  s.Default = row.Default;
  s.ShortCut = row.ShortCut;
  s.IsMainMenu = row.Main;
  s.CaptionText = CaptionOf(row);
  s.Hidden = hidden;
  s.ImageIndex = row.Image;
  s.Term = row.Term;
  s.Name = row.Name;
  s.FormId = row.FormId;
  TDC_Menu* m = AddMenuItem(parent, s);
  if (!m) return;
  added_[row.Name] = m;
  if (!parent) current_group_ = m;
}

std::string TMenuBuilder::CaptionOf(const TCatalogueRow& row) const {
  if (row.Caption.starts_with("acc:"))
    return in_.FinalAccountName ? in_.FinalAccountName(row.Caption.substr(4)) : std::string();
  return row.Caption;
}

bool TMenuBuilder::ConditionHides(const std::string& key) const {
  const bool f48 = in_.FeatureId == kFeatureWithoutDocuments;
  if (key == "f48") return f48;
  if (key == "admin") return !in_.IsAdmin;
  if (key == "p516") return !(in_.IsAdmin || in_.Privilege516);
  if (key == "repdb") return in_.comp_RepDb;
  if (key == "ptp") return in_.PtpEnabled;
  if (key == "localsvc48") return !(in_.IsLocalServerService && !f48);
  if (key == "adminlocal") return !(in_.IsAdmin && in_.IsLocalServerService);
  if (key == "mainbranch") return in_.br_id != 0;
  if (key == "oldwin") return in_.OldWindows;
  if (key == "update") return !in_.ThereUpdate;
  if (key == "forms") return in_.CustomForms.empty();
  if (key.starts_with("empty:")) {
    auto it = in_.OptionTexts.find(key.substr(6));
    return it == in_.OptionTexts.end() || it->second.empty();
  }
  if (key.starts_with('!')) return !in_.OptionsSet.contains(key.substr(1));
  return in_.OptionsSet.contains(key);
}

TDC_Menu* TMenuBuilder::AddMenuItem(TDC_Menu* parent, const TMenuItemFields& s) {
  if (s.Hidden) return nullptr;
  std::string caption = s.CaptionText;
  if (caption.empty()) caption = s.Term != 0 && in_.TranslateLang ? in_.TranslateLang(s.Term) : "-";
  if (!options_.AddSeparators && caption == "-") return nullptr;
  if (!options_.AddShortCuts) std::erase(caption, '&');
  TMenuItemFields fields = s;
  for (const TMenuShortCutRecord& r : in_.MenusShortCuts) {
    if (r.MenuName == s.Name && !r.ShortCutText.empty()) {
      fields.ShortCut = r.ShortCutText;
      break;
    }
  }
  TDC_Menu* m = NewMenuEntry(tree_.ParentSession(), parent);
  FillEntry(*m, fields, caption);
  m->ShortCut = fields.ShortCut;
  (parent ? parent->Items() : tree_).Add(m);
  return m;
}

void TMenuBuilder::AddSeparator(TDC_Menu* parent) {
  if (!parent) parent = current_group_;
  ++separators_;
  TMenuItemFields s;
  s.Types = {TMenuType::mtSeparator};
  s.Name = "NSeparator_" + std::to_string(separators_);
  AddMenuItem(parent, s);
}

TDC_Menu* TMenuBuilder::FindOrAddGroup(TDC_Menu* parent, int key, int formId, const std::string& caption,
                                       const std::string& name) {
  TDC_MenuItems& level = parent ? parent->Items() : tree_;
  const std::string_view want = TrimView(caption);
  for (int i = 0; i < level.Count(); ++i) {
    TDC_Menu* m = level.Get(i);
    if (TrimView(m->Caption) == want || m->Name == name) return m;
  }
  TMenuItemFields s;
  s.Types = {TMenuType::mtParent};
  s.MenuId = key + 1000000;
  s.IsMainMenu = true;
  s.CaptionText = caption;
  s.Term = -1;
  s.Name = name;
  s.FormId = formId;
  return AddMenuItem(parent, s);
}

void TMenuBuilder::CopyMenuTree(const TDC_MenuItems& from, TDC_Menu* parent) {
  for (int i = 0; i < from.Count(); ++i) {
    const TDC_Menu* src = from.Get(i);
    TMenuItemFields s;
    s.Types = src->MenuTypes;
    s.MenuId = src->MenuId;
    s.IntParam = src->IntParam;
    s.CaptionText = src->Caption;
    s.StrParam = src->StrParam;
    s.Name = src->Name;
    s.FormId = src->FormId;
    CopyMenuTree(src->Items(), AddMenuItem(parent, s));
  }
}

void TMenuBuilder::AddLanguages(TDC_Menu* parent) {
  for (size_t i = 0; i < in_.Languages.size(); ++i) {
    const TMenuLanguage& l = in_.Languages[i];
    TMenuItemFields s;
    s.Types = {TMenuType::mtTools};
    s.MenuId = 66001 + static_cast<int>(i);
    s.IntParam = l.lang_id;
    s.GroupIndex = 2;
    s.CaptionText = l.lang_name;
    s.Name = "Lang_" + std::to_string(l.lang_id);
    s.FormId = 66;
    s.ImageIndex = l.ImageIndex;
    AddMenuItem(parent, s);
  }
}

bool TMenuBuilder::Allowed(int kind, int id) const { return in_.IsAdmin || !in_.Allowed || in_.Allowed(kind, id); }

}  // namespace quenda
