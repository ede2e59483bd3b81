#include "admin/menus/menu.h"

#include <algorithm>
#include <stdexcept>

#include "admin/menus/menu_tree_p.h"

namespace quenda {

namespace {
std::string WithoutAmpersands(std::string text) {
  std::erase(text, '&');
  return text;
}
std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}
}  // namespace

TDC_Menu* NewMenuEntry(Tu_session* session, TDC_Menu* parent) { return new TBC_Menu(session, parent); }

TDC_Menu::TDC_Menu(Tu_session* ParentSession, TDC_Menu* AParent)
    : Parent(AParent), FItems(std::make_unique<TDC_MenuItems>(ParentSession)) {}

TDC_Menu::~TDC_Menu() = default;

void TDC_Menu::Assign(const TDC_Menu& Item) {
  Caption = Item.Caption;
  ImageIndex = Item.ImageIndex;
  GroupIndex = Item.GroupIndex;
  IsMainMenu = Item.IsMainMenu;
  Name = Item.Name;
  IntParam = Item.IntParam;
  StrParam = Item.StrParam;
  ShortCut = Item.ShortCut;
  MenuId = Item.MenuId;
  FormId = Item.FormId;
  OriginCaption = Item.OriginCaption;
  Visible = Item.Visible;
  MenuTypes = Item.MenuTypes;
}

std::string TDC_Menu::GetCaption() const { return WithoutAmpersands(Caption); }
std::string TDC_Menu::GetOriginCaption() const { return WithoutAmpersands(OriginCaption); }

TDC_Menu* TDC_Menu::RootParent() {
  TDC_Menu* m = this;
  while (m->Parent) m = m->Parent;
  return m;
}

TDC_MenuItems::TDC_MenuItems(Tu_session* ParentSession) : FParentSession(ParentSession) {}

TDC_MenuItems::~TDC_MenuItems() { Clear(); }

TDC_Menu* TDC_MenuItems::Get(int index) const {
  if (index < 0 || index >= Count())
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  return FList[static_cast<size_t>(index)];
}

void TDC_MenuItems::Clear() {
  while (!FList.empty()) {
    delete FList.back();
    FList.pop_back();
  }
  FHistoryList.clear();
}

void TDC_MenuItems::Add(TDC_Menu* Item) { FList.push_back(Item); }

void TDC_MenuItems::Delete(TDC_Menu* Item) {
  auto it = std::find(FList.begin(), FList.end(), Item);
  if (it == FList.end()) return;
  FList.erase(it);
  delete Item;
}

template <class Pred>
TDC_Menu* TDC_MenuItems::FindFirst(const Pred& pred) const {
  for (TDC_Menu* m : FList) {
    if (pred(*m)) return m;
    if (TDC_Menu* found = m->Items().FindFirst(pred)) return found;
  }
  return nullptr;
}

TDC_Menu* TDC_MenuItems::ItemById(int Val) const {
  return FindFirst([Val](const TDC_Menu& m) { return m.MenuId == Val; });
}

TDC_Menu* TDC_MenuItems::ItemByFromId(int Val, int AIntParam) const {
  return FindFirst([&](const TDC_Menu& m) { return m.FormId == Val && m.IntParam == AIntParam; });
}

TDC_Menu* TDC_MenuItems::ItemByName(const std::string& Val) const {
  return FindFirst([&](const TDC_Menu& m) { return m.Name == Val; });
}

TDC_Menu* TDC_MenuItems::ItemByShortCut(const std::string& Val) const {
  if (Val.empty()) return nullptr;
  return FindFirst([&](const TDC_Menu& m) { return m.ShortCut == Val; });
}

void TDC_MenuItems::GetMenuList(TMenuTypes AMenuTypes, std::vector<TDC_Menu*>& AMenuItems) const {
  AMenuItems.clear();
  // Collect without clearing on the way down.
  struct Walk {
    static void Level(const TDC_MenuItems& level, TMenuTypes types, std::vector<TDC_Menu*>& out) {
      for (int i = 0; i < level.Count(); ++i) {
        TDC_Menu* m = level.Get(i);
        if (m->CheckTypes(types))
          out.push_back(m);
        else
          Level(m->Items(), types, out);
      }
    }
  };
  Walk::Level(*this, AMenuTypes, AMenuItems);
}

namespace {
void CopyLevel(const TDC_MenuItems& from, TDC_MenuItems& to, TDC_Menu* parent, Tu_session* session) {
  for (int i = 0; i < from.Count(); ++i) {
    const TDC_Menu* src = from.Get(i);
    TDC_Menu* copy = NewMenuEntry(session, parent);
    copy->Assign(*src);
    to.Add(copy);
    CopyLevel(src->Items(), copy->Items(), copy, session);
  }
}
}  // namespace

void TDC_MenuItems::Assign(const TDC_MenuItems& OriginMenu) {
  Clear();
  CopyLevel(OriginMenu, *this, nullptr, FParentSession);
}

TBC_Menu* TBC_MenuItems::ItemById(int Val) const { return static_cast<TBC_Menu*>(TDC_MenuItems::ItemById(Val)); }

TBC_Menu* TBC_MenuItems::ItemByShortCut(const std::string& Val) const {
  return static_cast<TBC_Menu*>(TDC_MenuItems::ItemByShortCut(Val));
}

TBC_Menu* TBC_MenuItems::ItemByName(const std::string& Val) const {
  const std::string want = Upper(Val);
  return static_cast<TBC_Menu*>(FindFirst([&](const TDC_Menu& m) { return Upper(m.Name) == want; }));
}

std::string TBC_MenuItems::ItemCaption(int Val) const {
  const TDC_Menu* m = ItemById(Val);
  return m ? m->Caption : std::string();
}

}  // namespace quenda
