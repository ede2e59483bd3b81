/*
 * Checks the TJsonHelper calls that build a result's columns, data fields, rows and totals, along
 * with column hiding, caption aliases and FormatThousands. The column tests start from an empty
 * JSON object, let the helper create the arrays it needs and then inspect the members. No session
 * or database takes part.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "core/json/json_helper.h"
#include "core/json/rep_json_env.h"

namespace quenda {
namespace {

namespace bj = boost::json;

// Gives every argument of the longest form and compares whole objects, so a missing or extra
// member fails while member order does not matter. The width goes in as the text "150" and must
// come out as a number; data type 3 must show up both as itype 3 and as type "float".
TEST(ResultColumns, FullFormWritesEveryMemberAndItsDataField) {
  bj::object res;
  int i = TJsonHelper::AddColumn(res, "Amount", "amount", 3, "right", "left", true, 50, 4, "150", true, "checkedlist",
                                 "n2", "rend", true, "cls", true, "extra", ftAmount);
  EXPECT_EQ(i, 0);
  EXPECT_EQ(res.at("columns").as_array()[0], bj::parse(R"({"text":"Amount","datafield":"amount","align":"right",
      "cellsalign":"left","HIDDEN":false,"width":150,"minwidth":50,"collevel":4,"filterable":true,
      "filtertype":"checkedlist","cellsrenderer":"rend","cellclassname":"cls","canshow":true,"pinned":true,
      "IsDynamic":true,"AdditionalData":"extra","type":"float"})"));
  EXPECT_EQ(res.at("datafields").as_array()[0],
            bj::parse(R"({"name":"amount","itype":3,"format":"n2","type":"float","floattype":"ftAmount"})"));
}

TEST(ResultColumns, WidthsHiddenColumnsAndShortForms) {
  struct Case {
    int datatype;
    std::string width;
    int minwidth;
    bool hidden;
    int expectWidth, expectMin;
  };
  // Width "0" asks for the default of the data type: 120, 80, 90, 100 and 80 for types 1 to 5. A
  // minimum of 0 becomes 80, while a given 10 is kept. The last two rows show that -1 as either
  // width or minimum hides the column and brings both values back to their defaults, so the given
  // 30 and "200" are dropped.
  const Case cases[] = {{1, "0", 0, false, 120, 80}, {2, "0", 10, false, 80, 10}, {3, "0", 0, false, 90, 80},
                        {4, "0", 0, false, 100, 80}, {5, "0", 0, false, 80, 80},  {1, "-1", 30, true, 120, 80},
                        {3, "200", -1, true, 90, 80}};
  for (const Case& c : cases) {
    bj::object res;
    TJsonHelper::AddColumn(res, "c", "f", c.datatype, "a", "a", true, c.minwidth, 100, c.width, false, "");
    const bj::object& col = res.at("columns").as_array()[0].as_object();
    EXPECT_EQ(col.at("HIDDEN"), c.hidden) << c.width << " " << c.minwidth;
    EXPECT_EQ(col.at("width"), c.expectWidth) << c.width;
    EXPECT_EQ(col.at("minwidth"), c.expectMin) << c.width;
    EXPECT_FALSE(col.contains("filtertype"));
  }

  bj::object res;
  // The short forms are told apart by the number and types of their trailing arguments: an int 0
  // followed by 7 picks the form with a level, a bool true the ones without. Changing a literal's
  // type here may silently test another overload.
  TJsonHelper::AddColumn(res, "a", "a", 2, "c", "c", 0, 7, ftCurrency);                     // level, textbox
  TJsonHelper::AddColumn(res, "b", "b", 2, "c", "c", true, 0, "0", ftCurrency);             // filterable, level 100
  TJsonHelper::AddColumn(res, "c", "c", 2, "c", "c", true, 0, "0", false, ftCurrency);      // not filterable
  // Data type 0 adds a column but no data field, which is why four columns leave three data fields
  // below.
  TJsonHelper::AddColumn(res, "d", "d", 0, "c", "c", true, 0, "0", true, "list");  // no data field
  const bj::array& cols = res.at("columns").as_array();
  EXPECT_EQ(cols[0].as_object().at("collevel"), 7);
  EXPECT_EQ(cols[0].as_object().at("filtertype"), "textbox");
  EXPECT_EQ(cols[1].as_object().at("collevel"), 100);
  EXPECT_EQ(cols[1].as_object().at("filterable"), true);
  EXPECT_EQ(cols[2].as_object().at("filterable"), false);
  EXPECT_EQ(cols[3].as_object().at("filtertype"), "list");
  // None of the short forms takes a renderer, so all four columns must get the same default.
  for (const auto& c : cols) EXPECT_EQ(c.as_object().at("cellsrenderer"), "style_func");
  EXPECT_EQ(res.at("datafields").as_array().size(), 3u);
  EXPECT_EQ(res.at("datafields").as_array()[0].as_object().at("floattype"), "ftCurrency");
}

// The call takes only the field name, so the remaining values are the helper's own. The column
// carries its id along without being offered to the reader: canshow is false and HIDDEN is true,
// the reverse of the full form above.
TEST(ResultColumns, ReferenceColumnIsAHiddenRightAlignedText) {
  bj::object res;
  TJsonHelper::AddRefColumn(res, "bill_id");
  const bj::object& c = res.at("columns").as_array()[0].as_object();
  EXPECT_EQ(c.at("text"), "-");
  EXPECT_EQ(c.at("align"), "right");
  EXPECT_EQ(c.at("canshow"), false);
  EXPECT_EQ(c.at("HIDDEN"), true);
  EXPECT_EQ(c.at("filterable"), false);
  EXPECT_EQ(c.at("collevel"), 100);
  EXPECT_EQ(res.at("datafields").as_array()[0].as_object().at("type"), "string");
}

TEST(ResultColumns, LevelsHideColumnsAboveTheWantedOne) {
  bj::object res;
  TJsonHelper::AddColumn(res, "a", "a", 1, "c", "c", 0, 3, ftNormal);
  TJsonHelper::AddColumn(res, "b", "b", 1, "c", "c", 0, 8, ftNormal);
  // The helper changes the object in place, so the first check works on a copy and the second
  // starts from untouched columns.
  bj::object all = res;
  TJsonHelper::FixColVisibilityByColLevel(all, 100);
  EXPECT_EQ(all.at("columns").as_array()[1].as_object().at("HIDDEN"), false);
  // With 5 wanted, the column of level 3 stays and the one of level 8 is hidden; with 100 above,
  // both stayed.
  TJsonHelper::FixColVisibilityByColLevel(res, 5);
  EXPECT_EQ(res.at("columns").as_array()[0].as_object().at("HIDDEN"), false);
  EXPECT_EQ(res.at("columns").as_array()[1].as_object().at("HIDDEN"), true);
}

TEST(ResultColumns, RowsTotalsAndParsedObjects) {
  bj::object res;
  // AddData and AddsecData hand back the new row by reference, so a member set on it must appear
  // in the result.
  TJsonHelper::AddData(res)["x"] = 1;
  TJsonHelper::AddsecData(res)["y"] = 2;
  TJsonHelper::AddTotal(res, "tot", "Total", "1,000.00");
  TJsonHelper::AddTotal(res, TJsonTotal{.controlname = "n", .val = "2", .controlcaption = "c"});
  TJsonHelper::InitColHeaderArray(res);
  TJsonHelper::AddObjectToColHeaderArray(res, R"({"text":"t"})");
  // Comparing the serialized text also fixes the order of the members, which comparing objects
  // would ignore.
  EXPECT_EQ(bj::serialize(res), R"({"DATA":[{"x":1}],"SECDATA":[{"y":2}],"totals":[{"controlname":"tot","val":"1,000.00",)"
                                R"("controlcaption":"Total"},{"controlname":"n","val":"2","controlcaption":"c"}],)"
                                R"("columns":[{"text":"t"}]})");
  // The array already holds a column here; passing true must empty it.
  TJsonHelper::InitColHeaderArray(res, true);
  EXPECT_TRUE(res.at("columns").as_array().empty());
  // The text is valid JSON but an array, and only an object may be added.
  EXPECT_THROW(TJsonHelper::AddObjectToDataFieldArray(res, "[1]"), std::invalid_argument);
}

TEST(ResultColumns, CaptionAliasesAreUnique) {
  bj::object a = bj::parse(R"({"text":"Name","datafield":"n1"})").as_object();
  bj::object b = bj::parse(R"({"text":"Name","datafield":"n2"})").as_object();
  TAliasDictionary d;
  // The dictionary remembers aliases between calls: the second column with the caption "Name" gets
  // "Name_2", and the first one, asked again, gets its earlier alias back instead of a third.
  EXPECT_EQ(TJsonHelper::GetFieldAlias(a, d), "Name");
  EXPECT_EQ(TJsonHelper::GetFieldAlias(b, d), "Name_2");
  EXPECT_EQ(TJsonHelper::GetFieldAlias(a, d), "Name");
}

TEST(ResultColumns, ThousandsFormatting) {
  EXPECT_EQ(FormatThousands(1234567.891, 2), "1,234,567.89");
  EXPECT_EQ(FormatThousands(-1234.5, 2), "-1,234.50");
  // Three digits need no comma, and zero decimals leave no point.
  EXPECT_EQ(FormatThousands(999, 0), "999");
  // The minus sign must go once rounding leaves nothing but zeros.
  EXPECT_EQ(FormatThousands(-0.001, 2), "0.00");
}

}  // namespace
}  // namespace quenda
