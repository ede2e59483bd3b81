// TDC_Menu / TDC_MenuItems: the session's command tree. An entry (TDC_Menu) is one command,
// sub-menu or separator with the numbers by which the rest of the system finds it; a level
// (TDC_MenuItems) is an ordered list of entries, and the root level is the tree itself.
// TBC_Menu / TBC_MenuItems are the classes under which the session hands them out.
//
// What callers may rely on:
// - A level owns its entries and an entry owns its sub-level: freeing a level frees the whole
//   subtree. The history holds references into the current tree only; Clear empties it.
// - Lookups walk the tree in pre-order (an entry before its sub-entries, then the next entry)
//   and return the first match, or null. Only Get with a position out of range raises.
// - Building (menu_build.h), templates and history (menu_templates.cpp, menu_history.cpp)
//   work on the root level through the session given at construction.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quenda {

class Tu_session;
class TDC_MenuItems;
struct TMenuBuildOptions;
struct TMenuBuildInputs;

enum class TMenuType : uint8_t {
  mtNone,
  mtParent,
  mtSeparator,
  mtReport,
  mtInput,
  mtTools,
  mtRTD,
  mtShowOnWeb,
  mtDynamicBonds
};

// A set of TMenuType, one bit per member at its position.
class TMenuTypes {
 public:
  constexpr TMenuTypes() = default;
  constexpr TMenuTypes(std::initializer_list<TMenuType> types) {
    for (TMenuType t : types) bits_ |= Bit(t);
  }
  constexpr bool Has(TMenuType t) const { return (bits_ & Bit(t)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr bool Intersects(TMenuTypes other) const { return (bits_ & other.bits_) != 0; }
  constexpr uint16_t Bits() const { return bits_; }
  constexpr bool operator==(const TMenuTypes&) const = default;
  void Include(TMenuType t) { bits_ |= Bit(t); }

 private:
  static constexpr uint16_t Bit(TMenuType t) { return static_cast<uint16_t>(1u << static_cast<unsigned>(t)); }
  uint16_t bits_ = 0;
};

class TDC_Menu {
 public:
  TDC_Menu(Tu_session* ParentSession, TDC_Menu* AParent);
  virtual ~TDC_Menu();
  TDC_Menu(const TDC_Menu&) = delete;
  TDC_Menu& operator=(const TDC_Menu&) = delete;

  TDC_MenuItems& Items() const { return *FItems; }

  std::string OriginCaption;
  std::string Caption;
  int32_t ImageIndex = 0;
  int32_t GroupIndex = 0;
  bool IsMainMenu = false;
  bool Defalut = false;
  std::string Name;
  int32_t IntParam = 0;
  std::string StrParam;
  std::string ShortCut;
  int32_t MenuId = 0;
  int32_t FormId = 0;
  bool Visible = true;
  bool Checked = false;
  TMenuTypes MenuTypes{TMenuType::mtNone};
  TDC_Menu* Parent = nullptr;

  // Copies the fields that identify and show the command; not Defalut, Checked, Parent or
  // the sub-entries.
  void Assign(const TDC_Menu& Item);
  std::string GetCaption() const;        // Caption without "&"
  std::string GetOriginCaption() const;  // OriginCaption without "&"
  TDC_Menu* RootParent();
  bool CheckTypes(TMenuTypes AMenuTypes) const { return MenuTypes.Intersects(AMenuTypes); }
  bool IsSeparator() const { return Caption == "-"; }

 private:
  std::unique_ptr<TDC_MenuItems> FItems;
};

class TDC_MenuItems {
 public:
  explicit TDC_MenuItems(Tu_session* ParentSession);
  explicit TDC_MenuItems(Tu_session& ParentSession) : TDC_MenuItems(&ParentSession) {}
  virtual ~TDC_MenuItems();
  TDC_MenuItems(const TDC_MenuItems&) = delete;
  TDC_MenuItems& operator=(const TDC_MenuItems&) = delete;

  int Count() const { return static_cast<int>(FList.size()); }
  TDC_Menu* Get(int index) const;  // raises std::out_of_range outside 0..Count-1
  TDC_Menu* operator[](int index) const { return Get(index); }
  bool HaveBills() const { return FHaveBills; }
  bool HavePaperNotes() const { return FHavePaperNotes; }
  Tu_session* ParentSession() const { return FParentSession; }

  void Clear();
  // Appends Item, taking ownership; neither checks duplicates nor sets Item->Parent. A level of
  // a TBC_MenuItems tree takes only TBC_Menu entries: its lookups hand them out as such.
  void Add(TDC_Menu* Item);
  // Frees the first position holding this very entry; nothing when it is not on this level.
  void Delete(TDC_Menu* Item);

  TDC_Menu* ItemById(int Val) const;
  TDC_Menu* ItemByFromId(int Val, int AIntParam) const;
  TDC_Menu* ItemByName(const std::string& Val) const;  // exact, case-sensitive
  TDC_Menu* ItemByShortCut(const std::string& Val) const;
  // Fills AMenuItems with the entries of the kinds asked for; a matching entry stands for its
  // whole subtree.
  void GetMenuList(TMenuTypes AMenuTypes, std::vector<TDC_Menu*>& AMenuItems) const;
  // Clear, then a deep copy of OriginMenu (without its history).
  void Assign(const TDC_MenuItems& OriginMenu);

  // Building (menu_build.cpp). The second form takes what the build reads of the session
  // explicitly; the first reads it from the session.
  void BuildMenus(TMenuTypes AMenuTypes, bool AddSeparators, bool AddShortCuts, bool ClearSingelFather,
                  bool ClearNonWeb, bool ShowUnVisibleItem, bool LoadCompanmyTempate, bool LoadUserTemplate,
                  int32_t TemplateOfUserId);
  void BuildMenus(const TMenuBuildOptions& options, const TMenuBuildInputs& inputs);

  // Templates (menu_templates.cpp).
  void SaveAsCustomMenu(int Origin, int OriginId);
  void DeleteCustomMenu(int Origin, int OriginId);
  int GetMenuTemplateId(int Origin, int OriginId);
  void AssginMenuTemplates(int Origin, int OriginId, bool GetUnVisible);

  // History (menu_history.cpp).
  const std::vector<TDC_Menu*>& HistoryList() const { return FHistoryList; }
  void AddHistory(TDC_Menu* Item);
  void AddHistory(int MenuId);
  bool IsHistoryItemExists(const TDC_Menu* Item) const;
  void LoadHistory();
  void SAveHistory();

 protected:
  template <class Pred>
  TDC_Menu* FindFirst(const Pred& pred) const;

 private:
  friend class TMenuBuilder;
  std::vector<TDC_Menu*> FList;
  bool FHaveBills = false;
  bool FHavePaperNotes = false;
  std::vector<TDC_Menu*> FHistoryList;
  Tu_session* FParentSession;
};

class TBC_Menu : public TDC_Menu {
 public:
  using TDC_Menu::TDC_Menu;
};

class TBC_MenuItems : public TDC_MenuItems {
 public:
  explicit TBC_MenuItems(Tu_session& ParentSession) : TDC_MenuItems(&ParentSession) {}
  explicit TBC_MenuItems(Tu_session* ParentSession) : TDC_MenuItems(ParentSession) {}

  TBC_Menu* ItemById(int Val) const;
  TBC_Menu* ItemByShortCut(const std::string& Val) const;
  TBC_Menu* ItemByName(const std::string& Val) const;  // case-insensitive
  std::string ItemCaption(int Val) const;
};

}  // namespace quenda
