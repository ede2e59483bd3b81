// Custom forms: user tables made, checked, deleted and listed, and the columns each form id
// answers for its logical roles.
#include <algorithm>
#include <set>

#include "core/db/dataset.h"
#include "core/db/sql_lines.h"

#include "masterdata/custom_fields/custom_fields.h"
#include "masterdata/custom_forms/custom_form.h"
#include "masterdata/custom_forms/custom_forms.h"
#include "masterdata/tests/custom_fields_fixture.h"
#include "session/base/options.h"
#include "session/base/user.h"
#include "admin/menus/menu_build.h"
#include "admin/users/permission_details.h"

namespace quenda::test {
namespace {

// Adds what form tests share: a clean range of user forms and their tables, and helpers that
// either write a bare row or save through the object. System forms, with ids below 200, stay in
// place.
class CustomFormsTest : public CustomFieldsDbTest {
 protected:
  void SetUp() override {
    CustomFieldsDbTest::SetUp();
    // Tables of earlier forms would change which name is free next, and some tests create theirs
    // without a form row. So they are dropped by number instead of by what custom_forms lists.
    for (int n = 1; n <= 400; ++n)
      if (db().CheckTableIfExists("customtbl_" + std::to_string(n))) Exec("drop table customtbl_" + std::to_string(n));
    Exec("delete from custom_forms where fm_id>=200");
    // Rights of type 7 belong to forms, with the form id in per_type_det; leftovers would spoil
    // the counts of rights.
    Exec("delete from permission_details where per_type=7");
  }

  // A stored user form without its table.
  void Form(int id, const std::string& name, int father = 0, bool canshow = true, int order = 0) {
    // The table name always follows the id, so Form(200, ...) claims customtbl_200 although no
    // such table exists. Tests use this to have a name taken by a row alone.
    Exec("insert into custom_forms (fm_id, fm_name, fm_tbname, fm_fatherid, fm_canshow, fm_orderid) values (" +
         std::to_string(id) + "," + SqlQuotedStr(name) + ",'customtbl_" + std::to_string(id) + "'," +
         std::to_string(father) + ",'" + (canshow ? "Y" : "N") + "'," + std::to_string(order) + ")");
  }

  // A new user form saved through the object; answers its id and sets its table.
  int NewForm(const std::string& name, std::string& table) {
    TDc_CustomForm f(*session, false);
    // Clear comes before the name is set, since it resets the object's fields.
    f.Clear(true);
    f.fm_name = name;
    f.SaveData(MyInsert, true, true);
    table = f.fm_tbname;
    return f.fm_id;
  }

  // Gives the search tag that a reference field needs to point to the named table.
  int Tag(const char* table) { return Catalogue().GetTableByName(table)->DefSearchUniqueID(); }

  // The condition goes into the statement as it stands, so callers must quote their own text
  // values.
  int Count(const std::string& table, const std::string& where) {
    return static_cast<int>(db().RunSelect("select count(*) from " + table + " where " + where, Variant(0)).ToInt64());
  }

