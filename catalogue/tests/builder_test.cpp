// The data builder without a database: SQL templates, hand-made catalogues, their references,
// actions, procedures, triggers and approval providers.
#include <gtest/gtest.h>

#include "catalogue/data_builder_tables.h"
#include "core/db/connection.h"

namespace quenda::test {
namespace {

using SQL = TMarluxDataBuliderSQL;

// Each case sends a single line through Add and checks two results: the stored text with its alias
// rewritten, and the column name by which a query on the view would reach the field.
TEST(SqlTemplateTest, FieldLinesNameTheirViewColumnsWithThePrefix) {
  struct Case {
    const char* line;
    // The fourth argument of Add, a comma list of alternative names. Where the line has no "as"
    // part, as in the last case, the name comes from here, and neither the text nor the name gets
    // a prefix.
    const char* alt;
    const char* rewritten;
    const char* column;
  };
  // The cases pin where the prefix goes. In ",Amount / units.ut_equal as Amount" the second Amount
  // alone changes, so replacing the first match would break it. Trailing blanks stay, and in a
  // quoted alias the prefix goes inside the quotes.
  const Case cases[] = {
      {",Cur_Id as Cur_Id", "", ",Cur_Id as v_Cur_Id", "v_Cur_Id"},
      {",Amount / units.ut_equal as Amount", "", ",Amount / units.ut_equal as v_Amount", "v_Amount"},
      {",TB_Code as name ", "", ",TB_Code as v_name ", "v_name"},
      {",Name as name ", "", ",Name as v_name ", "v_name"},  // case matters: Name stays
      {" billref_subbillid as subbillid", "", " billref_subbillid as v_subbillid", "v_subbillid"},
      {",if(x='',a,b) as \"name\"", "", ",if(x='',a,b) as \"v_name\"", "v_name"},
      {",material_uuid", "material_uuid", ",material_uuid", "material_uuid"},
  };
  for (const Case& c : cases) {
    SQL sql;
    SQL::TSQLField& f = sql.Add(c.line, SQL::ftStringField, "caption", c.alt);
    EXPECT_EQ(sql.LastLine()->RawString, c.rewritten) << c.line;
    EXPECT_EQ(f.ViewName(), c.column) << c.line;
  }
  SQL sql;
  // Name becomes a comma list: the prefixed alias first, then the alternatives as given.
  // IsSameFieldName compares against the whole list without regard to case, so "accid" matches the
  // last entry. OriginName keeps the name without prefix.
  SQL::TSQLField& key = sql.Add(" Acc_Id as Acc_Id", SQL::ftPrimaryKey, "", "MM_Acc_Id,AccId");
  EXPECT_EQ(key.Name, "v_Acc_Id,MM_Acc_Id,AccId");
  EXPECT_TRUE(key.IsSameFieldName("accid"));
  EXPECT_EQ(key.OriginName, "Acc_Id");
}

TEST(SqlTemplateTest, AFieldWithoutANameIsRefusedBeforeItIsAdded) {
  SQL sql;
  sql.Add("select");
  // The catch block is there to compare the message. ADD_FAILURE covers the other way out, in
  // which nothing is thrown and the catch would be skipped silently.
  try {
    // There is neither an "as" part nor an alternative name, so no name can be formed. The throw
    // must come before the line is stored: the one line left is "select".
    sql.Add(",Amount", SQL::ftFloatField, "caption");
    ADD_FAILURE() << "a nameless field was added";
  } catch (const EMarluxDataBuilder& e) {
    EXPECT_STREQ(e.what(), "Field Name is \"empty\"");
  }
  EXPECT_EQ(sql.Lines().size(), 1u);
  EXPECT_EQ(sql.DataFieldsCount(), 0);
  // The overload with options returns a pointer because empty text adds no line and has to be
  // answered with null. Callers who pass text that may be empty must check the result.
  EXPECT_EQ(sql.Add("", SQL::ftStringField, "", SQL::TFieldOptions{SQL::foDefOnSearch}), nullptr);  // nothing for ""
}

TEST(SqlTemplateTest, ForeignKeysAndOptions) {
  SQL sql;
  // The related key is given as "Acc_Id" and read back as "v_Acc_Id", because joins compare
  // columns of views and not of the base tables.
  SQL::TSQLField& fk = sql.AddForeignKey(",Client_Acc_ID as Client_Acc_ID", "account", "Acc_Id", {},
                                         {SQL::foSearchByInnerJoin});
  EXPECT_EQ(fk.Name, "v_Client_Acc_ID");
  EXPECT_EQ(fk.RelativeKeys(), "v_Acc_Id");
  EXPECT_EQ(fk.FieldType, SQL::ftKeyForeign);
  EXPECT_EQ(fk.FieldOptions, SQL::TFieldOptions{SQL::foSearchByInnerJoin});
  EXPECT_EQ(fk.OriginName, "");

  // An integer as third argument selects the overload that keeps a search tag id instead of a key
  // name. RelativeKeys then has to look the key up through the catalogue, and answers with an
  // empty string when it can't.
  SQL::TSQLField& by_tag = sql.AddForeignKey(",CustomField_1 as CustomField_1", "owner", 12345);
  EXPECT_EQ(by_tag.RelativeSearchTagID, 12345);
  EXPECT_EQ(by_tag.RelativeKeys(), "");  // no catalogue to ask

  // A main name field is searched by default; the overload with options sets them exactly.
  EXPECT_TRUE(sql.Add(",Name as name", SQL::ftStringMainField, "").FieldOptions.Has(SQL::foDefOnSearch));
  // The whole set is compared, which shows that given options replace the default: foDefOnSearch
  // is not merged in.
  EXPECT_EQ(sql.Add(",N2 as n2", SQL::ftStringMainField, "", SQL::TFieldOptions{SQL::foDefOnSearchHidden})->FieldOptions,
            SQL::TFieldOptions{SQL::foDefOnSearchHidden});

  // A currency field keeps the type ftFloatField and is told apart by IsCurrency alone, so code
  // that switches on FieldType sees an ordinary number. The date column is kept without the view
  // prefix.
  SQL::TSQLField* amount = sql.AddCurrencyField(",MM_Val as MM_Val", "value", "Cur_Id", "Cur_Equal", "mm_Date");
  EXPECT_TRUE(amount->IsCurrency);
  EXPECT_EQ(amount->FieldType, SQL::ftFloatField);
  EXPECT_EQ(amount->RelatedCurrDateField, "mm_Date");
}

TEST(SqlTemplateTest, DataFieldsAreTheSelectPartLinesOnly) {
  SQL sql;
  sql.Add("select");
  sql.Add(" a_id as a_id", SQL::ftPrimaryKey, "");
  sql.Add(",b as b", SQL::ftStringField, "");
  sql.Add("from a");
  // This line carries a name too, but it belongs to the where part and so does not count as a data
  // field.
  sql.Add("where a_id>0", SQL::wtSearchID, "id", "a_id");
  EXPECT_EQ(sql.DataFieldsCount(), 2);
  // The index counts data fields, not lines: field 1 is the third line, because "select" has no
  // field. One past the last field gives null instead of an exception.
  EXPECT_EQ(sql.GetDataField(1)->ViewName(), "v_b");
  EXPECT_EQ(sql.GetDataField(2), nullptr);
  EXPECT_EQ(sql.Lines().back()->PartType, SQL::ptWherePart);
}

// ---- a hand-made catalogue -----------------------------------------------------------------

class HandMadeCatalogueTest : public ::testing::Test {
 protected:
  // The connection gets default settings and the fixture never opens it, so tests here must stay
  // with what is built in memory. "Acc" is the catalogue name that appears in view names such as
  // DB_Acc_item_ and in reference names such as Acc.item:Defualt.
  HandMadeCatalogueTest() : connection_(ConnectionSettings{}), tables_(connection_, "Acc", "Tables") {}

