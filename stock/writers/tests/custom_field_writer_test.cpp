// User-defined field definitions and their columns.
#include "core/types/account_exception.h"
#include "stock/writers/custom_field_writer.h"
#include "stock/writers/tests/writers_fixture.h"

namespace quenda::test {
namespace {

// Card 7 and its siblings keep their rows in cf_card_<id>; type 1 is text, 2 an integer.
class TestCards : public TCustomFieldCards {
 public:
  std::string CardTable(int card_id) override { return "cf_card_" + std::to_string(card_id); }
  std::string ColumnType(int field_type, int length) override {
    return field_type == 2 ? "int" : "varchar(" + std::to_string(length) + ")";
  }
};

// The writer reaches the card tables through a registered hook, so the fixture supplies cards_ and
// withdraws it after the test. Card 7 and its siblings 9, 10 and 12 start from a table declared
// with just an id, to which the writer adds the custom column.
class CustomFieldTest : public WritersTest {
 protected:
  void SetUp() override {
    WritersTest::SetUp();
    SetCustomFieldCards(&cards_);
    db().execute_script("delete from custom_fields");
    for (int card : {7, 9, 10, 12})
      db().execute_script("create table if not exists cf_card_" + std::to_string(card) + " (id int primary key)");
  }
  // cards_ dies with the fixture, so its pointer must not stay registered beyond the test.
  void TearDown() override { SetCustomFieldCards(nullptr); }
  TCustomFieldRow Field(int64_t type, int64_t length) {
    TCustomFieldRow f;
    f.CustomFields_Name = "Colour code";
    f.CustomFields_FieldName = "cf_colour";
    f.CustomFields_CardID = 7;
    f.CustomFields_Type = type;
    f.CustomFields_length = length;
    return f;
  }
  TestCards cards_;
};

TEST_F(CustomFieldTest, LengthIsKeptWithinItsRange) {
  // The lengths sit at both ends of the range and just outside it: 100 is raised to 256, 256 and
  // 10000 stay, and 10001 comes back as 9999, not as the upper bound 10000.
  const struct {
    int64_t given, stored;
  } cases[] = {{100, 256}, {256, 256}, {10000, 10000}, {10001, 9999}};
  for (const auto& c : cases) {
    const int64_t id = insup_custom_fields(session(), false, 0, Field(1, c.given));
    EXPECT_EQ(Value("select CustomFields_length from custom_fields where CustomFields_ID=" + std::to_string(id))
                  .AsInt64(),
              c.stored)
        << c.given;
  }
}

TEST_F(CustomFieldTest, TypeChangeEmptiesTheColumnBeforeAlteringIt) {
  const int64_t id = insup_custom_fields(session(), false, 0, Field(1, 300));
  // The text is all digits, so a plain conversion to int would have kept it as 42. Reading null
  // after the type change therefore shows that the value was cleared and not converted.
  db().execute_script("insert into cf_card_7 (id, cf_colour) values (1, '42')");
  insup_custom_fields(session(), true, id, Field(1, 400));  // same type: the value stays
  EXPECT_EQ(Text("select cf_colour from cf_card_7"), "42");
  insup_custom_fields(session(), true, id, Field(2, 400));
  EXPECT_EQ(Text("select ifnull(cf_colour,'null') from cf_card_7"), "null");
  // The expected name comes from TestCards::ColumnType, which returns int for type 2 and ignores
  // the length 400.
  EXPECT_EQ(Text("select data_type from information_schema.columns where table_schema=database() and "
                 "table_name='cf_card_7' and column_name='cf_colour'"),
            "int");
}

TEST_F(CustomFieldTest, BillLineFieldIsWrittenForItsSiblingCardsAndJournaled) {
  TCustomFieldWrite how;
  how.ApplyToSiblingCards = true;
  how.AddToPtpLog = true;
  insup_custom_fields(session(), false, 0, Field(1, 300), how);
  EXPECT_EQ(Text("select group_concat(CustomFields_CardID order by CustomFields_CardID) from custom_fields"),
            "7,9,10,12");
  // The journal gets one entry per card, so one call for card 7 leaves four.
  EXPECT_EQ(Count("transactions_log", "tran_orgin=15"), 4);
  EXPECT_EQ(Count("information_schema.columns", "table_schema=database() and column_name='cf_colour'"), 4);

  TCustomFieldRow renamed = Field(1, 300);
  renamed.CustomFields_Name = "Shade";
  const int64_t id = Value("select CustomFields_ID from custom_fields where CustomFields_CardID=7").AsInt64();
  // The update names the row of card 7 alone. The distinct list shrinks to a single Shade only if
  // no sibling kept the old name, and the count of four shows that the siblings were updated, not
  // inserted again.
  insup_custom_fields(session(), true, id, renamed, how);
  EXPECT_EQ(Text("select group_concat(distinct CustomFields_Name) from custom_fields"), "Shade");
  EXPECT_EQ(Count("custom_fields"), 4);
}

TEST_F(CustomFieldTest, FieldNameMustBeAPlainIdentifier) {
  TCustomFieldRow f = Field(1, 300);
  // The field name becomes a column name, which is part of the statement text and cannot be bound
  // as a value. A name with spaces or commas is refused and leaves no row behind.
  f.CustomFields_FieldName = "x int, drop table material";
  EXPECT_THROW(insup_custom_fields(session(), false, 0, f), EAccountException);
  EXPECT_EQ(Count("custom_fields"), 0);
}

}  // namespace
}  // namespace quenda::test
