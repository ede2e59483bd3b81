// Custom fields of the cards and the tables of user forms as columns and tables of the session's
// catalogue views.
#include "core/db/dataset.h"
#include "masterdata/custom_forms/catalogue_sources.h"
#include "masterdata/custom_forms/custom_form.h"
#include "masterdata/tests/custom_fields_fixture.h"

namespace quenda::test {
namespace {

// Forms made by NewForm are noted in made_forms_, and TearDown drops their tables and rows, so no
// form of one test shows up in the catalogue of the next.
class CatalogueSourcesTest : public CustomFieldsDbTest {
 protected:
  static void SetUpTestSuite() {
    CustomFieldsDbTest::SetUpTestSuite();
    RegisterCatalogueSources();
  }
  // The sources are registered without a session, for the whole program, so they are emptied here
  // or later suites would build their catalogues with them.
  static void TearDownTestSuite() { SetQuendaTablesSources({}); }
  void SetUp() override {
    CustomFieldsDbTest::SetUp();
    // Form 250 of the last test is inserted by hand and is not in made_forms_; this delete is what
    // removes it before another test of this suite.
    Exec("delete from custom_forms where fm_id>=200");
  }
  void TearDown() override {
    for (const auto& [form, table] : made_forms_) {
      Exec("drop table if exists " + table);
      Exec("delete from custom_forms where fm_id=" + std::to_string(form));
    }
  }

  // A user form with its table; answers the form id.
  int NewForm(const std::string& name, int father = 0) {
    TDc_CustomForm f(*session, false);
    f.Clear(true);
    f.fm_name = name;
    f.SaveData(MyInsert, true, true);
    // Noted right after the save, so TearDown finds the table even when a later step of the test
    // fails.
    made_forms_.emplace_back(f.fm_id, f.fm_tbname);
    // The parent is written straight to the row, past the card, so it counts only for a catalogue
    // loaded after this.
    if (father) Exec("update custom_forms set fm_fatherid=" + std::to_string(father) + " where fm_id=" + std::to_string(f.fm_id));
    return f.fm_id;
  }
  std::string TableOf(int form) {
    return Text("select fm_tbname from custom_forms where fm_id=" + std::to_string(form));
  }

  std::vector<std::pair<int, std::string>> made_forms_;
};

TEST_F(CatalogueSourcesTest, CustomFieldsAreColumnsOfTheCardsViews) {
  // The catalogue is used here before the two fields exist, which is why it has to be loaded again
  // after the Define calls.
  const int client_tag = Catalogue().GetTableByName("client")->DefSearchUniqueID();
  Define({.card = 0, .n = 1, .type = 1, .name = "colour"});
  Define({.card = 0, .n = 2, .type = 8, .name = "maker", .tag = client_tag});
  Catalogue().LoadQuendaTables(true);  // the definitions changed: as a new login would
  // Rows 81 and 91 are not deleted by the test, so the insert has to accept rows left by an
  // earlier run.
  Exec("insert into client (Client_ID,Client_Name) values (81,'Maker') on duplicate key update Client_Name='Maker'");
  Exec("insert into material (Material_id,Material_aname,CustomField_1,CustomField_2) values (91,'Bolt','red',81)"
       " on duplicate key update CustomField_1='red',CustomField_2=81");

  TMarluxDataBuliderTable& material = *Catalogue().GetTableByName("material");
  TMarluxDataBuliderSQL::PSQLField colour = material.GetFieldByName("CustomField_1");
  ASSERT_NE(colour, nullptr);
  EXPECT_EQ(colour->FieldType, TMarluxDataBuliderSQL::ftStringField);
  EXPECT_EQ(colour->Caption, "colour");
  TMarluxDataBuliderSQL::PSQLField maker = material.GetFieldByName("CustomField_2");
  ASSERT_NE(maker, nullptr);
  EXPECT_EQ(maker->FieldType, TMarluxDataBuliderSQL::ftKeyForeign);
  // The search tag given to Define decides the target: the foreign field resolves to the very
  // table object of `client`.
  EXPECT_EQ(Catalogue().GetForeignTable(*maker), Catalogue().GetTableByName("client"));
  // The view puts v_ before each column name. Reading red/81 through it shows that the custom
  // columns are in the view itself, not just in the catalogue's field list.
  EXPECT_EQ(Text("select concat(v_CustomField_1,'/',v_CustomField_2) from " + material.DBViewName() +
                 " where v_Material_id=91"),
            "red/81");
}

TEST_F(CatalogueSourcesTest, UserFormsAreTablesOfTheCatalogue) {
  const int top = NewForm("Machines");
  const int sub = NewForm("Parts", top);
  // The field, like both forms, is made before the test body first asks for the catalogue, so no
  // reload is needed here.
  Define({.card = top, .n = 1, .type = 7, .name = "power"}, TableOf(top));
  Exec("insert into " + TableOf(top) + " (tbl_id,tbl_name,tbl_uuid,tbl_perlevel,CustomField_1) values (5,'Lathe',uuid(),0,2.5)");

  TMarluxDataBuliderTable* machines = Catalogue().GetTableByName(TableOf(top));
  ASSERT_NE(machines, nullptr);
  EXPECT_EQ(machines->Caption(), "Machines");
  // The key is found under the table name followed by tbl_id, unlike CustomField_1 and
  // tbl_originid, which are found under their bare names.
  EXPECT_TRUE(machines->GetFieldByName(TableOf(top) + "tbl_id") == machines->KeyMasterField());
  // The field that names a record takes the form's name as its caption, not the column's.
  EXPECT_EQ(machines->MainStringField()->Caption, "Machines");
  ASSERT_NE(machines->GUIDField(), nullptr);
  EXPECT_EQ(machines->GetFieldByName("CustomField_1")->FieldType, TMarluxDataBuliderSQL::ftFloatField);
  EXPECT_EQ(Catalogue().GetSearchTagName(machines->DefSearchUniqueID(), 5), "Lathe");
  // uuid() gives a new value on each run, so the check goes from id to GUID and back instead of
  // comparing with a fixed text.
  EXPECT_EQ(machines->GetIDByGUID(machines->GetGUIDByID(5)), 5);

  TMarluxDataBuliderTable* parts = Catalogue().GetTableByName(TableOf(sub));
  ASSERT_NE(parts, nullptr);
  // A form with a parent gets a foreign key to it, captioned with the parent's name: fm_fatherid
  // of Parts points to Machines.
  TMarluxDataBuliderSQL::PSQLField origin = parts->GetFieldByName("tbl_originid");
  ASSERT_NE(origin, nullptr);
  EXPECT_EQ(origin->FieldType, TMarluxDataBuliderSQL::ftKeyForeign);
  EXPECT_EQ(origin->Caption, "Machines");
}

TEST_F(CatalogueSourcesTest, AFormWhoseTableNameIsNotPlainIsLeftOut) {
  // NewForm leaves the table name to the card, so a name with a space can only be put in by SQL.
  Exec("insert into custom_forms (fm_id,fm_name,fm_tbname,fm_canshow) values (250,'Odd','customtbl_1 x','Y')");
  std::vector<std::string> log;
  TQuendaTables& tables = *session->QuendaTables();
  tables.SetLogger([&log](const std::string& message) { log.push_back(message); });
  // One odd form must not stop the load: it is skipped, and a single log line names it by its id.
  ASSERT_NO_THROW(tables.LoadQuendaTables(false));
  EXPECT_EQ(tables.GetTableByName("customtbl_1 x"), nullptr);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("custom form 250"), std::string::npos) << log[0];
}

}  // namespace
}  // namespace quenda::test
