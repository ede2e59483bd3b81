// Loading definitions, values and their checks, saving a record and reading it back.
#include <boost/json.hpp>

#include "core/db/query.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "masterdata/tests/custom_fields_fixture.h"

namespace quenda::test {
namespace {

using CustomFieldsLoadTest = CustomFieldsDbTest;

// Covers how definitions are chosen: by card, by id list, by the report flag and by whether the
// column is on the card's table.
TEST_F(CustomFieldsLoadTest, SelectsTheDefinitionsWhoseColumnExists) {
  Define({.card = 2, .n = 1, .type = 1, .name = "route"}, "bill");
  // No definition here has card 11, yet its case expects one field read from pos_bill, so the
  // column has to exist on that table as well as on bill.
  db().Add_Column("CustomField_1", "pos_bill", "VARCHAR(256) DEFAULT NULL");
  const int kept = Define({.card = 0, .n = 1, .type = 0, .name = "shelf"});
  Define({.card = 0, .n = 2, .type = 1, .name = "note", .in_reports = false});
  Define({.card = 0, .n = 40, .type = 1, .name = "dropped"}, "bill");  // no such column on material
  // In ids, "-" sets no limit, an empty string selects nothing, and a list selects the ids it
  // names. An entry that is no number, such as the x after the kept id, is passed over.
  const struct {
    int card;
    std::string ids;
    bool for_report;
    std::string fields;
  } cases[] = {
      {11, "-", false, "pos_bill.CustomField_1"},
      {0, "-", false, "material.CustomField_1,material.CustomField_2"},
      {0, "-", true, "material.CustomField_1"},
      {0, "", false, ""},
      {0, std::to_string(kept) + ",x", false, "material.CustomField_1"},
  };
  for (const auto& c : cases) {
    TCustomFields f;
    f.GetCustomFieldForCard(*session, c.card, nullptr, -1, false, c.ids, -1, "custom_fields", "", "", false,
                            c.for_report);
    EXPECT_EQ(f.Fields(), c.fields) << c.card << " [" << c.ids << "]";
    // A load that selects no field still counts as loaded, so IsLoaded does not tell whether there
    // are fields.
    EXPECT_TRUE(f.IsLoaded());
  }
  TCustomFields pos;
  pos.GetCustomFieldForCard(*session, 11);
  EXPECT_EQ(pos.KeyField(), "Bill_ID");
  // The alias joins table and column without the dot; FieldsCaptions and the JSON keys use this
  // joined form.
  EXPECT_EQ(pos[0].QueryField, "pos_bill.CustomField_1 as pos_billCustomField_1");
  EXPECT_EQ(pos[0].QueryFieldName, "pos_bill.CustomField_1");
  EXPECT_EQ(pos.FieldsCaptions(), "pos_billCustomField_1");
  EXPECT_EQ(pos.GetFieldIndex(""), -1);
}

TEST_F(CustomFieldsLoadTest, MissingDefinitionsTableLoadsNothing) {
  TCustomFields f;
  // A definitions table that does not exist must give an empty set instead of an exception.
  f.GetCustomFieldForCard(*session, 0, nullptr, -1, true, "-", -1, "custom_fields_none");
  EXPECT_FALSE(f.HasCustomFields());
}

// Six fields of different types on the material card. Columns 11 to 16 become indexes 0 to 5, and
// the value arrays in the tests rely on that order.
class CustomFieldValuesTest : public CustomFieldsDbTest {
 protected:
  void SetUp() override {
    CustomFieldsDbTest::SetUp();
    Define({.card = 0, .n = 11, .type = 0, .name = "shelf", .required = true, .defval = "5"});
    Define({.card = 0, .n = 12, .type = 1, .name = "note", .unique = true, .defval = "abc"});
    Define({.card = 0, .n = 13, .type = 2, .name = "checked", .required = true});
    Define({.card = 0, .n = 14, .type = 3, .name = "at"});
    Define({.card = 0, .n = 15, .type = 7, .name = "weight", .defval = "2.5"});
    Define({.card = 0, .n = 16, .type = 6, .name = "colour", .choices = "red'green"});
    fields.GetCustomFieldForCard(*session, 0);
    ASSERT_EQ(fields.Count(), 6);
  }
  // Gives 0 when the check passes and otherwise the code of the exception: 1410 for a missing
  // required value, 1411 for a duplicate.
  int Code(const TCustomFieldsVal& v, int64_t id, const std::string& key = "") {
    return ErrCodeOf([&] { fields.CheckCustomFieldsData(*session, id, &v, key); });
  }
  TCustomFields fields;
};

TEST_F(CustomFieldValuesTest, DefaultsAndTheRequiredChecks) {
  TCustomFieldsVal v(&fields);
  fields.SetCustomFieldsDefaluts(*session, v, false);
  EXPECT_EQ(v[0].Value, "5");
  EXPECT_EQ(v[1].Value, "abc");
  EXPECT_EQ(v[2].Value, "01/01/1900");  // required date: "no date yet"
  EXPECT_EQ(v[4].Value, "2.5");
  // The search variant drops the defaults 5 and abc but keeps the 1900 placeholder in the required
  // date.
  fields.SetCustomFieldsDefaluts(*session, v, true);  // search forms start empty
  EXPECT_EQ(v[0].Value, "");
  EXPECT_EQ(v[1].Value, "");
  EXPECT_EQ(v[2].Value, "01/01/1900");

  // The first required field needs a value, otherwise the check would stop there and never report
  // the date.
  v[0].Value = "7";
  try {
    // The last argument comes back as the exception's SubObject, and Sender names the column of
    // the failing field.
    fields.CheckCustomFieldsData(*session, 0, &v, "", &fields);
    FAIL() << "the 1900 date passed";
  } catch (const ECustomFieldException& e) {
    EXPECT_EQ(e.ErrCode(), 1410);
    EXPECT_EQ(e.Sender, "CustomField_13");
    EXPECT_EQ(e.SubObject, &fields);
  }
  v[2].Value = "03/02/2024";
  EXPECT_EQ(Code(v, 0), 0);
  // Text that is no integer counts as empty, so the required rule reports it with 1410.
  v[0].Value = "seven";  // no integer: empty
  EXPECT_EQ(Code(v, 0), 1410);
}

TEST_F(CustomFieldValuesTest, UniqueCheckSkipsTheRecordItself) {
  Exec("insert into material (Material_id, mat_index) values (901, 10), (902, 20)");
  // Four backslashes in the source are two in the SQL and one in the stored text, and the doubled
  // apostrophe is one. The stored value is therefore O'Neil followed by a backslash, equal to v[1]
  // below.
  Exec("update material set CustomField_12='O''Neil\\\\' where Material_id=901");
  TCustomFieldsVal v(&fields);
  v[0].Value = "1";
  v[2].Value = "03/02/2024";
  v[1].Value = "O'Neil\\";
  EXPECT_EQ(Code(v, 902), 1411);
  EXPECT_EQ(Code(v, 901), 0);
  // Another key column is used both to read and to leave out the record.
  EXPECT_EQ(Code(v, 10, "mat_index"), 0);
  // By mat_index no row has key 901, so the row holding the value (mat_index 10) is not left out
  // and counts as a duplicate.
  EXPECT_EQ(Code(v, 901, "mat_index"), 1411);
  // The quotes must reach the server as text; taken as SQL, the condition would match other rows
  // and give 1411.
  v[1].Value = "x' or '1'='1";
  EXPECT_EQ(Code(v, 902), 0);
  // SetUp does not clear material, so rows with fixed keys are removed here.
  Exec("delete from material where Material_id in (901, 902)");
}

TEST_F(CustomFieldValuesTest, SavedRecordReadsBackInDisplayForm) {
  Exec("insert into material (Material_id) values (903)");
  TCustomFieldsVal v(&fields);
  const std::string values[] = {"42", "it's a \\ test", "29/02/2024", "13:45:10", "1.25", "green"};
  for (int i = 0; i < 6; ++i) v[i].Value = values[i];
  fields.SaveRecord(*session, 903, &v);
  // The number is trimmed because its column may pad the decimals with zeros.
  EXPECT_EQ(Text("select concat_ws('|', CustomField_11, CustomField_12, CustomField_13, CustomField_14, "
                 "trim(trailing '0' from CustomField_15), CustomField_16) from material where Material_id=903"),
            "42|it's a \\ test|2024-02-29|13:45:10|1.25|green");

  TQuery q(&db());
  q.SQL().Add("select " + fields.GetFields(false, "") + "," + fields.GetFields(false, "material.") +
              " from material where Material_id=903");
  q.Open();
  // Built without fields, so the fill has to size it: Compare fails when the lengths differ, as
  // the SetLength(5) step shows.
  TCustomFieldsVal back;
  fields.FillCustomFieldsArrayFrmQry(*session, back, q, false, false);
  EXPECT_TRUE(back.Compare(v));

  boost::json::object json;
  // With true the date is written year first, and the reading call needs the same flag to turn
  // 2024-02-29 back into 29/02/2024.
  fields.FillJsonCustomFieldsFrmArray(*session, json, v, true);
  EXPECT_EQ(json.at("materialCustomField_13").as_string(), "2024-02-29");
  EXPECT_EQ(json.at("materialCustomField_14").as_string(), "13:45:10");
  TCustomFieldsVal from_json(&fields);
  fields.FillCustomFieldsArrayFrmJson(*session, json, from_json, true);
  EXPECT_TRUE(from_json.Compare(v));
  from_json.SetLength(5);
  EXPECT_FALSE(from_json.Compare(v));
  Exec("delete from material where Material_id=903");
}

TEST_F(CustomFieldValuesTest, SqlLiteralsByType) {
  TCustomFieldsVal v(&fields);
  // An integer with trailing letters becomes 0, not 12. Text is trimmed, a time without seconds
  // gets them, and a thousands comma is dropped. Backslash and apostrophe are both doubled.
  const std::string values[] = {"12abc", " it's ", "29/02/2024", "7:05", "1,234.5", "a\\'b"};
  const std::string sql[] = {"0", "'it''s'", "'2024-02-29'", "'07:05:00'", "1234.5", "'a\\\\''b'"};
  for (int i = 0; i < 6; ++i) {
    v[i].Value = values[i];
    EXPECT_EQ(fields.GetCustomFieldsSQlVal(*session, i, &v), sql[i]) << i;
  }
  // Without a value array a text field still gives a valid empty literal.
  EXPECT_EQ(fields.GetCustomFieldsSQlVal(*session, 1, nullptr), "''");
}

TEST_F(CustomFieldValuesTest, ValuesFollowFieldsOfTheSameCaptionAndType) {
  Define({.card = 1, .n = 1, .type = 6, .name = "colour"});
  Define({.card = 1, .n = 2, .type = 1, .name = "weight"});  // same caption, other type
  TCustomFields client;
  client.GetCustomFieldForCard(*session, 1);
  // Colour agrees in caption and type (6), so "red" is copied. Weight is type 7 here and type 1 on
  // the client card, so its 3 stays behind.
  TCustomFieldsVal from(&fields), to(&client);
  from[5].Value = "red";
  from[4].Value = "3";
  client.AssignFieldsVal(*session, fields, from, to);
  EXPECT_EQ(to[0].Value, "red");
  EXPECT_EQ(to[1].Value, "");
}

}  // namespace
}  // namespace quenda::test