  std::set<std::string> Columns(const std::string& table) {
    TClientDataSet rows;
    // Limiting the search to the current database keeps a table of the same name in another schema
    // out of the result.
    db().execute_query("select column_name from information_schema.columns where table_schema=database() and "
                       "table_name=" + SqlQuotedStr(table), rows);
    // A set makes the comparison independent of the order in which the server lists the columns.
    std::set<std::string> out;
    for (rows.First(); !rows.Eof(); rows.Next()) out.insert(rows.Fields(0).AsString());
    return out;
  }
};

TEST_F(CustomFormsTest, NewFormTakesTheNextFreeTableNameAndGetsTableAndRights) {
  // Names 200 to 203 are taken by form rows without tables, and 204 by a table without a form. The
  // next name must avoid both kinds, which leaves customtbl_205.
  for (int id = 200; id <= 203; ++id) Form(id, "f" + std::to_string(id));
  Exec("create table customtbl_204 (x int)");
  const int user = session->user().UserID;

  TDc_CustomForm f(*session, false);
  f.Clear(true);
  f.fm_name = "Visits";
  ASSERT_TRUE(f.SaveData(MyInsert, false, false));  // no check: the table and rights still come

  EXPECT_EQ(f.fm_tbname, "customtbl_205");
  // The id is only bounded here, because the number in the table name need not equal the form id.
  EXPECT_GE(f.fm_id, 204);
  EXPECT_EQ(Text("select fm_tbname from custom_forms where fm_id=" + std::to_string(f.fm_id)), "customtbl_205");
  // Compares the full column set, so a column added to or removed from new form tables has to be
  // changed here too.
  EXPECT_EQ(Columns("customtbl_205"),
            (std::set<std::string>{"tbl_id", "tbl_name", "tbl_ename", "tbl_createdatetime", "tbl_alterdatetime",
                                   "tbl_createuserid", "tbl_alteruserid", "tbl_uuid", "tbl_perlevel", "tbl_originid",
                                   "tbl_index"}));
  // The user who saves the form gets exactly one right on it.
  EXPECT_EQ(Count("permission_details", "per_type=7 and per_type_det=" + std::to_string(f.fm_id) +
                                            " and user_id=" + std::to_string(user)),
            1);
  EXPECT_FALSE(f.fm_uuid.empty());
  EXPECT_GT(f.fm_orderid, 0);
}

TEST_F(CustomFormsTest, EditKeepsIdAndTableAndWhatTheObjectDoesNotHold) {
  std::string table;
  const int id = NewForm("Visits", table);
  // Written behind the object's back: an edit that rewrote the whole row from the object would
  // lose the 9.
  Exec("update custom_forms set fm_packageid=9 where fm_id=" + std::to_string(id));
  TDc_CustomForm f(*session, false);
  ASSERT_TRUE(f.Load(id));
  f.fm_name = "Calls";
  ASSERT_TRUE(f.SaveData(Myedit, true, true));
  EXPECT_EQ(f.fm_id, id);
  EXPECT_EQ(Text("select concat(fm_name,':',fm_packageid) from custom_forms where fm_id=" + std::to_string(id)),
            "Calls:9");
  // Renaming the form must not rename its table, which holds the records.
  EXPECT_EQ(Text("select fm_tbname from custom_forms where fm_id=" + std::to_string(id)), table);
}

// Each broken rule is tried through CheckData alone and through SaveData, and must give the same
// code both times.
TEST_F(CustomFormsTest, BrokenRulesRaiseTheirCodeAndChangeNothing) {
  Form(200, "Taken");
  // The chain 200, 201, 202 gives the parent rules something to walk: 202 lies below 200 at two
  // steps.
  Form(201, "Child", 200);
  Form(202, "Grandchild", 201);
  Exec("create table customtbl_250 (x int)");
  // A code of 0 means that the check accepts the values.
  struct Case {
    const char* what;
    OPerationMode mode;
    int id;
    std::string name, tbname;
    int father;
    int code;
  };
  // Making 202 the parent of 200 closes a loop through 201 and gives 16107, while moving 202
  // directly under 200 is allowed. An unchanged name or table name is no clash on an edit, since
  // both belong to the form itself.
  const Case cases[] = {
      {"blank name", MyInsert, 0, "  ", "customtbl_260", 0, 16101},
      {"name of another form", MyInsert, 0, "Taken", "customtbl_260", 0, 16102},
      {"own name on edit", Myedit, 200, "Taken", "customtbl_200", 0, 0},
      {"no table name", Myedit, 200, "Taken", "", 0, 16104},
      {"table name that is no plain name", Myedit, 200, "Taken", "customtbl_1 x", 0, 16104},
      {"new table name already a table", MyInsert, 0, "Fresh", "customtbl_250", 0, 16103},
      {"parent is the form itself", Myedit, 200, "Taken", "customtbl_200", 200, 16107},
      {"parent lies below the form", Myedit, 200, "Taken", "customtbl_200", 202, 16107},
      {"parent elsewhere", Myedit, 202, "Grandchild", "customtbl_202", 200, 0},
  };
  // Id, name and parent of all forms in one string, so a refused save that wrote any of them shows
  // up at the end.
  const std::string before = Text("select group_concat(concat(fm_id,fm_name,fm_fatherid)) from custom_forms");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The object is filled by hand, not loaded, so the checks must work from these four values and
    // the database.
    TDc_CustomForm f(*session, false);
    f.fm_id = c.id;
    f.fm_name = c.name;
    f.fm_tbname = c.tbname;
    f.fm_fatherid = c.father;
    EXPECT_EQ(ErrCodeOf([&] { f.CheckData(c.mode); }), c.code);
    // Accepted cases are only checked and not saved; saving "parent elsewhere" would move form 202
    // and break the comparison with the snapshot.
    if (c.code != 0) {
      EXPECT_EQ(ErrCodeOf([&] { f.SaveData(c.mode, true, true); }), c.code);
    }
  }
  EXPECT_EQ(Text("select group_concat(concat(fm_id,fm_name,fm_fatherid)) from custom_forms"), before);
  // The refused new forms named this table, so it must not have been created on the way.
  EXPECT_FALSE(db().CheckTableIfExists("customtbl_260"));
}

// Walks through the reasons for refusal one at a time, removing each before the next, because a
// remaining one could be reported in place of the code expected.
TEST_F(CustomFormsTest, DeleteRefusesWhatStillHoldsDataAndOtherwiseDropsTheTable) {
  std::string table;
  const int id = NewForm("Visits", table);
  TDc_CustomForm f(*session, false);

  ASSERT_TRUE(f.Load(0));
  EXPECT_EQ(ErrCodeOf([&] { f.Delete(true); }), 16105);  // a system form

  ASSERT_TRUE(f.Load(id));
  // One record in the form's table is enough to refuse, with the same code a system form gives.
  Exec("insert into " + table + " (tbl_name) values ('row')");
  EXPECT_EQ(ErrCodeOf([&] { f.Delete(true); }), 16105);
  Exec("delete from " + table);

  // The table is empty again, so the field definition alone has to cause the refusal. The form's
  // table is passed to Define so that the column is made there.
  const int field = Define({.card = id, .n = 1, .name = "note"}, table);
  EXPECT_EQ(ErrCodeOf([&] { f.Delete(true); }), 16106);
  Exec("delete from custom_fields where CustomFields_ID=" + std::to_string(field));

  // A sub form blocks its parent even though this one has no table of its own.
  Form(id + 1, "Sub", id);
  EXPECT_EQ(ErrCodeOf([&] { f.Delete(true); }), 16108);
  Exec("delete from custom_forms where fm_id=" + std::to_string(id + 1));

  // Checked before the real delete: the refused attempts must not have dropped the table already.
  EXPECT_TRUE(db().CheckTableIfExists(table));
  ASSERT_TRUE(f.Delete(true));
  EXPECT_EQ(Count("custom_forms", "fm_id=" + std::to_string(id)), 0);
  EXPECT_FALSE(db().CheckTableIfExists(table));
  // After a delete the object is reset, so its old id and table name must be kept elsewhere if
  // they are still needed.
  EXPECT_EQ(f.fm_id, 0);
}

// Triggers make a later step fail on purpose, to show that the form's row does not survive, or
// vanish, on its own.
TEST_F(CustomFormsTest, AFormIsSavedAndDeletedWithItsRightsAndJournalOrNotAtAll) {
  // The trigger body contains semicolons, so the delimiter is changed to keep them from ending the
  // statement early. Only rights of type 7 are refused.
  Exec("DELIMITER $$\ncreate trigger form_right_fail before insert on permission_details for each row "
       "begin if new.per_type = 7 then signal sqlstate '45000' set message_text = 'no right'; end if; end $$\n"
       "DELIMITER ;");
  TDc_CustomForm f(*session, false);
  f.Clear(true);
  f.fm_name = "Visits";
  EXPECT_ANY_THROW(f.SaveData(MyInsert, true, true));
  Exec("drop trigger form_right_fail");
  EXPECT_EQ(Count("custom_forms", "fm_name='Visits'"), 0);
  // The failed insert must leave the id at 0, so that the same object can be saved as a new form
  // right after.
  EXPECT_EQ(f.fm_id, 0);
  ASSERT_TRUE(f.SaveData(MyInsert, true, true));
  // Both are copied now because the successful delete at the end resets the object.
  const std::string table = f.fm_tbname;
  const int id = f.fm_id;

  // With journaling on, a journal line the server refuses keeps the form's row.
  Exec("delete from sync; insert into sync set sync_id=1");
  // Journaling is switched on through stored options, and ptp_syncid matches the sync row just
  // written.
  TDC_Options::SaveOption_account(db(), "ptp_enabled", "1", "a_options");
  TDC_Options::SaveOption_account(db(), "ptp_syncid", "1", "a_options");
  Exec("DELIMITER $$\ncreate trigger journal_fail before insert on transactions_log for each row "
       "begin signal sqlstate '45000' set message_text = 'no journal'; end $$\nDELIMITER ;");
  EXPECT_ANY_THROW(f.Delete(true));
  Exec("drop trigger journal_fail");
  EXPECT_EQ(Count("custom_forms", "fm_id=" + std::to_string(f.fm_id)), 1);
  // MySQL cannot roll back a drop table, so the failed delete may keep the row and still lose the
  // table. Saving the edit has to end with the table present either way.
  ASSERT_TRUE(f.SaveData(Myedit, true, true));  // the kept form has its table again
  EXPECT_TRUE(db().CheckTableIfExists(table));
  ASSERT_TRUE(f.Delete(true));
  EXPECT_FALSE(db().CheckTableIfExists(table));
  // Exactly one line of type 3: the refused attempt must leave none behind. The saved id is used
  // because f.fm_id is 0 by now.
  EXPECT_EQ(Count("transactions_log", "tran_id=" + std::to_string(id) + " and tran_type=3"), 1);
  // SetUp does not reset this option, so journaling is switched off again here.
  TDC_Options::SaveOption_account(db(), "ptp_enabled", "0", "a_options");
  Exec("delete from sync");
}

// Code 1402 must come even where the optional checks are off, as in Delete(false).
TEST_F(CustomFormsTest, ClosedFileRefusesChangesBeforeAnyRule) {
  Form(200, "Top");
  TDc_CustomForm f(*session, false);
  ASSERT_TRUE(f.Load(200));
  // Set only after the form row is written and loaded, so that the refusals come from the changes
  // alone.
  session->Options().IsClosedFile = true;
  EXPECT_EQ(ErrCodeOf([&] { f.SaveData(Myedit, true, false); }), 1402);
  EXPECT_EQ(ErrCodeOf([&] { f.Delete(false); }), 1402);
  EXPECT_EQ(Count("custom_forms", "fm_id=200"), 1);
}

TEST_F(CustomFormsTest, StoredTableNamesThatAreNoPlainNamesNeverReachSql) {
  // The row is written directly, because a checked save refuses such a name with 16104.
  Exec("insert into custom_forms (fm_id, fm_name, fm_tbname) values "
       "(210, 'Bad', 'customtbl_1 ; drop table material')");
  TDc_CustomForm f(*session, false);
  ASSERT_TRUE(f.Load(210));
  // The first flag is false, so the name rule must hold even when the other checks are skipped;
  // the name would otherwise become part of a table statement.
  EXPECT_EQ(ErrCodeOf([&] { f.SaveData(Myedit, false, false); }), 16104);
  ASSERT_TRUE(f.Delete(false));  // the row goes; no table of that name can be ours
  EXPECT_EQ(Count("custom_forms", "fm_id=210"), 0);
  // Shows that the text after the semicolon was never run as a statement.
  EXPECT_TRUE(db().CheckTableIfExists("material"));
}

// An empty string in the table means that the form has no column for that role, and callers must
// be ready for it.
TEST_F(CustomFormsTest, LogicalColumnsByFormId) {
  struct Case {
    int id;
    bool iscard;
    const char *id_col, *name, *ename, *cuser, *auser, *uuid, *perlevel, *ctime, *atime;
  };
  // Form 3 gives one column for both the creating and the changing user. Form 300 is no card, so
  // it answers no name columns, while 17 is a card with the same table layout and does.
  const Case cases[] = {
      {0, true, "Material_id", "Material_aname", "Material_ename", "", "", "material_uuid", "per_level", "", ""},
      {2, false, "Bill_ID", "", "", "User_ID", "alteruid", "bill_uuid", "per_level", "", ""},
      {3, false, "Bn_id", "", "", "Bn_UserId", "Bn_UserId", "bn_uuid", "per_level", "", "Bn_CTime"},
      {10, false, "ID", "", "", "", "", "", "", "", ""},
      {14, false, "pn_id", "", "", "pn_uid", "pn_uid", "pn_uuid", "pn_prelevel", "", ""},
      {16, true, "Ass_Id", "Ass_Name", "Ass_Name2", "", "", "uuid", "per_level", "", ""},
      {17, true, "tbl_id", "tbl_name", "tbl_ename", "tbl_createuserid", "tbl_alteruserid", "tbl_uuid",
       "tbl_perlevel", "tbl_createdatetime", "tbl_alterdatetime"},
      {300, false, "tbl_id", "", "", "tbl_createuserid", "tbl_alteruserid", "tbl_uuid", "tbl_perlevel",
       "tbl_createdatetime", "tbl_alterdatetime"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Nothing is loaded: id and card flag alone decide these answers.
    TDc_CustomForm f(*session, false);
    f.fm_id = c.id;
    f.fm_iscard = c.iscard;
    EXPECT_EQ(f.field_id(), c.id_col);
    EXPECT_EQ(f.field_name(), c.name);
    EXPECT_EQ(f.field_ename(), c.ename);
    EXPECT_EQ(f.field_createuserid(), c.cuser);
    EXPECT_EQ(f.field_alteruserid(), c.auser);
    EXPECT_EQ(f.field_uuid(), c.uuid);
    EXPECT_EQ(f.field_perlevel(), c.perlevel);
    EXPECT_EQ(f.field_createdatetime(), c.ctime);
    EXPECT_EQ(f.field_alterdatetime(), c.atime);
    EXPECT_EQ(f.field_index(), "tbl_index");
    EXPECT_EQ(f.field_OriginId(), "");
  }
}

// A reference to client on card 1 makes the form a tree, and one to comp_branchs gives it a branch
// column. The search tags decide this, not the field names.
TEST_F(CustomFormsTest, LoadFindsTreeAndBranchReferencesAmongTheFields) {
  Define({.card = 1, .n = 7, .type = 8, .name = "parent", .tag = Tag("client")});
  Define({.card = 1, .n = 8, .type = 8, .name = "branch", .tag = Tag("comp_branchs")});
  TDc_CustomForm f(*session, true);
  ASSERT_TRUE(f.Load(1));
  EXPECT_TRUE(f.HaveTree());
  EXPECT_EQ(f.field_FatherId(), "CustomField_7");
  EXPECT_TRUE(f.HAveBranch());
  EXPECT_EQ(f.field_branch(), "CustomField_8");

  session->Branch()->br_id = 3;
  // The sub-branch list is already SQL text with its brackets and goes into the condition
  // unchanged.
  session->Branch()->br_subbr = "(3,4)";
  // Card records of no branch stay visible; document records do not.
  const std::string card = f.AddGeneralCondtions(nullptr, "c", false);
  EXPECT_NE(card.find("c.CustomField_8 in (3,4)"), std::string::npos) << card;
  EXPECT_NE(card.find("c.CustomField_8=0"), std::string::npos) << card;
  // Only the card flag changes on the loaded form, so the two conditions differ for that reason
  // alone.
  f.fm_iscard = false;
  // With no line list given, the condition is only returned.
  const std::string document = f.AddGeneralCondtions(nullptr, "c", false);
  EXPECT_NE(document.find("and (c.CustomField_8 in (3,4)"), std::string::npos) << document;
  EXPECT_EQ(document.find("c.CustomField_8=0"), std::string::npos) << document;
  SqlLines sql;
  // Given a list, the call adds the condition as one line and returns the same text, so a caller
  // must not append the result a second time.
  const std::string with_level = f.AddGeneralCondtions(&sql, "c", true);
  EXPECT_NE(with_level.find("and  c.per_level<= " + std::to_string(session->user().per_level) + " "),
            std::string::npos);
  ASSERT_EQ(sql.Count(), 1u);
  EXPECT_EQ(sql[0], with_level);

  // A failed load must clear what form 1 left in the object, or its tree, branch and fields would
  // be taken for those of form 999.
  ASSERT_FALSE(f.Load(999));
  EXPECT_EQ(f.fm_id, 0);
  EXPECT_FALSE(f.HaveTree());
  EXPECT_EQ(f.CustomFields().Count(), 0);
}

// An empty condition must not add a blank line to the statement either.
TEST_F(CustomFormsTest, FormsWithoutBranchOrPrivacyColumnAddNoCondition) {
  TDc_CustomForm f(*session, true);
  ASSERT_TRUE(f.Load(9));
  SqlLines sql;
  EXPECT_EQ(f.AddGeneralCondtions(&sql), "");
  EXPECT_EQ(sql.Count(), 0u);
}

TEST_F(CustomFormsTest, NamesParentsAndSubForms) {
  Form(200, "Top");
  // SubB is stored first but SubA is expected, so the answer does not follow the order of
  // insertion.
  Form(205, "SubB", 200);
  Form(203, "SubA", 200);
  TDc_CustomForm f(*session, false);
  ASSERT_TRUE(f.Load(203));
  EXPECT_EQ(f.fm_fathername(), "Top");
  EXPECT_EQ(f.Display_Name(), "SubA");
  EXPECT_TRUE(f.CanEdit());
  ASSERT_TRUE(f.Load(200));
  EXPECT_EQ(f.SubFromId(), 203);
  EXPECT_EQ(f.fm_fathername(), "");
  // Id 0 gives no name here, although Load(0) finds a form.
  EXPECT_EQ(TDc_CustomForm::FormNameById(*session, 0), "");
  EXPECT_EQ(TDc_CustomForm::FormNameById(*session, 205), "SubB");
  EXPECT_EQ(TDc_CustomForm::FormIdByTableName(*session, "customtbl_205"), 205);
  EXPECT_EQ(TDc_CustomForm::FormIdByTableName(*session, "nothing"), 0);
  ASSERT_TRUE(f.Load(0));
  EXPECT_FALSE(f.CanEdit());
  EXPECT_EQ(f.SubFromId(), 0);
  // Without a handler the second argument comes back as the answer; once one is set, its own
  // answer counts, so 7 becomes 1.
  EXPECT_EQ(f.DialogMsg("sure?", 7), 7);
  f.SetClassExternalEvents([](const std::string&, int) { return 1; });
  EXPECT_EQ(f.DialogMsg("sure?", 7), 1);
}

TEST_F(CustomFormsTest, ListsVisibleFormsByKindAndLevel) {
  Form(200, "Top", 0, true, 2);
  Form(201, "Sub", 200, true, 1);
  Form(202, "Hidden", 0, false, 0);
  // Builds a fresh list for each combination of flags, so no result depends on an earlier load.
  auto ids = [&](int id, bool just_custom, bool subs, bool just_fixed) {
    TDc_CustomForms list(*session, false);
    list.load(id, just_custom, subs, just_fixed);
    std::vector<int> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(list[i].fm_id);
    return out;
  };
  EXPECT_EQ(ids(0, true, false, false), (std::vector<int>{200}));
  // Order numbers decide, not ids: Sub has 1 and Top has 2. Hidden would come first with 0 but may
  // not be shown.
  EXPECT_EQ(ids(0, true, true, false), (std::vector<int>{201, 200}));
  // An id other than 0 narrows the list to that one form, here a user form although just_custom is
  // off.
  EXPECT_EQ(ids(201, false, true, false), (std::vector<int>{201}));
  const std::vector<int> fixed = ids(0, false, true, true);
  EXPECT_FALSE(fixed.empty());
  for (int id : fixed) EXPECT_LT(id, 200);
  EXPECT_EQ(std::count(fixed.begin(), fixed.end(), 9), 0);  // seeded but not listed

  TDc_CustomForms list(*session, false);
  list.load(0, true, true, false);
  // The answer is a position in the list and not a form id: Sub, the child of 200, stands at index
  // 0.
  EXPECT_EQ(list.GetSubFormsIndexes(200), (std::vector<int>{0}));
}

TEST_F(CustomFormsTest, MenusListTopFormsAndRightsListEveryUserForm) {
  Form(200, "Top");
  Form(201, "Sub", 200);
  Exec("update custom_forms set fm_menuname='Group' where fm_id=200");
  // Registered before the menu inputs and the permission types are read, since both are expected
  // to list the forms.
  RegisterCustomFormReaders();

  const std::vector<TMenuCustomForm> menu = MenuInputsOf(*session).CustomForms;
  // The sub form is left out of the menu, while the rights below count both, so access can be
  // granted to each form separately.
  ASSERT_EQ(menu.size(), 1u);
  EXPECT_EQ(menu[0].fm_id, 200);
  EXPECT_EQ(menu[0].fm_menuname, "Group");
  EXPECT_EQ(menu[0].Display_Name, "Top");

  TPermission_details rights(*session);
  rights.LoadTypes();
  EXPECT_EQ(rights.GetTypeCount(7), 2);
  ASSERT_NE(rights.GetItemByType(7, 201), nullptr);
  EXPECT_EQ(rights.GetItemByType(7, 201)->per_type_Name, "Sub");
}

}  // namespace
}  // namespace quenda::test