  // A table with key, name and the lines given.
  TMarluxDataBuliderTable& Table(const char* name, const char* key, bool searched = true) {
    // The catalogue holds its tables through smart pointers, so this reference stays valid while
    // later tables are added. The tests rely on that when they keep several tables at once.
    TMarluxDataBuliderTable& t = tables_.NewTable(name, std::string("caption of ") + name, searched, 0);
    // The order fixes the field indexes: key 0, name 1, so the first field a test adds is number
    // 2. The key line starts with a blank and the following ones with a comma, because together
    // they form one select list.
    t.SQL().Add("select");
    t.SQL().Add(std::string(" ") + key + " as " + key, SQL::ftPrimaryKey, "key");
    t.SQL().Add(",nm as name", SQL::ftStringMainField, "name");
    return t;
  }
  // What CreateTables does to a table, without its views.
  void Prepare(TMarluxDataBuliderTable& t) {
    // Search tables and field lists are spelled with view names, so the names are assigned before
    // a tag is added.
    t.AssignViewNames();
    // The spelling of the tag name is part of the reference's name, which is looked up exactly as
    // "Acc.item:Defualt". Changing it in one place breaks those lookups.
    TMarluxDataBuliderTable::TSearchTag& tag = t.AddSearchTag("Defualt", t.Caption(), "");
    tag.IsDef = true;
  }

