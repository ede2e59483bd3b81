// Templates: customised trees stored in `custom_menu`, saved from and applied to the
// session's tree.
#include <map>
#include <memory>
#include <string>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "session/base/session.h"
#include "admin/menus/menu.h"
#include "admin/menus/menu_tree_p.h"

namespace quenda {

namespace {

std::string Num(int v) { return std::to_string(v); }

// Writes an entry before its children because the id returned by the insert becomes their
// cm_fatherid; top-level rows have father 0. Siblings are inserted in tree order, which loading
// restores by sorting on cm_id.
void SaveLevel(Tconnection& c, const TDC_MenuItems& level, int64_t father, int origin, int originId) {
  for (int i = 0; i < level.Count(); ++i) {
    const TDC_Menu* m = level.Get(i);
    // Only a changed caption is stored. Null lets the entry take the built caption when it is
    // loaded, so it still follows the session language.
    const std::string caption =
        m->GetCaption() != m->GetOriginCaption() ? SqlQuotedStr(m->GetCaption(), true) : std::string("null");
    const std::string sql = "insert custom_menu set cm_id = null, cm_menuid = " + Num(m->MenuId) +
                            " ,cm_fatherid = " + std::to_string(father) + " ,cm_Origin = " + Num(origin) +
                            " ,cm_OriginId = " + Num(originId) + " ,cm_menuname = " + caption +
                            " ,cm_visible = " + (m->Visible ? "'Y'" : "'N'") + " ;commit";
    const int64_t id = c.ExecuteInsert(sql, 0, true);
    SaveLevel(c, m->Items(), id, origin, originId);
  }
}

// Builds one level of a templated tree from the rows under `father`.
void LoadTemplateLevel(TQuery& q, const TDC_MenuItems& built, TDC_MenuItems& target, TDC_Menu* parent,
                       int64_t father, Tu_session* session) {
  // All levels share one open query, and each call narrows it to the children of one father.
  q.SetFilter("cm_fatherid=" + std::to_string(father));
  q.SetFiltered(true);
  // Collected first and descended into after the loop: a nested call changes the filter and the
  // cursor of q, which would break the iteration here.
  std::vector<std::pair<TDC_Menu*, int64_t>> made;
  for (q.First(); !q.Eof(); q.Next()) {
    const int menuId = q.FieldByName("cm_menuid").AsInteger();
    const int64_t cmId = q.FieldByName("cm_id").AsLargeInt();
    TDC_Menu* entry = NewMenuEntry(session, parent);
    // Menu id 0 marks an entry with no command of its own; it is named after its row, such as
    // N_GroupMenu17 for cm_id 17.
    if (menuId != 0) {
      const TDC_Menu* found = built.ItemById(menuId);
      // The command is not in the built tree, for instance because this user may not have it. The
      // row is dropped, and its sub-rows with it, since it never gets into made.
      if (!found) {
        delete entry;
        continue;
      }
      entry->Assign(*found);
    } else {
      entry->Name = "N_GroupMenu" + std::to_string(cmId);
      entry->ImageIndex = -1;
      entry->Caption = "-";
    }
    // Visibility and caption are set after Assign, which would otherwise overwrite them with the
    // built values.
    entry->Visible = q.FieldByName("cm_visible").AsString() == "Y";
    const std::string name = q.FieldByName("cm_menuname").AsString();
    if (!name.empty()) entry->Caption = name;
    (parent ? parent->Items() : target).Add(entry);
    made.emplace_back(entry, cmId);
  }
  for (auto& [entry, cmId] : made) LoadTemplateLevel(q, built, target, entry, cmId, session);
}

// Walks the old tree parents first, so the parent of an absent entry is already in root when its
// children are reached. Entries are matched by MenuId; without a holder the copy goes to the top
// level.
void AddMissingItems(const TDC_MenuItems& copyLevel, TDC_MenuItems& root, Tu_session* session) {
  for (int i = 0; i < copyLevel.Count(); ++i) {
    const TDC_Menu* src = copyLevel.Get(i);
    if (!root.ItemById(src->MenuId)) {
      TDC_Menu* holder = src->Parent ? root.ItemById(src->Parent->MenuId) : nullptr;
      TDC_Menu* copy = NewMenuEntry(session, holder);
      copy->Assign(*src);
      // Added hidden, so a command the template does not know can be seen while editing but is not
      // switched on by itself.
      copy->Visible = false;
      (holder ? holder->Items() : root).Add(copy);
    }
    AddMissingItems(src->Items(), root, session);
  }
}

}  // namespace

void TDC_MenuItems::DeleteCustomMenu(int Origin, int OriginId) {
  FParentSession->Connection().RunCommand("delete from custom_menu where cm_Origin=" + Num(Origin) +
                                          " and cm_Originid=" + Num(OriginId) + ";");
}

// The old template goes only with the new one written whole: a row the server refuses keeps the
// template that was there.
void TDC_MenuItems::SaveAsCustomMenu(int Origin, int OriginId) {
  Tconnection& c = FParentSession->Connection();
  TTransactionScope tx(c);
  DeleteCustomMenu(Origin, OriginId);
  SaveLevel(c, *this, 0, Origin, OriginId);
  tx.Commit();
}

// Returns 0 when no template is stored for this origin.
int TDC_MenuItems::GetMenuTemplateId(int Origin, int OriginId) {
  return FParentSession->Connection()
      .RunSelect("select * from custom_menu where cm_Origin=" + Num(Origin) + " and cm_OriginId=" + Num(OriginId),
                 Variant(0))
      .AsInt();
}

void TDC_MenuItems::AssginMenuTemplates(int Origin, int OriginId, bool GetUnVisible) {
  std::unique_ptr<TQuery> q = FParentSession->Connection().CreateQuery();
  q->SQL().Add("select * from custom_menu where cm_Origin=" + Num(Origin));
  q->SQL().Add("and cm_OriginId=" + Num(OriginId));
  // Leaving out a hidden row also leaves out everything below it, because LoadTemplateLevel
  // reaches children only through their father.
  if (!GetUnVisible) q->SQL().Add("and cm_visible='Y' ");
  q->SQL().Add("order by cm_id");
  q->Open();
  // Without a template the tree stays as it was built.
  if (q->IsEmpty()) return;
  TDC_MenuItems copy(FParentSession);
  // Has to be taken before Assign replaces this tree; AddMissingItems compares against it.
  if (GetUnVisible) copy.Assign(*this);
  // Filled apart from this tree, because LoadTemplateLevel looks the built entries up in it until
  // the last level is done.
  TDC_MenuItems templated(FParentSession);
  LoadTemplateLevel(*q, *this, templated, nullptr, 0, FParentSession);
  Assign(templated);
  if (GetUnVisible) AddMissingItems(copy, *this, FParentSession);
}

}  // namespace quenda
