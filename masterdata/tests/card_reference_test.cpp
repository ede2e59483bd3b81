// Fields that reference records of another card through the catalogue's search tags.
#include <boost/json.hpp>

#include "core/db/query.h"
#include "core/json/json_helper.h"
#include "helpers/accounts/acc_functions.h"
#include "masterdata/custom_fields/custom_field_conditions.h"
#include "masterdata/custom_fields/custom_field_report_forms.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "masterdata/tests/custom_fields_fixture.h"

namespace quenda::test {
namespace {

// One asset, 61, whose field 5 holds the id of client 41, and a field 6 whose search tag the
// catalogue does not know. Card 16 is the one stored in `assets`.
class CardReferenceTest : public CustomFieldsDbTest {
 protected:
  void SetUp() override {
    CustomFieldsDbTest::SetUp();
    // A fatal failure in SetUp skips the test body, which needs the catalogue to find the search
    // tags.
    ASSERT_NE(session->QuendaTables(), nullptr);
    Exec("delete from client where Client_ID=41");
    Exec("insert into client (Client_ID, Client_Name, Client_EName) values (41, 'Acme', '')");
    Exec("delete from assets where Ass_Id=61");
    Exec("insert into assets (Ass_Id) values (61)");
    Define({.card = 16, .n = 5, .type = 8, .name = "owner", .tag = Tag("client")});
    Define({.card = 16, .n = 6, .type = 8, .name = "lost", .tag = 12345});
    Exec("update assets set CustomField_5=41 where Ass_Id=61");
  }
  // The table must be one the catalogue knows, since its tag is read straight from the result.
  int Tag(const char* table) { return Catalogue().GetTableByName(table)->DefSearchUniqueID(); }
};

TEST_F(CardReferenceTest, KnownSearchTagsJoinTheReferencedName) {
  TCustomFields all, checked;
  all.GetCustomFieldForCard(*session, 16);
  // The last argument, true, drops fields whose tag leads to no table: of fields 5 and 6 only 5
  // stays, while the plain load keeps both.
  checked.GetCustomFieldForCard(*session, 16, nullptr, -1, false, "-", -1, "custom_fields", "", "", true);
  ASSERT_EQ(all.Count(), 2);
  EXPECT_EQ(all[1].QueryCardField, "");  // unknown tag: kept without its name
  ASSERT_EQ(checked.Count(), 1);
  EXPECT_NE(checked[0].QueryCardField, "");

  SqlLines sql{"select assets.Ass_Id"};
  std::string join, captions;
  // The columns go straight into `sql`, but the join comes back apart, because the from clause has
  // to stand between them.
  TCustomFields::AddCustomFieldsToQuery(*session, sql, join, captions, 16);
  sql.Add("from assets");
  sql.Add(join);
  sql.Add("where assets.Ass_Id=61");
  TQuery q(&db());
  q.SQL() = sql;
  q.Open();
  TCustomFieldsVal v;
  checked.FillCustomFieldsArrayFrmQry(*session, v, q, true, false);
  EXPECT_EQ(v[0].Value, "41");
  EXPECT_EQ(v[0].Caption, "Acme");

  // This query has no join and so carries only the id 41. With the two flags swapped, the caption
  // is looked up from the id and not read from the query.
  TQuery plain(&db());
  plain.SQL().Add("select CustomField_5 from assets where Ass_Id=61");
  plain.Open();
  TCustomFieldsVal looked_up;
  checked.FillCustomFieldsArrayFrmQry(*session, looked_up, plain, false, true);
  EXPECT_EQ(looked_up[0].Caption, "Acme");
}

TEST_F(CardReferenceTest, ReportsShowTheNameAndFilterByTheId) {
  boost::json::object result;
  AddCustomFieldColumns(*session, result, 16, "center", true, true);
  const auto& columns = result.at("columns").as_array();
  // Both columns belong to field 5: the first carries the id, the second names it in idFieldName
  // so that a search can start from the shown name. Field 6 adds no column.
  ASSERT_EQ(columns.size(), 2u);
  EXPECT_EQ(columns[0].as_object().at("datafield").as_string(), "assetsCustomField_5");
  // AdditionalData is JSON kept as text inside the JSON, so it needs a parse of its own.
  const auto search = boost::json::parse(columns[1].as_object().at("AdditionalData").as_string());
  EXPECT_EQ(search.at("isSearchField"), "true");
  EXPECT_EQ(search.at("idFieldName"), "assetsCustomField_5");
  EXPECT_EQ(search.at("SearchTag").to_number<int>(), Tag("client"));

  TJsonHelper form;
  form.AddCategorie("c", "c");
  AddCustomFieldFilterPanels(*session, 16, form);
  TJsonControl* frame = form.GetControl("assetsCustomField_5");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->ControlType(), ctFrame);
  EXPECT_EQ(frame->ControlExtraInt1(), Tag("client"));
  frame->Setvalue(41);
  const std::string conditions = GetCustomFieldsConditions(*session, form);
  // The condition starts with " and", so it can be appended to any where clause that already has a
  // term, as the next check does with 1=1.
  EXPECT_EQ(conditions, " and ((assets.CustomField_5='41') )");
  EXPECT_EQ(db().RunSelect("select count(*) from assets where 1=1" + conditions, Variant(-1)).ToInt64(), 1);
}

TEST_F(CardReferenceTest, TheCatalogueRulesNewAndStoredIds) {
  Define({.card = 16, .n = 7, .type = 8, .name = "currency", .tag = Tag("currency")});
  TCustomFields fields;
  fields.GetCustomFieldForCard(*session, 16, nullptr, -1, false, "-", -1, "custom_fields", "", "", true);
  ASSERT_EQ(fields.Count(), 2);
  // The values follow the order of the fields: v[0] is field 5 and v[1] is field 7, because field
  // 6 was dropped by the load.
  TCustomFieldsVal v(&fields);
  fields.SetCustomFieldsDefaluts(*session, v, true);  // even on a search form
  // A currency reference starts with the basic currency, while the client reference starts with
  // "0".
  EXPECT_EQ(v[1].Value, std::to_string(session->AccFunctions()->GetBasicCurrencyId()));
  EXPECT_EQ(v[0].Value, "0");
  v[1].Value = "0";
  try {
    // Both values are now "0", yet the error names CustomField_7: an empty reference is refused
    // for the currency and not for the client.
    fields.CheckCustomFieldsData(*session, 61, &v);
    FAIL() << "currency 0 passed";
  } catch (const ECustomFieldException& e) {
    EXPECT_EQ(e.ErrCode(), 1410);
    EXPECT_EQ(e.Sender, "CustomField_7");
  }
}

}  // namespace
}  // namespace quenda::test