  // Declared before tables_, which is constructed with it: members are initialised in this order
  // and destroyed in reverse, so the connection outlives the catalogue.
  Tconnection connection_;
  TMarluxDataBuliderTables tables_;
};

TEST_F(HandMadeCatalogueTest, SearchTablesJoinTheViewsOfSearchedForeignKeys) {
  TMarluxDataBuliderTable& classes = Table("mclass", "Class_ID");
  TMarluxDataBuliderTable& items = Table("item", "Item_ID");
  // Both keys point at Class_ID of the same table, so the view is joined twice under the aliases
  // J1 and J2, numbered in the order of the key lines. foSearchByInnerJoin turns the left join
  // into an inner one, which drops items without a matching class.
  items.SQL().AddForeignKey(",Class_ID as Class_ID", "class", "Class_ID", {},
                            {SQL::foDefOnSearch, SQL::foSearchByInnerJoin});
  items.SQL().AddForeignKey(",Other_ID as Other_ID", "hidden class", "Class_ID", {},
                            {SQL::foDefOnSearch, SQL::foDefOnSearchHidden});
  items.SQL().Add(",code as code", SQL::ftStringField, "code", SQL::TFieldOptions{SQL::foDefOnSearch});
  // Both tables need their view names, not just the searched one, since the join of items spells
  // out DB_Acc_mclass_.
  for (TMarluxDataBuliderTable* t : {&classes, &items}) Prepare(*t);
  items.AddSearchTag("ByCode", "code", "v_code<>''");

  const auto& p = tables_.GetSearchTagRefByName("Acc.item:Defualt")->SearchFrameParams();
  EXPECT_EQ(p.SearchTable,
            "DB_Acc_item_ Inner join DB_Acc_mclass_ J1 on J1.v_Class_ID = DB_Acc_item_.v_Class_ID"
            " left join DB_Acc_mclass_ J2 on J2.v_Class_ID = DB_Acc_item_.v_Other_ID");
  // The hidden key is searched but not shown.
  EXPECT_EQ(p.FieldsArr, (StrArray{"DB_Acc_item_.v_name as Name", "J1.v_name as mclass_v_name", "DB_Acc_item_.v_code as v_code"}));
  // The captions run parallel to FieldsArr. The joined name column takes the caption of the key
  // line, "class", and not the caption of the related table.
  EXPECT_EQ(p.FieldsCapArr, (StrArray{"name", "class", "code"}));
  EXPECT_EQ(p.FieldsForSearch, (StrArray{"DB_Acc_item_.v_name", "J1.v_name", "J2.v_name", "DB_Acc_item_.v_code"}));
  EXPECT_EQ(p.PrivateCondition, "");

  // A later tag of the same table names a column an earlier tag took after the table.
  const auto& by_code = tables_.GetSearchTagRefByName("Acc.item:ByCode")->SearchFrameParams();
  EXPECT_EQ(by_code.FieldsArr.back(), "DB_Acc_item_.v_code as item_v_code");
  // A condition gets a leading blank, while an empty one stays empty, as the default tag shows
  // above.
  EXPECT_EQ(by_code.PrivateCondition, " v_code<>''");
  EXPECT_EQ(items.DefSearchTagRef()->Actions().size(), 0u);
}

TEST_F(HandMadeCatalogueTest, ATreeFieldNeedsKeyAndNameAndMakesTheTreeCompanion) {
  TMarluxDataBuliderTable& bare = tables_.NewTable("bare", "", true, 0);
  bare.SQL().Add("select");
  try {
    // The table holds only "select" so far, so there is no key the parent column could refer to.
    // Unlike a nameless field, this line is stored before the check throws, which is why one data
    // field is counted afterwards.
    bare.SQL().Add(",parent as parent", SQL::ftKeyInnerTree, "parent");
    ADD_FAILURE() << "a tree without key was made";
  } catch (const EMarluxDataBuilder& e) {
    EXPECT_STREQ(e.what(), "There is no Key field in table \"bare\"");
  }
  EXPECT_EQ(bare.DataFieldsCount(), 1);  // the line stays
  EXPECT_FALSE(bare.HaveTreeTable());

  TMarluxDataBuliderTable& groups = Table("grp", "ID");
  groups.SQL().Add(",ID_PARENT as ID_PARENT", SQL::ftKeyInnerTree, "parent");
  ASSERT_TRUE(groups.HaveTreeTable());
  EXPECT_EQ(tables_.Tables().back().get(), groups.RelatedTableTree());  // right after its table
  // The cast relies on the companion being a tree table; the ASSERT above ends the test before a
  // null pointer could be followed. The parent column is kept under its view name, with the
  // prefix.
  EXPECT_EQ(static_cast<TMarluxDataBuliderTableTree*>(groups.RelatedTableTree())->FatherIDField, "v_ID_PARENT");
  // A table with a tree gets two view names. The usual one, DB_Acc_grp_, comes last, and the extra
  // one carries "Orgin".
  EXPECT_EQ(groups.AssignViewNames(), (std::vector<std::string>{"DB_Acc_grp_Orgin_", "DB_Acc_grp_"}));

  // AddForeignTree keeps its relative fields on the line and makes no companion.
  TMarluxDataBuliderTable& other = Table("oth", "ID");
  other.SQL().AddForeignTree(",up as up", "up", "ID");
  // The relative key is kept as given, "ID", whereas AddForeignKey answers with the prefixed name.
  EXPECT_EQ(other.SQL().LastLine()->RelativeKeys, "ID");
  EXPECT_FALSE(other.HaveTreeTable());
}

TEST_F(HandMadeCatalogueTest, TablesTravelAsJson) {
  TMarluxDataBuliderTable& items = Table("item", "Item_ID");
  items.SQL().AddForeignKey(",Class_ID as Class_ID", "class", "Class_ID", {},
                            {SQL::foDefOnSearch, SQL::foSearchByInnerJoin});
  items.SQL().Add("from item");
  items.SetDescription("the items");
  items.NewAction("Open", "open it", true, nullptr, 3, true);
  items.AddSearchTag("ByCode", "code", "1").OrderClause = "v_code";

  const std::string json = tables_.AsJSON();
  // Options and part types are written as the names of their enum members, so renaming a member
  // changes the text and makes older text read as something else.
  EXPECT_NE(json.find("\"FieldOptions\":\"foDefOnSearch,foSearchByInnerJoin\""), std::string::npos);
  EXPECT_NE(json.find("\"PartType\":\"ptSelectPart\""), std::string::npos);

  // The copy starts without parent, name or lines, so whatever the comparison finds in it must
  // have come from the JSON.
  TMarluxDataBuliderTable copy(nullptr, "", "", false, 0);
  copy.SetAsJSON(items.AsJSON());
  // Comparing the two texts catches members that are written but not read back. It cannot show
  // members that are never written, so IsDef is checked on its own below.
  EXPECT_EQ(copy.AsJSON(), items.AsJSON());
  EXPECT_EQ(copy.SQL().GetDataField(2)->FieldOptions, (SQL::TFieldOptions{SQL::foDefOnSearch, SQL::foSearchByInnerJoin}));
  EXPECT_EQ(copy.TableActions().Items().front()->ActionCaption, "open it");
  EXPECT_FALSE(copy.TableActions().Items().front()->IsDef);  // not part of the JSON
  EXPECT_EQ(copy.SearchTags().front()->OrderClause, "v_code");

  // Unknown member names read as the first member.
  SQL sql;
  sql.SetAsJSON(R"({"Lines":[{"RawString":"x","PartType":"nope","Field":{"Name":"v_x","FieldType":"ftWhatever"}}]})");
  EXPECT_EQ(sql.Lines().front()->PartType, SQL::ptStaticLine);
  EXPECT_EQ(sql.Lines().front()->Field.FieldType, SQL::ftNone);

  // The brackets matter: the function takes an array of tables. The name "item" is already taken,
  // yet the table is added a second time, which together with the empty string adding nothing
  // gives the count of 2.
  tables_.AddTablesFromJSONStr("[" + items.AsJSON() + "]");
  EXPECT_EQ(tables_.Tables().back()->Parent(), nullptr);
  EXPECT_EQ(tables_.Tables().back()->Description(), "the items");
  tables_.AddTablesFromJSONStr("");
  EXPECT_EQ(tables_.Count(), 2);
}

TEST_F(HandMadeCatalogueTest, ActionsRunByNameAndTheDefaultOneById) {
  TMarluxDataBuliderTable& items = Table("item", "Item_ID");
  std::vector<std::string> calls;
  // The returned handler outlives this call, so tag and handles are captured by value. Only calls
  // is held by reference, and it lives until the end of the test.
  auto record = [&calls](const char* tag, bool handles) {
    return [&calls, tag, handles](TMarluxDataBuliderTable::TTableAction& a, int value, const std::string&, void*,
                                  bool& handled) {
      calls.push_back(std::string(tag) + ":" + a.ActionName + ":" + std::to_string(value));
      handled = handles;
    };
  };
  EXPECT_FALSE(items.DoAction("Open", 1, "", nullptr));  // no actions at all
  items.NewAction("Open", "", true, record("a", true), 0, false);
  items.NewAction("Print", "", false, record("b", false), 0, true);
  // The name differs from "Open" only in case, so one request matches two actions. They run in the
  // order they were added: the first sets handled to true, the second back to false, and DoAction
  // returns false.
  items.NewAction("open", "", true, record("c", false), 0, false);
  EXPECT_FALSE(items.DoAction("OPEN", 4, "", nullptr));  // both ran; the last one's answer counts
  EXPECT_EQ(calls, (std::vector<std::string>{"a:Open:4", "c:open:4"}));
  EXPECT_FALSE(tables_.DoTableAction("item", "nosuch", 1, ""));
  EXPECT_FALSE(tables_.DoTableAction("nosuch", "Open", 1, ""));

  calls.clear();
  // Id 0 runs nothing, so the single recorded call comes from id 9. Print is the default through
  // its last argument, although it was not the first one added.
  items.DoDefAction(0);
  items.DoDefAction(9);
  EXPECT_EQ(calls, (std::vector<std::string>{"b:Print:9"}));
  EXPECT_TRUE(items.TableActions().IsActionExists("PRINT"));

  // Without rules of its own a table proposes 0 as new id, whatever id is passed in, and allows
  // any id asked here, even 0.
  EXPECT_EQ(items.DoTableGetDefNewID(7), 0);
  EXPECT_TRUE(items.DoCheckIsAllowID(0));
}

TEST_F(HandMadeCatalogueTest, ADeclaredTableOffersItsActionsThroughItsGridReference) {
  // Grid references live in a registry shared by the whole process, so this test uses a table name
  // that the others here do not.
  TMarluxDataBuliderTable& items = Table("regitem", "Item_ID");
  int runs = 0;
  items.NewAction("Open", "open", true,
                  [&runs](TMarluxDataBuliderTable::TTableAction&, int, const std::string&, void*, bool& handled) {
                    ++runs;
                    handled = true;
                  },
                  4, false);
  // Called after NewAction, so that the action already exists when the reference takes over the
  // table's actions.
  items.CreateDBReferance();
  TMG_DynamicData::TReferance* ref = items.GridRef();
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->RefName, "Acc_regitem");
  ASSERT_EQ(ref->Actions.size(), 1u);
  TMG_DynamicData::TReferanceAction& action = *ref->Actions.front();
  EXPECT_EQ(action.ActionWeight, 4);
  bool handled = false;
  // The grid's action hands the table's own action back to the handler. The counter proves that
  // this path reaches the function given to NewAction.
  action.OnAction(action.TableAction, 5, "", nullptr, handled);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(handled);
}

TEST_F(HandMadeCatalogueTest, ProceduresAndTriggersAnswerWithJson) {
  TMarluxDataBuliderTable& items = Table("item", "Item_ID");
  auto& procedure = items.Procedures().AddProcedure(
      "Recalc", "recalculate",
      [](TMarluxDataBuliderTable::TTableProcedure& p, int id, const std::string&, const std::string& params,
         bool& handled, std::string& json) {
        handled = true;
        json = "{\"id\":" + std::to_string(id) + ",\"params\":" + params + "}";
      });
  procedure.AddParameter("Level", "level", SQL::ftIntegerField).Required = true;
  // Both outputs start with leftovers, so the checks show that a call which finds nothing resets
  // them instead of leaving an earlier answer in place.
  bool handled = true;
  std::string json = "stale";
  EXPECT_FALSE(tables_.RunProcedure("item", "recalc", 1, "", "{}", handled, json));  // names are exact
  EXPECT_FALSE(handled);
  EXPECT_EQ(json, "");
  // The table name is matched without regard to case, the procedure name is not. The parameter
  // text reaches the handler as it was passed, here an array.
  tables_.RunProcedure("ITEM", "Recalc", 3, "", "[1]", handled, json);
  EXPECT_TRUE(handled);
  EXPECT_EQ(json, "{\"id\":3,\"params\":[1]}");

  items.Triggers().AddTrigger("AfterSave", "after save");
  EXPECT_FALSE(tables_.RunTrigger("item", "AfterSave", 1, "", handled, json));  // nobody listens
  tables_.RegisterTriggerHandler("first", [](const std::string& table, const std::string& trigger, int id,
                                             const std::string&, bool& h, std::string& data) {
    data = table + "." + trigger + ":" + std::to_string(id);
  });
  // Handlers run in the order of registration and share the same data string: the first writes
  // "item.AfterSave:2" and this one appends "+seen". One handler setting the flag is enough for
  // the trigger to count as handled.
  tables_.RegisterTriggerHandler("second", [](const std::string&, const std::string&, int, const std::string&, bool& h,
                                              std::string& data) {
    h = true;
    data += "+seen";
  });
  EXPECT_TRUE(tables_.RunTrigger("item", "AfterSave", 2, "", handled, json));
  EXPECT_TRUE(handled);
  EXPECT_EQ(json, "item.AfterSave:2+seen");
  // Both handlers are still registered, but a trigger the table never declared reaches neither of
  // them, so data stays empty.
  EXPECT_FALSE(tables_.RunTrigger("item", "NoSuch", 2, "", handled, json));
  EXPECT_FALSE(handled);
  EXPECT_EQ(json, "");
}

TEST_F(HandMadeCatalogueTest, ApprovalQuestionsGoToEveryProviderInTurn) {
  std::string no_message;
  // Without providers every question is answered false.
  EXPECT_FALSE(tables_.StartApprovalProcess("bill", "g"));
  EXPECT_FALSE(tables_.CheckApprovalIsLocked("bill", "g", "AllowLoadRef", Myedit, nullptr, no_message));
  EXPECT_FALSE(tables_.CheckApprovalIsStarted("bill", "g", Myedit, nullptr, no_message));
  EXPECT_FALSE(tables_.DoAprrovalForRecord(TMarluxDataBuliderTables::apAccept, "bill", "p", "g", "", 1));
  tables_.AddApproverEvents(1, "none", nullptr);

  std::vector<std::string> asked;
  auto checker = [&asked](const char* name, bool answer) {
    // One callback serves both questions, told apart by the locked argument. Each answer is logged
    // with the provider's name, so the order of asking can be checked.
    return [&asked, name, answer](const std::string&, const std::string& process, const std::string&, OPerationMode,
                                  bool locked, bool& result, const TMarluxDataBuliderTables::TDialogMsgFn&,
                                  std::string& message) {
      asked.push_back(std::string(name) + (locked ? ":locked:" : ":started:") + process);
      result = answer;
      if (answer) message = std::string("held by ") + name;
    };
  };
  // The catalogue keeps pointers to these objects and writes AppID into them, so they must live as
  // long as they are asked. silent has no callback set and shows that empty events are skipped.
  TMarluxDataBuliderTables::TApproverEvents first, second, third, silent;
  first.OnCheckProcess = checker("first", false);
  second.OnCheckProcess = checker("second", true);
  third.OnCheckProcess = checker("third", true);
  first.OnStartProcess = [](const std::string&, const std::string&, bool& r) { r = true; };
  third.OnStartProcess = [](const std::string&, const std::string& guid, bool& r) { r = r && guid == "g"; };
  for (auto* p : {&first, &silent, &second, &third}) tables_.AddApproverEvents(7, "provider", p);
  EXPECT_EQ(third.AppID, 7);

  std::string message;
  // The first true ends the round: first says no, silent has nothing to say, second says yes, and
  // third is never asked. The message is therefore second's.
  EXPECT_TRUE(tables_.CheckApprovalIsLocked("bill", "g", "AllowLoadRef", Myedit, nullptr, message));
  EXPECT_EQ(asked, (std::vector<std::string>{"first:locked:AllowLoadRef", "second:locked:AllowLoadRef"}));
  EXPECT_EQ(message, "held by second");
  asked.clear();
  EXPECT_TRUE(tables_.CheckApprovalIsStarted("bill", "g", Myedit, nullptr, message));
  // The question whether a process has started names no process, so the text after the last colon
  // is empty.
  EXPECT_EQ(asked.front(), "first:started:");
  // Start: every provider sees the answer the ones before it left.
  EXPECT_TRUE(tables_.StartApprovalProcess("bill", "g"));
  // first sets the result to true, then third turns it to false because the guid is not "g". Here
  // a true does not end the round, unlike with the check questions.
  EXPECT_FALSE(tables_.StartApprovalProcess("bill", "other"));
  EXPECT_FALSE(tables_.EditApprovalProcess("bill", "g"));  // no provider has the event
}

TEST(CatalogueListTest, LiveCataloguesAreListedInCreationOrder) {
  Tconnection connection{ConnectionSettings{}};
  // The list covers the whole process and may already hold catalogues of others, so the test
  // counts from the size it finds.
  const size_t before = TMarluxDataBuliderTables::DataBuliderTablesList().size();
  // Held by pointer so that it can be destroyed while b lives on. Destruction takes a catalogue
  // off the list, and b moves up to fill the gap.
  auto a = std::make_unique<TMarluxDataBuliderTables>(connection, "A", "");
  TMarluxDataBuliderTables b(connection, "B", "");
  auto list = TMarluxDataBuliderTables::DataBuliderTablesList();
  ASSERT_EQ(list.size(), before + 2);
  EXPECT_EQ(list[before], a.get());
  a.reset();
  EXPECT_EQ(TMarluxDataBuliderTables::DataBuliderTablesList().back(), &b);
  EXPECT_EQ(TMarluxDataBuliderTables::DataBuliderTablesList().size(), before + 1);
}

}  // namespace
}  // namespace quenda::test
