// The chart of accounts: codes under a parent, saving through the stored routine with its
// refusals, son accounts, re-encoding, levels passed on, deleting, and accounts made for cards.
// The refusals that hang on journal lines are tested with the vouchers, which make those lines.
#include <boost/json.hpp>

#include <string>

#include "core/types/term_text.h"
#include "masterdata/accounts/acc_chart.h"
#include "masterdata/custom_fields/custom_field_definition.h"
#include "masterdata/tests/helpers_fixture.h"
#include "session/base/user.h"

namespace quenda::test {
namespace {

// Starts every test with no accounts, no son rows and no clients. Put writes rows directly to set
// up awkward charts, while Insert goes through TBC_acc_chart, so tests of saving, counting and
// deleting use Insert.
class AccChartTest : public HelpersDbTest {
 protected:
  void SetUp() override {
    HelpersDbTest::SetUp();
    Exec("delete from acc_account; delete from acc_sons; delete from client");
    session->user().UserID = 1;  // the administrator holds every privilege
  }
  // An account written straight into the table.
  void Put(int id, const std::string& code, int father = 0, const std::string& name = "", int type = 0) {
    // An empty name becomes "a" plus the id, so Put(5, "5") stores the name a5 and the names of
    // such rows differ as long as their ids do.
    Exec("insert into acc_account (Acc_Id, Acc_Code, Acc_Name, Acc_FatherAcc, Acc_Type, cur_id, acc_uuid) values (" +
         std::to_string(id) + ",'" + code + "','" + (name.empty() ? "a" + std::to_string(id) : name) + "'," +
         std::to_string(father) + "," + std::to_string(type) + ",1,uuid())");
  }
  std::string Codes(int father) {
    // The pairs are ordered by id, not by code, so an expected text such as 30=13,31=11,32=12
    // shows which account got which code.
    return Text("select group_concat(concat(Acc_Id,'=',Acc_Code) order by Acc_Id) from acc_account "
                "where Acc_FatherAcc=" + std::to_string(father));
  }
  std::string Code(int pid) { return TDC_acc_chart::GeneratCode(pid, db()); }
  // A new account under `father`, saved.
  int Insert(const std::string& name, int father, const std::string& code = "") {
    // The object is dropped on return, so callers keep just the id and read the saved account back
    // from the table or with SetAccInfo.
    TBC_acc_chart acc(*session);
    acc.Acc_Name = name;
    acc.Acc_FatherAcc = father;
    acc.Acc_Code = code.empty() ? Code(father) : code;
    return acc.insert(false, true, false, false, false, "");
  }
};

TEST_F(AccChartTest, CodesFollowTheParentAndTheWidestSiblings) {
  EXPECT_EQ(Code(-1), "");  // an empty chart
  Put(5, "5");
  // The row was put under father 0 and still counts as a sibling when the code is asked for parent
  // -1.
  EXPECT_EQ(Code(-1), "6");
  EXPECT_EQ(Code(5), "51");  // the first child
  Put(10, "10");
  Put(11, "1001", 10);
  Put(12, "1002", 10);
  // Below "10" the siblings end in 01 and 02, so the next number is 3, padded to their two digits.
  EXPECT_EQ(Code(10), "1003");
  Put(13, "1099", 10);
  EXPECT_EQ(Code(10), "10100");  // the number outgrows the level's width
  Put(1, "1");
  Put(20, "101", 1);
  Put(21, "103", 1);
  Put(22, "105", 0, "taken");  // a candidate in use anywhere moves on
  EXPECT_EQ(Code(1), "104");   // a gap is not refilled
  Put(23, "104", 0, "taken too");
  // The highest sibling under 1 is 103. Both 104 and 105 are now held by accounts outside that
  // parent, so the search takes two further steps and stops at 106.
  EXPECT_EQ(Code(1), "106");
}

TEST_F(AccChartTest, ReEncodingNumbersChildrenInTheirOldCodeOrderDepthFirst) {
  Put(1, "1");
  Put(30, "103", 1);
  Put(31, "101", 1);
  Put(32, "102", 1);
  Put(40, "10101", 31);
  TBC_acc_chart acc(*session);
  acc.ReEncodeAcc(1);
  // The old codes 101, 102 and 103 belong to the ids 31, 32 and 30, which therefore receive 11, 12
  // and 13 in that order. Neither the id nor the order of insertion decides.
  EXPECT_EQ(Codes(1), "30=13,31=11,32=12");
  EXPECT_EQ(Codes(31), "40=111");  // the child follows its parent's new code

  Put(5, "5");
  // All eleven start with the same blank code, which leaves their order open, so only the lowest
  // and the highest new code are checked.
  for (int i = 0; i < 11; ++i) Put(100 + i, "", 5);
  acc.ReEncodeAcc(5);  // eleven children: two digits per child from the first one
  EXPECT_EQ(Text("select min(Acc_Code) from acc_account where Acc_FatherAcc=5"), "501");
  EXPECT_EQ(Text("select max(Acc_Code) from acc_account where Acc_FatherAcc=5"), "511");

  session->user().UserID = 7;  // without privilege 667 nothing is renumbered
  std::string bits(700, '1');
  // Privileges are numbered from 1 and the characters of the text from 0, so privilege 667 is
  // character 666.
  bits[667 - 1] = '0';
  session->user().UserPermissions.Load_Permission(bits);
  // A renumbering would turn this code back into 13, so finding 777 afterwards proves that none
  // took place.
  Exec("update acc_account set Acc_Code='777' where Acc_Id=30");
  acc.ReEncodeAcc(1);
  EXPECT_EQ(Text("select Acc_Code from acc_account where Acc_Id=30"), "777");
}

TEST_F(AccChartTest, InsertCountsTheChildAndLoadsBackWithSonsAndJson) {
  const int top = Insert("Assets", -1, "1");
  ASSERT_GT(top, 0);
  const int cash = Insert("Cash", top);
  const int bank = Insert("Bank", top);
  TBC_acc_chart spread(*session);
  spread.Acc_Name = "Shared costs";
  spread.Acc_FatherAcc = top;
  spread.Acc_Code = Code(top);
  spread.Acc_Type = 10;
  // These sons are the accounts the costs are shared out to, here 40 and 60 percent. They are not
  // the children in the tree, which hang on Acc_FatherAcc.
  spread.add_son().Acc_Id = cash;
  spread.Get(0).Acc_Per = 40;
  spread.add_son().Acc_Id = bank;
  spread.Get(1).Acc_Per = 60;
  const int id = spread.insert(false, true, false, false, false, "");

  TBC_acc_chart loaded(*session);
  // A second object is filled from the database, so the checks below can't pass on values that
  // merely stayed in memory.
  ASSERT_TRUE(loaded.SetAccInfo(id));
  EXPECT_EQ(loaded.Acc_Code, "13");
  EXPECT_EQ(loaded.Acc_Type, 10);
  ASSERT_EQ(loaded.soncount(), 2);
  // The name was never set on the son before saving, so it must come from the account the son
  // points to.
  EXPECT_EQ(loaded.Get(0).Acc_name, "Cash");
  EXPECT_EQ(loaded.Get(1).Acc_Per, 60);
  EXPECT_FALSE(loaded.acc_uuid.empty());
  // Acc_Sons counts the tree children Cash, Bank and Shared costs, whereas soncount above gives
  // the two cost shares.
  EXPECT_EQ(Text("select Acc_Sons from acc_account where Acc_Id=" + std::to_string(top)), "3");

  boost::json::object json;
  loaded.AsQuendaJson(json);
  EXPECT_EQ(json.at("Acc_FatherAcc").at("id").as_int64(), top);
  EXPECT_EQ(json.at("Acc_FatherAcc").at("name").as_string(), "Assets");
  ASSERT_EQ(json.at("acc_curlist").as_array().size(), 1u);  // the basic currency when none is given
  EXPECT_FALSE(json.at("Acc_CTime").as_string().empty());
}

TEST_F(AccChartTest, RefusedSavesRaiseTheirCodeKeepTheIdAndWriteNothing) {
  const int top = Insert("Assets", -1, "1");
  // A taken code and a taken name raise the same message, term 2899, so only the error codes 422
  // and 429 tell them apart. That is why both columns are checked.
  struct Case {
    std::string name, code;
    int father, code_expected, term;
  } cases[] = {
      {"", "2", 0, 420, 2897},        // no name
      {"Dup code", "1", 0, 422, 2899},  // code taken
      {"Orphan", "9", 999, 423, 2900},  // no such parent
      {"Assets", "3", 0, 429, 2899},  // name taken
  };
  for (const Case& c : cases) {
    TBC_acc_chart acc(*session);
    acc.Acc_Name = c.name;
    acc.Acc_Code = c.code;
    acc.Acc_FatherAcc = c.father;
    try {
      acc.insert(false, true, false, false, false, "");
      ADD_FAILURE() << c.name << " was saved";
    } catch (const EAccountException& e) {
      EXPECT_EQ(e.ErrCode(), c.code_expected) << c.name;
      EXPECT_EQ(std::string(e.what()), TermText(c.term)) << c.name;
    }
    // The id must still be 0 after the refusal, or the object would look like a stored account.
    EXPECT_EQ(acc.Acc_Id, 0) << c.name;
  }
  EXPECT_EQ(Text("select count(*) from acc_account"), "1");
  EXPECT_EQ(Text("select Acc_Sons from acc_account where Acc_Id=" + std::to_string(top)), "0");
}

TEST_F(AccChartTest, ACodeOffTheLevelsWidthIsRenumberedWhenTheUserAgrees) {
  const int top = Insert("Assets", -1, "1");
  Insert("Cash", top);  // 11
  Insert("Bank", top);  // 12
  TBC_acc_chart acc(*session);
  acc.Acc_Name = "Safe";
  acc.Acc_FatherAcc = top;
  // The siblings 11 and 12 have one digit after the parent's code and "100" has two. That
  // difference is what brings up the question.
  acc.Acc_Code = "100";
  int asked = 0;
  acc.SetClassExternalEvents([&](const std::string& msg, bool) {
    ++asked;
    EXPECT_EQ(msg, TermText(2895) + " ");
    return true;
  });
  const int id = acc.insert(true, true, false, false, false, "");
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(acc.Acc_Code, "13");  // parked last, then numbered with its siblings
  // The object and the row must agree, as the renumbering changes the code after the caller set
  // it.
  EXPECT_EQ(Text("select Acc_Code from acc_account where Acc_Id=" + std::to_string(id)), "13");
}

TEST_F(AccChartTest, ANewLevelIsPassedOnToTheDescendantsOnlyWhenTheUserAgrees) {
  const int top = Insert("Assets", -1, "1");
  const int mid = Insert("Current", top);
  const int leaf = Insert("Cash", mid);
  TBC_acc_chart acc(*session);
  ASSERT_TRUE(acc.SetAccInfo(top));
  acc.per_level = 2;
  acc.update(false, true, false, false, false, "");  // no callback: the answer is no
  // The account two levels down is read, which still has its old level 0 after the refused
  // question.
  EXPECT_EQ(Text("select per_level from acc_account where Acc_Id=" + std::to_string(leaf)), "0");
  // The object already holds 2, so another value is needed to make this a change of level again.
  acc.per_level = 3;
  acc.SetClassExternalEvents([](const std::string&, bool) { return true; });
  acc.update(false, true, false, false, false, "");
  EXPECT_EQ(Text("select group_concat(per_level order by Acc_Id) from acc_account"), "3,3,3");
}

TEST_F(AccChartTest, DeleteRefusesWithTheRoutinesCodesAndRemovesAFreeAccount) {
  const int top = Insert("Assets", -1, "1");
  const int cash = Insert("Cash", top);
  TBC_acc_chart acc(*session);
  // A new object has no stored account behind it, and its refusal has the same code as that of an
  // account with children.
  EXPECT_EQ(ErrCodeOf([&] { acc.Delete(false, ""); }), 400);  // not stored

  ASSERT_TRUE(acc.SetAccInfo(top));
  EXPECT_EQ(ErrCodeOf([&] { acc.Delete(false, ""); }), 400);  // it has a child

  ASSERT_TRUE(acc.SetAccInfo(cash));
  // The type is changed in the object alone and not saved, yet this is enough for the refusal. It
  // has to be set back to 0 before the last delete can succeed.
  acc.Acc_Type = 14;
  try {
    acc.Delete(false, "");
    ADD_FAILURE() << "an account of type 14 was deleted";
  } catch (const EAccountException& e) {
    EXPECT_EQ(e.ErrCode(), 421);
    EXPECT_EQ(std::string(e.what()), TermText(9176));
  }
  acc.Acc_Type = 0;
  EXPECT_TRUE(acc.Delete(false, ""));
  EXPECT_EQ(Text("select count(*) from acc_account"), "1");
  EXPECT_EQ(Text("select Acc_Sons from acc_account where Acc_Id=" + std::to_string(top)), "0");
}

TEST_F(AccChartTest, AccountsForCardsGetAFreeNameTheNextCodeAndTheParentsFinalAccount) {
  const int top = Insert("Clients", -1, "1");
  // The final account is written straight to the parent's row, so the new account can only have 77
  // by taking it over from there.
  Exec("update acc_account set Acc_FinalAcc=77 where Acc_Id=" + std::to_string(top));
  Insert("Cash", top);
  Insert("Cash 1", top);
  const int id = TBC_acc_chart::Insert_acc_for_card(false, " Cash ", "", top, 2, {1}, 9, 1, 1, 2, *session, true,
                                                    false, false, "getnewuuid", 0);
  TBC_acc_chart acc(*session);
  ASSERT_TRUE(acc.SetAccInfo(id));
  // The name is trimmed to Cash, which is taken. Adding 1 gives Cash 1, also taken, and the next
  // try adds another 1 to that name instead of counting up to Cash 2.
  EXPECT_EQ(acc.Acc_Name, "Cash 1 1");
  EXPECT_EQ(acc.Acc_Code, "13");
  EXPECT_EQ(acc.Acc_FinalAcc, 77);
  EXPECT_EQ(acc.Acc_R_ID, 9);
  EXPECT_EQ(acc.Acc_Type, 2);
  EXPECT_EQ(acc.per_level, 2);

  const int wanted = TBC_acc_chart::Insert_acc_for_card(false, "Given", "", top, 2, {1}, 0, 0, 0, 0, *session, true,
                                                        false, false, "getnewuuid", 500);
  EXPECT_EQ(wanted, 500);  // a free id asked for is taken
}

TEST_F(AccChartTest, AFailureInTheMiddleOfTheSonRowsLeavesNoAccount) {
  const int top = Insert("Assets", -1, "1");
  const int cash = Insert("Cash", top);
  // The trigger body contains semicolons of its own, so the delimiter is changed to have the whole
  // body read as one statement.
  Exec("DELIMITER $$\ncreate trigger acc_sons_fail before insert on acc_sons for each row "
       "begin if new.Acc_Per = 3 then signal sqlstate '45000' set message_text = 'third son'; end if; end $$\n"
       "DELIMITER ;");
  TBC_acc_chart spread(*session);
  spread.Acc_Name = "Spread";
  spread.Acc_FatherAcc = top;
  spread.Acc_Code = Code(top);
  spread.Acc_Type = 11;
  // The shares 1 and 2 pass the trigger and 3 fails, so the account and two son rows have been
  // tried before the error. All of that has to be undone.
  for (int per : {1, 2, 3}) {
    TBC_acc_sons& son = spread.add_son();
    son.Acc_Id = cash;
    son.Acc_Per = per;
  }
  EXPECT_ANY_THROW(spread.insert(false, true, false, false, false, ""));
  // A trigger belongs to the table and would outlast this test, failing any later son row with a
  // share of 3.
  Exec("drop trigger acc_sons_fail");
  EXPECT_EQ(spread.Acc_Id, 0);
  EXPECT_EQ(Text("select count(*) from acc_account where Acc_Name='Spread'"), "0");
  EXPECT_EQ(Text("select count(*) from acc_sons"), "0");
  // Only Cash is counted, so the count of children has not kept a trace of the failed account.
  EXPECT_EQ(Text("select Acc_Sons from acc_account where Acc_Id=" + std::to_string(top)), "1");
}

// An account's custom field is written by the program with its value quoted: a text that looks
// like SQL is kept as it was typed, on insert and on update.
TEST_F(AccChartTest, CustomFieldValuesAreStoredAsTyped) {
  TDc_CustomField field(*session);
  field.CustomFields_CardID = 15;
  field.CustomFields_Name = "reference";
  field.CustomFields_Type = 1;
  // Saving the definition also gives acc_account a column for the field. It must happen before an
  // account object is made, which finds its custom fields when constructed.
  ASSERT_TRUE(field.SaveData(MyInsert));
  const std::string column = field.CustomFields_FieldName;
  int code = 8;
  for (const std::string& typed : {std::string("it's \\ 'x', Acc_Name='y"), std::string("plain")}) {
    TBC_acc_chart acc(*session);
    ASSERT_EQ(acc.accCustomField.Count(), 1);
    acc.Acc_Name = "With field " + typed;
    acc.Acc_Code = std::to_string(++code);
    acc.accCustomField.SetCustomFieldsVal(*session, 0, acc.acc_CustomFieldsVal, Variant(typed));
    const int id = acc.insert(false, true, false, false, false, "");
    ASSERT_GT(id, 0);
    const std::string where = " from acc_account where Acc_Id=" + std::to_string(id);
    EXPECT_EQ(Text("select " + column + where), typed);
    // The typed text contains an assignment to Acc_Name, so the name is read back too, to show
    // that the value did not spill into another column.
    EXPECT_EQ(Text("select Acc_Name" + where), "With field " + typed);
    acc.accCustomField.SetCustomFieldsVal(*session, 0, acc.acc_CustomFieldsVal, Variant(typed + " again"));
    ASSERT_EQ(acc.update(false, true, false, false, false, ""), id);
    EXPECT_EQ(Text("select " + column + where), typed + " again");
  }
  // MySQL cannot roll back a change of table structure, so the test removes the definition and the
  // column itself. Left behind, they would make the count of one field above fail on the next run.
  Exec("delete from custom_fields where CustomFields_ID=" + std::to_string(field.CustomFields_ID) +
       "; alter table acc_account drop column " + column);
}

}  // namespace
}  // namespace quenda::test
