/*
 * Stores, applies and removes menu templates in custom_menu, and checks the command history kept
 * as a user option. Each test starts from a tree built without templates, so that differences come
 * from the template the test itself saves or inserts. A template is identified by an origin and an
 * origin id: 0 and 0 for the company, 4 and the user id for a user. Its rows link to their father
 * by row id, not by command id.
 */
#include "session/base/options.h"
#include "admin/menus/tests/menu_db_fixture.h"

namespace quenda::test {
namespace {

class MenuTemplateTest : public MenuDbTest {
 protected:
  void SetUp() override {
    MenuDbTest::SetUp();
    // A default build would apply stored templates, so the starting tree is built with both
    // switched off.
    BuildWithoutTemplates();
  }
  void BuildWithoutTemplates() {
    TMenuBuildOptions o;
    o.LoadCompanmyTempate = false;
    o.LoadUserTemplate = false;
    Build(o);
  }
  int64_t Count(const std::string& where) {
    return session->Connection().RunSelect("select count(*) from custom_menu where " + where).ToInt64();
  }
  // Counts separators and fathers as well as commands, since each of them is stored as a row of
  // its own.
  int EntriesIn(const TDC_MenuItems& level) {
    int n = level.Count();
    for (int i = 0; i < level.Count(); ++i) n += EntriesIn(level.Get(i)->Items());
    return n;
  }
};

TEST_F(MenuTemplateTest, SavingStoresTheTreeWithChangedCaptionsOnly) {
  EXPECT_EQ(Menu().GetMenuTemplateId(4, 7), 0);
  // The stored text is trimmed and loses its accelerator mark, which turns this caption into "My
  // Card". Captions that were not changed are stored as null.
  Menu().ItemByName("N_AccCard")->Caption = "  My &Card ";
  Menu().SaveAsCustomMenu(4, 7);
  Menu().SaveAsCustomMenu(4, 7);  // replaces, does not add
  EXPECT_EQ(Count("cm_Origin=4 and cm_OriginId=7"), EntriesIn(Menu()));
  EXPECT_EQ(Count("cm_menuname is not null"), 1);
  EXPECT_EQ(session->Connection().RunSelect("select cm_menuname from custom_menu where cm_menuid=21").ToString(),
            "My Card");
  // The father of a row is the row of the entry above.
  EXPECT_EQ(session->Connection()
                .RunSelect("select f.cm_menuid from custom_menu c join custom_menu f on f.cm_id=c.cm_fatherid"
                           " where c.cm_menuid=21")
                .ToInt64(),
            20);
  EXPECT_GT(Menu().GetMenuTemplateId(4, 7), 0);
  Menu().DeleteCustomMenu(4, 7);
  EXPECT_EQ(Menu().GetMenuTemplateId(4, 7), 0);
}

TEST_F(MenuTemplateTest, ASaveThatFailsKeepsTheStoredTemplate) {
  Menu().SaveAsCustomMenu(4, 7);
  const int64_t rows = Count("cm_Origin=4 and cm_OriginId=7");
  // The trigger lets the save begin and fails it at command 21, after the row of its father,
  // command 20. The old rows can survive this only if the whole save is undone.
  RawSql(CompanyDb()).Exec(
      "create trigger inject_failure before insert on custom_menu for each row begin if new.cm_menuid=21 then "
      "signal sqlstate '45000' set message_text='injected'; end if; end");
  Menu().ItemByName("N_AccCard")->Caption = "My Card";
  EXPECT_THROW(Menu().SaveAsCustomMenu(4, 7), std::exception);
  // EXPECT_THROW lets the test continue even when nothing was thrown, so the trigger is dropped in
  // either case.
  RawSql(CompanyDb()).Exec("drop trigger if exists inject_failure");
  EXPECT_EQ(Count("cm_Origin=4 and cm_OriginId=7"), rows);
  EXPECT_EQ(Count("cm_menuname is not null"), 0);
}

TEST_F(MenuTemplateTest, ApplyingMovesRenamesAndHidesCommands) {
  // id 1: a group of the template's own; under it N_MatBal; then N_Storage; a row for a
  // command that no longer exists, with a child that must go with it; an untitled group.
  Sql("insert into custom_menu (cm_id, cm_menuid, cm_fatherid, cm_Origin, cm_OriginId, cm_menuname, cm_visible) values"
      " (1,0,0,4,7,'Stock views','Y'),(2,13,1,4,7,null,'Y'),(3,1,0,4,7,'Store','N'),(4,99999,0,4,7,null,'Y'),"
      " (5,21,4,4,7,null,'Y'),(6,0,0,4,7,null,'Y');");
  // Taken before the template is applied, so that the second half can tell whether each built
  // command came back.
  std::vector<int> builtIds;
  ForEach([&](const TDC_Menu& m) { builtIds.push_back(m.MenuId); });
  // With false, commands the template does not name are dropped. Command 21 is named, but its
  // father row refers to the unknown id 99999, so it goes with that row. The group without a title
  // becomes a separator.
  Menu().AssginMenuTemplates(4, 7, false);
  ASSERT_EQ(Menu().Count(), 2);  // the hidden N_Storage row is not read
  EXPECT_EQ(Menu().Get(0)->Name, "N_GroupMenu1");
  EXPECT_EQ(Menu().Get(0)->Caption, "Stock views");
  EXPECT_EQ(Menu().Get(0)->Items().Get(0)->Name, "N_MatBal");
  EXPECT_EQ(Menu().Get(1)->Caption, "-");
  EXPECT_EQ(Menu().ItemById(21), nullptr);

  BuildWithoutTemplates();
  // With true, hidden rows are read as well and commands the template leaves out return as
  // invisible entries. N_AccCard comes back below N_Acc in this way, and both are invisible.
  Menu().AssginMenuTemplates(4, 7, true);
  // Every built command is back (separators share MenuId 0 with the untitled group, so they
  // count as present), and the moved N_MatBal only once.
  for (int id : builtIds) EXPECT_NE(Menu().ItemById(id), nullptr) << id;
  int matBal = 0;
  ForEach([&](const TDC_Menu& m) { matBal += m.MenuId == 13; });
  EXPECT_EQ(matBal, 1);
  const TDC_Menu* store = Menu().ItemByName("N_Storage");
  EXPECT_FALSE(store->Visible);
  EXPECT_EQ(store->Caption, "Store");
  EXPECT_EQ(Menu().ItemById(13)->Parent->Name, "N_GroupMenu1");
  const TDC_Menu* acc = Menu().ItemById(21);
  EXPECT_FALSE(acc->Visible);
  EXPECT_EQ(acc->Parent->Name, "N_Acc");
  EXPECT_FALSE(acc->Parent->Visible);
}

TEST_F(MenuTemplateTest, TemplateWithoutVisibleRowsLeavesTheTree) {
  Sql("insert into custom_menu (cm_menuid, cm_fatherid, cm_Origin, cm_OriginId, cm_visible) values (1,0,0,0,'N');");
  const int built = EntriesIn(Menu());
  // A template whose rows are all hidden counts as no template; applying it literally would leave
  // an empty menu.
  Menu().AssginMenuTemplates(0, 0, false);
  EXPECT_EQ(EntriesIn(Menu()), built);
}

TEST_F(MenuTemplateTest, BuildAppliesCompanyThenUserTemplate) {
  Sql("insert into custom_menu (cm_id, cm_menuid, cm_fatherid, cm_Origin, cm_OriginId, cm_visible) values"
      " (1,1,0,0,0,'Y'),(2,2,1,0,0,'Y'),(3,3,1,0,0,'Y'),(4,20,0,0,0,'Y'),(5,21,4,0,0,'Y'),"  // company: two menus
      " (6,20,0,4,1,'Y'),(7,21,6,4,1,'Y'),(8,2,6,4,1,'Y');");                               // user 1: one menu
  TMenuBuildOptions o;
  o.LoadUserTemplate = false;
  Build(o);
  // All five company rows are used. The user's template then works on that result: it keeps N_Acc
  // with N_AccCard and moves N_MaterialC there from N_Storage, which leaves a single top menu.
  EXPECT_EQ(EntriesIn(Menu()), 5);
  Build();  // the user template can name only what the company template kept
  ASSERT_EQ(Menu().Count(), 1);
  EXPECT_EQ(Menu().Get(0)->Name, "N_Acc");
  EXPECT_EQ(NamesUnder("N_Acc"), (std::vector<std::string>{"N_AccCard", "N_MaterialC"}));
}

TEST_F(MenuTemplateTest, HistoryIsStoredAsUserOptionAndDropsUnknownIds) {
  Menu().AddHistory(12);
  Menu().AddHistory(13);
  Menu().SAveHistory();
  EXPECT_EQ(session->Options().ReadUserOption(4055, "", 0, "User_options"), "12,13");
  session->Options().WriteUserOption(4055, "12,99999,13", 0, "User_options");
  // Clearing also empties the history, so what follows comes from the stored text alone. The tree
  // has to be rebuilt before LoadHistory, because ids are looked up in it and those not found,
  // such as 99999, are skipped.
  Menu().Clear();
  Build();
  Menu().LoadHistory();
  ASSERT_EQ(Menu().HistoryList().size(), 2u);
  EXPECT_EQ(Menu().HistoryList()[0]->MenuId, 12);
  EXPECT_EQ(Menu().HistoryList()[1]->MenuId, 13);
}

}  // namespace
}  // namespace quenda::test
