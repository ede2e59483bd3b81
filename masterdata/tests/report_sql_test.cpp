// Custom fields in report SQL: select items, one-call routines, group-by ids and report variables.
#include "core/db/sql_lines.h"
#include "core/json/rep_variables.h"
#include "masterdata/custom_fields/custom_field_rep_variables.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "masterdata/tests/custom_fields_fixture.h"

namespace quenda::test {
namespace {

using ReportSqlTest = CustomFieldsDbTest;

TEST_F(ReportSqlTest, SelectItemsCastLongTextsAndFollowTheTableAlias) {
  // The lengths sit on either side of the cut: 1000 is over 512 and gets wrapped in left(...,512)
  // below, while a length of exactly 512 leaves its column bare.
  Define({.card = 0, .n = 21, .type = 1, .name = "long", .length = 1000});
  Define({.card = 0, .n = 22, .type = 1, .name = "short", .length = 512});
  Define({.card = 0, .n = 23, .type = 7, .name = "weight"});
  TCustomFields f;
  f.GetCustomFieldForCard(*session, 0);
  EXPECT_EQ(f.GetQueryFields(false, true, "", false, false, *session),
            "left(material.CustomField_21 ,512) as materialCustomField_21,"
            "material.CustomField_22 as materialCustomField_22,material.CustomField_23 as materialCustomField_23");
  // The prefix goes in front of the alias, not of the column. A null becomes '' for the two type 1
  // fields and 0 for type 7, so the replacement suits the kind of the field.
  EXPECT_EQ(f.GetQueryFields(false, false, "p_", true, false, *session),
            "ifnull(material.CustomField_21,'') as p_materialCustomField_21,"
            "ifnull(material.CustomField_22,'') as p_materialCustomField_22,"
            "ifnull(material.CustomField_23,0) as p_materialCustomField_23");
  // Here no column is read: each alias gets a constant, '' or 0, and the result columns keep the
  // names they had in the first call.
  EXPECT_EQ(f.GetQueryFields(false, false, "", false, true, *session),
            "'' as materialCustomField_21,'' as materialCustomField_22,0 as materialCustomField_23");
  SqlLines sql;
  // Only the source before the dot becomes m. The result alias still starts with material, so code
  // that reads the result by name does not depend on the table alias.
  f.AddFieldsToQuery(sql, false, "m", false, "", true, false, false, *session);
  ASSERT_EQ(sql.Count(), 1u);
  EXPECT_EQ(sql[0],
            ",m.CustomField_21 as materialCustomField_21,m.CustomField_22 as materialCustomField_22,"
            "m.CustomField_23 as materialCustomField_23");
  // The items run on the server as they are.
  Exec("select m.Material_id" + sql[0] + " from material m");
}

TEST_F(ReportSqlTest, OneCallRoutinesAddNothingForACardWithoutFields) {
  SqlLines sql;
  // Both strings start non-empty to tell replacing from appending: after the second call captions
  // holds just the two aliases, with no x left.
  std::string join = "x", captions = "x";
  TCustomFields::AddCustomFieldsToQuery(*session, sql, join, captions, 16);
  TCustomFields::AddCustomFieldsValues(*session, sql, 16, nullptr, false);
  EXPECT_EQ(sql.Count(), 0u);

  Define({.card = 16, .n = 1, .type = 0, .name = "a"});
  Define({.card = 16, .n = 2, .type = 1, .name = "b"});
  TCustomFields::AddCustomFieldsToQuery(*session, sql, join, captions, 16);
  EXPECT_EQ(sql.Text(), ",assets.CustomField_1 as assetsCustomField_1,assets.CustomField_2 as assetsCustomField_2");
  EXPECT_EQ(captions, "assetsCustomField_1,assetsCustomField_2");
  sql.Clear();
  TCustomFieldsVal v;
  v.SetLength(2);
  // Values pair with fields by position, v[0] with CustomField_1. The number goes in bare; the
  // text gets quotes and its inner quote is doubled, so x'y becomes 'x''y'.
  v[0].Value = "9";
  v[1].Value = "x'y";
  TCustomFields::AddCustomFieldsValues(*session, sql, 16, &v, false);
  // The leading comma means this text has to follow at least one other assignment in the
  // statement.
  EXPECT_EQ(sql.Text(), ",CustomField_1=9\n\r ,CustomField_2='x''y'");
}

TEST_F(ReportSqlTest, GroupedFieldsKeepOnlyTheChosenIds) {
  const int a = Define({.card = 16, .n = 1, .type = 0, .name = "a"});
  Define({.card = 16, .n = 2, .type = 1, .name = "b"});
  std::string fields, ids, join, captions;
  // The choice goes by the id that Define returned, not by the field number n. Field b has no part
  // in the result because its id is not passed.
  TCustomFields::AddGroupedCustomFieldsToQuery(*session, {a}, fields, ids, join, captions, 16);
  // Unlike the select items of the other routines, this one has no leading comma and ends in a
  // line break.
  EXPECT_EQ(fields, "ifnull(assets.CustomField_1,0) as assetsCustomField_1\n");
  EXPECT_EQ(ids, "assetsCustomField_1");
}

TEST_F(ReportSqlTest, AFormOfManyFieldsOffersOnlyItsHundredGroupIds) {
  Exec("drop table if exists customtbl_cf");
  std::string columns;
  for (int n = 1; n <= 120; ++n) columns += ", CustomField_" + std::to_string(n) + " int";
  Exec("create table customtbl_cf (tbl_id int primary key" + columns + ")");
  Exec("delete from custom_forms where fm_id=300");
  Exec("insert into custom_forms (fm_id, fm_name, fm_tbname) values (300, 'many', 'customtbl_cf')");
  // 120 fields against a hundred ids for one form: twenty of them get no entry in the list.
  for (int n = 1; n <= 120; ++n)
    Define({.card = 300, .n = n, .type = 0, .name = "f" + std::to_string(n)}, "customtbl_cf");
  std::vector<std::pair<std::string, int>> list;
  TCustomFields::AddCustomFieldsToGroup(*session, list, 300, "");
  ASSERT_EQ(list.size(), 100u);
  EXPECT_EQ(list.front(), std::make_pair(std::string("f1"), 30000));
  EXPECT_EQ(list.back().second, TCustomFields::CustomFieldGroupIdLimit(300));
  // Emptied so that front() below can only be an entry of the second call.
  list.clear();
  TCustomFields::AddCustomFieldsToGroup(*session, list, 300, "Form");
  EXPECT_EQ(list.front().first, "Form - f1");
}

TEST_F(ReportSqlTest, RecordValuesBecomeReportVariables) {
  Define({.card = 16, .n = 1, .type = 0, .name = "count"});
  Define({.card = 16, .n = 2, .type = 1, .name = "label"});
  // Clears a row 77 from an earlier run, so that the record read below is the one inserted here.
  Exec("delete from assets where Ass_Id=77");
  Exec("insert into assets (Ass_Id, CustomField_1, CustomField_2) values (77, 5, 'tag')");
  TMarluxRepVariables vars;
  AddCustomFieldsToRepVariables(*session, vars, 16, 77, false);
  // The variable name is built from the card and field numbers, here 16 and 2. The name given to
  // the field shows up only as the caption.
  const TMarluxRepVariable* v = vars.Find("CustomFields_16_CustomField_2");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->Caption, "label");
  EXPECT_EQ(v->Val.ToString(), "tag");
  EXPECT_EQ(v->DefAlignment, taRightJustify);

  std::vector<std::string> lines;
  // Record 78 is not inserted here, so it brings no values. With the last argument false nothing
  // is added; with true each field still gives its caption and an empty value, even the numeric
  // one, which does not turn into 0.
  AddCustomFieldsToRepVariables(*session, lines, 16, 78, false);
  EXPECT_TRUE(lines.empty());
  AddCustomFieldsToRepVariables(*session, lines, 16, 78, true);
  EXPECT_EQ(lines, (std::vector<std::string>{"count|", "label|"}));
}

}  // namespace
}  // namespace quenda::test
