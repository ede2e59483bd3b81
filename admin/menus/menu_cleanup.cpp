// The passes that shape a built tree: filtering by kind, collapsing single sub-menus and
// removing redundant separators and empty main menus.
#include "admin/menus/menu_builder_p.h"
#include "admin/menus/menu_tree_p.h"

namespace quenda {

// Works bottom up: the children are filtered first, and an entry that still has children stays
// whatever its own kinds are. One that lost its last child is judged like a leaf, and with a
// non-empty types an mtParent entry then goes.
void FilterByTypes(TDC_MenuItems& level, TMenuTypes types, bool clearNonWeb) {
  // Runs backwards so that a deletion does not shift the indexes still to be visited.
  for (int i = level.Count() - 1; i >= 0; --i) {
    TDC_Menu* m = level.Get(i);
    if (m->Items().Count() > 0) FilterByTypes(m->Items(), types, clearNonWeb);
    if (m->Items().Count() > 0) continue;
    bool drop = clearNonWeb && !m->MenuTypes.Has(TMenuType::mtShowOnWeb);
    if (!drop && !types.Empty()) drop = !m->CheckTypes(types) || m->MenuTypes.Has(TMenuType::mtParent);
    if (drop) level.Delete(m);
  }
}

namespace {
// Collapses the first single-entry level found; false when there is none.
bool CollapseOne(TDC_MenuItems& level) {
  // Root [A[B, C]] becomes [B, C]; a single entry without children is left alone.
  if (level.Count() == 1 && level.Get(0)->Items().Count() > 0) {
    TDC_Menu* single = level.Get(0);
    const TDC_MenuItems& subs = single->Items();
    for (int i = 0; i < subs.Count(); ++i) {
      TDC_Menu* copy = NewMenuEntry(level.ParentSession(), nullptr);
      copy->Assign(*subs.Get(i));
      level.Add(copy);
    }
    // subs refers to single's own list, so single may go only after the copying.
    level.Delete(single);
    return true;
  }
  for (int i = level.Count() - 1; i >= 0; --i)
    if (CollapseOne(level.Get(i)->Items())) return true;
  return false;
}

void RemoveRedundantSeparators(TDC_MenuItems& level) {
  if (level.Count() == 0) return;
  if (level.Get(0)->IsSeparator()) level.Delete(level.Get(0));
  bool afterSeparator = false;
  for (int i = level.Count() - 1; i >= 0; --i) {
    TDC_Menu* m = level.Get(i);
    RemoveRedundantSeparators(m->Items());
    // afterSeparator stays true after a deletion, so of three separators in a row only the one
    // nearest the end is left.
    if (afterSeparator && m->IsSeparator())
      level.Delete(m);
    else
      afterSeparator = m->IsSeparator();
  }
  if (level.Count() > 0 && level.Get(level.Count() - 1)->IsSeparator()) level.Delete(level.Get(level.Count() - 1));
}

void RemoveEmptyMainMenus(TDC_MenuItems& level) {
  for (int i = level.Count() - 1; i >= 0; --i) {
    TDC_Menu* m = level.Get(i);
    RemoveEmptyMainMenus(m->Items());
    if (m->Items().Count() == 0 && m->IsMainMenu) level.Delete(m);
  }
}
}  // namespace

void CollapseSingleFathers(TDC_MenuItems& root) {
  while (CollapseOne(root)) {
  }
}

// Separators go first, so a main menu that held nothing else is empty when the second pass looks
// at it.
void CleanupMenus(TDC_MenuItems& root) {
  RemoveRedundantSeparators(root);
  RemoveEmptyMainMenus(root);
}

}  // namespace quenda
