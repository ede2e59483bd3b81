// Saving custom-field definitions: column numbers, sibling cards, confirmations and checks.
#include <atomic>
#include <thread>
#include <vector>

#include "masterdata/custom_fields/custom_field_definition.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "masterdata/tests/custom_fields_fixture.h"

namespace quenda::test {
namespace {

// Runs SaveData on definitions built in memory, then checks the outcome on the server: rows of
// custom_fields, columns in the schema, or the code of the thrown exception. New only fills an
// object tied to the fixture's session, so a test can change further fields before the save writes
// them. The same object is often saved twice, because what a failed or declined save leaves in it
// is part of what is checked. The concurrent test gives each thread a session of its own and reads
// the shared results only after the threads are joined.
class DefinitionTest : public CustomFieldsDbTest {
 protected:
  TDc_CustomField New(int card, const std::string& name, int type = 1) {
    TDc_CustomField d(*session);
    d.CustomFields_CardID = card;
    d.CustomFields_Name = name;
    d.CustomFields_Type = type;
    return d;
  }
  // The arguments are swapped on the way: this helper takes the table first, CheckColumnIfExists
  // takes the column first.
  bool HasColumn(const std::string& table, const std::string& column) {
    return db().CheckColumnIfExists(column, table);
  }
};

TEST_F(DefinitionTest, NewDefinitionTakesTheNextColumnNumberOfItsCard) {
  TDc_CustomField first = New(14, "first");
  ASSERT_TRUE(first.SaveData(MyInsert));
  EXPECT_EQ(first.CustomFields_FieldName, "CustomField_1");
  EXPECT_TRUE(HasColumn("paper_note", "CustomField_1"));
  // Only the stored name changes here; no column CustomField_7 is created. The next number must
  // therefore come from the stored name, 7 + 1 = 8, whereas counting the card's definitions would
  // give 2.
  Exec("update custom_fields set CustomFields_FieldName='CustomField_7' where CustomFields_ID=" +
       std::to_string(first.CustomFields_ID));
  TDc_CustomField second = New(14, "second");
  ASSERT_TRUE(second.SaveData(MyInsert));
  EXPECT_EQ(second.CustomFields_FieldName, "CustomField_8");
  EXPECT_EQ(second.CustomFields_Index, 8);
}

TEST_F(DefinitionTest, BillFieldAlsoExistsOnPointOfSaleBills) {
  TDc_CustomField d = New(2, "route", 6);
  ASSERT_TRUE(d.SaveData(MyInsert));
  EXPECT_TRUE(HasColumn("pos_bill", d.CustomFields_FieldName));
  // Card 2 was the only one saved by the test, so this row under card 11 was written by the same
  // SaveData, with the same column name and type.
  EXPECT_EQ(Text("select CustomFields_Type from custom_fields where CustomFields_CardID=11 and "
                 "CustomFields_FieldName='" + d.CustomFields_FieldName + "'"),
            "6");
  int pos = 0;
  TCustomFields::GetOtherBillCustFieldId(*session, 2, static_cast<int>(d.CustomFields_ID), d.CustomFields_FieldName,
                                         pos);
  EXPECT_NE(pos, 0);
  // The variable still holds the id found by the previous call, so reading 0 proves that a lookup
  // without a match resets its output instead of leaving it alone.
  TCustomFields::GetOtherBillCustFieldId(*session, 1, 0, d.CustomFields_FieldName, pos);
  EXPECT_EQ(pos, 0);
}

// The definitions of a card and of its sibling cards are stored together: a sibling the server
// refuses leaves none of them, and the next save takes the same column again.
TEST_F(DefinitionTest, ASiblingDefinitionTheServerRefusesLeavesNoDefinition) {
  // The trigger body contains semicolons, so the script switches the delimiter to keep the body in
  // one statement. It refuses card 10 only: the row of card 7 would be accepted by itself, and its
  // absence afterwards shows that the rows stand or fall together.
  Exec("DELIMITER $$\ncreate trigger sibling_fail before insert on custom_fields for each row "
       "begin if new.CustomFields_CardID = 10 then signal sqlstate '45000' set message_text = 'sibling'; end if; "
       "end $$\nDELIMITER ;");
  TDc_CustomField d = New(7, "grade");
  EXPECT_ANY_THROW(d.SaveData(MyInsert));
  // The trigger has to go before the second save, which writes card 10 again.
  Exec("drop trigger sibling_fail");
  // This is the name the failed save left in the object. The retry must arrive at the same one, so
  // a refused save uses up no column number.
  const std::string column = d.CustomFields_FieldName;
  EXPECT_EQ(Text("select count(*) from custom_fields"), "0");
  ASSERT_TRUE(d.SaveData(MyInsert));
  EXPECT_EQ(d.CustomFields_FieldName, column);
  EXPECT_EQ(Text("select group_concat(CustomFields_CardID order by CustomFields_CardID) from custom_fields where "
                 "CustomFields_FieldName='" + column + "'"),
            "7,9,10,12");
}

TEST_F(DefinitionTest, TypeAndCardChangesAreConfirmedOneByOne) {
  TDc_CustomField d = New(14, "state", 1);
  ASSERT_TRUE(d.SaveData(MyInsert));
  std::vector<std::string> asked;
  int answer = 1;
  // The callback captures by reference, so changing answer later changes the reply to the next
  // question, and asked collects the messages across saves until it is cleared. Here 1 accepts and
  // 2 declines.
  d.SetClassExternalEvents([&](const std::string& msg, int) { asked.push_back(msg); return answer; }, {});

  d.CustomFields_Name = "status";
  ASSERT_TRUE(d.SaveData(Myedit));
  EXPECT_TRUE(asked.empty());

  d.CustomFields_Type = 0;
  ASSERT_TRUE(d.SaveData(Myedit));
  EXPECT_EQ(asked.size(), 1u);

  asked.clear();
  // Both changes are pending, but declining the first question ends the save, so the card question
  // is not put and the row keeps type 0 and card 14.
  d.CustomFields_Type = 7;
  d.CustomFields_CardID = 16;
  answer = 2;
  EXPECT_FALSE(d.SaveData(Myedit));  // declined at the type question
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(Text("select concat(CustomFields_Type,'/',CustomFields_CardID) from custom_fields where "
                 "CustomFields_ID=" + std::to_string(d.CustomFields_ID)),
            "0/14");
  asked.clear();
  // The declined save left the new type and card in the object. Saving it again therefore asks
  // about both, 0 to 7 and 14 to 16.
  answer = 1;
  ASSERT_TRUE(d.SaveData(Myedit));
  EXPECT_EQ(asked.size(), 2u);
}

// Each new definition takes a column of its own, and a name once, while stations add fields to
// one card at the same time.
TEST_F(DefinitionTest, StationsDefiningFieldsOfOneCardAtOnceGetColumnsOfTheirOwn) {
  // Three stations times six rounds times two names makes 36 saves. The 18 numbered names are all
  // different and "shared" succeeds once, giving 19 saved and 17 refused.
  constexpr int kStations = 3, kEach = 6;
  // Each thread works on a session of its own, created here before any thread starts; sharing one
  // would put several threads on the same session.
  std::vector<std::unique_ptr<Tu_session>> stations;
  for (int t = 0; t < kStations; ++t) stations.push_back(NewStation());
  std::atomic<int> ready{0}, saved{0}, refused{0}, failed{0};
  std::string first_error;
  std::vector<std::thread> threads;
  for (int t = 0; t < kStations; ++t)
    threads.emplace_back([&, t] {
      // Threads wait until all have arrived, so that their saves overlap. Without this the first
      // could finish before the last one starts.
      ++ready;
      while (ready < kStations) std::this_thread::yield();
      for (int i = 0; i < kEach; ++i) {
        for (const std::string& name : {"field " + std::to_string(t) + "-" + std::to_string(i), std::string("shared")}) {
          TDc_CustomField d(*stations[t]);
          d.CustomFields_CardID = 14;
          d.CustomFields_Name = name;
          d.CustomFields_Type = 1;
          try {
            if (d.SaveData(MyInsert)) ++saved;
          } catch (const EAccountException& e) {
            // Code 9002 is the expected refusal of a repeated name and is counted apart. Of the
            // failures, only the one that raises the counter to 1 writes first_error, so the
            // string has a single writer and is read after the joins.
            if (e.ErrCode() == 9002) ++refused;
            else if (++failed == 1) first_error = e.what();
          } catch (const std::exception& e) {
            if (++failed == 1) first_error = e.what();
          }
        }
      }
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(failed, 0) << first_error;
  EXPECT_EQ(saved, kStations * kEach + 1);  // "shared" once, refused as repeated afterwards
  EXPECT_EQ(refused, kStations * kEach - 1);
  // Two definitions given the same column would lower the distinct count below 19 even though all
  // the saves succeeded.
  EXPECT_EQ(Text("select count(distinct CustomFields_FieldName) from custom_fields where CustomFields_CardID=14"),
            std::to_string(kStations * kEach + 1));
}

TEST_F(DefinitionTest, RefusedDefinitions) {
  ASSERT_TRUE(New(14, "Colour").SaveData(MyInsert));
  EXPECT_TRUE(New(16, "Colour").SaveData(MyInsert));  // another card
  TDc_CustomField ref = New(14, "lookup", 8);
  TDc_CustomField grouped = New(14, "grouped");
  grouped.CustomFields_GroupId = 999;
  TDc_CustomField quoted = New(14, "a' or '1'='1");
  const struct {
    TDc_CustomField field;
    // Names are judged without their outer spaces: two blanks count as no name (9001), and "
    // Colour " repeats "Colour" (9002). The name with quotes expects 0, no refusal, because it is
    // ordinary text to be stored.
    int code;
  } cases[] = {{New(14, "  "), 9001}, {New(14, " Colour "), 9002}, {ref, 83}, {grouped, 9003}, {quoted, 0}};
  // Each case is copied, since the table is const and SaveData works on the object it is called
  // on.
  for (auto c : cases) EXPECT_EQ(ErrCodeOf([&] { c.field.SaveData(MyInsert); }), c.code) << c.field.CustomFields_Name;
}

// A definition names a card that exists and a field type, and its texts fit their columns
// whole; a refusal comes before anything is written and says what is wrong.
TEST_F(DefinitionTest, UnknownCardsTypesAndOverlongTextsAreRefusedBeforeWriting) {
  // The long texts are set on otherwise valid definitions, so the length alone causes the refusal.
  // The name and default cases sit one past their limits: 101 against 100 and 256 against 255.
  TDc_CustomField long_choices = New(14, "choices", 6);
  long_choices.CustomFields_ENumValues = std::string(70000, 'c');
  TDc_CustomField long_default = New(14, "default");
  long_default.CustomFields_DefVal = std::string(256, 'd');
  const struct {
    TDc_CustomField field;
    int code;
    std::string named;
  } cases[] = {{New(-1, "card"), 9004, "-1"},
               {New(99999999, "card"), 9004, "99999999"},
               {New(14, "type", -7), 9005, "-7"},
               {New(14, "type", 2147483647), 9005, "2147483647"},
               {New(14, std::string(101, 'n')), 9006, "CustomFields_Name (100): 'nnn"},
               {long_choices, 9006, "CustomFields_ENumValues"},
               {long_default, 9006, "CustomFields_DefVal (255)"}};
  const std::string before = Text("select count(*) from custom_fields");
  // Columns are counted over the whole database, so one added to any table shows up. This matters
  // because MySQL commits a table change at once and a later rollback would not remove it.
  const std::string columns = "select count(*) from information_schema.columns where table_schema=database()";
  const std::string columns_before = Text(columns);
  for (auto c : cases) {
    const EAccountException e = RefusalOf([&] { c.field.SaveData(MyInsert); });
    EXPECT_EQ(e.ErrCode(), c.code) << c.named;
    EXPECT_NE(e.Message().find(c.named), std::string::npos) << e.Message();
    // The offending text may be 70000 characters long, so the message can quote only its
    // beginning.
    EXPECT_LT(e.Message().size(), 200u);
  }
  EXPECT_EQ(Text("select count(*) from custom_fields"), before);
  EXPECT_EQ(Text(columns), columns_before);

  // A name of 100 Arabic letters fits: the column counts characters, not bytes.
  std::string arabic;
  // The letter takes two bytes in UTF-8, making 200 bytes for 100 characters. A limit measured in
  // bytes would refuse this name.
  for (int i = 0; i < 100; ++i) arabic += "\u0639";
  TDc_CustomField full = New(14, arabic);
  ASSERT_TRUE(full.SaveData(MyInsert));
  EXPECT_EQ(Text("select CustomFields_Name from custom_fields where CustomFields_ID=" +
                 std::to_string(full.CustomFields_ID)),
            arabic);
}

TEST_F(DefinitionTest, LoadReadsTheStoredRow) {
  TDc_CustomField d = New(14, "loaded", 6);
  d.CustomFields_ENumValues = "a'b";
  d.CustomFields_Reciure = true;
  ASSERT_TRUE(d.SaveData(MyInsert));
  TDc_CustomField back(*session);
  back.Load(d.CustomFields_ID);
  EXPECT_EQ(back.CustomFields_Name, "loaded");
  EXPECT_EQ(back.CustomFields_ENumValues, "a'b");
  EXPECT_TRUE(back.CustomFields_Reciure);
  EXPECT_EQ(back.CustomFields_FieldName, d.CustomFields_FieldName);
  // No row has this id. The object was filled by the previous Load, so the id of 0 and the length
  // of 256 show that a missing row resets it rather than leaving the old definition in place.
  back.Load(-5);
  EXPECT_EQ(back.CustomFields_ID, 0);
  EXPECT_EQ(back.CustomFields_length, 256);
}

}  // namespace
}  // namespace quenda::test
